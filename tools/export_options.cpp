#include "tools/export_options.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "export/info.h"
#include "export/parts.h"
#include "export/save.h"
#include "ui/field_rules.h"

// A range lo < v <= hi (open) or lo <= v <= hi, written once: the help, the check
// and the answer to a bad value all come from it. sym names the value in the text;
// without it the value is a whole number "from lo to hi". For an option with a
// text, sym alone says what it accepts.
struct Range {
    double lo;
    bool open;
    double hi;
    const char *sym;
};

// What a design file holds for an option: a number, a whole number, a text, a
// list of part names (a text or an array of texts), true or false; none: the
// option is no design key.
enum class Kind { none, number, whole, text, list, flag };

struct OptionRow;
// Takes the value v into o; "" when it is good, else what the option accepts.
using Take = std::string (*)(const OptionRow &s, const std::string &v, Options *o);
// Appends the design key's value for --info; false when the key is left out.
using Show = bool (*)(const Options &o, std::string *s);

struct OptionRow {
    const char *name;  // as on the command line; the design key is the name without "--"
    const char *value; // the value's name in the help; nullptr for a flag
    const char *help;  // "%r" stands for the range
    Range range;
    Kind kind;
    Take take;
    Show show;
};

static std::string number(double v)
{
    char t[32];
    return std::string(t, std::to_chars(t, t + sizeof t, v).ptr);
}

// In plain digits, as a person writes the limits.
static std::string limit(double v)
{
    char t[32];
    return std::string(t, std::to_chars(t, t + sizeof t, v, std::chars_format::fixed).ptr);
}

static std::string rangeText(const Range &r)
{
    if (r.lo == 0 && r.hi == 0)
        return r.sym;
    if (!r.sym)
        return limit(r.lo) + " to " + limit(r.hi);
    return limit(r.lo) + (r.open ? " < " : " <= ") + r.sym + " <= " + limit(r.hi);
}

static bool inRange(const Range &r, double v) { return (r.open ? v > r.lo : v >= r.lo) && v <= r.hi; }

static std::string mustBeNumber(const OptionRow &s) { return "must be a number with " + rangeText(s.range); }

static std::string mustBeWhole(const OptionRow &s) { return "must be a whole number from " + rangeText(s.range); }

static std::string mustBe(const OptionRow &s) { return "must be " + rangeText(s.range); }

// A real in C notation, nothing before or after it, whatever the locale.
static bool realNumber(const std::string &v, double *d)
{
    const char *end = v.data() + v.size();
    auto r = std::from_chars(v.data(), end, *d);
    return r.ec == std::errc() && r.ptr == end && !v.empty() && std::isfinite(*d);
}

static bool wholeNumber(const std::string &v, int *d)
{
    const char *end = v.data() + v.size();
    auto r = std::from_chars(v.data(), end, *d);
    return r.ec == std::errc() && r.ptr == end && !v.empty();
}

static std::string real(const OptionRow &s, const std::string &v, double *to)
{
    double d;
    if (!realNumber(v, &d) || !inRange(s.range, d))
        return mustBeNumber(s);
    *to = d;
    return "";
}

static std::string whole(const OptionRow &s, const std::string &v, int *to)
{
    int d;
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
    if (!acceptValue(d, mode))
        return mustBeNumber(s) + (mode ? " whose whole part is not 0" : "");
    *to = d;
    return "";
}

// The level the options being read come from: 1 a design file, 2 the command line.
static int level;

static void quoted(std::string *s, const char *t) { *s += std::string("\"") + t + "\""; }

