// Top-level frames and client areas: the widgets behind a window of a registered class,
// painting from the backing store, sizes and activation.
#include "platform/qt/layer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

static int g_paintDepth = 0;       // inside a client's paint event

namespace {
class ClientWidget : public QWidget {
public:
    HWND h;
    ClientWidget(HWND hw, QWidget *parent) : QWidget(parent), h(hw)
    {
        // The window paints every pixel of its client area itself: no erase by Qt.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAutoFillBackground(false);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    bool event(QEvent *e) override
    {
        QtEntry guard;
        return QWidget::event(e);
    }
    // Tab is a key like any other for the window procedure.
    bool focusNextPrevChild(bool) override { return false; }
    void paintEvent(QPaintEvent *e) override
    {
        Wnd *w = wndOf(h);
        if (w) {
            holdWnd(w);
            ++g_paintDepth;
            paintNow(w);
            --g_paintDepth;
        }
        QPainter p(this);
        int bw = 0, bh = 0, stride = 0;
        uint32_t *px = w && !w->dead && w->backing ? rasterPixels(w->backing, &bw, &bh, &stride) : nullptr;
        if (px && bw > 0 && bh > 0) {
            QImage img((const uchar *)px, bw, bh, stride * 4, QImage::Format_RGB32);
            for (const QRect &r : e->region())
                p.drawImage(r.topLeft(), img, r);
            if (bw < width())
                p.fillRect(bw, 0, width() - bw, height(), Qt::white);
            if (bh < height())
                p.fillRect(0, bh, bw, height() - bh, Qt::white);
        } else {
            p.fillRect(e->rect(), Qt::white);
        }
        if (w)
            releaseWnd(w);
    }
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        if (Wnd *w = wndOf(h))
            clientResized(w, e->size().width(), e->size().height());
    }
    void mouse(QMouseEvent *e, UINT msg)
    {
        Wnd *w = wndOf(h);
        if (!w || !inputAllowed(w))
            return;
        WPARAM keys = (e->buttons() & Qt::LeftButton ? 1 : 0) | (e->modifiers() & Qt::ShiftModifier ? 4 : 0) |
                      (e->modifiers() & Qt::ControlModifier ? 8 : 0);
        QPoint p = e->position().toPoint();
        sendTo(w, msg, keys, MAKELPARAM(p.x(), p.y()));
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            mouse(e, WM_LBUTTONDOWN);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            mouse(e, WM_LBUTTONUP);
    }
    void mouseMoveEvent(QMouseEvent *e) override { mouse(e, WM_MOUSEMOVE); }
};
} // namespace

// The frame a window manager draws, asked for from the style alone: Qt's own
// defaults would give an owned window minimise and maximise boxes its style lacks.
static Qt::WindowFlags frameFlags(DWORD style, bool owned)
{
    Qt::WindowFlags f = owned ? Qt::Dialog : Qt::Window;
    if ((style & WS_CAPTION) != WS_CAPTION)
        return (style & WS_POPUP) ? f | Qt::FramelessWindowHint : f;
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style & WS_SYSMENU)
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        f |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX)
        f |= Qt::WindowMaximizeButtonHint;
    return f;
}

// A window manager may minimise or maximise a window whatever its hints (one
// minimises an owned window with its owner and offers it on every dialog). A
// window without the box, or one whose modal window is running, is put back:
// with no task bar a minimised program could not be found again. What the
// program itself asked for with ShowWindow stays.
static bool refusesState(Wnd *w, Qt::WindowStates st)
{
    if ((st & Qt::WindowMinimized) && !(w->asked & Qt::WindowMinimized) &&
        (!(w->style & WS_MINIMIZEBOX) || !w->enabled))
        return true;
    return (st & (Qt::WindowMaximized | Qt::WindowFullScreen)) && !(w->asked & Qt::WindowMaximized) &&
           !(w->style & WS_MAXIMIZEBOX);
}

namespace {
class FrameWidget : public QWidget {
public:
    HWND h;
    FrameWidget(HWND hw, DWORD style, QWidget *owner) : QWidget(owner, frameFlags(style, owner != nullptr)), h(hw)
    {
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    bool event(QEvent *e) override
    {
        QtEntry guard;
        Wnd *w = wndOf(h);
        switch (e->type()) {
        case QEvent::WindowActivate:
            if (w && g_active != h)
                activateTop(w);
            break;
        case QEvent::WindowDeactivate:
            // Another window (ours or the toolkit's) took over: the focus leaves this one.
            // A menu opened from the keyboard is no other window: the focus stays.
            if (w && g_active == h) {
                QWidget *now = QApplication::activeWindow();
                if (now && now->windowType() == Qt::Popup)
                    break;
                if (!now || !hwndOfWidget(now) || hwndOfWidget(now) != h)
                    deactivateTop(w);
            }
            break;
        case QEvent::WindowStateChange:
            if (w && refusesState(w, windowState())) {
                putBack();
                return true;
            }
            if (w) {
                w->asked &= windowState();     // asked and done: a later change is the manager's
                bool mini = isMinimized();
                if (mini != w->minimized) {
                    w->minimized = mini;
                    sendSize(w);
                }
            }
            break;
        default:
            break;
        }
        return QWidget::event(e);
    }
    bool focusNextPrevChild(bool) override { return false; }
    // Later: the manager is still busy with the change it made.
    void putBack()
    {
        QTimer::singleShot(0, this, [this] {
            Wnd *w = wndOf(h);
            if (!w || w->dead || isHidden())
                return;
            if (refusesState(w, windowState()))
                showNormal();
            QWidget *modal = QApplication::activeModalWidget();
            if (modal == this || (!modal && lastActiveWindow() == h))
                activateWindow();
        });
    }
    // The close box asks the window procedure; its default handling destroys the window.
    void closeEvent(QCloseEvent *e) override
    {
        e->ignore();
        Wnd *w = wndOf(h);
        if (w && inputAllowed(w))
            sendTo(w, WM_CLOSE, 0, 0);
    }
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        if (Wnd *w = wndOf(h))
            layoutFrame(w);
    }
};
} // namespace

