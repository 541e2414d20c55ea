/*
 * Turns option texts into fields of Options and back into design values, driven by one static
 * table of rows. A caller finds a row with specOf and calls its take function, which parses the
 * text, checks it and returns either an empty string or the wording of a refusal. The row's show
 * function goes the other way and appends the stored value as JSON. Before taking values the
 * caller sets optionLevel, because some rows record it as the source of their value. Check and
 * refusal mostly share the row's range, so the two agree.
 */
#include "tools/option_table.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "geometry/parts.h"
#include "pipe/curve_list.h"
#include "save/formats.h"
#include "ui/field_rules.h"
#include "writers/info.h"

// In plain digits, as a person writes the limits.
static std::string limit(double v)
{
    // to_chars writes the shortest digits that read back the same, so 120 gives "120" and 0.01
    // gives "0.01". It adds no terminating null, hence the string is built from the start and end
    // pointers. A new limit must fit in 32 characters.
    char t[32];
    return std::string(t, std::to_chars(t, t + sizeof t, v, std::chars_format::fixed).ptr);
}

std::string rangeText(const Range &r)
{
    // Both limits 0 mark a row whose sym is the whole answer, such as "in, out or all". Such a row
    // needs a sym before its range is put into words.
    if (r.lo == 0 && r.hi == 0)
        return r.sym;
    if (!r.sym)
        return limit(r.lo) + " to " + limit(r.hi);
    // An open range such as that of --R reads "0 < R <= 10000", a closed one such as that of --z
    // "-100 <= z <= 100".
    return limit(r.lo) + (r.open ? " < " : " <= ") + r.sym + " <= " + limit(r.hi);
}

// Only the lower end can be open: 0 is refused for --tolerance but taken for --clearance, and the
// upper limit itself always passes.
static bool inRange(const Range &r, double v) { return (r.open ? v > r.lo : v >= r.lo) && v <= r.hi; }

static std::string mustBeNumber(const OptionRow &s) { return "must be a number with " + rangeText(s.range); }

// Ends in "from", so it suits rows without a sym: --n gives "must be a whole number from 1 to
// 100000".
static std::string mustBeWhole(const OptionRow &s) { return "must be a whole number from " + rangeText(s.range); }

static std::string mustBe(const OptionRow &s) { return "must be " + rangeText(s.range); }

// A real in C notation, nothing before or after it, whatever the locale.
static bool realNumber(const std::string &v, double *d)
{
    const char *end = v.data() + v.size();
    auto r = std::from_chars(v.data(), end, *d);
    // The end pointer must be reached, so "12mm" fails although 12 was parsed. from_chars also
    // reads "inf" and "nan", which isfinite turns away.
    return r.ec == std::errc() && r.ptr == end && !v.empty() && std::isfinite(*d);
}

static bool wholeNumber(const std::string &v, int *d)
{
    const char *end = v.data() + v.size();
    auto r = std::from_chars(v.data(), end, *d);
    // "30.0" and "1e3" stop before the end and are refused; a number too large for an int comes
    // back with an error code.
    return r.ec == std::errc() && r.ptr == end && !v.empty();
}

static std::string real(const OptionRow &s, const std::string &v, double *to)
{
    double d;
    // The order matters: d has no value until realNumber succeeds. A refusal returns before the
    // target is written, so the option keeps what it held.
    if (!realNumber(v, &d) || !inRange(s.range, d))
        return mustBeNumber(s);
    *to = d;
    return "";
}

static std::string whole(const OptionRow &s, const std::string &v, int *to)
{
    int d;
    // As in real, the range is tested only once d is set, and a refused text leaves the target
    // alone. For --t0, 32399 passes and 32400 does not.
    if (!wholeNumber(v, &d) || !inRange(s.range, d))
        return mustBeWhole(s);
    *to = d;
    return "";
}

// As a field of the program reads its text: at most 127 bytes, then the leading
// number counts; the field's own rule decides (0: R and e, 1: z).
static std::string field(const OptionRow &s, const std::string &v, int mode, double *to)
{
    std::string text = v.substr(0, 127);
    double d = atofC(text.c_str());
    // acceptValue decides here, not inRange: the row's range only words the refusal, so changing
    // its limits does not change which values are taken.
    if (!acceptValue(d, mode))
        return mustBeNumber(s) + (mode ? " whose whole part is not 0" : "");
    *to = d;
    return "";
}

// Shared state read by the take functions of --n, --tolerance and --step; it must be set before
// they are called. It starts at 0, which in the fields that copy it means that the option was not
// given.
int optionLevel;

