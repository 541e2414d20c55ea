// The offset of a whole figure, polylines or chains of arcs: its parameters in one
// object, the tolerance rules beside them, and one call that gives the offset
// curves or the reason there are none, which the caller words.
#pragma once
#include <optional>

#include "geometry/figure.h"

// The finest tolerance an offset promises: the files write six decimals.
constexpr double offsetMinTolerance = 1e-5;
// The tolerance when neither a tolerance nor n is given.
constexpr double offsetDefaultTolerance = 0.001;

struct OffsetParams {
    // The base curve's parallel at this distance (positive outwards), each
    // envelope's at the same distance on the same side; given says whether asked.
    double baseOffset = 0;
    bool baseOffsetGiven = false;
    std::optional<double> clearance; // the envelopes this much further from the base curve
    double tolerance = offsetDefaultTolerance;
    size_t maxVertices = 0; // chains of arcs: more vertices than this are refused (0: any)
};

// The tolerance of the offset polylines of f: the one given (above 0), else with
// an explicit n how far its polylines stray from the true curves (at the middle of
// the chords), never below offsetMinTolerance, else offsetDefaultTolerance.
double offsetTolerance(double given, bool nGiven, const Figure &f);

enum class OffsetRefusal {
    none,
    baseTooSmall,     // the base curve is smaller than the offset (or than six decimals)
    curveTooSmall,    // with a base offset, some curve is smaller than it
    envelopeTooSmall, // the clearance leaves nothing of an envelope
    loopingBase,      // arcs: a base offset of a base curve that crosses itself
    folds,            // arcs: a chain has no local parallel at its distance
    tooManyVertices,  // arcs: more than maxVertices
    crosses,          // arcs: an offset chain crosses itself
};

struct OffsetOutcome {
    OffsetRefusal why;
    bool base; // the refused curve is the base curve (else an envelope)
};

// Replaces the curves of f (collectFigure's polylines of the current state, or
// fitArcs's chains) by their offsets at p: the polylines from the exact curves
// (geometry/offset.h), each chain of arcs by its own parallel (geometry/arcs.h),
// which must stay a simple closed curve.
OffsetOutcome offsetCurves(Figure *f, const OffsetParams &p, bool arcs);
