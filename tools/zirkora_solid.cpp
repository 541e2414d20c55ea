// zirkora-solid: the parts of a figure as solids, for CAD programs and 3-D
// printers. Reads the closed curves that zirkora-export hands it on standard input
// (pipe/curve_list.h), extrudes the region of each part from z = 0 to z = H and
// writes a STEP or a binary STL file to standard output; zirkora-export puts the
// bytes in place. A part that is a chain of arcs has a wall for each of its pieces
// in a STEP file, exactly the arc or the line; its STL takes the arcs' chords. A program of its own so that the solid modeller is loaded only
// for these files, never by the desktop program or the exporter's drawings.
//   zirkora-solid < curves > file
// The list's solid line says which file, H, T and the unit (T the file's
// tolerance: the STEP file's walls lie within a quarter of it of the curves
// through the points; the STEP file's unit; an STL carries none).
// Exit status 0, 2 for bad input (a part that leaves no region), 1 for a failure.
#include <unistd.h>

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <Standard_Failure.hxx>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "pipe/curve_list.h"
#include "solid/arc_walls.h"
#include "solid/region.h"
#include "solid/step.h"
#include "solid/stl.h"
#include "solid/walls.h"

static int say(int rc, const std::string &what)
{
    std::fprintf(stderr, "zirkora-solid: %s\n", what.c_str());
    return rc;
}


// A chain of arcs as its chords within a quarter of the tolerance: its region for
// the mesh of an STL file, and for a STEP file the check that it is simple, as its
// walls must be.
static SolidCurve chords(const SolidCurve &c, double tol)
{
    return c.bulge.empty() ? c : SolidCurve{c.name, c.closed, arcChords(c, tol / 4), {}};
}

// The regions of all parts in the file's order; 0, or the exit status.
static int regions(const std::vector<SolidCurve> &curves, bool step, double tol, std::vector<std::vector<Ring>> *out)
{
    for (const SolidCurve &c : curves) {
        SolidCurve flat = chords(c, tol);
        out->push_back(regionOf(flat));
        if (out->back().empty())
            return say(2, "part " + c.name + " leaves no region to make a solid of");
        if (step && !c.bulge.empty() && crossesItself(flat))
            return say(2, "part " + c.name + " crosses itself: its arcs bound no solid of their own "
                                             "(without --arcs the solid is the region inside its outline)");
    }
    return 0;
}

static int stepFile(const std::vector<SolidCurve> &curves, const std::vector<std::vector<Ring>> &rs, double h,
                    double tol, bool inches, std::string *file)
{
    std::vector<NamedShape> parts;
    for (size_t i = 0; i < curves.size(); i++) {
        TopoDS_Shape s = curves[i].bulge.empty() ? smoothSolid(rs[i], h, tol / 4) : arcSolid(curves[i], h);
        if (s.IsNull())
            return say(1, "cannot make a valid solid of part " + curves[i].name);
        parts.push_back({curves[i].name, s});
    }
    std::ostringstream s;
    if (!writeStep(parts, inches, s))
        return say(1, "the STEP translation failed");
    *file = s.str();
    return 0;
}

static int run(int out)
{
    std::string text, why, file;
    std::vector<SolidCurve> curves;
    SolidOrder o;
    if (!readAll(0, &text))
        return say(1, std::string("cannot read the curves: ") + std::strerror(errno));
    if (!readCurvesText(text, &o, &curves, &why))
        return say(2, why);
    bool step = o.kind == "step";
    double h = o.h, tol = o.tol;
    if (curves.empty())
        return say(2, "no part to make a solid of");
    std::vector<std::vector<Ring>> rs;
    if (int rc = regions(curves, step, tol, &rs))
        return rc;
    if (step) {
        if (int rc = stepFile(curves, rs, h, tol, o.inches, &file))
            return rc;
    } else if (!stlBytes(rs, h, &file)) {
        return say(1, "the mesh of the solids failed");
    }
    if (!writeAll(out, file) || close(out) != 0)
        return say(1, std::string("cannot hand the file over: ") + std::strerror(errno));
    return 0;
}

int main(int argc, char **)
{
    if (argc != 1)
        return say(2, "usage: zirkora-solid < curves > file: zirkora-export runs it with the curves and what to make of them");
    // The file goes to the standard output as it was given; anything the modeller
    // prints of its own goes to the standard error instead, never into the file.
    int out = dup(1);
    if (out < 0 || dup2(2, 1) < 0)
        return say(1, std::string("cannot set up the output: ") + std::strerror(errno));
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    try {
        return run(out);
    } catch (const Standard_Failure &x) {
        return say(1, std::string("the solid modeller failed: ") + x.GetMessageString());
    } catch (const std::exception &x) {
        return say(1, std::string("the solid modeller failed: ") + x.what());
    }
}
