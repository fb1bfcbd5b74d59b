#!/usr/bin/env python3
"""Writes the deterministic benchmark corpus into the folder given.

registry.reg  REGEDIT4-style export of a made-up machine (about 4 MB)
system.ini    a large INI file with many sections (about 600 KB)
program.bin   a made-up program image: code-like bytes, tables, strings
"""
import random
import struct
import sys
from pathlib import Path

KEYS = ["Software", "Microsoft", "Windows", "CurrentVersion", "Explorer", "Shell Folders", "Run",
        "Uninstall", "Netscape", "Navigator", "Policies", "Classes", "CLSID", "Control Panel",
        "Desktop", "Fonts", "Internet Settings", "Cache", "Paths", "Setup", "Printers", "Network"]
VALUES = ["Path", "Version", "InstallDir", "DisplayName", "UninstallString", "", "Flags", "Count",
          "MRUList", "Window_Placement", "Settings", "ProxyServer"]


def registry(rng, size):
    out = ["REGEDIT4\r\n\r\n"]
    total = 0
    guids = ["{%08X-%04X-%04X-%04X-%012X}" % (rng.getrandbits(32), rng.getrandbits(16), rng.getrandbits(16),
                                                rng.getrandbits(16), rng.getrandbits(48)) for _ in range(400)]
    while total < size:
        root = rng.choice(["HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_CLASSES_ROOT", "HKEY_USERS\\.DEFAULT"])
        parts = [rng.choice(KEYS) for _ in range(rng.randint(1, 4))]
        if rng.random() < 0.3:
            parts.append(rng.choice(guids))
        lines = ["[%s\\%s]" % (root, "\\".join(parts))]
        for _ in range(rng.randint(1, 7)):
            name = rng.choice(VALUES)
            label = "@" if not name else '"%s"' % name
            kind = rng.random()
            if kind < 0.45:
                lines.append('%s="C:\\\\Program Files\\\\%s\\\\%s%d.%s"' % (
                    label, rng.choice(KEYS), rng.choice(KEYS), rng.randint(0, 99), rng.choice(["exe", "dll", "ini"])))
            elif kind < 0.7:
                lines.append("%s=dword:%08x" % (label, rng.choice([0, 1, 2, 0x10, rng.getrandbits(32)])))
            else:
                count = rng.randint(4, 60)
                data = ",".join("%02x" % rng.choice([0, 0, 0, 0xFF, rng.getrandbits(8)]) for _ in range(count))
                lines.append("%s=hex:%s" % (label, data))
        block = "\r\n".join(lines) + "\r\n\r\n"
        out.append(block)
        total += len(block)
    return "".join(out).encode("cp1252")


def ini(rng, size):
    out, total, section = [], 0, 0
    while total < size:
        lines = ["[%s%d]" % (rng.choice(["boot", "drivers", "386Enh", "Fonts", "mci", "Settings", "Window"]), section)]
        section += 1
        for _ in range(rng.randint(2, 14)):
            lines.append("%s%d=%s" % (rng.choice(["device", "shell", "load", "run", "font", "Width", "Height"]),
                                      rng.randint(0, 40),
                                      rng.choice(["C:\\WINDOWS\\SYSTEM\\%s.DRV" % rng.choice(KEYS)[:8].upper(),
                                                  str(rng.randint(0, 1024)), "yes", "no", "Arial,%d" % rng.randint(6, 24)])))
        block = "\r\n".join(lines) + "\r\n\r\n"
        out.append(block)
        total += len(block)
    return "".join(out).encode("cp1252")


def program(rng, size):
    out = bytearray(b"MZ" + bytes(62))
    opcodes = [bytes([0x55, 0x8B, 0xEC]), bytes([0x8B, 0x45, 0x08]), bytes([0xE8]), bytes([0x83, 0xC4, 0x04]),
               bytes([0x5D, 0xC3]), bytes([0x6A, 0x00]), bytes([0xFF, 0x15]), bytes([0x33, 0xC0])]
    strings = [s.encode() for s in KEYS + VALUES]
    while len(out) < size:
        kind = rng.random()
        if kind < 0.6:
            for _ in range(rng.randint(10, 200)):
                out += rng.choice(opcodes)
                if rng.random() < 0.3:
                    out += struct.pack("<I", 0x401000 + rng.randint(0, 0x4000) * 4)
        elif kind < 0.8:
            out += b"".join(struct.pack("<I", rng.randint(0, 5000)) for _ in range(rng.randint(8, 64)))
        elif kind < 0.9:
            out += rng.choice(strings) + b"\0"
        else:
            out += bytes(rng.getrandbits(8) for _ in range(rng.randint(16, 256)))
    return bytes(out[:size])


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "registry.reg").write_bytes(registry(random.Random(1), 4_000_000))
    (folder / "system.ini").write_bytes(ini(random.Random(2), 600_000))
    (folder / "program.bin").write_bytes(program(random.Random(3), 1_500_000))


if __name__ == "__main__":
    main()
