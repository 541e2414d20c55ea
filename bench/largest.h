// The largest drawing of the program's ranges: z 100, n 100, mode "all", R 10000,
// e 100: 30 000 vertices.
#pragma once
#include "engine/curve_state.h"

inline void largest()
{
    cs = CurveState{};
    cs.r0_d = 10000;
    cs.e_d = 100;
    cs.z = 100;
    cs.n4 = 100;
    cs.n1 = 10000;
    cs.ck1 = 1;
    cs.n0 = 2;
    cs.t0 = 0;
}
