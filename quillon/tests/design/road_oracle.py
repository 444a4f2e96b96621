#!/usr/bin/env python3
"""Independent evaluation of a road given by its pieces: along each piece the
curvature runs linearly from k0 to k1 (1/R, positive turning right, 0 on a
straight), so the heading is quadratic in the distance and the plane point is
the integral of (cos, sin) of the heading, done with mpmath's quadrature.

Input: "P x0 y0 azimuth_deg station0", then "E k0 k1 L" per piece in order,
then "S station" per wanted station. Output: "station x y" per wanted station
(x north, y east, azimuth clockwise from north).
"""
import sys
import mpmath as mp

mp.mp.dps = 25


def main():
    pieces, stations = [], []
    x0 = y0 = az0 = s0 = None
    for line in sys.stdin:
        f = line.split()
        if not f:
            continue
        if f[0] == "P":
            x0, y0, az0, s0 = (mp.mpf(v) for v in f[1:5])
            az0 = az0 * mp.pi / 180
        elif f[0] == "E":
            pieces.append(tuple(mp.mpf(v) for v in f[1:4]))
        elif f[0] == "S":
            stations.append(f[1])
    # Start of every piece: point, heading, distance from the road's start.
    starts = []
    x, y, az, d = x0, y0, az0, mp.mpf(0)
    for k0, k1, L in pieces:
        starts.append((x, y, az, d))
        x, y, az = along(x, y, az, k0, k1, L, L)
        d += L
    for text in stations:
        t = mp.mpf(text) - s0
        for i, ((px, py, paz, pd), (k0, k1, L)) in enumerate(zip(starts, pieces)):
            if t <= pd + L or i == len(pieces) - 1:
                qx, qy, _ = along(px, py, paz, k0, k1, L, t - pd)
                print(text, mp.nstr(qx, 15), mp.nstr(qy, 15))
                break


def along(x, y, az, k0, k1, L, t):
    def heading(u):
        return az + k0 * u + (k1 - k0) * u * u / (2 * L) if L > 0 else az

    if t == 0:
        return x, y, az
    qx = mp.quad(lambda u: mp.cos(heading(u)), [0, t])
    qy = mp.quad(lambda u: mp.sin(heading(u)), [0, t])
    return x + qx, y + qy, heading(t)


if __name__ == "__main__":
    main()
