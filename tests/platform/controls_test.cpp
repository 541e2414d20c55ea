// Controls: automatic radio buttons and their groups, check boxes, push buttons,
// statics with icons, the scroll bar's range and requests, fonts with Japanese glyphs.
#include "win_fixture.h"
#include "tests/support/bar_parts.h"

#include <climits>

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

using namespace wintest;

namespace {
// Drives Win32-style controls backed by Qt widgets, partly through window calls and partly through
// simulated mouse and keyboard input, then checks both the control's state and the messages its
// parent received. Messages collect in g_log, which the tests clear before the step they examine;
// g_hook sees a message as it arrives, so a test can sample state in the middle of a notification
// or answer in the parent's place. The radio tests share one prepared window, while the others
// build their own.
std::vector<int> clicks(HWND parent)
{
    std::vector<int> v;
    for (auto &c : commands(parent))
        if (c.code == BN_CLICKED)
            v.push_back(c.id);
    return v;
}
bool checked(HWND parent, int id) { return IsDlgButtonChecked(parent, id) == BST_CHECKED; }
// A point on the radio indicator, the part Qt lets one click.
QPoint indicator(QWidget *w) { return QPoint(6, w->height() / 2); }

// Three radio buttons with ids 6 to 8 and a check box with id 9, under one visible parent. The
// radio buttons stand 50 apart: 50 * id - 60 puts id 6 at x 240, id 7 at 290 and id 8 at 340.
// Tests start with 6 checked and an empty log.
class RadioTest : public WinTest {
protected:
    HWND h = nullptr;
    void SetUp() override
    {
        WinTest::SetUp();
        h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 480, 100);
        for (int id = 6; id <= 8; id++)
            record(child(h, "BUTTON", id == 6 ? "in" : id == 7 ? "out" : "all", BS_AUTORADIOBUTTON, id,
                         50 * id - 60, 0, 40, 20));
        child(h, "BUTTON", "ｱﾆﾒｰｼｮﾝ", BS_AUTOCHECKBOX, 9, 400, 0, 65, 20);
        CheckRadioButton(h, 6, 8, 6);
        showActive(h);
        // Creating, checking and showing the controls may already have logged messages; clearing
        // here makes the tests count from their own first step.
        g_log.clear();
    }
};
} // namespace

TEST_F(RadioTest, FocusFromTheProgramSelectsAnUncheckedRadioButton)
{
    // Stays -1 if no notification arrives before SetFocus returns, and becomes 0 if one arrives
    // while the checks are still wrong, so 1 proves both the timing and the order.
    int duringSetFocus = -1;
    g_hook = [&](HWND w, UINT m, WPARAM wp, LPARAM, LRESULT *) {
        if (w == h && m == WM_COMMAND && LOWORD(wp) == 7)
            duringSetFocus = checked(h, 7) && !checked(h, 6);
        // False lets the message go on to its normal handling; the hook merely looks.
        return false;
    };
    SetFocus(GetDlgItem(h, 7));
    EXPECT_EQ(duringSetFocus, 1);               // notified inside SetFocus, already checked
    EXPECT_EQ(clicks(h), (std::vector<int>{7}));
    EXPECT_FALSE(checked(h, 6));
    EXPECT_TRUE(checked(h, 7));
    EXPECT_FALSE(checked(h, 8));
    // The focus on a button that is already checked changes nothing.
    g_log.clear();
    // The focus has to leave first, since 7 still holds it and setting it again would be no change
    // of focus.
    SetFocus(nullptr);
    SetFocus(GetDlgItem(h, 7));
    EXPECT_TRUE(clicks(h).empty());
    // The arrow-key route: the program moves the focus on, the mode follows.
    SetFocus(GetDlgItem(h, 8));
    EXPECT_EQ(clicks(h), (std::vector<int>{8}));
    EXPECT_TRUE(checked(h, 8));
    EXPECT_FALSE(checked(h, 7));
}

