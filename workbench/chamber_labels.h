// Where the preview writes each chamber's number and its current area: inside the
// chamber, between the stretch of the envelope from one corner to the next and the
// other curve. The places come from the curves drawn; the numbers from the
// exporter's chamber table at the current angle, matched to the stretches by their
// areas in the order of the corners, so that each chamber keeps its number as the
// part turns.
#pragma once
#include <QPointF>
#include <QString>
#include <vector>

#include "workbench/cycle_plot.h"
#include "workbench/preview.h"

// One set of chambers as the figures name it: its outer and inner curve and how
// many chambers it has.
struct ChamberSetNames {
    QString outer, inner;
    int count;
};

// The chambers of the set whose envelope is env ("inner", "outer"), in the order
// of their numbers, at the table's row: their areas (empty when the table has
// none of them).
std::vector<double> areasAt(const ChamberTable &t, int row, const QString &env);

// The labels of every set's chambers on figure f, the current areas those of the
// table's row; none for a set whose curves or areas are missing.
std::vector<ChamberLabel> chamberLabels(const PreviewFigure &f, const std::vector<ChamberSetNames> &sets,
                                        const ChamberTable &t, int row);
