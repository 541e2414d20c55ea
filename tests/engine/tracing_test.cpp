// Tracers: the vertices they hand to the file and the points they join on a raster.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/curve_state.h"
#include "engine/generators.h"
#include "engine/tracing.h"
#include "export/dxf.h"
#include "platform/gdi.h"
#include "support/capture.h"

namespace {

void defaults(double z = 3, Mode m = modeIn, int t0 = 0)
{
    cs = CurveState{};
    setFigure(120, 20, z, 30, m, t0);
    cs.r0 = 120;
    cs.e = 20;
}

namespace {
struct Vertex {
    std::string xs, ys;
    double x, y;
};
} // namespace

// The polylines of a stretch of file, each as its list of vertices.
std::vector<std::vector<Vertex>> polylines(const std::string &text)
{
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);)
        lines.push_back(l);
    std::vector<std::vector<Vertex>> out;
    bool open = false;
    for (size_t i = 0; i < lines.size(); i++) {
        if (lines[i] == "POLYLINE") {
            out.emplace_back();
            open = true;
        } else if (lines[i] == "VERTEX") {
            if (!open)
                out.emplace_back(), open = true;
            Vertex v;
            while (lines[i] != " 10")
                i++;
            v.xs = lines[i + 1];
            v.ys = lines[i + 3];
            v.x = std::strtod(v.xs.c_str(), nullptr);
            v.y = std::strtod(v.ys.c_str(), nullptr);
            out.back().push_back(v);
        } else if (lines[i] == "SEQEND") {
            open = false;
        }
    }
    return out;
}

std::vector<Vertex> baseCurve()
{
    prerote();
    auto p = polylines(capturedOut([](Out &o) {
        FileSink file = dxfPieces(&o);
        zirk01(nullptr, &file);
    }));
    return p.empty() ? std::vector<Vertex>{} : p[0];
}

std::vector<Vertex> envelope()
{
    prerote();
    auto p = polylines(capturedOut([](Out &o) {
        FileSink file = dxfPieces(&o);
        zirk02(nullptr, &file);
    }));
    return p.empty() ? std::vector<Vertex>{} : p[0];
}

TEST(TraceToFile, BaseCurveLeavesOutStepZero)
{
    defaults();
    auto v = baseCurve();
    ASSERT_EQ(v.size(), 90u);
    EXPECT_NEAR(v[0].x, 139.271, 1e-3);
    EXPECT_NEAR(v[0].y, 12.529, 1e-3);
    // The full turn is 6.2831853, a little short of 2 pi: the last step ends just
    // below the x axis, and the minus sign is kept.
    EXPECT_EQ(v[89].xs, "140.000000");
    EXPECT_EQ(v[89].ys, "-0.000001");
}

TEST(TraceToFile, InnerEnvelopeHasZSegmentsOfNSteps)
{
    defaults();
    auto v = envelope();
    ASSERT_EQ(v.size(), 90u);
    EXPECT_NEAR(v[0].x, 32.883, 1e-3);
    EXPECT_NEAR(v[0].y, 103.683, 1e-3);
}

TEST(TraceToFile, NegativeZGivesTheSameCounts)
{
    for (Mode m : {modeIn, modeOut}) {
        defaults(-3, m);
        EXPECT_EQ(baseCurve().size(), 90u);
        EXPECT_EQ(envelope().size(), 90u);
    }
}

namespace {
struct PassCase {
    Mode mode;
    int ck1, n0;
    size_t polylines;
};
} // namespace

TEST(TraceToFile, EnvelopePassesPerModeRestoreTheSide)
{
    const PassCase cases[] = {{modeIn, 0, 1, 1}, {modeOut, 1, 1, 1}, {modeAll, 1, 2, 2}};
    for (const auto &c : cases) {
        defaults(3, c.mode);
        prerote();
        auto p = polylines(capturedOut([](Out &o) {
        FileSink file = dxfPieces(&o);
        envelopePasses(nullptr, &file);
    }));
        ASSERT_EQ(p.size(), c.polylines) << modeName(c.mode);
        for (const auto &pl : p)
            EXPECT_EQ(pl.size(), 90u) << modeName(c.mode);
        EXPECT_EQ(cs.ck1, c.ck1) << modeName(c.mode);
        EXPECT_EQ(cs.n0, c.n0) << modeName(c.mode);
    }
}

