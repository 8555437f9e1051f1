/*
 * Checks what is made of a finished fit: the sampled curve, the equation label and the coefficient
 * table. No fitting takes place; coefficients are set by hand, so expected values can be worked
 * out on paper. calcFitPoints reads kind, order, coefficients and pointCount from a RegInfo and
 * writes the points and the final count back into it. fitEquationText and coeff_to_text turn the
 * same coefficient slots into text. Slot 10 holds R throughout, so it has to be filled before a
 * text is built.
 */
#include "CurveFitFixtures.h"
#include "curvefit/FitCurves.h"
#include "plot/settings/GeneralFitTable.h"
#include "data/columns/RegInfo.h"
#include "formula/numerics/SpecialFunctions.h"
#include "plot/settings/GeneralPlotOptions.h"
#include "plot/settings/LabelFormat.h"
#include "support/MPTestMain.h"
#include "support/SettingsGuard.h"

using namespace CurveFitFixtures;

// Sampled fit curves, the equation label and the coefficient text.
class TestFitCurves : public QObject
{
    Q_OBJECT
private slots:
    void logarithmicGrid_data();
    void logarithmicGrid();
    void linearGrid_data();
    void linearGrid();
    void probabilityX();
    void noCurve_data();
    void noCurve();
    void countIsClamped();
    void equationText_data();
    void equationText();
    void coefficientText_data();
    void coefficientText();
};

namespace
{

// The default order of 2 matters for polynomials; the tests of other kinds leave it alone or pass
// 0.
RegInfo fitOf(int kind, const QVector<double> &coefficients, int count, int order = 2)
{
    RegInfo fit(kind);
    fit.coefficients = coefficients;
    fit.pointCount = count;
    fit.order = order;
    return fit;
}

} // namespace

// The three scales differ in their base only. A grid evenly spaced in the logarithm is the same
// for any base, so one set of expectations serves all rows.
void TestFitCurves::logarithmicGrid_data()
{
    QTest::addColumn<int>("scaleKind");
    QTest::newRow("log10") << 1;
    QTest::newRow("ln") << 2;
    QTest::newRow("log2") << 3;
}

void TestFitCurves::logarithmicGrid()
{
    QFETCH(int, scaleKind);
    RegInfo fit = fitOf(RegInfo::Linear, freshSlots({1, 2}), 100);
    QVERIFY(!calcFitPoints(fit, 1, 100, scaleKind, false, false));
    QCOMPARE(fit.xPoints.size(), 100);
    QCOMPARE(fit.xPoints.first(), 1.0);
    // The first point is compared with QCOMPARE, while the last may carry the rounding of a power
    // or of repeated steps.
    QVERIFY(relativeError(fit.xPoints.last(), 100) < 1e-13);
    // A hundred points have 99 steps between them, so each x is 100^(1/99), about 1.0476, times
    // the one before.
    const double ratio = std::pow(100.0, 1.0 / 99);
    for (int i = 1; i < 100; ++i)
        QVERIFY(relativeError(fit.xPoints.at(i) / fit.xPoints.at(i - 1), ratio) < 1e-13);
    // The fit itself stays a straight line in x; the logarithmic scale changes where it is
    // sampled, not what is computed.
    QVERIFY(relativeError(fit.yPoints.at(50), 1 + 2 * fit.xPoints.at(50)) < 1e-15);
}

