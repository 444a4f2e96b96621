#!/usr/bin/python3
"""Draws the stored-feature list's row pictures: bitmaps/197.png, one 16 x 16
symbol per geometry (point, line, area), and bitmaps/198.png, one per
attribute kind (menu, number, text, date, time, file, separator, cascaded
list), side by side on white, which the tables treat as transparent.
Written with the PNG writer of the data-link pictures.
Run: python3 draw_feature_pictures.py
"""
import os

from draw_datalink_pictures import png

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 16
WHITE = (255, 255, 255)


# Each symbol centred at (7.5, 7.5) in its cell; dx, dy from the centre.
def point(dx, dy):  # a filled dot
    return (200, 15, 165) if dx * dx + dy * dy <= 12 else None


def line(dx, dy):  # a zigzag of three strokes
    for (x0, y0, x1, y1) in ((-6, 4, -2, -4), (-2, -4, 2, 4), (2, 4, 6, -4)):
        if min(x0, x1) - 0.5 <= dx <= max(x0, x1) + 0.5:
            t = (dx - x0) / (x1 - x0)
            if abs(y0 + t * (y1 - y0) - dy) <= 1.0:
                return (15, 150, 75)
    return None


def area(dx, dy):  # a filled square with a dark outline
    if abs(dx) <= 6 and abs(dy) <= 5:
        return (60, 60, 200) if abs(dx) >= 5.5 or abs(dy) >= 4.5 else (150, 200, 250)
    return None


def menu(dx, dy):  # three list lines
    return (90, 90, 90) if abs(dx) <= 5 and round(dy) in (-4, 0, 4) else None


def number(dx, dy):  # a hash sign
    return (0, 90, 200) if (round(dx) in (-2, 2) and abs(dy) <= 5) or (round(dy) in (-2, 2) and abs(dx) <= 5) else None


def text(dx, dy):  # a letter T
    return (40, 40, 40) if (round(dy) == -5 and abs(dx) <= 5) or (abs(dx) <= 0.5 and -5 <= dy <= 6) else None


def date(dx, dy):  # a calendar leaf
    if abs(dx) <= 6 and -5 <= dy <= 6:
        return (200, 40, 40) if dy <= -3 or abs(dx) >= 5.5 or dy >= 5.5 else None
    return None


def clock(dx, dy):  # a ring with two hands
    r = dx * dx + dy * dy
    hands = (abs(dx) <= 0.5 and -4 <= dy <= 0) or (abs(dy) <= 0.5 and 0 <= dx <= 3)
    return (0, 130, 130) if 30 <= r <= 45 or hands else None


def photo(dx, dy):  # a camera body with a lens
    if abs(dx) <= 6 and -3 <= dy <= 5:
        return WHITE if dx * dx + (dy - 1) ** 2 <= 4 else (70, 70, 70)
    return (70, 70, 70) if -3 <= dx <= 1 and -5 <= dy < -3 else None


def separator(dx, dy):  # a dashed rule
    return (120, 120, 120) if abs(dy) <= 0.5 and abs(dx) <= 6 and round(dx) % 3 != 0 else None


def cascade(dx, dy):  # an indented tree
    stem = abs(dx + 4) <= 0.5 and -5 <= dy <= 4
    branches = round(dy) in (-1, 4) and -4 <= dx <= 5
    return (160, 90, 0) if stem or branches or (round(dy) == -5 and abs(dx + 4) <= 2) else None


def strip(symbols):
    def colour(x, y):
        cell, cx = divmod(x, SIZE)
        return symbols[cell](cx - 7.5, y - 7.5) or WHITE

    return colour


if __name__ == "__main__":
    geometry = [point, line, area]
    kinds = [menu, number, text, date, clock, photo, separator, cascade]
    png(os.path.join(HERE, "bitmaps", "197.png"), SIZE * len(geometry), SIZE, strip(geometry))
    png(os.path.join(HERE, "bitmaps", "198.png"), SIZE * len(kinds), SIZE, strip(kinds))
