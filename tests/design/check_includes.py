#!/usr/bin/env python3
"""Fails when a source file includes a header of a module above its own, as the
module table of docs/design.md draws them, or when a file belongs to no module."""
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")


def modules(design):
    rows, on = {}, False
    for line in open(design, encoding="utf-8"):
        if line.startswith("## "):
            on = line.strip() == "## Modules"
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if not on or len(cells) != 4 or cells[0] in ("module", "") or set(cells[0]) <= set("-"):
            continue
        where = re.findall(r"`([^`]+)`", cells[1])
        may = {m.strip() for m in cells[3].split(",")} - {"—", ""}
        rows[cells[0]] = (where, may)
    return rows


def owner(rows, path):
    best, length = None, -1
    for name, (where, _) in rows.items():
        for w in where:
            if (path == w or path.startswith(w)) and len(w) > length:
                best, length = name, len(w)
    return best


def main():
    rows = modules(os.path.join(root, "docs", "design.md"))
    faults = []
    for top, dirs, files in os.walk(root):
        rel = os.path.relpath(top, root)
        dirs[:] = [d for d in dirs if not d.startswith((".", "build", "out"))]
        for f in files:
            if not f.endswith((".cpp", ".h")):
                continue
            path = os.path.normpath(os.path.join(rel, f)).replace(os.sep, "/")
            mine = owner(rows, path)
            if mine is None:
                faults.append(f"{path}: in no module of docs/design.md")
                continue
            may = rows[mine][1]
            for n, line in enumerate(open(os.path.join(top, f), encoding="utf-8"), 1):
                m = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
                if not m or "*" in may:
                    continue
                theirs = owner(rows, m.group(1))
                if theirs is not None and theirs != mine and theirs not in may:
                    faults.append(f"{path}:{n}: {mine} includes {m.group(1)} of {theirs}")
    for f in faults:
        print(f)
    return 1 if faults else 0


sys.exit(main())
