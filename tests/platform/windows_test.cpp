// Windows and messages: creation order, the outer size, texts, window longs and
// subclassing, destruction, stale handles and the program's own message loop.
#include "win_fixture.h"

#include <QEventLoop>
#include <QMenuBar>
#include <QTimer>

#include <clocale>
#include <cstring>

using namespace wintest;

// Creation is synchronous: WM_CREATE and WM_SIZE are both sent from inside CreateWindowExA, so the
// hook has to be set before top() and the log can be read as soon as top() returns, with no
// pump().
TEST_F(WinTest, CreationSendsCreateThenSizeWithTheCreateRecord)
{
    int seenCx = -1;
    std::string seenName;
    // This hook only observes. It returns false, so testProc goes on to DefWindowProcA and
    // creation succeeds. It refers to locals of the test body, which works because TearDown clears
    // g_hook before it destroys the windows.
    g_hook = [&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT *) {
        if (m == WM_CREATE) {
            auto *cs = (const CREATESTRUCTA *)lp;
            seenCx = cs->cx;
            // The name is copied into a string of the test's own, so nothing depends on the create
            // record after the message returns.
            seenName = cs->lpszName;
        }
        return false;
    };
    HWND h = top(WS_OVERLAPPEDWINDOW, 320, 240);
    ASSERT_TRUE(h);
    // Other messages during creation are filtered out. Comparing the whole vector then demands
    // exactly one of each of the two, in this order.
    std::vector<UINT> order;
    for (auto &m : g_log)
        if (m.msg == WM_CREATE || m.msg == WM_SIZE)
            order.push_back(m.msg);
    ASSERT_EQ(order, (std::vector<UINT>{WM_CREATE, WM_SIZE}));
    EXPECT_EQ(seenCx, 320);
    EXPECT_EQ(seenName, "テスト");
    RECT rc;
    ASSERT_TRUE(GetClientRect(h, &rc));
    // wParam 0 is the restored state. The width sits in the low word of lParam and the height in
    // the high word, and both must agree with what GetClientRect reports, not just with the
    // numbers asked for.
    for (auto &m : g_log)
        if (m.msg == WM_SIZE) {
            EXPECT_EQ(m.wp, 0u);
            EXPECT_EQ(LOWORD(m.lp), rc.right);
            EXPECT_EQ(HIWORD(m.lp), rc.bottom);
        }
}

// Returning true with -1 in *r makes testProc answer WM_CREATE with -1, which vetoes the creation.
// The window already has a handle by then, so it must still hear WM_DESTROY, but it must not get
// as far as WM_SIZE.
TEST_F(WinTest, CreateReturningMinusOneFailsAndDestroysTheWindow)
{
    g_hook = [](HWND, UINT m, WPARAM, LPARAM, LRESULT *r) {
        if (m != WM_CREATE)
            return false;
        *r = -1;
        return true;
    };
    HWND h = top();
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(count(WM_SIZE), 0);
    EXPECT_EQ(count(WM_DESTROY), 1);
    // top() returned null, so the log holds the one copy of the handle the half-made window had.
    // The log has to be checked for entries before front() is used.
    ASSERT_FALSE(g_log.empty());
    EXPECT_FALSE(IsWindow(g_log.front().h));
}

// The size given at creation is the outer size, and the menu bar is taken out of it. With a bar 22
// pixels high, for example, the 500 x 500 window has a client area of 500 x 478 whose widget
// starts at y = 22. The bar's real height depends on the Qt style, so it is read from the bar.
TEST_F(WinTest, OuterSizeHoldsTheMenuBarAboveTheClientArea)
{
    HWND h = top(WS_OVERLAPPEDWINDOW, 500, 500, "TESTMENU");
    ASSERT_TRUE(h);
    QWidget *f = frameOf(h);
    ASSERT_TRUE(f);
    auto *bar = f->findChild<QMenuBar *>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(f->size(), QSize(500, 500));
    RECT rc, wr;
    GetClientRect(h, &rc);
    GetWindowRect(h, &wr);
    EXPECT_EQ(rc.right, 500);
    EXPECT_EQ(rc.bottom, 500 - bar->height());
    EXPECT_GT(bar->height(), 0);
    EXPECT_EQ(wr.right - wr.left, 500);
    EXPECT_EQ(widgetOf(h)->y(), bar->height());
    EXPECT_TRUE(GetMenu(h));
    // The desktop shows the class icon on the window.
    EXPECT_FALSE(f->windowIcon().isNull());
}

