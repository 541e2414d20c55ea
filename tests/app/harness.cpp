/*
 * Runs the program with a test script inside it and gives the script its hands and eyes. Input
 * goes in as Qt key, mouse and input method events or as triggered menu actions; results come back
 * through window calls, the program's timers and a copy of the back buffer. Helpers that use
 * ASSERT record the failure and return to the caller, which carries on unless it checks. The
 * message log is shared global state for one watched window at a time.
 */
#include "tests/app/harness.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMenuBar>
#include <QKeySequence>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstring>

#include "engine/curve_state.h"
#include "platform/gdi_host.h"
#include "platform/qt/layer.h"
#include "platform/qt/qwin.h"
#include "tests/support/main_window.h"
#include "ui/resources/resources.h"

// Returns the exit code of the main window's run. The script is called with the window once it
// exists, and a failed start is reported through the second callback.
int runZirkora(const std::function<void(HWND)> &script)
{
    bool ran = false;
    // A hung script must not hang the run.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "watchdog";
        // The window may not exist yet or may be gone already; the quit message is posted in
        // either case so that the loop ends.
        if (HWND h = findMainWindow())
            DestroyWindow(h);
        PostQuitMessage(2);
    });
    // Started before the main window because the call below returns only when the run is over. The
    // timer fires from an event loop, so it ends a script that is waiting for events.
    watchdog.start(60000);
    int rc = startMainWindow(
        [&](HWND hwnd) {
            ran = true;
            script(hwnd);
        },
        [](const char *why) { ADD_FAILURE() << why; });
    // Catches a run that ended without ever reaching the script.
    EXPECT_TRUE(ran);
    return rc;
}

QWidget *frame(HWND hwnd) { return frameOf(hwnd); }
HWND ctl(HWND hwnd, int id) { return GetDlgItem(hwnd, id); }

std::string text(HWND h)
{
    // Longer text is cut to 1023 bytes and the closing zero.
    char buf[1024];
    int n = GetWindowTextA(h, buf, sizeof buf);
    return std::string(buf, n > 0 ? (size_t)n : 0);
}

void key(HWND hwnd, int qtKey, int modifiers)
{
    // Keys go to the widget that holds the focus, as from a real keyboard; the window given
    // matters only when nothing has it.
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = frameOf(hwnd);
    QTest::keyClick(target, (Qt::Key)qtKey, (Qt::KeyboardModifiers)modifiers);
}

void click(HWND control)
{
    QWidget *w = widgetOf(control);
    ASSERT_NE(w, nullptr);
    // A point near the left edge falls on the mark of a check box however wide the control is.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(7, w->height() / 2));
}

// Replaces the whole text of a field and leaves the focus there, so nothing is committed until the
// focus moves on.
void type(HWND field, const QString &s)
{
    QWidget *w = widgetOf(field);
    ASSERT_NE(w, nullptr);
    if (GetFocus() != field)
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, w->height() / 2));
    // Stop here if the click did not bring the focus, or the keys would act on a field the program
    // does not regard as active.
    ASSERT_EQ(GetFocus(), field);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Backspace);
    // Latin-1 text arrives as key presses; anything else as an input method's
    // committed text, the way Japanese reaches a field.
    bool latin1 = true;
    // The limit is 0x80, so an accented letter such as é also takes the input method path.
    for (QChar c : s)
        latin1 = latin1 && c.unicode() < 0x80;
    // An empty string sends nothing more: the field has just been cleared.
    if (latin1 && !s.isEmpty()) {
        QTest::keyClicks(w, s);
    } else if (!s.isEmpty()) {
        QInputMethodEvent ev;
        ev.setCommitString(s);
        QApplication::sendEvent(w, &ev);
    }
}

QAction *menuAction(HWND hwnd, UINT id)
{
    // The menu shows the items by text; find the item by its label in the resource.
    const char *label = nullptr;
    // Pop-up entries are passed over, so an id can match only an item that carries out a command.
    for (int i = 0; i < zirkMenu.count; i++)
        if (zirkMenu.items[i].id == id && !(zirkMenu.items[i].flags & MF_POPUP))
            label = zirkMenu.items[i].text;
    QWidget *f = frameOf(hwnd);
    QMenuBar *bar = f ? f->findChild<QMenuBar *>() : nullptr;
    if (!bar || !label)
        return nullptr;
    // Looks one level below the menu bar and takes the first item with the label, so labels have
    // to differ between menus.
    for (QAction *top : bar->actions())
        if (top->menu())
            for (QAction *a : top->menu()->actions())
                if (a->text() == QString::fromUtf8(label))
                    return a;
    return nullptr;
}

void command(HWND hwnd, UINT id)
{
    QAction *a = menuAction(hwnd, id);
    ASSERT_NE(a, nullptr) << id;
    // Triggering a disabled action does nothing, so a grey item is reported here and not as a
    // puzzling failure later.
    ASSERT_TRUE(a->isEnabled()) << id;
    a->trigger();
}

