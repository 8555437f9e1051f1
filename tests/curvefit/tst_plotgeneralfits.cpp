// General fits on a plot: the pairs and weights a plot hands the fit, the
// curve's range, which fits are computed, and the Curve Fit command's road.

#include "PlotFitFixtures.h"

#include "plot/settings/GeneralFitTable.h"
#include "curvefit/LevMar.h"
#include "formula/Calculator.h"
#include "support/KeptPictures.h"
#include "support/MPTestMain.h"

#include <QTimer>

using namespace PlotFitFixture;

namespace
{

// A cubic in M0, the x of the model, with its starting values after the semicolons. Its four
// parameters need at least four pairs.
const QString FourParameters = QStringLiteral("m1 + m2*M0 + m3*M0^2 + m4*M0^3; m1=0; m2=0; m3=0; m4=0;");

// Binds the plot's fit of this id to a model.
GeneralFit &defineFit(FitPlot &fp, int id, const QString &equation)
{
    GeneralFitTable &library = fp.window->getGeneralFitTable();
    while (!library.isValidFitId(id)) {
        GeneralFit fit(QStringLiteral("fit %1").arg(id + 1));
        library.appendFit(fit, id);
    }
    GeneralFit &fit = library.getFitFromId(id);
    fit.equation = equation;
    fit.allowableError = 1e-6;
    return fit;
}

// The kind of a general fit is 10 plus the id of its definition: id 0 goes with kind 10, id 3 with
// 13 and id 4 with 14. Keep the two in step when adding a test. The weight column matters to the
// test whose definition sets weightData; the others leave it at 0.
void attach(const Sheet &sheet, int column, int kind, int weightColumn = 0)
{
    RegInfo fit(kind);
    fit.weightColumn = weightColumn;
    sheet.window->getCurveFitList(column).append(fit);
}

// Computes the fits of one kind over the plot's own selection, without the command and its dialog.
// True means failure, as with the other drivers.
bool build(FitPlot &fp, int kind)
{
    Plot &plot = fp.plot();
    return plot.buildGeneralFit(plot.getPlotSettings(), plot.getPlotSelection(), kind);
}

// Leaves a picture for a person to look at; no check depends on it. The plot is given at least 640
// by 480 before it is drawn.
void renderPlot(Plot &plot, const QString &name)
{
    plot.resize(plot.sizeHint().expandedTo(QSize(640, 480)));
    plot.grab().save(KeptPictures::path(name));
}

// Every cell of the plot's fit tables, row by row, cells joined by tabs.
QString fitTableText(const Plot &plot)
{
    QStringList lines;
    for (const TableObject *table : fitTables(plot)) {
        const MPTable &t = table->getTable();
        for (int r = 0; r < t.getRows(); ++r) {
            QStringList cells;
            for (int c = 0; c < t.getColumns(); ++c)
                cells << t.getCellText(r, c);
            lines << cells.join('\t');
        }
    }
    return lines.join('\n');
}

// The peak 2 exp(-x^2 / 4) with a small symmetric ripple, x = -5 ... 5.
QVector<double> peakXs()
{
    QVector<double> x;
    for (int i = 0; i <= 20; ++i)
        x << -5 + 0.5 * i;
    return x;
}

QVector<double> peakYs()
{
    QVector<double> y;
    // Both terms depend on the size of x alone, so y is as symmetric as x. At x = 0 it is 2 + 0.01
    // = 2.01.
    for (double x : peakXs())
        y << 2 * std::exp(-x * x / 4) + 0.01 * std::cos(3 * std::fabs(x));
    return y;
}

// The three ways a run can end. The data table passes them as int, and endings() branches on them.
enum Ending { Converged, NotConverged, Singular };

} // namespace

