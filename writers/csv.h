// CSV writer: the figure's points for a spreadsheet or a CAD script, written to a
// sink in large blocks. A header row, the guide circles (centre and radius), then
// one row per vertex in file order, each row named by its curve (geometry/parts.h),
// the numbers as the DXF writes them.
#pragma once
#include "base/sink.h"
#include "geometry/figure.h"

// Returns 0 when every byte reached out, -1 when a write failed or fell short.
int writeCsv(const Sink &out, const Figure &f);
// The same to hFile.
int writeCsv(const Figure &f);
