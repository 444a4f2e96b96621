#!/usr/bin/python3
"""Recomputes the point and line stakeout of a recorded NMEA log, as an
independent check of the program's guidance and voice prompts.

usage: stakeout_replay.py LOG CENTRAL_MERIDIAN point INDEX RANGE
       stakeout_replay.py LOG CENTRAL_MERIDIAN line START END MILEAGE RANGE STEP WINDOW

The GGA fixes are projected by PROJ's cs2cs (transverse Mercator, WGS 84,
scale 1, false easting 500000). The target point is the fix at INDEX; the
line runs towards the fix at END from 1.5 m before the fix at START, so that
no fix lies on its start mileage. The target and the line's ends are used as
printed (to the micrometre). Output, one line each:
  TARGET x y                  (point)   LINE sx sy ex ey   (line)
  FIX hhmmss.ss x y a b c d CODES...
with a b c d = distance, azimuth, north and east differences (point) or
offset, mileage, distance, 0 (line); CODES are the voice prompt codes of
that fix in order, "S<offset>" for a spoken offset.
"""
import math
import subprocess
import sys

DEG = 57.29577951308232


def gga_fixes(path):
    fixes = []
    for line in open(path, encoding="ascii", errors="replace"):
        if line.startswith("#"):
            continue
        f = line.strip().split("*")[0].split(",")
        if len(f) < 10 or not f[0].endswith("GGA") or not f[2] or f[6] in ("", "0"):
            continue
        lat = int(f[2][:2]) + float(f[2][2:]) / 60.0
        lon = int(f[4][:3]) + float(f[4][3:]) / 60.0
        if f[3] == "S":
            lat = -lat
        if f[5] == "W":
            lon = -lon
        fixes.append((f[1], lat, lon))
    return fixes


def project(fixes, lon0):
    text = "".join("%.12f %.12f\n" % (lon, lat) for _, lat, lon in fixes)
    out = subprocess.run(
        ["cs2cs", "-f", "%.6f", "+proj=longlat", "+ellps=WGS84", "+to", "+proj=tmerc",
         "+lon_0=%s" % lon0, "+k=1", "+x_0=500000", "+y_0=0", "+ellps=WGS84"],
        input=text, capture_output=True, text=True, check=True).stdout
    grid = []
    for row in out.splitlines():
        e, n = map(float, row.split()[:2])
        grid.append((n, e))  # x north, y east
    return grid


def seconds_span(a, b):
    """Whole seconds from time a to time b ("hhmmss.ss"), each rounded."""
    def parts(t):
        return int(t[0:2]), int(t[2:4]), int(float(t[4:]) + 0.5)
    ha, ma, sa = parts(a)
    hb, mb, sb = parts(b)
    span = ((hb - ha) * 60 + mb - ma) * 60 + sb - sa
    return span + 86400 if span < 0 else span


def point_walk(times, grid, index, prompt):
    tx, ty = (round(v, 6) for v in grid[index])
    print("TARGET %.6f %.6f" % (tx, ty))
    inside = close = have = False
    prev = None  # position, distance, time, azimuth
    for t, (x, y) in zip(times, grid):
        dn, de = tx - x, ty - y
        d = math.sqrt(dn * dn + de * de)
        az = math.atan2(y - ty, x - tx) * DEG
        if az < 1e-6:
            az += 360.0
        codes = []
        snap = False
        if 3.0 * prompt - d > 1e-4:
            inside = True
            if not close:
                close = True
                codes.append("6")
            if d <= 0.02:
                codes.append("10")
        elif inside:
            close = inside = False
            codes.append("7")
        else:
            close = False
            if not have:
                snap = True
            else:
                span = seconds_span(prev[2], t)
                if 3 <= span <= 3599:
                    if (d - prev[1]) - 0.3 > 1e-6:
                        codes.append("7")
                        snap = True
                    else:
                        mn, me = x - prev[0][0], y - prev[0][1]
                        if math.hypot(mn, me) - 0.3 > 1e-6:
                            heading = math.atan2(me, mn)
                            if heading < 1e-6:
                                heading += 2 * math.pi
                            heading *= DEG
                            bearing = prev[3] - 180.0
                            if bearing < 1e-6:
                                bearing += 360.0
                            b = heading - bearing
                            if b - 180.0 > 1e-6:
                                b -= 360.0
                            if b + 180.0 < 1e-6:
                                b += 360.0
                            if b - 30.0 > 1e-4:
                                codes.append("5")
                            elif b + 30.0 < 1e-4:
                                codes.append("4")
                            snap = True
        if snap:
            have = True
            prev = ((x, y), d, t, az)
        print("FIX %s %.6f %.6f %.9f %.9f %.9f %.9f %s" % (t, x, y, d, az, dn, de, " ".join(codes)))


def line_walk(times, grid, start, end, mileage0, prompt, step, window):
    sx, sy = grid[start]
    ex, ey = grid[end]
    ux, uy = ex - sx, ey - sy
    u = math.hypot(ux, uy)
    sx, sy = round(sx - 1.5 * ux / u, 6), round(sy - 1.5 * uy / u, 6)
    ex, ey = round(ex, 6), round(ey, 6)
    print("LINE %.6f %.6f %.6f %.6f" % (sx, sy, ex, ey))
    dx, dy = ex - sx, ey - sy
    length = math.hypot(dx, dy)
    shown = close = have = mileage_prompted = False
    prev = None  # position, time
    for t, (x, y) in zip(times, grid):
        px, py = x - sx, y - sy
        along = (px * dx + py * dy) / length
        offset = (dx * py - dy * px) / length  # to the right of start to end
        mileage = mileage0 + along
        fx, fy = sx + dx * along / length, sy + dy * along / length
        distance = math.hypot(x - fx, y - fy)
        codes = []
        inside = prompt - abs(offset) > 0.0001
        if inside:
            shown = True
            if not close:
                close = True
                codes.append("8")
            if abs(offset) <= 0.02:
                codes.append("10")
        else:
            close = False
            shown = False
            snap = not have
            if have:
                span = seconds_span(prev[1], t)
                moved = math.hypot(x - prev[0][0], y - prev[0][1])
                if 6 <= span <= 3599 and moved - 0.3 > 0.000001:
                    codes.append("S%.9f" % offset)
                    snap = True
            if snap:
                have = True
                prev = ((x, y), t)
        if step > 0 and mileage > mileage0:
            q = mileage - mileage0
            k = int(q / step)
            r = abs(q - k * step)
            if r - window < 0.000001:
                if inside and not mileage_prompted:
                    mileage_prompted = True
                    codes.append("9")
                elif not inside:
                    mileage_prompted = False
            else:
                mileage_prompted = False
        print("FIX %s %.6f %.6f %.9f %.9f %.9f 0 %s" % (t, x, y, offset, mileage, distance, " ".join(codes)))


def main():
    fixes = gga_fixes(sys.argv[1])
    grid = project(fixes, sys.argv[2])
    times = [t for t, _, _ in fixes]
    if sys.argv[3] == "point":
        point_walk(times, grid, int(sys.argv[4]), float(sys.argv[5]))
    else:
        a = sys.argv[4:]
        line_walk(times, grid, int(a[0]), int(a[1]), float(a[2]), float(a[3]), int(a[4]), float(a[5]))


if __name__ == "__main__":
    main()
