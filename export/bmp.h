// BMP writer: the back buffer as an uncompressed 24-bit bitmap, bottom row first,
// assembled in one zero-filled block and written to hFile (or a sink) in one write.
#pragma once
#include "base/sink.h"
#include "platform/gdi.h"

// The picture is the bitmap's, at its own size (the client width by the client
// height less 20, as the window keeps it). The window and the name are not needed:
// hFile is open, and the pixels have the bitmap's own colours. Returns 0 when the
// whole file was written; -1 when the bitmap has no pixels (nothing is written),
// the block cannot be had, or the write failed or fell short.
int saveBMP(HWND window, const char *fileName, HBITMAP bitmap, HDC memoryContext);
// The same file to out.
int writeBmp(const Sink &out, HBITMAP bitmap);
