// BMP writer: the back buffer as an uncompressed 24-bit bitmap, bottom row first,
// assembled in one zero-filled block and written to `file` in one write.
#pragma once
#include "platform/gdi.h"

// `bmp` is W x H pixels (the client width by the client height less 20).
// Returns 0 when the whole file was written; -1 when the picture has no pixels
// (nothing is written), the block cannot be had, or the write failed or fell short.
int bmpwrite(HANDLE file, HBITMAP bmp, int W, int H);
