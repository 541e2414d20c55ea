// A small program written with the windowing layer alone: a window with a
// Japanese menu, a few controls, a drawing, a modal dialog from a template, the
// message box and a picture copied to the clipboard. With "--screenshot FILE" it
// opens the dialog, saves the screen (window and dialog) as PNG after a second
// and exits, so it can be checked without a desktop.
#include "platform/gdi_host.h"
#include "platform/user.h"
#include "platform/qt/qwin.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <cstring>

// Null in an ordinary run. Otherwise it points into argv, and its being set is what starts both
// timers.
static const char *shotFile = nullptr;
// Set once CreateWindowExA has returned, so it is still null while WM_CREATE runs.
static HWND mainWnd = nullptr;

// One flat list: the rows after an MF_POPUP row are its items, up to the one with MF_END. MF_END
// on a popup row itself makes it the last on the menu bar. The numbers 100 to 103 arrive in
// command().
static const MenuItemRes menuItems[] = {
    {MF_POPUP, 0, "ファイル(&F)"},
    {0, 100, "設定...(&S)"},
    {0, 101, "コピー(&C)"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, 102, "終了(&X)"},
    {MF_POPUP | MF_END, 0, "ヘルプ(&H)"},
    {MF_END, 103, "バージョン情報(&A)"},
};
// The 7 counts the rows above, separator and popups included, and has to follow any change to
// them.
static const MenuRes menuRes = {menuItems, 7};

// DialogProc relies on the numbers here: 310 to 312 are the radio buttons, 320 the check box, 1
// and 2 the buttons that close the dialog. Items it never looks up have -1.
static const DlgItemRes dlgItems[] = {
    {"STATIC", "名前 :", -1, 0x50000000, 0, 8, 10, 30, 10},
    {"EDIT", "円と曲線", 300, 0x50810080, 0, 40, 8, 70, 14},
    {"BUTTON", "形", -1, 0x50000007, 0, 5, 28, 110, 25},
    {"BUTTON", "内側", 310, 0x50020009, 0, 10, 38, 30, 10},
    {"BUTTON", "外側", 311, 0x50000009, 0, 45, 38, 30, 10},
    {"BUTTON", "両方", 312, 0x50000009, 0, 80, 38, 30, 10},
    {"BUTTON", "ｱﾆﾒｰｼｮﾝ", 320, 0x50010003, 0, 10, 60, 50, 10},
    {"BUTTON", "OK", 1, 0x50010001, 0, 15, 78, 40, 14},
    {"BUTTON", "キャンセル", 2, 0x50010000, 0, 65, 78, 40, 14},
};
// The last 9 counts the rows of dlgItems.
static const DlgRes dlgRes = {0x80C800C0, 0, 20, 20, 120, 100, "設定", 9, "MS UI Gothic", dlgItems, 9};

// Found by name: DEMO has to match lpszMenuName in WinMain, and DEMOD the name given to
// DialogBoxParamA.
static const ResEntry entries[] = {
    {RT_MENU_RES, "DEMO", &menuRes},
    {RT_DIALOG_RES, "DEMOD", &dlgRes},
};
static const ResTable resources = {entries, 2};

// The screen's picture of the main window and the dialog together; without a
// real screen (offscreen), the two windows' own pictures laid over each other.
static void screenshot(HWND dlg)
{
    QWidget *mainFrame = frameOf(mainWnd);
    QWidget *dlgFrame = frameOf(dlg);
    if (!mainFrame)
        return;
    QRect area = mainFrame->frameGeometry();
    if (dlgFrame)
        area = area.united(dlgFrame->frameGeometry());
    QPixmap shot;
    if (QScreen *s = QGuiApplication::primaryScreen())
        shot = s->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (shot.isNull() || QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QImage img(area.size(), QImage::Format_RGB32);
        img.fill(Qt::darkGray);
        QPainter p(&img);
        // Positions are taken relative to the corner of area: with area at (40, 40), a widget at
        // (70, 90) is drawn at (30, 50). geometry() fits here because grab() leaves out the
        // window's frame. The dialog is drawn second, so it lies on top.
        p.drawPixmap(mainFrame->geometry().topLeft() - area.topLeft(), mainFrame->grab());
        if (dlgFrame)
            p.drawPixmap(dlgFrame->geometry().topLeft() - area.topLeft(), dlgFrame->grab());
        // The painter has to be done with the image before the pixmap is made from it.
        p.end();
        shot = QPixmap::fromImage(img);
    }
    if (!shot.save(QString::fromUtf8(shotFile), "PNG"))
        std::fprintf(stderr, "cannot write %s\n", shotFile);
}

static INT_PTR DialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        CheckRadioButton(dlg, 310, 312, 310);
        CheckDlgButton(dlg, 320, BST_CHECKED);
        // The picture waits 700 ms because the dialog is not yet on the screen during
        // WM_INITDIALOG. With the 300 ms of the main window's timer this makes about a second.
        if (shotFile)
            SetTimer(dlg, 2, 700, nullptr);
        return TRUE;
    case WM_TIMER:
        // Timers repeat, so this one is stopped before the picture is taken and fires once.
        KillTimer(dlg, 2);
        screenshot(dlg);
        EndDialog(dlg, 2);
        return TRUE;
    case WM_COMMAND:
        // Other controls send WM_COMMAND too; only 1 and 2 close the dialog, and the number
        // becomes its result.
        if (LOWORD(wp) == 1 || LOWORD(wp) == 2)
            EndDialog(dlg, LOWORD(wp));
        return TRUE;
    case WM_CLOSE:
        EndDialog(dlg, 2);
        return TRUE;
    }
    return FALSE;
}

