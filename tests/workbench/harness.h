// The workbench's window in a test: a fresh window on the exporter that the build
// made, its settings kept apart from the user's, and the helpers that drive it as a
// user would (keys into its fields, the answers to its dialogs).
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "support/when_shown.h"
#include "tool/run_export.h"
#include "workbench/exporter.h"
#include "workbench/figures.h"
#include "workbench/form.h"
#include "workbench/preview.h"
#include "workbench/texts.h"
#include "workbench/window.h"


// Types a name into the file dialog and accepts it with Return.
inline void answerFileDialog(QFileDialog *d, const std::string &path)
{
    auto *name = d->findChild<QLineEdit *>("fileNameEdit");
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QString::fromStdString(path));
    QTest::keyClick(name, Qt::Key_Return);
}

class WorkbenchTest : public ::testing::Test {
protected:
    std::unique_ptr<Workbench> w;

    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName("zirkora-tests");
        // Settings of this process alone: the tests run side by side.
        QCoreApplication::setApplicationName(QString("zirkora-workbench-%1").arg(QCoreApplication::applicationPid()));
        setExporterPath(ZIRKORA_EXPORT_BIN);
        w = std::make_unique<Workbench>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        settle();
    }

    void TearDown() override
    {
        if (w) {
            w->undoStack()->setClean(); // no question at the end
            w->close();
        }
        w.reset();
        QFile::remove(QSettings().fileName());
    }

    void settle()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->settled(); }, 20000)) << "the figures did not come";
    }

    QLineEdit *field(const char *key) { return qobject_cast<QLineEdit *>(w->form()->editor(key)); }

    // Replaces a field's text as the user does: select all, type.
    void type(const char *key, const QString &text)
    {
        QLineEdit *e = field(key);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
        settle();
    }

    void choose(const char *key, const QString &value)
    {
        auto *c = qobject_cast<QComboBox *>(w->form()->editor(key));
        c->setFocus();
        int steps = c->findText(value) - c->currentIndex();
        for (; steps > 0; steps--)
            QTest::keyClick(c, Qt::Key_Down);
        for (; steps < 0; steps++)
            QTest::keyClick(c, Qt::Key_Up);
        settle();
    }

    void tick(const char *key)
    {
        QWidget *b = w->form()->editor(key);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        settle();
    }

    // A shortcut reaches the window once it is active again. After a dialog the
    // offscreen platform leaves no window active, where a window manager gives the
    // owner back its activation: done here as the manager would.
    void keys(const QKeySequence &k)
    {
        if (!QApplication::activeModalWidget() && !w->isActiveWindow())
            w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QTest::keySequence(w.get(), k);
    }
};

// The exporter's own --info for these arguments, read back.
inline nlohmann::json infoOf(const std::vector<std::string> &args)
{
    std::vector<std::string> a = args;
    a.push_back("--info");
    Result r = runExport(a);
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out, nullptr, false);
}
