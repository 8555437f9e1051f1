/*
 * Checks where PlotSettings puts the axes of a plot: which side each axis is on, where a break
 * cuts it, how far it is moved from the frame and how the frame grows to hold it. Nearly all tests
 * start from squarePlot, whose round frame of 4000 units lets the expected numbers be worked out
 * by hand. Offsets are in high-resolution units with y growing downward, while drags and nudges
 * are given in points, ten units each. Dragging stores a percentage, and the offset calculation
 * turns that back into units, so the two directions have to agree.
 */
#include "plot/settings/PlotSettings.h"
#include "plot/settings/PlotTypes.h"
#include "support/MPTestMain.h"

#include <QtTest>

#include <cmath>

namespace
{

// A 600-point square port drawn whole: ten high-resolution units a point,
// an axis frame of 4000 x 4000 at (1200, 1200).
PlotSettings squarePlot(int type)
{
    // The port is 600 points, or 6000 units, on a side. Making plotRect equal to portRect draws
    // the plot at full size; a different plotRect would change the units a point and with them the
    // expected numbers in this file.
    PlotSettings s(type);
    s.initReferenceRect();
    s.dimensions.portRect = QRectF(0, 0, 600, 600);
    s.dimensions.plotRect = s.dimensions.portRect;
    return s;
}

bool near(double a, double b)
{
    // The tolerance is relative for large values and absolute below 1, so an expected 0 can still
    // be matched.
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

bool nearPoint(const QPointF &a, const QPointF &b)
{
    return near(a.x(), b.x()) && near(a.y(), b.y());
}

} // namespace

class tst_AxisGeometry : public QObject
{
    Q_OBJECT

private slots:
    void frameIsFourThousandUnits();
    void sidesFollowTheExchange_data();
    void sidesFollowTheExchange();
    void breaksInForce_data();
    void breaksInForce();
    void logAndTimeAxesByType_data();
    void logAndTimeAxesByType();
    void brokenAxisParts_data();
    void brokenAxisParts();
    void brokenAxisFrames_data();
    void brokenAxisFrames();
    void offsetAtValue_data();
    void offsetAtValue();
    void offsetOnLogAxis();
    void offsetAcrossBreak();
    void offsetByPercent_data();
    void offsetByPercent();
    void offsetWithoutExtentStays_data();
    void offsetWithoutExtentStays();
    void polarOffsetsAreZero();
    void dragSetsPercent();
    void nudgeKeepsComponentAcross_data();
    void nudgeKeepsComponentAcross();
    void moveOnEmptyFrameChangesNothing();
    void frameGrowsForMovedAxisAndCaps();
    void ticLabelOffsetNearPlot_data();
    void ticLabelOffsetNearPlot();
};

void tst_AxisGeometry::frameIsFourThousandUnits()
{
    const PlotSettings s = squarePlot(PlotTypes::Line);
    QCOMPARE(s.getHiResAxis(), QRectF(1200, 1200, 4000, 4000));
    // 20 points at ten units a point. The gap widths, cap lengths and drags below rely on this
    // factor.
    QCOMPARE(s.dimensions.PScale(20, false), 200.0);
}

void tst_AxisGeometry::sidesFollowTheExchange_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("swap");
    QTest::addColumn<int>("xSide");
    QTest::addColumn<int>("ySide");
    QTest::addColumn<int>("x2Side");
    QTest::addColumn<int>("y2Side");
    QTest::addColumn<bool>("xMovesHorizontally");
    // Sides are 0 bottom, 1 left, 2 top and 3 right. Axis codes differ from them: 0 is X, 1 is Y,
    // 2 is Y2 and 3 is X2, so on a line plot Y2 with code 2 is on side 3.
    QTest::newRow("line") << 1 << false << 0 << 1 << 2 << 3 << false;
    QTest::newRow("line swapped") << 1 << true << 1 << 0 << 3 << 2 << true;
    // The swap option does not reach every type: a column plot ignores it, and a horizontal bar
    // plot is exchanged whether it is set or not.
    QTest::newRow("column swapped stays") << 10 << true << 0 << 1 << 2 << 3 << false;
    QTest::newRow("horizontal bar") << 14 << false << 1 << 0 << 3 << 2 << true;
    QTest::newRow("horizontal bar swapped") << 14 << true << 1 << 0 << 3 << 2 << true;
}

