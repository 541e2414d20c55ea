/*
 * Decides from the parameters whether the figure may be animated, and steps its angle.
 */
#include "display/animation_rules.h"

#include <cstdlib>

#include "engine/curve_state.h"

int bstoper()
{
    int k = std::abs((int)cs.z);
    // With n 30, z 16 gives 480 and passes; z 17 gives 510 and is refused.
    if (k * cs.n4 > 500)
        return 1;
    if ((k * cs.e_d) / cs.r0_d > 1) // not a number does not refuse
        return 1;
    if (cs.ck1 == 1 && cs.z == 1)
        return 1;
    return 0;
}

void rotfwd()
{
    cs.t0 = cs.t0 + cs.t2;
    if (cs.t0 > 32399)
        cs.t0 = cs.t0 - 32400;
}

void rotback()
{
    cs.t0 = cs.t0 - cs.t2;
    if (cs.t0 <= -32400)
        cs.t0 = cs.t0 + 32400;
}

void rotzero() { cs.t0 = 0; }
