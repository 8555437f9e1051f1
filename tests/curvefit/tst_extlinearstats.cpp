// The extended statistics of linear fits: accuracy against NIST's certified
// values (tests/data/strd/linear, copied unchanged from NIST StRD),
// against R's summary(lm) and predict(interval = "confidence") kept in
// tests/curvefit/fixtures/r-reference with the script that made them, and
// against references computed here by a separate method (long-double sums
// about the means over small offsets; t quantiles of 2 degrees of freedom in
// closed form), the gathering of the plotted points, the text table and the
// copy to the calculator.

#include "CurveFitFixtures.h"
#include "PlotFitFixtures.h"
#include "ReferenceValues.h"

#include "curvefit/ExtLinearStats.h"
#include "plot/settings/GeneralFitTable.h"
#include "curvefit/LeastSquares.h"
#include "formula/Calculator.h"
#include "formula/numerics/SpecialFunctions.h"
#include "plot/settings/LabelFormat.h"
#include "support/MPTestMain.h"

#include <QFile>

#include <algorithm>
#include <cmath>

using namespace CurveFitFixtures;
using namespace PlotFitFixture;

namespace
{

// Collapses runs of blanks to single spaces, which nistField relies on when it counts fields. A
// file that cannot be opened gives an empty list, and nist() then stops at its check of the number
// of pairs.
QStringList nistLines(const QString &name)
{
    QFile file(QStringLiteral(MP_TEST_DATA_DIR "/strd/linear/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (QString line : QString::fromLatin1(file.readAll()).split(QLatin1Char('\n')))
        out << line.remove(QLatin1Char('\r')).simplified();
    return out;
}

// The rows list y before x, so the two are swapped into DataPair(x, y). Pairs count only after a
// line starting with "Data:", which keeps numbers in the header out, and any line that is not
// exactly two numbers is passed over.
QVector<DataPair> nistPairs(const QStringList &text)
{
    QVector<DataPair> out;
    bool inData = false;
    for (const QString &line : text) {
        if (line.startsWith(QLatin1String("Data:"))) {
            inData = true;
            continue;
        }
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool okY = false, okX = false;
        if (inData && f.size() == 2) {
            const double y = f.at(0).toDouble(&okY);
            const double x = f.at(1).toDouble(&okX);
            if (okY && okX)
                out << DataPair(x, y);
        }
    }
    return out;
}

// Field k (from 0) after the label on the first line starting with it.
double nistField(const QStringList &text, const QString &label, int k)
{
    // The space added to the label keeps "B1" from matching "B10". For the line "B1 2 0.5", k = 0
    // gives 2 and k = 1 gives 0.5. If no line has the label the result is NaN.
    for (const QString &line : text)
        if (line.startsWith(label + QLatin1Char(' ')))
            return line.mid(label.size() + 1).section(QLatin1Char(' '), k, k).toDouble();
    return NaN;
}

// The record as the plot fills it: the program's own fit of the pairs.
ExtLinearRegStats recordFor(const QVector<DataPair> &pairs, bool forceZero)
{
    // The fit has to come first: the correlation below is worked out from the coefficients in
    // slots 0 and 1 and put in its own slot. The line and R are then copied to the record, which
    // is what ExtendedLinearStats starts from.
    QVector<double> c = freshSlots();
    if (forceZero)
        simpleLinearFit2(pairs, c);
    else
        simpleLinearFit(pairs, c);
    ExtLinearRegStats s;
    s.forceZero = forceZero;
    s.intercept = c.at(0);
    s.slope = c.at(1);
    // The pairs are const here, so calcCorrCoeff gets a list of its own.
    QVector<DataPair> copy = pairs;
    calcCorrCoeff(copy, c, 0, 1, false);
    s.rValue = c.at(CorrelationSlot);
    return s;
}

// The reference: sums about the means in long double over x - x0, which
// leaves the data's digits; the line's standard errors and band from them.
struct Reference {
    // Kept from the constructor so that the three error functions can share them. sxx is the sum
    // of squared distances of x from its mean, and mse the residual variance.
    long double slope = 0, intercept = 0, mse = 0, meanX = 0, sxx = 0;
    int n = 0;
    // Needs more than two points and at least two different x, or a division by zero follows. x0
    // should lie near the data: with x around 3e9 and x0 = 3e9, the sums run over small offsets
    // instead of the full values.
    Reference(const QVector<DataPair> &pairs, long double x0)
    {
        n = pairs.size();
        long double sx = 0, sy = 0;
        for (const DataPair &p : pairs) {
            sx += p.x - x0;
            sy += p.y;
        }
        const long double mx = sx / n, my = sy / n;
        long double sxy = 0;
        for (const DataPair &p : pairs) {
            const long double dx = (p.x - x0) - mx;
            sxx += dx * dx;
            sxy += dx * (p.y - my);
        }
        slope = sxy / sxx;
        // Moves the mean back to the original x scale. The intercept needs it there, as it is the
        // height of the line at x = 0 and not at x0.
        meanX = mx + x0;
        intercept = my - slope * meanX;
        long double sse = 0;
        for (const DataPair &p : pairs) {
            // The residual is taken from the line written about the means. Using intercept + slope
            // * x instead would subtract large, nearly equal numbers when x is far from 0.
            const long double r = p.y - (my + slope * ((p.x - x0) - mx));
            sse += r * r;
        }
        // Two degrees of freedom go to the slope and the intercept.
        mse = sse / (n - 2);
    }
    long double slopeSE() const { return std::sqrt(mse / sxx); }
    // The same formula as bandSE at x = 0, since the intercept is the fitted value there.
    long double interceptSE() const { return std::sqrt(mse * (1.0L / n + meanX * meanX / sxx)); }
    // Smallest at the mean of x, where only mse / n is left under the root, and growing to both
    // sides.
    long double bandSE(long double x) const { return std::sqrt(mse * (1.0L / n + (x - meanX) * (x - meanX) / sxx)); }
};

// Student's upper quantile for 2 degrees of freedom: F(t) = 1/2 + t / (2 sqrt(2 + t^2)).
long double t2Quantile(long double upperTail)
{
    // The formula above solved for t. An upper tail of 0.025 gives p = 0.975 and t = 0.95 /
    // sqrt(0.04875), about 4.303. The tail must lie strictly between 0 and 1.
    const long double p = 1 - upperTail;
    return (2 * p - 1) / std::sqrt(2 * p * (1 - p));
}

// A missing or malformed file gives no columns, and so no pairs. The tests check for at least 10
// pairs before they fit, so such a file fails the test instead of passing with nothing compared.
QVector<DataPair> referencePairs(const QString &file)
{
    const auto data = ReferenceValues::columns(file);
    return pairsOf(data.value(QStringLiteral("x")), data.value(QStringLiteral("y")));
}

// The difference is taken in long double and rounded only at the end. The expected value must not
// be 0.
double relative(double value, long double expected)
{
    return double(std::fabs((value - expected) / expected));
}

LabelFormat generalFormat(int digits)
{
    LabelFormat f;
    f.notation = 2;
    f.digits = short(digits);
    return f;
}

} // namespace

// Two levels are tested. ExtendedLinearStats works on bare pairs and a record from recordFor, and
// returns 0 on success or 1 when the statistics cannot be computed. CalculateExtendedLinearStats
// first gathers the points from a plot, and returns true when the statistics are unavailable.
class tst_ExtLinearStats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlotRebuild(); }

