/*
 * Reads the exporter's CSV into curves and circles, turns arcs into chords once, and paints them
 * through a view held as the scale s and the drawing point at the middle of the widget.
 * figureOfCsv() builds the figure and setFigure() takes it over; paintEvent() then lays grid,
 * chambers, circles, curves, labels and scale bar over each other. toWorld() and toPixel() are
 * inverses and flip y, which grows upwards in the drawing and downwards in the widget. Chambers
 * find their curves by name in the current figure.
 */
#include "workbench/preview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <charconv>
#include <cmath>
#include <string_view>

#include "workbench/csv_rows.h"
#include "workbench/texts.h"


// The arc from a to b of bulge t = tan(sweep / 4) as chords of at most 3 degrees
// (a line for 0), each point but a.
static void arcPoints(QPointF a, QPointF b, double t, QPolygonF *out)
{
    // A straight edge has no finite centre: tan(sweep / 2) below would be zero and d infinite.
    if (t == 0) {
        *out << b;
        return;
    }
    // Bulge 1 gives 4 * 45 = 180 degrees, a half circle; a negative bulge gives a clockwise sweep.
    double sweep = 4 * std::atan(t);
    double dx = b.x() - a.x(), dy = b.y() - a.y(), c = std::hypot(dx, dy);
    // Equal ends give the chord no direction, and the division by c below would fail.
    if (c == 0) {
        *out << b;
        return;
    }
    // The centre lies left of the chord for a counterclockwise arc under a half turn.
    double d = c / 2 / std::tan(sweep / 2);
    // (-dy, dx) / c is the unit normal to the left. From (0,0) to (2,0) with bulge 1, d is 1 /
    // tan(90 degrees), practically 0, so the centre is (1,0) and r is 1. Past a half turn the
    // tangent is negative and the centre changes sides.
    QPointF m((a.x() + b.x()) / 2 - dy / c * d, (a.y() + b.y()) / 2 + dx / c * d);
    double r = std::hypot(a.x() - m.x(), a.y() - m.y()), a0 = std::atan2(a.y() - m.y(), a.x() - m.x());
    // A sweep of 100 degrees gives ceil(33.3) = 34 chords; the least is two, so that a short arc
    // still has a point between its ends.
    int steps = std::max(2, (int)std::ceil(std::fabs(sweep) / (3 * M_PI / 180)));
    for (int k = 1; k < steps; k++) {
        double u = a0 + sweep * k / steps;
        *out << QPointF(m.x() + r * std::cos(u), m.y() + r * std::sin(u));
    }
    *out << b;
}

static void outline(PreviewCurve *c)
{
    // Without bulges the vertices are the outline, and drawPolygon() joins the last to the first.
    if (c->bulge.empty()) {
        c->drawn = c->pts;
        return;
    }
    c->drawn.clear();
    // arcPoints() leaves out the start of each edge, so only the very first point is added by
    // hand. The modulo leads the last edge back to it, and bulge needs an entry for each vertex.
    c->drawn << c->pts[0];
    for (int i = 0; i < c->pts.size(); i++)
        arcPoints(c->pts[i], c->pts[(i + 1) % c->pts.size()], c->bulge[i], &c->drawn);
}

PreviewFigure figureOfCsv(const QByteArray &csv)
{
    PreviewFigure f;
    std::string_view text(csv.constData(), csv.size());
    nextRow(&text); // the header
    while (!text.empty()) {
        std::vector<std::string_view> c = cells(nextRow(&text));
        // The cells count by position: 0 the name, 2 and 3 the point, 4 a guide's radius, 5 the
        // bulge where there is one. Shorter rows are passed over.
        if (c.size() < 5)
            continue;
        QString name = QString::fromUtf8(c[0].data(), (int)c[0].size());
        QPointF p(number(c[2]), number(c[3]));
        if (name == "guides") {
            f.circles.push_back({p, number(c[4])});
            continue;
        }
        // Two neighbours of the same name are still told apart, because a "1" in the second cell
        // starts a new curve.
        if (f.curves.empty() || f.curves.back().name != name || c[1] == "1")
            f.curves.push_back({name, {}, {}, {}});
        f.curves.back().pts << p;
        if (c.size() > 5)
            f.curves.back().bulge.push_back(number(c[5]));
    }
    for (PreviewCurve &c : f.curves)
        outline(&c);
    return f;
}

