// Where a closed polyline traced from a smooth curve has a corner: the vertices
// where its direction jumps (an envelope's tips, the points where an outline meets
// itself), as opposed to the small, even turns of a smooth stretch.
#pragma once
#include "solid/region.h"

// Sets corner on each such vertex of r, keeping those already set.
void markCorners(Ring *r);
