// Column and bar plots through their recorded pictures: column geometry,
// base lines, log baselines, drawing order, line variables, value labels,
// error bars, markers of line variables and fits through column centres.

#include "CategoryFixtures.h"

#include "data/columns/RegInfo.h"
#include "support/MPTestMain.h"

#include <QRegularExpression>

using namespace CategoryFixture;

// QTest::addColumn and QFETCH carry values through QVariant, so these types must be declared as
// metatypes at global scope before the first test that uses them.
Q_DECLARE_METATYPE(QVector<QVector<double>>)
Q_DECLARE_METATYPE(QVector<double>)

namespace
{

// Value 0 .. 10 of the axis frame's bottom-up coordinate.
double Y(double v)
{
    // Page coordinates grow downwards and Bottom is 5200, so Y(2) is 5200 - 800 = 4400. Values
    // below 0 land under the frame: Y(-2) is 6000, which the error bar rows rely on.
    return Bottom - 400 * v;
}

QString M(double x, double y)
{
    // The text must equal the recorded path entry exactly. Ten significant digits in 'g' format
    // print whole units without decimals and still keep a half such as 3199.5.
    return QStringLiteral("M %1 %2").arg(x, 0, 'g', 10).arg(y, 0, 'g', 10);
}
QString L(double x, double y)
{
    // An L entry draws from the point where the path stands, so the tests pair it with the M or L
    // before it.
    return QStringLiteral("L %1 %2").arg(x, 0, 'g', 10).arg(y, 0, 'g', 10);
}

using ErrorSetup = std::function<void(ErrOptions &, PlotSettings &)>;

} // namespace

// The macro specialises a template of the global namespace, so it has to stand outside the unnamed
// one that holds the alias.
Q_DECLARE_METATYPE(ErrorSetup)

