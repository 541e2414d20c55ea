// Windows: handles, classes, creation and destruction, window longs, text, geometry.
#include "platform/qt/layer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <cstring>
#include <memory>
#include <unordered_map>

// Keeps each window as a Wnd record behind a numeric handle, with Qt widgets underneath.
// CreateWindowExA finds the class, registers the record, builds the widgets and a backing bitmap
// for class windows, and only then sends WM_CREATE; DestroyWindow undoes this in phases. Since a
// window procedure may destroy windows, code here looks handles up again after calling one or
// holds the record with holdWnd. The Qt entry depth decides whether widgets are deleted at once or
// left to the event loop.
bool (*g_dialogKeyHook)(HWND, UINT, bool) = nullptr;

static std::unordered_map<uintptr_t, Wnd *> g_wnds;
static std::vector<std::unique_ptr<WndClassRec>> g_classes;
// Handles step by 0x10 and are not given out again, so a stale handle finds no record instead of a
// newer window.
static uintptr_t g_nextHandle = 0x10000;
// Atoms stay below 0x10000, which is how IS_INTRESOURCE tells an atom passed as a class name from
// a real string.
static ATOM g_nextAtom = 0xC000;
// Counts nested QtEntry guards. Above zero, Qt code further up the stack may still use a widget,
// so deletion has to be deferred.
static int g_qtDepth = 0;

QtEntry::QtEntry() { ++g_qtDepth; }
QtEntry::~QtEntry() { --g_qtDepth; }
int qtEntryDepth() { return g_qtDepth; }

Wnd *wndOf(HWND h)
{
    if (!h)
        return nullptr;
    auto it = g_wnds.find((uintptr_t)h);
    return it == g_wnds.end() ? nullptr : it->second;
}
Wnd *liveWnd(HWND h) { return wndOf(h); }

// A snapshot in no particular order. The pointers do not survive a DestroyWindow, so callers that
// destroy windows copy the handles out first.
std::vector<Wnd *> allWnds()
{
    std::vector<Wnd *> v;
    for (auto &p : g_wnds)
        v.push_back(p.second);
    return v;
}

QWidget *widgetOf(HWND h)
{
    Wnd *w = wndOf(h);
    return w ? w->widget.data() : nullptr;
}

QWidget *frameOf(HWND h)
{
    Wnd *w = wndOf(h);
    return w && !w->child ? w->frame.data() : nullptr;
}

HWND hwndOfWidget(const QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        QVariant v = w->property("zkHwnd");
        if (v.isValid()) {
            HWND h = (HWND)(uintptr_t)v.toULongLong();
            // The nearest marked widget decides: if its window is gone the answer is null, not the
            // window further up.
            return wndOf(h) ? h : nullptr;
        }
        if (w->isWindow())
            break;             // a foreign window (a toolkit dialog) is nobody's child
    }
    return nullptr;
}

const char *classNameOf(HWND h)
{
    Wnd *w = wndOf(h);
    return w ? w->clsName.c_str() : "";
}

// Gives null when a parent on the way up no longer exists, so callers must be ready for that.
Wnd *topLevelOf(Wnd *w)
{
    while (w && w->child)
        w = wndOf(w->parent);
    return w;
}

void holdWnd(Wnd *w) { ++w->depth; }
// The last release of a dead window frees it. Say a procedure destroys its own window: sendTo
// holds it at 1, DestroyWindow raises that to 2, marks it dead and drops to 1, and the record is
// freed only when sendTo returns and reaches 0.
void releaseWnd(Wnd *w)
{
    if (--w->depth == 0 && w->dead)
        delete w;
}

// The hold keeps the record alive only while the procedure runs. After this returns, w may be
// freed unless the caller holds it as well.
LRESULT sendTo(Wnd *w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (!w || w->dead || !w->proc)
        return 0;
    holdWnd(w);
    LRESULT r = w->proc(w->h, msg, wp, lp);
    releaseWnd(w);
    return r;
}

void notifyParent(Wnd *w, WORD code)
{
    Wnd *p = wndOf(w->parent);
    if (p && w->child)
        sendTo(p, WM_COMMAND, MAKEWPARAM(w->id, code), (LPARAM)w->h);
}

