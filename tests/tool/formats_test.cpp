// The exporter's SVG and CSV files: the DXF's vertices and circles with the DXF's
// numbers, an SVG that parses as XML and that a real renderer draws at its true
// size, the format by name or by --format, and the failures as for the DXF.
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tool/picture.h"
#include "tool/run_export.h"

namespace {

namespace {
struct Numbers {
    std::vector<std::string> v; // circles (x, y, r), then vertices (x, y) in file order
    std::vector<size_t> sizes;  // vertices per closed curve
    int coloured = -1;          // which curve carries the base curve's colour
};
} // namespace

Numbers fromDxf(const std::string &dxf)
{
    Numbers n;
    std::istringstream in(dxf);
    std::string code, value, entity;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (code == " 0") {
            entity = value;
            if (entity == "POLYLINE")
                n.sizes.push_back(0);
            if (entity == "VERTEX")
                n.sizes.back()++;
        } else if (code == " 62" && entity == "POLYLINE") {
            n.coloured = (int)n.sizes.size() - 1;
        } else if ((code == " 10" || code == " 20") && (entity == "VERTEX" || entity == "CIRCLE")) {
            n.v.push_back(value);
        } else if (code == " 40" && entity == "CIRCLE") {
            n.v.push_back(value);
        }
    }
    return n;
}

std::string attr(const std::string &s, size_t from, const std::string &name)
{
    size_t a = s.find(" " + name + "=\"", from);
    if (a == std::string::npos || a > s.find('>', from))
        return "";
    a += name.size() + 3;
    return s.substr(a, s.find('"', a) - a);
}

Numbers fromSvg(const std::string &svg)
{
    Numbers n;
    for (size_t at = svg.find("<circle"); at != std::string::npos; at = svg.find("<circle", at + 1))
        for (const char *a : {"cx", "cy", "r"})
            n.v.push_back(attr(svg, at, a));
    for (size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1)) {
        if (attr(svg, at, "stroke") == "#00ffff")
            n.coloured = (int)n.sizes.size();
        std::istringstream d(attr(svg, at, "d"));
        std::string t;
        size_t count = 0;
        while (d >> t)
            if (t != "M" && t != "L" && t != "Z")
                n.v.push_back(t), count++;
        n.sizes.push_back(count / 2);
    }
    return n;
}

std::vector<std::string> fields(const std::string &row)
{
    std::vector<std::string> f;
    std::istringstream in(row);
    std::string c;
    while (std::getline(in, c, ','))
        f.push_back(c);
    if (!row.empty() && row.back() == ',')
        f.push_back("");
    return f;
}

Numbers fromCsv(const std::string &csv)
{
    Numbers n;
    std::istringstream in(csv);
    std::string row, last;
    std::getline(in, row);
    EXPECT_EQ(row, "curve,index,x,y,r");
    while (std::getline(in, row)) {
        std::vector<std::string> f = fields(row);
        EXPECT_EQ(f.size(), 5u) << row;
        if (f.size() != 5)
            break;
        if (f[0] == "guides") {
            n.v.insert(n.v.end(), {f[2], f[3], f[4]});
            continue;
        }
        EXPECT_EQ(f[4], "") << row;
        if (f[0] != last) {
            if (f[0] == "base")
                n.coloured = (int)n.sizes.size();
            n.sizes.push_back(0);
            last = f[0];
        }
        n.sizes.back()++;
        EXPECT_EQ(f[1], std::to_string(n.sizes.back())) << row;
        n.v.insert(n.v.end(), {f[2], f[3]});
    }
    return n;
}


// The cases of the DXF writer's own tests.
const std::vector<std::vector<std::string>> cases = {
    {},
    {"--mode", "all"},
    {"--mode", "out", "--t0", "30"},
    {"--z", "-3", "--t0", "-45"},
    {"--e", "50"}, // no envelope
    {"--e", "40"}, // exactly on the limit
    {"--z", "1", "--mode", "out", "--t0", "70"},
    {"--e", "50", "--mode", "all", "--n", "1"},
    {"--R", "10000", "--e", "100", "--z", "100", "--n", "100", "--mode", "all"},
    // With a clearance the DXF is written from the offset curves too.
    {"--clearance", "0.1"},
    {"--mode", "all", "--clearance", "2", "--t0", "10"},
};

