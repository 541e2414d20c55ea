// The region that a self-crossing base curve winds round, as the curve runs: its
// boundary as closed chains of pieces of the exact curve, which meet at the crossings.
// The parallel curve of such a base curve is the parallel of this boundary, with the
// crossings as its corners.
#pragma once
#include <vector>

#include "geometry/exact.h"

// The boundary chains of the base curve x, each an exact curve with the motion of x.
std::vector<ExactCurve> baseBoundary(const ExactCurve &x);
