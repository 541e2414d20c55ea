// Resource descriptions: what a resource script would compile into, as plain tables
// that a program links in. A module is a table of named resources; its instance
// handle is what RunWinMain passes to the entry and what LoadIconA, the window
// class's menu name and DialogBoxParamA look names up in.
#pragma once
#include "wintypes.h"

#define RT_ICON_RES 3
#define RT_MENU_RES 4
#define RT_DIALOG_RES 5

// A menu, as a flat list: an item with MF_POPUP opens a pop-up whose items follow;
// MF_END marks the last item of the current level (the pop-up, or the bar).
// Flags: MF_POPUP, MF_END, MF_SEPARATOR, MF_GRAYED, MF_CHECKED. Texts are UTF-8,
// "&" marks the access letter.
typedef struct { UINT flags; UINT id; const char *text; } MenuItemRes;
typedef struct { const MenuItemRes *items; int count; } MenuRes;

// A dialog template; coordinates in dialog units. `cls` is "BUTTON", "EDIT",
// "STATIC" or "SCROLLBAR". For an SS_ICON static, `text` names the icon resource.
typedef struct {
    const char *cls;
    const char *text;
    int id;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
} DlgItemRes;
typedef struct {
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    const char *title;
    int pointSize;
    const char *face;
    const DlgItemRes *items;
    int count;
} DlgRes;

// An icon: `width` x `height` pixels, each a 4-bit index into `palette`
// (0x00RRGGBB), rows top-down, one byte per pixel; `mask`, if set, one byte per
// pixel, nonzero where the pixel is transparent.
typedef struct {
    int width, height;
    const uint32_t *palette;
    const unsigned char *pixels;
    const unsigned char *mask;
} IconRes;

typedef struct { int type; const char *name; const void *data; } ResEntry;
typedef struct { const ResEntry *entries; int count; } ResTable;
