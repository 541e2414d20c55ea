// The workbench's texts: written in Japanese in the sources, English from the
// translation file built with the program (translations/) for other locales.
#pragma once
#include <QCoreApplication>
#include <QString>

inline QString tx(const char *japanese) { return QCoreApplication::translate("Workbench", japanese); }

class QApplication;
// Japanese as the main program; English for every other language (QLocale's
// default). The toolkit's own texts follow in Japanese when its package is there.
void installTexts(QApplication &app);