static bool sameName(const std::string &a, const char *b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

static WndClassRec *findClass(LPCSTR name)
{
    if (!name)
        return nullptr;
    for (auto &c : g_classes) {
        if (IS_INTRESOURCE(name) ? c->atom == (ATOM)(uintptr_t)name : sameName(c->name, name))
            return c.get();
    }
    return nullptr;
}

ATOM RegisterClassA(const WNDCLASSA *wc)
{
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !*wc->lpszClassName ||
        !wc->lpfnWndProc || findClass(wc->lpszClassName))
        return 0;
    auto c = std::make_unique<WndClassRec>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->inst = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->brush = wc->hbrBackground;
    // A text name is copied, since the caller's string need not outlive the call; a numeric one is
    // kept as it is. menuName points into the record's own string, which stays put when g_classes
    // grows because the record is on the heap.
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) {
        c->menuNameStore = wc->lpszMenuName;
        c->menuName = c->menuNameStore.c_str();
    } else {
        c->menuName = wc->lpszMenuName;
    }
    c->atom = g_nextAtom++;
    ATOM a = c->atom;
    g_classes.push_back(std::move(c));
    return a;
}

BOOL UnregisterClassA(LPCSTR name, HINSTANCE)
{
    for (size_t i = 0; i < g_classes.size(); i++) {
        WndClassRec *c = g_classes[i].get();
        if (IS_INTRESOURCE(name) ? c->atom == (ATOM)(uintptr_t)name : (name && sameName(c->name, name))) {
            // Each window keeps a plain pointer to its class record, so the record cannot go while
            // one is left.
            if (c->liveWindows > 0)
                return FALSE;   // windows of the class still exist
            g_classes.erase(g_classes.begin() + i);
            return TRUE;
        }
    }
    return FALSE;
}

// On false the outputs are untouched, and the caller's K_CLASS default stands.
static bool builtinKind(LPCSTR cls, WndKind *kind, WNDPROC *proc, const char **canon)
{
    if (!cls || IS_INTRESOURCE(cls))
        return false;
    static const struct { const char *n; WndKind k; WNDPROC p; } kinds[] = {
        {"STATIC", K_STATIC, staticProc},
        {"EDIT", K_EDIT, editProc},
        {"BUTTON", K_BUTTON, buttonProc},
        {"SCROLLBAR", K_SCROLLBAR, scrollProc},
    };
    for (auto &k : kinds) {
        if (strcasecmp(cls, k.n) == 0) {
            *kind = k.k;
            *proc = k.p;
            *canon = k.n;
            return true;
        }
    }
    return false;
}

COLORREF classFill(Wnd *w)
{
    // White is the fill for a control or a class without a brush.
    COLORREF c = RGB(255, 255, 255);
    if (w->cls && w->cls->brush)
        rasterBrushColor(w->cls->brush, &c);
    return c;
}

// The record of a new window, registered under its handle.
static Wnd *newWnd(WndKind kind, WndClassRec *rec, const char *canon, WNDPROC proc, DWORD exStyle, LPCSTR name,
                   DWORD style, Wnd *pw, HMENU menuOrId, HINSTANCE inst)
{
    bool child = (style & WS_CHILD) != 0;
    Wnd *w = new Wnd;
    w->h = (HWND)g_nextHandle;
    g_nextHandle += 0x10;
    w->kind = kind;
    w->cls = rec;
    w->clsName = rec ? rec->name : canon;
    w->proc = proc;
    w->inst = inst;
    // Visibility is not stored: currentStyle reads it from the widget. sendCreate takes the wish
    // to be shown from the CREATESTRUCTA instead.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->child = child;
    // A child keeps its direct parent. For a top-level window the field holds the owner, raised to
    // a top-level window, so passing a button as the parent of a pop-up makes the button's main
    // window the owner.
    w->parent = child ? pw->h : (pw ? topLevelOf(pw)->h : nullptr);
    // For a child the menu argument carries the control identifier.
    w->id = child ? (int)(intptr_t)menuOrId : 0;
    w->text = name ? name : "";
    w->enabled = !(style & WS_DISABLED);
    if (rec)
        rec->liveWindows++;
    // Registered before widgets exist and before WM_CREATE, so that calls made with the handle
    // during creation find the record.
    g_wnds[(uintptr_t)w->h] = w;
    return w;
}

