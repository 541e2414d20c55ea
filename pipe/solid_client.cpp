#include "pipe/solid_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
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

// zirkora-solid, a helper and no command: in lib/zirkora beside this program's own
// bin folder when installed, in lib/zirkora below its folder in the build tree;
// never looked up on the PATH or anywhere the caller could choose. The installed
// place is the one named when neither holds it.
static std::string helper()
{
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return {};
    std::string dir(self, (size_t)n);
    dir.erase(dir.rfind('/') + 1);
    std::string installed = dir + ZIRKORA_HELPER_INSTALLED "/zirkora-solid";
    std::string built = dir + ZIRKORA_HELPER_BUILT "/zirkora-solid";
    return access(installed.c_str(), X_OK) != 0 && access(built.c_str(), X_OK) == 0 ? built : installed;
}

// Starts the program with its standard input, output and error on pipes (in[1],
// out[0], err[0] stay here). It dies with this process, whatever ends it (a
// signal, an exit, a crash): the kernel sends it SIGKILL then. Its exec's failure
// comes back through a pipe that the exec closes: -1 with errno then.
static pid_t start(const std::string &prog, char *const argv[], int in[2], int out[2], int err[2])
{
    int gone[2];
    if (pipe2(gone, O_CLOEXEC) != 0)
        return -1;
    pid_t parent = getpid(), pid = fork();
    if (pid == 0) {
        // Only what may run between a fork and an exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() == parent && dup2(in[0], 0) == 0 && dup2(out[1], 1) == 1 && dup2(err[1], 2) == 2)
            execve(prog.c_str(), argv, environ);
        int e = errno;
        (void)!write(gone[1], &e, sizeof e);
        _exit(127);
    }
    int e = errno;
    close(gone[1]);
    if (pid > 0) {
        ssize_t n;
        while ((n = read(gone[0], &e, sizeof e)) < 0 && errno == EINTR) {
        }
        if (n == (ssize_t)sizeof e) {
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
            pid = -1;
        }
    }
    close(gone[0]);
    errno = e;
    return pid;
}

// Reads what fd has now into s (no more than cap bytes kept); false once it is at
// its end or fails, *failed when it failed.
static bool take(int fd, std::string *s, size_t cap, bool *failed)
{
    char buf[65536];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0)
        s->append(buf, std::min((size_t)n, cap - std::min(cap, s->size())));
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return true;
    *failed = *failed || n < 0;
    return n > 0;
}

