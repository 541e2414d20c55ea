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

// One piece traced at equal steps, doubled until every chord lies within sag of
// the curve (measured at its middle), each try's points and middles kept for the
// next: the points (with their parameters) and the chords' middles of the last.
namespace {
struct PieceTrace {
    std::vector<Pt> p, mid;
    std::vector<double> u;
};
} // namespace

static int tracePiece(const ExactCurve &x, const Piece &pc, double sag, PieceTrace *tr)
{
    auto point = [&x, &pc](double u) {
        Pt p, d;
        evalCurve(x, pc, u, &p, &d);
        return p;
    };
    int m = pc.steps;
    tr->p.clear(), tr->u.clear();
    for (int j = 0; j <= m; j++)
        tr->u.push_back(pc.t0 + (pc.t1 - pc.t0) * j / m), tr->p.push_back(point(tr->u.back()));
    for (;; m *= 2) {
        bool fine = true;
        std::vector<double> mu(m);
        tr->mid.resize(m);
        for (int j = 0; j < m; j++) {
            mu[j] = pc.t0 + (pc.t1 - pc.t0) * (2 * j + 1) / (2.0 * m);
            tr->mid[j] = point(mu[j]);
            fine = fine && sagOf(tr->p[j], tr->mid[j], tr->p[j + 1]) <= sag;
        }
        if (fine || m >= (1 << 22))
            return m;
        PieceTrace next;
        for (int j = 0; j < m; j++)
            next.p.insert(next.p.end(), {tr->p[j], tr->mid[j]}), next.u.insert(next.u.end(), {tr->u[j], mu[j]});
        next.p.push_back(tr->p[m]), next.u.push_back(tr->u[m]);
        *tr = std::move(next);
    }
}

// Lists of members by bucket, one after the other: each(i, put) calls put with
// every bucket of member i.
template <class E> static void buckets(size_t count, size_t n, E each, std::vector<size_t> *start, std::vector<size_t> *out)
{
    start->assign(count + 1, 0);
    for (size_t i = 0; i < n; i++)
        each(i, [start](size_t b) { (*start)[b + 1]++; });
    for (size_t b = 0; b < count; b++)
        (*start)[b + 1] += (*start)[b];
    std::vector<size_t> fill(start->begin(), start->end() - 1);
    out->resize(start->back());
    for (size_t i = 0; i < n; i++)
        each(i, [&fill, out, i](size_t b) { (*out)[fill[b]++] = i; });
}

static size_t slot(double v, double origin, double side, size_t count)
{
    double k = std::floor((v - origin) / side);
    return !(k > 0) ? 0 : k >= (double)(count - 1) ? count - 1 : (size_t)k; // NaN: the first
}

// The grid's cells are a few segments long, and no more than four for each
// segment; a strip is about four segments high.
static void index(Track *t)
{
    size_t n = t->p.size();
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL, len = 0;
    t->longest = 0;
    for (size_t i = 0; i < n; i++) {
        Pt a = t->p[i];
        x0 = std::fmin(x0, a.x), x1 = std::fmax(x1, a.x), y0 = std::fmin(y0, a.y), y1 = std::fmax(y1, a.y);
        double l = norm(t->p[(i + 1) % n] - a);
        len += l, t->longest = std::fmax(t->longest, l);
    }
    double h = std::fmax(4 * len / (double)n, std::sqrt((x1 - x0) * (y1 - y0) / (4.0 * (double)n)));
    t->gw = 0;
    if (n < 64 || !(h > 0) || !std::isfinite(h))
        return; // few segments or no extent: looked at one by one
    t->gx = x0, t->gy = y0, t->gh = h;
    t->gw = (size_t)((x1 - x0) / h) + 1, t->gr = (size_t)((y1 - y0) / h) + 1;
    auto seg = [t, n](size_t i, bool x, bool hi) {
        Pt a = t->p[i], b = t->p[(i + 1) % n];
        return x ? (hi ? std::fmax(a.x, b.x) : std::fmin(a.x, b.x)) : (hi ? std::fmax(a.y, b.y) : std::fmin(a.y, b.y));
    };
    auto cells = [&](size_t i, auto put) {
        size_t c0 = slot(seg(i, true, false), x0, h, t->gw), c1 = slot(seg(i, true, true), x0, h, t->gw);
        for (size_t r = slot(seg(i, false, false), y0, h, t->gr); r <= slot(seg(i, false, true), y0, h, t->gr); r++)
            for (size_t c = c0; c <= c1; c++)
                put(r * t->gw + c);
    };
    buckets(t->gw * t->gr, n, cells, &t->cellStart, &t->cellSeg);
    t->strips = std::max<size_t>(1, n / 4);
    t->sh = y1 > y0 ? (y1 - y0) / (double)t->strips : 1;
    auto strips = [&](size_t i, auto put) {
        for (size_t k = slot(seg(i, false, false), y0, t->sh, t->strips); k <= slot(seg(i, false, true), y0, t->sh, t->strips); k++)
            put(k);
    };
    buckets(t->strips, n, strips, &t->stripStart, &t->stripSeg);
}

