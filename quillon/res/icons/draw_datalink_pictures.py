#!/usr/bin/python3
"""Draws the data-link dialogs' delete picture (bitmaps/308.png): a red cross
on white, 16 x 16, written with zlib alone. Run: python3 draw_datalink_pictures.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def png(path, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(chunk(b"IEND", b""))


def delete_cross(x, y):
    # Two strokes two pixels wide between the corners, inside a one-pixel margin.
    on = 2 <= x <= 13 and 2 <= y <= 13 and (abs(x - y) <= 1 or abs(x + y - 15) <= 1)
    return (210, 0, 0) if on else (255, 255, 255)


if __name__ == "__main__":
    png(os.path.join(HERE, "bitmaps", "308.png"), 16, 16, delete_cross)
