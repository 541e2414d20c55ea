// The chambers' figures as JSON, and as files: a CSV table and an SVG plot of the
// chamber areas (volumes with a thickness) against the angle over one cycle.
#pragma once
#include <string>

#include "base/sink.h"
#include "geometry/chambers.h"

// The keys "chambers", "fit" and "checks", each after ",\n" as --info adds them
// before its closing brace; floor the smallest area that counts as a chamber (a
// smaller one has no compression ratio, null).
std::string chambersJson(const DesignFigures &d, double floor);

struct ChamberPlot {
    double step;      // degrees between rows (points)
    bool inches;      // the labels' unit
};
// The table: "angle" and one column per chamber ("inner 1", ...), one row per step
// to the end of the cycle, to out; 0 when every byte arrived, else -1.
int writeChamberCsv(const Sink &out, const ChamberSetup &s, ChamberPlot p);
// The plot: one line per chamber, axes with ticks, labels and a legend.
int writeChamberSvg(const Sink &out, const ChamberSetup &s, ChamberPlot p);
