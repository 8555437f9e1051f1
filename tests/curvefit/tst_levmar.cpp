#include "shell/MessageCatcher.h"
#include "core/AbortCheck.h"
#include "core/Accessors.h"
#include "curvefit/FitCurves.h"
#include "plot/settings/GeneralFit.h"
#include "curvefit/GeneralFitCompiler.h"
#include "plot/settings/GeneralFitTable.h"
#include "curvefit/LevMar.h"
#include "data/columns/RegInfo.h"
#include "formula/CProgramData.h"
#include "formula/Calculator.h"
#include "plot/canvas/DataSheet.h"
#include "plot/settings/LabelFormat.h"
#include "support/MPTestMain.h"

#include "ReferenceValues.h"

#include <QMessageBox>
#include <QTimer>

// The Levenberg-Marquardt general fit: results, statistics, the curve, and
// what a failure leaves behind.
class TestLevMar : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void straightLineIsExact();
    void curveGrid_data();
    void curveGrid();
    void zeroParameterStep();
    void singularStepIsDampedMore_data();
    void singularStepIsDampedMore();
    void redundantParametersAreNoFit();
    void correlation_data();
    void correlation();
    void weightedFitMatchesLeastSquares();
    void weightedFitsAgainstR_data();
    void weightedFitsAgainstR();
    void nineParametersKeepTheirCurve();
    void undefinedResults_data();
    void undefinedResults();
    void failuresLeaveNothing_data();
    void failuresLeaveNothing();
    void aCuspStopsAtThePassLimit();
    void aSmallerPassLimitEndsTheRunAlike_data();
    void aSmallerPassLimitEndsTheRunAlike();
    void allowableErrorKeepsItsMeaning_data();
    void allowableErrorKeepsItsMeaning();
    void abortRestores();
    void fitInsideARunningProgram();

private:
    Calculator &calc() { return *MPApplication::instance()->getCalculator(); }
};

namespace
{

const double Marker = GeneralFitUndefined;

struct Data {
    QVector<WgtDataPair> pairs;
    double sumWeightedY2 = 0;
    double xMin = 1e300, xMax = -1e300;
    void add(double x, double y, double w = 1)
    {
        pairs << WgtDataPair(x, y, w);
        sumWeightedY2 += w * y * y;
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
    }
};

GeneralFit fitOf(const QString &equation, double allowableError = 0.1)
{
    GeneralFit fit(QStringLiteral("f"));
    fit.equation = equation;
    fit.allowableError = allowableError;
    return fit;
}

// A small fixed noise, so that fits have residuals without random numbers.
double wobble(int i)
{
    static const double values[] = {0.03, -0.05, 0.02, 0.04, -0.01, -0.03, 0.05, -0.02};
    return values[i % 8];
}

bool fitOn(Sheet &sheet, RegInfo &reg, GeneralFit &fit, const Data &d, int points = 100, int scale = 0,
           bool rSquared = false, int maxPasses = GeneralFitMaxPasses)
{
    return runGeneralFit(sheet.window, reg, fit, d.pairs, d.sumWeightedY2, points, d.xMin, d.xMax, scale, rSquared,
                         true, maxPasses);
}

// Weighted linear least squares by Householder QR on the rows scaled by
// sqrt(w): the parameters and the square roots of the diagonal of
// (X' W X)^-1.
void referenceFit(const QVector<QVector<double>> &design, const QVector<double> &y, const QVector<double> &w,
                  QVector<double> &beta, QVector<double> &sigma)
{
    const int m = design.size(), n = design.first().size();
    QVector<QVector<double>> a(m, QVector<double>(n));
    QVector<double> b(m);
    for (int i = 0; i < m; ++i) {
        const double s = std::sqrt(w.at(i));
        for (int j = 0; j < n; ++j)
            a[i][j] = design.at(i).at(j) * s;
        b[i] = y.at(i) * s;
    }
    for (int k = 0; k < n; ++k) {
        double norm = 0;
        for (int i = k; i < m; ++i)
            norm += a[i][k] * a[i][k];
        norm = std::sqrt(norm);
        const double alpha = a[k][k] > 0 ? -norm : norm;
        QVector<double> v(m, 0.0);
        for (int i = k; i < m; ++i)
            v[i] = a[i][k];
        v[k] -= alpha;
        double vv = 0;
        for (int i = k; i < m; ++i)
            vv += v[i] * v[i];
        for (int j = k; j < n; ++j) {
            double dot = 0;
            for (int i = k; i < m; ++i)
                dot += v[i] * a[i][j];
            for (int i = k; i < m; ++i)
                a[i][j] -= 2 * dot / vv * v[i];
        }
        double dot = 0;
        for (int i = k; i < m; ++i)
            dot += v[i] * b[i];
        for (int i = k; i < m; ++i)
            b[i] -= 2 * dot / vv * v[i];
    }
    beta = QVector<double>(n);
    for (int k = n - 1; k >= 0; --k) {
        double s = b[k];
        for (int j = k + 1; j < n; ++j)
            s -= a[k][j] * beta[j];
        beta[k] = s / a[k][k];
    }
    // R^-1 by back substitution; (X'WX)^-1 = R^-1 R^-T.
    QVector<QVector<double>> inv(n, QVector<double>(n, 0.0));
    for (int c = 0; c < n; ++c)
        for (int k = n - 1; k >= 0; --k) {
            double s = k == c ? 1.0 : 0.0;
            for (int j = k + 1; j < n; ++j)
                s -= a[k][j] * inv[j][c];
            inv[k][c] = s / a[k][k];
        }
    sigma = QVector<double>(n);
    for (int k = 0; k < n; ++k) {
        double s = 0;
        for (int j = 0; j < n; ++j)
            s += inv[k][j] * inv[k][j];
        sigma[k] = std::sqrt(s);
    }
}

} // namespace

