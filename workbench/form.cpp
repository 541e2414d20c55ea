/*
 * Builds one editor for each row of a static table and translates between those editors and a
 * Design, which holds a text for each key. setDesign() writes the design into the editors and
 * design() reads it back, both walking the same table. Keys the table lacks wait in extra and
 * return with design(). A user's edit goes through tell, which settles whether n can be edited and
 * then calls changed, unless setDesign() is at work. mark() and clearMarks() use the message label
 * kept beside each editor.
 */
#include "workbench/form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cstring>

#include "workbench/texts.h"

namespace {

// Fixes the widget class of a row: QLineEdit, QComboBox, QCheckBox, or a plain frame of check
// boxes. The static_casts in setDesign() and design() rely on the constructor keeping to this.
enum class Kind { text, choice, flag, parts };

// The key serves both as the key in the Design and as the editor's object name; the label is
// source text that goes through tx() when the row is built.
struct FieldRow {
    const char *key;
    const char *label;
    Kind kind;
    const char *choices; // the values of a choice, or the parts, comma-separated
};

// The rows in the order a designer works: the figure, its resolution, the offsets,
// then what the file holds.
const FieldRow fieldRows[] = {
    {"R", "R (大きい腕の長さ)", Kind::text, nullptr},
    {"e", "e (小さい腕の長さ)", Kind::text, nullptr},
    {"z", "z (速度比)", Kind::text, nullptr},
    {"mode", "包絡線", Kind::choice, "in,out,all"},
    {"t0", "t0 (回転角, 度)", Kind::text, nullptr},
    {"n", "n (分割数)", Kind::text, nullptr},
    {"tolerance", "許容差 (n の代わり)", Kind::text, nullptr},
    {"clearance", "クリアランス", Kind::text, nullptr},
    {"base-offset", "基準曲線のオフセット", Kind::text, nullptr},
    {"arcs", "円弧で書く", Kind::flag, nullptr},
    {"thickness", "厚さ (STEP, STL)", Kind::text, nullptr},
    {"units", "単位", Kind::choice, "mm,in"},
    {"layers", "部品ごとのレイヤー", Kind::flag, nullptr},
    {"only", "書く部品 (なし: すべて)", Kind::parts, "base,inner,outer,guides"},
};

// Null tells setDesign() that the key has no row and belongs in extra.
const FieldRow *rowOf(const std::string &key)
{
    for (const FieldRow &r : fieldRows)
        if (key == r.key)
            return &r;
    return nullptr;
}

} // namespace

Form::Form(QWidget *parent) : QWidget(parent)
{
    auto *form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (const FieldRow &r : fieldRows) {
        QWidget *edit = nullptr;
        // The boxes of a parts row share this one slot, so that a click on any of them reports the
        // row's key.
        auto tell = [this, key = std::string(r.key)] {
            nOrTolerance();
            if (!showing && changed)
                changed(key);
        };
        switch (r.kind) {
        case Kind::text: {
            auto *e = new QLineEdit;
            if (!std::strcmp(r.key, "n"))
                e->setPlaceholderText("30");
            // textEdited comes from typing only, not from setText(); activated and clicked below
            // likewise leave out changes made by the program.
            QObject::connect(e, &QLineEdit::textEdited, this, tell);
            QObject::connect(e, &QLineEdit::editingFinished, this, [this] {
                if (finished)
                    finished();
            });
            edit = e;
            break;
        }
        case Kind::choice: {
            auto *c = new QComboBox;
            c->addItems(QString(r.choices).split(','));
            QObject::connect(c, &QComboBox::activated, this, tell);
            edit = c;
            break;
        }
        case Kind::flag: {
            auto *b = new QCheckBox;
            QObject::connect(b, &QCheckBox::clicked, this, tell);
            edit = b;
            break;
        }
        case Kind::parts: {
            edit = new QWidget;
            auto *h = new QHBoxLayout(edit);
            h->setContentsMargins(0, 0, 0, 0);
            for (const QString &p : QString(r.choices).split(',')) {
                auto *b = new QCheckBox(p);
                // The object name carries the part's value; setDesign() and design() read it from
                // there.
                b->setObjectName(p);
                QObject::connect(b, &QCheckBox::clicked, this, tell);
                h->addWidget(b);
            }
            break;
        }
        }
        edit->setObjectName(r.key);
        addRow(form, r.key, tx(r.label), edit);
    }
}

