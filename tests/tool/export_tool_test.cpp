// The command-line exporter, run as a separate process: its output equals what the
// writers produce in-process for the same state, bad input is refused with status 2
// and no file, and a file that cannot be written gives status 1 and leaves nothing
// behind that the run created.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/backbuffer.h"
#include "display/scaling.h"
#include "display/scene.h"
#include "engine/curve_state.h"
#include "export/bmp.h"
#include "export/dxf.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "support/capture.h"
#include "support/folder.h"
#include "tool/run_export.h"

namespace {

namespace {
struct State {
    double R, e, z;
    int n;
    Mode m;
    int t0, W, H;
    bool fit;
};
} // namespace

// What the writers produce in this process for the same state.
std::string expected(const State &s, bool bmp)
{
    cs = CurveState{};
    setFigure(s.R, s.e, s.z, s.n, s.m, s.t0);
    cs.t2 = 10;
    scaleRadii(s.fit, s.H);
    return captured([&](const Sink &out) {
        if (bmp) {
            BackBuffer b = {};
            EXPECT_TRUE(makeBackBuffer(0, s.W, s.H, &b));
            composeScene(b.hBuffer, b.hpen1, b.hpen2, s.W, s.H);
            EXPECT_EQ(writeBmp(out, b.hBitmap), 0);
            freeBackBuffer(&b);
        } else {
            EXPECT_EQ(writeTraces(out), 0);
        }
    });
}

TEST(ExportTool, WritesWhatTheWritersWrite)
{
    struct Case {
        std::vector<std::string> args;
        State s;
        const char *ext;
        const char *warns = ""; // what stderr says, nothing when empty
    } cases[] = {
        {{}, {120, 20, 3, 30, modeIn, 0, 500, 460, true}, "dxf"},
        {{}, {120, 20, 3, 30, modeIn, 0, 500, 460, true}, "bmp"},
        {{}, {120, 20, 3, 30, modeIn, 0, 500, 460, true}, "BMP"},
        {{}, {120, 20, 3, 30, modeIn, 0, 500, 460, true}, "Bmp"}, // not bmp: a DXF
        {{"--R", "10000", "--e", "100", "--z", "100", "--n", "100", "--mode", "all"},
         {10000, 100, 100, 100, modeAll, 0, 500, 460, true}, "dxf"},
        {{"--z", "-3.5", "--mode", "out", "--t0", "30", "--size", "321x123"},
         {120, 20, -3, 30, modeOut, 30, 321, 123, true}, "bmp", "--z -3.5 is cut to its whole part, -3"},
        {{"--R", "1e3", "--e", "25mm", "--z", "2.9", "--t0", "-32399", "--no-autoresize", "--size", "7x21"},
         {1000, 25, 2, 30, modeIn, -32399, 7, 21, false}, "bmp", "--z 2.9 is cut to its whole part, 2"},
        {{"--e", "50", "--mode", "all", "--n", "1"}, {120, 50, 3, 1, modeAll, 0, 500, 460, true}, "dxf", "no envelope"},
        // A field reads 127 bytes of its text: the 5 is cut off and e is 2.
        {{"--e", std::string(126, ' ') + "25"}, {120, 2, 3, 30, modeIn, 0, 500, 460, true}, "dxf"},
    };
    for (const Case &c : cases) {
        std::string out = tmp(std::string("out.") + c.ext);
        std::vector<std::string> args = c.args;
        args.push_back("-o");
        args.push_back(out);
        Result r = runExport(args);
        SCOPED_TRACE(out);
        ASSERT_EQ(r.status, 0) << r.err;
        if (*c.warns)
            EXPECT_NE(r.err.find(c.warns), std::string::npos) << r.err;
        else
            EXPECT_EQ(r.err, "");
        bool bmp = std::string(c.ext) == "bmp" || std::string(c.ext) == "BMP";
        std::string got = slurp(out);
        EXPECT_TRUE(got == expected(c.s, bmp)) << "bytes differ for ." << c.ext;
        EXPECT_EQ(got.substr(0, 2) == "BM", bmp);
        unlink(out.c_str());
    }
}

TEST(ExportTool, OutputDoesNotDependOnTheLocale)
{
    std::string a = tmp("c.dxf"), b = tmp("de.dxf");
    ASSERT_EQ(runExport({"--R", "123.456", "--t0", "17", "-o", a}).status, 0);
    ASSERT_EQ(runExport({"--R", "123.456", "--t0", "17", "-o", b}, 0, "de_DE.UTF-8").status, 0);
    EXPECT_TRUE(slurp(a) == slurp(b));
    EXPECT_NE(slurp(a).find("\n 40\n31.728000\n"), std::string::npos); // the guide radius (R - 3e) / 2
    unlink(a.c_str());
    unlink(b.c_str());
}

TEST(ExportTool, RefusesBadInputWithoutWriting)
{
    struct Case {
        std::vector<std::string> args;
        const char *names;
    } cases[] = {
        {{"--R", "0"}, "--R"},
        {{"--R", "10000.5"}, "--R"},
        {{"--R", "abc"}, "--R"},
        {{"--e", "-1"}, "--e"},
        {{"--e", ""}, "--e"},
        {{"--z", "0.5"}, "--z"},
        {{"--z", "101"}, "--z"},
        {{"--n", "0"}, "--n"},
        {{"--n", "100001"}, "--n"},
        {{"--n", "3x"}, "--n"},
        {{"--t0", "32400"}, "--t0"},
        {{"--t0", "1.5"}, "--t0"},
        {{"--mode", "inner"}, "--mode"},
        {{"--size", "500x20"}, "--size"},
        {{"--size", "0x100"}, "--size"},
        {{"--size", "16385x100"}, "--size"},
        {{"--size", "500"}, "--size"},
        {{"--size", "500x460x1"}, "--size"},
        {{"--frobnicate"}, "--frobnicate"},
        {{"--R"}, "--R"},
        {{"--z", std::string(127, ' ') + "3"}, "--z"}, // only blanks within the 127 bytes read
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.names);
        Result r = expectRefused(c.args, c.names, "refused.dxf");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // A missing value is answered with the range too.
    Result m = runExport({"-o", tmp("refused.dxf"), "--t0"});
    EXPECT_EQ(m.status, 2);
    EXPECT_NE(m.err.find("-32399 to 32399"), std::string::npos) << m.err;

    Result r = runExport({"--R", "100"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("-o"), std::string::npos);
}

TEST(ExportTool, HelpAndVersion)
{
    Result h = runExport({"--help"});
    EXPECT_EQ(h.status, 0);
    EXPECT_NE(h.out.find("usage: zirkora-export"), std::string::npos);
    Result v = runExport({"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_NE(v.out.find("1.0"), std::string::npos);
}

TEST(ExportTool, ReportsFilesThatCannotBeWritten)
{
    // No such folder: nothing created.
    std::string missing = tmp("no-such-dir") + "/x.dxf";
    Result r = runExport({"-o", missing});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot create"), std::string::npos) << r.err;

    // The reason given is the one the creation met, not a later look at the name:
    // a new name ending in "/" names a folder, which a file cannot be.
    std::string folder = tmp("not-yet") + "/";
    r = runExport({"-o", folder});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(std::strerror(EISDIR)), std::string::npos) << r.err;
    EXPECT_FALSE(exists(folder));

    // A device that is always full: reported, and the device is left alone.
    r = runExport({"-o", "/dev/full"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
    EXPECT_TRUE(exists("/dev/full"));

    // The disk fills up while a new file is written: the partial file goes.
    for (const char *name : {"full.dxf", "full.bmp"}) {
        std::string out = tmp(name);
        r = runExport({"-o", out}, 1000);
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_FALSE(exists(out)) << name;
    }

    // A file size limit as a shell sets it, whose signal would end the process by
    // default: reported like a full disk, and the partial file goes.
    for (const char *name : {"limit.dxf", "limit.bmp"}) {
        std::string out = tmp(name);
        r = runExport({"-o", out}, 1000, nullptr, 0, false);
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
        EXPECT_FALSE(exists(out)) << name;
        unlink(out.c_str());
    }

    // A file that was there before keeps its content: the largest figure over a
    // rotor drawing, under a size limit (as "ulimit -f 100" sets it) that the new
    // file passes, and over a picture with a full disk.
    std::string dir = tmp("keep-dir");
    mkdir(dir.c_str(), 0777);
    std::string rotor = dir + "/rotor.dxf", picture = dir + "/picture.bmp";
    ASSERT_EQ(runExport({"-o", rotor}).status, 0);
    { std::ofstream(picture) << "keep"; }
    std::string before = slurp(rotor);
    r = runExport({"--z", "100", "--n", "100", "--mode", "all", "--R", "10000", "--e", "100", "-o", rotor},
                  100 * 1024);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(rotor), before);
    r = runExport({"-o", picture}, 1000);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(slurp(picture), "keep");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"picture.bmp", "rotor.dxf"}));
    unlink(rotor.c_str());
    unlink(picture.c_str());
    rmdir(dir.c_str());

    // A link to a file not yet there: the link stays, and no file is made.
    std::string target = tmp("target.dxf"), link = tmp("link.dxf");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    r = runExport({"-o", link}, 1000);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(exists(link));
    EXPECT_FALSE(exists(target));
    // A link to a file that was there: both stay, the file as it was.
    { std::ofstream(target) << "keep"; }
    r = runExport({"-o", link}, 1000);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(exists(link));
    EXPECT_EQ(slurp(target), "keep");
    unlink(link.c_str());
    unlink(target.c_str());

    // A folder without write permission (root may write anywhere).
    if (geteuid() != 0) {
        std::string dir = tmp("ro");
        mkdir(dir.c_str(), 0555);
        std::string out = dir + "/x.dxf";
        r = runExport({"-o", out});
        EXPECT_EQ(r.status, 1);
        EXPECT_FALSE(exists(out));
        rmdir(dir.c_str());
    }
}

TEST(ExportTool, InterruptedRunKeepsTheOldFile)
{
    // A large picture over an older file takes a while; the run is interrupted or
    // killed while it writes. The name then holds the old file or the whole new
    // one, and nothing else is left in the folder.
    for (int sig : {SIGINT, SIGTERM, SIGKILL}) {
        std::string dir = tmp("interrupted");
        mkdir(dir.c_str(), 0777);
        std::string out = dir + "/picture.bmp";
        { std::ofstream(out) << "keep"; }
        pid_t pid = fork();
        if (pid == 0) {
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 2);
            static std::string bin = ZIRKORA_EXPORT_BIN;
            execl(bin.c_str(), bin.c_str(), "--size", "4000x4000", "-o", out.c_str(), (char *)nullptr);
            _exit(127);
        }
        int st = 0;
        bool ended = false;
        while (!writesInto(pid, dir) && !ended)
            ended = waitpid(pid, &st, WNOHANG) == pid;
        if (!ended) {
            kill(pid, sig);
            waitpid(pid, &st, 0);
        }
        std::string now = slurp(out);
        if (WIFEXITED(st)) {
            EXPECT_EQ(WEXITSTATUS(st), 0) << "signal " << sig;
            EXPECT_EQ(now.size(), 4000u * 3980 * 3 + 54) << "signal " << sig;
        } else {
            EXPECT_EQ(WTERMSIG(st), sig);
            EXPECT_TRUE(now == "keep" || now.size() == 4000u * 3980 * 3 + 54) << "signal " << sig;
        }
        EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"picture.bmp"})) << "signal " << sig;
        unlink(out.c_str());
        rmdir(dir.c_str());
    }
}

TEST(ExportTool, PictureWithoutMemoryIsAnError)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the cap leaves";
#else
    // 16384 x 16364 pixels: about 1070 MB for the back buffer, 800 MB for the file's
    // block. With 1000 MB only the block could be had: a picture that could not be
    // drawn must not be written as a black one and counted as done.
    std::string out = tmp("nomem.bmp");
    Result r = runExport({"--size", "16384x16384", "-o", out}, 0, nullptr, 1000L << 20);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
    EXPECT_FALSE(exists(out));
    unlink(out.c_str());
#endif
}

} // namespace