void TestLevMar::init()
{
    calc().clearCalcMemory();
    calc().clearAlphaMemory();
    // No message may wait for a click; one nobody asked for fails the test.
    MPApplication::setMessageBoxHook([](QMessageBox &box) {
        qWarning("unexpected message: %s", qPrintable(box.text()));
        return int(QMessageBox::Ok);
    });
}

void TestLevMar::straightLineIsExact()
{
    Sheet sheet(QVector<QVector<double>>{{0.0}});
    Data d;
    for (int i = 0; i < 6; ++i)
        d.add(i, 3 - 0.5 * i);
    GeneralFit fit = fitOf(QStringLiteral("m1 + m2 * M0; m1=1; m2=1;"));
    RegInfo reg(10);
    QVERIFY(!fitOn(sheet, reg, fit, d, 5));
    QVERIFY(std::fabs(reg.coefficients.at(0) - 3) < 1e-9);
    QVERIFY(std::fabs(reg.coefficients.at(1) + 0.5) < 1e-9);
    QVERIFY(reg.coefficients.at(9) < 1e-15);
    QCOMPARE(reg.coefficients.at(10), 1.0);
    QCOMPARE(reg.order, 2);
    QCOMPARE(reg.coefficients.size(), 11);
    QCOMPARE(reg.pointCount, 5);
    QCOMPARE(reg.xPoints, (QVector<double>{0, 1.25, 2.5, 3.75, 5}));
    QVERIFY(std::fabs(reg.yPoints.at(2) - 1.75) < 1e-9);
    // The calculator keeps the results for later programs.
    QCOMPARE(calc().getMemory(1), reg.coefficients.at(0));
    QCOMPARE(calc().getMemory(2), reg.coefficients.at(1));
    QCOMPARE(calc().getMemory(22), reg.coefficients.at(9));
    QCOMPARE(calc().getMemory(23), 0.001 * d.sumWeightedY2);
    QVERIFY(calc().getMemory(25) >= 1);
    QCOMPARE(calc().getMemory(26), 2.0);
    QCOMPARE(calc().getMemory(27), 4.0);
    QCOMPARE(calc().getMemory(0), 1.0);
    QCOMPARE(calc().getAlphaMemory(0), QStringLiteral("m1 ="));
    QCOMPARE(calc().getAlphaMemory(1), QStringLiteral("m2 ="));
}

void TestLevMar::curveGrid_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("m");
    QTest::addColumn<double>("x");

    QTest::newRow("log10 first") << 1 << 1.0 << 1000.0 << 0 << 1.0;
    QTest::newRow("log10 second") << 1 << 1.0 << 1000.0 << 1 << std::pow(1000.0, 1.0 / 99);
    QTest::newRow("log10 middle") << 1 << 1.0 << 1000.0 << 33 << 10.0;
    QTest::newRow("log10 last") << 1 << 1.0 << 1000.0 << 99 << 1000.0;
    QTest::newRow("ln") << 2 << 1.0 << std::exp(3.0) << 33 << std::exp(1.0);
    QTest::newRow("log2") << 3 << 2.0 << 8.0 << 99 << 8.0;
    QTest::newRow("linear") << 0 << -1.0 << 1.0 << 33 << -1.0 + 33 * 2.0 / 99;
}

void TestLevMar::curveGrid()
{
    QFETCH(int, scale);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, m);
    QFETCH(double, x);
    QVERIFY(std::fabs(generalFitCurveX(m, 100, from, to, scale) - x) <= 1e-12 * std::fabs(x));

    // The fit's curve follows the same grid.
    Sheet sheet(QVector<QVector<double>>{{0.0}});
    Data d;
    for (int i = 1; i <= 5; ++i)
        d.add(from + (to - from) * i / 5, 2 * i + wobble(i));
    d.xMin = from;
    d.xMax = to;
    GeneralFit fit = fitOf(QStringLiteral("m1 * M0 + m2; m1=1; m2=0;"));
    RegInfo reg(11);
    QVERIFY(!fitOn(sheet, reg, fit, d, 100, scale));
    QCOMPARE(reg.xPoints.size(), 100);
    QVERIFY(std::fabs(reg.xPoints.at(m) - x) <= 1e-12 * std::fabs(x));
    QVERIFY(std::fabs(reg.yPoints.at(m) - (reg.coefficients.at(0) * x + reg.coefficients.at(1))) < 1e-9);
}

