// Menus: the resource's pop-ups, access letters and initial states in the menu bar;
// states set by command stay; a grey item cannot be chosen; a chosen item is a command.
#include "win_fixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace wintest;

namespace {
QAction *actionFor(HWND h, const char *text)
{
    auto *bar = frameOf(h)->findChild<QMenuBar *>();
    if (!bar)
        return nullptr;
    for (QAction *top : bar->actions())
        if (QMenu *m = top->menu())
            for (QAction *a : m->actions())
                if (a->text() == QString::fromUtf8(text))
                    return a;
    return nullptr;
}
UINT stateOf(HMENU m, UINT id)
{
    MENUITEMINFOA mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_STATE;
    if (!GetMenuItemInfoA(m, id, FALSE, &mii))
        return 0xFFFF;
    return mii.fState;
}
void setState(HMENU m, UINT id, UINT st)
{
    MENUITEMINFOA mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_STATE;
    mii.fState = st;
    EXPECT_TRUE(SetMenuItemInfoA(m, id, FALSE, &mii));
}
} // namespace

TEST_F(WinTest, TheMenuBarShowsTheResourceWithItsStates)
{
    HWND h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300, "TESTMENU");
    auto *bar = frameOf(h)->findChild<QMenuBar *>();
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), "&File");
    EXPECT_EQ(bar->actions()[1]->text(), "&View");
    QMenu *file = bar->actions()[0]->menu();
    ASSERT_TRUE(file);
    ASSERT_EQ(file->actions().size(), 4);
    EXPECT_TRUE(file->actions()[1]->isSeparator());
    EXPECT_FALSE(actionFor(h, "&Grey")->isEnabled());
    EXPECT_TRUE(actionFor(h, "&Checked")->isChecked());
    EXPECT_FALSE(actionFor(h, "&Open")->isChecked());
    HMENU m = GetMenu(h);
    EXPECT_EQ(stateOf(m, 101), (UINT)MFS_GRAYED);
    EXPECT_EQ(stateOf(m, 102), (UINT)MFS_CHECKED);
    EXPECT_EQ(stateOf(m, 100), 0u);
    EXPECT_EQ(stateOf(m, 999), 0xFFFFu);
    EXPECT_EQ(GetMenuState(m, 102, MF_BYCOMMAND), (UINT)MF_CHECKED);
    EXPECT_EQ(GetMenuState(m, 999, MF_BYCOMMAND), (UINT)-1);
    EXPECT_TRUE(GetMenuState(m, 0, MF_BYPOSITION) & MF_POPUP);
}

TEST_F(WinTest, MenuStatesRoundTripAndGreyItemsCannotBeChosen)
{
    HWND h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300, "TESTMENU");
    HMENU m = GetMenu(h);
    QAction *open = actionFor(h, "&Open");
    QAction *zoom = actionFor(h, "&Zoom");
    ASSERT_TRUE(open && zoom);

    struct Case { UINT set; bool enabled, checked; };
    for (Case c : {Case{MFS_CHECKED, true, true}, Case{MFS_GRAYED, false, false}, Case{0, true, false},
                   Case{MFS_GRAYED | MFS_CHECKED, false, true}}) {
        setState(m, 200, c.set);
        EXPECT_EQ(stateOf(m, 200), c.set);
        EXPECT_EQ(zoom->isEnabled(), c.enabled);
        EXPECT_EQ(zoom->isChecked(), c.checked);
        // The style draws a check box in front of every checkable item, ticked or not.
        EXPECT_EQ(zoom->isCheckable(), c.checked);
    }
    EXPECT_FALSE(open->isCheckable());
    EXPECT_TRUE(actionFor(h, "&Checked")->isCheckable());

    // A chosen item is the window's command, with the check mark left to the program.
    setState(m, 200, 0);
    g_log.clear();
    open->trigger();
    zoom->trigger();
    auto cmds = commands(h);
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].id, 100);
    EXPECT_EQ(cmds[0].code, 0);
    EXPECT_EQ(cmds[0].ctl, nullptr);
    EXPECT_EQ(cmds[1].id, 200);
    EXPECT_FALSE(zoom->isChecked());
    EXPECT_FALSE(zoom->isCheckable());
    EXPECT_EQ(stateOf(m, 200), 0u);
    // A checked item stays checked when chosen: the mark is the program's.
    setState(m, 200, MFS_CHECKED);
    zoom->trigger();
    EXPECT_TRUE(zoom->isChecked());
    EXPECT_EQ(stateOf(m, 200), (UINT)MFS_CHECKED);
    setState(m, 200, 0);
    g_log.clear();

    // Grey: neither Qt nor the layer lets it through.
    setState(m, 100, MFS_GRAYED);
    g_log.clear();
    open->trigger();
    EXPECT_TRUE(commands(h).empty());
    // Grey items in the open menu do not react to a click either.
    QMenu *file = frameOf(h)->findChild<QMenuBar *>()->actions()[0]->menu();
    file->popup(QPoint(0, 0));
    ASSERT_TRUE(waitFor([&] { return file->isVisible(); }));
    QTest::mouseClick(file, Qt::LeftButton, Qt::NoModifier, file->actionGeometry(open).center());
    pump(20);
    EXPECT_TRUE(commands(h).empty());
    setState(m, 100, 0);
    if (!file->isVisible())
        file->popup(QPoint(0, 0));
    ASSERT_TRUE(waitFor([&] { return file->isVisible(); }));
    QTest::mouseClick(file, Qt::LeftButton, Qt::NoModifier, file->actionGeometry(open).center());
    pump(20);
    ASSERT_EQ(commands(h).size(), 1u);
    EXPECT_EQ(commands(h)[0].id, 100);
}

TEST_F(WinTest, ACommandThatClosesTheWindowFromTheMenuIsSafe)
{
    HWND h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300, "TESTMENU");
    g_hook = [](HWND w, UINT m, WPARAM wp, LPARAM, LRESULT *) {
        if (m == WM_COMMAND && LOWORD(wp) == 100)
            SendMessageA(w, WM_CLOSE, 0, 0);
        return false;
    };
    actionFor(h, "&Open")->trigger();
    EXPECT_FALSE(IsWindow(h));
    pump(20);
    EXPECT_EQ(count(WM_DESTROY), 1);
}

TEST_F(WinTest, LoadMenuFindsTheResource)
{
    EXPECT_EQ(LoadMenuA(inst, "NOPE"), nullptr);
    EXPECT_EQ(LoadMenuA(nullptr, "TMENU"), nullptr);
    HMENU m = LoadMenuA(inst, "TMENU");
    ASSERT_TRUE(m);
    // Given to a window, it lives and dies with it.
    HWND h = CreateWindowExA(0, "TESTWIN", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, m, inst, nullptr);
    made.push_back(h);
    EXPECT_EQ(GetMenu(h), m);
    DestroyWindow(h);
    EXPECT_EQ(GetMenuState(m, 100, MF_BYCOMMAND), (UINT)-1);
}
