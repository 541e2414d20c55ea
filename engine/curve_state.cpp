#include "engine/curve_state.h"

#include <cstdlib>

CurveState cs;

int stepCount(double z, int n4) { return std::abs((int)z) * n4; }

bool envelopeExists(double z, double e, double r0)
{
    double k = std::abs((int)z);
    return (k * e) / r0 <= 1; // NaN compares false
}

double guideRadius(double r) { return r < 10 ? 10 : r; }
