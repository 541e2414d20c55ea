/*
 * Runs the exporter as a child process for the tests and hands back its exit status and all it
 * wrote to standard output and standard error. exportTo and expectRefused take a path from tmp,
 * pass it as -o and go through runExport, which forks and replaces the child by way of execExport.
 */
#include "tool/run_export.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

// A limit of zero or less, or a null lcAll, leaves that setting as inherited. Limits and locale
// are set after the fork, so the test process keeps its own. A child ended by a signal gives
// status -1.
Result runExport(const std::vector<std::string> &args, long fileLimit, const char *lcAll, long memLimit,
                 bool quietLimit)
{
    int errPipe[2], outPipe[2];
    EXPECT_EQ(pipe(errPipe), 0);
    EXPECT_EQ(pipe(outPipe), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(errPipe[1], 2);
        dup2(outPipe[1], 1);
        close(errPipe[0]);
        close(outPipe[0]);
        if (fileLimit > 0) {
            // The disposition set here outlives execv: ignored stays ignored, while the default
            // ends the exporter by signal.
            if (quietLimit)
                signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
            else
                signal(SIGXFSZ, SIG_DFL);
            struct rlimit rl = {(rlim_t)fileLimit, (rlim_t)fileLimit};
            setrlimit(RLIMIT_FSIZE, &rl);
        }
        if (memLimit > 0) {
            struct rlimit rl = {(rlim_t)memLimit, (rlim_t)memLimit};
            setrlimit(RLIMIT_AS, &rl);
        }
        if (lcAll)
            setenv("LC_ALL", lcAll, 1);
        execExport(args);
    }
    // While the parent holds a write end, read never reports end of file and the loop below would
    // not finish.
    close(errPipe[1]);
    close(outPipe[1]);
    Result r;
    char buf[4096];
    ssize_t n;
    // Both at once: a large output would otherwise fill its pipe while the other is read.
    struct pollfd fds[2] = {{errPipe[0], POLLIN, 0}, {outPipe[0], POLLIN, 0}};
    std::string *into[2] = {&r.err, &r.out};
    for (int open = 2; open > 0;) {
        if (poll(fds, 2, -1) < 0 && errno == EINTR)
            continue;
        for (int i = 0; i < 2; i++) {
            // A hang-up can come without POLLIN, so any event leads to a read; poll passes over
            // descriptors set to -1.
            if (fds[i].fd < 0 || !fds[i].revents)
                continue;
            if ((n = read(fds[i].fd, buf, sizeof buf)) > 0) {
                into[i]->append(buf, (size_t)n);
            } else if (n == 0 || errno != EINTR) {
                fds[i].fd = -1;
                open--;
            }
        }
    }
    close(errPipe[0]);
    close(outPipe[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// The same name gives the same path within a process, and asking again deletes the file there.
std::string tmp(const std::string &name)
{
    std::string p = std::string(ZIRKORA_TEST_TMP) + "/tool-" + std::to_string(getpid()) + "-" + name;
    unlink(p.c_str());
    return p;
}


std::string exportTo(std::vector<std::string> args, const std::string &name)
{
    std::string out = tmp(name);
    args.insert(args.end(), {"-o", out});
    Result r = runExport(args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::string bytes = slurp(out);
    unlink(out.c_str());
    return bytes;
}

Result expectRefused(std::vector<std::string> args, const std::string &says, const std::string &name)
{
    std::string out = tmp(name);
    args.insert(args.begin(), {"-o", out});
    Result r = runExport(args);
    EXPECT_EQ(r.status, 2) << says;
    EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
    EXPECT_FALSE(exists(out)) << says;
    return r;
}

std::string argsText(const std::vector<std::string> &args)
{
    std::string what;
    for (const auto &a : args)
        what += a + " ";
    return what;
}

// Never returns. execv takes non-const pointers, hence the cast; status 127 means the exporter
// could not be started.
void execExport(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    static std::string bin = ZIRKORA_EXPORT_BIN;
    argv.push_back(bin.data());
    for (auto &a : const_cast<std::vector<std::string> &>(args))
        argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    _exit(127);
}

// Captures standard output only and drops the command's exit status; a failed popen gives an empty
// string.
std::string runText(const std::string &command)
{
    std::string out;
    if (FILE *p = popen(command.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}
