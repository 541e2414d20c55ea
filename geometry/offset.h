// The curves of the figure replaced by their parallels, taken from the exact curves
// (not from the traced chords): the base curve at a base offset, each envelope at the
// same offset on the same side with round joins at its corners, which keeps the two
// conjugate, and then a clearance further away from the base curve. Every curve comes
// out as simple closed polylines within the tolerance of the exact parallel curve,
// both ways, with no two consecutive vertices that the files write the same.
#pragma once
#include "geometry/figure.h"

// Replaces the curves of f, which collectFigure traced from cs in the user's units, by
// their parallels true to the exact curves within tol: the base curve at baseOffset
// (positive outwards), each envelope at its own parallel at baseOffset on the same
// side with round joins at its corners, then clearance further from the base curve
// (the inner envelope shrinks, the outer grows). A pass that splits gives further
// curves (part 2, 3, ...). False when some curve leaves nothing.
bool offsetFigure(Figure *f, double baseOffset, double clearance, double tol);
