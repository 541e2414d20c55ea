/*
 * Picks the grid's scale from range and tolerance, the coarser winning.
 */
#include "geometry/grid.h"

double gridScale(double largest, double tol, int bits)
{
    double big = std::max(largest, 1.0);
    // Largest 3, bits 40: 38.4 floors to 38.
    int room = (int)std::floor(std::log2(std::ldexp(1.0, bits) / big));
    if (tol > 0)
        room = std::min(room, (int)std::ceil(std::log2(1000 / tol)));
    return std::ldexp(1.0, room);
}
