#include "tests/app/dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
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
    bool ran = false;
    QTimer::singleShot(0, [&] {
        HWND dlg = nullptr;
        // Keys and clicks reach a window only once it is active.
        if (!QTest::qWaitFor([&] { return (dlg = activeDialog()) && frameOf(dlg)->isActiveWindow(); }, 5000)) {
            ADD_FAILURE() << "no dialog showed";
            return;
        }
        ran = true;
        body(dlg);
        if (!ended(dlg))
            EndDialog(dlg, -99);
        result = dlgInfo(dlg) ? dlgInfo(dlg)->result : -97;
    });
    open();
    // The timer fired inside the dialog's loop, or it fires here with no dialog.
    if (!ran)
        QTest::qWait(0);
    // The owner takes the keyboard back, as the next step of a test expects.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget() && QApplication::activeWindow(); }, 2000))
        << "no window active after the dialog";
    return result;
}

HWND item(HWND dlg, int id) { return GetDlgItem(dlg, id); }

void menuKeys(HWND hwnd, int menuKey, int itemKey)
{
    QTest::keyClick(frameOf(hwnd), (Qt::Key)menuKey, Qt::AltModifier);
    QWidget *popup = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (popup = QApplication::activePopupWidget()) != nullptr; }, 2000));
    QTest::keyClick(popup, (Qt::Key)itemKey);
}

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
