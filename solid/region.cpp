#include "solid/region.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "geometry/grid.h"

using namespace ClipperLib;

double signedArea(const Ring &r)
{
    // About the first vertex, so that large coordinates lose no digits.
    double a = 0;
    for (size_t i = 1; i + 1 < r.size(); i++)
        a += (r[i].x - r[0].x) * (r[i + 1].y - r[0].y) - (r[i + 1].x - r[0].x) * (r[i].y - r[0].y);
    return a / 2;
}

bool thinnerThan(const Ring &r, double w)
{
    double p = 0;
    for (size_t i = 0; i < r.size(); i++)
        p += std::hypot(r[(i + 1) % r.size()].x - r[i].x, r[(i + 1) % r.size()].y - r[i].y);
    return std::fabs(signedArea(r)) <= w * p / 2;
}

Ring mergedWithin(const std::vector<SolidVertex> &pts, double w)
{
    Ring r;
    for (const SolidVertex &p : pts) {
        if (!r.empty() && std::hypot(p.x - r.back().x, p.y - r.back().y) < w) {
            r.back().corner = r.back().corner || p.corner;
            continue;
        }
        r.push_back(p);
    }
    while (r.size() > 1 && std::hypot(r[0].x - r.back().x, r[0].y - r.back().y) < w) {
        r[0].corner = r[0].corner || r.back().corner;
        r.pop_back();
    }
    return r;
}

static Ring distinct(const std::vector<SolidVertex> &pts) { return mergedWithin(pts, minStep); }

namespace {
struct GridHash {
    size_t operator()(const IntPoint &p) const { return std::hash<cInt>()(p.X) * 31 + std::hash<cInt>()(p.Y); }
};
} // namespace
// The curve's vertices by their grid point; a point the curve passes twice has two.
using Where = std::unordered_multimap<IntPoint, size_t, GridHash>;

// Where the outline meets itself it turns from one stretch of the curve to
// another: a point where the curve crosses itself is a corner, be it a new vertex
// or one of the curve's that the outline does not pass as the curve does (from the
// curve's previous vertex to its next one, either way round; a new neighbour lies
// on one of the curve's own segments and agrees with either).
static Ring contour(const Path &q, const Where &at, const Ring &r, double s)
{
    size_t n = r.size(), m = q.size();
    auto fits = [&](size_t k, size_t i) {
        auto range = at.equal_range(q[k % m]);
        if (range.first == range.second)
            return true;
        for (auto w = range.first; w != range.second; ++w)
            if (w->second == i % n)
                return true;
        return false;
    };
    Ring ring;
    for (size_t k = 0; k < m; k++) {
        auto range = at.equal_range(q[k]);
        bool corner = range.first == range.second, flagged = false;
        if (!corner) {
            corner = true;
            for (auto w = range.first; w != range.second; ++w) {
                size_t i = w->second;
                flagged = flagged || r[i].corner;
                if ((fits(k + m - 1, i + n - 1) && fits(k + 1, i + 1)) || (fits(k + m - 1, i + 1) && fits(k + 1, i + n - 1)))
                    corner = false;
            }
        }
        ring.push_back({(double)q[k].X / s, (double)q[k].Y / s, corner || flagged});
    }
    return distinct(ring);
}

// The outer contours of what the curve encloses with any winding, holes dropped.
static std::vector<Ring> outline(const Ring &r, double *area)
{
    double s = gridScale(largestCoordinate(r));
    Path p;
    p.reserve(r.size());
    Where at;
    for (const SolidVertex &v : r) {
        p.push_back(IntPoint((cInt)std::llround(v.x * s), (cInt)std::llround(v.y * s)));
        at.emplace(p.back(), p.size() - 1);
    }
    Paths out;
    SimplifyPolygon(p, out, pftNonZero);
    std::vector<Ring> rings;
    *area = 0;
    for (const Path &q : out) {
        double a = Area(q) / s / s;
        *area += a;
        if (Orientation(q)) // else a hole: the region inside the outline fills it
            rings.push_back(contour(q, at, r, s));
    }
    return rings;
}

// The curve's distinct vertices counterclockwise, their area in *a.
static Ring turnedRing(const SolidCurve &c, double *a)
{
    Ring r = distinct(c.pts);
    *a = signedArea(r);
    if (*a < 0) {
        std::reverse(r.begin(), r.end());
        *a = -*a;
    }
    return r;
}

// One contour that encloses what the curve does: the curve is simple.
static bool simple(const std::vector<Ring> &rings, double whole, double a)
{
    return rings.size() == 1 && std::fabs(whole - a) <= 1e-9 * a;
}

bool crossesItself(const SolidCurve &c)
{
    double a = 0, whole = 0;
    Ring r = turnedRing(c, &a);
    if (r.size() < 3)
        return false;
    std::vector<Ring> rings = outline(r, &whole);
    return !simple(rings, whole, a);
}

std::vector<Ring> regionOf(const SolidCurve &c)
{
    if (!c.closed)
        return {};
    double a = 0;
    Ring r = turnedRing(c, &a);
    if (r.size() < 3)
        return {};
    double whole = 0;
    std::vector<Ring> rings = outline(r, &whole);
    // A simple curve keeps its own exact points and corners.
    if (simple(rings, whole, a))
        return a > 0 ? std::vector<Ring>{r} : std::vector<Ring>{};
    std::vector<Ring> kept;
    for (Ring &q : rings)
        if (q.size() >= 3 && signedArea(q) > 0)
            kept.push_back(std::move(q));
    return kept;
}

bool regionsMeet(const std::vector<Ring> &a, const std::vector<Ring> &b)
{
    double m = 0;
    for (const std::vector<Ring> *rs : {&a, &b})
        for (const Ring &r : *rs)
            m = largestCoordinate(r, m);
    double s = gridScale(m);
    auto paths = [s](const std::vector<Ring> &rs) {
        Paths ps;
        for (const Ring &r : rs) {
            ps.emplace_back();
            for (const SolidVertex &v : r)
                ps.back().push_back(IntPoint((cInt)std::llround(v.x * s), (cInt)std::llround(v.y * s)));
        }
        return ps;
    };
    Paths pa = paths(a), pb = paths(b), common;
    std::set<std::pair<cInt, cInt>> at;
    for (const Path &p : pa)
        for (const IntPoint &q : p)
            at.insert({q.X, q.Y});
    for (const Path &p : pb)
        for (const IntPoint &q : p)
            if (at.count({q.X, q.Y}))
                return true;
    Clipper c;
    c.AddPaths(pa, ptSubject, true);
    c.AddPaths(pb, ptClip, true);
    c.Execute(ctIntersection, common, pftNonZero, pftNonZero);
    return !common.empty();
}
