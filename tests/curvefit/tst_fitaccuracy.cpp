/*
 * Runs the curve fitting code on data whose answers are already known and fails when a result
 * strays beyond the tolerance set for that case. The helpers starting with nist read text files;
 * references() and numbers() read one JSON file. The tests turn either into DataPair lists, call a
 * fit, then a correlation or sampling routine where needed, and compare. Coefficient k stands in
 * slot k and the correlation in CorrelationSlot, so a fit has to fill the vector before
 * calcCorrCoeff uses it. The fitting calls return true on failure, hence the negated checks.
 */
#include "CurveFitFixtures.h"
#include "curvefit/LeastSquares.h"
#include "curvefit/Lowess.h"
#include "curvefit/SplineFit.h"
#include "data/columns/RegInfo.h"
#include "data/columns/WeightInfo.h"
#include "support/MPTestMain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace CurveFitFixtures;

// Accuracy against references computed outside the program: NIST's certified
// linear regressions (tests/data/strd/linear, copied unchanged) and the
// values of data/make_references.py (60-digit least squares, correlations and
// natural spline; a separate port of Cleveland's LOWESS). The correct digits
// (log relative error) of every NIST value are printed.
class TestFitAccuracy : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row, so
    // the two names must change together.
    void nist_data();
    void nist();
    void quadraticFarFromZero();
    void transformedFits_data();
    void transformedFits();
    void correlationFarFromZero();
    void naturalSplineSampled();
    void lowessAgainstReference_data();
    void lowessAgainstReference();
};

namespace
{

// The path is joined from adjacent string literals, so MP_TEST_DATA_DIR has to be a quoted
// literal, not a variable.
QString dataPath(const QString &name)
{
    return QStringLiteral(MP_TEST_DATA_DIR "/../curvefit/data/") + name;
}

QStringList nistLines(const QString &name)
{
    QFile file(QStringLiteral(MP_TEST_DATA_DIR "/strd/linear/") + name);
    // A file that cannot be opened gives an empty list; nist() then finds fewer than three pairs
    // and fails there.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    // Latin-1 maps every byte to a character, so decoding cannot fail. Splitting at the line feed
    // and dropping carriage returns accepts both kinds of line ending.
    for (QString line : QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        out << line;
    }
    return out;
}

// The pairs after "Data:", y first, x second in the files.
QVector<DataPair> nistPairs(const QStringList &text)
{
    QVector<DataPair> out;
    bool inData = false;
    for (const QString &line : text) {
        // A second line starting with the label just sets the flag again, so a label in the header
        // does no harm as long as the lines after it are not bare number pairs.
        if (line.startsWith(QLatin1String("Data:"))) {
            inData = true;
            continue;
        }
        const QStringList f = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool okY = false;
        bool okX = false;
        // Exactly two fields that both parse count as a pair, which drops prose, blank lines and
        // rows of three fields. A line "0.1 0.2" gives y = 0.1 and x = 0.2, stored as
        // DataPair(0.2, 0.1).
        if (inData && f.size() == 2) {
            const double y = f.at(0).toDouble(&okY);
            const double x = f.at(1).toDouble(&okX);
            if (okY && okX)
                out << DataPair(x, y);
        }
    }
    return out;
}

// The first number after the label on the first line that starts with it.
double nistValue(const QStringList &text, const QString &label)
{
    for (const QString &line : text) {
        // Runs of blanks shrink to one, so the label is followed by exactly one space. That space
        // is part of the match and keeps B1 from matching a line that starts with B10.
        const QString s = line.simplified();
        if (s.startsWith(label + QLatin1Char(' ')))
            return s.mid(label.size() + 1).section(QLatin1Char(' '), 0, 0).toDouble();
    }
    return NaN;
}

QJsonObject references()
{
    QFile file(dataPath("references.json"));
    // Failure gives an empty object. Lookups in it yield undefined values, which numbers() turns
    // into empty vectors.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A value that is no array gives an empty vector, and an element that is no number becomes 0.
QVector<double> numbers(const QJsonValue &value)
{
    QVector<double> out;
    for (const QJsonValue &v : value.toArray())
        out << v.toDouble();
    return out;
}

} // namespace

void TestFitAccuracy::nist_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("order"); // 0: the line through zero
    QTest::addColumn<double>("target");
    // A digit below what a Householder QR in double precision reaches on the
    // same decimal data (12.5, 14.7, 13.5, 9.2 and 7.9 digits).
    QTest::newRow("Norris") << "Norris.dat" << 1 << 11.5;
    // The one row with order 0: nist() fits it with simpleLinearFit2, compares B1 alone and skips
    // R squared.
    QTest::newRow("NoInt1") << "NoInt1.dat" << 0 << 13.7;
    QTest::newRow("Wampler2") << "Wampler2.dat" << 5 << 12.5;
    QTest::newRow("Wampler3") << "Wampler3.dat" << 5 << 8.2;
    QTest::newRow("Wampler4") << "Wampler4.dat" << 5 << 6.9;
}

