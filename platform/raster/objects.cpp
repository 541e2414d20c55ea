// The object table and the calls that create, select and delete objects.
#include <cstring>
#include <new>

#include "platform/gdi_host.h"
#include "platform/raster/objects.h"

namespace {

// Handles carry a tag in the top byte so that they never look like a file handle,
// a null pointer or INVALID_HANDLE_VALUE; then 24 bits of generation and the
// slot index + 1.
constexpr uintptr_t kTag = (uintptr_t)0x47 << 56;
constexpr uintptr_t kGenMask = 0xFFFFFF;

namespace {
// Free slots form a chain from freeHead through nextFree, ended by -1. The vector never shrinks,
// so a live object keeps its index although its address may change. liveBitmaps leaves out the
// contexts' placeholders.
struct Table {
    std::vector<RasterObj> slots;
    int freeHead = -1;
    int liveBitmaps = 0;
    uintptr_t stockH[NULL_PEN + 1] = {};
    Table();
};
} // namespace

// Slot 0 with generation 1 gives 0x4700000100000001. Adding 1 to the index keeps the low half
// nonzero, so anyLive can reject a zero there.
uintptr_t handleOf(int idx, uint32_t gen)
{
    return kTag | ((uintptr_t)(gen & kGenMask) << 32) | (uintptr_t)(uint32_t)(idx + 1);
}

// Reuses the most recently freed slot before growing the table. Growing may move the objects, so
// pointers obtained earlier must be looked up again after this call.
uintptr_t allocSlot(Table &t, RasterKind kind)
{
    int idx;
    if (t.freeHead >= 0) {
        idx = t.freeHead;
        t.freeHead = t.slots[idx].nextFree;
    } else {
        idx = (int)t.slots.size();
        t.slots.emplace_back();
    }
    RasterObj &o = t.slots[idx];
    uint32_t gen = o.gen;
    o = RasterObj();
    o.gen = gen;
    o.kind = kind;
    if (kind == RK_BITMAP)
        t.liveBitmaps++;
    return handleOf(idx, gen);
}

// Built on first use, stock objects included. The constructor must not come back here, directly or
// through anyLive, because the static is still being initialised then.
Table &table()
{
    static Table t;
    return t;
}

Table::Table()
{
    struct { int which; RasterKind kind; COLORREF c; bool hollow; } stock[] = {
        {WHITE_BRUSH, RK_BRUSH, RGB(255, 255, 255), false},
        {LTGRAY_BRUSH, RK_BRUSH, RGB(192, 192, 192), false},
        {GRAY_BRUSH, RK_BRUSH, RGB(128, 128, 128), false},
        {DKGRAY_BRUSH, RK_BRUSH, RGB(64, 64, 64), false},
        {BLACK_BRUSH, RK_BRUSH, RGB(0, 0, 0), false},
        {NULL_BRUSH, RK_BRUSH, 0, true},
        {WHITE_PEN, RK_PEN, RGB(255, 255, 255), false},
        {BLACK_PEN, RK_PEN, RGB(0, 0, 0), false},
        {NULL_PEN, RK_PEN, 0, true},
    };
    for (auto &s : stock) {
        uintptr_t h = allocSlot(*this, s.kind);
        // No slot has been freed yet, so allocSlot appended and the new object is the last one.
        RasterObj &o = slots.back();
        o.stock = true;
        o.color = rasterPixelOf(s.c);
        o.hollow = s.hollow;
        o.style = s.hollow ? PS_NULL : PS_SOLID;
        stockH[s.which] = h;
    }
}

// The caller must know that the handle is live, as nothing is checked here. Moving the generation
// on makes copies of the handle stale; after 0xFFFFFF it goes to 1, skipping 0.
void freeSlot(Table &t, uintptr_t h)
{
    int idx = (int)(uint32_t)(h & 0xFFFFFFFF) - 1;
    RasterObj &o = t.slots[idx];
    if (o.kind == RK_BITMAP)
        t.liveBitmaps--;
    uint32_t gen = (o.gen + 1) & kGenMask;
    o = RasterObj();
    o.gen = gen ? gen : 1;
    o.nextFree = t.freeHead;
    t.freeHead = idx;
}

RasterObj *anyLive(uintptr_t h)
{
    if ((h & ~(((uintptr_t)1 << 56) - 1)) != kTag)
        return nullptr;
    Table &t = table();
    uint32_t idx1 = (uint32_t)(h & 0xFFFFFFFF);
    if (idx1 == 0 || idx1 > t.slots.size())
        return nullptr;
    RasterObj &o = t.slots[idx1 - 1];
    // A free slot already carries the generation its next handle will have, so the generation test
    // alone would let such a handle through; the kind test stops it.
    if (o.kind == RK_FREE || o.gen != ((h >> 32) & kGenMask))
        return nullptr;
    return &o;
}

// Does nothing for a zero or dead handle, or for a count already at 0. The last case is normal:
// contexts start with a stock pen and brush they did not count.
void release(uintptr_t h)
{
    if (RasterObj *o = anyLive(h))
        if (o->sel > 0)
            o->sel--;
}

// Largest bitmap accepted: sides and pixel count stay far below what the pixel
// store, size_t and the DIB arithmetic (3 bytes a pixel, rows padded) can hold.
constexpr int kMaxSide = 1 << 16;
// 65536 x 65536 passes the side limit but not this one; 16384 x 16384 is exactly 2^28 and still
// passes.
constexpr size_t kMaxPixels = (size_t)1 << 28;

// Signs are tested first, so a negative side never reaches the cast to size_t. A zero side is
// accepted and gives a bitmap without pixels.
bool sizeOk(int cx, int cy)
{
    return cx >= 0 && cy >= 0 && cx <= kMaxSide && cy <= kMaxSide && (size_t)cx * (size_t)cy <= kMaxPixels;
}

uintptr_t newBitmap(int cx, int cy, uint32_t fill)
{
    // The pixels are allocated before a slot is taken, so running out of memory for them leaves
    // the table and the bitmap count untouched.
    std::vector<uint32_t> px;
    try {
        px.assign((size_t)cx * (size_t)cy, fill);
    } catch (const std::bad_alloc &) {
        return 0;
    }
    uintptr_t h = allocSlot(table(), RK_BITMAP);
    RasterObj *o = anyLive(h);
    o->w = cx;
    o->h = cy;
    o->px.swap(px);
    return h;
}

} // namespace