void tst_AxisGeometry::sidesFollowTheExchange()
{
    QFETCH(int, type);
    QFETCH(bool, swap);
    PlotSettings s = squarePlot(type);
    s.axisOptions.swapAxes = swap;
    // QTEST compares with the named column of the current row, and the column must have the same
    // type as the value.
    QTEST(s.axisSide(0), "xSide");
    QTEST(s.axisSide(1), "ySide");
    QTEST(s.axisSide(3), "x2Side");
    QTEST(s.axisSide(2), "y2Side");
    QFETCH(bool, xMovesHorizontally);
    // An axis moves across its own direction, so X on the bottom moves vertically and X on the
    // left horizontally. X2 follows X, and Y2 follows Y.
    QCOMPARE(s.HorizontalOrVerticalMovement(0), xMovesHorizontally);
    QCOMPARE(s.HorizontalOrVerticalMovement(3), xMovesHorizontally);
    QCOMPARE(s.HorizontalOrVerticalMovement(1), !xMovesHorizontally);
    QCOMPARE(s.HorizontalOrVerticalMovement(2), !xMovesHorizontally);
    // 7 is no axis code, and the answer for it is true whatever the type or swap.
    QCOMPARE(s.HorizontalOrVerticalMovement(7), true);
}

void tst_AxisGeometry::breaksInForce_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("axis");
    QTest::addColumn<bool>("inForce");
    // Enabling a break is not enough: it counts only if the plot type has that axis and lets it be
    // broken. The same Y2 break is ignored on a line plot and in force on a double Y plot.
    QTest::newRow("line X") << 1 << "x" << true;
    QTest::newRow("line Y") << 1 << "y" << true;
    QTest::newRow("line Y2") << 1 << "y2" << false;
    QTest::newRow("double Y, Y2") << 7 << "y2" << true;
    QTest::newRow("double Y, X2") << 7 << "x2" << false;
    QTest::newRow("double X, X2") << 18 << "x2" << true;
    QTest::newRow("double XY, Y2") << 19 << "y2" << true;
    QTest::newRow("double Y bar, Y2") << 23 << "y2" << true;
    QTest::newRow("box Y") << 4 << "y" << true;
    QTest::newRow("box X") << 4 << "x" << false;
    QTest::newRow("summary Y") << 25 << "y" << true;
    QTest::newRow("histogram X") << 3 << "x" << false;
    QTest::newRow("polar Y") << 8 << "y" << false;
    QTest::newRow("bubble X") << 29 << "x" << false;
    QTest::newRow("bubble Y") << 29 << "y" << false;
    QTest::newRow("none") << 0 << "x" << false;
}

void tst_AxisGeometry::breaksInForce()
{
    QFETCH(int, type);
    QFETCH(QString, axis);
    PlotSettings s = squarePlot(type);
    // Makes sure no break is in force by default, so the answer below comes from the one axis
    // enabled here.
    QVERIFY(!s.AreAnyAxisBroken());
    AxisOptions &a = s.axisOptions;
    Axis *target = axis == "x" ? &a.x : axis == "y" ? &a.y : axis == "x2" ? &a.x2 : &a.y2;
    target->breakInfo.enabled = true;
    QTEST(s.AreAnyAxisBroken(), "inForce");
}

void tst_AxisGeometry::logAndTimeAxesByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("summaryStatistic");
    QTest::addColumn<bool>("logX");
    QTest::addColumn<bool>("logY");
    QTest::addColumn<bool>("timeX");
    QTest::addColumn<bool>("timeY");
    QTest::newRow("line") << 1 << 0 << true << true << true << true;
    QTest::newRow("bubble") << 29 << 0 << true << true << true << true;
    QTest::newRow("histogram") << 3 << 0 << false << false << true << false;
    QTest::newRow("box") << 4 << 0 << false << true << false << true;
    QTest::newRow("probability") << 5 << 0 << false << true << false << true;
    QTest::newRow("pie") << 6 << 0 << false << false << false << true;
    QTest::newRow("polar") << 8 << 0 << false << true << false << false;
    QTest::newRow("stack column") << 9 << 0 << false << false << true << true;
    QTest::newRow("text") << 16 << 0 << false << false << true << true;
    QTest::newRow("summary mean") << 25 << 0 << false << true << false << true;
    // Counting (statistic 7) takes the time scale away from Y but leaves the log scale, so the
    // answer for a summary plot depends on more than its type.
    QTest::newRow("summary count") << 25 << 7 << false << true << false << false;
    QTest::newRow("floating bar") << 27 << 0 << false << true << true << true;
}

