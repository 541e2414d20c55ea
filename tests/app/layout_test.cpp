// The ten toolbar controls: order, class, text, style, place, identifier, font and
// key filter.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QWidget>
#include <algorithm>
#include <cstring>

#include "platform/qt/qwin.h"
#include "tests/app/harness.h"
#include "ui/toolbar.h"

// Compares the toolbar's child windows with a table, row by row. The children are collected from
// the Qt widget tree, turned into window handles and then read back both through the Win32 calls
// and through their widgets, so that the two views have to agree. Order counts too: the n-th child
// found must match the n-th row.
TEST(Layout, TenToolbarControls)
{
    struct Ctl {
        const char *cls, *text;
        DWORD style, exStyle;
        int x, y, w, h, id;
        WNDPROC proc; // 0: the class's own
    };
    // Rows run from left to right. The three labels share identifier 0, so only their position in
    // the list tells them apart. A null procedure skips the last check of the loop.
    const Ctl want[] = {
        {"STATIC", "R :", 0x50000001, 0, 0, 4, 20, 15, 0, nullptr},
        {"EDIT", "120", 0x50000080, 0x200, 20, 0, 50, 20, 3, SProc3},
        {"STATIC", "z :", 0x50000001, 0, 80, 4, 20, 15, 0, nullptr},
        {"EDIT", "3", 0x50000080, 0x200, 100, 0, 50, 20, 4, SProc4},
        {"STATIC", "e :", 0x50000001, 0, 160, 4, 20, 15, 0, nullptr},
        {"EDIT", "20", 0x50000080, 0x200, 180, 0, 50, 20, 5, SProc5},
        {"BUTTON", "in", 0x50000009, 0, 240, 0, 40, 20, 6, SProc68},
        {"BUTTON", "out", 0x50000009, 0, 290, 0, 40, 20, 7, SProc68},
        {"BUTTON", "all", 0x50000009, 0, 340, 0, 40, 20, 8, SProc68},
        {"BUTTON", "ｱﾆﾒｰｼｮﾝ", 0x50000003, 0, 400, 0, 65, 20, 9, SProc9},
    };
    runZirkora([&](HWND hwnd) {
        std::vector<HWND> got;
        // Keeps a handle only if its parent is the main window, and only once, even if several
        // widgets lead to it.
        for (QObject *o : widgetOf(hwnd)->children())
            if (auto *w = qobject_cast<QWidget *>(o))
                if (HWND h = hwndOfWidget(w); h && h != hwnd && GetParent(h) == hwnd &&
                                              std::find(got.begin(), got.end(), h) == got.end())
                    got.push_back(h);
        // Must stop here on a mismatch: the loop below uses the same index for both lists and
        // would run past the end of the table.
        ASSERT_EQ(got.size(), std::size(want));
        // The first control's font is the reference; the others must return the very same handle,
        // not just a similar font.
        HFONT font = (HFONT)SendMessageA(got[0], WM_GETFONT, 0, 0);
        EXPECT_NE(font, nullptr);
        for (size_t i = 0; i < got.size(); i++) {
            const Ctl &c = want[i];
            HWND h = got[i];
            EXPECT_STREQ(classNameOf(h), c.cls) << i;
            EXPECT_EQ(text(h), c.text) << i;
            EXPECT_EQ((DWORD)GetWindowLongA(h, GWL_STYLE), c.style) << i;
            EXPECT_EQ((DWORD)GetWindowLongA(h, GWL_EXSTYLE), c.exStyle) << i;
            EXPECT_EQ(GetDlgCtrlID(h), c.id) << i;
            QRect g = widgetOf(h)->geometry();
            EXPECT_EQ(g, QRect(c.x, c.y, c.w, c.h)) << i;
            EXPECT_EQ((HFONT)SendMessageA(h, WM_GETFONT, 0, 0), font) << i;
            // The widget really draws with it: a 12-pixel cell, normal weight,
            // upright, with the half-width katakana of the check box's text.
            QFont qf = widgetOf(h)->font();
            EXPECT_EQ(qf, fontOf(font)) << i;
            QFontMetrics fm(qf);
            EXPECT_LE(fm.height(), 12) << i;
            EXPECT_GE(fm.height(), 10) << i;
            EXPECT_EQ(qf.weight(), QFont::Normal) << i;
            EXPECT_FALSE(qf.italic() || qf.underline() || qf.strikeOut()) << i;
            EXPECT_TRUE(fm.inFontUcs4(0xFF71)) << i; // ｱ
            // The three mode buttons share one procedure, while each field and the check box have
            // their own.
            if (c.proc) {
                EXPECT_EQ((WNDPROC)GetWindowLongA(h, GWL_WNDPROC), c.proc) << i;
            }
        }
    });
}
