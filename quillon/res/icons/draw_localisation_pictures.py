#!/usr/bin/python3
"""Draws the localisation list's row picture (bitmaps/188.png): a control
point mark, a blue triangle round a red centre on white, 24 x 24, written with
the data-link script's PNG writer. Run: python3 draw_localisation_pictures.py
"""
import os

from draw_datalink_pictures import png

HERE = os.path.dirname(os.path.abspath(__file__))


def control_mark(x, y):
    # Triangle with its apex at (11.5, 3) and its base on y = 20, outline two
    # pixels wide; a 3 x 3 centre dot.
    cx = 11.5
    if 10 <= x <= 13 and 13 <= y <= 15:
        return (210, 0, 0)
    if 3 <= y <= 20:
        half = (y - 3) * 9.0 / 17.0
        inside = abs(x - cx) <= half
        edge = inside and (abs(x - cx) >= half - 2.0 or y >= 19)
        if edge:
            return (0, 70, 200)
    return (255, 255, 255)


if __name__ == "__main__":
    png(os.path.join(HERE, "bitmaps", "188.png"), 24, 24, control_mark)
