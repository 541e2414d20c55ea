// zirkora-export: writes the figure for a parameter set as a DXF drawing or a BMP
// picture, exactly as the desktop program's Save As writes it for the same state and
// client-area size, or one turn of its animation as a GIF of those pictures, or
// as an SVG drawing or a CSV table of the same points, or the parts as solids in
// a STEP or an STL file (made by zirkora-solid); takes
// the curves to their parallels (a base offset, a clearance), fits chains of
// tangent arcs to the true curves, puts the parts on layers or writes some of them,
// picks n for a tolerance and prints the figures of the design, which read back as
// a design file (tools/export_options.cpp). For scripts, laser cutters and CNC
// work; the desktop program takes no parameters on its command line.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include "display/backbuffer.h"
#include "display/scaling.h"
#include "display/scene.h"
#include "engine/curve_state.h"
#include "engine/tracing.h"
#include "geometry/arcs.h"
#include "export/bmp.h"
#include "geometry/chambers.h"
#include "writers/chamber_info.h"
#include "writers/csv.h"
#include "writers/info.h"
#include "export/dxf.h"
#include "export/outfile.h"
#include "geometry/exact.h"
#include "geometry/measures.h"
#include "geometry/figure_offset.h"
#include "geometry/parts.h"
#include "base/progress.h"
#include "geometry/resolution.h"
#include "save/formats.h"
#include "save/save.h"
#include "pipe/curve_list.h"
#include "pipe/solid_client.h"
#include "writers/svg.h"
#include "writers/turn.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "tools/design_file.h"
#include "tools/export_options.h"

static int bad(const char *opt, const std::string &why)
{
    progressDone();
    std::fprintf(stderr, "zirkora-export: %s %s\n", opt, why.c_str());
    return 2;
}

static void warn(const std::string &what) { std::fprintf(stderr, "zirkora-export: warning: %s\n", what.c_str()); }

static const FormatRow &formatOf(const Options &o) { return formatRow((OutFormat)o.format); }

// The thickness belongs to the solid files, and they have no layers (each solid
// is named by its part already); --info and --chambers give the chambers' volumes
// with it.
static int solidOptions(const Options &o)
{
    bool solid = formatOf(o).solid && !o.chambers && !o.info;
    if (o.thick > 0 && !solid && !o.info && !o.chambers)
        return bad("--thickness", "applies to STEP, STL and 3MF files only, and to the chambers of --info and --chambers");
    if (o.thick <= 0 && solid)
        return bad("--thickness", "H is required for a STEP, STL or 3MF file: 0 < H <= " +
                                      std::to_string((long)solidMaxThickness));
    if (solid && o.thick < solidMinThickness)
        return bad("--thickness", "must be at least 0.00001 for a solid: a thinner one is below what the STEP, "
                                  "STL and 3MF files hold apart");
    if (o.layers && !formatOf(o).layers)
        return bad("--layers", "applies to DXF, SVG and CSV files: the solids of a STEP, STL or 3MF file are named by "
                               "their parts");
    return 0;
}

// The chambers' table (CSV) or plot (SVG), by the name or --format; 0 when the
// options agree with it, else the exit status.
static int chamberOptions(Options *o)
{
    if (o->info)
        return bad("--chambers", "writes a file: not with --info (which prints the chambers' figures)");
    if (!o->out)
        return bad("-o", "FILE is required (see --help)");
    if (!o->format && std::strcmp(o->out, "-") != 0) {
        char f = formatOfName(o->out, true);
        if (f != FormatSvg && f != FormatCsv)
            return bad("--chambers", std::string("writes a CSV table or an SVG plot: name the file .csv or .svg, or "
                                                 "give --format (not ") + o->out + ")");
        o->format = f;
    }
    if (!o->format)
        o->format = FormatCsv;
    if (o->format != FormatSvg && o->format != FormatCsv)
        return bad("--format", "with --chambers is csv or svg");
    if (o->layers || o->only || o->arcs)
        return bad(o->layers ? "--layers" : o->only ? "--only" : "--arcs", "applies to the figure's files, not to --chambers");
    return 0;
}

