// The raster's object table, shared by the files of the raster. Every GDI handle is
// an index into one table plus the slot's generation, so a zero, a made-up or a
// deleted handle is recognised by a cheap comparison and gives a neutral failure.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gdi.h"

enum RasterKind : uint8_t { RK_FREE = 0, RK_BITMAP, RK_PEN, RK_BRUSH, RK_DC, RK_FOREIGN };

struct RasterObj {
    uint32_t gen = 1;
    RasterKind kind = RK_FREE;
    bool stock = false;       // never deleted
    bool placeholder = false; // a memory context's own 1 x 1 bitmap, freed with the context
    int sel = 0;              // how many contexts have it selected
    int nextFree = -1;

    // bitmap: 0x00RRGGBB, rows top-down, stride = w
    int w = 0, h = 0;
    std::vector<uint32_t> px;

    // pen and brush: colour as a pixel value (0x00RRGGBB)
    int style = PS_SOLID;
    uint32_t color = 0;
    bool hollow = false; // null brush or null pen: draws nothing

    // context
    uintptr_t bmp = 0, pen = 0, brush = 0, font = 0;
    uintptr_t own = 0;       // the placeholder bitmap this context owns (0 for a surface)
    uintptr_t uncounted = 0; // a host's surface bitmap, selected without holding it
    int64_t curX = 0, curY = 0;

    // foreign (host) object
    void *obj = nullptr;
    int objType = 0;
    void (*destroy)(void *) = nullptr;
};

// The object behind a handle when it is live and of the kind asked; otherwise null.
// Valid until the next object is created (the table may grow).
RasterObj *rasterGet(uintptr_t h, RasterKind kind);
inline RasterObj *rasterGet(const void *h, RasterKind kind) { return rasterGet((uintptr_t)h, kind); }

// COLORREF (0x00BBGGRR) to a pixel (0x00RRGGBB) and back.
inline uint32_t rasterPixelOf(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
inline COLORREF rasterColorOf(uint32_t p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }

// The bitmap a context draws into, or null (bad context, bitmap gone).
RasterObj *rasterTarget(HDC hdc);
