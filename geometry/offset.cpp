#include "geometry/offset.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "geometry/exact.h"
#include "geometry/grid.h"
#include "geometry/loops.h"
#include "base/numfmt.h"
#include "base/progress.h"

// The method: each smooth piece of the exact curve is sampled where needed, every
// sample moved along the exact normal; the corners get round arcs on their open side
// and a path through the corner on the other; one union (by positive winding) then
// cuts off the loops where the parallel curve crosses itself. The cost grows about
// linearly with the vertices.

static const char working[] = "offsetting the curves";

static Pt plus(Pt a, Pt b, double t) { return {a.x + t * b.x, a.y + t * b.y}; }
static double dot(Pt a, Pt b) { return a.x * b.x + a.y * b.y; }
static double cross(Pt a, Pt b) { return a.x * b.y - a.y * b.x; }

// The square of the distance from p to the segment ab.
static double toSegment2(Pt p, Pt a, Pt b)
{
    double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
    double t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0;
    t = std::clamp(t, 0.0, 1.0);
    double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
    return ex * ex + ey * ey;
}

static double length(Pt v) { return std::sqrt(v.x * v.x + v.y * v.y); }

namespace {
struct Sample {
    double t;
    Pt p, n; // point before the motion, unit normal outwards
};

// One curve's offset in the making.
struct Trace {
    const ExactCurve *x;
    const Piece *pc;
    double d;      // the offset, outwards positive
    double orient; // 1 when the curve runs counter-clockwise, else -1
    double eps;    // the chord error allowed
    double still;  // a speed below this counts as none (a cusp)
    std::vector<Pt> at, by; // the current piece: its points and their offsets, unmoved
    std::vector<Pt> raw;    // the parallel curve before the union
    std::vector<Pt> line;   // the curve itself as sampled, moved
    long long samples;      // taken so far, at most offsetMaxSamples
};
} // namespace

// Neighbouring samples keep their normals within this angle, so that the chord error
// measured at the middle is the largest.
static const double cosMax = std::cos(0.25);

// At a cusp the speed vanishes: the normal is the one just inside the piece.
static Sample sample(Trace &tr, double t, int inwards)
{
    // The halving below ends where the samples settle; the bound holds where
    // rounding keeps them from settling.
    if (++tr.samples > offsetMaxSamples)
        throw std::length_error("the tolerance asks for more than 20 million samples of a curve");
    Sample s{t, {}, {}};
    Pt d;
    evalCurve(*tr.x, *tr.pc, t, &s.p, &d);
    if (length(d) <= tr.still) {
        Pt q;
        double w = tr.pc->t1 - tr.pc->t0;
        evalCurve(*tr.x, *tr.pc, t + (inwards ? inwards : t > tr.pc->t0 ? -1 : 1) * 1e-9 * w, &q, &d);
    }
    double l = length(d);
    if (!(l > 0))
        l = 1, d = {1, 0}; // only a curve shrunk to a point
    s.n = {tr.orient * d.y / l, -tr.orient * d.x / l};
    return s;
}

static Pt off(const Trace &tr, const Sample &s) { return plus(s.p, s.n, tr.d); }

static void put(Trace *tr, Pt p) { tr->raw.push_back(moved(*tr->x, p)); }

static void keep(Trace *tr, const Sample &s)
{
    tr->at.push_back(s.p);
    tr->by.push_back(off(*tr, s));
}

// Where the curve bends more sharply than the offset (radius of curvature below
// |d| on the offset's side) the parallel curve runs backwards, and none of it lies
// at d from the curve: such a run is left out, its two ends joined straight, so that
// only the loops between distant parts of the curve remain for the union.
static void flush(Trace *tr)
{
    size_t n = tr->by.size();
    auto back = [&](size_t k) {
        Pt a = tr->at[k], b = tr->at[k + 1], u = tr->by[k], v = tr->by[k + 1];
        return dot({v.x - u.x, v.y - u.y}, {b.x - a.x, b.y - a.y}) < 0;
    };
    // The ends of a run that runs backwards are kept, as the ends of the piece, unless
    // the run ends the piece: a corner's arc or path takes over from there.
    for (size_t k = 0; k < n; k++) {
        bool before = k > 0 && back(k - 1), after = k + 1 < n && back(k);
        if (n <= 2 || (k == 0 ? !after : k + 1 == n ? !before : !(before && after)))
            put(tr, tr->by[k]);
        tr->line.push_back(moved(*tr->x, tr->at[k]));
    }
    tr->at.clear();
    tr->by.clear();
}
// How far the parallel curve between a and b (middle m) strays from its chord: the
// middle's distance, or for a curve that bends both ways a quarter of the chord times
// the sine of the angle between it and the tangent at either end, whichever is more
// (for a circular arc the two agree).
static double stray(const Trace &tr, const Sample &a, const Sample &m, const Sample &b)
{
    Pt oa = off(tr, a), ob = off(tr, b), om = off(tr, m);
    Pt c = {ob.x - oa.x, ob.y - oa.y};
    double l = length(c);
    double s = std::max(std::fabs(dot(c, a.n)), std::fabs(dot(c, b.n))); // |c| |sin|: n is across the tangent
    return std::max(std::sqrt(toSegment2(om, oa, ob)), s / 4 * (l > 0 ? 1 : 0));
}