// Nothing is escaped, so the text must hold no quotation mark or backslash; the names and sizes
// passed here have none.
static void quoted(std::string *s, const char *t) { *s += std::string("\"") + t + "\""; }

static void truth(std::string *s, bool v) { *s += v ? "true" : "false"; }

// The formats --format takes, as its help and its refusal name them.
static const char *formatList()
{
    // Static because the table keeps the bare pointer: the characters must stay in place after
    // this call returns.
    static const std::string names = formatNames(", ", " or ");
    return names.c_str();
}

// The lambdas capture nothing, so they convert to plain function pointers. In a show function the
// comma appends the value and then yields true, while a condition before && leaves the key out
// without touching the string. Rows of Kind::none have no show function, so test for null before
// calling it.
static const OptionRow optionRows[] = {
    {"--R", "V", "arm length R, %r (default 120)", {0, true, 10000, "R"}, Kind::number,
     [](const OptionRow &s, const std::string &v, Options *o) { return field(s, v, 0, &o->R); },
     [](const Options &o, std::string *s) { return jsonNumber(s, o.R), true; }},
    {"--e", "V", "arm length e, %r (default 20)", {0, true, 10000, "e"}, Kind::number,
     [](const OptionRow &s, const std::string &v, Options *o) { return field(s, v, 0, &o->e); },
     [](const Options &o, std::string *s) { return jsonNumber(s, o.e), true; }},
    {"--z", "V", "speed ratio z, %r, whole part not 0 (default 3);\na fraction is cut off",
     {-100, false, 100, "z"}, Kind::number,
     [](const OptionRow &s, const std::string &v, Options *o) {
         // field writes zGiven only when it accepts the text, so after a refusal z is worked out
         // again from the earlier zGiven. For 3.7, zGiven stays 3.7 and z becomes 3; the two
         // differing is what later brings the warning about the cut.
         std::string why = field(s, v, 1, &o->zGiven);
         o->z = (int)o->zGiven; // only the whole part is kept
         return why;
     },
     [](const Options &o, std::string *s) { return jsonNumber(s, o.z), true; }},
    {"--n", "N", "steps per envelope segment, %r (default 30; the\nprogram itself goes to 100); at most 10 million vertices\nin all",
     {1, false, 100000, nullptr}, Kind::whole,
     [](const OptionRow &s, const std::string &v, Options *o) {
         // The source matters later: with --arcs an n from the command line (2) is refused, one
         // from a design file (1) is dropped.
         o->nFrom = optionLevel;
         return whole(s, v, &o->n);
     },
     // Arcs are fitted within the tolerance, offset curves made within theirs: n
     // says nothing of them.
     [](const Options &o, std::string *s) {
         // A clearance below 0 means none was given, since 0 is itself a valid distance.
         return !o.arcs && o.clear < 0 && !o.baseOffsetGiven && (*s += std::to_string(o.n), true);
     }},
    {"--tolerance", "T", "the smallest n whose polylines lie within T of the true\ncurves, %r (instead of --n); with --clearance or\n--base-offset the offset curves' tolerance, T >= 0.00001;\nwith --arcs the arcs' tolerance",
     {0, true, 1000, "T"}, Kind::number,
     [](const OptionRow &s, const std::string &v, Options *o) {
         o->tolFrom = optionLevel;
         return real(s, v, &o->tol);
     },
     [](const Options &o, std::string *s) { return o.tol > 0 && (jsonNumber(s, o.tol), true); }},
    {"--mode", "M", "envelope mode %r (default in)", {0, false, 0, "in, out or all"}, Kind::text,
     [](const OptionRow &s, const std::string &v, Options *o) {
         return modeOf(v.c_str(), &o->mode) ? std::string() : mustBe(s);
     },
     [](const Options &o, std::string *s) { return quoted(s, modeName(o.mode)), true; }},
    {"--t0", "DEG", "rotation angle in whole degrees, %r (default 0)", {-32399, false, 32399, nullptr},
     Kind::whole, [](const OptionRow &s, const std::string &v, Options *o) { return whole(s, v, &o->t0); },
     [](const Options &o, std::string *s) { return *s += std::to_string(o.t0), true; }},
    {"--step", "DEG", "the animation's step t2 in whole degrees, %r (default 10):\na GIF's frames are t0, t0 + t2, ... over one cycle", {1, false, 90, nullptr},
     Kind::whole,
     [](const OptionRow &s, const std::string &v, Options *o) {
         // Kept so that show writes the step only if it was given, and so that a step from the
         // command line can be refused where no GIF is made.
         o->stepFrom = optionLevel;
         return whole(s, v, &o->step);
     },
     [](const Options &o, std::string *s) { return o.stepFrom && (*s += std::to_string(o.step), true); }},
    {"--size", "WxH", "client area of the window in pixels,\n%r\n(default 500x460; the picture is W x (H - 20))",
     {0, false, 0, "WxH with 1 <= W <= 16384 and 21 <= H <= 16384"}, Kind::text,
     [](const OptionRow &s, const std::string &v, Options *o) {
         size_t x = v.find('x');
         int w, h;
         // The tests run left to right: the split needs an x, and w and h are compared only once
         // both are parsed. "640x480x2" fails because "480x2" is no whole number. The least height
         // of 21 leaves one row after the 20 taken off for the picture.
         if (x == std::string::npos || !wholeNumber(v.substr(0, x), &w) || !wholeNumber(v.substr(x + 1), &h) ||
             w < 1 || w > 16384 || h < 21 || h > 16384)
             return mustBe(s);
         // Set together and only after every check, so a refused size changes nothing.
         o->W = w, o->H = h, o->sizeGiven = true;
         return std::string();
     },
     [](const Options &o, std::string *s) {
         return o.sizeGiven && (quoted(s, (std::to_string(o.W) + "x" + std::to_string(o.H)).c_str()), true);
     }},
    {"--no-autoresize", nullptr, "draw one unit per pixel instead of fitting the height", {}, Kind::flag,
     [](const OptionRow &, const std::string &v, Options *o) { return o->fit = v != "true", std::string(); },
     [](const Options &o, std::string *s) { return !o.fit && (truth(s, true), true); }},
    {"--clearance", "D", "the envelopes moved D units away from the base curve (the\nrotor of mode in shrinks, the housing of mode out grows),\nround joins, %r; not for a BMP or a GIF",
     {0, false, 10000, "D"}, Kind::number,
     [](const OptionRow &s, const std::string &v, Options *o) { return real(s, v, &o->clear); },
     [](const Options &o, std::string *s) { return o.clear >= 0 && (jsonNumber(s, o.clear), true); }},
    {"--base-offset", "A", "the base curve replaced by its parallel at A (positive\noutwards) and the envelopes by theirs, %r;\nnot for a BMP or a GIF",
     {-10000, true, 10000, "A"}, Kind::number,
     [](const OptionRow &s, const std::string &v, Options *o) {
         std::string why = real(s, v, &o->baseOffset);
         // Zero and negative offsets are both valid, so no value of baseOffset could stand for
         // "not given"; a separate flag says it.
         o->baseOffsetGiven = why.empty();
         return why;
     },
     [](const Options &o, std::string *s) { return o.baseOffsetGiven && (jsonNumber(s, o.baseOffset), true); }},
    {"--layers", nullptr, "each part on a layer of its name (DXF, SVG): base, inner,\nouter, guides", {}, Kind::flag,
     [](const OptionRow &, const std::string &v, Options *o) { return o->layers = v == "true", std::string(); },
     [](const Options &o, std::string *s) { return truth(s, o.layers), true; }},
    {"--only", "LIST", "only these parts:\n%r\n(inner the rotor, outer the housing); not for a\nBMP or a GIF",
     {0, false, 0, "a comma-separated list of base, inner, outer and guides"}, Kind::list,
     [](const OptionRow &s, const std::string &v, Options *o) { return (o->only = partsOfList(v)) ? std::string() : mustBe(s); },
     [](const Options &o, std::string *s) {
         // No bit set means that no parts were named, and the key is left out.
         if (!o.only)
             return false;
         *s += "[";
         // Walks allParts, so the names come out in that order, however the user listed them. A
         // bracket at the end of the string marks the first name, which takes no comma.
         for (Part p : allParts)
             if (o.only & p) {
                 *s += s->back() == '[' ? "" : ", ";
                 quoted(s, partName(p));
             }
         *s += "]";
         return true;
     }},
    {"--units", "U", "%r: one drawing unit is a millimetre or an inch in the\nSVG's size and the STEP and 3MF files (default mm; a DXF\nR12 and an STL carry no unit)", {0, false, 0, "mm or in"},
     Kind::text,
     [](const OptionRow &s, const std::string &v, Options *o) {
         if (v != "mm" && v != "in")
             return mustBe(s);
         o->inches = v == "in";
         return std::string();
     },
     [](const Options &o, std::string *s) { return quoted(s, o.inches ? "in" : "mm"), true; }},
    {"--arcs", nullptr, "every curve as a chain of tangent circular arcs fitted to\nthe true curves within --tolerance T (default 0.001), a\nvertex at each corner: DXF bulges, SVG arcs, a CSV bulge\ncolumn, the numbers exact; --clearance and --base-offset\nmove the arcs about their own centres; with STEP the\nwalls are the arcs (cylinders); not for a BMP or a\nGIF, not with --n",
     {}, Kind::flag, [](const OptionRow &, const std::string &v, Options *o) { return o->arcs = v == "true", std::string(); },
     [](const Options &o, std::string *s) { return o.arcs && (truth(s, true), true); }},
    {"--thickness", "H", "the solids of a STEP, STL or 3MF file: each part's\nregion extruded from z = 0 to z = H, %r (required for\nthese); with --info and --chambers the chambers' volumes",
     {0, true, solidMaxThickness, "H"}, Kind::number,
     [](const OptionRow &s, const std::string &v, Options *o) { return real(s, v, &o->thick); },
     [](const Options &o, std::string *s) { return o.thick > 0 && (jsonNumber(s, o.thick), true); }},
    {"--chambers", nullptr, "write the chamber areas (volumes with --thickness) against\nthe angle over one cycle instead of the figure: a CSV\ntable, or an SVG plot for a FILE ending in .svg",
     {}, Kind::none, [](const OptionRow &, const std::string &v, Options *o) { return o->chambers = v == "true", std::string(); },
     nullptr},
    {"--chamber-step", "DEG", "degrees between the rows of --chambers, %r\n(default 1); also the walk of the chambers for --info",
     {0.01, false, 360, "DEG"}, Kind::none,
     [](const OptionRow &s, const std::string &v, Options *o) { return real(s, v, &o->chamberStep); }, nullptr},
    {"--format", "F", "%r, whatever the name of FILE", {0, false, 0, formatList()},
     Kind::none,
     [](const OptionRow &s, const std::string &v, Options *o) {
         const FormatRow *f = formatNamed(v.c_str());
         // An unknown name leaves 0, the same as no format given, and the refusal is returned
         // beside it.
         o->format = f ? f->format : 0;
         return f ? std::string() : mustBe(s);
     },
     nullptr},
    {"--progress", nullptr, "report how far the run has come on standard error for a\nprogram that runs this one: a line \"zirkora-export: progress\nP WHAT\" (P the whole percent done, 0 to 100) each time P or\nWHAT changes, instead of the terminal's line",
     {}, Kind::none, [](const OptionRow &, const std::string &v, Options *o) { return o->progress = v == "true", std::string(); },
     nullptr},
    {"--design", "FILE", "read the options from a JSON file whose keys are the long\noptions (the output of --info is one); the command line wins",
     {}, Kind::none,
     [](const OptionRow &, const std::string &v, Options *) { return std::string(v.empty() ? "needs a file name" : ""); },
     nullptr},
    {"--info", nullptr, "write no file: print the figures of the design as JSON (areas,\nlengths, boxes and vertices of the curves, their gaps, the\ndeviation from the true curves, the chambers over one cycle,\nthe fit of the moving part, design checks); it reads back\nas a design",
     {}, Kind::none, [](const OptionRow &, const std::string &v, Options *o) { return o->info = v == "true", std::string(); },
     nullptr},
    {"-o", "FILE", "the output file; - for standard output", {}, Kind::none,
     [](const OptionRow &, const std::string &v, Options *) { return std::string(v.empty() ? "needs a file name" : ""); },
     nullptr},
};

// The figures --info measures: read back from a design and ignored.
static const char *const measuredKeys[] = {"K",     "envelope", "arcCount", "deviation", "toleranceMet",
                                           "curves", "gaps",    "chambers", "fit",      "checks"};

// A view of the static table, not a copy, so the rows can be kept by pointer.
std::span<const OptionRow> optionTable() { return optionRows; }

const OptionRow *specOf(const std::string &name)
{
    // Compares the whole name, dashes included and case counted: "--R" finds its row, "R" and
    // "--r" do not. A design key needs its dashes put back first.
    for (const OptionRow &s : optionRows)
        if (name == s.name)
            return &s;
    return nullptr;
}

bool measuredKey(const std::string &key)
{
    // An exact match as well, here on the bare key without dashes.
    for (const char *k : measuredKeys)
        if (key == k)
            return true;
    return false;
}

// Prints and hands back the status in one call, so a caller can return its result directly.
int optionBad(const std::string &what, const std::string &why)
{
    std::fprintf(stderr, "zirkora-export: %s %s\n", what.c_str(), why.c_str());
    return 2;
}
