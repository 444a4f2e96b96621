#!/usr/bin/python3
"""Draws the icons of the icon menu bar, the four tool columns at the map's
right edge and the two save-state bars, 64 x 64 with transparency (the bars
scale them to their screen's icon size). Written with zlib alone.
Run from anywhere: python3 draw_bar_tool_pictures.py
"""
import math
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "icons")
SIZE = 64
INK = (30, 30, 30, 255)
BLUE = (20, 90, 200, 255)
GREEN = (0, 150, 60, 255)
RED = (210, 30, 30, 255)
ORANGE = (240, 140, 20, 255)
GREY = (150, 150, 160, 255)
WHITE = (255, 255, 255, 255)
YELLOW = (250, 210, 30, 255)


class Canvas:
    def __init__(self):
        self.px = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]

    def put(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def fill(self, test, c):
        for y in range(SIZE):
            for x in range(SIZE):
                if test(x + 0.5, y + 0.5):
                    self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c, outline=None):
        self.fill(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, c)
        if outline:
            self.polyline([(x0, y0), (x1, y0), (x1, y1), (x0, y1), (x0, y0)], outline, 1.2)

    def disc(self, cx, cy, r, c):
        self.fill(lambda x, y: math.hypot(x - cx, y - cy) <= r, c)

    def ring(self, cx, cy, r, width, c):
        self.fill(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2.0, c)

    def line(self, a, b, c, width=3.0):
        (ax, ay), (bx, by) = a, b
        dx, dy = bx - ax, by - ay
        length2 = float(dx * dx + dy * dy) or 1.0

        def on(x, y):
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
            return math.hypot(x - ax - t * dx, y - ay - t * dy) <= width / 2.0

        self.fill(on, c)

    def polyline(self, points, c, width=3.0):
        for a, b in zip(points, points[1:]):
            self.line(a, b, c, width)

    def polygon(self, poly, c):
        def inside(x, y):
            hit = False
            for i in range(len(poly)):
                (ax, ay), (bx, by) = poly[i], poly[i - 1]
                if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / float(by - ay) + ax:
                    hit = not hit
            return hit

        self.fill(inside, c)

    def save(self, number):
        rows = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in self.px)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        with open(os.path.join(HERE, "%d.png" % number), "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
            out.write(chunk(b"IDAT", zlib.compress(rows, 9)))
            out.write(chunk(b"IEND", b""))


def icon(number):
    def register(draw):
        c = Canvas()
        draw(c)
        c.save(number)
        return draw

    return register


# ---- recording column

@icon(143)
def landform_point(c):  # a flag on a pole over its point
    c.line((20, 8), (20, 54), INK, 3)
    c.polygon([(21, 8), (50, 16), (21, 26)], RED)
    c.disc(20, 56, 5, BLUE)


@icon(142)
def control_point(c):  # the control-point triangle with its centre
    c.polygon([(32, 6), (58, 54), (6, 54)], GREEN)
    c.polygon([(32, 18), (48, 48), (16, 48)], WHITE)
    c.disc(32, 38, 5, INK)


@icon(144)
def quick_point(c):  # a point with a lightning stroke
    c.polygon([(38, 4), (18, 34), (30, 34), (22, 60), (46, 26), (34, 26)], YELLOW)
    c.polyline([(38, 4), (18, 34), (30, 34), (22, 60), (46, 26), (34, 26), (38, 4)], INK, 1.5)
    c.disc(50, 52, 6, BLUE)


@icon(141)
def continue_points(c):  # points following one another along a track
    c.polyline([(6, 54), (22, 36), (40, 40), (58, 12)], GREY, 2)
    for x, y in ((6, 54), (22, 36), (40, 40), (58, 12)):
        c.disc(x, y, 6, BLUE)


@icon(237)
def record_setting(c):  # a sheet with a pencil
    c.rect(8, 6, 44, 58, WHITE, INK)
    for y in (18, 28, 38):
        c.line((14, y), (38, y), GREY, 2)
    c.line((56, 20), (32, 52), ORANGE, 7)
    c.polygon([(29, 49), (35, 55), (27, 58)], INK)


def battery(c, tenths):
    c.rect(6, 18, 54, 46, WHITE, INK)
    c.rect(54, 26, 59, 38, INK)
    colour = RED if tenths <= 2 else (ORANGE if tenths <= 5 else GREEN)
    if tenths > 0:
        c.rect(9, 21, 9 + 42 * tenths / 10.0, 43, colour)


@icon(145)
def battery_full(c):
    battery(c, 10)


for n in range(10):
    icon(146 + n)(lambda c, n=n: battery(c, n))


# ---- stakeout column

@icon(159)
def choose_target(c):  # cross-hairs over a target
    c.ring(32, 32, 20, 4, RED)
    c.ring(32, 32, 8, 3, RED)
    c.line((32, 2), (32, 62), INK, 2)
    c.line((2, 32), (62, 32), INK, 2)


@icon(160)
def previous_target(c):  # arrow up to the target before
    c.polygon([(32, 6), (56, 32), (40, 32), (40, 58), (24, 58), (24, 32), (8, 32)], BLUE)


@icon(156)
def next_target(c):  # arrow down to the next target
    c.polygon([(32, 58), (56, 32), (40, 32), (40, 6), (24, 6), (24, 32), (8, 32)], BLUE)


@icon(175)
def add_stake(c):  # a stake with a plus
    c.polygon([(18, 10), (30, 10), (30, 46), (24, 58), (18, 46)], ORANGE)
    c.rect(38, 26, 60, 32, GREEN)
    c.rect(46, 18, 52, 40, GREEN)


@icon(158)
def stakeout_options(c):  # a gear
    for k in range(8):
        a = k * math.pi / 4
        c.line((32 + 16 * math.cos(a), 32 + 16 * math.sin(a)), (32 + 27 * math.cos(a), 32 + 27 * math.sin(a)), GREY, 9)
    c.disc(32, 32, 19, GREY)
    c.disc(32, 32, 8, WHITE)


# ---- power-line and existing-line columns

@icon(298)
def angle_bisector(c):  # an angle with its bisector dashed
    c.polyline([(6, 56), (34, 8)], INK, 3)
    c.polyline([(6, 56), (60, 56)], INK, 3)
    for t in range(0, 10, 2):
        a = (6 + 5.0 * t, 56 - 2.9 * t)
        b = (6 + 5.0 * (t + 1), 56 - 2.9 * (t + 1))
        c.line(a, b, RED, 3)


@icon(300)
def two_point_distance(c):  # two points and their distance
    c.disc(10, 50, 6, BLUE)
    c.disc(54, 14, 6, BLUE)
    c.line((14, 46), (50, 18), RED, 2)


@icon(299)
def point_line_distance(c):  # a line, a point and the perpendicular
    c.line((4, 52), (60, 24), INK, 3)
    c.disc(22, 12, 6, BLUE)
    c.line((22, 12), (33, 38), RED, 2)


@icon(301)
def offset_point(c):  # a point set off a line
    c.line((4, 44), (60, 44), INK, 3)
    c.disc(32, 44, 4, INK)
    c.line((32, 44), (32, 18), GREEN, 2)
    c.disc(32, 14, 7, ORANGE)


@icon(323)
def line_deviation(c):  # a design line and the walked line beside it
    c.line((6, 56), (58, 8), INK, 3)
    c.polyline([(6, 44), (20, 34), (34, 30), (48, 14)], RED, 2)


@icon(320)
def existing_line_1(c):  # rails with a stake on them
    c.line((4, 24), (60, 24), GREY, 3)
    c.line((4, 40), (60, 40), GREY, 3)
    for x in range(8, 60, 12):
        c.line((x, 20), (x, 44), INK, 2)
    c.disc(32, 32, 6, RED)


@icon(321)
def existing_line_2(c):  # rails with the offset measured across
    c.line((4, 24), (60, 24), GREY, 3)
    c.line((4, 40), (60, 40), GREY, 3)
    c.line((32, 8), (32, 56), RED, 2)
    c.polygon([(32, 4), (38, 12), (26, 12)], RED)
    c.polygon([(32, 60), (38, 52), (26, 52)], RED)


# ---- save-state bars

@icon(240)
def start(c):
    c.polygon([(16, 8), (56, 32), (16, 56)], GREEN)


@icon(218)
def pause(c):
    c.rect(14, 10, 26, 54, ORANGE)
    c.rect(38, 10, 50, 54, ORANGE)


@icon(219)
def stop(c):
    c.rect(12, 12, 52, 52, RED)


# ---- icon menu bar

@icon(312)
def project(c):  # a folder
    c.polygon([(4, 16), (24, 16), (30, 22), (60, 22), (60, 56), (4, 56)], YELLOW)
    c.polyline([(4, 16), (24, 16), (30, 22), (60, 22), (60, 56), (4, 56), (4, 16)], INK, 2)


@icon(311)
def instrument(c):  # a receiver on its pole
    c.line((32, 30), (32, 62), GREY, 4)
    c.disc(32, 20, 16, BLUE)
    c.rect(16, 20, 48, 28, BLUE)
    c.disc(32, 18, 5, WHITE)


@icon(310)
def correction(c):  # two points tied by a transformation
    c.polygon([(14, 6), (26, 28), (2, 28)], GREEN)
    c.polygon([(50, 36), (62, 58), (38, 58)], GREEN)
    c.line((20, 32), (44, 50), RED, 3)
    c.polygon([(46, 52), (36, 50), (42, 42)], RED)


@icon(314)
def survey(c):  # a tripod with its instrument
    c.line((32, 24), (10, 62), INK, 3)
    c.line((32, 24), (54, 62), INK, 3)
    c.line((32, 24), (32, 62), INK, 3)
    c.rect(20, 8, 44, 24, BLUE)


@icon(313)
def configure(c):  # sliders
    for y, at in ((14, 40), (32, 20), (50, 46)):
        c.line((6, y), (58, y), GREY, 3)
        c.rect(at - 4, y - 7, at + 4, y + 7, BLUE)


@icon(315)
def tools(c):  # a calculator
    c.rect(12, 4, 52, 60, GREY, INK)
    c.rect(17, 9, 47, 21, WHITE)
    for row in range(3):
        for col in range(3):
            x, y = 17 + col * 11, 27 + row * 11
            c.rect(x, y, x + 8, y + 8, WHITE)