TEST(ExportFormats, SvgAndCsvHoldTheDxfNumbers)
{
    for (const auto &c : cases) {
        std::string what = argsText(c);
        SCOPED_TRACE(what);
        Numbers dxf = fromDxf(exportTo(c, "same.dxf"));
        ASSERT_FALSE(dxf.v.empty());
        for (const Numbers &other : {fromSvg(exportTo(c, "same.svg")), fromCsv(exportTo(c, "same.csv"))}) {
            EXPECT_TRUE(other.v == dxf.v);
            EXPECT_EQ(other.sizes, dxf.sizes);
            EXPECT_EQ(other.coloured, (int)dxf.sizes.size() - 1); // the base curve, last
            EXPECT_EQ(dxf.coloured, other.coloured);
        }
    }
}

TEST(ExportFormats, FormatByOptionOrByName)
{
    std::string dxf = exportTo({}, "f.dxf");
    struct {
        std::vector<std::string> args;
        const char *name, *starts;
    } table[] = {
        {{}, "f.svg", "<?xml"},
        {{}, "f.csv", "curve,index"},
        {{}, "f.SVG", " 0\nSECTION"}, // as Save As: only the lower-case name is SVG
        {{"--format", "dxf"}, "f.svg", " 0\nSECTION"},
        {{"--format", "svg"}, "f.dxf", "<?xml"},
        {{"--format", "csv"}, "f", "curve,index"},
        {{"--format", "bmp"}, "f.dxf", "BM"},
    };
    for (const auto &t : table) {
        std::string got = exportTo(t.args, t.name);
        EXPECT_EQ(got.rfind(t.starts, 0), 0u) << t.name;
        if (got.rfind(" 0\nSECTION", 0) == 0) {
            EXPECT_TRUE(got == dxf) << t.name;
        }
    }
    expectRefused({"--format", "pdf"}, "--format", "f.svg");
}

