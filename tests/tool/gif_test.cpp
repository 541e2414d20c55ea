// The animated GIF of one turn, decoded by Pillow (an independent reader): each
// frame is the BMP the exporter writes at that frame's angle, the frames make one
// cycle of the motion, 50 ms each, looping; bad requests leave no file.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/folder.h"
#include "tool/run_export.h"

namespace {

// Top row first, red, green, blue.
struct Rgb {
    int w = 0, h = 0;
    std::string px;
    bool operator==(const Rgb &o) const { return w == o.w && h == o.h && px == o.px; }
    std::string at(int x, int y) const { return px.substr(((size_t)y * w + x) * 3, 3); }
};

// A 24-bit BMP's rows as they are in the file: bottom row first, blue, green,
// red, each row padded to 4 bytes.
Rgb bmpPicture(const std::string &b)
{
    auto le = [&](int o) { return (int)((unsigned char)b[o] | (unsigned char)b[o + 1] << 8 |
                                        (unsigned char)b[o + 2] << 16 | (unsigned char)b[o + 3] << 24); };
    Rgb p;
    p.w = le(18), p.h = le(22);
    int stride = (p.w * 3 + 3) / 4 * 4, data = le(10);
    for (int y = 0; y < p.h; y++)
        for (int x = 0; x < p.w; x++) {
            const char *q = b.data() + data + (size_t)(p.h - 1 - y) * stride + x * 3;
            p.px += {q[2], q[1], q[0]};
        }
    return p;
}

struct Decoded {
    nlohmann::json info;
    std::vector<Rgb> frames;
};

// The GIF's frames as Pillow shows them, and its figures; without `frames` the
// figures alone.
Decoded decode(const std::string &gif, bool frames = true)
{
    std::string raw = frames ? tmp("frames.raw") : "-", report = tmp("frames.json");
    int rc = std::system(("/usr/bin/python3 " ZIRKORA_TEST_SRC "/tool/gif_reader.py " + gif + " " + raw + " > " +
                          report + " 2>&1").c_str());
    Decoded d;
    EXPECT_EQ(rc, 0) << slurp(report) << "(Pillow comes with python3-pil)";
    if (rc)
        return d;
    d.info = nlohmann::json::parse(slurp(report));
    std::string all = frames ? slurp(raw) : "";
    int w = d.info["width"], h = d.info["height"];
    size_t size = (size_t)w * h * 3;
    for (size_t at = 0; at + size <= all.size(); at += size)
        d.frames.push_back({w, h, all.substr(at, size)});
    if (frames)
        unlink(raw.c_str());
    unlink(report.c_str());
    return d;
}

Rgb bmpAt(std::vector<std::string> args, int t0)
{
    args.insert(args.end(), {"--t0", std::to_string(t0)});
    return bmpPicture(exportTo(args, "frame.bmp"));
}

// The window's forward step.
int forward(int t0, int t2) { return t0 + t2 > 32399 ? t0 + t2 - 32400 : t0 + t2; }

// The first k whose angle k t2 brings the figure onto itself: the pivot back (a
// multiple of 360) and, where the base curve moves (by t0 / (z - 1)), each of
// its n1 = |z| n vertices on one 360 / n1 further; at most 32400 / t2.
int cycleFrames(const std::string &mode, int z, int n, int t2)
{
    int n1 = std::abs(z) * n;
    for (long k = 1;; k++) {
        long t = k * t2;
        bool pivot = t % 360 == 0;
        bool vertices = mode == "in" || (t * n1) % (360L * std::abs(z - 1)) == 0;
        if ((pivot && vertices) || k == 32400 / t2)
            return (int)k;
    }
}

// a and b are the same but for pixels moved by one: each differing pixel has
// the other picture's colour next to it.
bool sameUpToOnePixel(const Rgb &a, const Rgb &b)
{
    auto near = [](const Rgb &p, int x, int y, const std::string &c) {
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                if (x + dx >= 0 && x + dx < p.w && y + dy >= 0 && y + dy < p.h && p.at(x + dx, y + dy) == c)
                    return true;
        return false;
    };
    for (int y = 0; y < a.h; y++)
        for (int x = 0; x < a.w; x++)
            if (a.at(x, y) != b.at(x, y) && (!near(b, x, y, a.at(x, y)) || !near(a, x, y, b.at(x, y))))
                return false;
    return true;
}

struct TurnCase {
    std::string mode;
    int z, n, step, t0;
    std::string size, R, e;
    int every; // compare every frame, or every so many (with the last)
};

void PrintTo(const TurnCase &c, std::ostream *os)
{
    *os << c.mode << " z " << c.z << " n " << c.n << " step " << c.step << " t0 " << c.t0 << " size " << c.size
        << " R " << c.R << " e " << c.e;
}

} // namespace

