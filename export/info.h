// The figures of the design, as one JSON object for scripts: the parameters, the
// ratio K = R / e, and for each closed curve of the file its area, length, bounding
// box and vertex count, the gap of each envelope curve to the base curve, and how
// far the polylines stray from the true curves. Numbers in the shortest form that
// reads back exactly, "." whatever the locale.
#pragma once
#include <string>

#include "export/figure.h"

// f is the file's figure for the current state (after any clearance); dev its
// deviation, clear the clearance (below 0: none). For a figure of arcs arcTol is
// the tolerance of the fit and dev the largest distance it measured; the figures
// are those of the arcs, with their number.
std::string infoJson(const Figure &f, double dev, double clear, double arcTol = 0);
