// The desktop program under a real window manager: a virtual X server of its own,
// openbox on it, and the program on the toolkit's X11 platform. The dialogs' frames
// are read back as the manager reads them (xprop), and the manager's own requests
// (minimise, maximise, close) are sent to them as its title bar would send them.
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

#ifdef ZIRKORA_BIN

namespace {

using namespace std::chrono_literals;

// Motif hints: the functions and the decorations a window asks of its manager.
constexpr unsigned long kFuncResize = 0x2, kFuncMove = 0x4, kFuncMinimize = 0x8, kFuncMaximize = 0x10,
                        kFuncClose = 0x20;
constexpr unsigned long kDecorTitle = 0x8, kDecorMenu = 0x10, kDecorMinimize = 0x20, kDecorMaximize = 0x40;

std::string sh(const std::string &cmd)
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

bool waitUntil(const std::function<bool()> &ok, std::chrono::milliseconds limit)
{
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (ok())
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return ok();
}

pid_t spawn(const std::vector<std::string> &args)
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

void stop(pid_t &pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

namespace {
// One managed window as `wmctrl -l` lists it.
struct Client {
    std::string id, title;
};
} // namespace

std::vector<Client> clients()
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

std::string windowTitled(const std::string &title)
{
    for (const Client &c : clients())
        if (c.title == title)
            return c.id;
    return "";
}

std::string prop(const std::string &id, const char *name) { return sh("xprop -id " + id + " " + name); }

bool mapped(const std::string &id)
{
    return sh("xwininfo -id " + id).find("Map State: IsViewable") != std::string::npos &&
           prop(id, "WM_STATE").find("window state: Normal") != std::string::npos;
}

std::string geometry(const std::string &id)
{
    std::string g = sh("xwininfo -id " + id);
    auto line = [&](const char *key) {
        size_t at = g.find(key);
        return at == std::string::npos ? std::string() : g.substr(at, g.find('\n', at) - at);
    };
    return line("Width:") + " " + line("Height:");
}

namespace {
struct Motif {
    unsigned long flags = 0, functions = 0, decorations = 0;
    bool found = false;
};
} // namespace

Motif motifHints(const std::string &id)
{
    Motif m;
    std::string p = prop(id, "_MOTIF_WM_HINTS");
    size_t eq = p.find(" = ");
    if (eq != std::string::npos &&
        std::sscanf(p.c_str() + eq + 3, "%lx, %lx, %lx", &m.flags, &m.functions, &m.decorations) == 3)
        m.found = true;
    return m;
}

// X ids as xprop prints them, whatever the leading zeros of wmctrl's.
unsigned long idValue(const std::string &s) { return std::strtoul(s.c_str(), nullptr, 16); }

namespace {
class UnderWindowManager : public ::testing::Test {
protected:
    pid_t xvfb = -1, wm = -1, program = -1;

    void SetUp() override
    {
        // The server picks a free display itself and names it on the pipe.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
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
        xvfb = pid;
        std::string number;
        pollfd pf = {fds[0], POLLIN, 0};
        char c;
        while (poll(&pf, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) {
            stop(xvfb);
            GTEST_SKIP() << "no virtual X server could start";
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        wm = spawn({"openbox", "--sm-disable"});
        ASSERT_TRUE(waitUntil([] { return sh("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") !=
                                          std::string::npos; }, 10s))
            << "openbox did not start";
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        program = spawn({ZIRKORA_BIN});
        ASSERT_TRUE(waitUntil([&] { return !(mainId = windowTitled("Zirkora")).empty(); }, 20s))
            << "no main window";
        ASSERT_TRUE(waitUntil([&] { return mapped(mainId); }, 10s));
    }

    void TearDown() override
    {
        stop(program);
        stop(wm);
        stop(xvfb);
    }

    // Alt+letter, then the item's letter once the pop-up had time to show; retried
    // while no dialog appears, as a user would press the keys again.
    std::string openDialog(const char *menuKey, const char *itemKey, const std::string &title)
    {
        std::string id;
        for (int attempt = 0; attempt < 4 && id.empty(); ++attempt) {
            sh("xdotool windowactivate --sync " + mainId);
            sh(std::string("xdotool key --clearmodifiers alt+") + menuKey);
            std::this_thread::sleep_for(300ms);
            sh(std::string("xdotool key ") + itemKey);
            if (!waitUntil([&] { return !(id = windowTitled(title)).empty(); }, 2s))
                sh("xdotool key Escape");
        }
        return id;
    }

    // Both windows shown and not minimised, and still so a moment later.
    void expectBothShown(const std::string &dlg, const char *after)
    {
        std::this_thread::sleep_for(700ms);
        EXPECT_TRUE(waitUntil([&] { return mapped(mainId) && mapped(dlg); }, 3s)) << after;
        std::this_thread::sleep_for(300ms);
        EXPECT_TRUE(mapped(mainId)) << after << ": the main window";
        EXPECT_TRUE(mapped(dlg)) << after << ": the dialog";
    }

    std::string mainId;
};
} // namespace

} // namespace

// Each dialog of a template asks for a title with a close box and a window menu, no
// minimise or maximise (functions and decorations alike), as the modal transient of
// the main window. Whatever the manager is asked to do to a dialog (minimise it,
// minimise the main window under it, maximise it), both windows stay on the screen,
// until the close box ends the dialog and the main window is the one left. The save
// dialog is the toolkit's own, sizable: only the windows staying shown count there.
TEST_F(UnderWindowManager, DialogFramesAndTheOwnerStaysShown)
{
    struct Case {
        const char *menuKey, *itemKey, *title;
        bool fromTemplate;
    };
    const Case cases[] = {
        {"h", "a", "バージョン情報", true},
        {"e", "p", "設定", true},
        {"f", "a", "名前を付けて保存", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        std::string dlg = openDialog(c.menuKey, c.itemKey, c.title);
        ASSERT_FALSE(dlg.empty()) << "the dialog did not open";

        std::string transient = prop(dlg, "WM_TRANSIENT_FOR");
        size_t hash = transient.find("# ");
        ASSERT_NE(hash, std::string::npos) << transient;
        EXPECT_EQ(idValue(transient.substr(hash + 2)), idValue(mainId));
        EXPECT_NE(prop(dlg, "_NET_WM_STATE").find("_NET_WM_STATE_MODAL"), std::string::npos);
        EXPECT_NE(prop(dlg, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos);
        if (c.fromTemplate) {
            Motif m = motifHints(dlg);
            ASSERT_TRUE(m.found);
            EXPECT_TRUE((m.flags & 3) == 3) << "functions and decorations both given";
            EXPECT_EQ(m.functions & (kFuncMinimize | kFuncMaximize), 0u) << std::hex << m.functions;
            EXPECT_EQ(m.functions & (kFuncClose | kFuncMove), kFuncClose | kFuncMove) << std::hex << m.functions;
            EXPECT_EQ(m.decorations & (kDecorMinimize | kDecorMaximize), 0u) << std::hex << m.decorations;
            EXPECT_EQ(m.decorations & (kDecorTitle | kDecorMenu), kDecorTitle | kDecorMenu)
                << std::hex << m.decorations;
            // What the manager itself then offers on the frame.
            std::string allowed = prop(dlg, "_NET_WM_ALLOWED_ACTIONS");
            EXPECT_NE(allowed.find("_NET_WM_ACTION_CLOSE"), std::string::npos) << allowed;
            EXPECT_EQ(allowed.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << allowed;
            EXPECT_EQ(allowed.find("_NET_WM_ACTION_RESIZE"), std::string::npos) << allowed;
        }

        std::string size = geometry(dlg);
        sh("xdotool windowminimize " + dlg);
        expectBothShown(dlg, "minimising the dialog");
        sh("xdotool windowminimize " + mainId);
        expectBothShown(dlg, "minimising the main window under the dialog");
        if (c.fromTemplate) {
            sh("wmctrl -i -r " + dlg + " -b add,maximized_vert,maximized_horz");
            sh("wmctrl -i -r " + dlg + " -b add,fullscreen");
            expectBothShown(dlg, "maximising the dialog");
            EXPECT_EQ(geometry(dlg), size);
        }

        sh("wmctrl -i -c " + dlg);
        EXPECT_TRUE(waitUntil([&] { return windowTitled(c.title).empty(); }, 5s)) << "the close box";
        EXPECT_TRUE(mapped(mainId));
    }
    // The main window asks for the whole frame, minimise and maximise included.
    Motif m = motifHints(mainId);
    EXPECT_EQ(m.functions & (kFuncMinimize | kFuncMaximize | kFuncResize),
              kFuncMinimize | kFuncMaximize | kFuncResize) << std::hex << m.functions;

    sh("wmctrl -i -c " + mainId);
    int status = -1;
    ASSERT_TRUE(waitUntil([&] { return waitpid(program, &status, WNOHANG) == program; }, 10s))
        << "the program did not end";
    program = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

#endif
