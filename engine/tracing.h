// Tracers: walk the base curve and the envelope passes point by point and hand each
// point to the back buffer (lines) or, with toFile, to the DXF vertex writer.
// prerote must have computed the pivot before a trace.
#pragma once
#include "platform/gdi.h"

// A screen coordinate: truncation toward zero. A value beyond int (a degenerate
// scale: infinite or not-a-number radii) is held at the nearest end instead of
// being undefined; it lies far outside any buffer either way.
int toPixel(double v);

void zirk01(HDC target, bool toFile);
void zirk02(HDC target, bool toFile);
void envelopePasses(HDC target, bool toFile);
