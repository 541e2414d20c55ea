// The exporter checks what the solid program hands back and binds it to itself:
// with a helper that answers garbage, a cut file, nothing, fails silently or
// crashes, the old file stays whole, the exporter says why and never ends with 0;
// a helper that hangs dies with the exporter, whatever signal ends it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tool/run_export.h"

namespace {

// An exporter in a folder of its own, with a fake zirkora-solid where it looks in
// a build tree: lib/zirkora below its folder.
struct FakeHelper {
    std::string dir, bin;
    explicit FakeHelper(const std::string &script)
    {
        dir = tmp("fake-helper");
        mkdir(dir.c_str(), 0755);
        bin = dir + "/zirkora-export";
        std::filesystem::copy_file(ZIRKORA_EXPORT_BIN, bin);
        std::filesystem::create_directories(dir + "/lib/zirkora");
        std::string helper = dir + "/lib/zirkora/zirkora-solid";
        std::ofstream(helper) << "#!/bin/sh\n" << script << "\n";
        chmod(helper.c_str(), 0755);
    }
    ~FakeHelper() { std::filesystem::remove_all(dir); }
};

std::string realHelper()
{
    std::string bin = ZIRKORA_EXPORT_BIN;
    return bin.substr(0, bin.rfind('/')) + "/lib/zirkora/zirkora-solid";
}

// Runs the exporter of h on a file that holds "old"; its status and standard error.
Result runOver(const FakeHelper &h, const std::string &out, const std::vector<std::string> &args)
{
    std::ofstream(out) << "old";
    std::string cmd = h.bin;
    for (const std::string &a : args)
        cmd += " '" + a + "'";
    cmd += " -o " + out + " 2> " + h.dir + "/err";
    int st = std::system(cmd.c_str());
    return {WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st), slurp(h.dir + "/err"), ""};
}

TEST(SolidHelper, AnAnswerThatIsNoWholeFileKeepsTheOldOne)
{
    std::string real = realHelper();
    const struct {
        const char *what, *file, *script, *says;
    } cases[] = {
        {"garbage", "x.step", "cat > /dev/null; head -c 100000 /dev/urandom", "handed back no whole STEP file"},
        {"garbage", "x.stl", "cat > /dev/null; head -c 100000 /dev/zero", "handed back no whole STL file"},
        {"a STEP file cut short", "x.step", "\"$REAL\" \"$@\" | head -c 3000", "handed back no whole STEP file"},
        {"an STL file cut short", "x.stl", "\"$REAL\" \"$@\" | head -c 1000", "handed back no whole STL file"},
        {"an STL file with a byte more", "x.stl", "\"$REAL\" \"$@\"; printf x", "handed back no whole STL file"},
        {"nothing", "x.step", "cat > /dev/null", "handed back no whole STEP file (0 bytes)"},
        {"a silent failure", "x.step", "exit 2", "failed with exit status 2 and gave no reason"},
        {"a silent failure", "x.stl", "cat > /dev/null; exit 3", "failed with exit status 3 and gave no reason"},
        {"a crash", "x.step", "cat > /dev/null; kill -SEGV $$", "was ended by signal 11"},
        // Writes a lot before it reads anything: the exchange does not stall.
        {"an answer before the question", "x.stl", "head -c 1000000 /dev/zero; cat > /dev/null",
         "handed back no whole STL file"},
        // What the pipe held before it closed may count as taken: either way no file.
        {"a helper that reads nothing", "x.step", "exec 0<&-; sleep 0.2", "no step file was made"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.file);
        FakeHelper h(std::string("REAL=") + real + "\n" + c.script);
        std::string out = h.dir + "/" + c.file;
        Result r = runOver(h, out, {"--clearance", "0.1", "--tolerance", "0.01", "--thickness", "5"});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(slurp(out) == "old") << "the old file was replaced";
        EXPECT_EQ(namesIn(h.dir), (std::vector<std::string>{"err", "lib", c.file, "zirkora-export"}));
    }
}

// Whether the process is gone (or a zombie that only waits to be collected).
bool ended(pid_t pid)
{
    std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
    size_t close = stat.rfind(')');
    return stat.empty() || (close != std::string::npos && stat.compare(close + 2, 1, "Z") == 0);
}

bool within(double seconds, const std::function<bool()> &done)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST(SolidHelper, AHangingHelperEndsWithTheExporter)
{
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(strsignal(sig));
        FakeHelper h("echo $$ > \"$(dirname \"$0\")/pid\"; exec sleep 1000");
        std::string out = h.dir + "/x.step", pidFile = h.dir + "/lib/zirkora/pid";
        std::ofstream(out) << "old";
        pid_t exporter = fork();
        if (exporter == 0) {
            execl(h.bin.c_str(), h.bin.c_str(), "--thickness", "5", "-o", out.c_str(), (char *)nullptr);
            _exit(127);
        }
        ASSERT_TRUE(within(20, [&] { return !slurp(pidFile).empty() && slurp(pidFile).back() == '\n'; }));
        pid_t helper = std::stoi(slurp(pidFile));
        EXPECT_FALSE(ended(helper));
        kill(exporter, sig);
        int st = 0;
        ASSERT_EQ(waitpid(exporter, &st, 0), exporter);
        EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == sig) << st;
        EXPECT_TRUE(within(10, [&] { return ended(helper); })) << "the helper outlived the exporter";
        if (!ended(helper))
            kill(helper, SIGKILL);
        EXPECT_TRUE(slurp(out) == "old") << "the old file was replaced";
    }
}

} // namespace