// The tests reach a general fit by three roads: buildGeneralFit for the fits already attached to
// columns, doRecalcDirtyCurveFits for the dirty ones, and selectCurveFit for the whole command
// with its dialog. Each needs a definition in the plot's library. The first two also need a
// RegInfo of the matching kind on the y column, while the command attaches its own.
class tst_PlotGeneralFits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlotRebuild(); }
    // The application has one calculator and a fit leaves its results in the memories. Clearing
    // them before each test ensures that a value read back comes from that test's own fit.
    void init() { MPApplication::instance()->getCalculator()->clearCalcMemory(); }

    void logAxisAtZeroRefusesFirst()
    {
        Sheet sheet({{1, 2, 3, 4}, {2, 4, 6, 8}});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        defineFit(fp, 0, QStringLiteral("m1*M0; m1=1;"));
        attach(sheet, 1, 10);
        Axis &x = fp.plot().getPlotSettings().axisOptions.x;
        // Scale 1 is logarithmic, so a minimum of 0 cannot be drawn.
        x.scale = 1;
        x.limits.min = 0;
        // The data window is gone: only the axis could have been checked.
        fp.plot().getPlotSelection().m_dataWindowId[0] = -5;
        MessageCatcher messages;
        QVERIFY(fp.plot().call_generalFit(fp.plot().getPlotSettings(), fp.plot().getPlotSelection(),
                                          fp.window->getGeneralFitTable().getFitFromId(0), 10));
        QCOMPARE(messages.texts, QStringList{MPApplication::instance()->getErrorString(ErrorStrings::Err108)});
    }

    // Rows 3 and 4 each lack a cell, which leaves two pairs. The model has one parameter that two
    // pairs could settle, yet fewer than three pairs are passed over quietly: no failure, no
    // message, and the fit stays in the list without points.
    void twoPairsComputeNothing()
    {
        Sheet sheet({{1, 2, Empty, 4}, {2, 4, 6, Empty}});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        defineFit(fp, 0, QStringLiteral("m1*M0; m1=1;"));
        attach(sheet, 1, 10);
        MessageCatcher messages;
        QVERIFY(!build(fp, 10));
        const RegInfo *fit = fitOf(sheet, 1, 10);
        QVERIFY(fit);
        QCOMPARE(fit->pointCount, 0);
        QVERIFY(messages.texts.isEmpty());
    }

    // A value s in the weight column counts as an error of the point and weighs 1 / s^2. In the
    // first row the weights are 4, 1 and 1, so the mean is (4 * 10 + 20 + 30) / 6 = 15 and the
    // error 1 / sqrt(6), about 0.41.
    void weights_data()
    {
        QTest::addColumn<QVector<double>>("weights");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("error");

        // y = 10, 20, 30 fitted by a constant: the weighted mean, and 1/sqrt(sum w).
        QTest::newRow("0.5 gives 4, empty gives 1") << QVector<double>{0.5, Empty, 1} << 15.0 << 1 / std::sqrt(6.0);
        // A value of 0 does not divide by zero but gives an enormous weight. The expected error of
        // 1e-75 corresponds to a weight of 1e150, beside which the other two points vanish.
        QTest::newRow("0 pins its point") << QVector<double>{1, 0, 1} << 20.0 << 1e-75;
        QTest::newRow("negative values weigh by their square") << QVector<double>{-0.5, 1, -1} << 15.0
                                                               << 1 / std::sqrt(6.0);
    }

    void weights()
    {
        QFETCH(QVector<double>, weights);
        QFETCH(double, mean);
        QFETCH(double, error);
        Sheet sheet({{1, 2, 3}, {10, 20, 30}, weights});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        // A constant model: M0 does not appear, so the only parameter is the weighted mean. The
        // definition has id 4, hence the kind 14 below.
        defineFit(fp, 4, QStringLiteral("m1; m1=0;")).weightData = true;
        attach(sheet, 1, 14, 2);
        MessageCatcher messages;
        QVERIFY(!build(fp, 14));
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('|')));
        const RegInfo *fit = fitOf(sheet, 1, 14);
        QVERIFY(fit && fit->pointCount == 100);
        // Both tolerances are relative. For the pinned point an absolute one would accept any tiny
        // error in place of 1e-75.
        QVERIFY(std::fabs(fit->coefficients.at(0) - mean) < 1e-9 * mean);
        QVERIFY2(std::fabs(fit->errors.at(0) - error) < 1e-6 * error, qPrintable(QString::number(fit->errors.at(0))));
    }

    void currentCurvesAreKept()
    {
        Sheet sheet({{1, 2, 3, 4}, {3, 5, 7, 9.5}});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        defineFit(fp, 0, QStringLiteral("m1 + m2*M0; m1=0; m2=1;"));
        attach(sheet, 1, 10);
        QVERIFY(!build(fp, 10));
        RegInfo &fit = sheet.window->getCurveFitList(1)[0];
        QCOMPARE(fit.pointCount, 100);
        // A value that no fit of these data gives. As long as it is there, the fit has not been
        // computed again.
        fit.coefficients[0] = -123;
        QVERIFY(!build(fp, 10));
        QCOMPARE(fit.coefficients.at(0), -123.0);
        // The curve has 100 points and 200 are now wanted, so it is out of date although the data
        // are unchanged.
        fp.plot().getPlotSettings().fitOptions.numPoints = 200;
        QVERIFY(!build(fp, 10));
        QCOMPARE(sheet.window->getCurveFitList(1).at(0).pointCount, 200);
        QVERIFY(sheet.window->getCurveFitList(1).at(0).coefficients.at(0) != -123.0);
    }

    void curveRange_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("extend");
        QTest::addColumn<int>("scale");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("last");

        QTest::newRow("data range") << int(PlotTypes::Scatter) << false << 0 << 1.0 << 4.0;
        QTest::newRow("extended to the axis") << int(PlotTypes::Scatter) << true << 0 << -7.0 << 17.0;
        // An ordinary plot stops at the axis limits -7 and 17; a column plot goes one further, to
        // 18.
        QTest::newRow("column plot extended one past the axis") << int(PlotTypes::Column) << true << 0 << -7.0
                                                                << 18.0;
        QTest::newRow("column plot, categories 1..4") << int(PlotTypes::Column) << false << 0 << 1.0 << 4.0;
        QTest::newRow("log axis spacing") << int(PlotTypes::Scatter) << false << 1 << 1.0 << 4.0;
    }

    void curveRange()
    {
        QFETCH(int, type);
        QFETCH(bool, extend);
        QFETCH(int, scale);
        QFETCH(double, first);
        QFETCH(double, last);
        Sheet sheet({{1, 2, 3, 4}, {3, 5, 7, 9.5}});
        FitPlot fp(sheet, type, {0, 1});
        defineFit(fp, 0, QStringLiteral("m1 + m2*M0; m1=0; m2=1;"));
        attach(sheet, 1, 10);
        PlotSettings &s = fp.plot().getPlotSettings();
        s.fitOptions.setExtendedFit(extend);
        // A logarithmic axis needs a minimum above 0, so the rows that do not extend the curve use
        // 1.
        s.axisOptions.x.limits.min = extend ? -7 : 1;
        s.axisOptions.x.limits.max = 17;
        s.axisOptions.x.scale = scale;
        MessageCatcher messages;
        QVERIFY(!build(fp, 10));
        const RegInfo *fit = fitOf(sheet, 1, 10);
        QVERIFY(fit);
        QCOMPARE(fit->pointCount, 100);
        QCOMPARE(fit->xPoints.first(), first);
        // The last x may carry rounding from the steps that lead to it, so it gets a small
        // relative tolerance.
        QVERIFY(std::fabs(fit->xPoints.last() - last) < 1e-12 * std::fabs(last));
        // On a logarithmic axis neighbouring points have a constant ratio. 100 points from 1 to 4
        // make 99 steps of 4^(1/99), about 1.014.
        if (scale == 1)
            QVERIFY(std::fabs(fit->xPoints.at(1) / fit->xPoints.at(0) - std::pow(4.0, 1.0 / 99)) < 1e-12);
    }

    void lastComputedFitDecides_data()
    {
        QTest::addColumn<bool>("firstFails");
        QTest::addColumn<bool>("failed");
        QTest::newRow("second fails: failure") << false << true;
        QTest::newRow("first fails: success") << true << false;
    }

    // Two fits of one kind are computed in a single run, and the state returned is that of the
    // last one. Either way the one failure shows its message.
    void lastComputedFitDecides()
    {
        QFETCH(bool, firstFails);
        QFETCH(bool, failed);
        // Three pairs are too few for four parameters.
        const QVector<double> good{1, 2, 4, 9, 17};
        // Rows 1, 3 and 5 remain.
        const QVector<double> short3{1, Empty, 2, Empty, 5};
        Sheet sheet({{0, 1, 2, 3, 4}, firstFails ? short3 : good, firstFails ? good : short3});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1, 2});
        defineFit(fp, 0, FourParameters);
        attach(sheet, 1, 10);
        attach(sheet, 2, 10);
        MessageCatcher messages;
        QCOMPARE(build(fp, 10), failed);
        QCOMPARE(messages.texts.size(), 1);
        const int goodColumn = firstFails ? 2 : 1;
        const int badColumn = firstFails ? 1 : 2;
        // A failure of one variable does not cost the other its curve, whichever comes first.
        QCOMPARE(fitOf(sheet, goodColumn, 10)->pointCount, 100);
        // A failed run removes the fits it left empty; a successful one keeps them for later.
        QCOMPARE(fitOf(sheet, badColumn, 10) == nullptr, failed);
    }

    void recalculationComputesTheDirtyKindOnly()
    {
        Sheet sheet({{1, 2, 3, 4}, {3, 5, 7, 9.5}, {2, 2.5, 3.5, 4}});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1, 2});
        defineFit(fp, 0, QStringLiteral("m1 + m2*M0; m1=0; m2=1;"));
        defineFit(fp, 3, QStringLiteral("m1*M0; m1=1;"));
        attach(sheet, 1, 10);
        attach(sheet, 2, 13);
        fp.plot().doRecalcDirtyCurveFits(false);
        QCOMPARE(fitOf(sheet, 1, 10)->pointCount, 100);
        QCOMPARE(fitOf(sheet, 2, 13)->pointCount, 100);
        // Another marker value: if it survives, the fit of kind 10 was left alone.
        sheet.window->getCurveFitList(1)[0].coefficients[0] = -1;
        // The model of id 3 changed.
        fp.window->getGeneralFitTable().getFitFromId(3).equation = QStringLiteral("m1*M0^2; m1=1;");
        // Changing an equation does not by itself mark the curves made with it. This empties the
        // fits of kind 13, and the recalculation then picks them up.
        fp.plot().doMarkCurveFitDirty(13);
        fp.plot().doRecalcDirtyCurveFits(false);
        QCOMPARE(fitOf(sheet, 1, 10)->coefficients.at(0), -1.0);
        QCOMPARE(fitOf(sheet, 2, 13)->pointCount, 100);
        const double m1 = fitOf(sheet, 2, 13)->coefficients.at(0);
        // The curve ends at x = 4, where the new model gives 16 * m1; the old one would have given
        // 4 * m1.
        QVERIFY(std::fabs(fitOf(sheet, 2, 13)->yPoints.last() - m1 * 16) < 1e-9);
    }

    void escapeEndsAFitOnManyPoints()
    {
        QVector<double> x, y;
        // The data rise towards 100 at a rate of 0.5, with a ripple of at most 0.06 either way.
        // The model starts from a rate of 0.01, so the run has some way to go.
        for (int i = 0; i < 10000; ++i) {
            x << i * 0.001;
            y << 100 * (1 - std::exp(-0.5 * i * 0.001)) + 0.01 * ((i * 7919) % 13 - 6);
        }
        Sheet sheet({x, y});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        defineFit(fp, 0, QStringLiteral("m1 * (1 - exp(-m2 * M0)); m1=100; m2=0.01;"));
        attach(sheet, 1, 10);
        // The timer can fire only when events are handled, and build() is called before control
        // returns to the event loop. The abort therefore arrives during the fit, and only if the
        // fit lets events run.
        QTimer::singleShot(0, [] { MPApplication::instance()->setAbortState(); });
        QVERIFY(build(fp, 10));
        // The new fit goes with the run.
        QVERIFY(!fitOf(sheet, 1, 10));
    }


    // Through Curve Fit > General at the default allowable error: models
    // whose answers hold zeros, a parameter started at 0, parameters 1e8
    // apart; each ends as one of the three kinds, and one that did not
    // converge never passes for a fit. References: R's lm and nls.
    void endings_data()
    {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<QVector<double>>("x");
        QTest::addColumn<QVector<double>>("y");
        QTest::addColumn<int>("ending");
        // Expected parameters and how close each must be (R's own precision
        // where it is R's nls, far below the standard error).
        QTest::addColumn<QVector<double>>("expected");
        QTest::addColumn<QVector<double>>("within");
        // The x are symmetric about 0 and so are the y7, which makes the fitted slope exactly 0
        // and the constant the mean, 7.01 / 7.
        const QVector<double> x7{-3, -2, -1, 0, 1, 2, 3};
        const QVector<double> y7{0.22, 0.73, 1.56, 1.99, 1.56, 0.73, 0.22};
        // lm(y ~ x): the slope is 0 exactly.
        QTest::newRow("line with slope 0") << "m1 + m2*M0; m1=1; m2=1;" << x7 << y7 << int(Converged)
                                           << QVector<double>{1.0014285714285714, 0} << QVector<double>{1e-9, 1e-9};
        // m2 is 0 by symmetry. R's nls (from 2, 0.1, 4; it fails from the
        // start used here) stops 7.9e-6 from it and 5e-6 from m1 and m3 as
        // SciPy's least_squares refines them, within nls's own tolerance
        // (the standard errors are 4.2e-3, 3.4e-3 and 1.9e-2).
        QTest::newRow("peak centred at 0") << "m1*exp(-(M0-m2)^2/m3); m1=1; m2=0.5; m3=2;" << peakXs() << peakYs()
                                           << int(Converged) << QVector<double>{2.000019132241781, 0, 3.9998694009165714}
                                           << QVector<double>{1e-7, 1e-7, 1e-6};
        // lm(y ~ x + I(x^2)).
        QTest::newRow("symmetric quadratic")
            << "m1+m2*M0+m3*M0^2; m1=1; m2=1; m3=1;" << peakXs() << peakYs() << int(Converged)
            << QVector<double>{1.34021224828632, 0, -0.0725617720315725} << QVector<double>{1e-9, 1e-9, 1e-9};
        // nls(demand ~ m3 + m1 * (1 - exp(-m2 * Time)), BOD) from m3 = 0.
        QTest::newRow("a parameter started at 0")
            << "m3 + m1*(1-exp(-m2*M0)); m1=20; m2=0.5; m3=0;" << QVector<double>{1, 2, 3, 4, 5, 7}
            << QVector<double>{8.3, 10.3, 19.0, 16.0, 15.6, 19.8} << int(Converged)
            << QVector<double>{19.0776881444338, 0.52751471839728, 0.0842970595424835}
            << QVector<double>{1e-4, 1e-5, 1e-4};
        // nls: m1 is 5e8 times m2.
        QTest::newRow("parameters 1e8 apart")
            << "m1*exp(-m2*M0); m1=4000; m2=2e-5;"
            << QVector<double>{0, 2e4, 4e4, 6e4, 8e4, 1e5, 1.2e5, 1.4e5, 1.6e5, 1.8e5, 2e5}
            << QVector<double>{5042.074, 4130.877, 3356.33, 2723.291, 2225.101, 1834.258, 1515.865, 1245.183,
                               1013.643, 821.998, 669.91}
            << int(Converged) << QVector<double>{5036.5552746633, 1.00905076049591e-05}
            << QVector<double>{1e-3, 1e-11};
        // Only m1 + m2 is fixed by the data.
        QTest::newRow("two parameters the data cannot part")
            << "m1*M0 + m2*M0; m1=1; m2=0.5;" << x7 << QVector<double>{-7.4, -4.9, -2.6, 0.1, 2.4, 5.1, 7.6}
            << int(Singular) << QVector<double>() << QVector<double>();
        // A cusp at the minimum: no step ever decreases chi-square for good.
        QTest::newRow("a cusp") << "sqrt(abs(m1 - 2)) + 0 * M0; m1 = 1;" << x7 << QVector<double>(7, 0.0)
                                << int(NotConverged) << QVector<double>() << QVector<double>();
    }

    // Runs the whole command and checks the fit, the messages and the text of the plot's table
    // against each other, so that they tell the user the same story.
    void endings()
    {
        QFETCH(QString, equation);
        QFETCH(QVector<double>, x);
        QFETCH(QVector<double>, y);
        QFETCH(int, ending);
        QFETCH(QVector<double>, expected);
        QFETCH(QVector<double>, within);
        Sheet sheet({x, y});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        QVERIFY(fp.window);
        // The library of a new plot already holds this definition. The allowable error is left at
        // its default, and the comparison below makes sure of that.
        GeneralFit &fit = fp.window->getGeneralFitTable().getFitFromId(0);
        fit.equation = equation;
        QCOMPARE(fit.allowableError, GeneralFit().allowableError);
        DialogAnswers answers;
        // Has to be in place before the command, which opens its selection dialog and returns when
        // that is answered.
        answers.tick({0});
        MessageCatcher messages;
        fp.plot().selectCurveFit(RegInfo::FirstGeneralFit);
        const RegInfo *result = fitOf(sheet, 1, 10);
        const QString table = fitTableText(fp.plot());
        const QString notConverged = GetMiscString(MiscStrings::Misc961);
        // For the cusp the data are all 0 and chi-square is 7 * |m1 - 2|. A full Gauss-Newton step
        // from m1 = 1 lands at 3, just as far from 2 on the other side, so it gains nothing.
        if (ending == NotConverged) {
            QCOMPARE(messages.texts, QStringList{QStringLiteral("The curve fit did not converge.")});
            // Nothing is left that could pass for a fit.
            QVERIFY(!result || result->pointCount == 0);
            QVERIFY(fitTables(fp.plot()).isEmpty());
            return;
        }
        QVERIFY(result);
        // Here any m1 and m2 that add up to 2.5 fit equally well. The curve is still of use, so
        // the result is kept, but flagged as not converged and without errors.
        if (ending == Singular) {
            QCOMPARE(messages.texts, QStringList{QStringLiteral("Singular coefficient matrix!")});
            QVERIFY(result->flags & RegInfo::NotConverged);
            QVERIFY(!(result->flags & RegInfo::ErrorsValid));
            QCOMPARE(result->errors.at(0), GeneralFitUndefined);
            // The plot's table says so, and shows no error column.
            QVERIFY2(table.contains(notConverged), qPrintable(table));
            QVERIFY2(!table.contains(GetMiscString(MiscStrings::Misc776)), qPrintable(table));
            return;
        }
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('|')));
        QVERIFY(!(result->flags & (RegInfo::NotConverged | RegInfo::AtRoundingLimit)));
        QVERIFY(result->flags & RegInfo::ErrorsValid);
        QVERIFY2(!table.contains(notConverged), qPrintable(table));
        QCOMPARE(result->order, expected.size());
        for (int k = 0; k < expected.size(); ++k) {
            // The tolerances are absolute, because several expected values are 0 and a relative
            // one could not be met there.
            QVERIFY2(std::fabs(result->coefficients.at(k) - expected.at(k)) <= within.at(k),
                     qPrintable(QStringLiteral("m%1 = %2, expected %3").arg(k + 1)
                                    .arg(result->coefficients.at(k), 0, 'g', 15).arg(expected.at(k), 0, 'g', 15)));
            // The upper bound excludes GeneralFitUndefined, the value that stands in an error that
            // was not found.
            QVERIFY(result->errors.at(k) > 0 && result->errors.at(k) < GeneralFitUndefined);
        }
    }

    void exponentialRoad()
    {
        QVector<double> x, y;
        // y follows 2.5 * exp(0.4 * x). The factor at the end moves each point by at most 2
        // percent, since the remainder less 3 runs from -3 to 3.
        for (int i = 0; i < 20; ++i) {
            x << 0.25 * i;
            y << 2.5 * std::exp(0.4 * 0.25 * i) * (1 + 0.02 * ((i * 37) % 7 - 3) / 3.0);
        }
        Sheet sheet({x, y});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        QVERIFY(fp.window);
        // What Define Function leaves in the plot's library.
        GeneralFit &fit = fp.window->getGeneralFitTable().getFitFromId(0);
        QCOMPARE(fit.name, QStringLiteral("fit 1"));
        fit.equation = QStringLiteral("m1 * exp(m2 * M0); m1=1; m2=0.1;");
        DialogAnswers answers;
        answers.tick({0});
        MessageCatcher messages;
        fp.plot().selectCurveFit(RegInfo::FirstGeneralFit);
        QCOMPARE(answers.selectionsSeen, 1);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('|')));
        const RegInfo *result = fitOf(sheet, 1, 10);
        QVERIFY(result);
        QCOMPARE(result->order, 2);
        QVERIFY(std::fabs(result->coefficients.at(0) - 2.5) < 0.05);
        QVERIFY(std::fabs(result->coefficients.at(1) - 0.4) < 0.01);
        QVERIFY(result->flags & RegInfo::ErrorsValid);
        QVERIFY(result->errors.at(0) > 0 && result->errors.at(1) > 0);
        // Entries 9 and 10 are read at fixed places, well past the two parameters of this model.
        QVERIFY(result->coefficients.at(9) > 0);
        QVERIFY(result->coefficients.at(10) > 0.99 && result->coefficients.at(10) <= 1);
        QCOMPARE(fitTables(fp.plot()).size(), 1);
        QVERIFY(result->displayId >= 0);

        const Calculator &calc = *MPApplication::instance()->getCalculator();
        // Parameter mk goes to memory k, as memory 0 is the M0 of the model. The texts in the
        // alpha memories count from 0, so the label of m1 is number 0 there.
        QCOMPARE(calc.getMemory(1), result->coefficients.at(0));
        QCOMPARE(calc.getMemory(2), result->coefficients.at(1));
        QCOMPARE(calc.getMemory(22), result->coefficients.at(9));
        QVERIFY(calc.getMemory(23) > 0);
        QVERIFY(calc.getMemory(25) >= 1);
        // Two parameters, and below it 20 points less 2 parameters = 18.
        QCOMPARE(calc.getMemory(26), 2.0);
        QCOMPARE(calc.getMemory(27), 18.0);
        QCOMPARE(calc.getAlphaMemory(0), QStringLiteral("m1 ="));
        QCOMPARE(calc.getAlphaMemory(1), QStringLiteral("m2 ="));
        // The whole command is a single step for the user to undo.
        QCOMPARE(fp.window->undoStack()->count(), 1);
        renderPlot(fp.plot(), QStringLiteral("mp_general_fit.png"));
    }

    // The fit's programs run on the one calculator; its window still shows
    // the user's stack and text afterwards, whether the fit worked or failed.
    void aFitLeavesTheCalculatorDisplay_data()
    {
        QTest::addColumn<QString>("equation");
        QTest::addColumn<bool>("fitted");
        QTest::newRow("converges") << "m1 * exp(m2 * M0); m1=1; m2=0.1;" << true;
        // At the first point the logarithm gets 0.1, but at x = 0.25 it gets 0.1 - 25 = -24.9 and
        // has no value. The program has thus begun its work on the calculator when it fails.
        QTest::newRow("fails in its program") << "m1 * ln(m2 - 100 * M0); m1=1; m2=0.1;" << false;
    }

    void aFitLeavesTheCalculatorDisplay()
    {
        QFETCH(QString, equation);
        QFETCH(bool, fitted);
        QVector<double> x, y;
        for (int i = 0; i < 20; ++i) {
            x << 0.25 * i;
            y << 2.5 * std::exp(0.1 * i) + 0.01 * (i % 3);
        }
        Sheet sheet({x, y});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        QVERIFY(fp.window);
        fp.window->getGeneralFitTable().getFitFromId(0).equation = equation;
        Calculator &calc = *MPApplication::instance()->getCalculator();
        // Starts from an empty stack, so that the levels below the three pushed values are known
        // as well.
        calc.initCStack();
        for (const double value : {4.0, -1.5, 1e10})
            calc.pushValue(value, true);
        calc.setAlphaRegister(QStringLiteral("kept"));
        // Copied before the command runs. All levels are taken, because the fit's program could
        // disturb those below the user's values too.
        QVector<double> stack;
        for (int level = 0; level < Calculator::StackSize; ++level)
            stack << calc.getStackValue(level);
        DialogAnswers answers;
        answers.tick({0});
        MessageCatcher messages;
        fp.plot().selectCurveFit(RegInfo::FirstGeneralFit);
        QCOMPARE(answers.selectionsSeen, 1);
        // A failed run may remove the fit or leave it without points; both count as not fitted.
        QCOMPARE(fitOf(sheet, 1, 10) != nullptr && fitOf(sheet, 1, 10)->pointCount > 0, fitted);
        for (int level = 0; level < Calculator::StackSize; ++level)
            QCOMPARE(calc.getStackValue(level), stack.at(level));
        QCOMPARE(calc.getAlphaRegister(), QStringLiteral("kept"));
    }
};

MP_TEST_MAIN(tst_PlotGeneralFits)
#include "tst_plotgeneralfits.moc"
