// The program's module: the menu and the icon, both named "ZIRK", and the dialog
// templates "ZIRKD" (settings) and "ZIRKV" (version).
#pragma once
#include "platform/resources.h"

extern const MenuRes zirkMenu;
extern const IconRes zirkIcon;
extern const DlgRes zirkSettings;
extern const DlgRes zirkAbout;
extern const ResTable zirkRes;
