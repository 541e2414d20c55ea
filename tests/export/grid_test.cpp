// The integer grid of the polygon unions, worked out by hand: the largest power of
// two per unit that keeps the largest coordinate within 2^bits (a largest of exactly
// a power of two fills the range), no finer than a thousandth of a tolerance needs,
// and a figure smaller than the unit on the unit's grid.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/grid.h"

TEST(Grid, ScaleByTheLargestCoordinateAndTheTolerance)
{
    struct Case {
        const char *what;
        double largest, tol;
        int bits, log2Scale;
    } cases[] = {
        {"a power of two fills the range", 64, 0, 60, 54},
        {"just below it: the same", 63.9, 0, 60, 54},
        {"just above it: one step coarser", 64.1, 0, 60, 53},
        {"the default figure's 140", 140, 0, 60, 52},
        {"smaller than the unit: the unit's", 0.25, 0, 60, 60},
        {"nothing at all: the unit's", 0, 0, 60, 60},
        {"a thousandth of 0.001: 2^20 > 10^6", 140, 0.001, 60, 20},
        {"the tolerance of 1 unit: 2^10 > 1000", 140, 1, 60, 10},
        {"the range before the tolerance", 1e15, 0.001, 60, 10},
        {"a narrower range", 140, 0, 40, 32},
    };
    for (const Case &c : cases) {
        double s = gridScale(c.largest, c.tol, c.bits);
        EXPECT_EQ(s, std::ldexp(1.0, c.log2Scale)) << c.what;
        if (c.largest >= 1)
            EXPECT_LE(c.largest * s, std::ldexp(1.0, c.bits)) << c.what;
    }
}

TEST(Grid, LargestCoordinateOfPolylines)
{
    struct P {
        double x, y;
    };
    std::vector<P> a = {{1, -2}, {-7.5, 3}}, b = {{0, 9}};
    EXPECT_EQ(largestCoordinate(a), 7.5);
    EXPECT_EQ(largestCoordinate(b, largestCoordinate(a)), 9);
    EXPECT_EQ(largestCoordinate(std::vector<P>{}), 0);
}
