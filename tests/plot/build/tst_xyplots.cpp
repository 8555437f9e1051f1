// High/low, bubble, polar and fill plots through their recorded pictures,
// markers and bubbles.

#include "PicLister.h"
#include "RebuildFixtures.h"

#include "core/Accessors.h"
#include "support/MPTestMain.h"

using namespace AxisFixture;

Q_DECLARE_METATYPE(QVector<QVector<double>>)

namespace
{

// Data 0 .. 10 on both axes: 400 plot units a data unit.
double X(double x)
{
    // X(5) is Left + 2000, the middle of the 4000-unit axis.
    return Left + 400 * x;
}
// The page's vertical coordinate grows downward, hence the subtraction: Y(0) is Bottom and Y(10)
// lies 4000 units above it.
double Y(double y)
{
    return Bottom - 400 * y;
}

int countOf(const QStringList &lines, const QString &prefix)
{
    int n = 0;
    for (const QString &l : lines)
        n += l.startsWith(prefix) ? 1 : 0;
    return n;
}

// Gives all variables the same line, marker and fill settings, turns the error bars off and puts
// all three axes on 0 to 10, so expected coordinates can be worked out by hand. The caller's setup
// runs last and can therefore override any of these values.
std::unique_ptr<Plot> plainPlot(int type, const SettingsSetup &setup = {})
{
    return axisPlot(type, [&](PlotSettings &s) {
        for (VariableSettings &v : s.variables) {
            v.main.lineStyle = 0;
            v.main.markerShow = 2;
            v.main.markerCount = 1;
            v.main.marker = 1;
            v.main.markerSize = 6;
            v.main.fillPattern = 1;
            v.xDrop.style = v.yDrop.style = 8;
        }
        for (EBar &bar : s.errorBars)
            bar.xOn = bar.yOn = false;
        for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y, &s.axisOptions.y2})
            linear(*a, 0, 10, 1);
        // The default argument is an empty function, which must not be called.
        if (setup)
            setup(s);
    });
}

// A format of 1 reads the columns as angle and radius, 0 as X and Y. A logarithmic radius replaces
// the 0 to 10 axis by 1 to 100, because a logarithmic scale cannot start at 0.
std::unique_ptr<Plot> polarPlot(int clockwise, int reference, bool logRadius, int format, int circleGrid)
{
    return plainPlot(PlotTypes::Polar, [&](PlotSettings &s) {
        GeneralPlotOptions &go = s.generalOptions;
        go.polarClockwise = short(clockwise);
        go.polarReferenceAngle = short(reference);
        go.polarThetaR = short(format);
        go.polarCircleGrid = short(circleGrid);
        if (logRadius)
            logarithmic(s.axisOptions.y, 1, 100);
    });
}

// The polar builder run on the columns of the sheet: the variables it
// walked, or -1 when it recorded nothing.
int buildPolar(Plot &plot, const Sheet &sheet, const QVector<int> &columns)
{
    PlotSettings &s = plot.getPlotSettings();
    // The order matters: the row counts are made from the selection, so the group has to be added
    // first.
    addGroup(plot.getPlotSelection(), sheet, columns);
    QVector<QVector<int>> rows = Plot::makeRowCounts(plot.getPlotSelection());
    Limits lim = s.axisOptions.getAxisLimits();
    int variables = -1;
    PlotPic pic;
    pic.initPlotPic(s.dimensions.getHiResPort());
    // The builder returns true when it records nothing. Its call is the condition, so it has
    // finished writing the variable count before that count is read as the result.
    return plot.buildPolarPlot(pic, s, plot.getPlotSelection(), rows, lim, variables) ? -1 : variables;
}

QVector<QPointF> markerPoints(const Plot &plot)
{
    // The points keep the order in which the builder added them, so comparisons with this list
    // also check the order of variables and rows.
    QVector<QPointF> out;
    for (const MarkerPt &m : plot.getMarkerPts())
        out << m.pt;
    return out;
}

QString M(double x, double y)
{
    // Ten significant digits keep the text exact for these coordinates. The result has to match
    // the lister's path lines character for character.
    return QStringLiteral("M %1 %2").arg(x, 0, 'g', 10).arg(y, 0, 'g', 10);
}
QString L(double x, double y)
{
    return QStringLiteral("L %1 %2").arg(x, 0, 'g', 10).arg(y, 0, 'g', 10);
}

// Builds the line the lister gives for a polygon: the operation's name, then one "x,y" pair a
// point. The coordinates go through the lister's own number format, so both sides round alike.
QString poly(const char *kind, const QVector<QPointF> &points)
{
    QString line = kind;
    for (const QPointF &p : points)
        line += " " + PicLister::number(p.x()) + "," + PicLister::number(p.y());
    return line;
}

} // namespace

