/*
 * Turns the exporter's chamber CSV into columns of numbers and draws them as curves over one
 * cycle, with a legend and a marker. The text is parsed once into a ChamberTable; setTable and
 * setAngle store state and ask for a repaint. Painting reads both, and currentRow picks the one
 * row that the marker and the legend's values share.
 */
#include "workbench/cycle_plot.h"

#include <QPainter>
#include <QPainterPath>
#include <charconv>
#include <cmath>
#include <string_view>

#include "workbench/csv_rows.h"
#include "workbench/preview.h"

ChamberTable chambersOfCsv(const QByteArray &csv)
{
    ChamberTable t;
    std::string_view text(csv.constData(), csv.size());
    bool header = true;
    while (!text.empty()) {
        std::string_view row = nextRow(&text);
        if (row.empty())
            continue;
        std::vector<std::string_view> c = cells(row);
        if (header) {
            for (size_t i = 1; i < c.size(); i++)
                t.names << QString::fromUtf8(c[i].data(), (int)c[i].size());
            t.values.resize(t.names.size());
            header = false;
            continue;
        }
        // One row of another width voids the whole table, so that each chamber has a value at each
        // angle: the header angle,A,B demands three cells.
        if (c.size() != t.values.size() + 1)
            return {};
        t.angles.push_back(number(c[0]));
        for (size_t i = 1; i < c.size(); i++)
            t.values[i - 1].push_back(number(c[i]));
    }
    return t;
}

CyclePlot::CyclePlot(QWidget *parent) : QWidget(parent) { setMinimumHeight(150); }

void CyclePlot::setTable(ChamberTable t)
{
    tab = std::move(t);
    setVisible(!tab.angles.empty());
    update();
}

void CyclePlot::setAngle(double t0)
{
    angle = t0;
    update();
}

int CyclePlot::currentRow() const
{
    if (tab.angles.size() < 2)
        return tab.angles.empty() ? -1 : 0;
    // The last row stands one step before the repeat, so a step is added: evenly spaced rows at 0,
    // 10 ... 350 give a cycle of 360.
    double cycle = tab.angles.back() - tab.angles.front() + (tab.angles[1] - tab.angles[0]);
    double a = std::fmod(angle - tab.angles.front(), cycle);
    // fmod keeps the sign of its input: -10 becomes 350.
    a += a < 0 ? cycle : 0;
    // The distance round the cycle: the end of one cycle is the start of the next.
    auto off = [&](size_t i) {
        // At 358 the row at 0 is 2 away, not 358, and beats the row at 350.
        double d = std::fabs(tab.angles[i] - tab.angles.front() - a);
        return std::min(d, cycle - d);
    };
    int best = 0;
    for (size_t i = 0; i < tab.angles.size(); i++)
        if (off(i) < off(best))
            best = (int)i;
    return best;
}

void CyclePlot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (tab.angles.empty())
        return;
    double hi = 0;
    for (const auto &v : tab.values)
        for (double x : v)
            hi = std::isfinite(x) ? std::max(hi, x) : hi;
    // The legend puts two names on a line of 16 pixels: five chambers take three lines, 48 pixels,
    // off the plot.
    QRectF box(8, 8, width() - 16, height() - 16 - 16.0 * ((tab.names.size() + 1) / 2));
    double a0 = tab.angles.front(), a1 = tab.angles.back();
    auto at = [&](double a, double v) {
        return QPointF(box.left() + (a - a0) / (a1 - a0) * box.width(), box.bottom() - (hi > 0 ? v / hi : 0) * box.height());
    };
    p.setPen(QColor(200, 200, 200));
    p.drawRect(box);
    p.setRenderHint(QPainter::Antialiasing);
    int row = currentRow();
    for (int c = 0; c < tab.names.size(); c++) {
        QColor col = layerColour(tab.names[c]);
        // Brightness steps of 200, 160 and 120 tell apart neighbouring chambers that share a hue.
        col.setHsv(col.hue(), col.saturation(), 200 - 40 * (c % 3));
        QPainterPath path;
        for (size_t i = 0; i < tab.angles.size(); i++)
            i ? path.lineTo(at(tab.angles[i], tab.values[c][i])) : path.moveTo(at(tab.angles[i], tab.values[c][i]));
        p.setPen(QPen(col, 1.2));
        p.drawPath(path);
        QPointF legend(8 + (c % 2) * (width() - 16) / 2.0, box.bottom() + 14 + 16 * (c / 2));
        p.drawText(legend, QString("%1: %2").arg(tab.names[c]).arg(tab.values[c][row], 0, 'g', 7));
    }
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    // The marker stands at the row's own angle, not the one set, so it agrees with the legend.
    double x = at(tab.angles[row], 0).x();
    p.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
}
