// A virtual X server with openbox on it, for the tests of the desktop programs
// under a real window manager, and what the manager and the tools (wmctrl, xprop,
// xwininfo, xdotool) say of their windows.
#pragma once
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

inline std::string sh(const std::string &cmd)
{
    std::string out;
    if (FILE *p = popen((cmd + " 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

inline bool waitUntil(const std::function<bool()> &ok, std::chrono::milliseconds limit)
{
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (ok())
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return ok();
}

inline pid_t spawn(const std::vector<std::string> &args)
{
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<char *> argv;
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

inline void stop(pid_t &pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// One managed window as `wmctrl -l` lists it.
struct Client {
    std::string id, title;
};

inline std::vector<Client> clients()
{
    std::vector<Client> out;
    std::istringstream in(sh("wmctrl -l"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        Client c;
        std::string desk, host;
        f >> c.id >> desk >> host;
        std::getline(f, c.title);
        if (!c.title.empty() && c.title[0] == ' ')
            c.title.erase(0, 1);
        out.push_back(c);
    }
    return out;
}

inline std::string windowTitled(const std::string &title)
{
    for (const Client &c : clients())
        if (c.title == title)
            return c.id;
    return "";
}

inline std::string prop(const std::string &id, const char *name) { return sh("xprop -id " + id + " " + name); }

inline bool mapped(const std::string &id)
{
    return sh("xwininfo -id " + id).find("Map State: IsViewable") != std::string::npos &&
           prop(id, "WM_STATE").find("window state: Normal") != std::string::npos;
}

inline std::string geometry(const std::string &id)
{
    std::string g = sh("xwininfo -id " + id);
    auto line = [&](const char *key) {
        size_t at = g.find(key);
        return at == std::string::npos ? std::string() : g.substr(at, g.find('\n', at) - at);
    };
    return line("Width:") + " " + line("Height:");
}

// X ids as xprop prints them, whatever the leading zeros of wmctrl's.
inline unsigned long idValue(const std::string &s) { return std::strtoul(s.c_str(), nullptr, 16); }

// Closes a window by the manager's close box and waits for its program to end:
// its exit status (128 + the signal for one ended by a signal), -1 when it did not
// end within 10 s.
inline int closedProgram(const std::string &id, pid_t *program)
{
    sh("wmctrl -i -c " + id);
    int status = -1;
    if (!waitUntil([&] { return waitpid(*program, &status, WNOHANG) == *program; }, 10s))
        return -1;
    *program = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// How startX ended: the session runs, no server could start (the test is
// skipped), or openbox did not come up on it (the test fails).
enum class XStart { ok, noServer, noManager };

// Starts the server (it picks a free display itself and names it on the pipe) and
// openbox on it, and points DISPLAY there; *xvfb and *wm are what runs.
inline XStart startX(pid_t *xvfb, pid_t *wm)
{
    int fds[2];
    if (pipe(fds) != 0)
        return XStart::noServer;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               (char *)nullptr);
        _exit(127);
    }
    close(fds[1]);
    *xvfb = pid;
    std::string number;
    pollfd pf = {fds[0], POLLIN, 0};
    char c;
    while (poll(&pf, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty()) {
        stop(*xvfb);
        return XStart::noServer;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    *wm = spawn({"openbox", "--sm-disable"});
    bool managed = waitUntil(
        [] { return sh("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos; }, 10s);
    return managed ? XStart::ok : XStart::noManager;
}
