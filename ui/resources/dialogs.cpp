// The two dialog templates: "ZIRKD", the settings, and "ZIRKV", the version box.
// Positions and sizes in dialog units; the controls in tab order.
#include "ui/resources/resources.h"

#include "platform/user.h"

static const DlgItemRes settingsItems[] = {
    // class, text, identifier, style, extended style, x, y, width, height
    {"BUTTON", "OK", 2, 0x50010000, 0, 9, 180, 40, 14},
    {"STATIC", "R :", 65535, 0x50000000, 0, 10, 12, 10, 10},
    {"STATIC", "z :", 65535, 0x50000000, 0, 10, 27, 10, 10},
    {"STATIC", "e :", 65535, 0x50000000, 0, 10, 42, 10, 10},
    {"EDIT", "", 40023, 0x50810080, 0, 20, 10, 50, 14},
    {"EDIT", "", 40024, 0x50810080, 0, 20, 25, 50, 14},
    {"EDIT", "", 40025, 0x50810080, 0, 20, 40, 50, 14},
    {"BUTTON", "Envelope", 65535, 0x50000007, 0, 5, 60, 85, 25},
    {"BUTTON", "in", 40018, 0x50020009, 0, 10, 70, 25, 10},
    {"BUTTON", "out", 40019, 0x50000009, 0, 35, 70, 25, 10},
    {"BUTTON", "all", 40020, 0x50000009, 0, 60, 70, 25, 10},
    {"STATIC", "n :", 65535, 0x50000000, 0, 10, 91, 10, 10},
    {"SCROLLBAR", "", 40010, 0x50010000, 0, 20, 90, 50, 10},
    {"STATIC", "", 40013, 0x50000000, 0, 72, 91, 30, 10},
    {"STATIC", "t2:", 65535, 0x50000000, 0, 10, 106, 10, 10},
    {"SCROLLBAR", "", 40014, 0x50010000, 0, 20, 105, 50, 10},
    {"STATIC", "", 40015, 0x50000000, 0, 72, 106, 20, 10},
    {"BUTTON", "<<", 40016, 0x50010000, 0, 14, 120, 35, 14},
    {"BUTTON", ">>", 40017, 0x50010000, 0, 51, 120, 35, 14},
    {"BUTTON", "ｱﾆﾒｰｼｮﾝ", 40012, 0x50010003, 0, 10, 140, 40, 10},
    {"BUTTON", "ｵｰﾄﾘｻｲｽﾞ", 40022, 0x50010003, 0, 10, 155, 42, 10},
    {"BUTTON", "t0=0", 40026, 0x50010000, 0, 56, 138, 30, 14},
    {"BUTTON", "ｺﾋﾟｰ", 40027, 0x50010000, 0, 56, 153, 30, 14},
    {"BUTTON", "ｵｰﾙﾘｾｯﾄ", 40021, 0x50010000, 0, 51, 180, 40, 14},
    // Enter in a field gives this button's command: it commits the field and
    // keeps the dialog open. Zero size: it can be neither seen nor clicked.
    {"BUTTON", "", 1, 0x50010001, 0, 0, 180, 0, 0},
};

const DlgRes zirkSettings = {0x80C800C0, 0, 20, 20, 100, 200, "設定", 9, "MS UI Gothic", settingsItems,
                             (int)(sizeof settingsItems / sizeof settingsItems[0])};

static const DlgItemRes aboutItems[] = {
    {"STATIC", "Zirkora version 1.0\nトロコイド曲線と包絡線の作図", -1, 0x50020000, 0, 42, 15, 95, 50},
    {"BUTTON", "OK", 1, 0x50010001, 0, 50, 45, 40, 14},
    // An icon static names its icon and takes the icon's size.
    {"STATIC", "ZIRK", 0, 0x50000003, 0, 10, 10, 0, 0},
};

const DlgRes zirkAbout = {0x80C800C0, 0, 20, 20, 150, 60, "バージョン情報", 9, "MS UI Gothic", aboutItems,
                          (int)(sizeof aboutItems / sizeof aboutItems[0])};