static void truth(std::string *s, bool v) { *s += v ? "true" : "false"; }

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
         std::string why = field(s, v, 1, &o->zGiven);
         o->z = (int)o->zGiven; // only the whole part is kept
         return why;
     },
     [](const Options &o, std::string *s) { return jsonNumber(s, o.z), true; }},
    {"--n", "N", "steps per envelope segment, %r (default 30; the\nprogram itself goes to 100); at most 10 million vertices\nin all",
     {1, false, 100000, nullptr}, Kind::whole,
     [](const OptionRow &s, const std::string &v, Options *o) {
         o->nFrom = level;
         return whole(s, v, &o->n);
     },
     // Arcs are fitted within the tolerance: n says nothing of them.
     [](const Options &o, std::string *s) { return !o.arcs && (*s += std::to_string(o.n), true); }},
    {"--tolerance", "T", "the smallest n whose polylines lie within T of the true\ncurves, %r (instead of --n); with --clearance or\n--base-offset the offset curves' tolerance, T >= 0.00001;\nwith --arcs the arcs' tolerance",
     {0, true, 1000, "T"}, Kind::number,
     [](const OptionRow &s, const std::string &v, Options *o) {
         o->tolFrom = level;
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
    {"--size", "WxH", "client area of the window in pixels,\n%r\n(default 500x460; the picture is W x (H - 20))",
     {0, false, 0, "WxH with 1 <= W <= 16384 and 21 <= H <= 16384"}, Kind::text,
     [](const OptionRow &s, const std::string &v, Options *o) {
         size_t x = v.find('x');
         int w, h;
         if (x == std::string::npos || !wholeNumber(v.substr(0, x), &w) || !wholeNumber(v.substr(x + 1), &h) ||
             w < 1 || w > 16384 || h < 21 || h > 16384)
             return mustBe(s);
         o->W = w, o->H = h, o->sizeGiven = true;
         return std::string();
     },
     [](const Options &o, std::string *s) {
         return o.sizeGiven && (quoted(s, (std::to_string(o.W) + "x" + std::to_string(o.H)).c_str()), true);
     }},
    {"--no-autoresize", nullptr, "draw one unit per pixel instead of fitting the height", {}, Kind::flag,
     [](const OptionRow &, const std::string &v, Options *o) { return o->fit = v != "true", std::string(); },
     [](const Options &o, std::string *s) { return !o.fit && (truth(s, true), true); }},
    {"--clearance", "D", "the envelopes moved D units away from the base curve (the\nrotor of mode in shrinks, the housing of mode out grows),\nround joins, %r; not for a BMP",
     {0, false, 10000, "D"}, Kind::number,
     [](const OptionRow &s, const std::string &v, Options *o) { return real(s, v, &o->clear); },
     [](const Options &o, std::string *s) { return o.clear >= 0 && (jsonNumber(s, o.clear), true); }},
    {"--base-offset", "A", "the base curve replaced by its parallel at A (positive\noutwards) and the envelopes by theirs, %r;\nnot for a BMP",
     {-10000, true, 10000, "A"}, Kind::number,
     [](const OptionRow &s, const std::string &v, Options *o) {
         std::string why = real(s, v, &o->baseOffset);
         o->baseOffsetGiven = why.empty();
         return why;
     },
     [](const Options &o, std::string *s) { return o.baseOffsetGiven && (jsonNumber(s, o.baseOffset), true); }},
    {"--layers", nullptr, "each part on a layer of its name (DXF, SVG): base, inner,\nouter, guides", {}, Kind::flag,
     [](const OptionRow &, const std::string &v, Options *o) { return o->layers = v == "true", std::string(); },
     [](const Options &o, std::string *s) { return truth(s, o.layers), true; }},
    {"--only", "LIST", "only these parts:\n%r\n(inner the rotor, outer the housing); not for a BMP",
     {0, false, 0, "a comma-separated list of base, inner, outer and guides"}, Kind::list,
     [](const OptionRow &s, const std::string &v, Options *o) { return (o->only = partsOfList(v)) ? std::string() : mustBe(s); },
     [](const Options &o, std::string *s) {
         if (!o.only)
             return false;
         *s += "[";
         for (Part p : allParts)
             if (o.only & p) {
                 *s += s->back() == '[' ? "" : ", ";
                 quoted(s, partName(p));
             }
         *s += "]";
         return true;
     }},
    {"--units", "U", "%r: one drawing unit is a millimetre or an inch in the\nSVG's size and the STEP file (default mm; a DXF R12 and an\nSTL carry no unit)", {0, false, 0, "mm or in"},
     Kind::text,
     [](const OptionRow &s, const std::string &v, Options *o) {
         if (v != "mm" && v != "in")
             return mustBe(s);
         o->inches = v == "in";
         return std::string();
     },
     [](const Options &o, std::string *s) { return quoted(s, o.inches ? "in" : "mm"), true; }},
    {"--arcs", nullptr, "every curve as a chain of tangent circular arcs fitted to\nthe true curves within --tolerance T (default 0.001), a\nvertex at each corner: DXF bulges, SVG arcs, a CSV bulge\ncolumn, the numbers exact; --clearance and --base-offset\nmove the arcs about their own centres; with STEP the\nwalls are the arcs (cylinders); not for a BMP, not\nwith --n",
     {}, Kind::flag, [](const OptionRow &, const std::string &v, Options *o) { return o->arcs = v == "true", std::string(); },
     [](const Options &o, std::string *s) { return o.arcs && (truth(s, true), true); }},
    {"--thickness", "H", "the solids of a STEP or STL file: each part's region\nextruded from z = 0 to z = H, %r (required for these);\nwith --info and --chambers the chambers' volumes",
     {0, true, 10000, "H"}, Kind::number,
     [](const OptionRow &s, const std::string &v, Options *o) { return real(s, v, &o->thick); },
     [](const Options &o, std::string *s) { return o.thick > 0 && (jsonNumber(s, o.thick), true); }},
    {"--chambers", nullptr, "write the chamber areas (volumes with --thickness) against\nthe angle over one cycle instead of the figure: a CSV\ntable, or an SVG plot for a FILE ending in .svg",
     {}, Kind::none, [](const OptionRow &, const std::string &v, Options *o) { return o->chambers = v == "true", std::string(); },
     nullptr},
    {"--chamber-step", "DEG", "degrees between the rows of --chambers, %r\n(default 1); also the walk of the chambers for --info",
     {0.01, false, 360, "DEG"}, Kind::none,
     [](const OptionRow &s, const std::string &v, Options *o) { return real(s, v, &o->chamberStep); }, nullptr},
    {"--format", "F", "%r, whatever the name of FILE", {0, false, 0, "dxf, bmp, svg, csv, step or stl"},
     Kind::none,
     [](const OptionRow &s, const std::string &v, Options *o) {
         static const struct {
             const char *name;
             OutFormat format;
         } names[] = {{"dxf", FormatDxf}, {"bmp", FormatBmp}, {"svg", FormatSvg},
                      {"csv", FormatCsv}, {"step", FormatStep}, {"stl", FormatStl}};
         o->format = 0;
         for (const auto &f : names)
             if (v == f.name)
                 o->format = f.format;
         return o->format ? std::string() : mustBe(s);
     },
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

static const char usage[] = "usage: zirkora-export [--R V] [--e V] [--z V] [--n N | --tolerance T] [--mode in|out|all]\n"
                            "                      [--t0 DEG] [--size WxH] [--no-autoresize] [--clearance D]\n"
                            "                      [--base-offset A] [--layers] [--only LIST] [--units mm|in]\n"
                            "                      [--arcs] [--design FILE] [--format dxf|bmp|svg|csv|step|stl]\n"
                            "                      [--thickness H] -o FILE\n"
                            "       zirkora-export [options] --info\n"
                            "       zirkora-export [options] --chambers [--chamber-step DEG] -o FILE\n";

static const char description[] =
    "\nWrites the figure as a DXF drawing, exactly as the program's Save As would for that\n"
    "state; a FILE ending in .bmp or .BMP gives a 24-bit BMP picture, .svg an SVG drawing\n"
    "(one unit to the millimetre, or to the inch), .csv the points for a spreadsheet, and\n"
    ".step, .stp or .stl the parts as solids of thickness H for CAD programs and 3-D printers.\n";

static const char examples[] = "examples:\n"
                               "  zirkora-export --R 120 --e 20 --z 3 --n 30 --mode in -o rotor.dxf\n"
                               "  zirkora-export --z 5 --mode all --size 800x620 -o picture.bmp\n"
                               "  zirkora-export --clearance 0.1 -o rotor.svg\n"
                               "  zirkora-export --mode out --tolerance 0.001 --format csv -o housing.txt\n"
                               "  zirkora-export --mode all --layers -o parts.dxf\n"
                               "  zirkora-export --only inner --clearance 0.1 --layers -o rotor.dxf\n"
                               "  zirkora-export --mode out --base-offset 2 -o housing.dxf\n"
                               "  zirkora-export --units in -o rotor.svg\n"
                               "  zirkora-export --mode out --arcs --tolerance 0.001 -o housing.dxf\n"
                               "  zirkora-export --clearance 0.1 --info > rotor.json\n"
                               "  zirkora-export --design rotor.json -o rotor.dxf\n"
                               "  zirkora-export --only inner --clearance 0.1 --thickness 20 -o rotor.step\n"
                               "  zirkora-export --R 105 --e 15 --thickness 80 --info > engine.json\n"
                               "  zirkora-export --R 105 --e 15 --thickness 80 --chambers -o chambers.svg\n"
                               "  zirkora-export --R 100 --e 5 --z 10 --mode out --base-offset -4 --thickness 10\n"
                               "                 --chambers --chamber-step 0.5 -o pump.csv\n";

// The usage lines above the options, "options:" as their heading.
class Help : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App *, std::string) const override
    {
        return std::string(usage) + description;
    }
    std::string make_description(const CLI::App *) const override { return ""; }
};

static std::string helpText(const OptionRow &s)
{
    std::string h = s.help;
    size_t at = h.find("%r");
    if (at != std::string::npos)
        h.replace(at, 2, rangeText(s.range));
    return h;
}

static const OptionRow *specOf(const std::string &name)
{
    for (const OptionRow &s : optionRows)
        if (name == s.name)
            return &s;
    return nullptr;
}

struct Parser {
    CLI::App app{"", "zirkora-export"};
    Options *o;
    bool help = false, version = false;
    std::string out, design; // the values of -o and --design
    std::string why;         // the reason of the last value refused

    explicit Parser(Options *to) : o(to)
    {
        auto fmt = std::make_shared<Help>();
        fmt->column_width(20);
        app.formatter(fmt);
        app.option_defaults()->group("options");
        app.footer(examples);
        app.set_help_flag();
        app.allow_extras();
        for (const OptionRow &s : optionRows)
            add(s);
        app.add_flag("--help", help, "print this help and exit");
        app.add_flag("--version", version, "print the version and exit");
    }

    // Each value is checked and taken into the options as the option's validator,
    // in the order given: of an option given twice the last counts.
    void add(const OptionRow &s)
    {
        auto check = [this, &s](std::string &v) {
            std::string w = s.take(s, v, o);
            if (!w.empty())
                why = w;
            else if (!std::strcmp(s.name, "-o"))
                out = v;
            else if (!std::strcmp(s.name, "--design"))
                design = v;
            return w;
        };
        if (!s.value) {
            // --layers=false turns off what a design turned on.
            auto set = [this, &s](std::int64_t n) { s.take(s, n > 0 ? "true" : "false", o); };
            app.add_flag_function(std::string(s.name), set, helpText(s));
            return;
        }
        app.add_option(std::string(s.name))
            ->description(helpText(s))
            ->type_name(s.value)
            ->check(CLI::Validator(check, ""))
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }
};

static int bad(const std::string &what, const std::string &why)
{
    std::fprintf(stderr, "zirkora-export: %s %s\n", what.c_str(), why.c_str());
    return 2;
}

// CLI11's answer to an option without its value names the option first.
static int refused(const CLI::ParseError &e)
{
    std::string msg = e.what();
    const OptionRow *s = specOf(msg.substr(0, msg.find(':')));
    if (s && dynamic_cast<const CLI::ArgumentMismatch *>(&e)) {
        Options scratch;
        return bad(s->name, s->take(*s, "", &scratch));
    }
    std::fprintf(stderr, "zirkora-export: %s\n", msg.c_str());
    return 2;
}

// One pass over the command line; 0 when every option is good.
static int commandLine(Parser *p, int argc, char **argv)
{
    level = 2;
    try {
        p->app.parse(argc, argv);
    } catch (const CLI::ValidationError &e) {
        std::string msg = e.what();
        return bad(msg.substr(0, msg.find(':')), p->why);
    } catch (const CLI::ParseError &e) {
        return refused(e);
    }
    std::vector<std::string> extra = p->app.remaining();
    if (!extra.empty())
        return bad(extra[0], extra[0][0] == '-' ? "is not an option (see --help)"
                                                : "is not an option (the file to write comes after -o; see --help)");
    return 0;
}

// The command-line arguments a design key stands for; "" when its value has the
// right type, else what the key must hold.
static std::string argsOf(const OptionRow &s, const nlohmann::json &v, std::vector<std::string> *args)
{
    switch (s.kind) {
    case Kind::number:
        if (!v.is_number())
            return "must be a number";
        args->push_back(number(v.get<double>()));
        break;
    case Kind::whole:
        if (!v.is_number_integer())
            return "must be a whole number";
        args->push_back(v.dump()); // the digits as written: a number too large is refused by its range
        break;
    case Kind::text:
        if (!v.is_string())
            return "must be a text";
        args->push_back(v.get<std::string>());
        break;
    case Kind::list:
        if (v.is_string()) {
            args->push_back(v.get<std::string>());
            break;
        }
        if (!v.is_array())
            return "must be a list of part names";
        args->push_back("");
        for (const auto &e : v) {
            if (!e.is_string())
                return "must be a list of part names";
            args->back() += (args->back().empty() ? "" : ",") + e.get<std::string>();
        }
        break;
    case Kind::flag:
        if (!v.is_boolean())
            return "must be true or false";
        args->back() += v.get<bool>() ? "=true" : "=false";
        break;
    case Kind::none:
        break;
    }
    return "";
}

static bool measured(const std::string &key)
{
    for (const char *k : measuredKeys)
        if (key == k)
            return true;
    return false;
}

static std::string designKeyList()
{
    std::string s;
    for (const OptionRow &k : optionRows)
        if (k.kind != Kind::none)
            s += (s.empty() ? "" : ", ") + std::string(k.name + 2);
    return s;
}

// The whole file; false with errno when it cannot be read (a folder opens, but
// does not read).
static bool slurp(const std::string &path, std::string *text)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text->append(buf, n);
    int err = errno;
    bool ok = !std::ferror(f);
    std::fclose(f);
    errno = err;
    return ok;
}

