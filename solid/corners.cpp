#include "solid/corners.h"

#include <algorithm>
#include <cmath>

// A turn this sharp is a corner whatever its neighbours do: a smooth wall laid
// through it would swing wide of the polyline.
static constexpr double sharp = 1.0; // radians, about 57 degrees
// A turn this many times its neighbours' is a jump, not the curve's own bending;
// below floor it is too small to matter either way.
static constexpr double ratio = 4.0;
static constexpr double floor_ = 0.02;

static double turn(const SolidVertex &a, const SolidVertex &b, const SolidVertex &c)
{
    double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
    return std::fabs(std::atan2(ux * vy - uy * vx, ux * vx + uy * vy));
}

void markCorners(Ring *r)
{
    size_t n = r->size();
    if (n < 3)
        return;
    std::vector<double> t(n);
    for (size_t i = 0; i < n; i++)
        t[i] = turn((*r)[(i + n - 1) % n], (*r)[i], (*r)[(i + 1) % n]);
    for (size_t i = 0; i < n; i++) {
        double around = 0;
        for (size_t k : {n - 2, n - 1, size_t(1), size_t(2)})
            if (k % n)
                around = std::max(around, t[(i + k) % n]);
        if (t[i] >= sharp || (t[i] > floor_ && t[i] > ratio * around))
            (*r)[i].corner = true;
    }
}
