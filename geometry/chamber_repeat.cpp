// How the picture repeats within the cycle. The fixed part has |zf|-fold symmetry
// (zf = z for an envelope, whose corners are a 1/|z| of a turn apart; zf = z - 1 for
// the base curve), and the moving part turns and shifts so that after 360 / |zf|
// degrees of t0 the whole picture is the one at the start turned by -360 / |zf|
// degrees about the fixed part's centre, each corner where another one stood. The
// chambers then are the same ones turned: chamber c's area a period later is that
// of chamber c + shift now. This is checked on the curves themselves (the corners,
// and points of both curves, must land on the turned picture) rather than assumed;
// where it does not hold the period is the whole cycle.
#include <cmath>
#include <cstdlib>

#include "engine/curve_state.h"
#include "geometry/arcgeom.h"
#include "geometry/chamber_tracks.h"

static Pt rotated(Pt p, double a) { return {std::cos(a) * p.x - std::sin(a) * p.y, std::sin(a) * p.x + std::cos(a) * p.y}; }

// Points of curve c posed at the period's end, turned back by a, lie on the curve
// posed at the start (within eps, measured from the exact curve).
static bool curveRepeats(const ChamberCurve &c, const Pose &p0, const Pose &p1, double a, double eps)
{
    size_t n = c.exact->p.size(), stride = std::max<size_t>(1, n / 16);
    for (size_t i = 0; i < n; i += stride) {
        Pt y = unapply(p0, rotated(apply(p1, c.exact->p[i]), -a));
        Foot f = footAll(c.x, *c.exact, y);
        Pt b, d;
        evalCurve(c.x, c.x.pieces[f.piece], f.u, &b, &d);
        if (!(norm(b - y) <= eps))
            return false;
    }
    return true;
}

// The corner a period later that stands where corner 0 stood, turned: the shift;
// every other corner must follow it. n when they do not.
static size_t cornerShift(const ChamberSet &s, const Posed &p0, const Posed &p1, double a, double eps)
{
    size_t n = s.corners.size(), shift = n;
    Pt w = rotated(apply(p1.env, s.corners[0]), -a);
    for (size_t d = 0; d < n; d++)
        if (norm(apply(p0.env, s.corners[d]) - w) <= eps)
            shift = d;
    for (size_t c = 0; c < n && shift < n; c++)
        if (!(norm(apply(p0.env, s.corners[(c + shift) % n]) - rotated(apply(p1.env, s.corners[c]), -a)) <= eps))
            shift = n;
    return shift;
}

Repeat pictureRepeat(const ChamberSet &s, double t0, double tol)
{
    Repeat whole{s.cycle, 0};
    int z = (int)cs.z, zf = std::abs(s.envMoves ? z - 1 : z);
    if (zf < 2 || s.corners.empty())
        return whole;
    double period = 360.0 / zf, count = s.cycle / period;
    if (std::fabs(count - std::round(count)) > 1e-9 || count < 2)
        return whole;
    double a = -period * pi / 180, eps = tol / 4; // the turn as the motion makes it
    Posed p0 = posesAt(s, t0), p1 = posesAt(s, t0 + period);
    size_t shift = cornerShift(s, p0, p1, a, eps);
    if (shift == s.corners.size() || !curveRepeats(s.env, p0.env, p1.env, a, eps) ||
        !curveRepeats(s.other, p0.other, p1.other, a, eps))
        return whole;
    return {period, shift};
}
