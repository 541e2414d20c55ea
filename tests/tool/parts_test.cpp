// Parts by name: --layers puts each part on a layer of its own in the DXF (a LAYER
// table that a DXF library reads back) and in the SVG (one group per part marked as
// a layer), --only writes the parts asked for, --units in sizes the SVG in inches.
// The numbers stay those of the file written without the options.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tool/run_export.h"

namespace {

namespace {
struct Entity {
    std::string type, layer;
    bool colour4 = false;
    std::vector<std::string> nums;   // a circle's x, y, r; a polyline's vertices x, y
    std::vector<std::string> bulges; // of the vertices of arcs (group 42)
};

struct Dxf {
    std::map<std::string, std::string> layers; // name -> colour, as the LAYER table declares them
    std::vector<Entity> entities;               // circles and polylines, in file order
};
} // namespace

// A reader of the group codes written here: pairs of lines, code then value.
Dxf readDxf(const std::string &text)
{
    Dxf d;
    std::istringstream in(text);
    std::string code, value, section, tableEntry;
    bool inVertex = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        int c = std::atoi(code.c_str());
        if (c == 2 && (value == "TABLES" || value == "ENTITIES" || value == "HEADER"))
            section = value;
        if (c == 0) {
            inVertex = value == "VERTEX";
            if (section == "TABLES" && value == "LAYER")
                tableEntry = "?";
            if (section == "ENTITIES" && (value == "CIRCLE" || value == "POLYLINE"))
                d.entities.push_back({value, "", false, {}, {}});
            continue;
        }
        if (section == "TABLES" && !tableEntry.empty()) {
            if (c == 2)
                tableEntry = value, d.layers[value] = "";
            else if (c == 62)
                d.layers[tableEntry] = value;
            continue;
        }
        if (section != "ENTITIES" || d.entities.empty())
            continue;
        Entity &e = d.entities.back();
        if (c == 8) {
            // Every vertex is on its polyline's layer.
            if (inVertex)
                EXPECT_EQ(value, e.layer);
            else
                e.layer = value;
        } else if (c == 62 && !inVertex) {
            e.colour4 = value == "  4";
        } else if ((c == 10 || c == 20 || c == 40) && (inVertex || e.type == "CIRCLE")) {
            e.nums.push_back(value);
        } else if (c == 42 && inVertex) {
            e.bulges.push_back(value);
        }
    }
    return d;
}


double area(const Entity &e)
{
    double a = 0;
    size_t n = e.nums.size() / 2;
    for (size_t i = 0; i < n; i++) {
        size_t j = (i + 1) % n;
        a += std::atof(e.nums[2 * i].c_str()) * std::atof(e.nums[2 * j + 1].c_str()) -
             std::atof(e.nums[2 * j].c_str()) * std::atof(e.nums[2 * i + 1].c_str());
    }
    return std::fabs(a) / 2;
}

namespace {
// Which curve is the rotor is seen from the geometry, not from the names: the
// rotor lies inside the base curve, the housing outside it.
struct ModeCase {
    std::vector<std::string> args;
    std::vector<std::string> layers; // of the entities in file order
};
} // namespace

const ModeCase modeCases[] = {
    {{"--mode", "in"}, {"guides", "guides", "inner", "base"}},
    {{"--mode", "out", "--t0", "30"}, {"guides", "guides", "outer", "base"}},
    {{"--mode", "all"}, {"guides", "guides", "outer", "inner", "base"}},
    {{"--mode", "all", "--clearance", "0.5"}, {"guides", "guides", "outer", "inner", "base"}},
    {{"--e", "50", "--mode", "all"}, {"base"}}, // no envelope
    {{"--mode", "all", "--arcs", "--clearance", "0.5"}, {"guides", "guides", "outer", "inner", "base"}},
};

