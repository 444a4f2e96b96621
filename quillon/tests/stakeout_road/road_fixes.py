#!/usr/bin/python3
"""Turns grid positions into the NMEA log of a receiver standing at each of
them for one second, as an independent way into the program's conversion
chain.

usage: road_fixes.py CENTRAL_MERIDIAN OUT < positions

Each input line is "x y h" (x north, y east, metres) on a transverse
Mercator of WGS 84 (scale 1, false easting 500000); PROJ's cs2cs -I gives
the latitude and longitude, python3-nmea2 writes a ZDA and an RTK-fixed GGA
for each, one second apart from 02:00:00 on 18 March 2020.
"""
import subprocess
import sys

import pynmea2


def dm(value, width):
    deg = int(abs(value))
    minutes = (abs(value) - deg) * 60.0
    return "%0*d%011.8f" % (width, deg, minutes)


def main():
    lon0, out = sys.argv[1], sys.argv[2]
    rows = [line.split() for line in sys.stdin if line.strip()]
    text = "".join("%s %s\n" % (r[1], r[0]) for r in rows)
    result = subprocess.run(
        ["cs2cs", "-I", "-f", "%.12f", "+proj=longlat", "+ellps=WGS84", "+to", "+proj=tmerc",
         "+lon_0=%s" % lon0, "+k=1", "+x_0=500000", "+y_0=0", "+ellps=WGS84"],
        input=text, capture_output=True, text=True, check=True).stdout
    with open(out, "w", newline="") as f:
        for i, (row, line) in enumerate(zip(rows, result.splitlines())):
            lon, lat = map(float, line.split()[:2])
            t = 2 * 3600 + i
            hms = "%02d%02d%02d.00" % (t // 3600, t // 60 % 60, t % 60)
            zda = pynmea2.ZDA("GN", "ZDA", (hms, "18", "03", "2020", "00", "00"))
            gga = pynmea2.GGA("GN", "GGA", (hms, dm(lat, 2), "N" if lat >= 0 else "S", dm(lon, 3),
                                            "E" if lon >= 0 else "W", "4", "12", "0.8", "%.4f" % float(row[2]),
                                            "M", "0.000", "M", "1.0", "0000"))
            f.write(str(zda) + "\r\n" + str(gga) + "\r\n")


if __name__ == "__main__":
    main()
