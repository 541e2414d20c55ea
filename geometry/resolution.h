// How closely the traced polylines follow the true curves, and the resolution n
// that brings them within a tolerance.
#pragma once
#include "geometry/figure.h"

// The true curves are a trace with this many times as many steps.
constexpr int fineSteps = 16;

// The largest distance of a point of the fine trace of the current state from the
// polyline of f, the figure traced from the same state; with fine = 2 only the
// middle of each chord is measured (where a chord of a smooth arc strays most).
double deviation(const Figure &f, int fine = fineSteps);
// The smallest n whose polylines lie within tol of the true curves, searched up to
// 100000 steps and maxVertices vertices; 0 when none does. Leaves cs at that n.
int pickSteps(double tol, long long maxVertices);