TEST_F(WinTest, MoveWindowResizesAndReportsTheNewClientSize)
{
    HWND h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200);
    g_log.clear();
    ASSERT_TRUE(MoveWindow(h, 20, 30, 400, 250, TRUE));
    ASSERT_EQ(count(WM_SIZE), 1);
    // back() reads the last message logged, so this also requires that MoveWindow sends nothing to
    // the procedure after WM_SIZE. There is no pump() in between: the message must have arrived
    // when the call returns.
    EXPECT_EQ(LOWORD(g_log.back().lp), 400);
    EXPECT_EQ(HIWORD(g_log.back().lp), 250);
    g_log.clear();
    MoveWindow(h, 20, 30, 400, 250, TRUE);
    EXPECT_EQ(count(WM_SIZE), 0);    // no change, no message

    HWND c = child(h, "STATIC", "x", SS_LEFT, 7, 5, 6, 50, 16);
    RECT cr, pr;
    GetWindowRect(c, &cr);
    GetWindowRect(h, &pr);
    // GetWindowRect answers in screen coordinates while a child is placed relative to its parent's
    // client area. Subtracting the client origin on the screen gives back the 5 and 6 passed to
    // child().
    QPoint client = widgetOf(h)->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(cr.left - client.x(), 5);
    EXPECT_EQ(cr.top - client.y(), 6);
    EXPECT_EQ(pr.right - pr.left, 400);
    EXPECT_EQ(pr.bottom - pr.top, 250);
    EXPECT_EQ(cr.right - cr.left, 50);
}

