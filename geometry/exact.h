// The exact curves of the figure: the tracers' formulas without steps, each curve a
// closed chain of smooth pieces with its point and first derivative at any parameter,
// in the user's units and moved as the tracers move it. The base curve is
// R (cos a, sin a) + e (cos za, sin za) over one turn of a, split where it has cusps
// (|z| e = R); an envelope pass is Rote2's curve, one piece per segment.
#pragma once
#include <vector>

#include "geometry/figure.h"

// The one value of pi for the true curves; the tracers keep the program's own
// 3.14159265 (engine/curve_state.h), and so do the motions of t0 here, as the tracers
// turn the figure by it.
constexpr double truePi = 3.14159265358979323846;

struct Piece {
    double t0, t1; // parameter range
    int s;         // an envelope segment's sign (Rote2's s); 0 on the base curve
    int steps;     // this many equal steps sample the piece's shape
};

struct ExactCurve {
    bool envelope;
    bool point; // the rotor of R = e, |z| = 1: the whole envelope is one point
    double R, e, z;
    double c, k;       // an envelope's ((z e) / R)^2 and z e^2 / R
    double m[4], b[2]; // the tracer's rigid motion: rotation (row by row), then shift
    std::vector<Piece> pieces; // in order; the last one joins the first
};

// The base curve of the current state crosses itself (|z| >= 2 and |z| e > R).
bool baseLoops();
// The arm angles in [0, 2 pi), rising, where the base curve's speed vanishes: only
// where |z| e = R to within near R (for z > 0 where za = a + pi, for z < 0 where
// za = a, modulo a turn). None when z = 1.
std::vector<double> baseCusps(double R, double e, double z, double near = 1e-12);
// Steps of an equal sampling that follows the base curve's shape over a width of
// its parameter.
int baseSteps(double z, double width);
// The exact curve behind the figure's curve c (the base curve or an envelope pass),
// for the current state with the user's R and e.
ExactCurve exactCurve(const Curve &c);
// The same posed at the rotation angle t0 in degrees, a fraction allowed; without
// pieces only its motion (for the motion alone, many times over).
ExactCurve exactCurveAt(const Curve &c, double t0, bool pieces = true);
// Point and derivative by the parameter at t of piece p, before the motion.
void evalCurve(const ExactCurve &x, const Piece &p, double t, Pt *at, Pt *d);
// The motion applied to a point, and to a direction.
Pt moved(const ExactCurve &x, Pt p);
Pt turned(const ExactCurve &x, Pt v);