// What the options mean together; 0 when they agree, else the exit status.
static int combination(Options *o)
{
    if (o->chambers) {
        if (int rc = chamberOptions(o))
            return rc;
    } else if (o->info) {
        if (o->out)
            return bad("--info", "writes no file: it takes no -o");
    } else if (!o->out) {
        return bad("-o", "FILE is required (see --help)");
    } else if (!o->format) {
        o->format = formatOfName(o->out, true);
    }
    if (o->stepFrom == 2 && o->format != FormatGif && !o->info)
        return bad("--step", "applies to a GIF animation only");
    if (!formatOf(*o).drawing) {
        // A picture is the window's drawing: the same curves, in pixels, without parts.
        static const struct {
            bool given;
            const char *name;
        } notForBmp[] = {{o->clear >= 0, "--clearance"}, {o->baseOffsetGiven, "--base-offset"},
                         {o->layers, "--layers"}, {o->only != 0, "--only"}, {o->inches, "--units"},
                         {o->arcs, "--arcs"}};
        for (const auto &k : notForBmp)
            if (k.given)
                return bad(k.name, std::string("applies to DXF, SVG and CSV files, not to ") + formatOf(*o).what);
    }
    if (int rc = solidOptions(*o))
        return rc;
    if (o->arcs) {
        // The arcs are fitted to the true curves, not to n steps: a design's n is
        // dropped, one on the command line refused.
        if (o->nFrom == 2)
            return bad("--arcs", "fits the true curves within --tolerance: not with --n");
        if (o->nFrom)
            o->n = n00, o->nFrom = 0;
        if (o->tol <= 0)
            o->tol = arcTolerance;
    }
    unsigned drawn = modeParts(o->mode);
    if (o->only & ~drawn)
        return bad("--only", std::string("names a part that mode ") + modeName(o->mode) +
                                 " does not draw: it draws " + partsText(drawn));
    return 0;
}

static void setState(const Options &o)
{
    cs = CurveState{};
    setFigure(o.R, o.e, o.z, o.n, o.mode, o.t0);
    cs.t2 = o.step;
    cs.anitest = false;
    scaleRadii(o.fit, o.H); // as the window's size handler leaves it
}

// The picture as the window's last paint leaves it in the back buffer, then the file.
static int writeBmp(const Options &o)
{
    BackBuffer b = {};
    int rc = -1;
    // Without a buffer to draw in the picture would come out black and still count as written.
    if (makeBackBuffer(0, o.W, o.H, &b)) {
        composeScene(b.hBuffer, b.hpen1, b.hpen2, o.W, o.H);
        rc = saveBMP(nullptr, o.out, b.hBitmap, b.hBuffer);
    } else {
        errno = ENOMEM;
    }
    freeBackBuffer(&b);
    return rc;
}

static int writeTurnFile(const Options &o) { return writeTurn(fileSink, o.W, o.H); }

// An animation of the window's, within what a viewer opens: 0, else the exit status.
static int turnChecks(const Options &o)
{
    if (const char *why = turnRefusal())
        return bad("-o", std::string("a GIF animation: ") + why);
    long long frames = turnFrames(), rows = o.H - 20;
    if (frames * o.W * rows <= turnMaxPixels)
        return 0;
    return bad("--step", std::to_string(o.step) + " gives " + std::to_string(frames) + " frames of " +
                             std::to_string(o.W) + " x " + std::to_string(rows) + " pixels, more than the " +
                             std::to_string(turnMaxPixels) +
                             " pixels (2 GB) in all that viewers open: choose a larger --step or a smaller --size");
}

// The largest file: 10 million vertices, 160 MB of points in memory and about
// 400 MB of DXF text.
static constexpr long long maxVertices = 10000000;

