/*
 * Installs the toolkit's Japanese texts for a Japanese locale and the program's English ones
 * otherwise, first removing both translators, which are static because the application keeps only
 * pointers to them.
 */
#include "workbench/texts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void installTexts(QApplication &app)
{
    static QTranslator ours, toolkit;
    app.removeTranslator(&ours);
    app.removeTranslator(&toolkit);
    if (QLocale().language() == QLocale::Japanese) {
        if (toolkit.load(QLocale(QLocale::Japanese), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            app.installTranslator(&toolkit);
        return;
    }
    if (ours.load(":/i18n/zirkora-workbench_en.qm"))
        app.installTranslator(&ours);
}
