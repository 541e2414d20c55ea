// zirkora-export: writes the figure for a parameter set as a DXF drawing or a BMP
// picture, exactly as the desktop program's Save As writes it for the same state and
// client-area size, or as an SVG drawing or a CSV table of the same points; offsets
// the envelopes by a clearance, picks n for a tolerance and prints the figures of
// the design. For scripts, laser cutters and CNC work; the desktop program takes no
// parameters on its command line.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "display/backbuffer.h"
#include "display/scaling.h"
#include "display/scene.h"
#include "engine/curve_state.h"
#include "engine/tracing.h"
#include "export/arcs.h"
#include "export/bmp.h"
#include "export/clearance.h"
#include "export/csv.h"
#include "export/info.h"
#include "export/dxf.h"
#include "export/outfile.h"
#include "export/resolution.h"
#include "export/svg.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "ui/field_rules.h"

static const char usage[] =
    "usage: zirkora-export [--R V] [--e V] [--z V] [--n N | --tolerance T] [--mode in|out|all]\n"
    "                      [--t0 DEG] [--size WxH] [--no-autoresize] [--clearance D]\n"
    "                      [--arcs] [--format dxf|bmp|svg|csv] -o FILE\n"
    "       zirkora-export [options] --info\n"
    "\n"
    "Writes the figure as a DXF drawing, exactly as the program's Save As would for that\n"
    "state; a FILE ending in .bmp or .BMP gives a 24-bit BMP picture, .svg an SVG drawing\n"
    "(one unit to the millimetre) and .csv the points for a spreadsheet.\n"
    "\n"
    "  --R V            arm length R, 0 < R <= 10000 (default 120)\n"
    "  --e V            arm length e, 0 < e <= 10000 (default 20)\n"
    "  --z V            speed ratio z, -100..100, whole part not 0 (default 3)\n"
    "  --n N            steps per envelope segment, 1..100000 (default 30; the program\n"
    "                   itself goes to 100); at most 10 million vertices in all\n"
    "  --tolerance T    the smallest n whose polylines lie within T of the true curves,\n"
    "                   0 < T <= 1000 (instead of --n); with --arcs the arcs' tolerance\n"
    "  --mode M         envelope mode in, out or all (default in)\n"
    "  --t0 DEG         rotation angle in whole degrees, -32399..32399 (default 0)\n"
    "  --size WxH       client area of the window in pixels, 1 <= W <= 16384,\n"
    "                   21 <= H <= 16384 (default 500x460; the picture is W x (H - 20))\n"
    "  --no-autoresize  draw one unit per pixel instead of fitting the height\n"
    "  --clearance D    the envelopes moved D units away from the base curve (the rotor\n"
    "                   of mode in shrinks, the housing of mode out grows), round joins,\n"
    "                   0 <= D <= 10000; not for a BMP\n"
    "  --arcs           every curve as a chain of tangent circular arcs fitted to the\n"
    "                   true curves within --tolerance T (default 0.001), a vertex at\n"
    "                   each corner: DXF bulges, SVG arcs, a CSV bulge column; the\n"
    "                   numbers exact; --clearance moves the arcs about their own\n"
    "                   centres; not for a BMP, not with --n\n"
    "  --format F       dxf, bmp, svg or csv, whatever the name of FILE\n"
    "  --info           write no file: print the figures of the design as JSON (areas,\n"
    "                   lengths, boxes and vertices of the curves, their gaps, the\n"
    "                   deviation from the true curves)\n"
    "  -o FILE          the output file\n"
    "  --help, --version\n"
    "\n"
    "examples:\n"
    "  zirkora-export --R 120 --e 20 --z 3 --n 30 --mode in -o rotor.dxf\n"
    "  zirkora-export --z 5 --mode all --size 800x620 -o picture.bmp\n"
    "  zirkora-export --clearance 0.1 -o rotor.svg\n"
    "  zirkora-export --mode out --tolerance 0.001 --format csv -o housing.txt\n"
    "  zirkora-export --clearance 0.1 --info\n"
    "  zirkora-export --mode out --arcs --tolerance 0.001 -o housing.dxf\n";