void TestLevMar::zeroParameterStep()
{
    Sheet sheet(QVector<QVector<double>>{{0.0}});
    GeneralFit fit = fitOf(QStringLiteral("m1 * M0 + m2 * M0 * M0"));
    CProgramData program;
    QVERIFY(!extract_generalFit(sheet.window, fit, program));
    calc().setProgram(program);
    const double a[2] = {0.0, 4.0};
    const int lista[2] = {1, 2};
    double alpha[4], beta[2], chisq = -1;
    const QVector<WgtDataPair> pairs{{1, 5, 1}, {2, 17, 1}};
    AbortCheck check;
    check.start();
    QCOMPARE(mrqcof(sheet.window, calc(), pairs, a, lista, 2, alpha, beta, chisq, check), 0);
    const double step = GeneralFitDerivativeStep;
    QCOMPARE(calc().getMemory(71), step);
    QCOMPARE(calc().getMemory(61), step);
    QCOMPARE(calc().getMemory(81), -step);
    // The step is half the distance the rounded points really have.
    QCOMPARE(calc().getMemory(62), 4 + 4 * step);
    QCOMPARE(calc().getMemory(82), 4 - 4 * step);
    QCOMPARE(calc().getMemory(72), (calc().getMemory(62) - calc().getMemory(82)) / 2);
    // Residuals 1 and 1 at (m1, m2) = (0, 4); dF/dm1 = x even from a zero start,
    // which a step of 1e-150 would lose beside m2 * x^2. The difference
    // keeps the rounding of m2 * x^2 divided by the step.
    QCOMPARE(chisq, 2.0);
    QVERIFY(std::fabs(alpha[0] - 5) < 1e-6);
    QVERIFY(std::fabs(beta[0] - 3) < 1e-6);
    QCOMPARE(alpha[1], alpha[2]);
}

void TestLevMar::singularStepIsDampedMore_data()
{
    QTest::addColumn<QString>("equation");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("messages");

    // Two equal columns: with a damping too small to change the diagonal
    // the matrix is singular in double precision, more damping solves it.
    QTest::newRow("equal columns") << "m1 * M0 + m2 * M0" << 0 << 0;
    // A parameter the model ignores: no damping helps, the bound ends it.
    QTest::newRow("a dead parameter") << "m1 * M0 + 0 * m2" << -1 << 1;
}

void TestLevMar::singularStepIsDampedMore()
{
    QFETCH(QString, equation);
    QFETCH(int, result);
    QFETCH(int, messages);
    Sheet sheet(QVector<QVector<double>>{{0.0}});
    GeneralFit fit = fitOf(equation);
    CProgramData program;
    QVERIFY(!extract_generalFit(sheet.window, fit, program));
    calc().setProgram(program);
    double a[2] = {1.0, 1.0};
    const int lista[2] = {1, 2};
    double alpha[4], covar[4], chisq = 0;
    const QVector<WgtDataPair> pairs{{1, 3, 1}, {2, 6.5, 1}, {3, 9, 1}};
    AbortCheck check;
    check.start();
    LevMarState state;
    double alamda = -1;
    MessageCatcher caught;
    QCOMPARE(mrqmin(sheet.window, calc(), pairs, a, lista, 2, covar, alpha, chisq, alamda, check, true, state), result);
    if (result == 0) {
        alamda = 1e-20;
        QCOMPARE(mrqmin(sheet.window, calc(), pairs, a, lista, 2, covar, alpha, chisq, alamda, check, true, state), 0);
        // The step was taken with the damping that made it solvable.
        QVERIFY2(alamda > 1e-17, qPrintable(QString::number(alamda)));
        QVERIFY(std::isfinite(a[0] + a[1]));
        QVERIFY(std::fabs(a[0] + a[1] - 3.0) < 0.1);
    }
    QCOMPARE(caught.texts.size(), messages);
    if (messages)
        QCOMPARE(caught.texts.first(), QStringLiteral("Singular coefficient matrix!"));
}

void TestLevMar::redundantParametersAreNoFit()
{
    // The data fix m1 + m2 only: the steps reach the line, but the
    // covariance does not exist, which is told and shown without errors.
    Sheet sheet(QVector<QVector<double>>{{0.0}});
    Data d;
    for (int i = 1; i <= 6; ++i)
        d.add(i, 2.5 * i + wobble(i));
    GeneralFit fit = fitOf(QStringLiteral("m1 * M0 + m2 * M0; m1=1; m2=0.5;"));
    RegInfo reg(11);
    MessageCatcher caught;
    QVERIFY(!fitOn(sheet, reg, fit, d));
    QCOMPARE(caught.texts, QStringList{QStringLiteral("Singular coefficient matrix!")});
    QVERIFY(!(reg.flags & RegInfo::ErrorsValid));
    QCOMPARE(reg.errors.at(0), Marker);
    double sxy = 0, sxx = 0;
    for (const WgtDataPair &p : d.pairs) {
        sxy += p.x * p.y;
        sxx += p.x * p.x;
    }
    QVERIFY(std::fabs(reg.coefficients.at(0) + reg.coefficients.at(1) - sxy / sxx) < 1e-6);
}

void TestLevMar::correlation_data()
{
    QTest::addColumn<bool>("rSquared");
    QTest::addColumn<QString>("equation");
    QTest::addColumn<bool>("worseThanMean");

    QTest::newRow("R") << false << "m1 + m2 * M0; m1=1; m2=1;" << false;
    QTest::newRow("R squared") << true << "m1 + m2 * M0; m1=1; m2=1;" << false;
    // A model worse than the mean: 1 - chi2/SS is negative and taken by its size.
    QTest::newRow("through the origin, R") << false << "m1 * M0; m1=1;" << true;
    QTest::newRow("through the origin, R squared") << true << "m1 * M0; m1=1;" << true;
}

