// The chamber areas against the angle as files: a CSV table for spreadsheets and an
// SVG plot to look at, both written as the walk goes, so that memory does not grow
// with the steps.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "writers/chamber_info.h"
#include "base/out.h"
#include "geometry/parts.h"

// Each writer hands a callback and a context struct to a sweep, and the callback appends text to
// the Out as each angle arrives. The CSV needs one sweep. The SVG first sweeps all chambers to
// find the largest area, which fixes the vertical axis, and then sweeps once more per chamber,
// because the points of one polyline must stand together. Areas reach the callbacks unscaled and
// are turned into volumes on the way out.
static void text(Out &o, const std::string &s) { put(o, s.data(), s.size()); }

// Angles to twelve digits (0.1 steps stay 0.1), values in their shortest exact form.
static std::string angleText(double v)
{
    char t[40];
    // An angle summed to 0.30000000000000004 comes out as 0.3. to_chars ignores the locale, so the
    // decimal mark is a point and can't be taken for a CSV comma. It writes no terminator, hence
    // the string built from two pointers.
    return std::string(t, std::to_chars(t, t + sizeof t, v, std::chars_format::general, 12).ptr);
}

static std::string valueText(double v)
{
    char t[40];
    return std::string(t, std::to_chars(t, t + sizeof t, v).ptr);
}

static std::string chamberName(const ChamberSet &s, size_t c)
{
    // Numbers count from 1 within each set, as "number" does in the JSON.
    return std::string(partName(partOf(s.env.curve))) + " " + std::to_string(c + 1);
}

// Areas, or volumes with the setup's thickness.
static double scale(const ChamberSetup &s) { return s.o.thickness > 0 ? s.o.thickness : 1; }

namespace {
struct CsvRow {
    Out *o;
    double k;
};
} // namespace

static void csvRow(void *ctx, double t0, const std::vector<double> &areas)
{
    CsvRow *r = (CsvRow *)ctx;
    text(*r->o, angleText(t0));
    // The header lists the sets in order and the corners within each, so areas must come in that
    // same order for the columns to match.
    for (double a : areas)
        text(*r->o, "," + valueText(a * r->k));
    lit(*r->o, "\n");
}

int writeChamberCsv(const Sink &out, const ChamberSetup &s, ChamberPlot p)
{
    Out o(out);
    lit(o, "angle");
    for (const ChamberSet &k : s.sets)
        for (size_t c = 0; c < k.corners.size(); c++)
            text(o, "," + chamberName(k, c));
    lit(o, "\n");
    CsvRow r{&o, scale(s)};
    sweepChambers(s, p.step, csvRow, &r);
    return outEnd(o);
}

// The plot's frame in pixels: the axes' box and the data's ranges.
namespace {
// Both ranges must have a width, since px and py divide by it. py is flipped because SVG's y grows
// downwards: y0 lands at 420 and y1 at 40.
struct Frame {
    double x0, x1, y0, y1; // the data's ranges
    double left = 90, top = 40, width = 640, height = 380;
    double px(double t) const { return left + (t - x0) / (x1 - x0) * width; }
    double py(double v) const { return top + height - (v - y0) / (y1 - y0) * height; }
};
} // namespace

static void rangeRow(void *ctx, double, const std::vector<double> &areas)
{
    Frame *f = (Frame *)ctx;
    // y1 starts at 0 and only grows. These are raw areas; writeChamberSvg scales the result once
    // the sweep is over.
    for (double a : areas)
        f->y1 = std::max(f->y1, a);
}

// A round tick step: 1, 2 or 5 times a power of ten, about count ticks over the span.
static double tickStep(double span, int count)
{
    // A span of 360 with count 8 gives raw 45 and p 10; 10 and 20 are too small, so the step is
    // 50. A raw of 70 passes 50 too and falls through to 100. The span must be above zero for the
    // logarithm.
    double raw = span / count, p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * p >= raw)
            return m * p;
    return 10 * p;
}

static std::string tickText(double v, double step)
{
    // A step of 0.5 gives one decimal, a step of 50 none. The 1e-9 keeps a logarithm that rounding
    // left just under a whole number from adding a decimal.
    int decimals = std::max(0, (int)-std::floor(std::log10(step) + 1e-9));
    char t[48];
    // Repeated adding can leave a tiny remainder where zero is meant, which could print as "-0".
    if (std::fabs(v) < step / 2)
        v = 0;
    return std::string(t, std::to_chars(t, t + sizeof t, v, std::chars_format::fixed, decimals).ptr);
}

static std::string at(double v)
{
    char t[40];
    return std::string(t, std::to_chars(t, t + sizeof t, v, std::chars_format::fixed, 2).ptr);
}

// extra follows the anchor's closing quote directly, so it has to begin with a space.
static void label(Out &o, double x, double y, const char *anchor, const std::string &s, const char *extra = "")
{
    text(o, "<text x=\"" + at(x) + "\" y=\"" + at(y) + "\" text-anchor=\"" + anchor + "\"" + extra + ">" + s +
         "</text>\n");
}