void tst_AxisGeometry::logAndTimeAxesByType()
{
    QFETCH(int, type);
    PlotSettings s = squarePlot(type);
    QFETCH(int, summaryStatistic);
    s.generalOptions.summaryStatistic = short(summaryStatistic);
    QFETCH(bool, logX);
    QFETCH(bool, logY);
    QFETCH(bool, timeX);
    QFETCH(bool, timeY);
    // Codes 0 and 3 must give the X answer and 1 and 2 the Y answer, so a second axis never
    // differs from its first in what scales it allows.
    QCOMPARE(s.PlotTypeAllowsLogAxis(0), logX);
    QCOMPARE(s.PlotTypeAllowsLogAxis(3), logX);
    QCOMPARE(s.PlotTypeAllowsLogAxis(1), logY);
    QCOMPARE(s.PlotTypeAllowsLogAxis(2), logY);
    QCOMPARE(s.PlotTypeAllowsTimeAxis(0), timeX);
    QCOMPARE(s.PlotTypeAllowsTimeAxis(3), timeX);
    QCOMPARE(s.PlotTypeAllowsTimeAxis(1), timeY);
    QCOMPARE(s.PlotTypeAllowsTimeAxis(2), timeY);
}

void tst_AxisGeometry::brokenAxisParts_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("gapWidth");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("gapStart");
    QTest::addColumn<double>("gapEnd");
    // Position 0 stands for the middle. The 20-point gap is 200 units, so it runs 100 either side
    // of 2000.
    QTest::newRow("middle") << 0.0 << 20.0 << 4000.0 << 1900.0 << 2100.0;
    // 1 percent of 4000 is 40, which would put the gap at -60 to 140. It is shifted to begin at
    // the margin of 50 and keeps its full width of 200.
    QTest::newRow("pushed to the start margin") << 1.0 << 20.0 << 4000.0 << 50.0 << 250.0;
    QTest::newRow("quarter") << 25.0 << 20.0 << 4000.0 << 900.0 << 1100.0;
    // At the far end the gap is cut instead of shifted: 3860 to 4060 stops at 3950, leaving 90
    // units.
    QTest::newRow("cut at the end margin") << 99.0 << 20.0 << 4000.0 << 3860.0 << 3950.0;
    QTest::newRow("at least two points") << 0.0 << 0.5 << 4000.0 << 1990.0 << 2010.0;
    // 5000 units are limited to 950, which around 500 would be 25 to 975. The start moves to 50
    // and the end is then cut at 950, so both margins hold.
    QTest::newRow("at most 95 percent") << 0.0 << 500.0 << 1000.0 << 50.0 << 950.0;
}

void tst_AxisGeometry::brokenAxisParts()
{
    QFETCH(double, position);
    QFETCH(double, gapWidth);
    QFETCH(double, length);
    const PlotSettings s = squarePlot(PlotTypes::Line);
    ABreakInfo info;
    info.position = position;
    info.gapWidth = gapWidth;
    for (int side : {0, 1}) {
        // Starting at -1 shows up an output that was left unset.
        double gapStart = -1, after = -1, gapEnd = -1;
        s.CalculateBrokenAxisParts(info, length, side, gapStart, after, gapEnd);
        QTEST(gapStart, "gapStart");
        QTEST(gapEnd, "gapEnd");
        // The second output is the length of the part behind the gap, not a position.
        QCOMPARE(after, length - gapEnd);
    }
}

