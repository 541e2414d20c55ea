// The save dialog, filled in like a user would: a name typed into its field and
// Return pressed; the overwrite question answered; cancel.
#include "dialog_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <cstring>
#include <string>

using namespace dlgtest;

namespace {

const char kFilter[] = "DXF file (*.dxf)\0*.dxf\0BMP file (*.bmp)\0*.bmp\0All files (*.*)\0*.*\0";

QString freshDir(const char *name)
{
    QString d = QStringLiteral(ZIRKORA_TEST_TMP "/") + QString::fromUtf8(name);
    QDir(d).removeRecursively();
    QDir().mkpath(d);
    return d;
}

namespace {
struct Save {
    OPENFILENAMEA ofn = {};
    char file[260] = {};
    QByteArray dir;

    explicit Save(const QString &d, HWND owner = nullptr) : dir(d.toUtf8())
    {
        ofn.lStructSize = 76;
        ofn.hwndOwner = owner;
        ofn.lpstrFilter = kFilter;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.nFilterIndex = 1;
        ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
        ofn.lpstrDefExt = "dxf";
        ofn.lpstrInitialDir = dir.constData();
    }
    std::string name() const { return std::string(file + ofn.nFileOffset); }
    std::string ext() const { return std::string(file + ofn.nFileExtension); }
};
} // namespace

QFileDialog *shownDialog()
{
    QFileDialog *fd = nullptr;
    waitFor([&] {
        fd = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        return fd && fd->isVisible();
    });
    return fd;
}

QLineEdit *nameField(QFileDialog *fd) { return fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")); }

void typeAndReturn(const QString &name)
{
    QFileDialog *fd = shownDialog();
    ASSERT_NE(fd, nullptr);
    QLineEdit *le = nameField(fd);
    ASSERT_NE(le, nullptr);
    le->setFocus();
    le->setText(name);
    QTest::keyClick(le, Qt::Key_Return);
}

} // namespace

// Typed name → full name, name offset and extension offset.
TEST(SaveDialog, TypedNames)
{
    struct Case {
        const char *typed;
        const char *name;
        const char *ext;
    };
    const Case cases[] = {
        {"pic", "pic.dxf", "dxf"},
        {"pic.bmp", "pic.bmp", "bmp"},
        {"pic.BMP", "pic.BMP", "BMP"},
        {"picture.bmp.dxf", "picture.bmp.dxf", "dxf"},
        {"図形.txt", "図形.txt", "txt"},
    };
    QString dir = freshDir("save_names");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        Save s(dir);
        whileModal([&] { typeAndReturn(QString::fromUtf8(c.typed)); });
        ASSERT_TRUE(GetSaveFileNameA(&s.ofn));
        EXPECT_EQ(std::string(s.file), (dir + "/" + QString::fromUtf8(c.name)).toStdString());
        EXPECT_EQ(s.name(), c.name);
        EXPECT_EQ(s.ext(), c.ext);
        EXPECT_EQ(s.ofn.nFilterIndex, 1u);
    }
}

TEST(SaveDialog, NameWithoutExtensionAndNoDefault)
{
    QString dir = freshDir("save_noext");
    Save s(dir);
    s.ofn.lpstrDefExt = nullptr;
    whileModal([] { typeAndReturn(QStringLiteral("plain")); });
    ASSERT_TRUE(GetSaveFileNameA(&s.ofn));
    EXPECT_EQ(s.name(), "plain");
    EXPECT_EQ(s.ofn.nFileExtension, std::strlen(s.file));   // the terminating zero
}

// The dialog opens with the filter of nFilterIndex and the name of the buffer;
// the filter chosen is written back (the default extension stays).
TEST(SaveDialog, FilterIndexAndInitialName)
{
    QString dir = freshDir("save_filter");
    Save s(dir);
    std::strcpy(s.file, "previous.dxf");
    s.ofn.nFilterIndex = 2;
    QString shownFilter, shownName;
    QStringList filters;
    whileModal([&] {
        QFileDialog *fd = shownDialog();
        ASSERT_NE(fd, nullptr);
        shownFilter = fd->selectedNameFilter();
        filters = fd->nameFilters();
        shownName = nameField(fd)->text();
        fd->selectNameFilter(filters.value(1));
        typeAndReturn(QStringLiteral("second"));
    });
    ASSERT_TRUE(GetSaveFileNameA(&s.ofn));
    EXPECT_EQ(filters.size(), 3);
    EXPECT_TRUE(filters.value(0).endsWith(QStringLiteral("(*.dxf)")));
    EXPECT_TRUE(filters.value(2).endsWith(QStringLiteral("(*)")));   // also names without a dot
    EXPECT_EQ(shownFilter, QStringLiteral("BMP file (*.bmp)"));   // the text as given
    EXPECT_EQ(shownName, QStringLiteral("previous.dxf"));
    EXPECT_EQ(s.ofn.nFilterIndex, 2u);
    EXPECT_EQ(s.name(), "second.dxf");

    // The same record again, as a program reuses it: the full name chosen last
    // opens in its folder, with the filter of nFilterIndex.
    s.ofn.nFilterIndex = 1;
    QString shownDir;
    whileModal([&] {
        QFileDialog *fd = shownDialog();
        ASSERT_NE(fd, nullptr);
        shownDir = fd->directory().absolutePath();
        shownName = nameField(fd)->text();
        shownFilter = fd->selectedNameFilter();
        fd->selectNameFilter(fd->nameFilters().value(2));
        typeAndReturn(QStringLiteral("third.bmp"));
    });
    ASSERT_TRUE(GetSaveFileNameA(&s.ofn));
    EXPECT_EQ(shownDir, QDir(dir).absolutePath());
    EXPECT_EQ(shownName, QStringLiteral("second.dxf"));
    EXPECT_EQ(shownFilter, QStringLiteral("DXF file (*.dxf)"));
    EXPECT_EQ(s.ofn.nFilterIndex, 3u);
    EXPECT_EQ(s.name(), "third.bmp");
}

