#include "ui/settings.h"

#include "display/animation.h"
#include "display/animation_rules.h"
#include "display/autoresize.h"
#include "engine/curve_state.h"
#include "ui/fields.h"
#include "ui/scrollbars.h"

void settingsDialog(HWND hwnd)
{
    SendMessageA(hwnd, WM_COMMAND, 10, 0);
    DialogBoxParamA((HINSTANCE)GetWindowLongA(hwnd, GWL_HINSTANCE), "ZIRKD", hwnd, DialogProc, 0);
}

static void send(HWND hwnd, int cmd) { SendMessageA(hwnd, WM_COMMAND, (WPARAM)cmd, 0); }
static void repaint(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// Fills every control from the state; runs again after the all-reset.
static INT_PTR initSettings(HWND hDlg)
{
    HWND hwnd = GetParent(hDlg);
    CheckDlgButton(hDlg, 40012, cs.anitest ? BST_CHECKED : BST_UNCHECKED);
    setSB(GetDlgItem(hDlg, 40014), 1, 99, 10, cs.t2);
    setSB(GetDlgItem(hDlg, 40010), 1, 109, 10, cs.n4);
    setvalue1(GetDlgItem(hDlg, 40015), cs.t2);
    setvalue1(GetDlgItem(hDlg, 40013), cs.n4);
    SetDlgItemTextA(hDlg, 40016, "<<戻る");
    SetDlgItemTextA(hDlg, 40017, "進む>>");
    CheckRadioButton(hDlg, 40018, 40020, 40018 + currentMode());
    GetResize(hwnd, GetDlgItem(hDlg, 40022), 40005, true);
    setvalue1(GetDlgItem(hDlg, 40023), cs.r0_d);
    setvalue1(GetDlgItem(hDlg, 40024), (double)(int)cs.z);
    setvalue1(GetDlgItem(hDlg, 40025), cs.e_d);
    return TRUE; // the focus goes to the first tab stop, "OK"
}

// The dialog's box decides; the toolbar's box, the timer and Save As follow.
static void animationBox(HWND hDlg, HWND hwnd)
{
    animationFromBox(GetDlgItem(hDlg, 40012));
    send(hwnd, 109);
    anionof(hwnd, 40001);
}

// A step of the angle by hand; the running animation turns it by itself.
static void step(HWND hwnd, void (*rot)())
{
    if (cs.anitest)
        return;
    rot();
    repaint(hwnd);
}

// With z = 1 the outer side cannot turn: the main window stops the animation,
// and the dialog's own box clears first.
static void mode(HWND hDlg, HWND hwnd, int code)
{
    if (cs.anitest && cs.z == 1 && code != 40018)
        CheckDlgButton(hDlg, 40012, BST_UNCHECKED);
    send(hwnd, code - 40012);
}

static void allReset(HWND hDlg, HWND hwnd)
{
    send(hwnd, 40004);
    SendMessageA(hDlg, WM_INITDIALOG, 0, 0);
}

static void autoResizeBox(HWND hDlg, HWND hwnd)
{
    GetResize(hwnd, GetDlgItem(hDlg, 40022), 40005, false);
    AutoResize(hwnd, 40005, false);
    repaint(hwnd);
}

// R, z or e left its field: store it, stop an animation that can no longer run,
// fit the figure, and the toolbar shows the value too (103, 104, 105).
static INT_PTR field(HWND hDlg, HWND hwnd, int code, UINT notify)
{
    if (notify != EN_KILLFOCUS)
        return FALSE;
    commitValue(GetDlgItem(hDlg, code), code - 40023);
    sstoper(hDlg, 40012);
    AutoResize(hwnd, 40005, false);
    send(hwnd, code - 40023 + 103);
    return TRUE;
}

static INT_PTR dlgCommand(HWND hDlg, int code, UINT notify)
{
    HWND hwnd = GetParent(hDlg);
    switch (code) {
    case 1: focusBounce(); break; // Enter: the field being edited commits, the dialog stays
    case 2: EndDialog(hDlg, 2); break;
    case 40012: animationBox(hDlg, hwnd); break;
    case 40016: step(hwnd, rotback); break;
    case 40017: step(hwnd, rotfwd); break;
    case 40018: case 40019: case 40020: mode(hDlg, hwnd, code); break;
    case 40021: allReset(hDlg, hwnd); break;
    case 40022: autoResizeBox(hDlg, hwnd); break;
    case 40023: case 40024: case 40025: return field(hDlg, hwnd, code, notify);
    case 40026: rotzero(); repaint(hwnd); break;
    case 40027: send(hwnd, 40003); break;
    default: return FALSE;
    }
    return TRUE;
}

// Every request, thumb tracking and end-scroll included, stores the position.
static INT_PTR dlgScroll(HWND hDlg, WPARAM wParam, HWND bar)
{
    HWND hwnd = GetParent(hDlg);
    if (GetDlgCtrlID(bar) == 40014) {
        setSB2(bar, wParam, &cs.t2);
        setvalue1(GetDlgItem(hDlg, 40015), cs.t2);
    } else if (GetDlgCtrlID(bar) == 40010) {
        int n = cs.n4;
        setSB2(bar, wParam, &n);
        setFigure(cs.r0_d, cs.e_d, cs.z, n, currentMode(), cs.t0);
        setvalue1(GetDlgItem(hDlg, 40013), cs.n4);
        sstoper(hDlg, 40012);
        repaint(hwnd);
    }
    return TRUE;
}

INT_PTR DialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return initSettings(hDlg);
    case WM_COMMAND: return dlgCommand(hDlg, LOWORD(wParam), HIWORD(wParam));
    case WM_HSCROLL: return dlgScroll(hDlg, wParam, (HWND)lParam);
    case WM_CLOSE: EndDialog(hDlg, 2); return TRUE;
    }
    return FALSE;
}