void TestFitCurves::linearGrid_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<double>>("coefficients");
    QTest::addColumn<int>("order");
    QTest::addColumn<double>("xMin");
    QTest::addColumn<double>("xMax");
    QTest::addColumn<bool>("shiftStart");
    QTest::addColumn<QVector<double>>("xs");
    QTest::addColumn<QVector<double>>("ys");

    // Five points over 0 to 4 give a step of 4 / (5 - 1) = 1, with both ends included.
    QTest::newRow("line") << 0 << freshSlots({1, 2}) << 0 << 0.0 << 4.0 << false << QVector<double>{0, 1, 2, 3, 4}
                          << QVector<double>{1, 3, 5, 7, 9};
    // The shift moves the whole grid by one step without shortening it, so the last point lies at
    // 5, beyond xMax.
    QTest::newRow("shifted start") << 0 << freshSlots({1, 2}) << 0 << 0.0 << 4.0 << true
                                   << QVector<double>{1, 2, 3, 4, 5} << QVector<double>{3, 5, 7, 9, 11};
    // The nines in slots 1 and 2 must have no effect: order 0 is the constant M0 = 4.
    QTest::newRow("polynomial of order 0") << 1 << freshSlots({4, 9, 9}) << 0 << 0.0 << 4.0 << false
                                           << QVector<double>{0, 1, 2, 3, 4} << QVector<double>(5, 4.0);
    // 1 - x² + 0.5x³: at x = -2 this is 1 - 4 - 4 = -7, at x = 2 it is 1 - 4 + 4 = 1.
    QTest::newRow("cubic") << 1 << freshSlots({1, 0, -1, 0.5}) << 3 << -2.0 << 2.0 << false
                           << QVector<double>{-2, -1, 0, 1, 2} << QVector<double>{-7, -0.5, 1, 0.5, 1};
    // Slot 10 is R, not M10: an order beyond 9 samples M0 .. M9 only.
    QVector<double> nine = freshSlots(1.0);
    // With ten coefficients of 1, x = 2 gives 1 + 2 + ... + 512 = 1023. If slot 10 were taken as a
    // coefficient, x = 1 would give 1010 in place of 10.
    nine[10] = 1000;
    QTest::newRow("order above 9") << 1 << nine << 12 << 0.0 << 4.0 << false << QVector<double>{0, 1, 2, 3, 4}
                                   << QVector<double>{1, 10, 1023, 29524, 349525};
    // A double ends near e^709, so 2e^500 is still a number while e^1000 overflows and must come
    // out as the marker, not as infinity.
    QTest::newRow("exponential overflow") << 2 << freshSlots({2, 1}) << 0 << 0.0 << 1000.0 << false
                                          << QVector<double>{0, 500, 1000}
                                          << QVector<double>{2, 2 * std::exp(500.0), Marker};
    QTest::newRow("power") << 4 << freshSlots({2, 0.5}) << 0 << 1.0 << 9.0 << false
                           << QVector<double>{1, 3, 5, 7, 9}
                           << QVector<double>{2, 2 * std::sqrt(3.0), 2 * std::sqrt(5.0), 2 * std::sqrt(7.0), 6};
    // The step is 300 / 3 = 100. The grid starts at 100 although shiftStart is false, because
    // log(0) has no value, and so it ends at 400, past xMax.
    QTest::newRow("logarithmic from zero starts a step in")
        << 3 << freshSlots({1, 2}) << 0 << 0.0 << 300.0 << false << QVector<double>{100, 200, 300, 400}
        << QVector<double>{5, 1 + 2 * std::log10(200.0), 1 + 2 * std::log10(300.0), 1 + 2 * std::log10(400.0)};
    // Points at or below zero repeat the last value; before any, the marker.
    QTest::newRow("logarithmic below zero") << 3 << freshSlots({1, 2}) << 0 << -3.0 << 3.0 << false
                                            << QVector<double>{-2, -1, 0, 1, 2, 3, 4}
                                            << QVector<double>{Marker, Marker, Marker, 1, 1 + 2 * std::log10(2.0),
                                                               1 + 2 * std::log10(3.0), 1 + 2 * std::log10(4.0)};
}

void TestFitCurves::linearGrid()
{
    QFETCH(int, kind);
    QFETCH(QVector<double>, coefficients);
    QFETCH(int, order);
    QFETCH(double, xMin);
    QFETCH(double, xMax);
    QFETCH(bool, shiftStart);
    QFETCH(QVector<double>, xs);
    QFETCH(QVector<double>, ys);
    // The length of the expected list is the requested count, so a row sets the step through the
    // number of its x values.
    RegInfo fit = fitOf(kind, coefficients, xs.size(), order);
    QVERIFY(!calcFitPoints(fit, xMin, xMax, 0, shiftStart, false));
    QCOMPARE(fit.pointCount, xs.size());
    QCOMPARE(fit.xPoints, xs);
    QCOMPARE(fit.yPoints.size(), ys.size());
    for (int i = 0; i < ys.size(); ++i)
        QVERIFY2(relativeError(fit.yPoints.at(i), ys.at(i)) < 1e-15,
                 qPrintable(QString("%1: %2").arg(i).arg(fit.yPoints.at(i), 0, 'g', 17)));
}

// The last argument turns x into percent after y has been computed. The order matters: y at the
// middle point is 10 + 5·0 = 10, whereas the percentage 50 put into the line would give 260.
void TestFitCurves::probabilityX()
{
    RegInfo fit = fitOf(RegInfo::Linear, freshSlots({10, 5}), 3);
    QVERIFY(!calcFitPoints(fit, -1, 1, 0, false, true));
    // 100·Φ(x) of the normal deviates -1, 0, 1; y stays on the deviates.
    QVERIFY(std::fabs(fit.xPoints.at(0) - 15.865525393145705) < 1e-7);
    QCOMPARE(fit.xPoints.at(1), 50.0);
    QVERIFY(std::fabs(fit.xPoints.at(2) - 84.134474606854295) < 1e-7);
    QCOMPARE(fit.yPoints, (QVector<double>{5, 10, 15}));
}

