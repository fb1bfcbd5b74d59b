#!/usr/bin/env python3
"""Whole-process registry benchmark: winsim and the program against plain tools.

    bench/winsim/process_bench.py [--build DIR] [--rounds N] [--values N] [--keep DIR]

Every figure is a new process, as a user or script starts it, so that reading
the hive file from the page cache, filling fresh memory and the process's own
start are counted; the in-process benchmark (registry_bench) cannot see them.
For each hive of --values values (all in one key, and spread over keys; see
make_hive.py), on a Windows 98 machine in Japanese:

  reg get   `winsim reg get KEY VALUE` of a value at the end of the hive,
            beside `grep -c -F '"VALUE"=' HIVE`, which reads the same file
            through to its end (-c: it cannot stop at the first line found)
  reg set   `winsim reg set KEY VALUE dword N`, which writes the new hive
            whole (new file, flush, rename), beside
            `dd if=HIVE of=COPY bs=1M conv=fsync`, a copy of the same bytes
            flushed to the disk, in one process; and beside `cp HIVE COPY`
            followed by `sync COPY`, the same in two. The hive was last
            written by winsim (the round before), so only the value's lines
            are read; in the rows "written elsewhere" the hive file is
            touched before each round, as another program that wrote it
            would, so that the whole hive is read and checked as well
  window    the program's start until its main window is first drawn
            (window_start_probe, offscreen) on the machine with that hive,
            beside the same on a fresh machine

Rounds of ours and the peer alternate (which goes first changes from round
to round) and each round's ratio ours/peer is taken; the table gives the
median and the minimum of those ratios, the median times, and peak memory
(maximum resident set size, from /usr/bin/time in runs apart from the timed
ones) beside the hive's size. Build with -DKIVORA_BENCH=ON (Release or
RelWithDebInfo) first: winsim, and bench/window_start_probe.
"""
import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_hive  # noqa: E402

BIG_KEY = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs"


def run(argv, env=None):
    """Runs one process; its wall time in ms, its exit status, output and start on the monotonic clock."""
    out_r, out_w = os.pipe()
    actions = [(os.POSIX_SPAWN_OPEN, 0, "/dev/null", os.O_RDONLY, 0),
               (os.POSIX_SPAWN_DUP2, out_w, 1),
               (os.POSIX_SPAWN_OPEN, 2, "/dev/null", os.O_WRONLY, 0)]
    start = time.monotonic_ns()
    pid = os.posix_spawnp(argv[0], argv, env or os.environ, file_actions=actions)
    os.close(out_w)
    chunks = []
    while True:
        chunk = os.read(out_r, 65536)
        if not chunk:
            break
        chunks.append(chunk)
    _, status = os.waitpid(pid, 0)
    end = time.monotonic_ns()
    os.close(out_r)
    return (end - start) / 1e6, os.waitstatus_to_exitcode(status), b"".join(chunks), start


def peak_kib(argv, env=None):
    """Maximum resident set size of one run, as /usr/bin/time -v reports it. (The rusage of
    a process spawned from here would count this Python process's memory too.)"""
    import subprocess
    done = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True)
    return int(done.stderr.strip().splitlines()[-1])


def paired(ours, peer, rounds):
    """Alternating rounds of two commands (callables returning ms); per-round times."""
    rows = []
    for r in range(rounds):
        if r % 2 == 0:
            a = ours()
            b = peer()
        else:
            b = peer()
            a = ours()
        rows.append((a, b))
    return rows


def summary(name, rows, ours_kib, peer_kib, hive_size):
    ratios = [a / b for a, b in rows]
    return ("| %s | %d | %.1f | %.1f | %.2f | %.2f | %.1f | %.1f | %.2f |" % (
        name, len(rows), statistics.median(a for a, _ in rows), statistics.median(b for _, b in rows),
        statistics.median(ratios), min(ratios), ours_kib / 1024, peer_kib / 1024, ours_kib * 1024 / hive_size))


