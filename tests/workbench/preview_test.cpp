// The preview's reading of the exporter's tables: a chain of arcs drawn as the
// DXF's bulges mean them, and the cycle plot's current row for any angle.
#include <gtest/gtest.h>

#include <cmath>

#include "workbench/cycle_plot.h"
#include "workbench/preview.h"

// Bulge 1 is a half turn counterclockwise: from (1, 0) to (-1, 0) over (0, 1) about
// the origin; bulge -1 the same half turn clockwise, under the chord; 0 a line.
TEST(PreviewArcs, BulgesAsTheDxfMeansThem)
{
    struct Case {
        double bulge, midY;
    };
    for (Case c : {Case{1, 1}, Case{-1, -1}}) {
        SCOPED_TRACE(c.bulge);
        std::string csv = "curve,index,x,y,r,bulge\ninner,1,1,0,," + std::to_string(c.bulge) +
                          "\ninner,2,-1,0,,0\n";
        PreviewFigure f = figureOfCsv(QByteArray::fromStdString(csv));
        ASSERT_EQ(f.curves.size(), 1u);
        const QPolygonF &d = f.curves[0].drawn;
        ASSERT_GT(d.size(), 10);
        double top = 0;
        for (int i = 0; i < d.size() - 2; i++) { // the arc, without the closing line back
            EXPECT_NEAR(std::hypot(d[i].x(), d[i].y()), 1, 1e-12) << i;
            top = std::fabs(d[i].y()) > std::fabs(top) ? d[i].y() : top;
        }
        EXPECT_NEAR(top, c.midY, 1e-3);
    }
}

// The guide circles and the curves as the CSV names them; a new curve of the same
// part starts at index 1.
TEST(PreviewArcs, CurvesAndCircles)
{
    PreviewFigure f = figureOfCsv("curve,index,x,y,r\nguides,1,-20,0,50\nguides,2,0,0,30\n"
                                  "inner,1,0,0,\ninner,2,1,0,\ninner,3,1,1,\n"
                                  "inner.2,1,5,5,\ninner.2,2,6,5,\ninner.2,3,6,6,\nbase,1,2,2,\nbase,2,3,2,\n");
    ASSERT_EQ(f.circles.size(), 2u);
    EXPECT_EQ(f.circles[0].c, QPointF(-20, 0));
    EXPECT_EQ(f.circles[0].r, 50);
    ASSERT_EQ(f.curves.size(), 3u);
    EXPECT_EQ(f.curves[1].name, "inner.2");
    EXPECT_EQ(f.curves[1].pts.size(), 3);
    EXPECT_EQ(f.curves[2].pts[1], QPointF(3, 2));
    EXPECT_EQ(layerColour("inner.2"), QColor(255, 0, 0));
    EXPECT_EQ(layerColour("base"), QColor(0, 255, 255));
}

// The current row is the angle's place in the cycle, whatever the turns before it.
TEST(CyclePlotRows, TheAngleInTheCycle)
{
    std::string csv = "angle,inner 1\n";
    for (int a = 0; a < 360; a++)
        csv += std::to_string(a) + "," + std::to_string(a * 2) + "\n";
    CyclePlot plot;
    plot.setTable(chambersOfCsv(QByteArray::fromStdString(csv)));
    ASSERT_EQ(plot.table().angles.size(), 360u);
    EXPECT_EQ(plot.table().names, QStringList{"inner 1"});
    EXPECT_EQ(plot.table().values[0][7], 14);
    for (auto [t0, row] : {std::pair{0.0, 0}, {10.0, 10}, {370.0, 10}, {-5.0, 355}, {719.0, 359}, {359.6, 0}}) {
        plot.setAngle(t0);
        EXPECT_EQ(plot.currentRow(), row) << t0;
    }
    EXPECT_TRUE(chambersOfCsv("angle,a,b\n0,1\n").angles.empty()) << "a short row is no table";
}