    void nist_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("forceZero");
        QTest::newRow("Norris") << "Norris.dat" << false;
        // The model of this data has no intercept, so it is fitted through zero, and only the
        // slope and residual deviations are compared.
        QTest::newRow("NoInt1") << "NoInt1.dat" << true;
    }

    // NoInt2 is not among the stored NIST files, so it is not run.
    void nist()
    {
        QFETCH(QString, file);
        QFETCH(bool, forceZero);
        const QStringList text = nistLines(file);
        const QVector<DataPair> pairs = nistPairs(text);
        // Catches a missing or misread file before anything is computed from it.
        QVERIFY(pairs.size() >= 10);
        ExtLinearRegStats s = recordFor(pairs, forceZero);
        QCOMPARE(ExtendedLinearStats(pairs, s), short(0));
        QStringList report;
        // A failed QVERIFY2 returns only from the lambda, so the remaining statistics are still
        // compared and the report at the end is still printed.
        const auto compare = [&](const char *name, double value, double certified) {
            const double digits = lre(value, certified);
            report << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(digits, 0, 'f', 1);
            QVERIFY2(digits >= 9, qPrintable(QStringLiteral("%1 %2: %3 against %4")
                                                  .arg(file, QLatin1String(name))
                                                  .arg(value, 0, 'g', 17)
                                                  .arg(certified, 0, 'g', 17)));
        };
        // Field 0 after the label is the estimate and field 1 its standard deviation.
        compare("slope SD", s.slopeStdError, nistField(text, "B1", 1));
        compare("residual SD", s.stdErrorOfEstimate, nistField(text, "Residual Standard Deviation", 0));
        // A fit through zero has no intercept error to compare, and its R squared and F are left
        // out as well.
        if (!forceZero) {
            compare("intercept SD", s.interceptStdError, nistField(text, "B0", 1));
            compare("R2", s.rValue * s.rValue, nistField(text, "R-Squared", 0));
            // The regression row lists degrees of freedom, sum of squares, mean square and F, so F
            // is field 3.
            compare("F", s.fValue, nistField(text, "Regression", 3));
        }
        qInfo("LRE %s: %s", qPrintable(file), qPrintable(report.join(QStringLiteral(", "))));
    }

    // Daily dates as seconds: the one-pass Σx² - (Σx)²/n loses every digit
    // of Sxx there.
    void dailyDates()
    {
        QVector<DataPair> pairs;
        // With 30 days from here, Sxx is 86400² * 30 * 899 / 12, about 1.68e13, while Σx² is about
        // 2.7e20. Subtracting two sums of that size would cancel their first seven digits or so.
        const double x0 = 3.0e9;
        for (int k = 0; k < 30; ++k) {
            // One day is 86400 seconds, and the slope of 2e-6 a second adds about 0.17 a day. The
            // sine stands in for noise: it keeps the residuals away from 0 and is the same on
            // every run.
            const double x = x0 + 86400.0 * k;
            pairs << DataPair(x, 5 + 2e-6 * (x - x0) + 0.3 * std::sin(1.7 * k));
        }
        ExtLinearRegStats s = recordFor(pairs, false);
        QCOMPARE(ExtendedLinearStats(pairs, s), short(0));
        // Passing x0 makes the reference work with offsets of 0 to 2505600 seconds.
        const Reference ref(pairs, x0);
        QVERIFY2(relative(s.slopeStdError, ref.slopeSE()) < 1e-6,
                 qPrintable(QString::number(s.slopeStdError, 'g', 17)));
        QVERIFY2(relative(s.interceptStdError, ref.interceptSE()) < 1e-6,
                 qPrintable(QString::number(s.interceptStdError, 'g', 17)));
        QVERIFY(relative(s.stdErrorOfEstimate, std::sqrt(ref.mse)) < 1e-6);
        qInfo("daily dates: slope SE %.3g, intercept SE %.3g relative error",
              relative(s.slopeStdError, ref.slopeSE()), relative(s.interceptStdError, ref.interceptSE()));
    }

    void confidenceBand_data()
    {
        QTest::addColumn<double>("alpha");
        // Alpha is the part left outside the band on both sides together, so 0.05 means 95 % and
        // 0.025 means 97.5 %.
        QTest::newRow("95%") << 0.05;
        QTest::newRow("97.5%") << 0.025;
    }

    void confidenceBand()
    {
        QFETCH(double, alpha);
        // Four points leave 4 - 2 = 2 degrees of freedom, the one case t2Quantile covers. Adding a
        // point here would need another quantile.
        const QVector<DataPair> pairs = pairsOf({{1, 2.1}, {2, 3.9}, {3, 6.2}, {4, 7.8}});
        ExtLinearRegStats s = recordFor(pairs, false);
        s.alpha = alpha;
        // 0 and 7 lie outside the data, 1 and 4 at its ends, and 2.5 is the mean of x, where the
        // band is narrowest.
        const QVector<double> xs = {0, 1, 2.5, 4, 7};
        // The count and the x values are inputs and have to be set before ExtendedLinearStats
        // runs, which then fills in lower and upper for each point.
        s.confPointCount = xs.size();
        s.confPoints.resize(xs.size());
        for (int i = 0; i < xs.size(); ++i)
            s.confPoints[i].x = xs.at(i);
        QCOMPARE(ExtendedLinearStats(pairs, s), short(0));
        const Reference ref(pairs, 0);
        // The band has two sides, so each tail gets half of alpha: 0.05 gives t of about 4.303,
        // and 0.025 about 6.205.
        const long double t = t2Quantile(alpha / 2);
        for (int i = 0; i < xs.size(); ++i) {
            const long double fitted = ref.intercept + ref.slope * xs.at(i);
            const long double half = t * ref.bandSE(xs.at(i));
            QVERIFY2(relative(s.confPoints.at(i).lower, fitted - half) < 1e-9,
                     qPrintable(QString::number(s.confPoints.at(i).lower, 'g', 17)));
            QVERIFY(relative(s.confPoints.at(i).upper, fitted + half) < 1e-9);
        }
        // The coefficients' limits stay at 95 %.
        QVERIFY(relative(s.slopeHalfWidth, t2Quantile(0.025) * ref.slopeSE()) < 1e-9);
    }

    void linearSummaryAgainstR_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("forceZero");
        // The number of correct digits each statistic must reach. It is lower for the dates, where
        // x is large compared with its spread.
        QTest::addColumn<double>("digits");
        // Dates as seconds (x near 3e9): Σx² - (Σx)²/n cancels there and
        // keeps about eight digits of Sxx a day apart, three a minute apart,
        // so the standard errors show whether the sums are taken about the
        // means.
        QTest::newRow("daily dates") << "dailydates.txt" << "dates" << false << 6.0;
        QTest::newRow("readings a minute apart") << "minutes.txt" << "minutes" << false << 6.0;
        QTest::newRow("a line") << "line.txt" << "line" << false << 9.0;
        // The same data as the row above, fitted without an intercept and compared under names of
        // its own.
        QTest::newRow("through the origin") << "line.txt" << "origin" << true << 9.0;
    }

    void linearSummaryAgainstR()
    {
        QFETCH(QString, file);
        QFETCH(QString, prefix);
        QFETCH(bool, forceZero);
        QFETCH(double, digits);
        const QVector<DataPair> pairs = referencePairs(file);
        QVERIFY(pairs.size() >= 10);
        ExtLinearRegStats s = recordFor(pairs, forceZero);
        QCOMPARE(ExtendedLinearStats(pairs, s), short(0));
        QStringList report;
        const auto compare = [&](const char *name, double value) {
            // Prefix and statistic form the name in the reference table, for example
            // "dates.slope.se".
            const double expected = ReferenceValues::value(prefix + QLatin1Char('.') + QLatin1String(name));
            // A name missing from the table reads as NaN. It is reported here by name, before it
            // can be used as an expected value.
            QVERIFY2(std::isfinite(expected), name);
            const double reached = lre(value, expected);
            report << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(reached, 0, 'f', 1);
            QVERIFY2(reached >= digits, qPrintable(QStringLiteral("%1: %2 against %3")
                                                       .arg(QLatin1String(name))
                                                       .arg(value, 0, 'g', 17)
                                                       .arg(expected, 0, 'g', 17)));
        };
        compare("slope", s.slope);
        compare("slope.se", s.slopeStdError);
        compare("slope.t", s.slopeTValue);
        compare("slope.p", s.slopeProbability);
        compare("sigma", s.stdErrorOfEstimate);
        // Through the origin only the slope and the residual error are compared, so the table
        // needs no other names for that prefix.
        if (!forceZero) {
            compare("intercept", s.intercept);
            compare("intercept.se", s.interceptStdError);
            compare("intercept.t", s.interceptTValue);
            compare("intercept.p", s.interceptProbability);
            compare("r.squared", s.rValue * s.rValue);
            compare("adj.r.squared", s.adjRSquared);
            compare("f", s.fValue);
            compare("f.p", s.fProbability);
        }
        qInfo("LRE against R %s: %s", qPrintable(prefix), qPrintable(report.join(QStringLiteral(", "))));
    }

    void confidenceBandAgainstR_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("forceZero");
        QTest::addColumn<double>("alpha");
        for (const char *level : {"95", "97.5"}) {
            // The level is kept as text because it is also part of the reference name. "97.5"
            // gives alpha = 1 - 0.975 = 0.025 and the prefix "band.line.97.5".
            const double alpha = 1 - QByteArray(level).toDouble() / 100;
            QTest::addRow("a line, %s%%", level)
                << "line.txt" << QStringLiteral("band.line.%1").arg(level) << false << alpha;
            QTest::addRow("through the origin, %s%%", level)
                << "line.txt" << QStringLiteral("band.origin.%1").arg(level) << true << alpha;
            QTest::addRow("daily dates, %s%%", level)
                << "dailydates.txt" << QStringLiteral("band.dates.%1").arg(level) << false << alpha;
            QTest::addRow("readings a minute apart, %s%%", level)
                << "minutes.txt" << QStringLiteral("band.minutes.%1").arg(level) << false << alpha;
        }
    }

    // The band of the fitted mean, at points inside and beyond the data.
    void confidenceBandAgainstR()
    {
        QFETCH(QString, file);
        QFETCH(QString, prefix);
        QFETCH(bool, forceZero);
        QFETCH(double, alpha);
        const QVector<DataPair> pairs = referencePairs(file);
        QVERIFY(pairs.size() >= 10);
        // Points are numbered from 1 in the table and from 0 here: i = 0 with "lwr" reads
        // "band.line.95.1.lwr".
        const auto key = [&](int i, const char *what) {
            return ReferenceValues::value(QStringLiteral("%1.%2.%3").arg(prefix).arg(i + 1).arg(QLatin1String(what)));
        };
        QVector<double> xs;
        // The table does not say how many points there are, so they are read until a number is
        // missing. They must therefore be numbered without gaps, since points after a gap would
        // not be compared.
        while (!std::isnan(key(xs.size(), "x")))
            xs << key(xs.size(), "x");
        // Also catches a wrong prefix, which finds no points and would leave the loop below with
        // nothing to check.
        QVERIFY(xs.size() >= 5);
        ExtLinearRegStats s = recordFor(pairs, forceZero);
        s.alpha = alpha;
        s.confPointCount = xs.size();
        s.confPoints.resize(xs.size());
        for (int i = 0; i < xs.size(); ++i)
            s.confPoints[i].x = xs.at(i);
        QCOMPARE(ExtendedLinearStats(pairs, s), short(0));
        // Only for the message at the end; the limit is checked point by point.
        double worst = 0;
        for (int i = 0; i < xs.size(); ++i) {
            const double lower = relativeError(s.confPoints.at(i).lower, key(i, "lwr"));
            const double upper = relativeError(s.confPoints.at(i).upper, key(i, "upr"));
            worst = std::max({worst, lower, upper});
            QVERIFY2(lower < 1e-9 && upper < 1e-9, qPrintable(QStringLiteral("x %1: %2 .. %3 against %4 .. %5")
                                                                  .arg(xs.at(i), 0, 'g', 17)
                                                                  .arg(s.confPoints.at(i).lower, 0, 'g', 17)
                                                                  .arg(s.confPoints.at(i).upper, 0, 'g', 17)
                                                                  .arg(key(i, "lwr"), 0, 'g', 17)
                                                                  .arg(key(i, "upr"), 0, 'g', 17)));
        }
        qInfo("band against R %s: largest relative error %.3g", qPrintable(prefix), worst);
    }

    void failures_data()
    {
        QTest::addColumn<QVector<DataPair>>("pairs");
        QTest::addColumn<bool>("forceZero");
        // The column type must match the values and QFETCH exactly, which is why the results are
        // written as short(1) and not as 1.
        QTest::addColumn<short>("result");
        // All residuals are 0, so the residual variance that F is divided by is 0 too.
        QTest::newRow("three points on a line: F divides by 0")
            << pairsOf({{0, 1}, {1, 3}, {2, 5}}) << false << short(1);
        // Two points leave 2 - 2 = 0 degrees of freedom for the residual variance.
        QTest::newRow("two points") << pairsOf({{0, 1}, {1, 3}}) << false << short(1);
        // The slope through zero is Σxy / Σx², and here Σx² is 0.
        QTest::newRow("through zero, all x 0") << pairsOf({{0, 1}, {0, 3}, {0, 5}}) << true << short(1);
        // Succeeds although the residuals are 0, unlike the perfect line with an intercept. The
        // slope's error is then 0, so its t value is not a number but the Marker checked in
        // failures().
        QTest::newRow("through zero, a perfect line") << pairsOf({{1, 2}, {2, 4}, {3, 6}}) << true << short(0);
    }

    void failures()
    {
        QFETCH(QVector<DataPair>, pairs);
        QFETCH(bool, forceZero);
        QFETCH(short, result);
        ExtLinearRegStats s = recordFor(pairs, forceZero);
        QCOMPARE(ExtendedLinearStats(pairs, s), result);
        if (forceZero && result == 0)
            QCOMPARE(s.slopeTValue, Marker);
    }

    void textTable_data()
    {
        QTest::addColumn<bool>("forceZero");
        QTest::addColumn<bool>("rSquared");
        QTest::addColumn<QString>("expected");
        const QString head = QStringLiteral("Y = M0 + M1*X\tValue\tStd. Error\tt Value\tP Value\tLower 95%\tUpper 95%\n");
        // The limits are the value less and plus its half width: 2 - 1 = 1 and 2 + 1 = 3.
        const QString slope = QStringLiteral("M1\t2\t0.5\t4\t0.01\t1\t3\nGoodness of Fit\n");
        QTest::newRow("with intercept, R")
            << false << false
            << head + "M0\t1\t0.25\t4\t0.02\t0.5\t1.5\n" + slope +
                   "R\t0.9\nAdj. R\\u2\\n\t0.8\nStd. Error\t0.75\nF Value\t16\nP Value\t0.001\n";
        // Only the first goodness row changes with the flag: R 0.9 becomes R squared 0.81.
        QTest::newRow("with intercept, R squared")
            << false << true
            << head + "M0\t1\t0.25\t4\t0.02\t0.5\t1.5\n" + slope +
                   "R\\u2\\n\t0.81\nAdj. R\\u2\\n\t0.8\nStd. Error\t0.75\nF Value\t16\nP Value\t0.001\n";
        // The intercept keeps its value but has NA for everything else. The R and F rows are gone,
        // and the slope's t and P values close the table instead.
        QTest::newRow("through the origin")
            << true << false
            << head + "M0\t1\tNA\tNA\tNA\tNA\tNA\n" + slope + "Std. Error\t0.75\nt Value\t4\nP Value\t0.01\n";
    }

    void textTable()
    {
        QFETCH(bool, forceZero);
        QFETCH(bool, rSquared);
        QFETCH(QString, expected);
        // The record is filled by hand with short round numbers, so the test covers the text alone
        // and depends on no fit.
        ExtLinearRegStats s;
        s.forceZero = forceZero;
        s.intercept = 1;
        s.interceptStdError = 0.25;
        s.interceptTValue = 4;
        s.interceptProbability = 0.02;
        s.interceptHalfWidth = 0.5;
        s.slope = 2;
        s.slopeStdError = 0.5;
        s.slopeTValue = 4;
        s.slopeProbability = 0.01;
        s.slopeHalfWidth = 1;
        s.rValue = 0.9;
        s.adjRSquared = 0.8;
        s.stdErrorOfEstimate = 0.75;
        s.fValue = 16;
        s.fProbability = 0.001;
        QCOMPARE(ExtLinearFitToText(s, rSquared, generalFormat(4), QStringLiteral("Y = M0 + M1*X")), expected);
    }

    void copyToCalculator_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVector<double>>("memories"); // m0 .. m9 after the copy; -1 untouched
        // Slots 0 to 9 hold 10 to 19 and go to the memories with the same numbers.
        QTest::newRow("linear") << int(RegInfo::Linear)
                                << QVector<double>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
        // The packed slots 0 and 1 go to m1 and m3, the coefficients the equation names. Slot 9,
        // which is 19, goes to m0, and memories the equation does not use keep their -1.
        QTest::newRow("general fit using m1 and m3")
            << int(RegInfo::FirstGeneralFit) << QVector<double>{19, 10, -1, 11, -1, -1, -1, -1, -1, -1};
        // Without the equation the coefficients have no memory to go to, so none is changed. Slot
        // 10 still reaches the stack, as the check after the copy applies to every row.
        QTest::newRow("general fit the library does not know")
            << int(RegInfo::FirstGeneralFit + 7) << QVector<double>{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    }

    void copyToCalculator()
    {
        QFETCH(int, kind);
        QFETCH(QVector<double>, memories);
        GeneralFitTable library;
        GeneralFit fit(QStringLiteral("two of three"));
        fit.equation = QStringLiteral("m1 + m3 * M0");
        // Position 0 in the library belongs to kind FirstGeneralFit; the row with + 7 finds no
        // entry.
        library.appendFit(fit, 0);
        RegInfo reg(kind);
        reg.coefficients.resize(11);
        for (int i = 0; i < 11; ++i)
            reg.coefficients[i] = 10 + i;
        Calculator *calc = MPApplication::instance()->getCalculator();
        // -1 is not among the coefficients, so a memory still holding it was not written.
        for (int k = 0; k < 10; ++k)
            calc->setMemory(k, -1);
        // Connected after the memories are preset, so it counts only signals sent from here on.
        QSignalSpy stack(calc, &Calculator::StackModified);
        CopyCFParamToCalc(reg, library);
        for (int k = 0; k < 10; ++k)
            QCOMPARE(calc->getMemory(k), memories.at(k));
        // Slot 10, where R is kept, holds 10 + 10 = 20 and ends up on the stack.
        QCOMPARE(calc->getStackValue(0), 20.0);
        QVERIFY(stack.count() >= 1);
    }

    // ---- Gathering the plotted points

    void spanOfTwo()
    {
        // Two points fix the line y = 1 + 2x but leave no degrees of freedom for errors.
        Sheet sheet({{0, 1}, {1, 3}});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        DialogAnswers answers;
        answers.tick({0});
        fp.plot().selectCurveFit(RegInfo::Linear);
        const RegInfo *fit = fitOf(sheet, 1, RegInfo::Linear);
        QVERIFY(fit && fit->pointCount > 0);
        const VarInfo info = variable(sheet, 0, 1);
        ExtLinearRegStats s;
        const int beeps = GetBeepCount();
        QVERIFY(CalculateExtendedLinearStats(&fp.plot(), 0, info, 0, *fit, s));
        // With just two rows the call reports the statistics as unavailable without a beep, while
        // threePointsOnALine expects one.
        QCOMPARE(GetBeepCount(), beeps);
        QVERIFY(s.statsUnavailable);
        // The line and R are still filled in from the fit, so they can be shown when the errors
        // cannot.
        QCOMPARE(s.intercept, 1.0);
        QCOMPARE(s.slope, 2.0);
        QCOMPARE(s.rValue, fit->coefficients.at(10));
    }

    void threePointsOnALine()
    {
        Sheet sheet({{0, 1, 2}, {1, 3, 5}});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        DialogAnswers answers;
        answers.tick({0});
        fp.plot().selectCurveFit(RegInfo::Linear);
        const RegInfo *fit = fitOf(sheet, 1, RegInfo::Linear);
        QVERIFY(fit);
        ExtLinearRegStats s;
        const int beeps = GetBeepCount();
        QVERIFY(CalculateExtendedLinearStats(&fp.plot(), 0, variable(sheet, 0, 1), 0, *fit, s));
        // Three points are enough to try the calculation, which fails because F divides by 0, and
        // that failure beeps once.
        QCOMPARE(GetBeepCount(), beeps + 1);
        QVERIFY(s.statsUnavailable);
    }

    void gatheredPoints_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("scale"); // probability scale: 0 linear, 1 normal
        QTest::addColumn<QVector<DataPair>>("points");
        // y 3, 1, 2, 7: ranked 1, 2, 3, 7 at (k - 0.5) / 4.
        QTest::newRow("normal probability") << int(PlotTypes::Probability) << 1
                                            << pairsOf({{norm(0.125), 1}, {norm(0.375), 2}, {norm(0.625), 3},
                                                        {norm(0.875), 7}});
        // The same probabilities in percent, so 0.125 becomes 12.5.
        QTest::newRow("linear probability") << int(PlotTypes::Probability) << 0
                                            << pairsOf({{12.5, 1}, {37.5, 2}, {62.5, 3}, {87.5, 7}});
    }

    // The statistics of the gathered points equal those of the points the
    // plot shows.
    void gatheredPoints()
    {
        QFETCH(int, type);
        QFETCH(int, scale);
        QFETCH(QVector<DataPair>, points);
        // Given unsorted, so the result is right only if the values are ranked along with their
        // probabilities.
        Sheet sheet({{3, 1, 2, 7}});
        FitPlot fp(sheet, type, {0});
        // The scale decides the x of every point, so it has to be set before the fit is made.
        fp.plot().getPlotSettings().generalOptions.probabilityScale = short(scale);
        DialogAnswers answers;
        answers.tick({0});
        fp.plot().selectCurveFit(RegInfo::Linear);
        const RegInfo *fit = fitOf(sheet, 0, RegInfo::Linear);
        QVERIFY(fit && fit->pointCount > 0);
        // A probability plot uses a single column, so it is passed as both x and y.
        VarInfo info = variable(sheet, 0, 0);
        ExtLinearRegStats s;
        QVERIFY(!CalculateExtendedLinearStats(&fp.plot(), 0, info, 0, *fit, s));
        // Gets only the fitted line and not R, so R and the adjusted R squared are not among the
        // values compared below.
        ExtLinearRegStats expected;
        expected.intercept = fit->coefficients.at(0);
        expected.slope = fit->coefficients.at(1);
        QCOMPARE(ExtendedLinearStats(points, expected), short(0));
        QCOMPARE(s.slopeStdError, expected.slopeStdError);
        QCOMPARE(s.interceptStdError, expected.interceptStdError);
        QCOMPARE(s.fValue, expected.fValue);
    }

    void columnPlotWithAnEmptyCategory()
    {
        // Three rows, but column 1 has a value in only two of them. Unlike the two rows of
        // spanOfTwo, this case ends with a beep.
        Sheet sheet({{1, 2, 3}, {1, Empty, 3}});
        FitPlot fp(sheet, PlotTypes::Column, {0, 1});
        DialogAnswers answers;
        answers.tick({0});
        fp.plot().selectCurveFit(RegInfo::Linear);
        const RegInfo *fit = fitOf(sheet, 1, RegInfo::Linear);
        QVERIFY(fit && fit->pointCount > 0);
        ExtLinearRegStats s;
        const int beeps = GetBeepCount();
        QVERIFY(CalculateExtendedLinearStats(&fp.plot(), 0, variable(sheet, 0, 1), 0, *fit, s));
        QCOMPARE(GetBeepCount(), beeps + 1);
        QVERIFY(s.statsUnavailable);
        // After the call the plot's own settings must show no category groups left from the
        // gathering.
        QCOMPARE(fp.plot().getPlotSettings().catInfo.groupCount, 0);
    }

private:
    // Covers the whole height of the window; lastRow is the index of the last row, so it is one
    // less than the row count.
    static VarInfo variable(const Sheet &sheet, int x, int y)
    {
        VarInfo info;
        info.dataWindowId = sheet.id;
        info.xColumn = x;
        info.yColumn = y;
        info.firstRow = 0;
        info.lastRow = sheet.window->getRowCount() - 1;
        return info;
    }
};

MP_TEST_MAIN(tst_ExtLinearStats)
#include "tst_extlinearstats.moc"
