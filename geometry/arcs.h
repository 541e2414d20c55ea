// Smooth cutting paths: every curve of the figure as a closed chain of circular
// arcs (biarcs) fitted to the exact curves, not to their polylines; tangent wherever
// the curve is smooth, with a vertex at every corner (the envelope's tips, the base
// curve's cusps); and the parallel of such a chain, arc for arc.
#pragma once
#include "geometry/figure.h"

// The figure of the current state as traceFigure gives it (the circles, the
// envelope passes, the base curve, with its side effects on cs), each curve a chain
// of arcs within tol of its exact curve both ways. Returns the largest distance
// between the arcs and the exact curves measured by the fit (at 16 points of each
// biarc), which is at most tol.
double fitArcs(Figure *f, double tol);
// Arcs, not lines, in the chain (a bulge not 0).
size_t arcCount(const Curve &c);

// The parallel of a closed chain of arcs at d (positive outwards, away from the
// inside of the curve): every arc keeps its centre and its sweep and changes its
// radius, every line moves along its normal, a corner that opens gets a round arc
// about it and one that closes is trimmed where the two neighbours cross. False,
// and out untouched, when an arc would shrink to nothing or two neighbours at a
// corner do not cross: the chain then needs more than a local offset.
bool offsetChain(const Curve &c, double d, Curve *out);
// Whether the closed chain meets itself anywhere but where one piece joins the next:
// its arcs seen as chords within sag of them, so that pieces nearer than about
// 2 sag may count as meeting. A chain of fewer than three chords meets itself.
bool chainCrosses(const Curve &c, double sag);
