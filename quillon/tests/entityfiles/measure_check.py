# Checks the stored perimeter and area of every feature against its vertex
# rows: the shoelace formula and the chain length with numpy (the chain
# closed for areas). Prints one line per feature: "ID ok" or what differs.
# usage: measure_check.py DATABASE
import sqlite3, sys
import numpy as np

con = sqlite3.connect(sys.argv[1])
for eid, kind, perimeter, area in con.execute('select EntityID, Type, Perimeter, Area from EntityIndex'):
    pts = np.array(con.execute('select North, East from Point where EntityID=? order by ID', (eid,)).fetchall(),
                   dtype=float).reshape(-1, 2)
    chain = np.vstack([pts, pts[:1]]) if kind == 2 and len(pts) else pts
    length = float(np.sum(np.hypot(*np.diff(chain, axis=0).T))) if len(chain) > 1 else 0.0
    a = 0.0
    if len(pts) >= 3:
        x, y = pts[:, 0], pts[:, 1]
        a = abs(float(np.dot(x, np.roll(y, -1)) - np.dot(y, np.roll(x, -1)))) / 2
    bad = []
    if abs(length - perimeter) > 1e-5:
        bad.append('perimeter %r != %r' % (perimeter, length))
    if abs(a - area) > 1e-5:
        bad.append('area %r != %r' % (area, a))
    print(eid, 'ok' if not bad else ' '.join(bad))
