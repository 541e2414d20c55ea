// zirkora-export: writes the figure for a parameter set as a DXF drawing or a BMP
// picture, exactly as the desktop program's Save As writes it for the same state and
// client-area size. For scripts and batch work; the desktop program takes no
// parameters on its command line.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "display/scaling.h"
#include "display/scene.h"
#include "engine/curve_state.h"
#include "export/bmp.h"
#include "export/dxf.h"
#include "export/outfile.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "ui/field_rules.h"

static const char usage[] =
    "usage: zirkora-export [--R V] [--e V] [--z V] [--n N] [--mode in|out|all] [--t0 DEG]\n"
    "                      [--size WxH] [--no-autoresize] -o FILE\n"
    "\n"
    "Writes the figure as a DXF drawing, or as a 24-bit BMP picture when FILE ends in\n"
    ".bmp or .BMP, exactly as the program's Save As would for that state.\n"
    "\n"
    "  --R V            arm length R, 0 < R <= 10000 (default 120)\n"
    "  --e V            arm length e, 0 < e <= 10000 (default 20)\n"
    "  --z V            speed ratio z, -100..100, whole part not 0 (default 3)\n"
    "  --n N            steps per envelope segment, 1..100 (default 30)\n"
    "  --mode M         envelope mode in, out or all (default in)\n"
    "  --t0 DEG         rotation angle in whole degrees, -32399..32399 (default 0)\n"
    "  --size WxH       client area of the window in pixels, 1 <= W <= 16384,\n"
    "                   21 <= H <= 16384 (default 500x460; the picture is W x (H - 20))\n"
    "  --no-autoresize  draw one unit per pixel instead of fitting the height\n"
    "  -o FILE          the output file\n"
    "  --help, --version\n";

struct Options {
    double R = r00, e = e00, z = z00;
    int n = n00, t0 = 0, W = 500, H = 460;
    int ck1 = 0, n0 = 1;
    bool fit = true;
    const char *out = nullptr;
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
        // Each option with a value and what it accepts, for the answer to bad input.
        static const struct {
            const char *name, *range;
        } withValue[] = {
            {"--R", "must be a number with 0 < R <= 10000"},
            {"--e", "must be a number with 0 < e <= 10000"},
            {"--z", "must be a number from -100 to 100 whose whole part is not 0"},
            {"--n", "must be a whole number from 1 to 100"},
            {"--mode", "must be in, out or all"},
            {"--t0", "must be a whole number of degrees from -32399 to 32399"},
            {"--size", "must be WxH with 1 <= W <= 16384 and 21 <= H <= 16384"},
            {"-o", "needs a file name"},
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
            if (!wholeNumber(v, &o->n) || o->n < 1 || o->n > 100)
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
    if (!o->out)
        return bad("-o", "FILE is required (see --help)");
    return 0;
}

// The format follows the extension as Save As decides it: the text after the last
// dot of the file name; "bmp" or "BMP" gives a BMP, anything else a DXF.
static bool isBmpName(const char *path)
{
    const char *name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    const char *dot = std::strrchr(name, '.');
    const char *ext = dot ? dot + 1 : "";
    return lstrcmpA(ext, "bmp") == 0 || lstrcmpA(ext, "BMP") == 0;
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
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bm = CreateCompatibleBitmap(dc, o.W, o.H - 20);
    if (!dc || !bm) {
        // No buffer to draw in: the picture would come out black and still count as written.
        DeleteObject(bm);
        DeleteDC(dc);
        errno = ENOMEM;
        return -1;
    }
    HGDIOBJ old = SelectObject(dc, bm);
    HPEN p1 = CreatePen(PS_SOLID, 0, RGB(0, 0, 255));
    HPEN p2 = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, p1);
    composeScene(dc, p1, p2, o.W, o.H);
    int rc = bmpwrite(hFile, bm, o.W, o.H - 20);
    SelectObject(dc, oldPen);
    SelectObject(dc, old);
    DeleteObject(p1);
    DeleteObject(p2);
    DeleteObject(bm);
    DeleteDC(dc);
    return rc;
}

// The file this run made, while it is incomplete: an interrupted run removes it
// before it ends by the signal as usual.
static const char *volatile unfinished = nullptr;

static void interrupted(int sig)
{
    if (const char *p = unfinished)
        unlink(p);
    signal(sig, SIG_DFL);
    raise(sig);
}

int main(int argc, char **argv)
{
    Options o;
    int rc = parse(argc, argv, &o);
    if (rc)
        return rc < 0 ? 0 : rc;
    setState(o);
    // A file size limit (ulimit -f) would end the process by a signal in the middle
    // of a write and leave a partial file; ignored, the write fails and is reported.
    signal(SIGXFSZ, SIG_IGN);

    // Create the file, knowing whether this run made it: only then may a failed
    // write remove it. An existing file, link or device is replaced in place; a
    // link to a file not yet there makes that file, and only that file may go.
    std::string made = o.out;
    // An interruption from here until the handler knows the file waits for it.
    sigset_t stops, before;
    sigemptyset(&stops);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stops, sig);
    sigprocmask(SIG_BLOCK, &stops, &before);
    hFile = CreateFileA(o.out, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    int why = errno; // the look at the name below must not replace the reason
    if (hFile == INVALID_HANDLE_VALUE) {
        struct stat st;
        if (lstat(o.out, &st) == 0) {
            bool newTarget = S_ISLNK(st.st_mode) && stat(o.out, &st) != 0 && errno == ENOENT;
            made.clear();
            hFile = CreateFileA(o.out, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            why = errno;
            if (hFile != INVALID_HANDLE_VALUE && newTarget) {
                if (char *real = realpath(o.out, nullptr)) {
                    made = real;
                    std::free(real);
                }
            }
        }
    }
    if (hFile == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "zirkora-export: cannot create %s: %s\n", o.out, std::strerror(why));
        return 1;
    }
    if (!made.empty()) {
        unfinished = made.c_str();
        for (int sig : {SIGINT, SIGTERM, SIGHUP})
            if (signal(sig, interrupted) == SIG_IGN) // ignored by whoever started us: stays so
                signal(sig, SIG_IGN);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    int w = isBmpName(o.out) ? writeBmp(o) : writef();
    int err = errno;
    BOOL closed = CloseHandle(hFile);
    hFile = INVALID_HANDLE_VALUE;
    if (w != 0 || !closed) {
        std::fprintf(stderr, "zirkora-export: cannot write %s: %s\n", o.out,
                     w == 0 ? std::strerror(errno) : std::strerror(err ? err : EIO));
        if (!made.empty())
            DeleteFileA(made.c_str());
        return 1;
    }
    unfinished = nullptr;
    return 0;
}