// The running sums, each chord's with the area between it and the curve where
// that is known.
static void sums(Track *t)
{
    const std::vector<double> &bulge = t->bulge;
    size_t n = t->p.size();
    t->pre.assign(n + 1, 0);
    for (size_t i = 0; i < n; i++)
        t->pre[i + 1] = t->pre[i] + cross(t->p[i], t->p[(i + 1) % n]) + (bulge.empty() ? 0 : bulge[i]);
}

// Clockwise tracks run backwards from their first vertex, which stays first.
static void counterClockwise(Track *t)
{
    sums(t);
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
    // The chord from new vertex i is the old one from vertex n - 1 - i, run back.
    std::reverse(t->bulge.begin(), t->bulge.end());
    for (double &b : t->bulge)
        b = -b;
    for (size_t &c : t->corners)
        c = (n - c) % n;
    std::sort(t->corners.begin(), t->corners.end());
    sums(t);
}

// The area between a chord and the curve is taken as that of the parabola through
// its ends and its middle: 4/3 of the triangle's. The nearest-place lookups are
// made on the files' polylines only, so a trace needs no grid.
Track exactTrack(const ExactCurve &x, double sag)
{
    Track t;
    PieceTrace tr;
    for (size_t k = 0; k < x.pieces.size(); k++) {
        int m = tracePiece(x, x.pieces[k], sag, &tr);
        t.pieceStart.push_back(t.p.size());
        t.pieceSteps.push_back(m);
        if (x.envelope)
            t.corners.push_back(t.p.size());
        for (int j = 0; j < m; j++) {
            t.p.push_back(tr.p[j]);
            t.t.push_back(tr.u[j]);
            t.piece.push_back((int)k);
            Pt a = tr.p[j], c = tr.mid[j], b = tr.p[j + 1];
            t.bulge.push_back(4.0 / 3 * (cross(a, c) + cross(c, b) - cross(a, b)));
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
    index(&t);
    return t;
}

// The vertex after i on a closed polyline of n (the lookups' inner loops, where a
// division for the wrap would cost as much as the distance itself).
static size_t after(size_t i, size_t n) { return i + 1 == n ? 0 : i + 1; }

Pt at(const Track &t, Pos p)
{
    Pt a = t.p[p.i], b = t.p[after(p.i, t.p.size())];
    return a + (b - a) * p.f;
}

static bool before(Pos a, Pos b) { return a.i < b.i || (a.i == b.i && a.f <= b.f); }

// The bulge over the part of chord i from f0 to f1 (the curve taken as a parabola
// over the chord, its parameter as the fraction along it).
static double bulgeOf(const Track &t, size_t i, double f0, double f1)
{
    double w = f1 - f0;
    return t.bulge.empty() ? 0 : t.bulge[i] * w * w * w;
}

double twiceArc(const Track &t, Pos a, Pt A, Pos b, Pt B, bool full)
{
    size_t n = t.p.size();
    if (!full && a.i == b.i && a.f <= b.f)
        return cross(A, B) + bulgeOf(t, a.i, a.f, b.f);
    Pt an = t.p[(a.i + 1) % n], bs = t.p[b.i];
    double s = cross(A, an) + cross(bs, B) + bulgeOf(t, a.i, a.f, 1) + bulgeOf(t, b.i, 0, b.f);
    if (before(a, b) && !(full && a.i == b.i))
        return s + t.pre[b.i] - t.pre[a.i + 1];
    return s + t.pre[n] - t.pre[a.i + 1] + t.pre[b.i];
}

static double toSegment(const Track &t, size_t i, Pt q, double *f)
{
    Pt a = t.p[i], b = t.p[after(i, t.p.size())], d = b - a;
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
            size_t j = dir > 0 ? after(i, n) : (i == 0 ? n - 1 : i - 1);
            double g, d = toSegment(t, j, q, &g);
            if (!(d < best))
                break;
            best = d, i = j, f = g;
        }
    }
    *hint = i;
    return {i, f};
}

