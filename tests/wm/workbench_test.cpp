// The workbench under a real window manager: it opens the design named on its
// command line, exports it by its shortcut through a dialog that belongs to it (a
// modal transient of the main window, over it), and the file is the exporter's own.
// Its dialogs stay with the window whatever the manager is asked to do to them
// (minimise the dialog, minimise the window under it, maximise a box), as its
// title bar would ask.
#include "x_session.h"

#include "support/folder.h"

#if defined(ZIRKORA_WORKBENCH_BIN) && defined(ZIRKORA_EXPORT_BIN)

namespace {

struct Box {
    long x = 0, y = 0, w = 0, h = 0;
};

Box boxOf(const std::string &id)
{
    std::string g = sh("xwininfo -id " + id);
    auto num = [&](const char *key) {
        size_t at = g.find(key);
        return at == std::string::npos ? 0 : std::atol(g.c_str() + at + std::strlen(key));
    };
    return {num("Absolute upper-left X:"), num("Absolute upper-left Y:"), num("Width:"), num("Height:")};
}

class WorkbenchUnderWindowManager : public ::testing::Test {
protected:
    pid_t xvfb = -1, wm = -1, program = -1;
    std::string dir = std::string(ZIRKORA_TEST_TMP) + "/wm-workbench-" + std::to_string(getpid());

    void SetUp() override
    {
        XStart x = startX(&xvfb, &wm);
        if (x == XStart::noServer)
            GTEST_SKIP() << "no virtual X server could start";
        ASSERT_EQ(x, XStart::ok) << "openbox did not start";
        sh("rm -rf " + dir + " && mkdir -p " + dir);
    }

    // Both windows shown and not minimised, and still so a moment later.
    void expectBothShown(const std::string &mainId, const std::string &dlg, const char *after)
    {
        std::this_thread::sleep_for(700ms);
        EXPECT_TRUE(waitUntil([&] { return mapped(mainId) && mapped(dlg); }, 3s)) << after;
        std::this_thread::sleep_for(300ms);
        EXPECT_TRUE(mapped(mainId)) << after << ": the main window";
        EXPECT_TRUE(mapped(dlg)) << after << ": the dialog";
    }

    // Minimising the dialog, then the window under it, leaves both on the screen;
    // maximising a box (not the file dialog, which may take the screen) leaves it
    // as it was.
    void expectItStays(const std::string &mainId, const std::string &dlg, bool box)
    {
        std::string size = geometry(dlg);
        sh("xdotool windowminimize " + dlg);
        expectBothShown(mainId, dlg, "minimising the dialog");
        sh("xdotool windowminimize " + mainId);
        expectBothShown(mainId, dlg, "minimising the main window under the dialog");
        if (!box)
            return;
        sh("wmctrl -i -r " + dlg + " -b add,maximized_vert,maximized_horz");
        expectBothShown(mainId, dlg, "maximising the box");
        sh("wmctrl -i -r " + dlg + " -b add,fullscreen");
        expectBothShown(mainId, dlg, "the box on the full screen");
        EXPECT_EQ(geometry(dlg), size);
    }

    void TearDown() override
    {
        stop(program);
        stop(wm);
        stop(xvfb);
        sh("rm -rf " + dir);
    }
};

} // namespace

TEST_F(WorkbenchUnderWindowManager, OpensTheDesignAndExportsByItsShortcut)
{
    std::string design = dir + "/rotor.zirkora.json", out = dir + "/rotor.dxf", ref = dir + "/ref.dxf";
    sh(std::string(ZIRKORA_EXPORT_BIN) + " --mode all --clearance 0.1 --info > " + design);
    sh(std::string(ZIRKORA_EXPORT_BIN) + " --design " + design + " -o " + ref);
    ASSERT_TRUE(exists(ref));

    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("LC_ALL", "C.UTF-8", 1); // the English texts, whatever the machine's language
    program = spawn({ZIRKORA_WORKBENCH_BIN, design});
    unsetenv("LC_ALL");
    std::string mainId;
    ASSERT_TRUE(waitUntil([&] { return !(mainId = windowTitled("rotor.zirkora.json – Zirkora Workbench")).empty(); },
                          20s))
        << "no main window with the design's name";
    ASSERT_TRUE(waitUntil([&] { return mapped(mainId); }, 10s));

    std::string dlg;
    for (int attempt = 0; attempt < 4 && dlg.empty(); ++attempt) {
        sh("xdotool windowactivate --sync " + mainId);
        std::this_thread::sleep_for(300ms);
        sh("xdotool key --clearmodifiers ctrl+e");
        waitUntil([&] { return !(dlg = windowTitled("Export")).empty(); }, 3s);
    }
    ASSERT_FALSE(dlg.empty()) << "Ctrl+E opened no export dialog";
    ASSERT_TRUE(waitUntil([&] { return mapped(dlg); }, 5s));

    std::string transient = prop(dlg, "WM_TRANSIENT_FOR");
    size_t hash = transient.find("# ");
    ASSERT_NE(hash, std::string::npos) << transient;
    EXPECT_EQ(idValue(transient.substr(hash + 2)), idValue(mainId));
    EXPECT_NE(prop(dlg, "_NET_WM_STATE").find("_NET_WM_STATE_MODAL"), std::string::npos);
    Box m = boxOf(mainId), d = boxOf(dlg);
    long cx = d.x + d.w / 2, cy = d.y + d.h / 2;
    EXPECT_TRUE(cx > m.x && cx < m.x + m.w && cy > m.y && cy < m.y + m.h) << "the dialog stands over its window";

    expectItStays(mainId, dlg, false);

    // The name typed into its field (Alt+N, as the label's letter says), and typed
    // again as a user would while no file came.
    for (int attempt = 0; attempt < 3 && !exists(out); ++attempt) {
        sh("xdotool windowactivate --sync " + dlg);
        sh("xdotool key --clearmodifiers alt+n ctrl+a");
        sh("xdotool type --delay 10 " + out);
        sh("xdotool key Return");
        waitUntil([&] { return exists(out); }, 10s);
    }
    ASSERT_TRUE(exists(out)) << "no file exported";
    EXPECT_TRUE(waitUntil([&] { return windowTitled("Export").empty(); }, 5s));
    EXPECT_TRUE(slurp(out) == slurp(ref)) << "the export is not the exporter's file";

    // The About box, from the Help menu as a user opens it.
    std::string about;
    for (int attempt = 0; attempt < 4 && about.empty(); ++attempt) {
        sh("xdotool windowactivate --sync " + mainId);
        sh("xdotool key --clearmodifiers alt+h");
        std::this_thread::sleep_for(300ms);
        sh("xdotool key a");
        if (!waitUntil([&] { return !(about = windowTitled("About")).empty(); }, 2s))
            sh("xdotool key Escape");
    }
    ASSERT_FALSE(about.empty()) << "the About box did not open";
    ASSERT_TRUE(waitUntil([&] { return mapped(about); }, 5s));
    expectItStays(mainId, about, true);
    sh("wmctrl -i -c " + about);
    EXPECT_TRUE(waitUntil([&] { return windowTitled("About").empty(); }, 5s)) << "the close box";

    EXPECT_EQ(closedProgram(mainId, &program), 0) << "the workbench did not end by itself, or not well";
}

#endif