static void makeChildWidget(Wnd *w, Wnd *pw, int x, int y, int cx, int cy)
{
    pw->children.push_back(w->h);
    QWidget *pwid = pw->widget;
    w->widget = w->kind == K_CLASS ? makeClientWidget(w, pwid) : makeControl(w, pwid);
    w->widget->setGeometry(x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y,
                           cx == CW_USEDEFAULT ? 0 : qMax(cx, 0), cy == CW_USEDEFAULT ? 0 : qMax(cy, 0));
    // An icon static takes the size of its icon.
    if (w->kind == K_STATIC && (w->style & 0x1F) == SS_ICON && w->icon) {
        QSize is = iconPixmap(w->icon).size();
        if (!is.isEmpty())
            w->widget->resize(is);
    }
    if (!w->enabled)
        w->widget->setEnabled(false);
    // Hidden until shown, also when the parent is shown later.
    w->widget->hide();
}

static void makeTopLevelWidgets(Wnd *w, int x, int y, int cx, int cy, HMENU menu, HINSTANCE inst)
{
    Wnd *owner = wndOf(w->parent);
    WndClassRec *rec = w->cls;
    w->frame = makeFrameWidget(w, owner ? owner->frame.data() : nullptr);
    w->widget = makeClientWidget(w, w->frame);
    w->frame->setWindowTitle(QString::fromUtf8(w->text.c_str()));
    if (rec && rec->icon)
        w->frame->setWindowIcon(QIcon(iconPixmap(rec->icon)));
    // A menu passed by the caller wins over the one named by the class.
    if (!menu && rec && rec->menuName)
        menu = LoadMenuA(rec->inst ? rec->inst : inst, rec->menuName);
    if (menu)
        attachMenu(w, menu);
    int W = cx == CW_USEDEFAULT ? 640 : qMax(cx, 0);
    int H = cy == CW_USEDEFAULT ? 480 : qMax(cy, 0);
    w->frame->resize(W, H);
    // With a default x the y is ignored too, and the window is placed by the platform.
    if (x != CW_USEDEFAULT)
        w->frame->move(x, y == CW_USEDEFAULT ? 0 : y);
    layoutFrame(w);
}

// A class window paints into pixels of its own, all invalid at first.
static void makeBacking(Wnd *w)
{
    // Needs the widget at its first size, so this runs after the widgets are laid out. The whole
    // area starts invalid and due for erasing, which makes the first paint cover all of it.
    QSize s = w->widget->size();
    w->backing = CreateCompatibleBitmap(nullptr, 0, 0);
    rasterResizeBitmap(w->backing, s.width(), s.height(), classFill(w));
    w->seenW = s.width();
    w->seenH = s.height();
    w->invalid = QRegion(0, 0, s.width(), s.height());
    w->erase = true;
}

