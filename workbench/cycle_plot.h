// The small plot of the chambers over one cycle: each chamber's area (or volume,
// with a thickness) against the angle, as the exporter's chamber table gives it,
// the current angle marked and each chamber's value there.
#pragma once
#include <QByteArray>
#include <QStringList>
#include <QWidget>
#include <vector>

struct ChamberTable {
    QStringList names;                      // "outer 1", "inner 2", ...: the part and the chamber's number
    std::vector<double> angles;             // the rows' angles, over one cycle
    std::vector<std::vector<double>> values; // values[chamber][row]
};

// The table of `zirkora-export --chambers -o -`: the header "angle,NAME,...", then a row per angle.
ChamberTable chambersOfCsv(const QByteArray &csv);

class CyclePlot : public QWidget {
public:
    explicit CyclePlot(QWidget *parent = nullptr);
    void setTable(ChamberTable t);
    const ChamberTable &table() const { return tab; }
    void setAngle(double t0);
    // The row shown as the current one: the angle nearest t0 in the cycle.
    int currentRow() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    ChamberTable tab;
    double angle = 0;
};