static void axes(Out &o, const Frame &f, const std::string &unit)
{
    text(o, "<rect x=\"" + at(f.left) + "\" y=\"" + at(f.top) + "\" width=\"" + at(f.width) + "\" height=\"" +
         at(f.height) + "\" fill=\"none\" stroke=\"#000\"/>\n");
    double sx = tickStep(f.x1 - f.x0, 8), sy = tickStep(f.y1 - f.y0, 6);
    // The first tick is the first multiple of the step at or after x0: from 10 with step 50 it is
    // 50. The small tolerances keep a tick that rounding puts just outside either end.
    for (double t = std::ceil(f.x0 / sx - 1e-9) * sx; t <= f.x1 + 1e-9 * sx; t += sx) {
        double x = f.px(t), y = f.top + f.height;
        text(o, "<line x1=\"" + at(x) + "\" y1=\"" + at(y) + "\" x2=\"" + at(x) + "\" y2=\"" + at(y + 6) +
             "\" stroke=\"#000\"/>\n");
        label(o, x, y + 20, "middle", tickText(t, sx));
    }
    for (double v = std::ceil(f.y0 / sy - 1e-9) * sy; v <= f.y1 + 1e-9 * sy; v += sy) {
        double y = f.py(v);
        text(o, "<line x1=\"" + at(f.left - 6) + "\" y1=\"" + at(y) + "\" x2=\"" + at(f.left + f.width) + "\" y2=\"" +
             at(y) + "\" stroke=\"#ccc\"/>\n");
        label(o, f.left - 10, y + 4, "end", tickText(v, sy));
    }
    label(o, f.left + f.width / 2, f.top + f.height + 42, "middle", "rotation angle t0 (degrees)");
    // The label turns about its own anchor point, so it stays centred beside the axis.
    label(o, 22, f.top + f.height / 2, "middle", unit,
          (" transform=\"rotate(-90 22 " + at(f.top + f.height / 2) + ")\"").c_str());
}

static const char *const colours[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
                                      "#8c564b", "#e377c2", "#17becf", "#7f7f7f", "#bcbd22"};

namespace {
struct Line {
    Out *o;
    const Frame *f;
    double k;
    bool first;
};
} // namespace

static void point(void *ctx, double t0, double area)
{
    Line *l = (Line *)ctx;
    // The area is scaled before py because the frame's y range is already in scaled units.
    text(*l->o, (l->first ? "" : " ") + at(l->f->px(t0)) + "," + at(l->f->py(area * l->k)));
    l->first = false;
}

static void legend(Out &o, const ChamberSetup &s, const Frame &f)
{
    // n runs on across the sets, just as in the loop that draws the curves; both must count alike
    // or the colours no longer match.
    size_t n = 0;
    for (const ChamberSet &k : s.sets)
        for (size_t c = 0; c < k.corners.size(); c++, n++) {
            double y = f.top + 10 + 20 * n, x = f.left + f.width + 16;
            text(o, "<line x1=\"" + at(x) + "\" y1=\"" + at(y) + "\" x2=\"" + at(x + 24) + "\" y2=\"" + at(y) +
                 "\" stroke=\"" + colours[n % 10] + "\" stroke-width=\"2\"/>\n");
            label(o, x + 30, y + 4, "start", chamberName(k, c));
        }
}

int writeChamberSvg(const Sink &out, const ChamberSetup &s, ChamberPlot p)
{
    // The angle axis spans one cycle of the first set, so there must be at least one set.
    Frame f{s.t0, s.t0 + s.sets[0].cycle, 0, 0};
    sweepChambers(s, p.step, rangeRow, &f);
    double k = scale(s);
    // Leaves 5% of headroom: a largest area of 200 with thickness 10 gives 2100. When nothing is
    // above zero, 1 keeps the range from being empty.
    f.y1 = f.y1 > 0 ? f.y1 * k * 1.05 : 1;
    size_t count = 0;
    for (const ChamberSet &c : s.sets)
        count += c.corners.size();
    // The plot needs 480 pixels; the legend makes the picture taller from 22 chambers on, which
    // need 500.
    double h = std::max(f.top + f.height + 60, f.top + 20 + 20.0 * count);
    const char *u = p.inches ? "in" : "mm";
    Out o(out);
    text(o, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
         "width=\"860\" height=\"" + at(h) + "\" viewBox=\"0 0 860 " + at(h) + "\" font-family=\"sans-serif\" "
         "font-size=\"13\">\n<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n");
    label(o, f.left + f.width / 2, 24, "middle", "Chambers over one cycle", " font-size=\"15\"");
    axes(o, f, s.o.thickness > 0 ? std::string("chamber volume (") + u + "³)" : std::string("chamber area (") + u + "²)");
    size_t n = 0;
    for (size_t set = 0; set < s.sets.size(); set++)
        for (size_t c = 0; c < s.sets[set].corners.size(); c++, n++) {
            text(o, std::string("<polyline fill=\"none\" stroke=\"") + colours[n % 10] +
                 "\" stroke-width=\"2\" points=\"");
            // A fresh Line for each chamber resets first, so no points list starts with a space.
            // Until the sweep ends, only point may write to o, as the attribute is still open.
            Line l{&o, &f, k, true};
            sweepChamber(s, set, c, p.step, point, &l);
            lit(o, "\"/>\n");
        }
    legend(o, s, f);
    lit(o, "</svg>\n");
    return outEnd(o);
}