void TestLevMar::correlation()
{
    QFETCH(bool, rSquared);
    QFETCH(QString, equation);
    QFETCH(bool, worseThanMean);
    Sheet sheet(QVector<QVector<double>>{{0.0}});
    Data d;
    for (int i = 1; i <= 8; ++i)
        d.add(i, 20 - 0.3 * i + wobble(i));
    GeneralFit fit = fitOf(equation, 1e-6);
    RegInfo reg(10);
    QVERIFY(!fitOn(sheet, reg, fit, d, 10, 0, rSquared));
    double mean = 0;
    for (const WgtDataPair &p : d.pairs)
        mean += p.y / d.pairs.size();
    double ss = 0;
    for (const WgtDataPair &p : d.pairs)
        ss += (p.y - mean) * (p.y - mean);
    const double r2 = 1 - reg.coefficients.at(9) / ss;
    QCOMPARE(r2 < 0, worseThanMean);
    const double expected = std::min(1.0, rSquared ? std::fabs(r2) : std::sqrt(std::fabs(r2)));
    QVERIFY(std::fabs(reg.coefficients.at(10) - expected) < 1e-12);
    QCOMPARE(calc().getMemory(0), reg.coefficients.at(10));
}

void TestLevMar::weightedFitMatchesLeastSquares()
{
    // A model linear in its parameters: the weighted least-squares solution
    // and its covariance come from an independent QR solve.
    Sheet sheet(QVector<QVector<double>>{{0.0}});
    Data d;
    QVector<QVector<double>> design;
    QVector<double> ys, ws;
    for (int i = 0; i < 12; ++i) {
        const double x = 0.5 * i;
        const double sigma = 0.1 + 0.05 * i;
        const double y = 2 - 1.5 * x + 0.25 * x * x + 3 * sigma * wobble(i);
        d.add(x, y, 1 / (sigma * sigma));
        design << QVector<double>{1, x, x * x};
        ys << y;
        ws << 1 / (sigma * sigma);
    }
    QVector<double> beta, sigma;
    referenceFit(design, ys, ws, beta, sigma);
    GeneralFit fit = fitOf(QStringLiteral("m1 + m2*M0 + m3*M0^2; m1=1; m2=0; m3=0;"), 1e-6);
    fit.weightData = true;
    RegInfo reg(12);
    QVERIFY(!fitOn(sheet, reg, fit, d));
    QVERIFY(reg.flags & RegInfo::ErrorsValid);
    for (int k = 0; k < 3; ++k) {
        QVERIFY2(std::fabs(reg.coefficients.at(k) - beta.at(k)) <= 1e-6 * std::fabs(beta.at(k)),
                 qPrintable(QString::number(k)));
        // Weights are taken as exact: the errors are not scaled by the residuals.
        QVERIFY2(std::fabs(reg.errors.at(k) - sigma.at(k)) <= 1e-6 * sigma.at(k), qPrintable(QString::number(k)));
    }
}

void TestLevMar::weightedFitsAgainstR_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QStringList>("partials");
    QTest::addColumn<bool>("analytic");

    const struct {
        const char *name, *set, *equation;
        QStringList partials;
    } sets[] = {
        {"rise", "rise", "m1*(1-exp(-m2*M0)); m1=80; m2=0.1;", {"1-exp(-m2*M0)", "m1*M0*exp(-m2*M0)"}},
        {"peak on a background",
         "peak",
         "m1*exp(0-((M0-m2)/m3)^2) + m4; m1=40; m2=17; m3=5; m4=4;",
         {"exp(0-((M0-m2)/m3)^2)", "m1*exp(0-((M0-m2)/m3)^2)*2*(M0-m2)/m3^2",
          "m1*exp(0-((M0-m2)/m3)^2)*2*(M0-m2)^2/m3^3", "1"}},
        {"saturation", "saturation", "m1*M0/(m2+M0); m1=3; m2=1;", {"M0/(m2+M0)", "0-m1*M0/(m2+M0)^2"}},
    };
    for (const auto &s : sets)
        for (bool analytic : {true, false})
            QTest::addRow("%s, %s", s.name, analytic ? "partials" : "numeric derivatives")
                << QString::fromLatin1(s.set) << QString::fromLatin1(s.equation) << s.partials << analytic;
}

