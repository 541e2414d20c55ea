// The chambers on the exporter's command line: --info's chambers, fit and checks,
// the --chambers table read back by Python's csv module and its plot rendered by
// rsvg-convert, and the refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tool/picture.h"
#include "tool/run_export.h"

namespace {

nlohmann::json info(std::vector<std::string> args)
{
    args.push_back("--info");
    Result r = runExport(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
}

// The engine of the README: K = 7, 80 units thick. Its figures from the closed
// form of the literature: swept volume of a chamber 3 sqrt(3) e R H, the seal's
// largest lean arcsin(3 e / R).
TEST(ExportChambers, InfoTellsTheEngineDesigner)
{
    nlohmann::json j = info({"--R", "105", "--e", "15", "--mode", "in", "--thickness", "80"});
    ASSERT_EQ(j["chambers"].size(), 1u);
    const nlohmann::json &c = j["chambers"][0];
    EXPECT_EQ(c["outer"], "base");
    EXPECT_EQ(c["inner"], "inner");
    EXPECT_EQ(c["moving"], "inner");
    EXPECT_EQ(c["count"], 3);
    EXPECT_EQ(c["cycle"], 540);
    double swept = 3 * std::sqrt(3.0) * 15 * 105 * 80;
    EXPECT_NEAR(c["displacement"].get<double>(), swept, 5e-4 * swept);
    EXPECT_NEAR(c["displacementCycle"].get<double>(), 3 * swept, 15e-4 * swept);
    EXPECT_NEAR(c["compressionRatio"].get<double>(), c["largest"].get<double>() / c["smallest"].get<double>(), 1e-9);
    ASSERT_EQ(j["fit"].size(), 1u);
    // At zero clearance the rotor's corners touch the true housing, and the written
    // chords of n 30 cross it by the polylines' own deviation.
    EXPECT_EQ(j["fit"][0]["gapMin"], 0);
    EXPECT_GT(j["fit"][0]["overlap"].get<double>(), 0);
    EXPECT_LE(j["fit"][0]["overlap"].get<double>(), j["deviation"].get<double>() * 1.001);
    EXPECT_NEAR(j["fit"][0]["sealLean"].get<double>(), std::asin(3.0 / 7) * 180 / M_PI, 1e-4);
    bool envelope = false;
    for (const auto &k : j["checks"]) {
        EXPECT_TRUE(k.contains("value") && k.contains("limit") && k["why"].get<std::string>().size() > 20);
        if (k["check"] == "envelope") {
            envelope = true;
            EXPECT_EQ(k["ok"], true);
        }
        if (k["check"] == "housingConvex") {
            EXPECT_EQ(k["ok"], false); // R 105 < z^2 e = 135: a concave waist
        }
    }
    EXPECT_TRUE(envelope);
}

TEST(ExportChambers, ClearanceKeepsTheRotorOffTheHousing)
{
    nlohmann::json j = info({"--clearance", "0.2", "--tolerance", "0.0005"});
    const nlohmann::json &f = j["fit"][0];
    EXPECT_NEAR(f["gapMin"].get<double>(), 0.2, 0.002);
    EXPECT_GE(f["gapMax"].get<double>(), f["gapMin"].get<double>());
    EXPECT_EQ(f["overlap"], 0);
}

using P = std::pair<double, double>;

double toSegment(P p, P a, P b)
{
    double dx = b.first - a.first, dy = b.second - a.second;
    double t = std::clamp(((p.first - a.first) * dx + (p.second - a.second) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.first - a.first - t * dx, p.second - a.second - t * dy);
}

// The distance between two closed polylines that do not cross: from the vertices of
// each to the segments of the other.
double apart(const std::vector<P> &u, const std::vector<P> &v)
{
    double g = INFINITY;
    for (int k = 0; k < 2; k++) {
        const std::vector<P> &a = k ? v : u, &b = k ? u : v;
        for (P p : a)
            for (size_t j = 0; j < b.size(); j++)
                g = std::min(g, toSegment(p, b[j], b[(j + 1) % b.size()]));
    }
    return g;
}

// The fit's smallest and largest gap hold the gaps of the files written at whole
// degrees through the cycle, measured here.
TEST(ExportChambers, FitBoundsTheGapsOfTheFiles)
{
    std::vector<std::string> args = {"--clearance", "0.2", "--n", "60"};
    nlohmann::json f = info(args)["fit"][0];
    double lo = INFINITY, hi = 0;
    for (int t = 0; t < 540; t += 27) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--t0", std::to_string(t)});
        auto c = csvCurves<P>(a);
        double g = apart(c["inner"], c["base"]);
        lo = std::min(lo, g), hi = std::max(hi, g);
    }
    EXPECT_LE(f["gapMin"].get<double>(), lo + 1e-9);
    EXPECT_GE(f["gapMax"].get<double>(), hi - 1e-9);
    EXPECT_GT(f["gapMin"].get<double>(), lo - 0.01); // the extremes lie between those angles
    EXPECT_LT(f["gapMax"].get<double>(), hi + 0.01);
}

TEST(ExportChambers, NoEnvelopeNoChambers)
{
    nlohmann::json j = info({"--e", "50"});
    EXPECT_EQ(j["chambers"].size(), 0u);
    EXPECT_EQ(j["checks"][0]["check"], "envelope");
    EXPECT_EQ(j["checks"][0]["ok"], false);
}

// Python's csv module reads the table: the header, the rows over one cycle at the
// step, and each column's largest value against --info's.
TEST(ExportChambers, CsvReadsBack)
{
    std::vector<std::string> args = {"--mode", "all", "--z", "4", "--e", "15", "--thickness", "10"};
    nlohmann::json j = info(args);
    std::string csv = tmp("chambers.csv");
    std::vector<std::string> a = args;
    a.insert(a.end(), {"--chambers", "--chamber-step", "0.5", "-o", csv});
    Result r = runExport(a);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string py = "import csv,sys\n"
                     "rows=list(csv.reader(open(sys.argv[1])))\n"
                     "print(' '.join(rows[0]))\n"
                     "print(len(rows)-1, rows[1][0], rows[-1][0])\n"
                     "for k in range(1,len(rows[0])): print(max(float(r[k]) for r in rows[1:]))\n";
    std::istringstream seen(runText("/usr/bin/python3 -c \"" + py + "\" " + csv));
    unlink(csv.c_str());
    std::string header;
    std::getline(seen, header);
    EXPECT_EQ(header, "angle outer 1 outer 2 outer 3 outer 4 inner 1 inner 2 inner 3 inner 4");
    int rows;
    std::string first, last;
    seen >> rows >> first >> last;
    EXPECT_EQ(rows, 721); // 0 to 360 by 0.5
    EXPECT_EQ(first, "0");
    EXPECT_EQ(last, "360");
    for (int set = 0; set < 2; set++)
        for (int c = 0; c < 4; c++) {
            double v, want = j["chambers"][set]["chambers"][c]["largestVolume"].get<double>();
            seen >> v;
            EXPECT_LE(v, want * (1 + 1e-9)); // the same areas, found along another walk
            EXPECT_GT(v, want * (1 - 1e-4)); // the step's samples come near the refined largest
        }
}

// rsvg-convert draws the plot: each chamber's line in its colour, reaching as high as
// its largest area within the plot's frame.
TEST(ExportChambers, SvgPlotRenders)
{
    if (system("command -v rsvg-convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    std::string svg = tmp("chambers.svg"), png = tmp("chambers.png");
    Result r = runExport({"--R", "105", "--e", "15", "--chambers", "-o", svg});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(system(("rsvg-convert -o " + png + " " + svg).c_str()), 0);
    Picture p = readPng(png);
    unlink(svg.c_str());
    unlink(png.c_str());
    ASSERT_EQ(p.w, 860);
    const unsigned char colours[3][3] = {{0x1f, 0x77, 0xb4}, {0xd6, 0x27, 0x28}, {0x2c, 0xa0, 0x2c}};
    for (const auto &c : colours) {
        int top = p.h, count = 0;
        for (int y = 0; y < p.h; y++)
            for (int x = 90; x < 730; x++) {
                const unsigned char *q = p.at(x, y);
                if (std::abs(q[0] - c[0]) < 8 && std::abs(q[1] - c[1]) < 8 && std::abs(q[2] - c[2]) < 8)
                    top = std::min(top, y), count++;
            }
        EXPECT_GT(count, 500);
        // The largest area is drawn at 1 / 1.05 of the frame's height above its
        // bottom (420): row 420 - 380 / 1.05.
        EXPECT_NEAR(top, 420 - 380 / 1.05, 3);
    }
}

TEST(ExportChambers, StandardOutput)
{
    Result r = runExport({"--chambers", "--chamber-step", "90", "-o", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "angle,inner 1,inner 2,inner 3");
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 8); // 0, 90, ..., 540
}

TEST(ExportChambers, Refusals)
{
    const struct {
        std::vector<std::string> args;
        const char *says, *file;
    } cases[] = {
        {{"--chambers", "--e", "50"}, "needs an envelope", "c.csv"},
        {{"--chambers", "--chamber-step", "0.001"}, "0.01 <= DEG <= 360", "c.csv"},
        {{"--chambers", "--chamber-step", "400"}, "0.01 <= DEG <= 360", "c.csv"},
        {{"--chambers"}, "name the file .csv or .svg", "c.dxf"},
        {{"--chambers", "--format", "bmp"}, "csv or svg", "c.csv"},
        {{"--chambers", "--layers"}, "not to --chambers", "c.csv"},
        {{"--chambers", "--arcs"}, "not to --chambers", "c.svg"},
        {{"--chambers", "--clearance", "200"}, "offsets leave none", "c.csv"},
        {{"--thickness", "5"}, "applies to STEP and STL files only", "x.dxf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(argsText(c.args));
        expectRefused(c.args, c.says, c.file);
    }
    Result r = runExport({"--chambers", "--info"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("not with --info"), std::string::npos) << r.err;
}

} // namespace
