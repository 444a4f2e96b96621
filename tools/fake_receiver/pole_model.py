#!/usr/bin/python3
"""A tilted survey pole with a tilt sensor at its antenna, modelled in numpy.

Test-only. Pitch p and roll r tilt the sensor's x and y axes; the heading
psi is the direction of its x axis. The pole tip lies along x cross y, the
model the tilt library's own tests use. The magnetometer reading is the one
whose tilt-compensated horizontal field points along psi.

As a script: "pole_model.py PITCH ROLL HEADING LENGTH [CALIBRATION]" prints
the sensor sentence the receiver sends for that pose and the tip's offsets
from the antenna (north, east, up, metres), one value a line. CALIBRATION is
the receiver's "SENSOR.PARAMETER" text (21 values joined by '@'); with it
the readings are those that calibration turns into HEADING:

  $SENSOR,...*hh
  north
  east
  up
"""
import sys

import numpy as np


def tip(p, r, psi):
    """Unit vector from the antenna to the tip (north, east, up)."""
    P, Q, H = np.radians([p, r, psi])
    x = np.array([np.cos(P) * np.cos(H), np.cos(P) * np.sin(H), np.sin(P)])
    h1 = np.array([np.cos(H), np.sin(H), 0.0])
    h2 = np.array([-np.sin(H), np.cos(H), 0.0])
    a = -np.sin(Q) * np.tan(P)
    b = -np.sqrt(1 - np.sin(Q) ** 2 - a * a)
    y = a * h1 + b * h2 + np.sin(Q) * np.array([0, 0, 1.0])
    return np.cross(x, y)


def magnetometer(p, r, psi):
    u, s, H = np.radians([p, r, psi])
    k = 30000.0
    y = -np.sin(H) / np.cos(s)
    x = (np.cos(H) - y * np.sin(u) * np.sin(s)) / np.cos(u)
    return k * x, -k * y, 0.0


def raw_reading(unit, calibration):
    """The raw reading that one magnetometer's correction set (a, b, c, d,
    e, x0, y0, z0) turns into what the unit set (0, 1, 0, 0, 1, 0, 0, 0)
    makes of the reading unit."""
    a, b, c, d, e, x0, y0, z0 = calibration
    ux, uy, uz = unit
    mx = ux + x0
    my = (y0 + uy - a * mx) / b
    mz = (z0 + uz - c * mx - d * my) / e
    return mx, my, mz


def parse_calibration(text):
    """The receiver's calibration text (21 values joined by '@': the sets of
    magnetometers A and B, the A-to-B translation, the bias angles of A and
    B) as a list of floats."""
    values = [float(v) for v in text.split("@")]
    if len(values) != 21:
        raise ValueError("a calibration has 21 values")
    return values


def sentence(p, r, psi, calibration=None):
    """The receiver's sensor sentence for the pose, with its checksum. With a
    calibration (parse_calibration's list) the magnetometer readings are
    those that this calibration turns into heading psi for both
    magnetometers: each reading points along psi plus its bias angle and is
    raw as its correction set expects it."""
    if calibration is None:
        mx, my, mz = magnetometer(p, r, psi)
        a = (mx, my, mz)
        b = (-mx, -my, mz)
    else:
        ua = magnetometer(p, r, psi + calibration[19])
        ub = magnetometer(p, r, psi + calibration[20])
        a = raw_reading(ua, calibration[0:8])
        b = raw_reading((-ub[0], -ub[1], ub[2]), calibration[8:16])
    body = "SENSOR,0.0,0.0,0.0,%.10f,%.10f,0.0,%.10f,%.10f,%.10f,%.10f,%.10f,%.10f,0,0,0" % (
        (p, r) + tuple(a) + tuple(b))
    c = 0
    for ch in body:
        c ^= ord(ch)
    return "$%s*%02X" % (body, c)


def main():
    p, r, psi, length = map(float, sys.argv[1:5])
    calibration = parse_calibration(sys.argv[5]) if len(sys.argv) > 5 else None
    t = length * tip(p, r, psi)
    print(sentence(p, r, psi, calibration))
    for v in t:
        print("%.12f" % v)
    return 0


if __name__ == "__main__":
    sys.exit(main())
