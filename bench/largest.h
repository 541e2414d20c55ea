// The largest drawing of the program's ranges: z 100, n 100, mode "all", R 10000,
// e 100: 30 000 vertices.
#pragma once
#include "engine/curve_state.h"

inline void largest()
{
    cs = CurveState{};
    setFigure(10000, 100, 100, 100, modeAll, 0);
}
