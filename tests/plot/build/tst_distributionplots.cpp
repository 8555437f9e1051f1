// Histograms, box and percentile plots and probability plots through their
// recorded pictures, markers and labels.

#include "PicLister.h"
#include "RebuildFixtures.h"

#include "shell/MessageCatcher.h"
#include "support/MPTestMain.h"

using namespace AxisFixture;

// Calls the counting and building methods of the histogram, box, percentile, probability, summary
// and dot plots directly and compares the results with worked numbers. The usual path is to fill a
// sheet, add its columns to the plot's selection, make the row counts, run the counting step where
// the plot type has one, and then build into a fresh picture. What comes out is read back as text
// lines from the picture, as marker points and labels held by the plot, and as settings the
// builders wrote back. The metatype lets nested value lists serve as test data columns.
Q_DECLARE_METATYPE(QVector<QVector<double>>)

namespace
{

// The plot coordinate of a value on a linear axis, rounded as plot coordinates are. Coordinates
// grow downwards, so larger values give smaller results: on 0 to 10, Y(5) is 5200 - 2000 = 3200
// and Y(10) is 1200.
double Y(double y, double min = 0, double max = 10)
{
    return Plot::roundPlotCoordinate(Bottom - (y - min) / (max - min) * Side);
}

// Callers look for line operations with "L " and its trailing space; a bare "L" would count the
// LineClip lines as well.
int countOf(const QStringList &lines, const QString &prefix)
{
    int n = 0;
    for (const QString &l : lines)
        n += l.startsWith(prefix) ? 1 : 0;
    return n;
}

QStringList withPrefix(const QStringList &lines, const QString &prefix)
{
    QStringList out;
    for (const QString &l : lines)
        if (l.startsWith(prefix))
            out << l;
    return out;
}

// A common starting point for all variables, so that a test shows only what it sets itself. Error
// bars are off for both directions because each bar on would add lines to the picture.
void plainVariables(PlotSettings &s)
{
    for (VariableSettings &v : s.variables) {
        v.main.lineStyle = 0;
        v.main.markerShow = 2;
        v.main.markerCount = 1;
        v.main.marker = 1;
        v.main.fillPattern = 1;
        v.xDrop.style = v.yDrop.style = 8;
    }
    for (EBar &bar : s.errorBars)
        bar.xOn = bar.yOn = false;
}

// Both axes run from 0 to 10, which is also the default range of Y(), and columns fill their whole
// slot. The test's own setup comes last and so overrides any of this.
std::unique_ptr<Plot> plainPlot(int type, const SettingsSetup &setup = {})
{
    return axisPlot(type, [&](PlotSettings &s) {
        plainVariables(s);
        for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y})
            linear(*a, 0, 10, 1);
        s.generalOptions.columnOffset = 0;
        if (setup)
            setup(s);
    });
}

} // namespace

// The class has no fields: each data row makes its own sheet, plot and picture, so rows can run
// alone or in any order.
class tst_DistributionPlots : public QObject
{
    Q_OBJECT

private slots:
    // Counting: automatic doubling, the bin-edge tolerance by column type,
    // the 200-bin limit and a range without width.
    void histogramCounts_data()
    {
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<bool>("floatColumn");
        QTest::addColumn<int>("fixedBins"); // 0 automatic
        QTest::addColumn<double>("xMax");
        QTest::addColumn<int>("bins");
        QTest::addColumn<QVector<int>>("firstBins"); // counts of the first three bins
        // Both sets hold 90 values, 40 of them below 1. In crowded these are all equal, so no
        // finer division separates them; in split they are 0.2 and 0.7, which part as soon as the
        // bins are 0.5 wide.
        QVector<double> crowded(40, 0.5), split;
        for (int i = 0; i < 20; ++i)
            split << 0.2 << 0.7;
        // Five values in each of the other unit-wide bins, and five more at 9.7 below, give the 50
        // that the 40 are weighed against.
        for (int b = 1; b < 10; ++b)
            for (int i = 0; i < 5; ++i) {
                crowded << b + 0.5;
                split << b + 0.5;
            }
        for (int i = 0; i < 5; ++i) {
            crowded << 9.7;
            split << 9.7;
        }
        // Forty bins over 0 to 10 are 0.25 wide, so 0.5 opens the third bin and the first two stay
        // empty.
        QTest::newRow("40 of 90 in one bin stay crowded: 40 bins") << crowded << false << 0 << 10.0 << 40
                                                                   << QVector<int>{0, 0, 40};
        QTest::newRow("40 of 90 that split on doubling: 20 bins") << split << false << 0 << 10.0 << 20
                                                                  << QVector<int>{20, 20, 0};
        // With 200 bins of width 0.05 the value 0.01 falls into bin 0, and 5 into bin 100, beyond
        // the three bins compared.
        QTest::newRow("500 fixed bins become 200") << QVector<double>{0.01, 5} << false << 500 << 10.0 << 200
                                                    << QVector<int>{1, 0, 0};
        // Bins are 1 wide here. Floats just below 1 are about 6e-8 apart, so the column can hold
        // 0.999996 apart from 1; it is the tolerance for float columns that lifts the value into
        // bin 1, not rounding in storage.
        QTest::newRow("float just below an edge counts above it")
            << QVector<double>{0.999996} << true << 10 << 10.0 << 10 << QVector<int>{0, 1, 0};
        QTest::newRow("double just below an edge stays below")
            << QVector<double>{0.999996} << false << 10 << 10.0 << 10 << QVector<int>{1, 0, 0};
        QTest::newRow("double within 1e-12 of an edge counts above")
            << QVector<double>{1 - 1e-14} << false << 10 << 10.0 << 10 << QVector<int>{0, 1, 0};
        // Minimum and maximum are both 0, so a bin would have width 0; the counting has to leave
        // the bins empty instead of dividing by it.
        QTest::newRow("a range without width counts nothing")
            << QVector<double>{0, 0} << false << 10 << 0.0 << 10 << QVector<int>{0, 0, 0};
    }

