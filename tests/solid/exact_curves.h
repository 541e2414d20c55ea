// The figure's true curves from their formulas, traced far finer than any file,
// for the tests of the solids: the base curve traced by the two arms and the
// envelope of each segment, at rotation angle 0, placed as the exporter places
// them for each mode.
#pragma once
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "support/true_curves.h"

namespace exact {

struct P {
    double x, y;
};

struct Design {
    double R, e;
    int z;
    std::string mode; // in, out, all
};

// The arm R turns once while the arm e turns z times; in the modes "out" and
// "all" the figure is moved by e along x, so that the pivot is at the origin.
inline std::vector<P> base(const Design &d, int steps)
{
    std::vector<P> c;
    double shift = d.mode == "in" ? 0 : d.e;
    for (int i = 0; i < steps; i++) {
        TPt p = basePointAt(d.R, d.e, d.z, 2 * M_PI * i / steps);
        c.push_back({p.x + shift, p.y});
    }
    return c;
}

// The envelope, |z| segments with the sign of the root alternating from one to
// the next (starting with + for the inner envelope, - for the outer one): at the
// parameter p the point lies at R + g along the direction 2p and q across it.
inline std::vector<P> envelope(const Design &d, bool outer, int stepsPerSegment)
{
    std::vector<P> c;
    double z = d.z;
    double shift = d.mode == "in" ? -d.e : 0;
    int segs = std::abs(d.z);
    for (int i = 0; i < segs; i++) {
        int s = (i % 2 == 0) == !outer ? 1 : -1;
        for (int j = 0; j < stepsPerSegment; j++) {
            double p = ((i + (double)j / stepsPerSegment) / (2 * z) + 1 / (4 * z)) * 2 * M_PI;
            TPt q = envelopePointAt(d.R, d.e, z, s, p);
            c.push_back({q.x + shift, q.y});
        }
    }
    return c;
}

inline double area(const std::vector<P> &c)
{
    double a = 0;
    for (size_t i = 0; i < c.size(); i++) {
        const P &u = c[i], &v = c[(i + 1) % c.size()];
        a += (u.x - c[0].x) * (v.y - c[0].y) - (v.x - c[0].x) * (u.y - c[0].y);
    }
    return std::fabs(a) / 2;
}

inline double length(const std::vector<P> &c)
{
    double l = 0;
    for (size_t i = 0; i < c.size(); i++)
        l += std::hypot(c[(i + 1) % c.size()].x - c[i].x, c[(i + 1) % c.size()].y - c[i].y);
    return l;
}

// The area inside the outline of a curve that every ray from the origin leaves
// once: half the integral of the farthest crossing's squared distance.
inline double outlineArea(const std::vector<P> &c, int rays)
{
    std::vector<double> far(rays, 0);
    double step = 2 * M_PI / rays;
    for (size_t i = 0; i < c.size(); i++) {
        P u = c[i], v = c[(i + 1) % c.size()];
        double a0 = std::atan2(u.y, u.x), a1 = std::atan2(v.y, v.x);
        if (a1 - a0 > M_PI)
            a1 -= 2 * M_PI;
        if (a0 - a1 > M_PI)
            a1 += 2 * M_PI;
        double lo = std::min(a0, a1), hi = std::max(a0, a1);
        for (long k = (long)std::ceil(lo / step - 0.5); (k + 0.5) * step <= hi; k++) {
            double t = (k + 0.5) * step, dx = std::cos(t), dy = std::sin(t);
            double ex = v.x - u.x, ey = v.y - u.y, den = dx * ey - dy * ex;
            if (den == 0)
                continue;
            double r = (u.x * ey - u.y * ex) / den;
            long slot = ((k % rays) + rays) % rays;
            far[slot] = std::max(far[slot], r);
        }
    }
    double a = 0;
    for (double r : far)
        a += r * r * step / 2;
    return a;
}

// The distance of a point to the closed polyline c.
inline double distance(P p, const std::vector<P> &c)
{
    double best = INFINITY;
    for (size_t i = 0; i < c.size(); i++) {
        P a = c[i], b = c[(i + 1) % c.size()];
        double dx = b.x - a.x, dy = b.y - a.y;
        double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
    return best;
}

// The distance of points to a closed polyline up to a limit, by a grid of cells
// that holds the segments crossing each: the fine traces have 100 000 segments.
struct Near {
    std::vector<P> c;
    double cell, limit;
    std::map<std::pair<long, long>, std::vector<size_t>> cells;

    Near(const std::vector<P> &curve, double lim) : c(curve), cell(std::max(lim, 0.25)), limit(lim)
    {
        for (size_t i = 0; i < c.size(); i++) {
            P a = c[i], b = c[(i + 1) % c.size()];
            for (long x = key(std::min(a.x, b.x)); x <= key(std::max(a.x, b.x)); x++)
                for (long y = key(std::min(a.y, b.y)); y <= key(std::max(a.y, b.y)); y++)
                    cells[{x, y}].push_back(i);
        }
    }
    long key(double v) const { return (long)std::floor(v / cell); }

    // The distance, or the limit when the curve is farther.
    double operator()(P p) const
    {
        double best = limit;
        for (long x = key(p.x - limit); x <= key(p.x + limit); x++)
            for (long y = key(p.y - limit); y <= key(p.y + limit); y++) {
                auto w = cells.find({x, y});
                if (w == cells.end())
                    continue;
                for (size_t i : w->second) {
                    P a = c[i], b = c[(i + 1) % c.size()];
                    double dx = b.x - a.x, dy = b.y - a.y, l = dx * dx + dy * dy;
                    double t = l > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l : 0;
                    t = t < 0 ? 0 : t > 1 ? 1 : t;
                    best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
                }
            }
        return best;
    }
};

} // namespace exact
