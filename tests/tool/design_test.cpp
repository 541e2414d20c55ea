// Design files and the exporter's conventions: the JSON of --info reads back as a
// design that gives the same file byte for byte, the command line wins over it, a
// bad design file is refused with its name, key and reason; warnings on standard
// error; --info is strict JSON for any accepted input; output that cannot be
// written is an error.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tool/run_export.h"

namespace {


std::string saved(const std::string &name, const std::string &text)
{
    std::string path = tmp(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(ExportDesign, InfoReadsBackAsTheSameFile)
{
    struct {
        std::vector<std::string> args;
        const char *ext;
    } table[] = {
        {{}, "dxf"},
        {{"--R", "123.456", "--e", "7.77", "--t0", "-20"}, "dxf"},
        {{"--mode", "all", "--clearance", "0.1", "--layers", "--only", "inner,outer"}, "dxf"},
        {{"--only", "inner", "--clearance", "0.1", "--layers"}, "dxf"},
        {{"--mode", "out", "--tolerance", "0.01", "--t0", "30"}, "csv"},
        {{"--z", "-4.7", "--e", "15", "--units", "in", "--layers", "--mode", "all"}, "svg"},
        {{"--z", "5", "--size", "321x123", "--no-autoresize"}, "bmp"},
        {{"--R", "0.1", "--e", "1e-5", "--n", "7"}, "dxf"},
        {{"--arcs", "--mode", "all", "--clearance", "0.1", "--layers", "--only", "inner,base"}, "dxf"},
        {{"--arcs", "--tolerance", "0.01", "--base-offset", "-0.5", "--mode", "out"}, "csv"},
    };
    for (const auto &t : table) {
        std::string what = argsText(t.args);
        SCOPED_TRACE(what);
        std::vector<std::string> args = t.args;
        args.push_back("--info");
        Result info = runExport(args);
        ASSERT_EQ(info.status, 0) << info.err;
        std::string design = saved("design.json", info.out);
        std::string ext = std::string("out.") + t.ext;
        std::string direct = exportTo(t.args, ext);
        ASSERT_FALSE(direct.empty());
        EXPECT_TRUE(exportTo({"--design", design}, ext) == direct);
        // The command line wins: the design with another angle is the file of
        // that angle.
        std::vector<std::string> turned = t.args;
        turned.insert(turned.end(), {"--t0", "45"});
        EXPECT_TRUE(exportTo({"--design", design, "--t0", "45"}, ext) == exportTo(turned, ext));
        unlink(design.c_str());
    }
}

TEST(ExportDesign, CommandLineWins)
{
    // A design that gives a tolerance: --n on the command line replaces it, and
    // the other way round.
    std::string tol = saved("tol.json", R"({"tolerance": 0.01, "n": 5})");
    std::string n = saved("n.json", R"({"n": 40})");
    EXPECT_TRUE(exportTo({"--design", tol, "--n", "40"}, "a.dxf") == exportTo({"--n", "40"}, "b.dxf"));
    EXPECT_TRUE(exportTo({"--design", n, "--tolerance", "0.01"}, "a.dxf") ==
                exportTo({"--tolerance", "0.01"}, "b.dxf"));
    // Within one design the tolerance chooses n, as --info writes both.
    EXPECT_TRUE(exportTo({"--design", tol}, "a.dxf") == exportTo({"--tolerance", "0.01"}, "b.dxf"));
    // Options a design gives as false, or a list as text, read as the command line.
    std::string flags = saved("flags.json", R"({"layers": false, "only": "base,guides", "mode": "all"})");
    EXPECT_TRUE(exportTo({"--design", flags}, "a.dxf") ==
                exportTo({"--only", "base,guides", "--mode", "all"}, "b.dxf"));
    // A flag the design turns on, turned off on the command line.
    std::string on = saved("on.json", R"({"layers": true, "no-autoresize": true})");
    EXPECT_TRUE(exportTo({"--design", on, "--layers=false", "--no-autoresize=false"}, "a.dxf") ==
                exportTo({}, "b.dxf"));
    EXPECT_TRUE(exportTo({"--design", on, "--layers=false"}, "a.bmp") == exportTo({"--no-autoresize"}, "b.bmp"));
    // A design's n means nothing to arcs fitted within a tolerance, and arcs a
    // design turns on are turned off on the command line.
    std::string arcs = saved("arcs.json", R"({"arcs": true, "tolerance": 0.01})");
    EXPECT_TRUE(exportTo({"--design", n, "--arcs"}, "a.dxf") == exportTo({"--arcs"}, "b.dxf"));
    EXPECT_TRUE(exportTo({"--design", arcs, "--arcs=false"}, "a.dxf") == exportTo({"--tolerance", "0.01"}, "b.dxf"));
    unlink(arcs.c_str());
    unlink(on.c_str());
    unlink(tol.c_str());
    unlink(n.c_str());
    unlink(flags.c_str());
}

TEST(ExportDesign, BadDesignFiles)
{
    struct {
        const char *name, *text; // nullptr: the file is not there
        const char *key, *says;
    } table[] = {
        {"missing.json", nullptr, "", "cannot read the design"},
        {"", nullptr, "", "Is a directory"}, // the test folder itself
        {"text.json", "R = 120\n", "", "is not JSON"},
        {"cut.json", "{\"R\": 120", "", "is not JSON"},
        {"inf.json", "{\"R\": Infinity}", "", "is not JSON"},
        {"array.json", "[120, 20]", "", "is not a JSON object"},
        {"key.json", "{\"R\": 120, \"radius\": 3}", "radius", "is not a design key"},
        {"format.json", "{\"format\": \"svg\"}", "format", "is not a design key"},
        {"text-r.json", "{\"R\": \"120\"}", "R", "must be a number"},
        {"bool-r.json", "{\"R\": true}", "R", "must be a number"},
        {"half-n.json", "{\"n\": 1.5}", "n", "must be a whole number"},
        {"layers.json", "{\"layers\": 1}", "layers", "must be true or false"},
        {"only.json", "{\"only\": [\"inner\", 2]}", "only", "must be a list of part names"},
        {"mode.json", "{\"mode\": 1}", "mode", "must be a text"},
        {"r-range.json", "{\"R\": 0}", "R", "0 < R <= 10000"},
        {"t0-range.json", "{\"t0\": 99999999999}", "t0", "-32399 to 32399"},
        {"z-range.json", "{\"z\": 0.5}", "z", "whole part is not 0"},
        {"mode-value.json", "{\"mode\": \"inner\"}", "mode", "must be in, out or all"},
        {"only-value.json", "{\"only\": [\"rotor\"]}", "only", "comma-separated list"},
        {"units.json", "{\"units\": \"cm\"}", "units", "must be mm or in"},
        {"size.json", "{\"size\": \"500x20\"}", "size", "1 <= W <= 16384"},
        {"offset.json", "{\"base-offset\": -20000}", "base-offset", "-10000 < A <= 10000"},
        {"clearance.json", "{\"clearance\": -1}", "clearance", "0 <= D <= 10000"},
    };
    for (const auto &t : table) {
        SCOPED_TRACE(t.name);
        std::string path = *t.name ? tmp(t.name) : std::string(ZIRKORA_TEST_TMP);
        if (t.text)
            saved(t.name, t.text);
        Result r = expectRefused({"--design", path}, t.says, "refused.dxf");
        EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
        if (*t.key) {
            EXPECT_NE(r.err.find(std::string(": ") + t.key + ":"), std::string::npos) << r.err;
        }
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        if (t.text)
            unlink(path.c_str());
    }
}

TEST(ExportDesign, Warnings)
{
    const std::string cut = "zirkora-export: warning: --z 2.5 is cut to its whole part, 2\n";
    const std::string none =
        "zirkora-export: warning: these values give no envelope (|z| e > R): the output holds the base curve alone\n";
    std::string z = saved("z.json", R"({"z": 2.5})");
    struct {
        std::vector<std::string> args;
        std::string err;
    } table[] = {
        {{"--z", "2.5"}, cut},
        {{"--z", "3"}, ""},
        {{"--z", "-3.0"}, ""},
        {{"--e", "50"}, none},
        {{"--e", "40"}, ""}, // 3 e = R: the envelope is there
        {{"--z", "2.5", "--e", "70"}, cut + none},
        {{"--design", z}, cut},
        {{"--design", z, "--z", "2"}, ""},
    };
    for (const auto &t : table) {
        std::string what = argsText(t.args);
        SCOPED_TRACE(what);
        std::string out = tmp("warned.dxf");
        std::vector<std::string> args = t.args;
        args.insert(args.end(), {"-o", out});
        Result r = runExport(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, t.err);
        EXPECT_TRUE(exists(out));
        unlink(out.c_str());
        args = t.args;
        args.push_back("--info");
        r = runExport(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, t.err);
    }
    unlink(z.c_str());
}

// Inputs at the edges of the ranges: the JSON parses by the strict rules (no inf,
// no nan), and K = R / e, beyond every double for the tiniest e, is null.
TEST(ExportDesign, InfoIsStrictJsonForAnyInput)
{
    struct {
        std::vector<std::string> args;
        bool kOverflows;
        bool refused = false; // an answer on standard error instead
    } table[] = {
        {{"--R", "10000", "--e", "1e-305"}, true},
        {{"--e", "4.9e-324", "--mode", "all"}, true},
        {{"--R", "1e-300", "--e", "1e-300"}, false},
        // A base curve smaller than six decimals has no offset curve to write.
        {{"--R", "1e-300", "--e", "1e-301", "--z", "-100", "--mode", "out", "--clearance", "0"}, false, true},
        {{"--R", "10000", "--e", "100", "--z", "100", "--n", "100", "--mode", "all", "--t0", "32399"}, false},
        {{"--R", "10000", "--e", "1e-300", "--z", "100", "--clearance", "10000", "--mode", "out"}, false},
    };
    for (const auto &t : table) {
        std::string what = argsText(t.args);
        SCOPED_TRACE(what);
        std::vector<std::string> args = t.args;
        args.push_back("--info");
        Result r = runExport(args);
        if (t.refused) {
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find("six decimals"), std::string::npos) << r.err;
            continue;
        }
        ASSERT_EQ(r.status, 0) << r.err;
        nlohmann::json j;
        ASSERT_NO_THROW(j = nlohmann::json::parse(r.out)) << r.out;
        EXPECT_EQ(j["K"].is_null(), t.kOverflows);
        // Strict text as well: the words a lenient writer uses for the values JSON
        // has no number for.
        for (const char *word : {"inf", "nan", "Infinity", "NaN"})
            EXPECT_EQ(r.out.find(word), std::string::npos) << word;
        // And it reads back as a design.
        std::string design = saved("edge.json", r.out);
        std::string out = tmp("edge.dxf");
        EXPECT_EQ(runExport({"--design", design, "-o", out}).status, 0);
        unlink(design.c_str());
        unlink(out.c_str());
    }
}

// Standard output that cannot take the text: a full disk gives exit status 1 and
// a message, as the standard tools do.
TEST(ExportDesign, OutputThatCannotBeWritten)
{
    for (const char *opt : {"--help", "--version", "--info"}) {
        std::string err = tmp("full.txt");
        std::string cmd = std::string(ZIRKORA_EXPORT_BIN) + " " + opt + " > /dev/full 2> " + err;
        int st = system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(st)) << opt;
        EXPECT_EQ(WEXITSTATUS(st), 1) << opt;
        EXPECT_NE(slurp(err).find("No space left on device"), std::string::npos) << opt << ": " << slurp(err);
        unlink(err.c_str());
    }
}

} // namespace