void tst_AxisGeometry::brokenAxisFrames_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<bool>("grow");
    QTest::addColumn<QRectF>("before");
    QTest::addColumn<QRectF>("after");
    const double x = 1200, y = 1200;
    // The gap takes 1900 to 2100 of the 4000 units, so 1900 remain on each side of it. Before and
    // after follow the axis values, not the screen.
    QTest::newRow("bottom") << 0 << false << false << QRectF(x, y, 1900, 4000) << QRectF(x + 2100, y, 1900, 4000);
    QTest::newRow("bottom reversed") << 0 << true << false << QRectF(x + 2100, y, 1900, 4000)
                                     << QRectF(x, y, 1900, 4000);
    // Values rise up the screen while y grows downward, so the part before the gap is the lower
    // one. Reversing the axis exchanges the two.
    QTest::newRow("left") << 1 << false << false << QRectF(x, y + 2100, 4000, 1900) << QRectF(x, y, 4000, 1900);
    QTest::newRow("left reversed") << 1 << true << false << QRectF(x, y, 4000, 1900)
                                   << QRectF(x, y + 2100, 4000, 1900);
    // Growing adds one unit to the width and height and leaves the corner where it is.
    QTest::newRow("top grown") << 2 << false << true << QRectF(x, y, 1901, 4001) << QRectF(x + 2100, y, 1901, 4001);
}

void tst_AxisGeometry::brokenAxisFrames()
{
    QFETCH(int, side);
    QFETCH(bool, reversed);
    QFETCH(bool, grow);
    const PlotSettings s = squarePlot(PlotTypes::Line);
    Axis axis;
    axis.reversed = reversed;
    axis.breakInfo.enabled = true;
    axis.breakInfo.gapWidth = 20;
    QRectF before, after;
    s.CalculateBrokenAxisFrames(QRectF(1200, 1200, 4000, 4000), before, after, axis, side, grow);
    QTEST(before, "before");
    QTEST(after, "after");
}

void tst_AxisGeometry::offsetAtValue_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<QPointF>("offset");
    // The offset is measured from the side the axis belongs to. On the left, value 5 of 0 to 10 is
    // half of 4000, and reversing the crossing axis changes nothing at the middle.
    QTest::newRow("left at 5") << 1 << 5.0 << false << QPointF(2000, 0);
    QTest::newRow("left at 5 reversed") << 1 << 5.0 << true << QPointF(2000, 0);
    QTest::newRow("left at 2.5") << 1 << 2.5 << false << QPointF(1000, 0);
    QTest::newRow("left at 2.5 reversed") << 1 << 2.5 << true << QPointF(3000, 0);
    // 40 lies beyond the crossing range and is taken as its end, 10, so the axis stops at the far
    // edge of the frame.
    QTest::newRow("left kept in range") << 1 << 40.0 << false << QPointF(4000, 0);
    // From the right edge, value 2.5 at 1000 units is 1000 - 4000 = -3000.
    QTest::newRow("right at 2.5") << 3 << 2.5 << false << QPointF(-3000, 0);
    QTest::newRow("right at 2.5 reversed") << 3 << 2.5 << true << QPointF(-1000, 0);
    QTest::newRow("bottom at 2.5") << 0 << 2.5 << false << QPointF(0, -1000);
    QTest::newRow("bottom at 2.5 reversed") << 0 << 2.5 << true << QPointF(0, -3000);
    // Value 2.5 is 1000 units above the bottom, which is 3000 below the top edge.
    QTest::newRow("top at 2.5") << 2 << 2.5 << false << QPointF(0, 3000);
    QTest::newRow("top at 2.5 reversed") << 2 << 2.5 << true << QPointF(0, 1000);
}

void tst_AxisGeometry::offsetAtValue()
{
    QFETCH(int, side);
    QFETCH(double, value);
    QFETCH(bool, reversed);
    PlotSettings s = squarePlot(PlotTypes::Line);
    Axis crossing;
    crossing.limits.min = 0;
    crossing.limits.max = 10;
    crossing.reversed = reversed;
    Axis axis;
    axis.position.mode = AxisPosition::AtValue;
    axis.position.value = value;
    // A left or right axis crosses X, code 0, and a bottom or top axis crosses Y, code 1. The code
    // is passed beside the crossing axis itself.
    s.CalculateAxisOffset(axis, side, crossing, side == 1 || side == 3 ? 0 : 1, 4000, 4000);
    QTEST(axis.position.offset, "offset");
}