TEST(TraceToFile, AllDrawsTheOuterEnvelopeFirst)
{
    defaults(3, modeAll);
    prerote();
    auto p = polylines(capturedOut([](Out &o) {
        FileSink file = dxfPieces(&o);
        envelopePasses(nullptr, &file);
    }));
    ASSERT_EQ(p.size(), 2u);
    // Segment 0 bulges outward on the outer side (r0 + 2e at its middle) and inward
    // on the inner side (r0 - 2e).
    double outer = std::hypot(p[0][14].x, p[0][14].y), inner = std::hypot(p[1][14].x, p[1][14].y);
    EXPECT_NEAR(outer, 160, 1e-5);
    EXPECT_NEAR(inner, 80, 1e-5);
    // Both envelopes stay where they are in mode "all": the same as mode "out" and
    // an unturned inner pass.
    defaults(3, modeOut);
    auto out = envelope();
    for (size_t i = 0; i < out.size(); i++)
        EXPECT_EQ(p[0][i].xs + p[0][i].ys, out[i].xs + out[i].ys) << i;
}

namespace {
// The calls a whole-figure trace makes, written down in the sink's own context as
// they come: "c" a circle, "o" an envelope polyline and "b" the base curve with
// their vertex counts; "?" a vertex of the wrong colour.
struct Record {
    std::string calls;
    int vertices = 0;
    bool colour = false;
};
} // namespace

void recOpen(void *ctx, bool colour)
{
    Record *r = (Record *)ctx;
    r->calls += colour ? "b" : "o";
    r->vertices = 0;
    r->colour = colour;
}

void recVertex(void *ctx, double, double, bool colour)
{
    Record *r = (Record *)ctx;
    r->vertices++;
    if (colour != r->colour)
        r->calls += "?";
}

void recClose(void *ctx)
{
    Record *r = (Record *)ctx;
    r->calls += std::to_string(r->vertices) + " ";
}

void recCircle(void *ctx, double, double, double) { ((Record *)ctx)->calls += "c "; }

TEST(TraceToFile, WholeFigureReachesTheSinkInFileOrder)
{
    const struct {
        double z, e;
        int n;
        Mode mode;
        const char *calls;
    } cases[] = {
        {3, 20, 30, modeIn, "c c o90 b90 "},
        {3, 20, 30, modeOut, "c c o90 b90 "},
        {3, 20, 30, modeAll, "c c o90 o90 b90 "},
        {-5, 20, 7, modeAll, "c c o35 o35 b35 "},
        {3, 41, 30, modeAll, "b90 "}, // 3 * 41 > 120: no envelope, no circles
    };
    for (const auto &c : cases) {
        cs = CurveState{};
        setFigure(120, c.e, c.z, c.n, c.mode, 0);
        Record r;
        traceFigure({&r, recOpen, recVertex, recClose, recCircle});
        EXPECT_EQ(r.calls, c.calls) << "z " << c.z << " e " << c.e << " mode " << modeName(c.mode);
        EXPECT_EQ(currentMode(), c.mode);
    }
}

// b relative to its centre cb equals a relative to ca turned by deg degrees.
void expectTurned(const std::vector<Vertex> &a, double cax, double cay, const std::vector<Vertex> &b,
                  double cbx, double cby, double deg)
{
    ASSERT_EQ(a.size(), b.size());
    double t = deg * 3.14159265358979 / 180, c = std::cos(t), s = std::sin(t);
    for (size_t i = 0; i < a.size(); i++) {
        double dx = a[i].x - cax, dy = a[i].y - cay;
        EXPECT_NEAR(b[i].x, cbx + c * dx - s * dy, 1e-4) << i;
        EXPECT_NEAR(b[i].y, cby + s * dx + c * dy, 1e-4) << i;
    }
}

TEST(TraceToFile, ModeInTurnsTheEnvelopeAboutThePivot)
{
    defaults(3, modeIn, 0);
    auto still = envelope();
    defaults(3, modeIn, 30);
    auto turned = envelope();
    EXPECT_NEAR(cs.xp, -17.321, 1e-3);
    EXPECT_NEAR(cs.yp, 10.000, 1e-3);
    expectTurned(still, -20, 0, turned, cs.xp, cs.yp, -10);
    // The base curve stays in mode "in".
    defaults(3, modeIn, 0);
    auto b0 = baseCurve();
    defaults(3, modeIn, 30);
    auto b30 = baseCurve();
    for (size_t i = 0; i < b0.size(); i++)
        EXPECT_EQ(b0[i].xs + b0[i].ys, b30[i].xs + b30[i].ys) << i;
}

TEST(TraceToFile, ZMinusOneTurnsTheEnvelopeTheOtherWay)
{
    defaults(-1, modeIn, 0);
    auto still = envelope();
    defaults(-1, modeIn, 40);
    auto turned = envelope();
    expectTurned(still, -20, 0, turned, cs.xp, cs.yp, 40);
}

