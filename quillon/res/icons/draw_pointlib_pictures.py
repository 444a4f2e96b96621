#!/usr/bin/python3
"""Draws the coordinate point library's row pictures (bitmaps/303.png): one
16 x 20 symbol per point type, side by side in point-type order (assistant,
survey, control, input, calculated, stakeout, screen) on white, which the
table treats as transparent. Written with the PNG writer of the data-link
pictures.
Run: python3 draw_pointlib_pictures.py
"""
import os

from draw_datalink_pictures import png

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT, COUNT = 16, 20, 7
WHITE = (255, 255, 255)


# Each symbol centred at (7.5, 9.5) in its cell; dx, dy from the centre.
def assistant(dx, dy):  # a ring
    return (120, 120, 120) if 9 <= dx * dx + dy * dy <= 25 else None


def survey(dx, dy):  # a filled triangle
    return (0, 128, 0) if -5 <= dy <= 4 and abs(dx) <= (dy + 5) * 0.6 else None


def control(dx, dy):  # a triangle with a dot
    inside = -5 <= dy <= 4 and abs(dx) <= (dy + 5) * 0.6
    edge = inside and (dy >= 3.5 or abs(dx) >= (dy + 5) * 0.6 - 1.2)
    return (200, 0, 0) if edge or dx * dx + (dy - 1) * (dy - 1) <= 1.5 else None


def input_point(dx, dy):  # a filled square
    return (0, 0, 200) if abs(dx) <= 4 and abs(dy) <= 4 else None


def calculated(dx, dy):  # a diamond
    return (160, 0, 160) if abs(dx) + abs(dy) <= 5 else None


def stakeout(dx, dy):  # a flag on a pole
    pole = -1 <= dx <= 0 and -6 <= dy <= 6
    flag = 0 < dx <= 5 and -6 <= dy <= -6 + (5 - dx)
    return (230, 120, 0) if pole or flag else None


def screen(dx, dy):  # a plus
    return (0, 150, 150) if (abs(dx) <= 0.5 and abs(dy) <= 5) or (abs(dy) <= 0.5 and abs(dx) <= 5) else None


SYMBOLS = [assistant, survey, control, input_point, calculated, stakeout, screen]


def strip(x, y):
    cell, cx = divmod(x, WIDTH)
    colour = SYMBOLS[cell](cx - 7.5, y - 9.5)
    return colour or WHITE


if __name__ == "__main__":
    png(os.path.join(HERE, "bitmaps", "303.png"), WIDTH * COUNT, HEIGHT, strip)
