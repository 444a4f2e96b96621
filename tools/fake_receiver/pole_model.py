#!/usr/bin/python3
"""A tilted survey pole with a tilt sensor at its antenna, modelled in numpy.

Test-only. Pitch p and roll r tilt the sensor's x and y axes; the heading
psi is the direction of its x axis. The pole tip lies along x cross y, the
model the tilt library's own tests use. The magnetometer reading is the one
whose tilt-compensated horizontal field points along psi.

As a script: "pole_model.py PITCH ROLL HEADING LENGTH" prints the sensor
sentence the receiver sends for that pose and the tip's offsets from the
antenna (north, east, up, metres), one value a line:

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


def sentence(p, r, psi):
    """The receiver's sensor sentence for the pose, with its checksum."""
    mx, my, mz = magnetometer(p, r, psi)
    body = "SENSOR,0.0,0.0,0.0,%.10f,%.10f,0.0,%.10f,%.10f,%.10f,%.10f,%.10f,%.10f,0,0,0" % (
        p, r, mx, my, mz, -mx, -my, mz)
    c = 0
    for ch in body:
        c ^= ord(ch)
    return "$%s*%02X" % (body, c)


def main():
    p, r, psi, length = map(float, sys.argv[1:5])
    t = length * tip(p, r, psi)
    print(sentence(p, r, psi))
    for v in t:
        print("%.12f" % v)
    return 0


if __name__ == "__main__":
    sys.exit(main())