// Prefixes are compared, so that "inner.2" gets the colour of "inner".
QColor layerColour(const QString &name)
{
    if (name.startsWith("base"))
        return QColor(0, 255, 255);
    if (name.startsWith("inner"))
        return QColor(255, 0, 0);
    if (name.startsWith("outer"))
        return QColor(0, 0, 255);
    return QColor(128, 128, 128);
}

Preview::Preview(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(240, 200);
    setMouseTracking(false);
    // Qt no longer clears the background with this set, so paintEvent() has to cover the whole
    // widget, as its white fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Preview::setFigure(PreviewFigure f)
{
    fig = std::move(f);
    // Only the first figure with an extent is fitted; later ones keep the zoom and position the
    // user chose.
    if (!fitted)
        fit();
    update();
}

void Preview::setChambers(std::vector<std::pair<QString, QString>> sets)
{
    chamberSets = std::move(sets);
    update();
}

void Preview::paintChambers(QPainter &p) const
{
    static const QColor shades[] = {QColor(255, 120, 120, 60), QColor(120, 120, 255, 60)};
    auto curve = [&](const QString &name) -> const QPolygonF * {
        for (const PreviewCurve &c : fig.curves)
            if (c.name == name)
                return &c.drawn;
        return nullptr;
    };
    for (size_t k = 0; k < chamberSets.size(); k++) {
        const QPolygonF *out = curve(chamberSets[k].first), *in = curve(chamberSets[k].second);
        if (!out || !in)
            continue;
        QPainterPath between;
        // A point inside both outlines is counted twice and stays unfilled, which leaves just the
        // space between them.
        between.setFillRule(Qt::OddEvenFill);
        between.addPolygon(*out);
        between.addPolygon(*in);
        p.fillPath(between, shades[k % 2]);
    }
}

void Preview::setChamberLabels(std::vector<ChamberLabel> l)
{
    labels = std::move(l);
    update();
}

// The number large, the area under it, centred on the label's point.
void Preview::paintLabels(QPainter &p) const
{
    QFont big = font(), small = font();
    big.setBold(true);
    big.setPointSizeF(font().pointSizeF() * 1.2);
    QFontMetrics bm(big), sm(small);
    for (const ChamberLabel &l : labels) {
        // The labels are drawn after the painter's transform is restored, so that the text keeps
        // its size and is not mirrored; the point is therefore converted here.
        QPointF at = toPixel(l.at);
        QString area = QString::number(l.area, 'f', l.area < 100 ? 2 : 0);
        p.setPen(l.part == "outer" ? QColor(0, 0, 160) : QColor(160, 0, 0));
        p.setFont(big);
        p.drawText(QPointF(at.x() - bm.horizontalAdvance(QString::number(l.number)) / 2.0, at.y()),
                   QString::number(l.number));
        p.setFont(small);
        p.setPen(QColor(60, 60, 60));
        p.drawText(QPointF(at.x() - sm.horizontalAdvance(area) / 2.0, at.y() + sm.height()), area);
    }
    p.setFont(font());
}

void Preview::setInches(bool in)
{
    inches = in;
    update();
}

double Preview::trueScale() const
{
    // At 96 dots per inch a millimetre takes 96 / 25.4, about 3.78 pixels, so s = 3.78 is true
    // size.
    double perUnit = logicalDpiX() / (inches ? 1.0 : 25.4);
    return s / perUnit;
}

QPointF Preview::toWorld(QPointF px) const
{
    return QPointF(centre.x() + (px.x() - width() / 2.0) / s, centre.y() - (px.y() - height() / 2.0) / s);
}

QPointF Preview::toPixel(QPointF w) const
{
    return QPointF(width() / 2.0 + (w.x() - centre.x()) * s, height() / 2.0 - (w.y() - centre.y()) * s);
}

void Preview::fit()
{
    QRectF box;
    for (const PreviewCurve &c : fig.curves)
        box = box.united(c.drawn.boundingRect());
    for (const PreviewCircle &c : fig.circles)
        box = box.united(QRectF(c.c.x() - c.r, c.c.y() - c.r, 2 * c.r, 2 * c.r));
    // Without an extent there is nothing to divide by; fitted stays as it was, so that a later
    // figure can still be fitted.
    if (box.isEmpty())
        return;
    fitted = true;
    centre = box.center();
    // The tighter direction decides, with a tenth left as margin: 800 by 600 pixels and a box of
    // 100 by 100 give 0.9 * 6 = 5.4.
    s = 0.9 * std::min(width() / box.width(), height() / box.height());
    update();
}

// 1, 2 or 5 times a power of ten: the step whose grid lines lie about 80 pixels apart.
double Preview::gridStep() const
{
    // At s = 4, want is 20 and p is 10: 10 is too small and 20 is taken. The step never falls
    // below want, so lines lie from 80 to about 200 pixels apart.
    double want = 80 / s, p = std::pow(10.0, std::floor(std::log10(want)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * p >= want)
            return m * p;
    return 10 * p;
}

void Preview::paintGrid(QPainter &p) const
{
    double step = gridStep();
    // lo is the lower left corner in the drawing and hi the upper right, hence the widget's bottom
    // edge for lo.
    QPointF lo = toWorld(QPointF(0, height())), hi = toWorld(QPointF(width(), 0));
    p.setPen(QPen(QColor(232, 232, 232), 0));
    // Starting from a multiple of the step ties the lines to the drawing, so that they move with
    // it in a pan.
    for (double x = std::floor(lo.x() / step) * step; x <= hi.x(); x += step)
        p.drawLine(toPixel({x, lo.y()}), toPixel({x, hi.y()}));
    for (double y = std::floor(lo.y() / step) * step; y <= hi.y(); y += step)
        p.drawLine(toPixel({lo.x(), y}), toPixel({hi.x(), y}));
    p.setPen(QPen(QColor(200, 200, 200), 0));
    p.drawLine(toPixel({0, lo.y()}), toPixel({0, hi.y()}));
    p.drawLine(toPixel({lo.x(), 0}), toPixel({hi.x(), 0}));
}

void Preview::paintScaleBar(QPainter &p) const
{
    double step = gridStep();
    int len = (int)std::lround(step * s), x = 12, y = height() - 14;
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(x, y, x + len, y);
    p.drawLine(x, y - 5, x, y + 1);
    p.drawLine(x + len, y - 5, x + len, y + 1);
    QString unit = inches ? "in" : "mm";
    p.drawText(QPoint(x, y - 8), QString::number(step, 'g', 6) + " " + unit);
    p.drawText(QPoint(12, 18), tx("%1 % (実寸)").arg(trueScale() * 100, 0, 'f', trueScale() < 0.1 ? 2 : 0));
}

void Preview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    paintGrid(p);
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    // The same mapping as toPixel(), written as a matrix; the two have to change together, or the
    // labels and grid part from the curves.
    p.setTransform(QTransform(s, 0, 0, -s, width() / 2.0 - s * centre.x(), height() / 2.0 + s * centre.y()));
    paintChambers(p);
    for (const PreviewCircle &c : fig.circles) {
        QPen pen(layerColour("guides"), 1);
        // A cosmetic pen keeps its width in pixels, whatever the scale.
        pen.setCosmetic(true);
        p.setPen(pen);
        p.drawEllipse(c.c, c.r, c.r);
    }
    for (const PreviewCurve &c : fig.curves) {
        QPen pen(layerColour(c.name), 1.5);
        pen.setCosmetic(true);
        p.setPen(pen);
        p.drawPolygon(c.drawn);
    }
    p.restore();
    paintLabels(p);
    p.setRenderHint(QPainter::Antialiasing, false);
    paintScaleBar(p);
}

void Preview::wheelEvent(QWheelEvent *e)
{
    QPointF at = e->position(), w = toWorld(at);
    // A usual wheel notch is 120, and 1.0015 to that power is about 1.2; a notch back divides by
    // the same.
    s *= std::pow(1.0015, e->angleDelta().y());
    // The point under the pointer stays there.
    centre = QPointF(w.x() - (at.x() - width() / 2.0) / s, w.y() + (at.y() - height() / 2.0) / s);
    // A zoom counts as the user's own view, so a later setFigure() does not fit over it.
    fitted = true;
    update();
    e->accept();
}

void Preview::mousePressEvent(QMouseEvent *e)
{
    dragging = true;
    dragFrom = e->position().toPoint();
}

void Preview::mouseMoveEvent(QMouseEvent *e)
{
    if (!dragging)
        return;
    QPoint at = e->position().toPoint(), d = at - dragFrom;
    dragFrom = at;
    // The centre moves against the pointer: 10 pixels to the right at s = 2 move it 5 units to the
    // left, and the drawing follows the hand.
    centre -= QPointF(d.x() / s, -d.y() / s);
    update();
}

void Preview::mouseReleaseEvent(QMouseEvent *) { dragging = false; }

void Preview::mouseDoubleClickEvent(QMouseEvent *) { fit(); }

