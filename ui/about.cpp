/*
 * Opens the version box modally over its owner; the dialog procedure returns FALSE for messages it
 * leaves to default handling.
 */
#include "ui/about.h"

void aboutDialog(HWND hwnd)
{
    DialogBoxParamA((HINSTANCE)GetWindowLongA(hwnd, GWL_HINSTANCE), "ZIRKV", hwnd, DialogProc2, 0);
}

INT_PTR DialogProc2(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE: EndDialog(hDlg, 2); return TRUE;
    case WM_COMMAND: EndDialog(hDlg, 1); return TRUE;
    }
    return FALSE;
}
