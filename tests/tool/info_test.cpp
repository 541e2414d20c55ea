// --info: the figures of the design as JSON, checked against a computation made
// here from the points of the CSV file of the same design.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "tool/run_export.h"

namespace {

using Curves = std::map<std::string, std::vector<std::pair<double, double>>>;


using P = std::pair<double, double>;

// Twice the signed area of the triangle o, a, b: above 0 when b lies to the left of the line from
// o to a (y up), below 0 to the right, 0 when the three are in line. With o (0, 0), a (1, 0), b
// (0, 1) it is 1.
double cross(P o, P a, P b) { return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first); }

// Distance from p to the segment from a to b, which must be two different points, or t is 0 / 0.
double toSegment(P p, P a, P b)
{
    double dx = b.first - a.first, dy = b.second - a.second;
    // The foot of the perpendicular as a fraction of the segment, held to its ends: for p (5, 4),
    // a (0, 0), b (2, 0) it is 10 / 4, cut to 1, and the distance is that to b, hypot(3, 4) = 5.
    double t = std::clamp(((p.first - a.first) * dx + (p.second - a.second) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.first - a.first - t * dx, p.second - a.second - t * dy);
}

// Distance between the segments a b and c d. They cross when c and d lie on different sides of a
// b, and a and b on different sides of c d.
double segments(P a, P b, P c, P d)
{
    double d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a), d4 = cross(c, d, b);
    if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)))
        return 0;
    // Segments that do not cross are nearest at an end of one of them. Those that only touch or
    // overlap in line come here too and get their 0 from an end point.
    return std::min({toSegment(a, c, d), toSegment(b, c, d), toSegment(c, a, b), toSegment(d, a, b)});
}

// Smallest distance between two closed polylines, by trying every edge of one against every edge
// of the other; the modulo adds the edge from the last point to the first. It is 0 where they
// cross and INFINITY if either has no points.
double gap(const std::vector<P> &u, const std::vector<P> &v)
{
    double g = INFINITY;
    for (size_t i = 0; i < u.size(); i++)
        for (size_t j = 0; j < v.size(); j++)
            g = std::min(g, segments(u[i], u[(i + 1) % u.size()], v[j], v[(j + 1) % v.size()]));
    return g;
}

TEST(ExportInfo, FiguresAgreeWithThePoints)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--mode", "all", "--clearance", "0.1"},
        {"--mode", "out", "--z", "-4", "--e", "15", "--t0", "30", "--n", "50"},
        {"--e", "50"}, // no envelope
    };
    for (const auto &args : cases) {
        // The flag goes into a copy, as args itself makes the CSV of the same design below.
        std::vector<std::string> a = args;
        a.push_back("--info");
        Result r = runExport(a);
        ASSERT_EQ(r.status, 0) << r.err;
        nlohmann::json j = nlohmann::json::parse(r.out);
        Curves pts = csvCurves<std::pair<double, double>>(args);
        ASSERT_EQ(j["curves"].size(), pts.size());
        for (const auto &c : j["curves"]) {
            // A name the CSV lacks gets an empty curve here, whose box stays infinite and fails
            // the comparison.
            const std::vector<P> &p = pts[c["name"].get<std::string>()];
            SCOPED_TRACE(c["name"].get<std::string>());
            double area = 0, length = 0, x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
            for (size_t i = 0; i < p.size(); i++) {
                P u = p[i], v = p[(i + 1) % p.size()];
                // Shoelace sum, twice the area and signed by the direction of travel, hence the
                // fabs and the half below. The unit square gives 0 + 1 + 1 + 0 = 2, area 1.
                area += u.first * v.second - v.first * u.second;
                length += std::hypot(v.first - u.first, v.second - u.second);
                x0 = std::min(x0, u.first), y0 = std::min(y0, u.second);
                x1 = std::max(x1, u.first), y1 = std::max(y1, u.second);
            }
            // The CSV's numbers are rounded to a millionth.
            EXPECT_NEAR(c["area"].get<double>(), std::fabs(area) / 2, std::fabs(area) * 1e-7);
            EXPECT_NEAR(c["length"].get<double>(), length, length * 1e-7);
            const double box[] = {x0, y0, x1, y1};
            // One rounded coordinate is off by at most 5e-7, so 6e-7 suffices.
            for (int k = 0; k < 4; k++)
                EXPECT_NEAR(c["bbox"][k].get<double>(), box[k], 6e-7);
            EXPECT_EQ(c["vertices"].get<size_t>(), p.size());
        }
        // Each curve but the base has one gap, measured to the base. Rounding moves a point by up
        // to 0.71e-6, two points by 1.41e-6, within the 2e-6 allowed.
        ASSERT_EQ(j["gaps"].size(), pts.size() - 1);
        for (const auto &g : j["gaps"])
            EXPECT_NEAR(g["gap"].get<double>(), gap(pts[g["name"].get<std::string>()], pts["base"]), 2e-6);
        EXPECT_EQ(j["envelope"].get<bool>(), pts.size() > 1);
    }
}