void tst_AxisGeometry::offsetOnLogAxis()
{
    PlotSettings s = squarePlot(PlotTypes::Line);
    // On a log scale from 1 to 1000 the value 10 is one decade out of three, hence a third of
    // 4000.
    s.axisOptions.x.scale = Axis::Log10;
    s.axisOptions.x.limits.min = 1;
    s.axisOptions.x.limits.max = 1000;
    s.axisOptions.y.position.mode = AxisPosition::AtValue;
    s.axisOptions.y.position.value = 10;
    s.CalculateAllAxisPositionOffsets();
    QVERIFY(nearPoint(s.axisOptions.y.position.offset, QPointF(4000.0 / 3, 0)));

    // A column plot draws X linearly whatever its scale says.
    s.plotType = PlotTypes::Column;
    // X is still marked Log10, but now 10 lies at 9/999 of the range, about 36 units in.
    s.CalculateAllAxisPositionOffsets();
    QVERIFY(nearPoint(s.axisOptions.y.position.offset, QPointF(4000.0 * 9 / 999, 0)));
}

void tst_AxisGeometry::offsetAcrossBreak()
{
    PlotSettings s = squarePlot(PlotTypes::Line);
    Axis crossing;
    crossing.limits.min = 0;
    crossing.limits.max = 100;
    crossing.breakInfo.enabled = true;
    crossing.breakInfo.omitFrom = 40;
    crossing.breakInfo.omitTo = 60;
    crossing.breakInfo.gapWidth = 20; // gap 1900 .. 2100
    Axis axis;
    axis.position.mode = AxisPosition::AtValue;
    // 20 is halfway through 0 to 40 and lands at half of 1900. 80 is halfway through 60 to 100 and
    // lands 950 past the gap end. 44 and 56 are omitted values and go to the nearer edge of the
    // gap.
    const struct {
        double value;
        double x;
    } cases[] = {{20, 950}, {44, 1900}, {56, 2100}, {80, 2100 + 950}};
    for (const auto &c : cases) {
        axis.position.value = c.value;
        s.CalculateAxisOffset(axis, 1, crossing, 0, 4000, 4000);
        QVERIFY2(nearPoint(axis.position.offset, QPointF(c.x, 0)), qPrintable(QString::number(c.value)));
    }
}

void tst_AxisGeometry::offsetByPercent_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QPointF>("offset");
    // A positive percentage moves an axis into the frame from any side. Width 4000 and height 2000
    // differ, so 25 percent shows which one was used: 500 for bottom and top, 1000 for left and
    // right.
    QTest::newRow("bottom") << 0 << QPointF(0, -500);
    QTest::newRow("left") << 1 << QPointF(1000, 0);
    QTest::newRow("top") << 2 << QPointF(0, 500);
    QTest::newRow("right") << 3 << QPointF(-1000, 0);
}

void tst_AxisGeometry::offsetByPercent()
{
    QFETCH(int, side);
    PlotSettings s = squarePlot(PlotTypes::Line);
    Axis axis, crossing;
    axis.position.mode = AxisPosition::ByPercent;
    axis.position.percent = 25;
    s.CalculateAxisOffset(axis, side, crossing, 0, 4000, 2000);
    QTEST(axis.position.offset, "offset");

    // Without an axis the offset must go back to zero, not keep the one just calculated.
    axis.SetNoAxis();
    s.CalculateAxisOffset(axis, side, crossing, 0, 4000, 2000);
    QCOMPARE(axis.position.offset, QPointF(0, 0));
}

void tst_AxisGeometry::offsetWithoutExtentStays_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("scale");
    // In these rows the value has no usable place: the range or the frame has no extent, the range
    // is inverted, zero has no logarithm, or a limit is infinite.
    QTest::newRow("crossing range of zero extent") << 5.0 << 5.0 << 4000.0 << 0;
    QTest::newRow("crossing range inverted") << 10.0 << 0.0 << 4000.0 << 0;
    QTest::newRow("frame of zero width") << 0.0 << 10.0 << 0.0 << 0;
    QTest::newRow("log range from zero") << 0.0 << 10.0 << 4000.0 << 1;
    QTest::newRow("not finite") << 0.0 << qInf() << 4000.0 << 0;
}

void tst_AxisGeometry::offsetWithoutExtentStays()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, width);
    QFETCH(int, scale);
    PlotSettings s = squarePlot(PlotTypes::Line);
    Axis crossing;
    crossing.limits.min = min;
    crossing.limits.max = max;
    crossing.scale = short(scale);
    Axis axis;
    axis.position.mode = AxisPosition::AtValue;
    axis.position.value = 5;
    // A recognisable old offset: the calculation must leave it alone, not write zero or NaN.
    axis.position.offset = QPointF(17, 0);
    s.CalculateAxisOffset(axis, 1, crossing, 0, width, 4000);
    QCOMPARE(axis.position.offset, QPointF(17, 0));
}

