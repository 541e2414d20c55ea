#include "pipe/solid_client.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "pipe/curve_list.h"

extern char **environ;

std::string solidCurves(const Figure &f, int tipsEvery, const SolidOrder &order)
{
    std::vector<SolidCurve> curves;
    for (const Curve &c : f.curves) {
        SolidCurve s;
        s.name = curveName(c);
        for (size_t i = 0; i < c.pts.size(); i++) {
            bool tip = c.side >= 0 && tipsEvery > 0 && (i + 1) % (size_t)tipsEvery == 0;
            s.pts.push_back({c.pts[i].x, c.pts[i].y, tip});
        }
        s.bulge = c.bulge;
        curves.push_back(std::move(s));
    }
    return curvesText(order, curves);
}

// zirkora-solid in the folder of this program's own executable: never looked up
// on the PATH or anywhere the caller could choose.
static std::string sibling()
{
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return {};
    std::string p(self, (size_t)n);
    return p.substr(0, p.rfind('/') + 1) + "zirkora-solid";
}

// Starts the program with its standard input and output on two pipes; its
// standard error is ours, so that its reasons reach the user.
static pid_t start(const std::string &prog, int *in, int *out)
{
    int a[2], b[2];
    if (pipe2(a, O_CLOEXEC) != 0)
        return -1;
    if (pipe2(b, O_CLOEXEC) != 0) {
        close(a[0]), close(a[1]);
        return -1;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, a[0], 0);
    posix_spawn_file_actions_adddup2(&fa, b[1], 1);
    char *argv[] = {const_cast<char *>(prog.c_str()), nullptr};
    pid_t pid = -1;
    int rc = posix_spawn(&pid, prog.c_str(), &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    close(a[0]), close(b[1]);
    if (rc != 0) {
        close(a[1]), close(b[0]);
        errno = rc;
        return -1;
    }
    *in = a[1], *out = b[0];
    return pid;
}

int solidFile(const Figure &f, int tipsEvery, const char *kind, const SolidMaking &m, std::string *bytes)
{
    bytes->clear();
    return solidFile(f, tipsEvery, kind, m, memorySink(bytes));
}

int solidFile(const Figure &f, int tipsEvery, const char *kind, const SolidMaking &m, const Sink &to)
{
    std::string prog = sibling();
    int in = -1, out = -1;
    pid_t pid = prog.empty() ? -1 : start(prog, &in, &out);
    if (pid < 0) {
        std::fprintf(stderr, "zirkora-export: cannot run %s: %s\n", prog.empty() ? "zirkora-solid" : prog.c_str(),
                     std::strerror(errno));
        return 1;
    }
    // The program reads every curve before it writes: the whole list goes first.
    // A program that ended early closes the pipe; its status then tells why.
    struct sigaction ignore = {}, was;
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &was);
    bool sent = writeAll(in, solidCurves(f, tipsEvery, {kind, m.h, m.tol, m.inches}));
    close(in);
    sigaction(SIGPIPE, &was, nullptr);
    bool taken = readAll(out, to);
    close(out);
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(st) && WEXITSTATUS(st) == 2)
        return 2; // it said why
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0 || !sent || !taken) {
        std::fprintf(stderr, "zirkora-export: %s made no %s file\n", prog.c_str(), kind);
        return 1;
    }
    return 0;
}