void TestFitCurves::noCurve_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("scaleKind");
    QTest::addColumn<double>("xMin");
    QTest::addColumn<double>("xMax");

    // A grid needs two ends, so a single point is refused just like none at all.
    QTest::newRow("one point") << 0 << 1 << 0 << 0.0 << 1.0;
    QTest::newRow("no points") << 0 << 0 << 0 << 0.0 << 1.0;
    QTest::newRow("negative count") << 0 << -5 << 0 << 0.0 << 1.0;
    QTest::newRow("log grid from zero") << 0 << 10 << 1 << 0.0 << 10.0;
    // Here the start is valid and the end is not: a logarithmic grid needs both above zero.
    QTest::newRow("log grid below zero") << 2 << 10 << 2 << 1.0 << -10.0;
    QTest::newRow("NaN end") << 0 << 10 << 0 << NaN << 1.0;
    QTest::newRow("infinite end") << 0 << 10 << 0 << 0.0 << Inf;
    // Kind 5 has no formula that calcFitPoints could evaluate from coefficients, so it fails even
    // with a valid range and count.
    QTest::newRow("not a least-squares kind") << 5 << 10 << 0 << 0.0 << 1.0;
}

void TestFitCurves::noCurve()
{
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(int, scaleKind);
    QFETCH(double, xMin);
    QFETCH(double, xMax);
    RegInfo fit = fitOf(kind, freshSlots({1, 2}), count);
    // Old points are put in first, so the test shows that a failed call clears them and leaves no
    // curve of an earlier fit behind.
    fit.xPoints = {1, 2};
    fit.yPoints = {3, 4};
    QVERIFY(calcFitPoints(fit, xMin, xMax, scaleKind, false, false));
    QCOMPARE(fit.pointCount, 0);
    QVERIFY(fit.xPoints.isEmpty() && fit.yPoints.isEmpty());
    // Only the curve is dropped; the coefficients must survive a failed sampling.
    QCOMPARE(fit.coefficients, freshSlots({1, 2}));
}

// Too large a count is cut to MaxFitCurvePoints and still succeeds, unlike a count that is too
// small. The reduced number must also be written back to pointCount so that it agrees with the
// lists.
void TestFitCurves::countIsClamped()
{
    RegInfo fit = fitOf(RegInfo::Linear, freshSlots({0, 1}), 5000000);
    // The distance between the ends is 2e308, above the largest double of about 1.8e308. A step
    // computed as (xMax - xMin) / (count - 1) would be infinite.
    QVERIFY(!calcFitPoints(fit, -1e308, 1e308, 0, false, false));
    QCOMPARE(fit.pointCount, int(MaxFitCurvePoints));
    QCOMPARE(fit.xPoints.size(), int(MaxFitCurvePoints));
    // Ends whose distance overflows still give a finite grid.
    QCOMPARE(fit.xPoints.first(), -1e308);
    QVERIFY(relativeError(fit.xPoints.last(), 1e308) < 1e-12);
    for (double y : fit.yPoints)
        QVERIFY(defined(y));
}

