// The program's module: its resource table, the instance handle, and the entry.
#include "platform/qt/layer.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {
struct Module { const ResTable *res; };
} // namespace
static std::vector<std::unique_ptr<Module>> g_modules;

// The program speaks Japanese whatever the user's locale, and so do the toolkit's
// own texts: the file dialog, the buttons of message boxes, the fields' menus.
static void installTranslations()
{
    static QTranslator *qtbase;
    if (qtbase || !QCoreApplication::instance())
        return;
    qtbase = new QTranslator(QCoreApplication::instance());
    if (qtbase->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtbase);
}

HINSTANCE RegisterModule(const ResTable *resources)
{
    installTranslations();
    for (auto &m : g_modules)
        if (m->res == resources)
            return (HINSTANCE)m.get();
    g_modules.push_back(std::make_unique<Module>(Module{resources}));
    installLayerFilter();
    return (HINSTANCE)g_modules.back().get();
}

static const Module *moduleOf(HINSTANCE inst)
{
    for (auto &m : g_modules)
        if ((HINSTANCE)m.get() == inst)
            return m.get();
    return nullptr;
}

// A name matches by text (case does not matter), or by number: MAKEINTRESOURCE(n)
// against the same number or the text "#n".
static bool nameMatches(const char *entry, LPCSTR name)
{
    if (!entry || !name)
        return false;
    bool ei = IS_INTRESOURCE(entry), ni = IS_INTRESOURCE(name);
    if (ei && ni)
        return entry == name;
    if (ni) {
        if (entry[0] != '#')
            return false;
        char *end = nullptr;
        long v = strtol(entry + 1, &end, 10);
        return end && !*end && v == (long)(uintptr_t)name;
    }
    if (ei) {
        if (name[0] != '#')
            return false;
        char *end = nullptr;
        long v = strtol(name + 1, &end, 10);
        return end && !*end && v == (long)(uintptr_t)entry;
    }
    return strcasecmp(entry, name) == 0;
}

const void *findResource(HINSTANCE inst, int type, LPCSTR name)
{
    const Module *m = moduleOf(inst);
    if (!m || !m->res || !m->res->entries || !name)
        return nullptr;
    for (int i = 0; i < m->res->count; i++) {
        const ResEntry &e = m->res->entries[i];
        if (e.type == type && nameMatches(e.name, name))
            return e.data;
    }
    return nullptr;
}

int RunWinMain(int argc, char **argv, const ResTable *resources, WINMAINPROC winMain)
{
    static int qargc;
    static char **qargv;
    std::unique_ptr<QApplication> app;
    if (!QApplication::instance()) {
        qargc = argc;
        qargv = argv;
        app = std::make_unique<QApplication>(qargc, qargv);
    }
    // The program ends on its own quit message, never because Qt saw a window go.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt took the locale from the environment; numbers are always read and written with ".".
    setlocale(LC_NUMERIC, "C");
    HINSTANCE inst = RegisterModule(resources);
    int r = winMain ? winMain(inst, nullptr, (LPSTR) "", SW_SHOWDEFAULT) : -1;
    // By handle: destroying one window may take others with it.
    std::vector<HWND> left;
    for (Wnd *w : allWnds())
        if (!w->child)
            left.push_back(w->h);
    for (HWND h : left)
        DestroyWindow(h);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return r;
}
