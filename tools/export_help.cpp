/*
 * Lays out the exporter's --help text around the option list that CLI11 prints. The usage lines
 * and the description go out through a formatter of its own, the examples as the app's footer, and
 * setHelp hangs both on the app. The help of each option comes from helpText, which the parser
 * calls as it adds the rows of the option table.
 */
#include "tools/export_help.h"

#include "save/formats.h"

// Built during static initialisation, since formatNames supplies the --format list; formatNames
// must therefore not count on objects that another source file sets up at run time before main.
static const std::string usage = "usage: zirkora-export [--R V] [--e V] [--z V] [--n N | --tolerance T] [--mode in|out|all]\n"
                                 "                      [--t0 DEG] [--step DEG] [--size WxH] [--no-autoresize] [--clearance D]\n"
                                 "                      [--base-offset A] [--layers] [--only LIST] [--units mm|in]\n"
                                 "                      [--arcs] [--design FILE] [--format " +
                                 formatNames("|", "|") +
                                 "]\n"
                                 "                      [--thickness H] [--progress] -o FILE\n"
                                 "       zirkora-export [options] --info\n"
                                 "       zirkora-export [options] --chambers [--chamber-step DEG] -o FILE\n";

// The leading newline leaves a blank line after the usage, which make_usage puts directly in
// front.
static const char description[] =
    "\nWrites the figure as a DXF drawing, exactly as the program's Save As would for that\n"
    "state; a FILE ending in .bmp or .BMP gives a 24-bit BMP picture, .svg an SVG drawing\n"
    "(one unit to the millimetre, or to the inch), .csv the points for a spreadsheet, and\n"
    ".step, .stp or .stl the parts as solids of thickness H for CAD programs and 3-D printers,\n"
    ".gif or .GIF one cycle of the window's animation as a looping GIF, each frame the BMP's\n"
    "picture, and .3mf the same solids as a slicer's separate objects.\n";

// The housing.txt example needs its --format csv, because without that option the format is chosen
// by the file's name. The rotor.json pair shows --info writing a design that --design reads back.
static const char examples[] = "examples:\n"
                               "  zirkora-export --R 120 --e 20 --z 3 --n 30 --mode in -o rotor.dxf\n"
                               "  zirkora-export --z 5 --mode all --size 800x620 -o picture.bmp\n"
                               "  zirkora-export --mode in --step 5 -o turn.gif\n"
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

namespace {
// The usage lines above the options, "options:" as their heading.
class Help : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App *, std::string) const override
    {
        return usage + description;
    }
    // Empty because CLI11 prints the description ahead of the usage; the text goes out with
    // make_usage instead, so the usage lines come first.
    std::string make_description(const CLI::App *) const override { return ""; }
};
} // namespace

// Puts the row's range in place of the first %r, two characters long; a help text without that
// mark comes back unchanged.
std::string helpText(const OptionRow &s)
{
    std::string h = s.help;
    size_t at = h.find("%r");
    if (at != std::string::npos)
        h.replace(at, 2, rangeText(s.range));
    return h;
}

void setHelp(CLI::App *app)
{
    auto fmt = std::make_shared<Help>();
    // The width of the column of option names; a name too long for it has its help start on the
    // next line.
    fmt->column_width(20);
    app->formatter(fmt);
    app->footer(examples);
}
