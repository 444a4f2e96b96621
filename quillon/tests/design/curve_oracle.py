#!/usr/bin/env python3
"""Independent evaluation of symmetric curves (spiral - arc - spiral, or a
plain arc when Ls is 0): curvature linear in distance along the spirals,
integrated with mpmath; the tangent length comes from intersecting the two
tangents of the integrated curve, not from any series.

Input lines: R Ls alpha_deg right(0/1) jdx jdy az_deg mileage mileage_at step
Output per case: "K name station x y" for main points, "S station x y" for
stations every `step` metres from the start, then "E".
"""
import sys
import mpmath as mp

mp.mp.dps = 20


def heading(t, R, Ls, L):
    # Angle turned after distance t (always positive, towards the turn).
    if Ls == 0:
        return t / R
    if t <= Ls:
        return t * t / (2 * R * Ls)
    if t <= L - Ls:
        return Ls / (2 * R) + (t - Ls) / R
    u = L - t
    return (L - Ls) / R - u * u / (2 * R * Ls)


def local(t, R, Ls, L):
    pts = [0, t]
    for b in (Ls, L - Ls):
        if 0 < b < t:
            pts.insert(-1, b)
    x = mp.quad(lambda s: mp.cos(heading(s, R, Ls, L)), pts)
    y = mp.quad(lambda s: mp.sin(heading(s, R, Ls, L)), pts)
    return x, y


def main():
    for line in sys.stdin:
        f = line.split()
        if len(f) < 10:
            continue
        R, Ls, alpha = mp.mpf(f[0]), mp.mpf(f[1]), mp.radians(mp.mpf(f[2]))
        right = int(f[3])
        jdx, jdy, az = mp.mpf(f[4]), mp.mpf(f[5]), mp.radians(mp.mpf(f[6]))
        mileage, at, step = mp.mpf(f[7]), int(f[8]), mp.mpf(f[9])
        L = alpha * R + Ls  # (alpha - 2 beta) R + 2 Ls
        ex, ey = local(L, R, Ls, L)
        # Tangent through the end at heading alpha meets the back tangent y = 0.
        T = ex - ey / mp.tan(alpha)
        sign = 1 if right else -1
        zhx = jdx - T * mp.cos(az)
        zhy = jdy - T * mp.sin(az)
        start = mileage - T if at == 1 else mileage

        def plane(t):
            a, c = local(t, R, Ls, L)
            c = sign * c
            # along the back tangent (az), across to the right (az + 90)
            return (zhx + a * mp.cos(az) - c * mp.sin(az), zhy + a * mp.sin(az) + c * mp.cos(az))

        names = [("ZH", 0), ("HY", Ls), ("QZ", L / 2), ("YH", L - Ls), ("HZ", L)] if Ls > 0 else \
            [("ZY", 0), ("QZ", L / 2), ("YZ", L)]
        print("T %s L %s" % (mp.nstr(T, 20), mp.nstr(L, 20)))
        for n, t in names:
            x, y = plane(t)
            print("K %s %s %s %s" % (n, mp.nstr(start + t, 20), mp.nstr(x, 20), mp.nstr(y, 20)))
        t = mp.mpf(0)
        while t <= L:
            x, y = plane(t)
            print("S %s %s %s" % (mp.nstr(start + t, 20), mp.nstr(x, 20), mp.nstr(y, 20)))
            t += step
        print("E")
        sys.stdout.flush()


main()
