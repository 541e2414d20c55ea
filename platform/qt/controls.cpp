// The control classes as Qt widgets, with their built-in window procedures:
// STATIC, EDIT, BUTTON; the scroll bar lives in scrollbar.cpp.
#include "platform/qt/layer.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// Every control widget counts as a Qt entry and never lets Qt move the focus.
template <class Base> class Ctl : public Base {
public:
    using Base::Base;

protected:
    bool event(QEvent *e) override
    {
        // The guard lives until the base handler returns, so signals that Qt emits while handling
        // the event also run inside it.
        QtEntry guard;
        return Base::event(e);
    }
    bool focusNextPrevChild(bool) override { return false; }
};

// A button's whole window takes its clicks, not only the mark and the text.
template <class Base> class Btn : public Ctl<Base> {
public:
    using Ctl<Base>::Ctl;

protected:
    // rect() comes from a base that depends on the template argument, so it is found only through
    // this->.
    bool hitButton(const QPoint &p) const override { return this->rect().contains(p); }
};

namespace {
// Buttons whose mark only the layer changes (radio buttons, plain check boxes).
class FixedRadio : public Btn<QRadioButton> {
public:
    using Btn<QRadioButton>::Btn;

protected:
    // Qt calls this on a click before it emits clicked. Doing nothing leaves the mark alone while
    // the signal still arrives, and clicked() then decides what changes.
    void nextCheckState() override {}
};
class FixedCheck : public Btn<QCheckBox> {
public:
    // True for BS_CHECKBOX, whose mark then moves only by BM_SETCHECK; false lets Qt toggle the
    // box on a click. newButton sets it.
    bool fixed = false;
    using Btn<QCheckBox>::Btn;

protected:
    void nextCheckState() override
    {
        if (!fixed)
            QCheckBox::nextCheckState();
    }
};
} // namespace

static DWORD btnType(Wnd *w) { return w->style & BS_TYPEMASK; }

// Null also for a group box: its kind is K_BUTTON, but QGroupBox is no QAbstractButton. Callers
// must test the result.
static QAbstractButton *buttonOf(Wnd *w)
{
    return w && w->kind == K_BUTTON ? qobject_cast<QAbstractButton *>(w->widget.data()) : nullptr;
}

static void setCheck(Wnd *w, bool on)
{
    if (QAbstractButton *b = buttonOf(w)) {
        // setChecked would emit toggled; marks set by the layer stay silent, and whoever needs a
        // notification sends it separately.
        QSignalBlocker block(b);
        b->setChecked(on);
    }
}

// The group of an automatic radio button: from the nearest WS_GROUP control at or
// before it up to the next WS_GROUP control; the whole parent when none has WS_GROUP.
static std::vector<Wnd *> radioGroup(Wnd *w)
{
    std::vector<Wnd *> out;
    Wnd *p = wndOf(w->parent);
    if (!p)
        return out;
    std::vector<Wnd *> sib;
    for (HWND k : p->children)
        if (Wnd *c = wndOf(k))
            sib.push_back(c);
    size_t me = std::find(sib.begin(), sib.end(), w) - sib.begin();
    size_t first = 0, last = sib.size();
    // Post-decrement makes the walk begin at w itself and end after index 0 without wrapping the
    // unsigned counter. With WS_GROUP on siblings 1 and 4 and w at 2, first becomes 1 and last 4,
    // so siblings 1 to 3 are examined.
    for (size_t i = me + 1; i-- > 0;)
        if (sib[i]->style & WS_GROUP) {
            first = i;
            break;
        }
    for (size_t i = me + 1; i < sib.size(); i++)
        if (sib[i]->style & WS_GROUP) {
            last = i;
            break;
        }
    for (size_t i = first; i < last; i++)
        if (sib[i]->kind == K_BUTTON && btnType(sib[i]) == BS_AUTORADIOBUTTON)
            out.push_back(sib[i]);
    return out;
}

// The marks are final before the parent hears of the click, so a handler that asks for the checked
// button gets the new one. Without a parent window the group is empty and only w is marked.
void autoRadioClick(Wnd *w)
{
    for (Wnd *o : radioGroup(w))
        if (o != w)
            setCheck(o, false);
    setCheck(w, true);
    notifyParent(w, BN_CLICKED);
}

// Reached from Qt's clicked signal and from BM_CLICK. It takes the handle rather than the Wnd, so
// a window that no longer exists is simply not found.
static void clicked(HWND h)
{
    QtEntry guard;
    Wnd *w = wndOf(h);
    if (!w || !inputAllowed(w))
        return;
    // The parent's handler runs inside the switch and may destroy this window, yet w is still used
    // afterwards. Each case must therefore break, not return, so that releaseWnd balances the
    // hold.
    holdWnd(w);
    switch (btnType(w)) {
    case BS_AUTORADIOBUTTON:
        autoRadioClick(w);
        break;
    // A group box has no click connection, so only BM_CLICK leads here, and the parent is told
    // nothing.
    case BS_GROUPBOX:
        break;
    default:
        // An automatic check box has toggled its mark already.
        notifyParent(w, BN_CLICKED);
        break;
    }
    releaseWnd(w);
}