class ExportGifTurn : public testing::TestWithParam<TurnCase> {};

TEST_P(ExportGifTurn, EveryFrameIsTheBmpAtItsAngleOverOneCycle)
{
    const TurnCase &c = GetParam();
    std::vector<std::string> args = {"--mode", c.mode, "--z", std::to_string(c.z), "--n", std::to_string(c.n),
                                     "--size", c.size, "--R", c.R, "--e", c.e};
    std::vector<std::string> gifArgs = args;
    gifArgs.insert(gifArgs.end(), {"--step", std::to_string(c.step), "--t0", std::to_string(c.t0)});
    SCOPED_TRACE(argsText(gifArgs));
    std::string gif = tmp("turn.gif");
    gifArgs.insert(gifArgs.end(), {"-o", gif});
    ASSERT_EQ(runExport(gifArgs).status, 0);
    Decoded d = decode(gif);
    unlink(gif.c_str());
    int count = cycleFrames(c.mode, c.z, c.n, c.step);
    ASSERT_EQ(d.info["frames"], count);
    ASSERT_EQ(d.frames.size(), (size_t)count);
    EXPECT_EQ(d.info["loop"], 0); // for ever
    EXPECT_EQ(d.info["delays"], std::vector<int>(count, 50));
    int t0 = c.t0;
    for (int k = 0; k < count; k++, t0 = forward(t0, c.step)) {
        if (k % c.every == 0 || k == count - 1) {
            ASSERT_EQ(d.frames[k], bmpAt(args, t0)) << "frame " << k << " at t0 = " << t0;
        }
    }
    if (c.every > 1)
        return;
    // Loop-exact: one step after the last frame the figure is the first one
    // again, but for the rounding's one pixel; where the base curve's vertices
    // need several turns, one turn is not enough.
    EXPECT_TRUE(sameUpToOnePixel(bmpAt(args, c.t0 + count * c.step), d.frames[0]));
    bool severalTurns = c.mode != "in" && (std::abs(c.z) * c.n) % std::abs(c.z - 1) != 0;
    if (severalTurns) {
        EXPECT_FALSE(sameUpToOnePixel(bmpAt(args, c.t0 + 360), d.frames[0]));
    }
}

INSTANTIATE_TEST_SUITE_P(
    ModesSizesAndSteps, ExportGifTurn,
    testing::Values(TurnCase{"in", 3, 30, 10, 0, "500x460", "120", "20", 1},   // the default figure
                    TurnCase{"in", -4, 7, 50, 15, "160x130", "120", "25", 1},  // 50 does not divide the turn
                    TurnCase{"out", 5, 30, 50, 0, "300x260", "120", "20", 1},  // two turns, 50 divides neither
                    TurnCase{"all", 3, 9, 40, -30, "240x200", "120", "20", 1}, // two turns: 27 vertices, z - 1 = 2
                    TurnCase{"out", -2, 10, 90, 7, "180x150", "120", "20", 1}, // three turns
                    TurnCase{"all", 4, 6, 45, 100, "200x170", "120", "20", 1}, // one turn: z - 1 = 3 divides 24
                    // Frames that do not change (a picture of 3 x 1): each a transparent pixel.
                    TurnCase{"in", 3, 30, 30, 0, "3x21", "120", "20", 1},
                    // 101 turns, more than the window's 90: cut at 32400 / t2, across the wrap of t0.
                    TurnCase{"out", -100, 1, 90, 30000, "60x40", "120", "1", 37}),
    [](const testing::TestParamInfo<TurnCase> &i) {
        const TurnCase &c = i.param;
        auto whole = [](int v) { return (v < 0 ? "m" : "") + std::to_string(std::abs(v)); };
        std::string size = c.size;
        size[size.find('x')] = '_';
        return c.mode + "_z" + whole(c.z) + "_n" + whole(c.n) + "_step" + whole(c.step) + "_at" + whole(c.t0) +
               "_" + size;
    });

