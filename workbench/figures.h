// The figures panel: what `zirkora-export --info` prints for the design (the ratio
// K, the deviation, each curve's area, length, box and vertices, the gaps, and
// whatever further figures it gives), its warnings marked above them, or the
// reason the design is refused.
#pragma once
#include <QTreeWidget>

class Figures : public QTreeWidget {
public:
    explicit Figures(QWidget *parent = nullptr);
    // The --info JSON and the warnings the exporter gave with it.
    void show(const QByteArray &json, const QString &warnings);
    void refused(const QString &why);
    // The text shown for a figure by its path: "K", "curves/inner/area", "gaps/inner/gap";
    // empty when there is none.
    QString value(const QString &path) const;
};