TEST(ExportParts, DxfLayersHoldTheirCurves)
{
    const std::map<std::string, std::string> colours = {
        {"0", "  7"}, {"base", "  4"}, {"inner", "  1"}, {"outer", "  5"}, {"guides", "  8"}};
    for (const ModeCase &m : modeCases) {
        std::string what = argsText(m.args);
        SCOPED_TRACE(what);
        Dxf plain = readDxf(exportTo(m.args, "plain.dxf"));
        std::vector<std::string> args = m.args;
        args.push_back("--layers");
        std::string text = exportTo(args, "layers.dxf");
        Dxf layered = readDxf(text);
        ASSERT_EQ(layered.entities.size(), m.layers.size());
        ASSERT_EQ(plain.entities.size(), m.layers.size());
        std::map<std::string, std::string> declared = {{"0", "  7"}};
        for (size_t i = 0; i < m.layers.size(); i++) {
            const Entity &a = plain.entities[i], &b = layered.entities[i];
            EXPECT_EQ(a.layer, "0");
            EXPECT_EQ(b.layer, m.layers[i]);
            EXPECT_EQ(b.type, a.type);
            EXPECT_TRUE(b.nums == a.nums) << i;
            EXPECT_TRUE(b.bulges == a.bulges) << i;
            if (std::count(m.args.begin(), m.args.end(), "--arcs") && b.type == "POLYLINE") {
                EXPECT_FALSE(b.bulges.empty()) << i; // the arcs' vertices on their layer
            }
            EXPECT_EQ(b.colour4, b.layer == "base");
            EXPECT_EQ(a.colour4, b.layer == "base");
            declared[m.layers[i]] = colours.at(m.layers[i]);
        }
        EXPECT_EQ(layered.layers, declared);
        const Entity &base = layered.entities.back();
        for (const Entity &e : layered.entities) {
            if (e.layer == "inner") {
                EXPECT_LT(area(e), area(base));
            }
            if (e.layer == "outer") {
                EXPECT_GT(area(e), area(base));
            }
        }
        EXPECT_NE(text.find("$ACADVER\n 1\nAC1009\n"), std::string::npos);
    }
}

// A DXF library of its own reads the drawing: the layers with their colours and
// each entity on its layer, the vertices where the file without layers has them.
TEST(ExportParts, DxfLibraryReadsTheLayers)
{
    const char *script =
        "import sys, ezdxf\n"
        "from ezdxf import recover\n"
        "doc, audit = recover.readfile(sys.argv[1])\n"
        "print('errors', len(audit.errors))\n"
        "print('version', doc.dxfversion)\n"
        "for l in doc.layers:\n"
        "    print('layer', l.dxf.name, l.dxf.color)\n"
        "for e in doc.modelspace():\n"
        "    if e.dxftype() == 'POLYLINE':\n"
        "        v = [p.dxf.location for p in e.vertices]\n"
        "        print('polyline', e.dxf.layer, len(v), e.is_closed, '%.6f %.6f' % (v[0][0], v[0][1]))\n"
        "    else:\n"
        "        print(e.dxftype().lower(), e.dxf.layer, '%.6f' % e.dxf.radius)\n";
    std::string py = tmp("layers.py"), out = tmp("layers.dxf"), report = tmp("layers.txt");
    { std::ofstream(py) << script; }
    ASSERT_EQ(runExport({"--mode", "all", "--clearance", "0.1", "--layers", "-o", out}).status, 0);
    // Debian's interpreter, which has the library installed.
    int rc = system(("/usr/bin/python3 " + py + " " + out + " > " + report + " 2>&1").c_str());
    std::string got = slurp(report);
    ASSERT_EQ(rc, 0) << got;
    Dxf ours = readDxf(slurp(out));
    std::string expected = "errors 0\nversion AC1009\n";
    for (const char *l : {"0 7", "base 4", "inner 1", "outer 5", "guides 8"})
        expected += std::string("layer ") + l + "\n";
    for (const Entity &e : ours.entities) {
        if (e.type == "CIRCLE")
            expected += "circle " + e.layer + " " + e.nums[2] + "\n";
        else
            expected += "polyline " + e.layer + " " + std::to_string(e.nums.size() / 2) + " True " + e.nums[0] +
                        " " + e.nums[1] + "\n";
    }
    // The library adds a layer of its own for dimensions; it is not the file's.
    std::string filtered;
    std::istringstream lines(got);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("layer Defpoints", 0) != 0)
            filtered += line + "\n";
    EXPECT_EQ(filtered, expected);
    unlink(py.c_str());
    unlink(out.c_str());
    unlink(report.c_str());
}

std::string attr(const std::string &s, size_t from, const std::string &name)
{
    size_t a = s.find(" " + name + "=\"", from);
    if (a == std::string::npos || a > s.find('>', from))
        return "";
    a += name.size() + 3;
    return s.substr(a, s.find('"', a) - a);
}

namespace {
// Each element of the SVG: circle or path, with its numbers, in the group it is in.
struct Element {
    std::string type, group, numbers;
};
} // namespace

