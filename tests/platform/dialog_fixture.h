// Test windows and templates for the modal dialogs, the save dialog, the message
// box and the clipboard: an owner window that counts its paints and timer ticks
// and records the commands of its children.
#pragma once
#include "platform/user.h"
#include "platform/qt/qwin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace dlgtest {

struct OwnerLog {
    int timers = 0;
    int paints = 0;
    std::vector<std::pair<int, int>> commands;   // (id, notification)
};
inline OwnerLog g_owner;

inline LRESULT ownerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_TIMER:
        ++g_owner.timers;
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        ++g_owner.paints;
        EndPaint(h, &ps);
        return 0;
    }
    case WM_COMMAND:
        g_owner.commands.push_back({LOWORD(wp), HIWORD(wp)});
        return 0;
    }
    return DefWindowProcA(h, msg, wp, lp);
}

// Templates: "KEYS" for the keyboard (a radio group without a tab stop),
// "RADIOTAB" with a radio group that is a tab stop, "PLAIN" with one OK button, "UNITS" of
// 100 x 200 dialog units, "NODEF" without a default button, "EDITS" with a field.
inline const DlgItemRes kKeysItems[] = {
    {"BUTTON", "A", 10, 0x50010000, 0, 5, 5, 40, 14},          // push, tab stop
    {"EDIT", "", 11, 0x50810080, 0, 5, 25, 50, 14},            // field, tab stop
    {"BUTTON", "r1", 20, 0x50020009, 0, 5, 45, 25, 10},        // radio, starts a group
    {"BUTTON", "r2", 21, 0x50000009, 0, 35, 45, 25, 10},
    {"BUTTON", "r3", 22, 0x50000009, 0, 65, 45, 25, 10},
    {"STATIC", "s", -1, 0x50020000, 0, 5, 60, 20, 10},         // ends the group
    {"BUTTON", "B", 12, 0x50010000, 0, 5, 75, 40, 14},         // push, tab stop
    {"SCROLLBAR", "", 14, 0x50010000, 0, 50, 60, 50, 10},      // scroll bar, tab stop
    {"BUTTON", "C", 13, 0x58010000, 0, 50, 75, 40, 14},        // disabled tab stop
    {"BUTTON", "", 1, 0x50010001, 0, 0, 90, 0, 0},             // default, zero size
};
inline const DlgItemRes kRadioTabItems[] = {
    {"BUTTON", "A", 10, 0x50010000, 0, 5, 5, 40, 14},          // push, tab stop
    {"BUTTON", "r1", 20, 0x50030009, 0, 5, 25, 25, 10},        // radio, group and tab stop
    {"BUTTON", "r2", 21, 0x50000009, 0, 35, 25, 25, 10},
    {"BUTTON", "r3", 22, 0x50000009, 0, 65, 25, 25, 10},
    {"BUTTON", "B", 12, 0x50030000, 0, 5, 45, 40, 14},         // push, group and tab stop
};
inline const DlgItemRes kPlainItems[] = {
    {"BUTTON", "OK", 1, 0x50010001, 0, 50, 45, 40, 14},
    {"BUTTON", "Other", 5, 0x50010000, 0, 5, 45, 40, 14},
    {"STATIC", "テキスト", -1, 0x50000000, 0, 5, 5, 60, 10},
};
inline const DlgItemRes kUnitsItems[] = {
    {"BUTTON", "OK", 2, 0x50010000, 0, 9, 180, 40, 14},
    {"EDIT", "", 40023, 0x50810080, 0, 20, 10, 50, 14},
    {"BUTTON", "", 1, 0x50010001, 0, 0, 180, 0, 0},           // default, zero size
};
inline const DlgItemRes kNoDefItems[] = {
    {"EDIT", "", 30, 0x50810080, 0, 5, 5, 50, 14},
    {"BUTTON", "P", 31, 0x50010000, 0, 5, 25, 40, 14},
};
inline const DlgRes kKeys = {0x80C800C0, 0, 20, 20, 120, 110, "キー", 9, "MS UI Gothic", kKeysItems, 10};
inline const DlgRes kRadioTab = {0x80C800C0, 0, 20, 20, 100, 70, "ラジオ", 9, "MS UI Gothic", kRadioTabItems, 5};
inline const DlgRes kPlain = {0x80C800C0, 0, 20, 20, 150, 60, "バージョン情報", 9, "MS UI Gothic", kPlainItems, 3};
inline const DlgRes kUnits = {0x80C800C0, 0, 20, 20, 100, 200, "設定", 9, "MS UI Gothic", kUnitsItems, 3};
inline const DlgRes kNoDef = {0x80C800C0, 0, 10, 10, 80, 50, "x", 9, "MS UI Gothic", kNoDefItems, 2};
inline const uint32_t kIconPalette[16] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
inline const unsigned char kIconPixels[6 * 4] = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2,
                                                 3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0};
