#include "geometry/chamber_tracks.h"

#include <algorithm>
#include <cmath>

#include "geometry/arcgeom.h"

// The distance of q from the chord from a to b over the curve's middle m.
static double sagOf(Pt a, Pt m, Pt b)
{
    Pt c = b - a;
    double l = norm(c);
    return l > 0 ? std::fabs(cross(c, m - a)) / l : norm(m - a);
}

// Steps of one piece: doubled until every chord lies within sag of the curve.
static int pieceSteps(const ExactCurve &x, const Piece &pc, double sag)
{
    for (int m = pc.steps;; m *= 2) {
        bool fine = true;
        Pt a, b, mid, d;
        evalCurve(x, pc, pc.t0, &a, &d);
        for (int j = 1; j <= m && fine; j++) {
            double t = pc.t0 + (pc.t1 - pc.t0) * j / m, tm = pc.t0 + (pc.t1 - pc.t0) * (j - 0.5) / m;
            evalCurve(x, pc, t, &b, &d);
            evalCurve(x, pc, tm, &mid, &d);
            fine = sagOf(a, mid, b) <= sag;
            a = b;
        }
        if (fine || m >= (1 << 22))
            return m;
    }
}

static void finish(Track *t)
{
    size_t n = t->p.size();
    t->pre.assign(n + 1, 0);
    for (size_t i = 0; i < n; i++)
        t->pre[i + 1] = t->pre[i] + cross(t->p[i], t->p[(i + 1) % n]);
}

// Clockwise tracks run backwards from their first vertex, which stays first.
static void counterClockwise(Track *t)
{
    finish(t);
    if (t->pre.back() >= 0)
        return;
    size_t n = t->p.size();
    auto flip = [n](auto &v) {
        if (!v.empty())
            std::reverse(v.begin() + 1, v.end());
    };
    t->flipped = true;
    flip(t->p);
    flip(t->t);
    flip(t->piece);
    for (size_t &c : t->corners)
        c = (n - c) % n;
    std::sort(t->corners.begin(), t->corners.end());
    finish(t);
}

Track exactTrack(const ExactCurve &x, double sag)
{
    Track t;
    for (size_t k = 0; k < x.pieces.size(); k++) {
        const Piece &pc = x.pieces[k];
        int m = pieceSteps(x, pc, sag);
        t.pieceStart.push_back(t.p.size());
        t.pieceSteps.push_back(m);
        if (x.envelope)
            t.corners.push_back(t.p.size());
        for (int j = 0; j < m; j++) {
            double u = pc.t0 + (pc.t1 - pc.t0) * j / m;
            Pt p, d;
            evalCurve(x, pc, u, &p, &d);
            t.p.push_back(p);
            t.t.push_back(u);
            t.piece.push_back((int)k);
        }
    }
    counterClockwise(&t);
    return t;
}

Track polyTrack(const std::vector<Pt> &posed, const ExactCurve &x)
{
    Track t;
    Pose p = {{x.m[0], x.m[1], x.m[2], x.m[3]}, {x.b[0], x.b[1]}};
    t.p.reserve(posed.size());
    for (Pt q : posed)
        t.p.push_back(unapply(p, q));
    counterClockwise(&t);
    return t;
}

Pt at(const Track &t, Pos p)
{
    Pt a = t.p[p.i], b = t.p[(p.i + 1) % t.p.size()];
    return a + (b - a) * p.f;
}

static bool before(Pos a, Pos b) { return a.i < b.i || (a.i == b.i && a.f <= b.f); }

double twiceArc(const Track &t, Pos a, Pos b, bool full)
{
    size_t n = t.p.size();
    Pt A = at(t, a), B = at(t, b);
    if (!full && a.i == b.i && a.f <= b.f)
        return cross(A, B);
    Pt an = t.p[(a.i + 1) % n], bs = t.p[b.i];
    double s = cross(A, an) + cross(bs, B);
    if (before(a, b) && !(full && a.i == b.i))
        return s + t.pre[b.i] - t.pre[a.i + 1];
    return s + t.pre[n] - t.pre[a.i + 1] + t.pre[b.i];
}

static double toSegment(const Track &t, size_t i, Pt q, double *f)
{
    Pt a = t.p[i], b = t.p[(i + 1) % t.p.size()], d = b - a;
    double l = dot(d, d);
    *f = l > 0 ? std::clamp(dot(q - a, d) / l, 0.0, 1.0) : 0;
    Pt e = q - (a + d * *f);
    return dot(e, e);
}

