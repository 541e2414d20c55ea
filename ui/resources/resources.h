// The program's module: the menu and the icon, both named "ZIRK".
#pragma once
#include "platform/resources.h"

extern const MenuRes zirkMenu;
extern const IconRes zirkIcon;
extern const ResTable zirkRes;
