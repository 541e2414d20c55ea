// Modal dialog boxes made from templates in dialog units. The dialog is a window
// of the class "#32770" owned by its owner; its controls are the layer's own
// controls, created in template order (which is also the Tab order). While it
// runs, a nested event loop keeps the owner's paints and timers going; the owner
// is disabled, and the dialog's window modality keeps input away from it.
#include "platform/qt/dialog.h"
#include "platform/qt/qwin.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace {

const char *const kDialogClass = "#32770";
std::unordered_map<HWND, DlgInfo *> g_dialogs;
DlgInfo *g_creating = nullptr;   // bound to the dialog window by its first message

// Rounds to nearest, halves away from zero.
int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    long long p = (long long)a * b;
    bool neg = (p < 0) != (c < 0);
    long long ap = std::llabs(p), ac = std::llabs((long long)c);
    long long r = (ap + ac / 2) / ac;
    return (int)(neg ? -r : r);
}

LRESULT dlgWndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    DlgInfo *d = dlgInfo(h);
    if (!d && g_creating) {
        d = g_creating;
        g_creating = nullptr;
        g_dialogs[h] = d;
    }
    INT_PTR r = (d && d->proc) ? d->proc(h, msg, wp, lp) : FALSE;
    if (msg == WM_DESTROY || msg == WM_NCDESTROY) {
        if (d) {
            d->ended = true;
            if (d->loop)
                d->loop->quit();
        }
        if (msg == WM_NCDESTROY)
            g_dialogs.erase(h);
    }
    if (r)
        return r;
    if (msg == WM_INITDIALOG)
        return FALSE;
    if (msg == WM_CLOSE) {
        // The close box and Alt+F4 cancel the dialog unless its procedure
        // handled them; a disabled cancel button refuses.
        HWND cancel = GetDlgItem(h, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)cancel);
        return 0;
    }
    return DefWindowProcA(h, msg, wp, lp);
}

bool registerDialogClass()
{
    static bool done = false;
    if (done)
        return true;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = dlgWndProc;
    wc.hbrBackground = CreateSolidBrush(RGB(240, 240, 240));
    wc.lpszClassName = kDialogClass;
    done = RegisterClassA(&wc) != 0;
    return done;
}

HWND topLevelOf(HWND h)
{
    for (int i = 0; h && i < 64 && (GetWindowLongA(h, GWL_STYLE) & WS_CHILD); ++i)
        h = GetParent(h);
    return h;
}

// Dialog base units of a font: the average width of the Latin letters, rounded,
// and the line height.
void baseUnits(const QFont &f, int *bx, int *by)
{
    QFontMetrics fm(f);
    int w = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    *bx = (w / 26 + 1) / 2;
    *by = fm.height();
    if (*bx <= 0)
        *bx = 1;
    if (*by <= 0)
        *by = 1;
}

