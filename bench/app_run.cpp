#include "bench/app_run.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <cstring>

#include "platform/qt/qwin.h"
#include "ui/resources/resources.h"
#include "ui/winmain.h"

HWND findMainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        HWND h = hwndOfWidget(w);
        if (h && IsWindow(h) && std::strcmp(classNameOf(h), "ZIRK") == 0)
            return h;
    }
    return nullptr;
}

int runProgram(const std::function<void(HWND)> &script)
{
    static HINSTANCE inst = RegisterModule(&zirkRes);
    QTimer::singleShot(0, [&] {
        HWND hwnd = nullptr;
        QElapsedTimer t;
        t.start();
        while (!(hwnd = findMainWindow()) && t.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!hwnd) {
            PostQuitMessage(1);
            return;
        }
        QWidget *f = frameOf(hwnd);
        while (f && !f->isActiveWindow() && t.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        script(hwnd);
        if (IsWindow(hwnd))
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
    });
    int rc = WinMain(inst, nullptr, nullptr, 0);
    UnregisterClassA("ZIRK", inst);
    return rc;
}
