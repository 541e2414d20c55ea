// The desktop program's command line, run as a separate process: --version and
// --help answer in one line, the toolkit's options are let through to the toolkit,
// and anything else is refused with status 2 before any window is made.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#ifdef ZIRKORA_BIN

namespace {

namespace {
struct Outcome {
    int status = -1; // -1: ended by a signal
    std::string out, err;
};
} // namespace

std::string slurp(const std::string &name)
{
    std::ifstream f(name);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The arguments are plain words: the shell splits them as written.
Outcome run(const char *bin, const std::string &args)
{
    // ctest runs the tests side by side: each process has files of its own.
    const std::string base = ZIRKORA_TEST_TMP "/cmdline." + std::to_string(getpid());
    const std::string out = base + ".out", err = base + ".err";
    // Without a display the toolkit must not find one by chance.
    std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen ") + bin + " " +
                      args + " </dev/null >" + out + " 2>" + err;
    int w = std::system(cmd.c_str());
    Outcome r;
    if (WIFEXITED(w))
        r.status = WEXITSTATUS(w);
    r.out = slurp(out);
    r.err = slurp(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    return r;
}

} // namespace

TEST(ProgramCommandLine, AnswersOrRefusesBeforeTheWindow)
{
    const std::string version = "zirkora " ZIRKORA_VERSION "\n";
    struct Case { const char *args; int status; const char *out; bool err; };
    const Case cases[] = {
        {"--version", 0, version.c_str(), false},
        {"-platform offscreen --version", 0, version.c_str(), false},
        {"--platform offscreen -style=Fusion -reverse --version", 0, version.c_str(), false},
        {"-qwindowtitle X -display :9 -session s --version", 0, version.c_str(), false},
        {"--bogus", 2, "", true},
        {"rotor.dxf", 2, "", true},
        {"-platform offscreen -bogus", 2, "", true},
        {"-", 2, "", true},
    };
    for (const Case &c : cases) {
        Outcome r = run(ZIRKORA_BIN, c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.out, c.out) << c.args;
        if (c.err) {
            // One short line that names the argument.
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
            EXPECT_NE(r.err.find("zirkora: "), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.err, "") << c.args;
        }
    }
    Outcome help = run(ZIRKORA_BIN, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: zirkora ", 0), 0u) << help.out;
    EXPECT_EQ(std::count(help.out.begin(), help.out.end(), '\n'), 1) << help.out;
}

TEST(ProgramCommandLine, TheToolkitGetsItsOwnOptions)
{
    // A platform that does not exist: the toolkit itself refuses it, so it saw it.
    Outcome r = run(ZIRKORA_BIN, "-platform nosuchplatform");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("nosuchplatform"), std::string::npos) << r.err;
}

TEST(ProgramCommandLine, BothProgramsTellTheVersionOfTheBuild)
{
    for (const char *bin : {ZIRKORA_BIN, ZIRKORA_EXPORT_BIN}) {
        Outcome r = run(bin, "--version");
        EXPECT_EQ(r.status, 0) << bin;
        std::string name = std::string(bin).substr(std::string(bin).rfind('/') + 1);
        EXPECT_EQ(r.out, name + " " ZIRKORA_VERSION "\n");
    }
}

#endif