TEST_F(WinTest, ChildrenWithoutTheVisibleStyleStayHidden)
{
    HWND h = top();
    HWND shown = child(h, "BUTTON", "a", 0, 1);
    // child() adds WS_VISIBLE by itself, so a hidden control has to be created directly.
    HWND hidden = CreateWindowExA(0, "BUTTON", "b", WS_CHILD, 0, 0, 10, 10, h, (HMENU)2, inst, nullptr);
    ShowWindow(h, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(shown));
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_FALSE(GetWindowLongA(hidden, GWL_STYLE) & WS_VISIBLE);
    // ShowWindow returns whether the window was visible before the call, not whether the call
    // worked: FALSE on the first show, TRUE on the hide after it.
    EXPECT_FALSE(ShowWindow(hidden, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(hidden));
    EXPECT_TRUE(ShowWindow(hidden, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(hidden));
}

TEST_F(WinTest, WindowTextIsCutAtWholeCharacters)
{
    HWND h = top();
    HWND e = child(h, "EDIT", "", ES_AUTOHSCROLL, 3, 0, 0, 100, 20, WS_EX_CLIENTEDGE);
    std::string jp;
    for (int i = 0; i < 50; i++)
        jp += "ア";                           // 3 bytes each: 150 bytes
    struct Case { HWND h; int max; size_t want; };
    // The same cases run on a window of the test class, whose text DefWindowProcA keeps, and on an
    // EDIT control, which keeps its own. Both must cut alike.
    for (HWND w : {h, e}) {
        ASSERT_TRUE(SetWindowTextA(w, jp.c_str()));
        EXPECT_EQ(GetWindowTextLengthA(w), 150);
        // max counts the terminating zero. With 128 there is room for 127 bytes, which holds 42
        // whole characters of 3 bytes, so 126. With 4 one character fits; with 3 only 2 bytes are
        // left, so the result is empty. With 200 the whole text of 150 bytes fits.
        for (Case c : {Case{w, 128, 126}, Case{w, 4, 3}, Case{w, 3, 0}, Case{w, 1, 0}, Case{w, 200, 150}}) {
            char buf[256];
            // The filling makes an overrun visible: buf[max] is the first byte past the size given
            // and must still be 'x'. The array has 256 bytes, so that index exists for the largest
            // max, 200, too.
            memset(buf, 'x', sizeof buf);
            int n = GetWindowTextA(c.h, buf, c.max);
            EXPECT_EQ((size_t)n, c.want) << "max " << c.max;
            EXPECT_EQ(strlen(buf), c.want);
            EXPECT_EQ(std::string(buf), jp.substr(0, c.want));
            EXPECT_EQ(buf[c.max], 'x') << "wrote past the buffer";
        }
    }
    // 127 ASCII bytes fit exactly; the 128th is cut.
    std::string longText(200, '7');
    SetWindowTextA(e, longText.c_str());
    char buf[128];
    EXPECT_EQ(GetWindowTextA(e, buf, 128), 127);
    // The same control reached through its parent and its identifier 3 must follow the same rule
    // for the terminator.
    EXPECT_EQ(GetDlgItemTextA(h, 3, buf, 128), 127u);
    EXPECT_TRUE(SetDlgItemTextA(h, 3, "12.5"));
    EXPECT_EQ(GetDlgItemTextA(h, 3, buf, 128), 4u);
    EXPECT_STREQ(buf, "12.5");
}

// A window procedure is a plain function pointer and can't capture anything, so the saved
// procedure and the counter live in statics.
static WNDPROC g_oldProc;
static int g_subclassed;
static LRESULT subProc(HWND h, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_GETTEXT)
        g_subclassed++;
    return CallWindowProcA(g_oldProc, h, m, wp, lp);
}

TEST_F(WinTest, WindowLongsAndSubclassing)
{
    HWND h = top();
    HWND b = child(h, "BUTTON", "OK", BS_PUSHBUTTON | WS_TABSTOP, 42);
    EXPECT_EQ(GetWindowLongA(b, GWL_ID), 42);
    EXPECT_EQ(GetDlgCtrlID(b), 42);
    EXPECT_EQ(GetDlgItem(h, 42), b);
    EXPECT_EQ(GetDlgItem(h, 43), nullptr);
    EXPECT_EQ(GetParent(b), h);
    EXPECT_EQ(GetParent(h), nullptr);
    EXPECT_EQ((HINSTANCE)GetWindowLongA(b, GWL_HINSTANCE), inst);
    DWORD st = (DWORD)GetWindowLongA(b, GWL_STYLE);
    EXPECT_TRUE(st & WS_CHILD);
    EXPECT_TRUE(st & WS_TABSTOP);
    // SetWindowLongA returns the value it replaces, which is 0 for user data nobody has set yet.
    EXPECT_EQ(SetWindowLongA(b, GWL_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongA(b, GWL_USERDATA), 1234);
    EXPECT_STREQ(classNameOf(b), "BUTTON");
    EXPECT_STREQ(classNameOf(h), "TESTWIN");

    g_subclassed = 0;
    // subProc forwards through g_oldProc, so the returned procedure has to be stored before the
    // button gets its next message.
    g_oldProc = (WNDPROC)SetWindowLongA(b, GWL_WNDPROC, (LONG_PTR)subProc);
    ASSERT_TRUE(g_oldProc);
    EXPECT_EQ((WNDPROC)GetWindowLongA(b, GWL_WNDPROC), subProc);
    char buf[16];
    // GetWindowTextA must go through the window's current procedure as one WM_GETTEXT. That is why
    // the counter below ends at exactly 1 while the text still comes from the button.
    EXPECT_EQ(GetWindowTextA(b, buf, 16), 2);
    EXPECT_STREQ(buf, "OK");
    EXPECT_EQ(g_subclassed, 1);
    // The saved procedure still does the control's own work.
    SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0);
    // Calling the saved procedure directly bypasses subProc and must give the length of "OK".
    EXPECT_EQ(CallWindowProcA(g_oldProc, b, WM_GETTEXTLENGTH, 0, 0), 2);
}

TEST_F(WinTest, DestroyWindowTellsParentAndChildrenAndKillsTheHandles)
{
    HWND h = top();
    WNDCLASSA wc{};
    // This child uses the test class so that testProc logs its messages. The EDIT next to it has a
    // procedure of its own that doesn't write to g_log, so four entries are expected below, not
    // six.
    HWND a = CreateWindowExA(0, "TESTWIN", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, h, (HMENU)1, inst, nullptr);
    HWND b = child(h, "EDIT", "", 0, 2);
    (void)wc;
    ASSERT_TRUE(a && b);
    g_log.clear();
    ASSERT_TRUE(DestroyWindow(h));
    std::vector<std::pair<HWND, UINT>> seq;
    for (auto &m : g_log)
        if (m.msg == WM_DESTROY || m.msg == WM_NCDESTROY)
            seq.push_back({m.h, m.msg});
    // Class windows record their messages: the parent hears WM_DESTROY first, its child
    // window after it, and WM_NCDESTROY comes last of all for the parent.
    ASSERT_EQ(seq.size(), 4u);
    EXPECT_EQ(seq[0], std::make_pair(h, (UINT)WM_DESTROY));
    EXPECT_EQ(seq[1], std::make_pair(a, (UINT)WM_DESTROY));
    EXPECT_EQ(seq[2], std::make_pair(a, (UINT)WM_NCDESTROY));
    EXPECT_EQ(seq[3], std::make_pair(h, (UINT)WM_NCDESTROY));
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(IsWindow(a));
    EXPECT_FALSE(IsWindow(b));
    // A second destroy of the same handle must report failure instead of acting again.
    EXPECT_FALSE(DestroyWindow(h));
}

TEST_F(WinTest, StaleAndNullHandlesGiveNeutralResults)
{
    HWND h = top();
    HWND e = child(h, "EDIT", "x", 0, 3);
    // Destroying the parent takes the EDIT with it, so h and e are both handles that were once
    // valid. Together with null and a made-up value they are the four kinds tried in the loop.
    DestroyWindow(h);
    HWND garbage = (HWND)(uintptr_t)0xDEAD0;
    for (HWND bad : {(HWND) nullptr, h, e, garbage}) {
        char buf[8] = "abc";
        RECT rc{1, 2, 3, 4};
        PAINTSTRUCT ps;
        MSG m{};
        EXPECT_EQ(SendMessageA(bad, WM_GETTEXTLENGTH, 0, 0), 0);
        // In Win32 a post to a null window is a valid message to the thread, so null is replaced
        // by the made-up handle here.
        EXPECT_FALSE(PostMessageA(bad == nullptr ? garbage : bad, WM_USER, 0, 0));
        EXPECT_EQ(GetWindowTextA(bad, buf, 8), 0);
        EXPECT_EQ(GetWindowTextLengthA(bad), 0);
        EXPECT_FALSE(SetWindowTextA(bad, "x"));
        EXPECT_FALSE(GetClientRect(bad, &rc));
        EXPECT_FALSE(GetWindowRect(bad, &rc));
        EXPECT_FALSE(MoveWindow(bad, 0, 0, 10, 10, TRUE));
        EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
        EXPECT_FALSE(IsWindow(bad));
        EXPECT_FALSE(IsWindowVisible(bad));
        EXPECT_FALSE(IsWindowEnabled(bad));
        EXPECT_FALSE(DestroyWindow(bad));
        EXPECT_FALSE(InvalidateRect(bad, nullptr, FALSE));
        EXPECT_FALSE(ValidateRect(bad, nullptr));
        EXPECT_FALSE(UpdateWindow(bad));
        EXPECT_EQ(BeginPaint(bad, &ps), nullptr);
        EXPECT_FALSE(EndPaint(bad, &ps));
        EXPECT_EQ(GetDC(bad), nullptr);
        EXPECT_EQ(ReleaseDC(bad, nullptr), 0);
        EXPECT_EQ(GetParent(bad), nullptr);
        EXPECT_EQ(GetDlgItem(bad, 3), nullptr);
        EXPECT_EQ(GetDlgCtrlID(bad), 0);
        EXPECT_EQ(GetWindowLongA(bad, GWL_STYLE), 0);
        EXPECT_EQ(SetWindowLongA(bad, GWL_USERDATA, 5), 0);
        if (bad) {
            EXPECT_EQ(SetTimer(bad, 1, 10, nullptr), 0u);   // without a window it is a thread timer
        }
        EXPECT_FALSE(KillTimer(bad, 1));
        EXPECT_EQ(GetMenu(bad), nullptr);
        EXPECT_EQ(IsDlgButtonChecked(bad, 3), 0u);
        EXPECT_FALSE(CheckDlgButton(bad, 3, BST_CHECKED));
        EXPECT_EQ(SendDlgItemMessageA(bad, 3, BM_GETCHECK, 0, 0), 0);
        EXPECT_FALSE(SetDlgItemTextA(bad, 3, "x"));
        EXPECT_EQ(GetDlgItemTextA(bad, 3, buf, 8), 0u);
        // buf started as "abc". A failed text call must leave an empty string rather than the
        // caller's old contents.
        EXPECT_EQ(buf[0], 0);
        EXPECT_EQ(EnableWindow(bad, FALSE), FALSE);
        SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
        EXPECT_EQ(SetScrollInfo(bad, SB_CTL, &si, TRUE), 0);
        EXPECT_FALSE(GetScrollInfo(bad, SB_CTL, &si));
        EXPECT_EQ(DefWindowProcA(bad, WM_CLOSE, 0, 0), 0);
        EXPECT_EQ(CallWindowProcA(nullptr, bad, WM_CLOSE, 0, 0), 0);
        // SetFocus with null is a legitimate request to drop the focus and returns the window that
        // had it, so null is left out.
        if (bad) {
            EXPECT_EQ(SetFocus(bad), nullptr);
        }
        (void)m;
    }
    EXPECT_EQ(widgetOf(h), nullptr);
    EXPECT_EQ(frameOf(h), nullptr);
    EXPECT_EQ(wndOf(garbage), nullptr);
    EXPECT_STREQ(classNameOf(h), "");
    EXPECT_EQ(CreateWindowExA(0, "NOSUCHCLASS", "", 0, 0, 0, 10, 10, nullptr, nullptr, inst, nullptr), nullptr);
    // A child whose parent handle is dead must not be created.
    EXPECT_EQ(CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 10, 10, h, nullptr, inst, nullptr), nullptr);
}

