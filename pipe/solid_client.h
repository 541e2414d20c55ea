// The STEP and STL files: the figure's closed curves handed to zirkora-solid, the
// program beside this one that makes the solids, and the file's bytes taken back
// from it, all before any file is made, so that a refusal leaves none.
#pragma once
#include <string>

#include "base/sink.h"
#include "geometry/figure.h"
#include "pipe/curve_list.h"

// The curves as zirkora-solid reads them, each named by its part (curveName). With tipsEvery > 0 the envelope curves
// are the traces themselves and every tipsEvery-th vertex ends a segment: a corner. A chain of arcs goes with its
// bulges.
std::string solidCurves(const Figure &f, int tipsEvery, const SolidOrder &order);
// What the solids are made with: the thickness, the file's tolerance (the STEP
// file's walls keep within it) and the STEP file's unit, inches or millimetres;
// they travel in the list's solid line with the kind.
struct SolidMaking {
    double h, tol;
    bool inches;
};
// Runs zirkora-solid for "step" or "stl"; returns 0 with the file's bytes written
// to out, else the exit status (2 for a part that leaves no region, 1 for a
// failure), the reason told on the standard error.
int solidFile(const Figure &f, int tipsEvery, const char *kind, const SolidMaking &m, const Sink &out);
// The same with the bytes in *bytes (cleared first).
int solidFile(const Figure &f, int tipsEvery, const char *kind, const SolidMaking &m, std::string *bytes);
