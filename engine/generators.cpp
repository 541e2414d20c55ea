/*
 * Generators start a new current point and transforms change it in place, so the order of calls
 * matters. prerote overwrites that point too, and must run again after t0, e or ck1 changes, or
 * the pivot is stale.
 */
#include "engine/generators.h"

#include <cmath>

#include "engine/curve_state.h"

void move1(double a, double b)
{
    cs.x = cs.x + a;
    cs.y = cs.y + b;
}

void rotatez(double t)
{
    double c = std::cos(t), s = std::sin(t);
    double x2 = c * cs.x - s * cs.y;
    double y2 = c * cs.y + s * cs.x;
    // Stored only now, because both sums need the old x.
    cs.x = x2;
    cs.y = y2;
}

void prerote()
{
    cs.x = cs.ck1 != 0 ? cs.e : -cs.e;
    cs.y = 0;
    // With the outer side and z = 1 the angle has no effect: the pivot stays put.
    if (!(cs.ck1 == 1 && cs.z == 1))
        rotatez((-cs.t0) * pi / 180);
    cs.xp = cs.x;
    cs.yp = cs.y;
}

void Rote1(double a)
{
    cs.x = cs.r0 * std::cos(a / cs.z) + cs.e * std::cos(a);
    cs.y = cs.r0 * std::sin(a / cs.z) + cs.e * std::sin(a);
}

void Rote2(double p, int s)
{
    double w = (2 * s) * cs.e;
    double c = std::pow((cs.z * cs.e) / cs.r0, 2.0);
    // Real for every p only while |z| * e / r0 <= 1; callers test this first.
    double f = std::sqrt(1 - std::pow(std::sin(cs.z * p), 2.0) * c);
    double g = std::cos(cs.z * p) * (f * w);
    double k = ((cs.z * cs.e) * cs.e) / cs.r0;
    double q = std::sin((cs.z + cs.z) * p) * k;
    double p2 = p + p;
    cs.x = std::cos(p2) * g + (cs.r0 * std::cos(p2) - std::sin(p2) * q);
    cs.y = std::sin(p2) * g + (std::cos(p2) * q + cs.r0 * std::sin(p2));
}