// Weighted fits against R's nls(weights = 1/sigma^2) on the data of
// tests/curvefit/fixtures/r-reference. R scales its standard errors by the
// residual standard error; a weighted fit takes its sigmas as exact, so its
// errors are compared with R's divided by it.
void TestLevMar::weightedFitsAgainstR()
{
    QFETCH(QString, set);
    QFETCH(QString, equation);
    QFETCH(QStringList, partials);
    QFETCH(bool, analytic);
    const auto data = ReferenceValues::columns(set + QStringLiteral(".txt"));
    const QVector<double> xs = data.value(QStringLiteral("x"));
    const QVector<double> ys = data.value(QStringLiteral("y"));
    const QVector<double> sigmas = data.value(QStringLiteral("sigma"));
    QVERIFY(xs.size() > 10 && ys.size() == xs.size() && sigmas.size() == xs.size());
    Sheet sheet(QVector<QVector<double>>{{0.0}});
    Data d;
    for (int i = 0; i < xs.size(); ++i)
        d.add(xs.at(i), ys.at(i), 1 / (sigmas.at(i) * sigmas.at(i)));
    GeneralFit fit = fitOf(equation, 1e-6);
    fit.weightData = true;
    fit.usePartials = analytic;
    for (int k = 0; k < partials.size(); ++k)
        fit.setFitPartial(k, partials.at(k));
    RegInfo reg(18);
    QVERIFY(!fitOn(sheet, reg, fit, d));
    QCOMPARE(reg.order, partials.size());
    QVERIFY(reg.flags & RegInfo::ErrorsValid);
    const QString prefix = QStringLiteral("nls.") + set + QStringLiteral(".m");
    double worstValue = 0, worstError = 0;
    for (int k = 0; k < reg.order; ++k) {
        const double value = ReferenceValues::value(prefix + QString::number(k + 1));
        const double error = ReferenceValues::value(prefix + QString::number(k + 1) + QStringLiteral(".se.exact"));
        const double valueOff = std::fabs(reg.coefficients.at(k) - value) / std::fabs(value);
        const double errorOff = std::fabs(reg.errors.at(k) - error) / error;
        worstValue = std::max(worstValue, valueOff);
        worstError = std::max(worstError, errorOff);
        QVERIFY2(valueOff <= 1e-6, qPrintable(QStringLiteral("m%1 %2 against %3")
                                                  .arg(k + 1)
                                                  .arg(reg.coefficients.at(k), 0, 'g', 17)
                                                  .arg(value, 0, 'g', 17)));
        QVERIFY2(errorOff <= 1e-6, qPrintable(QStringLiteral("error of m%1 %2 against %3")
                                                  .arg(k + 1)
                                                  .arg(reg.errors.at(k), 0, 'g', 17)
                                                  .arg(error, 0, 'g', 17)));
    }
    const double chisq = ReferenceValues::value(QStringLiteral("nls.") + set + QStringLiteral(".chisq"));
    QVERIFY(std::fabs(reg.coefficients.at(9) - chisq) <= 1e-9 * chisq);
    qInfo("against R %s, %s: parameters within %.3g, errors within %.3g relative", qPrintable(set),
          analytic ? "partials" : "numeric", worstValue, worstError);
}

void TestLevMar::nineParametersKeepTheirCurve()
{
    // Nine parameters fill memories 30..74 with the statistics, over the
    // derivative steps in 61..79 that the model's own runs must not read.
    const double truth[9] = {1, 0.5, 2, -1, 0.3, 0.7, -0.2, 0.4, -0.6};
    const auto model = [&](const double *b, double x) {
        return b[0] + b[1] * x + b[2] * std::sin(x) + b[3] * std::cos(x) + b[4] * std::sin(2 * x) +
               b[5] * std::cos(2 * x) + b[6] * x * x / 10 + b[7] * std::sin(3 * x) + b[8] * std::cos(3 * x);
    };
    Sheet sheet(QVector<QVector<double>>{{0.0}});
    Data d;
    for (int i = 0; i < 40; ++i)
        d.add(i * 0.25, model(truth, i * 0.25) + wobble(i));
    GeneralFit fit = fitOf(QStringLiteral("m1 + m2*M0 + m3*sin(M0) + m4*cos(M0) + m5*sin(2*M0) + m6*cos(2*M0) + "
                                          "m7*M0^2/10 + m8*sin(3*M0) + m9*cos(3*M0); m1=0; m2=0; m3=0; m4=0; m5=0; "
                                          "m6=0; m7=0; m8=0; m9=0;"),
                           1e-6);
    const bool degrees = calc().isDegreeMode();
    calc().setDegRadMode(false);
    RegInfo reg(13);
    const bool failed = fitOn(sheet, reg, fit, d, 50);
    calc().setDegRadMode(degrees);
    QVERIFY(!failed);
    QCOMPARE(reg.order, 9);
    double b[9];
    for (int k = 0; k < 9; ++k)
        b[k] = reg.coefficients.at(k);
    for (int m = 0; m < 50; ++m)
        QVERIFY2(std::fabs(reg.yPoints.at(m) - model(b, reg.xPoints.at(m))) < 1e-9, qPrintable(QString::number(m)));
    // The packed triangle: each row starts with that parameter's error.
    int memory = 30;
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(calc().getMemory(memory), reg.errors.at(i));
        for (int j = i + 1; j < 9; ++j)
            QVERIFY(std::fabs(calc().getMemory(memory + j - i)) <= 1.0 + 1e-12);
        memory += 9 - i;
    }
    QCOMPARE(memory, 75);
}

