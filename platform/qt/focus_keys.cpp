// Keyboard focus and keys: the layer keeps its own focused window, sends the focus
// messages itself and routes every key through the window procedures first.
#include "platform/qt/layer.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

HWND g_focus = nullptr;
HWND g_active = nullptr;
KeyCtx *g_keyCtx = nullptr;
bool g_mouseFocus = false;
static const QEvent *g_delivering = nullptr;   // a key handed on to its Qt widget
static const QEvent *g_barAlt = nullptr;       // the Alt that F10 stands for

static bool isInside(Wnd *w, Wnd *root)
{
    for (; w; w = w->child ? wndOf(w->parent) : nullptr)
        if (w == root)
            return true;
    return false;
}

void dropFocusOf(Wnd *w)
{
    Wnd *f = wndOf(g_focus);
    if (!f || !isInside(f, w))
        return;
    g_focus = nullptr;
    sendTo(f, WM_KILLFOCUS, 0, 0);
}

HWND SetFocus(HWND h)
{
    Wnd *prev = wndOf(g_focus);
    HWND prevH = prev ? prev->h : nullptr;
    Wnd *w = nullptr;
    if (h) {
        w = wndOf(h);
        if (!w || !w->widget)
            return nullptr;
    }
    if (w == prev) {
        if (w && w->widget && !w->widget->hasFocus())
            w->widget->setFocus(Qt::OtherFocusReason);
        return prevH;
    }
    // The old window hears of its loss before this call returns, active window or not.
    // Its parent may destroy the new one meanwhile: the record stays readable.
    g_focus = nullptr;
    if (w)
        holdWnd(w);
    Wnd *pt = prev ? topLevelOf(prev) : nullptr;
    HWND prevTop = pt ? pt->h : nullptr;
    if (prev)
        sendTo(prev, WM_KILLFOCUS, (WPARAM)h, 0);
    // A window given the focus meanwhile loses it again, and hears so.
    for (int i = 0; i < 8 && g_focus && g_focus != h; ++i) {
        Wnd *x = wndOf(g_focus);
        g_focus = nullptr;
        if (x)
            sendTo(x, WM_KILLFOCUS, (WPARAM)h, 0);
    }
    if (w && (w->dead || !w->widget || g_focus == h)) {
        releaseWnd(w);
        return prevH;
    }
    g_focus = h;
    if (w) {
        if (Wnd *top = topLevelOf(w))
            top->lastFocus = h;
        // The style frames a focused button only in a window whose focus the keyboard
        // moved, which for Qt it never is here: every control with the focus shows it.
        w->widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        w->widget->setFocus(Qt::OtherFocusReason);
        sendTo(w, WM_SETFOCUS, (WPARAM)prevH, 0);
        releaseWnd(w);
    } else if (prevTop) {
        // No focus: the top-level keeps Qt's focus on its client, so no control gets keys.
        Wnd *top = wndOf(prevTop);
        if (top && !top->dead && top->widget)
            top->widget->setFocus(Qt::OtherFocusReason);
    }
    return prevH;
}

HWND GetFocus() { return wndOf(g_focus) ? g_focus : nullptr; }

void focusTo(HWND h, bool byMouse)
{
    bool old = g_mouseFocus;
    g_mouseFocus = byMouse;
    SetFocus(h);
    g_mouseFocus = old;
}

SHORT GetKeyState(int vk)
{
    Qt::KeyboardModifiers m = g_keyCtx ? g_keyCtx->mods
                                       : (QGuiApplication::keyboardModifiers() | QGuiApplication::queryKeyboardModifiers());
    bool down = false;
    switch (vk) {
    case VK_SHIFT: down = m & Qt::ShiftModifier; break;
    case VK_CONTROL: down = m & Qt::ControlModifier; break;
    case VK_MENU: down = m & Qt::AltModifier; break;
    default: break;
    }
    return down ? (SHORT)0x8000 : 0;
}

