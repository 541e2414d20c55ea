// The STEP and STL files: the figure's closed curves handed to zirkora-solid, the
// program beside this one that makes the solids, and the file's bytes taken back
// from it, all before any file is made, so that a refusal leaves none.
#pragma once
#include <string>

#include "export/figure.h"

// The part a curve is in the solid files: base, inner, outer; inner.2 for the
// second closed curve left of an inner envelope.
std::string solidPartName(const Curve &c);
// The curves as zirkora-solid reads them. With tipsEvery > 0 the envelope curves
// are the traces themselves and every tipsEvery-th vertex ends a segment: a corner.
std::string solidCurves(const Figure &f, int tipsEvery);
// Runs zirkora-solid for "step" or "stl" and thickness h; returns 0 with the
// file's bytes in *bytes, else the exit status (2 for a part that leaves no
// region, 1 for a failure), the reason told on the standard error.
int solidFile(const Figure &f, int tipsEvery, const char *kind, double h, std::string *bytes);
