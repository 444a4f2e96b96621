#!/usr/bin/env python3
"""Packs font files into the symbol-font archive the editor installs.

The archive is one gzip stream of entries: name length (u16, big-endian),
the name in code page 936, data size (u32, big-endian), the data.
Usage: pack_giz.py OUT.giz FILE...
"""
import gzip
import os
import struct
import sys


def main():
    out = sys.argv[1]
    raw = bytearray()
    for path in sys.argv[2:]:
        name = os.path.basename(path).encode("gbk")
        data = open(path, "rb").read()
        raw += struct.pack(">H", len(name)) + name + struct.pack(">I", len(data)) + data
    with open(out + ".tmp", "wb") as f:
        f.write(gzip.compress(bytes(raw), mtime=0))
    os.replace(out + ".tmp", out)


if __name__ == "__main__":
    main()
