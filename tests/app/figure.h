// The figure the running program must show, worked out in the test from the curve
// formulas, the fit rule and the client size; nothing of it comes from the working
// radii, the painter or the tracers of the program.
#pragma once
#include <gtest/gtest.h>

#include "platform/user.h"

// What the user has set: R, z, e, the resolution n, the mode and the angle (the
// angle of the frame last painted) and the auto-resize mark.
struct UserFigure {
    double R, z, e;
    int n;
    int ck1, n0; // mode: 0/1 "in", 1/1 "out", 1/2 "all"
    int t0;
    bool fit;
};
UserFigure userFigure(HWND hwnd);

// The working radii for a client area `H` pixels high: with auto-resize on the
// figure's height (2R + 4e, or 2R + 2e + 2R/|z| when the envelope lies inside)
// fills H - 40; with it off one unit is one pixel.
void fittedRadii(const UserFigure &u, int H, double *r, double *e);

// The back buffer holds that figure for the current client size: the right size,
// a blue pixel at every base-curve point, black (or the blue drawn over it) at every
// envelope point and on both guide circles, nothing but grey, blue and black, and
// nothing drawn away from where the figure goes.
::testing::AssertionResult showsFigure(HWND hwnd);
