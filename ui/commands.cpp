/*
 * Takes the command numbers sent by the toolbar, the menu and the settings dialog and hands each
 * to its handler with the controls or back buffer it needs, so a command acts alike wherever it
 * came from.
 */
#include "ui/commands.h"

#include "display/animation.h"
#include "display/autoresize.h"
#include "engine/curve_state.h"
#include "export/save_copy.h"
#include "ui/about.h"
#include "ui/fields.h"
#include "ui/settings.h"
#include "ui/toolbar.h"

void command(HWND hwnd, UINT code, UINT notify, MainWin &w)
{
    HWND *hwnd1 = w.hwnd1;
    // The code less 200 is the slot: 203 focuses hwnd1[3], the R field, and 209 hwnd1[9], the
    // check box.
    if (code >= 203 && code <= 209) {
        focusCommand(hwnd1, (int)code);
        return;
    }
    switch (code) {
    case 3: case 4: case 5: fieldCommand(hwnd, hwnd1, (int)code, notify); break;
    case 6: case 7: case 8: modeCommand(hwnd, hwnd1, (int)code); break;
    case 9: animationCommand(hwnd, hwnd1[9]); break;
    case 10: focusBounce(); break;
    case 103: case 104: case 105: fieldRefresh(hwnd, hwnd1, (int)code); break;
    case 109: animationBoxCommand(hwnd1[9]); break;
    case 40001: saveAsCommand(hwnd, w.buf); break;
    case 40002: Exit(hwnd); break;
    case 40003: Copy(hwnd, w.buf); break;
    case 40004: Reset(hwnd, hwnd1); break;
    case 40005: autoResizeCommand(hwnd); break;
    case 40006: settingsDialog(hwnd); break;
    case 40007: break; // Help: grey, nothing enables it
    case 40008: aboutDialog(hwnd); break;
    default: break;
    }
}

void Reset(HWND hwnd, HWND hwnd1[10])
{
    // Checking the button this way sends no command 6, so setFigure below must set the mode
    // itself.
    CheckRadioButton(hwnd, 6, 8, 6);
    setvalue1(hwnd1[3], r00);
    setvalue1(hwnd1[4], z00);
    setvalue1(hwnd1[5], e00);
    setFigure(r00, e00, z00, n00, modeIn, 0);
    // Fits the radii just stored, so it must follow setFigure.
    AutoResize(hwnd, 40005, false);
    cs.t2 = 10;
    InvalidateRect(hwnd, nullptr, FALSE);
}

// WM_CLOSE gets its default handling, which destroys the window, so onDestroy has already freed
// the back buffer when this returns.
void Exit(HWND hwnd) { SendMessageA(hwnd, WM_CLOSE, 0, 0); }