void TestLevMar::undefinedResults_data()
{
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QVector<double>>("ys");
    QTest::addColumn<bool>("errorsDefined");
    QTest::addColumn<bool>("rDefined");
    QTest::addColumn<int>("messages");
    QTest::addColumn<QStringList>("partials");

    // m1 and m2 cannot be told apart: only the damping keeps the steps
    // solvable, and the covariance does not exist.
    QTest::newRow("singular matrix") << "m1 + m2 + m3*M0; m1=1; m2=1; m3=1;" << QVector<double>{1, 3, 5.2, 6.9}
                                     << false << true << 1 << QStringList{"1", "1", "M0"};
    QTest::newRow("all y equal: no spread for R") << "m1 + m2*M0; m1=1; m2=1;" << QVector<double>{4, 4, 4, 4}
                                                  << true << false << 0 << QStringList{"1", "M0"};
    QTest::newRow("as many pairs as parameters")
        << "m1 + m2*M0 + m3*M0^2 + m4*M0^3; m1=1; m2=0; m3=0; m4=0;" << QVector<double>{1, 3, 2, 7} << false << true
        << 0 << QStringList();
}

void TestLevMar::undefinedResults()
{
    QFETCH(QString, equation);
    QFETCH(QVector<double>, ys);
    QFETCH(bool, errorsDefined);
    QFETCH(bool, rDefined);
    QFETCH(int, messages);
    QFETCH(QStringList, partials);
    Sheet sheet(QVector<QVector<double>>{{0.0}});
    Data d;
    for (int i = 0; i < ys.size(); ++i)
        d.add(i + 1, ys.at(i));
    GeneralFit fit = fitOf(equation, 1e-6);
    fit.usePartials = !partials.isEmpty();
    for (int k = 0; k < partials.size(); ++k)
        fit.setFitPartial(k, partials.at(k));
    RegInfo reg(14);
    MessageCatcher caught;
    QVERIFY(!fitOn(sheet, reg, fit, d));
    QCOMPARE(caught.texts.size(), messages);
    QCOMPARE(bool(reg.flags & RegInfo::ErrorsValid), errorsDefined);
    for (int k = 0; k < reg.order; ++k) {
        QCOMPARE(reg.errors.at(k) == Marker, !errorsDefined);
        QVERIFY(std::isfinite(reg.errors.at(k)));
    }
    if (!errorsDefined)
        QCOMPARE(calc().getMemory(30), Marker);
    QCOMPARE(reg.coefficients.at(10) == Marker, !rDefined);
    for (double y : qAsConst(reg.yPoints))
        QVERIFY(std::isfinite(y));
    // The plot's table shows no error column without errors, and an
    // undefined R as "NA" rather than as a perfect fit.
    GeneralFitTable library;
    library.appendFit(fit, reg.getGenFitId());
    const QString table = coeff_to_text(reg, library, LabelFormat(), QString(), false, false);
    QCOMPARE(table.contains(QStringLiteral("\tError\n")), errorsDefined);
    QVERIFY2(table.endsWith(QStringLiteral("R\tNA\n")) == !rDefined, qPrintable(table));
}

void TestLevMar::failuresLeaveNothing_data()
{
    QTest::addColumn<QString>("equation");
    QTest::addColumn<int>("pairs");
    QTest::addColumn<QString>("message");

    QTest::newRow("fewer pairs than parameters") << "m1 + m2*M0 + m3*M0^2; m1=1;" << 2 << "Singular coefficient matrix!";
    QTest::newRow("a column the window lacks") << "m1 * c7; m1=1;" << 5 << "";
    QTest::newRow("syntax error") << "m1 * ; m1=1;" << 5 << "Syntax error";
    QTest::newRow("chi-square never finite") << "m1 * 1e300 * 1e300 * M0; m1=1;" << 5 << "did not converge";
}

void TestLevMar::failuresLeaveNothing()
{
    QFETCH(QString, equation);
    QFETCH(int, pairs);
    QFETCH(QString, message);
    Sheet sheet(QVector<QVector<double>>{{0.0}});
    Data d;
    for (int i = 0; i < pairs; ++i)
        d.add(i, 2 * i + 1);
    GeneralFit fit = fitOf(equation);
    RegInfo reg(15);
    reg.coefficients[0] = 42;
    reg.pointCount = 3;
    reg.xPoints = {1, 2, 3};
    reg.yPoints = {4, 5, 6};
    const RegInfo before = reg;
    calc().setMemory(1, 9);
    calc().setMemory(22, 8);
    calc().setAlphaMemory(0, QStringLiteral("kept"));
    MessageCatcher caught;
    QVERIFY(fitOn(sheet, reg, fit, d));
    QVERIFY(reg == before);
    QCOMPARE(calc().getMemory(1), 9.0);
    QCOMPARE(calc().getMemory(22), 8.0);
    QCOMPARE(calc().getAlphaMemory(0), QStringLiteral("kept"));
    QVERIFY(!caught.texts.isEmpty());
    if (!message.isEmpty())
        QVERIFY2(caught.texts.join(' ').contains(message), qPrintable(caught.texts.join('|')));
}

// Zeros fitted by the root of |m1 - 2|: each step jumps across the cusp at 2
// and back, a little nearer, so the parameter never settles and the
// chi-square stays small and finite. The run ends at the pass limit as a
// failure and gives back what it had.
void TestLevMar::aCuspStopsAtThePassLimit()
{
    Sheet sheet(QVector<QVector<double>>{{0.0}});
    Data d;
    for (int i = 0; i < 5; ++i)
        d.add(i, 0);
    GeneralFit fit = fitOf(QStringLiteral("sqrt(abs(m1 - 2)) + 0 * M0; m1 = 1;"));
    RegInfo reg(15);
    reg.coefficients[0] = 42;
    const RegInfo before = reg;
    calc().setMemory(1, 9);
    calc().setMemory(GeneralFitMemory::Passes, -1);
    MessageCatcher caught;
    QVERIFY(fitOn(sheet, reg, fit, d));
    QCOMPARE(caught.texts, QStringList{QStringLiteral("The curve fit did not converge.")});
    QVERIFY(reg == before);
    QCOMPARE(calc().getMemory(1), 9.0);
    QCOMPARE(calc().getMemory(GeneralFitMemory::Passes), -1.0);
}