// The tests drive the plot builders directly. The usual order is: make a plot with plainPlot or
// polarPlot, add groups to its selection, derive row counts and axis limits, open a PlotPic, then
// call the builder. Results come from three places: the recorded bytes, the marker or bubble lists
// held by the plot, and the settings, which a builder may change.
class tst_XYPlots : public QObject
{
    Q_OBJECT

private slots:
    // Ranges from the lowest to the highest value of a row, ticks at the
    // values between, and a single Y column as a line.
    void highLow_data()
    {
        // The first column is X, the others are Y. A row yields one vertical stroke from its
        // lowest to its highest value, then a short stroke to the right for each value between, in
        // column order. Markers stand only at the two ends of the range.
        QTest::addColumn<QVector<QVector<double>>>("columns");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QVector<QPointF>>("markers");
        // This comes to 20 plot units, the length of each tick.
        const double tick = 10.0 * 100 * 6 / 300; // marker size 6 on a page of 10 plot units a point
        QTest::newRow("5, 9, 7: a range with one tick")
            << QVector<QVector<double>>{{5}, {5}, {9}, {7}}
            << QStringList{M(X(5), Y(5)), L(X(5), Y(9)), M(X(5), Y(7)), L(X(5) + tick, Y(7))}
            << QVector<QPointF>{{X(5), Y(5)}, {X(5), Y(9)}};
        QTest::newRow("four columns: both middle values get ticks")
            << QVector<QVector<double>>{{5}, {2}, {8}, {4}, {6}}
            << QStringList{M(X(5), Y(2)), L(X(5), Y(8)), M(X(5), Y(4)), L(X(5) + tick, Y(4)), M(X(5), Y(6)),
                           L(X(5) + tick, Y(6))}
            << QVector<QPointF>{{X(5), Y(2)}, {X(5), Y(8)}};
        // One empty Y cell drops its whole row, although the row's other values are present. The
        // second row is complete and runs from 1 to 3 with a tick at 2.
        QTest::newRow("a row with a missing value draws nothing")
            << QVector<QVector<double>>{{5, 6}, {5, 1}, {Empty, 3}, {7, 2}}
            << QStringList{M(X(6), Y(1)), L(X(6), Y(3)), M(X(6), Y(2)), L(X(6) + tick, Y(2))}
            << QVector<QPointF>{{X(6), Y(1)}, {X(6), Y(3)}};
        // With one Y column a row has no range to draw, so the points are joined in row order and
        // each of them gets a marker.
        QTest::newRow("one Y column is a line") << QVector<QVector<double>>{{1, 2, 3}, {1, 4, 2}}
                                                << QStringList{M(X(1), Y(1)), L(X(2), Y(4)), L(X(3), Y(2))}
                                                << QVector<QPointF>{{X(1), Y(1)}, {X(2), Y(4)}, {X(3), Y(2)}};
    }

    // Runs the high/low builder on all columns and compares the recorded strokes and the markers
    // with the data row.
    void highLow()
    {
        QFETCH(QVector<QVector<double>>, columns);
        Sheet sheet(columns);
        auto plot = plainPlot(PlotTypes::HighLow);
        PlotSettings &s = plot->getPlotSettings();
        QVector<int> slotList;
        for (int c = 0; c < columns.size(); ++c)
            slotList << c;
        addGroup(plot->getPlotSelection(), sheet, slotList);
        QVector<QVector<int>> rows = Plot::makeRowCounts(plot->getPlotSelection());
        Limits lim = s.axisOptions.getAxisLimits();
        int variables = 0;
        PlotPic pic;
        pic.initPlotPic(s.dimensions.getHiResPort());
        plot->buildHiLoPlot(pic, s, plot->getPlotSelection(), rows, variables, lim);
        // The picture is closed before its bytes are read back.
        pic.closePlotPic();
        // The first column supplies X and is not counted as a variable.
        QCOMPARE(variables, int(columns.size()) - 1);
        QStringList lines;
        // The path listing can hold other operations as well; only moves and lines describe the
        // ranges and ticks.
        for (const QString &l : PicLister::path(pic.bytes()))
            if (l.startsWith("M ") || l.startsWith("L "))
                lines << l;
        // QTEST fetches the named column itself, which is why only the input columns are fetched
        // above.
        QTEST(lines, "path");
        QTEST(markerPoints(*plot), "markers");
    }