// Halves the interval until the parallel curve strays within twice the allowed error
// of the chord: then the two half chords, which are written, stray about a quarter of
// that.
static void refine(Trace *tr, const Sample &a, const Sample &b, int depth)
{
    Sample m = sample(*tr, 0.5 * (a.t + b.t), 0);
    Pt oa = off(*tr, a), ob = off(*tr, b), om = off(*tr, m);
    // Both the curve and its parallel (which bends faster where the curve's radius
    // nears |d|) turn little over the interval.
    Pt u = {om.x - oa.x, om.y - oa.y}, v = {ob.x - om.x, ob.y - om.y};
    bool smooth = dot(a.n, m.n) >= cosMax && dot(m.n, b.n) >= cosMax && dot(u, v) >= cosMax * length(u) * length(v);
    if (depth >= 50 || (smooth && stray(*tr, a, m, b) <= 2 * tr->eps)) {
        keep(tr, a);
        keep(tr, m);
        return;
    }
    refine(tr, a, m, depth + 1);
    refine(tr, m, b, depth + 1);
}

// The piece from its first sample to its last, both included; returns the last.
static Sample piece(Trace *tr, double share, double done)
{
    const Piece &p = *tr->pc;
    int m = p.steps;
    Sample a = sample(*tr, p.t0, 1);
    for (int j = 1; j <= m; j++) {
        Sample b = j == m ? sample(*tr, p.t1, -1) : sample(*tr, p.t0 + (p.t1 - p.t0) * j / m, 0);
        refine(tr, a, b, 0);
        a = b;
        if (j % 8 == 0)
            report(working, done + share * j / m);
    }
    keep(tr, a);
    flush(tr);
    return a;
}

// How the curve turns from piece a into piece b at their common point, whose normals
// are n1 and n2: the angle between them, and at a cusp (half a turn) its sense from
// the tangents a little way off, where the curve has bent away from the cusp. A
// curve that runs back along itself (an envelope shrunk to a line) is gone round.
static double turning(const Trace &tr, const Piece &a, const Piece &b, Pt n1, Pt n2)
{
    double turn = std::atan2(cross(n1, n2), dot(n1, n2));
    if (dot(n1, n2) > -0.999999)
        return turn;
    Pt p, d1, d2;
    evalCurve(*tr.x, a, a.t1 - 1e-4 * (a.t1 - a.t0), &p, &d1);
    evalCurve(*tr.x, b, b.t0 + 1e-4 * (b.t1 - b.t0), &p, &d2);
    double sense = cross(d1, d2);
    if (std::fabs(sense) <= 1e-9 * length(d1) * length(d2))
        sense = tr.orient * tr.d;
    return sense < 0 ? -std::fabs(turn) : std::fabs(turn);
}

// Between the normal n1 at the end of one piece and n2 at the start of the next, at
// the corner c, turning by turn: a round arc where the parallel curves part, else a
// path through the corner, which the union removes with the loop it closes.
static void join(Trace *tr, Pt c, Pt n1, double turn)
{
    if (tr->d == 0 || std::fabs(turn) < 1e-12)
        return;
    if (turn * tr->orient * tr->d < 0) {
        put(tr, c);
        return;
    }
    double r = std::fabs(tr->d);
    double step = 2 * std::acos(std::max(-1.0, 1 - tr->eps / r));
    int m = (int)std::ceil(std::fabs(turn) / std::max(step, 1e-9));
    for (int j = 1; j < m; j++) {
        double a = turn * j / m, ca = std::cos(a), sa = std::sin(a);
        Pt v = {ca * n1.x - sa * n1.y, sa * n1.x + ca * n1.y};
        put(tr, plus(c, v, tr->d));
    }
}

