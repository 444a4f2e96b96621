#!/usr/bin/python3
"""Writes an R2010 drawing of nested, turned and scaled block inserts with
by-block and by-layer members, a radial and an angular dimension rendered
by ezdxf ("*D" blocks) and a leader, for the DXF oracle test.

    dxf_ezdxf_blocks.py OUT.dxf
"""
import sys

import ezdxf

doc = ezdxf.new("R2010", setup=True)
msp = doc.modelspace()
doc.layers.add("BLK", color=3)
doc.layers.add("DIM", color=4)

# By-block members take the block's colour (7 here, as the inserts' own).
# (By-layer members of inserts are held against ezdxf with the shared
# drawings: GDAL resolves them its own way.)
inner = doc.blocks.new("INNER")
inner.add_line((0, 0), (2, 0), dxfattribs={"color": 0})
inner.add_circle((0, 0), 1, dxfattribs={"color": 5})
outer = doc.blocks.new("OUTER")
outer.add_blockref("INNER", (5, 0), dxfattribs={"rotation": 30})
outer.add_lwpolyline([(0, 0), (1, 1), (2, 0)], dxfattribs={"color": 1})
msp.add_blockref("OUTER", (100, 200), dxfattribs={"layer": "BLK", "rotation": 90, "color": 7})
msp.add_blockref("OUTER", (150, 200),
                 dxfattribs={"layer": "BLK", "rotation": 45, "xscale": 2, "yscale": 3, "color": 7})

d = msp.add_radius_dim(center=(300, 0), radius=10, angle=45, dxfattribs={"layer": "DIM", "color": 4})
d.render()
d = msp.add_angular_dim_2l(base=(420, 10), line1=((400, 0), (430, 0)), line2=((400, 0), (420, 20)),
                           dxfattribs={"layer": "DIM", "color": 4})
d.render()
msp.add_leader([(500, 0), (510, 10), (520, 10)], dxfattribs={"color": 2})
doc.saveas(sys.argv[1])