static void paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    // Keeps the gray below the controls, the lowest of which end at y 60.
    rc.top = 70;
    FillRect(dc, &rc, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
    HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    HGDIOBJ oldPen = SelectObject(dc, blue);
    // Without a brush the ellipse is only an outline and the gray shows through.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // The box from (120, 90) to (260, 230) gives a circle of radius 70 about (190, 160), where the
    // two black lines cross.
    Ellipse(dc, 120, 90, 260, 230);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, 100, 160, nullptr);
    LineTo(dc, 280, 160);
    MoveToEx(dc, 190, 80, nullptr);
    LineTo(dc, 190, 240);
    // The blue pen must not be deleted while a device context holds it, so the old objects go back
    // first.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(blue);
    EndPaint(hwnd, &ps);
}

// The drawing area as a bitmap on the clipboard.
static void copy(HWND hwnd)
{
    HDC src = GetDC(hwnd);
    HDC mem = CreateCompatibleDC(src);
    // Made to match src, not mem: a new memory context holds a monochrome bitmap, and one made to
    // match it would lose the colours.
    HBITMAP bmp = CreateCompatibleBitmap(src, 200, 160);
    HGDIOBJ old = SelectObject(mem, bmp);
    // Copies x 90 to 290 and y 80 to 240, which takes in the circle and both lines.
    BitBlt(mem, 0, 0, 200, 160, src, 90, 80, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(hwnd, src);
    // Once SetClipboardData succeeds the clipboard owns the bitmap. If any of the three steps
    // fails it is still ours to delete.
    if (!OpenClipboard(hwnd) || !EmptyClipboard() || !SetClipboardData(CF_BITMAP, bmp))
        DeleteObject(bmp);
    CloseClipboard();
}

static void create(HWND hwnd, HINSTANCE inst)
{
    CreateWindowExA(0, "STATIC", "半径 R :", WS_CHILD | WS_VISIBLE, 10, 12, 60, 18, hwnd, (HMENU)200, inst, nullptr);
    CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "120.000000", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                    72, 10, 90, 22, hwnd, (HMENU)201, inst, nullptr);
    // Shares the number 100 with the menu's settings item, so command() opens the dialog for
    // either. For a child window the menu argument carries this number.
    CreateWindowExA(0, "BUTTON", "設定を開く", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 172, 9, 100, 24, hwnd,
                    (HMENU)100, inst, nullptr);
    CreateWindowExA(0, "BUTTON", "内", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 10, 40, 50, 20, hwnd,
                    (HMENU)210, inst, nullptr);
    CreateWindowExA(0, "BUTTON", "外", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 62, 40, 50, 20, hwnd,
                    (HMENU)211, inst, nullptr);
    CreateWindowExA(0, "BUTTON", "ｱﾆﾒｰｼｮﾝ", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 120, 40, 110, 20, hwnd,
                    (HMENU)212, inst, nullptr);
    CheckRadioButton(hwnd, 210, 211, 210);
}

static LRESULT command(HWND hwnd, int id)
{
    HINSTANCE inst = (HINSTANCE)GetWindowLongA(hwnd, GWL_HINSTANCE);
    switch (id) {
    case 100: DialogBoxParamA(inst, "DEMOD", hwnd, DialogProc, 0); break;
    case 101: copy(hwnd); break;
    case 102: DestroyWindow(hwnd); break;
    case 103: MessageBoxA(hwnd, "窓の層のデモ 1.0", "バージョン情報", MB_OK); break;
    }
    return 0;
}

// With --screenshot: open the dialog (it takes the picture), then end.
static LRESULT shotTimer(HWND hwnd)
{
    // Stopped first, because the dialog's own message loop would go on delivering this timer every
    // 300 ms and open further dialogs.
    KillTimer(hwnd, 1);
    // Returns only when the modal dialog has ended, so the main window is still there for the
    // picture.
    SendMessageA(hwnd, WM_COMMAND, 100, 0);
    DestroyWindow(hwnd);
    return 0;
}

static LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: create(hwnd, ((CREATESTRUCTA *)lp)->hInstance); return 0;
    case WM_PAINT: paint(hwnd); return 0;
    case WM_COMMAND: return command(hwnd, LOWORD(wp));
    // No check of the timer's number: timer 1 is the only one set on this window.
    case WM_TIMER: return shotTimer(hwnd);
    // Ends the message loop in WinMain, with 0 as the exit code.
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

static int WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int show)
{
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszMenuName = "DEMO";
    wc.lpszClassName = "LayerDemo";
    if (!RegisterClassA(&wc))
        return -1;
    mainWnd = CreateWindowExA(0, "LayerDemo", "窓の層のデモ", WS_OVERLAPPEDWINDOW, 40, 40, 380, 300, nullptr,
                              nullptr, inst, nullptr);
    if (!mainWnd)
        return -1;
    ShowWindow(mainWnd, show);
    UpdateWindow(mainWnd);
    // Started after the window has been shown and painted, so that the picture finds it complete.
    if (shotFile)
        SetTimer(mainWnd, 1, 300, nullptr);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return (int)m.wParam;
}

int main(int argc, char **argv)
{
    // Stops one short of the end, so a --screenshot with no file after it is ignored; given twice,
    // the last file counts.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0)
            shotFile = argv[i + 1];
    return RunWinMain(argc, argv, &resources, WinMain);
}
