// The form of the design's parameters, one row per option of the exporter's table
// that a designer sets: a field for a number, a choice for a text, a box for a
// flag, four boxes for the parts. A value the table refuses is marked at its field
// with the table's own message.
#pragma once
#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "workbench/design.h"

class QLabel;

class Form : public QWidget {
public:
    explicit Form(QWidget *parent = nullptr);
    // Shows d without telling anyone; keys the form has no row for are kept.
    void setDesign(const Design &d);
    Design design() const;
    // The user changed the value of key (each keystroke, each choice).
    std::function<void(const std::string &key)> changed;
    // The user left a field: the next keystroke starts a new step to undo.
    std::function<void()> finished;
    void mark(const std::string &key, const QString &why);
    void clearMarks();
    bool marked() const { return !marks.empty(); }
    QString markOf(const std::string &key) const;
    // The editor of key (a QLineEdit, QComboBox or QCheckBox; for "only" the boxes'
    // frame), for the tests and the window's focus.
    QWidget *editor(const std::string &key) const;

private:
    struct Row {
        QWidget *edit;
        QLabel *why;
    };
    // n is greyed while a tolerance or the arcs choose the steps.
    void nOrTolerance();
    void addRow(class QFormLayout *form, const std::string &key, const QString &label, QWidget *edit);
    std::map<std::string, Row> rows;
    std::map<std::string, QString> marks;
    Design extra; // keys without a row (size, no-autoresize), kept as they came
    bool showing = false;
};