// Takes the user's path: a click on the menu's title, then one on the item once the pop-up is
// visible.
void chooseWithMouse(HWND hwnd, UINT id)
{
    QAction *item = menuAction(hwnd, id);
    ASSERT_NE(item, nullptr) << id;
    QMenuBar *bar = frame(hwnd)->findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    QAction *top = nullptr;
    for (QAction *a : bar->actions())
        if (a->menu() && a->menu()->actions().contains(item))
            top = a;
    ASSERT_NE(top, nullptr) << id;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top).center());
    QMenu *menu = top->menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 2000));
}

UINT menuState(HWND hwnd, UINT id)
{
    MENUITEMINFOA mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_STATE;
    // FALSE looks the item up by command id and not by position. If that fails, the zeroed
    // structure makes the result 0.
    EXPECT_TRUE(GetMenuItemInfoA(GetMenu(hwnd), id, FALSE, &mii));
    return mii.fState;
}

void menuKeys(HWND hwnd, int menuKey, int itemKey)
{
    key(hwnd, menuKey, Qt::AltModifier);
    // Turns null by itself if the pop-up is destroyed while the waits below run the event loop.
    QPointer<QWidget> popup;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (popup = QApplication::activePopupWidget()) != nullptr; }, 2000))
        << "Alt+" << QKeySequence(menuKey).toString().toStdString() << " opened no menu";
    // The offscreen platform activates a shown pop-up a moment later, with its first
    // exposure; an activation arriving after the pop-up closed would leave the main
    // window inactive, which no user's key press is quick enough to cause.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup, 2000));
    QTest::keyClick(popup, (Qt::Key)itemKey);
}

void chooseWithKeys(HWND hwnd, int menuKey, int itemKey)
{
    menuKeys(hwnd, menuKey, itemKey);
    // A failed ASSERT in menuKeys leaves only that function, so it has to be checked here before
    // going on.
    if (::testing::Test::HasFatalFailure())
        return;
    // A grey item leaves the pop-up open.
    for (int i = 0; i < 3 && QApplication::activePopupWidget(); i++)
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // The chosen item may have closed the program, and then there is no window to wait for.
    if (IsWindow(hwnd)) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == frameOf(hwnd); }, 2000));
    }
}

static HWND g_watched;
static WNDPROC g_watchedProc;
static std::vector<std::pair<UINT, WPARAM>> g_received;

static LRESULT watchProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // Logged before it is passed on, so messages sent while this one is handled come after it in
    // the log.
    g_received.push_back({msg, wp});
    return CallWindowProcA(g_watchedProc, hwnd, msg, wp, lp);
}

void watchMessages(HWND hwnd)
{
    g_received.clear();
    // Installing the procedure twice would save watchProc as its own predecessor, and it would
    // then call itself without end. Comparing the procedure as well covers a new window that
    // reuses an old handle.
    if (g_watched == hwnd && (WNDPROC)GetWindowLongA(hwnd, GWL_WNDPROC) == watchProc)
        return;
    g_watched = hwnd;
    g_watchedProc = (WNDPROC)SetWindowLongA(hwnd, GWL_WNDPROC, (LONG_PTR)watchProc);
}

// Gives the wParam of each logged message of this kind, in order of arrival, since the last
// watchMessages.
std::vector<WPARAM> received(UINT msg)
{
    std::vector<WPARAM> out;
    for (auto &m : g_received)
        if (m.first == msg)
            out.push_back(m.second);
    return out;
}

std::vector<std::pair<UINT_PTR, int>> runningTimers(HWND hwnd)
{
    std::vector<std::pair<UINT_PTR, int>> out;
    if (Wnd *w = wndOf(hwnd))
        for (auto &t : w->timers)
            if (t.second->isActive())
                out.push_back({t.first, t.second->interval()});
    return out;
}

// The event loop keeps running during the wait, so timers and paints go on.
void settle(int ms) { QTest::qWait(ms); }

void paintNow(HWND hwnd)
{
    // Pending events go first because they may still change what has to be drawn; UpdateWindow
    // then paints at once.
    QApplication::processEvents();
    UpdateWindow(hwnd);
}

std::vector<uint32_t> backBuffer(int *w, int *h)
{
    int W = 0, H = 0, stride = 0;
    uint32_t *p = rasterPixels(mainBackBuffer(), &W, &H, &stride);
    std::vector<uint32_t> out;
    // Rows lie stride pixels apart, but only W of each are copied, so pixel (x, y) is at y * W + x
    // in the result. With no buffer the result is empty and the sizes are those rasterPixels left.
    if (p)
        for (int y = 0; y < H; y++)
            out.insert(out.end(), p + (size_t)y * stride, p + (size_t)y * stride + W);
    if (w)
        *w = W;
    if (h)
        *h = H;
    return out;
}