RasterObj *rasterGet(uintptr_t h, RasterKind kind)
{
    RasterObj *o = anyLive(h);
    return o && o->kind == kind ? o : nullptr;
}

// The context stores a handle, not a pointer, so a surface bitmap deleted in the meantime is
// noticed here and gives null.
RasterObj *rasterTarget(HDC hdc)
{
    RasterObj *dc = rasterGet(hdc, RK_DC);
    return dc ? rasterGet(dc->bmp, RK_BITMAP) : nullptr;
}

HDC CreateCompatibleDC(HDC hdc)
{
    uintptr_t ph = newBitmap(1, 1, 0);
    if (!ph)
        return nullptr;
    rasterGet(ph, RK_BITMAP)->placeholder = true;
    table().liveBitmaps--; // the placeholder belongs to the context, not to the program
    uintptr_t h = allocSlot(table(), RK_DC);
    Table &t = table();
    RasterObj *dc = anyLive(h);
    dc->own = ph;
    dc->bmp = ph;
    dc->pen = t.stockH[BLACK_PEN];
    dc->brush = t.stockH[WHITE_BRUSH];
    rasterGet(ph, RK_BITMAP)->sel++;
    return (HDC)h;
}

// The target's sel is left alone, and uncounted records that, so that SelectObject and DeleteDC do
// not release a hold that was never taken.
HDC rasterSurfaceDC(HBITMAP target)
{
    if (!rasterGet(target, RK_BITMAP))
        return nullptr;
    uintptr_t h = allocSlot(table(), RK_DC);
    Table &t = table();
    RasterObj *dc = anyLive(h);
    dc->bmp = (uintptr_t)target;
    dc->uncounted = (uintptr_t)target;
    dc->pen = t.stockH[BLACK_PEN];
    dc->brush = t.stockH[WHITE_BRUSH];
    return (HDC)h;
}

