// zirkora-solid: the parts of a figure as solids, for CAD programs and 3-D
// printers. Reads the closed curves that zirkora-export hands it on standard input
// (pipe/curve_list.h), extrudes the region of each part from z = 0 to z = H and
// writes a STEP, a binary STL or a 3MF file to standard output; zirkora-export puts the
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

#include <algorithm>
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
#include "solid/threemf.h"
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

// The most vertices the solids of one file take, the chords of arcs counted: the
// outlines and the walls cost more than linearly, and within these bounds the
// largest figures are made within seconds and a gigabyte.
static constexpr size_t stepMaxVertices = 30000, stlMaxVertices = 80000;

// The curves as polylines (arcs as their chords), refused before any work when
// there are too many vertices; 0, or the exit status.
static int flatten(const std::vector<SolidCurve> &curves, bool step, double tol, std::vector<SolidCurve> *flats)
{
    size_t n = 0, most = step ? stepMaxVertices : stlMaxVertices;
    for (const SolidCurve &c : curves) {
        flats->push_back(chords(c, tol));
        n += flats->back().pts.size();
    }
    if (n <= most)
        return 0;
    return say(2, "the solids would take " + std::to_string(n) + " vertices of curves, more than the " +
                      std::to_string(most) + " a" + (step ? " STEP" : "n STL") +
                      " file takes: choose a larger tolerance or fewer parts (zirkora-export's --tolerance, --only)");
}

// The regions of all parts in the file's order; 0, or the exit status.
static int regions(const std::vector<SolidCurve> &curves, bool step, double tol, std::vector<std::vector<Ring>> *out)
{
    std::vector<SolidCurve> flats;
    if (int rc = flatten(curves, step, tol, &flats))
        return rc;
    for (size_t i = 0; i < curves.size(); i++) {
        const SolidCurve &c = curves[i], &flat = flats[i];
        out->push_back(regionOf(flat));
        std::vector<Ring> &rs = out->back();
        size_t all = rs.size();
        // Thinner than the walls' tolerance and than the modeller's step: a line.
        auto thin = [tol](const Ring &r) { return thinnerThan(r, std::min(tol / 4, minStep)); };
        rs.erase(std::remove_if(rs.begin(), rs.end(), thin), rs.end());
        if (rs.empty() && all > 0)
            return say(2, "part " + c.name + " is thinner than a strip 0.000001 wide along it: it leaves no "
                                             "region to make a solid of");
        if (rs.empty())
            return say(2, "part " + c.name + " leaves no region to make a solid of");
        if (step && !c.bulge.empty() && crossesItself(flat))
            return say(2, "part " + c.name + " crosses itself: its arcs bound no solid of their own "
                                             "(without --arcs the solid is the region inside its outline)");
    }
    return 0;
}

// Near a cusp the curve turns in steps far below the tolerance, where no smooth
// wall fits: the rings with the vertices within w of each other merged, which
// keeps them within w of the curve.
static std::vector<Ring> merged(const std::vector<Ring> &rs, double w)
{
    std::vector<Ring> out;
    for (const Ring &r : rs) {
        Ring m = mergedWithin(r, w);
        if (m.size() >= 3)
            out.push_back(std::move(m));
    }
    return out;
}

static int stepFile(const std::vector<SolidCurve> &curves, const std::vector<std::vector<Ring>> &rs, double h,
                    double tol, bool inches, std::string *file)
{
    std::string stamp;
    if (!stepTime(&stamp))
        return say(2, "SOURCE_DATE_EPOCH must be a whole number of seconds since 1970-01-01 (UTC)");
    std::vector<NamedShape> parts;
    for (size_t i = 0; i < curves.size(); i++) {
        TopoDS_Shape s = curves[i].bulge.empty() ? smoothSolid(rs[i], h, tol / 4) : arcSolid(curves[i], h);
        if (s.IsNull() && curves[i].bulge.empty())
            s = smoothSolid(merged(rs[i], tol / 8), h, tol / 4);
        if (s.IsNull() && !curves[i].bulge.empty())
            return say(2, "part " + curves[i].name + ": its arcs bound no valid solid (near a cusp the curve comes "
                                                     "within the tolerance of itself); without --arcs the solid is "
                                                     "made of the curve through its points");
        if (s.IsNull())
            return say(1, "cannot make a valid solid of part " + curves[i].name);
        parts.push_back({curves[i].name, s});
    }
    std::ostringstream s;
    if (!writeStep(parts, inches, stamp, s))
        return say(1, "the STEP translation failed");
    *file = s.str();
    return 0;
}

// Solids that touch or overlap in one STL file share edges or cross in its one
// mesh, which slicers do not take for closed solids: said, with the way out.
static void warnMeeting(const std::vector<SolidCurve> &curves, const std::vector<std::vector<Ring>> &rs)
{
    for (size_t i = 0; i < rs.size(); i++)
        for (size_t j = i + 1; j < rs.size(); j++)
            if (regionsMeet(rs[i], rs[j])) {
                say(0, "warning: parts " + curves[i].name + " and " + curves[j].name +
                           " touch or overlap: in one STL mesh they make no closed solids a slicer takes apart; "
                           "zirkora-export --only writes one part alone");
                return;
            }
}

// Each part's closed mesh as its own named object of a 3MF file.
static int threeMf(const std::vector<SolidCurve> &curves, const std::vector<std::vector<Ring>> &rs, double h,
                   bool inches, std::string *file)
{
    std::vector<std::vector<Triangle>> meshes;
    if (!prismMeshes(rs, h, &meshes))
        return say(1, "the mesh of the solids failed");
    std::vector<NamedMesh> parts;
    for (size_t i = 0; i < curves.size(); i++)
        parts.push_back({curves[i].name, std::move(meshes[i])});
    std::string why;
    return threeMfBytes(parts, inches, file, &why) ? 0 : say(1, why);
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
    } else if (o.kind == "3mf") {
        if (int rc = threeMf(curves, rs, h, o.inches, &file))
            return rc;
    } else {
        warnMeeting(curves, rs);
        if (!stlBytes(rs, h, &file))
            return say(2, "no closed mesh can be made of the parts: a part comes within the floats' step of "
                          "itself (near a cusp); a larger tolerance or a STEP file may do");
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
