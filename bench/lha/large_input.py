#!/usr/bin/env python3
"""Packs and unpacks large inputs with kivora-lha and checks that memory stays bounded.

    bench/lha/large_input.py KIVORA_LHA CORPUS [--file-mb 100] [--set-mb 500]
                             [--file-limit-mib 64] [--set-limit-mib 100]
                             [--kivora KIVORA --winsim WINSIM]

CORPUS is a folder made by machine_corpus.py; its files are repeated (each
copy with a different 4-byte counter in front, so copies do not simply
match each other across the window) to make

  one file     FILE_MB megabytes, packed at -lh7- and unpacked again
  backup set   a set folder of SET_MB megabytes in many files and a
               sub-folder, packed and turned into a self-extracting
               program with the command lines the program uses for a
               compressed set, then unpacked from the program

With --kivora the same files are also the private files of a simulated
Windows 98 machine, and kivora itself takes one compressed backup of them
("/auto /close" with "Compress(LHA SFX)" ticked): the copies, the packing
and the self-extracting program all in the program's one process, whose
peak memory is then what the set's limit applies to.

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


def measured(args, cwd=None, stdout=None, env=None):
    """Runs a command under /usr/bin/time; returns (wall s, CPU s, peak RSS KiB)."""
    with tempfile.NamedTemporaryFile("r") as report:
        out = open(stdout, "wb") if stdout else subprocess.DEVNULL
        start = time.perf_counter()
        code = subprocess.call(["/usr/bin/time", "-f", "%U %S %M", "-o", report.name] + args, cwd=cwd,
                               stdout=out, stderr=subprocess.DEVNULL, env=env)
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


def kivora_set(args, tool, work, bklzh, count):
    """The same files as a user's private files, backed up by kivora with "Compress(LHA SFX)" ticked."""
    machine = os.path.join(work, "machine")
    winsim = lambda *words: subprocess.check_output([args.winsim, "--machine", machine] + list(words)).decode().strip()
    subprocess.check_call([args.winsim, "create", machine, "--os", "win98", "--lang", "en"], stdout=subprocess.DEVNULL)
    data, root = winsim("path", "C:\\DATA"), winsim("path", "C:\\BK")
    os.makedirs(root)
    shutil.move(bklzh, data)
    # Private files are copied flat into the set: one folder of them.
    names = []
    for folder, _, files in os.walk(data):
        for name in sorted(files):
            if folder != data:
                os.rename(os.path.join(folder, name), os.path.join(data, "R" + name))
                name = "R" + name
            names.append(name)
    ini = "C:\\KIVORA\\Kivora.ini"
    settings = [("option", "3", "1"), ("lha", "enable", "1"), ("path", "path", "C:\\BK"), ("auto", "slider2", "0"),
                ("auto", "showmessege", "0"), ("prvfiles", "count", str(len(names)))]
    settings += [("prvfiles", str(i), "C:\\DATA\\" + name) for i, name in enumerate(names)]
    for section, key, value in settings:
        winsim("ini", "set", ini, section, key, value)
    every = [os.path.join(data, n) for n in names]
    gz = measured(["gzip", "-6", "-c"] + every, stdout=os.path.join(work, "set.gz"))
    os.remove(os.path.join(work, "set.gz"))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    ok = report("kivora: compressed backup of %d private files" % len(names),
                measured([args.kivora, "--machine", machine, "/auto", "/close"], env=env), gz, args.set_limit_mib)
    sets = [os.path.join(root, d) for d in os.listdir(root)]
    # The machine keeps DOS attributes and short names in a side file of each folder.
    if len(sets) != 1 or sorted(n for n in os.listdir(sets[0]) if n != ".winsim:meta")[1:] != ["Kivorasfx.exe"]:
        print("THE COMPRESSED SET IS NOT ITS CATALOGUE AND Kivorasfx.exe: %s" % [os.listdir(s) for s in sets])
        return False
    out = os.path.join(work, "E")
    os.makedirs(out)
    shutil.move(os.path.join(sets[0], "Kivorasfx.exe"), os.path.join(out, "Kivorasfx.exe"))
    measured([tool, "-C", work, "e", "-x1", "E:\\Kivorasfx.exe", "E:\\"])
    os.remove(os.path.join(out, "Kivorasfx.exe"))
    # The set also holds the registry and start-up files and RESTOR.BAT.
    for name in names:
        unpacked = os.path.join(out, name)
        if not os.path.exists(unpacked) or not filecmp.cmp(os.path.join(data, name), unpacked, shallow=False):
            print("THE SET KIVORA PACKED UNPACKS %s DIFFERENTLY" % name)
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
    parser.add_argument("--kivora")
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
        if args.kivora:
            ok &= kivora_set(args, tool, work, bklzh, count)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("\nall outputs byte-equal and within the limits" if ok else "\nFAILED")
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
