#include "geometry/chambers.h"

#include <cmath>
#include <cstdlib>

#include "engine/curve_state.h"
#include "geometry/arcgeom.h"
#include "geometry/chamber_tracks.h"
#include "geometry/offset.h"

// The curve of pass (0 the base curve) in f, when it is one closed curve.
static const Curve *single(const Figure &f, int pass)
{
    const Curve *c = nullptr;
    for (const Curve &k : f.curves)
        if (k.pass == pass) {
            if (c)
                return nullptr; // an offset split it
            c = &k;
        }
    return c;
}

static ChamberCurve chamberCurve(const Curve &traced, const Curve &written, double offset, double sag, bool offsets)
{
    ChamberCurve c;
    c.curve = {traced.side, traced.pass, traced.part, {}, {}};
    c.x = exactCurve(traced);
    c.exact = std::make_shared<const Track>(exactTrack(c.x, sag));
    c.written = std::make_shared<const Track>(polyTrack(written.pts, c.x));
    c.fineIsExact = !(offsets && offset != 0);
    c.fine = c.fineIsExact ? c.exact : c.written;
    c.offset = offset;
    return c;
}

// Until every chamber is back in its own place: in mode "in" the rotor turns by
// -t0 / z about a pivot that turns by -t0, and the housing repeats every 1 / (z - 1)
// of a turn, so that t0 (z - 1) / z must be whole turns; in the other modes the
// housing's stretches stay and the base curve repeats with the pivot's turn.
static double cycleOf(bool envMoves, int z)
{
    if (!envMoves || z == 1)
        return 360;
    return 360.0 * std::abs(z) / std::abs(z - 1);
}

static ChamberSet chamberSet(ChamberCurve env, ChamberCurve other, bool envOuter, bool envMoves)
{
    ChamberSet s{std::move(env), std::move(other), envOuter, envMoves, {}, {}, 0};
    for (size_t c : s.env.exact->corners) {
        s.corners.push_back(s.env.exact->p[c]);
        s.cornerAt.push_back(s.env.fineIsExact ? c : nearestAll(*s.env.fine, s.env.exact->p[c]).i);
    }
    s.cycle = cycleOf(envMoves, (int)cs.z);
    return s;
}

bool setupChambers(const ChamberOptions &o, ChamberSetup *s)
{
    *s = ChamberSetup{};
    s->o = o;
    s->t0 = cs.t0;
    Figure traced;
    collectFigure(&traced);
    if (traced.circles.empty() || traced.curves.size() < 2)
        return false;
    Figure written = traced;
    double d = o.offsets ? o.clearance : 0, a = o.offsets ? o.baseOffset : 0;
    if (o.offsets && !offsetFigure(&written, a, d, o.tol))
        return false;
    // The area between each chord (or part of one) and the curve is counted as a
    // parabola's and the seals end on the exact curves: what strays is the
    // parabola's difference from the curve, far within the tolerance even where the
    // chords stray many times as far (against the closed form of the engine, 1e-8
    // of the area at this sag).
    double sag = 16 * o.tol;
    const Curve *base = single(written, 0);
    if (!base)
        return false;
    ChamberCurve b = chamberCurve(traced.curves.back(), *base, a, sag, o.offsets);
    for (size_t k = 0; k + 1 < traced.curves.size(); k++) {
        const Curve &t = traced.curves[k];
        const Curve *w = single(written, t.pass);
        if (!w)
            return false;
        bool outer = t.side == 1;
        ChamberCurve env = chamberCurve(t, *w, outer ? a + d : a - d, sag, o.offsets);
        s->sets.push_back(chamberSet(std::move(env), b, outer, currentMode() == modeIn));
        s->sets.back().repeat = pictureRepeat(s->sets.back(), s->t0, o.tol);
    }
    return true;
}

Posed posesAt(const ChamberSet &s, double t0) { return {poseAt(s.env, t0), poseAt(s.other, t0)}; }

