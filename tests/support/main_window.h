// Finding and starting the real program's main window, shared by the app tests and
// the benchmarks: the program's entry runs with its own message loop, and a script
// runs inside that loop once the main window is there and active.
#pragma once
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <functional>

#include "platform/qt/qwin.h"
#include "ui/resources/resources.h"
#include "ui/winmain.h"

// The program's main window (of the class "ZIRK"), or 0.
inline HWND findMainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        HWND h = hwndOfWidget(w);
        if (h && IsWindow(h) && std::strcmp(classNameOf(h), "ZIRK") == 0)
            return h;
    }
    return nullptr;
}

// Runs the entry and returns its result. `script` runs inside its loop with the
// main window once that is active, and the window is closed after it. When the
// window does not come, or not become active, within `waitMs`, `script` is not
// run: `failed` hears why (the entry then ends with 1, or the window closes).
inline int startMainWindow(const std::function<void(HWND)> &script,
                           const std::function<void(const char *)> &failed, int waitMs = 5000)
{
    static HINSTANCE inst = RegisterModule(&zirkRes);
    QTimer::singleShot(0, [&] {
        QElapsedTimer t;
        t.start();
        auto waitFor = [&](const std::function<bool()> &ok) {
            while (!ok() && t.elapsed() < waitMs)
                QApplication::processEvents(QEventLoop::AllEvents, 10);
            return ok();
        };
        HWND hwnd = nullptr;
        if (!waitFor([&] { return (hwnd = findMainWindow()) != nullptr; })) {
            failed("no main window");
            PostQuitMessage(1);
            return;
        }
        QWidget *f = frameOf(hwnd);
        if (!waitFor([&] { return f && f->isActiveWindow(); }))
            failed("main window not active");
        else
            script(hwnd);
        if (IsWindow(hwnd))
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
    });
    int rc = WinMain(inst, nullptr, nullptr, 0);
    UnregisterClassA("ZIRK", inst);
    return rc;
}
