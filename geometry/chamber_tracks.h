// The pieces the chambers are computed with: closed polylines in their body's frame
// with their running area sums, places on them, the nearest place to a point found
// by walking from the last one, the rigid motion of a curve at any angle.
#pragma once
#include <cstddef>
#include <vector>

#include "geometry/chambers.h"

// A place on a track: the point at f along the segment from vertex i to the next.
struct Pos {
    size_t i;
    double f;
};

// A rigid motion: rotation (row by row), then shift.
struct Pose {
    double m[4], b[2];
};

// The exact curve x traced so that no chord strays more than sag from it, the
// corners of an envelope as vertices; counter-clockwise.
Track exactTrack(const ExactCurve &x, double sag);
// A polyline of the file (posed by x's motion) in x's body frame, counter-clockwise.
Track polyTrack(const std::vector<Pt> &posed, const ExactCurve &x);

Pt at(const Track &t, Pos p);
// Twice the area swept from the origin along the track from a forward to b (the
// whole loop when full and the two are the same place), the ends at the points A and
// B (on the track, or on the curve it traces, on the segments of a and b).
double twiceArc(const Track &t, Pos a, Pt A, Pos b, Pt B, bool full);
// The place of t nearest to q, walking from the segment *hint (which it updates).
Pos nearestFrom(const Track &t, Pt q, size_t *hint);
// The same searched over every segment.
Pos nearestAll(const Track &t, Pt q);
// Whether a segment of t comes nearer q than r; if so, the place on the nearest of
// them (in p). Only the grid's cells within r of q are looked at.
bool nearerWithin(const Track &t, Pt q, double r, Pos *p);
// Whether q lies inside the closed track (crossing number).
bool inside(const Track &t, Pt q);
// Where the line through c along u crosses t nearest to c, searched outwards from
// the segment *hint (updated); false when it does not within half the track.
bool lineCross(const Track &t, Pt c, Pt u, size_t *hint, Pos *out);
// The track's left normal (unit) at a place: inwards, the track being counter-clockwise.
Pt inwardAt(const Track &t, Pos p);

// A place on an exact curve: its piece and parameter.
struct Foot {
    int piece;
    double u;
};
// The foot of the perpendicular from q (body frame) on the exact curve x, by
// Newton's steps from f, across the pieces.
Foot footFrom(const ExactCurve &x, Pt q, Foot f);
// The same from the nearest of some vertices of t, x's trace.
Foot footAll(const ExactCurve &x, const Track &t, Pt q);
// The segment of t, x's trace, that holds the foot f, and the place on it nearest q.
Pos locate(const Track &t, const ExactCurve &x, Foot f, Pt q);

Pose poseAt(const ChamberCurve &c, double t0);

inline Pt turn(const Pose &p, Pt v) { return {p.m[0] * v.x + p.m[1] * v.y, p.m[2] * v.x + p.m[3] * v.y}; }
inline Pt unturn(const Pose &p, Pt v) { return {p.m[0] * v.x + p.m[2] * v.y, p.m[1] * v.x + p.m[3] * v.y}; }
inline Pt apply(const Pose &p, Pt q)
{
    return {p.m[0] * q.x + p.m[1] * q.y + p.b[0], p.m[2] * q.x + p.m[3] * q.y + p.b[1]};
}
inline Pt unapply(const Pose &p, Pt w) { return unturn(p, {w.x - p.b[0], w.y - p.b[1]}); }

// The two curves' motions at one angle.
struct Posed {
    Pose env, other;
};
Posed posesAt(const ChamberSet &s, double t0);

// Where a walk through the angles last found each corner's places: on the other
// curve's polyline, on the envelope's parallel, on the other exact curve.
struct SealHints {
    std::vector<size_t> other, env;
    std::vector<Foot> foot;
};
// A seal's ends on the outer and on the inner curve, as places and points (fixed frame).
struct Seal {
    Pos o, i;
    Pt O, I;
};
// The places of every corner found by searching the whole curves.
SealHints startHints(const ChamberSet &s, const Posed &p);
Seal sealAt(const ChamberSet &s, const Posed &p, size_t k, SealHints *h);
// The area of the chamber from seal a to the next seal b.
double chamberArea(const ChamberSet &s, const Posed &p, const Seal &a, const Seal &b);

// How the set's picture repeats from the angle t0, checked within tol.
Repeat pictureRepeat(const ChamberSet &s, double t0, double tol);
