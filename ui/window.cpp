#include "ui/window.h"

#include "display/autoresize.h"
#include "display/painter.h"
#include "engine/curve_state.h"
#include "ui/toolbar.h"

LRESULT onCreate(HWND hwnd, const CREATESTRUCTA *create, MainWin &w)
{
    // Reset writes into the fields, so the toolbar comes first; the pens and the
    // buffer must be there before the first paint.
    w.hfont = createToolbar(hwnd, create ? create->hInstance : nullptr, w.hwnd1);
    createBackBuffer(hwnd, &w.buf);
    cs.anitest = false;
    SendMessageA(hwnd, WM_COMMAND, 40004, 0);
    // The resource has the mark off, so Reset drew at one unit per pixel; this
    // turns auto-resize on and fits the figure.
    AutoResize(hwnd, 40005, true);
    return 0;
}

LRESULT onDestroy(MainWin &w)
{
    DeleteObject(w.hfont);
    w.hfont = nullptr;
    freeBackBuffer(&w.buf);
    PostQuitMessage(0);
    return 0;
}

LRESULT onSize(HWND hwnd, MainWin &w)
{
    // The class styles repaint the whole client area after a size change.
    AutoResize(hwnd, 40005, false);
    recreateBackBuffer(hwnd, &w.buf);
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