TEST(ExportInfo, TheParameters)
{
    Result r = runExport({"--info", "--R", "150", "--e", "25", "--z", "-4.7", "--mode", "out", "--t0", "-20"});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["R"].get<double>(), 150);
    EXPECT_EQ(j["e"].get<double>(), 25);
    // The fraction of -4.7 is dropped towards zero; rounding would give -5.
    EXPECT_EQ(j["z"].get<double>(), -4);
    EXPECT_EQ(j["n"].get<int>(), 30);
    EXPECT_EQ(j["mode"].get<std::string>(), "out");
    EXPECT_EQ(j["t0"].get<int>(), -20);
    EXPECT_EQ(j["K"].get<double>(), 6);
    EXPECT_FALSE(j.contains("clearance"));
    // The largest distance of the true curves from the polylines: 1 / n^2.
    double d30 = j["deviation"].get<double>();
    nlohmann::json k = nlohmann::json::parse(
        runExport({"--info", "--R", "150", "--e", "25", "--z", "-4", "--mode", "out", "--t0", "-20", "--n", "60"}).out);
    // Twice the n, 60 for 30, leaves a quarter of the deviation; the result may lie between 0.20
    // and 0.30 of d30.
    EXPECT_NEAR(k["deviation"].get<double>(), d30 / 4, d30 * 0.05);
}

// Every output names its format and version first. With offset curves the
// figures are those of the file: no n and no deviation of the traces, which the
// file does not hold, but the tolerance the offset curves meet.
TEST(ExportInfo, FormatFirstAndOnlyFiguresOfTheFile)
{
    struct {
        std::vector<std::string> args;
        bool n, deviation, met;
    } table[] = {
        {{}, true, true, false},
        {{"--n", "50", "--clearance", "0.1"}, false, false, true},
        {{"--base-offset", "-1", "--tolerance", "0.002"}, false, false, true},
        {{"--arcs", "--clearance", "0.1"}, false, true, false}, // the arcs' own fit
    };
    for (const auto &t : table) {
        std::vector<std::string> args = t.args;
        args.push_back("--info");
        Result r = runExport(args);
        ASSERT_EQ(r.status, 0) << r.err;
        // Compared as text from position 0, since the parsed object does not keep the order of the
        // keys.
        EXPECT_EQ(r.out.rfind("{\n  \"format\": \"zirkora-design\", \"version\": 1,\n", 0), 0u) << r.out;
        nlohmann::json j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j.contains("n"), t.n) << r.out;
        EXPECT_EQ(j.contains("deviation"), t.deviation) << r.out;
        EXPECT_EQ(j.contains("toleranceMet"), t.met) << r.out;
    }
}

TEST(ExportInfo, ToleranceReportsTheChosenN)
{
    Result r = runExport({"--info", "--tolerance", "0.01"});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_LE(j["deviation"].get<double>(), 0.01);
    int n = j["n"].get<int>();
    // Half the n must miss the tolerance, which shows that the chosen n is less than about twice
    // what is needed.
    nlohmann::json half = nlohmann::json::parse(runExport({"--info", "--n", std::to_string(n / 2)}).out);
    EXPECT_GT(half["deviation"].get<double>(), 0.01);
    // The file of that n is the one --n writes.
    std::string a = tmp("tol.dxf"), b = tmp("n.dxf");
    ASSERT_EQ(runExport({"--tolerance", "0.01", "-o", a}).status, 0);
    ASSERT_EQ(runExport({"--n", std::to_string(n), "-o", b}).status, 0);
    // A plain truth check, so that a failure does not print both files.
    EXPECT_TRUE(slurp(a) == slurp(b));
    unlink(a.c_str());
    unlink(b.c_str());
}

TEST(ExportInfo, LocaleChangesNoByte)
{
    std::vector<std::string> args = {"--info", "--R", "123.456", "--t0", "17", "--clearance", "0.25", "--mode", "all"};
    // German writes a decimal comma, which could spoil both the reading of 123.456 and the numbers
    // printed.
    Result c = runExport(args), de = runExport(args, 0, "de_DE.UTF-8");
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.out, de.out);
    EXPECT_NE(c.out.find("123.456"), std::string::npos);
}

TEST(ExportInfo, Refusals)
{
    struct {
        std::vector<std::string> args;
        const char *says;
    } table[] = {
        {{"--info", "-o", "x.dxf"}, "no -o"},
        {{"--tolerance", "0.01", "--n", "40"}, "either --n or --tolerance"},
        {{"--tolerance", "0"}, "0 < T"},
        {{"--tolerance", "-1"}, "0 < T"},
        {{"--tolerance", "1e-12"}, "finer than any n"},
    };
    for (const auto &t : table) {
        std::string out = tmp("refused.dxf");
        std::vector<std::string> args = t.args;
        // The --info row brings its own -o, the very thing refused; the others get a file name
        // that must stay unused.
        if (args[0] != "--info")
            args.insert(args.end(), {"-o", out});
        Result r = runExport(args);
        EXPECT_EQ(r.status, 2) << t.says;
        EXPECT_NE(r.err.find(t.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(exists(out));
        // This name is relative to the working directory, so no x.dxf may lie there beforehand.
        EXPECT_FALSE(exists("x.dxf"));
    }
}

} // namespace