// Returns 0 when the file stays within maxVertices, else the exit status.
static int checkSize()
{
    if (fileVertices() > maxVertices)
        return bad("--n", "gives more than 10 million vertices for this z and mode; choose a smaller n");
    return 0;
}

// The figure of an SVG, a CSV or a DXF with offset curves, layers or some parts:
// made before the file is, so that a refusal leaves no file.
static Figure fig;
static double dev;      // how far its polylines stray from the true curves, for --info
static double met = -1; // the tolerance the offset curves meet; below 0 none
static std::string solid; // the bytes of a STEP, STL or 3MF file

static bool offsets(const Options &o) { return o.clear >= 0 || o.baseOffsetGiven; }

// Chooses n for --tolerance; 0 when done, else the exit status. The offset curves
// come from the exact curves: there the tolerance is theirs and n stays.
static int pickN(Options *o)
{
    if (o->tol <= 0 || o->arcs)
        return 0;
    if (offsets(*o))
        return o->tol < offsetMinTolerance
                   ? bad("--tolerance", "must be at least 0.00001 for offset curves: the files write six decimals")
                   : 0;
    if (!(o->n = pickSteps(o->tol, maxVertices)))
        return bad("--tolerance", "is finer than any n up to 100000 within 10 million vertices reaches");
    setState(*o); // the search traced in the user's units
    return 0;
}

// A DXF written straight from the traces, as Save As writes it.
static bool plainDxf(const Options &o)
{
    return o.format == FormatDxf && !offsets(o) && !o.layers && !o.only && !o.arcs;
}

static OffsetParams offsetParams(const Options &o)
{
    OffsetParams p;
    p.baseOffset = o.baseOffset, p.baseOffsetGiven = o.baseOffsetGiven;
    if (o.clear >= 0)
        p.clearance = o.clear;
    p.tolerance = o.tol;
    p.maxVertices = maxVertices;
    return p;
}

// R = e with |z| = 1: the rotor's two sides meet, and it has shrunk to a point.
static const char pointRotor[] = "leaves no rotor: with R = e and |z| = 1 the rotor (inner) is a single point, "
                                 "whose only parallel is a circle about it for a base offset above the clearance";

// Why an offset left no curves, in the exporter's words.
static int refused(const Options &o, OffsetOutcome r, bool arcs)
{
    const char *opt = o.baseOffsetGiven ? "--base-offset" : "--clearance";
    std::string what = r.base ? "the base curve" : "an envelope";
    switch (r.why) {
    case OffsetRefusal::none:
        return 0;
    case OffsetRefusal::baseTooSmall:
        return bad(opt, std::string("leaves no curve of the figure: the base curve is smaller than that offset") +
                            (arcs ? "" : " or than the files' six decimals"));
    case OffsetRefusal::curveTooSmall:
        return bad(opt, "leaves no curve of the figure: a curve is smaller than that offset");
    case OffsetRefusal::envelopeTooSmall:
        return bad(opt, "leaves no curve of an envelope: the rotor is smaller than that");
    case OffsetRefusal::loopingBase:
        return bad("--base-offset", "with --arcs takes no base curve that crosses itself (|z| e > R); "
                                    "without --arcs it gives the parallel of the region it winds round");
    case OffsetRefusal::folds:
        return bad(opt, "folds the arcs of " + what + " over: no local parallel at that distance");
    case OffsetRefusal::tooManyVertices:
        return bad("--tolerance", "gives more than 10 million vertices of arcs; choose a larger T");
    case OffsetRefusal::crosses:
        return bad(opt, "makes the arcs of " + what + " cross themselves: the curve is too small for that distance");
    case OffsetRefusal::pointRotor:
        return bad(opt, pointRotor);
    case OffsetRefusal::tooFine:
        return bad("--tolerance", "is too fine for these offset curves: it asks for more than 20 million samples "
                                  "of a curve");
    }
    return 2;
}