def last_ascii_value(hive, key_filter=None):
    """(key below HKEY_LOCAL_MACHINE, value name as written, as text) of the last plain value of the hive."""
    key = None
    found = None
    with open(hive, "rb") as f:
        for raw in f:
            line = raw.rstrip(b"\r\n")
            if line.startswith(b"["):
                key = line[1:-1].split(b"\\", 1)[1] if b"\\" in line else b""
            elif line.startswith(b'"') and key is not None:
                quoted = line[:line.index(b'"=') + 1]
                name = quoted[1:-1].replace(b"\\\\", b"\\").replace(b'\\"', b'"')
                if all(c < 0x80 for c in key + name) and \
                        (key_filter is None or key == key_filter.encode()):
                    found = (key.decode(), quoted.decode(), name.decode())
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--values", type=int, default=100000)
    parser.add_argument("--keep", help="work in this folder and leave it")
    args = parser.parse_args()
    winsim = os.path.abspath(os.path.join(args.build, "src/winsim/winsim"))
    probe = os.path.abspath(os.path.join(args.build, "bench/window_start_probe"))
    for tool in (winsim, probe):
        if not os.access(tool, os.X_OK):
            sys.exit("build %s first (cmake -DKIVORA_BENCH=ON)" % tool)
    if not os.access("/usr/bin/time", os.X_OK):
        sys.exit("peak memory is read with /usr/bin/time: install the Debian package time")
    work = args.keep or tempfile.mkdtemp(prefix="winsim-process-bench.")
    os.makedirs(work, exist_ok=True)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", WINSIM_NO_DESKTOP="1")
    try:
        fresh = os.path.join(work, "fresh")
        machine = os.path.join(work, "machine")
        for folder in (fresh, machine):
            shutil.rmtree(folder, ignore_errors=True)
            run([winsim, "create", folder, "--os", "win98", "--lang", "ja"])
        hive = run([winsim, "--machine", machine, "path", "C:\\WINDOWS\\SYSTEM.DAT"])[2].decode().strip()
        base = os.path.join(work, "base.dat")
        shutil.copyfile(hive, base)
        copy = os.path.join(work, "copy.dat")

        print("| what | rounds | ours ms (median) | peer ms (median) | ratio median | ratio min "
              "| ours peak MiB | peer peak MiB | ours peak / hive size |")
        print("|---|---|---|---|---|---|---|---|---|")
        for layout in ("one-key", "spread"):
            generated = os.path.join(work, layout + ".dat")
            sys.argv = ["make_hive.py", base, generated, layout, str(args.values)]
            make_hive.main()
            shutil.copyfile(generated, hive)
            size = os.path.getsize(hive)
            key, quoted, name = last_ascii_value(hive, BIG_KEY if layout == "one-key" else None)
            full_key = "HKEY_LOCAL_MACHINE\\" + key
            label = "%s, %d values, %.1f MB" % (layout, args.values, size / 1e6)

            get_argv = [winsim, "--machine", machine, "reg", "get", full_key, name]
            grep_argv = ["grep", "-c", "-F", quoted + "=", hive]
            set_argv = [winsim, "--machine", machine, "reg", "set", full_key, name, "dword", "7"]
            dd_argv = ["dd", "if=" + hive, "of=" + copy, "bs=1M", "conv=fsync", "status=none"]

            def timed(argv, env=None):
                def once():
                    ms, code, _, _ = run(argv, env)
                    assert code == 0, " ".join(argv) + " failed"
                    return ms
                return once
            print(summary("reg get, " + label, paired(timed(get_argv), timed(grep_argv), args.rounds),
                          peak_kib(get_argv), peak_kib(grep_argv), size), flush=True)
            print(summary("reg set, " + label, paired(timed(set_argv), timed(dd_argv), args.rounds),
                          peak_kib(set_argv), peak_kib(dd_argv), size), flush=True)
            def after_outside_write():
                os.utime(hive)
                return timed(set_argv)()
            os.utime(hive)
            outside_kib = peak_kib(set_argv)
            print(summary("reg set, written elsewhere, " + label, paired(after_outside_write, timed(dd_argv), args.rounds),
                          outside_kib, peak_kib(dd_argv), size), flush=True)
            cp_argv = ["cp", hive, copy]
            sync_argv = ["sync", copy]

            def cp_and_sync():
                return timed(cp_argv)() + timed(sync_argv)()
            print(summary("reg set, " + label + " (peer: cp, then sync of the copy)",
                          paired(timed(set_argv), cp_and_sync, args.rounds),
                          peak_kib(set_argv), max(peak_kib(cp_argv), peak_kib(sync_argv)), size), flush=True)

            def window_on(folder):
                def start():
                    _, code, out, started = run([probe, "--machine", folder], env)
                    assert code == 0 and out.strip(), "the window did not come up"
                    return (int(out.strip()) - started) / 1e6
                return start
            print(summary("window shown, " + label + " (peer: fresh machine)",
                          paired(window_on(machine), window_on(fresh), args.rounds),
                          peak_kib([probe, "--machine", machine], env), peak_kib([probe, "--machine", fresh], env),
                          size), flush=True)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
