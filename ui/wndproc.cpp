// The main window's procedure. Its drawing objects and the toolbar's controls live
// here, private to the window, and go to the handlers as arguments.
#include "ui/winmain.h"

#include "display/painter.h"
#include "ui/commands.h"
#include "ui/toolbar.h"
#include "ui/window.h"

static HWND hwnd1[10];
static HFONT hfont;
static HPEN hpen1, hpen2;
static HDC hBuffer;
static HBITMAP hBitmap;

LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return onCreate(hwnd, (const CREATESTRUCTA *)lParam, hwnd1, &hfont, &hpen1, &hpen2, &hBuffer, &hBitmap);
    case WM_DESTROY: return onDestroy(&hfont, &hpen1, &hpen2, &hBuffer, &hBitmap);
    case WM_SIZE: return onSize(hwnd, hBuffer, &hBitmap);
    case WM_PAINT: Dlines(hwnd, hBuffer, hpen1, hpen2); return 0;
    case WM_TIMER: return onTimer(hwnd);
    case WM_KEYDOWN: mainKeyDown(hwnd, wParam, hwnd1[3]); return 0;
    case WM_COMMAND: command(hwnd, LOWORD(wParam), HIWORD(wParam), hwnd1); return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HBITMAP mainBackBuffer() { return hBitmap; }