static UINT vkOf(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return (UINT)key;                      // same codes as the upper-case letters
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (UINT)key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (UINT)(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Plus: return 0xBB;
    case Qt::Key_Comma: return 0xBC;
    case Qt::Key_Minus: return 0xBD;
    case Qt::Key_Period: return 0xBE;
    case Qt::Key_Slash: return 0xBF;
    default: return 0;
    }
}

static bool ownWidget(QObject *o)
{
    return o->isWidgetType() && static_cast<QWidget *>(o)->property("zkHwnd").isValid();
}

// The key as the window's messages: a key-down (a system key with Alt, or F10
// alone), then its character; ctx tells which of them reached the default.
static void sendKey(Wnd *t, QKeyEvent *ke, UINT vk, Qt::KeyboardModifiers mods, KeyCtx *ctx)
{
    bool alt = mods & Qt::AltModifier;
    ctx->target = t->h;
    ctx->mods = mods;
    KeyCtx *outer = g_keyCtx;
    g_keyCtx = ctx;
    LPARAM lp = 1 | (alt ? (1 << 29) : 0) | (ke->isAutoRepeat() ? (1 << 30) : 0);
    // F10 alone is a system key, as Alt combinations are: it opens the menu bar.
    bool sys = alt || (vk == VK_F10 && !(mods & (Qt::ShiftModifier | Qt::ControlModifier)));
    sendTo(t, sys ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lp);
    QString text = ke->text();
    if (ke->key() == Qt::Key_Backtab)
        text = QStringLiteral("\t");
    if (ke->key() == Qt::Key_Delete)
        text.clear();
    if (!alt && !text.isEmpty() && !t->dead) {
        ctx->hasChar = true;
        char32_t c = text.toUcs4().value(0);
        sendTo(t, WM_CHAR, (WPARAM)c, lp);
    }
    g_keyCtx = outer;
}

static bool keyPress(QObject *o, QKeyEvent *ke)
{
    if (!o->isWidgetType() || qobject_cast<QMenu *>(o) || qobject_cast<QMenuBar *>(o))
        return false;
    QWidget *wd = static_cast<QWidget *>(o);
    HWND h = hwndOfWidget(wd);
    Wnd *src = wndOf(h);
    if (!src)
        return false;
    Wnd *t = wndOf(g_focus);
    if (!t || topLevelOf(t) != topLevelOf(src))
        t = src;
    if (!inputAllowed(t)) {
        ke->accept();
        return true;
    }
    Qt::KeyboardModifiers mods = ke->modifiers();
    if (ke->key() == Qt::Key_Backtab)
        mods |= Qt::ShiftModifier;
    UINT vk = vkOf(ke->key());
    bool alt = mods & Qt::AltModifier;
    if (g_dialogKeyHook && vk && !alt && g_dialogKeyHook(t->h, vk, mods & Qt::ShiftModifier)) {
        ke->accept();
        return true;
    }

    KeyCtx ctx;
    QPointer<QObject> alive(o);
    holdWnd(t);
    sendKey(t, ke, vk, mods, &ctx);
    bool pass = ctx.downReached && (!ctx.hasChar || ctx.charReached) && !t->dead;
    // Only a key that reached the built-in procedure reaches the Qt widget, the one of
    // the window that has the layer's focus.
    QObject *dest = nullptr;
    if (pass && alive && hwndOfWidget(wd))
        dest = t == src ? o : static_cast<QObject *>(t->widget.data());
    if (dest) {
        const QEvent *was = g_delivering;
        g_delivering = ke;
        QCoreApplication::sendEvent(dest, ke);
        g_delivering = was;
    }
    releaseWnd(t);
    ke->accept();      // handled here: Qt must not offer it to the parents again
    return true;
}