TEST_F(RadioTest, AMouseClickChecksOnceAndClearsTheOthers)
{
    SetFocus(GetDlgItem(h, 6));
    g_log.clear();
    QWidget *w8 = widgetOf(GetDlgItem(h, 8));
    QTest::mouseClick(w8, Qt::LeftButton, Qt::NoModifier, indicator(w8));
    EXPECT_EQ(clicks(h), (std::vector<int>{8}));
    EXPECT_TRUE(checked(h, 8));
    EXPECT_FALSE(checked(h, 6));
    EXPECT_EQ(GetFocus(), GetDlgItem(h, 8));
    // Clicking the checked one again leaves it checked and notifies again.
    g_log.clear();
    QTest::mouseClick(w8, Qt::LeftButton, Qt::NoModifier, indicator(w8));
    EXPECT_EQ(clicks(h), (std::vector<int>{8}));
    EXPECT_TRUE(checked(h, 8));
    // Space on a focused radio button selects it; Enter does nothing.
    SetFocus(nullptr);
    CheckRadioButton(h, 6, 8, 8);
    HWND b6 = GetDlgItem(h, 6);
    g_hook = nullptr;
    {
        // Reach the button without the focus selecting it: take the check away first.
        SendMessageA(b6, BM_SETCHECK, BST_CHECKED, 0);
        // With 6 checked, taking the focus notifies nobody and selects nothing. The check is then
        // removed, which leaves 6 focused but unchecked, the state in which a key press can show
        // whether it selects.
        SetFocus(b6);
        SendMessageA(b6, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    g_log.clear();
    QTest::keyClick(widgetOf(b6), Qt::Key_Return);
    EXPECT_TRUE(clicks(h).empty());
    QTest::keyClick(widgetOf(b6), Qt::Key_Space);
    EXPECT_EQ(clicks(h), (std::vector<int>{6}));
    EXPECT_TRUE(checked(h, 6));
    EXPECT_FALSE(checked(h, 8));
}

// Buttons 1 and 2 form one group, 3 and 4 the next, because 1 and 3 carry WS_GROUP. Clicking 2
// must clear 1 and leave 3 alone; clicking 4 must clear 3 and leave 2 alone.
TEST_F(RadioTest, GroupsRunFromOneGroupStyleToTheNext)
{
    HWND p = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 100);
    child(p, "BUTTON", "a", BS_AUTORADIOBUTTON | WS_GROUP, 1, 0, 0, 40, 20);
    child(p, "BUTTON", "b", BS_AUTORADIOBUTTON, 2, 40, 0, 40, 20);
    child(p, "BUTTON", "c", BS_AUTORADIOBUTTON | WS_GROUP, 3, 80, 0, 40, 20);
    child(p, "BUTTON", "d", BS_AUTORADIOBUTTON, 4, 120, 0, 40, 20);
    CheckDlgButton(p, 1, BST_CHECKED);
    CheckDlgButton(p, 3, BST_CHECKED);
    SendDlgItemMessageA(p, 2, BM_CLICK, 0, 0);
    EXPECT_FALSE(checked(p, 1));
    EXPECT_TRUE(checked(p, 2));
    EXPECT_TRUE(checked(p, 3));
    SendDlgItemMessageA(p, 4, BM_CLICK, 0, 0);
    EXPECT_TRUE(checked(p, 2));
    EXPECT_FALSE(checked(p, 3));
    EXPECT_TRUE(checked(p, 4));
    // CheckRadioButton sets exactly the one it names within the range.
    CheckRadioButton(p, 1, 4, 1);
    // The range 1 to 4 spans both groups, so 2 and 4 are cleared together, whatever WS_GROUP says.
    EXPECT_TRUE(checked(p, 1));
    EXPECT_FALSE(checked(p, 2));
    EXPECT_FALSE(checked(p, 4));
}

TEST_F(RadioTest, AnAutomaticCheckBoxTogglesBeforeItsParentHears)
{
    HWND box = GetDlgItem(h, 9);
    // Holds the state the parent finds while it is being notified. The box starts unchecked, so
    // two mouse clicks and one BM_CLICK must read true, false, true; a toggle made after the
    // notification would give the opposite sequence.
    std::vector<bool> seen;
    g_hook = [&](HWND w, UINT m, WPARAM wp, LPARAM, LRESULT *) {
        if (w == h && m == WM_COMMAND && LOWORD(wp) == 9)
            seen.push_back(checked(h, 9));
        return false;
    };
    QWidget *bw = widgetOf(box);
    QTest::mouseClick(bw, Qt::LeftButton, Qt::NoModifier, indicator(bw));
    QTest::mouseClick(bw, Qt::LeftButton, Qt::NoModifier, indicator(bw));
    SendMessageA(box, BM_CLICK, 0, 0);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    // The program's own BM_SETCHECK does not notify.
    seen.clear();
    SendMessageA(box, BM_SETCHECK, BST_UNCHECKED, 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

// The notifications are compared as one ordered list: the button's click, the edit gaining the
// focus, its changes, then the loss of the focus.
TEST_F(WinTest, PushButtonsAndFieldsNotifyTheirParent)
{
    HWND h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND b = child(h, "BUTTON", "&OK", BS_DEFPUSHBUTTON, 1, 0, 0, 60, 24);
    HWND e = child(h, "EDIT", "", ES_AUTOHSCROLL, 5, 0, 30, 80, 20, WS_EX_CLIENTEDGE);
    showActive(h);
    QTest::mouseClick(widgetOf(b), Qt::LeftButton);
    SetFocus(e);
    QTest::keyClicks(widgetOf(e), "42");
    // Text set by the program also sends EN_CHANGE. With the two typed characters that makes the
    // three changes expected below.
    SetWindowTextA(e, "7");
    // Moves the focus off the edit to draw EN_KILLFOCUS, the last entry expected.
    SetFocus(h);
    std::vector<std::pair<int, int>> got;
    for (auto &c : commands(h)) {
        got.push_back({c.id, c.code});
        EXPECT_EQ(c.ctl, c.id == 1 ? b : e);
    }
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{1, BN_CLICKED},
                                                     {5, EN_SETFOCUS},
                                                     {5, EN_CHANGE},
                                                     {5, EN_CHANGE},
                                                     {5, EN_CHANGE},
                                                     {5, EN_KILLFOCUS}}));
    // The edit's frame follows WS_EX_CLIENTEDGE or WS_BORDER.
    EXPECT_TRUE(qobject_cast<QLineEdit *>(widgetOf(e))->hasFrame());
    HWND plain = child(h, "EDIT", "", 0, 6);
    EXPECT_FALSE(qobject_cast<QLineEdit *>(widgetOf(plain))->hasFrame());
    HWND bordered = child(h, "EDIT", "", WS_BORDER, 7);
    EXPECT_TRUE(qobject_cast<QLineEdit *>(widgetOf(bordered))->hasFrame());
}