// Editor and message share one cell, so that the message appears right under its field. Once the
// constructor ends, each key of the table has its entry in rows, which rows.at() in design()
// needs.
void Form::addRow(QFormLayout *form, const std::string &key, const QString &label, QWidget *edit)
{
    auto *cell = new QWidget;
    auto *v = new QVBoxLayout(cell);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    v->addWidget(edit);
    auto *why = new QLabel;
    why->setWordWrap(true);
    why->setStyleSheet("color: #c00000");
    why->hide();
    v->addWidget(why);
    form->addRow(label, cell);
    rows[key] = {edit, why};
}

QWidget *Form::editor(const std::string &key) const
{
    auto r = rows.find(key);
    return r == rows.end() ? nullptr : r->second.edit;
}

void Form::setDesign(const Design &d)
{
    showing = true;
    // Emptied first, so that no key of the design shown before stays behind.
    extra.clear();
    for (const auto &[k, v] : d)
        if (!rowOf(k))
            extra[k] = v;
    for (const FieldRow &r : fieldRows) {
        auto at = d.find(r.key);
        QString v = at == d.end() ? QString() : QString::fromStdString(at->second);
        QWidget *w = rows[r.key].edit;
        switch (r.kind) {
        case Kind::text:
            // setText() would move the cursor to the end, so a field that already holds the value
            // is left alone while the user types in its middle.
            if (static_cast<QLineEdit *>(w)->text() != v)
                static_cast<QLineEdit *>(w)->setText(v);
            break;
        case Kind::choice: {
            auto *c = static_cast<QComboBox *>(w);
            // findText() gives -1 for a value not in the list, which becomes the first choice: a
            // design without "mode" shows "in", and design() then returns "in".
            c->setCurrentIndex(std::max(0, c->findText(v)));
            break;
        }
        case Kind::flag:
            static_cast<QCheckBox *>(w)->setChecked(v == "true");
            break;
        case Kind::parts:
            // An absent value splits into one empty name, which matches no box, so all are
            // cleared.
            for (QCheckBox *b : w->findChildren<QCheckBox *>())
                b->setChecked(v.split(',').contains(b->objectName()));
            break;
        }
    }
    showing = false;
    nOrTolerance();
}

// Judges the design as the editors now show it, so it has to run after they are filled;
// setDesign() therefore calls it at its end.
void Form::nOrTolerance() { rows["n"].edit->setEnabled(nChosen(design())); }

// Empty values are left out, so an option that is not set has no key at all: a cleared flag
// vanishes instead of becoming "false".
Design Form::design() const
{
    Design d = extra;
    for (const FieldRow &r : fieldRows) {
        QWidget *w = rows.at(r.key).edit;
        std::string v;
        switch (r.kind) {
        case Kind::text:
            v = static_cast<QLineEdit *>(w)->text().trimmed().toStdString();
            break;
        case Kind::choice:
            v = static_cast<QComboBox *>(w)->currentText().toStdString();
            break;
        case Kind::flag:
            v = static_cast<QCheckBox *>(w)->isChecked() ? "true" : "";
            break;
        case Kind::parts:
            // The ticked names are joined in the order of the boxes: base and outer give
            // "base,outer".
            for (QCheckBox *b : w->findChildren<QCheckBox *>())
                if (b->isChecked())
                    v += (v.empty() ? "" : ",") + b->objectName().toStdString();
            break;
        }
        if (!v.empty())
            d[r.key] = v;
    }
    return d;
}

void Form::mark(const std::string &key, const QString &why)
{
    // Kept even for a key without a row, so that marked() and markOf() still report the complaint
    // when no field can show it.
    marks[key] = why;
    auto r = rows.find(key);
    if (r == rows.end())
        return;
    r->second.why->setText(why);
    r->second.why->show();
    // Only a line edit is tinted; the other editors show the mark by the message and the tool tip.
    r->second.edit->setStyleSheet(r->second.edit->inherits("QLineEdit") ? "background: #ffe0e0" : "");
    r->second.edit->setToolTip(why);
}

void Form::clearMarks()
{
    for (auto &[k, r] : rows) {
        r.why->hide();
        r.edit->setStyleSheet("");
        r.edit->setToolTip("");
    }
    marks.clear();
}

QString Form::markOf(const std::string &key) const
{
    auto m = marks.find(key);
    return m == marks.end() ? QString() : m->second;
}
