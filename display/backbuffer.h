// The back buffer: a bitmap of the client size less the 20-pixel toolbar strip,
// selected into a memory context, with the blue and the black pen that draw into
// it. The window keeps one for its life; the exporter makes one per picture.
#pragma once
#include "platform/gdi.h"

struct BackBuffer {
    HDC hBuffer;
    HBITMAP hBitmap;
    HPEN hpen1; // blue: the base curve
    HPEN hpen2; // black: guide circles and envelopes
};

// The rows the buffer has for a client area `clientH` high: none at 20 or less.
int bufferRows(int clientH);
// Makes the pens, a W x rows bitmap compatible with `ref` (0: the screen) and a
// memory context holding it. False when the bitmap or the context cannot be had
// (a bitmap of no pixels is fine); what was made stays for freeBackBuffer, and a
// window may still get a bitmap when its size changes.
bool makeBackBuffer(HDC ref, int W, int clientH, BackBuffer *b);
// Releases everything and zeroes the record.
void freeBackBuffer(BackBuffer *b);