TEST(ExportGif, RefusedLikeTheBmpAndWhereTheWindowHasNoAnimation)
{
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--clearance", "0.1"}, "--clearance applies to DXF, SVG and CSV files, not to a GIF animation"},
        {{"--base-offset", "1"}, "--base-offset applies to DXF, SVG and CSV files, not to a GIF animation"},
        {{"--layers"}, "--layers applies"},
        {{"--only", "inner"}, "--only applies"},
        {{"--units", "in"}, "--units applies"},
        {{"--arcs"}, "--arcs applies"},
        {{"--thickness", "5"}, "--thickness applies to STEP, STL and 3MF files only"},
        {{"--step", "0"}, "--step must be a whole number from 1 to 90"},
        {{"--step", "91"}, "--step must be a whole number from 1 to 90"},
        {{"--e", "41"}, "no envelope"},                      // 3 x 41 > 120
        {{"--z", "1", "--mode", "out"}, "does not move the figure"}, // nor in mode all
        {{"--z", "1", "--mode", "all"}, "does not move the figure"},
    };
    for (const auto &c : cases)
        expectRefused(c.args, c.says, "refused.gif");
    // The step is the animation's: no other file takes it.
    expectRefused({"--step", "5"}, "--step applies to a GIF animation only", "still.bmp");
}

// Runs the exporter with args and -o an older file in a folder of its own, its
// writes limited to fileLimit bytes (0: none); the older file must be whole and
// alone afterwards.
static Result overOldFile(std::vector<std::string> args, long fileLimit)
{
    std::string dir = tmp("old-gif");
    mkdir(dir.c_str(), 0777);
    std::string old = dir + "/turn.gif";
    { std::ofstream(old) << "keep"; }
    args.insert(args.end(), {"-o", old});
    Result r = runExport(args, fileLimit);
    EXPECT_EQ(slurp(old), "keep");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"turn.gif"});
    unlink(old.c_str());
    rmdir(dir.c_str());
    return r;
}

// 32400 frames of 300 x 221 pixels are 2 148 120 000, just above 2^31: refused
// before the file is made, and a file of that name keeps what it held; one row
// less (2 138 400 000) is started (and here fails on a full disk).
TEST(ExportGif, TooManyPixelsAreRefusedBeforeAnythingIsWritten)
{
    std::vector<std::string> big = {"--mode", "out", "--z", "-100", "--e", "1", "--n", "1", "--step", "1", "--size"};
    std::vector<std::string> over = big, within = big;
    over.push_back("300x241");
    within.push_back("300x240");
    expectRefused(over, "--step 1 gives 32400 frames of 300 x 221 pixels, more than the 2147483648 pixels", "big.gif");
    EXPECT_EQ(overOldFile(over, 0).status, 2);
    Result r = overOldFile(within, 1000);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

// The disk fills up after the first frames: the file that was there stays whole
// and nothing is left beside it.
TEST(ExportGif, AWriteFailingMidwayKeepsTheOldFile)
{
    Result r = overOldFile({}, 20000); // the default turn is some 69 000 bytes
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

// The name decides as for the other files, --format whatever the name, and
// standard output takes the same bytes.
TEST(ExportGif, TheNameTheFormatAndStandardOutputGiveTheSameFile)
{
    std::string file = exportTo({"--mode", "all", "--size", "200x150"}, "turn.gif");
    ASSERT_EQ(file.substr(0, 6), "GIF89a");
    EXPECT_EQ(exportTo({"--mode", "all", "--size", "200x150"}, "TURN.GIF"), file);
    EXPECT_EQ(exportTo({"--mode", "all", "--size", "200x150", "--format", "gif"}, "turn.dxf"), file);
    Result r = runExport({"--mode", "all", "--size", "200x150", "--format", "gif", "-o", "-"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, file);
}

// 360 frames of 800 x 780 pixels are 225 MB of palette indices: written within
// 120 MB of address space, as only two frames are held at a time.
TEST(ExportGif, MemoryHoldsTwoFramesWhateverTheirNumber)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the cap leaves";
#else
    std::string out = tmp("many.gif");
    Result r = runExport({"--size", "800x800", "--step", "1", "-o", out}, 0, nullptr, 120L << 20);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(decode(out, false).info["frames"], 360);
    unlink(out.c_str());
#endif
}
