// The exporter's offset curves as files: the gap to the true base curve at the
// default n, no vertex written twice in a row, the inputs that once took minutes
// answered at once, and the progress line on a terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "support/true_curves.h"
#include "tool/run_export.h"

namespace {

using Curves = std::map<std::string, std::vector<TPt>>;


// The smallest distance of the polyline's chords (at five points each) from c.
double gapTo(const std::vector<TPt> &p, const TrueCurve &c)
{
    double g = INFINITY;
    for (size_t i = 0; i < p.size(); i++)
        for (double s : {0.0, 0.25, 0.5, 0.75}) {
            TPt a = p[i], b = p[(i + 1) % p.size()];
            g = std::min(g, c.distance({a.x + s * (b.x - a.x), a.y + s * (b.y - a.y)}, 5));
        }
    return g;
}

// The gap that the true curves leave: the true parallel curve of the true envelope
// against the true base curve. The rotor of mode in touches the base curve along its
// flanks: there the gap is the clearance; a housing may touch it only at its corners,
// where the gap is wider than the clearance.
TEST(ExportOffset, GapToTheTrueBaseCurveAtTheDefaultN)
{
    struct {
        std::vector<std::string> args;
        TrueFigure f;
        int side;
        double D;
    } table[] = {
        {{"--clearance", "0.2"}, {120, 20, 3, 0, 0}, 0, 0.2},
        {{"--z", "-4", "--e", "15", "--clearance", "0.05", "--t0", "-20"}, {120, 15, -4, -20, 0}, 0, 0.05},
        {{"--mode", "out", "--clearance", "0.2", "--t0", "30"}, {120, 20, 3, 30, 1}, 1, 0.2},
    };
    for (const auto &t : table) {
        SCOPED_TRACE(t.args[1]);
        Curves c = csvCurves<TPt>(t.args);
        TrueCurve base(trueBase(t.f, 1 << 16), 2);
        TrueCurve envelope(trueEnvelope(t.f, t.side, 1 << 15), 2);
        double truth = INFINITY;
        for (TPt q : trueParallel(envelope, t.side == 0 ? -t.D : t.D, 1e-6, 1))
            truth = std::min(truth, base.distance(q, 5));
        if (t.side == 0) {
            EXPECT_NEAR(truth, t.D, 1e-5);
        }
        EXPECT_NEAR(gapTo(c[t.side == 0 ? "inner" : "outer"], base), truth, 0.001);
    }
    // With a base offset both curves move: the gap between them stays the clearance.
    Curves c = csvCurves<TPt>({"--base-offset", "2", "--clearance", "0.1", "--t0", "15"});
    EXPECT_NEAR(gapTo(c["inner"], TrueCurve(c["base"], 2)), 0.1, 0.002);
}

// The vertex groups of each polyline of a DXF, as written.
std::vector<std::vector<std::string>> dxfVertices(const std::string &text)
{
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    std::string code, value, x;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (code == "  0" && value == "POLYLINE")
            lines.emplace_back();
        if (code == " 10")
            x = value;
        if (code == " 20" && !lines.empty())
            lines.back().push_back(x + "," + value);
    }
    return lines;
}

TEST(ExportOffset, NoVertexWrittenTwiceInARow)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--clearance", "0.1"},
        {"--mode", "all", "--clearance", "2", "--base-offset", "-1", "--t0", "10"},
        {"--e", "40", "--mode", "all", "--base-offset", "3"}, // cusps
        {"--R", "0.001", "--e", "0.0001", "--clearance", "0.00001"},
        {"--R", "10000", "--e", "100", "--z", "100", "--n", "100", "--mode", "all", "--clearance", "0.1"},
    };
    for (const auto &args : cases) {
        SCOPED_TRACE(args[1]);
        std::string out = tmp("twice.dxf");
        std::vector<std::string> a = args;
        a.insert(a.end(), {"-o", out});
        Result r = runExport(a);
        ASSERT_EQ(r.status, 0) << r.err;
        auto same = [](std::string u, std::string v) {
            // "-0.000000" and "0.000000" are one number.
            for (std::string *s : {&u, &v})
                for (size_t k; (k = s->find("-0.000000")) != std::string::npos && (k + 9 == s->size() || (*s)[k + 9] == ',');)
                    s->erase(k, 1);
            return u == v;
        };
        for (const auto &l : dxfVertices(slurp(out))) {
            ASSERT_GE(l.size(), 3u);
            for (size_t i = 0; i < l.size(); i++)
                EXPECT_FALSE(same(l[i], l[(i + 1) % l.size()])) << l[i];
        }
        unlink(out.c_str());
    }
}

// Inputs that took minutes when the offset was quadratic: each answered (timing
// belongs to the benchmarks), and nothing on standard error when it is no terminal.
TEST(ExportOffset, HardInputsAnswered)
{
    struct {
        std::vector<std::string> args;
        int status;
    } table[] = {
        {{"--mode", "all", "--n", "5000", "--clearance", "100"}, 2},
        {{"--e", "1e-300", "--clearance", "5"}, 0},
        {{"--e", "1e-300", "--mode", "all", "--clearance", "5", "--base-offset", "-5"}, 0},
        {{"--mode", "all", "--n", "100000", "--clearance", "5"}, 0},
        {{"--R", "0.000001", "--e", "0.0000001", "--mode", "all", "--clearance", "10000"}, 2},
        {{"--e", "50", "--z", "7", "--base-offset", "-1"}, 0}, // the base curve crosses itself
    };
    for (const auto &t : table) {
        std::string out = tmp("hard.dxf");
        std::vector<std::string> a = t.args;
        a.insert(a.end(), {"-o", out});
        Result r = runExport(a);
        EXPECT_EQ(r.status, t.status) << r.err;
        EXPECT_EQ(exists(out), t.status == 0);
        if (t.status == 0) { // at most a warning, no progress line off a terminal
            std::istringstream lines(r.err);
            for (std::string line; std::getline(lines, line);)
                EXPECT_EQ(line.rfind("zirkora-export: warning: ", 0), 0u) << line;
        }
        unlink(out.c_str());
    }
}

// Work that takes more than a second says what it does on a terminal; the line is
// cleared at the end.
TEST(ExportOffset, ProgressLineOnATerminal)
{
    int master;
    pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execl(ZIRKORA_EXPORT_BIN, ZIRKORA_EXPORT_BIN, "--info", "--z", "9", "--n", "100000", "--mode", "all",
              (char *)nullptr);
        _exit(127);
    }
    std::string seen;
    char buf[4096];
    ssize_t n;
    while ((n = read(master, buf, sizeof buf)) > 0)
        seen.append(buf, n);
    close(master);
    int st = 0;
    waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    EXPECT_NE(seen.find("\rzirkora-export: measuring the curves "), std::string::npos) << seen;
    // Cleared before anything else is said (these values warn that they give no envelope).
    size_t last = seen.rfind("\rzirkora-export: measuring");
    size_t cleared = seen.find("\r\033[K", last);
    ASSERT_NE(cleared, std::string::npos) << seen;
    EXPECT_EQ(seen.find("\rzirkora-export:", cleared + 1), std::string::npos) << seen;
}

} // namespace