static void focusIn(QObject *o, QFocusEvent *fe)
{
    if (!ownWidget(o))
        return;
    HWND h = hwndOfWidget(static_cast<QWidget *>(o));
    Wnd *w = wndOf(h);
    if (!w)
        return;
    if (fe->reason() == Qt::MouseFocusReason) {
        if (h != g_focus && inputAllowed(w))
            focusTo(h, true);
        return;
    }
    if (fe->reason() == Qt::ActiveWindowFocusReason) {
        // Qt restores the focus it remembers; the layer's own choice wins, as it
        // stands when Qt is done activating.
        Wnd *top = topLevelOf(w);
        HWND topH = top ? top->h : nullptr;
        QMetaObject::invokeMethod(
            qApp,
            [topH] {
                Wnd *top = wndOf(topH);
                if (!top || g_active != topH)
                    return;
                Wnd *f = wndOf(g_focus);
                QWidget *want = f && topLevelOf(f) == top ? f->widget.data() : top->widget.data();
                if (want && !want->hasFocus())
                    want->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
    }
}

// A press in a window that is not the active one activates it first, and a control
// that takes the focus on a click gets it now: Qt only records the focus of an
// inactive window, and without a window manager nothing activates it. True when
// the press must go no further.
static bool pressInactive(QWidget *wd)
{
    HWND h = hwndOfWidget(wd);
    Wnd *w = wndOf(h);
    Wnd *top = w ? topLevelOf(w) : nullptr;
    if (!top || top->dead || g_active == top->h)
        return false;
    if (!inputAllowed(w))
        return true;
    if (top->frame)
        top->frame->activateWindow();
    activateTop(top);
    w = wndOf(h);
    if (!w || w->dead)
        return true;
    if (ownWidget(wd) && (wd->focusPolicy() & Qt::ClickFocus) && h != g_focus)
        focusTo(h, true);
    return !wndOf(h);
}

namespace {
class LayerFilter : public QObject {
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
            if (e == g_delivering)
                return false;
            if (e == g_barAlt)
                return true;
            {
                QtEntry guard;
                return keyPress(o, static_cast<QKeyEvent *>(e));
            }
        case QEvent::KeyRelease:
            if (o->isWidgetType()) {
                Wnd *w = wndOf(hwndOfWidget(static_cast<QWidget *>(o)));
                if (w && !inputAllowed(w))
                    return true;
            }
            return false;
        case QEvent::FocusIn: {
            QtEntry guard;
            focusIn(o, static_cast<QFocusEvent *>(e));
            return false;
        }
        case QEvent::FocusOut: {
            // A menu opening must not take the focus from a field: swallowing these
            // keeps the field focused, its selection and its pending edit.
            Qt::FocusReason r = static_cast<QFocusEvent *>(e)->reason();
            return ownWidget(o) && (r == Qt::PopupFocusReason || r == Qt::MenuBarFocusReason);
        }
        case QEvent::MouseButtonPress:
            if (o->isWidgetType()) {
                QtEntry guard;
                if (pressInactive(static_cast<QWidget *>(o)))
                    return true;
            }
            [[fallthrough]];
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            if (o->isWidgetType()) {
                Wnd *w = wndOf(hwndOfWidget(static_cast<QWidget *>(o)));
                if (w && !inputAllowed(w))
                    return true;     // a disabled window takes no input, but keeps its look
            }
            return false;
        default:
            return false;
        }
    }
};
} // namespace

void menuBarKeyboard(Wnd *top)
{
    // Qt gives the bar the keyboard only for Alt pressed and released alone; F10 does
    // the same on this desktop. The bar hears an Alt that no window procedure sees
    // (Qt offers a press to the bar before any event filter).
    if (!top || !top->frame || !top->menuBar)
        return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    g_barAlt = &press;
    QCoreApplication::sendEvent(top->frame, &press);
    g_barAlt = nullptr;
    QCoreApplication::sendEvent(top->frame, &release);
}

void installLayerFilter()
{
    static QPointer<QObject> filter;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new LayerFilter;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}