QWidget *makeClientWidget(Wnd *w, QWidget *parent)
{
    auto *c = new ClientWidget(w->h, parent);
    c->setProperty("zkHwnd", QVariant((qulonglong)(uintptr_t)w->h));
    if (w->cls && w->cls->cursor)
        c->setCursor(Qt::ArrowCursor);
    return c;
}

QWidget *makeFrameWidget(Wnd *w, QWidget *ownerFrame)
{
    auto *f = new FrameWidget(w->h, w->style, ownerFrame);
    f->setProperty("zkHwnd", QVariant((qulonglong)(uintptr_t)w->h));
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    return f;
}

// The outer size holds the menu bar above the client area.
void layoutFrame(Wnd *w)
{
    if (!w->frame || !w->widget)
        return;
    int W = w->frame->width(), H = w->frame->height();
    int mb = 0;
    if (w->menuBar) {
        mb = w->menuBar->heightForWidth(W);
        if (mb <= 0)
            mb = w->menuBar->sizeHint().height();
        w->menuBar->setGeometry(0, 0, W, mb);
    }
    w->widget->setGeometry(0, mb, W, qMax(H - mb, 0));
    clientResized(w, W, qMax(H - mb, 0));
}

void sendSize(Wnd *w)
{
    if (w->dead || !w->widget)
        return;
    int cx = w->minimized ? 0 : w->widget->width();
    int cy = w->minimized ? 0 : w->widget->height();
    if (cx == w->lastW && cy == w->lastH)
        return;
    // A minimised window keeps its widget's size, so restoring it changes only the
    // size told to the program: the redraw styles ask for a full repaint then too.
    UINT st = w->cls ? w->cls->style : 0;
    bool redraw = ((st & CS_HREDRAW) && cx != w->lastW) || ((st & CS_VREDRAW) && cy != w->lastH);
    w->lastW = cx;
    w->lastH = cy;
    if (redraw && cx > 0 && cy > 0) {
        w->invalid = QRegion(0, 0, cx, cy);
        w->erase = true;
        w->widget->update();
    }
    sendTo(w, WM_SIZE, w->minimized ? 1 : 0, MAKELPARAM(cx, cy));
}

void clientResized(Wnd *w, int cx, int cy)
{
    if (w->dead || w->kind != K_CLASS)
        return;
    // Compared with the size the window last had, not with its backing: a size the
    // backing could not take leaves the backing as it was.
    int ow = w->seenW, oh = w->seenH;
    if (ow != cx || oh != cy) {
        w->seenW = cx;
        w->seenH = cy;
        if (w->backing) {
            int bw = 0, bh = 0, st = 0;
            rasterPixels(w->backing, &bw, &bh, &st);
            if (bw != cx || bh != cy)
                rasterResizeBitmap(w->backing, cx, cy, classFill(w));
        }
        UINT cs = w->cls ? w->cls->style : 0;
        if (((cs & CS_HREDRAW) && ow != cx) || ((cs & CS_VREDRAW) && oh != cy)) {
            w->invalid = QRegion(0, 0, cx, cy);
        } else {
            QRegion fresh = QRegion(0, 0, cx, cy) - QRegion(0, 0, qMax(ow, 0), qMax(oh, 0));
            w->invalid = (w->invalid | fresh) & QRegion(0, 0, cx, cy);
        }
        if (!w->invalid.isEmpty()) {
            w->erase = true;
            if (w->widget)
                w->widget->update();
        }
    }
    if (w->lastW >= 0)       // sizes during creation wait for the first WM_SIZE
        sendSize(w);
}

void paintNow(Wnd *w)
{
    if (w->dead || w->kind != K_CLASS || !w->widget)
        return;
    QRegion inv = w->invalid & QRegion(0, 0, w->widget->width(), w->widget->height());
    if (inv.isEmpty()) {
        w->invalid = QRegion();
        return;
    }
    sendTo(w, WM_PAINT, 0, 0);
}