// WM_CREATE, then the first size and the showing; false when the window is gone.
static bool sendCreate(Wnd *w, CREATESTRUCTA *csa)
{
    // Handle and hold are both taken up front: any of the calls below can destroy the window, and
    // w->dead can be read afterwards only because the record is held.
    HWND h = w->h;
    holdWnd(w);
    LRESULT r = sendTo(w, WM_CREATE, 0, (LPARAM)csa);
    // A result of -1 refuses creation. If the procedure has already destroyed the window itself,
    // there is nothing left to destroy here.
    if (r == -1 && !w->dead) {
        releaseWnd(w);
        DestroyWindow(h);
        return false;
    }
    if (!w->dead)
        sendSize(w);
    if (!w->dead && (csa->style & WS_VISIBLE))
        ShowWindow(h, SW_SHOW);
    bool ok = !w->dead;
    releaseWnd(w);
    return ok;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int cx, int cy,
                     HWND parent, HMENU menuOrId, HINSTANCE inst, LPVOID param)
{
    if (!QApplication::instance())
        return nullptr;
    installLayerFilter();
    WndKind kind = K_CLASS;
    WNDPROC proc = nullptr;
    const char *canon = nullptr;
    WndClassRec *rec = nullptr;
    // Built-in names are tried first, so a registered class called "edit" would not replace the
    // control.
    if (!builtinKind(cls, &kind, &proc, &canon)) {
        rec = findClass(cls);
        if (!rec)
            return nullptr;
        proc = rec->proc;
    }
    bool child = (style & WS_CHILD) != 0;
    Wnd *pw = wndOf(parent);
    // A child needs a living parent with a widget to sit in. An owner is optional, but a handle
    // that names no window fails the call.
    if (child && (!pw || !pw->widget))
        return nullptr;
    if (parent && !pw)
        return nullptr;
    if (!child && kind != K_CLASS)
        return nullptr;        // controls live inside a window

    Wnd *w = newWnd(kind, rec, canon, proc, exStyle, name, style, pw, menuOrId, inst);
    if (child)
        makeChildWidget(w, pw, x, y, cx, cy);
    else
        makeTopLevelWidgets(w, x, y, cx, cy, menuOrId, inst);
    if (kind == K_CLASS)
        makeBacking(w);

    CREATESTRUCTA csa{};
    csa.lpCreateParams = param;
    csa.hInstance = inst;
    csa.hMenu = menuOrId;
    csa.hwndParent = parent;
    csa.cx = cx;
    csa.cy = cy;
    csa.x = x;
    csa.y = y;
    csa.style = (LONG)style;
    csa.lpszName = name;
    csa.lpszClass = cls;
    csa.dwExStyle = exStyle;
    // Saved now because w may already be freed when sendCreate returns.
    HWND h = w->h;
    return sendCreate(w, &csa) ? h : nullptr;
}

static void freeWidgets(Wnd *w)
{
    QWidget *top = w->child ? w->widget.data() : w->frame.data();
    // An invalid QVariant removes the property, so a widget awaiting deferred deletion no longer
    // maps to this window.
    if (w->widget)
        w->widget->setProperty("zkHwnd", QVariant());
    if (top) {
        top->hide();
        if (g_qtDepth > 0)
            top->deleteLater();    // Qt may still be delivering an event to it
        else
            delete top;
    }
}

// WM_DESTROY goes to the parent before its children, while the list is filled children first. For
// W with children A and B, and A1 inside A, the messages go W, A, A1, B and the list becomes A1,
// A, B, W.
static void destroyTree(Wnd *w, std::vector<Wnd *> &order)
{
    w->destroying = true;
    sendTo(w, WM_DESTROY, 0, 0);
    // A copy, since a WM_DESTROY handler may destroy children and so change the list; those
    // already gone are skipped by the lookup.
    std::vector<HWND> kids = w->children;
    for (HWND k : kids) {
        Wnd *c = wndOf(k);
        if (c && !c->destroying)
            destroyTree(c, order);
    }
    order.push_back(w);
}

// Owned pop-ups go with their owner. By handle: one may take others with it.
static void destroyOwned(HWND h)
{
    std::vector<HWND> owned;
    for (Wnd *o : allWnds())
        if (!o->child && o->parent == h && !o->destroying)
            owned.push_back(o->h);
    for (HWND o : owned)
        DestroyWindow(o);
}

// A window that is gone: out of the handle table, its class and its parent's
// children, its device contexts and backing bitmap freed.
static void unlink(Wnd *d)
{
    g_wnds.erase((uintptr_t)d->h);
    if (d->cls)
        d->cls->liveWindows--;
    // The list has children before parents, so the parent of a child in the same tree is still
    // registered here.
    if (Wnd *p = d->child ? wndOf(d->parent) : nullptr) {
        auto &ch = p->children;
        ch.erase(std::remove(ch.begin(), ch.end(), d->h), ch.end());
    }
    for (HDC dc : d->dcs)
        DeleteDC(dc);
    d->dcs.clear();
    if (d->backing)
        DeleteObject(d->backing);
    d->backing = nullptr;
}

