#!/usr/bin/python3
"""Draws the program icons of Linkdial (131: a radio modem with its aerial)
and Portscrub (128: a serial plug with a red cross), and the project
manager's new (210), delete (212) and folder (213) icons of Quillon. Our own
drawings, made with nothing but the standard library. Run from anywhere:
    python3 tools/icons/draw_program_icons.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SIZE = 128


class Picture:
    def __init__(self, size):
        self.size = size
        self.px = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def put(self, x, y, colour):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, width, colour):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) * 2 + 1
        for i in range(steps + 1):
            t = i / steps
            self.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, colour)

    def arc(self, cx, cy, r, a0, a1, width, colour):
        steps = int(r * abs(a1 - a0) / 20) + 8
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            self.disc(cx + r * math.cos(a), cy - r * math.sin(a), width / 2, colour)

    def save(self, path):
        raw = b"".join(b"\0" + b"".join(struct.pack("4B", *c) for c in row) for row in self.px)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        head = struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                    chunk(b"IEND", b""))


def radio_modem():
    p = Picture(SIZE)
    dark, body, face, green = (40, 40, 48, 255), (70, 110, 160, 255), (210, 225, 240, 255), (40, 190, 80, 255)
    p.line(84, 58, 100, 10, 7, dark)  # the aerial
    p.disc(100, 10, 6, dark)
    for r in (16, 28):
        p.arc(100, 10, r, -40, 60, 4, (230, 120, 20, 255))
    p.rect(12, 58, 116, 116, dark)
    p.rect(16, 62, 112, 112, body)
    p.rect(24, 72, 76, 96, face)
    for i, x in enumerate((88, 100)):
        p.disc(x, 84, 5, green if i == 0 else (230, 60, 40, 255))
    p.rect(28, 100, 100, 106, dark)
    return p


def port_cleaner():
    p = Picture(SIZE)
    dark, metal, red = (40, 40, 48, 255), (150, 160, 175, 255), (215, 30, 30, 255)
    p.rect(20, 30, 92, 70, dark)  # the plug's shell
    p.rect(24, 34, 88, 66, metal)
    for i in range(5):
        p.disc(34 + i * 11, 44, 3.5, dark)
    for i in range(4):
        p.disc(39 + i * 11, 56, 3.5, dark)
    p.rect(48, 70, 64, 100, dark)  # the cable
    p.line(70, 74, 116, 120, 12, red)
    p.line(116, 74, 70, 120, 12, red)
    return p


def page(mark):
    p = Picture(SIZE)
    dark, paper = (50, 50, 58, 255), (250, 250, 250, 255)
    p.rect(22, 10, 94, 118, dark)
    p.rect(27, 15, 89, 113, paper)
    for y in (34, 50, 66):
        p.rect(38, y, 78, y + 5, dark)
    if mark == "new":
        green = (40, 170, 70, 255)
        p.disc(94, 94, 28, (255, 255, 255, 255))
        p.rect(88, 72, 100, 116, green)
        p.rect(72, 88, 116, 100, green)
    else:
        red = (215, 30, 30, 255)
        p.line(74, 74, 116, 116, 12, red)
        p.line(116, 74, 74, 116, 12, red)
    return p


def folder():
    p = Picture(SIZE)
    dark, yellow, light = (120, 90, 20, 255), (235, 180, 40, 255), (250, 210, 90, 255)
    p.rect(10, 24, 56, 40, dark)
    p.rect(14, 28, 52, 40, yellow)
    p.rect(10, 36, 118, 108, dark)
    p.rect(14, 40, 114, 104, yellow)
    p.rect(14, 52, 114, 104, light)
    return p


def main():
    icons = os.path.join(ROOT, "quillon", "res", "icons")
    page("new").save(os.path.join(icons, "210.png"))
    page("delete").save(os.path.join(icons, "212.png"))
    folder().save(os.path.join(icons, "213.png"))
    radio_modem().save(os.path.join(ROOT, "linkdial", "res", "icons", "131.png"))
    port_cleaner().save(os.path.join(ROOT, "portscrub", "res", "icons", "128.png"))


if __name__ == "__main__":
    main()
