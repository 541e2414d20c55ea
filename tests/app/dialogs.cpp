#include "tests/app/dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstring>

#include "platform/qt/dialog.h"
#include "platform/qt/qwin.h"
#include "tests/support/bar_parts.h"

static HWND activeDialog()
{
    HWND h = hwndOfWidget(QApplication::activeModalWidget());
    return h && IsWindow(h) && std::strcmp(classNameOf(h), "#32770") == 0 ? h : nullptr;
}

bool ended(HWND dlg)
{
    DlgInfo *d = dlgInfo(dlg);
    return !d || d->ended;
}

INT_PTR withDialog(const std::function<void()> &open, const std::function<void(HWND dlg)> &body)
{
    INT_PTR result = -98;
    bool ran = false, done = false;
    QElapsedTimer since;
    since.start();
    // Polled from the event loop: the steps that open the dialog may spin the loop
    // themselves (waiting for a menu to show) before the dialog exists.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        HWND dlg = activeDialog();
        // Keys and clicks reach a window only once it is active.
        if (!dlg || !frameOf(dlg)->isActiveWindow()) {
            if (since.elapsed() > 5000) {
                poll.stop();
                done = true;
                ADD_FAILURE() << "no dialog showed";
            }
            return;
        }
        poll.stop();
        ran = true;
        body(dlg);
        if (!ended(dlg))
            EndDialog(dlg, -99);
        result = dlgInfo(dlg) ? dlgInfo(dlg)->result : -97;
        done = true;
    });
    poll.start();
    open();
    // The poll ran inside the dialog's loop, or it gives up here with no dialog.
    if (!ran)
        QTest::qWaitFor([&] { return done; }, 6000);
    poll.stop();
    // The owner takes the keyboard back, as the next step of a test expects.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget() && QApplication::activeWindow(); }, 2000))
        << "no window active after the dialog";
    return result;
}

HWND item(HWND dlg, int id) { return GetDlgItem(dlg, id); }

void closeBox(HWND dlg) { frameOf(dlg)->close(); }

void clickButton(HWND button)
{
    QWidget *w = widgetOf(button);
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

QRect barPart(HWND bar, int subControl)
{
    auto *b = qobject_cast<QScrollBar *>(widgetOf(bar));
    return b ? barPartRect(b, (QStyle::SubControl)subControl) : QRect();
}

int barPos(HWND bar)
{
    auto *b = qobject_cast<QScrollBar *>(widgetOf(bar));
    return b ? b->value() : -1;
}
