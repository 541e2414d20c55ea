/*
 * The menu item's mark is read afresh on each call, so no copy of the flag can drift from it.
 * GetResize only moves the mark; the radii follow at the next AutoResize.
 */
#include "display/autoresize.h"

#include "display/scaling.h"

static UINT menuState(HWND hwnd, UINT id)
{
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_STATE;
    // An item that cannot be read counts as unchecked, so the user's own values apply.
    if (!GetMenuItemInfoA(GetMenu(hwnd), id, FALSE, &mii))
        return 0;
    return mii.fState;
}

static void setMenuState(HWND hwnd, UINT id, UINT state)
{
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_STATE;
    mii.fState = state;
    SetMenuItemInfoA(GetMenu(hwnd), id, FALSE, &mii);
}

int AutoResize(HWND hwnd, UINT id, bool toggle)
{
    UINT state = menuState(hwnd, id);
    if (toggle) {
        state = state == MFS_CHECKED ? 0 : MFS_CHECKED;
        setMenuState(hwnd, id, state);
    }
    RECT rc = {0, 0, 0, 0};
    GetClientRect(hwnd, &rc);
    scaleRadii(state == MFS_CHECKED, rc.bottom);
    return 0;
}

int GetResize(HWND hwnd, HWND box, UINT id, bool toBox)
{
    if (toBox)
        SendMessageA(box, BM_SETCHECK, menuState(hwnd, id) == MFS_CHECKED ? 1 : 0, 0);
    else
        setMenuState(hwnd, id, SendMessageA(box, BM_GETCHECK, 0, 0) != 0 ? MFS_CHECKED : 0);
    return 0;
}

void autoResizeCommand(HWND hwnd)
{
    // SendMessageA returns only once command 10 has been handled, so the scaling below sees its
    // result.
    SendMessageA(hwnd, WM_COMMAND, 10, 0);
    AutoResize(hwnd, 40005, true);
    InvalidateRect(hwnd, nullptr, FALSE);
}
