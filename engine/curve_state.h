// The one record of every parameter of the figure and the scratch values of the
// drawing. One instance, `cs`, lives for the whole run; every part reads and writes
// its fields directly.
#pragma once

struct CurveState {
    double x, y;   // current point, written by every generator and transform
    double xp, yp; // pivot, written by prerote
    double z;      // arm speed ratio, a whole number in -100..-1 or 1..100
    double r0;     // working R (display-scaled; the user's R while a DXF is written)
    double e;      // working e
    int n0;        // envelope pass count: 1, or 2 for mode "all"
    int n1;        // base-curve steps, |int(z)| * n4
    int n4;        // steps per envelope segment, 1..100
    int x01, y01;  // drawing centre in target coordinates
    int ck1;       // envelope side: 0 inner, 1 outer
    int t0;        // rotation angle, whole degrees, -32399..32399
    int t2;        // rotation step, whole degrees, 1..90
    double r0_d;   // the user's R
    double e_d;    // the user's e
    bool anitest;  // the animation runs
};

extern CurveState cs;

constexpr double r00 = 120.0;
constexpr double e00 = 20.0;
constexpr double pi = 3.14159265; // the program's own constant, not the full-precision value
constexpr int z00 = 3;
constexpr int n00 = 30;

// The envelope modes, in the order of the mode buttons. The record holds a mode as
// the pair (ck1, n0): "in" (0, 1), "out" (1, 1), "all" (1, 2); the second pass of
// "all" runs with (0, 2).
enum Mode { modeIn, modeOut, modeAll };
// "in", "out", "all".
const char *modeName(Mode m);
// The mode of its name; false for any other text.
bool modeOf(const char *name, Mode *m);
// The mode the record holds: n0 = 2 is "all", otherwise ck1 = 1 "out", ck1 = 0 "in".
Mode currentMode();

// Sets the figure: the user's R and e, z, the resolution n with the base curve's
// step count n1 = |int(z)| * n, the mode and the angle t0. Every other field stays;
// a change of one parameter passes the current values for the others.
void setFigure(double R, double e, double z, int n, Mode m, int t0);
// A guide circle's radius from its formula: never below 10 units, so that a
// circle stays visible for the smallest figures.
double guideRadius(double r);
// The envelope exists: (|int(z)| * e) / r0 <= 1; not a number counts as no envelope.
bool envelopeExists(double z, double e, double r0);