struct Options {
    double R = r00, e = e00, z = z00;
    int n = n00, t0 = 0, W = 500, H = 460;
    int ck1 = 0, n0 = 1;
    bool fit = true;
    const char *out = nullptr;
    char format = 0;    // 'd' DXF, 'b' BMP, 's' SVG, 'c' CSV; 0: by the name
    double clear = -1;  // the clearance; below 0 none
    double tol = 0;     // the tolerance that picks n; 0 none
    bool nGiven = false, info = false, arcs = false;
};

static int bad(const char *opt, const char *range)
{
    std::fprintf(stderr, "zirkora-export: %s %s\n", opt, range);
    return 2;
}

// A whole decimal number, nothing before or after it.
static bool wholeNumber(const char *s, int *v)
{
    const char *end = s + std::strlen(s);
    auto r = std::from_chars(s, end, *v);
    return r.ec == std::errc() && r.ptr == end && r.ptr != s;
}

static bool sizeValue(const char *s, int *w, int *h)
{
    const char *end = s + std::strlen(s);
    auto r = std::from_chars(s, end, *w);
    if (r.ec != std::errc() || r.ptr == s || r.ptr == end || *r.ptr != 'x')
        return false;
    const char *p = r.ptr + 1;
    auto r2 = std::from_chars(p, end, *h);
    return r2.ec == std::errc() && r2.ptr == end && r2.ptr != p;
}

// A real in C notation, nothing before or after it, whatever the locale.
static bool realNumber(const char *s, double *v)
{
    const char *end = s + std::strlen(s);
    auto r = std::from_chars(s, end, *v);
    return r.ec == std::errc() && r.ptr == end && r.ptr != s && std::isfinite(*v);
}

static char formatCode(const char *v)
{
    for (const char *f : {"dxf", "bmp", "svg", "csv"})
        if (!std::strcmp(v, f))
            return f[0];
    return 0;
}

// The format follows the extension as Save As decides it: the text after the last
// dot of the file name; "bmp" or "BMP" gives a BMP, "svg" an SVG, "csv" a CSV,
// anything else a DXF.
static char formatOfName(const char *path)
{
    const char *name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    const char *dot = std::strrchr(name, '.');
    const char *ext = dot ? dot + 1 : "";
    if (lstrcmpA(ext, "bmp") == 0 || lstrcmpA(ext, "BMP") == 0)
        return 'b';
    if (!std::strcmp(ext, "svg"))
        return 's';
    if (!std::strcmp(ext, "csv"))
        return 'c';
    return 'd';
}

// What the options mean together; 0 when they agree, else the exit status.
static int combination(Options *o)
{
    if (o->info) {
        if (o->out)
            return bad("--info", "writes no file: it takes no -o");
    } else if (!o->out) {
        return bad("-o", "FILE is required (see --help)");
    } else if (!o->format) {
        o->format = formatOfName(o->out);
    }
    if (o->format == 'b' && o->clear >= 0)
        return bad("--clearance", "applies to DXF, SVG and CSV files, not to a BMP picture");
    if (o->nGiven && o->tol > 0)
        return bad("--tolerance", "picks n itself: give either --n or --tolerance");
    if (o->arcs && (o->format == 'b' || o->nGiven))
        return bad("--arcs", "fits the true curves within --tolerance: not for a BMP, not with --n");
    return 0;
}

