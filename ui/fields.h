// The numeric fields R, z and e: text to validated number, number to text, and the
// commands that commit them when they lose the focus.
#pragma once
#include "platform/user.h"

// Reads at most 127 bytes of the field; mode 0 accepts 0 < v <= 10000, mode 1
// -100 <= v <= 100 with a non-zero whole part. Accepted: stored, the text kept as
// typed. Rejected: the stored value stays and the field shows it again.
void getvalue1(HWND field, int mode, double *value);
// "%d" for a whole value, else six decimals; "." whatever the locale.
void setvalue1(HWND field, double value);

// Stores the text of an R (0), z (1) or e (2) field by the field rules; z keeps
// only its whole part, shown so, and the base-curve step count follows it. Used
// by the toolbar's fields and the settings dialog's alike.
void commitValue(HWND field, int which);
// Commands 3, 4, 5 with their notification: commit R, z or e on EN_KILLFOCUS.
void fieldCommand(HWND hwnd, HWND hwnd1[10], int code, UINT notify);
// Command 10: the focused window loses the focus and gets it back.
void focusBounce();
// Commands 103, 104, 105: the toolbar field shows the stored value again.
void fieldRefresh(HWND hwnd, HWND hwnd1[10], int code);
