#include "statistics/AnovaResults.h"
#include "statistics/BasicStats.h"
#include "StatsFixtures.h"
#include "support/MPTestMain.h"

#include <QMap>
#include <QRegularExpression>

using namespace StatsFixtures;

// Accuracy against NIST's Statistical Reference Datasets (certified values in
// the files, copied unchanged into tests/data/strd/). Each value's
// log relative error (correct significant digits) is printed and checked.
class TestNist : public QObject
{
    Q_OBJECT
private slots:
    void univariate_data();
    void univariate();
    void oneWayAnova_data();
    void oneWayAnova();
};

namespace {

QStringList lines(const QString &name)
{
    QFile file(QStringLiteral(MP_TEST_DATA_DIR "/strd/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (QString line : QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        out << line;
    }
    return out;
}

// Lines after the last that begins with "Data:", split into numbers; lines
// without numbers (dashes) are skipped.
QVector<QVector<double>> dataBlock(const QStringList &text)
{
    int start = 0;
    for (int i = 0; i < text.size(); ++i)
        if (text[i].startsWith(QLatin1String("Data:")))
            start = i + 1;
    QVector<QVector<double>> rows;
    for (int i = start; i < text.size(); ++i) {
        const QStringList fields = text[i].simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVector<double> row;
        bool ok = !fields.isEmpty();
        for (const QString &field : fields) {
            row << field.toDouble(&ok);
            if (!ok)
                break;
        }
        if (ok)
            rows << row;
    }
    return rows;
}

// The first number after the label on the first line that holds both texts.
double certified(const QStringList &text, const QString &label, const QString &lineText = QString())
{
    for (const QString &line : text) {
        if (!line.contains(lineText))
            continue;
        const int at = line.indexOf(label);
        if (at >= 0)
            return line.mid(at + label.size()).simplified().section(QLatin1Char(' '), 0, 0).toDouble();
    }
    return std::nan("");
}

double lre(double estimate, double expected)
{
    if (estimate == expected)
        return 15.0;
    const double error = expected == 0.0 ? std::fabs(estimate) : std::fabs(estimate - expected) / std::fabs(expected);
    return qBound(0.0, -std::log10(error), 15.0);
}

} // namespace

void TestNist::univariate_data()
{
    QTest::addColumn<QString>("file");
    for (const char *name : {"Lew.dat", "Michelso.dat", "NumAcc1.dat", "NumAcc2.dat", "PiDigits.dat"})
        QTest::newRow(name) << QStringLiteral("univariate/") + QString::fromLatin1(name);
}

void TestNist::univariate()
{
    QFETCH(QString, file);
    const QStringList text = lines(file);
    QVERIFY(!text.isEmpty());
    QVector<double> values;
    for (const QVector<double> &row : dataBlock(text))
        values << row.first();
    QCOMPARE(double(values.size()), certified(text, QStringLiteral("Number of Observations:")));
    // Through a real column, as the summary statistics and formulas read it.
    Sheet sheet(1, values.size());
    sheet.numbers(0, values);
    double mean = 0, sd = 0;
    QVERIFY(!GetColumnRangeStats(mean, MPStats::bsMean, sheet.get(), 0, 0, 0, values.size() - 1, false));
    QVERIFY(!GetColumnRangeStats(sd, MPStats::bsStdDeviation, sheet.get(), 0, 0, 0, values.size() - 1, false));
    const double meanLre = lre(mean, certified(text, QStringLiteral("ybar:")));
    const double sdLre = lre(sd, certified(text, QStringLiteral("s:"), QStringLiteral("Sample Standard Deviation")));
    qInfo("%s: LRE mean %.1f, standard deviation %.1f", qPrintable(file), meanLre, sdLre);
    QVERIFY2(meanLre >= 7.0, qPrintable(QString::number(mean, 'g', 17)));
    QVERIFY2(sdLre >= 7.0, qPrintable(QString::number(sd, 'g', 17)));
}

void TestNist::oneWayAnova_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("target");
    QTest::newRow("SiRstv, lower") << "anova/SiRstv.dat" << 10.0;
    QTest::newRow("SmLs02, lower") << "anova/SmLs02.dat" << 10.0;
    QTest::newRow("SmLs04, average") << "anova/SmLs04.dat" << 7.0;
    QTest::newRow("SmLs06, average") << "anova/SmLs06.dat" << 7.0;
    QTest::newRow("SmLs07, higher") << "anova/SmLs07.dat" << 3.0;
}

void TestNist::oneWayAnova()
{
    QFETCH(QString, file);
    QFETCH(double, target);
    const QStringList text = lines(file);
    QVERIFY(!text.isEmpty());
    QMap<int, QVector<double>> treatments;
    for (const QVector<double> &row : dataBlock(text))
        treatments[int(row[0])] << row[1];
    // One double column per treatment.
    int rows = 0;
    for (const QVector<double> &values : treatments)
        rows = qMax(rows, values.size());
    Sheet sheet(treatments.size(), rows);
    QVector<int> columns;
    for (const int treatment : treatments.keys()) {
        sheet.numbers(columns.size(), treatments[treatment]);
        columns << columns.size();
    }
    AnovaResults results(sheet.get(), AnovaResults::AnovaMode);
    results.ClearResults();
    results.testType = AnovaResults::OneWay;
    QVERIFY(!CallOneWay(results, columns));
    QVERIFY(results.resultsValid);
    const auto field = [&](const QString &label, int index) {
        for (const QString &line : text)
            if (line.trimmed().startsWith(label))
                return line.simplified().split(QLatin1Char(' ')).value(index).toDouble();
        return std::nan("");
    };
    // "Between Treatment df SS MS F" and "Within Treatment df SS MS".
    const FResults &between = results.factorARow;
    const FResults &within = results.errorRow;
    QCOMPARE(double(between.df), field(QStringLiteral("Between"), 2));
    QCOMPARE(double(within.df), field(QStringLiteral("Within"), 2));
    const double values[] = {lre(between.ss, field(QStringLiteral("Between"), 3)),
                             lre(between.ms, field(QStringLiteral("Between"), 4)),
                             lre(between.f, field(QStringLiteral("Between"), 5)),
                             lre(within.ss, field(QStringLiteral("Within"), 3)),
                             lre(within.ms, field(QStringLiteral("Within"), 4))};
    qInfo("%s: LRE between SS %.1f MS %.1f F %.1f, within SS %.1f MS %.1f", qPrintable(file), values[0], values[1],
          values[2], values[3], values[4]);
    for (double value : values)
        QVERIFY2(value >= target, qPrintable(QString::number(value)));
}

MP_TEST_MAIN(TestNist)
#include "tst_nist.moc"
