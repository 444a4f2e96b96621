#!/usr/bin/python3
"""Draws the tilt-sensor dialogs' recording pictures, 64 x 64 (scaled down to
the screen's icon size): the magnetometer turns, the receiver turned level
(icon 359) and turned lying on its side (icon 358), and the declination
points, the pole upright on the mark (icon 361) and leaning with its tip on
the mark (icon 360).
Run from anywhere: python3 draw_sensor_pictures.py
"""
import math
import os

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 64

BODY = (70, 70, 80, 255)
TOP = (150, 155, 165, 255)
ARROW = (0, 90, 210, 255)
POLE = (200, 150, 20, 255)
MARK = (210, 0, 0, 255)
GUIDE = (120, 120, 120, 255)


def canvas():
    img = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    return img, ImageDraw.Draw(img)


def arrow_head(d, tip, angle):
    """A filled head at tip pointing along angle (radians, screen axes)."""
    back, side = 12, 7
    bx, by = tip[0] - back * math.cos(angle), tip[1] - back * math.sin(angle)
    nx, ny = -math.sin(angle), math.cos(angle)
    d.polygon([tip, (bx + side * nx, by + side * ny), (bx - side * nx, by - side * ny)], fill=ARROW)


def turn_arrow(d, box):
    """Three quarters of an ellipse round box, ending in a head: a turn."""
    d.arc(box, start=200, end=500, fill=ARROW, width=6)
    cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    rx, ry = (box[2] - box[0]) / 2, (box[3] - box[1]) / 2
    t = math.radians(500)
    tip = (cx + rx * math.cos(t), cy + ry * math.sin(t))
    # Tangent of the ellipse at t, the way the arc runs.
    arrow_head(d, tip, math.atan2(ry * math.cos(t), -rx * math.sin(t)))


def receiver_level():
    img, d = canvas()
    d.ellipse([14, 24, 50, 40], fill=BODY)  # the receiver seen from the side
    d.ellipse([14, 20, 50, 34], fill=TOP)
    turn_arrow(d, [4, 14, 60, 52])
    img.save(os.path.join(HERE, "359.png"))


def receiver_on_side():
    img, d = canvas()
    d.ellipse([26, 10, 42, 54], fill=BODY)  # lying on its side: the disc stands
    d.ellipse([22, 10, 36, 54], fill=TOP)
    turn_arrow(d, [4, 20, 60, 46])
    img.save(os.path.join(HERE, "358.png"))


def mark(d, x, y):
    d.line([(x - 10, y), (x + 10, y)], fill=MARK, width=4)
    d.line([(x, y - 6), (x, y + 6)], fill=MARK, width=4)


def pole(d, foot, top):
    d.line([foot, top], fill=POLE, width=5)
    d.ellipse([top[0] - 9, top[1] - 6, top[0] + 9, top[1] + 4], fill=BODY)


def pole_upright():
    img, d = canvas()
    mark(d, 32, 56)
    pole(d, (32, 56), (32, 12))
    img.save(os.path.join(HERE, "361.png"))


def pole_leaning():
    img, d = canvas()
    mark(d, 22, 56)
    for y in range(10, 54, 6):  # the plumb line the pole leans from
        d.line([(22, y), (22, y + 3)], fill=GUIDE, width=1)
    a = math.radians(30)
    pole(d, (22, 56), (22 + 44 * math.sin(a), 56 - 44 * math.cos(a)))
    img.save(os.path.join(HERE, "360.png"))


receiver_level()
receiver_on_side()
pole_upright()
pole_leaning()
