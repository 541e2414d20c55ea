#include "ui/winmain.h"

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIconA(hInstance, "ZIRK");
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    wc.lpszMenuName = "ZIRK";
    wc.lpszClassName = "ZIRK";
    if (!RegisterClassA(&wc))
        return -1;

    // Visible through its style; no separate show or update.
    HWND hwnd = CreateWindowExA(0, "ZIRK", "Zirkora", WS_VISIBLE | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW,
                                CW_USEDEFAULT, CW_USEDEFAULT, 500, 500, nullptr, nullptr, hInstance, nullptr);
    if (!hwnd)
        return -1;

    // No accelerators and no dialog step: the toolbar does its own keys.
    // TranslateMessage turns the keys typed into the fields into characters.
    MSG msg = {};
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return (int)msg.wParam;
}
