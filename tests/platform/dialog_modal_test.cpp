// Every modal operation keeps the owner's timer ticking and its paints running,
// and gives the owner back enabled, with the focus.
#include "dialog_fixture.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMessageBox>

using namespace dlgtest;

namespace {

HWND g_dlgWnd = nullptr;
// Returns TRUE for WM_INITDIALOG alone and keeps the handle, which the dismiss step passes to
// EndDialog.
INT_PTR plainProc(HWND h, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG)
        g_dlgWnd = h;
    return msg == WM_INITDIALOG;
}

} // namespace

TEST(ModalLoops, OwnerRunsBehindEachOne)
{
    struct Case {
        const char *name;
        std::function<void(HWND)> open;
        std::function<void()> dismiss;
    };
    // Declared outside the table because the save dialog's lambda captures both by reference and
    // fills them in only when it runs.
    char file[260] = {};
    OPENFILENAMEA ofn = {};
    const Case cases[] = {
        {"dialog box", [](HWND o) { DialogBoxParamA(module(), "PLAIN", o, plainProc, 0); },
         [] { EndDialog(g_dlgWnd, 1); }},
        {"save dialog",
         [&](HWND o) {
             ofn.lStructSize = 76;
             ofn.hwndOwner = o;
             ofn.lpstrFile = file;
             ofn.nMaxFile = sizeof file;
             GetSaveFileNameA(&ofn);
         },
         [] { QApplication::activeModalWidget()->close(); }},
        {"message box", [](HWND o) { MessageBoxA(o, "text", nullptr, MB_OK); },
         [] { QApplication::activeModalWidget()->close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HWND owner = makeOwner();
        SetTimer(owner, 1, 20, nullptr);
        // Starting at -1 makes the checks below fail if the modal body never reaches its counting.
        int ticks = -1, paints = -1;
        // Queued before the open call, which returns only after the body has dismissed the dialog.
        whileModal([&] {
            ASSERT_TRUE(waitFor([] { return QApplication::activeModalWidget() != nullptr; }));
            // Cleared once the modal widget is up, so ticks and paints from before it don't count.
            g_owner.timers = g_owner.paints = 0;
            // Five waits of 60 ms span about 300 ms, room for some 15 ticks of the 20 ms timer and
            // five paints; requiring three of each tolerates a slow machine.
            for (int i = 0; i < 5; ++i) {
                InvalidateRect(owner, nullptr, FALSE);
                QTest::qWait(60);
            }
            ticks = g_owner.timers;
            paints = g_owner.paints;
            c.dismiss();
        });
        c.open(owner);
        EXPECT_GE(ticks, 3);
        EXPECT_GE(paints, 3);
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(GetFocus(), owner);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        KillTimer(owner, 1);
        DestroyWindow(owner);
    }
}
