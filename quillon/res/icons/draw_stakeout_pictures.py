#!/usr/bin/python3
"""Draws the stakeout target flag (icon 203), the line start flag (icon 204)
and the cross-section's middle flag (icon 181):
32 x 32 pictures whose pole foot, the marked spot, is the pixel (8, 26), so
that drawing them at (x - 8, y - 26) stands the flag on the point.
Run from anywhere: python3 draw_stakeout_pictures.py
"""
import os

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))


def flag(path, colour):
    img = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.line([(8, 2), (8, 26)], fill=(40, 40, 40, 255), width=2)
    d.polygon([(9, 2), (26, 7), (9, 13)], fill=colour, outline=(60, 0, 0, 255))
    d.ellipse([(5, 24), (11, 29)], outline=(40, 40, 40, 255))
    img.save(path)


flag(os.path.join(HERE, "203.png"), (220, 0, 0, 255))
flag(os.path.join(HERE, "204.png"), (0, 150, 60, 255))
flag(os.path.join(HERE, "181.png"), (0, 90, 220, 255))