TEST_F(WinTest, StaticsShowTextOrTheModuleIcon)
{
    HWND h = top();
    HWND c = child(h, "STATIC", "R :", SS_CENTER, 0, 0, 4, 20, 15);
    auto *l = qobject_cast<QLabel *>(widgetOf(c));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->text(), "R :");
    EXPECT_TRUE(l->alignment() & Qt::AlignHCenter);
    // For SS_ICON the window text names the icon resource and is not shown. The size passed is 0
    // by 0, and the control takes the icon's own 24 by 16.
    HWND ic = child(h, "STATIC", "SMALL", SS_ICON, 0, 10, 10, 0, 0);
    auto *il = qobject_cast<QLabel *>(widgetOf(ic));
    ASSERT_TRUE(il);
    EXPECT_FALSE(il->pixmap().isNull());
    EXPECT_EQ(il->size(), QSize(24, 16));
    RECT rc;
    GetClientRect(ic, &rc);
    EXPECT_EQ(rc.right, 24);
    EXPECT_EQ(rc.bottom, 16);
    // Loading the same icon again must give the handle the static already holds.
    EXPECT_EQ(SendMessageA(ic, STM_GETICON, 0, 0), (LRESULT)LoadIconA(inst, "SMALL"));
}

// The highest position is max - (page - 1), here 109 - 9 = 100. SetScrollInfo returns the position
// after clamping, so 101 and 109 both give 100, while 0 and -5 give the minimum of 1.
TEST_F(WinTest, TheScrollBarKeepsItsPositionInsideTheRangeLessThePage)
{
    HWND h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 100);
    HWND sb = child(h, "SCROLLBAR", "", SBS_HORZ, 40, 10, 10, 200, 16);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 1, 109, 10, 50, 0};
    EXPECT_EQ(SetScrollInfo(sb, SB_CTL, &si, TRUE), 50);
    struct Case { int set, want; };
    for (Case c : {Case{1, 1}, Case{0, 1}, Case{-5, 1}, Case{100, 100}, Case{101, 100}, Case{109, 100}, Case{37, 37}}) {
        // With SIF_POS alone the zeros for range and page are ignored; the checks on nMin, nMax
        // and nPage below confirm that they survive.
        SCROLLINFO p{sizeof p, SIF_POS, 0, 0, 0, c.set, 0};
        EXPECT_EQ(SetScrollInfo(sb, SB_CTL, &p, TRUE), c.want) << c.set;
        SCROLLINFO g{sizeof g, SIF_ALL, 0, 0, 0, 0, 0};
        ASSERT_TRUE(GetScrollInfo(sb, SB_CTL, &g));
        EXPECT_EQ(g.nPos, c.want);
        EXPECT_EQ(g.nMin, 1);
        EXPECT_EQ(g.nMax, 109);
        EXPECT_EQ(g.nPage, 10u);
    }
    // Ranges and pages at the ends of the integers, and pages larger than the range.
    struct Wide { int min, max; UINT page; int pos, wantPos; UINT wantPage; };
    // The limits here overflow 32-bit signed arithmetic if worked out carelessly. A page of
    // 0x80000000 leaves INT_MAX - (2^31 - 1) = 0 as the highest position, and 0xFFFFFFFF leaves
    // INT_MIN + 1. A page of 0 takes nothing off. On the range 0 to 9 a page of 50 is cut to the
    // 10 positions there are, which leaves 0 as the sole position.
    for (Wide c : {Wide{INT_MIN, INT_MAX, 0x80000000u, INT_MAX, 0, 0x80000000u},
                   Wide{INT_MIN, INT_MAX, 0xFFFFFFFFu, 5, INT_MIN + 1, 0xFFFFFFFFu},
                   Wide{INT_MIN, INT_MAX, 0, INT_MAX, INT_MAX, 0},
                   Wide{0, 9, 50, 7, 0, 10}, Wide{0, 9, 0xFFFFFFFFu, 7, 0, 10}}) {
        SCOPED_TRACE(c.page);
        SCROLLINFO w{sizeof w, SIF_RANGE | SIF_PAGE | SIF_POS, c.min, c.max, c.page, c.pos, 0};
        EXPECT_EQ(SetScrollInfo(sb, SB_CTL, &w, TRUE), c.wantPos);
        SCROLLINFO g{sizeof g, SIF_ALL, 0, 0, 0, 0, 0};
        ASSERT_TRUE(GetScrollInfo(sb, SB_CTL, &g));
        EXPECT_EQ(g.nPos, c.wantPos);
        EXPECT_EQ(g.nPage, c.wantPage);
    }
    // si still carries the range 1 to 109 and the page of 10, so this also undoes the last wide
    // case before the mouse tests.
    si.nPos = 37;
    SetScrollInfo(sb, SB_CTL, &si, TRUE);

    auto *bar = qobject_cast<QScrollBar *>(widgetOf(sb));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->value(), 37);
    // Qt's maximum is the highest reachable position, so it already has the page taken off: 100,
    // not 109.
    EXPECT_EQ(bar->maximum(), 100);

    // A click on the right arrow asks the parent; the bar itself stays put.
    showActive(h);
    g_log.clear();
    QRect add = barPartRect(bar, QStyle::SC_ScrollBarAddLine);
    ASSERT_FALSE(add.isEmpty());
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, add.center());
    std::vector<int> codes;
    for (auto &m : g_log)
        if (m.msg == WM_HSCROLL && m.h == h) {
            codes.push_back(LOWORD(m.wp));
            EXPECT_EQ((HWND)m.lp, sb);
        }
    // One click sends a pair: the line request on the press and SB_ENDSCROLL once it is over.
    // Nobody answers them here, so the position must still be 37.
    EXPECT_EQ(codes, (std::vector<int>{SB_LINERIGHT, SB_ENDSCROLL}));
    EXPECT_EQ(bar->value(), 37);
    SCROLLINFO g{sizeof g, SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(sb, SB_CTL, &g);
    EXPECT_EQ(g.nPos, 37);

    // The parent that moves the bar on each request sees it move.
    auto movesOnLineRight = [](HWND w, UINT m, WPARAM wp, LPARAM lp, LRESULT *r) {
        if (m != WM_HSCROLL)
            return false;
        SCROLLINFO s{sizeof s, SIF_POS, 0, 0, 0, 0, 0};
        GetScrollInfo((HWND)lp, SB_CTL, &s);
        if (LOWORD(wp) == SB_LINERIGHT)
            s.nPos++;
        SetScrollInfo((HWND)lp, SB_CTL, &s, TRUE);
        *r = 0;
        return true;
    };
    g_hook = movesOnLineRight;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, add.center());
    EXPECT_EQ(bar->value(), 38);
    // Dragging the thumb: tracking positions, then the final one and the end.
    g_hook = nullptr;
    g_log.clear();
    QRect thumb = barPartRect(bar, QStyle::SC_ScrollBarSlider);
    ASSERT_FALSE(thumb.isEmpty());
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, thumb.center());
    QTest::mouseMove(bar, thumb.center() + QPoint(30, 0));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, thumb.center() + QPoint(30, 0));
    std::vector<int> drag;
    // Both start at -1, which no HIWORD can yield, so a missing message is told apart from a
    // position.
    int tracked = -1, final = -1;
    for (auto &m : g_log)
        if (m.msg == WM_HSCROLL && m.h == h) {
            drag.push_back(LOWORD(m.wp));
            if (LOWORD(m.wp) == SB_THUMBTRACK)
                tracked = HIWORD(m.wp);
            if (LOWORD(m.wp) == SB_THUMBPOSITION)
                final = HIWORD(m.wp);
        }
    // At least one tracking message must come before the closing pair; how many there are is left
    // open.
    ASSERT_GE(drag.size(), 3u);
    EXPECT_EQ(drag.front(), SB_THUMBTRACK);
    EXPECT_EQ(drag[drag.size() - 2], SB_THUMBPOSITION);
    EXPECT_EQ(drag.back(), SB_ENDSCROLL);
    EXPECT_GT(tracked, 38);
    EXPECT_EQ(final, tracked);
    EXPECT_EQ(bar->value(), 38);
    // sliderPosition is where Qt draws the thumb, which can differ from value during a drag. Both
    // must return to 38, as the parent never accepted the move.
    EXPECT_EQ(bar->sliderPosition(), 38);

    // Arrow keys on the focused bar are line requests.
    g_hook = movesOnLineRight;
    SetFocus(sb);
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(bar->value(), 39);
}

