// The chambers of the figure over one turn: the spaces between the moving and the
// fixed curve, each bounded by one stretch of an envelope from corner to corner
// (the seals: the rotor's apexes, the housing's tips) and the other curve, closed
// at each corner by the shortest line to the other curve. A chamber keeps its
// number (its stretch) through the cycle, and a flank that touches the other curve
// does not split it. The areas come from the exact curves (or their exact
// parallels) traced within the tolerance, and under the rigid motion of the moving
// part they cost a few operations a chamber and angle: each curve's area integral
// is summed once, and only the seals' places move.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "geometry/exact.h"
#include "geometry/figure.h"

// A closed polyline in its own body's frame (before the motion), counter-clockwise,
// with the running sum of its twice-areas (cross(p[j], p[j + 1]) summed up to i).
struct Track {
    std::vector<Pt> p;
    std::vector<double> pre; // p.size() + 1 sums; the last one is twice the area
    // Of a trace: twice the area between each chord and the curve over it (counted
    // in pre; a part of a chord, a fraction w of its parameter, has w^3 of it).
    std::vector<double> bulge;
    std::vector<double> t;   // of a trace of an exact curve: each vertex's parameter
    std::vector<int> piece;  // and its piece; empty for a polyline
    std::vector<size_t> corners; // the vertices at an envelope's corners, in order
    // Of a trace: where each piece's equal steps begin and how many there are, and
    // whether the trace runs backwards from its first vertex (the curve is clockwise).
    std::vector<size_t> pieceStart;
    std::vector<int> pieceSteps;
    bool flipped = false;
    // Where to look for the segments near a point: a uniform grid of square cells
    // (origin, cell side, columns and rows; each cell lists the segments whose box
    // meets it) and horizontal strips (each lists the segments whose height range
    // meets it), so that the nearest segment and the crossing number take a few
    // cells instead of the whole polyline.
    double gx = 0, gy = 0, gh = 1, sh = 1;
    size_t gw = 0, gr = 0, strips = 0;
    std::vector<size_t> cellStart, cellSeg, stripStart, stripSeg;
    double longest = 0; // of an indexed polyline: its longest segment
};

// One of the two curves of a set of chambers.
struct ChamberCurve {
    Curve curve;    // the figure's curve, for its motion at any angle
    ExactCurve x;   // its exact curve (without the offset)
    // Shared by the sets that have the curve in common.
    std::shared_ptr<const Track> exact;   // the exact curve traced within the tolerance
    std::shared_ptr<const Track> fine;    // the curve as its chambers see it: the exact one, or its offset
    std::shared_ptr<const Track> written; // the polyline of the file
    double offset;  // how far fine lies outwards of exact
    bool fineIsExact; // fine is the trace of the exact curve
};

// After period degrees of t0 the picture is the one at the start turned, with
// chamber c where chamber c + shift stood (period: the whole cycle where it does
// not repeat sooner).
struct Repeat {
    double period;
    size_t shift;
};

struct ChamberSet {
    ChamberCurve env, other; // the envelope with the corners, and the other curve
    bool envOuter;           // the envelope is the outer curve (a housing)
    bool envMoves;           // the envelope is the moving part
    std::vector<Pt> corners; // the envelope's corners before the motion, counter-clockwise
    std::vector<size_t> cornerAt; // the vertex of env.fine at (or nearest to) each corner
    double cycle;                 // degrees of t0 until every chamber is back in its place
    Repeat repeat{0, 0};          // from the setup's angle
};

// What the chambers are made of for one state: the sets of its mode (in: base and
// inner; out: outer and base; all: both), the tolerance of their areas, the
// thickness (0: areas only) and the first angle of the cycle.
struct ChamberOptions {
    bool offsets = false;                 // the files' curves are parallels (--clearance, --base-offset)
    double baseOffset = 0, clearance = 0; // their distances
    double tol = 0.001;                   // the areas within tol x perimeter
    double thickness = 0;                 // > 0: volumes too
    bool repeat = true;                   // follow one period of the picture (false: the whole cycle)
};

struct ChamberSetup {
    std::vector<ChamberSet> sets;
    ChamberOptions o;
    double t0 = 0;
};

// The figures of one chamber over the cycle, in square units (cubic with a thickness).
struct ChamberFigure {
    double largest, largestAt, smallest, smallestAt; // areas and the angles (degrees)
};

struct GapFigure {
    double gapMin, gapMinAt, gapMax, gapMaxAt; // the shortest distance of the curves
    double overlap, overlapAt;                 // how far they cross (0: never)
};

struct ChamberSetFigures {
    std::string outer, inner, moving; // part names
    double cycle;                     // degrees
    std::vector<ChamberFigure> chambers;
    double sealLean, sealLeanAt; // the largest angle of a seal against the other curve's normal (degrees)
    GapFigure fit;               // of the written polylines
};

// A design check: its value against its limit, and why it matters.
struct DesignCheck {
    std::string name, curve, side; // curve and side where the check is of one curve ("" otherwise)
    double value, limit;           // NaN where there is none (written as null)
    bool ok;
    std::string why;
};

struct DesignFigures {
    bool envelope = false;
    double thickness = 0;
    std::vector<ChamberSetFigures> sets;
    std::vector<DesignCheck> checks;
};

// Prepares the chambers of the current state (cs, in the user's units) with the
// offsets of the files; false when there are none (no envelope, or an offset that
// leaves no single closed curve of a part).
bool setupChambers(const ChamberOptions &o, ChamberSetup *s);
// The areas of every chamber of set k at the angle t0 (degrees, a fraction allowed),
// in the order of their numbers.
std::vector<double> chamberAreas(const ChamberSetup &s, size_t k, double t0);
// The figures over one cycle from the setup's angle at steps of step degrees, the
// extremes refined between the steps; the design checks.
DesignFigures designFigures(const ChamberSetup &s, double step = 1);
// The same for the current state in one call.
DesignFigures designFigures(const ChamberOptions &o, double step = 1);

// Walks every set's chambers through the first set's cycle (the sets of a mode
// share it) from the setup's angle at the given step, the last row at the cycle's
// end, handing each angle and the areas (set by set, chamber by chamber) to row;
// memory does not grow with the steps.
void sweepChambers(const ChamberSetup &s, double step,
                   void (*row)(void *ctx, double t0, const std::vector<double> &areas), void *ctx);
// The same for chamber c of set k alone.
void sweepChamber(const ChamberSetup &s, size_t k, size_t c, double step,
                  void (*row)(void *ctx, double t0, double area), void *ctx);
// The smallest area that still counts as a chamber (a strip the tolerance wide).
double chamberFloor(const ChamberSetup &s);
