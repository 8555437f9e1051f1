// Data values to plot points: scale transforms, rounding, clamping, and the
// placement into the axis frame with reversed and exchanged axes.

#include "plot/canvas/LinearPlacement.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotTypes.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{

// The frame's edges lie at x 100 and 1100 and y 200 and 1000. Screen y grows downwards, so a Y
// value of 12 lands at 200 + 800 - 12 = 988. The two lengths differ on purpose: a mapping that
// takes the wrong axis length misses by 200.
constexpr double Left = 100, Top = 200, XLength = 1000, YLength = 800;
const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Sets only the frame and the three orientation flags. Scales and second axes keep what the
// PlotSettings constructor gives them, and several tests count on those scales being linear, so a
// test that needs another scale sets it on the returned copy.
PlotSettings frameSettings(int type, bool swap = false, bool xReversed = false, bool yReversed = false)
{
    PlotSettings s(type);
    s.dimensions.axisOffsetX = Left;
    s.dimensions.axisOffsetY = Top;
    s.dimensions.xAxisLength = XLength;
    s.dimensions.yAxisLength = YLength;
    s.axisOptions.swapAxes = swap;
    s.axisOptions.x.reversed = xReversed;
    s.axisOptions.y.reversed = yReversed;
    return s;
}

} // namespace

