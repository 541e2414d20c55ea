// The message box: found and dismissed like a user would, with and without owner.
#include "dialog_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>

using namespace dlgtest;

namespace {

QMessageBox *shownBox()
{
    QMessageBox *mb = nullptr;
    waitFor([&] {
        mb = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        return mb && mb->isVisible();
    });
    return mb;
}

} // namespace

TEST(MessageBox, DefaultCaptionOneOkButton)
{
    QString title, text;
    int buttons = 0;
    whileModal([&] {
        QMessageBox *mb = shownBox();
        ASSERT_NE(mb, nullptr);
        title = mb->windowTitle();
        text = mb->text();
        buttons = (int)mb->buttons().size();
        QTest::mouseClick(mb->button(QMessageBox::Ok), Qt::LeftButton);
    });
    EXPECT_EQ(MessageBoxA(nullptr, "ファイルが開けません", nullptr, MB_OK), IDOK);
    EXPECT_EQ(title, QStringLiteral("エラー"));
    EXPECT_EQ(text, QStringLiteral("ファイルが開けません"));
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// With an owner: its own caption, the owner disabled while it shows, the keys
// Return and Escape both dismiss it.
TEST(MessageBox, OwnedDismissedByKeys)
{
    HWND owner = makeOwner();
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(k);
        QString title;
        BOOL enabled = TRUE;
        whileModal([&] {
            QMessageBox *mb = shownBox();
            ASSERT_NE(mb, nullptr);
            title = mb->windowTitle();
            enabled = IsWindowEnabled(owner);
            QTest::keyClick(mb, k);
        });
        EXPECT_EQ(MessageBoxA(owner, "text", "見出し", MB_OK), IDOK);
        EXPECT_EQ(title, QStringLiteral("見出し"));
        EXPECT_FALSE(enabled);
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
    DestroyWindow(owner);
}

TEST(MessageBox, StaleOwnerFails)
{
    HWND gone = makeOwner();
    DestroyWindow(gone);
    EXPECT_EQ(MessageBoxA(gone, "x", nullptr, MB_OK), 0);
}

// The owner goes while the box shows, from the owner's own timer (as an animation
// tick would) and from outside any window message: the box goes with it.
TEST(MessageBox, OwnerDestroyedWhileOpen)
{
    static HWND s_owner = nullptr;
    for (bool fromTimer : {false, true}) {
        SCOPED_TRACE(fromTimer);
        s_owner = makeOwner();
        HWND owner = s_owner;
        whileModal([&] {
            ASSERT_NE(shownBox(), nullptr);
            if (fromTimer)
                SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) {
                    KillTimer(nullptr, id);
                    DestroyWindow(s_owner);
                });
            else
                DestroyWindow(owner);
        });
        MessageBoxA(owner, "x", nullptr, MB_OK);
        EXPECT_FALSE(IsWindow(owner));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}
