// Tracers: walk the base curve and the envelope passes point by point and hand each
// point to the back buffer (lines) or, with toFile, to the DXF vertex writer.
// prerote must have computed the pivot before a trace.
#pragma once
#include "platform/gdi.h"

void zirk01(HDC target, bool toFile);
void zirk02(HDC target, bool toFile);
void envelopePasses(HDC target, bool toFile);
