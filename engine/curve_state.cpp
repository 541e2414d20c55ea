/*
 * Holds the shared record and translates between a mode and its (ck1, n0) pair. setFigure leaves
 * the working r0 and e alone, so they must be derived again before drawing.
 */
#include "engine/curve_state.h"

#include <cstdlib>
#include <cstring>

CurveState cs;

static const char *const modeNames[] = {"in", "out", "all"};

const char *modeName(Mode m) { return modeNames[m]; }

bool modeOf(const char *name, Mode *m)
{
    for (int i = modeIn; i <= modeAll; i++)
        if (!std::strcmp(name, modeNames[i])) {
            *m = (Mode)i;
            return true;
        }
    return false;
}

// n0 is tested first, so "all" is recognised whichever side ck1 holds.
Mode currentMode() { return cs.n0 == 2 ? modeAll : cs.ck1 == 1 ? modeOut : modeIn; }

void setFigure(double R, double e, double z, int n, Mode m, int t0)
{
    cs.r0_d = R;
    cs.e_d = e;
    cs.z = z;
    cs.n4 = n;
    cs.n1 = std::abs((int)z) * n;
    cs.ck1 = m == modeIn ? 0 : 1;
    cs.n0 = m == modeAll ? 2 : 1;
    cs.t0 = t0;
}

bool envelopeExists(double z, double e, double r0)
{
    double k = std::abs((int)z);
    return (k * e) / r0 <= 1; // NaN compares false
}

double guideRadius(double r) { return r < 10 ? 10 : r; }
