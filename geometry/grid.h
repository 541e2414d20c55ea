// The integer grid that the polygon library (Clipper) works on, one rule for every
// union, outline and overlap test: a power of two per unit, so that a coordinate and
// its grid point differ only in the digits rounded off, as fine as the library's range
// allows (it takes coordinates up to 2^62; the grid keeps them within 2^60) or, given
// a tolerance, as fine as a thousandth of it needs.
#pragma once
#include <algorithm>
#include <cmath>

// The largest coordinate goes to at most 2^gridBits on the grid.
constexpr int gridBits = 60;

// The grid's points per unit for coordinates up to largest (taken as at least 1): the
// largest power of two that keeps them within 2^bits, and, for tol > 0, none finer
// than puts a thousandth of tol between two grid points.
double gridScale(double largest, double tol = 0, int bits = gridBits);

// The largest |x| or |y| of the points of a polyline (any range of points with x and
// y), or of m when that is larger.
template <class Points> double largestCoordinate(const Points &pts, double m = 0)
{
    for (const auto &p : pts)
        m = std::max({m, std::fabs(p.x), std::fabs(p.y)});
    return m;
}
