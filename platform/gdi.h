// Graphics operations on the program's own raster (no toolkit): memory contexts,
// bitmaps, pens, brushes, lines, ellipses, block copies and reading pixels as a DIB.
// Every handle is checked: 0 or a deleted handle makes the call fail, never crash.
// Every drawing call is clipped to the bitmap selected into the context.
#pragma once
#include "wintypes.h"

// Stock objects
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8

#define PS_SOLID 0
#define PS_NULL 5

#define SRCCOPY 0x00CC0020

#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_MEMDC 10

#define BI_RGB 0
#define DIB_RGB_COLORS 0

#define CLR_INVALID 0xFFFFFFFF

#pragma pack(push, 2)
typedef struct tagBITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
} BITMAPFILEHEADER;
#pragma pack(pop)

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER;

typedef struct tagRGBQUAD { BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved; } RGBQUAD;

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO;

typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP;

// A memory context compatible with hdc (0: with the display). It starts with a
// 1 x 1 placeholder bitmap, the black pen and the white brush selected.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
// Always a colour bitmap (the display's format: 8 bits per channel), filled black.
// A width or height of 0 gives a valid bitmap without pixels; negative sizes fail.
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HGDIOBJ GetStockObject(int which);
// Returns the object of the same kind that it displaced, or 0 on failure.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
// Stock objects and objects still selected into a context are not deleted (FALSE).
BOOL DeleteObject(HGDIOBJ obj);
int GetObjectA(HGDIOBJ obj, int size, LPVOID out);

// Fills left <= x < right, top <= y < bottom.
int FillRect(HDC hdc, const RECT *rc, HBRUSH brush);
// Outline with the pen, inside filled with the brush; covers r - l by b - t pixels.
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL MoveToEx(HDC hdc, int x, int y, POINT *old);
// Draws from the current position up to, but not including, (x, y).
BOOL LineTo(HDC hdc, int x, int y);
BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop);
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
// Reads rows of bmp (which may be selected into hdc) as a bottom-up DIB in the
// format of bmi->bmiHeader (24 bits per pixel, BI_RGB). Returns the rows copied.
// With bits = 0 it only fills in the header (size and image size).
int GetDIBits(HDC hdc, HBITMAP bmp, UINT start, UINT lines, LPVOID bits, BITMAPINFO *bmi, UINT usage);
