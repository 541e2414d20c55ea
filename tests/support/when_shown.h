// A timer that waits for a modal widget of type T and acts on it once, for the
// tests that answer the dialogs as a user would.
#pragma once
#include <QApplication>
#include <QTimer>
#include <functional>

template <class T> struct WhenShown {
    QTimer timer;
    bool seen = false;
    explicit WhenShown(std::function<void(T *)> act)
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this, act] {
            // Keys reach a window once it is active, as the user's would.
            T *w = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!w || !w->isVisible() || !w->isActiveWindow())
                return;
            timer.stop();
            seen = true;
            act(w);
        });
        timer.start();
    }
};
