// Tracers: walk the base curve and the envelope passes point by point and hand each
// point to the back buffer (lines) or to a file's sink: the DXF piece writers, or a
// collector that keeps the figure for the exporter's other files.
// prerote must have computed the pivot before a trace.
#pragma once
#include "platform/gdi.h"

// A screen coordinate: truncation toward zero. A value beyond int (a degenerate
// scale: infinite or not-a-number radii) is held at the nearest end instead of
// being undefined; it lies far outside any buffer either way.
int toPixel(double v);

// The base curve's point at arm angle a and the envelope's at p on side s (1 or -1)
// of the pass cs.ck1, as the tracers place them, the motion of t0 included: in cs.x,
// cs.y. baseTurn and envelopeTurn turn the direction in cs.x, cs.y as those motions do.
void basePoint(double a);
void envelopePoint(double p, int s);
void baseTurn();
void envelopeTurn();

// The tracers' steps, with the program's full turn 6.2831853: the arm angle of the
// base curve's step i of n1 (z turns of the arm e in all), the parameter of the
// envelope's step j of n in its segment i (from tip to tip).
double baseStepAngle(int i, int n1);
double envelopeStepParam(int i, int j, int n);
// The sign s of envelope segment i on a side (0 inner, 1 outer), as envelopePoint
// takes it: alternating from one segment to the next, + first on the inner side.
int envelopeSign(int side, int i);

// What a trace to a file hands on: a closed polyline opens (colour: the base
// curve), gets its vertices and closes; a circle comes whole (radius, centre
// without the drawing centre). Every call gets the sink's own context, so that a
// writer or a collector keeps its state there and not in globals.
struct FileSink {
    void *ctx;
    void (*open)(void *ctx, bool colour);
    void (*vertex)(void *ctx, double x, double y, bool colour);
    void (*close)(void *ctx);
    void (*circle)(void *ctx, double r, double x, double y);
};

// With file null the points are joined by lines on target; otherwise each point
// goes to the file's sink and target is never touched.
void zirk01(HDC target, const FileSink *file);
void zirk02(HDC target, const FileSink *file);
void envelopePasses(HDC target, const FileSink *file);

// The whole figure to the sink in the user's units, centred at the origin, in file
// order: when the envelope exists the circle about the pivot, the guide circle and
// the envelope passes; then the base curve. Sets x01 = y01 = 0 and r0, e to the
// user's values and leaves them so (the caller rescales).
void traceFigure(const FileSink &file);
// The vertices traceFigure hands on for the current state.
long long fileVertices();
