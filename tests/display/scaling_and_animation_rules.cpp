// The display scale from the user's R, e, z and the client height, the test that
// refuses an animation, and the steps of the rotation angle.
#include <gtest/gtest.h>

#include "display/animation_rules.h"
#include "display/scaling.h"
#include "engine/curve_state.h"

namespace {

// Table-driven checks of the scaling, the animation refusal and the angle steps, all of which work
// on the global cs. For the first two, this helper rebuilds cs from a blank value and enters the
// figure through setFigure; the angle test blanks cs itself. No case can therefore inherit state
// from the one before. The user's values live in r0_d and e_d, the radii used for drawing in r0
// and e.
void user(double r, double e, double z, int n4 = 30, Mode m = modeIn)
{
    cs = CurveState{};
    setFigure(r, e, z, n4, m, 0);
    cs.r0 = cs.e = -1; // stale working radii must be replaced
}

TEST(Scaling, FitsTheHeightOrTakesTheUserValues)
{
    // At height 440 the defaults give 400 / (2 x 20/120 + 2 + 2/3) = 133.3. With e = 50, above 120
    // / 3 = 40, the expected radius matches 400 / (2 + 4 x 50/120) = 109.09, and e keeps its ratio
    // to R: 109.09 x 50/120 = 45.45.
    const struct {
        const char *what;
        double r, e, z;
        bool fit;
        int H;
        double r0, e0, tol;
    } cases[] = {
        {"defaults, height 400", 120, 20, 3, true, 400, 120, 20, 1e-12},
        {"defaults, height 440", 120, 20, 3, true, 440, 400 / 3.0, 400 / 18.0, 1e-12},
        {"e above R / |z|: first formula", 120, 50, 3, true, 440, 109.0909090909, 45.4545454545, 1e-9},
        {"negative z counts by its size", 120, 50, -3, true, 440, 109.0909090909, 45.4545454545, 1e-9},
        // e = R / |z| exactly takes the second formula; here the two differ in the last bit.
        {"e equal to R / |z|", 120, 20, 6, true, 1000, 359.99999999999994, 359.99999999999994 / 6, 0},
        {"height 40: no room", 120, 20, 3, true, 40, 0, 0, 0},
        {"height 0: negative, no lower bound", 120, 20, 3, true, 0, -40 / 3.0, -40 / 18.0, 1e-12},
        {"auto-resize off", 120, 20, 3, false, 440, 120, 20, 0},
        {"auto-resize off keeps the proportion", 1000, 7, 3, false, 99, 1000, 7, 1e-12},
    };
    for (const auto &c : cases) {
        user(c.r, c.e, c.z);
        scaleRadii(c.fit, c.H);
        // A tolerance of 0 asks for bit-exact results; the row with e equal to R / |z| can only
        // tell the two formulas apart that way.
        if (c.tol == 0) {
            EXPECT_EQ(cs.r0, c.r0) << c.what;
            EXPECT_EQ(cs.e, c.e0) << c.what;
        } else {
            EXPECT_NEAR(cs.r0, c.r0, c.tol) << c.what;
            EXPECT_NEAR(cs.e, c.e0, c.tol) << c.what;
        }
        // The user's values must survive, because the next scaling starts from them again.
        EXPECT_EQ(cs.r0_d, c.r) << c.what;
        EXPECT_EQ(cs.e_d, c.e) << c.what;
    }
}

TEST(AnimationRules, RefusedParameterSets)
{
    // Three limits show in the rows. |z| x n4 may reach 500 but not 504; e x |z| may reach R, so
    // 40 x 3 = 120 passes and 41 x 3 = 123 does not; z = 1 passes only in modeIn. The 504 row has
    // e x |z| = 120, so the step count alone refuses it.
    const struct {
        const char *what;
        double r, e, z;
        int n4;
        Mode m;
        int refused;
    } cases[] = {
        {"defaults", 120, 20, 3, 30, modeIn, 0},
        {"500 steps", 120, 20, 5, 100, modeIn, 0},
        {"504 steps, envelope exactly on the limit", 120, 20, 6, 84, modeIn, 1},
        {"-6 x 84 steps", 120, 20, -6, 84, modeIn, 1},
        {"envelope on the limit", 120, 40, 3, 30, modeIn, 0},
        {"no envelope", 120, 41, 3, 30, modeIn, 1},
        {"z 1, mode in", 120, 20, 1, 30, modeIn, 0},
        {"z 1, mode out", 120, 20, 1, 30, modeOut, 1},
        {"z 1, mode all", 120, 20, 1, 30, modeAll, 1},
        {"z -1, mode out", 120, 20, -1, 30, modeOut, 0},
    };
    for (const auto &c : cases) {
        user(c.r, c.e, c.z, c.n4, c.m);
        CurveState before = cs;
        EXPECT_EQ(bstoper(), c.refused) << c.what;
        EXPECT_EQ(cs.n1, before.n1) << c.what; // the test changes nothing
        EXPECT_EQ(cs.ck1, before.ck1) << c.what;
    }
}

TEST(AnimationRules, AngleStepsWrapAt32400)
{
    // Forward, 32399 + 10 = 32409 wraps to 9; backward, -32399 - 10 wraps to -9, and reaching
    // -32400 exactly gives 0. The angle keeps its sign, and t2 is a positive size whose direction
    // comes from the function called.
    const struct {
        int t0, t2;
        void (*step)();
        int after;
    } cases[] = {
        {32399, 10, rotfwd, 9},   {32390, 9, rotfwd, 32399}, {0, 90, rotfwd, 90},
        {-32399, 10, rotback, -9}, {-32399, 1, rotback, 0},  {-32390, 9, rotback, -32399},
        {123, 10, rotzero, 0},
    };
    for (const auto &c : cases) {
        cs = CurveState{};
        cs.t0 = c.t0;
        cs.t2 = c.t2;
        c.step();
        EXPECT_EQ(cs.t0, c.after) << "from " << c.t0 << " by " << c.t2;
        EXPECT_EQ(cs.t2, c.t2);
    }
}

} // namespace
