#include "display/backbuffer.h"

int bufferRows(int clientH) { return clientH > 20 ? clientH - 20 : 0; }

bool makeBackBuffer(HDC ref, int W, int clientH, BackBuffer *b)
{
    b->hpen1 = CreatePen(PS_SOLID, 0, RGB(0, 0, 255));
    b->hpen2 = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    b->hBitmap = CreateCompatibleBitmap(ref, W > 0 ? W : 0, bufferRows(clientH));
    b->hBuffer = CreateCompatibleDC(ref);
    if (!b->hBitmap || !b->hBuffer)
        return false;
    SelectObject(b->hBuffer, b->hBitmap);
    return true;
}

void freeBackBuffer(BackBuffer *b)
{
    // The pen last drawn with is still selected, and a selected object cannot be
    // deleted: stock objects take the places first.
    if (b->hBuffer) {
        SelectObject(b->hBuffer, GetStockObject(BLACK_PEN));
        DeleteDC(b->hBuffer);
    }
    DeleteObject(b->hpen1);
    DeleteObject(b->hpen2);
    DeleteObject(b->hBitmap);
    *b = BackBuffer{};
}
