#include "display/painter.h"

#include "display/scene.h"

static int bufferWidth(const RECT &rc) { return rc.right > 0 ? rc.right : 0; }

void Dlines(HWND hwnd, const BackBuffer &b)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT rc = {0, 0, 0, 0};
    GetClientRect(hwnd, &rc);
    composeScene(b.hBuffer, b.hpen1, b.hpen2, rc.right, rc.bottom);
    // The buffer's last rows fall below the client area anyway; copying only the
    // rows the buffer has shows the same pixels without reading past it.
    BitBlt(hdc, 0, 25, bufferWidth(rc), bufferRows(rc.bottom), b.hBuffer, 0, 0, SRCCOPY);
    EndPaint(hwnd, &ps);
}

void createBackBuffer(HWND hwnd, BackBuffer *b)
{
    HDC hdc = GetDC(hwnd);
    RECT rc = {0, 0, 0, 0};
    GetClientRect(hwnd, &rc);
    makeBackBuffer(hdc, bufferWidth(rc), rc.bottom, b);
    ReleaseDC(hwnd, hdc);
}

void recreateBackBuffer(HWND hwnd, BackBuffer *b)
{
    RECT rc = {0, 0, 0, 0};
    GetClientRect(hwnd, &rc);
    // The first size message after creation, and moves that keep the size, leave
    // the buffer as it is: the next paint redraws all of it anyway, and a start-up
    // without a second full-size allocation shows its first frame sooner.
    BITMAP bm = {};
    if (b->hBitmap && GetObjectA(b->hBitmap, sizeof bm, &bm) &&
        bm.bmWidth == bufferWidth(rc) && bm.bmHeight == bufferRows(rc.bottom))
        return;
    HDC hdc = GetDC(hwnd);
    HBITMAP fresh = CreateCompatibleBitmap(hdc, bufferWidth(rc), bufferRows(rc.bottom));
    // Only the bitmap that this selection displaced is deleted: a bitmap that could
    // not be made leaves the one in use in place.
    HGDIOBJ old = SelectObject(b->hBuffer, fresh);
    if (old) {
        b->hBitmap = fresh;
        DeleteObject(old);
    } else if (fresh) {
        DeleteObject(fresh);
    }
    ReleaseDC(hwnd, hdc);
}
