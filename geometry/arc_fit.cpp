#include "geometry/arcs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "engine/curve_state.h"
#include "engine/tracing.h"
#include "geometry/arcgeom.h"
#include "geometry/exact.h"

namespace {
// One smooth piece of an exact curve (geometry/exact.h) between two corners: the
// base curve's angle a, or the parameter p of an envelope segment on side s, from
// a0 to a1 as t goes from 0 to 1. The true curves are closed with the full 2 pi: the tracers'
// 6.2831853 would leave the base curve open by 7e-9 R and the tips a hair apart.
struct Span {
    Piece k;   // the exact curve's piece: its side s
    double a0, a1;
};

// A point of the piece and the unit direction of the curve there (leaving it at
// the start of a span, arriving at its end).
struct End {
    double t;
    Pt p, dir;
};
} // namespace

static constexpr int samples = 16;       // points of the exact curve each biarc is checked at
static constexpr double maxStep = 0.25;  // of a biarc's length between two of them
static constexpr double minSpan = 1e-12; // of a piece: the smallest span split further
static constexpr double share = 0.85;    // of the tolerance the fit aims at: the rest for
                                         // what lies between its checks

static double fitTol, tolerance, worst;
static Curve *chain;
static long long made; // vertices of all chains so far, at most arcMaxVertices
static ExactCurve curve; // the exact curve of the chain

static double param(const Span &k, double t) { return t == 1 ? k.a1 : k.a0 + (k.a1 - k.a0) * t; }

static Pt at(const Span &k, double t)
{
    Pt p, d;
    evalCurve(curve, k.k, param(k, t), &p, &d);
    return moved(curve, p);
}

static Pt slope(const Span &k, double t)
{
    Pt p, d;
    evalCurve(curve, k.k, param(k, t), &p, &d);
    return turned(curve, d) * (k.a1 - k.a0);
}

// Where the curve stops (a cusp) or the slope's formula gives 0 / 0 (a tip where
// K = |z|), the direction is the slope's a millionth of the piece inside, which
// points along the curve's limit direction to about that fraction of a radian.
static End end(const Span &k, double t, bool leaving)
{
    // The base curve's arm angle turns |z| times as fast as its parameter.
    double arm = curve.envelope ? 1 : std::fabs(curve.z);
    double slowest = 1e-9 * (curve.R + curve.e) * std::fabs(k.a1 - k.a0) * arm;
    Pt d = slope(k, t);
    if (!(norm(d) > slowest))
        d = slope(k, leaving ? t + 1e-6 : t - 1e-6);
    if (!(norm(d) > slowest)) { // not even there: the chord
        Pt p = at(k, t), q = at(k, leaving ? t + 1e-6 : t - 1e-6);
        d = leaving ? q - p : p - q;
    }
    return {t, at(k, t), d * (1 / norm(d))};
}

// The biarc from a to b with the two tangent lengths equal; false when there is
// none or an arc would exceed half a turn.
static bool biarc(const End &a, const End &b, Pt *m, double *b1, double *b2)
{
    Pt v = b.p - a.p;
    double vv = dot(v, v), vt = dot(v, a.dir + b.dir), c = 1 - dot(a.dir, b.dir);
    double root = std::sqrt(vt * vt + 2 * c * vv);
    if (!(vv > 0) || !(root + vt > 0))
        return false;
    double d = vv / (root + vt);
    *m = (a.p + a.dir * d + b.p - b.dir * d) * 0.5;
    *b1 = bulgeLeaving(a.dir, a.p, *m);
    *b2 = bulgeArriving(b.dir, *m, b.p);
    return std::fabs(*b1) < 1 && std::fabs(*b2) < 1;
}

