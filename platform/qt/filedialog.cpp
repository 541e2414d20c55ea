// The save dialog on the toolkit's own file dialog (not the desktop's, so that it
// behaves the same everywhere and its nested loop keeps the owner painting and
// ticking). File names are UTF-8.
#include "platform/qt/dialog.h"
#include "platform/qt/qwin.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QStringList>

#include <cstring>
#include <memory>
#include <vector>

namespace {

namespace {
struct FilterEntry {
    QString shown;
    QString patterns;
};
} // namespace

// "Text\0pattern\0...\0\0" → pairs; an odd last text without a pattern is dropped.
std::vector<FilterEntry> parseFilter(const char *f)
{
    std::vector<FilterEntry> out;
    if (!f)
        return out;
    while (*f) {
        const char *text = f;
        f += std::strlen(f) + 1;
        if (!*f)
            break;
        const char *pat = f;
        f += std::strlen(f) + 1;
        out.push_back({QString::fromUtf8(text), QString::fromUtf8(pat)});
    }
    return out;
}

// The toolkit reads the patterns from the trailing parentheses and, with the
// details hidden, shows the text before them: the shown text stays as given.
// "*.*" means every file, also one without a dot in its name.
QString qtFilter(const FilterEntry &e)
{
    QString pats = e.patterns;
    pats.replace(QLatin1Char(';'), QLatin1Char(' '));
    QStringList list = pats.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &p : list)
        if (p == QLatin1String("*.*"))
            p = QStringLiteral("*");
    return e.shown + QStringLiteral(" (") + list.join(QLatin1Char(' ')) + QLatin1Char(')');
}

DWORD g_dialogError = 0;

BOOL failed(DWORD error)
{
    g_dialogError = error;
    return FALSE;
}

namespace {
// The filters of a request as the dialog shows them, and the one first chosen.
struct Filters {
    std::vector<FilterEntry> entries;
    QStringList names;
    int index = 1;
};
} // namespace

// The toolkit's dialog set up from the request; on the heap, as an owner
// destroyed while it shows takes it along.
QFileDialog *makeSaveDialog(const OPENFILENAMEA *ofn, HWND owner, Filters *f)
{
    auto *fd = new QFileDialog(owner ? frameOf(owner) : nullptr);
    fd->setOption(QFileDialog::DontUseNativeDialog, true);
    fd->setOption(QFileDialog::HideNameFilterDetails, true);
    fd->setAcceptMode(QFileDialog::AcceptSave);
    fd->setFileMode(QFileDialog::AnyFile);
    fd->setOption(QFileDialog::DontConfirmOverwrite, !(ofn->Flags & OFN_OVERWRITEPROMPT));
    fd->setWindowModality(Qt::ApplicationModal);
    if (ofn->lpstrTitle)
        fd->setWindowTitle(QString::fromUtf8(ofn->lpstrTitle));

    f->entries = parseFilter(ofn->lpstrFilter);
    for (const FilterEntry &e : f->entries)
        f->names << qtFilter(e);
    if (!f->names.isEmpty()) {
        fd->setNameFilters(f->names);
        if (ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= (DWORD)f->names.size())
            f->index = (int)ofn->nFilterIndex;
        fd->selectNameFilter(f->names[f->index - 1]);
    }
    if (ofn->lpstrDefExt && *ofn->lpstrDefExt)
        fd->setDefaultSuffix(QString::fromUtf8(ofn->lpstrDefExt));
    if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir)
        fd->setDirectory(QString::fromUtf8(ofn->lpstrInitialDir));
    // The buffer may hold no terminating zero within its size.
    size_t len = strnlen(ofn->lpstrFile, ofn->nMaxFile);
    if (len < ofn->nMaxFile && len > 0)
        fd->selectFile(QString::fromUtf8(ofn->lpstrFile, (qsizetype)len));
    return fd;
}

// The chosen name, its parts and filter into the request.
BOOL writeAnswer(OPENFILENAMEA *ofn, QFileDialog &fd, const Filters &f)
{
    QStringList chosen = fd.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return FALSE;
    QByteArray path = QDir::toNativeSeparators(chosen.first()).toUtf8();
    if ((size_t)path.size() + 1 > ofn->nMaxFile || path.size() > 0xFFFF)
        return failed(FNERR_BUFFERTOOSMALL);
    int nameAt = path.lastIndexOf('/') + 1;
    int dot = path.lastIndexOf('.');
    int extAt = dot >= nameAt ? dot + 1 : (int)path.size();

    std::memcpy(ofn->lpstrFile, path.constData(), (size_t)path.size() + 1);
    ofn->nFileOffset = (WORD)nameAt;
    ofn->nFileExtension = (WORD)extAt;
    if (!f.names.isEmpty()) {
        // With the details hidden the dialog names the filter by its shown text.
        QString selected = fd.selectedNameFilter();
        int sel = -1;
        for (int i = 0; i < (int)f.entries.size() && sel < 0; ++i)
            if (selected == f.names[i] || selected == f.entries[i].shown.simplified())
                sel = i;
        ofn->nFilterIndex = (DWORD)(sel >= 0 ? sel + 1 : f.index);
    }
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        QByteArray title = path.mid(nameAt);
        if ((size_t)title.size() + 1 <= ofn->nMaxFileTitle)
            std::memcpy(ofn->lpstrFileTitle, title.constData(), (size_t)title.size() + 1);
    }
    return TRUE;
}

} // namespace

DWORD CommDlgExtendedError() { return g_dialogError; }

BOOL GetSaveFileNameA(OPENFILENAMEA *ofn)
{
    g_dialogError = 0;
    if (!ofn || (ofn->lStructSize != 76 && ofn->lStructSize != sizeof(OPENFILENAMEA)))
        return FALSE;
    if (!ofn->lpstrFile || ofn->nMaxFile == 0)
        return FALSE;
    HWND owner = ofn->hwndOwner;
    if (owner && !IsWindow(owner))
        return FALSE;
    while (owner && (GetWindowLongA(owner, GWL_STYLE) & WS_CHILD))
        owner = GetParent(owner);

    Filters filters;
    QPointer<QFileDialog> dlg = makeSaveDialog(ofn, owner, &filters);
    int accepted = QDialog::Rejected;
    runModal(owner, owner, nullptr, [&] { accepted = dlg->exec(); });
    // selectedFiles() still names a file after a cancel.
    if (!dlg || accepted != QDialog::Accepted) {
        delete dlg.data();
        return FALSE;
    }
    std::unique_ptr<QFileDialog> done(dlg.data());
    return writeAnswer(ofn, *done, filters);
}
