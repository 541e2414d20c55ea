// The exporter writing to its standard output, to pipes, and while stop signals
// come: a descriptor is written as it is, a pipe never freezes the run nor ends
// it by SIGPIPE, an ignored signal changes nothing, and after a stop the folder
// holds the old file or the whole new one and nothing else.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/bind_mount.h"
#include "support/folder.h"
#include "tool/run_export.h"

namespace {

namespace {
struct Ended {
    bool froze = false;  // still running after the deadline (then killed)
    int code = -1;       // the exit status, -1 when ended by a signal
    int sig = 0;         // the signal that ended it
    std::string err;
};
} // namespace

// Starts the exporter with its standard output on `out` (/dev/null when -1) and
// its standard error on `err`; the signals in `ignored` are ignored, as nohup and
// a script's `cmd &` leave them.
pid_t start(const std::vector<std::string> &args, int out, int err, const std::vector<int> &ignored = {})
{
    pid_t pid = fork();
    if (pid == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        dup2(out >= 0 ? out : devnull, 1);
        dup2(err >= 0 ? err : devnull, 2);
        for (int sig : ignored)
            signal(sig, SIG_IGN);
        execExport(args);
    }
    return pid;
}

// Waits at most `seconds` for the run, then reads what it said.
Ended finish(pid_t pid, int errRead, int seconds = 30)
{
    Ended e;
    int st = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (waitpid(pid, &st, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > deadline) {
            e.froze = true;
            kill(pid, SIGKILL);
            waitpid(pid, &st, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFEXITED(st))
        e.code = WEXITSTATUS(st);
    else if (WIFSIGNALED(st))
        e.sig = WTERMSIG(st);
    if (errRead >= 0) {
        char buf[4096];
        ssize_t n;
        fcntl(errRead, F_SETFL, O_NONBLOCK);
        while ((n = read(errRead, buf, sizeof buf)) > 0)
            e.err.append(buf, (size_t)n);
        close(errRead);
    }
    return e;
}

// Runs with standard output on `out`; standard error is kept.
Ended runOn(const std::vector<std::string> &args, int out, const std::vector<int> &ignored = {})
{
    int errPipe[2];
    EXPECT_EQ(pipe(errPipe), 0);
    pid_t pid = start(args, out, errPipe[1], ignored);
    close(errPipe[1]);
    return finish(pid, errPipe[0]);
}

// -o - and the names of standard output write to descriptor 1 as it is: into a
// pipe, and appended to a log whose earlier lines stay, in every format, the bytes
// of the file the same options write.
TEST(ExportStreams, StandardOutputTakesTheOutputAsItIs)
{
    for (const char *fmt : {"dxf", "bmp", "svg", "csv"}) {
        std::string file = tmp(std::string("reference.") + fmt);
        ASSERT_EQ(runExport({"--format", fmt, "-o", file}).status, 0);
        const std::string want = slurp(file);
        unlink(file.c_str());
        ASSERT_FALSE(want.empty());
        for (const char *name : {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
            SCOPED_TRACE(std::string(fmt) + " " + name);
            Result r = runExport({"--format", fmt, "-o", name}); // standard output is a pipe
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_TRUE(r.out == want);

            std::string log = tmp("app.log");
            { std::ofstream(log) << "earlier line\n"; }
            int fd = open(log.c_str(), O_WRONLY | O_APPEND);
            Ended e = runOn({"--format", fmt, "-o", name}, fd);
            close(fd);
            EXPECT_EQ(e.code, 0) << e.err;
            EXPECT_TRUE(slurp(log) == "earlier line\n" + want);
            unlink(log.c_str());
        }
    }
}

// A reader that went away fails the write: status 1 and the reason, never an end
// by SIGPIPE and never 0.
TEST(ExportStreams, ABrokenPipeIsAWriteError)
{
    for (const char *name : {"-", "/dev/stdout"}) {
        SCOPED_TRACE(name);
        int p[2];
        ASSERT_EQ(pipe(p), 0);
        close(p[0]);
        Ended e = runOn({"--format", "bmp", "-o", name}, p[1]);
        close(p[1]);
        EXPECT_EQ(e.sig, 0);
        EXPECT_EQ(e.code, 1);
        EXPECT_NE(e.err.find("cannot write"), std::string::npos) << e.err;
        EXPECT_NE(e.err.find(std::strerror(EPIPE)), std::string::npos) << e.err;
    }
}

// A named pipe without a reader is refused at once; one with a reader takes the
// file; a reader that quits midway fails the write.
TEST(ExportStreams, NamedPipesNeverWait)
{
    std::string fifo = tmp("named.pipe"), file = tmp("named.dxf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(runExport({"-o", file}).status, 0);
    const std::string want = slurp(file);
    unlink(file.c_str());

    Ended e = runOn({"-o", fifo}, -1);
    EXPECT_FALSE(e.froze) << "waited for a reader";
    EXPECT_EQ(e.code, 1);
    EXPECT_NE(e.err.find("cannot create"), std::string::npos) << e.err;

    // The drawing fits the pipe's buffer: the reader takes it after the run.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    e = runOn({"-o", fifo}, -1);
    EXPECT_EQ(e.code, 0) << e.err;
    std::string got;
    char buf[65536];
    ssize_t n;
    while ((n = read(reader, buf, sizeof buf)) > 0)
        got.append(buf, (size_t)n);
    close(reader);
    EXPECT_TRUE(got == want);

    // A picture far larger than the buffer; the reader takes a few bytes and quits.
    reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    int errPipe[2];
    ASSERT_EQ(pipe(errPipe), 0);
    pid_t pid = start({"--size", "2000x2000", "--format", "bmp", "-o", fifo}, -1, errPipe[1]);
    close(errPipe[1]);
    struct pollfd pf = {reader, POLLIN, 0};
    EXPECT_EQ(poll(&pf, 1, 20000), 1);
    EXPECT_EQ(read(reader, buf, 5), 5);
    close(reader);
    e = finish(pid, errPipe[0]);
    EXPECT_EQ(e.sig, 0);
    EXPECT_EQ(e.code, 1);
    EXPECT_NE(e.err.find("cannot write"), std::string::npos) << e.err;
    unlink(fifo.c_str());
}

constexpr size_t kBig = 4000u * 3980 * 3 + 54; // a 4000x4000 window's picture

// Starts a large picture over an older file in `dir`, sends `sig` while the run
// has its file open, and waits. *sent tells whether the signal went meanwhile.
Ended stopWhileWriting(const std::string &dir, int sig, const std::vector<int> &ignored, bool *sent)
{
    std::string out = dir + "/picture.bmp";
    { std::ofstream(out) << "keep"; }
    int errPipe[2];
    EXPECT_EQ(pipe(errPipe), 0);
    pid_t pid = start({"--size", "4000x4000", "-o", out}, -1, errPipe[1], ignored);
    close(errPipe[1]);
    *sent = false;
    int st = 0;
    bool ended = false;
    while (!ended && !writesInto(pid, dir))
        ended = waitpid(pid, &st, WNOHANG) == pid;
    if (ended) { // too quick to be caught: take its status as it was
        Ended e;
        e.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        e.sig = WIFSIGNALED(st) ? WTERMSIG(st) : 0;
        close(errPipe[0]);
        return e;
    }
    kill(pid, sig);
    *sent = true;
    return finish(pid, errPipe[0]);
}

// Under nohup (SIGHUP ignored) or started in the background by a script (SIGINT
// ignored) a signal that comes during the write changes nothing: the whole new
// file, status 0.
TEST(ExportSignals, IgnoredStopsChangeNothing)
{
    for (int sig : {SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        std::string dir = tmp("ignored");
        mkdir(dir.c_str(), 0777);
        bool sent = false;
        Ended e = stopWhileWriting(dir, sig, {sig}, &sent);
        EXPECT_TRUE(sent) << "the run ended before the signal could be sent";
        EXPECT_EQ(e.code, 0) << e.err;
        EXPECT_EQ(slurp(dir + "/picture.bmp").size(), kBig);
        EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"picture.bmp"}));
        unlink((dir + "/picture.bmp").c_str());
        rmdir(dir.c_str());
    }
}

// Where the new content has a name while it is written (a file system without
// nameless files), a stop signal at any moment leaves the old file or the whole
// new one and nothing else, and the run ends by the signal.
TEST(ExportSignals, NoDebrisWhereTheNewFileHasAName)
{
    BindMount m(tmp("nameless"));
    if (!m.why.empty())
        GTEST_SKIP() << m.why;
    // A run that is not stopped leaves the whole file there and nothing else.
    ASSERT_EQ(runExport({"-o", m.dir + "/rotor.dxf"}).status, 0);
    EXPECT_EQ(namesIn(m.dir), (std::vector<std::string>{"rotor.dxf"}));
    unlink((m.dir + "/rotor.dxf").c_str());
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        bool sent = false;
        Ended e = stopWhileWriting(m.dir, sig, {}, &sent);
        EXPECT_TRUE(sent);
        std::string now = slurp(m.dir + "/picture.bmp");
        if (e.sig) {
            EXPECT_EQ(e.sig, sig);
            EXPECT_TRUE(now == "keep" || now.size() == kBig) << now.size();
        } else {
            EXPECT_EQ(e.code, 0) << e.err; // it was done before the signal came
            EXPECT_EQ(now.size(), kBig);
        }
        EXPECT_EQ(namesIn(m.dir), (std::vector<std::string>{"picture.bmp"}));
        EXPECT_EQ(namesIn(m.source), (std::vector<std::string>{"picture.bmp"}));
        unlink((m.dir + "/picture.bmp").c_str());
    }
}

} // namespace
