// Every run ends, and every STEP or single-part STL file it makes is a sound solid:
// figures that once hung, made leaking meshes or failed in the modeller, each with
// the outcome it must have; reproducible STEP headers; and a seeded sweep of valid
// figures whose files are read back as a CAD program and a slicer would.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Solid.hxx>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>

#include "tool/run_export.h"

namespace {

// A gigabyte of address space for each run: a figure that ate memory without end
// now ends refused within it. The address sanitizer needs more than that for
// itself alone.
#if defined(__SANITIZE_ADDRESS__)
constexpr long memoryCap = 0;
#else
constexpr long memoryCap = 1L << 30;
#endif

// What a CAD program finds in a STEP file: its solids, each valid by the
// modeller's check, and the least volume among them.
struct StepRead {
    bool read = false, valid = false;
    int solids = 0;
    double leastVolume = INFINITY;
};

StepRead readStepFile(const std::string &path)
{
    StepRead s;
    STEPControl_Reader r;
    if (r.ReadFile(path.c_str()) != IFSelect_RetDone || r.TransferRoots() <= 0)
        return s;
    s.read = true;
    s.valid = true;
    for (int i = 1; i <= r.NbShapes(); i++) {
        TopoDS_Shape shape = r.Shape(i);
        s.valid = s.valid && BRepCheck_Analyzer(shape).IsValid();
        for (TopExp_Explorer x(shape, TopAbs_SOLID); x.More(); x.Next()) {
            GProp_GProps g;
            BRepGProp::VolumeProperties(x.Current(), g);
            s.solids++;
            s.leastVolume = std::min(s.leastVolume, g.Mass());
        }
    }
    return s;
}

// What a slicer finds in a binary STL file: whether its size is that of its
// triangles, how many edges are not in exactly two triangles (once each way
// round), and the volume its triangles enclose.
struct StlRead {
    bool sized = false;
    size_t triangles = 0, badEdges = 0;
    double volume = 0;
};

StlRead readStlFile(const std::string &bytes)
{
    StlRead s;
    uint32_t count = 0;
    if (bytes.size() >= 84)
        std::memcpy(&count, bytes.data() + 80, 4);
    s.sized = bytes.size() >= 84 && bytes.size() == 84 + 50 * (size_t)count;
    if (!s.sized)
        return s;
    using V = std::array<float, 3>;
    std::map<std::pair<V, V>, int> directed;
    for (uint32_t i = 0; i < count; i++) {
        float f[9];
        std::memcpy(f, bytes.data() + 84 + 50 * (size_t)i + 12, sizeof f);
        V a = {f[0], f[1], f[2]}, b = {f[3], f[4], f[5]}, c = {f[6], f[7], f[8]};
        directed[{a, b}]++, directed[{b, c}]++, directed[{c, a}]++;
        s.volume += ((double)a[0] * ((double)b[1] * c[2] - (double)b[2] * c[1]) -
                     (double)a[1] * ((double)b[0] * c[2] - (double)b[2] * c[0]) +
                     (double)a[2] * ((double)b[0] * c[1] - (double)b[1] * c[0])) / 6;
    }
    s.triangles = count;
    for (const auto &[e, n] : directed) {
        auto back = directed.find({e.second, e.first});
        if (n != 1 || back == directed.end() || back->second != 1)
            s.badEdges++;
    }
    return s;
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string> &more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A STEP file of valid solids of positive volume, or an STL file of one part that
// is closed and manifold, every edge in exactly two triangles.
void expectSound(const std::string &path, bool step, double H)
{
    if (step) {
        StepRead s = readStepFile(path);
        EXPECT_TRUE(s.read && s.valid);
        EXPECT_GT(s.solids, 0);
        EXPECT_GT(s.leastVolume, 0);
        return;
    }
    StlRead s = readStlFile(slurp(path));
    EXPECT_TRUE(s.sized);
    EXPECT_GT(s.triangles, 0u);
    EXPECT_EQ(s.badEdges, 0u);
    EXPECT_GT(s.volume, 0 * H);
}

// The figures that once hung, leaked or failed, each with its outcome: a sound
// file (status 0), or a refusal (status 2) that says why and leaves no file. A
// warning, where given, must be said on a file that is made.
TEST(SolidSoundness, OnceFaultyFiguresEndWithTheirOutcome)
{
    const struct {
        std::vector<std::string> args;
        const char *file;
        int status;
        const char *says; // the refusal's reason, or a warning of a file made
    } cases[] = {
        // R = e with |z| = 1: the rotor is a single point.
        {{"--R", "100", "--e", "100", "--z", "1", "--mode", "in", "--clearance", "0.1"}, "x.dxf", 2, "a single point"},
        {{"--R", "100", "--e", "100", "--z", "1", "--mode", "all", "--clearance", "0.1"}, "x.dxf", 2, "a single point"},
        {{"--R", "100", "--e", "100", "--z", "-1", "--mode", "in", "--arcs"}, "x.dxf", 2, "a single point"},
        {{"--R", "100", "--e", "100", "--z", "1", "--mode", "all", "--arcs"}, "x.svg", 2, "a single point"},
        {{"--R", "100", "--e", "100", "--z", "1", "--mode", "all", "--arcs", "--only", "outer"}, "x.svg", 0, nullptr},
        // Its parallel outwards is a circle about it.
        {{"--R", "100", "--e", "100", "--z", "1", "--mode", "in", "--base-offset", "2", "--clearance", "0.5", "--only",
          "inner", "--thickness", "5"}, "x.stl", 0, nullptr},
        {{"--R", "100", "--e", "100", "--z", "1", "--mode", "in", "--clearance", "0.1", "--thickness", "5"}, "x.stl", 2,
         "a single point"},
        // Its housing and base curve alone are sound.
        {{"--R", "100", "--e", "100", "--z", "1", "--mode", "out", "--clearance", "0.1", "--thickness", "5"}, "x.step", 0,
         nullptr},
        {{"--R", "100", "--e", "100", "--z", "1", "--mode", "out", "--arcs", "--thickness", "5"}, "x.step", 0, nullptr},
        // Leaking meshes: a pinch, caps of arcs.
        {{"--R", "218.243", "--e", "12.8378", "--z", "-17", "--mode", "out", "--t0", "-164", "--arcs", "--clearance", "1",
          "--thickness", "20", "--only", "base"}, "a.stl", 0, nullptr},
        // At the cusp (R = |z| e) the rotor of |z| = 2 is a segment: no solid.
        {{"--R", "75.516", "--e", "37.758", "--z", "2", "--mode", "all", "--tolerance", "0.05", "--units", "in",
          "--thickness", "1", "--only", "inner"}, "b.stl", 2, "part inner is thinner than a strip"},
        {{"--R", "75.516", "--e", "37.758", "--z", "2", "--mode", "all", "--tolerance", "0.05", "--units", "in",
          "--thickness", "1", "--only", "outer"}, "b.stl", 0, nullptr},
        // Parts that touch in one mesh: said, with the way out.
        {{"--mode", "all", "--thickness", "5"}, "t.stl", 0, "--only"},
        // Near a cusp, and a thickness the files cannot hold.
        {{"--R", "143.203", "--e", "71.6015", "--z", "-2", "--mode", "in", "--tolerance", "0.05", "--thickness", "1"},
         "x.step", 2, "part inner is thinner than a strip"},
        {{"--R", "143.203", "--e", "71.6015", "--z", "-2", "--mode", "in", "--tolerance", "0.05", "--thickness", "1",
          "--only", "base"}, "x.step", 0, nullptr},
        {{"--R", "143.20301", "--e", "71.6015", "--z", "-2", "--mode", "in", "--tolerance", "0.05", "--thickness", "1",
          "--only", "base"}, "x.step", 0, nullptr},
        {{"--R", "120.00001", "--e", "40", "--z", "3", "--mode", "all", "--tolerance", "0.01", "--thickness", "1",
          "--only", "inner"}, "x.step", 0, nullptr},
        {{"--R", "120.00001", "--e", "40", "--z", "3", "--mode", "all", "--tolerance", "0.01", "--thickness", "1",
          "--only", "outer"}, "x.stl", 0, nullptr},
        {{"--R", "119.99999", "--e", "40", "--z", "-3", "--mode", "out", "--clearance", "0.1", "--thickness", "1"},
         "x.step", 0, nullptr},
        {{"--thickness", "1e-300"}, "y.step", 2, "--thickness"},
        {{"--thickness", "1e-300"}, "y.stl", 2, "--thickness"},
    };
    for (const auto &c : cases) {
        std::string out = tmp(c.file);
        SCOPED_TRACE(argsText(c.args) + " -o " + c.file);
        Result r = runExport(with(c.args, {"-o", out}), 0, nullptr, memoryCap);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.says) {
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        }
        std::string ext = out.substr(out.rfind('.') + 1);
        if (c.status != 0) {
            EXPECT_FALSE(exists(out));
        } else if (ext == "step" || ext == "stl") {
            bool single = ext == "step" || std::find(c.args.begin(), c.args.end(), "--only") != c.args.end();
            if (single)
                expectSound(out, ext == "step", 1);
        }
        unlink(out.c_str());
    }
}

// A STEP file in inches with arcs whose last solid once read back inside out (a
// large file: a test of its own, beside the others).
TEST(SolidSoundness, StepInInchesWithArcsHasPositiveVolumes)
{
    std::string out = tmp("d6.step");
    Result r = runExport({"--R", "45.454", "--e", "1.033", "--z", "-44", "--mode", "all", "--t0", "142", "--arcs",
                          "--units", "in", "--thickness", "1", "--only", "inner,base", "-o", out});
    ASSERT_EQ(r.status, 0) << r.err;
    StepRead s = readStepFile(out);
    EXPECT_TRUE(s.read && s.valid);
    EXPECT_EQ(s.solids, 2);
    EXPECT_GT(s.leastVolume, 0);
    unlink(out.c_str());
}

// With SOURCE_DATE_EPOCH the STEP file is the same byte for byte and its header
// holds that time; the header names Zirkora; a value that is no time is refused.
TEST(SolidSoundness, StepHeaderNamesZirkoraAndTakesTheGivenTime)
{
    const char *was = std::getenv("SOURCE_DATE_EPOCH");
    std::string saved = was ? was : "";
    const struct {
        const char *epoch, *stamp; // stamp nullptr: refused
    } cases[] = {
        {"1700000000", "'2023-11-14T22:13:20'"},
        {"0", "'1970-01-01T00:00:00'"},
        {"951782400", "'2000-02-29T00:00:00'"},
        {"12abc", nullptr},
        {"-5", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.epoch);
        setenv("SOURCE_DATE_EPOCH", c.epoch, 1);
        std::string a = tmp("a.step"), b = tmp("b.step");
        Result ra = runExport({"--thickness", "5", "--arcs", "-o", a});
        if (!c.stamp) {
            EXPECT_EQ(ra.status, 2);
            EXPECT_NE(ra.err.find("SOURCE_DATE_EPOCH"), std::string::npos) << ra.err;
            EXPECT_FALSE(exists(a));
            continue;
        }
        sleep(1); // a time of writing would differ
        Result rb = runExport({"--thickness", "5", "--arcs", "-o", b});
        ASSERT_EQ(ra.status, 0) << ra.err;
        ASSERT_EQ(rb.status, 0) << rb.err;
        std::string sa = slurp(a), head = sa.substr(0, sa.find("ENDSEC;"));
        EXPECT_TRUE(sa == slurp(b));
        EXPECT_NE(head.find(c.stamp), std::string::npos) << head;
        EXPECT_NE(head.find("'Zirkora "), std::string::npos) << head;
        unlink(a.c_str());
        unlink(b.c_str());
    }
    if (was)
        setenv("SOURCE_DATE_EPOCH", saved.c_str(), 1);
    else
        unsetenv("SOURCE_DATE_EPOCH");
}

// One valid figure of the sweep, drawn from the seeded generator: any mode, z of
// either sign, now and then at or near a cusp, R = e with |z| = 1, an offset,
// arcs, inches; a STEP file of all its parts or an STL file of one.
std::vector<std::string> sweepFigure(std::mt19937 &g, bool *step)
{
    auto uniform = [&g](double a, double b) { return std::uniform_real_distribution<double>(a, b)(g); };
    auto pick = [&g](int n) { return (int)(g() % (unsigned)n); };
    auto text = [](double v) {
        char t[32];
        std::snprintf(t, sizeof t, "%.9g", v);
        return std::string(t);
    };
    int z = (1 + pick(8)) * (pick(2) ? 1 : -1);
    double e = uniform(1, 60), R = std::abs(z) * e * uniform(1, 2.5);
    int kind = pick(8);
    if (kind == 0)
        R = std::abs(z) * e; // at the cusp
    else if (kind == 1)
        R = std::abs(z) * e * (1 + uniform(-1e-7, 1e-7)); // near it
    else if (kind == 2)
        z = pick(2) ? 1 : -1, R = e; // the rotor is a point
    const char *modes[] = {"in", "out", "all"};
    std::string mode = modes[pick(3)];
    double T = R * uniform(2e-4, 1e-3);
    std::vector<std::string> args = {"--R", text(R), "--e", text(e), "--z", std::to_string(z), "--mode", mode,
                                     "--t0", std::to_string(pick(360) - 180), "--tolerance", text(T),
                                     "--thickness", text(uniform(0.5, 30))};
    if (pick(3) == 0)
        args.insert(args.end(), {"--clearance", text(uniform(0, 0.02) * e)});
    if (pick(5) == 0)
        args.insert(args.end(), {"--base-offset", text(uniform(-0.05, 0.1) * e)});
    if (pick(3) == 0)
        args.push_back("--arcs");
    if (pick(3) == 0)
        args.insert(args.end(), {"--units", "in"});
    *step = pick(2);
    if (!*step) {
        const char *parts[] = {"base", mode == "out" ? "outer" : "inner", mode == "all" ? "outer" : "base"};
        args.insert(args.end(), {"--only", parts[pick(3)]});
    }
    return args;
}

// A shard of the sweep: every figure ends refused (status 2, with a reason) or
// with a sound file, never with a failure.
void sweep(unsigned shard)
{
    std::mt19937 g(20261220 + shard);
    int made = 0, figures = 25;
    for (int i = 0; i < figures; i++) {
        bool step = false;
        std::vector<std::string> args = sweepFigure(g, &step);
        std::string out = tmp(step ? "sweep.step" : "sweep.stl");
        SCOPED_TRACE(argsText(args));
        Result r = runExport(with(args, {"-o", out}), 0, nullptr, memoryCap);
        EXPECT_TRUE(r.status == 0 || r.status == 2) << r.status << " " << r.err;
        if (r.status == 2) {
            EXPECT_FALSE(exists(out));
            EXPECT_NE(r.err, "");
        }
        if (r.status == 0) {
            made++;
            expectSound(out, step, 1);
        }
        unlink(out.c_str());
    }
    EXPECT_GT(made, figures / 2); // most valid figures make their solids
}

TEST(SolidSoundness, SweepOne) { sweep(1); }
TEST(SolidSoundness, SweepTwo) { sweep(2); }
TEST(SolidSoundness, SweepThree) { sweep(3); }
TEST(SolidSoundness, SweepFour) { sweep(4); }
TEST(SolidSoundness, SweepFive) { sweep(5); }
TEST(SolidSoundness, SweepSix) { sweep(6); }
TEST(SolidSoundness, SweepSeven) { sweep(7); }
TEST(SolidSoundness, SweepEight) { sweep(8); }
TEST(SolidSoundness, SweepNine) { sweep(9); }
TEST(SolidSoundness, SweepTen) { sweep(10); }

} // namespace