void TestFitAccuracy::nist()
{
    QFETCH(QString, file);
    QFETCH(int, order);
    QFETCH(double, target);
    const QStringList text = nistLines(file);
    QVector<DataPair> pairs = nistPairs(text);
    QVERIFY(pairs.size() >= 3);

    QVector<double> c = freshSlots();
    if (order == 0)
        QVERIFY(!simpleLinearFit2(pairs, c));
    else if (order == 1)
        QVERIFY(!simpleLinearFit(pairs, c));
    else
        QVERIFY(!polyFit(pairs, c, order));

    QStringList report;
    // The digits are noted before the check, and a failing QVERIFY2 returns from the lambda alone.
    // The remaining coefficients are therefore still compared and the report is still printed.
    const auto compare = [&](const QString &name, double value, double certified) {
        const double digits = lre(value, certified);
        report << QString("%1 %2").arg(name).arg(digits, 0, 'f', 1);
        QVERIFY2(digits >= target, qPrintable(QString("%1 %2: %3 digits, %4 against %5")
                                                  .arg(file, name)
                                                  .arg(digits)
                                                  .arg(value, 0, 'g', 17)
                                                  .arg(certified, 0, 'g', 17)));
    };
    // Order 0 has no intercept and compares k = 1 only; order 1 compares B0 and B1, order 5
    // compares B0 to B5.
    for (int k = order == 0 ? 1 : 0; k <= std::max(order, 1); ++k)
        compare(QString("B%1").arg(k), c.at(k), nistValue(text, QString("B%1").arg(k)));
    if (order > 0) {
        // R squared of the fit with an intercept is the certified one.
        QVERIFY(!calcCorrCoeff(pairs, c, order == 1 ? 0 : 1, order, true));
        compare("R2", c.at(CorrelationSlot), nistValue(text, "R-Squared"));
    }
    qInfo("LRE %s: %s", qPrintable(file), qPrintable(report.join(", ")));
}

// With x from 1000000 to about 1000049, x varies by only 5e-5 of its size. The columns 1, x and x²
// are then nearly proportional, which costs digits in any least-squares solution, so six correct
// digits are asked for here.
void TestFitAccuracy::quadraticFarFromZero()
{
    const QJsonObject ref = references().value("quadraticFar").toObject();
    const QVector<DataPair> pairs = pairsOf(numbers(ref.value("x")), numbers(ref.value("y")));
    QCOMPARE(pairs.size(), 50);
    QCOMPARE(pairs.first().x, 1e6);
    const QVector<double> expected = numbers(ref.value("coefficients"));
    QVector<double> c = freshSlots();
    QVERIFY(!polyFit(pairs, c, 2));
    QStringList report;
    for (int k = 0; k < 3; ++k) {
        report << QString("M%1 %2").arg(k).arg(lre(c.at(k), expected.at(k)), 0, 'f', 1);
        QVERIFY2(lre(c.at(k), expected.at(k)) >= 6, qPrintable(QString::number(c.at(k), 'g', 17)));
    }
    qInfo("LRE quadratic at x = 1e6 + i: %s", qPrintable(report.join(", ")));
}

void TestFitAccuracy::transformedFits_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("exponential") << int(RegInfo::Exponential) << "exponential";
    QTest::newRow("logarithmic") << int(RegInfo::Logarithmic) << "logarithmic";
    QTest::newRow("power") << int(RegInfo::Power) << "power";
}

// Fits a curve as a straight line in transformed coordinates. Exponential uses ln y against x,
// power uses ln y against ln x, and logarithmic uses y against log10 x.
void TestFitAccuracy::transformedFits()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    const QJsonObject ref = references().value(name).toObject();
    const QVector<DataPair> data = pairsOf(numbers(ref.value("x")), numbers(ref.value("y")));
    QVERIFY(data.size() >= 20);
    QVector<DataPair> pairs = data;
    for (DataPair &p : pairs) {
        if (kind != RegInfo::Logarithmic)
            p.y = std::log(p.y);
        if (kind == RegInfo::Logarithmic)
            p.x = std::log10(p.x);
        else if (kind == RegInfo::Power)
            p.x = std::log(p.x);
    }
    QVector<double> c = freshSlots();
    QVERIFY(!simpleLinearFit(pairs, c));
    // Where y was logged, the intercept of the line is ln c0. An intercept of 0.693 stands for a
    // factor of about 2. The slope needs no change.
    if (kind != RegInfo::Logarithmic)
        c[0] = std::exp(c.at(0));
    QVERIFY(!calcCorrCoeff(pairs, c, kind, 0, false));
    const QVector<double> expected = numbers(ref.value("coefficients"));
    QVERIFY(relativeError(c.at(0), expected.at(0)) < 1e-10);
    QVERIFY(relativeError(c.at(1), expected.at(1)) < 1e-10);
    QVERIFY2(relativeError(c.at(CorrelationSlot), ref.value("r").toDouble()) < 1e-10,
             qPrintable(QString::number(c.at(CorrelationSlot), 'g', 17)));
    // The pairs must be back in the units of the data by now, although the test never undoes its
    // own transformation: the calls above do that in place. The tolerance allows for the rounding
    // of a log and exp round trip.
    for (int i = 0; i < data.size(); ++i)
        QVERIFY(relativeError(pairs.at(i).x, data.at(i).x) < 1e-14 && relativeError(pairs.at(i).y, data.at(i).y) < 1e-14);
}

