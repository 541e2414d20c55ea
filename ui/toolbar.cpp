#include "ui/toolbar.h"

#include "engine/curve_state.h"

// The procedures the controls had before: the three fields, the mode buttons (one
// class, one procedure), the check box.
static WNDPROC DefSProc[5];

static void send(HWND control, int cmd)
{
    SendMessageA(GetParent(control), WM_COMMAND, (WPARAM)cmd, 0);
}

// The focus command of the current mode's button.
static int modeFocusCmd() { return 206 + currentMode(); }

static HWND makeControl(HWND parent, HINSTANCE inst, HFONT font, DWORD exStyle, LPCSTR cls, LPCSTR text,
                        DWORD style, int x, int y, int w, int h, int id)
{
    HWND c = CreateWindowExA(exStyle, cls, text, style, x, y, w, h, parent, (HMENU)(intptr_t)id, inst, nullptr);
    SendMessageA(c, WM_SETFONT, (WPARAM)font, FALSE);
    return c;
}

static void subclass(HWND c, int slot, WNDPROC proc)
{
    DefSProc[slot] = (WNDPROC)GetWindowLongA(c, GWL_WNDPROC);
    SetWindowLongA(c, GWL_WNDPROC, (LONG_PTR)proc);
}

HFONT createToolbar(HWND hwnd, HINSTANCE inst, HWND hwnd1[10])
{
    HFONT font = CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_ROMAN | VARIABLE_PITCH, "MS UI Gothic");
    static const char *const labels[3] = {"R :", "z :", "e :"};
    static const WNDPROC fieldProcs[3] = {SProc3, SProc4, SProc5};
    for (int i = 0; i < 3; i++) {
        hwnd1[i] = makeControl(hwnd, inst, font, 0, "STATIC", labels[i], WS_CHILD | WS_VISIBLE | SS_CENTER,
                               80 * i, 4, 20, 15, 0);
        hwnd1[3 + i] = makeControl(hwnd, inst, font, WS_EX_CLIENTEDGE, "EDIT", "",
                                   WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 80 * i + 20, 0, 50, 20, 3 + i);
        subclass(hwnd1[3 + i], i, fieldProcs[i]);
    }
    static const char *const modes[3] = {"in", "out", "all"};
    for (int r = 6; r <= 8; r++) {
        hwnd1[r] = makeControl(hwnd, inst, font, 0, "BUTTON", modes[r - 6],
                               WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 50 * r - 60, 0, 40, 20, r);
        subclass(hwnd1[r], 3, SProc68);
    }
    hwnd1[9] = makeControl(hwnd, inst, font, 0, "BUTTON", "ｱﾆﾒｰｼｮﾝ", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                           400, 0, 65, 20, 9);
    subclass(hwnd1[9], 4, SProc9);
    return font;
}

bool focproc(HWND hwnd, UINT message, WPARAM key, int shiftTabCmd, int tabCmd)
{
    if (message == WM_KEYDOWN && key == VK_TAB) {
        send(hwnd, GetKeyState(VK_SHIFT) < 0 ? shiftTabCmd : tabCmd);
        return true;
    }
    if (message == WM_KEYDOWN && key == VK_RETURN) {
        send(hwnd, 10); // commit in place: the focus leaves and comes back
        return true;
    }
    // Single-line fields never take a tab or a carriage return.
    if (message == WM_CHAR && (key == 9 || key == 13))
        return true;
    return false;
}

LRESULT SProc3(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (focproc(hwnd, message, wParam, 209, 204))
        return 0;
    return CallWindowProcA(DefSProc[0], hwnd, message, wParam, lParam);
}

LRESULT SProc4(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (focproc(hwnd, message, wParam, 203, 205))
        return 0;
    return CallWindowProcA(DefSProc[1], hwnd, message, wParam, lParam);
}

LRESULT SProc5(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (focproc(hwnd, message, wParam, 204, modeFocusCmd()))
        return 0;
    return CallWindowProcA(DefSProc[2], hwnd, message, wParam, lParam);
}

LRESULT SProc68(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The arrows go by the current mode, not by the button that got the key; the
    // button that receives the focus selects itself, so the mode follows.
    int mode = modeFocusCmd();
    if (message == WM_KEYDOWN) {
        switch (wParam) {
        case VK_LEFT:
        case VK_UP:
            if (mode != 206)
                send(hwnd, mode - 1);
            return 0;
        case VK_RIGHT:
        case VK_DOWN:
            if (mode != 208)
                send(hwnd, mode + 1);
            return 0;
        case VK_TAB:
            send(hwnd, GetKeyState(VK_SHIFT) < 0 ? 205 : 209);
            return 0;
        }
    }
    if (message == WM_CHAR && wParam == 9)
        return 0;
    return CallWindowProcA(DefSProc[3], hwnd, message, wParam, lParam);
}

LRESULT SProc9(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (focproc(hwnd, message, wParam, modeFocusCmd(), 203))
        return 0;
    return CallWindowProcA(DefSProc[4], hwnd, message, wParam, lParam);
}

void focusCommand(HWND hwnd1[10], int code)
{
    // Removing the focus first commits a field that is being left.
    SetFocus(nullptr);
    SetFocus(hwnd1[code - 200]);
}

void modeCommand(HWND hwnd, HWND hwnd1[10], int code)
{
    // A click has already checked the button; a command from elsewhere makes the
    // toolbar follow.
    if (SendMessageA(hwnd1[code], BM_GETCHECK, 0, 0) == 0)
        CheckRadioButton(hwnd, 6, 8, code);
    setFigure(cs.r0_d, cs.e_d, cs.z, cs.n4, (Mode)(code - 6), cs.t0);
    // The angle has no effect with z = 1 on the outer side: stop a running animation.
    if (code != 6 && cs.z == 1 && cs.anitest)
        SendMessageA(hwnd, WM_COMMAND, 9, 0);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void mainKeyDown(HWND hwnd, WPARAM key, HWND rField)
{
    if (key == VK_TAB && GetFocus() == hwnd)
        SetFocus(rField);
}
