// The clearance, checked against distances computed here from the points: every
// vertex of an offset curve lies at the clearance from the original envelope, the
// offset curves keep that distance from the base curve, and a clearance of 0 keeps
// the envelope's area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/curve_state.h"
#include "export/clearance.h"
#include "export/figure.h"

namespace {

Figure figure(double R, double e, double z, int n, Mode m, int t0 = 0)
{
    cs = CurveState{};
    setFigure(R, e, z, n, m, t0);
    Figure f;
    collectFigure(&f);
    return f;
}

double toSegment(Pt p, Pt a, Pt b)
{
    double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
    double t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Distance from p to the closed polyline c.
double toCurve(Pt p, const std::vector<Pt> &c)
{
    double d = INFINITY;
    for (size_t i = 0; i < c.size(); i++)
        d = std::min(d, toSegment(p, c[i], c[(i + 1) % c.size()]));
    return d;
}

double between(const std::vector<Pt> &a, const std::vector<Pt> &b)
{
    double d = INFINITY;
    for (Pt p : a)
        d = std::min(d, toCurve(p, b));
    for (Pt p : b)
        d = std::min(d, toCurve(p, a));
    return d;
}

double area(const std::vector<Pt> &c)
{
    double s = 0;
    for (size_t i = 0; i < c.size(); i++) {
        Pt a = c[i], b = c[(i + 1) % c.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return std::fabs(s) / 2;
}

struct Case {
    const char *what;
    double R, e, z;
    int n;
    Mode m;
    int t0;
    double d;
    size_t every; // check every so many vertices: the large figures are slow by hand
};

const Case cases[] = {
    {"rotor", 120, 20, 3, 100, modeIn, 0, 0.1, 1},
    {"rotor turned", 120, 20, 3, 100, modeIn, 40, 0.5, 1},
    {"housing", 120, 20, 3, 100, modeOut, 0, 0.5, 1},
    {"both", 100, 12, -5, 60, modeAll, 15, 2, 1},
    {"large", 10000, 1000, 4, 100, modeIn, 0, 1.5, 1},
    {"largest", 10000, 100, 100, 100, modeAll, 0, 0.1, 97},
};

TEST(Clearance, EveryVertexAtTheClearanceFromTheEnvelope)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Figure f = figure(c.R, c.e, c.z, c.n, c.m, c.t0);
        Figure g = f;
        ASSERT_TRUE(applyClearance(&g, c.d));
        ASSERT_EQ(g.curves.back().pass, 0);
        EXPECT_TRUE(g.curves.back().pts.data() != f.curves.back().pts.data());
        for (const Curve &k : g.curves) {
            if (k.pass == 0)
                continue;
            const std::vector<Pt> &from = f.curves[k.pass - 1].pts;
            EXPECT_EQ(k.side, f.curves[k.pass - 1].side);
            double worst = 0;
            for (size_t i = 0; i < k.pts.size(); i += c.every)
                worst = std::max(worst, std::fabs(toCurve(k.pts[i], from) - c.d));
            EXPECT_LE(worst, 1e-4) << curveName(k);
        }
    }
}

// How far the true curve strays from the polyline, estimated from the points: a
// vertex lies about four times as far from the chord over its two neighbours. The
// corners where the envelope's segments meet (every n-th vertex) are vertices
// themselves and left out.
double chordError(const std::vector<Pt> &c, size_t n)
{
    double d = 0;
    for (size_t i = 0; i < c.size(); i++)
        if (i % n != n - 1)
            d = std::max(d, toSegment(c[i], c[(i + c.size() - 1) % c.size()], c[(i + 1) % c.size()]));
    return d / 4;
}

// The base curve and the envelope touch; with a clearance the gap is the clearance,
// less what the polylines' chords cut off the true curves.
TEST(Clearance, KeepsItsDistanceFromTheBaseCurve)
{
    for (const Case &c : cases) {
        if (c.every > 1)
            continue;
        SCOPED_TRACE(c.what);
        Figure f = figure(c.R, c.e, c.z, c.n, c.m, c.t0);
        Figure g = f;
        ASSERT_TRUE(applyClearance(&g, c.d));
        for (const Curve &k : g.curves) {
            if (k.pass == 0)
                continue;
            double chord = chordError(f.curves.back().pts, c.n * 1000) + chordError(f.curves[k.pass - 1].pts, c.n);
            double d = between(k.pts, g.curves.back().pts);
            EXPECT_GE(d, c.d - chord) << curveName(k);
            EXPECT_LE(d, c.d + chord) << curveName(k);
        }
    }
}

TEST(Clearance, ZeroKeepsTheArea)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Figure f = figure(c.R, c.e, c.z, c.n, c.m, c.t0);
        Figure g = f;
        ASSERT_TRUE(applyClearance(&g, 0));
        ASSERT_EQ(g.curves.size(), f.curves.size());
        for (size_t i = 0; i + 1 < f.curves.size(); i++) {
            double a = area(f.curves[i].pts);
            EXPECT_NEAR(area(g.curves[i].pts), a, a * 1e-6);
        }
    }
}

TEST(Clearance, NothingLeftIsRefused)
{
    Figure f = figure(120, 20, 3, 30, modeIn);
    Figure g = f;
    EXPECT_FALSE(applyClearance(&g, 100)); // the rotor's inner radius is about 64
    EXPECT_EQ(g.curves.size(), f.curves.size());
    EXPECT_TRUE(g.curves[0].pts.size() == f.curves[0].pts.size());
    // The housing only grows.
    Figure h = figure(120, 20, 3, 30, modeOut);
    EXPECT_TRUE(applyClearance(&h, 1000));
}

} // namespace
