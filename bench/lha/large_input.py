#!/usr/bin/env python3
"""Packs and unpacks large inputs with kivora-lha and checks that memory stays bounded.

    bench/lha/large_input.py KIVORA_LHA CORPUS [--file-mb 100] [--set-mb 500]
                             [--file-limit-mib 64] [--set-limit-mib 100]
                             [--machine-bench MACHINE_UNLHA_BENCH --winsim WINSIM]

CORPUS is a folder made by machine_corpus.py; its files are repeated (each
copy with a different 4-byte counter in front, so copies do not simply
match each other across the window) to make

  one file     FILE_MB megabytes, packed at -lh7- and unpacked again
  backup set   a set folder of SET_MB megabytes in many files and a
               sub-folder, packed and turned into a self-extracting
               program with the command lines the program uses for a
               compressed set, then unpacked from the program

With --machine-bench the backup set is also packed on a simulated machine,
through the program's own archiver call and the machine's file system
(machine_unlha_bench, built with -DKIVORA_BENCH=ON).

Every output is compared byte for byte with its input. Peak resident memory
of each command comes from /usr/bin/time; the script fails when a command
goes over its limit or an output differs. gzip -6 of the same bytes is
timed beside each packing step for scale.
"""
import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile
import time


def measured(args, cwd=None, stdout=None):
    """Runs a command under /usr/bin/time; returns (wall s, CPU s, peak RSS KiB)."""
    with tempfile.NamedTemporaryFile("r") as report:
        out = open(stdout, "wb") if stdout else subprocess.DEVNULL
        start = time.perf_counter()
        code = subprocess.call(["/usr/bin/time", "-f", "%U %S %M", "-o", report.name] + args, cwd=cwd,
                               stdout=out, stderr=subprocess.DEVNULL)
        wall = time.perf_counter() - start
        if stdout:
            out.close()
        if code != 0:
            sys.exit("failed (%d): %s" % (code, " ".join(args)))
        user, system, rss = report.read().split()[-3:]
        return wall, float(user) + float(system), int(rss)


def write_repeated(path, sources, size, piece=1 << 20):
    """Fills `path` with `size` bytes taken in turn from the corpus files."""
    written, counter = 0, 0
    with open(path, "wb") as out:
        while written < size:
            for source in sources:
                with open(source, "rb") as f:
                    while written < size:
                        block = f.read(piece)
                        if not block:
                            break
                        block = counter.to_bytes(4, "little") + block
                        counter += 1
                        block = block[: size - written]
                        out.write(block)
                        written += len(block)
                if written >= size:
                    break


def make_set(folder, sources, size):
    """A backup folder: many files from a few KiB to tens of MB, one sub-folder."""
    os.makedirs(os.path.join(folder, "repair"))
    sizes = [3000, 40000, 700000, 5 << 20, 30 << 20, 60 << 20]
    total, n = 0, 0
    while total < size:
        want = min(sizes[n % len(sizes)], size - total)
        sub = "repair" if n % 7 == 3 else ""
        write_repeated(os.path.join(folder, sub, "FILE%04d.DAT" % n), sources[n % len(sources):] + sources, want)
        total += want
        n += 1
    return n


def same_tree(a, b):
    compared = filecmp.dircmp(a, b)
    if compared.left_only or compared.right_only or compared.diff_files or compared.funny_files:
        return False
    for name in compared.common_files:
        if not filecmp.cmp(os.path.join(a, name), os.path.join(b, name), shallow=False):
            return False
    return all(same_tree(os.path.join(a, d), os.path.join(b, d)) for d in compared.common_dirs)


def report(name, ours, gzip=None, limit=None):
    line = "| %s | %.2f | %.2f | %.1f |" % (name, ours[0], ours[1], ours[2] / 1024)
    line += " %.2f |" % gzip[1] if gzip else " |"
    line += " %.3f |" % (ours[1] / gzip[1]) if gzip else " |"
    print(line)
    if limit is not None and ours[2] > limit * 1024:
        print("OVER THE LIMIT: %s took %.1f MiB (limit %d MiB)" % (name, ours[2] / 1024, limit))
        return False
    return True