    // The builder works on the plot's own settings through a reference, so what it changes stays
    // changed. Marker 21 with markerShow 1 ends up as 0 in both fields, and no markers are added.
    void highLowSavesSettingsBack()
    {
        Sheet sheet(QVector<QVector<double>>{{1}, {2}, {3}, {4}});
        auto plot = plainPlot(PlotTypes::HighLow, [](PlotSettings &s) {
            s.variables[0].main.markerShow = 1;
            s.variables[0].main.marker = 21;
        });
        PlotSettings &s = plot->getPlotSettings();
        addGroup(plot->getPlotSelection(), sheet, {0, 1, 2, 3});
        QVector<QVector<int>> rows = Plot::makeRowCounts(plot->getPlotSelection());
        Limits lim = s.axisOptions.getAxisLimits();
        int variables = 0;
        PlotPic pic;
        pic.initPlotPic(s.dimensions.getHiResPort());
        plot->buildHiLoPlot(pic, s, plot->getPlotSelection(), rows, variables, lim);
        QCOMPARE(s.variables[0].main.markerShow, short(0));
        QCOMPARE(s.variables[0].main.marker, short(0));
        QVERIFY(plot->getMarkerPts().isEmpty());
    }

    // Sizes by diameter or area, the limits of the size range, and sizes
    // that have no area.
    void bubbleSizes_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("sizeMin");
        QTest::addColumn<double>("sizeMax");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("outside");
        QTest::addColumn<int>("size");
        // The largest bubble is 40. By diameter the size is proportional, 40 * 25 / 100 = 10; by
        // area the square root of the share counts, 40 * sqrt(0.25) = 20.
        QTest::newRow("25 of 100 by diameter") << 25.0 << 0.0 << 100.0 << 0 << false << 10;
        QTest::newRow("25 of 100 by area") << 25.0 << 0.0 << 100.0 << 1 << false << 20;
        QTest::newRow("size 0 is still a bubble") << 0.0 << 0.0 << 100.0 << 1 << false << 0;
        // A maximum of 0 leaves nothing to divide by, and a negative value has no square root.
        // Both give size 0 and still count as inside the range.
        QTest::newRow("size maximum 0") << 0.0 << -5.0 << 0.0 << 0 << false << 0;
        QTest::newRow("a negative size has no area") << -4.0 << -10.0 << 100.0 << 1 << false << 0;
        QTest::newRow("above the size range") << 150.0 << 0.0 << 100.0 << 0 << true << 0;
    }

    void bubbleSizes()
    {
        QFETCH(double, value);
        QFETCH(double, sizeMin);
        QFETCH(double, sizeMax);
        QFETCH(int, mode);
        auto plot = plainPlot(PlotTypes::Bubble);
        PlotSettings &s = plot->getPlotSettings();
        s.generalOptions.maxBubbleSize = 40;
        s.generalOptions.bubbleSizeByArea = short(mode);
        ALimits range;
        range.min = sizeMin;
        range.max = sizeMax;
        // Starts at -1, a size no row expects, so the test also shows that the size is written
        // when the value lies outside the range.
        short size = -1;
        QTEST(Plot::calcBubbleSize(s, range, value, size), "outside");
        QTEST(int(size), "size");
    }

    void bubbleScaleValues_data()
    {
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("anchor");
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<int>("count");
        QTest::newRow("0 to 100 by 25") << 25.0 << 0.0 << QVector<double>{0, 25, 50, 75, 100} << 5;
        // The anchor fixes the phase of the steps, not their start. From 10 the values go up by 25
        // to 85, as 110 would pass the maximum; from 1010, forty steps down lead to the same 10.
        QTest::newRow("anchor inside the range") << 25.0 << 10.0 << QVector<double>{10, 35, 60, 85} << 4;
        QTest::newRow("anchor above the range") << 25.0 << 1010.0 << QVector<double>{10, 35, 60, 85} << 4;
        // An empty list of values here means that only the count, the first value and the order
        // are checked. Steps of 1e-9 up to 100 would otherwise give 100 billion values.
        QTest::newRow("a tiny step stops at 1,000 values") << 1e-9 << 0.0 << QVector<double>{} << 1000;
        QTest::newRow("step 0 gives none") << 0.0 << 0.0 << QVector<double>{} << 0;
    }

    void bubbleScaleValues()
    {
        QFETCH(double, step);
        QFETCH(double, anchor);
        QFETCH(QVector<double>, values);
        QFETCH(int, count);
        Axis axis;
        linear(axis, 0, 100, step, anchor);
        // The leftover -1 has to disappear: results replace the vector's contents, also when there
        // are none.
        QVector<double> out{-1};
        const int beeps = GetBeepCount();
        Plot::CalcBubbleScaleValues(axis, out);
        QCOMPARE(out.size(), count);
        if (!values.isEmpty()) {
            QCOMPARE(out.size(), values.size());
            for (int i = 0; i < values.size(); ++i)
                QVERIFY(std::fabs(out[i] - values[i]) < 1e-9);
        } else if (count > 0) {
            // Reading the first element is allowed only because the count is above 0; with step 0
            // the vector is empty.
            QCOMPARE(out.first(), 0.0);
            QVERIFY(std::is_sorted(out.begin(), out.end()));
        }
        // Only the difference counts, so beeps from earlier tests do no harm. Step 0 is reported
        // by exactly one beep.
        QCOMPARE(GetBeepCount() - beeps, step == 0 ? 1 : 0);
    }

    // Bubbles for rows with X, Y and size; marker 21 is saved back as 0. The
    // axes of a bubble plot are never exchanged, so neither are its bubbles.
    void bubblePoints_data()
    {
        QTest::addColumn<bool>("swap");
        QTest::addColumn<bool>("xReversed");
        QTest::newRow("plain") << false << false;
        QTest::newRow("swap option set: each bubble at its data point") << true << false;
        QTest::newRow("swap option set, X reversed") << true << true;
    }

    // Checks position and size of each bubble, then maps one of them back to its data point. Four
    // rows give two bubbles: a row without a size and a row whose size is out of range are both
    // left out.
    void bubblePoints()
    {
        QFETCH(bool, swap);
        QFETCH(bool, xReversed);
        // X, Y, size; the third row has no size, the fourth a size above the range.
        Sheet sheet({{1, 2, 3, 4}, {1, 2, 3, 4}, {0, 50, Empty, 200}});
        auto plot = plainPlot(PlotTypes::Bubble, [&](PlotSettings &s) {
            s.generalOptions.maxBubbleSize = 40;
            s.variables[0].main.marker = 21;
            s.axisOptions.swapAxes = swap;
            s.axisOptions.x.reversed = xReversed;
        });
        PlotSettings &s = plot->getPlotSettings();
        // Although the swap option may be set, the settings must report no exchange for this plot
        // type; the expected positions below rely on it.
        QVERIFY(!s.CheckAxisSwap());
        addGroup(plot->getPlotSelection(), sheet, {0, 1, 2}, {2});
        QVector<QVector<int>> rows = Plot::makeRowCounts(plot->getPlotSelection());
        Limits lim = s.axisOptions.getAxisLimits();
        // The size range is passed in as the Y2 limits. With 0 to 100 and a largest bubble of 40,
        // size 50 becomes 20, while 200 lies outside.
        lim.y2.min = 0;
        lim.y2.max = 100;
        int variables = 0;
        PlotPic pic;
        pic.initPlotPic(s.dimensions.getHiResPort());
        QVERIFY(!plot->buildBubblePlot(pic, s, plot->getPlotSelection(), rows, lim, variables));
        QCOMPARE(variables, 1);
        QCOMPARE(s.variables[0].main.marker, short(0));
        // On a reversed X axis a value is measured from the other end: data X 1 lands where 9
        // would otherwise be, at Left + 3600.
        const auto at = [&](double x, double y) { return QPointF(xReversed ? X(10 - x) : X(x), Y(y)); };
        const QVector<BubblePt> &bubbles = plot->getBubblePts().bubbles;
        QCOMPARE(bubbles.size(), 2);
        QCOMPARE(bubbles[0].pt, at(1, 1));
        QCOMPARE(bubbles[0].size, 0.0);
        QCOMPARE(bubbles[1].pt, at(2, 2));
        QCOMPARE(bubbles[1].size, 20.0);
        // The screen's way back finds the data point under each bubble.
        double px = bubbles[1].pt.x(), py = bubbles[1].pt.y();
        // The way back gives distances from the axis minimum in plot units, 2 * 400 = 800 in both
        // directions. Reversal is undone as well, so the result is the same for all data rows.
        Plot::mapFrom(s, px, py, false, false);
        QCOMPARE(QPointF(px, py), QPointF(800, 800));
    }

    // Angle and radius, direction, reference angle, logarithmic radii and
    // the X-Y format, read from where the markers land.
    void polarPoints_data()
    {
        // On the linear axis a radius unit is 2000 / 10 = 200 plot units. Upward means a smaller
        // vertical coordinate, so 90 degrees counter-clockwise at radius 10 lands at 3200 - 2000 =
        // 1200.
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("radius");
        QTest::addColumn<int>("clockwise");
        QTest::addColumn<int>("reference");
        QTest::addColumn<bool>("logRadius");
        QTest::addColumn<int>("format"); // 1 angle and radius, 0 X and Y
        QTest::addColumn<QVector<QPointF>>("markers");
        // The circle spans the Y length 4000 around (3200, 3200).
        QTest::newRow("angle 0 at the maximum: right edge")
            << 0.0 << 10.0 << 0 << 0 << false << 1 << QVector<QPointF>{{5200, 3200}};
        QTest::newRow("90 counter-clockwise is up") << 90.0 << 10.0 << 0 << 0 << false << 1
                                                     << QVector<QPointF>{{3200, 1200}};
        QTest::newRow("90 clockwise is down") << 90.0 << 10.0 << 1 << 0 << false << 1
                                               << QVector<QPointF>{{3200, 5200}};
        // A turn by 30 degrees moves the point right by 2000 * cos(30) and up by 2000 * sin(30) =
        // 1000. The horizontal part is not a whole number and has to be rounded as the builder
        // rounds it.
        const QPointF turned(Plot::roundPlotCoordinate(3200 + 2000 * std::cos(M_PI / 6)), 2200);
        QTest::newRow("reference 30 counter-clockwise") << 0.0 << 10.0 << 0 << 30 << false << 1
                                                         << QVector<QPointF>{turned};
        QTest::newRow("reference 30 clockwise turns the same way") << 0.0 << 10.0 << 1 << 30 << false << 1
                                                                    << QVector<QPointF>{turned};
        // Radius axis 1 .. 100: two decades over the 2000-unit radius.
        QTest::newRow("negative log radius opposite") << 0.0 << -10.0 << 0 << 0 << true << 1
                                                      << QVector<QPointF>{{2200, 3200}};
        QTest::newRow("zero log radius is clipped away") << 0.0 << 0.0 << 0 << 0 << true << 1 << QVector<QPointF>{};
        // Here the columns hold X 0 and Y 1, which is radius 1 straight up: 3200 - 200 = 3000.
        QTest::newRow("X-Y pair (0, 1) like 90 degrees") << 0.0 << 1.0 << 0 << 0 << false << 0
                                                         << QVector<QPointF>{{3200, 3000}};
    }

    void polarPoints()
    {
        QFETCH(double, angle);
        QFETCH(double, radius);
        QFETCH(int, clockwise);
        QFETCH(int, reference);
        QFETCH(bool, logRadius);
        QFETCH(int, format);
        Sheet sheet(QVector<QVector<double>>{{angle}, {radius}});
        auto plot = polarPlot(clockwise, reference, logRadius, format, 1);
        // The count is 1 for all data rows, also for the one whose only point is clipped: a
        // variable is counted even if none of its points is drawn.
        QCOMPARE(buildPolar(*plot, sheet, {0, 1}), 1);
        QTEST(markerPoints(*plot), "markers");
    }

    void polarEdges()
    {
        // An empty radius range records nothing.
        {
            Sheet sheet(QVector<QVector<double>>{{0}, {5}});
            auto plot = plainPlot(PlotTypes::Polar, [](PlotSettings &s) { linear(s.axisOptions.y, 5, 5, 1); });
            PlotSettings &s = plot->getPlotSettings();
            addGroup(plot->getPlotSelection(), sheet, {0, 1});
            QVector<QVector<int>> rows = Plot::makeRowCounts(plot->getPlotSelection());
            Limits lim = s.axisOptions.getAxisLimits();
            int variables = 0;
            PlotPic pic;
            pic.initPlotPic(s.dimensions.getHiResPort());
            // The write position is taken after the picture is opened, so the comparison covers
            // only what the builder itself would add.
            const int before = pic.getWritePos();
            QVERIFY(plot->buildPolarPlot(pic, s, plot->getPlotSelection(), rows, lim, variables));
            QCOMPARE(pic.getWritePos(), before);
            QVERIFY(plot->getMarkerPts().isEmpty());
        }
        // The variable settings end at 98: a 100th Y column (here in a
        // second group, a group holds at most 99) draws nothing and no marker
        // takes the outlier index 99.
        QVector<QVector<double>> columns(101, QVector<double>{1});
        columns[0] = {0};
        Sheet sheet(columns);
        auto plot = plainPlot(PlotTypes::Polar);
        PlotSettings &s = plot->getPlotSettings();
        // The second group repeats column 0 as its angle. The groups hold 60 and 40 radius
        // columns, so the limit is reached inside the second one, and numbering has to run on
        // across groups.
        QVector<int> firstGroup, secondGroup{0};
        for (int c = 0; c <= 60; ++c)
            firstGroup << c;
        for (int c = 61; c < columns.size(); ++c)
            secondGroup << c;
        addGroup(plot->getPlotSelection(), sheet, firstGroup);
        addGroup(plot->getPlotSelection(), sheet, secondGroup);
        QVector<QVector<int>> rows = Plot::makeRowCounts(plot->getPlotSelection());
        Limits lim = s.axisOptions.getAxisLimits();
        int variables = 0;
        PlotPic pic;
        pic.initPlotPic(s.dimensions.getHiResPort());
        plot->buildPolarPlot(pic, s, plot->getPlotSelection(), rows, lim, variables);
        // One marker a variable is expected, and the last index is 98 because indices start at 0.
        QCOMPARE(variables, 99);
        QCOMPARE(plot->getMarkerPts().size(), 99);
        QCOMPARE(plot->getMarkerPts().last().varIndex, qint16(98));
    }

    // Many rows land where the single-point mapping puts each of them, for
    // angles that repeat (three radius columns over one angle column) and
    // angles that do not, in both formats and directions, turned, and with
    // negative logarithmic radii.
    void polarRowsMatchSinglePoints_data()
    {
        QTest::addColumn<bool>("repeating");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("clockwise");
        QTest::addColumn<int>("reference");
        QTest::addColumn<bool>("logRadius");
        QTest::newRow("repeating angles") << true << 1 << 0 << 0 << false;
        QTest::newRow("repeating angles clockwise, turned") << true << 1 << 1 << 30 << false;
        QTest::newRow("angles that never repeat") << false << 1 << 0 << 0 << false;
        QTest::newRow("X-Y pairs") << true << 0 << 0 << 0 << false;
        QTest::newRow("log radii of both signs") << true << 1 << 0 << 45 << true;
    }

    // Compares the builder's result for 20,000 rows and three variables with scale_polar called
    // for one point at a time. A shortcut that reuses work between rows must therefore give the
    // same rounded points.
    void polarRowsMatchSinglePoints()
    {
        QFETCH(bool, repeating);
        QFETCH(int, format);
        QFETCH(int, clockwise);
        QFETCH(int, reference);
        QFETCH(bool, logRadius);
        const int rows = 20000;
        QVector<QVector<double>> columns(4);
        for (int i = 0; i < rows; ++i) {
            // The repeating angles take 360 different values from -900 to 1792.5, so they also
            // cover negative angles and several full turns. The others rise by a little over 0.018
            // a row and stay distinct.
            const double angle = repeating ? (i % 360) * 7.5 - 900 : i * (360.0 / rows) + 1e-7 * i;
            columns[0] << (format == 0 ? 4 * std::cos(angle) : angle);
            for (int k = 1; k <= 3; ++k) {
                // The radius stays from 0.5 to below 9.5, inside the 0 to 10 axis.
                const double r = 0.5 + std::fmod(i * 0.37 * k, 9.0);
                // Logarithmic radii lie between 5.5 and 86.5 in size, within 1 to 100, and every
                // third row is negative. For X-Y pairs Y lies between -4 and 5 and X between -4
                // and 4, so the distance from the centre stays below 6.5 and nothing is clipped.
                columns[k] << (logRadius ? (i % 3 ? 1 + 9 * r : -1 - 9 * r) : format == 0 ? r - 4.5 : r);
            }
        }
        Sheet sheet(columns);
        auto plot = polarPlot(clockwise, reference, logRadius, format, 0);
        QCOMPARE(buildPolar(*plot, sheet, {0, 1, 2, 3}), 3);
        const PlotSettings &s = plot->getPlotSettings();
        const Limits lim = s.axisOptions.getAxisLimits();
        // The circle spans the Y length 4000 around (3200, 3200); every
        // radius lies inside it.
        const double factor = logRadius ? 2000 / std::log10(100.0) : 200;
        QVector<QPointF> expected;
        for (int k = 1; k <= 3; ++k)
            for (int i = 0; i < rows; ++i) {
                // These must be copies: scale_polar overwrites the angle and radius with the
                // horizontal and vertical offsets from the centre.
                double a = columns[0][i], r = columns[k][i];
                Plot::scale_polar(s, a, r, lim, factor);
                // The direction decides the sign of the vertical offset: counter-clockwise goes up
                // the page, so it is subtracted. The loops run variable by variable, then row by
                // row, the order in which the markers are expected.
                expected << QPointF(Plot::roundPlotCoordinate(3200 + a),
                                    Plot::roundPlotCoordinate(clockwise ? 3200 + r : 3200 - r));
            }
        QCOMPARE(markerPoints(*plot), expected);
    }

    // Areas: stacking, a missing first-curve point, sorting, text X and
    // outline-only patterns.
    void fillAreas_data()
    {
        // A polygon follows its curve from left to right, returns along its lower edge and repeats
        // the first point. The first curve's lower edge is the axis bottom, given by two corners;
        // a later curve returns along all points of the curve below it. Markers sit at the stacked
        // heights.
        QTest::addColumn<QVector<QVector<double>>>("columns");
        QTest::addColumn<short>("pattern");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<bool>("textX");
        QTest::addColumn<QStringList>("polygons");
        QTest::addColumn<QVector<QPointF>>("markers");
        const auto P = [](double x, double y) { return QPointF(X(x), Y(y)); };
        QTest::newRow("1, 2, 3 on 1, 1, 1 stack to 2, 3, 4")
            << QVector<QVector<double>>{{1, 2, 3}, {1, 1, 1}, {1, 2, 3}} << short(1) << 0 << false
            << QStringList{poly("PaintPoly", {P(1, 1), P(2, 1), P(3, 1), P(3, 0), P(1, 0), P(1, 1)}),
                           poly("FramePoly", {P(1, 1), P(2, 1), P(3, 1), P(3, 0), P(1, 0), P(1, 1)}),
                           poly("PaintPoly", {P(1, 2), P(2, 3), P(3, 4), P(3, 1), P(2, 1), P(1, 1), P(1, 2)}),
                           poly("FramePoly", {P(1, 2), P(2, 3), P(3, 4), P(3, 1), P(2, 1), P(1, 1), P(1, 2)})}
            << QVector<QPointF>{P(1, 1), P(2, 1), P(3, 1), P(1, 2), P(2, 3), P(3, 4)};
        // At X 1 the second curve adds nothing to the first and stays at 1 instead of falling to
        // -1; at X 2 it reaches 1 + 1 = 2. The areas touch at X 1, which is why that point appears
        // repeatedly.
        QTest::newRow("a negative value stacks as 0")
            << QVector<QVector<double>>{{1, 2}, {1, 1}, {-2, 1}} << short(1) << 0 << false
            << QStringList{poly("PaintPoly", {P(1, 1), P(2, 1), P(2, 0), P(1, 0), P(1, 1)}),
                           poly("FramePoly", {P(1, 1), P(2, 1), P(2, 0), P(1, 0), P(1, 1)}),
                           poly("PaintPoly", {P(1, 1), P(2, 2), P(2, 1), P(1, 1), P(1, 1)}),
                           poly("FramePoly", {P(1, 1), P(2, 2), P(2, 1), P(1, 1), P(1, 1)})}
            << QVector<QPointF>{P(1, 1), P(2, 1), P(1, 1), P(2, 2)};
        // The rows are reordered by X before the area is built. The empty cell at X 1 keeps its
        // place in the polygon with height 0, but gets no marker.
        QTest::newRow("a missing first-curve point at the axis bottom, X sorted, no marker")
            << QVector<QVector<double>>{{3, 1, 2}, {2, Empty, 2}} << short(1) << 0 << false
            << QStringList{poly("PaintPoly", {P(1, 0), P(2, 2), P(3, 2), P(3, 0), P(1, 0), P(1, 0)}),
                           poly("FramePoly", {P(1, 0), P(2, 2), P(3, 2), P(3, 0), P(1, 0), P(1, 0)})}
            << QVector<QPointF>{P(2, 2), P(3, 2)};
        // Start row 4 counts from 0, so the two rows used become X 5 and 6. The numbers in the X
        // column are ignored, and so are the four rows before the start.
        QTest::newRow("text X: 1-based rows from the group's start row")
            << QVector<QVector<double>>{{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 2}} << short(1) << 4 << true
            << QStringList{poly("PaintPoly", {P(5, 1), P(6, 2), P(6, 0), P(5, 0), P(5, 1)}),
                           poly("FramePoly", {P(5, 1), P(6, 2), P(6, 0), P(5, 0), P(5, 1)})}
            << QVector<QPointF>{P(5, 1), P(6, 2)};
        QTest::newRow("pattern 22 draws the outline only")
            << QVector<QVector<double>>{{1, 2}, {1, 1}} << short(22) << 0 << false
            << QStringList{poly("FramePoly", {P(1, 1), P(2, 1), P(2, 0), P(1, 0), P(1, 1)})}
            << QVector<QPointF>{P(1, 1), P(2, 1)};
        QTest::newRow("pattern 23 too") << QVector<QVector<double>>{{1, 2}, {1, 1}} << short(23) << 0 << false
                                        << QStringList{poly("FramePoly",
                                                            {P(1, 1), P(2, 1), P(2, 0), P(1, 0), P(1, 1)})}
                                        << QVector<QPointF>{P(1, 1), P(2, 1)};
    }

    // Filling takes two steps: GetFillPlotData collects, sorts and stacks the curves, then
    // buildFillPlot draws from that data alone. The first returns false and the second 0 on
    // success.
    void fillAreas()
    {
        QFETCH(QVector<QVector<double>>, columns);
        QFETCH(short, pattern);
        QFETCH(int, firstRow);
        QFETCH(bool, textX);
        Sheet sheet(columns);
        // The X column is turned into text before the group is added and its data collected.
        if (textX)
            sheet.makeText(0, columns[0].size());
        auto plot = plainPlot(PlotTypes::Fill, [&](PlotSettings &s) {
            for (VariableSettings &v : s.variables)
                v.main.fillPattern = pattern;
        });
        PlotSettings &s = plot->getPlotSettings();
        QVector<int> slotList;
        for (int c = 0; c < columns.size(); ++c)
            slotList << c;
        addGroup(plot->getPlotSelection(), sheet, slotList, {}, false, firstRow);
        QVector<QVector<int>> rows = Plot::makeRowCounts(plot->getPlotSelection());
        FillData fill;
        int curves = 0;
        QVERIFY(!plot->GetFillPlotData(plot->getPlotSelection(), rows, fill, curves));
        Limits lim = s.axisOptions.getAxisLimits();
        PlotPic pic;
        pic.initPlotPic(s.dimensions.getHiResPort());
        QCOMPARE(plot->buildFillPlot(pic, s, fill, lim), 0);
        pic.closePlotPic();
        const QStringList all = PicLister::path(pic.bytes());
        QStringList polygons;
        for (const QString &l : all)
            if (l.startsWith("PaintPoly") || l.startsWith("FramePoly"))
                polygons << l;
        QTEST(polygons, "polygons");
        QTEST(markerPoints(*plot), "markers");
    }

    // An area longer than the polygon buffer is recorded as pieces that fit
    // it, each joining the next, and outlined as one line.
    void fillLongArea()
    {
        // The odd count makes the last X exactly 10, so the final piece has to end at X(10). Y
        // moves between 1 and 9 and stays inside the axis.
        const int n = 250001;
        QVector<double> x(n), y(n);
        for (int i = 0; i < n; ++i) {
            x[i] = 10.0 * i / (n - 1);
            y[i] = 5 + 4 * std::sin(i / 1000.0);
        }
        Sheet sheet({x, y});
        // Without this, the test would also add a marker for each of the 250,001 points.
        auto plot = plainPlot(PlotTypes::Fill, [](PlotSettings &s) { s.variables[0].main.markerShow = 0; });
        PlotSettings &s = plot->getPlotSettings();
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        QVector<QVector<int>> rows = Plot::makeRowCounts(plot->getPlotSelection());
        FillData fill;
        int curves = 0;
        QVERIFY(!plot->GetFillPlotData(plot->getPlotSelection(), rows, fill, curves));
        Limits lim = s.axisOptions.getAxisLimits();
        PlotPic pic;
        pic.initPlotPic(s.dimensions.getHiResPort());
        plot->buildFillPlot(pic, s, fill, lim);
        QVERIFY(pic.closePlotPic());
        QVERIFY(!pic.hasRecordingFailed());
        const QStringList all = PicLister::list(pic.bytes(), [](unsigned char op) {
            return op == PlotPic::PaintPoly || op == PlotPic::FramePoly;
        });
        // The outline is drawn as a line, so no framed polygon may appear; framing the pieces
        // would draw their inner joints as visible edges. All three listed operations are
        // therefore filled polygons.
        QCOMPARE(countOf(all, "FramePoly"), 0);
        QCOMPARE(all.size(), 3);
        double covered = X(0);
        for (const QString &line : all) {
            // The first word is the operation's name; the rest are the "x,y" pairs.
            const QStringList points = line.split(' ').mid(1);
            QVERIFY(points.size() < PlotPic::MaxPolyPoints);
            // Each piece starts where the last one ended and closes on itself.
            QCOMPARE(points.first().split(',').first().toDouble(), covered);
            QCOMPARE(points.first(), points.last());
            // The last three points of a piece are its two bottom corners and the repeated first
            // point, so the fourth from the end is the last point on the curve. The next piece has
            // to start at that same X, or a gap would show.
            covered = points.at(points.size() - 4).split(',').first().toDouble();
        }
        // Together with the start at X(0), this proves that the pieces cover the whole width of
        // the area.
        QCOMPARE(covered, X(10));
    }
};

MP_TEST_MAIN(tst_XYPlots)
#include "tst_xyplots.moc"
