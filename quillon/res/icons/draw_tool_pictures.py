#!/usr/bin/python3
"""Draws the tools' construction diagrams (bitmaps/) and the offset hub's
button icons (icons/). Run from anywhere: python3 draw_tool_pictures.py

The diagrams are laid out in the dialog units of their picture control, so the
edits and point buttons that stand over them sit next to the element they set;
each is rendered at the control's pixel size on the large and the small screen.
"""
import math
import os

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"

# Pixels per dialog unit (x, y) of the tools' "System" 10 font.
LARGE = (3.0, 3.0)
SMALL = (1.5, 1.5)

BLACK = (0, 0, 0)
BLUE = (0, 70, 200)
RED = (210, 0, 0)
GREEN = (0, 140, 60)
GREY = (110, 110, 110)
WHITE = (255, 255, 255)


class Canvas:
    """A picture drawn in dialog units and scaled to pixels."""

    def __init__(self, cx, cy, scale):
        self.sx, self.sy = scale
        self.f = min(self.sx, self.sy)
        self.img = Image.new("RGB", (round(cx * self.sx), round(cy * self.sy)), WHITE)
        self.d = ImageDraw.Draw(self.img)

    def p(self, x, y):
        return (x * self.sx, y * self.sy)

    def w(self, n):
        return max(1, round(n * self.f))

    def line(self, a, b, colour=BLACK, width=1.0, dashed=False):
        if not dashed:
            self.d.line([self.p(*a), self.p(*b)], fill=colour, width=self.w(width))
            return
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        steps = max(1, int(length / 3))
        for i in range(0, steps, 2):
            t0, t1 = i / steps, min(1.0, (i + 1) / steps)
            s = (a[0] + (b[0] - a[0]) * t0, a[1] + (b[1] - a[1]) * t0)
            e = (a[0] + (b[0] - a[0]) * t1, a[1] + (b[1] - a[1]) * t1)
            self.d.line([self.p(*s), self.p(*e)], fill=colour, width=self.w(width))

    def arrow(self, a, b, colour=BLACK, width=1.0, dashed=False):
        self.line(a, b, colour, width, dashed)
        ang = math.atan2(b[1] - a[1], b[0] - a[0])
        size = 4.0
        pts = [b]
        for side in (-1, 1):
            pts.append((b[0] - size * math.cos(ang + side * 0.45), b[1] - size * math.sin(ang + side * 0.45)))
        self.d.polygon([self.p(*q) for q in pts], fill=colour)

    def point(self, c, colour=RED, filled=True):
        r = 2.0 * self.f
        x, y = self.p(*c)
        self.d.ellipse([x - r, y - r, x + r, y + r], fill=colour if filled else WHITE, outline=colour,
                       width=max(1, round(self.f)))

    def text(self, at, s, colour=BLACK, size=9.0, anchor="mm"):
        font = ImageFont.truetype(FONT, max(8, round(size * self.f)))
        self.d.text(self.p(*at), s, fill=colour, font=font, anchor=anchor)

    def arc(self, centre, radius, a0, a1, colour=BLUE):
        """Arc between two directions given in degrees of the picture (0 = right, 90 = down)."""
        x, y = self.p(*centre)
        rx, ry = radius * self.sx, radius * self.sy
        lo, hi = sorted((a0, a1))
        if hi - lo > 180:
            lo, hi = hi, lo + 360
        self.d.arc([x - rx, y - ry, x + rx, y + ry], lo, hi, fill=colour, width=self.w(1))


def direction(a, b):
    return math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))


def mid(a, b, t=0.5):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def sought(c, at):
    c.point(at, GREEN)
    c.text((at[0] - 5, at[1] - 5), "?", GREEN, 11)


# Picture coordinates are dialog units from the picture's top-left corner
# (the picture stands at (4, 2) of its dialog).

