// zirkora-solid on its own: the curve list that the exporter hands it, good and
// bad. A list it cannot read, or a part that encloses nothing, gets exit status 2,
// a message and no bytes of a file.
#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "support/folder.h"

namespace {

namespace {
struct Outcome {
    int status;
    std::string out, err;
};
} // namespace

// Runs zirkora-solid on the list with a solid line "solid KIND H" put after its
// first line, unless the list has none or its own (kind null).
Outcome solid(const std::string &given, const char *kind = "stl", const char *h = "5")
{
    std::string list = given;
    size_t eol = list.find('\n');
    if (kind && eol != std::string::npos)
        list.insert(eol + 1, std::string("solid ") + kind + " " + h + "\n");
    std::string bin = std::string(ZIRKORA_EXPORT_BIN);
    bin = bin.substr(0, bin.rfind('/')) + "/zirkora-solid";
    std::string dir = std::string(ZIRKORA_TEST_TMP) + "/solid-" + std::to_string(getpid());
    std::string in = dir + ".in", out = dir + ".out", err = dir + ".err";
    FILE *f = std::fopen(in.c_str(), "wb");
    std::fwrite(list.data(), 1, list.size(), f);
    std::fclose(f);
    int st = std::system((bin + " < " + in + " > " + out + " 2> " + err).c_str());
    Outcome r = {WIFEXITED(st) ? WEXITSTATUS(st) : -1, slurp(out), slurp(err)};
    unlink(in.c_str()), unlink(out.c_str()), unlink(err.c_str());
    return r;
}

const char square[] = "part inner closed 4\n0 0 1\n10 0 1\n10 10 1\n0 10 1\n";

TEST(CurveList, ASquareBecomesACubeOfItsArea)
{
    Outcome r = solid(std::string("zirkora-curves 1\n") + square + "end\n", "stl", "10");
    ASSERT_EQ(r.status, 0) << r.err;
    // Two triangles for each of the four walls and each of the two caps.
    ASSERT_EQ(r.out.size(), 84u + 12 * 50);
    Outcome s = solid(std::string("zirkora-curves 1\n") + square + "end\n", "step", "10");
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.out.compare(0, 13, "ISO-10303-21;"), 0);
    EXPECT_NE(s.out.find("PRODUCT('inner'"), std::string::npos);
}

// Version 2 with the bulges: a circle of two half turns either way round, and a
// square with a half disc on one side; the volumes worked out by hand.
TEST(CurveList, ArcsBecomeCylindricalWalls)
{
    const struct {
        const char *what, *list;
        double volume;
        int cylinders, planes;
    } cases[] = {
        {"counterclockwise circle", "part base closed 2\n-5 0 0 1\n5 0 0 1\n", 10 * M_PI * 25, 2, 2},
        {"clockwise circle", "part base closed 2\n-5 0 0 -1\n5 0 0 -1\n", 10 * M_PI * 25, 2, 2},
        {"square and half disc", "part inner closed 4\n0 0 1 0\n10 0 1 1\n10 10 1 0\n0 10 1 0\n",
         10 * (100 + M_PI * 25 / 2), 1, 5},
    };
    std::string file = std::string(ZIRKORA_TEST_TMP) + "/arcs-" + std::to_string(getpid()) + ".step";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string list = std::string("zirkora-curves 2\n") + c.list + "end\n";
        Outcome r = solid(list, "step", "10");
        ASSERT_EQ(r.status, 0) << r.err;
        FILE *f = std::fopen(file.c_str(), "wb");
        std::fwrite(r.out.data(), 1, r.out.size(), f);
        std::fclose(f);
        STEPControl_Reader rd;
        ASSERT_EQ(rd.ReadFile(file.c_str()), IFSelect_RetDone);
        rd.TransferRoots();
        TopoDS_Shape s = rd.OneShape();
        unlink(file.c_str());
        EXPECT_TRUE(BRepCheck_Analyzer(s).IsValid());
        GProp_GProps g;
        BRepGProp::VolumeProperties(s, g);
        EXPECT_NEAR(g.Mass(), c.volume, c.volume * 1e-9);
        int cylinders = 0, planes = 0;
        for (TopExp_Explorer e(s, TopAbs_FACE); e.More(); e.Next()) {
            GeomAbs_SurfaceType t = BRepAdaptor_Surface(TopoDS::Face(e.Current())).GetType();
            cylinders += t == GeomAbs_Cylinder, planes += t == GeomAbs_Plane;
        }
        EXPECT_EQ(cylinders, c.cylinders);
        EXPECT_EQ(planes, c.planes);
        Outcome m = solid(list, "stl", "10");
        EXPECT_EQ(m.status, 0) << m.err;
        EXPECT_GT(m.out.size(), 84u + 50 * 12);
    }
}