// With y near 1e9, squares reach 1e18, beyond the 9e15 up to which a double holds every integer. A
// correlation taken from differences of raw sums would lose the small variation that decides R.
void TestFitAccuracy::correlationFarFromZero()
{
    const QJsonObject ref = references().value("lineFar").toObject();
    QVector<DataPair> pairs = pairsOf(numbers(ref.value("x")), numbers(ref.value("y")));
    QVERIFY(pairs.first().y > 1e9 - 10);
    QVector<double> c = freshSlots();
    QVERIFY(!simpleLinearFit(pairs, c));
    const QVector<double> expected = numbers(ref.value("coefficients"));
    QVERIFY(relativeError(c.at(0), expected.at(0)) < 1e-14);
    QVERIFY(relativeError(c.at(1), expected.at(1)) < 1e-9);
    QVERIFY(!calcCorrCoeff(pairs, c, 0, 1, false));
    QVERIFY2(std::fabs(c.at(CorrelationSlot) - ref.value("r").toDouble()) < 1e-9,
             qPrintable(QString::number(c.at(CorrelationSlot), 'g', 17)));
}

void TestFitAccuracy::naturalSplineSampled()
{
    const QJsonObject ref = references().value("spline").toObject();
    const QVector<double> x = numbers(ref.value("x"));
    const QVector<double> y = numbers(ref.value("y"));
    const int n = x.size();
    // calc_spline counts from 1, so a dummy element goes in front of x and y, and y2 has n + 1
    // places. calcSplineFitPoints counts from 0 and gets y2 without its first element.
    QVector<double> tx = QVector<double>{0} + x;
    QVector<double> ty = QVector<double>{0} + y;
    QVector<double> y2(n + 1, 0.0);
    QVERIFY(!calc_spline(tx.constData(), ty.constData(), n, Marker, Marker, y2.data()));
    RegInfo fit(RegInfo::CubicSpline);
    // The number of samples has to be set before sampling; it decides the grid that is compared
    // below.
    fit.pointCount = ref.value("count").toInt();
    QVERIFY(!calcSplineFitPoints(fit, 0, x, y, y2.mid(1), n, 1));
    QCOMPARE(fit.xPoints, numbers(ref.value("grid")));
    const QVector<double> expected = numbers(ref.value("values"));
    QCOMPARE(fit.yPoints.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(relativeError(fit.yPoints.at(i), expected.at(i)) < 1e-12,
                 qPrintable(QString("%1: %2 against %3").arg(i).arg(fit.yPoints.at(i), 0, 'g', 17).arg(expected.at(i), 0, 'g', 17)));
}

void TestFitAccuracy::lowessAgainstReference_data()
{
    QTest::addColumn<QString>("name");
    // Distinct x, residuals that do not vanish: the reference and the program
    // run the same passes.
    QTest::newRow("scattered with two outliers") << "lowess";
    // Most residuals vanish: the reference that stops there ("stoppedValues")
    // parts from the program, which runs every pass.
    QTest::newRow("vanishing residuals") << "lowessVanishing";
}

void TestFitAccuracy::lowessAgainstReference()
{
    QFETCH(QString, name);
    const QJsonObject ref = references().value(name).toObject();
    const QVector<DataPair> pairs = pairsOf(numbers(ref.value("x")), numbers(ref.value("y")));
    const int n = pairs.size();
    QVERIFY(n >= 30);
    QVector<double> ys(n, 0.0);
    QVector<double> residuals(n, 0.0);
    const WeightInfo params(ref.value("f").toDouble(), ref.value("delta").toDouble(),
                            ref.value("iterations").toInt());
    QVERIFY(!lowess(pairs, n, ys, residuals, params));
    const QVector<double> expected = numbers(ref.value("values"));
    for (int i = 0; i < n; ++i) {
        // The limit is absolute for small values and relative for large ones: 1e-10 for an
        // expected 0.001, 2.5e-8 for 250. A purely relative limit would be too strict near zero.
        const double scale = std::max(1.0, std::fabs(expected.at(i)));
        QVERIFY2(std::fabs(ys.at(i) - expected.at(i)) <= 1e-10 * scale,
                 qPrintable(QString("%1: %2 against %3").arg(i).arg(ys.at(i), 0, 'g', 17).arg(expected.at(i), 0, 'g', 17)));
        QVERIFY(std::fabs(residuals.at(i) - (pairs.at(i).y - ys.at(i))) <= 1e-15 * scale);
    }
    // Applies to rows whose reference carries the second list. One differing element is enough,
    // and it shows that the data really tells the two ways of stopping apart.
    if (ref.contains("stoppedValues"))
        QVERIFY(ys != numbers(ref.value("stoppedValues")));
}

MP_TEST_MAIN(TestFitAccuracy)
#include "tst_fitaccuracy.moc"