// Works in phases over the whole tree: WM_DESTROY, then timers and WM_NCDESTROY, then unlinking,
// widgets and records. Owned windows go first, through calls of their own. The phases are kept
// apart so that a handler running in one does not meet half-freed windows.
BOOL DestroyWindow(HWND h)
{
    Wnd *w = wndOf(h);
    if (!w)
        return FALSE;
    // A handler may call DestroyWindow again on a window being destroyed. Stopping here keeps the
    // pointers collected in order valid and prevents a second round of messages.
    if (w->destroying)
        return TRUE;
    holdWnd(w);
    if (!w->child)
        destroyOwned(h);
    dropFocusOf(w);
    // Read before any handler runs, as WM_DESTROY may change the active window.
    bool wasActive = !w->child && g_active == h;
    HWND owner = w->child ? nullptr : w->parent;
    std::vector<Wnd *> order;
    destroyTree(w, order);
    // Children are told last-made-first that they are gone, the window itself last.
    for (Wnd *d : order) {
        killAllTimers(d);
        sendTo(d, WM_NCDESTROY, 0, 0);
    }
    // Starts only after every WM_NCDESTROY is sent, so those handlers can still reach parents and
    // siblings by handle.
    for (Wnd *d : order)
        unlink(d);
    // Widgets: the top of the tree deletes the widgets of its children with it.
    if (w->menu)
        destroyMenu(w->menu);
    w->menu = nullptr;
    freeWidgets(w);
    for (Wnd *d : order) {
        // A record with calls still on the stack is only marked, and its last releaseWnd frees it.
        // The window itself is held by this function, so it is left to the release at the end.
        d->dead = true;
        if (d != w && d->depth == 0)
            delete d;
    }
    if (g_active == h)
        g_active = nullptr;
    if (wasActive) {
        // The owner is looked up again by handle, since a handler may have destroyed it. A hidden
        // owner is not activated.
        Wnd *o = wndOf(owner);
        if (o && o->frame && o->frame->isVisible()) {
            o->frame->activateWindow();
            activateTop(o);
        }
    }
    releaseWnd(w);
    return TRUE;
}

BOOL IsWindow(HWND h) { return wndOf(h) != nullptr; }

HWND GetParent(HWND h)
{
    Wnd *w = wndOf(h);
    if (!w)
        return nullptr;
    // An owner is reported only for WS_POPUP windows; other top-level windows give null even if
    // they have one.
    if (w->child || (w->style & WS_POPUP))
        return w->parent;
    return nullptr;
}

