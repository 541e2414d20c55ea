// The 3MF file for 3-D printers, read back by a reader of its own (Python's zip and
// XML modules): one named object per part of the file, each closed (every edge in
// exactly two triangles, once each way round) and facing outwards, its volume the
// part's polygon area from the CSV times the thickness, in the unit asked for.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/folder.h"
#include "tool/run_export.h"

namespace {

struct Object {
    std::string type;
    long triangles = 0, unmatched = -1;
    double volume = 0;
};

struct Package {
    std::string unit;
    int items = 0;
    std::map<std::string, Object> objects;
};

Package read3mf(const std::string &path)
{
    std::string report = path + ".txt";
    int rc = std::system(("/usr/bin/python3 " ZIRKORA_TEST_SRC "/solid/read_3mf.py " + path + " > " + report +
                          " 2>&1").c_str());
    std::istringstream in(slurp(report));
    EXPECT_EQ(rc, 0) << in.str();
    unlink(report.c_str());
    Package p;
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        std::string word;
        f >> word;
        if (word == "unit")
            f >> p.unit;
        else if (word == "items")
            f >> p.items;
        else if (word == "object") {
            std::string name;
            Object o;
            f >> name >> o.type >> o.triangles >> o.unmatched >> o.volume;
            p.objects[name] = o;
        }
    }
    return p;
}

// Each closed curve's area by the shoelace formula over the CSV's vertices.
std::map<std::string, double> csvAreas(const std::vector<std::string> &args)
{
    std::string out = tmp("3mf-areas.csv");
    std::vector<std::string> a = args;
    a.insert(a.end(), {"-o", out});
    EXPECT_EQ(runExport(a).status, 0);
    std::istringstream in(slurp(out));
    unlink(out.c_str());
    std::map<std::string, std::vector<std::pair<double, double>>> pts;
    std::string row;
    std::getline(in, row);
    while (std::getline(in, row)) {
        std::vector<std::string> col;
        std::istringstream r(row);
        for (std::string c; std::getline(r, c, ',');)
            col.push_back(c);
        if (col[0] != "guides")
            pts[col[0]].push_back({std::atof(col[2].c_str()), std::atof(col[3].c_str())});
    }
    std::map<std::string, double> areas;
    for (auto &[name, p] : pts) {
        double s = 0;
        for (size_t i = 0; i < p.size(); i++) {
            auto [x0, y0] = p[i];
            auto [x1, y1] = p[(i + 1) % p.size()];
            s += x0 * y1 - x1 * y0;
        }
        areas[name] = std::fabs(s) / 2;
    }
    return areas;
}

} // namespace

TEST(ThreeMf, OneClosedNamedObjectPerPartInItsUnit)
{
    const struct {
        std::vector<std::string> args;
        const char *unit;
    } cases[] = {
        {{"--mode", "all"}, "millimeter"},
        {{"--mode", "all", "--clearance", "0.5", "--tolerance", "0.01"}, "millimeter"},
        {{"--only", "inner", "--units", "in"}, "inch"},
        {{"--mode", "out", "--arcs", "--tolerance", "0.01"}, "millimeter"},
    };
    const double H = 12.5;
    for (const auto &c : cases) {
        SCOPED_TRACE(argsText(c.args));
        std::string path = tmp("parts.3mf");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--thickness", "12.5", "-o", path});
        Result r = runExport(args);
        ASSERT_EQ(r.status, 0) << r.err;
        Package p = read3mf(path);
        unlink(path.c_str());
        EXPECT_EQ(p.unit, c.unit);
        std::map<std::string, double> areas = csvAreas(c.args);
        ASSERT_FALSE(areas.empty());
        EXPECT_EQ(p.objects.size(), areas.size());
        EXPECT_EQ(p.items, (int)areas.size());
        for (auto &[name, area] : areas) {
            SCOPED_TRACE(name);
            ASSERT_EQ(p.objects.count(name), 1u);
            const Object &o = p.objects[name];
            EXPECT_EQ(o.type, "model");
            EXPECT_GT(o.triangles, 0);
            EXPECT_EQ(o.unmatched, 0);
            // With --arcs the CSV holds the arcs' ends only: the mesh follows the
            // arcs' chords, a little more area than the polygon of their ends.
            if (std::find(c.args.begin(), c.args.end(), "--arcs") == c.args.end()) {
                EXPECT_NEAR(o.volume, area * H, area * H * 1e-5);
            } else {
                EXPECT_GT(o.volume, 0);
            }
        }
    }
}

// A slicer reads the file: one manifold object for each part, at the size of the
// drawing in millimetres, 25.4 times it when the file is in inches.
TEST(ThreeMf, SlicerReadsThePartsApartInTheirUnit)
{
    if (std::system("command -v prusa-slicer >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no prusa-slicer installed";
    struct Read {
        int objects = 0, manifold = 0;
        double sizeX = 0;
    };
    auto slicerInfo = [](const std::vector<std::string> &units) {
        std::string path = tmp("slicer.3mf"), report = tmp("slicer.txt");
        std::vector<std::string> args = {"--mode", "all", "--clearance", "0.1", "--thickness", "10", "-o", path};
        args.insert(args.end(), units.begin(), units.end());
        EXPECT_EQ(runExport(args).status, 0);
        std::system(("env -u DISPLAY -u WAYLAND_DISPLAY prusa-slicer --info " + path + " > " + report + " 2>/dev/null")
                        .c_str());
        Read r;
        std::istringstream in(slurp(report));
        for (std::string line; std::getline(in, line);) {
            r.objects += line == "[" + path.substr(path.rfind('/') + 1) + "]"; // one section an object
            r.manifold += line == "manifold = yes";
            if (line.rfind("size_x = ", 0) == 0 && r.objects == 1)
                r.sizeX = std::atof(line.c_str() + 9);
        }
        unlink(path.c_str());
        unlink(report.c_str());
        return r;
    };
    Read mm = slicerInfo({}), in = slicerInfo({"--units", "in"});
    EXPECT_EQ(mm.objects, 3); // the housing, the rotor and the base curve
    EXPECT_EQ(mm.manifold, 3);
    EXPECT_EQ(in.objects, 3);
    EXPECT_EQ(in.manifold, 3);
    // The housing is 293.3 wide, as its bounding box in the drawing.
    EXPECT_NEAR(mm.sizeX, 293.3371, 1e-3);
    EXPECT_NEAR(in.sizeX, mm.sizeX * 25.4, mm.sizeX * 25.4 * 1e-6);
}
