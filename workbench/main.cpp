// zirkora-workbench: the desktop window for everything the exporter can do. Takes
// one design file to open; the toolkit's own options are passed on.
#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "workbench/texts.h"
#include "workbench/window.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    app.setOrganizationName("zirkora");
    app.setApplicationName("zirkora-workbench");
    app.setApplicationVersion(ZIRKORA_VERSION);
    app.setDesktopFileName("zirkora-workbench");
    QStringList args = app.arguments().mid(1);
    if (args.contains("--help")) {
        std::puts("usage: zirkora-workbench [DESIGN]");
        return 0;
    }
    if (args.contains("--version")) {
        std::printf("zirkora-workbench %s\n", ZIRKORA_VERSION);
        return 0;
    }
    if (args.size() > 1 || (!args.isEmpty() && args[0].startsWith('-'))) {
        std::fprintf(stderr, "zirkora-workbench: %s is not an option; usage: zirkora-workbench [DESIGN]\n",
                     args.last().toLocal8Bit().constData());
        return 2;
    }
    installTexts(app);
    Workbench w;
    w.show();
    if (!args.isEmpty())
        w.openFile(args[0]);
    return app.exec();
}
