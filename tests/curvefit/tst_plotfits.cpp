// The plot's fit drivers, the fit displays and the recalculation of fits.

#include "PlotFitFixtures.h"

#include "core/AbortCheck.h"
#include "curvefit/LeastSquares.h"
#include "curvefit/Lowess.h"
#include "support/MPTestMain.h"

#include <cstring>

using namespace PlotFitFixture;

namespace
{

// Takes the text from the application's own error strings, so the expected messages below follow a
// change of wording. What the tests pin is the number of the error.
QString errorText(ErrorStrings::ErrorStringId id)
{
    return MPApplication::instance()->getErrorString(id);
}

// Puts a fit without a curve on the column, which has to be a y variable of the plot, because the
// tests run the drivers over the plotted variables and read the result from the same column's
// list. An empty fit counts as dirty, so doRecalcDirtyCurveFits computes it as well. The order is
// stored whatever the kind.
void addFit(const Sheet &sheet, int column, int kind, int order = 2)
{
    RegInfo fit(kind);
    fit.order = order;
    // The three values are fraction, delta and iterations, the same as in the row "the command's
    // defaults" of the lowess test. Other kinds keep what the RegInfo constructor gave them.
    if (kind == RegInfo::Weighted)
        fit.weightInfo = WeightInfo(0.666, 0.01, 2);
    sheet.window->getCurveFitList(column).append(fit);
}

QVector<QVector<double>> columnsOf(const QVector<double> &x, const QVector<double> &y)
{
    return {x, y};
}

// The abort check's clock, which at its second look queues a change and lets
// the events run, as a user's command would arrive mid-run.
struct ChangeMidRun {
    // Both members are static because the clock is handed over as a plain function and can carry
    // no state of its own. A test must set the change and put looks back to 0 before it installs
    // the clock: with looks left above 2 by an earlier row, the change would not be queued again.
    static inline std::function<void()> change;
    static inline int looks = 0;
    static qint64 clock(const QElapsedTimer &)
    {
        // Look 1 and the looks from 3 on report that no time has passed, so the change is queued
        // once in a run.
        if (++looks != 2)
            return 0;
        // Queued and not called here: the change runs when the events are next handled, after this
        // look has returned, just as a command of the user would.
        QMetaObject::invokeMethod(QCoreApplication::instance(), change, Qt::QueuedConnection);
        // 2 to the 40th is about 1.1e12, a span long enough for the check to find it time to let
        // the events run.
        return qint64(1) << 40;
    }
};

} // namespace