class tst_ColumnPlots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlotRebuild(); }

    void columnGeometry_data()
    {
        // The first inner list is the category column and the others are value columns. In the
        // expected rectangles the numbers are left, top, width and height, and the last argument
        // follows the variable's index.
        QTest::addColumn<QVector<QVector<double>>>("columns");
        QTest::addColumn<SettingsSetup>("setup");
        QTest::addColumn<QStringList>("expected");
        // One category takes the whole width of 4000, so a column is 1333.33 wide. The left edges
        // 2533.33 and 3866.67 round to 2533 and 3867.
        QTest::newRow("offset 0: three columns of W / 3")
            << QVector<QVector<double>>{{1}, {2}, {4}, {6}} << SettingsSetup()
            << QStringList{rect(1200, Y(2), 1333, 800, 0), rect(2533, Y(4), 1333, 1600, 1),
                           rect(3867, Y(6), 1333, 2400, 2)};
        QTest::newRow("offset 100: columns of no width")
            << QVector<QVector<double>>{{1}, {2}, {4}} << SettingsSetup([](PlotSettings &s) {
                   // At 100 the columns shrink to nothing and meet at the category's centre, 1200
                   // + 2000 = 3200, but they are still recorded with their full height.
                   s.generalOptions.columnOffset = 100;
               })
            << QStringList{rect(3200, Y(2), 0, 800, 0), rect(3200, Y(4), 0, 1600, 1)};
        QTest::newRow("a line variable takes no slot")
            << QVector<QVector<double>>{{1}, {2}, {4}, {6}} << SettingsSetup([](PlotSettings &s) {
                   // Pattern 23 makes the second variable a line, so the other two share the 4000
                   // units and get 2000 each. The last rectangle keeps index 2, as variables are
                   // not renumbered.
                   s.variables[1].main.fillPattern = 23;
               })
            << QStringList{rect(1200, Y(2), 2000, 800, 0), rect(3200, Y(6), 2000, 2400, 2)};
        // The value 0 gives no rectangle, yet its slot stays reserved: the second column still
        // starts at 3200 and not at 1200.
        QTest::newRow("a column equal to its base draws nothing")
            << QVector<QVector<double>>{{1}, {0}, {3}} << SettingsSetup()
            << QStringList{rect(3200, Y(3), 2000, 1200, 1)};
        QTest::newRow("a falling column hangs from the base")
            << QVector<QVector<double>>{{1}, {-2}} << SettingsSetup([](PlotSettings &s) {
                   // With an axis from -5 to 5 the base 0 lies at 5200 - 2000 = 3200. The column
                   // for -2 has its top there and reaches 800 units down.
                   linear(s.axisOptions.y, -5, 5, 1);
               })
            << QStringList{rect(1200, 3200, 4000, 800, 0)};
        QTest::newRow("log axis: columns start at the axis minimum")
            << QVector<QVector<double>>{{1}, {100}} << SettingsSetup([](PlotSettings &s) {
                   // The axis spans two decades over 4000 units, so 100 stands one decade, or 2000
                   // units, above the minimum of 10.
                   logarithmic(s.axisOptions.y, 10, 1000);
               })
            << QStringList{rect(1200, 3200, 4000, 2000, 0)};
        QTest::newRow("log axis with the adjusted baseline: columns start at 1")
            << QVector<QVector<double>>{{1}, {100}} << SettingsSetup([](PlotSettings &s) {
                   // A base of 1 lies one decade below the axis minimum. The column is therefore
                   // two decades tall, 4000 units from 3200 to 7200, and runs past the frame's
                   // bottom at 5200.
                   logarithmic(s.axisOptions.y, 10, 1000);
                   s.generalOptions.adjustLogBaseline = true;
               })
            << QStringList{rect(1200, 3200, 4000, 4000, 0)};
        QTest::newRow("horizontal bars lie along the page")
            << QVector<QVector<double>>{{1, 2}, {5, 10}} << SettingsSetup([](PlotSettings &s) {
                   // The plot is created as a column plot, so after the change of type the axes
                   // must be laid out again. Value 5 of 10 then gives a length of 2000, and the
                   // first category takes the lower half of the frame.
                   s.setPlotType(PlotTypes::HorizontalBar);
                   s.SetAxisLengthAndOffset(s.getHiResAxis());
               })
            << QStringList{rect(1200, 3200, 2000, 2000, 0), rect(1200, 1200, 4000, 2000, 0)};
    }
    void columnGeometry()
    {
        QFETCH(QVector<QVector<double>>, columns);
        QFETCH(SettingsSetup, setup);
        QFETCH(QStringList, expected);
        Sheet sheet{columns};
        // Column 0 serves as the category, and the rest become variables in sheet order.
        QVector<int> indexes;
        for (int c = 0; c < columns.size(); ++c)
            indexes << c;
        CategoryPlot p(PlotTypes::Column, sheet, indexes, setup);
        // The whole list is compared, so an additional rectangle or a changed drawing order fails
        // too.
        QCOMPARE(rects(p.columns()), expected);
    }

    void baseLine_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("base at the axis minimum: none") << 0.0 << false;
        QTest::newRow("base inside the range") << -5.0 << true;
        QTest::newRow("base below the range: none") << 1.0 << false;
    }
    void baseLine()
    {
        QFETCH(double, min);
        QFETCH(bool, drawn);
        Sheet sheet{{{1}, {3}}};
        CategoryPlot p(PlotTypes::Column, sheet, {0, 1}, [min](PlotSettings &s) { linear(s.axisOptions.y, min, 5, 1); });
        const QStringList path = p.columns();
        // This is where 0 falls on an axis from min to 5. For -5 it is 5200 - 2000 = 3200, inside
        // the frame; for 1 it is 5200 + 1000 = 6200, below it.
        const double zero = Bottom - 4000 * (0 - min) / (5 - min);
        QCOMPARE(path.contains(M(Left, zero)) && path.contains(L(Right, zero)), drawn);
    }

    // All columns of both axes lie under every line.
    void doubleYDrawsColumnsFirst()
    {
        Sheet sheet{{{1, 2}, {2, 3}, {4, 5}, {6, 7}}};
        CategoryPlot p(PlotTypes::DoubleYColumn, sheet, {0, 1, 2, 3},
                       [](PlotSettings &s) { s.variables[2].main.fillPattern = 23; }, {2, 3});
        const QStringList path = p.columns();
        // Two column variables in two categories make four rectangles; the third variable is a
        // line and adds none.
        QCOMPARE(rects(path).size(), 4);
        int lastRect = -1;
        for (int i = 0; i < path.size(); ++i)
            if (path.at(i).startsWith("FRect"))
                lastRect = i;
        // The line variable (on Y2, 0 .. 10) starts at the first category's centre.
        const int lineStart = path.indexOf(M(Left + 1000, Y(6)));
        QVERIFY(lineStart > 0);
        QVERIFY(lastRect < lineStart);
    }

    void horizontalBarLabels()
    {
        Sheet sheet{{{1}, {5}}};
        CategoryPlot p(PlotTypes::HorizontalBar, sheet, {0, 1}, [](PlotSettings &s) { s.addValues = true; });
        const QStringList bars = rects(p.columns());
        QCOMPARE(bars, QStringList{rect(1200, 1200, 2000, 4000, 0)});
        const auto labels = p.valueLabels(80);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.at(0)->rotation, short(0));
        QCOMPARE(labels.at(0)->getText(), QStringLiteral("5"));
        const PlotDimensions &d = p.settings().dimensions;
        // Label positions are kept in reference units, while the bars are recorded in
        // high-resolution ones, so the point is mapped before the two are compared.
        const QPointF hi = MapPoint(labels.at(0)->position, d.getRefRect(), d.getHiResPlot());
        // The label starts at the end of the bar, 2000 units for value 5, plus a scaled gap of 7.
        QCOMPARE(hi.x(), Left + 2000 + d.PScale(7, false));
    }

    void columnLabels()
    {
        Sheet sheet{{{1, 2}, {0, -3}}};
        CategoryPlot p(PlotTypes::Column, sheet, {0, 1}, [](PlotSettings &s) {
            s.addValues = true;
            linear(s.axisOptions.y, -5, 5, 1);
        });
        // The value 0 draws no column but still gets its label, hence one rectangle and two
        // labels.
        QCOMPARE(rects(p.columns()).size(), 1);
        const auto labels = p.valueLabels(80);
        QCOMPARE(labels.size(), 2);
        QCOMPARE(labels.at(0)->getText(), QStringLiteral("0"));
        QCOMPARE(labels.at(1)->getText(), QStringLiteral("-3"));
        // A rising column's label reads upwards from its end, a falling one's downwards.
        QCOMPARE(labels.at(0)->justification, short(0));
        QCOMPARE(labels.at(1)->justification, short(1));
        // Column labels are turned, unlike those of horizontal bars, which have rotation 0.
        QCOMPARE(labels.at(0)->rotation, short(1));
    }

    void restyledLabelsSurviveARebuild()
    {
        MessageCatcher messages;
        Sheet sheet{{{1, 2}, {3, 4}}};
        auto plot = axisPlot(PlotTypes::Column, [](PlotSettings &s) {
            plainCategoryVariables(s);
            s.addValues = true;
        });
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        QVERIFY(!plot->buildPlot(1, false, false, false, 0));
        // Building a new plot resets its defaults, so the option is set again before the refresh
        // that should show the labels.
        plot->getPlotSettings().addValues = true;
        QVERIFY(!plot->buildPlot(0, false, false, false, 0));
        // The labels are looked up afresh at each call, because the pointers lead into the plot's
        // label list and a rebuild may replace its contents. The walk goes from the value label
        // group to its subgroup and then along the next links until they reach 0.
        const auto labelsOf = [&]() {
            QVector<PlotLabel *> out;
            const int values = plot->findNthObjectOfType(1, GroupObjectType, GroupObject::ValueLabelGroup, 1);
            const int group = plot->findNthObjectOfType(values, GroupObjectType, 80, 1);
            for (int e = plot->getGroupIndex(group); e > 0; e = plot->getOrderList().at(e).next)
                if (plot->getOrderListLabel(e))
                    out << &plot->getLabels()[plot->getOrderList().at(e).index];
            return out;
        };
        QCOMPARE(labelsOf().size(), 2);
        // Two different sizes show that each label gets its own style back, which one shared size
        // could not.
        labelsOf().at(0)->setFontSize(31);
        labelsOf().at(1)->setFontSize(33);
        QVERIFY(!plot->buildPlot(0, false, false, false, 0));
        const auto after = labelsOf();
        QCOMPARE(after.size(), 2);
        QCOMPARE(int(after.at(0)->getLabelAttributes().size), 31);
        QCOMPARE(int(after.at(1)->getLabelAttributes().size), 33);
    }

    // One error bar on a point at category offset 1000 and value 2 (or the
    // row's value), 400 units a value unit from 0.
    void errorBars_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<ErrorSetup>("setup");
        QTest::addColumn<QStringList>("expected");
        const double x = Left + 1000;
        QTest::newRow("standard deviation stands on the mean")
            << 6.0 << ErrorSetup([](ErrOptions &o, PlotSettings &) {
                   // The bar ignores the point's value of 6. It starts at the mean 4 and reaches
                   // one deviation of 2 each way, the figures that errorBars() passes to
                   // draw_cerr().
                   o.upperType = o.lowerType = ErrOptions::StdDev;
                   o.stdDevCount = 1;
               })
            << QStringList{M(x, Y(4)), L(x, Y(6)), M(x, Y(4)), L(x, Y(2))};
        QTest::newRow("a falling column's upper half points down")
            << -2.0 << ErrorSetup([](ErrOptions &o, PlotSettings &) {
                   // For a negative value the upper half leads away from the base, so an amount of
                   // 1 goes from -2 to -3.
                   o.upperType = ErrOptions::FixedValue;
                   o.fixedValue = 1;
               })
            << QStringList{M(x, Y(-2)), L(x, Y(-3))};
        QTest::newRow("a negative data-column amount flips the half")
            << 2.0 << ErrorSetup([](ErrOptions &o, PlotSettings &) {
                   // Sheet column 2 holds -1 in this test, so the upper half ends at 2 - 1 = 1,
                   // below the point.
                   o.upperType = ErrOptions::DataColumn;
                   o.upperColumn = 2;
               })
            << QStringList{M(x, Y(2)), L(x, Y(1))};
        QTest::newRow("length 0: a stem without caps")
            << 2.0 << ErrorSetup([](ErrOptions &o, PlotSettings &) {
                   o.upperType = ErrOptions::FixedValue;
                   o.fixedValue = 1;
               })
            << QStringList{M(x, Y(2)), L(x, Y(3))};
        QTest::newRow("caps only: a cap without a stem")
            << 2.0 << ErrorSetup([](ErrOptions &o, PlotSettings &s) {
                   o.upperType = ErrOptions::FixedValue;
                   o.fixedValue = 1;
                   // The move to the point is still recorded, but no line follows it. A length of
                   // 5 gives a cap 100 units wide, 50 on either side.
                   o.flags = ErrOptions::CapOnly;
                   s.generalOptions.errorBarLength = 5;
               })
            << QStringList{M(x, Y(2)), M(x - 50, Y(3)), L(x + 50, Y(3))};
        QTest::newRow("an arc is a half ellipse as wide as the column")
            << 2.0 << ErrorSetup([](ErrOptions &o, PlotSettings &) {
                   o.upperType = ErrOptions::FixedValue;
                   o.fixedValue = 1;
                   // The ellipse is 500 wide around x = 2200, so it starts at 1950. Its height of
                   // 800 is twice the amount of 400 units, with the top at Y(3) = 4000. Angles run
                   // clockwise from the top, so 270 plus 180 covers the upper half.
                   o.flags = ErrOptions::ErrorArc;
               })
            << QStringList{"FrameArc 1950 4000 500 800 270 180"};
        QTest::newRow("the lower arc of a rising column")
            << 2.0 << ErrorSetup([](ErrOptions &o, PlotSettings &) {
                   o.lowerType = ErrOptions::FixedValue;
                   o.fixedValue = 1;
                   // The ellipse is the same as for the upper arc; just the start angle changes to
                   // 90, which sweeps the lower half.
                   o.flags = ErrOptions::ErrorArc;
               })
            << QStringList{"FrameArc 1950 4000 500 800 90 180"};
    }
    void errorBars()
    {
        QFETCH(double, value);
        QFETCH(ErrorSetup, setup);
        QFETCH(QStringList, expected);
        Sheet sheet{{{1}, {value}, {-1}}};
        CategoryPlot p(PlotTypes::Column, sheet, {0, 1}, [](PlotSettings &s) { linear(s.axisOptions.y, -5, 5, 1); });
        PlotSettings &s = p.settings();
        EBar &bar = s.errorBars[0];
        bar.yOn = true;
        // Both halves are cleared before the row's setup, so the expected path holds only what
        // that row turns on.
        bar.y.upperType = bar.y.lowerType = ErrOptions::NoError;
        bar.y.flags = 0;
        setup(bar.y, s);
        // The fixture's frame: 400 units a value unit from 0 at (Bottom).
        Plot::EScale e;
        // The scale is filled by hand with 0 at Bottom, to agree with Y(), although the plot's own
        // axis runs from -5 to 5. Both use 400 units a value.
        e.yBase = 0;
        e.yFactor = 400;
        e.dataX = 1000;
        e.dataY = value;
        e.x = Left + 1000;
        e.y = Y(value);
        // Flag 1 marks a falling column and turns the direction of the halves round.
        e.flags = value < 0 ? 1 : 0;
        PlotPic pic;
        pic.initPlotPic(s.dimensions.getHiResPort());
        // The bar is drawn into a separate picture, apart from the plot's own. Here 2 is the
        // deviation, 4 the mean and 500 the column width that sets the width of an arc.
        QVERIFY(!p.plot->draw_cerr(pic, s, 0, 0, e, 0, 2, 4, s.catInfo, false, false, 500, Axis::Linear,
                                   QRectF(0, 0, 6000, 6000)));
        // The picture is closed before its bytes are listed.
        pic.closePlotPic();
        QCOMPARE(PicLister::path(pic.bytes()), expected);
    }

    // Columns with standard-deviation bars get a mean line across the plot.
    void meanLineOfStandardDeviationBars()
    {
        // The mean is 4 and the sample deviation is the root of (4 + 0 + 4) / 2, which is 2.
        // Dividing by three instead would give about 1.63 and fail the test.
        Sheet sheet{{{1, 2, 3}, {2, 4, 6}}};
        CategoryPlot p(PlotTypes::Column, sheet, {0, 1}, [](PlotSettings &s) {
            EBar &bar = s.errorBars[0];
            bar.yOn = true;
            bar.y.upperType = bar.y.lowerType = ErrOptions::StdDev;
            bar.y.stdDevCount = 1;
            bar.y.flags = 0;
        });
        const QStringList path = p.columns();
        QVERIFY(path.contains(M(Left, Y(4))));
        QVERIFY(path.contains(L(Right, Y(4))));
        // The middle column (1333 .. 2666) has its bar one deviation (2)
        // either side of the mean.
        const double centre = Left + 1999.5;
        // The centre comes from the rounded column edges, (1333 + 2666) / 2 = 1999.5, and not from
        // the exact middle of 2000.
        QVERIFY(path.contains(L(centre, Y(6))));
        QVERIFY(path.contains(L(centre, Y(2))));
    }

    void lineMarkers_data()
    {
        QTest::addColumn<int>("show");
        QTest::addColumn<int>("n");
        QTest::addColumn<QVector<int>>("points");
        // Mode 4 marks the middle of each full group of n points: 2 in 1 to 3, 5 in 4 to 6, 8 in 7
        // to 9. Point 10 is left over and gets no marker.
        QTest::newRow("every third") << 4 << 3 << QVector<int>{2, 5, 8};
        QTest::newRow("every point") << 4 << 1 << QVector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        // Mode 1 takes n as the number of markers, so ten points split into two groups of five,
        // marked at their middles 3 and 8.
        QTest::newRow("two spread over ten") << 1 << 2 << QVector<int>{3, 8};
        QTest::newRow("all") << 2 << 0 << QVector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    }
    void lineMarkers()
    {
        QFETCH(int, show);
        QFETCH(int, n);
        QFETCH(QVector<int>, points);
        QVector<double> x, y;
        for (int i = 0; i < 10; ++i) {
            x << i;
            y << 5;
        }
        Sheet sheet{{x, y}};
        CategoryPlot p(PlotTypes::Column, sheet, {0, 1}, [&](PlotSettings &s) {
            VSettings &m = s.variables[0].main;
            m.fillPattern = 23;
            m.markerShow = short(show);
            m.markerCount = short(n);
        });
        // The returned path is not needed here; the call draws the columns before the marker
        // points are read.
        p.columns();
        QVector<int> marked;
        // Ten categories are 400 units wide with centres 200 in, so a marker at Left + 1800 gives
        // 1600 / 400 + 1 = point 5. Rounding absorbs small shifts from whole units.
        for (const MarkerPt &pt : p.plot->getMarkerPts())
            marked << int(std::lround((pt.pt.x() - Left - 200) / 400)) + 1;
        QCOMPARE(marked, points);
    }

    // A fit drawn through the centre of its variable in every category.
    void fitsRunThroughColumnCentres_data()
    {
        QTest::addColumn<int>("variable");
        QTest::addColumn<bool>("lineVariable");
        QTest::addColumn<double>("centre");
        // A category is 1333.33 wide and two columns take 666.67 each, which puts their centres at
        // 333 and 1000. A line variable has no slot and runs through the category's centre at 667.
        QTest::newRow("first column variable") << 0 << false << 333.0;
        QTest::newRow("second column variable") << 1 << false << 1000.0;
        QTest::newRow("a line variable") << 1 << true << 667.0;
    }
    void fitsRunThroughColumnCentres()
    {
        QFETCH(int, variable);
        QFETCH(bool, lineVariable);
        QFETCH(double, centre);
        Sheet sheet{{{1, 2, 3}, {1, 2, 3}, {3, 2, 1}}};
        RegInfo fit(RegInfo::Linear);
        fit.xPoints = {1, 2, 3};
        fit.yPoints = {1, 2, 3};
        // Column 0 is the category, so variable 0 has its fits in column 1. The fit has to be in
        // the list before the plot is made from the sheet.
        sheet.window->getCurveFitList(1 + variable).append(fit);
        CategoryPlot p(PlotTypes::Column, sheet, {0, 1, 2}, [&](PlotSettings &s) {
            s.variables[variable].fit.lineStyle = 0;
            if (lineVariable)
                s.variables[variable].main.fillPattern = 23;
        });
        const QStringList path = p.columns();
        const double w = 4000.0 / 3;
        const int start = path.indexOf(M(Left + centre, Y(1)));
        QVERIFY2(start >= 0, qPrintable(path.join(" | ")));
        // Later points are rounded after the category offset is added: for centre 333 they lie at
        // 1666 and 3000 from Left. Style 0 of the fit shows up as the LinePat entry after the
        // first move.
        QCOMPARE(path.mid(start, 4), (QStringList{M(Left + centre, Y(1)), "LinePat 0",
                                                  L(Left + std::floor(w + centre + 0.5), Y(2)),
                                                  L(Left + std::floor(2 * w + centre + 0.5), Y(3))}));
        if (!lineVariable) {
            // The column of the variable in the first category is centred there too.
            const QStringList bars = rects(path);
            // The two captured numbers are the rectangle's left edge and width; the top between
            // them is skipped.
            const QRegularExpression numbers("Rect (\\S+) \\S+ (\\S+)");
            const auto match = numbers.match(bars.at(variable));
            const double middle = match.captured(1).toDouble() + match.captured(2).toDouble() / 2;
            // Edges are whole units, so the middle may be off by a fraction: a column at 1200 that
            // is 667 wide has its middle at 1533.5, against a fit at 1533.
            QVERIFY2(std::fabs(middle - (Left + centre)) <= 1, qPrintable(bars.at(variable)));
        }
    }
};

// The test class is defined in a .cpp file, so the moc output has to be included after it for its
// meta-object to be compiled.
MP_TEST_MAIN(tst_ColumnPlots)
#include "tst_columnplots.moc"