// The requested face may not be installed, so the checks are on glyph coverage and size rather
// than on the face's name.
TEST_F(WinTest, FontsFallBackToAFaceWithJapaneseGlyphs)
{
    HFONT f = CreateFontA(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_ROMAN | VARIABLE_PITCH, "MS UI Gothic");
    ASSERT_TRUE(f);
    QFont q = fontOf(f);
    QFontMetrics fm(q);
    EXPECT_TRUE(fm.inFont(QChar(0x30A2)));      // ア
    EXPECT_TRUE(fm.inFont(QChar(0xFF71)));      // half-width ｱ
    // A positive height asks for the whole line, ascent plus descent, so the font must fit in 12
    // pixels without shrinking below 10.
    EXPECT_LE(fm.height(), 12);
    EXPECT_GE(fm.height(), 10);
    HWND h = top();
    HWND b = child(h, "BUTTON", "ｱﾆﾒｰｼｮﾝ", BS_AUTOCHECKBOX, 9, 0, 0, 65, 20);
    SendMessageA(b, WM_SETFONT, (WPARAM)f, FALSE);
    EXPECT_EQ(SendMessageA(b, WM_GETFONT, 0, 0), (LRESULT)f);
    EXPECT_EQ(widgetOf(b)->font().family(), q.family());
    // The button goes before the font it was given, so no window still uses the font when it is
    // deleted.
    DestroyWindow(h);
    EXPECT_TRUE(DeleteObject(f));
    EXPECT_EQ(rasterForeign((HGDIOBJ)f, OBJ_FONT), nullptr);
    // An unknown face, a negative height in pixels.
    HFONT g = CreateFontA(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "No Such Face");
    EXPECT_TRUE(QFontMetrics(fontOf(g)).inFont(QChar(0x30A2)));
    // A negative height gives the character size without internal leading, so -16 becomes a pixel
    // size of exactly 16.
    EXPECT_EQ(fontOf(g).pixelSize(), 16);
    EXPECT_TRUE(fontOf(g).bold());
    DeleteObject(g);
}

// The whole window of a radio button or check box is the button: a click in any
// corner of it, well beside the text, clicks it.
TEST_F(RadioTest, AClickAnywhereInTheButtonsRectangleClicksIt)
{
    // One radio button and the check box, as both kinds must react over their full rectangle.
    for (int id : {7, 9}) {
        QWidget *w = widgetOf(GetDlgItem(h, id));
        QSize s = w->size();
        for (QPoint p : {QPoint(s.width() - 2, s.height() - 2), QPoint(s.width() - 2, 1), QPoint(1, s.height() - 1)}) {
            SCOPED_TRACE(testing::Message() << id << " at " << p.x() << "," << p.y());
            // Both controls are unchecked again before each click, so a single click must leave
            // the tested one checked. Without this the second click on box 9 would toggle it off.
            CheckRadioButton(h, 6, 8, 6);
            CheckDlgButton(h, 9, BST_UNCHECKED);
            g_log.clear();
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
            EXPECT_EQ(clicks(h), (std::vector<int>{id}));
            EXPECT_TRUE(checked(h, id));
        }
    }
}
