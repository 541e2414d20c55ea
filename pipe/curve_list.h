// The curves that the exporter hands to zirkora-solid, as plain text through a pipe,
// with what to make of them in the second line:
//   zirkora-curves 1
//   solid KIND H T UNIT  the file (step or stl), its thickness H, tolerance T and unit (mm or in)
//   part NAME closed|open COUNT
//   X Y C            COUNT lines: a vertex, C 1 where the curve has a corner, else 0
//   ...
//   end
// T and UNIT may be left out (solidDefaultTolerance, mm). Version 2
// ("zirkora-curves 2") adds a fourth number to every vertex line, the bulge of the
// piece from that vertex to the next (tan(sweep / 4), positive counterclockwise, 0 a
// line): a part with a bulge that is not 0 is a chain of arcs and lines, one with
// none a polyline as in version 1. A list without arcs is written as version 1.
// Numbers in the shortest form that reads back exactly, "." whatever the locale.
// Toolkit-free and free of the solid modeller: the exporter links it too.
#pragma once
#include <string>
#include <vector>

#include "base/sink.h"

// The ranges of the solid line: the thickness H (0 < H <= solidMaxThickness) and
// the tolerance T (0 < T <= solidMaxTolerance, solidDefaultTolerance unless given).
constexpr double solidMaxThickness = 10000;
constexpr double solidMaxTolerance = 1000;
constexpr double solidDefaultTolerance = 0.001;

// What the solids are made with: the file's kind ("step" or "stl"), the thickness,
// the file's tolerance (the STEP file's walls keep within it) and the STEP file's
// unit, inches or millimetres.
struct SolidOrder {
    std::string kind;
    double h = 0, tol = solidDefaultTolerance;
    bool inches = false;
};

struct SolidVertex {
    double x, y;
    bool corner; // the curve's direction jumps here (an envelope's tip)
};

struct SolidCurve {
    std::string name; // the part: base, inner, outer, inner.2, ...
    bool closed = true;
    std::vector<SolidVertex> pts;
    // Empty for a polyline; for a chain of arcs one per vertex, the piece from it to
    // the next (the last to the first).
    std::vector<double> bulge;
};

std::string curvesText(const SolidOrder &order, const std::vector<SolidCurve> &curves);
// Reads the text back; false with *why set when it is not such a text or the solid
// line is out of its ranges.
bool readCurvesText(const std::string &text, SolidOrder *order, std::vector<SolidCurve> *curves, std::string *why);
// The two ends of the pipes between the programs: everything until the end (to a
// sink, or appended to s), or all of s, through interruptions. False on a read or
// write error.
bool readAll(int fd, const Sink &to);
bool readAll(int fd, std::string *s);
bool writeAll(int fd, const std::string &s);
