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

// Where a window stands in the manager's stacking order, bottom first; -1 when
// it is not there.
int stackPosition(const std::string &id)
{
    std::string list = sh("xprop -root _NET_CLIENT_LIST_STACKING");
    size_t hash = list.find("# ");
    if (hash == std::string::npos)
        return -1;
    std::istringstream in(list.substr(hash + 2));
    std::string w;
    for (int i = 0; std::getline(in, w, ','); i++)
        if (idValue(w) == idValue(id))
            return i;
    return -1;
}

// The box that says a file cannot be made ("ファイルが開けません", the system's
// caption) belongs to the main window as the dialogs do: transient for it, above
// it when the main window is raised, and back with it whatever is minimised.
TEST_F(UnderWindowManager, ErrorBoxStaysOverTheMainWindow)
{
    std::string dlg = openDialog("f", "a", "名前を付けて保存");
    ASSERT_FALSE(dlg.empty()) << "the save dialog did not open";
    // A name in a folder that does not exist: the file cannot be made.
    sh("xdotool windowactivate --sync " + dlg);
    sh("xdotool type --delay 20 /no-such-folder-of-zirkora/rotor.dxf");
    sh("xdotool key Return");
    std::string box;
    ASSERT_TRUE(waitUntil([&] { return !(box = windowTitled("エラー")).empty(); }, 10s)) << "no message box";
    ASSERT_TRUE(waitUntil([&] { return mapped(box); }, 5s));

    std::string transient = prop(box, "WM_TRANSIENT_FOR");
    size_t hash = transient.find("# ");
    ASSERT_NE(hash, std::string::npos) << transient;
    EXPECT_EQ(idValue(transient.substr(hash + 2)), idValue(mainId));

    sh("wmctrl -i -a " + mainId);
    std::this_thread::sleep_for(500ms);
    EXPECT_GT(stackPosition(box), stackPosition(mainId)) << "the box went behind the main window";

    sh("xdotool windowminimize " + box);
    expectBothShown(box, "minimising the box");
    sh("xdotool windowminimize " + mainId);
    expectBothShown(box, "minimising the main window under the box");
    EXPECT_GT(stackPosition(box), stackPosition(mainId));

    sh("wmctrl -i -c " + box);
    EXPECT_TRUE(waitUntil([&] { return windowTitled("エラー").empty(); }, 5s)) << "the close box";
    EXPECT_TRUE(mapped(mainId));
}

// The main window asks the manager for a minimum size that keeps its menu bar and
// toolbar (465 pixels of controls, 20 high, and a row of picture below them): a
// resize to almost nothing stops there.
TEST_F(UnderWindowManager, MainWindowKeepsItsMenuAndToolbar)
{
    std::string hints = prop(mainId, "WM_NORMAL_HINTS");
    int minW = 0, minH = 0;
    size_t at = hints.find("minimum size: ");
    ASSERT_NE(at, std::string::npos) << hints;
    ASSERT_EQ(std::sscanf(hints.c_str() + at, "minimum size: %d by %d", &minW, &minH), 2) << hints;
    EXPECT_GE(minW, 465);
    EXPECT_GT(minH, 21 + 10) << "room for the menu bar, the toolbar and a row of picture";

    sh("xdotool windowsize --sync " + mainId + " 40 30");
    std::this_thread::sleep_for(500ms);
    int w = 0, h = 0;
    std::string g = geometry(mainId);
    ASSERT_EQ(std::sscanf(g.c_str(), "Width: %d Height: %d", &w, &h), 2) << g;
    EXPECT_EQ(w, minW);
    EXPECT_EQ(h, minH);
    EXPECT_TRUE(mapped(mainId));
}

#endif