BOOL InvalidateRect(HWND h, const RECT *rc, BOOL erase)
{
    Wnd *w = wndOf(h);
    if (!w || !w->widget)
        return FALSE;
    QRect r = rc ? QRect(QPoint(rc->left, rc->top), QPoint(rc->right - 1, rc->bottom - 1))
                 : QRect(0, 0, w->widget->width(), w->widget->height());
    r &= QRect(0, 0, w->widget->width(), w->widget->height());
    if (w->kind != K_CLASS) {
        w->widget->update(r);
        return TRUE;
    }
    if (r.isEmpty())
        return TRUE;
    w->invalid |= r;
    if (erase)
        w->erase = true;
    w->widget->update(r);
    return TRUE;
}

BOOL ValidateRect(HWND h, const RECT *rc)
{
    Wnd *w = wndOf(h);
    if (!w)
        return FALSE;
    if (!rc)
        w->invalid = QRegion();
    else
        w->invalid -= QRect(QPoint(rc->left, rc->top), QPoint(rc->right - 1, rc->bottom - 1));
    if (w->invalid.isEmpty())
        w->erase = false;
    return TRUE;
}

BOOL UpdateWindow(HWND h)
{
    Wnd *w = wndOf(h);
    if (!w)
        return FALSE;
    if (w->kind == K_CLASS && w->widget && w->widget->isVisible() && !w->invalid.isEmpty()) {
        holdWnd(w);
        paintNow(w);
        releaseWnd(w);
    }
    return TRUE;
}

HDC BeginPaint(HWND h, PAINTSTRUCT *ps)
{
    Wnd *w = wndOf(h);
    if (!w || !ps)
        return nullptr;
    *ps = PAINTSTRUCT{};
    if (w->kind != K_CLASS || !w->backing || !w->widget)
        return nullptr;
    QRegion inv = w->invalid & QRegion(0, 0, w->widget->width(), w->widget->height());
    QRect b = inv.boundingRect();
    HDC dc = rasterSurfaceDC(w->backing);
    if (!dc)
        return nullptr;
    w->dcs.push_back(dc);
    ps->hdc = dc;
    ps->rcPaint = RECT{b.x(), b.y(), b.x() + b.width(), b.y() + b.height()};
    bool erase = w->erase;
    w->invalid = QRegion();
    w->erase = false;
    ps->fErase = FALSE;
    if (erase)
        ps->fErase = sendTo(w, WM_ERASEBKGND, (WPARAM)dc, 0) ? FALSE : TRUE;
    if (w->widget)
        w->widget->setProperty("zkPaintRect", QRect(b));
    return dc;
}

static bool takeDC(Wnd *w, HDC dc)
{
    auto it = std::find(w->dcs.begin(), w->dcs.end(), dc);
    if (it == w->dcs.end())
        return false;
    w->dcs.erase(it);
    DeleteDC(dc);
    return true;
}

BOOL EndPaint(HWND h, const PAINTSTRUCT *ps)
{
    Wnd *w = wndOf(h);
    if (!w || !ps)
        return FALSE;
    takeDC(w, ps->hdc);
    // A paint outside Qt's paint event (UpdateWindow, a direct WM_PAINT) shows next frame.
    if (g_paintDepth == 0 && w->widget) {
        QRect r = w->widget->property("zkPaintRect").toRect();
        if (!r.isEmpty())
            w->widget->update(r);
    }
    return TRUE;
}

HDC GetDC(HWND h)
{
    Wnd *w = wndOf(h);
    if (!w || w->kind != K_CLASS || !w->backing)
        return nullptr;
    HDC dc = rasterSurfaceDC(w->backing);
    if (dc)
        w->dcs.push_back(dc);
    return dc;
}

int ReleaseDC(HWND h, HDC dc)
{
    Wnd *w = wndOf(h);
    if (!w || !takeDC(w, dc))
        return 0;
    // What was drawn outside a paint shows at the next frame.
    if (w->widget)
        w->widget->update();
    return 1;
}

static HWND g_lastActive; // the window active last, while a toolkit dialog is

void activateTop(Wnd *top)
{
    if (!top || top->dead || top->child)
        return;
    if (g_active == top->h)
        return;
    Wnd *old = wndOf(g_active);
    g_active = top->h;
    g_lastActive = top->h;
    if (old && old != top)
        sendTo(old, WM_ACTIVATE, 0, (LPARAM)top->h);
    sendTo(top, WM_ACTIVATE, 1, (LPARAM)(old ? old->h : nullptr));
}

void deactivateTop(Wnd *top)
{
    if (!top || g_active != top->h)
        return;
    g_active = nullptr;
    dropFocusOf(top);
    sendTo(top, WM_ACTIVATE, 0, 0);
}

HWND GetActiveWindow() { return wndOf(g_active) ? g_active : nullptr; }

HWND lastActiveWindow()
{
    if (HWND a = GetActiveWindow())
        return a;
    Wnd *w = wndOf(g_lastActive);
    return w && !w->dead ? g_lastActive : nullptr;
}