def machine_set(args, tool, work, bklzh, count):
    """The same set packed on a simulated machine, as the program packs it."""
    machine = os.path.join(work, "machine")
    subprocess.check_call([args.winsim, "create", machine, "--os", "win98", "--lang", "en"], stdout=subprocess.DEVNULL)
    host = subprocess.check_output([args.winsim, "--machine", machine, "path", "C:\\SET"]).decode().strip()
    os.makedirs(host)
    shutil.move(bklzh, os.path.join(host, "BKLZH"))
    bench = os.path.abspath(args.machine_bench)
    ok = report("machine: pack the set (%d files)" % count, measured(
        [bench, machine, 'a -r2 -x1 -a2 -jss "C:\\SET\\Kivorasfx.lzh" "C:\\SET\\BKLZH\\"']), None, args.set_limit_mib)
    ok &= report("machine: make the program", measured(
        [bench, machine, 's -r2 -x1 -a2 -gu1 -jyo "C:\\SET\\Kivorasfx" "C:\\SET\\"']), None, args.set_limit_mib)
    out = os.path.join(work, "E")
    os.makedirs(out)
    shutil.move(os.path.join(host, "Kivorasfx.exe"), os.path.join(out, "Kivorasfx.exe"))
    measured([tool, "-C", work, "e", "-x1", "E:\\Kivorasfx.exe", "E:\\"])
    os.remove(os.path.join(out, "Kivorasfx.exe"))
    if not same_tree(os.path.join(host, "BKLZH"), out):
        print("SET PACKED ON THE MACHINE UNPACKS DIFFERENTLY")
        ok = False
    return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tool")
    parser.add_argument("corpus")
    parser.add_argument("--file-mb", type=int, default=100)
    parser.add_argument("--set-mb", type=int, default=500)
    parser.add_argument("--file-limit-mib", type=int, default=64)
    parser.add_argument("--set-limit-mib", type=int, default=100)
    parser.add_argument("--machine-bench")
    parser.add_argument("--winsim")
    args = parser.parse_args()
    tool = os.path.abspath(args.tool)
    files = os.path.abspath(os.path.join(args.corpus, "files"))
    sources = [os.path.join(files, n) for n in sorted(os.listdir(files))]
    work = tempfile.mkdtemp(prefix="lha-large-")
    ok = True
    try:
        print("| step | wall s | CPU s | peak RSS MiB | gzip -6 CPU s | CPU ours/gzip |")
        print("|---|---|---|---|---|---|")
        big = os.path.join(work, "big.bin")
        write_repeated(big, sources, args.file_mb * 1000 * 1000)
        archive, out = os.path.join(work, "big.lzh"), os.path.join(work, "out")
        os.makedirs(out)
        gz = measured(["gzip", "-6", "-c", big], stdout=os.path.join(work, "big.gz"))
        ok &= report("pack %d MB file" % args.file_mb, measured([tool, "a", "-o7", archive, big]), gz,
                     args.file_limit_mib)
        ok &= report("unpack it", measured([tool, "e", archive, out + "/"]), None, args.file_limit_mib)
        if not filecmp.cmp(big, os.path.join(out, "big.bin"), shallow=False):
            print("UNPACKED FILE DIFFERS")
            ok = False
        for path in (big, archive, os.path.join(work, "big.gz")):
            os.remove(path)
        shutil.rmtree(out)

        # The set as the program packs it: C:\SET\BKLZH\ into C:\SET\Kivorasfx.lzh,
        # then C:\SET\Kivorasfx.exe, on a volume rooted at `work`.
        bklzh = os.path.join(work, "C", "SET", "BKLZH")
        count = make_set(bklzh, sources, args.set_mb * 1000 * 1000)
        every = [os.path.join(d, f) for d, _, names in os.walk(bklzh) for f in sorted(names)]
        gz = measured(["gzip", "-6", "-c"] + every, stdout=os.path.join(work, "set.gz"))
        os.remove(os.path.join(work, "set.gz"))
        pack = measured([tool, "-C", work, "a", "-r2", "-x1", "-a2", "-jss", "C:\\SET\\Kivorasfx.lzh", "C:\\SET\\BKLZH\\"])
        ok &= report("pack %d MB set (%d files)" % (args.set_mb, count), pack, gz, args.set_limit_mib)
        sfx = measured([tool, "-C", work, "s", "-r2", "-x1", "-a2", "-gu1", "-jyo", "C:\\SET\\Kivorasfx", "C:\\SET\\"])
        ok &= report("make the self-extracting program", sfx, None, args.set_limit_mib)
        os.remove(os.path.join(work, "C", "SET", "Kivorasfx.lzh"))
        restore = os.path.join(work, "D", "RESTORE")
        os.makedirs(restore)
        shutil.move(os.path.join(work, "C", "SET", "Kivorasfx.exe"), os.path.join(restore, "Kivorasfx.exe"))
        unpack = measured([tool, "-C", work, "e", "-x1", "D:\\RESTORE\\Kivorasfx.exe", "D:\\RESTORE\\"])
        ok &= report("unpack the program", unpack, None, args.set_limit_mib)
        os.remove(os.path.join(restore, "Kivorasfx.exe"))
        if not same_tree(bklzh, restore):
            print("UNPACKED SET DIFFERS")
            ok = False
        shutil.rmtree(restore)
        if args.machine_bench:
            ok &= machine_set(args, tool, work, bklzh, count)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("\nall outputs byte-equal and within the limits" if ok else "\nFAILED")
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
