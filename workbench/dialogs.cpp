#include "workbench/dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QTimer>
#include <QWidget>

DialogKeeper::DialogKeeper(QWidget *main) : QObject(main), main(main) { qApp->installEventFilter(this); }

// The state the manager gave w that the workbench does not take: a dialog
// minimised, or maximised unless it is the file dialog (which may take the
// screen); the window minimised while a dialog of its own blocks it.
static bool refused(QWidget *w, QWidget *main)
{
    Qt::WindowStates st = w->windowState();
    if (w == main) {
        QWidget *modal = QApplication::activeModalWidget();
        return (st & Qt::WindowMinimized) && modal && modal != main && modal->parentWidget() &&
               modal->parentWidget()->window() == main;
    }
    if (w->windowType() != Qt::Dialog)
        return false;
    return (st & Qt::WindowMinimized) ||
           ((st & (Qt::WindowMaximized | Qt::WindowFullScreen)) && !qobject_cast<QFileDialog *>(w));
}

bool DialogKeeper::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::WindowStateChange || !o->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(o);
    if (!w->isWindow() || !refused(w, main))
        return false;
    // Later: the manager is still busy with the change it made.
    QTimer::singleShot(0, w, [w, this] {
        if (!w->isVisible() || !refused(w, main))
            return;
        w->setWindowState(Qt::WindowNoState);
        w->showNormal();
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->activateWindow();
    });
    return false;
}