SealHints startHints(const ChamberSet &s, const Posed &p)
{
    SealHints h;
    for (Pt c : s.corners) {
        Pt q = unapply(p.other, apply(p.env, c));
        h.other.push_back(s.other.fineIsExact ? 0 : nearestAll(*s.other.fine, q).i);
        h.foot.push_back(footAll(s.other.x, *s.other.exact, q));
    }
    h.env = s.cornerAt;
    return h;
}

// The seal of corner k: from the corner's point C the shortest line to the other
// curve, met at H; on an envelope moved to its parallel, where that line through C
// crosses the parallel (where C lies on the other curve, along its normal there).
Seal sealAt(const ChamberSet &s, const Posed &p, size_t k, SealHints *h)
{
    Pt cw = apply(p.env, s.corners[k]), q = unapply(p.other, cw);
    h->foot[k] = footFrom(s.other.x, q, h->foot[k]);
    Pos ho = s.other.fineIsExact ? locate(*s.other.exact, s.other.x, h->foot[k], q)
                                 : nearestFrom(*s.other.fine, q, &h->other[k]);
    Pt hb, hd; // on the exact curve itself, not on its trace's chord
    if (s.other.fineIsExact)
        evalCurve(s.other.x, s.other.x.pieces[h->foot[k].piece], h->foot[k].u, &hb, &hd);
    Pt hw = apply(p.other, s.other.fineIsExact ? hb : at(*s.other.fine, ho));
    Pos se = {s.cornerAt[k], 0};
    if (s.env.offset != 0) {
        Pt u = hw - cw;
        if (norm(u) <= 1e-7 * (cs.r0_d + cs.e_d))
            u = turn(p.other, inwardAt(*s.other.fine, ho));
        Pos x;
        if (lineCross(*s.env.fine, s.corners[k], unturn(p.env, u), &h->env[k], &x))
            se = x;
    }
    Pt sw = apply(p.env, at(*s.env.fine, se));
    if (s.envOuter)
        return {se, ho, sw, hw};
    return {ho, se, hw, sw};
}

// Along a moved track the area integral gains cross(shift, chord).
static double arcMoved(const Track &t, const Pose &p, Pos a, Pt aw, Pos b, Pt bw, bool full)
{
    return twiceArc(t, a, unapply(p, aw), b, unapply(p, bw), full) + cross({p.b[0], p.b[1]}, bw - aw);
}

// The boundary runs forwards along the outer curve, across the seal, backwards
// along the inner curve and across the first seal: counter-clockwise round the
// chamber. Its sum is the housing's area less the rotor's, whatever the seals.
double chamberArea(const ChamberSet &s, const Posed &p, const Seal &a, const Seal &b)
{
    bool full = s.corners.size() == 1;
    const Track &to = s.envOuter ? *s.env.fine : *s.other.fine, &ti = s.envOuter ? *s.other.fine : *s.env.fine;
    const Pose &po = s.envOuter ? p.env : p.other, &pi = s.envOuter ? p.other : p.env;
    double twice = arcMoved(to, po, a.o, a.O, b.o, b.O, full) + cross(b.O, b.I) -
                   arcMoved(ti, pi, a.i, a.I, b.i, b.I, full) + cross(a.I, a.O);
    return twice / 2;
}

std::vector<double> chamberAreas(const ChamberSetup &s, size_t k, double t0)
{
    const ChamberSet &set = s.sets[k];
    Posed p = posesAt(set, t0);
    SealHints h = startHints(set, p);
    size_t n = set.corners.size();
    std::vector<Seal> seals;
    for (size_t c = 0; c < n; c++)
        seals.push_back(sealAt(set, p, c, &h));
    std::vector<double> areas;
    for (size_t c = 0; c < n; c++)
        areas.push_back(chamberArea(set, p, seals[c], seals[(c + 1) % n]));
    return areas;
}
