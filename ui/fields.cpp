#include "ui/fields.h"

#include "display/animation.h"
#include "display/autoresize.h"
#include "engine/curve_state.h"
#include "ui/field_rules.h"

void getvalue1(HWND field, int mode, double *value)
{
    char buf[128];
    buf[0] = 0;
    int n = GetWindowTextA(field, buf, (int)sizeof buf);
    if (n < 0 || n >= (int)sizeof buf)
        n = n < 0 ? 0 : (int)sizeof buf - 1;
    buf[n] = 0;
    double v = atofC(buf);
    if (acceptValue(v, mode))
        *value = v;
    else
        setvalue1(field, *value);
}

void setvalue1(HWND field, double value)
{
    char buf[400];
    formatValue(value, buf, sizeof buf);
    SetWindowTextA(field, buf);
}

// Whether the entry was accepted or not: stop an animation that can no longer
// run, fit the new radii, repaint.
static void followUp(HWND hwnd)
{
    sstoper(hwnd, 9);
    AutoResize(hwnd, 40005, false);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void commitValue(HWND field, int which)
{
    if (which == 0) {
        getvalue1(field, 0, &cs.r0_d);
    } else if (which == 1) {
        // z stays a whole number, and the field shows it so even after a rejection.
        getvalue1(field, 1, &cs.z);
        setFigure(cs.r0_d, cs.e_d, (double)(int)cs.z, cs.n4, currentMode(), cs.t0);
        setvalue1(field, cs.z);
    } else {
        getvalue1(field, 0, &cs.e_d);
    }
}

void fieldCommand(HWND hwnd, HWND hwnd1[10], int code, UINT notify)
{
    if (notify != EN_KILLFOCUS)
        return;
    commitValue(hwnd1[code], code - 3);
    followUp(hwnd);
}

void focusBounce()
{
    HWND f = GetFocus();
    if (f) {
        SetFocus(nullptr);
        SetFocus(f);
    }
}

void fieldRefresh(HWND hwnd, HWND hwnd1[10], int code)
{
    if (code == 103)
        setvalue1(hwnd1[3], cs.r0_d);
    else if (code == 104)
        setvalue1(hwnd1[4], (double)(int)cs.z);
    else
        setvalue1(hwnd1[5], cs.e_d);
    InvalidateRect(hwnd, nullptr, FALSE);
}
