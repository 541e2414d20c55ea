// The two dialogs as laid out on screen: every control in template order with its
// class, identifier, text and rectangle. The pixels are worked out here from the
// dialog font's base units: the average width of the Latin letters and the line
// height, x by a quarter of the one and y by an eighth of the other.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>
#include <cstring>
#include <string>
#include <vector>

#include "platform/qt/qwin.h"
#include "tests/app/dialogs.h"
#include "tests/app/harness.h"

namespace {

namespace {
struct Expect { const char *cls; int id; const char *text; int x, y, w, h; };
} // namespace

const Expect kSettings[] = {
    {"BUTTON", 2, "OK", 9, 180, 40, 14},
    {"STATIC", 65535, "R :", 10, 12, 10, 10},
    {"STATIC", 65535, "z :", 10, 27, 10, 10},
    {"STATIC", 65535, "e :", 10, 42, 10, 10},
    {"EDIT", 40023, "120", 20, 10, 50, 14},
    {"EDIT", 40024, "3", 20, 25, 50, 14},
    {"EDIT", 40025, "20", 20, 40, 50, 14},
    {"BUTTON", 65535, "Envelope", 5, 60, 85, 25},
    {"BUTTON", 40018, "in", 10, 70, 25, 10},
    {"BUTTON", 40019, "out", 35, 70, 25, 10},
    {"BUTTON", 40020, "all", 60, 70, 25, 10},
    {"STATIC", 65535, "n :", 10, 91, 10, 10},
    {"SCROLLBAR", 40010, "", 20, 90, 50, 10},
    {"STATIC", 40013, "30", 72, 91, 30, 10},
    {"STATIC", 65535, "t2:", 10, 106, 10, 10},
    {"SCROLLBAR", 40014, "", 20, 105, 50, 10},
    {"STATIC", 40015, "10", 72, 106, 20, 10},
    {"BUTTON", 40016, "<<戻る", 14, 120, 35, 14},
    {"BUTTON", 40017, "進む>>", 51, 120, 35, 14},
    {"BUTTON", 40012, "ｱﾆﾒｰｼｮﾝ", 10, 140, 40, 10},
    {"BUTTON", 40022, "ｵｰﾄﾘｻｲｽﾞ", 10, 155, 42, 10},
    {"BUTTON", 40026, "t0=0", 56, 138, 30, 14},
    {"BUTTON", 40027, "ｺﾋﾟｰ", 56, 153, 30, 14},
    {"BUTTON", 40021, "ｵｰﾙﾘｾｯﾄ", 51, 180, 40, 14},
    {"BUTTON", 1, "", 0, 180, 0, 0},
};

// The icon's rectangle is its own 32 x 32 pixels (marked by a size of -1 here).
const Expect kAbout[] = {
    {"STATIC", 65535, "Zirkora version 1.0\nトロコイド曲線と包絡線の作図", 42, 15, 95, 50},
    {"BUTTON", 1, "OK", 50, 45, 40, 14},
    {"STATIC", 0, "", 10, 10, -1, -1},
};

namespace {
struct Shown { std::string cls; int id; std::string text; QRect rect; };
} // namespace
struct Dialog { std::string title; QRect client; QPoint frame, ownerOrigin; int bx = 0, by = 0, pixelSize = 0;
                bool japanese = false; std::vector<Shown> items; };

Dialog look(HWND hwnd, HWND dlg)
{
    Dialog d;
    d.title = text(dlg);
    QWidget *client = widgetOf(dlg);
    d.client = QRect(client->mapToGlobal(QPoint(0, 0)), client->size());
    RECT rc;
    GetWindowRect(dlg, &rc);
    d.frame = QPoint(rc.left, rc.top);
    d.ownerOrigin = widgetOf(hwnd)->mapToGlobal(QPoint(0, 0));
    QFont f = fontOf((HFONT)SendMessageA(dlg, WM_GETFONT, 0, 0));
    QFontMetrics fm(f);
    d.bx = (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
    d.by = fm.height();
    d.pixelSize = f.pixelSize();
    d.japanese = fm.inFont(QChar(0x8a2d)); // 設
    for (QObject *o : client->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        HWND h = w ? hwndOfWidget(w) : nullptr;
        if (!h || h == dlg)
            continue;
        d.items.push_back({classNameOf(h), GetDlgCtrlID(h) & 0xFFFF, text(h),
                           QRect(w->mapTo(client, QPoint(0, 0)), w->size())});
    }
    return d;
}

void expectLayout(const Dialog &d, const Expect *want, size_t count, int cx, int cy,
                  const char *title)
{
    auto px = [&](int x) { return (x * d.bx + 2) / 4; };   // to the nearest pixel
    auto py = [&](int y) { return (y * d.by + 4) / 8; };
    EXPECT_EQ(d.title, title);
    EXPECT_EQ(d.pixelSize, 12);   // 9 points at 96 dots per inch
    EXPECT_TRUE(d.japanese);
    EXPECT_EQ(d.client.size(), QSize(px(cx), py(cy)));
    // The window, frame and all, is placed from the owner's client area.
    EXPECT_EQ(d.frame - d.ownerOrigin, QPoint(px(20), py(20)));
    ASSERT_EQ(d.items.size(), count);
    for (size_t i = 0; i < count; i++) {
        const Expect &e = want[i];
        const Shown &s = d.items[i];
        SCOPED_TRACE(testing::Message() << "control " << i + 1 << " " << e.id);
        EXPECT_EQ(s.cls, e.cls);
        EXPECT_EQ(s.id, e.id);
        EXPECT_EQ(s.text, e.text);
        QSize size = e.w < 0 ? QSize(32, 32) : QSize(px(e.w), py(e.h));
        EXPECT_EQ(s.rect, QRect(QPoint(px(e.x), py(e.y)), size));
    }
}

} // namespace

TEST(DialogLayout, SettingsControlsAtTheirDialogUnits)
{
    runZirkora([](HWND hwnd) {
        withDialog([hwnd] { command(hwnd, 40006); }, [&](HWND dlg) {
            expectLayout(look(hwnd, dlg), kSettings, std::size(kSettings), 100, 200, "設定");
        });
    });
}

TEST(DialogLayout, AboutControlsAtTheirDialogUnits)
{
    runZirkora([](HWND hwnd) {
        withDialog([hwnd] { command(hwnd, 40008); }, [&](HWND dlg) {
            expectLayout(look(hwnd, dlg), kAbout, std::size(kAbout), 150, 60, "バージョン情報");
            EXPECT_NE(SendMessageA(item(dlg, 0), STM_GETICON, 0, 0), 0);
            EXPECT_EQ(SendMessageA(item(dlg, 0), STM_GETICON, 0, 0),
                      (LRESULT)LoadIconA((HINSTANCE)GetWindowLongA(hwnd, GWL_HINSTANCE), "ZIRK"));
        });
    });
}
