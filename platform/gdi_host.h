// What a host (the user-interface layer, tests) needs from the raster beyond the
// platform's own calls: direct pixel access and objects owned by the host.
#pragma once
#include "gdi.h"

// Pixels are 0x00RRGGBB, rows top-down, `stride` uint32 per row. 0 for a bad handle.
uint32_t *rasterPixels(HBITMAP bmp, int *width, int *height, int *stride);
// A context that draws straight into `target` (a window's backing store); deleting
// it with DeleteDC leaves the bitmap alone.
HDC rasterSurfaceDC(HBITMAP target);
// Resizes a bitmap in place (a window's backing store follows its client area),
// filling new pixels with `fill`. FALSE for a bad handle or a negative size.
BOOL rasterResizeBitmap(HBITMAP bmp, int cx, int cy, COLORREF fill);
// Registers an object of the host (a font) as a GDI handle: DeleteObject calls
// `destroy(obj)`. rasterForeign returns the object, or 0 when the handle is not one.
HGDIOBJ rasterRegisterForeign(void *obj, int objType, void (*destroy)(void *));
void *rasterForeign(HGDIOBJ h, int objType);
// The colour of a brush (for erasing a window's background); FALSE for the null brush.
BOOL rasterBrushColor(HBRUSH brush, COLORREF *out);
// Number of live bitmaps (tests check that none leak).
int rasterLiveBitmaps();
