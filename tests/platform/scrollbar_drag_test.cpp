// Dragging the thumb of a scroll bar whose parent moves the bar on every request,
// the thumb-tracking ones included: the thumb stays with the mouse, and the
// release reports where it was let go.
#include "win_fixture.h"
#include "tests/support/bar_parts.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

using namespace wintest;

TEST_F(WinTest, TheThumbFollowsTheMouseWhileTheParentSetsThePosition)
{
    HWND h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 100);
    HWND sb = child(h, "SCROLLBAR", "", SBS_HORZ, 40, 10, 10, 200, 16);
    SCROLLINFO si{sizeof si, SIF_ALL, 1, 109, 10, 30, 0};
    SetScrollInfo(sb, SB_CTL, &si, TRUE);
    showActive(h);
    // The parent stores every request's position and sets it again, as a dialog
    // procedure does that treats thumb tracking like any other request.
    std::vector<int> released;
    g_hook = [&](HWND, UINT m, WPARAM wp, LPARAM lp, LRESULT *r) {
        if (m != WM_HSCROLL)
            return false;
        SCROLLINFO s{sizeof s, SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo((HWND)lp, SB_CTL, &s);
        if (LOWORD(wp) == SB_THUMBPOSITION) {
            s.nPos = HIWORD(wp);
            released.push_back(s.nPos);
        }
        SetScrollInfo((HWND)lp, SB_CTL, &s, TRUE);
        *r = 0;
        return true;
    };
    auto *bar = qobject_cast<QScrollBar *>(widgetOf(sb));
    ASSERT_TRUE(bar);
    QRect thumb = barPartRect(bar, QStyle::SC_ScrollBarSlider);
    ASSERT_FALSE(thumb.isEmpty());
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, thumb.center());
    QTest::mouseMove(bar, thumb.center() + QPoint(20, 0));
    QTest::mouseMove(bar, thumb.center() + QPoint(40, 0));
    int during = bar->sliderPosition();
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, thumb.center() + QPoint(40, 0));
    EXPECT_GT(during, 30);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0], during);
    SCROLLINFO g{sizeof g, SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(sb, SB_CTL, &g);
    EXPECT_EQ(g.nPos, during);
    EXPECT_EQ(bar->value(), during);
}