Pos nearestFrom(const Track &t, Pt q, size_t *hint)
{
    size_t n = t.p.size(), i = *hint % n;
    double f, best = toSegment(t, i, q, &f);
    for (int dir : {1, -1}) {
        for (size_t steps = 0; steps < n; steps++) {
            size_t j = (i + n + dir) % n;
            double g, d = toSegment(t, j, q, &g);
            if (!(d < best))
                break;
            best = d, i = j, f = g;
        }
    }
    *hint = i;
    return {i, f};
}

Pos nearestAll(const Track &t, Pt q)
{
    size_t best = 0;
    double f, d = toSegment(t, 0, q, &f);
    for (size_t i = 1; i < t.p.size(); i++) {
        double g, e = toSegment(t, i, q, &g);
        if (e < d)
            d = e, best = i;
    }
    return nearestFrom(t, q, &best);
}

bool lineCross(const Track &t, Pt c, Pt u, size_t *hint, Pos *out)
{
    size_t n = t.p.size();
    double bestS = HUGE_VAL;
    for (int dir : {1, -1})
        for (size_t k = 0; k < n / 2 + 1; k++) {
            size_t i = dir > 0 ? (*hint + k) % n : (*hint + n - k % n) % n;
            Pt a = t.p[i], b = t.p[(i + 1) % n];
            double ca = cross(u, a - c), cb = cross(u, b - c);
            if ((ca > 0) == (cb > 0) && ca != 0 && cb != 0)
                continue;
            double f = ca == cb ? 0 : ca / (ca - cb);
            double s = std::fabs(dot(a + (b - a) * f - c, u));
            if (s < bestS)
                bestS = s, *out = {i, f};
            break;
        }
    if (bestS == HUGE_VAL)
        return false;
    *hint = out->i;
    return true;
}

Pt inwardAt(const Track &t, Pos p)
{
    size_t n = t.p.size();
    Pt d = t.p[(p.i + 1) % n] - t.p[p.i];
    double l = norm(d);
    return l > 0 ? leftOf(d) * (1 / l) : Pt{0, 0};
}

Pose poseAt(const ChamberCurve &c, double t0)
{
    ExactCurve x = exactCurveAt(c.curve, t0, false);
    return {{x.m[0], x.m[1], x.m[2], x.m[3]}, {x.b[0], x.b[1]}};
}


Foot footFrom(const ExactCurve &x, Pt q, Foot f)
{
    size_t count = x.pieces.size();
    for (int it = 0; it < 12; it++) {
        const Piece &pc = x.pieces[f.piece];
        double w = pc.t1 - pc.t0;
        Pt b, d;
        evalCurve(x, pc, f.u, &b, &d);
        double dd = dot(d, d);
        if (!(dd > 0))
            break;
        double step = std::clamp(dot(b - q, d) / dd, -w / 4, w / 4), u = f.u - step;
        if (u > pc.t1) { // into the next piece, or round the one piece again
            f.piece = (f.piece + 1) % (int)count;
            u = x.pieces[f.piece].t0 + (u - pc.t1);
        } else if (u < pc.t0) {
            f.piece = (f.piece + (int)count - 1) % (int)count;
            u = x.pieces[f.piece].t1 - (pc.t0 - u);
        }
        f.u = u;
        if (std::fabs(step) <= 1e-12 * w)
            break;
    }
    return f;
}

Foot footAll(const ExactCurve &x, const Track &t, Pt q)
{
    size_t n = t.p.size(), stride = std::max<size_t>(1, n / 8192), best = 0;
    double d = HUGE_VAL;
    for (size_t i = 0; i < n; i += stride) {
        Pt e = t.p[i] - q;
        if (dot(e, e) < d)
            d = dot(e, e), best = i;
    }
    return footFrom(x, q, {t.piece[best], t.t[best]});
}

Pos locate(const Track &t, const ExactCurve &x, Foot f, Pt q)
{
    size_t n = t.p.size();
    const Piece &pc = x.pieces[f.piece];
    int m = t.pieceSteps[f.piece];
    double w = (f.u - pc.t0) / (pc.t1 - pc.t0) * m;
    size_t j = (size_t)std::clamp((long long)std::floor(w), 0LL, (long long)m - 1);
    size_t i0 = t.pieceStart[f.piece] + j;
    size_t i = t.flipped ? (2 * n - i0 - 1) % n : i0;
    double g;
    toSegment(t, i, q, &g);
    return {i, g};
}
