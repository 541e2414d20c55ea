#include "ui/window.h"

#include "display/autoresize.h"
#include "display/painter.h"
#include "engine/curve_state.h"
#include "ui/toolbar.h"

LRESULT onCreate(HWND hwnd, const CREATESTRUCTA *create, HWND hwnd1[10], HFONT *hfont, HPEN *hpen1,
                 HPEN *hpen2, HDC *hBuffer, HBITMAP *hBitmap)
{
    // Reset writes into the fields, so the toolbar comes first; the pens and the
    // buffer must be there before the first paint.
    *hfont = createToolbar(hwnd, create ? create->hInstance : nullptr, hwnd1);
    createBackBuffer(hwnd, hpen1, hpen2, hBuffer, hBitmap);
    cs.anitest = false;
    SendMessageA(hwnd, WM_COMMAND, 40004, 0);
    // The resource has the mark off, so Reset drew at one unit per pixel; this
    // turns auto-resize on and fits the figure.
    AutoResize(hwnd, 40005, true);
    return 0;
}

LRESULT onDestroy(HFONT *hfont, HPEN *hpen1, HPEN *hpen2, HDC *hBuffer, HBITMAP *hBitmap)
{
    DeleteObject(*hfont);
    releaseBackBuffer(*hpen1, *hpen2, *hBuffer, *hBitmap);
    *hfont = nullptr;
    *hpen1 = *hpen2 = nullptr;
    *hBuffer = nullptr;
    *hBitmap = nullptr;
    PostQuitMessage(0);
    return 0;
}

LRESULT onSize(HWND hwnd, HDC hBuffer, HBITMAP *hBitmap)
{
    // The class styles repaint the whole client area after a size change.
    AutoResize(hwnd, 40005, false);
    recreateBackBuffer(hwnd, hBuffer, hBitmap);
    return 0;
}

LRESULT onTimer(HWND hwnd)
{
    RECT rc = {0, 0, 0, 0};
    GetClientRect(hwnd, &rc);
    rc.top += 20; // the toolbar strip stays as it is
    InvalidateRect(hwnd, &rc, FALSE);
    return 0;
}
