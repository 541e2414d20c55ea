#include "tests/app/figure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/curve_state.h"
#include "tests/app/harness.h"
#include "support/true_curves.h"

namespace {

const uint32_t kGrey = 0xC0C0C0, kBlue = 0x0000FF, kBlack = 0x000000;
// The program's own constant for the full turn, which its tracers step by.
const double kTurn = 6.2831853;

using Pt = TPt;
using Run = std::vector<Pt>; // points joined one to the next

namespace {
// The figure in the plane: y up, the drawing centre at the origin.
struct PlaneFigure {
    std::vector<Run> blue, black;
    std::vector<std::pair<Pt, double>> circles; // centre and radius, black
};
} // namespace

// The points of the figure at the tracers' steps, from the curves' formulas and
// their motion with t0 (tests/support): the base curve in n1 steps of the full
// turn, each lobe of an envelope in n steps between two points on the circle r.
PlaneFigure planeFigure(const UserFigure &u, double r, double e)
{
    const double z = u.z;
    const int k = std::abs((int)z), n1 = k * u.n;
    const bool outer = u.ck1 == 1;
    const TrueFigure tf = {r, e, z, u.t0, !outer ? 0 : u.n0 == 2 ? 2 : 1};
    PlaneFigure f;
    Run base;
    for (int i = 0; i <= n1; i++)
        base.push_back(moveBase(tf, basePointAt(r, e, z, kTurn * i / n1)));
    f.blue.push_back(base);
    if (!((k * e) / r <= 1))
        return f;
    f.circles.push_back({{0, 0}, std::max((r - 3 * e) / 2, 10.0)});
    f.circles.push_back({pivotOf(tf), std::max((r - e) / 2, 10.0)});
    // "in": the inner envelope, centred on the pivot and turned by -t0 / z;
    // "out": the outer one, fixed; "all": both, fixed.
    for (int pass = 0; pass < (u.n0 == 2 ? 2 : 1); pass++)
        for (int i = 0; i < k; i++) { // one run per lobe, between two points on the circle r
            // Outwards (+1) or inwards (-1) from the circle r, whatever the segment.
            const int side = outer && pass == 0 ? +1 : -1;
            Run lobe;
            for (int j = 0; j <= u.n; j++) {
                double p = ((i + (double)j / u.n) / (z + z) + 1 / (z * 4)) * kTurn;
                int s = std::cos(z * p) >= 0 ? side : -side;
                lobe.push_back(moveEnvelope(tf, envelopePointAt(r, e, z, s, p)));
            }
            f.black.push_back(lobe);
        }
    return f;
}

namespace {
// The back buffer with the drawing centre, and screen positions of plane points.
struct Screen {
    int W = 0, H = 0;
    double x01 = 0, y01 = 0;
    std::vector<uint32_t> px;