// Expected coordinates are written out from the frame constants instead of being computed by a
// second mapping, except in inlineMapperMatchesLinXy, where lin_xy itself is the reference. A
// change to lin_xy therefore has to pass the fixed rows first.
class tst_PlotMapping : public QObject
{
    Q_OBJECT

private slots:
    // Each row must stream its values in the order of the columns below and with exactly their
    // types. That is why enum values are wrapped in int() and the line type is held in an int: Qt
    // Test checks the type of every streamed value.
    void linXy_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("swap");
        QTest::addColumn<bool>("xReversed");
        QTest::addColumn<int>("xScale");
        QTest::addColumn<double>("xValue");
        QTest::addColumn<double>("xBase");
        QTest::addColumn<double>("xFactor");
        QTest::addColumn<double>("yValue");
        QTest::addColumn<double>("expectedX");
        QTest::addColumn<double>("expectedY");
        QTest::addColumn<bool>("clamped");
        const int line = PlotTypes::Line;
        // Y: value 12 on a linear axis from 0, one unit a unit.
        const double y12 = Top + YLength - 12;
        // With a minimum of 1, whose log is 0, the expected -200 is -2 log units times the factor
        // 100. The next two rows expect the same -200 on log2 and ln, so the distance is counted
        // in units of the axis's own log: replacing 0 by the value 0.01 would give about -664 on
        // log2.
        QTest::newRow("0 on log10 is two decades below the minimum")
            << line << false << false << int(Axis::Log10) << 0.0 << 1.0 << 100.0 << 12.0 << Left - 200 << y12 << false;
        QTest::newRow("0 on log2 likewise") << line << false << false << int(Axis::Log2) << 0.0 << 1.0 << 100.0
                                            << 12.0 << Left - 200 << y12 << false;
        QTest::newRow("0 on ln likewise") << line << false << false << int(Axis::NaturalLog) << 0.0 << 1.0 << 100.0
                                          << 12.0 << Left - 200 << y12 << false;
        // The limit of 1e7 applies to the distance along the axis, before the frame offset is
        // added, so the resulting coordinate is 10000100. The comparison includes the limit
        // itself, which is why an unchanged value still reports true.
        QTest::newRow("exactly the limit stays but reports") << line << false << false << int(Axis::Linear) << 1e7
                                                             << 0.0 << 1.0 << 12.0 << Left + 1e7 << y12 << true;
        QTest::newRow("beyond the limit is cut and reports") << line << false << false << int(Axis::Linear)
                                                             << 10000000.4 << 0.0 << 1.0 << 12.0 << Left + 1e7 << y12
                                                             << true;
        // The limit is tested on the unrounded distance: 9999999.6 is below 1e7 and reports
        // nothing, and only then is it rounded to 1e7. Rounding first would turn this result into
        // true.
        QTest::newRow("rounding up to the limit does not report")
            << line << false << false << int(Axis::Linear) << 9999999.6 << 0.0 << 1.0 << 12.0 << Left + 1e7 << y12
            << false;
        // Halves go upwards, towards positive infinity, and not away from zero. std::round would
        // give -3 here, so it cannot replace the rounding used by the mapping.
        QTest::newRow("-2.5 rounds to -2") << line << false << false << int(Axis::Linear) << -2.5 << 0.0 << 1.0
                                           << 12.0 << Left - 2 << y12 << false;
        QTest::newRow("2.5 rounds to 3") << line << false << false << int(Axis::Linear) << 2.5 << 0.0 << 1.0 << 12.0
                                         << Left + 3 << y12 << false;
        // Positive infinity is not cut to the positive end. Like NaN, it counts as undefined and
        // goes to -1e7, and the result reports it as clamped.
        QTest::newRow("an inf cell goes to the far negative end")
            << line << false << false << int(Axis::Linear) << Inf << 0.0 << 1.0 << 12.0 << Left - 1e7 << y12 << true;
        QTest::newRow("a NaN cell likewise") << line << false << false << int(Axis::Linear) << NaN << 0.0 << 1.0
                                             << 12.0 << Left - 1e7 << y12 << true;
        QTest::newRow("log over a zero minimum likewise") << line << false << false << int(Axis::Log10) << 5.0
                                                          << 0.0 << 100.0 << 12.0 << Left - 1e7 << y12 << true;
        QTest::newRow("log over a negative minimum likewise") << line << false << false << int(Axis::Log10) << 5.0
                                                              << -1.0 << 100.0 << 12.0 << Left - 1e7 << y12 << true;
        // Reversal measures from the far edge: 100 + 1000 - 37 = 1063.
        QTest::newRow("reversed X runs from the right") << line << false << true << int(Axis::Linear) << 37.0
                                                        << 0.0 << 1.0 << 12.0 << Left + XLength - 37 << y12 << false;
        // Exchanged, the Y value runs to the right, 100 + 12 = 112, and the X value runs upwards
        // from Top plus the X axis length, 200 + 1000 - 37 = 1163. The X length goes with the X
        // axis even when that axis stands vertically.
        QTest::newRow("swap puts X vertically on a line plot")
            << line << true << false << int(Axis::Linear) << 37.0 << 0.0 << 1.0 << 12.0 << Left + 12
            << Top + XLength - 37 << false;
        QTest::newRow("swap leaves a double Y plot alone")
            << int(PlotTypes::DoubleY) << true << false << int(Axis::Linear) << 37.0 << 0.0 << 1.0 << 12.0
            << Left + 37 << y12 << false;
        // The distance is (50 - 10) * 2 = 80. Had the Log10 code been followed, log10(50 / 10) * 2
        // would have rounded to 1.
        QTest::newRow("probability X ignores the log scale code")
            << int(PlotTypes::XYProbability) << false << false << int(Axis::Log10) << 50.0 << 10.0 << 2.0 << 12.0
            << Left + 80 << y12 << false;
    }

    void linXy()
    {
        QFETCH(int, type);
        QFETCH(bool, swap);
        QFETCH(bool, xReversed);
        QFETCH(int, xScale);
        QFETCH(double, xValue);
        QFETCH(double, xBase);
        QFETCH(double, xFactor);
        QFETCH(double, yValue);
        QFETCH(double, expectedX);
        QFETCH(double, expectedY);
        QFETCH(bool, clamped);
        PlotSettings s = frameSettings(type, swap, xReversed);
        s.axisOptions.x.scale = short(xScale);
        // Starting values that no row expects, so a call that fails to write its outputs cannot
        // pass.
        double x = -1, y = -1;
        // Y uses base 0 and factor 1 with selector 0, so every row varies X alone while Y shows
        // whether the orientation was applied.
        QCOMPARE(Plot::lin_xy(s, x, y, xValue, yValue, xBase, xFactor, 0, 1, 0), clamped);
        QCOMPARE(x, expectedX);
        QCOMPARE(y, expectedY);
    }

    // The builders' inline mapping for linear and log axes lands every
    // point, odd offsets, halves, clamped and undefined values included, on
    // exactly the coordinates lin_xy gives, in every orientation and on
    // second axes.
    void inlineMapperMatchesLinXy_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("swap");
        QTest::addColumn<bool>("xReversed");
        QTest::addColumn<bool>("yReversed");
        // The selector is a pair of bit flags: 0x100 takes X2 instead of X, and 0x1 takes Y2
        // instead of Y.
        QTest::addColumn<int>("selector");
        QTest::addColumn<int>("xScale");
        QTest::addColumn<int>("yScale");
        const int line = PlotTypes::Line, lin = Axis::Linear;
        QTest::newRow("line") << line << false << false << false << 0 << lin << lin;
        QTest::newRow("line, X reversed") << line << false << true << false << 0 << lin << lin;
        QTest::newRow("line, Y reversed") << line << false << false << true << 0 << lin << lin;
        QTest::newRow("line, exchanged") << line << true << false << false << 0 << lin << lin;
        QTest::newRow("line, exchanged, both reversed") << line << true << true << true << 0 << lin << lin;
        QTest::newRow("line, exchanged, X reversed") << line << true << true << false << 0 << lin << lin;
        QTest::newRow("scatter, exchanged, Y reversed")
            << int(PlotTypes::Scatter) << true << false << true << 0 << lin << lin;
        // A second axis' own reversal counts; exchanging does not apply.
        QTest::newRow("double XY on X2 and Y2") << int(PlotTypes::DoubleXY) << true << false << true << 0x101 << lin
                                                << lin;
        QTest::newRow("double Y on Y2") << int(PlotTypes::DoubleY) << false << true << false << 0x1 << lin << lin;
        QTest::newRow("double X on X") << int(PlotTypes::DoubleX) << true << true << true << 0 << lin << lin;
        QTest::newRow("log10 X") << line << false << false << false << 0 << int(Axis::Log10) << lin;
        QTest::newRow("ln Y, exchanged, X reversed")
            << line << true << true << false << 0 << lin << int(Axis::NaturalLog);
        QTest::newRow("log2 X, log10 Y, Y reversed")
            << int(PlotTypes::Scatter) << false << false << true << 0 << int(Axis::Log2) << int(Axis::Log10);
        QTest::newRow("double XY, log on X2 and Y2")
            << int(PlotTypes::DoubleXY) << true << false << true << 0x101 << int(Axis::Log10) << int(Axis::Log2);
    }

    void inlineMapperMatchesLinXy()
    {
        QFETCH(int, type);
        QFETCH(bool, swap);
        QFETCH(bool, xReversed);
        QFETCH(bool, yReversed);
        QFETCH(int, selector);
        QFETCH(int, xScale);
        QFETCH(int, yScale);
        PlotSettings s = frameSettings(type, swap, xReversed, yReversed);
        // The other axis of each pair keeps the other scale, so that taking
        // the wrong one shows.
        (selector & 0x100 ? s.axisOptions.x2 : s.axisOptions.x).scale = xScale;
        (selector & 0x100 ? s.axisOptions.x : s.axisOptions.x2).scale = xScale == Axis::Linear ? Axis::Log10 : Axis::Linear;
        (selector & 0x1 ? s.axisOptions.y2 : s.axisOptions.y).scale = yScale;
        (selector & 0x1 ? s.axisOptions.y : s.axisOptions.y2).scale = yScale == Axis::Linear ? Axis::Log10 : Axis::Linear;
        // The second axes reversed the other way, so that taking the wrong
        // axis shows.
        s.axisOptions.x2.reversed = !xReversed;
        s.axisOptions.y2.reversed = !yReversed;
        // Fractional offsets and lengths, and sums such as 0.1 + 0.2 that have no exact binary
        // form, make the result depend on the order of the floating-point operations. Whole
        // numbers would hide a mapper that adds or subtracts in a different order from lin_xy.
        s.dimensions.axisOffsetX = 100.25;
        s.dimensions.xAxisLength = 1000.5;
        s.dimensions.yAxisLength = 0.1 + 799.7;
        // A log axis needs a positive minimum, since a zero or negative one sends every point to
        // the far end, as the linXy rows show. The Y base of 0.7 serves both kinds of scale.
        const double xBase = xScale == Axis::Linear ? -3.3 : 0.037, xFactor = 123.456, yBase = 0.7,
                     yFactor = 0.1 + 0.2;
        const LinearPlacement::Mapper mapper(s, xBase, xFactor, yBase, yFactor, selector);
        QVERIFY(mapper.usable());
        const bool linear = xScale == Axis::Linear && yScale == Axis::Linear;
        QCOMPARE(mapper.linearAxes(), linear);
        // The values are chosen for the linear X axis with base -3.3 and factor 123.456. The two
        // quotients come out near the halves 2.5 and -2.5. The pair at 81004.2 lies just past the
        // limit on both sides: (81004.2 + 3.3) * 123.456 is about 10000862, and its negative
        // partner gives about -10000047.
        const QVector<double> values = {0, -3.3, 1e-300, 2.5 / 123.456 - 3.3, -2.5 / 123.456 - 3.3, 7.123456789,
                                        -81004.2, 81004.2, 1e5, -1e5, 1e300, -1e300, Inf, -Inf, NaN};
        int clamped = 0;
        for (double xv : values)
            for (double yv : values) {
                // The two pairs start from different values, so two calls that both leave their
                // outputs alone do not agree by accident.
                double ex = 0, ey = 0, x = 1, y = 1;
                const bool expected = Plot::lin_xy(s, ex, ey, xv, yv, xBase, xFactor, yBase, yFactor, selector);
                // place is the loop body without a log and is used only when both axes are linear;
                // one log axis is enough to need placeScaled.
                QCOMPARE(linear ? mapper.place(xv, yv, x, y) : mapper.placeScaled(xv, yv, x, y), expected);
                clamped += expected ? 1 : 0;
                // Bit for bit: the same double, not one that compares near it.
                QVERIFY2(std::memcmp(&x, &ex, sizeof x) == 0 && std::memcmp(&y, &ey, sizeof y) == 0,
                         qPrintable(QStringLiteral("%1, %2: %3, %4 against %5, %6")
                                        .arg(xv).arg(yv).arg(x, 0, 'g', 17).arg(y, 0, 'g', 17)
                                        .arg(ex, 0, 'g', 17).arg(ey, 0, 'g', 17)));
            }
        // Guards the test itself: among the 225 pairs there must be both clamped and unclamped
        // ones, or the comparison of the reported flag would prove little.
        QVERIFY(clamped > 0 && clamped < values.size() * values.size());
    }

    // The loop without a log only where the axes it maps onto are linear;
    // the probability plot's X is left to lin_xy.
    void inlineMapperChoosesItsLoop()
    {
        PlotSettings s = frameSettings(PlotTypes::Line);
        QVERIFY(LinearPlacement::Mapper(s, 0, 1, 0, 1, 0).linearAxes());
        s.axisOptions.x.scale = Axis::Log10;
        QVERIFY(LinearPlacement::Mapper(s, 0, 1, 0, 1, 0).usable());
        QVERIFY(!LinearPlacement::Mapper(s, 0, 1, 0, 1, 0).linearAxes());
        // Y2 is logarithmic while Y stays linear, so the answer has to change with the selector
        // alone: selector 0 maps onto Y and 0x1 onto Y2.
        s = frameSettings(PlotTypes::DoubleY);
        s.axisOptions.y2.scale = Axis::NaturalLog;
        QVERIFY(LinearPlacement::Mapper(s, 0, 1, 0, 1, 0).linearAxes());
        QVERIFY(!LinearPlacement::Mapper(s, 0, 1, 0, 1, 0x1).linearAxes());
        s = frameSettings(PlotTypes::XYProbability);
        QVERIFY(!LinearPlacement::Mapper(s, 0, 1, 0, 1, 0).usable());
    }

    void normalProbabilityScaleTakesPercentages()
    {
        // With this option on, the percentage is turned into standard deviations before base and
        // factor apply: 84.1344746 % is one standard deviation above the median, times 100 gives
        // 100. The base of 0 acts here as zero standard deviations, not as 0 %.
        PlotSettings s = frameSettings(PlotTypes::XYProbability);
        s.generalOptions.probabilityScale = 1;
        double x = 0, y = 0;
        Plot::lin_xy(s, x, y, 50, 0, 0, 100, 0, 1, 0);
        QCOMPARE(x, Left); // the median is 0 standard deviations
        Plot::lin_xy(s, x, y, 84.1344746, 0, 0, 100, 0, 1, 0);
        QCOMPARE(x, Left + 100);
    }

    void secondAxesFollowTheSelector()
    {
        PlotSettings s = frameSettings(PlotTypes::DoubleXY);
        s.axisOptions.x2.reversed = true;
        s.axisOptions.y2.scale = Axis::Log10;
        double x = 0, y = 0;
        // X2 is reversed, giving 1100 - 37 = 1063. Y2 is logarithmic, giving log10(100 / 1) * 100
        // = 200 above the bottom edge.
        Plot::lin_xy(s, x, y, 37, 100, 0, 1, 1, 100, 0x101);
        QCOMPARE(x, Left + XLength - 37);
        QCOMPARE(y, Top + YLength - 200);
        // The same settings and values with selector 0 use the plain first axes: X is not reversed
        // and Y is linear, (100 - 1) * 1 = 99.
        Plot::lin_xy(s, x, y, 37, 100, 0, 1, 1, 1, 0);
        QCOMPARE(x, Left + 37);
        QCOMPARE(y, Top + YLength - 99);
    }

    void mapFromUndoesLinXy_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("xReversed");
        QTest::addColumn<bool>("yReversed");
        QTest::newRow("line") << int(PlotTypes::Line) << false << false;
        QTest::newRow("line, both reversed") << int(PlotTypes::Line) << true << true;
        QTest::newRow("double Y, X reversed") << int(PlotTypes::DoubleY) << true << false;
    }

    // mapFrom takes no base or factor, so it undoes only the placement into the frame and yields
    // distances along the axes. Rounding is not undone: 37.2 and 11.6 come back as 37 and 12.
    void mapFromUndoesLinXy()
    {
        QFETCH(int, type);
        QFETCH(bool, xReversed);
        QFETCH(bool, yReversed);
        const PlotSettings s = frameSettings(type, false, xReversed, yReversed);
        double x = 0, y = 0;
        Plot::lin_xy(s, x, y, 37.2, 11.6, 0, 1, 0, 1, 0);
        if (!xReversed && !yReversed) {
            QCOMPARE(x, Left + 37);
            QCOMPARE(y, Top + YLength - 12);
        }
        Plot::mapFrom(s, x, y, false, false);
        QCOMPARE(x, 37.0);
        QCOMPARE(y, 12.0);
    }

    // For this type mapFrom is not the inverse of swap_xy. swap_xy places (37, 12) as an
    // unexchanged plot does, at (137, 988), whereas mapFrom reads (112, 1163) as an exchanged
    // point and returns (37, 12).
    void horizontalBarIsExchangedOnlyByMapFrom()
    {
        const PlotSettings s = frameSettings(PlotTypes::HorizontalBar);
        double x = 37, y = 12;
        Plot::swap_xy(s, x, y);
        QCOMPARE(x, Left + 37);
        QCOMPARE(y, Top + YLength - 12);
        double px = Left + 12, py = Top + XLength - 37;
        Plot::mapFrom(s, px, py, false, false);
        QCOMPARE(px, 37.0);
        QCOMPARE(py, 12.0);
    }

    // col_scale gives the distance along the axis without the frame offset: (7.5 - 2) * 10 = 55.
    // Limits, undefined values and zero on a log axis follow the same rules as in lin_xy.
    void colScale_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("scale");
        QTest::addColumn<double>("expected");
        QTest::newRow("linear") << 7.5 << 2.0 << 10.0 << int(Axis::Linear) << 55.0;
        QTest::newRow("0 on log10") << 0.0 << 1.0 << 100.0 << int(Axis::Log10) << -200.0;
        QTest::newRow("undefined") << NaN << 0.0 << 1.0 << int(Axis::Linear) << -1e7;
        QTest::newRow("beyond the limit") << 3e7 << 0.0 << 1.0 << int(Axis::Linear) << 1e7;
        QTest::newRow("unknown code maps linearly") << 7.5 << 2.0 << 10.0 << 9 << 55.0;
    }

    void colScale()
    {
        QFETCH(double, value);
        QFETCH(double, base);
        QFETCH(double, factor);
        QFETCH(int, scale);
        QFETCH(double, expected);
        QCOMPARE(Plot::col_scale(value, base, factor, scale), expected);
    }

    // Both coordinates are changed in place, and the result is true if the pair was cut. An
    // ordinary pair comes back unchanged; here 2e7 is cut to 1e7 and -1e7 stays.
    void limitXYRange()
    {
        double x = 5, y = -5;
        QVERIFY(!Plot::limitXYRange(x, y));
        QCOMPARE(x, 5.0);
        x = 2e7;
        y = -1e7;
        QVERIFY(Plot::limitXYRange(x, y));
        QCOMPARE(x, 1e7);
        QCOMPARE(y, -1e7);
    }
};

// This main creates no application object, so the code under test must not come to depend on one.
// The moc file is included below because the Q_OBJECT class lives in this source file and not in a
// header.
QTEST_APPLESS_MAIN(tst_PlotMapping)
#include "tst_plotmapping.moc"