// The window goes while testProc and the hook are still on the stack for it. The result set after
// that, 7, must still reach the sender.
TEST_F(WinTest, AWindowThatDestroysItselfInsideAMessageIsSafe)
{
    HWND h = top();
    int after = 0;
    g_hook = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT *r) {
        if (m != WM_USER)
            return false;
        DestroyWindow(w);
        // Still inside the message: the handle is dead, calls on it are neutral.
        char buf[8];
        // One number carries both checks: it is 0 only if no text was copied and the handle is
        // dead. A handle still alive would add 100.
        after = GetWindowTextA(w, buf, 8) + (IsWindow(w) ? 100 : 0);
        // This send must not be delivered. If it were, the hook would enter itself again with the
        // same message.
        SendMessageA(w, WM_USER, 0, 0);
        *r = 7;
        return true;
    };
    EXPECT_EQ(SendMessageA(h, WM_USER, 0, 0), 7);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(IsWindow(h));
}

// Each level logs its number on the way in and the negative on the way out. Message 1 sends 2 and
// 2 sends 3 before returning, so the trace is 1, 2, 3, -3, -2, -1 and the outermost call returns
// 1. A queued delivery would break the mirror order.
TEST_F(WinTest, SendMessageNestsAndRunsToCompletion)
{
    HWND h = top();
    std::vector<int> trace;
    g_hook = [&](HWND w, UINT m, WPARAM wp, LPARAM, LRESULT *r) {
        if (m != WM_COMMAND)
            return false;
        trace.push_back((int)wp);
        if (wp < 3)
            SendMessageA(w, WM_COMMAND, wp + 1, 0);
        trace.push_back(-(int)wp);
        *r = (LRESULT)wp;
        return true;
    };
    EXPECT_EQ(SendMessageA(h, WM_COMMAND, 1, 0), 1);
    EXPECT_EQ(trace, (std::vector<int>{1, 2, 3, -3, -2, -1}));
}