// The tolerance met becomes the run's own, so that the figures of --info read back
// as a design give the same curves.
static int offset(Options *o)
{
    met = offsetTolerance(o->tol, o->nFrom != 0, fig);
    o->tol = met;
    return refused(*o, offsetCurves(&fig, offsetParams(*o), false), false);
}

// The arcs come within a tolerance that the doubles can still tell from 0 at the
// figure's size: 1e-10 of it, some thousand times their last digit.
static int arcFigure(const Options &o)
{
    if (o.tol < 1e-10 * (o.R + o.e))
        return bad("--tolerance", "is too fine for arcs at this size: at least 1e-10 (R + e)");
    if (rotorIsPoint() && (modeParts(o.mode) & partInner) && (o.info || !o.only || (o.only & partInner)))
        return bad("--arcs", "fits no chain of arcs to the rotor: with R = e and |z| = 1 the rotor (inner) is a "
                             "single point (--only names the other parts)");
    try {
        dev = fitArcs(&fig, o.tol);
    } catch (const std::length_error &x) {
        return bad("--tolerance", x.what());
    }
    return refused(o, offsetCurves(&fig, offsetParams(o), true), true);
}

// The file's tolerance: that of the offset curves, else the one that chose n,
// else how far the traces of the given n stray from the true curves.
static double fileTolerance(const Options &o)
{
    if (met > 0)
        return met;
    return o.tol > 0 ? o.tol : std::max(offsetMinTolerance, deviation(fig));
}

// The envelopes' tips are every n4-th vertex of the traces; offset curves and
// chains of arcs carry their corners in their own shape.
static int solids(const Options &o, double tol)
{
    return solidFile(fig, offsets(o) || o.arcs ? 0 : cs.n4, formatOf(o).name, {o.thick, tol, o.inches}, &solid);
}

// Offset curves come from the exact curves: the traces at n matter only for what
// --info measures and for the tolerance of an explicit --n, when the polylines may
// stray farther than the offsets' floor.
static bool tracesNeeded(const Options &o)
{
    return !offsets(o) || o.info || offsetMeasuresTraces(o.tol, o.nFrom != 0);
}

static int polylineFigure(Options *o)
{
    if (tracesNeeded(*o))
        collectFigure(&fig);
    else
        collectOutline(&fig);
    if (o->info)
        dev = deviation(fig);
    int rc = offsets(*o) ? offset(o) : 0;
    if (rc)
        return rc;
    if (vertexCount(fig) > maxVertices)
        return bad(o->tol > 0 ? "--tolerance" : "--n", "gives curves of more than 10 million vertices");
    return 0;
}

static int prepare(Options *o)
{
    if (!o->info && o->format == FormatGif)
        return turnChecks(*o);
    if (!o->info && (o->format == FormatBmp || plainDxf(*o)))
        return 0;
    int rc = o->arcs ? arcFigure(*o) : polylineFigure(o);
    if (rc)
        return rc;
    if (o->info)
        return 0; // --info measures every part and lists those of the file
    // Measured on the whole figure: the traces are matched with its curves in turn.
    double tol = formatOf(*o).solid ? fileTolerance(*o) : 0;
    if (o->only) {
        keepParts(&fig, o->only);
        if (fig.curves.empty() && fig.circles.empty())
            return bad("--only", "leaves nothing to write: these values give no envelope");
    }
    return formatOf(*o).solid ? solids(*o, tol) : 0;
}

// What the values quietly change: a z with a fraction, and no envelope at all.
static void warnings(const Options &o)
{
    if (o.zGiven != o.z) {
        char t[32];
        *std::to_chars(t, t + sizeof t - 1, o.zGiven).ptr = 0;
        warn(std::string("--z ") + t + " is cut to its whole part, " + std::to_string((int)o.z));
    }
    // Without the envelope the file holds the base curve's steps alone.
    if (fileVertices() == cs.n1)
        warn("these values give no envelope (|z| e > R): the output holds the base curve alone");
}

