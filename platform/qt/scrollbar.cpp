// The SCROLLBAR control: the parent hears every user request as WM_HSCROLL/WM_VSCROLL
// and moves the bar itself with SetScrollInfo, as on the desktop.
#include "platform/qt/layer.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#define SBS_VERT 0x0001L

namespace {
class Bar : public QScrollBar {
public:
    HWND h;
    Bar(HWND hw, Qt::Orientation o, QWidget *parent) : QScrollBar(o, parent), h(hw) {}

protected:
    bool event(QEvent *e) override
    {
        QtEntry guard;
        return QScrollBar::event(e);
    }
    bool focusNextPrevChild(bool) override { return false; }
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *) override {}
};
} // namespace

// The style draws no focus on a scroll bar: the bar frames itself, with the
// style's own focus frame, as the buttons and fields show theirs.
void Bar::paintEvent(QPaintEvent *e)
{
    QScrollBar::paintEvent(e);
    if (!hasFocus())
        return;
    QStylePainter p(this);
    QStyleOptionFocusRect o;
    o.initFrom(this);
    o.backgroundColor = palette().color(QPalette::Window);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, o);
}

static void request(HWND h, int code, int pos)
{
    QtEntry guard;
    Wnd *w = wndOf(h);
    Wnd *p = w ? wndOf(w->parent) : nullptr;
    if (!p || !inputAllowed(w))
        return;
    UINT msg = (w->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    sendTo(p, msg, MAKEWPARAM(code, (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) ? pos : 0), (LPARAM)h);
}

void Bar::mouseReleaseEvent(QMouseEvent *e)
{
    bool wasDown = isSliderDown();
    QScrollBar::mouseReleaseEvent(e);
    if (!wasDown && e->button() == Qt::LeftButton)
        request(h, SB_ENDSCROLL, 0);
}

QWidget *makeScrollBar(Wnd *w, QWidget *parent)
{
    HWND h = w->h;
    auto *b = new Bar(h, (w->style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    b->setFocusPolicy(Qt::NoFocus);
    b->setTracking(false);
    b->setRange(w->sMin, w->sMax);
    b->setValue(w->sPos);
    QObject::connect(b, &QAbstractSlider::actionTriggered, b, [b, h](int action) {
        Wnd *w = wndOf(h);
        if (!w)
            return;
        int code = -1;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINELEFT; break;
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINERIGHT; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGELEFT; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGERIGHT; break;
        case QAbstractSlider::SliderToMinimum: code = SB_LEFT; break;
        case QAbstractSlider::SliderToMaximum: code = SB_RIGHT; break;
        case QAbstractSlider::SliderMove:
            if (b->isSliderDown())
                return;          // dragging the thumb: sliderMoved reports it
            // the wheel: one line per notch direction
            code = b->sliderPosition() < w->sPos ? SB_LINELEFT : SB_LINERIGHT;
            break;
        default: return;
        }
        // The bar stays where it is until the parent moves it.
        b->setSliderPosition(w->sPos);
        request(h, code, 0);
    });
    // The thumb follows the mouse while dragged; the value stays the program's.
    QObject::connect(b, &QAbstractSlider::sliderMoved, b, [h](int pos) {
        if (Wnd *w = wndOf(h)) {
            w->sTrack = pos;
            request(h, SB_THUMBTRACK, pos);
        }
    });
    QObject::connect(b, &QAbstractSlider::sliderReleased, b, [b, h] {
        Wnd *w = wndOf(h);
        if (!w)
            return;
        int pos = b->sliderPosition();
        {
            QSignalBlocker block(b);
            b->setSliderPosition(w->sPos);
        }
        request(h, SB_THUMBPOSITION, pos);
        request(h, SB_ENDSCROLL, 0);
    });
    return b;
}

// Keys on a focused bar are requests to the parent too; Qt's own key handling would
// move the bar by itself.
LRESULT scrollProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_KEYDOWN) {
        int code = -1;
        switch (wp) {
        case VK_LEFT: case VK_UP: code = SB_LINELEFT; break;
        case VK_RIGHT: case VK_DOWN: code = SB_LINERIGHT; break;
        case 0x21: code = SB_PAGELEFT; break;
        case 0x22: code = SB_PAGERIGHT; break;
        case VK_HOME: code = SB_LEFT; break;
        case VK_END: code = SB_RIGHT; break;
        }
        if (code >= 0) {
            request(h, code, 0);
            return 0;
        }
    }
    return DefWindowProcA(h, msg, wp, lp);
}

// In 64 bits: a range and a page near the ends of int must not overflow.
static int maxPos(Wnd *w)
{
    long long m = (long long)w->sMax - qMax((long long)w->sPage - 1, 0LL);
    return (int)qMax(m, (long long)w->sMin);
}

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO *si, BOOL redraw)
{
    Wnd *w = wndOf(hwnd);
    if (!w || !si || bar != SB_CTL || w->kind != K_SCROLLBAR)
        return 0;
    if (si->fMask & SIF_RANGE) {
        w->sMin = si->nMin;
        w->sMax = qMax(si->nMax, si->nMin);
    }
    if (si->fMask & SIF_PAGE)
        w->sPage = (UINT)qMin((long long)si->nPage, (long long)w->sMax - w->sMin + 1);
    if (si->fMask & SIF_POS)
        w->sPos = si->nPos;
    w->sPos = qBound(w->sMin, w->sPos, maxPos(w));
    if (auto *b = qobject_cast<QScrollBar *>(w->widget.data())) {
        QSignalBlocker block(b);
        b->setRange(w->sMin, maxPos(w));
        b->setPageStep(qMax((int)w->sPage, 1));
        b->setSingleStep(1);
        // While the user drags the thumb it stays under the mouse, whatever
        // position the parent sets meanwhile; the release reports where it is.
        if (!b->isSliderDown()) {
            b->setValue(w->sPos);
            b->setSliderPosition(w->sPos);
        }
    }
    return w->sPos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO *si)
{
    Wnd *w = wndOf(hwnd);
    if (!w || !si || bar != SB_CTL || w->kind != K_SCROLLBAR)
        return FALSE;
    if (si->fMask & SIF_RANGE) {
        si->nMin = w->sMin;
        si->nMax = w->sMax;
    }
    if (si->fMask & SIF_PAGE)
        si->nPage = w->sPage;
    if (si->fMask & SIF_POS)
        si->nPos = w->sPos;
    if (si->fMask & SIF_TRACKPOS)
        si->nTrackPos = w->sTrack;
    return TRUE;
}