void tst_AxisGeometry::polarOffsetsAreZero()
{
    PlotSettings s = squarePlot(PlotTypes::Polar);
    s.axisOptions.y.position.mode = AxisPosition::ByPercent;
    s.axisOptions.y.position.percent = 50;
    // A polar plot does not place its axes by offset, so the old value has to be cleared even
    // though a percentage is set.
    s.axisOptions.y.position.offset = QPointF(3, 4);
    s.CalculateAllAxisPositionOffsets();
    QCOMPARE(s.axisOptions.y.position.offset, QPointF(0, 0));
}

void tst_AxisGeometry::dragSetsPercent()
{
    PlotSettings s = squarePlot(PlotTypes::Line);
    // Ten points to the right are 100 high-resolution units.
    QVERIFY(s.MoveSelectedAxis(1, QPointF(10, 0), QPointF(0, 0)));
    // Dragging switches the axis to ByPercent whatever mode it had; 100 of 4000 units is 2.5
    // percent.
    QCOMPARE(s.axisOptions.y.position.mode, short(AxisPosition::ByPercent));
    QCOMPARE(s.axisOptions.y.position.percent, 2.5);
    // The new percentage reproduces the drag through the offset formulas.
    s.CalculateAllAxisPositionOffsets();
    QCOMPARE(s.axisOptions.y.position.offset, QPointF(100, 0));

    // The second point is the offset the axis already has, in units. 20 points up is -200, with
    // -100 before it makes -300, and 300 of 4000 is 7.5 percent.
    QVERIFY(s.MoveSelectedAxis(0, QPointF(0, -20), QPointF(0, -100)));
    QCOMPARE(s.axisOptions.x.position.percent, 7.5);
    // No drag gives false, yet the percentage is still taken from the starting offset: 400 of 4000
    // is 10.
    QVERIFY(!s.MoveSelectedAxis(2, QPointF(0, 0), QPointF(-400, 0)));
    QCOMPARE(s.axisOptions.y2.position.percent, 10.0);
}

void tst_AxisGeometry::nudgeKeepsComponentAcross_data()
{
    QTest::addColumn<bool>("swap");
    QTest::addColumn<int>("axis");
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<double>("percent");
    // Only the part across the axis counts. 3 points down is 30 units, and since down leads out of
    // the frame at the bottom, the percentage is -0.75.
    QTest::newRow("X keeps the vertical part") << false << 0 << QPointF(5, 3) << true << -0.75;
    QTest::newRow("X only sideways") << false << 0 << QPointF(5, 0) << false << 0.0;
    QTest::newRow("Y keeps the horizontal part") << false << 1 << QPointF(5, 3) << true << 1.25;
    QTest::newRow("exchanged X keeps the horizontal part") << true << 0 << QPointF(5, 3) << true << 1.25;
    // Y2 is on the right, so 4 points to the left lead into the frame and count as plus 1 percent.
    QTest::newRow("Y2 keeps the horizontal part") << false << 2 << QPointF(-4, 9) << true << 1.0;
}

void tst_AxisGeometry::nudgeKeepsComponentAcross()
{
    QFETCH(bool, swap);
    QFETCH(int, axis);
    QFETCH(QPointF, delta);
    PlotSettings s = squarePlot(PlotTypes::Line);
    s.axisOptions.swapAxes = swap;
    QTEST(s.NudgeSelectedAxis(axis, delta), "moved");
    QTEST(s.axisFromCode(axis)->position.percent, "percent");
}

void tst_AxisGeometry::moveOnEmptyFrameChangesNothing()
{
    PlotSettings s(PlotTypes::Line);
    s.initReferenceRect();
    s.dimensions.portRect = QRectF(0, 0, 600, 600);
    // An empty plotRect leaves no frame extent to take a percentage of. The move must be refused
    // before mode or percentage is touched.
    s.dimensions.plotRect = QRectF(0, 0, 0, 0);
    s.axisOptions.y.position.percent = 12;
    QVERIFY(!s.MoveSelectedAxis(1, QPointF(10, 0), QPointF(0, 0)));
    QCOMPARE(s.axisOptions.y.position.mode, short(AxisPosition::OnFrame));
    QCOMPARE(s.axisOptions.y.position.percent, 12.0);
}

