#!/usr/bin/python3
"""Reads a DXF drawing with ezdxf and prints what the DXF map layer should
hold of it: "refused" when its header has no $EXTMIN and $EXTMAX, else one
"kind colour" line per stored entity (kinds point, line, plane, text; the
colour number after the layer's rules), sorted.

    dxf_real_drawing.py DRAWING.dxf

ezdxf parses the entities, layers and blocks; the rules applied to them are
the layer's: blocks copied at their inserts (by-layer copies take the
insert's layer, by-block ones the block's colour), one plane per hatch loop
of three points or more, circles and curves as lines.
"""
import sys

import ezdxf

path = sys.argv[1]

# The header pass reads the raw groups: ezdxf fills in a header it lacks.
with open(path, "rb") as f:
    lines = [l.strip() for l in f.read().decode("latin-1").splitlines()]
found = set()
for i in range(0, len(lines) - 1, 2):
    code, value = lines[i], lines[i + 1]
    if value == "ENDSEC":
        break
    if code == "9" and value in ("$EXTMIN", "$EXTMAX"):
        found.add(value)
# Blocks in the order they are defined: an insert inside a block copies
# only blocks defined before it.
defined = {}
for i in range(0, len(lines) - 3, 2):
    if lines[i] == "0" and lines[i + 1] == "BLOCK":
        for j in range(i + 2, len(lines) - 1, 2):
            if lines[j] == "0":
                break
            if lines[j] == "2":
                defined.setdefault(lines[j + 1].upper(), len(defined))
                break
if len(found) < 2:
    print("refused")
    sys.exit(0)

doc = ezdxf.readfile(path)
layers = {}
for layer in doc.layers:
    c = layer.dxf.color
    layers[layer.dxf.name] = 7 if c in (0, 256) else c

LINE_KINDS = {"LINE", "LWPOLYLINE", "POLYLINE", "ARC", "ELLIPSE", "SPLINE", "LEADER", "XLINE", "CIRCLE"}
PLANE_KINDS = {"SOLID", "TRACE"}
TEXT_KINDS = {"TEXT", "MTEXT", "ATTRIB"}


def hatch_loops(hatch):
    n = 0
    for p in hatch.paths:
        if hasattr(p, "vertices"):
            points = len(p.vertices)
        else:
            points = sum(1 if e.type.name == "LINE" else 3 for e in p.edges)
        if points > 2:
            n += 1
    return n


def records(entities, depth=0, inside=None):
    """(kind, raw colour, layer) of what a block or the drawing stores;
    inserts flattened, their copies' colours resolved when placed in the
    drawing (layer None)."""
    out = []
    for e in entities:
        t = e.dxftype()
        raw = e.dxf.get("color", 256)
        layer = e.dxf.get("layer", "0")
        if t == "POINT":
            out.append(("point", raw, layer))
        elif t in LINE_KINDS:
            out.append(("line", raw, layer))
        elif t in PLANE_KINDS:
            out.append(("plane", raw, layer))
        elif t in TEXT_KINDS:
            out.append(("text", raw, layer))
        elif t == "HATCH":
            out.extend([("plane", raw, layer)] * hatch_loops(e))
        elif t == "INSERT" and depth < 16:
            name = e.dxf.name.upper()
            block = doc.blocks.get(e.dxf.name)
            if inside is not None and defined.get(name, 1 << 30) >= defined.get(inside, -1):
                block = None
            if block is not None:
                inner = records(block, depth + 1, name)
                if depth == 0:
                    # ezdxf keeps no colour of a BLOCK entity; these
                    # drawings give none, and a block without one is 7.
                    bc = 7
                    for kind, c, _ in inner:
                        if c == 256:
                            c = layers.get(layer, 256)
                        elif c == 0:
                            c = bc
                        out.append((kind, c, None))
                else:
                    out.extend(inner)
            out.extend(("text", a.dxf.get("color", 256), a.dxf.get("layer", "0")) for a in e.attribs)
    return out


stored = []
for kind, c, layer in records(doc.modelspace()):
    if layer is not None:
        if c == 256:
            c = layers.get(layer, 256)
        elif c == 0:
            c = 7
    stored.append(f"{kind} {c}")
for s in sorted(stored):
    print(s)
