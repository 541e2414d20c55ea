#include "solid/region.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>

using namespace ClipperLib;

double signedArea(const Ring &r)
{
    // About the first vertex, so that large coordinates lose no digits.
    double a = 0;
    for (size_t i = 1; i + 1 < r.size(); i++)
        a += (r[i].x - r[0].x) * (r[i + 1].y - r[0].y) - (r[i + 1].x - r[0].x) * (r[i].y - r[0].y);
    return a / 2;
}

static Ring distinct(const std::vector<SolidVertex> &pts)
{
    Ring r;
    for (const SolidVertex &p : pts) {
        if (!r.empty() && std::hypot(p.x - r.back().x, p.y - r.back().y) < minStep) {
            r.back().corner = r.back().corner || p.corner;
            continue;
        }
        r.push_back(p);
    }
    while (r.size() > 1 && std::hypot(r[0].x - r.back().x, r[0].y - r.back().y) < minStep) {
        r[0].corner = r[0].corner || r.back().corner;
        r.pop_back();
    }
    return r;
}

// The outline works on integers: the largest coordinate goes to about 2^60, inside
// the library's range, which leaves steps far below any tolerance.
static double gridScale(const Ring &r)
{
    double m = 1;
    for (const SolidVertex &p : r)
        m = std::max({m, std::fabs(p.x), std::fabs(p.y)});
    return std::ldexp(1.0, 60 - std::ilogb(m) - 1);
}

// The outer contours of what the curve encloses with any winding, holes dropped.
static std::vector<Ring> outline(const Ring &r, double *area)
{
    double s = gridScale(r);
    Path p;
    p.reserve(r.size());
    for (const SolidVertex &v : r)
        p.push_back(IntPoint((cInt)std::llround(v.x * s), (cInt)std::llround(v.y * s)));
    Paths out;
    SimplifyPolygon(p, out, pftNonZero);
    std::vector<Ring> rings;
    *area = 0;
    for (const Path &q : out) {
        double a = Area(q) / s / s;
        *area += a;
        if (!Orientation(q))
            continue; // a hole: the region inside the outline fills it
        Ring ring;
        for (const IntPoint &v : q)
            ring.push_back({(double)v.X / s, (double)v.Y / s, false});
        rings.push_back(distinct(ring));
    }
    return rings;
}

std::vector<Ring> regionOf(const SolidCurve &c)
{
    if (!c.closed)
        return {};
    Ring r = distinct(c.pts);
    if (r.size() < 3)
        return {};
    double a = signedArea(r);
    if (a < 0) {
        std::reverse(r.begin(), r.end());
        a = -a;
    }
    double whole = 0;
    std::vector<Ring> rings = outline(r, &whole);
    // One contour that encloses what the curve does: the curve is simple, and keeps
    // its own exact points and corners.
    if (rings.size() == 1 && std::fabs(whole - a) <= 1e-9 * a)
        return a > 0 ? std::vector<Ring>{r} : std::vector<Ring>{};
    std::vector<Ring> kept;
    for (Ring &q : rings)
        if (q.size() >= 3 && signedArea(q) > 0)
            kept.push_back(std::move(q));
    return kept;
}
