#include "workbench/dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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

// Puts w back, and looks again a moment later: a manager under load may drop a
// request to show a window it is still hiding, so one that is neither shown nor
// minimised as far as the toolkit knows is asked once more (a few times at most).
void DialogKeeper::putBack(QWidget *w, int tries)
{
    QPointer<QWidget> p(w);
    QTimer::singleShot(tries == 0 ? 0 : 250, this, [p, tries, this] {
        if (!p || !p->isVisible())
            return;
        bool lost = p->windowHandle() && !p->windowHandle()->isExposed() && !p->isMinimized();
        if (!refused(p, main) && (tries == 0 || !lost))
            return;
        p->setWindowState(Qt::WindowNoState);
        p->showNormal();
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->activateWindow();
        if (tries < 8)
            putBack(p, tries + 1);
    });
}

bool DialogKeeper::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::WindowStateChange || !o->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(o);
    // Later: the manager is still busy with the change it made.
    if (w->isWindow() && refused(w, main))
        putBack(w, 0);
    return false;
}