// Returns 0 when the options are good, else the exit status (and says why).
static int parse(int argc, char **argv, Options *o)
{
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        if (!std::strcmp(a, "--help")) {
            std::fputs(usage, stdout);
            return -1;
        }
        if (!std::strcmp(a, "--version")) {
            std::puts("zirkora-export 1.0");
            return -1;
        }
        if (!std::strcmp(a, "--no-autoresize")) {
            o->fit = false;
            continue;
        }
        if (!std::strcmp(a, "--info")) {
            o->info = true;
            continue;
        }
        if (!std::strcmp(a, "--arcs")) {
            o->arcs = true;
            continue;
        }
        // Each option with a value and what it accepts, for the answer to bad input.
        static const struct {
            const char *name, *range;
        } withValue[] = {
            {"--R", "must be a number with 0 < R <= 10000"},
            {"--e", "must be a number with 0 < e <= 10000"},
            {"--z", "must be a number from -100 to 100 whose whole part is not 0"},
            {"--n", "must be a whole number from 1 to 100000"},
            {"--mode", "must be in, out or all"},
            {"--t0", "must be a whole number of degrees from -32399 to 32399"},
            {"--size", "must be WxH with 1 <= W <= 16384 and 21 <= H <= 16384"},
            {"-o", "needs a file name"},
            {"--format", "must be dxf, bmp, svg or csv"},
            {"--clearance", "must be a number of drawing units with 0 <= D <= 10000"},
            {"--tolerance", "must be a number of drawing units with 0 < T <= 1000"},
        };
        const char *range = nullptr;
        for (const auto &k : withValue)
            if (!std::strcmp(a, k.name))
                range = k.range;
        if (!range)
            return bad(a, "is not an option (see --help)");
        if (i + 1 >= argc)
            return bad(a, range);
        const char *v = argv[++i];
        if (!std::strcmp(a, "--R") || !std::strcmp(a, "--e") || !std::strcmp(a, "--z")) {
            // As a field reads its text: at most 127 bytes, then the leading number counts.
            char text[128];
            size_t len = std::strlen(v) < sizeof text - 1 ? std::strlen(v) : sizeof text - 1;
            std::memcpy(text, v, len);
            text[len] = 0;
            double d = atofC(text);
            if (!acceptValue(d, a[2] == 'z' ? 1 : 0))
                return bad(a, range);
            if (a[2] == 'z')
                o->z = (int)d; // only the whole part is kept
            else
                (a[2] == 'R' ? o->R : o->e) = d;
        } else if (!std::strcmp(a, "--n")) {
            if (!wholeNumber(v, &o->n) || o->n < 1 || o->n > 100000)
                return bad(a, range);
            o->nGiven = true;
        } else if (!std::strcmp(a, "--format")) {
            if (!(o->format = formatCode(v)))
                return bad(a, range);
        } else if (!std::strcmp(a, "--clearance")) {
            if (!realNumber(v, &o->clear) || !(o->clear >= 0 && o->clear <= 10000))
                return bad(a, range);
        } else if (!std::strcmp(a, "--tolerance")) {
            if (!realNumber(v, &o->tol) || !(o->tol > 0 && o->tol <= 1000))
                return bad(a, range);
        } else if (!std::strcmp(a, "--t0")) {
            if (!wholeNumber(v, &o->t0) || o->t0 < -32399 || o->t0 > 32399)
                return bad(a, range);
        } else if (!std::strcmp(a, "--mode")) {
            if (!std::strcmp(v, "in"))
                o->ck1 = 0, o->n0 = 1;
            else if (!std::strcmp(v, "out"))
                o->ck1 = 1, o->n0 = 1;
            else if (!std::strcmp(v, "all"))
                o->ck1 = 1, o->n0 = 2;
            else
                return bad(a, range);
        } else if (!std::strcmp(a, "--size")) {
            if (!sizeValue(v, &o->W, &o->H) || o->W < 1 || o->W > 16384 || o->H < 21 || o->H > 16384)
                return bad(a, range);
        } else {
            if (!*v)
                return bad(a, range);
            o->out = v;
        }
    }
    return combination(o);
}

