// The curves that the exporter hands to zirkora-solid, as plain text through a pipe:
//   zirkora-curves 1
//   part NAME closed|open COUNT
//   X Y C            COUNT lines: a vertex, C 1 where the curve has a corner, else 0
//   ...
//   end
// Numbers in the shortest form that reads back exactly, "." whatever the locale.
// Toolkit-free and free of the solid modeller: the exporter links it too.
#pragma once
#include <string>
#include <vector>

struct SolidVertex {
    double x, y;
    bool corner; // the curve's direction jumps here (an envelope's tip)
};

struct SolidCurve {
    std::string name; // the part: base, inner, outer, inner.2, ...
    bool closed = true;
    std::vector<SolidVertex> pts;
};

std::string curvesText(const std::vector<SolidCurve> &curves);
// Reads the text back; false with *why set when it is not such a text.
bool readCurvesText(const std::string &text, std::vector<SolidCurve> *curves, std::string *why);
