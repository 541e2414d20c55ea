// The exporter's options: the command line and design files (JSON objects whose
// keys are the long options), both read through one table that holds each
// option's range, its help and its design key.
#pragma once
#include <string>

#include "engine/curve_state.h"

struct Options {
    double R = r00, e = e00, z = z00;
    double zGiven = z00; // z as given, before it is cut to its whole part
    int n = n00, t0 = 0, W = 500, H = 460;
    Mode mode = modeIn;
    bool fit = true, sizeGiven = false;
    const char *out = nullptr;
    char format = 0;       // 'd' DXF, 'b' BMP, 's' SVG, 'c' CSV, 'p' STEP, 'l' STL, 'g' GIF; 0: by the name
    int step = 10;         // the animation's step t2 in degrees
    int stepFrom = 0;      // as nFrom
    double thick = 0;      // the solids' thickness; 0 none
    double clear = -1;     // the clearance; below 0 none
    double baseOffset = 0; // the base curve's parallel at this distance, when given
    bool baseOffsetGiven = false;
    double tol = 0;        // the tolerance that picks n; 0 none
    // Where n and the tolerance come from: 0 not given, 1 the design, 2 the command
    // line; the command line wins.
    int nFrom = 0, tolFrom = 0;
    bool info = false, layers = false, inches = false;
    bool arcs = false; // chains of arcs fitted within tol (default arcTolerance) instead of polylines
    unsigned only = 0; // the parts to write (geometry/parts.h); 0 all
    bool chambers = false;   // the chamber areas against the angle instead of the figure
    double chamberStep = 1;  // degrees between the rows of --chambers (and the walk of --info)
    bool progress = false;   // how far the run has come, as lines for another program
};

// Reads the command line and the design file it names. Returns 0 when the options
// are good, -1 when --help or --version has answered, else the exit status (and
// says why on standard error).
// The tolerance of --arcs when none is given.
constexpr double arcTolerance = 0.001;

int parseOptions(int argc, char **argv, Options *o);
// Writes text to standard output; 0 when all of it arrived, else 1 (and says so).
int printOut(const std::string &text, const char *what);