static void setState(const Options &o)
{
    cs = CurveState{};
    cs.r0_d = o.R;
    cs.e_d = o.e;
    cs.z = o.z;
    cs.n4 = o.n;
    cs.n1 = stepCount(cs.z, cs.n4);
    cs.ck1 = o.ck1;
    cs.n0 = o.n0;
    cs.t0 = o.t0;
    cs.t2 = 10;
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

// The figure of an SVG, a CSV or a DXF with a clearance: made before the file is,
// so that a refusal leaves no file.
static Figure fig;
static double dev; // how far its polylines stray from the true curves, for --info

// Chooses n for --tolerance; 0 when done, else the exit status.
static int pickN(Options *o)
{
    if (o->arcs && o->tol <= 0)
        o->tol = 0.001;
    if (o->tol <= 0 || o->arcs)
        return 0;
    if (!(o->n = pickSteps(o->tol, maxVertices)))
        return bad("--tolerance", "is finer than any n up to 100000 within 10 million vertices reaches");
    setState(*o); // the search traced in the user's units
    return 0;
}

// The arcs come within a tolerance that the doubles can still tell from 0 at the
// figure's size: 1e-10 of it, some thousand times their last digit.
static int fitFigure(const Options &o)
{
    if (o.tol < 1e-10 * (o.R + o.e))
        return bad("--tolerance", "is too fine for arcs at this size: at least 1e-10 (R + e)");
    dev = fitArcs(&fig, o.tol);
    for (Curve &c : fig.curves)
        if (o.clear >= 0 && c.pass != 0 && !offsetChain(c, c.side == 0 ? -o.clear : o.clear, &c))
            return bad("--clearance", "folds the arcs of an envelope over: no local parallel at that distance");
    if (vertexCount(fig) > maxVertices)
        return bad("--tolerance", "gives more than 10 million vertices of arcs; choose a larger T");
    return 0;
}

static int prepare(const Options &o)
{
    if (o.arcs)
        return fitFigure(o);
    if (!o.info && (o.format == 'b' || (o.format == 'd' && o.clear < 0)))
        return 0; // written straight from the traces
    collectFigure(&fig);
    if (o.info)
        dev = deviation(fig);
    if (o.clear >= 0 && !applyClearance(&fig, o.clear))
        return bad("--clearance", "leaves no curve of an envelope: the rotor is smaller than that");
    if (vertexCount(fig) > maxVertices)
        return bad("--clearance", "gives more than 10 million vertices; choose a smaller --n");
    return 0;
}

// n, the size check and the figure, before any file exists; 0 when all is well,
// else the exit status. Memory for the figure's points may run out (or the
// offsetting library may refuse): reported, and no file is made.
static int ready(Options *o)
{
    try {
        int rc = pickN(o);
        return rc ? rc : (rc = checkSize()) ? rc : prepare(*o);
    } catch (const std::exception &x) {
        std::fprintf(stderr, "zirkora-export: cannot compute the figure: %s\n", x.what());
        return 1;
    }
}

static int writeOutput(const Options &o)
{
    switch (o.format) {
    case 'b':
        return writeBmp(o);
    case 's':
        return writeSvg(fig);
    case 'c':
        return writeCsv(fig);
    default:
        return o.clear < 0 && !o.arcs ? writef() : writeDxf(fig);
    }
}

// Writes the file under its name, which holds either what it held before or the
// whole new file, whatever happens. An interruption waits until the file is
// complete or dropped; one that came meanwhile drops it, then ends the run by its
// signal as usual.
static int writeFile(const Options &o)
{
    sigset_t stops, before, pending;
    sigemptyset(&stops);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stops, sig);
    hFile = CreateFileA(o.out, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "zirkora-export: cannot create %s: %s\n", o.out, std::strerror(errno));
        return 1;
    }
    sigprocmask(SIG_BLOCK, &stops, &before);
    int w = writeOutput(o);
    int err = w == 0 ? 0 : errno ? errno : EIO;
    sigpending(&pending);
    bool stopped = sigismember(&pending, SIGINT) || sigismember(&pending, SIGTERM) || sigismember(&pending, SIGHUP);
    if (w != 0 || stopped) {
        AbandonFile(hFile);
    } else if (!CloseHandle(hFile)) {
        w = -1;
        err = errno;
    }
    hFile = INVALID_HANDLE_VALUE;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (w != 0) {
        std::fprintf(stderr, "zirkora-export: cannot write %s: %s\n", o.out, std::strerror(err));
        return 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    Options o;
    int rc = parse(argc, argv, &o);
    if (rc)
        return rc < 0 ? 0 : rc;
    setState(o);
    if ((rc = ready(&o)))
        return rc;
    if (o.info) {
        std::fputs(infoJson(fig, dev, o.clear, o.arcs ? o.tol : 0).c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    return writeFile(o);
}
