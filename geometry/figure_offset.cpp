#include "geometry/figure_offset.h"

#include <algorithm>

#include "geometry/arcs.h"
#include "geometry/exact.h"
#include "geometry/measures.h"
#include "geometry/offset.h"
#include "geometry/resolution.h"

double offsetTolerance(double given, bool nGiven, const Figure &f)
{
    if (given > 0)
        return given;
    if (!nGiven)
        return offsetDefaultTolerance;
    return std::max(offsetMinTolerance, deviation(f, 2));
}

static OffsetRefusal tooSmall(const OffsetParams &p, bool base)
{
    if (base)
        return OffsetRefusal::baseTooSmall;
    return p.baseOffsetGiven ? OffsetRefusal::curveTooSmall : OffsetRefusal::envelopeTooSmall;
}

static OffsetOutcome polylines(Figure *f, const OffsetParams &p)
{
    bool envelope = !f->circles.empty();
    if (offsetFigure(f, p.baseOffset, p.clearance.value_or(0), p.tolerance))
        return {OffsetRefusal::none, false};
    return {tooSmall(p, !envelope), !envelope};
}

// The distance each chain of arcs moves outwards: the base curve by the base
// offset, an envelope by it less the clearance (the rotor) or plus it (the housing).
static double chainOffset(const OffsetParams &p, const Curve &c)
{
    double d = p.clearance.value_or(0);
    return c.pass == 0 ? p.baseOffset : c.side == 0 ? p.baseOffset - d : p.baseOffset + d;
}

static bool moves(const OffsetParams &p, const Curve &c)
{
    return c.pass == 0 ? p.baseOffsetGiven : p.clearance.has_value() || p.baseOffsetGiven;
}

// An offset chain must enclose more than a strip T wide along it (area above
// T length / 2) and run round without meeting itself, seen within T / 10; else the
// parallel went past the middle of the curve somewhere, and there is none.
static OffsetRefusal simpleChain(const OffsetParams &p, const Curve &c)
{
    Measures m = measureArcs(c);
    if (!(m.area > p.tolerance * m.length / 2))
        return tooSmall(p, c.pass == 0);
    if (chainCrosses(c, p.tolerance / 10))
        return OffsetRefusal::crosses;
    return OffsetRefusal::none;
}

static OffsetOutcome chains(Figure *f, const OffsetParams &p)
{
    // The parallel of a looping base curve is that of the region it winds round,
    // which the chains' own parallels do not give.
    if (p.baseOffset != 0 && baseLoops())
        return {OffsetRefusal::loopingBase, true};
    for (Curve &c : f->curves)
        if (moves(p, c) && !offsetChain(c, chainOffset(p, c), &c))
            return {OffsetRefusal::folds, c.pass == 0};
    if (p.maxVertices && vertexCount(*f) > p.maxVertices)
        return {OffsetRefusal::tooManyVertices, false};
    for (const Curve &c : f->curves) // within the bound on the vertices
        if (OffsetRefusal why = moves(p, c) ? simpleChain(p, c) : OffsetRefusal::none; why != OffsetRefusal::none)
            return {why, c.pass == 0};
    return {OffsetRefusal::none, false};
}

OffsetOutcome offsetCurves(Figure *f, const OffsetParams &p, bool arcs)
{
    return arcs ? chains(f, p) : polylines(f, p);
}
