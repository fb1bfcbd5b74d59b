#!/usr/bin/env python3
"""Writes a large SYSTEM.DAT for the whole-process registry benchmark.

    make_hive.py BASE_HIVE OUT_HIVE one-key|spread VALUES [SEED]

The new hive is BASE_HIVE (a machine's own SYSTEM.DAT, so that the program
finds every key it reads at start) followed by VALUES generated values:

  one-key  all of them in HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\
           CurrentVersion\\SharedDLLs, as an installer-heavy machine has them
           (file paths and use counts), with some text values and some names
           in Shift-JIS, among them characters whose second byte is '\\'
  spread   keys of one to twelve values each, as an export of a real machine
           looks: class registrations, vendor settings, MRU lists, hardware
           enumeration with wrapped binary data

The generated keys are written as hive files and the registry editor's
exports have them: each key after its parent, sub-keys in the order of their
upper-cased names. The text is in code page 932 with CR LF line ends. The
same SEED gives the same bytes.
"""
import random
import sys

ROOT = "HKEY_LOCAL_MACHINE"
# Shift-JIS words, several with 0x5C as the trail byte (表 95 5C, ソ 83 5C, 能 94 5C).
JA_WORDS = ["表示", "ソフト", "機能", "設定", "予定表", "文書", "ソース", "能力"]
VENDORS = ["Contoso", "Fabrikam", "Northwind", "Litware", "Adatum", "Tailspin", "Proseware", "Woodgrove"]
PRODUCTS = ["Office", "Viewer", "Tools", "Studio", "Player", "Manager", "Scanner", "Backup", "Mail"]
EXTS = [".DLL", ".OCX", ".EXE", ".VXD", ".DRV", ".TLB", ".HLP", ".CPL"]


def quote(s):
    """The registry editor's quoted form of a Shift-JIS byte string."""
    out = bytearray(b'"')
    i = 0
    while i < len(s):
        c = s[i]
        if is_lead(c) and i + 1 < len(s):
            out += s[i:i + 2]
            i += 2
            continue
        if c in (0x5C, 0x22):
            out.append(0x5C)
        out.append(c)
        i += 1
    out += b'"'
    return bytes(out)


def sjis(s):
    return s.encode("cp932")


def is_lead(c):
    return 0x81 <= c <= 0x9F or 0xE0 <= c <= 0xFC


def split_path(path):
    """The names of a Shift-JIS key path; a second byte 0x5C is no separator."""
    names, start, i = [], 0, 0
    while i < len(path):
        if is_lead(path[i]) and i + 1 < len(path):
            i += 2
            continue
        if path[i] == 0x5C:
            names.append(path[start:i])
            start = i + 1
        i += 1
    names.append(path[start:])
    return names


def upper_sjis(name):
    """ASCII letters upper-cased, second bytes of double-byte characters left alone."""
    out, i = bytearray(), 0
    while i < len(name):
        if is_lead(name[i]) and i + 1 < len(name):
            out += name[i:i + 2]
            i += 2
            continue
        out.append(name[i] - 0x20 if 0x61 <= name[i] <= 0x7A else name[i])
        i += 1
    return bytes(out)


def hex_line(prefix, data):
    """A hex value line wrapped as the registry editor wraps it."""
    out = bytearray(prefix)
    column = len(prefix)
    for i, b in enumerate(data):
        out += b"%02x" % b
        column += 2
        if i + 1 == len(data):
            break
        out += b","
        column += 1
        if column >= 76:
            out += b"\\\r\n  "
            column = 2
    return bytes(out)


class Writer:
    """Collects keys and their value lines; write() puts them out in hive order."""

    def __init__(self):
        self.keys = {}  # path (bytes) -> value lines
        self.current = None
        self.values = 0

    def key(self, path):
        self.current = self.keys.setdefault(sjis(ROOT + "\\" + path), [])

    def end_key(self):
        self.current = None

    def line(self, text):
        self.current.append(text + b"\r\n")
        self.values += 1

    def write(self, out):
        # Every key has its own line, also one that only holds other keys.
        for path in list(self.keys):
            names = split_path(path)
            for n in range(2, len(names)):
                self.keys.setdefault(b"\\".join(names[:n]), [])

        def order(path):
            return [upper_sjis(name) for name in split_path(path)]
        for path in sorted(self.keys, key=order):
            out.write(b"[" + path + b"]\r\n" + b"".join(self.keys[path]) + b"\r\n")

    def sz(self, name, text):
        name_part = b"@" if name is None else quote(name if isinstance(name, bytes) else sjis(name))
        self.line(name_part + b"=" + quote(text if isinstance(text, bytes) else sjis(text)))

    def dword(self, name, n):
        self.line(quote(sjis(name)) + b"=dword:%08x" % n)

    def binary(self, name, data, kind=None):
        prefix = quote(sjis(name)) + (b"=hex:" if kind is None else b"=hex(%x):" % kind)
        self.line(hex_line(prefix, data))


