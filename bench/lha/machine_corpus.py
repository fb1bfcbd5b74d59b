#!/usr/bin/env python3
"""Builds an LHA benchmark corpus from files of the machine it runs on.

    bench/lha/machine_corpus.py OUTDIR [--set check|tuning|fresh] [--winsim WINSIM]

writes the files into OUTDIR/files and their list into OUTDIR/MANIFEST. Every
file is taken or made from what a Debian machine has installed, in a fixed
order, so another run on the same machine rebuilds the same bytes (MANIFEST
lists each file's source, size and SHA-256 to check that).

There are three sets, from different files of the machine. The encoder's
search depths and parse choices were tuned on "tuning"; the published
figures come from "check" (the default), which no choice was made on.

tuning:
  prose.txt     manual pages of section 1, uncompressed, in name order
  headers.h     C headers under /usr/include, in path order
  registry.reg  a REGEDIT4 export of a machine with many keys: classes,
                CLSIDs, shared-DLL counts, uninstall entries, device
                enumeration, MRU lists and binary settings; the names come
                from the machine's installed packages and libraries
  program.bin   a large program from /usr/bin
  library.so    a large shared library
  changelog.gz  an already gzip-compressed file
  picture.png   the largest PNG under /usr/share

check:
  prose.txt     /usr/share/common-licenses, then manual pages of sections
                7, 5, 8 and 3, uncompressed, in name order
  headers.h     headers under /usr/include in reverse path order (X11, xcb,
                Qt, the C library's own)
  registry.reg  `winsim reg export` of HKEY_LOCAL_MACHINE of a Windows 98
                machine in Japanese whose SYSTEM.DAT has 100 000 more values
                spread over keys (bench/winsim/make_hive.py, seed 5): code
                page 932, CR LF (needs --winsim)
  program.bin   /usr/bin/gdb
  library.so    the Qt widgets library
  changelog.gz  another gzip-compressed change log
  tree.png, overview.png   two PNG pictures of other programs' manuals
  random.bin    4 MiB of seeded pseudo-random bytes: data that cannot pack

fresh (real files only, none of them in the other two sets; made to check
that a figure holds on data nothing was chosen on or measured on before):
  prose.txt     the copyright files under /usr/share/doc, in path order
  headers.h     the C++ library's headers (/usr/include/c++), in path order
  registry.reg  as in "check", with make_hive.py seed 11
  program.bin   /usr/bin/shellcheck (or ctest)
  library.so    the Qt core library
  changelog.gz  the X server's gzip-compressed change log
  scatter.png, xtree.png   two more PNG pictures of other programs' manuals
"""
import argparse
import gzip
import hashlib
import os
import random
import subprocess
import sys
import tempfile

PROSE_BYTES = 6 << 20
HEADER_BYTES = 8 << 20
REGISTRY_BYTES = 8 << 20

PROGRAMS = ["/usr/bin/cmake", "/usr/bin/gdb", "/usr/bin/perl", "/usr/bin/git"]
LIBRARIES = ["/usr/lib/x86_64-linux-gnu/libpython3.11.so.1.0", "/usr/lib/x86_64-linux-gnu/libstdc++.so.6",
             "/usr/lib/x86_64-linux-gnu/libc.so.6"]
GZIPPED = ["/usr/share/doc/git/changelog.gz", "/usr/share/doc/gnupg/changelog.gz",
           "/usr/share/doc/manpages/Changes.old.gz"]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def whole(name, path):
    """A corpus file that is one machine file as it is."""
    return (name, path, read(path))


def first_existing(paths):
    for path in paths:
        if os.path.isfile(path):
            return path
    sys.exit("none of these exist: " + ", ".join(paths))


def files_under(root, suffix):
    found = []
    for folder, dirs, names in os.walk(root):
        dirs.sort()
        for name in sorted(names):
            path = os.path.join(folder, name)
            if name.endswith(suffix) and os.path.isfile(path) and not os.path.islink(path):
                found.append(path)
    return found


def concatenate(paths, limit, read):
    out = bytearray()
    for path in paths:
        if len(out) >= limit:
            break
        try:
            out += read(path)
        except (OSError, EOFError, gzip.BadGzipFile):
            continue
    return bytes(out[:limit])


