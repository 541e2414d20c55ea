// The main window's procedure. Its private objects live here and go to the
// handlers by reference.
#include "ui/winmain.h"

#include "display/painter.h"
#include "ui/commands.h"
#include "ui/toolbar.h"
#include "ui/window.h"

static MainWin w;

LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return onCreate(hwnd, (const CREATESTRUCTA *)lParam, w);
    case WM_DESTROY: return onDestroy(w);
    case WM_SIZE: return onSize(hwnd, w);
    case WM_PAINT: Dlines(hwnd, w.buf); return 0;
    case WM_TIMER: return onTimer(hwnd);
    case WM_KEYDOWN: mainKeyDown(hwnd, wParam, w.hwnd1[3]); return 0;
    case WM_COMMAND: command(hwnd, LOWORD(wParam), HIWORD(wParam), w); return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HBITMAP mainBackBuffer() { return w.buf.hBitmap; }