std::vector<Element> svgElements(const std::string &svg)
{
    std::vector<Element> els;
    std::string group;
    for (size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
        if (svg.compare(at, 3, "<g ") == 0)
            group = attr(svg, at, "inkscape:label");
        else if (svg.compare(at, 7, "<circle") == 0)
            els.push_back({"circle", group, attr(svg, at, "cx") + " " + attr(svg, at, "cy") + " " + attr(svg, at, "r")});
        else if (svg.compare(at, 5, "<path") == 0)
            els.push_back({"path", group, attr(svg, at, "d")});
    }
    return els;
}

TEST(ExportParts, SvgLayersHoldTheirCurves)
{
    bool lint = system("command -v xmllint >/dev/null 2>&1") == 0;
    for (const ModeCase &m : modeCases) {
        std::string what = argsText(m.args);
        SCOPED_TRACE(what);
        std::string plain = exportTo(m.args, "plain.svg");
        std::vector<std::string> args = m.args;
        args.push_back("--layers");
        std::string svg = tmp("layers.svg");
        args.insert(args.end(), {"-o", svg});
        ASSERT_EQ(runExport(args).status, 0);
        std::string text = slurp(svg);
        // An undeclared prefix would make the file ill-formed.
        if (lint) {
            EXPECT_EQ(system(("xmllint --noout " + svg).c_str()), 0);
        }
        unlink(svg.c_str());
        std::vector<Element> a = svgElements(plain), b = svgElements(text);
        ASSERT_EQ(b.size(), m.layers.size());
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < b.size(); i++) {
            EXPECT_EQ(b[i].group, m.layers[i]);
            EXPECT_EQ(b[i].numbers, a[i].numbers);
            EXPECT_EQ(b[i].type, m.layers[i] == "guides" ? "circle" : "path");
        }
        // One layer per part, marked as such, each flipping y as the plain file does.
        size_t groups = 0;
        for (size_t at = text.find("<g "); at != std::string::npos; at = text.find("<g ", at + 1)) {
            groups++;
            EXPECT_EQ(attr(text, at, "inkscape:groupmode"), "layer");
            EXPECT_EQ(attr(text, at, "id"), attr(text, at, "inkscape:label"));
            EXPECT_EQ(attr(text, at, "transform"), "scale(1,-1)");
        }
        size_t parts = 1;
        for (size_t i = 1; i < m.layers.size(); i++)
            parts += m.layers[i] != m.layers[i - 1];
        EXPECT_EQ(groups, parts);
        EXPECT_NE(text.find("xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\""), std::string::npos);
        // The size and the view box are the plain file's.
        for (const char *k : {"width", "height", "viewBox"})
            EXPECT_EQ(attr(text, text.find("<svg"), k), attr(plain, plain.find("<svg"), k)) << k;
    }
}

TEST(ExportParts, OnlyWritesThePartsAsked)
{
    struct {
        std::vector<std::string> args;
        std::vector<size_t> kept; // which entities of the file with every part
    } table[] = {
        {{"--mode", "all", "--only", "inner"}, {3}},
        {{"--mode", "all", "--only", "outer,base"}, {2, 4}},
        {{"--mode", "all", "--only", "guides"}, {0, 1}},
        {{"--mode", "in", "--only", "inner,guides,inner"}, {0, 1, 2}},
        {{"--mode", "out", "--only", "base", "--clearance", "1"}, {3}},
        {{"--mode", "all", "--only", "inner", "--clearance", "0.1", "--layers"}, {3}},
        {{"--e", "50", "--only", "base,inner"}, {0}}, // no envelope: the base curve
        {{"--mode", "all", "--arcs", "--only", "inner,guides", "--layers"}, {0, 1, 3}},
    };
    for (const auto &t : table) {
        std::string what = argsText(t.args);
        SCOPED_TRACE(what);
        std::vector<std::string> every;
        for (size_t i = 0; i < t.args.size(); i++)
            if (t.args[i] == "--only")
                i++;
            else
                every.push_back(t.args[i]);
        Dxf all = readDxf(exportTo(every, "every.dxf"));
        Dxf only = readDxf(exportTo(t.args, "only.dxf"));
        ASSERT_EQ(only.entities.size(), t.kept.size());
        for (size_t i = 0; i < t.kept.size(); i++) {
            EXPECT_EQ(only.entities[i].type, all.entities[t.kept[i]].type);
            EXPECT_TRUE(only.entities[i].nums == all.entities[t.kept[i]].nums) << i;
            EXPECT_TRUE(only.entities[i].bulges == all.entities[t.kept[i]].bulges) << i;
        }
        // The SVG and the CSV hold the same parts.
        std::vector<Element> svgAll = svgElements(exportTo(every, "every.svg"));
        std::vector<Element> svgOnly = svgElements(exportTo(t.args, "only.svg"));
        ASSERT_EQ(svgOnly.size(), t.kept.size());
        for (size_t i = 0; i < t.kept.size(); i++)
            EXPECT_EQ(svgOnly[i].numbers, svgAll[t.kept[i]].numbers);
        std::string csv = exportTo(t.args, "only.csv");
        size_t rows = 0;
        for (size_t k : t.kept)
            rows += all.entities[k].type == "CIRCLE" ? 1 : all.entities[k].nums.size() / 2;
        EXPECT_EQ((size_t)std::count(csv.begin(), csv.end(), '\n'), rows + 1);
    }
}