static HINSTANCE g_seenInst;
static std::string g_seenCmd;
static int g_seenShow;
static int loopMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmd, int show)
{
    g_seenInst = inst;
    g_seenCmd = cmd ? cmd : "(null)";
    // Both arguments are folded into one value: a previous instance that isn't null would add 1000
    // and make the comparison with SW_SHOWDEFAULT fail.
    g_seenShow = show + (prev ? 1000 : 0);
    return 42;
}

TEST(WinMain, RunsTheEntryWithTheModuleAndTheCLocaleForNumbers)
{
    static const ResEntry none[] = {{RT_ICON_RES, "X", &kSmallIcon}};
    static const ResTable table = {none, 1};
    // This takes the numeric locale from the environment first, so that finding "C" after the run
    // is the work of RunWinMain wherever the environment sets another one.
    setlocale(LC_NUMERIC, "");
    char arg0[] = "zirkora";
    // With the program name as the sole argument, the command line handed to the entry must be an
    // empty string. loopMain turns a null pointer into "(null)", so the two can be told apart.
    char *argv[] = {arg0, nullptr};
    EXPECT_EQ(RunWinMain(1, argv, &table, loopMain), 42);
    // Registering the same table again returns the handle it already has, which lets the test find
    // out what the entry should have been given.
    EXPECT_EQ(g_seenInst, RegisterModule(&table));
    EXPECT_EQ(findResource(g_seenInst, RT_ICON_RES, "X"), &kSmallIcon);
    EXPECT_EQ(g_seenCmd, "");
    EXPECT_EQ(g_seenShow, SW_SHOWDEFAULT);
    EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C");
}

TEST_F(WinTest, MessageLoopDeliversPostedMessagesAndEndsOnQuit)
{
    HWND h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // Posted 41 leads to a second post with 42, and that value becomes the exit code. GetMessageA
    // returns 0 for the quit message but still fills in msg, so its wParam can be read after the
    // loop.
    g_hook = [&](HWND w, UINT m, WPARAM wp, LPARAM, LRESULT *) {
        if (m == WM_USER + 1)
            PostMessageA(w, WM_USER + 2, wp + 1, 0);
        if (m == WM_USER + 2)
            PostQuitMessage((int)wp);
        return false;
    };
    PostMessageA(h, WM_USER + 1, 41, 0);
    MSG msg;
    int loops = 0;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        // The bound ends the test if the quit message doesn't come while other messages keep the
        // loop turning.
        ASSERT_LT(++loops, 1000);
    }
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    EXPECT_EQ(msg.wParam, 42u);
    EXPECT_EQ(count(WM_USER + 1), 1);
    EXPECT_EQ(count(WM_USER + 2), 1);
}

TEST_F(WinTest, MessageLoopRunsQtEventsWhileWaiting)
{
    HWND h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // Nothing is posted at the start, so GetMessageA has to run Qt's events while it waits or the
    // timer can't fire. DestroyWindow then calls this hook again with WM_DESTROY, nested in the
    // WM_TIMER call, and that inner call posts the quit with 3.
    g_hook = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT *) {
        if (m == WM_TIMER) {
            KillTimer(w, 5);
            DestroyWindow(w);
        }
        if (m == WM_DESTROY)
            PostQuitMessage(3);
        return false;
    };
    SetTimer(h, 5, 20, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0))
        DispatchMessageA(&msg);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(WinTest, CloseBoxAndAltF4CloseThroughTheProcedure)
{
    // The first round closes the Qt frame as its close box does. The second sends Alt+F4 to the
    // focused EDIT, so the key has to find its way from a child to the top window. Either way
    // WM_CLOSE must pass through the procedure once and end in one WM_DESTROY.
    for (int way = 0; way < 2; way++) {
        g_log.clear();
        HWND h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        HWND e = child(h, "EDIT", "", 0, 3, 0, 0, 80, 20, WS_EX_CLIENTEDGE);
        QWidget *f = frameOf(h);
        QWidget *ew = widgetOf(e);
        ASSERT_TRUE(f && ew);
        if (way == 0) {
            f->close();
        } else {
            SetFocus(e);
            QTest::keyClick(ew, Qt::Key_F4, Qt::AltModifier);
        }
        EXPECT_EQ(count(WM_CLOSE, h), 1) << way;
        EXPECT_EQ(count(WM_DESTROY, h), 1) << way;
        EXPECT_FALSE(IsWindow(h));
        pump();
    }
    // A procedure that keeps WM_CLOSE for itself keeps the window.
    g_hook = [](HWND, UINT m, WPARAM, LPARAM, LRESULT *r) {
        *r = 0;
        return m == WM_CLOSE;
    };
    HWND h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    frameOf(h)->close();
    EXPECT_TRUE(IsWindow(h));
    EXPECT_TRUE(frameOf(h)->isVisible());
}

