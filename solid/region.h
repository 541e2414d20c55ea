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
// The rings of the region; none when the curve encloses no area (open, fewer than
// three distinct points, or flat).
std::vector<Ring> regionOf(const SolidCurve &c);
// Whether the closed curve's outline is other than the curve itself: it crosses or
// touches itself.
bool crossesItself(const SolidCurve &c);
