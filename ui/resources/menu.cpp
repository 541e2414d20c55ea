// The menu bar "ZIRK": File, Edit and Other. Auto-resize starts unchecked (the main
// window turns it on while it is created); Help is grey and nothing enables it.
#include "ui/resources/resources.h"

#include "platform/user.h"

static const MenuItemRes zirkMenuItems[] = {
    {MF_POPUP, 0, "ファイル(&F)"},
    {0, 40001, "名前を付けて保存(&A)"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, 40002, "終了(&X)"},
    {MF_POPUP, 0, "編集(&E)"},
    {0, 40003, "コピー(&C)"},
    {MF_SEPARATOR, 0, nullptr},
    {0, 40004, "リセット(&R)"},
    {0, 40005, "オートリサイズ(&A)"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, 40006, "設定(&P)"},
    {MF_POPUP | MF_END, 0, "その他(&H)"},
    {MF_GRAYED, 40007, "ヘルプ(&H)"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, 40008, "バージョン情報(&A)"},
};

const MenuRes zirkMenu = {zirkMenuItems, (int)(sizeof zirkMenuItems / sizeof zirkMenuItems[0])};
