#include "ui/scrollbars.h"

#include <algorithm>

void setSB(HWND bar, int nMin, int nMax, int nPage, int nPos)
{
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    si.nMin = nMin;
    si.nMax = nMax;
    si.nPage = (UINT)nPage;
    si.nPos = nPos;
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
}

// Where a request moves the thumb; dragging (SB_THUMBTRACK) changes nothing until
// the thumb is released.
static int requested(const SCROLLINFO &si, WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case SB_LINELEFT: return si.nPos - 1;
    case SB_LINERIGHT: return si.nPos + 1;
    case SB_PAGELEFT: return si.nPos - (int)si.nPage;
    case SB_PAGERIGHT: return si.nPos + (int)si.nPage;
    case SB_THUMBPOSITION: return HIWORD(wParam);
    case SB_LEFT: return si.nMin;
    case SB_RIGHT: return si.nMax;
    default: return si.nPos;
    }
}

void setSB2(HWND bar, WPARAM wParam, int *value)
{
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(bar, SB_CTL, &si);
    // The last position a bar with a page can show; our bars have a page of 10.
    int last = si.nMax - (int)si.nPage + 1;
    si.nPos = std::max(si.nMin, std::min(requested(si, wParam), last));
    si.fMask = SIF_ALL;
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    *value = si.nPos;
}