// The first segment (by number) of those nearest q, from the grid's cells in rings
// about q's until no cell farther out can hold a nearer one.
static size_t nearestIndexed(const Track &t, Pt q)
{
    long w = (long)t.gw, r = (long)t.gr;
    long cx = (long)slot(q.x, t.gx, t.gh, t.gw), cy = (long)slot(q.y, t.gy, t.gh, t.gr);
    size_t best = 0;
    double d = HUGE_VAL, f;
    auto look = [&](long x, long y) {
        if (x < 0 || x >= w || y < 0 || y >= r)
            return;
        size_t c = (size_t)(y * w + x);
        for (size_t j = t.cellStart[c]; j < t.cellStart[c + 1]; j++) {
            size_t i = t.cellSeg[j];
            double e = toSegment(t, i, q, &f);
            if (e < d || (e == d && i < best))
                d = e, best = i;
        }
    };
    for (long k = 0;; k++) {
        for (long x = std::max(0L, cx - k); x <= std::min(w - 1, cx + k); x++) {
            look(x, cy - k);
            if (k > 0)
                look(x, cy + k);
        }
        for (long y = std::max(0L, cy - k + 1); y <= std::min(r - 1, cy + k - 1); y++) {
            look(cx - k, y);
            if (k > 0)
                look(cx + k, y);
        }
        double reach = HUGE_VAL; // how near q a cell beyond the rings can be
        if (cx - k > 0)
            reach = std::fmin(reach, q.x - (t.gx + (double)(cx - k) * t.gh));
        if (cx + k < w - 1)
            reach = std::fmin(reach, t.gx + (double)(cx + k + 1) * t.gh - q.x);
        if (cy - k > 0)
            reach = std::fmin(reach, q.y - (t.gy + (double)(cy - k) * t.gh));
        if (cy + k < r - 1)
            reach = std::fmin(reach, t.gy + (double)(cy + k + 1) * t.gh - q.y);
        if (reach == HUGE_VAL || (reach > 0 && reach * reach > d * (1 + 1e-9)))
            return best;
    }
}

Pos nearestAll(const Track &t, Pt q)
{
    size_t best = 0;
    if (t.gw > 0) {
        best = nearestIndexed(t, q);
    } else {
        double f, d = toSegment(t, 0, q, &f);
        for (size_t i = 1; i < t.p.size(); i++) {
            double g, e = toSegment(t, i, q, &g);
            if (e < d)
                d = e, best = i;
        }
    }
    return nearestFrom(t, q, &best);
}

bool nearerWithin(const Track &t, Pt q, double r, Pos *p)
{
    double best = r * r, f;
    // A segment whose first end lies farther than the nearest so far plus the
    // longest segment cannot be nearer: skipped before the division.
    double far = (r + t.longest) * (r + t.longest) * (1 + 1e-12);
    bool found = false;
    auto look = [&](size_t i) {
        Pt e = q - t.p[i];
        if (dot(e, e) > far)
            return;
        double d = toSegment(t, i, q, &f);
        if (d < best) {
            best = d, *p = {i, f}, found = true;
            double s = std::sqrt(d) + t.longest;
            far = s * s * (1 + 1e-12);
        }
    };
    if (t.gw == 0) { // no grid, and no longest segment known: each one measured
        for (size_t i = 0; i < t.p.size(); i++)
            if (double d = toSegment(t, i, q, &f); d < best)
                best = d, *p = {i, f}, found = true;
        return found;
    }
    if (!(q.x + r >= t.gx && q.y + r >= t.gy && q.x - r <= t.gx + (double)t.gw * t.gh &&
          q.y - r <= t.gy + (double)t.gr * t.gh))
        return false; // the disc misses the grid, and so every segment
    size_t x0 = slot(q.x - r, t.gx, t.gh, t.gw), x1 = slot(q.x + r, t.gx, t.gh, t.gw);
    for (size_t y = slot(q.y - r, t.gy, t.gh, t.gr); y <= slot(q.y + r, t.gy, t.gh, t.gr); y++)
        for (size_t x = x0; x <= x1; x++)
            for (size_t j = t.cellStart[y * t.gw + x]; j < t.cellStart[y * t.gw + x + 1]; j++)
                look(t.cellSeg[j]);
    return found;
}

// Only the segments whose height range holds q's can cross the ray from q.
bool inside(const Track &t, Pt q)
{
    size_t n = t.p.size();
    bool in = false;
    auto crosses = [&t, q, n](size_t j) {
        Pt a = t.p[j], b = t.p[(j + 1) % n];
        return (a.y > q.y) != (b.y > q.y) && q.x < a.x + (q.y - a.y) / (b.y - a.y) * (b.x - a.x);
    };
    if (t.gw == 0) {
        for (size_t j = 0; j < n; j++)
            in ^= crosses(j);
        return in;
    }
    size_t k = slot(q.y, t.gy, t.sh, t.strips);
    for (size_t j = t.stripStart[k]; j < t.stripStart[k + 1]; j++)
        in ^= crosses(t.stripSeg[j]);
    return in;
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