def prose():
    pages = sorted(os.path.join("/usr/share/man/man1", n) for n in os.listdir("/usr/share/man/man1"))
    return concatenate(pages, PROSE_BYTES,
                       lambda p: gzip.open(p).read() if p.endswith(".gz") else read(p))


def headers():
    return concatenate(files_under("/usr/include", ".h"), HEADER_BYTES, read)


class Registry:
    """REGEDIT4 text in the shapes an exported Windows 98 registry has."""

    def __init__(self, rng):
        self.rng = rng
        self.products = sorted(os.listdir("/usr/share/doc"))
        libs = sorted({n.split(".so")[0][3:] for n in os.listdir("/usr/lib/x86_64-linux-gnu")
                       if n.startswith("lib") and ".so" in n})
        self.dlls = [n.upper()[:8] + ".DLL" for n in libs if n]
        self.lines = ["REGEDIT4"]
        self.size = 10

    def guid(self):
        r = self.rng
        return "{%08X-%04X-%04X-%04X-%012X}" % (r.getrandbits(32), r.getrandbits(16), r.getrandbits(16),
                                                 r.getrandbits(16), r.getrandbits(48))

    def key(self, path):
        self.emit("")
        self.emit("[" + path + "]")

    def emit(self, line):
        self.lines.append(line)
        self.size += len(line) + 2

    def sz(self, name, text):
        quoted = text.replace("\\", "\\\\").replace('"', '\\"')
        self.emit(("@" if name is None else '"%s"' % name) + '="' + quoted + '"')

    def dword(self, name, value):
        self.emit('"%s"=dword:%08x' % (name, value))

    def binary(self, name, data):
        # regedit wraps hex lists near 80 columns with a backslash.
        line = '"%s"=hex:' % name
        parts = ["%02x" % b for b in data]
        for i, part in enumerate(parts):
            piece = part + ("," if i + 1 < len(parts) else "")
            if len(line) + len(piece) > 77:
                self.emit(line + "\\")
                line = "  "
            line += piece
        self.emit(line)

    def product(self):
        return self.rng.choice(self.products)

    def path(self):
        return "C:\\Program Files\\%s\\%s" % (self.product(), self.rng.choice(self.dlls))

    def clsid(self):
        g, prod, r = self.guid(), self.product(), self.rng
        base = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID\\" + g
        self.key(base)
        self.sz(None, "%s %s Class" % (prod, r.choice(["Control", "Object", "Document", "Property Page"])))
        self.key(base + "\\InprocServer32")
        self.sz(None, "C:\\WINDOWS\\SYSTEM\\" + r.choice(self.dlls))
        self.sz("ThreadingModel", r.choice(["Apartment", "Both", "Free"]))
        if r.random() < 0.5:
            self.key(base + "\\ProgID")
            self.sz(None, "%s.%s.%d" % (prod, r.choice(self.dlls)[:-4].title(), r.randint(1, 9)))

    def shared_dlls(self, count):
        self.key("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs")
        for _ in range(count):
            self.dword(self.path().replace("\\", "\\\\"), self.rng.randint(1, 40))

    def uninstall(self):
        prod, r = self.product(), self.rng
        self.key("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" +
                 (self.guid() if r.random() < 0.5 else prod))
        self.sz("DisplayName", prod + " " + str(r.randint(1, 12)) + "." + str(r.randint(0, 9)))
        self.sz("UninstallString", "C:\\WINDOWS\\UNINST.EXE -f\"C:\\Program Files\\%s\\DeIsL1.isu\"" % prod)
        self.sz("InstallLocation", "C:\\Program Files\\" + prod)

    def device(self):
        r = self.rng
        vendor, device = r.choice([0x8086, 0x10DE, 0x1002, 0x104C, 0x1106]), r.getrandbits(16)
        path = "PCI\\VEN_%04X&DEV_%04X&SUBSYS_%08X&REV_%02X" % (vendor, device, r.getrandbits(32), r.getrandbits(4))
        self.key("HKEY_LOCAL_MACHINE\\Enum\\%s\\BUS_00&DEV_%02X&FUNC_00" % (path, r.getrandbits(5)))
        self.sz("Class", r.choice(["System", "Display", "MEDIA", "Net", "hdc", "USB"]))
        self.sz("HardwareID", path)
        self.sz("Driver", "%s\\%04d" % (r.choice(["System", "Display", "MEDIA", "Net"]), r.randint(0, 40)))
        self.binary("ConfigFlags", bytes(4))
        self.sz("Mfg", self.product())

    def mru(self):
        r = self.rng
        self.key("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RecentDocs\\." +
                 r.choice(["txt", "doc", "xls", "bmp", "htm"]))
        letters = "abcdefghijklmnopqrstuvwxyz"[: r.randint(3, 20)]
        for letter in letters:
            name = "%s%d.txt" % (self.product(), r.randint(1, 99))
            self.binary(letter, name.encode() + b"\0" + bytes(r.randint(2, 12)))
        self.sz("MRUList", "".join(r.sample(letters, len(letters))))

    def settings(self):
        r = self.rng
        self.key("HKEY_CURRENT_USER\\Software\\%s\\%s\\Settings" % (self.product(), self.product()))
        for n in range(r.randint(2, 8)):
            kind = r.random()
            if kind < 0.4:
                self.dword("Option%d" % n, r.getrandbits(r.choice([1, 8, 32])))
            elif kind < 0.7:
                self.binary("Window%d" % n, bytes(r.getrandbits(8) if r.random() < 0.3 else 0
                                                  for _ in range(r.choice([8, 16, 44, 120]))))
            else:
                self.sz("Path%d" % n, self.path())

    def build(self):
        makers = [self.clsid, self.clsid, self.uninstall, self.device, self.mru, self.settings, self.settings]
        self.shared_dlls(2000)
        while self.size < REGISTRY_BYTES:
            self.rng.choice(makers)()
        return ("\r\n".join(self.lines) + "\r\n").encode("ascii", "replace")[:REGISTRY_BYTES]