BOOL DeleteDC(HDC hdc)
{
    RasterObj *dc = rasterGet(hdc, RK_DC);
    if (!dc)
        return FALSE;
    uintptr_t bmp = dc->bmp, pen = dc->pen, brush = dc->brush, font = dc->font, own = dc->own;
    if (bmp != dc->uncounted)
        release(bmp);
    release(pen);
    release(brush);
    release(font);
    Table &t = table();
    freeSlot(t, (uintptr_t)hdc);
    if (own && anyLive(own)) {
        t.liveBitmaps++; // freeSlot counts it down again
        freeSlot(t, own);
    }
    return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy)
{
    if (!sizeOk(cx, cy))
        return nullptr;
    return (HBITMAP)newBitmap(cx, cy, 0);
}

// The handle stays the same, so contexts that have the bitmap selected draw into the new pixels,
// while pointers from rasterPixels become invalid. When the new store can't be allocated, the old
// picture stays. Going from 4 x 3 to 6 x 2 keeps 4 columns of 2 rows and fills the 2 new columns.
BOOL rasterResizeBitmap(HBITMAP bmp, int cx, int cy, COLORREF fill)
{
    RasterObj *o = rasterGet(bmp, RK_BITMAP);
    if (!o || !sizeOk(cx, cy))
        return FALSE;
    std::vector<uint32_t> px;
    try {
        px.assign((size_t)cx * (size_t)cy, rasterPixelOf(fill));
    } catch (const std::bad_alloc &) {
        return FALSE;
    }
    int cw = cx < o->w ? cx : o->w, ch = cy < o->h ? cy : o->h;
    for (int y = 0; y < ch; y++)
        std::memcpy(&px[(size_t)y * cx], &o->px[(size_t)y * o->w], (size_t)cw * 4);
    o->px.swap(px);
    o->w = cx;
    o->h = cy;
    return TRUE;
}

uint32_t *rasterPixels(HBITMAP bmp, int *width, int *height, int *stride)
{
    static uint32_t none; // a bitmap without pixels still gets a valid pointer
    RasterObj *o = rasterGet(bmp, RK_BITMAP);
    if (width)
        *width = o ? o->w : 0;
    if (height)
        *height = o ? o->h : 0;
    if (stride)
        *stride = o ? o->w : 0;
    if (!o)
        return nullptr;
    return o->px.empty() ? &none : o->px.data();
}

int rasterLiveBitmaps() { return table().liveBitmaps; }

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style != PS_SOLID && style != PS_NULL)
        style = PS_SOLID; // dashed styles are drawn solid
    // Every pen is drawn one pixel wide whatever its width; the program only uses
    // width 0, which is one pixel.
    uintptr_t h = allocSlot(table(), RK_PEN);
    RasterObj *o = anyLive(h);
    o->style = style;
    o->hollow = style == PS_NULL;
    o->color = rasterPixelOf(color & 0xFFFFFF);
    return (HPEN)h;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    uintptr_t h = allocSlot(table(), RK_BRUSH);
    anyLive(h)->color = rasterPixelOf(color & 0xFFFFFF);
    return (HBRUSH)h;
}

HGDIOBJ GetStockObject(int which)
{
    if (which < 0 || which > NULL_PEN)
        return nullptr;
    return (HGDIOBJ)table().stockH[which];
}

BOOL rasterBrushColor(HBRUSH brush, COLORREF *out)
{
    RasterObj *o = rasterGet(brush, RK_BRUSH);
    if (!o || o->hollow)
        return FALSE;
    if (out)
        *out = rasterColorOf(o->color);
    return TRUE;
}