void TestFitCurves::equationText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("c0");
    QTest::addColumn<double>("c1");
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("plotType");
    QTest::addColumn<bool>("normalScale");
    QTest::addColumn<bool>("decimalComma");
    QTest::addColumn<QString>("expected");

    const int rSquared = CFitOptions::RSquared;
    const int zero = CFitOptions::ForceZero;
    QTest::newRow("linear") << 0 << 1.5 << 2.0 << 0.99 << 0 << 0 << false << false << "y = 1.5 + 2x   R= 0.99";
    // The sign of the slope becomes the operator and the number is printed without it, so the
    // label never reads "4 + -0.5x".
    QTest::newRow("negative slope") << 0 << 4.0 << -0.5 << 0.97 << 0 << 0 << false << false
                                    << "y = 4 - 0.5x   R= 0.97";
    // Forcing the line through zero drops the intercept and R as well.
    QTest::newRow("through zero") << 0 << 0.0 << 0.5 << 0.0 << zero << 0 << false << false << "y = 0.5x";
    // Plot type 5 ignores the same option, and both the intercept and R stay.
    QTest::newRow("no zero on probability plots") << 0 << 4.0 << -0.5 << 0.97 << zero << 5 << false << false
                                                  << "y = 4 - 0.5x   R= 0.97";
    QTest::newRow("exponential") << 2 << 3.0 << 0.25 << 0.9 << 0 << 0 << false << false
                                 << "y = 3 * e^(0.25x)   R= 0.9";
    // Inside the exponent the minus sign stays with the number.
    QTest::newRow("exponential decay") << 2 << 3.0 << -0.25 << 0.9 << 0 << 0 << false << false
                                       << "y = 3 * e^(-0.25x)   R= 0.9";
    // The sign stands directly before the slope here, without the blank that the linear label has.
    // Callers see this text as it is, so the spacing is part of the expectation.
    QTest::newRow("logarithmic") << 3 << 1.0 << 2.0 << 0.8 << 0 << 0 << false << false << "y = 1 +2log(x)   R= 0.8";
    QTest::newRow("logarithmic falling") << 3 << 1.0 << -2.0 << 0.8 << 0 << 0 << false << false
                                         << "y = 1 -2log(x)   R= 0.8";
    QTest::newRow("power") << 4 << 3.0 << 0.5 << 0.75 << 0 << 0 << false << false << "y = 3 * x^(0.5)   R= 0.75";
    QTest::newRow("R squared") << 0 << 1.5 << 2.0 << 0.98 << rSquared << 0 << false << false
                               << "y = 1.5 + 2x   R\\u2\\n= 0.98";
    QTest::newRow("R shown as magnitude") << 0 << 1.5 << 2.0 << -0.5 << 0 << 0 << false << false
                                          << "y = 1.5 + 2x   R= 0.5";
    QTest::newRow("normal probability line") << 0 << 1.5 << 2.0 << 0.99 << 0 << 5 << true << false
                                             << "y = 1.5 + 2norm(x)   R= 0.99";
    QTest::newRow("normal probability exponential") << 2 << 3.0 << 0.25 << 0.9 << 0 << 13 << true << false
                                                    << "y = 3 * e^(0.25norm(x))   R= 0.9";
    // norm(x) needs both the normal scale and a fitting plot type: types 5 and 13 show it, type 0
    // keeps the plain x.
    QTest::newRow("normal scale on another plot") << 0 << 1.5 << 2.0 << 0.99 << 0 << 0 << true << false
                                                  << "y = 1.5 + 2x   R= 0.99";
    QTest::newRow("decimal comma") << 0 << 1.5 << 2.25 << 0.99 << 0 << 0 << false << true
                                   << "y = 1,5 + 2,25x   R= 0,99";
}

void TestFitCurves::equationText()
{
    QFETCH(int, kind);
    QFETCH(double, c0);
    QFETCH(double, c1);
    QFETCH(double, r);
    QFETCH(int, options);
    QFETCH(int, plotType);
    QFETCH(bool, normalScale);
    QFETCH(bool, decimalComma);
    QFETCH(QString, expected);
    SettingsGuard guard;
    // The decimal sign comes from a setting and not from an argument, so it has to be set before
    // the label is built.
    SettingsGuard::setDecimalComma(decimalComma);
    QVector<double> c = freshSlots({c0, c1});
    c[10] = r;
    const RegInfo fit = fitOf(kind, c, 0);
    const CFitOptions fitOptions(100, options, 666, 2);
    QCOMPARE(fitEquationText(fit, LabelFormat(), fitOptions, plotType, normalScale), expected);

    // Affixes go on the coefficients, not on R.
    if (QByteArray(QTest::currentDataTag()) == "linear") {
        // Runs for one row, because the expected text below is written out with that row's
        // numbers.
        LabelFormat money;
        money.prefix = "$";
        money.setShowPrefix(true);
        QCOMPARE(fitEquationText(fit, money, fitOptions, plotType, normalScale),
                 QString("y = $1.5 + $2x   R= 0.99"));
    }
}