// How far the biarc strays from the piece between a and b: the largest distance of
// the piece's points at 16 parameters from it; infinite when those points do not
// follow the biarc in order and closely spaced, for then the biarc takes a way of
// its own between them. With ordered says whether they do.
static double biarcError(const Span &k, const End &a, const End &b, Pt m, double b1, double b2, bool *ordered)
{
    double l1 = arcLength(a.p, m, b1), l2 = arcLength(m, b.p, b2), L = l1 + l2;
    double far = 0, last = 0;
    *ordered = true;
    for (int j = 1; j <= samples; j++) {
        Pt x = at(k, a.t + (b.t - a.t) * j / (samples + 1));
        Nearest n1 = nearestOnArc(a.p, m, b1, x), n2 = nearestOnArc(m, b.p, b2, x);
        double pos = n1.dist <= n2.dist ? n1.at * l1 / L : (l1 + n2.at * l2) / L;
        far = std::max(far, std::min(n1.dist, n2.dist));
        if (pos < last - 1e-9 || pos - last > maxStep)
            *ordered = false;
        last = pos;
    }
    if (1 - last > maxStep)
        *ordered = false;
    return far;
}

// A nearly straight arc becomes a line when that moves its ends' directions by far
// less than a join may differ and its middle by a sixteenth of the tolerance.
static double straighten(Pt a, Pt b, double bulge)
{
    double sag = norm(b - a) * std::fabs(bulge) / 2;
    return std::fabs(bulge) < 1.25e-7 && sag <= tolerance / 16 ? 0 : bulge;
}

static void add(Pt p, double bulge)
{
    // Where rounding keeps a span from fitting, the smallest spans march on: the
    // bound ends such a march.
    if (++made > arcMaxVertices)
        throw std::length_error("gives more than 10 million vertices of arcs; choose a larger T");
    chain->pts.push_back(p);
    chain->bulge.push_back(bulge);
}

// The biarc from a to b (or, where none exists in the smallest span, the chord)
// into the chain: its first point and the joint; b is the next span's start.
static void emit(const Span &k, const End &a, const End &b, bool made, Pt m, double b1, double b2, double err)
{
    if (!made) {
        add(a.p, 0);
        bool ordered;
        worst = std::max(worst, biarcError(k, a, b, (a.p + b.p) * 0.5, 0, 0, &ordered));
        return;
    }
    double s1 = straighten(a.p, m, b1), s2 = straighten(m, b.p, b2);
    add(a.p, s1);
    add(m, s2);
    worst = std::max(worst, err + norm(m - a.p) * std::fabs(b1 - s1) / 2 + norm(b.p - m) * std::fabs(b2 - s2) / 2);
}

// Fits the piece from its start a to its end b, marching along it: each biarc
// spans as much as its error allows, which grows as the cube of the span, and the
// next one starts with the span the last one would have liked. The chain grows in
// order and the memory stays that of the chain. first is the first span's guess, a
// fraction of the piece.
static void fitPiece(const Span &k, End a, const End &b, double first)
{
    double h = first;
    while (a.t < 1) {
        double t = a.t + h < 1 - h / 4 ? a.t + h : 1; // no sliver left at the end
        const End e = t == 1 ? b : end(k, t, true);
        Pt m = {0, 0};
        double b1 = 0, b2 = 0, err = INFINITY;
        bool ordered = false, made = biarc(a, e, &m, &b1, &b2);
        if (made)
            err = biarcError(k, a, e, m, b1, b2, &ordered);
        double span = t - a.t, fit = err > 0 ? 0.9 * std::cbrt(fitTol / err) : 2;
        if (made && ordered && err <= fitTol) {
            h = span * std::clamp(fit, 1.0, 2.0);
        } else if (span > minSpan) {
            h = span * (made && ordered ? std::clamp(fit, 0.1, 0.7) : 0.5);
            continue;
        }
        emit(k, a, e, made, m, b1, b2, err);
        a = e;
    }
}

