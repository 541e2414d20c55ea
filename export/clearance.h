// The running clearance: the envelope passes replaced by their parallel curves at
// distance d away from the base curve (an inner envelope, the rotor, shrinks; an
// outer one, the housing, grows), with round joins.
#pragma once
#include "export/figure.h"

// Vertices of the offset curves lie at d from the original polyline within this,
// for figures up to R = 10000 (coordinates below 2^15).
constexpr double clearanceAccuracy = 1e-4;

// Replaces every envelope pass of f by the closed curves of its offset. Returns
// false, and leaves f as it was, when some pass leaves no curve at all.
bool applyClearance(Figure *f, double d);