HFONT dialogFont(const DlgRes *res)
{
    const char *face = res->face && *res->face ? res->face : "MS UI Gothic";
    int pt = res->pointSize > 0 ? res->pointSize : 9;
    return CreateFontA(-mulDiv(pt, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

} // namespace

DlgInfo *dlgInfo(HWND h)
{
    auto it = g_dialogs.find(h);
    return it == g_dialogs.end() ? nullptr : it->second;
}

HWND dialogOf(HWND h)
{
    for (int i = 0; h && i < 64; ++i) {
        if (dlgInfo(h))
            return IsWindow(h) ? h : nullptr;
        if (!(GetWindowLongA(h, GWL_STYLE) & WS_CHILD))
            return nullptr;
        h = GetParent(h);
    }
    return nullptr;
}

void dialogSetFocus(HWND ctl)
{
    SetFocus(ctl);
    const char *cls = classNameOf(ctl);
    if (cls && std::strcmp(cls, "EDIT") == 0) {
        QWidget *w = widgetOf(ctl);
        QLineEdit *le = qobject_cast<QLineEdit *>(w);
        if (!le && w)
            le = w->findChild<QLineEdit *>();
        if (le)
            le->selectAll();
    }
}

namespace {

namespace {
// A template's dialog units in pixels of its font.
struct Units {
    int bx = 1, by = 1;
    int px(int x) const { return mulDiv(x, bx, 4); }
    int py(int y) const { return mulDiv(y, by, 8); }
};
} // namespace

bool validTemplate(const DlgRes *res)
{
    return res && res->count >= 0 && (res->count == 0 || res->items) && res->cx >= 0 && res->cy >= 0;
}

// The dialog window itself, bound to `info`; its client area has the template's size.
HWND createDialogWindow(HINSTANCE inst, const DlgRes *res, HWND owner, DlgInfo *info, const Units &u)
{
    // x, y count from the owner's client area (from the screen without an owner).
    QPoint origin(0, 0);
    if (QWidget *ow = owner ? widgetOf(owner) : nullptr)
        origin = ow->mapToGlobal(QPoint(0, 0));
    int cw = u.px(res->cx), ch = u.py(res->cy);
    int sx = origin.x() + u.px(res->x), sy = origin.y() + u.py(res->y);
    DWORD style = (res->style | WS_POPUP | WS_CAPTION) & ~(DWORD)(WS_VISIBLE | WS_CHILD | WS_DISABLED);
    g_creating = info;
    HWND dlg = CreateWindowExA(res->exStyle, kDialogClass, res->title ? res->title : "", style, sx, sy, cw, ch,
                               owner, nullptr, inst, nullptr);
    if (g_creating == info)
        g_creating = nullptr;
    if (!dlg || !IsWindow(dlg)) {
        g_dialogs.erase(dlg);
        return nullptr;
    }
    g_dialogs[dlg] = info;
    // The template gives the client size; whatever the window adds around its
    // client area comes on top of it.
    QWidget *frame = frameOf(dlg), *client = widgetOf(dlg);
    if (frame && client && client->size() != QSize(cw, ch)) {
        QSize extra = frame->size() - client->size();
        MoveWindow(dlg, sx, sy, cw + extra.width(), ch + extra.height(), FALSE);
    }
    return dlg;
}

// One control of the template; 0 when it cannot be made.
HWND createItem(HINSTANCE inst, HWND dlg, const DlgItemRes &it, HFONT font, const Units &u)
{
    if (!it.cls)
        return nullptr;
    bool icon = std::strcmp(it.cls, "STATIC") == 0 && (it.style & 0x1F) == SS_ICON;
    HWND ctl = CreateWindowExA(it.exStyle, it.cls, icon ? "" : (it.text ? it.text : ""),
                               (it.style | WS_CHILD) & ~(DWORD)WS_POPUP, u.px(it.x), u.py(it.y), u.px(it.cx),
                               u.py(it.cy), dlg, (HMENU)(intptr_t)it.id, inst, nullptr);
    if (!ctl)
        return nullptr;
    if (font)
        SendMessageA(ctl, WM_SETFONT, (WPARAM)font, FALSE);
    if (icon && it.text) {
        // An icon static takes the size of its icon.
        if (HICON ic = LoadIconA(inst, it.text)) {
            SendMessageA(ctl, STM_SETICON, (WPARAM)ic, 0);
            QPixmap pm = iconPixmap(ic);
            if (!pm.isNull() && (it.cx == 0 || it.cy == 0))
                MoveWindow(ctl, u.px(it.x), u.py(it.y), pm.width(), pm.height(), FALSE);
        }
    }
    return ctl;
}

// The dialog and its controls in template order, not shown yet; 0 when any of
// them cannot be made: a control that fails fails the whole dialog.
HWND createFromTemplate(HINSTANCE inst, const DlgRes *res, HWND owner, DlgInfo *info, HFONT font)
{
    QFont qf = font ? fontOf(font) : uiFont(res->face, -(res->pointSize > 0 ? res->pointSize : 9));
    Units u;
    baseUnits(qf, &u.bx, &u.by);
    HWND dlg = createDialogWindow(inst, res, owner, info, u);
    if (!dlg)
        return nullptr;
    if (font)
        SendMessageA(dlg, WM_SETFONT, (WPARAM)font, FALSE);
    for (int i = 0; i < res->count && IsWindow(dlg); ++i) {
        HWND ctl = createItem(inst, dlg, res->items[i], font, u);
        if (!ctl) {
            DestroyWindow(dlg);
            break;
        }
        info->items.push_back(ctl);
    }
    if (!IsWindow(dlg)) {
        g_dialogs.erase(dlg);
        return nullptr;
    }
    return dlg;
}

// WM_INITDIALOG. TRUE asks for the focus on the first tab stop; a dialog whose
// procedure placed the focus nowhere gets it there too, when it is activated.
void initDialog(HWND dlg, DlgInfo &info, LPARAM init)
{
    HWND first = firstTabItem(dlg);
    LRESULT answer = SendMessageA(dlg, WM_INITDIALOG, (WPARAM)first, init);
    if (IsWindow(dlg) && !info.ended && (answer || dialogOf(GetFocus()) != dlg))
        dialogSetFocus(first ? first : dlg);
}

// Shows the dialog and runs its loop until EndDialog or its destruction.
void runDialog(HWND dlg, DlgInfo &info, const DlgRes *res)
{
    if (!IsWindow(dlg) || info.ended)
        return;
    QPointer<QWidget> top = frameOf(dlg);
    if (top) {
        top->setWindowModality(Qt::ApplicationModal);
        // A template lays its controls out for one size: without a sizing
        // border the user cannot change it.
        if (!(res->style & WS_THICKFRAME))
            top->setFixedSize(top->size());
    }
    ShowWindow(dlg, SW_SHOW);
    if (top)
        top->activateWindow();
    QEventLoop loop;
    info.loop = &loop;
    if (!info.ended && IsWindow(dlg))
        loop.exec(QEventLoop::DialogExec);
    info.loop = nullptr;
}

} // namespace

INT_PTR DialogBoxParamA(HINSTANCE inst, LPCSTR templ, HWND owner, DLGPROC proc, LPARAM init)
{
    if (owner && !IsWindow(owner))
        return -1;
    owner = topLevelOf(owner);
    const DlgRes *res = static_cast<const DlgRes *>(findResource(inst, RT_DIALOG_RES, templ));
    if (!validTemplate(res) || !registerDialogClass())
        return -1;
    g_dialogKeyHook = dialogKey;

    HFONT font = dialogFont(res);
    DlgInfo info;
    info.proc = proc;
    HWND dlg = createFromTemplate(inst, res, owner, &info, font);
    if (!dlg) {
        if (font)
            DeleteObject(font);
        return -1;
    }
    // Back to the owner before the dialog goes: a field of the dialog that holds
    // the focus loses it now, while its dialog procedure still hears about it.
    runModal(owner, owner, [&] { initDialog(dlg, info, init); }, [&] { runDialog(dlg, info, res); });
    if (!(owner && IsWindow(owner)) && dialogOf(GetFocus()) == dlg)
        SetFocus(nullptr);
    INT_PTR result = info.result;
    if (IsWindow(dlg)) {
        ShowWindow(dlg, SW_HIDE);
        DestroyWindow(dlg);
    }
    g_dialogs.erase(dlg);
    if (font)
        DeleteObject(font);
    return result;
}

void runModal(HWND owner, HWND back, const std::function<void()> &prepare, const std::function<void()> &loop)
{
    HWND before = GetFocus();
    if (prepare)
        prepare();
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    enterModal();
    loop();
    leaveModal();
    returnToOwner(back, ownerWasEnabled, before);
}

void returnToOwner(HWND owner, bool reenable, HWND before)
{
    if (!owner || !IsWindow(owner))
        return;
    if (reenable)
        EnableWindow(owner, TRUE);
    if (QWidget *of = frameOf(owner))
        of->activateWindow();
    if (dlgInfo(owner) && before && dialogOf(before) == owner)
        SetFocus(before);
    else
        SetFocus(owner);
}

BOOL EndDialog(HWND dlg, INT_PTR result)
{
    DlgInfo *d = dlgInfo(dlg);
    if (!d || !IsWindow(dlg))
        return FALSE;
    d->ended = true;
    d->result = result;
    if (d->loop)
        d->loop->quit();
    return TRUE;
}