def largest_png():
    pngs = [(os.path.getsize(p), p) for p in files_under("/usr/share", ".png")]
    return max(pngs, key=lambda sp: (sp[0], sp[1]))[1]


def tuning_set(_args):
    program, library, gzipped, png = first_existing(PROGRAMS), first_existing(LIBRARIES), first_existing(GZIPPED), largest_png()
    return [
        ("prose.txt", "man pages of /usr/share/man/man1, uncompressed", prose()),
        ("headers.h", "/usr/include/**/*.h", headers()),
        ("registry.reg", "generated from /usr/share/doc and /usr/lib names, seed 98", Registry(random.Random(98)).build()),
        whole("program.bin", program),
        whole("library.so", library),
        whole("changelog.gz", gzipped),
        whole("picture.png", png),
    ]


def unpacked(path):
    return gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()


def check_prose():
    licences = files_under("/usr/share/common-licenses", "")
    pages = []
    for section in ("man7", "man5", "man8", "man3"):
        folder = os.path.join("/usr/share/man", section)
        if os.path.isdir(folder):
            pages += sorted(os.path.join(folder, n) for n in os.listdir(folder))
    return concatenate(licences + pages, PROSE_BYTES, unpacked)


def check_headers():
    return concatenate(list(reversed(files_under("/usr/include", ".h"))), HEADER_BYTES, read)


def exported_registry(winsim, seed):
    """HKEY_LOCAL_MACHINE of a machine with 100 000 values more, as the registry editor exports it."""
    if not winsim:
        sys.exit("the check and fresh sets need --winsim (the registry export is made on a simulated machine)")
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "winsim"))
    import make_hive  # noqa: E402
    with tempfile.TemporaryDirectory(prefix="lha-corpus-") as work:
        machine = os.path.join(work, "machine")
        subprocess.check_call([winsim, "create", machine, "--os", "win98", "--lang", "ja"], stdout=subprocess.DEVNULL)
        hive = subprocess.check_output([winsim, "--machine", machine, "path", "C:\\WINDOWS\\SYSTEM.DAT"]).decode().strip()
        generated = hive + ".new"
        saved, sys.argv = sys.argv, ["make_hive.py", hive, generated, "spread", "100000", seed]
        try:
            make_hive.main()
        finally:
            sys.argv = saved
        os.replace(generated, hive)
        export = os.path.join(work, "export.reg")
        subprocess.check_call([winsim, "--machine", machine, "reg", "export", export, "HKEY_LOCAL_MACHINE"])
        with open(export, "rb") as f:
            return f.read()