TEST_F(WinTest, ClassesRegisterOnceAndUnregisterWhenUnused)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = testProc;
    wc.hInstance = inst;
    wc.lpszClassName = "TESTWIN";
    EXPECT_EQ(RegisterClassA(&wc), 0);        // already there
    wc.lpszClassName = "ONEMORE";
    EXPECT_NE(RegisterClassA(&wc), 0);
    HWND h = CreateWindowExA(0, "ONEMORE", "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, inst, nullptr);
    ASSERT_TRUE(h);
    // The class can't go while a window of it exists; it can after the DestroyWindow below, and
    // just once.
    EXPECT_FALSE(UnregisterClassA("ONEMORE", inst));
    DestroyWindow(h);
    EXPECT_TRUE(UnregisterClassA("ONEMORE", inst));
    EXPECT_FALSE(UnregisterClassA("ONEMORE", inst));
    // "ONEMORE" is free again at this point, so the refusal comes from the missing procedure and
    // not from a duplicate name.
    wc.lpfnWndProc = nullptr;
    EXPECT_EQ(RegisterClassA(&wc), 0);
}

TEST_F(WinTest, ResourcesByNameAndNumber)
{
    // Names match without regard to case, while the type is part of the key: "BIG" is an icon and
    // isn't found as a menu.
    EXPECT_EQ(findResource(inst, RT_ICON_RES, "big"), &kBigIcon);
    EXPECT_EQ(findResource(inst, RT_MENU_RES, "BIG"), nullptr);
    EXPECT_EQ(findResource(nullptr, RT_ICON_RES, "BIG"), nullptr);
    // Loading the same icon twice must give the same handle.
    EXPECT_EQ(LoadIconA(inst, "BIG"), LoadIconA(inst, "BIG"));
    EXPECT_EQ(LoadIconA(inst, "NONE"), nullptr);
    EXPECT_EQ(iconPixmap(LoadIconA(inst, "SMALL")).size(), QSize(24, 16));
    EXPECT_TRUE(LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(RegisterModule(&kModule), inst);
}

TEST_F(WinTest, ANestedModalLoopStillDeliversPostedMessagesTimersAndPaints)
{
    HWND h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frameOf(h)));
    pump(20);
    PostMessageA(h, WM_USER + 5, 1, 0);   // posted before the loop starts
    g_log.clear();
    QEventLoop loop;
    // Message 1 posts message 2 from inside the loop, and the check on wp stops the chain there,
    // hence a count of 2. The timer invalidates the window, and a paint ends the loop only once a
    // timer message has been logged, so an earlier paint can't end it too soon.
    g_hook = [&](HWND w, UINT m, WPARAM wp, LPARAM, LRESULT *) {
        if (m == WM_USER + 5 && wp == 1)
            PostMessageA(w, WM_USER + 5, 2, 0);
        if (m == WM_TIMER)
            InvalidateRect(w, nullptr, FALSE);
        if (m == WM_PAINT && count(WM_TIMER) > 0)
            loop.quit();
        return false;
    };
    SetTimer(h, 1, 20, nullptr);
    // enterModal() and leaveModal() bracket the loop and have to be paired; modalDepth() must be
    // back at 0 at the end.
    enterModal();
    // This ends the loop after two seconds if the paint doesn't come, so the counts below fail
    // instead of the test hanging.
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
    leaveModal();
    KillTimer(h, 1);
    EXPECT_EQ(count(WM_USER + 5), 2);
    EXPECT_GE(count(WM_TIMER), 1);
    EXPECT_GE(count(WM_PAINT), 1);
    EXPECT_EQ(modalDepth(), 0);
}

// Pop-ups owned by pop-ups go with the first owner, at any depth, also when one
// of them destroys the others on its way.
TEST_F(WinTest, DestroyingAnOwnerTakesItsOwnedPopupsAtAnyDepth)
{
    for (int round = 0; round < 4; round++) {
        HWND h = top();
        std::vector<HWND> all{h};
        // Chains h → p1 → p2 → p3 and fans from each, made in shuffled order.
        for (int i = 0; i < 12; i++) {
            // The index picks one of the windows made so far, so an owner exists before its
            // pop-up. In round 0 the first four picks are 0, 1, 2 and 1: a chain h, p1, p2, p3
            // with p4 as a second pop-up of p1. Another round shifts the picks and gives another
            // tree.
            HWND owner = all[(size_t)((i * 7 + round) % all.size())];
            HWND p = CreateWindowExA(0, "TESTWIN", "", WS_POPUP, 0, 0, 20, 20, owner, nullptr, inst, nullptr);
            ASSERT_TRUE(p);
            all.push_back(p);
        }
        // And a pop-up that destroys its siblings while it is being destroyed.
        HWND last = all.back();
        // Destroying the others calls this hook again for each of them, but the test for last
        // keeps those calls from starting the sweep anew. The destruction of h then meets pop-ups
        // that have already gone.
        g_hook = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT *) {
            if (m == WM_DESTROY && w == last)
                for (HWND o : all)
                    if (o != h && o != last)
                        DestroyWindow(o);
            return false;
        };
        EXPECT_TRUE(DestroyWindow(h));
        g_hook = nullptr;
        for (HWND w : all)
            EXPECT_FALSE(IsWindow(w));
        pump();
    }
}

