// What the solid files refuse, with exit status 2, a message that says why and no
// file; a file that cannot be written keeps the old one; and the programs that make
// no solids do not load the solid modeller.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tool/run_export.h"

namespace {

TEST(SolidRefusals, BadThicknessOrNoRegionLeaveNoFile)
{
    const struct {
        std::vector<std::string> args;
        const char *file, *says;
    } cases[] = {
        {{}, "x.step", "--thickness H is required"},
        {{"--format", "stl"}, "x.out", "--thickness H is required"},
        {{"--thickness", "0"}, "x.stl", "0 < H <= 10000"},
        {{"--thickness", "-1"}, "x.stl", "0 < H <= 10000"},
        {{"--thickness", "10000.5"}, "x.stp", "0 < H <= 10000"},
        {{"--thickness", "nan"}, "x.stl", "0 < H <= 10000"},
        {{"--thickness", "2mm"}, "x.stl", "0 < H <= 10000"},
        {{"--thickness"}, "x.stl", "0 < H <= 10000"},
        {{"--thickness", "5"}, "x.dxf", "applies to STEP and STL files only"},
        {{"--thickness", "5", "--format", "svg"}, "x.step", "applies to STEP and STL files only"},
        {{"--thickness", "5"}, "x.bmp", "applies to STEP and STL files only"},
        {{"--thickness", "5", "--layers"}, "x.stl", "named by their parts"},
        {{"--thickness", "5", "--layers"}, "x.step", "named by their parts"},
        // Arcs of a base curve that crosses itself bound no solid of their own.
        {{"--thickness", "5", "--arcs", "--R", "120", "--e", "100"}, "x.step", "part base crosses itself"},
        // Guide circles are no solids: --only guides leaves no part.
        {{"--thickness", "5", "--only", "guides"}, "x.step", "no part to make a solid of"},
        // A base curve of two vertices encloses nothing.
        {{"--z", "2", "--n", "1", "--thickness", "5"}, "x.stl", "part inner leaves no region"},
        {{"--z", "2", "--n", "1", "--thickness", "5"}, "x.step", "part inner leaves no region"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        expectRefused(c.args, c.says, c.file);
    }
    // --info takes a thickness, given or from a design, for the chambers' volumes.
    std::string design = tmp("design.json");
    std::ofstream(design) << "{\"thickness\": 5}";
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"--info", "--thickness", "5"}, {"--info", "--design", design}}) {
        Result r = runExport(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("\"thickness\": 5"), std::string::npos);
        EXPECT_NE(r.out.find("\"displacement\""), std::string::npos);
    }
    unlink(design.c_str());
}

TEST(SolidRefusals, WriteFailureKeepsTheOldFile)
{
    for (const char *name : {"old.step", "old.stl"}) {
        std::string out = tmp(name);
        std::ofstream(out) << "the old file\n";
        Result r = runExport({"--thickness", "20", "-o", out}, 4096);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
        EXPECT_EQ(slurp(out), "the old file\n");
        std::string dir = out.substr(0, out.rfind('/')), base = out.substr(out.rfind('/') + 1);
        for (const std::string &n : namesIn(dir))
            EXPECT_TRUE(n == base || n.find(base) == std::string::npos) << n; // nothing left beside it
        unlink(out.c_str());
    }
}

TEST(SolidRefusals, TheEndingOrFormatChoosesTheFile)
{
    const struct {
        std::vector<std::string> args;
        const char *file, *starts;
    } cases[] = {
        {{}, "a.step", "ISO-10303-21;"},
        {{}, "a.stp", "ISO-10303-21;"},
        {{"--format", "step"}, "a.txt", "ISO-10303-21;"},
        {{}, "a.stl", "binary STL"},
        {{"--format", "stl"}, "a.step", "binary STL"},
    };
    for (const auto &c : cases) {
        std::string out = tmp(c.file);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--thickness", "3", "-o", out});
        SCOPED_TRACE(c.file);
        Result r = runExport(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(slurp(out).compare(0, std::strlen(c.starts), c.starts), 0);
        unlink(out.c_str());
    }
}

// An exporter without zirkora-solid beside it (never one found elsewhere) says so.
TEST(SolidRefusals, WithoutTheSolidProgramNoFile)
{
    std::string dir = tmp("alone");
    mkdir(dir.c_str(), 0755);
    std::string bin = dir + "/zirkora-export", out = dir + "/x.step";
    std::filesystem::copy_file(ZIRKORA_EXPORT_BIN, bin);
    std::string err = dir + "/err";
    std::string path = std::string(ZIRKORA_EXPORT_BIN);
    // The real one on the PATH changes nothing.
    int st = std::system(("PATH=" + path.substr(0, path.rfind('/')) + ":$PATH " + bin + " --thickness 5 -o " + out +
                          " 2> " + err).c_str());
    EXPECT_EQ(WEXITSTATUS(st), 1);
    EXPECT_NE(slurp(err).find("cannot run " + dir + "/zirkora-solid"), std::string::npos) << slurp(err);
    EXPECT_FALSE(exists(out));
    std::filesystem::remove_all(dir);
}

// The solid modeller takes time to load: only zirkora-solid may link it.
TEST(SolidRefusals, OnlyTheSolidProgramLoadsTheModeller)
{
    std::vector<std::string> programs = {ZIRKORA_EXPORT_BIN};
#ifdef ZIRKORA_BIN
    programs.push_back(ZIRKORA_BIN);
#endif
    for (const std::string &p : programs) {
        std::string libs;
        FILE *f = popen(("ldd " + p).c_str(), "r");
        ASSERT_TRUE(f);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            libs.append(buf, n);
        EXPECT_EQ(pclose(f), 0);
        EXPECT_NE(libs.find("libc.so"), std::string::npos) << p;
        EXPECT_EQ(libs.find("libTK"), std::string::npos) << p << "\n" << libs;
    }
    std::string solid = std::string(ZIRKORA_EXPORT_BIN);
    solid = solid.substr(0, solid.rfind('/')) + "/zirkora-solid";
    FILE *f = popen(("ldd " + solid).c_str(), "r");
    ASSERT_TRUE(f);
    char buf[65536];
    size_t n = std::fread(buf, 1, sizeof buf, f);
    pclose(f);
    EXPECT_NE(std::string(buf, n).find("libTKSTEP"), std::string::npos);
}

} // namespace
