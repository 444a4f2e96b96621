#!/usr/bin/python3
"""Shapefile fixtures for the shape layer tests, written through GDAL's Python
bindings (Debian's python3-gdal), and a check of the feature-table cache.

  shape_fixture.py make OUT KIND [N]   KIND: areas, points, lines, squares, big
  shape_fixture.py cache SHP          compares SHP + "inf" with ogrinfo's boxes
"""
import math
import random
import struct
import subprocess
import sys

import numpy
from osgeo import ogr, osr

ogr.UseExceptions()


def ring(cx, cy, r, vertices):
    pts = []
    for i in range(vertices):
        a = 2 * math.pi * i / vertices
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    pts.append(pts[0])
    return "(" + ",".join("%.3f %.3f" % p for p in pts) + ")"


def make(out, kind, n):
    driver = ogr.GetDriverByName("ESRI Shapefile")
    ds = driver.CreateDataSource(out)
    gtype = {"points": ogr.wkbPoint, "lines": ogr.wkbLineString}.get(kind, ogr.wkbPolygon)
    layer = ds.CreateLayer("l", geom_type=gtype)
    layer.CreateField(ogr.FieldDefn("id", ogr.OFTInteger))
    layer.CreateField(ogr.FieldDefn("name", ogr.OFTString))
    layer.CreateField(ogr.FieldDefn("val", ogr.OFTReal))
    wide = ogr.FieldDefn("big", ogr.OFTInteger64)
    wide.SetWidth(12)
    layer.CreateField(wide)
    rng = random.Random(5)
    for i in range(n):
        f = ogr.Feature(layer.GetLayerDefn())
        f.SetField("id", i)
        f.SetField("name", "A %d" % i)
        f.SetField("val", 2.0 + (i % 3) * 0.25)
        f.SetField("big", 12345678900 + i)
        if kind == "areas":  # random sizes spread over 10 km
            wkt = "POLYGON (%s)" % ring(500000 + rng.random() * 10000, 3000000 + rng.random() * 10000,
                                         1 + rng.random() * 50, 5 + rng.randrange(36))
        elif kind == "points":
            wkt = "POINT (%d %d)" % (500000 + i % 100 * 10, 3000000 + i // 100 * 10)
        elif kind == "lines":  # five vertices each, 100 m apart
            wkt = "LINESTRING (%s)" % ",".join("%d %d" % (500000 + v * 10, 3000000 + i * 100) for v in range(5))
        elif kind == "squares":  # 10 m squares 20 m apart; the last is two squares
            a = 500000 + 20 * i
            sq = lambda x: "((%d 3000000,%d 3000010,%d 3000010,%d 3000000,%d 3000000))" % (x, x, x + 10, x + 10, x)
            wkt = "MULTIPOLYGON (%s,%s)" % (sq(a), sq(a + 100)) if i == n - 1 else "POLYGON %s" % sq(a)
        elif kind == "big":  # the first three hold 12,000 vertices each
            wkt = "POLYGON (%s)" % ring(500000 + i * 200, 3000000, 90 if i < 3 else 20, 12000 if i < 3 else 8)
        f.SetGeometry(ogr.CreateGeometryFromWkt(wkt))
        layer.CreateFeature(f)
    ds = None


def cache(shp):
    data = open(shp + "inf", "rb").read()
    n = (len(data) - 4) // 28
    assert data[-4:] == b"\xff" * 4, "end mark"
    assert len(data) == 28 * n + 4, "length"
    table = {}
    for k in range(n):
        fid, a, b, c, d, size, loaded = struct.unpack_from("<i5fi", data, 28 * k)
        assert loaded == 0, "loaded flag in the file"
        table[fid] = (a, b, c, d)
    out = subprocess.run(["ogrinfo", "-q", "-dialect", "SQLite", "-sql",
                          "SELECT ROWID AS fid0, ST_MinY(geometry), ST_MinX(geometry), ST_MaxY(geometry), ST_MaxX(geometry) "
                          "FROM " + shp.rsplit("/", 1)[1][:-4], shp], capture_output=True, text=True).stdout
    rows = 0
    for line in out.splitlines():
        line = line.strip()
        if line.startswith("fid0"):
            fid = int(line.split("=")[1])
            values = []
        elif line.startswith("ST_M"):
            values.append(numpy.float32(float(line.split("=")[1])))
            if len(values) == 4:
                assert table[fid] == tuple(values), "box of %d: %s vs %s" % (fid, table[fid], values)
                rows += 1
    assert rows == n, "rows %d of %d" % (rows, n)
    print("OK %d" % n)


if sys.argv[1] == "make":
    make(sys.argv[2], sys.argv[3], int(sys.argv[4]) if len(sys.argv) > 4 else 1)
else:
    cache(sys.argv[2])