def guid(rng):
    return "{%08X-%04X-%04X-%04X-%012X}" % (rng.getrandbits(32), rng.getrandbits(16), rng.getrandbits(16),
                                          rng.getrandbits(16), rng.getrandbits(48))


def file_path(rng, n):
    if rng.random() < 0.6:
        return "C:\\WINDOWS\\SYSTEM\\%s%d%s" % (rng.choice(["MSV", "OLE", "COM", "MFC", "VB", "X"]), n,
                                               rng.choice(EXTS))
    return "C:\\Program Files\\%s\\%s\\%s%d%s" % (rng.choice(VENDORS), rng.choice(PRODUCTS),
                                                 rng.choice(["core", "ui", "res", "intl"]), n, rng.choice(EXTS))


def one_key(w, rng, count):
    w.key("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs")
    for n in range(count):
        r = rng.random()
        if r < 0.03:
            w.sz(sjis("C:\\Program Files\\%s\\" % rng.choice(VENDORS)) + sjis(rng.choice(JA_WORDS)) +
                 sjis("%d.DLL" % n), "%d" % rng.randint(1, 9))
        elif r < 0.10:
            w.sz(file_path(rng, n), "%d" % rng.randint(1, 9))
        else:
            w.dword(file_path(rng, n), rng.randint(1, 12))
    w.end_key()


def spread(w, rng, count):
    n = 0
    while w.values < count:
        left = count - w.values
        kind = rng.random()
        if kind < 0.45:  # a class registration: three keys
            g = guid(rng)
            w.key("SOFTWARE\\Classes\\CLSID\\" + g)
            w.sz(None, "%s %s Object %d" % (rng.choice(VENDORS), rng.choice(PRODUCTS), n))
            w.end_key()
            w.key("SOFTWARE\\Classes\\CLSID\\" + g + "\\InprocServer32")
            w.sz(None, file_path(rng, n))
            if left > 2:
                w.sz("ThreadingModel", rng.choice(["Apartment", "Both", "Free"]))
            w.end_key()
        elif kind < 0.75:  # a product's settings
            vendor, product = rng.choice(VENDORS), rng.choice(PRODUCTS)
            w.key("SOFTWARE\\%s\\%s\\%d.%d\\Settings%d" % (vendor, product, rng.randint(1, 9), rng.randint(0, 9), n))
            for i in range(min(left, rng.randint(1, 12))):
                r = rng.random()
                name = "Option%d" % i if rng.random() < 0.9 else rng.choice(JA_WORDS) + "%d" % i
                if r < 0.4:
                    w.dword(name, rng.getrandbits(32) if rng.random() < 0.3 else rng.randint(0, 3))
                elif r < 0.85:
                    w.sz(name, rng.choice(["C:\\Program Files\\%s\\%s" % (vendor, product), "Yes", "No",
                                           "%s %s" % (vendor, product), rng.choice(JA_WORDS) + "\\" + product]))
                else:
                    w.binary(name, bytes(rng.getrandbits(8) for _ in range(rng.randint(4, 24))))
            w.end_key()
        elif kind < 0.9:  # a list of recent files
            w.key("SOFTWARE\\%s\\%s\\Recent File List %d" % (rng.choice(VENDORS), rng.choice(PRODUCTS), n))
            for i in range(min(left, rng.randint(4, 10))):
                w.sz("File%d" % (i + 1), "C:\\My Documents\\" + rng.choice(JA_WORDS + PRODUCTS) + "%d.doc" % i)
            w.end_key()
        else:  # a device with configuration data
            w.key("Enum\\PCI\\VEN_%04X&DEV_%04X\\BUS_00&DEV_%02X&FUNC_%02X" %
                  (rng.getrandbits(16), rng.getrandbits(16), n % 32, n % 8))
            w.sz("DeviceDesc", "%s PCI Device %d" % (rng.choice(VENDORS), n))
            if left > 1:
                w.sz("Class", rng.choice(["Display", "Net", "MEDIA", "System"]))
            if left > 2:
                w.binary("ConfigFlags", bytes(4))
            if left > 3:
                w.binary("BootConfig", bytes(rng.getrandbits(8) for _ in range(rng.randint(40, 160))), 8)
            w.end_key()
        n += 1


def main():
    base, out, layout, count = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    rng = random.Random(int(sys.argv[5]) if len(sys.argv) > 5 else 1)
    with open(base, "rb") as f:
        text = f.read()
    w = Writer()
    {"one-key": one_key, "spread": spread}[layout](w, rng, count)
    with open(out, "wb") as f:
        f.write(text if text.endswith(b"\r\n\r\n") else text.rstrip(b"\r\n") + b"\r\n\r\n")
        w.write(f)


if __name__ == "__main__":
    main()