def two_angles(scale):
    c = Canvas(130, 82, scale)
    a, b, p = (78, 74), (78, 9), (12, 40)
    c.arrow(a, b, BLACK, 1.2)
    c.line(a, p, GREY)
    c.line(b, p, GREY)
    c.arc(a, 12, direction(a, b), direction(a, p))
    c.arc(b, 12, direction(b, a), direction(b, p))
    c.text((66, 60), "α", BLUE, 10)
    c.text((66, 23), "β", BLUE, 10)
    for q, name in ((a, "A"), (b, "B")):
        c.point(q)
        c.text((q[0] - 5, q[1] + 4 if q is a else q[1] - 5), name, RED, 9)
    sought(c, p)
    return c.img


def two_lengths(scale):
    c = Canvas(130, 82, scale)
    a, b, p = (79, 74), (79, 10), (12, 40)
    c.arrow(a, b, BLACK, 1.2)
    c.line(a, p, BLUE)
    c.line(b, p, BLUE)
    c.text(mid(a, p, 0.3), "L1", BLUE, 9)
    c.text(mid(b, p, 0.3), "L2", BLUE, 9)
    for q, name, dy in ((a, "A", 4), (b, "B", -5)):
        c.point(q)
        c.text((q[0] - 5, q[1] + dy), name, RED, 9)
    sought(c, p)
    return c.img


def line_and_angle(scale):
    # B stands above its button and L1 runs between the length edit and the
    # B button, so neither hides it.
    c = Canvas(130, 82, scale)
    a, b, top, p = (12, 76), (12, 30), (12, 2), (100, 34)
    c.arrow(a, b, BLACK, 1.2)
    c.line(b, top, GREY, dashed=True)
    c.line(b, p, BLUE, 1.2)
    c.arc(b, 12, direction(b, top), direction(b, p))
    c.text((21, 22), "α", BLUE, 10)
    c.text((84, 28), "L1", BLUE, 9)
    for q, name in ((a, "A"), (b, "B")):
        c.point(q)
        c.text((q[0] - 6, q[1]), name, RED, 9)
    sought(c, p)
    return c.img


def four_points(scale):
    c = Canvas(130, 82, scale)
    a, b, cc, d = (30, 78), (50, 40), (100, 78), (80, 40)
    meet = (65, 11.5)
    c.line(a, meet, GREY, dashed=True)
    c.line(cc, meet, GREY, dashed=True)
    c.line(a, b, BLACK, 1.2)
    c.line(cc, d, BLACK, 1.2)
    for q, name, dx in ((a, "A", -5), (b, "B", -5), (cc, "C", 5), (d, "D", 5)):
        c.point(q)
        c.text((q[0] + dx, q[1] - 2), name, RED, 9)
    c.point(meet, GREEN)
    c.text((meet[0], meet[1] - 7), "?", GREEN, 11)
    return c.img


def one_point(scale):
    """Azimuth and distance from A: north up, the angle turned clockwise."""
    c = Canvas(80, 60, scale)
    a, north, p = (16, 52), (16, 4), (68, 14)
    c.arrow(a, north, GREY)
    c.text((22, 6), "N", GREY, 9)
    c.line(a, p, BLUE, 1.2)
    c.arc(a, 14, direction(a, north), direction(a, p))
    c.text((27, 32), "α", BLUE, 10)
    c.text((48, 38), "L", BLUE, 10)
    c.point(a)
    c.text((10, 55), "A", RED, 9)
    sought(c, p)
    return c.img


def crossing_angle(scale):
    """The line's direction rising from A, the sought point at α to its right."""
    c = Canvas(130, 80, scale)
    a, ahead, p = (30, 74), (30, 6), (104, 24)
    c.arrow(a, ahead, GREY, 1.2, dashed=True)
    c.text((36, 10), "L", GREY, 10, "lm")
    c.text((36, 22), "线方向", GREY, 9, "lm")
    c.line(a, p, BLUE, 1.2)
    c.arc(a, 16, direction(a, ahead), direction(a, p))
    c.text((44, 52), "α", BLUE, 10)
    c.point(a)
    c.text((24, 76), "A", RED, 9)
    sought(c, p)
    return c.img