    void histogramCounts()
    {
        QFETCH(QVector<double>, values);
        QFETCH(bool, floatColumn);
        QFETCH(int, fixedBins);
        QFETCH(double, xMax);
        Sheet sheet({values});
        if (floatColumn) {
            sheet.window->changeDataType(0, MP::FloatType, false);
            // The values are set again after the type change, so that they go through the float
            // column.
            for (int r = 0; r < values.size(); ++r)
                sheet.window->getColumn(0)->setDataValue(r, values[r]);
        }
        auto plot = plainPlot(PlotTypes::Histogram);
        // A reference into the plot's settings, because hcount writes the number of bins it
        // settled on to binCount, and the check below reads it from there.
        GeneralPlotOptions &go = plot->getPlotSettings().generalOptions;
        go.histogramOptions.bits = fixedBins ? HistogramOptions::FixedBinCount : 0;
        go.fixedBinCount = short(fixedBins);
        addGroup(plot->getPlotSelection(), sheet, {0});
        QVector<QVector<int>> rows = Plot::makeRowCounts(plot->getPlotSelection());
        QVector<QVector<int>> counts;
        double largest = -1;
        int variables = 0;
        plot->hcount(plot->getPlotSelection(), rows, 0, xMax, 10, counts, 0, largest, variables);
        QTEST(int(go.binCount), "bins");
        QCOMPARE(variables, 1);
        QFETCH(QVector<int>, firstBins);
        QCOMPARE(counts[0].mid(0, 3), firstBins);
    }

    // Bars stack with the last variable at the bottom; a largest count of 0
    // or a bin count of 0 neither divides by zero nor draws.
    void histogramBars_data()
    {
        QTest::addColumn<int>("bins");
        QTest::addColumn<double>("yMax");
        QTest::addColumn<QStringList>("bars");
        // With a maximum of 4 over 4000 units one count is 1000 high, and ten bins are 400 wide
        // each. Variable 1 stands on the axis from 5200 up to 4200, and the two counts of variable
        // 0 go from there up to 2200.
        QTest::newRow("last variable at the bottom")
            << 10 << 4.0 << QStringList{"FRect 1200 4200 400 1000 1", "FRect 1200 2200 400 2000 0"};
        QTest::newRow("Y maximum 0 draws no bars") << 10 << 0.0 << QStringList{};
        // The counts are unchanged from the first row; only the bars widen, from 400 to the
        // frame's full 4000.
        QTest::newRow("no bins in use draw one bin")
            << 0 << 4.0 << QStringList{"FRect 1200 4200 4000 1000 1", "FRect 1200 2200 4000 2000 0"};
    }

    void histogramBars()
    {
        QFETCH(int, bins);
        QFETCH(double, yMax);
        Sheet sheet(QVector<QVector<double>>{{1}, {1}});
        auto plot = plainPlot(PlotTypes::Histogram);
        PlotSettings &s = plot->getPlotSettings();
        s.generalOptions.binCount = short(bins);
        s.generalOptions.drawColumnFrame = false;
        s.variables[0].main.fillPattern = 23;
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        // Filled by hand, so the bars are tested without hcount. Each row has 201 cells, one more
        // than the limit of 200 bins.
        QVector<QVector<int>> counts(99, QVector<int>(201, 0));
        counts[0][0] = 2;
        counts[1][0] = 1;
        Limits lim = s.axisOptions.getAxisLimits();
        lim.y.max = yMax;
        int variables = 2;
        PlotPic pic;
        pic.initPlotPic(s.dimensions.getHiResPort());
        plot->buildHistogram(pic, plot->getPlotSelection(), s, counts, variables, lim);
        pic.closePlotPic();
        // Only the filled rectangles are compared; frames are switched off above, and other
        // operations do not matter here.
        QTEST(withPrefix(PicLister::list(pic.bytes()), "FRect"), "bars");
        // Pattern 23 of the first group's variables is saved back as 0.
        QCOMPARE(s.variables[0].main.fillPattern, short(0));
    }

    void histogramCountLabels_data()
    {
        QTest::addColumn<bool>("swap");
        QTest::addColumn<int>("rotation");
        QTest::newRow("upright axes") << false << 1;
        QTest::newRow("swapped axes") << true << 0;
    }

    void histogramCountLabels()
    {
        QFETCH(bool, swap);
        Sheet sheet(QVector<QVector<double>>{{1}});
        // With swapped axes the bars grow to the right from the left edge, so the label has to
        // move along X instead of up.
        auto plot = plainPlot(PlotTypes::Histogram, [&](PlotSettings &s) { s.axisOptions.swapAxes = swap; });
        PlotSettings &s = plot->getPlotSettings();
        s.generalOptions.binCount = 10;
        s.addValues = true;
        QVERIFY(plot->initPlotGroup() > 0);
        addGroup(plot->getPlotSelection(), sheet, {0});
        QVector<QVector<int>> counts(99, QVector<int>(201, 0));
        counts[0][3] = 2;
        Limits lim = s.axisOptions.getAxisLimits();
        lim.y.max = 4;
        int variables = 1;
        PlotPic pic;
        pic.initPlotPic(s.dimensions.getHiResPort());
        plot->buildHistogram(pic, plot->getPlotSelection(), s, counts, variables, lim);
        // The loop keeps the last value label it meets. Bin 3 is the only one with a count, so the
        // text found must be its 2.
        const PlotLabel *found = nullptr;
        for (const PlotLabel &l : plot->getLabels())
            if (!l.isFree() && l.kind == PlotLabel::ValueKind)
                found = &l;
        QVERIFY(found);
        QCOMPARE(found->getText(), QStringLiteral("2"));
        QCOMPARE(found->labelId, short(0));
        QTEST(int(found->rotation), "rotation");
        // Seven window units beyond the bar's top (2000 plot units from the
        // axis, 10 plot units a window unit on this page).
        const QPointF at = plot->MapPtRefToHi(found->position);
        // The label position is stored in reference coordinates and mapped to plot units first. A
        // count of 2 on a maximum of 4 is half of 4000 units, hence the 2000.
        if (swap)
            QCOMPARE(at.x(), Left + 2000 + 70);
        else
            QCOMPARE(at.y(), Bottom - 2000 - 70);
    }