// Searches direct children only, in the order they were made; with duplicate identifiers the first
// is returned.
HWND GetDlgItem(HWND parent, int id)
{
    Wnd *p = wndOf(parent);
    if (!p)
        return nullptr;
    for (HWND k : p->children) {
        Wnd *c = wndOf(k);
        if (c && c->id == id)
            return k;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND h)
{
    Wnd *w = wndOf(h);
    return w && w->child ? w->id : 0;
}

static DWORD currentStyle(Wnd *w)
{
    DWORD s = w->style & ~(WS_VISIBLE | WS_DISABLED);
    QWidget *v = w->child ? w->widget.data() : w->frame.data();
    // isHidden asks about the widget's own flag, so a child shown inside a hidden parent still has
    // WS_VISIBLE. IsWindowVisible asks isVisible, which needs the ancestors visible as well.
    if (v && !v->isHidden())
        s |= WS_VISIBLE;
    if (!w->enabled)
        s |= WS_DISABLED;
    return s;
}

LONG_PTR GetWindowLongA(HWND h, int index)
{
    Wnd *w = wndOf(h);
    if (!w)
        return 0;
    switch (index) {
    case GWL_WNDPROC: return (LONG_PTR)w->proc;
    case GWL_HINSTANCE: return (LONG_PTR)w->inst;
    case GWL_HWNDPARENT: return (LONG_PTR)w->parent;
    case GWL_ID: return w->child ? w->id : 0;
    case GWL_STYLE: return (LONG_PTR)(DWORD)currentStyle(w);
    case GWL_EXSTYLE: return (LONG_PTR)w->exStyle;
    case GWL_USERDATA: return w->user;
    }
    return 0;
}

LONG_PTR SetWindowLongA(HWND h, int index, LONG_PTR v)
{
    Wnd *w = wndOf(h);
    if (!w)
        return 0;
    LONG_PTR old = GetWindowLongA(h, index);
    switch (index) {
    case GWL_WNDPROC:
        // A null procedure is refused and the current one stays.
        if (!v)
            return 0;
        w->proc = (WNDPROC)v;
        break;
    case GWL_HINSTANCE: w->inst = (HINSTANCE)v; break;
    case GWL_ID: if (w->child) w->id = (int)v; break;
    // The visible and disabled bits are dropped: ShowWindow and EnableWindow are what change
    // those.
    case GWL_STYLE: w->style = (DWORD)v & ~(WS_VISIBLE | WS_DISABLED); break;
    case GWL_EXSTYLE: w->exStyle = (DWORD)v; break;
    case GWL_USERDATA: w->user = v; break;
    default: return 0;
    }
    return old;
}

// The hold matters for a subclass procedure that passes a message on: the older procedure may
// destroy the window. An unknown handle does not stop the call.
LRESULT CallWindowProcA(WNDPROC proc, HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (!proc)
        return 0;
    Wnd *w = wndOf(h);
    if (w)
        holdWnd(w);
    LRESULT r = proc(h, msg, wp, lp);
    if (w)
        releaseWnd(w);
    return r;
}

// Texts go through WM_GETTEXT / WM_SETTEXT so that subclass procedures see them.
int GetWindowTextA(HWND h, LPSTR buf, int max)
{
    if (!wndOf(h) || !buf || max <= 0)
        return 0;
    // Emptied first, so a procedure that ignores WM_GETTEXT leaves a valid empty string.
    buf[0] = 0;
    return (int)SendMessageA(h, WM_GETTEXT, (WPARAM)max, (LPARAM)buf);
}

int GetWindowTextLengthA(HWND h)
{
    if (!wndOf(h))
        return 0;
    return (int)SendMessageA(h, WM_GETTEXTLENGTH, 0, 0);
}

BOOL SetWindowTextA(HWND h, LPCSTR text)
{
    if (!wndOf(h))
        return FALSE;
    return SendMessageA(h, WM_SETTEXT, 0, (LPARAM)(text ? text : "")) ? TRUE : FALSE;
}

// Copies at most max - 1 bytes and never cuts a UTF-8 sequence in two.
int copyText(const std::string &s, char *buf, int max)
{
    if (!buf || max <= 0)
        return 0;
    size_t n = s.size();
    if (n > (size_t)(max - 1)) {
        n = (size_t)(max - 1);
        // s[n] is the first byte left out; while it is a continuation byte the cut is inside a
        // character. For "aé" (61 C3 A9) and max 3, n starts at 2, s[2] is A9, so n drops to 1,
        // where C3 starts a character: "a" is copied and 1 returned.
        while (n > 0 && ((unsigned char)s[n] & 0xC0) == 0x80)
            n--;
    }
    memcpy(buf, s.data(), n);
    buf[n] = 0;
    return (int)n;
}

std::string windowText(Wnd *w)
{
    if (w->kind == K_CLASS)
        return w->text;
    return controlText(w);
}

// The end of the WM_SETTEXT path. It sends no message itself, so the default handler can call it
// without looping.
void setWindowTextRaw(Wnd *w, const char *text)
{
    w->text = text ? text : "";
    if (w->kind == K_CLASS) {
        if (w->frame && !w->child)
            w->frame->setWindowTitle(QString::fromUtf8(w->text.c_str()));
    } else {
        controlSetText(w, w->text);
    }
}

BOOL GetClientRect(HWND h, RECT *rc)
{
    Wnd *w = wndOf(h);
    if (!w || !rc || !w->widget)
        return FALSE;
    rc->left = rc->top = 0;
    // A minimized window reports an empty client area, although its widget keeps a size.
    if (w->minimized) {
        rc->right = rc->bottom = 0;
    } else {
        rc->right = w->widget->width();
        rc->bottom = w->widget->height();
    }
    return TRUE;
}

BOOL GetWindowRect(HWND h, RECT *rc)
{
    Wnd *w = wndOf(h);
    if (!w || !rc || !w->widget)
        return FALSE;
    QRect r;
    if (w->child) {
        QPoint p = w->widget->mapToGlobal(QPoint(0, 0));
        r = QRect(p, w->widget->size());
    } else {
        // The outer size is the widget's: the menu bar is inside it, and a window
        // manager's caption is not counted (the offscreen platform reports a fake one).
        r = QRect(w->frame->pos(), w->frame->size());
    }
    rc->left = r.x();
    rc->top = r.y();
    // Added up by hand because the edges of a RECT are exclusive, while QRect::right() gives x +
    // width - 1.
    rc->right = r.x() + r.width();
    rc->bottom = r.y() + r.height();
    return TRUE;
}

BOOL MoveWindow(HWND h, int x, int y, int cx, int cy, BOOL repaint)
{
    Wnd *w = wndOf(h);
    if (!w || !w->widget)
        return FALSE;
    cx = qMax(cx, 0);
    cy = qMax(cy, 0);
    if (w->child) {
        w->widget->setGeometry(x, y, cx, cy);
        // A child class window is told of its new size here; a top-level one goes through
        // layoutFrame, which has the menu bar to place as well.
        if (w->kind == K_CLASS)
            clientResized(w, cx, cy);
    } else {
        w->frame->move(x, y);
        w->frame->resize(cx, cy);
        layoutFrame(w);
    }
    return TRUE;
}

BOOL ShowWindow(HWND h, int cmd)
{
    Wnd *w = wndOf(h);
    if (!w || !w->widget)
        return FALSE;
    QWidget *v = w->child ? w->widget.data() : w->frame.data();
    // The result is whether the window was shown before the call, not whether the call worked.
    BOOL was = !v->isHidden();
    if (w->child) {
        v->setVisible(cmd != SW_HIDE);
        if (cmd == SW_HIDE)
            dropFocusOf(w);
        return was;
    }
    switch (cmd) {
    case SW_HIDE:
        dropFocusOf(w);
        v->hide();
        if (g_active == h)
            deactivateTop(w);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        // Noted first: the frame takes a state the program did not ask for as the manager's.
        w->asked = Qt::WindowMinimized;
        v->showMinimized();
        if (!w->minimized) {
            // Set before sendSize, so that a handler asking for the client area already gets 0 by
            // 0. Minimizing a window twice sends the size once.
            w->minimized = true;
            sendSize(w);
        }
        break;
    default:
        // Recorded before the frame is shown, for the same reason as when minimizing.
        w->asked = cmd == SW_SHOWMAXIMIZED ? Qt::WindowMaximized : Qt::WindowNoState;
        if (cmd == SW_SHOWMAXIMIZED)
            v->showMaximized();
        else if (w->minimized || cmd == SW_RESTORE)
            v->showNormal();
        else
            v->show();
        if (w->minimized) {
            w->minimized = false;
            sendSize(w);
        }
        // Without a window manager nothing activates a shown window.
        v->activateWindow();
        activateTop(w);
        break;
    }
    return was;
}

BOOL IsWindowVisible(HWND h)
{
    Wnd *w = wndOf(h);
    if (!w || !w->widget)
        return FALSE;
    return (w->child ? w->widget->isVisible() : w->frame->isVisible()) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND h, BOOL enable)
{
    Wnd *w = wndOf(h);
    if (!w)
        return FALSE;
    BOOL wasDisabled = !w->enabled;
    bool on = enable != FALSE;
    // Without a change there is no WM_ENABLE and no loss of focus.
    if (w->enabled == on)
        return wasDisabled;
    w->enabled = on;
    // A disabled top-level keeps its look, paints and timers: the layer only stops its
    // input. Controls grey themselves as on the desktop.
    if (w->child && w->widget)
        w->widget->setEnabled(on);
    // Runs after the flag is cleared, so the window already counts as disabled when it loses the
    // focus.
    if (!on)
        dropFocusOf(w);
    sendTo(w, WM_ENABLE, on, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND h)
{
    Wnd *w = wndOf(h);
    return w && w->enabled ? TRUE : FALSE;
}

// Input reaches a window only when it and its top-level are enabled.
bool inputAllowed(Wnd *w)
{
    // Each parent on the way up is checked, so a control inside a disabled child window gets no
    // input either. The walk ends at the top-level window: a disabled owner does not block the
    // windows it owns.
    for (; w; w = w->child ? wndOf(w->parent) : nullptr)
        if (!w->enabled)
            return false;
    return true;
}