// Reads the design file into o through the same checks as the command line; 0 when
// it is good, else exit status 2 with the file, the key and the reason.
static int readDesign(Parser *p, const std::string &path)
{
    std::string text;
    if (!slurp(path, &text)) {
        std::fprintf(stderr, "zirkora-export: cannot read the design %s: %s\n", path.c_str(), std::strerror(errno));
        return 2;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception &e) {
        return bad(path + ":", std::string("is not JSON: ") + e.what());
    }
    if (!j.is_object())
        return bad(path + ":", "is not a JSON object of options");
    level = 1;
    for (const auto &[key, value] : j.items()) {
        if (measured(key))
            continue;
        const OptionRow *s = specOf("--" + key);
        if (!s || s->kind == Kind::none)
            return bad(path + ": " + key + ":", "is not a design key (" + designKeyList() + ")");
        std::vector<std::string> args = {s->name};
        std::string wrong = argsOf(*s, value, &args);
        if (!wrong.empty())
            return bad(path + ": " + key + ":", wrong);
        std::vector<std::string> reversed(args.rbegin(), args.rend()); // as CLI11 takes them
        try {
            p->app.parse(reversed);
        } catch (const CLI::ParseError &) {
            return bad(path + ": " + key + ":", p->why);
        }
    }
    return 0;
}

