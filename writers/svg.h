// SVG writer: the figure as a drawing a laser cutter's software opens at its true
// size, one drawing unit to the millimetre (or to the inch), written to a sink in
// large blocks.
#pragma once
#include "base/sink.h"
#include "geometry/figure.h"

struct SvgStyle {
    bool layers = false; // one group per part (geometry/parts.h) that drawing programs show as a layer
    bool inches = false; // one drawing unit to the inch instead of the millimetre
};

// Returns 0 when every byte reached out, -1 when a write failed or fell short.
int writeSvg(const Sink &out, const Figure &f, SvgStyle style = {});
// The same to hFile.
int writeSvg(const Figure &f, SvgStyle style = {});
