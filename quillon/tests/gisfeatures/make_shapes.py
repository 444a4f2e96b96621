#!/usr/bin/env python3
"""Writes the query tests' shapefile sources as CSV with WKT and a .csvt of
the field types, for ogr2ogr to turn into shapefiles:
line.csv: a 2,500-point line (r 12.5) and a 1,000-point one (r 100.0);
ring.csv: polygons whose exterior rings hold 2,000 and 2,001 points;
multi.csv: a multipolygon of two squares; point.csv: one point.
Run: make_shapes.py <folder>"""
import math
import os
import sys

out = sys.argv[1]


def write(name, rows):
    with open(os.path.join(out, name + ".csv"), "w") as f:
        f.write("n,r,s,WKT\n")
        for n, r, s, wkt in rows:
            f.write('%d,%s,"%s","%s"\n' % (n, r, s, wkt))
    with open(os.path.join(out, name + ".csvt"), "w") as f:
        f.write("Integer,Real,String,WKT\n")


def line(count):
    return "LINESTRING (" + ",".join("%.3f %.3f" % (500000 + i * 0.5, 3300000 + i * 0.25) for i in range(count)) + ")"


def ring(count):  # count points including the closing one
    pts = [(500000 + 100 * math.cos(2 * math.pi * i / (count - 1)), 3300000 + 100 * math.sin(2 * math.pi * i / (count - 1)))
           for i in range(count - 1)]
    pts.append(pts[0])
    return "POLYGON ((" + ",".join("%.3f %.3f" % p for p in pts) + "))"


write("line", [(7, "12.5", "  main road ", line(2500)), (8, "100.0", "b", line(1000))])
write("ring", [(1, "1", "a", ring(2000)), (2, "2", "b", ring(2001))])
write("multi", [(1, "0.25", "m", "MULTIPOLYGON (((0 0,0 1,1 1,1 0,0 0)),((5 5,5 6,6 6,6 5,5 5)))")])
write("point", [(1, "3", "p", "POINT (500001.5 3300002.25)")])