void TestLevMar::aSmallerPassLimitEndsTheRunAlike_data()
{
    QTest::addColumn<QString>("equation");
    QTest::addColumn<int>("shape");
    QTest::newRow("rise to a plateau") << QStringLiteral("m1 * (1 - exp(-m2 * M0)); m1=100; m2=0.01;") << 0;
    QTest::newRow("logistic") << QStringLiteral("m1 / (1 + exp(m2 - m3 * M0)); m1=10; m2=1; m3=1;") << 1;
    QTest::newRow("power from far") << QStringLiteral("m1 * M0 ^ m2; m1=1; m2=0.1;") << 2;
}

// A fit that converges in P passes gives the same results under a limit of
// P, and under P - 1 ends as at the full limit: a failure that gives back
// what it had.
void TestLevMar::aSmallerPassLimitEndsTheRunAlike()
{
    QFETCH(QString, equation);
    QFETCH(int, shape);
    Sheet sheet(QVector<QVector<double>>{{0.0}});
    Data d;
    for (int i = 1; i <= 12; ++i) {
        const double x = i * 0.5;
        const double y = shape == 0 ? 80 * (1 - std::exp(-0.3 * x)) : shape == 1 ? 9 / (1 + std::exp(3 - 1.5 * x))
                                                                                  : 2.5 * std::pow(x, 1.7);
        d.add(x, y + wobble(i));
    }
    GeneralFit fit = fitOf(equation, 1e-4);
    RegInfo full(15);
    QVERIFY(!fitOn(sheet, full, fit, d));
    const int passes = int(calc().getMemory(GeneralFitMemory::Passes));
    QVERIFY2(passes >= 3, qPrintable(QString::number(passes)));

    fit = fitOf(equation, 1e-4);
    RegInfo bounded(15);
    QVERIFY(!fitOn(sheet, bounded, fit, d, 100, 0, false, passes));
    QVERIFY(bounded == full);
    QCOMPARE(calc().getMemory(GeneralFitMemory::Passes), double(passes));

    fit = fitOf(equation, 1e-4);
    RegInfo cut(15);
    cut.coefficients[0] = 42;
    const RegInfo before = cut;
    calc().setMemory(1, 9);
    calc().setMemory(GeneralFitMemory::Passes, -1);
    MessageCatcher caught;
    QVERIFY(fitOn(sheet, cut, fit, d, 100, 0, false, passes - 1));
    QCOMPARE(caught.texts, QStringList{QStringLiteral("The curve fit did not converge.")});
    QVERIFY(cut == before);
    QCOMPARE(calc().getMemory(1), 9.0);
    QCOMPARE(calc().getMemory(GeneralFitMemory::Passes), -1.0);
}

void TestLevMar::allowableErrorKeepsItsMeaning_data()
{
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<QVector<double>>("y");
    // The least squares answer to about 1e-8 (SciPy's least_squares, where
    // its two methods agree; R's nls stops at 1e-6 of it).
    QTest::addColumn<QVector<double>>("answer");
    // R's BOD: demand against time.
    QTest::newRow("BOD") << "m1*(1-exp(-m2*M0)); m1=20; m2=0.5;" << QVector<double>{1, 2, 3, 4, 5, 7}
                         << QVector<double>{8.3, 10.3, 19.0, 16.0, 15.6, 19.8}
                         << QVector<double>{19.1425753, 0.53109138};
    // R's Orange: circumference against age, the five trees together.
    QVector<double> age, circumference;
    const double ages[] = {118, 484, 664, 1004, 1231, 1372, 1582};
    const double sizes[] = {30,  58,  87,  115, 120, 142, 145, 33,  69,  111, 156, 172, 203, 203, 30,  51,  75, 108,
                            115, 139, 140, 32,  62,  112, 167, 179, 209, 214, 30,  49,  81,  125, 142, 174, 177};
    for (int i = 0; i < 35; ++i) {
        age << ages[i % 7];
        circumference << sizes[i];
    }
    QTest::newRow("Orange") << "m1/(1+exp((m2-M0)/m3)); m1=150; m2=700; m3=300;" << age << circumference
                            << QVector<double>{192.68759191, 728.7563832, 353.53366524};
    // A peak centred at 0 on symmetric data: the centre's answer is 0.
    QVector<double> px, py;
    for (int i = 0; i <= 20; ++i) {
        px << -5 + 0.5 * i;
        py << 2 * std::exp(-px.last() * px.last() / 4) + 0.01 * std::cos(3 * std::fabs(px.last()));
    }
    QTest::newRow("centred peak") << "m1*exp(-(M0-m2)^2/m3); m1=1; m2=0.5; m3=2;" << px << py
                                  << QVector<double>{2.000019132241781, 0, 3.9998694009165714};
}