void TestFitCurves::coefficientText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("rSquared");
    QTest::addColumn<bool>("shortName");
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("expected");

    // The title of a general fit is the part before the first semicolon; the start values after it
    // do not appear.
    const QString plain = "m1 + m3 * M0; m1=1; m3=2;";
    QTest::newRow("polynomial") << int(RegInfo::Polynomial) << false << false << plain << QStringList()
                                << "Poly\nM0\t1\nM1\t-2\nM2\t0.5\nR\t0.97\n";
    QTest::newRow("polynomial, R squared") << int(RegInfo::Polynomial) << true << false << plain << QStringList()
                                           << "Poly\nM0\t1\nM1\t-2\nM2\t0.5\nR\\u2\\n\t0.97\n";
    // The order is 2 here too, but a power fit has two coefficients whatever the order says, so
    // 0.5 is left out.
    QTest::newRow("power: two coefficients") << int(RegInfo::Power) << false << false << plain << QStringList()
                                             << "Poly\nM0\t1\nM1\t-2\nR\t0.97\n";
    // Values are packed while labels are not: m1 and m3 take slots 0 and 1 (5 and 6), yet are
    // labelled M0 and M2 after their parameter numbers less one.
    QTest::newRow("general, m1 and m3 with errors")
        << 12 << false << false << plain << QStringList()
        << "y = m1 + m3 * M0\n\tValue\tError\nM0\t5\t0.1\nM2\t6\t0.2\nChisq\t1.25\tNA\nR\t0.97\n";
    // Names go by parameter number, so the second value is called c and the unused b is skipped.
    QTest::newRow("general, named parameters")
        << 12 << false << false << plain << QStringList{"a", "b", "c"}
        << "y = m1 + m3 * M0\n\tValue\tError\na\t5\t0.1\nc\t6\t0.2\nChisq\t1.25\tNA\nR\t0.97\n";
    // No fit in the library answers to 13, so title, values and errors are left out and R alone
    // remains.
    QTest::newRow("unknown general id") << 13 << false << false << plain << QStringList() << "R\t0.97\n";
    const QString longEquation = "m1 + m3 * M0 + 0.000001 * M0 * M0 * M0 * M0; m1=1;";
    // The first 36 characters of the equation are kept and three dots follow; "y = " does not
    // count towards the 36.
    QTest::newRow("short name cut at 36")
        << 12 << false << true << longEquation << QStringList()
        << "y = m1 + m3 * M0 + 0.000001 * M0 * M0 * ...\n\tValue\tError\nM0\t5\t0.1\nM2\t6\t0.2\nChisq\t1.25\tNA\nR\t0.97\n";
    // The equation up to the semicolon has exactly 36 characters, counting its last blank, so this
    // row marks the limit: no dots, and the blank is kept.
    QTest::newRow("36 characters stay whole")
        << 12 << false << true << "m1 + m3 * M0 + 0.000001 * M0 * M0 * ;" << QStringList()
        << "y = m1 + m3 * M0 + 0.000001 * M0 * M0 * \n\tValue\tError\nM0\t5\t0.1\nM2\t6\t0.2\nChisq\t1.25\tNA\nR\t0.97\n";
    QTest::newRow("long name kept without shortening")
        << 12 << false << false << longEquation << QStringList()
        << "y = m1 + m3 * M0 + 0.000001 * M0 * M0 * M0 * M0\n\tValue\tError\nM0\t5\t0.1\nM2\t6\t0.2\nChisq\t1.25\tNA\nR\t0.97\n";
}

void TestFitCurves::coefficientText()
{
    QFETCH(int, kind);
    QFETCH(bool, rSquared);
    QFETCH(bool, shortName);
    QFETCH(QString, equation);
    QFETCH(QStringList, names);
    QFETCH(QString, expected);

    GeneralFit general("fit");
    general.equation = equation;
    // Bit n stands for parameter mn. Bits 1 and 3 leave a gap at m2, without which packed values
    // and parameter numbers could not be told apart.
    general.paramListPositions = (1u << 1) | (1u << 3);
    general.variableNames = names.toVector();
    GeneralFitTable library;
    // Another fit goes in first, so a lookup that simply took the first entry would miss the
    // expected title.
    library.appendFit(GeneralFit("other"), 0);
    library.appendFit(general, 2);

    RegInfo fit(kind);
    fit.order = 2;
    if (fit.isGenFitType()) {
        fit.coefficients = freshSlots({5, 6});
        // For a general fit slot 9 holds chi squared, printed as Chisq with NA in the error
        // column.
        fit.coefficients[9] = 1.25;
        fit.errors = QVector<double>{0.1, 0.2, 0, 0, 0, 0, 0, 0, 0, 0};
        fit.flags = RegInfo::ErrorsValid;
    } else {
        // The 9 in slot 3 lies beyond order 2 and must not turn up in the text.
        fit.coefficients = freshSlots({1, -2, 0.5, 9});
    }
    // Both branches replace the whole vector, so R can be stored only after them.
    fit.coefficients[10] = 0.97;
    QCOMPARE(coeff_to_text(fit, library, LabelFormat(), "Poly", rSquared, shortName), expected);
}

MP_TEST_MAIN(TestFitCurves)
#include "tst_fitcurves.moc"