TEST(TraceToFile, ModeOutTurnsTheBaseCurveAboutThePivot)
{
    defaults(3, modeOut, 0);
    auto still = baseCurve();
    defaults(3, modeOut, 30);
    auto turned = baseCurve();
    EXPECT_NEAR(cs.xp, 17.321, 1e-3);
    EXPECT_NEAR(cs.yp, -10.000, 1e-3);
    expectTurned(still, 20, 0, turned, cs.xp, cs.yp, 15);
    // The outer envelope stays.
    defaults(3, modeOut, 0);
    auto e0 = envelope();
    defaults(3, modeOut, 30);
    auto e30 = envelope();
    for (size_t i = 0; i < e0.size(); i++)
        EXPECT_EQ(e0[i].xs + e0[i].ys, e30[i].xs + e30[i].ys) << i;
}

TEST(TraceToFile, ModeOutWithZOneOnlyShiftsTheBaseCurve)
{
    for (int t0 : {0, 90, -170}) {
        defaults(1, modeOut, t0);
        auto v = baseCurve();
        ASSERT_EQ(v.size(), 30u);
        EXPECT_EQ(v[29].xs, "160.000000") << t0;
        for (int i = 0; i < 30; i++) {
            double a = (6.2831853 / 30) * (i + 1);
            EXPECT_NEAR(v[i].x, 120 * std::cos(a) + 20 * std::cos(a) + 20, 1e-6) << t0;
            EXPECT_NEAR(v[i].y, 120 * std::sin(a) + 20 * std::sin(a), 1e-6) << t0;
        }
    }
}

namespace {
// A black 400 x 300 raster with a white pen, and what a trace drew on it.
struct Raster {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bm = CreateCompatibleBitmap(dc, 400, 300);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ oldBm = SelectObject(dc, bm), oldPen = SelectObject(dc, pen);
    ~Raster()
    {
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBm);
        DeleteObject(pen);
        DeleteObject(bm);
        DeleteDC(dc);
    }
    bool lit(int x, int y) { return GetPixel(dc, x, y) == RGB(255, 255, 255); }
    int count()
    {
        int n = 0;
        for (int y = 0; y < 300; y++)
            for (int x = 0; x < 400; x++)
                n += lit(x, y);
        return n;
    }
};

struct ScreenCase {
    const char *what;
    Mode mode;
    int t0, x01, y01;
    bool base;
    int pts[3][2];
};
} // namespace

TEST(TraceToScreen, FirstPointsLandOnTheTruncatedPixels)
{
    const ScreenCase cases[] = {
        {"base curve, mode in", modeIn, 0, 200, 150, true, {{340, 150}, {339, 137}, {337, 125}}},
        {"inner envelope, mode in", modeIn, 0, 200, 150, false, {{240, 46}, {232, 46}, {226, 46}}},
        // (152.550, -26.235) on a screen centred at (0, 0) before truncation: the
        // curve turned by 15 degrees about the pivot. Moved down by 150 to be seen.
        {"base curve, mode out, t0 30", modeOut, 30, 0, 150, true, {{152, 123}, {152, 123}, {152, 123}}},
    };
    for (const auto &c : cases) {
        defaults(3, c.mode, c.t0);
        cs.x01 = c.x01;
        cs.y01 = c.y01;
        Raster r;
        prerote();
        // Drawing on the screen must not touch the output file.
        std::string file = reachingFile([&] {
            if (c.base)
                zirk01(r.dc, nullptr);
            else
                zirk02(r.dc, nullptr);
        });
        EXPECT_EQ(file, "") << c.what;
        for (const auto &p : c.pts)
            EXPECT_TRUE(r.lit(p[0], p[1])) << c.what << " at " << p[0] << ", " << p[1];
        EXPECT_GT(r.count(), 150) << c.what;
    }
}

TEST(TraceToScreen, BaseCurveClosesOnItsFirstPoint)
{
    defaults();
    cs.x01 = 200;
    cs.y01 = 150;
    Raster r;
    prerote();
    zirk01(r.dc, nullptr);
    // The curve lies between radii 100 and 140 about (200, 150): the centre and the
    // corners stay dark.
    EXPECT_FALSE(r.lit(200, 150));
    EXPECT_FALSE(r.lit(0, 0));
    EXPECT_TRUE(r.lit(340, 150));
    // The last line ends at the first point; the pixel just before it on the way in
    // (from (339, 163)) is drawn.
    EXPECT_TRUE(r.lit(339, 163) || r.lit(340, 162));
}

TEST(TraceToScreen, FractionBelowZeroTruncatesToColumnZero)
{
    // Step 0 lies at x 140.5, which maps to -0.5: column 0, not -1.
    defaults();
    cs.e = 20.5;
    cs.x01 = -141;
    cs.y01 = 0;
    Raster r;
    prerote();
    zirk01(r.dc, nullptr);
    EXPECT_TRUE(r.lit(0, 0));
}

} // namespace
