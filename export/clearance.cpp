#include "export/clearance.h"

#include <clipper.hpp>

#include <cmath>

using namespace ClipperLib;

// The offset works on integers: 2^20 steps to the unit leave a rounding of at most
// 5e-7 per coordinate, exact both ways, and coordinates up to 2^15 stay far
// inside the library's range. The round joins are polygons whose chords stay within
// arcTolerance of the true arc, a tenth of the accuracy promised.
static constexpr double scale = 1048576.0;
static constexpr double arcTolerance = clearanceAccuracy / 10;

static Path toGrid(const std::vector<Pt> &pts)
{
    Path p;
    p.reserve(pts.size());
    for (const Pt &q : pts)
        p.push_back(IntPoint((cInt)std::llround(q.x * scale), (cInt)std::llround(q.y * scale)));
    return p;
}

static std::vector<Pt> fromGrid(const Path &p)
{
    std::vector<Pt> pts;
    pts.reserve(p.size());
    for (const IntPoint &q : p)
        pts.push_back({(double)q.X / scale, (double)q.Y / scale});
    return pts;
}

// The closed curves of one pass's offset; none when nothing is left of it.
static Paths offsetPass(const Curve &c, double d)
{
    ClipperOffset co(2.0, arcTolerance * scale);
    co.AddPath(toGrid(c.pts), jtRound, etClosedPolygon);
    Paths out;
    co.Execute(out, (c.side == 0 ? -d : d) * scale);
    return out;
}

bool applyClearance(Figure *f, double d)
{
    std::vector<Curve> curves;
    for (const Curve &c : f->curves) {
        if (c.pass == 0) {
            curves.push_back(c);
            continue;
        }
        Paths out = offsetPass(c, d);
        if (out.empty())
            return false;
        for (size_t i = 0; i < out.size(); i++)
            curves.push_back({c.side, c.pass, (int)i + 1, fromGrid(out[i]), {}});
    }
    f->curves = std::move(curves);
    return true;
}