def icon(kind):
    """A 128-pixel button icon: a small construction in a rounded tile."""
    s = 128
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([4, 4, s - 5, s - 5], radius=18, fill=(232, 240, 252, 255), outline=(40, 90, 170, 255),
                        width=4)

    def dot(q, colour):
        d.ellipse([q[0] - 8, q[1] - 8, q[0] + 8, q[1] + 8], fill=colour)

    def ln(a, b, colour, width=5):
        d.line([a, b], fill=colour, width=width)

    def dashes(a, b, colour):
        n = 8
        for i in range(0, n, 2):
            ln(mid(a, b, i / n), mid(a, b, (i + 1) / n), colour)

    red, green, blue, grey = (210, 0, 0, 255), (0, 150, 60, 255), (0, 70, 200, 255), (120, 120, 120, 255)
    if kind == "return":
        d.line([(92, 64), (36, 64)], fill=blue, width=12)
        d.polygon([(24, 64), (52, 38), (52, 90)], fill=blue)
        return img
    if kind == "four":
        a, b, c2, dd, m = (28, 104), (46, 66), (100, 104), (82, 66), (64, 28)
        dashes(b, m, grey)
        dashes(dd, m, grey)
        ln(a, b, blue)
        ln(c2, dd, blue)
        for q in (a, b, c2, dd):
            dot(q, red)
        dot(m, green)
        return img
    if kind in ("two_lengths", "two_angles"):
        a, b, p = (88, 104), (88, 26), (30, 64)
        ln(a, b, grey)
        ln(a, p, blue)
        ln(b, p, blue)
        if kind == "two_angles":
            d.arc([64, 80, 112, 128], 200, 270, fill=red, width=4)
            d.arc([64, 2, 112, 50], 90, 160, fill=red, width=4)
        else:
            d.text((40, 80), "L", fill=blue, font=ImageFont.truetype(FONT, 26))
        dot(a, red)
        dot(b, red)
        dot(p, green)
        return img
    if kind == "line_angle":
        a, b, top, p = (34, 108), (34, 70), (34, 18), (100, 30)
        ln(a, b, grey)
        dashes(b, top, grey)
        ln(b, p, blue)
        d.arc([14, 50, 54, 90], 270, 318, fill=red, width=4)
        dot(a, red)
        dot(b, red)
        dot(p, green)
        return img
    if kind == "one_point":
        a, north, p = (40, 104), (40, 22), (102, 40)
        ln(a, north, grey)
        d.polygon([(40, 14), (30, 32), (50, 32)], fill=grey)
        ln(a, p, blue)
        d.arc([16, 80, 64, 128], 270, 314, fill=red, width=4)
        dot(a, red)
        dot(p, green)
        return img
    raise ValueError(kind)


def main():
    bitmaps = {
        (233, LARGE): one_point, (238, SMALL): one_point,
        (234, LARGE): two_angles, (239, SMALL): two_angles,
        (235, LARGE): two_lengths, (240, SMALL): two_lengths,
        (236, LARGE): line_and_angle, (241, SMALL): line_and_angle,
        (237, LARGE): four_points, (242, SMALL): four_points,
        (322, LARGE): crossing_angle,
    }
    for (rid, scale), draw in bitmaps.items():
        draw(scale).save(os.path.join(HERE, "bitmaps", "%d.png" % rid), optimize=True)
    icons = {230: "two_lengths", 231: "line_angle", 232: "four", 234: "two_angles", 235: "one_point", 236: "return"}
    for rid, kind in icons.items():
        # The button writes its caption over the lower part of the icon: the
        # drawing keeps to the upper part.
        small = icon(kind).resize((84, 84), Image.LANCZOS)
        img = Image.new("RGBA", (128, 128), (0, 0, 0, 0))
        img.alpha_composite(small, (22, 0))
        img.save(os.path.join(HERE, "icons", "%d.png" % rid), optimize=True)


if __name__ == "__main__":
    main()
