// Fonts, icons and cursors. A font is a QFont behind a raster handle, so DeleteObject
// frees it; faces that are not installed fall back to a font with Japanese glyphs.
#include "platform/qt/layer.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>

#include <map>
#include <unordered_map>

// Builds fonts behind raster handles and keeps loaded pictures in a table looked up by handle.
// CreateFontA takes family and size from uiFont and registers the result with freeFont as its
// deleter; fontOf copies the font back out for drawing. Icon resources pass through iconImage into
// g_icons, and iconPixmap makes a pixmap from the stored image when asked.
static QString japaneseFamily(const QString &wanted)
{
    QStringList fams = QFontDatabase::families();
    if (!wanted.isEmpty()) {
        // A requested face counts only if it also covers Japanese; otherwise the search goes on as
        // if it were not installed.
        for (const QString &f : fams)
            if (f.compare(wanted, Qt::CaseInsensitive) == 0 &&
                QFontDatabase::writingSystems(f).contains(QFontDatabase::Japanese))
                return f;
    }
    static const char *preferred[] = {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP", "VL PGothic",
                                      "TakaoPGothic", "Droid Sans Fallback"};
    // The outer loop runs over the names, so their order in the list is the priority, whatever
    // order the database uses.
    for (const char *p : preferred)
        for (const QString &f : fams)
            if (f.compare(QLatin1String(p), Qt::CaseInsensitive) == 0)
                return f;
    for (const QString &f : fams)
        if (QFontDatabase::writingSystems(f).contains(QFontDatabase::Japanese))
            return f;
    return QString();
}

QFont uiFont(const char *face, int size)
{
    QFont f;
    QString fam = japaneseFamily(QString::fromUtf8(face ? face : ""));
    if (!fam.isEmpty())
        f.setFamily(fam);
    // A negative size means points here, so -9 gives 9 points; zero keeps Qt's default size.
    if (size < 0) {
        f.setPointSize(-size);
    } else if (size > 0) {
        // Cell height: the largest pixel size whose ascent plus descent fits.
        int px = size;
        f.setPixelSize(px);
        while (px > 1 && QFontMetrics(f).height() > size)
            f.setPixelSize(--px);
    }
    return f;
}

static void freeFont(void *p) { delete static_cast<QFont *>(p); }

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR face)
{
    // A negative height must not reach uiFont, which would read it as points: -12 goes in as 0 and
    // is then set to 12 pixels.
    QFont *f = new QFont(uiFont(face, height > 0 ? height : 0));
    if (height < 0)
        f->setPixelSize(-height);       // character height without the internal leading
    if (height == 0)
        f->setPixelSize(12);
    // Weight 0 keeps the default; 1 to 499 gives normal, 500 to 699 medium, and FW_BOLD (700) or
    // more bold.
    if (weight > 0)
        f->setWeight(weight >= FW_BOLD ? QFont::Bold : weight >= 500 ? QFont::Medium : QFont::Normal);
    f->setItalic(italic != 0);
    f->setUnderline(underline != 0);
    f->setStrikeOut(strikeOut != 0);
    HGDIOBJ h = rasterRegisterForeign(f, OBJ_FONT, freeFont);
    // Without a handle nothing else owns the font, so it is deleted here.
    if (!h) {
        delete f;
        return nullptr;
    }
    return (HFONT)h;
}

QFont fontOf(HFONT font)
{
    // The caller gets a copy, which stays usable after the handle is deleted.
    if (font)
        if (auto *f = static_cast<QFont *>(rasterForeign((HGDIOBJ)font, OBJ_FONT)))
            return *f;
    return QApplication::font();
}

// Icons are kept as images (pixmaps need the application) for the whole run.
namespace {
struct IconRec { QImage img; bool cursor = false; };
} // namespace
static std::unordered_map<uintptr_t, IconRec> g_icons;
// Keyed by the address of the resource data, so two names that lead to the same data share one
// handle.
static std::map<const void *, HICON> g_iconByRes;
static uintptr_t g_nextIcon = 0x50000;

static HICON newIcon(const QImage &img, bool cursor)
{
    HICON h = (HICON)g_nextIcon;
    g_nextIcon += 0x10;
    g_icons[(uintptr_t)h] = IconRec{img, cursor};
    return h;
}

static QImage iconImage(const IconRes *r)
{
    if (!r || r->width <= 0 || r->height <= 0 || !r->pixels)
        return QImage();
    QImage img(r->width, r->height, QImage::Format_ARGB32);
    for (int y = 0; y < r->height; y++)
        for (int x = 0; x < r->width; x++) {
            // Pixels are one byte each, row by row: in a 32 wide icon, x 3, y 2 is index 67. The
            // low four bits pick the palette entry, and a nonzero mask byte makes the pixel
            // transparent.
            int i = y * r->width + x;
            uint32_t c = r->palette ? r->palette[r->pixels[i] & 15] : 0;
            bool clear = r->mask && r->mask[i];
            img.setPixel(x, y, clear ? 0 : (0xFF000000u | (c & 0xFFFFFF)));
        }
    return img;
}

HICON LoadIconA(HINSTANCE inst, LPCSTR name)
{
    if (!inst) {
        if (name == IDI_APPLICATION) {
            static HICON app = nullptr;
            if (!app) {
                QImage img(32, 32, QImage::Format_ARGB32);
                img.fill(0xFFC0C0C0);
                app = newIcon(img, false);
            }
            return app;
        }
        return nullptr;
    }
    const void *res = findResource(inst, RT_ICON_RES, name);
    if (!res)
        return nullptr;
    auto it = g_iconByRes.find(res);
    if (it != g_iconByRes.end())
        return it->second;           // an icon resource is loaded once and shared
    QImage img = iconImage(static_cast<const IconRes *>(res));
    // A failure is not remembered, so a later call tries the conversion again.
    if (img.isNull())
        return nullptr;
    HICON h = newIcon(img, false);
    g_iconByRes[res] = h;
    return h;
}

HCURSOR LoadCursorA(HINSTANCE inst, LPCSTR name)
{
    if (inst || name != IDC_ARROW)
        return nullptr;
    static HCURSOR arrow = nullptr;
    // The arrow has no picture, only a non-null handle; iconPixmap returns an empty pixmap for it.
    if (!arrow)
        arrow = newIcon(QImage(), true);
    return arrow;
}

QPixmap iconPixmap(HICON icon)
{
    auto it = g_icons.find((uintptr_t)icon);
    if (it == g_icons.end() || it->second.img.isNull())
        return QPixmap();
    return QPixmap::fromImage(it->second.img);
}
