// Test windows for the windowing layer: a class whose procedure records every
// message and lets a test take over single messages, plus a small module with a
// menu and two icons.
#pragma once
#include "platform/user.h"
#include "platform/gdi_host.h"
#include "platform/qt/qwin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wintest {

struct Msg {
    HWND h;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};
inline std::vector<Msg> g_log;
// Returns true when it handled the message (the result in *r).
inline std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT *)> g_hook;

inline LRESULT testProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    g_log.push_back({h, msg, wp, lp});
    LRESULT r = 0;
    if (g_hook && g_hook(h, msg, wp, lp, &r))
        return r;
    return DefWindowProcA(h, msg, wp, lp);
}

// Subclasses a control so that its messages are recorded (and hooked) too; every
// message then goes on to the procedure it had.
inline std::map<HWND, WNDPROC> g_oldProcs;
inline LRESULT recordProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    g_log.push_back({h, msg, wp, lp});
    LRESULT r = 0;
    if (g_hook && g_hook(h, msg, wp, lp, &r))
        return r;
    return CallWindowProcA(g_oldProcs[h], h, msg, wp, lp);
}
inline HWND record(HWND ctl)
{
    g_oldProcs[ctl] = (WNDPROC)SetWindowLongA(ctl, GWL_WNDPROC, (LONG_PTR)recordProc);
    return ctl;
}

inline int count(UINT msg, HWND h = nullptr)
{
    int n = 0;
    for (auto &m : g_log)
        if (m.msg == msg && (!h || m.h == h))
            n++;
    return n;
}

// Commands that reached a window, as (id, notification code, control).
struct Cmd {
    int id, code;
    HWND ctl;
};
inline std::vector<Cmd> commands(HWND h)
{
    std::vector<Cmd> v;
    for (auto &m : g_log)
        if (m.msg == WM_COMMAND && m.h == h)
            v.push_back({LOWORD(m.wp), HIWORD(m.wp), (HWND)m.lp});
    return v;
}

// 16-colour icons: 32 x 32 for the window class, 24 x 16 for an SS_ICON static.
inline const uint32_t kPalette[16] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF,
                                      0x808080, 0x800000, 0x008000, 0x000080, 0x808000, 0x008080, 0x800080, 0xC0C0C0};
inline unsigned char kBigPixels[32 * 32];
inline unsigned char kSmallPixels[24 * 16];
inline const IconRes kBigIcon = {32, 32, kPalette, kBigPixels, nullptr};
inline const IconRes kSmallIcon = {24, 16, kPalette, kSmallPixels, nullptr};

inline const MenuItemRes kMenuItems[] = {
    {MF_POPUP, 0, "&File"},
    {0, 100, "&Open"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_GRAYED, 101, "&Grey"},
    {MF_CHECKED | MF_END, 102, "&Checked"},
    {MF_POPUP | MF_END, 0, "&View"},
    {MF_END, 200, "&Zoom"},
};
inline const MenuRes kMenu = {kMenuItems, 7};
inline const ResEntry kEntries[] = {
    {RT_ICON_RES, "BIG", &kBigIcon},
    {RT_ICON_RES, "SMALL", &kSmallIcon},
    {RT_MENU_RES, "TMENU", &kMenu},
};
inline const ResTable kModule = {kEntries, 3};

inline HINSTANCE module()
{
    for (int i = 0; i < 32 * 32; i++)
        kBigPixels[i] = (unsigned char)(i % 16);
    for (int i = 0; i < 24 * 16; i++)
        kSmallPixels[i] = 3;
    return RegisterModule(&kModule);
}

// Lets Qt deliver what is pending (paints, timers, deferred deletions).
inline void pump(int ms = 0)
{
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (t.elapsed() < ms);
}

inline bool waitFor(const std::function<bool()> &cond, int ms = 2000)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class WinTest : public ::testing::Test {
protected:
    HINSTANCE inst = nullptr;
    std::vector<HWND> made;

    void SetUp() override
    {
        inst = module();
        g_log.clear();
        g_hook = nullptr;
        registerClass("TESTWIN", CS_HREDRAW | CS_VREDRAW, nullptr);
        registerClass("TESTMENU", CS_HREDRAW | CS_VREDRAW, "TMENU");
    }
    void TearDown() override
    {
        g_hook = nullptr;
        for (HWND h : made)
            if (IsWindow(h))
                DestroyWindow(h);
        pump();
        UnregisterClassA("TESTWIN", inst);
        UnregisterClassA("TESTMENU", inst);
        g_log.clear();
    }
    void registerClass(const char *name, UINT style, const char *menu)
    {
        WNDCLASSA wc{};
        wc.style = style;
        wc.lpfnWndProc = testProc;
        wc.hInstance = inst;
        wc.hIcon = LoadIconA(inst, "BIG");
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
        wc.lpszMenuName = menu;
        wc.lpszClassName = name;
        RegisterClassA(&wc);
    }
    HWND top(DWORD style = WS_OVERLAPPEDWINDOW, int w = 300, int h = 200, const char *cls = "TESTWIN")
    {
        HWND hw = CreateWindowExA(0, cls, "テスト", style, 10, 10, w, h, nullptr, nullptr, inst, nullptr);
        made.push_back(hw);
        return hw;
    }
    HWND child(HWND parent, const char *cls, const char *text, DWORD style, int id, int x = 0, int y = 0,
               int w = 60, int h = 20, DWORD ex = 0)
    {
        return CreateWindowExA(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                               (HMENU)(intptr_t)id, inst, nullptr);
    }
    // Shows the window and waits until Qt has activated it.
    void showActive(HWND h)
    {
        ShowWindow(h, SW_SHOW);
        QWidget *f = frameOf(h);
        ASSERT_TRUE(f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        pump();
    }
};

} // namespace wintest
