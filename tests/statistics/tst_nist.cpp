/*
 * Runs reference data sets through a sheet and scores the results by how many digits agree with
 * the certified values. lines() loads a file, dataBlock() extracts its numbers, certified() or a
 * lookup inside the ANOVA test finds the expected results, and lre() turns each pair into a digit
 * count. The _data functions give the lowest count accepted for each file, so ordinary rounding
 * passes and a loss of accuracy fails. The univariate test calls the calculations directly, while
 * the ANOVA test works the dialog's list and buttons.
 */
#include "shell/MessageCatcher.h"
#include "statistics/DataWindowStatistics.h"
#include "statistics/AnovaDialog.h"
#include "statistics/AnovaResults.h"
#include "statistics/BasicStats.h"
#include "StatsFixtures.h"
#include "support/MPTestMain.h"

#include <QListWidget>
#include <QMap>
#include <QPushButton>

#include <memory>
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

// Returns an empty list when the file cannot be opened; both tests check for that before they look
// for numbers. Carriage returns are removed so that either style of line ending gives the same
// text.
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
    // If no line begins with "Data:", start stays 0 and the whole text is scanned.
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
    // Without lineText every line passes this test and the label alone decides.
    for (const QString &line : text) {
        if (!line.contains(lineText))
            continue;
        const int at = line.indexOf(label);
        if (at >= 0)
            return line.mid(at + label.size()).simplified().section(QLatin1Char(' '), 0, 0).toDouble();
    }
    // NaN marks a label that was not found; no observation count equals it.
    return std::nan("");
}

// Roughly the number of leading digits that agree, held between 0 and 15. For 3.1416 against
// 3.14159 the relative error is about 3.2e-6, which gives 5.5. An expected 0 cannot be divided by,
// so the absolute error is used there.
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
    QTest::addColumn<double>("sdTarget");
    // A digit below what two-pass sums in double precision reach; the mean
    // reaches all fifteen digits everywhere.
    QTest::newRow("Lew") << "univariate/Lew.dat" << 14.0;
    QTest::newRow("Michelso") << "univariate/Michelso.dat" << 12.8;
    QTest::newRow("NumAcc1") << "univariate/NumAcc1.dat" << 14.0;
    QTest::newRow("NumAcc2") << "univariate/NumAcc2.dat" << 13.2;
    QTest::newRow("PiDigits") << "univariate/PiDigits.dat" << 13.9;
}

void TestNist::univariate()
{
    QFETCH(QString, file);
    QFETCH(double, sdTarget);
    const QStringList text = lines(file);
    QVERIFY(!text.isEmpty());
    QVector<double> values;
    for (const QVector<double> &row : dataBlock(text))
        values << row.first();
    // Checks the parsing first: a dropped or extra row shows up here and not as a puzzling loss of
    // digits later.
    QCOMPARE(double(values.size()), certified(text, QStringLiteral("Number of Observations:")));
    const double certifiedMean = certified(text, QStringLiteral("ybar:"));
    // The label "s:" also ends "Number of Observations:", so the line must be named as well to
    // reach the standard deviation.
    const double certifiedSd = certified(text, QStringLiteral("s:"), QStringLiteral("Sample Standard Deviation"));
    // Through a real column, as the summary statistics table and the
    // formulas read it.
    Sheet sheet(1, values.size());
    sheet.numbers(0, values);
    DataTableCellRange range;
    QVector<QVector<double>> table;
    QVERIFY(computeSummaryTable(*sheet.get(), range, table));
    QCOMPARE(table.size(), 1);
    double mean = 0, sd = 0;
    // A second route to the same two statistics. Row indexes are inclusive, hence size - 1, and a
    // true return means failure.
    QVERIFY(!GetColumnRangeStats(mean, MPStats::bsMean, sheet.get(), 0, 0, 0, values.size() - 1, false));
    QVERIFY(!GetColumnRangeStats(sd, MPStats::bsStdDeviation, sheet.get(), 0, 0, 0, values.size() - 1, false));
    const double tableMeanLre = lre(table[0][MPStats::bsMean], certifiedMean);
    const double tableSdLre = lre(table[0][MPStats::bsStdDeviation], certifiedSd);
    const double meanLre = lre(mean, certifiedMean);
    const double sdLre = lre(sd, certifiedSd);
    // Printed before the checks, so a failing file still shows all four figures.
    qInfo("%s: LRE summary table mean %.1f, standard deviation %.1f; column statistics mean %.1f, standard "
          "deviation %.1f",
          qPrintable(file), tableMeanLre, tableSdLre, meanLre, sdLre);
    // Seventeen significant digits are enough to tell any two doubles apart, so the message shows
    // the exact result.
    QVERIFY2(tableMeanLre >= 14.0, qPrintable(QString::number(table[0][MPStats::bsMean], 'g', 17)));
    QVERIFY2(tableSdLre >= sdTarget, qPrintable(QString::number(table[0][MPStats::bsStdDeviation], 'g', 17)));
    QVERIFY2(meanLre >= 14.0, qPrintable(QString::number(mean, 'g', 17)));
    QVERIFY2(sdLre >= sdTarget, qPrintable(QString::number(sd, 'g', 17)));
}