// Hands text to the program and takes its standard output and error, all at
// once: a program that writes before it has read everything, or never reads,
// cannot stall the exchange. *sent when it took the whole text; false when a pipe
// failed.
static bool exchange(int in, int out, int err, const std::string &text, std::string *bytes, std::string *said,
                     bool *sent)
{
    fcntl(in, F_SETFL, O_NONBLOCK);
    struct pollfd p[3] = {{in, POLLOUT, 0}, {out, POLLIN, 0}, {err, POLLIN, 0}};
    size_t done = 0;
    bool failed = false;
    while (p[1].fd >= 0 || p[2].fd >= 0) {
        if (poll(p, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            failed = true;
            break;
        }
        if (p[0].fd >= 0 && p[0].revents) {
            ssize_t n = write(in, text.data() + done, text.size() - done);
            done += n > 0 ? (size_t)n : 0;
            if (done == text.size() || (n < 0 && errno != EINTR && errno != EAGAIN))
                close(in), p[0].fd = -1; // the whole list, or the program ended early
        }
        for (int k = 1; k <= 2; k++)
            if (p[k].fd >= 0 && p[k].revents && !take(p[k].fd, k == 1 ? bytes : said, k == 1 ? SIZE_MAX : 65536, &failed))
                close(p[k].fd), p[k].fd = -1;
    }
    for (struct pollfd &q : p)
        if (q.fd >= 0)
            close(q.fd);
    *sent = done == text.size();
    return !failed;
}

// Whether the bytes are a whole 3MF package: a ZIP archive whose end record (the
// last thing in it, with no comment) says that its central directory ends right
// before that record, or before the ZIP64 end record that lib3mf writes ahead of it.
static bool wholeZip(const std::string &b)
{
    auto le = [&](size_t at, int bytes) {
        uint64_t v = 0;
        for (int i = bytes - 1; i >= 0; i--)
            v = v << 8 | (unsigned char)b[at + i];
        return v;
    };
    if (b.size() < 4 + 22 || b.compare(0, 4, "PK\x03\x04") != 0)
        return false;
    size_t e = b.size() - 22;
    if (b.compare(e, 4, "PK\x05\x06") != 0)
        return false;
    if (le(e + 16, 4) != 0xffffffff)
        return le(e + 12, 4) + le(e + 16, 4) == e;
    if (e < 20 || b.compare(e - 20, 4, "PK\x06\x07") != 0)
        return false;
    uint64_t r = le(e - 12, 8);
    return r + 56 <= e - 20 && b.compare(r, 4, "PK\x06\x06") == 0 && le(r + 48, 8) + le(r + 40, 8) == r;
}

// Whether the bytes are a whole file of the kind: a STEP file from its first line
// to its last, an STL whose size is that of its triangles, a whole 3MF package.
static bool whole(const std::string &b, const char *kind)
{
    if (!std::strcmp(kind, "3mf"))
        return wholeZip(b);
    if (!std::strcmp(kind, "stl")) {
        uint32_t count = 0;
        if (b.size() >= 84)
            std::memcpy(&count, b.data() + 80, 4); // little-endian, as the machines it runs on
        return b.size() >= 84 && count > 0 && b.size() == 84 + 50 * (size_t)count && b.compare(0, 5, "solid") != 0;
    }
    size_t end = b.find_last_not_of(" \r\n");
    const std::string last = "END-ISO-10303-21;";
    return b.compare(0, 13, "ISO-10303-21;") == 0 && b.find("\nHEADER;") != std::string::npos &&
           b.find("\nDATA;") != std::string::npos && end != std::string::npos && end + 1 >= last.size() &&
           b.compare(end + 1 - last.size(), last.size(), last) == 0;
}

static const char *kindName(const char *kind)
{
    return !std::strcmp(kind, "stl") ? "STL" : !std::strcmp(kind, "3mf") ? "3MF" : "STEP";
}

// The program's end told: 0 when it made the file, else the exporter's status.
// Its own reasons (said) go to the standard error as they came; where it gave
// none, or handed back no whole file, the exporter says what went wrong.
static int verdict(const std::string &prog, const char *kind, int st, bool ok, const std::string &said,
                   const std::string &bytes)
{
    std::fputs(said.c_str(), stderr);
    std::string why;
    if (WIFSIGNALED(st))
        why = std::string("was ended by signal ") + std::to_string(WTERMSIG(st)) + " (" + strsignal(WTERMSIG(st)) + ")";
    else if (WEXITSTATUS(st) == 2 && !said.empty())
        return 2; // it said why
    else if (WEXITSTATUS(st) != 0)
        why = "failed with exit status " + std::to_string(WEXITSTATUS(st)) + (said.empty() ? " and gave no reason" : "");
    else if (!ok)
        why = "did not take the curves or hand the file back whole";
    else if (!whole(bytes, kind))
        why = std::string("handed back no whole ") + kindName(kind) + " file (" +
              std::to_string(bytes.size()) + " bytes)";
    if (why.empty())
        return 0;
    std::fprintf(stderr, "zirkora-export: %s %s: no %s file was made\n", prog.c_str(), why.c_str(), kind);
    return 1;
}

static bool pipes(int p[3][2])
{
    for (int k = 0; k < 3; k++)
        if (pipe2(p[k], O_CLOEXEC) != 0) {
            while (k-- > 0)
                close(p[k][0]), close(p[k][1]);
            return false;
        }
    return true;
}

int solidFile(const Figure &f, int tipsEvery, const char *kind, const SolidMaking &m, std::string *bytes)
{
    bytes->clear();
    return solidFile(f, tipsEvery, kind, m, memorySink(bytes));
}

int solidFile(const Figure &f, int tipsEvery, const char *kind, const SolidMaking &m, const Sink &to)
{
    std::string prog = helper();
    char *argv[] = {const_cast<char *>(prog.c_str()), nullptr};
    int p[3][2];
    pid_t pid = -1;
    if (!prog.empty() && pipes(p)) {
        pid = start(prog, argv, p[0], p[1], p[2]);
        int e = errno;
        close(p[0][0]), close(p[1][1]), close(p[2][1]);
        if (pid < 0)
            close(p[0][1]), close(p[1][0]), close(p[2][0]);
        errno = e;
    }
    if (pid < 0) {
        std::fprintf(stderr, "zirkora-export: cannot run %s: %s\n", prog.empty() ? "zirkora-solid" : prog.c_str(),
                     std::strerror(errno));
        return 1;
    }
    // A program that ended early closes its pipe: its status then tells why.
    struct sigaction ignore = {}, was;
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &was);
    std::string said, bytes;
    bool sent = false;
    bool ok = exchange(p[0][1], p[1][0], p[2][0], solidCurves(f, tipsEvery, {kind, m.h, m.tol, m.inches}), &bytes,
                       &said, &sent);
    sigaction(SIGPIPE, &was, nullptr);
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    // Checked whole before any of it goes on: the file is written only then.
    int rc = verdict(prog, kind, st, ok && sent, said, bytes);
    if (rc == 0 && to.write(to.ctx, bytes.data(), bytes.size()) != 0)
        rc = 1;
    return rc;
}