void tst_AxisGeometry::frameGrowsForMovedAxisAndCaps()
{
    PlotSettings s = squarePlot(PlotTypes::Line);
    const QRectF frame(1200, 1200, 4000, 4000);
    QRectF f = frame;
    // The frame is changed in place, and with no moved or broken axis it must come back as it was.
    s.CalcPlotFrameAxisAdjustment(f, false);
    QCOMPARE(f, frame);

    // The X axis moved 500 units below the frame.
    s.axisOptions.x.position.mode = AxisPosition::ByPercent;
    // Set by hand, as no offset calculation runs here; the frame adjustment works from the stored
    // offset.
    s.axisOptions.x.position.offset = QPointF(0, 500);
    s.CalcPlotFrameAxisAdjustment(f, false);
    // The moved line lies at y = 5200 + 500 = 5700. With one unit added around it, the line
    // reaches 1199 to 5201 across and 5701 down, and the frame is united with that.
    QCOMPARE(f, QRectF(1199, 1200, 4002, 4501));

    // In the port the offset is ten times smaller.
    QRectF line(120, 520, 400, 0);
    QVERIFY(s.AdjustAxisFrameForOffset(line, s.axisOptions.x, true));
    QCOMPARE(line, QRectF(120, 570, 400, 0));

    // End caps of a broken Y axis widen its line across the axis.
    s.axisOptions.x.position.mode = AxisPosition::OnFrame;
    // The X offset of 500 is still stored, but in OnFrame mode it no longer counts, so what
    // follows comes from the Y axis alone.
    s.axisOptions.y.breakInfo.enabled = true;
    s.axisOptions.y.breakInfo.gapStyle = 2;
    // 8 points are 80 units on each side of the line, so a line of no width becomes 160 wide from
    // 1120.
    s.axisOptions.y.breakInfo.capLength = 8;
    QRectF yLine(1200, 1200, 0, 4000);
    QVERIFY(s.GetAxisBreakEndCapAdjustment(yLine, s.axisOptions.y, 1, false));
    QCOMPARE(yLine, QRectF(1120, 1200, 160, 4000));
    // Reset first, since the adjustment only adds to the rectangle it is given and the growth for
    // X would remain.
    f = frame;
    s.CalcPlotFrameAxisAdjustment(f, false);
    QCOMPARE(f, QRectF(1119, 1199, 4081, 4002));

    // Gap style 0 has no end caps, so there is nothing to widen even though the break is enabled.
    s.axisOptions.y.breakInfo.gapStyle = 0;
    yLine = QRectF(1200, 1200, 0, 4000);
    QVERIFY(!s.GetAxisBreakEndCapAdjustment(yLine, s.axisOptions.y, 1, false));
    s.axisOptions.y.breakInfo.gapStyle = 2;
    // A bubble plot has no break in force, so the caps drop out although the gap style asks for
    // them.
    s.plotType = PlotTypes::Bubble;
    QVERIFY(!s.GetAxisBreakEndCapAdjustment(yLine, s.axisOptions.y, 1, false));
}

void tst_AxisGeometry::ticLabelOffsetNearPlot_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<bool>("valid");
    QTest::newRow("inside") << QPointF(3000, 3000) << QPointF(100, 0) << true;
    // The label position is the point plus its offset, and it may leave the 6000-unit port by a
    // small margin: 19 units outside passes and 21 does not.
    QTest::newRow("within the margin") << QPointF(0, 0) << QPointF(-19, -19) << true;
    QTest::newRow("beyond the margin") << QPointF(0, 0) << QPointF(-21, 0) << false;
    QTest::newRow("far off") << QPointF(5900, 100) << QPointF(500, 0) << false;
}

void tst_AxisGeometry::ticLabelOffsetNearPlot()
{
    QFETCH(QPointF, point);
    QFETCH(QPointF, offset);
    const PlotSettings s = squarePlot(PlotTypes::Line);
    AxisPosition pos;
    pos.offset = offset;
    QTEST(s.ValidateTicLabelOffset(point, pos), "valid");
}

MP_TEST_MAIN(tst_AxisGeometry)
#include "tst_axisgeometry.moc"
