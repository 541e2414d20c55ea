#!/usr/bin/python3
# What a reader that knows bulges makes of a DXF: for each POLYLINE, whether it is
# closed, its vertices, and the ARC and LINE entities ezdxf turns it into, then
# the largest gap between one piece's end and the next piece's start.
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
for poly in doc.modelspace().query("POLYLINE"):
    parts = list(poly.virtual_entities())
    ends = []
    for p in parts:
        if p.dxftype() == "ARC":
            s, e = p.start_point, p.end_point
            # ezdxf's arcs run counterclockwise: a clockwise piece comes reversed
            ends.append((s, e))
        else:
            ends.append((p.dxf.start, p.dxf.end))
    gap = 0.0
    for (s0, e0), (s1, e1) in zip(ends, ends[1:] + ends[:1]):
        gap = max(gap, min(abs(a - b) for a in (s0, e0) for b in (s1, e1)))
    arcs = sum(1 for p in parts if p.dxftype() == "ARC")
    lines = sum(1 for p in parts if p.dxftype() == "LINE")
    print(int(poly.is_closed), len(poly.vertices), arcs, lines, repr(gap))
