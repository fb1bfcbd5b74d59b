#!/usr/bin/env python3
"""What a change to the packer does, apart from the machine's load.

    bench/lha/before_after.py BEFORE AFTER CORPUS [--rounds 9] [--method 7]

BEFORE and AFTER are two builds of kivora-lha (copy the first aside before
rebuilding). For every file of CORPUS (a folder made by machine_corpus.py)
each round packs the file with both, back to back, the order alternating
between rounds; the table gives the median and the minimum over the rounds
of the CPU time (user + system, whole processes) of AFTER over BEFORE, and
the two archives' sizes. On a machine others work on, ratios of paired runs
hold where the times themselves do not.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile


def pack_cpu(tool, method, archive, path):
    if os.path.exists(archive):
        os.remove(archive)
    proc = subprocess.Popen([tool, "a", "-o" + method, "-r2", "-x1", archive, path], stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: %s on %s" % (tool, path))
    return usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("corpus")
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--method", default="7")
    args = parser.parse_args()
    tools = {"before": os.path.abspath(args.before), "after": os.path.abspath(args.after)}
    files_dir = os.path.abspath(os.path.join(args.corpus, "files"))
    with tempfile.TemporaryDirectory(prefix="lha-before-after-") as work:
        archives = {name: os.path.join(work, name + ".lzh") for name in tools}
        print("| file | after/before CPU median | min | archive before | archive after |")
        print("|---|---|---|---|---|")
        for name in sorted(os.listdir(files_dir)):
            path = os.path.join(files_dir, name)
            ratios = []
            for r in range(args.rounds):
                order = ["before", "after"] if r % 2 == 0 else ["after", "before"]
                cpu = {which: pack_cpu(tools[which], args.method, archives[which], path) for which in order}
                ratios.append(cpu["after"] / cpu["before"])
            sizes = [os.path.getsize(archives[which]) for which in ("before", "after")]
            print("| %s | %.3f | %.3f | %d | %d |" % (name, statistics.median(ratios), min(ratios), sizes[0], sizes[1]),
                  flush=True)


if __name__ == "__main__":
    main()