// n, the size check and the figure, before any file exists; 0 when all is well,
// else the exit status. Memory for the figure's points may run out (or the
// offsetting library may refuse): reported, and no file is made.
static int ready(Options *o)
{
    try {
        int rc = pickN(o);
        return rc ? rc : (rc = checkSize()) ? rc : prepare(o);
    } catch (const std::exception &x) {
        progressDone();
        std::fprintf(stderr, "zirkora-export: cannot compute the figure: %s\n", x.what());
        return 1;
    }
}

// The chambers of --chambers, made before the file is.
static ChamberSetup chambers;

static ChamberOptions chamberOptionsOf(const Options &o)
{
    ChamberOptions c;
    c.offsets = offsets(o);
    c.baseOffset = o.baseOffset;
    c.clearance = o.clear < 0 ? 0 : o.clear;
    c.tol = met > 0 ? met : o.tol > 0 ? o.tol : 0.001;
    c.thickness = o.thick;
    return c;
}

// n for a tolerance and the chambers, before any file exists; 0 when all is well.
static int readyChambers(Options *o)
{
    int rc = pickN(o);
    if (rc || (rc = checkSize()))
        return rc;
    if (setupChambers(chamberOptionsOf(*o), &chambers))
        return 0;
    if (!envelopeExists(cs.z, cs.e_d, cs.r0_d))
        return bad("--chambers", "needs an envelope: these values give none (|z| e > R), so there are no chambers");
    return bad("--chambers", "needs each part to be one closed curve: the offsets leave none or split one");
}

static int writeOutput(const Options &o)
{
    if (o.chambers)
        return o.format == FormatSvg ? writeChamberSvg(fileSink, chambers, {o.chamberStep, o.inches})
                                     : writeChamberCsv(fileSink, chambers, {o.chamberStep, o.inches});
    WriteJob job;
    job.fig = plainDxf(o) ? nullptr : &fig;
    job.layers = o.layers, job.inches = o.inches;
    job.picture = [&o] { return o.format == FormatGif ? writeTurnFile(o) : writeBmp(o); };
    job.bytes = &solid;
    return formatOf(o).write(job);
}

// Writes the file under its name, which holds either what it held before or the
// whole new file, whatever happens; a stop signal that came meanwhile drops it and
// ends the run by that signal.
static int writeFile(const Options &o)
{
    SaveResult r = saveFile(o.out, [&] { return writeOutput(o); });
    progressDone(); // the frames of a GIF are drawn while it is written
    if (r.end == Saved)
        return 0;
    std::fprintf(stderr, "zirkora-export: cannot %s %s: %s\n", r.end == NotCreated ? "create" : "write", o.out,
                 std::strerror(r.err));
    return 1;
}

int main(int argc, char **argv)
{
    Options o;
    int rc = parseOptions(argc, argv, &o);
    if (rc || (rc = combination(&o)))
        return rc < 0 ? 0 : rc;
    setState(o);
    if (o.progress) {
        // The program reading the lines may go away mid-run: a line then fails with
        // EPIPE instead of ending the run with its file half made.
        std::signal(SIGPIPE, SIG_IGN);
        progress = progressLines;
    }
    else if (isatty(2))
        progress = progressLine;
    if (o.chambers) {
        rc = readyChambers(&o);
        progressDone();
        return rc ? rc : writeFile(o);
    }
    rc = ready(&o);
    progressDone();
    if (rc)
        return rc;
    warnings(o);
    if (o.info) {
        ChamberSetup c;
        setupChambers(chamberOptionsOf(o), &c);
        std::string more = chambersJson(designFigures(c, o.chamberStep), chamberFloor(c));
        std::string json;
        writeInfo(memorySink(&json), fig, o.R / o.e, dev, designKeys(o), o.only ? o.only : ~0u, met,
                  o.arcs ? o.tol : 0, more);
        progressDone();
        return printOut(json, "figures");
    }
    return writeFile(o);
}
