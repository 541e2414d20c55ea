// The derived step count and the envelope test.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/curve_state.h"

namespace {

TEST(CurveState, StepCountUsesTheWholePartOfZ)
{
    const struct { double z; int n4, n1; } cases[] = {
        {3, 30, 90}, {-3, 30, 90}, {1, 1, 1}, {-1, 100, 100}, {100, 100, 10000}, {-100, 100, 10000},
    };
    for (const auto &c : cases)
        EXPECT_EQ(stepCount(c.z, c.n4), c.n1) << "z " << c.z << " n " << c.n4;
}

TEST(CurveState, EnvelopeExistsUpToTheLimit)
{
    const struct { double z, e, r0; bool exists; } cases[] = {
        {3, 20, 120, true},
        {3, 40, 120, true},  // exactly on the limit
        {-3, 40, 120, true},
        {4, 40, 120, false}, // 160 > 120
        {-4, 40, 120, false},
        {3, 50, 120, false},
        {1, 10000, 10000, true},
        {100, 100, 10000, true},
        {3, NAN, 120, false}, // not a number counts as no envelope
        {3, 20, NAN, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(envelopeExists(c.z, c.e, c.r0), c.exists) << "z " << c.z << " e " << c.e << " r0 " << c.r0;
}

} // namespace