static QWidget *makeStatic(Wnd *w, QWidget *parent)
{
    auto *l = new Ctl<QLabel>(parent);
    l->setFocusPolicy(Qt::NoFocus);
    DWORD t = w->style & 0x1F;
    if (t == SS_ICON) {
        // For an icon the control's text is the resource name, not something to display.
        w->icon = LoadIconA(w->inst, w->text.c_str());
        QPixmap pm = iconPixmap(w->icon);
        if (!pm.isNull())
            l->setPixmap(pm);
    } else {
        l->setText(QString::fromUtf8(w->text.c_str()));
        // QLabel otherwise guesses the format, and text that looks like markup would be rendered
        // as rich text.
        l->setTextFormat(Qt::PlainText);
        // Qt centres label text vertically by default; the top alignment has to be asked for.
        l->setAlignment((t == SS_CENTER ? Qt::AlignHCenter : t == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                        Qt::AlignTop);
    }
    return l;
}

static QWidget *makeEdit(Wnd *w, QWidget *parent)
{
    HWND h = w->h;
    auto *e = new Ctl<QLineEdit>(parent);
    e->setFrame((w->exStyle & WS_EX_CLIENTEDGE) || (w->style & WS_BORDER));
    e->setText(QString::fromUtf8(w->text.c_str()));
    e->setFocusPolicy(Qt::ClickFocus);
    // textChanged also fires when the program sets the text, not only on typing; quietText
    // suppresses EN_CHANGE for such changes. The lambda keeps the handle and looks the window up
    // each time.
    QObject::connect(e, &QLineEdit::textChanged, e, [h] {
        QtEntry guard;
        Wnd *w = wndOf(h);
        if (w && !w->quietText)
            notifyParent(w, EN_CHANGE);
    });
    return e;
}

static QWidget *makeGroupBox(Wnd *w, QWidget *parent)
{
    auto *g = new Ctl<QGroupBox>(parent);
    g->setTitle(QString::fromUtf8(w->text.c_str()));
    g->setFocusPolicy(Qt::NoFocus);
    return g;
}

// The clickable buttons: push buttons, radio buttons and check boxes.
static QAbstractButton *newButton(Wnd *w, QWidget *parent)
{
    switch (btnType(w)) {
    case BS_AUTORADIOBUTTON:
    case BS_RADIOBUTTON: {
        auto *r = new FixedRadio(parent);
        // Qt would treat all radio buttons of one parent as a single group, ignoring WS_GROUP, and
        // would refuse to uncheck the marked one, which setCheck relies on.
        r->setAutoExclusive(false);   // groups are the layer's
        return r;
    }
    case BS_AUTOCHECKBOX:
    case BS_CHECKBOX: {
        auto *k = new FixedCheck(parent);
        k->fixed = btnType(w) == BS_CHECKBOX;
        return k;
    }
    default: {
        auto *p = new Btn<QPushButton>(parent);
        // In a QDialog push buttons are auto-default, so Enter could press whichever has the
        // focus.
        p->setAutoDefault(false);
        p->setDefault(btnType(w) == BS_DEFPUSHBUTTON);
        return p;
    }
    }
}

static QWidget *makeButton(Wnd *w, QWidget *parent)
{
    if (btnType(w) == BS_GROUPBOX)
        return makeGroupBox(w, parent);
    HWND h = w->h;
    QAbstractButton *b = newButton(w, parent);
    b->setText(QString::fromUtf8(w->text.c_str()));
    b->setFocusPolicy(Qt::ClickFocus);
    QObject::connect(b, &QAbstractButton::clicked, b, [h] { clicked(h); });
    return b;
}

QWidget *makeControl(Wnd *w, QWidget *parent)
{
    // In the order of WndKind.
    static QWidget *(*const makers[])(Wnd *, QWidget *) = {
        nullptr,          // K_CLASS: a client area, not a control
        makeStatic,       // K_STATIC
        makeEdit,         // K_EDIT
        makeButton,       // K_BUTTON
        makeScrollBar,    // K_SCROLLBAR
    };
    // The kind is the index into the table, so a new WndKind needs its maker at the same position.
    // K_CLASS yields null.
    QWidget *c = makers[w->kind] ? makers[w->kind](w, parent) : nullptr;
    if (c)
        c->setProperty("zkHwnd", QVariant((qulonglong)(uintptr_t)w->h));
    return c;
}

void controlSetText(Wnd *w, const std::string &s)
{
    QString t = QString::fromUtf8(s.c_str());
    QWidget *c = w->widget;
    if (!c)
        return;
    if (auto *e = qobject_cast<QLineEdit *>(c))
        e->setText(t);
    else if (auto *b = qobject_cast<QAbstractButton *>(c))
        b->setText(t);
    else if (auto *g = qobject_cast<QGroupBox *>(c))
        g->setTitle(t);
    else if (auto *l = qobject_cast<QLabel *>(c)) {
        // Setting text on a QLabel discards its pixmap, so an icon keeps its picture.
        if ((w->style & 0x1F) != SS_ICON)
            l->setText(t);
    }
}

// Typing changes only the widget, so an edit control is read from there; the others answer from
// the stored text.
std::string controlText(Wnd *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w->widget.data()))
        return e->text().toStdString();
    return w->text;
}

