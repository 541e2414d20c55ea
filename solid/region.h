// The region a closed curve bounds: the curve itself when it is simple, else the
// outline of what it encloses (a base curve that crosses itself: the region inside
// its outline, its inner loops filled). Rings run counter-clockwise, without two
// vertices closer than minStep.
#pragma once
#include <vector>

#include "pipe/curve_list.h"

using Ring = std::vector<SolidVertex>;

// Vertices closer than this are one: the modeller joins points within 1e-7.
constexpr double minStep = 1e-6;

double signedArea(const Ring &r);
// The vertices without those within w of the one kept before them (the last
// against the first too); a corner merged away marks the one kept.
Ring mergedWithin(const std::vector<SolidVertex> &pts, double w);
// The rings of the region; none when the curve encloses no area (open, fewer than
// three distinct points, or flat).
std::vector<Ring> regionOf(const SolidCurve &c);
// Whether the ring encloses no more than a strip w wide along it (its area at most
// w times half its perimeter): what a curve of that tolerance cannot tell from a
// line, such as a rotor shrunk onto a segment at a cusp.
bool thinnerThan(const Ring &r, double w);
// Whether two regions touch or overlap: a common point (a shared vertex, or an
// area in common).
bool regionsMeet(const std::vector<Ring> &a, const std::vector<Ring> &b);
// Whether the closed curve's outline is other than the curve itself: it crosses or
// touches itself.
bool crossesItself(const SolidCurve &c);