// The parallel of a single point: a circle of radius d about it (round, as every
// join), or nothing for d <= 0.
static void pointOffset(Trace *tr)
{
    Pt c, d;
    evalCurve(*tr->x, tr->x->pieces[0], tr->x->pieces[0].t0, &c, &d);
    tr->line.push_back(moved(*tr->x, c));
    if (tr->d <= 0)
        return;
    put(tr, plus(c, {1, 0}, tr->d));
    join(tr, c, {1, 0}, 2 * M_PI * tr->orient);
}

// The sense of the curve from a few points of each piece.
static double orientation(const ExactCurve &x)
{
    double a = 0;
    Pt first{}, last{};
    bool any = false;
    for (const Piece &p : x.pieces)
        for (int j = 0; j < p.steps; j++) {
            Pt q, d;
            evalCurve(x, p, p.t0 + (p.t1 - p.t0) * j / p.steps, &q, &d);
            if (any)
                a += cross(last, q);
            else
                first = q, any = true;
            last = q;
        }
    a += cross(last, first);
    return a >= 0 ? 1 : -1;
}

// The parallel curve of one curve at d before the union (raw), and the curve as
// sampled (line); orient is the sense of the curve.
static void rawOffset(const ExactCurve &x, double d, double orient, double eps, double done, double share,
                      std::vector<Pt> *raw, std::vector<Pt> *line)
{
    Trace tr{&x, nullptr, d, orient, eps, 1e-10 * (x.R + std::fabs(x.z) * x.e), {}, {}, {}, {}, 0};
    if (x.point) {
        pointOffset(&tr);
        *raw = std::move(tr.raw);
        *line = std::move(tr.line);
        return;
    }
    Sample first{}, last{};
    size_t k = x.pieces.size();
    for (size_t i = 0; i < k; i++) {
        tr.pc = &x.pieces[i];
        Sample a = sample(tr, tr.pc->t0, 1);
        if (i == 0)
            first = a;
        else
            join(&tr, a.p, last.n, turning(tr, x.pieces[i - 1], x.pieces[i], last.n, a.n));
        last = piece(&tr, share / k, done + share * i / k);
    }
    join(&tr, first.p, last.n, turning(tr, x.pieces[k - 1], x.pieces[0], last.n, first.n));
    *raw = std::move(tr.raw);
    *line = std::move(tr.line);
}

// What the files write of v, as a whole number of millionths: two coordinates with
// the same key are written the same (-0.000000 reads as 0.000000).
static long long written(double v)
{
    char t[fixedMax];
    char *end = fixed6(t, v);
    long long k = 0;
    bool neg = t[0] == '-';
    for (char *p = t + neg; p < end; p++)
        if (*p != '.')
            k = k * 10 + (*p - '0');
    return neg ? -k : k;
}

// Drops every vertex that the file would write as the one before it, the last
// against the first too.
static std::vector<Pt> clean(const std::vector<Pt> &pts)
{
    std::vector<Pt> out;
    out.reserve(pts.size());
    long long kx = 0, ky = 0, fx = 0, fy = 0;
    for (const Pt &p : pts) {
        long long x = written(p.x), y = written(p.y);
        if (out.empty())
            fx = x, fy = y;
        else if (x == kx && y == ky)
            continue;
        out.push_back(p);
        kx = x, ky = y;
    }
    while (out.size() > 1 && written(out.back().x) == fx && written(out.back().y) == fy)
        out.pop_back();
    return out;
}

static double area(const std::vector<Pt> &c)
{
    double s = 0;
    for (size_t i = 0; i < c.size(); i++)
        s += cross(c[i], c[(i + 1) % c.size()]);
    return s / 2;
}

