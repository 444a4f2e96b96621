#!/usr/bin/python3
"""Draws the layer manager's format pictures (bitmaps/306.png): one 32 x 32
symbol per layer Format code 0 to 10, side by side on white, which the list
treats as transparent: unknown, image, shapefile, drawing, table, point
list, tiles, overlay, point data, features, other.
Run: python3 draw_maplayer_pictures.py
"""
import os

from draw_datalink_pictures import png

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE, COUNT = 32, 11
WHITE = (255, 255, 255)


def page(x, y):  # a sheet with a folded corner
    if 6 <= x <= 25 and 3 <= y <= 28:
        if x + (28 - y) > 25 + 18:
            return None
        edge = x in (6, 25) or y in (3, 28)
        return (90, 90, 90) if edge else (235, 235, 235)
    return None


def unknown(x, y):
    return page(x, y)


def image(x, y):  # a landscape: sky, a hill and the sun
    if not (3 <= x <= 28 and 6 <= y <= 25):
        return None
    if x in (3, 28) or y in (6, 25):
        return (60, 60, 60)
    if (x - 21) ** 2 + (y - 11) ** 2 <= 9:
        return (240, 190, 0)
    if y > 24 - 12 * (1 - abs(x - 12) / 12.0):
        return (40, 140, 40)
    return (150, 200, 240)


def shapefile(x, y):  # a filled polygon
    inside = 4 <= y <= 27 and abs(x - 16) <= 4 + (y - 4) * 0.5
    if not inside:
        return None
    edge = abs(abs(x - 16) - (4 + (y - 4) * 0.5)) < 1 or y in (4, 27)
    return (20, 70, 160) if edge else (120, 170, 230)


def drawing(x, y):  # lines and an arc
    if abs(x - y) <= 0.6 and 4 <= x <= 28:
        return (200, 30, 30)
    if y == 26 and 4 <= x <= 28:
        return (30, 30, 30)
    if abs(((x - 4) ** 2 + (y - 26) ** 2) ** 0.5 - 14) < 0.8 and x >= 4 and y <= 26:
        return (30, 30, 200)
    return None


def table(x, y):  # a grid of cells
    if 4 <= x <= 27 and 6 <= y <= 25:
        if (x - 4) % 8 == 0 or (y - 6) % 5 == 0 or x == 27 or y == 25:
            return (60, 60, 60)
        return (200, 220, 255) if y < 11 else WHITE
    return None


def pointlist(x, y):  # scattered dots
    for cx, cy in ((8, 9), (22, 7), (15, 16), (7, 24), (24, 23)):
        if (x - cx) ** 2 + (y - cy) ** 2 <= 5:
            return (180, 0, 0)
    return None


def tiles(x, y):  # two by two tiles
    if 3 <= x <= 28 and 3 <= y <= 28:
        if x in (3, 15, 16, 28) or y in (3, 15, 16, 28):
            return (80, 80, 80)
        shade = ((x > 15) + (y > 15)) % 2
        return (170, 210, 160) if shade else (230, 220, 170)
    return None


def overlay(x, y):  # a flag on a pole
    if 8 <= x <= 9 and 4 <= y <= 28:
        return (60, 60, 60)
    if 10 <= x <= 24 and 4 <= y <= 4 + (24 - x) * 0.7:
        return (230, 120, 0)
    return None


def pointdata(x, y):  # a survey triangle
    if 6 <= y <= 26 and abs(x - 16) <= (y - 6) * 0.55:
        return (0, 128, 0)
    return None


def features(x, y):  # a polyline with nodes
    nodes = ((4, 24), (12, 10), (20, 20), (28, 6))
    for cx, cy in nodes:
        if abs(x - cx) <= 2 and abs(y - cy) <= 2:
            return (160, 0, 160)
    for (ax, ay), (bx, by) in zip(nodes, nodes[1:]):
        if min(ax, bx) <= x <= max(ax, bx):
            t = (x - ax) / float(bx - ax)
            if abs(y - (ay + t * (by - ay))) <= 1:
                return (60, 60, 60)
    return None


def other(x, y):  # stacked sheets
    for k in range(3):
        top = 8 + k * 6
        if abs(y - top - abs(x - 16) * 0.3) <= 1 and 4 <= x <= 28:
            return (0, 120, 150)
    return None


SYMBOLS = [unknown, image, shapefile, drawing, table, pointlist, tiles, overlay, pointdata, features, other]


def strip(x, y):
    cell, cx = divmod(x, SIZE)
    return SYMBOLS[cell](cx, y) or WHITE


if __name__ == "__main__":
    png(os.path.join(HERE, "bitmaps", "306.png"), SIZE * COUNT, SIZE, strip)