TEST(ExportFormats, SvgIsWellFormedXml)
{
    if (system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    for (const auto &c : cases) {
        std::string out = tmp("xml.svg");
        std::vector<std::string> args = c;
        args.insert(args.end(), {"-o", out});
        ASSERT_EQ(runExport(args).status, 0);
        EXPECT_EQ(system(("xmllint --noout " + out).c_str()), 0);
        unlink(out.c_str());
    }
}


// Whether a pixel near (x, y) matches the test.
template <class F>
bool near(const Picture &p, double x, double y, F test)
{
    for (int dy = -2; dy <= 2; dy++)
        for (int dx = -2; dx <= 2; dx++) {
            int px = (int)std::floor(x) + dx, py = (int)std::floor(y) + dy;
            if (px >= 0 && py >= 0 && px < p.w && py < p.h && test(p.at(px, py)))
                return true;
        }
    return false;
}

// At 254 dots per inch a millimetre is 10 pixels: the picture has the size the
// file names, the base curve is drawn cyan where its vertices are, the envelope
// dark, and the middle of the guide circle stays white.
TEST(ExportFormats, RendererDrawsTheFigureAtItsSize)
{
    if (system("command -v rsvg-convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    std::string svg = tmp("draw.svg"), png = tmp("draw.png");
    // Turned by 30 degrees: a picture upside down would show.
    ASSERT_EQ(runExport({"--t0", "30", "-o", svg}).status, 0);
    ASSERT_EQ(system(("rsvg-convert --dpi-x 254 --dpi-y 254 -b white -o " + png + " " + svg).c_str()), 0);
    Picture p = readPng(png);
    unlink(png.c_str());
    std::string text = slurp(svg);
    unlink(svg.c_str());
    ASSERT_GT(p.w, 0);
    size_t head = text.find("<svg");
    double w = std::atof(attr(text, head, "width").c_str());
    double h = std::atof(attr(text, head, "height").c_str());
    double left, minusTop;
    ASSERT_EQ(std::sscanf(attr(text, head, "viewBox").c_str(), "%lf %lf", &left, &minusTop), 2);
    // The base curve spans x -140..140, plus a margin of 0.1 mm.
    EXPECT_NEAR(w, 280.2, 1e-9);
    EXPECT_NEAR(left, -140.1, 1e-9);
    EXPECT_NEAR(p.w, w * 10, 1.0);
    EXPECT_NEAR(p.h, h * 10, 1.0);
    Numbers n = fromSvg(text);
    auto px = [&](size_t i) { return (std::atof(n.v[i].c_str()) - left) * 10; };
    auto py = [&](size_t i) { return (-minusTop - std::atof(n.v[i].c_str())) * 10; };
    auto cyan = [](const unsigned char *c) { return c[0] < 200 && c[1] > 150 && c[2] > 150; };
    auto dark = [](const unsigned char *c) { return c[0] < 200 && c[1] < 200 && c[2] < 200; };
    size_t firstVertex = 6, envelope = n.sizes[0];
    // Away from the segment ends, where the rotor touches the housing and the base
    // curve is drawn over it.
    for (size_t k = 8; k < envelope; k += k % 30 == 22 ? 16 : 7)
        EXPECT_TRUE(near(p, px(firstVertex + 2 * k), py(firstVertex + 2 * k + 1), dark)) << "envelope " << k;
    size_t base = firstVertex + 2 * envelope;
    for (size_t k = 0; k < n.sizes[1]; k += 7)
        EXPECT_TRUE(near(p, px(base + 2 * k), py(base + 2 * k + 1), cyan)) << "base " << k;
    // The guide circle: radius 30 about the origin, drawn, and white inside.
    EXPECT_TRUE(near(p, (30 - left) * 10, -minusTop * 10, dark));
    const unsigned char *mid = p.at((int)(-left * 10), (int)(-minusTop * 10));
    EXPECT_TRUE(mid[0] == 255 && mid[1] == 255 && mid[2] == 255);
}

TEST(ExportFormats, OffsetRefusals)
{
    struct {
        std::vector<std::string> args;
        const char *says;
    } table[] = {
        {{"--clearance", "-0.1"}, "0 <= D"},
        {{"--clearance", "0,1"}, "--clearance"},
        {{"--clearance", "nan"}, "--clearance"},
        {{"--clearance", "1e6"}, "--clearance"},
        {{"--clearance", "80"}, "no curve"}, // the default rotor is smaller
        {{"--clearance", "1", "--format", "bmp"}, "BMP"},
        {{"--base-offset", "-10000"}, "-10000 < A"},
        {{"--base-offset", "10000.5"}, "--base-offset"},
        {{"--base-offset", "1", "--format", "bmp"}, "BMP"},
        {{"--base-offset", "-90"}, "no curve"}, // the rotor goes first
        {{"--base-offset", "-60", "--R", "50", "--e", "1", "--mode", "out"}, "no curve"},
        {{"--clearance", "1", "--tolerance", "0.000001"}, "six decimals"},
        // Refused as fast as the figure would be made, at any n.
        {{"--clearance", "100", "--mode", "all", "--n", "10000"}, "no curve"},
    };
    for (const auto &t : table)
        expectRefused(t.args, t.says, "refused.svg");
    expectRefused({"--clearance", "1"}, "--clearance", "refused.bmp");
    // Every vertex of the largest figure times three passes: more than 10 million.
    expectRefused({"--R", "10000", "--e", "10", "--z", "100", "--n", "40000", "--mode", "all"}, "10 million", "big.dxf");
}

TEST(ExportFormats, FailedWritesLeaveNoFile)
{
    for (const char *name : {"full.svg", "full.csv"}) {
        std::string out = tmp(name);
        Result r = runExport({"-o", out}, 1000);
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
        EXPECT_FALSE(exists(out)) << name;
    }
    for (const char *fmt : {"svg", "csv"}) {
        Result r = runExport({"--format", fmt, "-o", "/dev/full"});
        EXPECT_EQ(r.status, 1) << fmt;
    }
}

TEST(ExportFormats, FigureWithoutMemoryIsAnError)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the cap leaves";
#else
    // Ten million vertices are 160 MB of points: with 300 MB of address space in all
    // the figure cannot be kept, and that is said before any file is made.
    std::string out = tmp("nomem.svg");
    Result r = runExport({"--R", "100", "--e", "50", "--z", "100", "--n", "100000", "-o", out}, 0, nullptr,
                         300L << 20);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("cannot compute"), std::string::npos) << r.err;
    EXPECT_FALSE(exists(out));
#endif
}

TEST(ExportFormats, LocaleChangesNoByte)
{
    for (const char *name : {"loc.svg", "loc.csv"}) {
        std::string a = tmp(std::string("c-") + name), b = tmp(std::string("de-") + name);
        ASSERT_EQ(runExport({"--R", "123.456", "--t0", "17", "-o", a}).status, 0);
        ASSERT_EQ(runExport({"--R", "123.456", "--t0", "17", "-o", b}, 0, "de_DE.UTF-8").status, 0);
        EXPECT_TRUE(slurp(a) == slurp(b)) << name;
        unlink(a.c_str());
        unlink(b.c_str());
    }
}

} // namespace
