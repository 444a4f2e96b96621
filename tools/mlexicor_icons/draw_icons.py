#!/usr/bin/env python3
"""Draws the editor's own icons and bitmaps as PNG files.

Icons (64 x 64, scaled down by the program): 128 program, 147 edit feature,
148 new feature, 149 attributes, 209 cancel, 211 OK, 212 delete feature.
Bitmaps: 314 the feature types (point, line, area; 16 x 16 each), 315 the
attribute kinds (menu, number, text, date, time, file, separator, cascade).
White is the transparent colour of both strips.
Usage: draw_icons.py OUT_FOLDER
"""
import os
import sys

from PIL import Image, ImageDraw

BLUE = (40, 90, 200, 255)
GREEN = (30, 150, 60, 255)
RED = (200, 40, 40, 255)
DARK = (40, 40, 40, 255)
ORANGE = (230, 140, 20, 255)


def icon():
    img = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    return img, ImageDraw.Draw(img)


def sheet(d):
    d.rectangle((12, 6, 46, 58), fill=(255, 255, 255, 255), outline=DARK, width=3)
    for y in (18, 28, 38):
        d.line((18, y, 40, y), fill=DARK, width=3)


def draw_icons(out):
    img, d = icon()  # the program: a map pin on a sheet
    sheet(d)
    d.ellipse((26, 26, 54, 54), fill=BLUE)
    img.save(os.path.join(out, "128.png"))

    img, d = icon()  # new feature: a sheet with a plus
    sheet(d)
    d.rectangle((36, 40, 60, 46), fill=GREEN)
    d.rectangle((45, 31, 51, 55), fill=GREEN)
    img.save(os.path.join(out, "148.png"))

    img, d = icon()  # edit feature: a sheet with a pencil
    sheet(d)
    d.polygon([(30, 54), (34, 44), (56, 22), (62, 28), (40, 50)], fill=ORANGE, outline=DARK)
    img.save(os.path.join(out, "147.png"))

    img, d = icon()  # attributes: a table
    d.rectangle((6, 10, 58, 54), fill=(255, 255, 255, 255), outline=DARK, width=3)
    d.rectangle((6, 10, 58, 20), fill=BLUE)
    for y in (31, 42):
        d.line((6, y, 58, y), fill=DARK, width=2)
    d.line((26, 10, 26, 54), fill=DARK, width=2)
    img.save(os.path.join(out, "149.png"))

    img, d = icon()  # delete feature: a sheet with a cross
    sheet(d)
    d.line((34, 34, 58, 58), fill=RED, width=7)
    d.line((58, 34, 34, 58), fill=RED, width=7)
    img.save(os.path.join(out, "212.png"))

    img, d = icon()  # OK: a tick
    d.line((10, 34, 26, 50), fill=GREEN, width=9)
    d.line((26, 50, 56, 14), fill=GREEN, width=9)
    img.save(os.path.join(out, "211.png"))

    img, d = icon()  # cancel: a cross
    d.line((12, 12, 52, 52), fill=RED, width=9)
    d.line((52, 12, 12, 52), fill=RED, width=9)
    img.save(os.path.join(out, "209.png"))


def draw_strips(out):
    img = Image.new("RGB", (48, 16), (255, 255, 255))
    d = ImageDraw.Draw(img)
    d.ellipse((4, 4, 11, 11), fill=BLUE[:3])  # point
    d.line((17, 13, 22, 4), fill=GREEN[:3], width=2)  # line
    d.line((22, 4, 30, 12), fill=GREEN[:3], width=2)
    d.polygon([(34, 13), (36, 3), (45, 5), (46, 13)], fill=ORANGE[:3], outline=DARK[:3])  # area
    img.save(os.path.join(out, "314.png"))

    img = Image.new("RGB", (128, 16), (255, 255, 255))
    d = ImageDraw.Draw(img)
    x = 0  # menu: three rows
    for y in (3, 7, 11):
        d.rectangle((x + 2, y, x + 13, y + 1), fill=BLUE[:3])
    x = 16  # number: "12"
    d.line((x + 3, 4, x + 5, 2), fill=DARK[:3])
    d.line((x + 5, 2, x + 5, 13), fill=DARK[:3], width=2)
    d.arc((x + 8, 2, x + 14, 8), 180, 40, fill=DARK[:3], width=2)
    d.line((x + 13, 7, x + 8, 13), fill=DARK[:3], width=2)
    d.line((x + 8, 13, x + 14, 13), fill=DARK[:3], width=2)
    x = 32  # text: "T"
    d.rectangle((x + 3, 2, x + 12, 4), fill=DARK[:3])
    d.rectangle((x + 7, 2, x + 8, 13), fill=DARK[:3])
    x = 48  # date: a calendar
    d.rectangle((x + 2, 3, x + 13, 13), outline=DARK[:3])
    d.rectangle((x + 2, 3, x + 13, 5), fill=RED[:3])
    x = 64  # time: a clock
    d.ellipse((x + 2, 2, x + 13, 13), outline=DARK[:3])
    d.line((x + 8, 4, x + 8, 8), fill=DARK[:3])
    d.line((x + 8, 8, x + 11, 8), fill=DARK[:3])
    x = 80  # file: a folded sheet
    d.polygon([(x + 3, 2), (x + 10, 2), (x + 13, 5), (x + 13, 14), (x + 3, 14)], outline=DARK[:3])
    x = 96  # separator: a bar
    d.rectangle((x + 1, 7, x + 14, 8), fill=DARK[:3])
    x = 112  # cascade: stepped rows
    for i, y in enumerate((3, 7, 11)):
        d.rectangle((x + 2 + 3 * i, y, x + 13, y + 1), fill=GREEN[:3])
    img.save(os.path.join(out, "315.png"))


if __name__ == "__main__":
    os.makedirs(sys.argv[1], exist_ok=True)
    draw_icons(sys.argv[1])
    draw_strips(sys.argv[1])
