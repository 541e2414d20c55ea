// SVG writer: the figure as a drawing a laser cutter's software opens at its true
// size, one drawing unit to the millimetre, appended to hFile in large blocks.
#pragma once
#include "export/figure.h"

// Returns 0 when every byte reached hFile, -1 when a write failed or fell short.
int writeSvg(const Figure &f);