inline const IconRes kIcon = {6, 4, kIconPalette, kIconPixels, nullptr};
inline const DlgItemRes kIconItems[] = {
    {"STATIC", "Zirkora\nversion", -1, 0x50020000, 0, 42, 15, 95, 50},
    {"BUTTON", "OK", 1, 0x50010001, 0, 50, 45, 40, 14},
    {"STATIC", "PIC", 0, 0x50000003, 0, 10, 10, 0, 0},      // icon, its own size
};
inline const DlgRes kIconDlg = {0x80C800C0, 0, 20, 20, 150, 60, "icon", 9, "MS UI Gothic", kIconItems, 3};
inline const DlgItemRes kBadItems[] = {
    {"BUTTON", "OK", 1, 0x50010001, 0, 5, 5, 40, 14},
    {"NoSuchClass", "", 3, 0x50000000, 0, 5, 25, 40, 14},   // cannot be made
};
inline const DlgRes kBadDlg = {0x80C800C0, 0, 20, 20, 60, 50, "bad", 9, "MS UI Gothic", kBadItems, 2};
inline const ResEntry kEntries[] = {
    {RT_DIALOG_RES, "BADCTL", &kBadDlg},
    {RT_ICON_RES, "PIC", &kIcon},
    {RT_DIALOG_RES, "ICON", &kIconDlg},
    {RT_DIALOG_RES, "KEYS", &kKeys},
    {RT_DIALOG_RES, "RADIOTAB", &kRadioTab},
    {RT_DIALOG_RES, "PLAIN", &kPlain},
    {RT_DIALOG_RES, "UNITS", &kUnits},
    {RT_DIALOG_RES, "NODEF", &kNoDef},
};
inline const ResTable kTable = {kEntries, 8};

inline HINSTANCE module()
{
    static HINSTANCE inst = RegisterModule(&kTable);
    return inst;
}

// A shown top-level owner with an edit field (id 50).
inline HWND makeOwner(HWND *edit = nullptr)
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ownerProc;
        wc.hInstance = module();
        wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "DlgTestOwner";
        registered = RegisterClassA(&wc) != 0;
    }
    g_owner = OwnerLog();
    HWND h = CreateWindowExA(0, "DlgTestOwner", "owner", WS_OVERLAPPEDWINDOW, 30, 40, 400, 300, nullptr,
                             nullptr, module(), nullptr);
    HWND e = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 80, 20,
                             h, (HMENU)(intptr_t)50, module(), nullptr);
    if (edit)
        *edit = e;
    ShowWindow(h, SW_SHOW);
    UpdateWindow(h);
    if (QWidget *f = frameOf(h))
        (void)QTest::qWaitForWindowExposed(f);
    return h;
}

// Spins the event loop until `cond` holds or `ms` pass.
inline bool waitFor(const std::function<bool()> &cond, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(5);
    }
    return true;
}

// Runs `body` from inside the modal loop that `open` starts.
inline void whileModal(const std::function<void()> &body) { QTimer::singleShot(0, body); }

// The widget that keys go to: the focused window's.
inline QWidget *focusWidget()
{
    QWidget *w = widgetOf(GetFocus());
    return w ? w : QApplication::focusWidget();
}

inline void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *w = focusWidget();
    if (w)
        QTest::keyClick(w, k, mods);
}

} // namespace dlgtest
