// The preview: the parts as the file will hold them (the exporter's own CSV of the
// design, arcs drawn as arcs), each in its layer's colour, at true scale on a grid
// in the drawing's units with a scale bar; the wheel zooms about the pointer, a
// drag pans, a double click fits the figure to the view.
#pragma once
#include <QByteArray>
#include <QColor>
#include <QPolygonF>
#include <QString>
#include <QWidget>
#include <vector>

struct PreviewCurve {
    QString name;  // the exporter's curve name: base, inner, inner.2, outer
    QPolygonF pts; // the file's vertices, in drawing units
    std::vector<double> bulge; // one per vertex for a chain of arcs, else empty
    QPolygonF drawn; // the closed outline drawn: the arcs as fine chords
};

struct PreviewCircle {
    QPointF c;
    double r;
};

struct PreviewFigure {
    std::vector<PreviewCurve> curves;
    std::vector<PreviewCircle> circles;
};

// A chamber's number and its current area, written at a point inside it.
struct ChamberLabel {
    QString part; // the envelope whose stretch bounds it: inner, outer
    int number;
    double area;
    QPointF at; // in drawing units
};

// The figure of a CSV that zirkora-export wrote (header, guides, then the curves'
// vertices in file order).
PreviewFigure figureOfCsv(const QByteArray &csv);
// The colour of a part's layer, as the DXF's layer table names it: base cyan, inner
// red, outer blue, guides grey.
QColor layerColour(const QString &curveName);

class Preview : public QWidget {
public:
    explicit Preview(QWidget *parent = nullptr);
    void setFigure(PreviewFigure f);
    // The chambers, shaded: the space between each pair's outer and inner curve
    // (by part name), as the figures give the sets.
    void setChambers(std::vector<std::pair<QString, QString>> sets);
    // The chambers' numbers and current areas, written over the shading.
    void setChamberLabels(std::vector<ChamberLabel> labels);
    const std::vector<ChamberLabel> &chamberLabels() const { return labels; }
    const PreviewFigure &figure() const { return fig; }
    // One drawing unit is a millimetre or an inch on the screen at 100 %.
    void setInches(bool in);
    void fit();
    // Pixels per drawing unit, and that against true size (1 the true size).
    double scale() const { return s; }
    double trueScale() const;
    // The drawing point under a pixel of the widget, and the pixel of a point.
    QPointF toWorld(QPointF px) const;
    QPointF toPixel(QPointF w) const;
    // The grid's step and the scale bar's length, in drawing units.
    double gridStep() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void wheelEvent(QWheelEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    void paintGrid(QPainter &p) const;
    void paintScaleBar(QPainter &p) const;
    void paintChambers(QPainter &p) const;
    void paintLabels(QPainter &p) const;
    PreviewFigure fig;
    std::vector<ChamberLabel> labels;
    std::vector<std::pair<QString, QString>> chamberSets;
    double s = 1;     // pixels per drawing unit
    QPointF centre;   // the drawing point at the middle of the widget
    bool inches = false, fitted = false;
    QPoint dragFrom;
    bool dragging = false;
};
