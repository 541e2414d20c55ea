// The design checks: the envelope's existence, the housing's shape, the seals'
// lean, the largest round cutter for each curve of the file and how deep the
// base offset may go, each with its value, its limit and why it matters.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/curve_state.h"
#include "geometry/arcgeom.h"
#include "geometry/chamber_tracks.h"
#include "geometry/chambers.h"
#include "geometry/parts.h"

// The smallest radius of a curve's convex and of its concave stretches (NaN where
// it has none), 0 where a corner turns that way.
// The stretches' own radii apart from the corners.
namespace {
struct Bends {
    double convex = NAN, concave = NAN;
    bool convexCorner = false, concaveCorner = false;
};
} // namespace

static void bend(Bends *b, double kappa)
{
    if (std::isinf(kappa)) {
        (kappa > 0 ? b->convexCorner : b->concaveCorner) = true;
        return;
    }
    double r = 1 / std::fabs(kappa);
    double &side = kappa > 0 ? b->convex : b->concave;
    if (kappa != 0 && (std::isnan(side) || r < side))
        side = r;
}

// The smallest radius on one side, 0 at a corner that turns that way.
static double tightest(const Bends &b, bool convex)
{
    return (convex ? b.convexCorner : b.concaveCorner) ? 0 : convex ? b.convex : b.concave;
}

// The signed curvature (counter-clockwise positive) of the exact curve, the second
// derivative taken from the exact first one.
static double curvature(const ExactCurve &x, const Piece &pc, double t, double orient)
{
    double h = 1e-6 * (pc.t1 - pc.t0);
    Pt p, d, d1, d2;
    evalCurve(x, pc, t, &p, &d);
    evalCurve(x, pc, t - h, &p, &d1);
    evalCurve(x, pc, t + h, &p, &d2);
    double v = norm(d);
    return v > 0 ? orient * cross(d, (d2 - d1) * (1 / (2 * h))) / (v * v * v) : 0;
}

// The sharpest bend of each sign on one piece: sampled, then a golden section.
static void pieceBends(const ExactCurve &x, const Piece &pc, double orient, Bends *b)
{
    int m = pc.steps * 16;
    double w = (pc.t1 - pc.t0) / m, best[2] = {0, 0}, at[2] = {0, 0};
    for (int j = 0; j < m; j++) {
        double t = pc.t0 + (j + 0.5) * w, k = curvature(x, pc, t, orient);
        int side = k > 0 ? 0 : 1;
        if (std::fabs(k) > best[side])
            best[side] = std::fabs(k), at[side] = t;
    }
    for (int side = 0; side < 2; side++) {
        if (best[side] <= 0)
            continue;
        double sign = side ? -1 : 1, g = (std::sqrt(5.0) - 1) / 2;
        double lo = std::fmax(pc.t0, at[side] - w), hi = std::fmin(pc.t1, at[side] + w);
        for (int it = 0; it < 60; it++) {
            double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
            if (sign * curvature(x, pc, m1, orient) > sign * curvature(x, pc, m2, orient))
                hi = m2;
            else
                lo = m1;
        }
        bend(b, sign * std::fmax(best[side], sign * curvature(x, pc, (lo + hi) / 2, orient)));
    }
}

// Of the exact curve (track t its trace, for the orientation and the corners): a
// corner counts as a bend of radius 0 towards the side it turns, a cusp (the speed
// vanishes) towards the side the curve bends next to it.
static Bends exactBends(const ExactCurve &x, const Track &t)
{
    Bends b;
    Pt p, d;
    evalCurve(x, x.pieces[0], x.pieces[0].t0 + 1e-3 * (x.pieces[0].t1 - x.pieces[0].t0), &p, &d);
    // The trace runs counter-clockwise; the curve ran so too where its samples agree.
    Pt run = t.p[1] - t.p[0];
    double orient = dot(run, d) > 0 ? 1 : -1;
    // Pieces alike in width and steps are the same stretch turned (the envelope's
    // from corner to corner, the base curve's from cusp to cusp), and so are the
    // joints between them: the first piece and joint stand for all.
    size_t distinct = x.pieces.size();
    auto alike = [&x](const Piece &p) {
        return p.steps == x.pieces[0].steps && std::fabs((p.t1 - p.t0) - (x.pieces[0].t1 - x.pieces[0].t0)) <= 1e-12;
    };
    if (distinct > 1 && std::all_of(x.pieces.begin(), x.pieces.end(), alike))
        distinct = 1;
    for (size_t k = 0; k < distinct; k++)
        pieceBends(x, x.pieces[k], orient, &b);
    for (size_t k = 0; k < distinct && x.pieces.size() > 1; k++) {
        const Piece &a = x.pieces[k], &c = x.pieces[(k + 1) % x.pieces.size()];
        Pt pa, da, pc, dc;
        evalCurve(x, a, a.t1, &pa, &da);
        evalCurve(x, c, c.t0, &pc, &dc);
        double turnSign = orient * cross(da, dc);
        if (norm(da) == 0 || norm(dc) == 0 || std::fabs(turnSign) < 1e-12 * norm(da) * norm(dc))
            turnSign = curvature(x, c, c.t0 + 1e-4 * (c.t1 - c.t0), orient);
        bend(&b, turnSign > 0 ? HUGE_VAL : -HUGE_VAL);
    }
    return b;
}

