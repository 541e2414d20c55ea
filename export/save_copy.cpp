#include "export/save_copy.h"

#include <climits>

#include "display/autoresize.h"
#include "export/bmp.h"
#include "save/formats.h"
#include "save/save.h"
#include "platform/files.h"

// Kept for the whole run: each dialog opens with the name chosen in the one
// before, and members the dialog wrote stay as it left them. The name holds any
// path the system can open (a folder of Japanese names passes 260 bytes soon).
static OPENFILENAMEA ofn;
static char strFile[PATH_MAX];

static const char filter[] = "DXF file (*.dxf)\0*.dxf\0BMP file (*.bmp)\0*.bmp\0All files (*.*)\0*.*\0";

void saveAsCommand(HWND hwnd, const BackBuffer &b)
{
    SetFocus(nullptr);
    WriteMyFile(hwnd, b.hBitmap, b.hBuffer);
}

int WriteMyFile(HWND hwnd, HBITMAP hBitmap, HDC hBuffer)
{
    ofn.lStructSize = 76;
    ofn.hwndOwner = hwnd;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = strFile;
    ofn.nMaxFile = sizeof strFile;
    ofn.nFilterIndex = 1;
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    ofn.lpstrDefExt = "dxf";
    if (!GetSaveFileNameA(&ofn)) {
        if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL)
            MessageBoxA(nullptr, "ファイル名が長すぎます", nullptr, MB_OK);
        return -1;
    }
    WriteJob job;
    job.picture = [&] { return saveBMP(hwnd, strFile, hBitmap, hBuffer); };
    const FormatRow &format = formatRow(formatOfName(strFile, false));
    SaveResult r = saveFile(strFile, [&] { return format.write(job); });
    if (r.end == NotCreated) {
        MessageBoxA(nullptr, "ファイルが開けません", nullptr, MB_OK);
        return -1;
    }
    // The DXF writer left the user's R and e as the working radii. The scale comes
    // back before any message, whose loop paints the window.
    AutoResize(hwnd, 40005, false);
    if (r.end != Saved) {
        MessageBoxA(nullptr, "ファイルに書き込めません", nullptr, MB_OK);
        return -1;
    }
    return 0;
}

void Copy(HWND hwnd, const BackBuffer &b)
{
    SendMessageA(hwnd, WM_COMMAND, 10, 0);
    if (!OpenClipboard(hwnd))
        return;
    EmptyClipboard();
    // The buffer's own size: the client size less the strip, as the buffer holds it.
    BITMAP bm = {};
    GetObjectA(b.hBitmap, sizeof bm, &bm);
    HDC hdc = GetDC(hwnd);
    HBITMAP copy = CreateCompatibleBitmap(hdc, bm.bmWidth, bm.bmHeight);
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, copy);
    BitBlt(mem, 0, 0, bm.bmWidth, bm.bmHeight, b.hBuffer, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(hwnd, hdc);
    if (!copy || !SetClipboardData(CF_BITMAP, copy))
        DeleteObject(copy);
    CloseClipboard();
}