    uint32_t at(int c, int r) const { return px[(size_t)r * W + c]; }
    bool inside(int c, int r) const { return c >= 0 && r >= 0 && c < W && r < H; }
    // Pixel columns and rows within `tol` of a plane point, by truncation toward
    // zero; false when the point is beyond any sensible screen position.
    bool span(Pt p, double tol, int *c0, int *c1, int *r0, int *r1) const
    {
        double sx = x01 + p.x, sy = y01 - p.y;
        if (!(std::fabs(sx) < 1e7 && std::fabs(sy) < 1e7))
            return false;
        *c0 = (int)(sx - tol), *c1 = (int)(sx + tol), *r0 = (int)(sy - tol), *r1 = (int)(sy + tol);
        return true;
    }
};
} // namespace

// Some pixel near `p` has one of the colours; points off the buffer pass.
bool shows(const Screen &s, Pt p, double tol, bool blackToo)
{
    int c0, c1, r0, r1;
    if (!s.span(p, tol, &c0, &c1, &r0, &r1))
        return true;
    bool anyInside = false;
    for (int r = r0; r <= r1; r++)
        for (int c = c0; c <= c1; c++)
            if (s.inside(c, r)) {
                anyInside = true;
                uint32_t v = s.at(c, r);
                if (v == kBlue || (blackToo && v == kBlack))
                    return true;
            }
    return !anyInside;
}

void mark(const Screen &s, std::vector<bool> &mask, Pt p, double tol)
{
    int c0, c1, r0, r1;
    if (!s.span(p, tol, &c0, &c1, &r0, &r1))
        return;
    for (int r = std::max(r0, 0); r <= std::min(r1, s.H - 1); r++)
        for (int c = std::max(c0, 0); c <= std::min(c1, s.W - 1); c++)
            mask[(size_t)r * s.W + c] = true;
}

// Where a line between two points may put pixels: a band along the chord.
void markChord(const Screen &s, std::vector<bool> &mask, Pt a, Pt b, double tol)
{
    double len = std::hypot(b.x - a.x, b.y - a.y);
    int steps = std::isfinite(len) ? std::min(100000, (int)(len * 4) + 1) : 1;
    for (int i = 0; i <= steps; i++) {
        double t = (double)i / steps;
        mark(s, mask, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, tol);
    }
}

Pt onCircle(const std::pair<Pt, double> &c, double t)
{
    return {c.first.x + c.second * std::cos(t), c.first.y + c.second * std::sin(t)};
}

// A vertex lands on the pixel its position truncates to; the tolerance only absorbs
// the last bits of rounding. The raster's circles and lines may stray a pixel or so
// from the exact shape.
const double kVertexTol = 1e-6, kLineTol = 2, kCircleTol = 3;

namespace {
struct Misses {
    int count = 0;
    std::ostringstream first;
    void add(const char *what, Pt p)
    {
        if (count++ < 3)
            first << " " << what << " (" << p.x << ", " << p.y << ")";
    }
};
} // namespace

void checkCoverage(const Screen &s, const PlaneFigure &f, Misses &m)
{
    // The last point of every run is the first of the next (or of the same closed
    // curve) up to rounding; a line leaves out its end point.
    for (const Run &run : f.blue)
        for (size_t i = 0; i + 1 < run.size(); i++)
            if (!shows(s, run[i], kVertexTol, false))
                m.add("base curve", run[i]);
    for (const Run &run : f.black)
        for (size_t i = 0; i + 1 < run.size(); i++)
            if (!shows(s, run[i], kVertexTol, true))
                m.add("envelope", run[i]);
    for (const auto &c : f.circles)
        for (int i = 0; i < 24; i++)
            if (!shows(s, onCircle(c, kTurn * i / 24), kCircleTol - 1, true))
                m.add("guide circle", onCircle(c, kTurn * i / 24));
}

void checkNothingElse(const Screen &s, const PlaneFigure &f, bool envelope, Misses &m)
{
    std::vector<bool> blue(s.px.size()), black(s.px.size());
    for (const Run &run : f.blue)
        for (size_t i = 0; i + 1 < run.size(); i++)
            markChord(s, blue, run[i], run[i + 1], kLineTol);
    for (const Run &run : f.black)
        for (size_t i = 0; i + 1 < run.size(); i++)
            markChord(s, black, run[i], run[i + 1], kLineTol);
    for (const auto &c : f.circles)
        for (int i = 0; i < 720; i++)
            mark(s, black, onCircle(c, kTurn * i / 720), kCircleTol);
    for (int r = 0; r < s.H; r++)
        for (int c = 0; c < s.W; c++) {
            uint32_t v = s.at(c, r);
            size_t i = (size_t)r * s.W + c;
            Pt where = {c - s.x01, s.y01 - r};
            if (v == kBlue && !blue[i])
                m.add("stray blue", where);
            else if (v == kBlack && !(envelope && black[i]))
                m.add("stray black", where);
            else if (v != kGrey && v != kBlue && v != kBlack)
                m.add("foreign colour", where);
        }
}

} // namespace

UserFigure userFigure(HWND hwnd)
{
    return {cs.r0_d, cs.z, cs.e_d, cs.n4, cs.ck1, cs.n0, cs.t0, menuState(hwnd, 40005) == MFS_CHECKED};
}

void fittedRadii(const UserFigure &u, int H, double *r, double *e)
{
    double ratio = u.R / u.e;
    *r = u.R;
    if (u.fit) {
        int k = std::abs((int)u.z);
        double h = H - 40;
        *r = u.e > u.R / k ? h / (4 / ratio + 2) : h / (2 / ratio + 2 + 2.0 / k);
    }
    *e = *r / ratio;
}

::testing::AssertionResult showsFigure(HWND hwnd)
{
    RECT cr = {0, 0, 0, 0};
    GetClientRect(hwnd, &cr);
    Screen s;
    s.px = backBuffer(&s.W, &s.H);
    const int wantH = cr.bottom > 20 ? cr.bottom - 20 : 0;
    if (s.W != cr.right || s.H != wantH)
        return ::testing::AssertionFailure() << "buffer " << s.W << " x " << s.H << " for a client area of "
                                             << cr.right << " x " << cr.bottom;
    s.x01 = cr.right / 2;
    s.y01 = cr.bottom / 2 - 10;
    const UserFigure u = userFigure(hwnd);
    double r, e;
    fittedRadii(u, cr.bottom, &r, &e);
    const PlaneFigure f = planeFigure(u, r, e);
    Misses m;
    checkCoverage(s, f, m);
    checkNothingElse(s, f, !f.circles.empty(), m);
    if (m.count == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << m.count << " pixels differ from the figure of R " << u.R << " z " << u.z
                                         << " e " << u.e << " n " << u.n << " mode " << u.ck1 << "/" << u.n0
                                         << " t0 " << u.t0 << (u.fit ? " fitted" : " unscaled") << " to "
                                         << cr.right << " x " << cr.bottom << " (radii " << r << ", " << e
                                         << "):" << m.first.str();
}