def check_set(args):
    gzipped = first_existing(["/usr/share/doc/libharfbuzz0b/changelog.gz", "/usr/share/doc/linux-perf/changelog.Debian.gz",
                              "/usr/share/doc/gnupg/changelog.gz"])
    pngs = [first_existing(["/usr/share/doc/valgrind/html/images/dh-tree.png", "/usr/share/doc/nodejs/contributing/doc_img/scatter-plot.png"]),
            first_existing(["/usr/share/info/gnupg-module-overview.png", "/usr/share/doc/nodejs/contributing/doc_img/scatter-plot.png"])]
    program = first_existing(["/usr/bin/gdb", "/usr/bin/ctest", "/usr/bin/cpack"])
    library = first_existing(["/usr/lib/x86_64-linux-gnu/libQt6Widgets.so.6", "/usr/lib/x86_64-linux-gnu/libQt6Core.so.6"])
    registry = exported_registry(args.winsim, "5")
    return [
        ("prose.txt", "/usr/share/common-licenses, man pages of sections 7, 5, 8, 3, uncompressed", check_prose()),
        ("headers.h", "/usr/include/**/*.h in reverse path order", check_headers()),
        ("registry.reg", "winsim reg export of HKEY_LOCAL_MACHINE, make_hive.py spread 100000 seed 5", registry),
        whole("program.bin", program),
        whole("library.so", library),
        whole("changelog.gz", gzipped),
        whole("tree.png", pngs[0]),
        whole("overview.png", pngs[1]),
        ("random.bin", "random.Random(5).randbytes(4 MiB)", random.Random(5).randbytes(4 << 20)),
    ]


def fresh_set(args):
    gzipped = first_existing(["/usr/share/doc/xserver-common/changelog.gz", "/usr/share/doc/xvfb/changelog.gz",
                              "/usr/share/doc/linux-libc-dev/changelog.Debian.gz"])
    pngs = [first_existing(["/usr/share/doc/nodejs/contributing/doc_img/scatter-plot.png"]),
            first_existing(["/usr/share/doc/valgrind/html/images/kcachegrind_xtree.png"])]
    program = first_existing(["/usr/bin/shellcheck", "/usr/bin/ctest"])
    library = first_existing(["/usr/lib/x86_64-linux-gnu/libQt6Core.so.6"])
    copyrights = sorted(os.path.join(root, "copyright") for root, _, names in os.walk("/usr/share/doc")
                        if "copyright" in names)
    cxx = files_under("/usr/include/c++", "")
    registry = exported_registry(args.winsim, "11")
    return [
        ("prose.txt", "/usr/share/doc/**/copyright in path order", concatenate(copyrights, PROSE_BYTES, unpacked)),
        ("headers.h", "/usr/include/c++/** in path order", concatenate(cxx, HEADER_BYTES, read)),
        ("registry.reg", "winsim reg export of HKEY_LOCAL_MACHINE, make_hive.py spread 100000 seed 11", registry),
        whole("program.bin", program),
        whole("library.so", library),
        whole("changelog.gz", gzipped),
        whole("scatter.png", pngs[0]),
        whole("xtree.png", pngs[1]),
    ]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out")
    parser.add_argument("--set", choices=("check", "tuning", "fresh"), default="check")
    parser.add_argument("--winsim", help="the winsim command, for the check set's registry export")
    args = parser.parse_args()
    os.makedirs(os.path.join(args.out, "files"), exist_ok=True)
    entries = {"check": check_set, "tuning": tuning_set, "fresh": fresh_set}[args.set](args)
    with open(os.path.join(args.out, "MANIFEST"), "w") as manifest:
        for name, source, data in entries:
            with open(os.path.join(args.out, "files", name), "wb") as f:
                f.write(data)
            manifest.write("%-13s %10d %s %s\n" % (name, len(data), hashlib.sha256(data).hexdigest(), source))


if __name__ == "__main__":
    main()