// Each test fills a Sheet, plots its columns with a FitPlot, hangs fits on the y columns and runs
// either one driver or doRecalcDirtyCurveFits; fitOf then reads the outcome back from the column's
// fit list. The drivers return true on failure, so a good run is checked with a negation. A
// MessageCatcher has to exist before the run whose messages it collects. QtTest pairs a slot with
// the slot of the same name ending in _data and runs it once for each row.
class tst_PlotFits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlotRebuild(); }

    void driverRefusals_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("logAxis"); // 0 X, 1 X2, 2 Y, 3 Y2, -1 none
        QTest::addColumn<QVector<double>>("x");
        QTest::addColumn<QVector<double>>("y");
        // The number of the error expected, or 0 where the run must succeed without a message.
        QTest::addColumn<int>("message");
        // Refusals over an axis, or over too few distinct x for the fit, leave the fit in the list
        // with no points. Refusals over a value without a logarithm take the fit out of the list.
        QTest::addColumn<bool>("fitKept");
        const QVector<double> x{1, 2, 3, 4}, y{2, 4, 5, 9};
        QTest::newRow("log X minimum 0") << int(PlotTypes::Line) << 0 << 0 << x << y << 108 << true;
        QTest::newRow("log X2 of double X") << int(PlotTypes::DoubleX) << 0 << 1 << x << y << 110 << true;
        // The counterpart of the row above it: the same X2 axis at minimum 0 stops a double X
        // plot, but a line plot does not use that axis and must be fitted.
        QTest::newRow("log X2 ignored by a line plot") << int(PlotTypes::Line) << 0 << 1 << x << y << 0 << true;
        QTest::newRow("log Y") << int(PlotTypes::Line) << 0 << 2 << x << y << 109 << true;
        QTest::newRow("log Y2 of double Y") << int(PlotTypes::DoubleY) << 0 << 3 << x << y << 111 << true;
        QTest::newRow("log Y2 of double XY") << int(PlotTypes::DoubleXY) << 0 << 3 << x << y << 111 << true;
        // One bad value is enough for a refusal: here it is the second y alone. The row is not
        // dropped as an empty cell would be.
        QTest::newRow("exponential y 0") << int(PlotTypes::Line) << 2 << -1 << x << QVector<double>{1, 0, 3, 4} << 135
                                         << false;
        QTest::newRow("logarithm x 0") << int(PlotTypes::Line) << 3 << -1 << QVector<double>{0, 1, 2, 3} << y << 136
                                       << false;
        QTest::newRow("power y negative") << int(PlotTypes::Line) << 4 << -1 << x << QVector<double>{1, -2, 3, 4}
                                          << 137 << false;
        // With every x at 2 the data fix no slope, although there are four pairs.
        QTest::newRow("all x equal") << int(PlotTypes::Line) << 0 << -1 << QVector<double>{2, 2, 2, 2} << y << 142
                                     << true;
        // The test asks for order 3, a polynomial with four coefficients, and two pairs cannot
        // settle them.
        QTest::newRow("order above the pairs") << int(PlotTypes::Line) << 1 << -1 << QVector<double>{1, 2}
                                               << QVector<double>{1, 3} << 142 << true;
    }

    // Runs one driver call per row and checks four things together: the returned state, the
    // messages, whether the fit is still listed, and that a kept but refused fit has no points.
    void driverRefusals()
    {
        QFETCH(int, type);
        QFETCH(int, kind);
        QFETCH(int, logAxis);
        QFETCH(QVector<double>, x);
        QFETCH(QVector<double>, y);
        QFETCH(int, message);
        QFETCH(bool, fitKept);
        Sheet sheet(columnsOf(x, y));
        FitPlot fp(sheet, type, {0, 1});
        addFit(sheet, 1, kind, 3);
        PlotSettings &s = fp.plot().getPlotSettings();
        // The order of these pointers is the code used by the logAxis column: 0 is X, 1 is X2, 2
        // is Y and 3 is Y2. Change both together.
        Axis *axes[] = {&s.axisOptions.x, &s.axisOptions.x2, &s.axisOptions.y, &s.axisOptions.y2};
        if (logAxis >= 0) {
            axes[logAxis]->scale = Axis::Log10;
            // A logarithmic axis cannot start at 0, so this limit is what the driver has to object
            // to. The data are all positive in the rows that set an axis.
            axes[logAxis]->limits.min = 0;
        }
        MessageCatcher messages;
        const bool failed = fp.plot().call_LeastSquared(s, fp.window->getPlotSelection(), kind);
        QCOMPARE(failed, message != 0);
        // Compares the whole list, so a second message, or a message in the row that expects none,
        // fails too.
        QCOMPARE(messages.texts,
                 message ? QStringList{errorText(ErrorStrings::ErrorStringId(message))} : QStringList());
        QCOMPARE(fitOf(sheet, 1, kind) != nullptr, fitKept);
        // Left out for the row without a message, because its fit has been computed and does have
        // points.
        if (fitKept && message)
            QCOMPARE(fitOf(sheet, 1, kind)->pointCount, 0);
    }

    void eachMessageShowsOncePerRun()
    {
        // Two unsorted variables: one message; the sorted third is computed.
        Sheet sheet({{1, 3, 2, 4}, {1, 2, 3, 4}, {2, 3, 4, 5}, {1, 2, 3, 4}});
        FitPlot fp(sheet, PlotTypes::Line, {0, 1, 2});
        // Here x is sorted and y is not, the reverse of the first sheet, which shows that the
        // order of x alone matters to the smoothing.
        Sheet sorted({{1, 2, 3, 4}, {1, 3, 2, 4}});
        addGroup(fp.window->getPlotSelection(), sorted, {0, 1});
        for (int c : {1, 2})
            addFit(sheet, c, RegInfo::Weighted);
        addFit(sorted, 1, RegInfo::Weighted);
        MessageCatcher messages;
        // The run reports failure although its last variable was computed: one refused variable is
        // enough.
        QVERIFY(fp.plot().call_LowessFit(fp.plot().getPlotSettings(), fp.window->getPlotSelection()));
        QCOMPARE(messages.texts, QStringList{errorText(ErrorStrings::Err138)});
        QVERIFY(!fitOf(sheet, 1, RegInfo::Weighted));
        QVERIFY(!fitOf(sheet, 2, RegInfo::Weighted));
        // Four distinct x give four curve points. The refusals before it in the same run did not
        // stop this variable.
        QCOMPARE(fitOf(sorted, 1, RegInfo::Weighted)->pointCount, 4);
    }

    void fitsAndTheirCurves_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("extend");
        QTest::addColumn<QVector<double>>("x");
        QTest::addColumn<QVector<double>>("y");
        // The expected size of the curve. 100 is the number of points in force when a test does
        // not set numPoints; 0 means that the fit stays in the list without a curve and without a
        // message.
        QTest::addColumn<int>("points");
        QTest::addColumn<double>("firstX");
        QTest::addColumn<double>("lastX");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // Row 1 is the only one with a number in both columns: row 2 lacks its x and row 3 its y.
        // One pair gives no line.
        QTest::newRow("one usable row") << int(PlotTypes::Line) << 0 << false << QVector<double>{1, nan, 3}
                                        << QVector<double>{1, 2, nan} << 0 << 0.0 << 0.0;
        QTest::newRow("non-finite cells left out")
            << int(PlotTypes::Line) << 0 << false << QVector<double>{1, 2, 3, 4} << QVector<double>{1, inf, 3, 4}
            << 100 << 1.0 << 4.0;
        // Lowess makes one point for each distinct x, here 1, 2 and 3, and not the 100 points of
        // the other kinds.
        QTest::newRow("lowess with repeated x") << int(PlotTypes::Line) << 5 << false << QVector<double>{1, 2, 2, 3}
                                                << QVector<double>{1, 2, 3, 4} << 3 << 1.0 << 3.0;
        QTest::newRow("spline through the data range")
            << int(PlotTypes::Scatter) << 6 << false << QVector<double>{1, 2, 4, 7} << QVector<double>{1, 4, 2, 5}
            << 100 << 1.0 << 7.0;
        QTest::newRow("smooth with repeated x") << int(PlotTypes::Scatter) << 8 << false
                                                << QVector<double>{1, 2, 2, 3, 5} << QVector<double>{1, 2, 4, 3, 5}
                                                << 100 << 1.0 << 5.0;
        // Three rows but two distinct x. Repeated x count as one node, so this is one node short.
        QTest::newRow("spline needs three nodes") << int(PlotTypes::Scatter) << 9 << false
                                                  << QVector<double>{1, 2, 2} << QVector<double>{1, 2, 4} << 0 << 0.0
                                                  << 0.0;
        QTest::newRow("probability ranks") << int(PlotTypes::Probability) << 0 << false
                                           << QVector<double>{4, 1, 3, 2} << QVector<double>{} << 100 << 0.0 << 0.0;
        // The axis is set to run from -7 to 17. An extended fit on a column plot goes one past the
        // maximum, hence 18.
        QTest::newRow("column plot extended") << int(PlotTypes::Column) << 0 << true << QVector<double>{1, 2, 3}
                                              << QVector<double>{2, 4, 7} << 100 << -7.0 << 18.0;
    }

    void fitsAndTheirCurves()
    {
        QFETCH(int, type);
        QFETCH(int, kind);
        QFETCH(bool, extend);
        QFETCH(QVector<double>, x);
        QFETCH(QVector<double>, y);
        QFETCH(int, points);
        QFETCH(double, firstX);
        QFETCH(double, lastX);
        const bool probability = type == PlotTypes::Probability;
        // A probability plot has one variable and makes its own x from the ranks, so the sheet has
        // a single column and the fit hangs on column 0.
        Sheet sheet(probability ? QVector<QVector<double>>{x} : columnsOf(x, y));
        FitPlot fp(sheet, type, probability ? QVector<int>{0} : QVector<int>{0, 1});
        const int yColumn = probability ? 0 : 1;
        addFit(sheet, yColumn, kind);
        PlotSettings &s = fp.plot().getPlotSettings();
        s.fitOptions.setExtendedFit(extend);
        s.generalOptions.probabilityScale = 0; // linear
        if (extend) {
            s.axisOptions.x.limits.min = -7;
            s.axisOptions.x.limits.max = 17;
        }
        MessageCatcher messages;
        // Goes through the recalculation and not through a driver, so one call serves every kind
        // in the table.
        fp.plot().doRecalcDirtyCurveFits(false);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(QLatin1Char('\n'))));
        const RegInfo *fit = fitOf(sheet, yColumn, kind);
        QVERIFY(fit);
        QCOMPARE(fit->pointCount, points);
        if (points == 0)
            return;
        // The arrays must be exactly as long as pointCount says, since a reader of the curve may
        // rely on either.
        QCOMPARE(fit->xPoints.size(), points);
        if (!probability) {
            QCOMPARE(fit->xPoints.first(), firstX);
            QCOMPARE(fit->xPoints.last(), lastX);
        } else {
            // The grid starts one step into the ranks' range.
            QVERIFY(fit->xPoints.first() > 12.5 && fit->xPoints.first() < 13.5);
            // y = 1 .. 4 against 12.5, 37.5, 62.5, 87.5.
            QCOMPARE(fit->coefficients.at(1), 0.04);
            // The slope is 1 / 25 = 0.04, because neighbouring ranks lie 25 apart, and the line
            // through (12.5, 1) then cuts the y axis at 1 - 0.04 * 12.5 = 0.5.
            QCOMPARE(fit->coefficients.at(0), 0.5);
        }
    }

    void lowessThroughThePlotEqualsTheRoutine_data()
    {
        // Fraction, delta and iterations vary together, so that each row takes the smoothing
        // through a different mix of fitted and skipped points and of robustness passes.
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("delta");
        QTest::addColumn<int>("iterations");
        QTest::newRow("the command's defaults") << 0.666 << 0.01 << 2;
        QTest::newRow("every point fitted") << 0.3 << 0.0 << 1;
        QTest::newRow("no robustness pass") << 0.05 << 0.001 << 0;
        QTest::newRow("wide skips") << 1.0 << 0.1 << 3;
    }

    void lowessThroughThePlotEqualsTheRoutine()
    {
        QFETCH(double, fraction);
        QFETCH(double, delta);
        QFETCH(int, iterations);
        // Repeated x, empty cells in either column and an outlier.
        QVector<double> x, y;
        // The pairs the plot should pass to the smoothing, gathered here independently of it.
        QVector<DataPair> usable;
        // Three rows share each x. Rows 0 to 2 all have x = 0; of rows 3 to 5 at 0.25, row 3 has
        // an empty x and row 5 an empty y, so row 4 alone is usable. The outlier in row 200 does
        // take part, since 200 % 7 is 4 and 200 % 11 is 2. The x never fall, as the smoothing
        // requires.
        for (int i = 0; i < 600; ++i) {
            x << (i % 7 == 3 ? Empty : std::floor(i / 3.0) * 0.25);
            y << (i % 11 == 5 ? Empty : std::sin(i * 0.02) + 0.4 * std::sin(i * 9.1) + (i == 200 ? 40 : 0));
            if (!std::isnan(x.last()) && !std::isnan(y.last()))
                usable << DataPair(x.last(), y.last());
        }
        Sheet sheet(columnsOf(x, y));
        FitPlot fp(sheet, PlotTypes::Line, {0, 1});
        RegInfo fit(RegInfo::Weighted);
        fit.weightInfo = WeightInfo(fraction, delta, iterations);
        sheet.window->getCurveFitList(1).append(fit);
        QVERIFY(!fp.plot().call_LowessFit(fp.plot().getPlotSettings(), fp.window->getPlotSelection()));
        const RegInfo *made = fitOf(sheet, 1, RegInfo::Weighted);
        QVERIFY(made);

        const int n = usable.size();
        QVector<double> ys(n), residuals(n);
        // The direct call must use the same settings as the fit on the plot, or the values could
        // not agree to the last bit.
        QVERIFY(!lowess(usable, n, ys, residuals, fit.weightInfo));
        // One curve point for each distinct x, bit for bit the routine's value.
        int k = 0;
        for (int i = 0; i < n; ++i) {
            // Looking at the neighbour is enough to find repeats, because the x are sorted.
            if (i > 0 && usable.at(i).x == usable.at(i - 1).x) {
                // Rows with the same x have the same smoothed value, so keeping one of them loses
                // nothing.
                QCOMPARE(ys.at(i), ys.at(i - 1));
                continue;
            }
            // Guards the indexing below: QVERIFY leaves the test when it fails, so a curve that is
            // too short is reported and not read past its end.
            QVERIFY(k < made->pointCount);
            QCOMPARE(made->xPoints.at(k), usable.at(i).x);
            // QCOMPARE lets two doubles differ by a small relative amount, so the bytes are
            // compared. The message prints 17 significant digits, enough to tell any two doubles
            // apart.
            QVERIFY2(std::memcmp(&made->yPoints.at(k), &ys.at(i), sizeof(double)) == 0,
                     qPrintable(QString("%1: %2 against %3").arg(k).arg(made->yPoints.at(k), 0, 'g', 17)
                                    .arg(ys.at(i), 0, 'g', 17)));
            ++k;
        }
        // The loop has shown that no distinct x is missing; these counts show that the curve has
        // none beyond them.
        QCOMPARE(made->pointCount, k);
        QCOMPARE(made->xPoints.size(), k);
        QCOMPARE(made->yPoints.size(), k);
    }

    void fitListChangedDuringLowess_data()
    {
        QTest::addColumn<bool>("removeIt");
        QTest::newRow("its fit removed") << true;
        QTest::newRow("a fit put before it") << false;
    }

    void fitListChangedDuringLowess()
    {
        QFETCH(bool, removeIt);
        QVector<double> x, y;
        // The smoothing needs to look at the clock more than twice for this test to mean anything,
        // hence 2000 points; the check on looks further down confirms it.
        for (int i = 0; i < 2000; ++i) {
            x << i;
            y << std::sin(i * 0.01) + 0.3 * std::sin(i * 7.3);
        }
        Sheet sheet(columnsOf(x, y));
        FitPlot fp(sheet, PlotTypes::Line, {0, 1});
        addFit(sheet, 1, RegInfo::Weighted);
        addFit(sheet, 1, RegInfo::Linear);
        // A copy and not a pointer, because the change reshapes the list while the run is going
        // on.
        const RegInfo linear = *fitOf(sheet, 1, RegInfo::Linear);
        bool inUse = false;
        ChangeMidRun::looks = 0;
        ChangeMidRun::change = [&] {
            // Asked from inside the change, the one moment when the smoothing is known to be under
            // way.
            inUse = AbortCheck::isInUse(sheet.window);
            QVector<RegInfo> &list = sheet.window->getCurveFitList(1);
            // The smoothed fit was added first and stands at index 0. Removing it brings the
            // linear fit to index 0; prepending moves it to index 1 behind an exponential fit. In
            // either case a position remembered from before the events would now mean another fit.
            if (removeIt)
                list.removeFirst();
            else
                list.prepend(RegInfo(RegInfo::Exponential));
        };
        AbortCheck::setElapsedSource(ChangeMidRun::clock);
        // The result is kept in a variable so that the clock can be taken out first: a failing
        // QVERIFY leaves the test at once and would otherwise leave the clock installed for the
        // tests that follow.
        const bool failed = fp.plot().call_LowessFit(fp.plot().getPlotSettings(), fp.window->getPlotSelection());
        AbortCheck::setElapsedSource(nullptr);
        QVERIFY(!failed);
        // Looks after the second prove that the smoothing went on after the change, so the change
        // did not merely arrive at the end.
        QVERIFY(ChangeMidRun::looks > 2);
        // Data commands are refused on the window while the smoothing reads it.
        QVERIFY(inUse);
        QVERIFY(!AbortCheck::isInUse(sheet.window));
        // The curve goes to its own fit, wherever that now stands, or nowhere.
        QCOMPARE(*fitOf(sheet, 1, RegInfo::Linear), linear);
        const RegInfo *smooth = fitOf(sheet, 1, RegInfo::Weighted);
        if (removeIt) {
            QVERIFY(!smooth);
            QCOMPARE(sheet.window->getCurveFitList(1).size(), 1);
        } else {
            QVERIFY(smooth);
            QCOMPARE(smooth->pointCount, 2000);
            // The newcomer must stay empty, which shows that the curve was not stored by the old
            // index.
            QCOMPARE(fitOf(sheet, 1, RegInfo::Exponential)->pointCount, 0);
            QVERIFY(fitOf(sheet, 1, RegInfo::Exponential)->xPoints.isEmpty());
        }
    }

    void curvePointCountRecomputesSomeKinds()
    {
        Sheet sheet({{1, 2, 3, 4, 5}, {1, 3, 2, 5, 4}, {2, 3, 5, 4, 6}, {5, 4, 4, 2, 1}});
        FitPlot fp(sheet, PlotTypes::Line, {0, 1, 2, 3});
        addFit(sheet, 1, RegInfo::Linear);
        addFit(sheet, 2, RegInfo::CubicSpline);
        addFit(sheet, 3, RegInfo::Weighted);
        fp.plot().doRecalcDirtyCurveFits(false);
        QCOMPARE(fitOf(sheet, 3, RegInfo::Weighted)->pointCount, 5);
        // A changed setting marks nothing dirty. The recalculation leaves the curves alone, while
        // the drivers called directly afterwards compare the number of points and compute the
        // linear and spline fits again.
        fp.plot().getPlotSettings().fitOptions.numPoints = 30;
        fp.plot().doRecalcDirtyCurveFits(false);
        // Nothing is dirty: no fit is computed.
        QCOMPARE(fitOf(sheet, 1, RegInfo::Linear)->pointCount, 100);
        fp.plot().call_LeastSquared(fp.plot().getPlotSettings(), fp.window->getPlotSelection(), RegInfo::Linear);
        fp.plot().call_SplineFit(fp.plot().getPlotSettings(), fp.window->getPlotSelection(), RegInfo::CubicSpline);
        fp.plot().call_LowessFit(fp.plot().getPlotSettings(), fp.window->getPlotSelection());
        QCOMPARE(fitOf(sheet, 1, RegInfo::Linear)->pointCount, 30);
        QCOMPARE(fitOf(sheet, 2, RegInfo::CubicSpline)->pointCount, 30);
        // Five distinct x give five points whatever numPoints says.
        QCOMPARE(fitOf(sheet, 3, RegInfo::Weighted)->pointCount, 5);
    }

    void optionsFromFilesAreClamped_data()
    {
        QTest::addColumn<int>("numPoints");
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("usedOrder");
        // The number of points is held between 2 and 1000000 and the order between 1 and 9: -5
        // becomes 2, 2000000000 becomes 1000000, order 12 becomes 9 and order 0 becomes 1.
        QTest::newRow("no points") << 0 << 2 << 2 << 2;
        QTest::newRow("negative") << -5 << 2 << 2 << 2;
        QTest::newRow("too many") << 2000000000 << 2 << 1000000 << 2;
        QTest::newRow("order 12") << 100 << 12 << 100 << 9;
        QTest::newRow("order 0") << 100 << 0 << 100 << 1;
    }

    void optionsFromFilesAreClamped()
    {
        QFETCH(int, numPoints);
        QFETCH(int, order);
        QFETCH(int, points);
        QFETCH(int, usedOrder);
        QVector<double> x, y;
        // Twelve distinct x, more than the ten coefficients of order 9, so the order is held back
        // by the limit and not by the data.
        for (int i = 0; i < 12; ++i) {
            x << i;
            y << std::sin(i);
        }
        Sheet sheet(columnsOf(x, y));
        FitPlot fp(sheet, PlotTypes::Line, {0, 1});
        addFit(sheet, 1, RegInfo::Polynomial, order);
        fp.plot().getPlotSettings().fitOptions.numPoints = numPoints;
        QVERIFY(!fp.plot().call_LeastSquared(fp.plot().getPlotSettings(), fp.window->getPlotSelection(),
                                             RegInfo::Polynomial));
        const RegInfo *fit = fitOf(sheet, 1, RegInfo::Polynomial);
        QCOMPARE(fit->pointCount, points);
        // The order used is written back to the fit, so the fit describes the curve it holds.
        QCOMPARE(fit->order, usedOrder);
    }

    void labelsStackAndKeepTheirPlace()
    {
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1, 2});
        addFit(sheet, 1, RegInfo::Linear);
        addFit(sheet, 2, RegInfo::Linear);
        Plot &plot = fp.plot();
        plot.doRecalcDirtyCurveFits(false);
        const int first = fitOf(sheet, 1, RegInfo::Linear)->displayId;
        QCOMPARE(plot.getLabels().at(first).position, QPointF(3200, 1520));
        const QString oldText = plot.getLabels().at(first).getText();
        // The user moves the label and the data change.
        plot.getLabels()[first].position = QPointF(500, 700);
        sheet.window->getColumn(1)->setDataValue(3, 40);
        plot.buildPlot(0, true, false, false, 0);
        const RegInfo *fit = fitOf(sheet, 1, RegInfo::Linear);
        // The rebuild writes the new equation into the label that is already there: same number,
        // same place, other text. The count of 2 below shows that no extra label was made.
        QCOMPARE(fit->displayId, first);
        QCOMPARE(plot.getLabels().at(first).position, QPointF(500, 700));
        QVERIFY(plot.getLabels().at(first).getText() != oldText);
        QCOMPARE(equationLabels(plot).size(), 2);
    }

    void erasedLabelIsMadeAgain()
    {
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1});
        addFit(sheet, 1, RegInfo::Linear);
        Plot &plot = fp.plot();
        plot.doRecalcDirtyCurveFits(false);
        const int label = fitOf(sheet, 1, RegInfo::Linear)->displayId;
        QVERIFY(label >= 0);
        int entry = -1;
        // Deleting takes a position in the order list, while the fit knows its label by the
        // label's own number, so the entry is searched for by kind and number together. The kind
        // matters, as objects of other kinds have numbers of their own.
        for (int e = 1; e < plot.getOrderList().size(); ++e)
            if (!plot.getOrderList().at(e).isEmpty() && plot.getOrderList().at(e).kind == PListObject::LabelKind &&
                plot.getOrderList().at(e).index == label)
                entry = e;
        plot.DeleteOrderListItem(entry);
        // Deleting the label also clears the fit's reference to it, so the fit cannot write into
        // whatever takes that number later.
        QCOMPARE(fitOf(sheet, 1, RegInfo::Linear)->displayId, -1);
        plot.buildPlot(0, true, false, false, 0);
        // The data did not change, yet the rebuild makes a label for a fit that has none.
        QVERIFY(fitOf(sheet, 1, RegInfo::Linear)->displayId >= 0);
        QCOMPARE(equationLabels(plot).size(), 1);
    }

    void thirdTableSitsLower()
    {
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1, 2, 3});
        for (int c : {1, 2, 3})
            addFit(sheet, c, RegInfo::Polynomial);
        Plot &plot = fp.plot();
        plot.doRecalcDirtyCurveFits(false);
        QCOMPARE(fitTables(plot).size(), 3);
        const int slot = fitOf(sheet, 3, RegInfo::Polynomial)->displayId;
        const auto *table = static_cast<const TableObject *>(plot.getObjects().at(slot).getObject());
        const QRectF axis = plot.getPlotSettings().getLoResAxis();
        // The first at the top of the axis frame, each next one below the
        // one before, clear of it.
        QVector<QRectF> frames;
        // Frames are collected in the order of the columns, which is the order the comparison
        // below relies on; the position in the order list plays no part.
        for (int c : {1, 2, 3}) {
            const int shown = fitOf(sheet, c, RegInfo::Polynomial)->displayId;
            for (int e = 1; e < plot.getOrderList().size(); ++e)
                if (!plot.getOrderList().at(e).isEmpty() && plot.getOrderList().at(e).kind == PListObject::ObjectKind &&
                    plot.getOrderList().at(e).index == shown)
                    frames << plot.getListItemFrame(e, 0, false);
        }
        QCOMPARE(frames.size(), 3);
        const auto *first = static_cast<const TableObject *>(
            plot.getObjects().at(fitOf(sheet, 1, RegInfo::Polynomial)->displayId).getObject());
        // Both sides are brought to the same units first, since the axis frame is in low
        // resolution and the table's position in reference coordinates.
        QCOMPARE(first->getPosition().y(), plot.MapPtLowToRef(QPointF(0, axis.y())).y());
        for (int i = 1; i < frames.size(); ++i)
            QVERIFY2(frames.at(i).top() >= frames.at(i - 1).bottom(),
                     qPrintable(QStringLiteral("table %1 at %2, the one before ends at %3")
                                    .arg(i + 1).arg(frames.at(i).top()).arg(frames.at(i - 1).bottom())));
        QVERIFY(table->getPosition().y() > first->getPosition().y());
        // The table's styles.
        const MPTableDefaults d = table->getTable().getTableDefaults();
        QCOMPARE(d.frameStyle.frameStyle, 6);
        QCOMPARE(d.bodyCellStyle.hLineStyle, 2);
        QCOMPARE(d.bodyCellStyle.vLineStyle, 3);
        QCOMPARE(d.firstColumnStyle.vLineStyle, 4);
        // Deleting the fit removes its table.
        sheet.window->deleteColumnCurveFit(3, 0, true);
        QCOMPARE(fitTables(plot).size(), 2);
    }

    void clearingDisplaysAndFits()
    {
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1, 2});
        addFit(sheet, 1, RegInfo::Linear);
        addFit(sheet, 2, RegInfo::Polynomial);
        Plot &plot = fp.plot();
        plot.doRecalcDirtyCurveFits(false);
        QCOMPARE(equationLabels(plot).size(), 1);
        QCOMPARE(fitTables(plot).size(), 1);
        // Takes the display away and leaves the fit: the polynomial still has its 100 points
        // further down.
        plot.clearCurveFitLabels(RegInfo::Polynomial, fitOf(sheet, 2, RegInfo::Polynomial)->displayId);
        QCOMPARE(fitTables(plot).size(), 0);
        plot.clearCurveFitLabels(RegInfo::Linear, fitOf(sheet, 1, RegInfo::Linear)->displayId);
        QCOMPARE(equationLabels(plot).size(), 0);
        // Marked dirty, then removed as empty.
        plot.doMarkCurveFitDirty(RegInfo::Linear);
        QCOMPARE(fitOf(sheet, 1, RegInfo::Linear)->pointCount, 0);
        QCOMPARE(fitOf(sheet, 2, RegInfo::Polynomial)->pointCount, 100);
        // Removes fits by their lack of points: the linear fit has just been emptied and goes, the
        // polynomial stays.
        plot.doClearEmptyFits(-1);
        QVERIFY(!fitOf(sheet, 1, RegInfo::Linear));
        QVERIFY(fitOf(sheet, 2, RegInfo::Polynomial));
    }

    // A template's copy renews its fits: displays that no fit refreshed go.
    void templateRebuildDropsDisplaysNoFitRefreshed()
    {
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1, 2});
        addFit(sheet, 1, RegInfo::Linear);
        addFit(sheet, 2, RegInfo::Polynomial);
        Plot &plot = fp.plot();
        plot.doRecalcDirtyCurveFits(false);
        // The fits go without their displays.
        sheet.window->deleteColumnCurveFits(1, false);
        sheet.window->deleteColumnCurveFits(2, false);
        // Makes sure that an orphaned display exists at this stage; without it the zero counts
        // after the rebuild would prove nothing.
        QCOMPARE(equationLabels(plot).size(), 1);
        // The fourth argument is what sets this rebuild apart from those in the label tests, where
        // existing displays were kept.
        plot.buildPlot(0, true, false, true, 0);
        QCOMPARE(equationLabels(plot).size(), 0);
        QCOMPARE(fitTables(plot).size(), 0);
        QVERIFY(plot.checkOrderList().isEmpty());
    }

    void damagedFitsAreMendedOrRemoved()
    {
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1, 2, 3});
        // A kind that no fit has, with a display number far outside the lists. The fit is removed
        // and its number must not be used as an index.
        RegInfo foreign(57);
        foreign.displayId = 9999;
        sheet.window->getCurveFitList(1).append(foreign);
        // By its count this curve looks up to date, but its arrays are empty. It has to be
        // computed all the same.
        RegInfo stale(RegInfo::Linear);
        stale.pointCount = 100; // points the file did not hold
        stale.displayId = 3;
        sheet.window->getCurveFitList(2).append(stale);
        RegInfo wrongTable(RegInfo::Polynomial);
        wrongTable.displayId = 1; // the plot frame, no table
        sheet.window->getCurveFitList(3).append(wrongTable);
        fp.plot().doRecalcDirtyCurveFits(false);
        QVERIFY(sheet.window->getCurveFitList(1).isEmpty());
        QCOMPARE(fitOf(sheet, 2, RegInfo::Linear)->xPoints.size(), 100);
        // The polynomial got a table of its own and did not write into the object its wrong number
        // pointed to.
        QCOMPARE(fitTables(fp.plot()).size(), 1);
        QVERIFY(fp.plot().checkOrderList().isEmpty());
    }

    void checkZero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("reference");
        QTest::addColumn<double>("expected");
        // The size is judged against the reference: 1e-16 against 1000 is 1e-19 of it and becomes
        // 0, while 1e-9 is 1e-12 of it and is kept. The sign does not matter.
        QTest::newRow("noise") << 1e-16 << 1000.0 << 0.0;
        QTest::newRow("small but real") << 1e-9 << 1000.0 << 1e-9;
        QTest::newRow("negative noise") << -1e-16 << 1000.0 << 0.0;
    }

    void checkZero()
    {
        QFETCH(double, value);
        QFETCH(double, reference);
        QFETCH(double, expected);
        // Against an expected 0 the tolerance of QCOMPARE vanishes, as it is relative, so the
        // noise rows demand an exact 0.
        QCOMPARE(Plot::checkZero(value, reference), expected);
    }
};

// The class is declared in a source file, so its moc output has to be included below, after the
// class.
MP_TEST_MAIN(tst_PlotFits)
#include "tst_plotfits.moc"
