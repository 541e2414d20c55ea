// The message box: a modal box with the text, the caption and one OK button. Its
// nested loop keeps the owner's paints and timers running.
#include "platform/qt/dialog.h"
#include "platform/qt/layer.h"
#include "platform/qt/qwin.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (owner && !IsWindow(owner))
        return 0;
    while (owner && (GetWindowLongA(owner, GWL_STYLE) & WS_CHILD))
        owner = GetParent(owner);
    // A box without an owner still stands over the window the user works in (the
    // toolkit would tie it to a hidden window of its own): the window manager keeps
    // it above that window and does not minimise it alone. The window itself is
    // not disabled: only a box with an owner does that.
    HWND over = owner ? owner : lastActiveWindow();
    QWidget *parent = over ? frameOf(over) : nullptr;

    // On the heap: an owner destroyed while the box shows takes it along.
    QPointer<QMessageBox> boxp = new QMessageBox(parent);
    QMessageBox &box = *boxp;
    // Without a caption of its own the box has the system's, in the program's language.
    box.setWindowTitle(QString::fromUtf8(caption ? caption : "エラー"));
    box.setText(QString::fromUtf8(text ? text : ""));
    box.setTextFormat(Qt::PlainText);
    box.setIcon((type & MB_ICONERROR) ? QMessageBox::Critical : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);

    // A box without an owner still gives the keyboard back to the window that had
    // it: without a window manager nothing else would.
    runModal(owner, owner ? owner : lastActiveWindow(), nullptr, [&] { boxp->exec(); });
    if (!boxp)
        return 0;
    delete boxp.data();
    return IDOK;
}
