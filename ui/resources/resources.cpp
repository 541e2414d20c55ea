// The table of the program's named resources, handed to the platform at start.
#include "ui/resources/resources.h"

static const ResEntry zirkEntries[] = {
    {RT_MENU_RES, "ZIRK", &zirkMenu},
    {RT_ICON_RES, "ZIRK", &zirkIcon},
    {RT_DIALOG_RES, "ZIRKD", &zirkSettings},
    {RT_DIALOG_RES, "ZIRKV", &zirkAbout},
};

const ResTable zirkRes = {zirkEntries, (int)(sizeof zirkEntries / sizeof zirkEntries[0])};