TEST(ExportParts, OnlyRefusals)
{
    struct {
        std::vector<std::string> args;
        const char *says;
    } table[] = {
        {{"--only", "outer"}, "mode in does not draw: it draws base, inner and guides"},
        {{"--mode", "out", "--only", "base,inner"}, "mode out does not draw: it draws base, outer and guides"},
        {{"--only", "rotor"}, "comma-separated list of base, inner, outer and guides"},
        {{"--only", "inner,"}, "comma-separated list"},
        {{"--only", ""}, "comma-separated list"},
        {{"--e", "50", "--only", "inner"}, "no envelope"},
        {{"--e", "50", "--only", "guides", "--format", "svg"}, "no envelope"},
        {{"--only", "inner", "--format", "bmp"}, "not to a BMP"},
        {{"--layers", "--format", "bmp"}, "not to a BMP"},
        {{"--units", "in", "--format", "bmp"}, "not to a BMP"},
        {{"--base-offset", "1", "--format", "bmp"}, "not to a BMP"},
        {{"--units", "cm"}, "--units must be mm or in"},
        {{"--base-offset", "-10000"}, "-10000 < A <= 10000"},
        {{"--base-offset", "10000.5"}, "-10000 < A <= 10000"},
    };
    for (const auto &t : table)
        expectRefused(t.args, t.says, "refused.dxf");
}

// One drawing unit to the inch: the base curve spans 280 units (R + e on either
// side), the margin is a tenth of a millimetre, and a renderer at 10 dots per inch
// makes it 2800 pixels wide.
TEST(ExportParts, SvgInInches)
{
    std::string svg = exportTo({"--units", "in"}, "inch.svg"), mm = exportTo({}, "mm.svg");
    size_t head = svg.find("<svg");
    EXPECT_EQ(attr(svg, head, "width"), "280.007874in");
    EXPECT_EQ(attr(mm, mm.find("<svg"), "width"), "280.200000mm");
    EXPECT_EQ(attr(svg, head, "height").substr(attr(svg, head, "height").size() - 2), "in");
    EXPECT_EQ(attr(svg, svg.find("<g "), "stroke-width"), "0.003937");
    std::vector<Element> a = svgElements(svg), b = svgElements(mm);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); i++)
        EXPECT_EQ(a[i].numbers, b[i].numbers);
    // The DXF and the CSV carry no unit: the same bytes either way.
    EXPECT_TRUE(exportTo({"--units", "in"}, "inch.dxf") == exportTo({}, "mm.dxf"));
    EXPECT_TRUE(exportTo({"--units", "in"}, "inch.csv") == exportTo({}, "mm.csv"));
    if (system("command -v rsvg-convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    std::string in = tmp("inch-draw.svg"), png = tmp("inch-draw.png");
    { std::ofstream(in) << svg; }
    ASSERT_EQ(system(("rsvg-convert --dpi-x 10 --dpi-y 10 -o " + png + " " + in).c_str()), 0);
    std::string p = slurp(png);
    ASSERT_GT(p.size(), 24u);
    auto be32 = [&](size_t at) {
        return ((unsigned)(unsigned char)p[at] << 24) | ((unsigned)(unsigned char)p[at + 1] << 16) |
               ((unsigned)(unsigned char)p[at + 2] << 8) | (unsigned)(unsigned char)p[at + 3];
    };
    EXPECT_NEAR((double)be32(16), 2800.08, 1.0); // the width in the PNG's header
    unlink(in.c_str());
    unlink(png.c_str());
}

} // namespace