// Of a polyline that lies on a parallel curve: the circle through each vertex and
// its neighbours; a turn of more than 0.35 (the parallels' samples turn less) is a
// corner.
static Bends trackBends(const Track &t)
{
    Bends b;
    size_t n = t.p.size();
    for (size_t i = 0; i < n; i++) {
        Pt a = t.p[(i + n - 1) % n], c = t.p[i], d = t.p[(i + 1) % n];
        Pt u = c - a, v = d - c;
        double turnAngle = std::atan2(cross(u, v), dot(u, v));
        if (std::fabs(turnAngle) > 0.35) {
            bend(&b, turnAngle > 0 ? HUGE_VAL : -HUGE_VAL);
            continue;
        }
        double l = norm(d - a);
        if (l > 0 && turnAngle != 0)
            bend(&b, 2 * std::sin(turnAngle) / l);
    }
    return b;
}

static const double none = NAN;

static DesignCheck check(const char *name, const std::string &curve, const char *side, double value, double limit,
                         bool ok, const char *why)
{
    return {name, curve, side, value, limit, ok, why};
}

static void cutters(const ChamberCurve &c, bool outside, bool inside, std::vector<DesignCheck> *out)
{
    Bends b = c.offset != 0 ? trackBends(*c.fine) : exactBends(c.x, *c.exact);
    std::string name = partName(partOf(c.curve));
    if (outside)
        out->push_back(check("cutter", name, "outside", tightest(b, false), 2 * tightest(b, false), true,
                             "A round cutter that runs round the part from outside fits its concave stretches only "
                             "up to twice their smallest radius (no limit where it has none)."));
    if (inside)
        out->push_back(check("cutter", name, "inside", tightest(b, true), 2 * tightest(b, true), true,
                             "A round cutter inside the bore follows its convex stretches only up to twice their "
                             "smallest radius, and leaves a sharp corner uncut."));
}

// A parallel at d outwards loses the detail where the curve bends more sharply than
// |d| towards the side it goes to: its concave stretches outwards, convex inwards.
static void depth(const ChamberCurve &c, std::vector<DesignCheck> *out)
{
    if (c.offset == 0)
        return;
    Bends b = exactBends(c.x, *c.exact);
    double r = c.offset > 0 ? b.concave : b.convex, d = std::fabs(c.offset);
    out->push_back(check("offsetDepth", partName(partOf(c.curve)), c.offset > 0 ? "outwards" : "inwards", d, r,
                         std::isnan(r) || d <= r,
                         "A parallel deeper than the curve's smallest radius on its side folds over there and "
                         "loses that detail of the curve."));
}

// The housing of a set: the base curve is convex everywhere when R >= z^2 e (its
// curvature's numerator is (R - z^2 e)(R - z e) at its tightest); an envelope has
// no concave stretch between its tips.
static DesignCheck housing(const ChamberSet &s)
{
    const char *why = "A convex bore is ground in one pass and its seals never lift off a hollow; a concave waist "
                      "needs a smaller wheel and lets the seals chatter.";
    if (!s.envOuter) {
        double z = (int)cs.z, v = z * z * cs.e_d;
        return check("housingConvex", partName(partBase), "", v, cs.r0_d, v <= cs.r0_d, why);
    }
    Bends b = exactBends(s.env.x, *s.env.exact);
    return check("housingConvex", partName(partOf(s.env.curve)), "", b.concave, none, std::isnan(b.concave), why);
}

std::vector<DesignCheck> designChecks(const ChamberSetup &s, const std::vector<ChamberSetFigures> &f)
{
    std::vector<DesignCheck> out;
    double ze = std::abs((int)cs.z) * cs.e_d;
    out.push_back(check("envelope", "", "", ze, cs.r0_d, envelopeExists(cs.z, cs.e_d, cs.r0_d),
                        "The rotor and its housing exist only while the arm e turning |z| times is no faster "
                        "across the base circle than R: |z| e <= R."));
    if (s.sets.empty())
        return out;
    for (size_t k = 0; k < s.sets.size(); k++) {
        out.push_back(housing(s.sets[k]));
        out.push_back(check("sealLean", partName(partOf(s.sets[k].env.curve)), "", f[k].sealLean, 30,
                            f[k].sealLean <= 30 + 1e-9,
                            "A seal that leans far from the housing's normal is pushed sideways in its slot and "
                            "wears on its edge; about 30 degrees is the usual limit."));
    }
    Mode m = currentMode();
    const ChamberCurve &base = s.sets[0].other;
    cutters(base, m != modeIn, m != modeOut, &out);
    for (const ChamberSet &k : s.sets)
        cutters(k.env, !k.envOuter, k.envOuter, &out);
    if (s.o.offsets && s.o.baseOffset != 0) {
        depth(base, &out);
        for (const ChamberSet &k : s.sets)
            depth(k.env, &out);
    }
    return out;
}
