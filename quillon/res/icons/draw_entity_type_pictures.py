#!/usr/bin/python3
"""Draws the feature type icons of the type choice: a point (193, 245), a
line (191, 247) and an area (192, 246), at 64 and 128 pixels, on white.
Written with the PNG writer of the data-link pictures.
Run: python3 draw_entity_type_pictures.py
"""
import math
import os

from draw_datalink_pictures import png

HERE = os.path.dirname(os.path.abspath(__file__))
WHITE = (255, 255, 255)
# The vertices of the line and the area on a 64-unit square.
LINE = [(8, 50), (24, 20), (40, 42), (56, 12)]
AREA = [(10, 44), (22, 12), (52, 18), (56, 50), (30, 56)]


def near_segment(x, y, a, b, width):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / float(dx * dx + dy * dy)))
    px, py = ax + t * dx, ay + t * dy
    return math.hypot(x - px, y - py) <= width


def inside(x, y, poly):
    c = False
    for i in range(len(poly)):
        (ax, ay), (bx, by) = poly[i], poly[i - 1]
        if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / float(by - ay) + ax:
            c = not c
    return c


def vertex(x, y, points, r):
    return any(math.hypot(x - px, y - py) <= r for px, py in points)


def point(x, y):
    d = math.hypot(x - 32, y - 28)
    if d <= 7:
        return (255, 255, 255) if d <= 3 else (200, 0, 0)
    if d <= 16:
        return (220, 30, 30)
    # the pin's tip below the head
    if 28 <= y <= 58 and abs(x - 32) <= (58 - y) * 0.45:
        return (220, 30, 30)
    return WHITE


def line(x, y):
    if vertex(x, y, LINE, 4.5):
        return (0, 90, 0)
    if any(near_segment(x, y, LINE[i], LINE[i + 1], 2.5) for i in range(len(LINE) - 1)):
        return (15, 170, 60)
    return WHITE


def area(x, y):
    ring = AREA + [AREA[0]]
    if vertex(x, y, AREA, 4.0):
        return (0, 0, 150)
    if any(near_segment(x, y, ring[i], ring[i + 1], 2.0) for i in range(len(AREA))):
        return (0, 0, 220)
    if inside(x, y, AREA):
        return (150, 190, 255)
    return WHITE


def scaled(draw, size):
    f = 64.0 / size
    return lambda x, y: draw((x + 0.5) * f, (y + 0.5) * f)


if __name__ == "__main__":
    for draw, small, large in ((point, 193, 245), (line, 191, 247), (area, 192, 246)):
        png(os.path.join(HERE, "%d.png" % small), 64, 64, scaled(draw, 64))
        png(os.path.join(HERE, "%d.png" % large), 128, 128, scaled(draw, 128))
