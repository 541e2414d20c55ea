// The clipboard: one opener at a time, the picture handed over as a bitmap. The
// bitmap's pixels are copied into the toolkit's clipboard at once (on X11 other
// programs can then paste it as PNG, BMP ...), and the bitmap itself is released,
// because after a successful hand-over the caller never touches it again.
#include "platform/user.h"
#include "platform/gdi_host.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTimer>

#include <vector>

namespace {

bool g_open = false;
HWND g_opener = nullptr;
// Bitmaps already owned by the clipboard that could not be released yet
// (still selected into a context): released as soon as that is possible.
std::vector<HBITMAP> g_pending;

void releasePending()
{
    std::vector<HBITMAP> still;
    for (HBITMAP b : g_pending) {
        int w, h, stride;
        if (!DeleteObject(b) && rasterPixels(b, &w, &h, &stride))
            still.push_back(b);
    }
    g_pending.swap(still);
}

bool toImage(HBITMAP bmp, QImage *out)
{
    int w = 0, h = 0, stride = 0;
    const uint32_t *px = rasterPixels(bmp, &w, &h, &stride);
    if (!px || w <= 0 || h <= 0)
        return false;
    QImage img(w, h, QImage::Format_RGB32);
    if (img.isNull())
        return false;
    for (int y = 0; y < h; ++y) {
        const uint32_t *src = px + (size_t)y * (size_t)stride;
        QRgb *dst = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            dst[x] = 0xff000000u | (src[x] & 0x00ffffffu);
    }
    *out = img;
    return true;
}

} // namespace

BOOL OpenClipboard(HWND owner)
{
    if (g_open || (owner && !IsWindow(owner)))
        return FALSE;
    g_open = true;
    g_opener = owner;
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!g_open)
        return FALSE;
    if (QClipboard *cb = QGuiApplication::clipboard())
        cb->clear();
    releasePending();
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    if (!g_open || format != CF_BITMAP || !data)
        return nullptr;
    HBITMAP bmp = static_cast<HBITMAP>(data);
    QImage img;
    QClipboard *cb = QGuiApplication::clipboard();
    if (!cb || !toImage(bmp, &img))
        return nullptr;
    cb->setImage(img);
    // The clipboard owns the bitmap now. One still selected into a context
    // cannot go yet; it goes when the clipboard closes or the loop runs again.
    if (!DeleteObject(bmp)) {
        g_pending.push_back(bmp);
        QTimer::singleShot(0, [] { releasePending(); });
    }
    return data;
}

BOOL CloseClipboard()
{
    if (!g_open)
        return FALSE;
    g_open = false;
    g_opener = nullptr;
    releasePending();
    return TRUE;
}
