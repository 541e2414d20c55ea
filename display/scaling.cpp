/*
 * Derives the working radii from the user's values, keeping their ratio.
 */
#include "display/scaling.h"

#include <cstdlib>

#include "engine/curve_state.h"

void scaleRadii(bool fit, int H)
{
    double ratio = cs.r0_d / cs.e_d;
    if (fit) {
        int k = std::abs((int)cs.z);
        // R 120, e 20, z 3, H 460: h is 420, r0 becomes 420 / 3 = 140.
        double h = H - 40; // an integer difference, then converted
        if (cs.e_d > cs.r0_d / k)
            cs.r0 = h / (4 / ratio + 2);
        else
            cs.r0 = h / (2 / ratio + 2 + 2.0 / k);
    } else {
        cs.r0 = cs.r0_d;
    }
    cs.e = cs.r0 / ratio;
}