// DeleteObject later passes obj to destroy, if one was given. A null obj is refused and takes no
// slot.
HGDIOBJ rasterRegisterForeign(void *obj, int objType, void (*destroy)(void *))
{
    if (!obj)
        return nullptr;
    uintptr_t h = allocSlot(table(), RK_FOREIGN);
    RasterObj *o = anyLive(h);
    o->obj = obj;
    o->objType = objType;
    o->destroy = destroy;
    return (HGDIOBJ)h;
}

void *rasterForeign(HGDIOBJ h, int objType)
{
    RasterObj *o = rasterGet(h, RK_FOREIGN);
    return o && o->objType == objType ? o->obj : nullptr;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj)
{
    RasterObj *dc = rasterGet(hdc, RK_DC);
    RasterObj *o = anyLive((uintptr_t)obj);
    if (!dc || !o)
        return nullptr;
    uintptr_t h = (uintptr_t)obj, *slot;
    switch (o->kind) {
    case RK_BITMAP: slot = &dc->bmp; break;
    case RK_PEN: slot = &dc->pen; break;
    case RK_BRUSH: slot = &dc->brush; break;
    case RK_FOREIGN:
        if (o->objType != OBJ_FONT)
            return nullptr;
        slot = &dc->font;
        break;
    default: return nullptr;
    }
    uintptr_t old = *slot;
    // Reselecting a bitmap the context already holds must end here: its own count would make the
    // one-context test below refuse it.
    if (old == h)
        return (HGDIOBJ)old;
    if (o->kind == RK_BITMAP) {
        // A bitmap can be selected into one context at a time, and a context's
        // placeholder only into its own.
        if (o->sel > 0 || (o->placeholder && h != dc->own))
            return nullptr;
    }
    o->sel++;
    // The surface bitmap was never counted, so there is nothing to release. From here on the
    // context counts its bitmaps as usual, even if the surface is selected back.
    if (old == dc->uncounted && o->kind == RK_BITMAP)
        dc->uncounted = 0;
    else
        release(old);
    *slot = h;
    return (HGDIOBJ)old;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    RasterObj *dc = rasterGet(hdc, RK_DC);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN: return (HGDIOBJ)dc->pen;
    case OBJ_BRUSH: return (HGDIOBJ)dc->brush;
    case OBJ_BITMAP: return (HGDIOBJ)dc->bmp;
    case OBJ_FONT: return (HGDIOBJ)dc->font;
    default: return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ obj)
{
    RasterObj *o = anyLive((uintptr_t)obj);
    // A context has to go through DeleteDC, which also releases what it has selected and frees its
    // placeholder.
    if (!o || o->stock || o->placeholder || o->sel > 0 || o->kind == RK_DC)
        return FALSE;
    void *fo = o->obj;
    void (*destroy)(void *) = o->kind == RK_FOREIGN ? o->destroy : nullptr;
    // obj and destroy are read beforehand because freeSlot wipes them. The callback runs last,
    // when the handle is already dead and the slot is back on the free list.
    freeSlot(table(), (uintptr_t)obj);
    if (destroy)
        destroy(fo);
    return TRUE;
}

// Answers for bitmaps only. A null out asks for the size needed; a size below that of BITMAP
// returns 0 and writes nothing. A bitmap 5 pixels wide reports rows of 20 bytes.
int GetObjectA(HGDIOBJ obj, int size, LPVOID out)
{
    RasterObj *o = rasterGet(obj, RK_BITMAP);
    if (!o)
        return 0;
    if (!out)
        return (int)sizeof(BITMAP);
    if (size < (int)sizeof(BITMAP))
        return 0;
    BITMAP b = {};
    b.bmWidth = o->w;
    b.bmHeight = o->h;
    b.bmWidthBytes = o->w * 4;
    b.bmPlanes = 1;
    b.bmBitsPixel = 32;
    std::memcpy(out, &b, sizeof b);
    return (int)sizeof(BITMAP);
}