void TestNist::oneWayAnova_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("factorColumn");
    QTest::addColumn<double>("betweenTarget");
    QTest::addColumn<double>("withinTarget");
    QTest::addColumn<double>("fTarget");
    // A digit below what two-pass sums of squares in double precision reach
    // on the same decimal data; SmLs07's thirteen shared digits leave about
    // four, and its targets are that reach itself.
    const struct {
        // The between and within targets each apply to both the sum of squares and the mean square
        // of their row; f applies to the F ratio alone.
        const char *name;
        double between, within, f;
    } sets[] = {{"SiRstv", 13.1, 12.1, 12.2},
                {"SmLs02", 14.0, 14.0, 13.9},
                {"SmLs04", 8.2, 9.3, 8.2},
                {"SmLs06", 8.2, 9.3, 8.2},
                {"SmLs07", 3.3, 3.3, 3.3}};
    // Each file runs twice, once per sheet layout, against the same targets, so the layout may not
    // cost accuracy.
    for (const auto &set : sets)
        for (bool factor : {false, true})
            QTest::addRow("%s, %s", set.name, factor ? "factor column" : "a column per treatment")
                << QStringLiteral("anova/%1.dat").arg(QLatin1String(set.name)) << factor << set.between << set.within
                << set.f;
}

void TestNist::oneWayAnova()
{
    QFETCH(QString, file);
    QFETCH(bool, factorColumn);
    QFETCH(double, betweenTarget);
    QFETCH(double, withinTarget);
    QFETCH(double, fTarget);
    const QStringList text = lines(file);
    QVERIFY(!text.isEmpty());
    const QVector<QVector<double>> rows = dataBlock(text);
    // Groups the responses, row[1], by treatment number, row[0]. The map is ordered by key, so
    // treatments become columns in ascending order of their number.
    QMap<int, QVector<double>> treatments;
    for (const QVector<double> &row : rows)
        treatments[int(row[0])] << row[1];

    // Through the ANOVA dialog, as a user runs it: either one column per
    // treatment, or the file's own layout of a treatment column and a
    // response column.
    std::unique_ptr<Sheet> sheet;
    if (factorColumn) {
        sheet = std::make_unique<Sheet>(2, rows.size());
        QVector<double> factor, response;
        for (const QVector<double> &row : rows) {
            factor << row[0];
            response << row[1];
        }
        sheet->numbers(0, factor);
        sheet->numbers(1, response);
    } else {
        // Treatments may differ in length; the sheet is made as tall as the longest, and the cells
        // below a shorter one stay empty.
        int longest = 0;
        for (const QVector<double> &values : treatments)
            longest = qMax(longest, values.size());
        sheet = std::make_unique<Sheet>(treatments.size(), longest);
        int column = 0;
        for (const QVector<double> &values : treatments)
            sheet->numbers(column++, values);
    }
    // Declared before the dialog so that it is in place for whatever the dialog reports; a message
    // would mean that the run was refused.
    MessageCatcher messages;
    Anova dialog(sheet->get(), AnovaResults::AnovaMode, nullptr);
    // Selects list entries by column index and clicks the given button. The old selection is
    // cleared first, or the second call would add the first call's columns again.
    const auto choose = [&](const QVector<int> &columns, QPushButton *add) {
        dialog.form().varGroupList->clearSelection();
        for (int c : columns)
            dialog.form().varGroupList->item(c)->setSelected(true);
        add->click();
    };
    if (factorColumn) {
        choose({1}, dialog.form().dependentAdd);
        choose({0}, dialog.form().factorAdd);
    } else {
        QVector<int> all;
        for (int c = 0; c < treatments.size(); ++c)
            all << c;
        choose(all, dialog.form().dependentAdd);
    }
    dialog.form().calculateButton->click();
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(QLatin1Char('|'))));
    const AnovaResults &results = dialog.getResults();
    QVERIFY(results.resultsValid);
    // Splits the first line that starts with the label into words. The two words of the row name
    // take indexes 0 and 1, so the degrees of freedom are at 2. An index past the end gives an
    // empty string, which reads as 0.
    const auto field = [&](const QString &label, int index) {
        for (const QString &line : text)
            if (line.trimmed().startsWith(label))
                return line.simplified().split(QLatin1Char(' ')).value(index).toDouble();
        return std::nan("");
    };
    // "Between Treatment df SS MS F" and "Within Treatment df SS MS".
    const FResults &between = results.factorARow;
    const FResults &within = results.errorRow;
    // Degrees of freedom are whole counts, so they are compared directly and not by digits.
    QCOMPARE(double(between.df), field(QStringLiteral("Between"), 2));
    QCOMPARE(double(within.df), field(QStringLiteral("Within"), 2));
    const double betweenSs = lre(between.ss, field(QStringLiteral("Between"), 3));
    const double betweenMs = lre(between.ms, field(QStringLiteral("Between"), 4));
    const double f = lre(between.f, field(QStringLiteral("Between"), 5));
    const double withinSs = lre(within.ss, field(QStringLiteral("Within"), 3));
    const double withinMs = lre(within.ms, field(QStringLiteral("Within"), 4));
    qInfo("%s: LRE between SS %.1f MS %.1f F %.1f, within SS %.1f MS %.1f", qPrintable(file), betweenSs, betweenMs, f,
          withinSs, withinMs);
    QVERIFY2(betweenSs >= betweenTarget && betweenMs >= betweenTarget, "between treatments");
    QVERIFY2(withinSs >= withinTarget && withinMs >= withinTarget, "within treatments");
    QVERIFY2(f >= fTarget, "F");
}

MP_TEST_MAIN(TestNist)
#include "tst_nist.moc"
