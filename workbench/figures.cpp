/*
 * Turns the exporter's JSON into a tree of two columns, a label and a value, and finds a shown
 * value again by its path. show() rebuilds the tree from nothing: first the warnings, then one
 * branch per remaining key, which fill() grows by recursion. refused() replaces whatever stood
 * there with a single error row. value() walks the items themselves, so it knows only what was
 * last put on show, under the labels that fill() was given.
 */
#include "workbench/figures.h"

#include <QHeaderView>
#include <QStyle>
#include <nlohmann/json.hpp>

#include "workbench/design.h"
#include "workbench/texts.h"

Figures::Figures(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderLabels({tx("図形の値"), tx("値")});
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setRootIsDecorated(true);
}

// A value as the JSON writes it: the shortest form that reads back exactly.
static QString textOf(const nlohmann::ordered_json &v)
{
    // A string is taken as it is, since dump() would add quotes and escapes.
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    return QString::fromStdString(v.dump());
}

// The label of an entry of a list: its name, its number, its check and curve, or
// the pair of curves it lies between.
static std::string labelOf(const nlohmann::ordered_json &e)
{
    // The entry is const, and operator[] on a const object needs the key to exist, so contains()
    // is asked first.
    auto text = [&](const char *k) { return e.contains(k) ? textOf(e[k]).toStdString() : std::string(); };
    if (e.contains("name"))
        return text("name");
    if (e.contains("number"))
        return text("number");
    // A check "width" with curve "inner" and no side becomes "width inner".
    if (e.contains("check"))
        return text("check") + (e.contains("curve") ? " " + text("curve") : "") + (e.contains("side") ? " " + text("side") : "");
    if (e.contains("outer") && e.contains("inner"))
        return text("outer") + " – " + text("inner");
    return "·";
}

// Objects and lists of objects become branches; a list of plain values, or an empty one, stays a
// single row with its JSON text, such as [1,2].
static void fill(QTreeWidgetItem *parent, const std::string &key, const nlohmann::ordered_json &v)
{
    auto *item = new QTreeWidgetItem(parent, {QString::fromStdString(key)});
    if (v.is_object()) {
        // The name of a list's entry is already its label, so it is not repeated as a child.
        for (const auto &[k, e] : v.items())
            if (k != "name")
                fill(item, k, e);
        item->setExpanded(true);
        // A figure that says it is not good (a design check) is marked.
        if (v.contains("ok") && v["ok"].is_boolean() && !v["ok"].get<bool>()) {
            // treeWidget() is set by now because the item was built under a parent that is already
            // in the tree.
            item->setIcon(0, item->treeWidget()->style()->standardIcon(QStyle::SP_MessageBoxWarning));
            item->setForeground(0, QColor(176, 96, 0));
        }
    } else if (v.is_array() && !v.empty() && v[0].is_object()) {
        for (const auto &e : v)
            fill(item, labelOf(e), e);
        item->setExpanded(true);
    } else {
        item->setText(1, textOf(v));
        item->setToolTip(1, item->text(1));
    }
}

void Figures::show(const QByteArray &json, const QString &warnings)
{
    clear();
    for (const QString &w : warnings.split('\n', Qt::SkipEmptyParts)) {
        auto *item = new QTreeWidgetItem(this, {tx("警告"), w});
        item->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxWarning));
        item->setForeground(1, QColor(176, 96, 0));
    }
    // The last argument turns exceptions off: text that does not parse gives a value that is not
    // an object, and refused() then clears the warnings too.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(json.constData(), json.constData() + json.size(), nullptr, false);
    if (!j.is_object())
        return refused(tx("図形の値を読めません"));
    // Only the top level is filtered by these keys; fill() shows a nested key of the same name.
    const auto &keys = designKeyOrder();
    auto *root = invisibleRootItem();
    for (const auto &[k, v] : j.items())
        if (std::find(keys.begin(), keys.end(), k) == keys.end())
            fill(root, k, v);
}

void Figures::refused(const QString &why)
{
    clear();
    auto *item = new QTreeWidgetItem(this, {tx("エラー"), why});
    item->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxCritical));
    item->setForeground(1, QColor(192, 0, 0));
    item->setToolTip(1, why);
}

// The path "curves/inner/area" goes down one label at a time, and the first child with a matching
// label wins. A branch has no text in the second column, so its path gives an empty text, as a
// missing one does.
QString Figures::value(const QString &path) const
{
    const QTreeWidgetItem *at = invisibleRootItem();
    for (const QString &part : path.split('/')) {
        const QTreeWidgetItem *next = nullptr;
        for (int i = 0; i < at->childCount() && !next; i++)
            if (at->child(i)->text(0) == part)
                next = at->child(i);
        if (!next)
            return {};
        at = next;
    }
    return at->text(1);
}
