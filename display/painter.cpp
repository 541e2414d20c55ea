#include "display/painter.h"

#include "display/scene.h"

// A client area of 20 pixels or less (a minimised window) leaves no rows for the
// buffer; a bitmap without rows is valid and every drawing into it is clipped away.
static int bufferHeight(const RECT &rc) { return rc.bottom > 20 ? rc.bottom - 20 : 0; }
static int bufferWidth(const RECT &rc) { return rc.right > 0 ? rc.right : 0; }

void Dlines(HWND hwnd, HDC hBuffer, HPEN hpen1, HPEN hpen2)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT rc = {0, 0, 0, 0};
    GetClientRect(hwnd, &rc);
    composeScene(hBuffer, hpen1, hpen2, rc.right, rc.bottom);
    // The buffer's last rows fall below the client area anyway; copying only the
    // rows the buffer has shows the same pixels without reading past it.
    BitBlt(hdc, 0, 25, bufferWidth(rc), bufferHeight(rc), hBuffer, 0, 0, SRCCOPY);
    EndPaint(hwnd, &ps);
}

void createBackBuffer(HWND hwnd, HPEN *hpen1, HPEN *hpen2, HDC *hBuffer, HBITMAP *hBitmap)
{
    *hpen1 = CreatePen(PS_SOLID, 0, RGB(0, 0, 255));
    *hpen2 = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    HDC hdc = GetDC(hwnd);
    RECT rc = {0, 0, 0, 0};
    GetClientRect(hwnd, &rc);
    *hBitmap = CreateCompatibleBitmap(hdc, bufferWidth(rc), bufferHeight(rc));
    *hBuffer = CreateCompatibleDC(hdc);
    SelectObject(*hBuffer, *hBitmap);
    ReleaseDC(hwnd, hdc);
}

void recreateBackBuffer(HWND hwnd, HDC hBuffer, HBITMAP *hBitmap)
{
    RECT rc = {0, 0, 0, 0};
    GetClientRect(hwnd, &rc);
    // The first size message after creation, and moves that keep the size, leave
    // the buffer as it is: the next paint redraws all of it anyway, and a start-up
    // without a second full-size allocation shows its first frame sooner.
    BITMAP bm = {};
    if (*hBitmap && GetObjectA(*hBitmap, sizeof bm, &bm) &&
        bm.bmWidth == bufferWidth(rc) && bm.bmHeight == bufferHeight(rc))
        return;
    HDC hdc = GetDC(hwnd);
    HBITMAP fresh = CreateCompatibleBitmap(hdc, bufferWidth(rc), bufferHeight(rc));
    // Only the bitmap that this selection displaced is deleted: a bitmap that could
    // not be made leaves the one in use in place.
    HGDIOBJ old = SelectObject(hBuffer, fresh);
    if (old) {
        *hBitmap = fresh;
        DeleteObject(old);
    } else if (fresh) {
        DeleteObject(fresh);
    }
    ReleaseDC(hwnd, hdc);
}

void releaseBackBuffer(HPEN hpen1, HPEN hpen2, HDC hBuffer, HBITMAP hBitmap)
{
    // The blue pen is still selected after the last paint, and a selected object
    // cannot be deleted: put a stock pen in its place first.
    SelectObject(hBuffer, GetStockObject(BLACK_PEN));
    DeleteObject(hpen1);
    DeleteObject(hpen2);
    DeleteDC(hBuffer);
    DeleteObject(hBitmap);
}