// The base curve from a = 0 round to a full turn, a vertex at every cusp: where
// its speed falls to 0, the fit's own closeness to |z| e = R, |R / z| - e within 1e-9
// of |R / z| + e, taken as the exact curves state it.
static void fitBase()
{
    double z = curve.z, R = curve.R, e = curve.e;
    std::vector<double> cut = baseCusps(R, e, z, 1e-9 * (R + std::fabs(z) * e) / R);
    if (cut.empty() || cut[0] > 0)
        cut.insert(cut.begin(), 0.0);
    cut.push_back(2 * truePi);
    Pt first = {0, 0};
    double spans = 8 * (std::fabs(z) + 1);
    for (size_t i = 0; i + 1 < cut.size(); i++) {
        Span k = {{0, 0, 0, 0}, cut[i], cut[i + 1]};
        End a = end(k, 0, true), b = end(k, 1, false);
        if (i == 0)
            first = a.p;
        if (i + 2 == cut.size())
            b.p = first; // the curve closes where it began
        fitPiece(k, a, b, std::min(1.0, 1 / (spans * (cut[i + 1] - cut[i]) / (2 * truePi))));
    }
}

// The pass's |z| segments from tip to tip, each on its own side s as zirk02 takes
// them; a tip is the next segment's first point.
static void fitEnvelope()
{
    int segs = (int)std::fabs(cs.z);
    auto p = [](int i) { return (i / (cs.z + cs.z) + 1 / (cs.z * 4)) * (2 * truePi); };
    auto side = [](int i) { return envelopeSign(cs.ck1, i); };
    if (curve.point) { // no arc fits a point: the point alone
        add(at({{0, 0, side(0), 0}, p(0), p(1)}, 0), 0);
        return;
    }
    Pt first = {0, 0};
    for (int i = 0; i < segs; i++) {
        Span k = {{0, 0, side(i), 0}, p(i), p(i + 1)};
        End a = end(k, 0, true), b = end(k, 1, false);
        if (i == 0)
            first = a.p;
        if (i + 1 == segs) {
            b.p = first;
        } else {
            b.p = at({{0, 0, side(i + 1), 0}, p(i + 1), p(i + 2)}, 0);
        }
        fitPiece(k, a, b, 0.25);
    }
}

// No two consecutive vertices the same (the last and the first included): a
// zero-length arc goes with its vertex.
static void dropRepeats(Curve *c)
{
    auto same = [](Pt a, Pt b) { return a.x == b.x && a.y == b.y; };
    size_t w = 0;
    for (size_t i = 0; i < c->pts.size(); i++) {
        if (w == 0 || !same(c->pts[i], c->pts[w - 1]))
            w++;
        c->pts[w - 1] = c->pts[i];
        c->bulge[w - 1] = c->bulge[i];
    }
    while (w > 1 && same(c->pts[w - 1], c->pts[0]))
        w--;
    c->pts.resize(w);
    c->bulge.resize(w);
}

double fitArcs(Figure *f, double tol)
{
    int n4 = cs.n4, n1 = cs.n1;
    cs.n4 = 1;
    cs.n1 = std::abs((int)cs.z); // the base curve's steps for n = 1, as setFigure counts them
    collectFigure(f); // the circles, the curves there are, the pivot, the user's R and e
    cs.n4 = n4;
    cs.n1 = n1;
    tolerance = tol;
    fitTol = tol * share;
    worst = 0;
    made = 0;
    int ck1 = cs.ck1;
    for (Curve &c : f->curves) {
        c.pts.clear();
        c.bulge.clear();
        chain = &c;
        cs.ck1 = ck1;
        curve = exactCurve(c);
        cs.ck1 = c.pass == 0 ? ck1 : c.side;
        if (c.pass == 0)
            fitBase();
        else
            fitEnvelope();
        dropRepeats(&c);
    }
    cs.ck1 = ck1;
    chain = nullptr;
    return worst;
}

size_t arcCount(const Curve &c)
{
    return (size_t)std::count_if(c.bulge.begin(), c.bulge.end(), [](double b) { return b != 0; });
}
