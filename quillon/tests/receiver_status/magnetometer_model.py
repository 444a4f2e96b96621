#!/usr/bin/python3
"""A receiver's two magnetometers with known hard- and soft-iron errors, turned
once level and once on its side, written as the receiver's output: per epoch
one GGA and one checksummed "$SENSOR" sentence (5 epochs a second).

The errors have the form the calibration corrects (corrected from raw):
  x' = mx - x0,  y' = -(a mx + b my) + y0,  z' = -(c mx + d my + e mz) + z0
so raw readings follow from the field as the corrected frame sees it by
inverting those three lines. Magnetometer B is mounted turned half round:
its corrected field is (-x', -y', z') of A's. (A constant difference between
the two is not a separate quantity: B's offsets take it, and the fitted
translation is what remains, 0 here.)

The corrected frame of a level sensor sees the earth's field as
(H cos h, -H sin h, V) at heading h; a sensor rolled by s about its x axis sees
(H cos h, -H sin h cos s + V sin s, H sin h sin s + V cos s). Rolled 90 degrees
the turn is a circle in x-z with y constant, which the calibration assumes;
rolled 88 degrees (as a user holds it) y keeps H cos 88 = 3.5 % of the
horizontal field, which shifts the fitted parameters slightly.

  magnetometer_model.py LOG [--roll DEG] [--step DEG] [--turn DEG]
writes the log and prints the model on standard output, one "name value" a
line, then "level <heading> <A x y z> <B x y z>" readings of a level sensor.
"""
import argparse

import numpy as np

FIELD_H, FIELD_V = 450.0, 350.0
MAG_A = dict(a=0.02, b=0.93, c=-0.015, d=0.03, e=1.08, x0=150.0, y0=-80.0, z0=60.0)
MAG_B = dict(a=-0.01, b=1.05, c=0.02, d=-0.025, e=0.95, x0=-120.0, y0=90.0, z0=-40.0)
TRANSLATION = dict(dX=0.0, dY=0.0, dZ=0.0)


def corrected_field(heading, roll):
    h, s = np.radians(heading), np.radians(roll)
    return np.array([FIELD_H * np.cos(h),
                     -FIELD_H * np.sin(h) * np.cos(s) + FIELD_V * np.sin(s),
                     FIELD_H * np.sin(h) * np.sin(s) + FIELD_V * np.cos(s)])


def raw_reading(p, c):
    mx = c[0] + p["x0"]
    my = (p["y0"] - c[1] - p["a"] * mx) / p["b"]
    mz = (p["z0"] - c[2] - p["c"] * mx - p["d"] * my) / p["e"]
    return np.array([mx, my, mz])


def readings(heading, roll):
    a = corrected_field(heading, roll)
    t = TRANSLATION
    b = np.array([-a[0] - t["dX"], -a[1] - t["dY"], a[2] + t["dZ"]])
    return raw_reading(MAG_A, a), raw_reading(MAG_B, b)


def checksummed(body):
    c = 0
    for ch in body:
        c ^= ord(ch)
    return "$%s*%02X\r\n" % (body, c)


def epoch(n, pitch, roll, heading):
    t = 3 * 3600 + n * 0.2
    gga = "GPGGA,%02d%02d%05.2f,2232.00000,N,11356.00000,E,4,12,0.8,30.00,M,-2.00,M,1.0,0001" % (
        int(t // 3600), int(t // 60) % 60, t % 60)
    ma, mb = readings(heading, roll)
    values = [0, 0, 0, pitch, roll, 0, *ma, *mb, 0, 0, 1]
    sensor = "SENSOR," + ",".join("%.6f" % v for v in values)
    return checksummed(gga) + checksummed(sensor)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("log")
    ap.add_argument("--roll", type=float, default=88.0, help="roll of the vertical turn")
    ap.add_argument("--step", type=float, default=3.8, help="degrees turned per epoch")
    ap.add_argument("--turn", type=float, default=450.0, help="degrees of each turn")
    args = ap.parse_args()
    lines, n = [], 0

    def add(pitch, roll, heading):
        nonlocal n
        lines.append(epoch(n, pitch, roll, heading))
        n += 1

    steps = int(args.turn / args.step)
    for _ in range(5):  # the pole held still before turning
        add(0.0, 0.0, 0.0)
    for k in range(steps + 1):
        add(0.0, 0.0, k * args.step)
    last = steps * args.step
    for k in range(1, 11):  # laid on its side
        add(0.0, args.roll * k / 10, last)
    for k in range(1, steps + 1):
        add(0.0, args.roll, last + k * args.step)
    with open(args.log, "w", newline="") as f:
        f.write("".join(lines))
    for name, p in (("A", MAG_A), ("B", MAG_B)):
        for key in ("a", "b", "c", "d", "e", "x0", "y0", "z0"):
            print("%s.%s %.12f" % (name, key, p[key]))
    for key in ("dX", "dY", "dZ"):
        print("%s %.12f" % (key, TRANSLATION[key]))
    print("field.H %.12f" % FIELD_H)
    print("field.V %.12f" % FIELD_V)
    print("epochs %d" % n)
    for h in range(0, 360, 30):  # level readings at known headings
        ma, mb = readings(h, 0.0)
        print("level %d %s" % (h, " ".join("%.9f" % v for v in (*ma, *mb))))


if __name__ == "__main__":
    main()
