/*
 * The flag cs.anitest drives everything here: the timer, the greyed menu item and the check boxes
 * are brought in line with it. Setting the flag alone starts or stops nothing; anionof must run
 * afterwards, as animationCommand does before it asks for a repaint.
 */
#include "display/animation.h"

#include "display/animation_rules.h"
#include "engine/curve_state.h"

void sstoper(HWND hwnd, int cmd)
{
    if (cs.anitest && bstoper() == 1)
        SendMessageA(hwnd, WM_COMMAND, (WPARAM)cmd, 0);
}

void anionof(HWND hwnd, UINT id)
{
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_STATE;
    if (cs.anitest) {
        SetTimer(hwnd, 1, 50, nullptr);
        mii.fState = MFS_GRAYED;
    } else {
        KillTimer(hwnd, 1);
        // The call below replaces the item's whole state, so 0 means enabled and unchecked.
        mii.fState = 0;
    }
    SetMenuItemInfoA(GetMenu(hwnd), id, FALSE, &mii);
}

void animationFromBox(HWND box)
{
    if (bstoper() == 1) {
        // A refused start leaves the box clear again at once, silently.
        SendMessageA(box, BM_SETCHECK, BST_UNCHECKED, 0);
        cs.anitest = false;
    } else {
        cs.anitest = SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
}

void animationCommand(HWND hwnd, HWND box)
{
    animationFromBox(box);
    anionof(hwnd, 40001);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void animationBoxCommand(HWND box)
{
    SendMessageA(box, BM_SETCHECK, cs.anitest ? BST_CHECKED : BST_UNCHECKED, 0);
}
