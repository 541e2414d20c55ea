// The options Qt 6 takes from the command line for itself (QGuiApplication,
// QApplication and the X11 platform), so that the program can refuse every other
// argument before the toolkit starts. Qt reads "--name" as "-name".
#include "platform/user.h"

#include <cstring>

static const char *const withValue[] = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qmljsdebugger",
    "-qwindowgeometry", "-qwindowicon", "-qwindowtitle", "-session", "-style", "-stylesheet",
    "-display", "-geometry", "-title", "-icon", "-name", "-visual",
};
static const char *const alone[] = {"-reverse", "-widgetcount", "-testability", "-nograb", "-dograb"};

int toolkitArgs(int argc, char **argv, int i)
{
    const char *a = argv[i];
    if (a[0] != '-' || !a[1])
        return 0;
    if (a[1] == '-')
        a++;
    for (const char *o : alone)
        if (!std::strcmp(a, o))
            return 1;
    for (const char *o : withValue) {
        size_t n = std::strlen(o);
        if (std::strncmp(a, o, n))
            continue;
        if (a[n] == '=')
            return 1;
        // An option whose value is missing is Qt's to answer.
        if (!a[n])
            return i + 1 < argc ? 2 : 1;
    }
    return 0;
}
