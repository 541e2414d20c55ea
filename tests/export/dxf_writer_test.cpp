// The DXF file, byte for byte: the pieces, the order of the entities, the numbers
// as "%f" gives them whatever the locale, and a write that fails.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/curve_state.h"
#include "export/dxf.h"
#include "export/outfile.h"
#include "platform/files.h"
#include "support/capture.h"

namespace {

// The user's values; the working radii and the centre hold display values that
// the writer must not use.
void user(double r, double e, double z, int n4 = 30, Mode m = modeIn, int t0 = 0)
{
    // The order matters: the reset clears what an earlier test left, setFigure puts in the figure,
    // and the display values go in last so that they are what the writer finds when it starts.
    cs = CurveState{};
    setFigure(r, e, z, n4, m, t0);
    cs.r0 = 333.25;
    cs.e = 55.5;
    cs.x01 = 517;
    cs.y01 = 233;
}

// A file that cannot be opened gives an empty string, not an error, so the caller has to check for
// that. Binary mode keeps the bytes as they are on disk.
std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Shared by the tests and overwritten by each call of file(), so it has to be checked before the
// next call.
int lastRc;

// The file writef writes; lastRc holds what it returned.
std::string file()
{
    // The return code leaves through lastRc because the value of captured() is already the text.
    return captured([](const Sink &s) { lastRc = writeTraces(s); });
}

namespace {
// The codes keep their leading blank (" 10", not "10") and the values their padding ("  4"),
// exactly as in the file.
struct Entity {
    std::string kind;
    std::vector<std::pair<std::string, std::string>> groups; // code, value after the kind
};
} // namespace

// The file as its entities, in order (the header's groups are skipped).
std::vector<Entity> entities(const std::string &text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    // The test is <= so that a last line without a newline still counts: the drawing ends in "EOF"
    // with no line end, nl becomes text.size(), the line is pushed, and at then passes the end.
    while (at <= text.size()) {
        size_t nl = text.find('\n', at);
        if (nl == std::string::npos)
            nl = text.size();
        lines.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    std::vector<Entity> out;
    size_t i = 0;
    // A DXF file is pairs of lines, a code and its value, so the search moves two lines at a time
    // and cannot take a value for a code. Without an ENTITIES section i runs to the end and the
    // result is empty.
    while (i + 1 < lines.size() && !(lines[i] == " 2" && lines[i + 1] == "ENTITIES"))
        i += 2;
    // The step of 2 before the loop skips the " 2", "ENTITIES" pair itself. Every " 0" opens a new
    // entry, so ENDSEC and EOF come out as entities too and count in the sizes the tests expect.
    for (i += 2; i + 1 < lines.size(); i += 2) {
        if (lines[i] == " 0")
            out.push_back({lines[i + 1], {}});
        else if (!out.empty())
            out.back().groups.push_back({lines[i], lines[i + 1]});
    }
    return out;
}

// Returns the first group with this code, which must be given with its blank. "?" stands for a
// missing group, and tests use it to assert that an entity has no colour.
std::string group(const Entity &en, const char *code)
{
    for (const auto &g : en.groups)
        if (g.first == code)
            return g.second;
    return "?";
}

// The kinds in order, with runs of vertices counted: "CIRCLE CIRCLE POLYLINE VERTEX*90 SEQEND".
std::string outline(const std::vector<Entity> &es)
{
    std::string s;
    for (size_t i = 0; i < es.size();) {
        // j ends one past the run of equal kinds that starts at i. A run of vertices becomes one
        // word with its count, even for a single one ("VERTEX*1"); a run of another kind is
        // spelled out, as in "CIRCLE CIRCLE".
        size_t j = i;
        while (j < es.size() && es[j].kind == es[i].kind)
            j++;
        if (!s.empty())
            s += " ";
        s += es[i].kind;
        if (es[i].kind == "VERTEX")
            s += "*" + std::to_string(j - i);
        else
            for (size_t k = i + 1; k < j; k++)
                s += " " + es[i].kind;
        i = j;
    }
    return s;
}

// An array, not a pointer, so that sizeof gives its length. It ends with the code " 0" whose value
// is the kind of the first entity: each piece begins with its kind and leaves a " 0" for the next
// one, until "EOF" closes the file.
const char header[] =
    " 0\nSECTION\n 2\nHEADER\n 9\n$ACADVER\n 1\nAC1009\n 0\nENDSEC\n 0\nSECTION\n 2\nTABLES\n 0\nTABLE\n"
    " 2\nLAYER\n 70\n  1\n 0\nLAYER\n 2\n0\n 70\n  0\n 62\n  7\n 6\nCONTINUOUS\n 0\nENDTAB\n 0\nENDSEC\n"
    " 0\nSECTION\n 2\nENTITIES\n 0\n";

TEST(DxfPieces, EachPieceExactly)
{
    // cir1 adds the centre held in cs, so it has to be 0 here for the circle to come out at -20,
    // 0.
    cs = CurveState{};
    const struct {
        const char *what;
        std::function<void(Out &)> write;
        std::string text;
    } cases[] = {
        {"header", [](Out &o) { wtext0(o); }, header},
        {"polyline, colour", [](Out &o) { wtext1(o, true); },
         "POLYLINE\n 8\n0\n 62\n  4\n 66\n  1\n 10\n0.0\n 20\n0.0\n 70\n  1\n 0\n"},
        {"polyline", [](Out &o) { wtext1(o, false); }, "POLYLINE\n 8\n0\n 66\n  1\n 10\n0.0\n 20\n0.0\n 70\n  1\n 0\n"},
        {"vertex, colour", [](Out &o) { wtext2(o, 139.2712, -0.0000013, true); },
         "VERTEX\n 8\n0\n 62\n  4\n 10\n139.271200\n 20\n-0.000001\n 0\n"},
        {"vertex", [](Out &o) { wtext2(o, -20, 0, false); }, "VERTEX\n 8\n0\n 10\n-20.000000\n 20\n0.000000\n 0\n"},
        {"circle", [](Out &o) { cir1(o, 50, -20, 0); }, "CIRCLE\n 8\n0\n 10\n-20.000000\n 20\n0.000000\n 40\n50.000000\n 0\n"},
        {"seqend", [](Out &o) { wtext3(o); }, "SEQEND\n 0\n"},
        {"end", [](Out &o) { wtext4(o); }, "ENDSEC\n 0\nEOF"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(capturedOut(c.write), c.text) << c.what;
    // The sizes split into fixed text and numbers. sizeof counts the terminating null, hence the
    // -1. The colour group " 62\n  4\n" is 8 bytes, the difference between 57 and 49 and between
    // 33 and 25. A number such as 1.000000 takes 8 bytes, so a vertex adds 16 and a circle 24.
    EXPECT_EQ(sizeof header - 1, 190u);
    EXPECT_EQ(capturedOut([](Out &o) { wtext1(o, true); }).size(), 57u);
    EXPECT_EQ(capturedOut([](Out &o) { wtext1(o, false); }).size(), 49u);
    EXPECT_EQ(capturedOut([](Out &o) { wtext2(o, 1, 2, true); }).size(), 33u + 16);
    EXPECT_EQ(capturedOut([](Out &o) { wtext2(o, 1, 2, false); }).size(), 25u + 16);
    EXPECT_EQ(capturedOut([](Out &o) { cir1(o, 1, 2, 3); }).size(), 30u + 24);
}

TEST(DxfPieces, CircleCentreAddsTheDrawingCentre)
{
    cs = CurveState{};
    cs.x01 = 200;
    cs.y01 = -150;
    EXPECT_EQ(capturedOut([](Out &o) { cir1(o, 30, 0.5, 0); }),
              "CIRCLE\n 8\n0\n 10\n200.500000\n 20\n-150.000000\n 40\n30.000000\n 0\n");
}

TEST(DxfNumbers, WrittenAsPercentFWrites)
{
    // The ties are exact in binary: 0.0078125 is 1/128 and lies midway between 0.007812 and
    // 0.007813, so the even 2 wins; 0.0234375 is 3/128 and goes up to the even 8. 99999.9999996
    // carries through every digit and gains one in front.
    const struct { double v; const char *text; } cases[] = {
        {20, "20.000000"},
        {-20, "-20.000000"},
        {0.0, "0.000000"},
        {-0.0, "-0.000000"},
        {-1e-7, "-0.000000"}, // rounds to zero and keeps its sign
        {-6e-7, "-0.000001"},
        {0.0078125, "0.007812"}, // an exact tie goes to the even digit
        {0.0234375, "0.023438"},
        {99999.9999996, "100000.000000"},
        {0.1, "0.100000"},
        {12345.6789012345, "12345.678901"},
        {1e-300, "0.000000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(capturedOut([&](Out &o) { wtext2(o, c.v, 0, false); }),
                  std::string("VERTEX\n 8\n0\n 10\n") + c.text + "\n 20\n0.000000\n 0\n")
            << c.text;
}

TEST(DxfNumbers, AgreeWithTheCLibraryOnRandomValues)
{
    // The C library's own "%f" in the "C" locale is the reference. The values span
    // tiny to huge magnitudes, values just beside a rounding boundary and exact ties
    // (odd multiples of 1/128 have a last decimal 5 in the seventh place).
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mag(-9, 12);
    // Fixed edge values: 0x1p30 - 0x1p-23 is the last double below 0x1p30, 0x1p-1074 the smallest
    // subnormal, 0x1p-1022 the smallest normal number, and 1e300 needs 301 digits before the
    // point.
    std::vector<double> vs = {0x1p29, 0x1p30, 0x1p30 - 0x1p-23, 1073741824.5, 5e-7, 4.999999999999999e-7,
                              0x1p-1074, -0x1p-1074, 0x1p-1022, 1e15 + 0.25, 9007199254740993.0, 1e300};
    for (int i = 0; i < 80000; i++) {
        double v;
        switch (i % 4) {
        case 0: v = std::pow(10.0, mag(rng)); break;
        // Rounds to six decimals first, then moves half a unit of the sixth place up or down,
        // which lands right beside the point where the last digit changes.
        case 1: v = std::round(std::pow(10.0, mag(rng) / 2) * 1e6) / 1e6 + ((rng() & 1) ? 5e-7 : -5e-7); break;
        case 2: v = (double)(rng() % 100000) + (double)(2 * (rng() % 64) + 1) / 128; break;
        // Any bit pattern with the sign bit cleared, so the exponent can take any value.
        // Infinities and NaNs are replaced by 1, and the sign is drawn below as for the other
        // kinds.
        default: {
            uint64_t b = rng() & 0x7FFFFFFFFFFFFFFFull;
            std::memcpy(&v, &b, sizeof v);
            if (!std::isfinite(v))
                v = 1;
        }
        }
        vs.push_back((rng() & 1) ? v : -v);
    }
    std::string want;
    // Room for the longest "%f" of a double: a sign, 309 digits, the point, six decimals and the
    // null make 318.
    std::vector<char> tmp(400);
    for (double v : vs) {
        std::snprintf(tmp.data(), tmp.size(), "%f", v);
        want += std::string("VERTEX\n 8\n0\n 10\n") + tmp.data() + "\n 20\n" + tmp.data() + "\n 0\n";
    }
    cs = CurveState{};
    std::string got = capturedOut([&](Out &o) {
        for (double v : vs)
            wtext2(o, v, v, false);
    });
    // Must stop the test on a difference: std::mismatch below is given no end for want and would
    // read past it if want were shorter.
    ASSERT_EQ(got.size(), want.size());
    size_t at = std::mismatch(got.begin(), got.end(), want.begin()).first - got.begin();
    EXPECT_EQ(at, got.size()) << "first difference near: " << got.substr(at > 40 ? at - 40 : 0, 80);
}

TEST(DxfFile, DefaultsPieceByPiece)
{
    user(120, 20, 3);
    std::string f = file();
    EXPECT_EQ(lastRc, 0);
    ASSERT_EQ(f.compare(0, 190, header), 0);
    auto es = entities(f);
    EXPECT_EQ(outline(es), "CIRCLE CIRCLE POLYLINE VERTEX*90 SEQEND POLYLINE VERTEX*90 SEQEND ENDSEC EOF");
    // Two circles, two curves of 92 entries each (POLYLINE, 90 vertices, SEQEND), ENDSEC and EOF:
    // 2 + 184 + 2. So the envelope's vertices are es[3] to es[92], and the base curve starts at
    // es[94] with vertices es[95] to es[184].
    ASSERT_EQ(es.size(), 188u);
    EXPECT_EQ(group(es[0], " 10"), "-20.000000");
    EXPECT_EQ(group(es[0], " 20"), "0.000000");
    EXPECT_EQ(group(es[0], " 40"), "50.000000");
    EXPECT_EQ(group(es[1], " 10"), "0.000000");
    EXPECT_EQ(group(es[1], " 20"), "0.000000");
    EXPECT_EQ(group(es[1], " 40"), "30.000000");
    EXPECT_EQ(group(es[2], " 62"), "?"); // the envelope has no colour of its own
    EXPECT_EQ(group(es[3], " 62"), "?");
    EXPECT_EQ(group(es[3], " 10"), "32.883018");
    EXPECT_EQ(group(es[3], " 20"), "103.683431");
    EXPECT_EQ(group(es[94], " 62"), "  4");
    EXPECT_EQ(group(es[95], " 62"), "  4");
    EXPECT_EQ(group(es[95], " 10"), "139.270638");
    EXPECT_EQ(group(es[95], " 20"), "12.529011");
    EXPECT_EQ(group(es[184], " 10"), "140.000000");
    EXPECT_EQ(group(es[184], " 20"), "-0.000001");
    // The file ends with the letter F and has no carriage return.
    EXPECT_EQ(f.substr(f.size() - 4), "\nEOF");
    EXPECT_EQ(f.find('\r'), std::string::npos);
    // The writer leaves the user's values as the working radii and the centre at 0.
    EXPECT_EQ(cs.r0, 120);
    EXPECT_EQ(cs.e, 20);
    EXPECT_EQ(cs.x01, 0);
    EXPECT_EQ(cs.y01, 0);
    EXPECT_EQ(cs.ck1, 0);
}

TEST(DxfFile, DefaultsMatchTheKeptCopy)
{
    // The kept drawing is looked up beside this source file, by the path the compiler was given.
    std::string kept = std::string(__FILE__);
    kept = kept.substr(0, kept.rfind('/')) + "/data/defaults.dxf";
    user(120, 20, 3);
    std::string f = file();
    std::string want = slurp(kept);
    ASSERT_FALSE(want.empty()) << kept;
    // Compared as a bool so that a difference does not print both drawings in full.
    EXPECT_TRUE(f == want) << "the default drawing differs from " << kept;
}

namespace {
// An empty r1 means that the drawing has no circles, and the radii are then not looked at.
struct ShapeCase {
    const char *what;
    double r, e, z;
    int n4;
    Mode m;
    const char *outline;
    const char *r1, *r2; // circle radii
};
} // namespace

TEST(DxfFile, EntitiesPerModeAndLimit)
{
    // Each curve has n4 times |z| vertices: 30 * 3 = 90, and 1 for n 1 and z 1. With e at 50 there
    // is no envelope, and the circles go with it, so the base curve is left alone even in modeAll.
    const ShapeCase cases[] = {
        {"no envelope", 120, 50, 3, 30, modeIn, "POLYLINE VERTEX*90 SEQEND ENDSEC EOF", "", ""},
        {"no envelope, all", 120, 50, 3, 30, modeAll, "POLYLINE VERTEX*90 SEQEND ENDSEC EOF", "", ""},
        {"on the limit: guide radius clamped to 10", 120, 40, 3, 30, modeIn,
         "CIRCLE CIRCLE POLYLINE VERTEX*90 SEQEND POLYLINE VERTEX*90 SEQEND ENDSEC EOF", "50.000000",
         "10.000000"},
        {"z -3", 120, 20, -3, 30, modeIn,
         "CIRCLE CIRCLE POLYLINE VERTEX*90 SEQEND POLYLINE VERTEX*90 SEQEND ENDSEC EOF", "50.000000",
         "30.000000"},
        {"out", 120, 20, 3, 30, modeOut,
         "CIRCLE CIRCLE POLYLINE VERTEX*90 SEQEND POLYLINE VERTEX*90 SEQEND ENDSEC EOF", "50.000000",
         "30.000000"},
        {"all", 120, 20, 3, 30, modeAll,
         "CIRCLE CIRCLE POLYLINE VERTEX*90 SEQEND POLYLINE VERTEX*90 SEQEND POLYLINE VERTEX*90 SEQEND ENDSEC EOF",
         "50.000000", "30.000000"},
        {"z 1, n 1", 120, 20, 1, 1, modeIn,
         "CIRCLE CIRCLE POLYLINE VERTEX*1 SEQEND POLYLINE VERTEX*1 SEQEND ENDSEC EOF", "50.000000", "30.000000"},
    };
    for (const auto &c : cases) {
        user(c.r, c.e, c.z, c.n4, c.m);
        // Taken after user() and before the write, since the writer has to hand back the mode and
        // the count as it found them.
        int ck1 = cs.ck1, n0 = cs.n0;
        auto es = entities(file());
        EXPECT_EQ(lastRc, 0) << c.what;
        EXPECT_EQ(outline(es), c.outline) << c.what;
        if (*c.r1) {
            EXPECT_EQ(group(es[0], " 40"), c.r1) << c.what;
            EXPECT_EQ(group(es[1], " 40"), c.r2) << c.what;
        }
        EXPECT_EQ(cs.ck1, ck1) << c.what;
        EXPECT_EQ(cs.n0, n0) << c.what;
    }
}

TEST(DxfFile, AllWritesTheOuterEnvelopeFirst)
{
    user(120, 20, 3, 30, modeAll);
    auto es = entities(file());
    // Three curves of 92 entries, two circles, ENDSEC and EOF. The outer envelope's vertices start
    // at es[3], the inner one's at es[95], and the base curve's POLYLINE is es[186]. Vertex 15 is
    // therefore at offset 14, with radius 120 + 40 outside and 120 - 40 inside.
    ASSERT_EQ(es.size(), 280u);
    // Vertex 15 is the middle of segment 0: r0 + 2e outside, r0 - 2e inside.
    auto radius = [&](size_t i) {
        return std::hypot(std::strtod(group(es[i], " 10").c_str(), nullptr),
                          std::strtod(group(es[i], " 20").c_str(), nullptr));
    };
    EXPECT_NEAR(radius(3 + 14), 160, 1e-5);
    EXPECT_NEAR(radius(95 + 14), 80, 1e-5);
    EXPECT_EQ(group(es[186], " 62"), "  4");
    EXPECT_EQ(cs.ck1, 1);
}

TEST(DxfFile, SameBytesWhateverTheWindow)
{
    user(120, 20, 3, 30, modeAll, 30);
    std::string a = file();
    // Set up again because the first write changed the working radii and the centre.
    user(120, 20, 3, 30, modeAll, 30);
    cs.r0 = 7.5; // another window height, auto-resize on
    cs.e = 1.25;
    cs.x01 = -3;
    cs.y01 = 9999;
    cs.x = cs.y = cs.xp = cs.yp = 1e9;
    EXPECT_TRUE(a == file());
}

TEST(DxfFile, LargestFile)
{
    user(10000, 100, 100, 100, modeAll);
    auto es = entities(file());
    EXPECT_EQ(lastRc, 0);
    EXPECT_EQ(outline(es),
              "CIRCLE CIRCLE POLYLINE VERTEX*10000 SEQEND POLYLINE VERTEX*10000 SEQEND POLYLINE VERTEX*10000 "
              "SEQEND ENDSEC EOF");
}

TEST(DxfFile, FailedWriteIsReported)
{
    user(120, 20, 3);
    // On Linux /dev/full opens normally and refuses each write as if the disk were full. writef
    // takes its target from the global hFile, so the test sets that instead of passing a sink.
    hFile = CreateFileA("/dev/full", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(writef(), -1);
    CloseHandle(hFile);
    // A handle that is not open fails the same way, and does not crash.
    hFile = INVALID_HANDLE_VALUE;
    EXPECT_EQ(writef(), -1);
    // The state is left as after a good write.
    EXPECT_EQ(cs.r0, 120);
    EXPECT_EQ(cs.ck1, 0);
    // Good writes afterwards succeed again, piece by piece and whole.
    EXPECT_EQ(reachingFile([] { wtext3(); }), "SEQEND\n 0\n");
    std::string f = file();
    EXPECT_EQ(lastRc, 0);
    EXPECT_EQ(f.substr(f.size() - 3), "EOF");
}

TEST(DxfFile, ShortWriteIsReported)
{
    // A file size limit below the drawing's size cuts the second block short.
    user(10000, 100, 100, 100, modeAll);
    std::string path = std::string(ZIRKORA_TEST_TMP) + "/short_" + std::to_string(getpid()) + ".dxf";
    // The size limit holds for a whole process, so the write runs in a child and the tests that
    // follow keep their own limits.
    pid_t pid = fork();
    if (pid == 0) {
        // Going over the limit raises SIGXFSZ, which would end the child; ignored, the write
        // returns an error or a short count instead. The 30000 vertices take at least 41 bytes
        // each, over 1.2 million in all against a limit of 100000.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl = {100000, 100000};
        setrlimit(RLIMIT_FSIZE, &rl);
        hFile = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        int rc = writef();
        CloseHandle(hFile);
        // _exit leaves without running the test program's exit handlers a second time in the
        // child. The exit status carries the verdict, 0 when writef returned -1.
        _exit(rc == -1 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    unlink(path.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writef did not report the cut file";
}

TEST(DxfFile, LocaleDoesNotChangeTheBytes)
{
    user(120, 20, 3, 30, modeAll, 37);
    std::string inC = file();
    // A null result leaves the locale unchanged, so skipping here needs no reset.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    char tmp[32];
    std::snprintf(tmp, sizeof tmp, "%f", 1.5);
    EXPECT_STREQ(tmp, "1,500000"); // the locale is in force
    user(120, 20, 3, 30, modeAll, 37);
    std::string inDe = file();
    // Put back before the checks: the locale belongs to the whole process, and the snprintf and
    // strtod calls in other tests need the decimal point.
    std::setlocale(LC_ALL, "C");
    EXPECT_TRUE(inC == inDe);
    EXPECT_EQ(inDe.find(','), std::string::npos);
}

} // namespace
