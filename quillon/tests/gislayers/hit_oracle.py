"""Hit tests of lines and areas against query boxes, by shapely.

Each input line: kind (L or A), the vertex count n, n pairs x y, then the
box min_x max_x min_y max_y. Prints 1 or 0 a line: for a line, whether its
intersection with the box is a (multi)line string; for an area, whether its
closed outline's intersection is, or the box centre lies within it.
"""
import sys

from shapely.geometry import LineString, Point, Polygon, box


def linear(geometry):
    return (not geometry.is_empty) and geometry.geom_type in ("LineString", "MultiLineString")


for raw in sys.stdin:
    f = raw.split()
    if not f:
        continue
    kind, n = f[0], int(f[1])
    xy = [(float(f[2 + 2 * i]), float(f[3 + 2 * i])) for i in range(n)]
    x0, x1, y0, y1 = (float(v) for v in f[2 + 2 * n:6 + 2 * n])
    query = box(x0, y0, x1, y1)
    if kind == "L":
        hit = linear(LineString(xy).intersection(query))
    else:
        outline = LineString(xy + [xy[0]])
        hit = linear(outline.intersection(query)) or Polygon(xy).contains(Point((x0 + x1) / 2, (y0 + y1) / 2))
    print(1 if hit else 0)
