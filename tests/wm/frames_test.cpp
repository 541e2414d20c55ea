// The desktop program under a real window manager: a virtual X server of its own,
// openbox on it, and the program on the toolkit's X11 platform. The dialogs' frames
// are read back as the manager reads them (xprop), and the manager's own requests
// (minimise, maximise, close) are sent to them as its title bar would send them.
#include "x_session.h"

#ifdef ZIRKORA_BIN

namespace {

// Motif hints: the functions and the decorations a window asks of its manager.
constexpr unsigned long kFuncResize = 0x2, kFuncMove = 0x4, kFuncMinimize = 0x8, kFuncMaximize = 0x10,
                        kFuncClose = 0x20;
constexpr unsigned long kDecorTitle = 0x8, kDecorMenu = 0x10, kDecorMinimize = 0x20, kDecorMaximize = 0x40;

struct Motif {
    unsigned long flags = 0, functions = 0, decorations = 0;
    bool found = false;
};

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

class UnderWindowManager : public ::testing::Test {
protected:
    pid_t xvfb = -1, wm = -1, program = -1;

    void SetUp() override
    {
        XStart x = startX(&xvfb, &wm);
        if (x == XStart::noServer)
            GTEST_SKIP() << "no virtual X server could start";
        ASSERT_EQ(x, XStart::ok) << "openbox did not start";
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

    EXPECT_EQ(closedProgram(mainId, &program), 0) << "the program did not end by itself, or not well";
}

#endif
