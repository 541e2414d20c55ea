// workbench-picture: the README's picture of the workbench, drawn by the window
// itself: opens a design, waits for its figures and saves the window as a PNG.
// Not installed.
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "workbench/texts.h"
#include "workbench/window.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: workbench-picture DESIGN PICTURE.png\n");
        return 2;
    }
    installTexts(app);
    Workbench w;
    w.resize(1280, 760);
    w.show();
    if (!w.openFile(argv[1]))
        return 1;
    int rc = 1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!w.settled())
            return;
        rc = w.grab().save(argv[2]) ? 0 : 1;
        app.quit();
    });
    QTimer::singleShot(500, [&] { poll.start(20); });
    app.exec();
    return rc;
}