// The closed curves left of the raw parallel curves: where they wind round
// positively, as the curve itself does (its sense is orient).
static std::vector<std::vector<Pt>> untangle(const std::vector<std::vector<Pt>> &raws, double orient, double tol)
{
    using namespace ClipperLib;
    double big = 0;
    for (const std::vector<Pt> &raw : raws)
        big = largestCoordinate(raw, big);
    double scale = gridScale(big, tol);
    Clipper c;
    for (const std::vector<Pt> &raw : raws) {
        Path p;
        p.reserve(raw.size());
        for (const Pt &q : raw)
            p.push_back(IntPoint((cInt)std::llround(q.x * scale), (cInt)std::llround(q.y * scale)));
        c.AddPath(p, ptSubject, true);
    }
    Paths out;
    PolyFillType fill = orient > 0 ? pftPositive : pftNegative;
    c.Execute(ctUnion, out, fill, fill);
    std::vector<std::vector<Pt>> parts;
    for (const Path &o : out) {
        std::vector<Pt> pts;
        pts.reserve(o.size());
        for (const IntPoint &q : o)
            pts.push_back({(double)q.X / scale, (double)q.Y / scale});
        pts = clean(pts);
        // A sliver below the tolerance's square is rounding, not a part.
        if (pts.size() >= 3 && std::fabs(area(pts)) > tol * tol)
            parts.push_back(std::move(pts));
    }
    std::stable_sort(parts.begin(), parts.end(), [](const std::vector<Pt> &a, const std::vector<Pt> &b) {
        return std::fabs(area(a)) > std::fabs(area(b));
    });
    return parts;
}

// How often the closed polyline c winds round p.
static int winding(const std::vector<Pt> &c, Pt p)
{
    int w = 0;
    for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
        Pt a = c[j], b = c[i];
        double side = cross({b.x - a.x, b.y - a.y}, {p.x - a.x, p.y - a.y});
        if (a.y <= p.y && b.y > p.y && side > 0)
            w++;
        else if (a.y > p.y && b.y <= p.y && side < 0)
            w--;
    }
    return w;
}

static double distance(const std::vector<Pt> &c, Pt p)
{
    double d = INFINITY;
    for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++)
        d = std::min(d, toSegment2(p, c[j], c[i]));
    return std::sqrt(d);
}

// A closed curve the union leaves is part of the parallel curve when its points lie
// at |d| from the curve and on the side of d: where the whole curve bends more
// sharply than the offset the union can leave pieces nearer than that, or on the
// other side. A few points of each decide.
static bool genuine(const std::vector<Pt> &part, const std::vector<std::vector<Pt>> &lines, double orient, double d,
                    double tol)
{
    for (int k = 0; k < 8; k++) {
        Pt p = part[part.size() * k / 8];
        int w = 0;
        double near = INFINITY;
        for (const std::vector<Pt> &line : lines)
            w += winding(line, p), near = std::min(near, distance(line, p));
        if ((w * orient > 0) != (d < 0) || near < std::fabs(d) - 4 * tol)
            return false;
    }
    return true;
}

// The raw parallel curves of one curve and the curve as sampled: of a self-crossing
// base curve those of the boundary of the region it winds round.
static void rawOffsets(const ExactCurve &x, double d, double eps, double done, double share,
                       std::vector<std::vector<Pt>> *raws, std::vector<std::vector<Pt>> *lines)
{
    double orient = orientation(x);
    std::vector<ExactCurve> chains;
    if (!x.envelope && d != 0 && baseLoops())
        chains = baseBoundary(x);
    else
        chains.push_back(x);
    for (size_t k = 0; k < chains.size(); k++) {
        raws->emplace_back();
        lines->emplace_back();
        rawOffset(chains[k], d, orient, eps, done + share * k / chains.size(), share / chains.size(), &raws->back(),
                  &lines->back());
    }
}

bool offsetFigure(Figure *f, double baseOffset, double clearance, double tol)
{
    // The halves of an accepted chord lie within about eps / 4 of the curve; the rest
    // of the tolerance is for the six decimals and the vertices that they merge.
    double eps = 0.5 * tol;
    std::vector<Curve> curves;
    size_t count = f->curves.size();
    for (size_t i = 0; i < count; i++) {
        const Curve &c = f->curves[i];
        ExactCurve x = exactCurve(c);
        double d = c.pass == 0 ? baseOffset : c.side == 0 ? baseOffset - clearance : baseOffset + clearance;
        std::vector<std::vector<Pt>> raws, lines, parts;
        rawOffsets(x, d, eps, (double)i / count, 1.0 / count, &raws, &lines);
        if (c.pass == 0 && d == 0) { // the base curve itself, loops and all
            parts.push_back(clean(raws[0]));
        } else {
            double orient = orientation(x);
            for (std::vector<Pt> &p : untangle(raws, orient, tol))
                if (d == 0 || genuine(p, lines, orient, d, tol))
                    parts.push_back(std::move(p));
        }
        if (parts.empty() || parts[0].size() < 3)
            return false;
        for (size_t k = 0; k < parts.size(); k++)
            curves.push_back({c.side, c.pass, (int)k + 1, std::move(parts[k]), {}});
    }
    f->curves = std::move(curves);
    return true;
}
