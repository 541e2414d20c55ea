// The workbench's dialogs stay with its window: a window manager may minimise a
// dialog alone, minimise the window under a dialog that blocks it, or maximise a
// box of a fixed size, whatever the window asked for; a window without a task bar
// would then be lost behind the desktop, or hold a box it cannot use. Each such
// change is put back.
#pragma once
#include <QObject>

class DialogKeeper : public QObject {
public:
    explicit DialogKeeper(QWidget *main);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void putBack(QWidget *w, int tries);
    QWidget *main;
};
