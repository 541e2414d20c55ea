"""Reads a 3MF package as a slicer does, with nothing but the zip and XML readers:
prints the model's unit, the number of build items, then for each object its name,
its triangles, the edges that are not in exactly two triangles (once each way round),
and its volume (positive when the triangles face outwards)."""
import sys
import zipfile
import xml.etree.ElementTree as ET

CORE = "{http://schemas.microsoft.com/3dmanufacturing/core/2015/02}"

with zipfile.ZipFile(sys.argv[1]) as z:
    rels = ET.fromstring(z.read("_rels/.rels"))
    model_path = [r.get("Target") for r in rels if r.get("Type", "").endswith("/3dmodel")][0].lstrip("/")
    model = ET.fromstring(z.read(model_path))

print("unit", model.get("unit", "millimeter"))
print("items", len(model.findall(CORE + "build/" + CORE + "item")))
for obj in model.iter(CORE + "object"):
    mesh = obj.find(CORE + "mesh")
    vs = [(float(v.get("x")), float(v.get("y")), float(v.get("z")))
          for v in mesh.find(CORE + "vertices")]
    ts = [(int(t.get("v1")), int(t.get("v2")), int(t.get("v3")))
          for t in mesh.find(CORE + "triangles")]
    edges = {}
    volume = 0.0
    for a, b, c in ts:
        for e in ((a, b), (b, c), (c, a)):
            edges[e] = edges.get(e, 0) + 1
        (ax, ay, az), (bx, by, bz), (cx, cy, cz) = vs[a], vs[b], vs[c]
        volume += (ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx)) / 6
    unmatched = sum(1 for (a, b), n in edges.items() if n != 1 or edges.get((b, a)) != 1)
    print("object", obj.get("name"), obj.get("type", "model"), len(ts), unmatched, repr(volume))
