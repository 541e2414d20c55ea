// The parallel of a chain of arcs on shapes whose parallels are known by hand: a
// square grows by its sides' strips and a quarter circle at each corner, and
// shrinks to the smaller square, also past a chamfer shorter than the distance; a
// circle of four arcs keeps its centre and changes its radius. Either way round.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "geometry/arcs.h"
#include "geometry/figure.h"
#include "geometry/measures.h"

namespace {

Curve chain(std::vector<Pt> pts, double bulge)
{
    Curve c = {0, 1, 1, pts, std::vector<double>(pts.size(), bulge)};
    return c;
}

// The same curve the other way round: the vertices reversed, each arc's bulge
// negated and moved to the vertex it now starts from.
Curve reversed(const Curve &c)
{
    Curve r = c;
    size_t n = c.pts.size();
    for (size_t i = 0; i < n; i++) {
        r.pts[i] = c.pts[(n - i) % n];
        r.bulge[i] = -c.bulge[(2 * n - i - 1) % n];
    }
    return r;
}

TEST(ArcOffset, KnownParallels)
{
    const double q = std::tan(M_PI / 8); // a quarter turn
    const Curve square = chain({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0);
    const Curve chamfered = chain({{0, 0}, {10, 0}, {10, 9.9}, {9.9, 10}, {0, 10}}, 0);
    const Curve circle = chain({{5, 0}, {0, 5}, {-5, 0}, {0, -5}}, q);
    const struct {
        const char *name;
        Curve c;
        double d, area, length;
        double x0, y0, x1, y1;
    } cases[] = {
        {"square out", square, 1, 140 + M_PI, 40 + 2 * M_PI, -1, -1, 11, 11},
        {"square in", square, -1, 64, 32, 1, 1, 9, 9},
        {"chamfer in", chamfered, -1, 64, 32, 1, 1, 9, 9},
        {"circle out", circle, 2, M_PI * 49, 14 * M_PI, -7, -7, 7, 7},
        {"circle in", circle, -2, M_PI * 9, 6 * M_PI, -3, -3, 3, 3},
    };
    for (const auto &k : cases)
        for (bool back : {false, true}) {
            SCOPED_TRACE(testing::Message() << k.name << (back ? ", clockwise" : ""));
            Curve out;
            ASSERT_TRUE(offsetChain(back ? reversed(k.c) : k.c, k.d, &out));
            ASSERT_EQ(out.bulge.size(), out.pts.size());
            Measures m = measureArcs(out);
            EXPECT_NEAR(m.area, k.area, 1e-9);
            EXPECT_NEAR(m.length, k.length, 1e-9);
            EXPECT_NEAR(m.x0, k.x0, 1e-9);
            EXPECT_NEAR(m.y0, k.y0, 1e-9);
            EXPECT_NEAR(m.x1, k.x1, 1e-9);
            EXPECT_NEAR(m.y1, k.y1, 1e-9);
            for (size_t i = 0; i < out.pts.size(); i++) {
                Pt a = out.pts[i], b = out.pts[(i + 1) % out.pts.size()];
                EXPECT_FALSE(a.x == b.x && a.y == b.y) << "a piece of length 0 at " << i;
            }
        }
}

TEST(ArcOffset, NoParallelPastTheMiddle)
{
    const double q = std::tan(M_PI / 8);
    Curve out = chain({{1, 1}}, 0), keep = out;
    EXPECT_FALSE(offsetChain(chain({{5, 0}, {0, 5}, {-5, 0}, {0, -5}}, q), -6, &out));
    EXPECT_FALSE(offsetChain(chain({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0), -6, &out));
    EXPECT_EQ(out.pts.size(), keep.pts.size());
    EXPECT_EQ(out.pts[0].x, 1);
}

// Shapes that do or do not meet themselves by construction: a dumbbell whose neck
// is 1 wide stays simple 0.4 inwards and has its neck's two sides pass each other
// 0.6 inwards, where every corner still offsets on its own; a figure eight of two
// half circles and two crossing lines; a bow tie that touches itself at a vertex;
// two arcs meeting only at their ends; a chain folding straight back.
TEST(ArcOffset, ChainsThatMeetThemselves)
{
    const double half = 1; // tan(pi / 4): half a turn
    const Curve dumbbell = chain({{0, 0}, {4, 0}, {4, 4.5}, {6, 4.5}, {6, 0}, {10, 0}, {10, 10}, {6, 10},
                                  {6, 5.5}, {4, 5.5}, {4, 10}, {0, 10}},
                                 0);
    Curve in4, in6;
    ASSERT_TRUE(offsetChain(dumbbell, -0.4, &in4));
    ASSERT_TRUE(offsetChain(dumbbell, -0.6, &in6));
    Curve eight = {0, 1, 1, {{0, 0}, {0, 2}, {4, 0}, {4, 2}}, {half, 0, -half, 0}};
    Curve lens = {0, 1, 1, {{0, 0}, {4, 0}}, {0.5, 0.5}};
    const struct {
        const char *name;
        Curve c;
        bool meets;
    } cases[] = {
        {"dumbbell", dumbbell, false},
        {"dumbbell 0.4 in", in4, false},
        {"dumbbell 0.6 in", in6, true},
        {"figure eight", eight, true},
        {"bow tie", chain({{0, 0}, {2, 2}, {4, 0}, {4, 4}, {2, 2}, {0, 4}}, 0), true},
        {"lens", lens, false},
        {"folds back", chain({{0, 0}, {4, 0}, {4, 4}, {4, 2}}, 0), true},
    };
    for (const auto &k : cases)
        for (bool back : {false, true}) {
            SCOPED_TRACE(testing::Message() << k.name << (back ? ", reversed" : ""));
            EXPECT_EQ(chainCrosses(back ? reversed(k.c) : k.c, 1e-4), k.meets);
        }
}

} // namespace