    // The statistics of one box and the markers drawn for it.
    void boxPlots_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<QVector<double>>>("columns");
        QTest::addColumn<QVector<int>>("markerSlots");
        QTest::addColumn<QVector<double>>("record"); // of box 0
        QTest::addColumn<QVector<int>>("markers");   // variable index of each marker
        QVector<double> nine, eight, forty;
        for (int i = 1; i <= 9; ++i)
            nine << i;
        for (int i = 1; i <= 8; ++i)
            eight << i;
        for (int i = 1; i <= 40; ++i)
            forty << i;
        const int box = PlotTypes::Box, percentile = PlotTypes::Percentile;
        // A record lists the lower whisker end, the upper one, the median, the upper quartile and
        // the lower quartile. The quartiles are the medians of the two halves, and with an odd
        // count the median belongs to both: 1 to 5 gives 3, and 5 to 9 gives 7.
        QTest::newRow("1 to 9") << box << QVector<QVector<double>>{nine} << QVector<int>{}
                                << QVector<double>{1, 9, 5, 7, 3} << QVector<int>{};
        // With an even count the halves share no value: 1 to 4 gives 2.5 and 5 to 8 gives 6.5.
        QTest::newRow("1 to 8") << box << QVector<QVector<double>>{eight} << QVector<int>{}
                                << QVector<double>{1, 8, 4.5, 6.5, 2.5} << QVector<int>{};
        // The quartiles are 2 and 4, so the upper fence is 4 + 1.5 * 2 = 7. The whisker stops at
        // 4, the largest value within the fence, and 100 gets a marker with the variable index 99,
        // which tells outliers from marker variables.
        QTest::newRow("100 is an outlier") << box << QVector<QVector<double>>{{1, 2, 3, 4, 100}} << QVector<int>{}
                                           << QVector<double>{1, 4, 3, 4, 2} << QVector<int>{99};
        // Same quartiles and same fence of 7 as in the row before, so the comparison with the
        // fence must let an equal value through.
        QTest::newRow("a value on the fence is a whisker end")
            << box << QVector<QVector<double>>{{1, 2, 3, 4, 7}} << QVector<int>{} << QVector<double>{1, 7, 3, 4, 2}
            << QVector<int>{};
        // Leaving out the infinite cell gives the five values of the row above, and so the same
        // record.
        QTest::newRow("infinite and undefined cells are empty")
            << box << QVector<QVector<double>>{{1, 2, qInf(), 3, 4, 7}} << QVector<int>{}
            << QVector<double>{1, 7, 3, 4, 2} << QVector<int>{};
        // For percentile plots the first two entries are the outer percentiles instead of whisker
        // ends. The halves 1 to 20 and 21 to 40 give the quartiles 10.5 and 30.5.
        QTest::newRow("40 values: 2nd smallest and 2nd largest")
            << percentile << QVector<QVector<double>>{forty} << QVector<int>{} << QVector<double>{2, 39, 20.5, 30.5, 10.5}
            << QVector<int>{};
        QTest::newRow("one value is both percentiles")
            << percentile << QVector<QVector<double>>{{6}} << QVector<int>{} << QVector<double>{6, 6, 6, 6, 6}
            << QVector<int>{};
        // Two boxes; the marker column's third row has no box.
        QTest::newRow("marker rows beyond the boxes are ignored")
            << box << QVector<QVector<double>>{nine, nine, {4, 5, 6}} << QVector<int>{2}
            << QVector<double>{1, 9, 5, 7, 3} << QVector<int>{2, 2};
        QTest::newRow("percentile marker variable")
            << percentile << QVector<QVector<double>>{nine, {4}} << QVector<int>{1}
            << QVector<double>{1, 9, 5, 7, 3} << QVector<int>{1};
    }

    void boxPlots()
    {
        QFETCH(int, type);
        QFETCH(QVector<QVector<double>>, columns);
        QFETCH(QVector<int>, markerSlots);
        Sheet sheet(columns);
        auto plot = plainPlot(type);
        PlotSettings &s = plot->getPlotSettings();
        QVector<int> slotList;
        for (int c = 0; c < columns.size(); ++c)
            slotList << c;
        addGroup(plot->getPlotSelection(), sheet, slotList, markerSlots);
        PlotSelection &sel = plot->getPlotSelection();
        // The row counts come from the finished selection, so they are made after addGroup. The
        // counting step then fills stats and boxes, which the builder takes as they are.
        QVector<QVector<int>> rows = Plot::makeRowCounts(sel);
        QVector<QVector<double>> stats;
        int boxes = 0, markerCount = 0;
        if (type == PlotTypes::Box)
            plot->bcount(sel, rows, stats, boxes, markerCount);
        else
            plot->pcount(sel, rows, stats, boxes, markerCount);
        QTEST(stats[0], "record");
        // Reaches up to 100 so that the outlier of that value lies on the top edge of the frame,
        // at plot coordinate 1200.
        ALimits value;
        value.min = 0;
        value.max = 100;
        PlotPic pic;
        pic.initPlotPic(s.dimensions.getHiResPort());
        const bool none = type == PlotTypes::Box
                              ? plot->buildBoxPlot(pic, s, sel, rows, stats, boxes, value, Axis::Linear)
                              : plot->buildPercentilePlot(pic, s, sel, rows, stats, boxes, value, Axis::Linear);
        QVERIFY(!none);
        QVector<int> indexes;
        for (const MarkerPt &m : plot->getMarkerPts())
            indexes << m.varIndex;
        QTEST(indexes, "markers");
        // Outliers and marker values sit in the middle of their box's slot.
        const double slot = std::trunc(Side) / boxes;
        // Marker k is expected in box k, which holds because each box has one marker value at
        // most. Two boxes have slots of 2000 units, so their markers belong at 2200 and 4200.
        for (int k = 0; k < plot->getMarkerPts().size(); ++k) {
            const MarkerPt &m = plot->getMarkerPts().at(k);
            if (m.varIndex == 99)
                QCOMPARE(m.pt, QPointF(Left + slot / 2, Y(100, 0, 100)));
            else
                QCOMPARE(m.pt.x(), Plot::roundPlotCoordinate(Left + k * slot + slot / 2));
        }
    }

    // One box over the whole frame: the box, its median, outline and whiskers.
    void boxPicture()
    {
        Sheet sheet({{1, 2, 3, 4, 5, 6, 7, 8, 9}});
        auto plot = plainPlot(PlotTypes::Box);
        PlotSettings &s = plot->getPlotSettings();
        addGroup(plot->getPlotSelection(), sheet, {0});
        PlotSelection &sel = plot->getPlotSelection();
        QVector<QVector<int>> rows = Plot::makeRowCounts(sel);
        QVector<QVector<double>> stats;
        int boxes = 0, markers = 0;
        plot->bcount(sel, rows, stats, boxes, markers);
        PlotPic pic;
        pic.initPlotPic(s.dimensions.getHiResPort());
        plot->buildBoxPlot(pic, s, sel, rows, stats, boxes, s.axisOptions.getAxisLimits().y, Axis::Linear);
        pic.closePlotPic();
        // The filter lets through only moves, lines and filled rectangles, so pens, clips and
        // other state changes cannot disturb the comparison.
        const QStringList path = PicLister::list(pic.bytes(), [](unsigned char op) {
            return op == PlotPic::M_off || op == PlotPic::ClipL_off || op == PlotPic::f_rect;
        });
        const auto y = [](double v) { return QString::number(Y(v)); };
        // In order: the box filled from 7 down to 3, the median across it at 5, the closed
        // outline, then the lower and the upper whisker from the middle at 3200. Each whisker ends
        // in a cap reaching 60 units to either side.
        QCOMPARE(path, (QStringList{"FRect 1200 " + y(7) + " 4000 1600 0", "M 1200 " + y(5), "L 5200 " + y(5),
                                    "M 1200 " + y(7), "L 1200 " + y(3), "L 5200 " + y(3), "L 5200 " + y(7),
                                    "L 1200 " + y(7), "M 3200 " + y(3), "L 3200 " + y(1), "M 3140 " + y(1),
                                    "L 3260 " + y(1), "M 3200 " + y(7), "L 3200 " + y(9), "M 3140 " + y(9),
                                    "L 3260 " + y(9)}));
    }

    // A broken Y axis draws the boxes once per part, each part clipped to
    // its own frame; the settings that box plots cannot draw are saved as 0.
    void boxSectionsAndSavedSettings_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<short>("savedFill");
        QTest::newRow("box") << int(PlotTypes::Box) << short(0);
        QTest::newRow("percentile keeps the pattern") << int(PlotTypes::Percentile) << short(23);
    }

    void boxSectionsAndSavedSettings()
    {
        QFETCH(int, type);
        // The quartiles are 2 and 8, so the box itself spans the break from 4 to 6 and each part
        // has to draw its share of it.
        Sheet sheet({{1, 2, 3, 8, 9}});
        auto plot = plainPlot(type, [](PlotSettings &s) {
            breakAt(s.axisOptions.y, 4, 6, 1);
            s.variables[0].main.fillPattern = 23;
            s.variables[0].main.marker = 21;
        });
        PlotSettings &s = plot->getPlotSettings();
        addGroup(plot->getPlotSelection(), sheet, {0});
        PlotSelection &sel = plot->getPlotSelection();
        QVector<QVector<int>> rows = Plot::makeRowCounts(sel);
        QVector<QVector<double>> stats;
        int boxes = 0, markers = 0;
        if (type == PlotTypes::Box)
            plot->bcount(sel, rows, stats, boxes, markers);
        else
            plot->pcount(sel, rows, stats, boxes, markers);
        PlotPic pic;
        pic.initPlotPic(s.dimensions.getHiResPort());
        const ALimits value = s.axisOptions.getAxisLimits().y;
        if (type == PlotTypes::Box)
            plot->buildBoxPlot(pic, s, sel, rows, stats, boxes, value, Axis::Linear);
        else
            plot->buildPercentilePlot(pic, s, sel, rows, stats, boxes, value, Axis::Linear);
        pic.closePlotPic();
        const QStringList clips = withPrefix(PicLister::list(pic.bytes()), "LineClip");
        QCOMPARE(clips.size(), 2);
        // Two equal clips would mean that both parts were drawn in the same frame.
        QVERIFY(clips[0] != clips[1]);
        QCOMPARE(countOf(PicLister::list(pic.bytes()), "FRect"), 2);
        // One group is opened for each part of the axis.
        QCOMPARE(countOf(PicLister::list(pic.bytes()), "Begin"), 2);
        QTEST(s.variables[0].main.fillPattern, "savedFill");
        QCOMPARE(s.variables[0].main.marker, short(0));
        // The full frame is set again afterwards.
        QCOMPARE(s.dimensions.yAxisLength, Side);
    }

    // Plotting positions on the linear and the normal scale.
    void probabilityPositions_data()
    {
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<bool>("normal");
        QTest::addColumn<QVector<double>>("positions"); // in X axis units
        // Value i of n, counted from 1 in rising order, stands at (i - 0.5) / n: for four values
        // 12.5, 37.5, 62.5 and 87.5 %.
        QTest::newRow("linear") << QVector<double>{3, 1, 4, 2} << false << QVector<double>{12.5, 37.5, 62.5, 87.5};
        // The same four positions turned into normal deviates; 12.5 % is about -1.15 and 87.5 %
        // mirrors it.
        QTest::newRow("normal") << QVector<double>{3, 1, 4, 2} << true
                                << QVector<double>{-1.150349, -0.318639, 0.318639, 1.150349};
        QTest::newRow("one value at 50 %") << QVector<double>{7} << false << QVector<double>{50};
        QTest::newRow("one value at deviate 0") << QVector<double>{7} << true << QVector<double>{0};
        QTest::newRow("non-finite cells are empty") << QVector<double>{qQNaN(), 7, -qInf()} << false
                                                   << QVector<double>{50};
    }

    void probabilityPositions()
    {
        QFETCH(QVector<double>, values);
        QFETCH(bool, normal);
        QFETCH(QVector<double>, positions);
        Sheet sheet({values});
        // NaN leaves a sheet cell empty; fill it to see that it is still skipped.
        for (int r = 0; r < values.size(); ++r)
            if (std::isnan(values[r])) {
                sheet.window->getColumn(0)->setDataValue(r, values[r]);
                sheet.window->getColumn(0)->setFillBit(r);
            }
        // The axis range is in the units of the positions: percent on the linear scale, standard
        // deviations on the normal one.
        const double xMin = normal ? -2 : 0, xMax = normal ? 2 : 100;
        auto plot = plainPlot(PlotTypes::Probability, [&](PlotSettings &s) {
            s.generalOptions.probabilityScale = normal ? 1 : 0;
            linear(s.axisOptions.x, xMin, xMax, 1);
        });
        PlotSettings &s = plot->getPlotSettings();
        QCOMPARE(s.isNormalProbScale(), normal);
        addGroup(plot->getPlotSelection(), sheet, {0});
        QVector<QVector<int>> rows = Plot::makeRowCounts(plot->getPlotSelection());
        Limits lim = s.axisOptions.getAxisLimits();
        int variables = 0;
        PlotPic pic;
        pic.initPlotPic(s.dimensions.getHiResPort());
        plot->buildProbPlot(pic, s, plot->getPlotSelection(), rows, variables, lim);
        QCOMPARE(variables, 1);
        const QVector<MarkerPt> &markers = plot->getMarkerPts();
        QCOMPARE(markers.size(), positions.size());
        // The plot sorts its points, so marker i belongs to the i-th smallest finite value, not to
        // row i of the sheet.
        QVector<double> sortedValues;
        for (double v : values)
            if (std::isfinite(v))
                sortedValues << v;
        std::sort(sortedValues.begin(), sortedValues.end());
        for (int i = 0; i < markers.size(); ++i) {
            const double x = Left + (positions[i] - xMin) / (xMax - xMin) * Side;
            // One plot unit is left for the rounding of plot coordinates. On the normal scale a
            // deviate of 1 is 1000 units long, so the six decimals of the expected values are
            // precise enough.
            QVERIFY2(std::fabs(markers[i].pt.x() - x) <= 1, qPrintable(QString::number(markers[i].pt.x())));
            QCOMPARE(markers[i].pt.y(), Y(sortedValues[i]));
        }
    }

    // A broken X axis draws every point in both parts; markers fall only in
    // the part that holds them. Error bars are drawn along Y only.
    void probabilitySectionsAndErrorBars()
    {
        Sheet sheet({{3, 1, 4, 2}});
        // Each call makes a new plot over the same sheet and returns the path lines with the
        // number of markers, so that two settings can be compared directly.
        auto build = [&](const SettingsSetup &setup) {
            auto plot = plainPlot(PlotTypes::Probability, [&](PlotSettings &s) {
                linear(s.axisOptions.x, 0, 100, 10);
                s.generalOptions.probabilityScale = 0;
                if (setup)
                    setup(s);
            });
            PlotSettings &s = plot->getPlotSettings();
            addGroup(plot->getPlotSelection(), sheet, {0});
            QVector<QVector<int>> rows = Plot::makeRowCounts(plot->getPlotSelection());
            Limits lim = s.axisOptions.getAxisLimits();
            int variables = 0;
            PlotPic pic;
            pic.initPlotPic(s.dimensions.getHiResPort());
            plot->buildProbPlot(pic, s, plot->getPlotSelection(), rows, variables, lim);
            pic.closePlotPic();
            return std::make_pair(PicLister::path(pic.bytes()), plot->getMarkerPts().size());
        };
        // The points stand at 12.5, 37.5, 62.5 and 87.5, two on either side of the break, so the
        // two parts together hold four markers.
        const auto broken = build([](PlotSettings &s) { breakAt(s.axisOptions.x, 40, 60, 10); });
        QCOMPARE(countOf(broken.first, "LineClip"), 2);
        // Four points a part, each part opening its own connecting line.
        QCOMPARE(countOf(broken.first, "L "), 6);
        QCOMPARE(broken.second, 4);

        // The inner function holds its own copy of xOn, because it is called after errorBar has
        // returned.
        const auto errorBar = [](bool xOn) {
            return [xOn](PlotSettings &s) {
                EBar &bar = s.errorBars[0];
                bar.xOn = xOn;
                bar.yOn = true;
                // X and Y get the same amounts, so the two builds differ in xOn alone and equal
                // paths show that it has no effect.
                for (ErrOptions *o : {&bar.x, &bar.y}) {
                    o->upperType = o->lowerType = ErrOptions::FixedValue;
                    o->fixedValue = 1;
                }
                s.generalOptions.errorBarLength = 0;
            };
        };
        const QStringList yOnly = build(errorBar(false)).first;
        QCOMPARE(build(errorBar(true)).first, yOnly);
        // Each point has a stem up and one down.
        QCOMPARE(countOf(yOnly, "L "), 3 + 8);
        // The smallest value, 1, stands at 12.5 %, which is 1200 + 500 = 1700. Its bar of fixed
        // length 1 reaches up to 2 and down to 0.
        QVERIFY(yOnly.contains(QStringLiteral("L 1700 %1").arg(Y(2))));
        QVERIFY(yOnly.contains(QStringLiteral("L 1700 %1").arg(Y(0))));
    }
    // The summary record of one column: the statistic shown and the two
    // error amounts.
    void summaryRecords_data()
    {
        QTest::addColumn<QVector<QVector<double>>>("columns");
        QTest::addColumn<int>("display");
        QTest::addColumn<int>("upperKind");
        QTest::addColumn<int>("lowerKind");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QVector<double>>("record");
        // A record holds the statistic shown, the upper amount and the lower one. The median is 2,
        // but the deviation is taken about the mean 4.33 and divides by n - 1: sqrt(48.667 / 2) =
        // 4.932883, and over sqrt(3) that is 2.848001.
        QTest::newRow("median shown, error and deviation of the values")
            << QVector<QVector<double>>{{1, 2, 10}} << 1 << int(ErrOptions::StandardError) << int(ErrOptions::StdDev)
            << 0.0 << QVector<double>{2, 2.848001, 4.932883};
        // The amounts are lengths, so the negative sign of the value must not carry over to them.
        QTest::newRow("10 % of -20 gives 2 on both halves")
            << QVector<QVector<double>>{{-20}} << 0 << int(ErrOptions::Percent) << int(ErrOptions::Percent) << 10.0
            << QVector<double>{-20, 2, 2};
        // Rows 0 to 2 hold both values: the mean of 10, 20 and 30.
        QTest::newRow("an error column over the rows valid in both")
            << QVector<QVector<double>>{{1, 2, 3, Empty}, {10, 20, 30, 80}} << 0 << int(ErrOptions::DataColumn)
            << int(ErrOptions::NoError) << 0.0 << QVector<double>{2, 20, 0};
        // Row 3 has an error of 80 but no value, so it does not count and the maximum is 30. The
        // statistic chosen for the values is applied to the error column as well.
        QTest::newRow("the maximum of the error column with Maximum shown")
            << QVector<QVector<double>>{{1, 2, 3, Empty}, {10, 20, 30, 80}} << 5 << int(ErrOptions::DataColumn)
            << int(ErrOptions::DataColumn) << 0.0 << QVector<double>{3, 30, 30};
    }

    void summaryRecords()
    {
        QFETCH(QVector<QVector<double>>, columns);
        QFETCH(int, display);
        QFETCH(int, upperKind);
        QFETCH(int, lowerKind);
        QFETCH(double, percent);
        QFETCH(QVector<double>, record);
        Sheet sheet(columns);
        auto plot = plainPlot(PlotTypes::SummaryColumn);
        PlotSettings &s = plot->getPlotSettings();
        s.generalOptions.summaryStatistic = short(display);
        EBar &bar = s.errorBars[0];
        bar.yOn = true;
        bar.y.upperType = short(upperKind);
        bar.y.lowerType = short(lowerKind);
        // The second column of the sheet, which is read only when a half is of type DataColumn.
        // The selection below contains column 0 alone, so the error column is not plotted as a
        // variable.
        bar.y.upperColumn = bar.y.lowerColumn = 1;
        bar.y.percent = percent;
        addGroup(plot->getPlotSelection(), sheet, {0});
        QVector<QVector<int>> rows = Plot::makeRowCounts(plot->getPlotSelection());
        QVector<QVector<double>> stats;
        int count = 0;
        ALimits value;
        QVERIFY(!plot->summary_count(plot->getPlotSelection(), rows, stats, count, value));
        QCOMPARE(count, 1);
        // The expected records are written with six decimals, which the limit of 1e-6 allows for.
        for (int i = 0; i < 3; ++i)
            QVERIFY2(std::fabs(stats[0][i] - record[i]) < 1e-6, qPrintable(QString::number(stats[0][i])));
    }

    void summaryDateColumnStops()
    {
        Sheet sheet({{date(2020, 1, 1), date(2020, 2, 1)}});
        sheet.window->changeDataType(0, MP::DateTimeType, false);
        auto plot = plainPlot(PlotTypes::SummaryColumn);
        addGroup(plot->getPlotSelection(), sheet, {0});
        QVector<QVector<int>> rows = Plot::makeRowCounts(plot->getPlotSelection());
        QVector<QVector<double>> stats;
        int count = 0;
        ALimits value;
        MessageCatcher catcher;
        // A return value of true stops the plot. The catcher has to exist before this call to
        // receive the message, which must appear exactly once.
        QVERIFY(plot->summary_count(plot->getPlotSelection(), rows, stats, count, value));
        QCOMPARE(catcher.texts,
                 QStringList{QStringLiteral("Sorry, variables containing dates cannot be used in this type of graph.")});
    }

    // Columns up to their summary values; pattern 23 shows a marker; a
    // broken Y axis draws each part in its own frame.
    void summaryPicture_data()
    {
        QTest::addColumn<bool>("broken");
        QTest::addColumn<int>("clips");
        QTest::newRow("whole axis") << false << 1;
        QTest::newRow("broken Y") << true << 2;
    }

    void summaryPicture()
    {
        QFETCH(bool, broken);
        // Two columns share the frame in slots of 2000 units. On the broken axis 4 lies in the
        // lower part and 6 in the upper one, so each part has something to show.
        Sheet sheet(QVector<QVector<double>>{{4}, {6}});
        auto plot = plainPlot(PlotTypes::SummaryColumn, [&](PlotSettings &s) {
            s.variables[1].main.fillPattern = 23;
            s.generalOptions.drawColumnFrame = false;
            if (broken)
                breakAt(s.axisOptions.y, 4.5, 5.5, 1);
        });
        PlotSettings &s = plot->getPlotSettings();
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        QVector<QVector<int>> rows = Plot::makeRowCounts(plot->getPlotSelection());
        QVector<QVector<double>> stats;
        int count = 0;
        ALimits value;
        plot->summary_count(plot->getPlotSelection(), rows, stats, count, value);
        PlotPic pic;
        pic.initPlotPic(s.dimensions.getHiResPort());
        QVERIFY(!plot->buildSummaryColumn(pic, s, stats, count, 0, 10, Axis::Linear));
        pic.closePlotPic();
        const QStringList all = PicLister::list(pic.bytes());
        QTEST(countOf(all, "LineClip"), "clips");
        // Positions along Y are compared on the whole axis only, since a part of a broken axis has
        // its own scale. The column for 4 is 4 * 400 = 1600 units high.
        if (!broken)
            QCOMPARE(withPrefix(all, "FRect"), QStringList{QStringLiteral("FRect 1200 %1 2000 1600 0").arg(Y(4))});
        // Only variable 1 has pattern 23. Its marker stands in the middle of the second slot, 3200
        // + 1000 = 4200, and is recorded once even when the axis has two parts.
        QCOMPARE(plot->getMarkerPts().size(), 1);
        QCOMPARE(plot->getMarkerPts()[0].pt.x(), 4200.0);
        QCOMPARE(plot->getMarkerPts()[0].varIndex, qint16(1));
        if (!broken)
            QCOMPARE(plot->getMarkerPts()[0].pt.y(), Y(6));
    }

    // The size in window units does not grow in step with the size setting: 3 gives 4 units, but
    // 10 gives 9. Marker 11 has its own rule, with 2 units at the same setting of 10.
    void markerSizes_data()
    {
        QTest::addColumn<int>("marker");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("units");
        QTest::newRow("size 5") << 1 << 5 << 5;
        QTest::newRow("size 10") << 1 << 10 << 9;
        QTest::newRow("size 3") << 1 << 3 << 4;
        QTest::newRow("size 1") << 1 << 1 << 2;
        QTest::newRow("marker 11") << 11 << 10 << 2;
    }

    void markerSizes()
    {
        QFETCH(int, marker);
        QFETCH(int, size);
        QFETCH(int, units);
        auto plot = plainPlot(PlotTypes::Dot);
        const PlotSettings &s = plot->getPlotSettings();
        QCOMPARE(Plot::GetMarkerSize(s, marker, size, false), s.dimensions.PScale(units, false));
    }

    // Where the dots of one column land, by the spreading options.
    void dotPlots_data()
    {
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<SettingsSetup>("setup");
        QTest::addColumn<bool>("overlay");
        QTest::addColumn<QVector<double>>("xs");
        QTest::addColumn<QStringList>("lines");
        // One column over the whole frame: centre 3200; marker size 6 is 5
        // window units, 50 plot units.
        const auto scatter = [](PlotSettings &s) { s.generalOptions.dotScatterDuplicates = true; };
        // The first of several equal values stays in the centre, and the next ones go alternately
        // left and right, one marker width of 50 units at a time.
        QTest::newRow("three equal values: centre, left, right")
            << QVector<double>{5, 5, 5} << SettingsSetup(scatter) << false << QVector<double>{3200, 3150, 3250}
            << QStringList{};
        // The three fives are the largest group, so their line takes the full half-length of 2000
        // units, and one marker stands for all three. The single 7 gets a marker but no line.
        QTest::newRow("duplicates as a line of half-length H x 3 / largest")
            << QVector<double>{5, 5, 5, 7} << SettingsSetup([](PlotSettings &s) {
                   s.generalOptions.dotScatterDuplicates = true;
                   s.generalOptions.dotDuplicatesAsLine = true;
               })
            << false << QVector<double>{3200, 3200}
            << QStringList{QStringLiteral("M 1200 %1").arg(Y(5)), QStringLiteral("L 5200 %1").arg(Y(5))};
        // The two values differ by about 1e-13, so an exact comparison would treat them as
        // different and put both in the centre.
        QTest::newRow("1 and 1.0000000000001 are one value")
            << QVector<double>{1, 1.0000000000001} << SettingsSetup(scatter) << false << QVector<double>{3200, 3150}
            << QStringList{};
        QTest::newRow("without scatter-overlapping every value starts at the centre")
            << QVector<double>{5, 5.01} << SettingsSetup() << false << QVector<double>{3200, 3200} << QStringList{};
        // The values lie 0.01 * 400 = 4 units apart, far less than a marker's 50, so the second
        // dot moves aside although it is no duplicate.
        QTest::newRow("close values share a row")
            << QVector<double>{5, 5.01} << SettingsSetup([](PlotSettings &s) {
                   s.generalOptions.dotScatterOverlapping = true;
               })
            << false << QVector<double>{3200, 3150} << QStringList{};
        // Half width 200 holds 8 markers of 50: ten duplicates are spaced 40.
        QTest::newRow("more duplicates than fit compress the spacing")
            << QVector<double>(10, 5) << SettingsSetup([](PlotSettings &s) {
                   s.generalOptions.dotScatterDuplicates = true;
                   // An offset of 90 leaves a tenth of the half slot, 200 units. Nine dots beside
                   // the centre put five on the left, so the step shrinks from 50 to 200 / 5 = 40.
                   s.generalOptions.dotOffset = 90;
               })
            << false << QVector<double>{3200, 3160, 3240, 3120, 3280, 3080, 3320, 3040, 3360, 3000} << QStringList{};
        // The two offsets differ on purpose, 0 for dots and 50 for columns, so that the length of
        // a line shows which of them was used.
        const auto meanAndLine = [](PlotSettings &s) {
            s.generalOptions.dotScatterDuplicates = true;
            s.generalOptions.dotDuplicatesAsLine = true;
            s.generalOptions.dotShowMean = true;
            s.generalOptions.dotOffset = 0;
            s.generalOptions.columnOffset = 50;
        };
        // The mean of three fives is 5, so the mean line falls exactly on the duplicates' line and
        // the same pair of operations appears twice.
        QTest::newRow("the mean line, offset by the variable offset")
            << QVector<double>{5, 5, 5} << SettingsSetup(meanAndLine) << false << QVector<double>{3200}
            << QStringList{QStringLiteral("M 1200 %1").arg(Y(5)), QStringLiteral("L 5200 %1").arg(Y(5)),
                           QStringLiteral("M 1200 %1").arg(Y(5)), QStringLiteral("L 5200 %1").arg(Y(5))};
        // A column offset of 50 halves the half-length to 1000 units, so the line runs from 2200
        // to 4200.
        QTest::newRow("overlay: the column offset and no mean")
            << QVector<double>{5, 5, 5} << SettingsSetup(meanAndLine) << true << QVector<double>{3200}
            << QStringList{QStringLiteral("M 2200 %1").arg(Y(5)), QStringLiteral("L 4200 %1").arg(Y(5))};
    }

    void dotPlots()
    {
        QFETCH(QVector<double>, values);
        QFETCH(SettingsSetup, setup);
        QFETCH(bool, overlay);
        Sheet sheet({values});
        auto plot = plainPlot(PlotTypes::Dot, [&](PlotSettings &s) {
            GeneralPlotOptions &go = s.generalOptions;
            // All spreading options are cleared first, so that a row has just the ones its own
            // setup turns on; an empty setup leaves them all off.
            go.dotScatterOverlapping = go.dotScatterDuplicates = go.dotDuplicatesAsLine = false;
            go.dotShowMean = go.dotShowMedian = false;
            go.dotOffset = 0;
            for (VariableSettings &v : s.variables)
                v.main.markerSize = 6;
            if (setup)
                setup(s);
        });
        PlotSettings &s = plot->getPlotSettings();
        addGroup(plot->getPlotSelection(), sheet, {0});
        QVector<QVector<int>> rows = Plot::makeRowCounts(plot->getPlotSelection());
        PlotPic pic;
        pic.initPlotPic(s.dimensions.getHiResPort());
        QVERIFY(!plot->buildDotPlot(pic, s, plot->getPlotSelection(), rows, 1, 0, 10, Axis::Linear, overlay));
        pic.closePlotPic();
        QVector<double> xs;
        for (const MarkerPt &m : plot->getMarkerPts())
            xs << m.pt.x();
        QTEST(xs, "xs");
        QStringList lines;
        // The trailing spaces keep clip operations out of the list, which leaves the duplicates'
        // lines and the mean lines.
        for (const QString &l : PicLister::path(pic.bytes()))
            if (l.startsWith("M ") || l.startsWith("L "))
                lines << l;
        QTEST(lines, "lines");
    }

    void dotBrokenAxis()
    {
        Sheet sheet({{1, 9}});
        auto plot = plainPlot(PlotTypes::Dot, [](PlotSettings &s) { breakAt(s.axisOptions.y, 4, 6, 1); });
        PlotSettings &s = plot->getPlotSettings();
        addGroup(plot->getPlotSelection(), sheet, {0});
        QVector<QVector<int>> rows = Plot::makeRowCounts(plot->getPlotSelection());
        PlotPic pic;
        pic.initPlotPic(s.dimensions.getHiResPort());
        plot->buildDotPlot(pic, s, plot->getPlotSelection(), rows, 1, 0, 10, Axis::Linear, false);
        pic.closePlotPic();
        QCOMPARE(countOf(PicLister::list(pic.bytes()), "LineClip"), 2);
        // Each value is marked once, in the part that holds it.
        QCOMPARE(plot->getMarkerPts().size(), 2);
        // Coordinates grow downwards, so the marker for 1 has the larger Y. It comes first, ahead
        // of the marker for 9 in the upper part.
        QVERIFY(plot->getMarkerPts()[0].pt.y() > plot->getMarkerPts()[1].pt.y());
    }
};

MP_TEST_MAIN(tst_DistributionPlots)
#include "tst_distributionplots.moc"
