// The table of the program's named resources, handed to the platform at start.
#include "ui/resources/resources.h"

static const ResEntry zirkEntries[] = {
    {RT_MENU_RES, "ZIRK", &zirkMenu},
    {RT_ICON_RES, "ZIRK", &zirkIcon},
};

const ResTable zirkRes = {zirkEntries, (int)(sizeof zirkEntries / sizeof zirkEntries[0])};
