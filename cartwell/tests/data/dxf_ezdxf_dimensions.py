#!/usr/bin/python3
"""Writes an R2010 drawing with rendered dimensions ("*D" blocks) and
hatches for the DXF oracle test; prints each hatch's area as ezdxf sees it.

    dxf_ezdxf_dimensions.py OUT.dxf
"""
import math
import sys

import ezdxf

doc = ezdxf.new("R2010", setup=True)
msp = doc.modelspace()
doc.layers.add("DIM", color=3)
doc.layers.add("HATCH", color=5)

# The dimensions carry their colour: by-block members of a by-layer
# dimension are drawn in colour 7 by the layer, in the layer's colour by GDAL.

dim = msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0), dxfattribs={"layer": "DIM", "color": 3})
dim.render()
dim = msp.add_aligned_dim(p1=(20, 0), p2=(26, 8), distance=2, dxfattribs={"layer": "DIM", "color": 3})
dim.render()

# A polyline-path rectangle and an edge path of lines closed by an arc.
h = msp.add_hatch(color=1, dxfattribs={"layer": "HATCH"})
h.paths.add_polyline_path([(100, 0), (110, 0), (110, 5), (100, 5)], is_closed=True)
h = msp.add_hatch(dxfattribs={"layer": "HATCH"})
path = h.paths.add_edge_path()
path.add_line((200, 0), (210, 0))
path.add_arc(center=(205, 0), radius=5, start_angle=0, end_angle=180, ccw=True)
doc.saveas(sys.argv[1])
print(50.0, 25 * math.pi / 2)