void TestLevMar::allowableErrorKeepsItsMeaning()
{
    QFETCH(QString, equation);
    QFETCH(QVector<double>, x);
    QFETCH(QVector<double>, y);
    QFETCH(QVector<double>, answer);
    Sheet sheet(QVector<QVector<double>>{{0.0}});
    Data d;
    for (int i = 0; i < x.size(); ++i)
        d.add(x.at(i), y.at(i));
    double previousError = HUGE_VAL;
    int previousPasses = 0;
    // Every setting of the dialog's field, from coarse to none at all.
    for (double percent : {1.0, 0.1, 0.01, 1e-3, 1e-4, 1e-5, 1e-6, 0.0}) {
        GeneralFit fit = fitOf(equation, percent);
        RegInfo reg(12);
        MessageCatcher caught;
        QVERIFY(!fitOn(sheet, reg, fit, d));
        QVERIFY2(caught.texts.isEmpty(), qPrintable(caught.texts.join('|')));
        const bool atLimit = reg.flags & RegInfo::AtRoundingLimit;
        double error = 0;
        for (int k = 0; k < answer.size(); ++k) {
            // An answer of 0 is measured against its standard error.
            const double size = answer.at(k) != 0.0 ? std::fabs(answer.at(k)) : reg.errors.at(k);
            error = std::max(error, std::fabs(reg.coefficients.at(k) - answer.at(k)) / size);
        }
        const int passes = int(calc().getMemory(GeneralFitMemory::Passes));
        qInfo("%g %%: relative error %.3g after %d passes%s", percent, error, passes, atLimit ? ", rounding limit" : "");
        // The parameters are known to the tolerance asked for (or to that of
        // the answer itself), or the results say that double precision
        // stopped them short of it: so a smaller tolerance stops where a
        // larger one did only when that place meets it too, or says so.
        QVERIFY2(atLimit || error <= std::max(percent / 100, 1e-8), qPrintable(QString::number(error)));
        QVERIFY2(!atLimit || error <= 1e-7, qPrintable(QString::number(error)));
        // A smaller tolerance never stops earlier, nor farther away.
        QVERIFY(passes >= previousPasses);
        QVERIFY(error <= previousError + 1e-9);
        // The limit is reached only where double precision ends (the
        // numeric derivatives' rounding, about 1e-11 of the values here):
        // never at the default tolerance or coarser, always with none.
        if (percent >= 0.01)
            QVERIFY(!atLimit);
        if (percent == 0.0)
            QVERIFY(atLimit);
        // The fit's table tells a fit at the limit from one that met its tolerance.
        GeneralFitTable library;
        library.appendFit(fit, reg.getGenFitId());
        const QString table = coeff_to_text(reg, library, LabelFormat(), QString(), false, false);
        QCOMPARE(table.contains(QStringLiteral("\nConverged to the rounding limit\n")), atLimit);
        previousError = error;
        previousPasses = passes;
    }
}

void TestLevMar::abortRestores()
{
    Sheet sheet(QVector<QVector<double>>{{0.0}});
    Data d;
    for (int i = 0; i < 10000; ++i)
        d.add(i * 0.001, 100 * (1 - std::exp(-0.5 * i * 0.001)) + wobble(i));
    GeneralFit fit = fitOf(QStringLiteral("m1 * (1 - exp(-m2 * M0)); m1=100; m2=0.01;"), 1e-6);
    RegInfo reg(16);
    const RegInfo before = reg;
    calc().setMemory(2, -3);
    // Escape while the fit runs, as the application turns it into a request.
    QTimer::singleShot(0, [] { MPApplication::instance()->setAbortState(); });
    const int beeps = GetBeepCount();
    QVERIFY(fitOn(sheet, reg, fit, d));
    QVERIFY(reg == before);
    QCOMPARE(calc().getMemory(2), -3.0);
    QCOMPARE(GetBeepCount(), beeps + 1);
}

void TestLevMar::fitInsideARunningProgram()
{
    Sheet sheet(QVector<QVector<double>>{{0.0}});
    Data d;
    for (int i = 0; i < 6; ++i)
        d.add(i, 1 + 2 * i + wobble(i));
    CProgramData running;
    running.setStep(0, 1, 0);
    running.setStep(1, 30, 0);
    calc().setProgram(running);
    calc().setDegRadMode(false);
    calc().pushValue(7.5, true);
    calc().setIsRunning();
    GeneralFit fit = fitOf(QStringLiteral("m1 + m2*M0; m1=0; m2=0;"));
    RegInfo reg(17);
    const bool failed = fitOn(sheet, reg, fit, d);
    const bool stillRunning = calc().getIsRunning();
    calc().endIsRunning();
    calc().setDegRadMode(true);
    QVERIFY(!failed);
    QVERIFY(stillRunning);
    QCOMPARE(calc().getProgram().getProgramData(), running.getProgramData());
    QCOMPARE(calc().getStackValue(0), 7.5);
    // The results still reach the memories.
    QCOMPARE(calc().getMemory(1), reg.coefficients.at(0));
    QVERIFY(std::fabs(reg.coefficients.at(1) - 2) < 0.05);
}

MP_TEST_MAIN(TestLevMar)
#include "tst_levmar.moc"