void applyFont(Wnd *w)
{
    if (w->widget && w->kind != K_CLASS)
        w->widget->setFont(fontOf(w->font));
}

LRESULT staticProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    Wnd *w = wndOf(h);
    if (!w)
        return 0;
    switch (msg) {
    case STM_SETICON: {
        HICON old = w->icon;
        // The new icon is stored even without a label, and the previous one goes back to the
        // sender undestroyed.
        w->icon = (HICON)wp;
        if (auto *l = qobject_cast<QLabel *>(w->widget.data()))
            l->setPixmap(iconPixmap(w->icon));
        return (LRESULT)old;
    }
    case STM_GETICON:
        return (LRESULT)w->icon;
    }
    return DefWindowProcA(h, msg, wp, lp);
}

LRESULT editProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    Wnd *w = wndOf(h);
    if (!w)
        return 0;
    switch (msg) {
    case WM_SETFOCUS:
        notifyParent(w, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        notifyParent(w, EN_KILLFOCUS);
        return 0;
    case WM_CHAR:
        if (g_keyCtx && g_keyCtx->target == h)
            break;         // the key event itself types the character
        // A character sent by the program is typed at the caret.
        if (auto *e = qobject_cast<QLineEdit *>(w->widget.data())) {
            // Other control characters are dropped: 0x0D does nothing, 0x41 inserts "A". Inserting
            // replaces any selected text.
            if (wp == VK_BACK)
                e->backspace();
            else if (wp >= 0x20)
                e->insert(QString::fromUcs4((const char32_t *)&wp, 1));
        }
        return 0;
    case WM_SETTEXT: {
        auto *e = qobject_cast<QLineEdit *>(w->widget.data());
        if (e) {
            // A null text empties the field. The change can raise EN_CHANGE through textChanged.
            e->setText(QString::fromUtf8(lp ? (const char *)lp : ""));
            return TRUE;
        }
        break;
    }
    }
    return DefWindowProcA(h, msg, wp, lp);
}

LRESULT buttonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    Wnd *w = wndOf(h);
    if (!w)
        return 0;
    QAbstractButton *b = buttonOf(w);
    switch (msg) {
    case BM_GETCHECK:
        return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
        // Any value but BST_CHECKED clears the mark, and the parent is not notified.
        setCheck(w, wp == BST_CHECKED);
        return 0;
    case BM_CLICK:
        if (!inputAllowed(w))
            return 0;
        // Qt toggles the box itself on a real click; this path bypasses Qt, so the mark is flipped
        // here before clicked() notifies the parent.
        if (btnType(w) == BS_AUTOCHECKBOX)
            setCheck(w, !(b && b->isChecked()));
        clicked(h);
        return 0;
    case WM_SETFOCUS:
        // An automatic radio button reached from the keyboard selects itself.
        if (btnType(w) == BS_AUTORADIOBUTTON && !g_mouseFocus && b && !b->isChecked())
            autoRadioClick(w);
        return 0;
    }
    return DefWindowProcA(h, msg, wp, lp);
}

BOOL CheckRadioButton(HWND dlg, int first, int last, int check)
{
    if (!wndOf(dlg))
        return FALSE;
    // Both ends are included and missing ids are skipped. For 10 to 12 with check 11, button 10 is
    // cleared, 11 set and 12 cleared; a check outside the range clears them all.
    for (int id = first; id <= last; id++)
        if (HWND c = GetDlgItem(dlg, id))
            SendMessageA(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

BOOL CheckDlgButton(HWND dlg, int id, UINT check)
{
    HWND c = GetDlgItem(dlg, id);
    if (!c)
        return FALSE;
    SendMessageA(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dlg, int id)
{
    HWND c = GetDlgItem(dlg, id);
    // A missing control reads the same as an unchecked one.
    return c ? (UINT)SendMessageA(c, BM_GETCHECK, 0, 0) : 0;
}

LRESULT SendDlgItemMessageA(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp)
{
    HWND c = GetDlgItem(dlg, id);
    return c ? SendMessageA(c, msg, wp, lp) : 0;
}

BOOL SetDlgItemTextA(HWND dlg, int id, LPCSTR text)
{
    HWND c = GetDlgItem(dlg, id);
    return c ? SetWindowTextA(c, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dlg, int id, LPSTR buf, int max)
{
    HWND c = GetDlgItem(dlg, id);
    if (!c) {
        // The caller gets an empty string rather than old buffer contents when the control does
        // not exist.
        if (buf && max > 0)
            buf[0] = 0;
        return 0;
    }
    return (UINT)GetWindowTextA(c, buf, max);
}