// Windows the entry leaves behind go when it returns, also when destroying one
// takes others with it.
static HWND g_leftOlder;
// When a LEAVER window other than the older one is destroyed, it takes the older one along, and
// with it the older one's EDIT child. A cleanup that walks a list of windows therefore sees
// entries die ahead of it. Comparing h with g_leftOlder keeps the older window from destroying
// itself again.
static LRESULT leaverProc(HWND h, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_DESTROY && h != g_leftOlder)
        DestroyWindow(g_leftOlder);
    return DefWindowProcA(h, m, wp, lp);
}
static std::vector<HWND> g_left;
// This entry returns without a message loop and without destroying anything. It leaves two top
// windows, a child of the older and a pop-up owned by the newer.
static int leavingMain(HINSTANCE inst, HINSTANCE, LPSTR, int)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = leaverProc;
    wc.hInstance = inst;
    wc.lpszClassName = "LEAVER";
    RegisterClassA(&wc);
    g_left.clear();
    g_leftOlder = CreateWindowExA(0, "LEAVER", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, inst, nullptr);
    g_left.push_back(g_leftOlder);
    g_left.push_back(CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 10, 10, g_leftOlder, (HMENU)5, inst, nullptr));
    HWND newer = CreateWindowExA(0, "LEAVER", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, inst, nullptr);
    g_left.push_back(newer);
    g_left.push_back(CreateWindowExA(0, "LEAVER", "", WS_POPUP, 0, 0, 10, 10, newer, nullptr, inst, nullptr));
    return 7;
}

TEST(WinMain, WindowsLeftByTheEntryAreDestroyed)
{
    static const ResEntry none[] = {{RT_ICON_RES, "X", &kSmallIcon}};
    static const ResTable table = {none, 1};
    char arg0[] = "zirkora";
    char *argv[] = {arg0, nullptr};
    EXPECT_EQ(RunWinMain(1, argv, &table, leavingMain), 7);
    ASSERT_EQ(g_left.size(), 4u);
    for (HWND h : g_left) {
        // IsWindow is false for null too, so without this check a failed creation would pass as a
        // window cleaned up.
        EXPECT_TRUE(h != nullptr);
        EXPECT_FALSE(IsWindow(h));
    }
    UnregisterClassA("LEAVER", RegisterModule(&table));
}

// The other handles the layer takes (menus, modules, fonts, icons, contexts),
// each 0, garbage or gone, and live windows with handles that are not theirs.
TEST_F(WinTest, StaleAndNullHandlesOfOtherKindsGiveNeutralResults)
{
    HWND h = top(WS_OVERLAPPEDWINDOW, 300, 200, "TESTMENU");
    // The menu belongs to the window and dies with it, which turns this into a handle that was
    // once valid.
    HMENU goneMenu = GetMenu(h);
    ASSERT_TRUE(goneMenu);
    DestroyWindow(h);
    HWND w = top();
    HWND e = child(w, "EDIT", "x", 0, 3);
    HWND s = child(w, "STATIC", "s", SS_ICON, 4);
    const uintptr_t garbage = 0xDEAD0;
    for (uintptr_t bad : {(uintptr_t)0, garbage, (uintptr_t)goneMenu}) {
        SCOPED_TRACE(bad);
        HMENU m = (HMENU)bad;
        MENUITEMINFOA mii{};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_STATE;
        EXPECT_FALSE(GetMenuItemInfoA(m, 100, FALSE, &mii));
        EXPECT_FALSE(SetMenuItemInfoA(m, 100, FALSE, &mii));
        EXPECT_EQ(GetMenuState(m, 100, MF_BYCOMMAND), (UINT)-1);
        HINSTANCE in = (HINSTANCE)bad;
        EXPECT_EQ(LoadMenuA(in, "TMENU"), nullptr);
        EXPECT_EQ(LoadIconA(in, "BIG"), nullptr);
        EXPECT_EQ(DialogBoxParamA(in, "X", w, nullptr, 0), -1);
        // Fonts and icons that are not ones: the control keeps working.
        SendMessageA(e, WM_SETFONT, (WPARAM)bad, TRUE);
        // The control hands back the very value it was given, even if that is no font. The text
        // check after the loop shows that it still works.
        EXPECT_EQ(SendMessageA(e, WM_GETFONT, 0, 0), (LRESULT)bad);
        SendMessageA(s, STM_SETICON, (WPARAM)bad, 0);
        HDC dc = (HDC)bad;
        EXPECT_EQ(ReleaseDC(w, dc), 0);
        PAINTSTRUCT ps{};
        // The context here didn't come from BeginPaint. EndPaint's result isn't checked; the call
        // just has to return.
        ps.hdc = dc;
        EndPaint(w, &ps);
        MSG msg{(HWND)bad, WM_USER, 0, 0, 0, {}};
        EXPECT_EQ(DispatchMessageA(&msg), 0);
        EXPECT_EQ(CheckRadioButton((HWND)bad, 1, 3, 2), FALSE);
    }
    EXPECT_EQ(GetDC(e), nullptr);          // a control draws itself
    char buf[4];
    EXPECT_EQ(GetWindowTextA(e, buf, 4), 1);
    EXPECT_STREQ(buf, "x");
    // Windows of TESTWIN have no menu, so GetMenu gives null here, and the item record is null as
    // well.
    EXPECT_TRUE(SetMenuItemInfoA(GetMenu(w), 100, FALSE, nullptr) == FALSE);
}