// Cancel: FALSE, the buffer and the filter index untouched.
TEST(SaveDialog, CancelLeavesEverything)
{
    QString dir = freshDir("save_cancel");
    for (bool byKey : {true, false}) {
        Save s(dir);
        std::strcpy(s.file, "keep.dxf");
        s.ofn.nFilterIndex = 2;
        char before[260];
        std::memcpy(before, s.file, sizeof before);
        whileModal([&] {
            QFileDialog *fd = shownDialog();
            ASSERT_NE(fd, nullptr);
            nameField(fd)->setText(QStringLiteral("other.dxf"));
            if (byKey)
                QTest::keyClick(nameField(fd), Qt::Key_Escape);
            else
                fd->reject();
        });
        EXPECT_FALSE(GetSaveFileNameA(&s.ofn));
        EXPECT_EQ(std::memcmp(before, s.file, sizeof before), 0);
        EXPECT_EQ(s.ofn.nFilterIndex, 2u);
    }
    EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty());
}

// An existing file: with the flag the dialog asks first (No keeps the dialog
// open, Yes takes the name); without it, no question.
TEST(SaveDialog, OverwritePrompt)
{
    QString dir = freshDir("save_overwrite");
    QFile f(dir + "/old.dxf");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();

    // The question runs its own loop inside the Return key press: answer it from
    // a timer queued before the key.
    auto answerWith = [](QMessageBox::StandardButton b, QString *text) {
        QTimer::singleShot(0, [b, text] {
            QMessageBox *mb = nullptr;
            ASSERT_TRUE(waitFor([&] {
                mb = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                return mb && mb->isVisible();
            }));
            *text = mb->text();
            QTest::mouseClick(mb->button(b), Qt::LeftButton);
        });
    };
    Save s(dir);
    QString question, second;
    bool stillOpenAfterNo = false;
    whileModal([&] {
        answerWith(QMessageBox::No, &question);
        typeAndReturn(QStringLiteral("old"));
        QFileDialog *fd = shownDialog();
        stillOpenAfterNo = fd && fd->isVisible();
        ASSERT_TRUE(stillOpenAfterNo);
        answerWith(QMessageBox::Yes, &second);
        QTest::keyClick(nameField(fd), Qt::Key_Return);
    });
    ASSERT_TRUE(GetSaveFileNameA(&s.ofn));
    EXPECT_TRUE(question.contains(QStringLiteral("old.dxf")));
    EXPECT_TRUE(second.contains(QStringLiteral("old.dxf")));
    EXPECT_TRUE(stillOpenAfterNo);
    EXPECT_EQ(s.name(), "old.dxf");

    Save quiet(dir);
    quiet.ofn.Flags = OFN_HIDEREADONLY;
    bool asked = false;
    whileModal([&] {
        // A question would block the key press: close it and note it.
        QTimer::singleShot(500, [&] {
            if (auto *mb = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                asked = true;
                mb->reject();
                if (auto *fd = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
                    fd->reject();
            }
        });
        typeAndReturn(QStringLiteral("old.dxf"));
    });
    EXPECT_TRUE(GetSaveFileNameA(&quiet.ofn));
    EXPECT_FALSE(asked);
    QTest::qWait(600);   // let the guard run while `asked` still exists
}

// A chosen name longer than the buffer: FALSE, the buffer untouched.
TEST(SaveDialog, NameTooLongForBuffer)
{
    QString dir = freshDir("save_small");
    Save s(dir);
    s.ofn.nMaxFile = 8;
    std::strcpy(s.file, "a.dxf");
    whileModal([] { typeAndReturn(QStringLiteral("long_name")); });
    EXPECT_FALSE(GetSaveFileNameA(&s.ofn));
    EXPECT_STREQ(s.file, "a.dxf");
}

TEST(SaveDialog, BadArguments)
{
    QString dir = freshDir("save_bad");
    EXPECT_FALSE(GetSaveFileNameA(nullptr));
    Save s(dir);
    s.ofn.lStructSize = 12;
    EXPECT_FALSE(GetSaveFileNameA(&s.ofn));
    Save t(dir);
    t.ofn.lpstrFile = nullptr;
    EXPECT_FALSE(GetSaveFileNameA(&t.ofn));
    Save u(dir, (HWND)(intptr_t)0x5555);
    EXPECT_FALSE(GetSaveFileNameA(&u.ofn));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The owner goes while the dialog shows: the dialog goes with it and nothing
// was chosen.
TEST(SaveDialog, OwnerDestroyedWhileOpen)
{
    QString dir = freshDir("save_owner_gone");
    HWND owner = makeOwner();
    Save s(dir, owner);
    std::strcpy(s.file, "keep.dxf");
    whileModal([&] {
        ASSERT_NE(shownDialog(), nullptr);
        DestroyWindow(owner);
    });
    EXPECT_FALSE(GetSaveFileNameA(&s.ofn));
    EXPECT_STREQ(s.file, "keep.dxf");
    EXPECT_FALSE(IsWindow(owner));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