// The command line wins over the design: a tolerance given there drops the
// design's n and the other way round; a design with both has its n chosen by the
// tolerance (as --info writes it).
static int nOrTolerance(Options *o)
{
    if (o->nFrom == 2 && o->tolFrom == 2)
        return bad("--tolerance", "picks n itself: give either --n or --tolerance");
    if (o->tolFrom && o->nFrom) {
        if (o->nFrom > o->tolFrom)
            o->tol = 0, o->tolFrom = 0;
        else
            o->n = n00, o->nFrom = 0;
    }
    return 0;
}

int printOut(const std::string &text, const char *what)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    std::fprintf(stderr, "zirkora-export: cannot write the %s to standard output: %s\n", what, std::strerror(errno));
    return 1;
}

int parseOptions(int argc, char **argv, Options *o)
{
    Options scratch;
    Parser first(&scratch);
    int rc = commandLine(&first, argc, argv);
    if (rc)
        return rc;
    if (first.help)
        return printOut(first.app.help(), "help") ? 1 : -1;
    if (first.version)
        return printOut("zirkora-export 1.0\n", "version") ? 1 : -1;
    Parser p(o);
    if (!first.design.empty() && (rc = readDesign(&p, first.design)))
        return rc;
    if ((rc = commandLine(&p, argc, argv)))
        return rc;
    static std::string out; // for the whole run
    out = first.out;
    o->out = out.empty() ? nullptr : out.c_str();
    return nOrTolerance(o);
}

std::string designKeys(const Options &o)
{
    std::string s;
    int onLine = 0;
    for (const OptionRow &k : optionRows) {
        if (k.kind == Kind::none)
            continue;
        std::string v;
        if (!k.show(o, &v))
            continue;
        s += s.empty() ? "" : onLine == 6 ? ",\n  " : ", ";
        onLine = onLine == 6 ? 1 : onLine + 1;
        s += std::string("\"") + (k.name + 2) + "\": " + v;
    }
    return s;
}
