#!/usr/bin/env python3
"""Compares kivora-lha with gzip, jlha and lhasa on a corpus, side by side.

    bench/lha/compare.py KIVORA_LHA CORPUS [--rounds N] [--method 7]

CORPUS is a folder made by machine_corpus.py (its files/ sub-folder). For
every file, and for all of them together ("mixed"), it reports:

  size      archive of the file at -lhN- against jlha's at -lhN- and, at
            the corpus level, against gzip -9 of the same files
  pack      packing time against gzip -6 of the same file(s)
  unpack    extraction of our archive against lhasa extracting the same archive

Timed commands are whole processes. Each round runs ours and the peer's
back to back, the order alternating between rounds; a round's ratio is
ours/theirs, and the table shows the median and the minimum of the ratios
over the rounds, for CPU time (user + system) and for wall time. Peak
resident memory is measured once per case with /usr/bin/time (a child of
this script would count the script's own memory).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run(args, cwd=None, stdout=None):
    """Runs a command; returns (wall seconds, CPU seconds)."""
    out = open(stdout, "wb") if stdout else subprocess.DEVNULL
    start = time.perf_counter()
    proc = subprocess.Popen(args, cwd=cwd, stdout=out, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if stdout:
        out.close()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: " + " ".join(args))
    return wall, usage.ru_utime + usage.ru_stime


def peak_rss(args, cwd=None):
    """Peak resident memory of a command in KiB, as /usr/bin/time reports it."""
    with tempfile.NamedTemporaryFile("r") as report:
        run(["/usr/bin/time", "-f", "%M", "-o", report.name] + args, cwd=cwd)
        return int(report.read().split()[-1])


def paired(rounds, ours, theirs, prepare=lambda: None):
    """Alternated paired rounds; returns ratio statistics."""
    cpu, wall = [], []
    for r in range(rounds):
        results = {}
        order = [("ours", ours), ("theirs", theirs)]
        if r % 2:
            order.reverse()
        for name, command in order:
            prepare()
            results[name] = command()
        cpu.append(results["ours"][1] / results["theirs"][1])
        wall.append(results["ours"][0] / results["theirs"][0])
    return {"cpu_median": statistics.median(cpu), "cpu_min": min(cpu), "wall_median": statistics.median(wall),
            "wall_min": min(wall)}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tool")
    parser.add_argument("corpus")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--method", default="7")
    parser.add_argument("--only", help="comma-separated case names (file names or 'mixed')")
    args = parser.parse_args()
    tool = os.path.abspath(args.tool)
    files_dir = os.path.abspath(os.path.join(args.corpus, "files"))
    names = sorted(os.listdir(files_dir))
    cases = [(n, [n]) for n in names] + [("mixed", names)]
    if args.only:
        cases = [c for c in cases if c[0] in args.only.split(",")]
    for need in ("gzip", "jlha", "lhasa"):
        if not shutil.which(need):
            sys.exit("missing " + need)

    work = tempfile.mkdtemp(prefix="lha-compare-")
    ours_archive, jlha_archive = os.path.join(work, "ours.lzh"), os.path.join(work, "jlha.lzh")
    gz = os.path.join(work, "out.gz")
    out_dir = os.path.join(work, "out")
    method = "-o" + args.method

    def clean_archive():
        for path in (ours_archive, gz):
            if os.path.exists(path):
                os.remove(path)

    def clean_out():
        shutil.rmtree(out_dir, ignore_errors=True)
        os.makedirs(out_dir)

    rows = []
    total = {"ours": 0, "jlha": 0, "gzip9": 0, "size": 0}
    try:
        for case, members in cases:
            paths = [os.path.join(files_dir, m) for m in members]
            # The tool takes host paths; a folder ends in a separator.
            source = [files_dir + "/"] if case == "mixed" else paths
            pack_ours = lambda: run([tool, "a", method, "-r2", "-x1", ours_archive] + source)
            pack_gzip = lambda: run(["gzip", "-6", "-c"] + paths, stdout=gz)

            clean_archive()
            pack_ours()
            if os.path.exists(jlha_archive):
                os.remove(jlha_archive)
            run(["jlha", "ao" + args.method, jlha_archive] + members, cwd=files_dir)
            gz9 = os.path.join(work, "out9.gz")
            run(["gzip", "-9", "-c"] + paths, stdout=gz9)
            size = sum(os.path.getsize(p) for p in paths)
            sizes = {"ours": os.path.getsize(ours_archive), "jlha": os.path.getsize(jlha_archive),
                     "gzip9": os.path.getsize(gz9)}
            if case != "mixed":
                for k in sizes:
                    total[k] += sizes[k]
                total["size"] += size

            pack = paired(args.rounds, pack_ours, pack_gzip, clean_archive)
            clean_archive()
            rss = [peak_rss([tool, "a", method, "-r2", "-x1", ours_archive] + source)]
            unpack_ours = [tool, "e", "-x1", ours_archive, out_dir + "/"]
            unpack = paired(args.rounds, lambda: run(unpack_ours), lambda: run(["lhasa", "xq", ours_archive], cwd=out_dir),
                            clean_out)
            clean_out()
            rss.append(peak_rss(unpack_ours))
            rows.append((case, size, sizes, pack, unpack, rss))
            print("done " + case, file=sys.stderr)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print("| case | size | ours | jlha | ours/jlha | gzip -9 | ours/gzip -9 | pack/gzip -6 CPU median (min) "
          "| wall median (min) | unpack/lhasa CPU median (min) | wall median (min) | peak RSS pack / unpack (KiB) |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|")
    for case, size, sizes, pack, unpack, rss in rows:
        print("| %s | %d | %d | %d | %.4f | %d | %.4f | %.3f (%.3f) | %.3f (%.3f) | %.3f (%.3f) | %.3f (%.3f) | %d / %d |" % (
            case, size, sizes["ours"], sizes["jlha"], sizes["ours"] / sizes["jlha"], sizes["gzip9"],
            sizes["ours"] / sizes["gzip9"], pack["cpu_median"], pack["cpu_min"], pack["wall_median"], pack["wall_min"],
            unpack["cpu_median"], unpack["cpu_min"], unpack["wall_median"], unpack["wall_min"], rss[0], rss[1]))
    if total["size"]:
        print("\nSum of the one-file archives: ours %d, jlha %d (%.4f), gzip -9 %d (%.4f)" % (
            total["ours"], total["jlha"], total["ours"] / total["jlha"], total["gzip9"], total["ours"] / total["gzip9"]))


if __name__ == "__main__":
    main()
