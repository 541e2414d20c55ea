// The figures of the design, as one JSON object for scripts: the parameters, the
// ratio K = R / e, and for each closed curve of the file its area, length, bounding
// box and vertex count, the gap of each envelope curve to the base curve, and how
// far the polylines stray from the true curves. Numbers in the shortest form that
// reads back exactly, "." whatever the locale.
#pragma once
#include <string>

#include "export/figure.h"

// f is the file's figure for the current state (after any offset); dev its
// deviation, clear the clearance (below 0: none), met the tolerance that the offset
// curves meet (below 0: no offset).
std::string infoJson(const Figure &f, double dev, double clear, double met = -1);