// A loop of the program's own inside a mouse message: it runs posted messages and
// Qt's events, ends on its own quit message, and the window may be destroyed inside
// it while Qt is still delivering the click.
TEST_F(WinTest, AMessageLoopInsideAMouseMessageRunsAndEnds)
{
    HWND h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    showActive(h);
    int inner = 0;
    WPARAM innerQuit = 0;
    // The press posts a message and enters its own loop. That loop delivers the post, which starts
    // a timer, and the timer message destroys the window and posts the quit with 8. The inner loop
    // takes that quit, and the mouse message then returns to Qt for a window that is gone.
    g_hook = [&](HWND w, UINT m, WPARAM wp, LPARAM, LRESULT *) {
        if (m == WM_LBUTTONDOWN) {
            PostMessageA(w, WM_USER + 7, 0, 0);
            MSG msg;
            while (GetMessageA(&msg, nullptr, 0, 0))
                DispatchMessageA(&msg);
            innerQuit = msg.wParam;
        }
        if (m == WM_USER + 7) {
            inner++;
            SetTimer(w, 9, 5, nullptr);
        }
        if (m == WM_TIMER) {
            KillTimer(w, 9);
            DestroyWindow(w);
            PostQuitMessage(8);
        }
        return false;
    };
    QTest::mouseClick(widgetOf(h), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    g_hook = nullptr;
    pump(20);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(innerQuit, 8u);
    EXPECT_FALSE(IsWindow(h));
}

// A state the window manager sets (here as the platform reports one, straight on the
// frame) that the window's style has no box for, or a minimise of a window whose
// modal window runs, is put back; what the program asks with ShowWindow stays, and
// so does what the style allows.
TEST_F(WinTest, TheManagerCannotMinimiseOrMaximiseWhatTheStyleForbids)
{
    // The style has neither a minimise nor a maximise box.
    const DWORD dialog = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    // A disabled window stands for one whose modal window runs. byProgram chooses ShowWindow over
    // setting the state on the frame, and kept says whether the state must survive.
    struct Case {
        DWORD style;
        bool disabled, byProgram;
        Qt::WindowState state;
        bool kept;
    };
    const Case cases[] = {
        {dialog, false, false, Qt::WindowMinimized, false},
        {dialog, false, false, Qt::WindowMaximized, false},
        {dialog, false, false, Qt::WindowFullScreen, false},
        {dialog, false, true, Qt::WindowMinimized, true},
        {dialog, false, true, Qt::WindowMaximized, true},
        {WS_OVERLAPPEDWINDOW, false, false, Qt::WindowMinimized, true},
        {WS_OVERLAPPEDWINDOW, false, false, Qt::WindowMaximized, true},
        {WS_OVERLAPPEDWINDOW, true, false, Qt::WindowMinimized, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.style << " disabled " << c.disabled << " program "
                                        << c.byProgram << " state " << c.state);
        HWND h = top(c.style);
        showActive(h);
        if (c.disabled)
            EnableWindow(h, FALSE);
        QWidget *f = frameOf(h);
        g_log.clear();
        if (c.byProgram)
            ShowWindow(h, c.state == Qt::WindowMinimized ? SW_MINIMIZE : SW_SHOWMAXIMIZED);
        else
            f->setWindowState(c.state);
        // Putting a state back may need the event loop, so the result is read after it has run.
        pump(30);
        // The frame must be in the requested state exactly when kept is true.
        EXPECT_EQ(f->windowState() == c.state, c.kept) << f->windowState();
        EXPECT_FALSE(f->isHidden());
        // Only a minimise that stays is told to the window.
        bool toldMinimised = false;
        // wParam 1 in WM_SIZE means minimised. A minimise that is put back must not show up here,
        // or the program would believe its client area had gone empty.
        for (auto &m : g_log)
            toldMinimised = toldMinimised || (m.msg == WM_SIZE && m.wp == 1);
        EXPECT_EQ(toldMinimised, c.kept && c.state == Qt::WindowMinimized);
        DestroyWindow(h);
    }
}