TEST(CurveList, BadListsAndEmptyPartsAreRefused)
{
    const struct {
        std::string list;
        const char *says;
    } cases[] = {
        {"", "not a curve list"},
        {"zirkora-curves 3\nend\n", "not a curve list"},
        {"zirkora-curves 1\n", "does not end"},
        {"zirkora-curves 1\nend\n", "no part"},
        {"zirkora-curves 1\npart inner closed 4\n0 0 1\n10 0 1\nend\n", "bad line in part 1"},
        {"zirkora-curves 1\npart inner closed 99999999999\n0 0 1\nend\n", "bad line in part 1"},
        {"zirkora-curves 1\npart inner closed 3\n0 0 1\n1e999 0 1\n0 1 0\nend\n", "bad line in part 1"},
        {"zirkora-curves 1\npart inner closed 3\n0 0 1\n1,5 0 1\n0 1 0\nend\n", "bad line in part 1"},
        {"zirkora-curves 1\npart inner closed 3\n0 0 2\n1 0 1\n0 1 0\nend\n", "bad line in part 1"},
        {"zirkora-curves 1\npart inner round 3\n0 0 0\n1 0 0\n0 1 0\nend\n", "bad line in part 1"},
        {std::string("zirkora-curves 1\n") + square + "trailing\n", "does not end"},
        // Version 2 takes a bulge on every vertex line, version 1 none.
        {std::string("zirkora-curves 2\n") + square + "end\n", "bad line in part 1"},
        {"zirkora-curves 1\npart base closed 2\n-5 0 0 1\n5 0 0 1\nend\n", "bad line in part 1"},
        {"zirkora-curves 2\npart base closed 2\n-5 0 0 1\n5 0 0 inf\nend\n", "bad line in part 1"},
        // Regions of nothing: an open curve, a flat one, one point twice.
        {"zirkora-curves 1\npart outer open 3\n0 0 0\n1 0 0\n0 1 0\nend\n", "part outer leaves no region"},
        {"zirkora-curves 1\npart base closed 3\n0 0 0\n1 1 0\n2 2 0\nend\n", "part base leaves no region"},
        {"zirkora-curves 1\npart base closed 2\n0 0 0\n0 0 0\nend\n", "part base leaves no region"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        for (const char *kind : {"stl", "step"}) {
            Outcome r = solid(c.list, kind);
            EXPECT_EQ(r.status, 2);
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
            EXPECT_TRUE(r.out.empty());
        }
    }
    for (const char *h : {"0", "10001", "x", "-3"}) {
        Outcome r = solid(std::string("zirkora-curves 1\n") + square + "end\n", "stl", h);
        EXPECT_EQ(r.status, 2) << h;
        EXPECT_TRUE(r.out.empty());
    }
}

// What to make travels in the list's second line: the kind, H, the tolerance
// (0 < T <= 1000) and the unit, the last two optional; anything else is refused.
TEST(CurveList, TheSolidLineSaysWhatToMake)
{
    const struct {
        const char *line;
        bool good;
    } cases[] = {
        {"solid stl 5\n", true},
        {"solid step 5 0.5\n", true},
        {"solid step 5 1000 in\n", true},
        {"solid step 10000 0.001 mm\n", true},
        {"", false},
        {"solid\n", false},
        {"solid gif 5\n", false},
        {"solid step\n", false},
        {"solid step 5 0\n", false},
        {"solid step 5 1001\n", false},
        {"solid step 5 nan\n", false},
        {"solid step 5 0.001 cm\n", false},
        {"solid step 5 0.001 mm extra\n", false},
        {"solid  step 5\n", false},
        {"solid step 5 \n", false},
        {"solids step 5\n", false},
    };
    for (const auto &c : cases) {
        Outcome r = solid(std::string("zirkora-curves 1\n") + c.line + square + "end\n", nullptr);
        EXPECT_EQ(r.status, c.good ? 0 : 2) << c.line << r.err;
        EXPECT_EQ(r.out.empty(), !c.good) << c.line;
        if (!c.good) {
            EXPECT_NE(r.err.find("the second line is not \"solid step|stl H [T [mm|in]]\" with 0 < H <= 10000 and "
                                 "0 < T <= 1000"),
                      std::string::npos)
                << r.err;
        }
    }
    // The kind and the unit are the file's: a STEP file in inches says so.
    Outcome in = solid(std::string("zirkora-curves 1\nsolid step 5 0.001 in\n") + square + "end\n", nullptr);
    EXPECT_NE(in.out.find("INCH"), std::string::npos);
    Outcome mm = solid(std::string("zirkora-curves 1\nsolid step 5\n") + square + "end\n", nullptr);
    EXPECT_EQ(mm.out.find("INCH"), std::string::npos);
    EXPECT_EQ(mm.out.compare(0, 13, "ISO-10303-21;"), 0);
    // Arguments are not how it is told any more.
    std::string bin = std::string(ZIRKORA_EXPORT_BIN);
    bin = bin.substr(0, bin.rfind('/')) + "/zirkora-solid";
    int st = std::system((bin + " stl 5 < /dev/null > /dev/null 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 2);
}

} // namespace
