/*
 * Works the Anova dialog through its own lists, boxes and buttons on small data windows, and
 * checks what it reports. A typical test fills a Sheet, opens the dialog in one mode, moves
 * variables with addDependents() or addFactors(), clicks Calculate, and then reads resultsText()
 * or getResults(). Many tests go on to the clipboard, the printed file, the messages caught, or a
 * snapshot showing that the window was left alone. Static hooks take the place of the print
 * dialog, the Dunnett control dialog and the data dialog runner, and cleanup() clears them after
 * each test.
 */
#include "shell/DataDialogRunner.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "statistics/DataWindowStatistics.h"
#include "statistics/AnovaDialog.h"
#include "statistics/DunnetControl.h"
#include "../StatsFixtures.h"
#include "DialogSight.h"
#include "support/MPTestMain.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

using namespace StatsFixtures;

// The ANOVA dialog in its three modes on real data windows, offscreen.
class TestAnovaDialog : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after each test function, once for each data row.
    // A slot ending in _data fills the table for the slot of the same name without that ending.
    void init();
    void cleanup();
    void siRstvAsColumns();
    void siRstvByFactorColumn();
    void tukeyAgainstReference();
    void twoWayRepeated();
    void kruskalWallisByFactor();
    void friedmanOnThreeColumns();
    void refusals_data();
    void refusals();
    void engineMessageLeavesViewEmpty();
    void dunnettCancelled();
    void dunnettUnequalGroupsAgainstR_data();
    void dunnettUnequalGroupsAgainstR();
    void postTestForTwoWayDropped();
    void repeatedTurnedOff();
    void startColumn_data();
    void startColumn();
    void factorLimit();
    void removeRestoresRow();
    void formPerMode_data();
    void formPerMode();
    void geometryKeptAfterOkOnly();
    void badWindows_data();
    void badWindows();
    void dataMenuOpensTheDialogs_data();
    void dataMenuOpensTheDialogs();
    void picture_data();
    void picture();

private:
    QString printed(Anova &dialog);
    // One directory serves the whole run: it takes the printed PDF files and the grabbed pictures,
    // and is removed with its contents when the test object goes.
    QTemporaryDir dir;
};

namespace {

// Five runs of five values, one run per group: indexes 0 to 4 are group 1, 20 to 24 are group 5.
// fiveColumns() and factorAndResponse() both cut the list by this layout, so the order of the
// values matters.
const QVector<double> SiRstv = {196.3052, 196.1240, 196.1890, 196.2569, 196.3403, 196.3042, 196.3825,
                                196.1669, 196.3257, 196.0422, 196.1303, 196.2005, 196.2889, 196.0343,
                                196.1811, 196.2795, 196.1748, 196.1494, 196.1485, 195.9885, 196.2119,
                                196.1051, 196.1850, 196.0052, 196.2090};

// The certified analysis of variance, to the digits the table shows; P from
// the certified F on 4 and 20 degrees of freedom.
const char *SiRstvTable = "Total\t24\t0.26778282\t0.011157618\t\t\n"
                          "%1\t4\t0.051146262\t0.012786565\t1.1804624\t0.34945\n"
                          "Error\t20\t0.21663656\t0.010831828\t\t\n";

// Group means and |q| = |d| / sqrt(MS error / 5) from the certified mean square.
const char *SiRstvTukeyStart[] = {"I2 vs I5\t0.10106\t2.1713\t", "I2 vs I4\t0.09616\t2.066\t",
                                  "I2 vs I3\t0.07728\t1.6604\t", "I2 vs I1\t0.00122\t0.0262\t",
                                  "I1 vs I5\t0.09984\t2.1451\t", "I1 vs I4\t0.09494\t2.0398\t",
                                  "I1 vs I3\t0.07606\t1.6341\t", "I3 vs I5\t0.02378\t0.5109\t",
                                  "I3 vs I4\t0.01888\t0.4056\t", "I4 vs I5\t0.0049\t0.1053\t"};

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// The text is taken by value, so the caller's copy keeps its plain line ends and can be compared
// again afterwards.
QString local(QString text)
{
    return text.replace(QLatin1Char('\n'), GetConstNumberSettings().localLineEnd);
}

// Clearing first makes the selection exactly the given rows; otherwise rows left selected by an
// earlier step would move along with them. An empty list of rows just clears the selection. Hidden
// rows can be selected as well, which removeRestoresRow() relies on.
void selectRows(QListWidget *list, const QVector<int> &rows)
{
    list->clearSelection();
    for (int row : rows)
        list->item(row)->setSelected(true);
}

// Goes the way a user goes, selection first and then the button. click() does nothing on a
// disabled button, so a call can leave the dependent list as it was.
void addDependents(Anova &dialog, const QVector<int> &rows)
{
    selectRows(dialog.form().varGroupList, rows);
    dialog.form().dependentAdd->click();
}

// The dialog may take fewer rows than asked for: factorLimit() passes three and finds two in the
// factor list.
void addFactors(Anova &dialog, const QVector<int> &rows)
{
    selectRows(dialog.form().varGroupList, rows);
    dialog.form().factorAdd->click();
}

// Group g takes the values from g * 5 on, so g = 2 puts entries 10 to 14 into the column "I3". The
// window title set here is what the results print after "Data Table:".
void fiveColumns(Sheet &sheet)
{
    for (int g = 0; g < 5; ++g)
        sheet.numbers(g, SiRstv.mid(g * 5, 5), MP::DoubleType, "I" + QString::number(g + 1));
    sheet.get()->setWindowTitle("SiRstv");
}

// The same 25 values stacked in one column, with the group number beside them. i / 5 is an integer
// division, so rows 0 to 4 get 1 and rows 20 to 24 get 5. The sheet needs at least 25 rows.
void factorAndResponse(Sheet &sheet)
{
    QVector<double> instrument;
    for (int i = 0; i < 25; ++i)
        instrument << i / 5 + 1;
    sheet.numbers(0, instrument, MP::IntegerType, "Instrument");
    sheet.numbers(1, SiRstv, MP::DoubleType, "Resistance");
    sheet.get()->setWindowTitle("SiRstv");
}

// The clipboard holds the dialog's text with local line ends and the
// text-table marker, never a final line end.
void checkClipboard(Anova &dialog, const QString &expected)
{
    // The placeholder makes a Copy that does nothing fail here, even when an earlier copy had left
    // the right text. A failed check returns from this helper only: the failure is recorded, but
    // the calling test runs on.
    QGuiApplication::clipboard()->setText("before");
    dialog.form().copyToClipButton->click();
    QCOMPARE(clipboardText(), local(expected));
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(mime->data("marigoldPlot/text-table"), QByteArray(" "));
    QVERIFY(!expected.endsWith('\n'));
}

} // namespace

void TestAnovaDialog::init()
{
    // The clipboard belongs to the whole application, so text copied by one test would still be
    // there for the next.
    QGuiApplication::clipboard()->clear();
}

void TestAnovaDialog::cleanup()
{
    // The hooks are static, and several tests set lambdas that capture their local variables by
    // reference. Once the test has returned those variables are gone, so the hooks must not
    // outlast it. Qt Test also calls this after a failed check has left the test early, which a
    // reset at the end of the test itself would miss.
    Anova::setPrintDialogHook(nullptr);
    DunnetControl::setExecHook(nullptr);
    DataDialogRunner::setHook(nullptr);
}

// Prints to a PDF file through the dialog's own Print button and returns the first five bytes of
// that file. A printed document gives "%PDF-"; when no file was written the result is an empty
// string, and the caller's comparison fails.
QString TestAnovaDialog::printed(Anova &dialog)
{
    const QString file = dir.filePath(QString::number(QDateTime::currentMSecsSinceEpoch()) + ".pdf");
    // The hook stands in for the print dialog: it points the printer at the file and returns true
    // so that printing goes ahead.
    Anova::setPrintDialogHook([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    });
    dialog.form().printButton->click();
    // The lambda refers to the local file name, so it is taken out as soon as the click has
    // returned.
    Anova::setPrintDialogHook(nullptr);
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(pdf.read(5));
}

void TestAnovaDialog::siRstvAsColumns()
{
    Sheet sheet(5, 30);
    fiveColumns(sheet);
    // Taken after the columns are filled and compared at the end, so it covers Calculate, Copy and
    // Print together.
    const QStringList before = sheet.snapshot();
    Messages messages;
    Anova dialog(sheet.get(), AnovaResults::AnovaMode, nullptr);
    addDependents(dialog, {0, 1, 2, 3, 4});
    // Entry 1 of the post test list is Tukey's comparison of all pairs, as the heading expected
    // below shows.
    dialog.form().postHocCombo->setCurrentIndex(1);
    dialog.form().alphaCombo->setCurrentIndex(1);
    dialog.form().calculateButton->click();
    QCOMPARE(messages.texts, QStringList());
    const QString text = dialog.resultsText();
    const QString start = "One Way ANOVA\nData Table:  SiRstv\nFactor A:  5 Groups\nI1, I2, I3, I4, I5\n\n\n"
                          "Analysis of Variance Results\nSource\tDF\tSS\tMS\tF\tP\n" +
                          QString(SiRstvTable).arg("A") +
                          "\n\nTukey's All Pairs Comparison\nComparison\tMean Difference\t|q|\tP\t95% CL\n";
    // The fixed part of the text is compared as a whole; the comparison rows that follow are cut
    // off at start.size() and looked at one by one. Five groups make 5 * 4 / 2 = 10 pairs.
    QVERIFY2(text.startsWith(start), qPrintable(text));
    const QStringList rows = text.mid(start.size()).split('\n');
    QCOMPARE(rows.size(), 10);
    QString halfWidth;
    for (int i = 0; i < 10; ++i) {
        // The expected starts hold only the pair, the difference and |q|. P and the confidence
        // limits, cells 3 and 4, are checked below by the properties they must have.
        QVERIFY2(rows[i].startsWith(SiRstvTukeyStart[i]), qPrintable(rows[i]));
        const QStringList cells = rows[i].split('\t');
        const double p = cells[3].toDouble();
        QVERIFY(p > 0.0 && p <= 1.0);
        // Equal groups: every interval has the same half-width about d.
        const QStringList limits = cells[4].split(" to ");
        QCOMPARE(limits.size(), 2);
        // The interval has to lie evenly about the difference, so the distance to the lower limit
        // equals the distance to the upper one. The tolerance leaves room for the rounding of the
        // printed numbers.
        const double d = cells[1].toDouble();
        const QString half = QString::number(limits[1].toDouble() - d, 'f', 4);
        MP_COMPARE_ABS(d - limits[0].toDouble(), limits[1].toDouble() - d, 2e-4);
        // Row 0 has no row before it to compare with. Comparing neighbours is enough to show that
        // the half-width is the same in all ten rows.
        if (i > 0)
            QCOMPARE(half, halfWidth);
        halfWidth = half;
    }
    // The largest difference is not significant at .05: its interval holds 0.
    QVERIFY(rows[0].split('\t')[4].startsWith("-"));
    checkClipboard(dialog, text);
    QCOMPARE(printed(dialog), QString("%PDF-"));
    const QTextDocument *view = dialog.form().results->document();
    QVERIFY(view->toPlainText().startsWith("One Way ANOVA\nData Table:  SiRstv"));
    QCOMPARE(sheet.snapshot(), before);
}

// Gives the dialog the data of siRstvAsColumns() as one factor column and one response column. The
// analysis has to come out the same; only the labels differ, with the factor's name in place of
// "A" and the cell values 1 to 5 in place of the column names.
void TestAnovaDialog::siRstvByFactorColumn()
{
    Sheet sheet(2, 30);
    factorAndResponse(sheet);
    const QStringList before = sheet.snapshot();
    Messages messages;
    Anova dialog(sheet.get(), AnovaResults::AnovaMode, nullptr);
    addFactors(dialog, {0});
    addDependents(dialog, {1});
    dialog.form().postHocCombo->setCurrentIndex(1);
    dialog.form().calculateButton->click();
    QCOMPARE(messages.texts, QStringList());
    const QString text = dialog.resultsText();
    const QString start = "One Way ANOVA\nData Table:  SiRstv\nResponse:  Resistance\n"
                          "Factor Instrument:  5 Groups\n1, 2, 3, 4, 5\n\n\nAnalysis of Variance Results\n"
                          "Source\tDF\tSS\tMS\tF\tP\n" +
                          QString(SiRstvTable).arg("Instrument") + "\n\nTukey's All Pairs Comparison\n";
    QVERIFY2(text.startsWith(start), qPrintable(text));
    // The same pair as "I2 vs I5" in the column layout, with the same difference and |q|.
    QVERIFY(text.contains("\n2 vs 5\t0.10106\t2.1713\t"));
    checkClipboard(dialog, text);
    QCOMPARE(printed(dialog), QString("%PDF-"));
    QCOMPARE(sheet.snapshot(), before);
}

void TestAnovaDialog::tukeyAgainstReference()
{
    const QJsonObject refs = references();
    const QJsonObject data = refs["data"].toObject();
    Sheet sheet(3, 20);
    sheet.numbers(0, toVector(data["ctrl"]), MP::DoubleType, "ctrl");
    sheet.numbers(1, toVector(data["trt1"]), MP::DoubleType, "trt1");
    sheet.numbers(2, toVector(data["trt2"]), MP::DoubleType, "trt2");
    Anova dialog(sheet.get(), AnovaResults::AnovaMode, nullptr);
    addDependents(dialog, {0, 1, 2});
    dialog.form().postHocCombo->setCurrentIndex(1);
    dialog.form().calculateButton->click();
    const QStringList lines = dialog.resultsText().split('\n');
    // The comparison rows run from the line after this heading to the end of the text, so the loop
    // needs no count of its own. indexOf() gives -1 for a missing heading, which the next check
    // catches.
    const int header = lines.indexOf("Comparison\tMean Difference\t|q|\tP\t95% CL");
    QVERIFY(header > 0);
    const QJsonObject post = refs["post"].toObject();
    // One half-width serves all the pairs, and both limits of each row are measured against it.
    const double half = refs["post_crit"].toObject()["tukey"].toDouble();
    for (int i = header + 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split('\t');
        const QStringList pair = cells[0].split(" vs ");
        // The reference is keyed by the two names in the order the dialog shows them: a row "trt1
        // vs trt2" is looked up as "trt1|trt2".
        const double p = post[pair[0] + "|" + pair[1]].toObject()["tukey"].toDouble();
        // Four significant digits shown.
        MP_COMPARE_REL(cells[3].toDouble(), p, 5e-4);
        const QStringList limits = cells[4].split(" to ");
        MP_COMPARE_ABS(cells[1].toDouble() - limits[0].toDouble(), half, 1e-4);
        MP_COMPARE_ABS(limits[1].toDouble() - cells[1].toDouble(), half, 1e-4);
    }
    // Three groups make three pairs. Without this count a table with no rows would pass, since the
    // loop above would have checked nothing.
    QCOMPARE(lines.size() - header - 1, 3);
}

void TestAnovaDialog::twoWayRepeated()
{
    Sheet sheet(4, 20);
    // Six subjects, one per row: the first three belong to group a, the others to group b. Each is
    // measured three times, in t1, t2 and t3, so the three dependent columns become the levels of
    // the second factor.
    sheet.texts(0, {"a", "a", "a", "b", "b", "b"}, "Group");
    sheet.numbers(1, {1, 2, 4, 5, 7, 8}, MP::DoubleType, "t1");
    sheet.numbers(2, {2, 3, 6, 6, 9, 9}, MP::DoubleType, "t2");
    sheet.numbers(3, {4, 4, 7, 9, 9, 12}, MP::DoubleType, "t3");
    sheet.get()->setWindowTitle("Design");
    const QStringList before = sheet.snapshot();
    Messages messages;
    Anova dialog(sheet.get(), AnovaResults::AnovaMode, nullptr);
    addFactors(dialog, {0});
    addDependents(dialog, {1, 2, 3});
    dialog.form().repeatCheck->setChecked(true);
    // The blanks around the title are deliberate: the results must read "Factor Time:", with the
    // title trimmed.
    dialog.form().repeatTitleEdit->setText("  Time ");
    dialog.form().calculateButton->click();
    QCOMPARE(messages.texts, QStringList());
    QVERIFY(dialog.form().repeatCheck->isChecked());
    const QString text = dialog.resultsText();
    const QStringList lines = text.split('\n');
    // The lines are checked by position: 0 to 6 hold the heading and the factors, 8 the title of
    // the table, 9 its column names, and the sources start at 10.
    QCOMPARE(lines.mid(0, 7), (QStringList{"Two Way ANOVA --- Repeated Measures", "Data Table:  Design",
                                           "Factor Group:  2 Groups", "a, b", "Factor Time:  3 Groups",
                                           "t1, t2, t3", ""}));
    QCOMPARE(lines[8], QString("Analysis of Variance Results"));
    QStringList sources;
    for (const QString &line : lines.mid(10))
        if (!line.isEmpty())
            sources << line.section('\t', 0, 0);
    QCOMPARE(sources, (QStringList{"Total", "Group", "Time", "Interaction", "Subjects (matching)", "Error"}));
    for (const QString &line : lines.mid(10, 6)) {
        const QStringList cells = line.split('\t');
        // The six cells are source, DF, SS, MS, F and P. Total and Error have no F and P, so their
        // lines end in two tabs; the other four sources must show a positive F.
        QCOMPARE(cells.size(), 6);
        if (cells[0] == "Total" || cells[0] == "Error")
            QVERIFY(line.endsWith("\t\t"));
        else
            QVERIFY2(cells[4].toDouble() > 0, qPrintable(line));
    }
    checkClipboard(dialog, text);
    QCOMPARE(printed(dialog), QString("%PDF-"));
    QCOMPARE(sheet.snapshot(), before);
}

void TestAnovaDialog::kruskalWallisByFactor()
{
    const QJsonObject refs = references();
    const QJsonObject data = refs["data"].toObject();
    Sheet sheet(2, 40);
    QStringList groups;
    QVector<double> values;
    // Stacks the three groups into one column of values, with the group's name in the same row of
    // the other. The groups first appear in the order ctrl, trt1, trt2, which is the order the
    // expected text lists them in.
    for (const char *name : {"ctrl", "trt1", "trt2"})
        for (double v : toVector(data[name])) {
            groups << name;
            values << v;
        }
    sheet.texts(0, groups, "group");
    sheet.numbers(1, values, MP::DoubleType, "weight");
    sheet.get()->setWindowTitle("PlantGrowth");
    const QStringList before = sheet.snapshot();
    Anova dialog(sheet.get(), AnovaResults::KruskalWallisMode, nullptr);
    addFactors(dialog, {0});
    addDependents(dialog, {1});
    dialog.form().calculateButton->click();
    // The reference H is 7.988228749 and P 0.0184238, to the digits shown.
    const QString expected = "Kruskal-Wallis Rank Sum Test\nData Table:  PlantGrowth\nResponse:  weight\n"
                             "Factor group:  3 Groups\nctrl, trt1, trt2\n\n\nResults:\n"
                             "Kruskal-Wallis statistic\t7.9882287\nP value\t0.018424\n"
                             "Method\tChiSquared approximation";
    QCOMPARE(dialog.resultsText(), expected);
    checkClipboard(dialog, expected);
    QCOMPARE(printed(dialog), QString("%PDF-"));
    QCOMPARE(sheet.snapshot(), before);
}

void TestAnovaDialog::friedmanOnThreeColumns()
{
    const QJsonObject refs = references();
    const QJsonArray rounding = refs["data"].toObject()["rounding"].toArray();
    Sheet sheet(3, 30);
    for (int c = 0; c < 3; ++c) {
        QVector<double> column;
        // The reference stores one array per subject, so entry c of each array is gathered to make
        // column c of the sheet.
        for (const QJsonValue &row : rounding)
            column << row.toArray()[c].toDouble();
        sheet.numbers(c, column, MP::DoubleType, QStringList{"Round Out", "Narrow Angle", "Wide Angle"}[c]);
    }
    sheet.get()->setWindowTitle("RoundingTimes");
    const QStringList before = sheet.snapshot();
    Anova dialog(sheet.get(), AnovaResults::FriedmanMode, nullptr);
    // Friedman mode does not show this box, so its state can be read only through the form: off
    // when the dialog opens, on after Calculate.
    QVERIFY(!dialog.form().repeatCheck->isChecked());
    addDependents(dialog, {0, 1, 2});
    dialog.form().calculateButton->click();
    // The hidden box follows the forced repeated design.
    QVERIFY(dialog.form().repeatCheck->isChecked());
    // The reference statistic 11.1428571, P 0.00380504, F 7.12173913, its P
    // 0.0021713 and W 0.25324675, to the digits shown.
    const QString expected = "Friedman ANOVA by ranks for repeated measures\nData Table:  RoundingTimes\n"
                             "Factor A:  3 Groups\nRound Out, Narrow Angle, Wide Angle\nNumber of subjects: 22\n"
                             "\n\nResults:\nFriedman statistic\t11.142857\nP value\t0.003805\n"
                             "Method\tChiSquared approximation\nFsubF statistic\t7.1217391\n"
                             "FsubF P Value\t0.0021713\nDF\t2, 42\nKendall’s Concordance\t0.25324675";
    // The numbers hang together. With 22 subjects and 3 columns the degrees of freedom are 2 and 2
    // * 21 = 42, the concordance is 11.142857 / (22 * 2) = 0.25324675, and F is 21 * 11.142857 /
    // (44 - 11.142857) = 7.1217391.
    QCOMPARE(dialog.resultsText(), expected);
    checkClipboard(dialog, dialog.resultsText());
    QVERIFY(dialog.form().results->toPlainText().contains("FF statistic"));
    QCOMPARE(printed(dialog), QString("%PDF-"));
    QCOMPARE(sheet.snapshot(), before);
}

void TestAnovaDialog::refusals_data()
{
    // The mode is the number given to the dialog's constructor: 0 for ANOVA, 1 for Kruskal-Wallis,
    // 2 for Friedman. Factors and dependents are rows of the variable list, and message is the id
    // that Messages::only() must return.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QVector<int>>("factors");
    QTest::addColumn<QVector<int>>("dependents");
    QTest::addColumn<int>("message");
    // The same choice can bring a different message in another mode: a single dependent gives 41
    // here and 42 under Kruskal-Wallis.
    QTest::newRow("ANOVA, one variable") << 0 << QVector<int>{} << QVector<int>{0} << 41;
    QTest::newRow("ANOVA, a factor alone") << 0 << QVector<int>{0} << QVector<int>{} << 42;
    QTest::newRow("Kruskal-Wallis, one variable") << 1 << QVector<int>{} << QVector<int>{1} << 42;
    QTest::newRow("Kruskal-Wallis, a factor alone") << 1 << QVector<int>{0} << QVector<int>{} << 42;
    QTest::newRow("ANOVA, two factors alone") << 0 << QVector<int>{0, 1} << QVector<int>{} << 43;
    QTest::newRow("ANOVA, two factors and two dependents") << 0 << QVector<int>{0, 1} << QVector<int>{2, 3} << 44;
    QTest::newRow("Friedman, two variables") << 2 << QVector<int>{} << QVector<int>{1, 2} << 59;
    QTest::newRow("Kruskal-Wallis, a factor and two dependents") << 1 << QVector<int>{0} << QVector<int>{1, 2}
                                                                 << 60;
}

void TestAnovaDialog::refusals()
{
    QFETCH(int, mode);
    QFETCH(QVector<int>, factors);
    QFETCH(QVector<int>, dependents);
    QFETCH(int, message);
    Sheet sheet(4, 10);
    // All four columns hold five numbers, so a refusal comes from the choice of variables and not
    // from missing data.
    for (int c = 0; c < 4; ++c)
        sheet.numbers(c, {1, 2, 3, 4, double(c)});
    const QStringList before = sheet.snapshot();
    Messages messages;
    Anova dialog(sheet.get(), mode, nullptr);
    addFactors(dialog, factors);
    addDependents(dialog, dependents);
    dialog.form().calculateButton->click();
    QCOMPARE(messages.only(), message);
    QVERIFY(dialog.form().results->document()->isEmpty());
    // With no result there is nothing to copy, and the clipboard must keep what it held. Print
    // answers with one beep instead, hence the count taken before the click.
    QGuiApplication::clipboard()->setText("kept");
    dialog.form().copyToClipButton->click();
    QCOMPARE(clipboardText(), QString("kept"));
    const int beeps = GetBeepCount();
    dialog.form().printButton->click();
    QCOMPARE(GetBeepCount(), beeps + 1);
    QCOMPARE(sheet.snapshot(), before);
}

void TestAnovaDialog::engineMessageLeavesViewEmpty()
{
    Sheet sheet(3, 10);
    sheet.numbers(0, {1, 2, 3});
    sheet.texts(1, {"x", "y", "z"});
    sheet.numbers(2, {4, 5, 6});
    Messages messages;
    Anova dialog(sheet.get(), AnovaResults::AnovaMode, nullptr);
    // Two number columns give a valid result first, so that the failing run below has something to
    // remove from the view.
    addDependents(dialog, {0, 2});
    dialog.form().calculateButton->click();
    QVERIFY(!dialog.form().results->document()->isEmpty());
    // A text column as a dependent: the engine's message, and the last result goes.
    addDependents(dialog, {1});
    dialog.form().calculateButton->click();
    // The text column joined the two dependents already chosen, so this run had three. After the
    // message the dialog must be back in the state without a result: an empty view, resultsValid
    // false, and Copy and Print refused.
    QCOMPARE(messages.only(), 45);
    QVERIFY(dialog.form().results->document()->isEmpty());
    QVERIFY(!dialog.getResults().resultsValid);
    QGuiApplication::clipboard()->setText("kept");
    dialog.form().copyToClipButton->click();
    QCOMPARE(clipboardText(), QString("kept"));
    const int beeps = GetBeepCount();
    dialog.form().printButton->click();
    QCOMPARE(GetBeepCount(), beeps + 1);
}

void TestAnovaDialog::dunnettCancelled()
{
    Sheet sheet(3, 10);
    sheet.numbers(0, {1, 2, 3, 4}, MP::DoubleType, "c");
    sheet.numbers(1, {2, 3, 4, 6}, MP::DoubleType, "d");
    sheet.numbers(2, {5, 6, 8, 9}, MP::DoubleType, "e");
    int opened = 0;
    // The hook runs instead of the control dialog, and its return value is the answer the Anova
    // dialog receives. Here that is a cancel, and opened counts how often the dialog was asked
    // for.
    DunnetControl::setExecHook([&](DunnetControl &) {
        ++opened;
        return int(QDialog::Rejected);
    });
    Anova dialog(sheet.get(), AnovaResults::AnovaMode, nullptr);
    addDependents(dialog, {0, 1, 2});
    dialog.form().postHocCombo->setCurrentIndex(7);
    dialog.form().calculateButton->click();
    QCOMPARE(opened, 1);
    // Cancelling drops only the post test: the list falls back to entry 0 and the analysis itself
    // is still reported. The squared deviations within the columns add up to 5 + 8.75 + 10 =
    // 23.75, and over 12 - 3 = 9 degrees of freedom that gives 2.6388889.
    QCOMPARE(dialog.form().postHocCombo->currentIndex(), 0);
    QVERIFY(dialog.resultsText().endsWith("Error\t9\t23.75\t2.6388889\t\t"));
    // Accepted with the second group as control.
    DunnetControl::setExecHook([](DunnetControl &control) {
        control.variableList()->setCurrentRow(1);
        control.accept();
        return int(QDialog::Accepted);
    });
    // The cancelled run has set the list back to entry 0, so Dunnett's test has to be chosen
    // again.
    dialog.form().postHocCombo->setCurrentIndex(7);
    dialog.form().calculateButton->click();
    QCOMPARE(dialog.form().postHocCombo->currentIndex(), 7);
    const QString text = dialog.resultsText();
    // Row 1 of the control's list is column d, so d stands first in both pairs. The means of d and
    // e are 3.75 and 7, which gives the difference -3.25 checked below.
    QVERIFY(text.contains("Dunnett's Multiple Comparison\nComparison\tMean Difference\t|q|\tP\t95% CL\nd vs c\t"));
    QVERIFY(text.contains("\nd vs e\t-3.25\t"));
}

void TestAnovaDialog::dunnettUnequalGroupsAgainstR_data()
{
    QTest::addColumn<QString>("set");
    // R's multcomp on groups of unequal sizes (make_dunnett_unequal.R): six
    // feeds of 10 to 14 chicks, and three groups of 10, 7 and 5 plants.
    QTest::newRow("chickwts") << "chickwts";
    QTest::newRow("PlantGrowth 10, 7, 5") << "plantgrowth";
}

void TestAnovaDialog::dunnettUnequalGroupsAgainstR()
{
    QFETCH(QString, set);
    QFile file(QStringLiteral(MP_TEST_DATA_DIR "/../statistics/data/dunnett_unequal.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject ref = QJsonDocument::fromJson(file.readAll()).object()[set].toObject();
    const QJsonArray values = ref["values"].toArray();
    const QJsonArray groups = ref["groups"].toArray();
    QStringList names;
    QVector<QVector<double>> columns;
    // The reference holds two parallel lists, a value and its group at the same index. They are
    // split into one column per group, in the order in which the groups first appear.
    for (int i = 0; i < values.size(); ++i) {
        const QString g = groups.at(i).toString();
        if (!names.contains(g)) {
            names << g;
            columns << QVector<double>();
        }
        columns[names.indexOf(g)] << values.at(i).toDouble();
    }
    // The hook below picks row 0 as the control, which is right only if the reference's control
    // group comes first.
    QCOMPARE(names.first(), ref["control"].toString());
    Sheet sheet(names.size(), 20);
    QVector<int> rows;
    for (int c = 0; c < names.size(); ++c) {
        sheet.numbers(c, columns.at(c), MP::DoubleType, names.at(c));
        rows << c;
    }
    DunnetControl::setExecHook([](DunnetControl &control) {
        control.variableList()->setCurrentRow(0);
        control.accept();
        return int(QDialog::Accepted);
    });
    Anova dialog(sheet.get(), AnovaResults::AnovaMode, nullptr);
    addDependents(dialog, rows);
    dialog.form().postHocCombo->setCurrentIndex(7);
    dialog.form().calculateButton->click();
    const AnovaResults &r = dialog.getResults();
    QCOMPARE(r.postTest, int(AnovaResults::Dunnett));
    QCOMPARE(int(r.errorRow.df), ref["df"].toInt());
    const QJsonArray expected = ref["rows"].toArray();
    QCOMPARE(r.postRows.size(), expected.size());
    for (const POSTdata &row : r.postRows) {
        // The control stands before " vs " and the other group after it, so the part after it is
        // the key to the expected row. Rows are matched by this name, and their order does not
        // matter.
        const QString other = r.comparisonText(row).section(QStringLiteral(" vs "), 1, 1);
        QJsonObject e;
        for (const QJsonValue &v : expected)
            if (v.toObject()["group"].toString() == other)
                e = v.toObject();
        // An empty object means that the reference has no row for this group; without this check
        // the comparisons below would run against zeros.
        QVERIFY2(!e.isEmpty(), qPrintable(other));
        QCOMPARE(row.flags, 0);
        QVERIFY(relativelyClose(row.meanDiff, e["difference"].toDouble(), 1e-12));
        QVERIFY(relativelyClose(row.statistic, e["statistic"].toDouble(), 1e-12));
        // Four decimals of p; the equal-size distribution misses them.
        QVERIFY2(std::fabs(row.pValue - e["p"].toDouble()) < 5e-5,
                 qPrintable(QStringLiteral("%1: p %2, R %3").arg(other).arg(row.pValue, 0, 'g', 8).arg(e["p"].toDouble())));
        // One critical value for the design, times each pair's standard error.
        const double critical = row.critValue * row.statistic / std::fabs(row.meanDiff);
        QVERIFY2(relativelyClose(critical, ref["critical95"].toDouble(), 2e-5),
                 qPrintable(QStringLiteral("%1: %2").arg(other).arg(critical, 0, 'g', 10)));
    }
}

void TestAnovaDialog::postTestForTwoWayDropped()
{
    Sheet sheet(3, 10);
    // The two text columns cross into four cells, a-x, a-y, b-x and b-y, with two values in each:
    // a-x, for example, has rows 0 and 4.
    sheet.texts(0, {"a", "a", "b", "b", "a", "a", "b", "b"}, "F1");
    sheet.texts(1, {"x", "y", "x", "y", "x", "y", "x", "y"}, "F2");
    sheet.numbers(2, {1, 2, 3, 5, 2, 2, 4, 6}, MP::DoubleType, "v");
    Anova dialog(sheet.get(), AnovaResults::AnovaMode, nullptr);
    addFactors(dialog, {0, 1});
    addDependents(dialog, {2});
    dialog.form().postHocCombo->setCurrentIndex(1);
    dialog.form().calculateButton->click();
    // A post test is chosen, but the design has two factors: Calculate sets the list back to entry
    // 0, and the text ends with the Error row, whose F and P are empty.
    QCOMPARE(dialog.form().postHocCombo->currentIndex(), 0);
    const QString text = dialog.resultsText();
    QVERIFY(text.startsWith("Two Way ANOVA\n"));
    QVERIFY(!text.contains("Comparison"));
    QVERIFY(text.endsWith("\t\t"));
}

void TestAnovaDialog::repeatedTurnedOff()
{
    Sheet sheet(4, 10);
    sheet.texts(0, {"a", "b", "a", "b"}, "g");
    sheet.numbers(1, {1, 2, 3, 5});
    sheet.numbers(2, {2, 4, 3, 7});
    sheet.numbers(3, {3, 3, 8, 1});
    Messages messages;
    Anova dialog(sheet.get(), AnovaResults::AnovaMode, nullptr);
    // One factor and one dependent: a plain one-way design.
    addFactors(dialog, {0});
    addDependents(dialog, {1});
    dialog.form().repeatCheck->setChecked(true);
    dialog.form().calculateButton->click();
    // Calculate clears the box without a word when the design has nothing to repeat. The uneven
    // columns below are the other case, where a message comes with it.
    QVERIFY(!dialog.form().repeatCheck->isChecked());
    QVERIFY(dialog.resultsText().startsWith("One Way ANOVA\n"));
    QCOMPARE(messages.texts, QStringList());
    // Unequal columns cannot be repeated measures: the engine says so and
    // runs the plain analysis.
    Sheet uneven(2, 10);
    uneven.numbers(0, {1, 2, 3, 4});
    uneven.numbers(1, {2, 4, 5});
    Anova second(uneven.get(), AnovaResults::AnovaMode, nullptr);
    addDependents(second, {0, 1});
    second.form().repeatCheck->setChecked(true);
    second.form().calculateButton->click();
    // The same Messages object has been listening since the first dialog. It was still empty after
    // that run, so the one text it holds now comes from the second.
    QCOMPARE(messages.texts.size(), 1);
    QCOMPARE(messages.texts.last(), Messages::text(47));
    QVERIFY(!second.form().repeatCheck->isChecked());
    QVERIFY(second.resultsText().startsWith("One Way ANOVA\n"));
}

void TestAnovaDialog::startColumn_data()
{
    QTest::addColumn<QVector<int>>("cells"); // first row, first column, last row, last column
    QTest::addColumn<int>("current");
    // A single selected cell does not set the start: it lies in column 4, yet the list starts at
    // row 0. A range over several columns starts at its leftmost one, in whichever direction it
    // was dragged.
    QTest::newRow("one cell") << QVector<int>{2, 4, 2, 4} << 0;
    QTest::newRow("columns 3 to 5") << QVector<int>{0, 3, 5, 5} << 3;
    QTest::newRow("columns 5 back to 3") << QVector<int>{5, 5, 0, 3} << 3;
}

void TestAnovaDialog::startColumn()
{
    QFETCH(QVector<int>, cells);
    QFETCH(int, current);
    const DataTableCellRange selection(cells[0], cells[1], cells[2], cells[3]);
    Sheet sheet(7, 10);
    // The selection has to be made before the dialog is built, since the list is read right after
    // construction, without showing the dialog or clicking anything.
    sheet.get()->setSelectionRangeCmd(selection, DataTableCell(cells[0], cells[1]), false);
    Anova dialog(sheet.get(), AnovaResults::AnovaMode, nullptr);
    QListWidget *list = dialog.form().varGroupList;
    QCOMPARE(list->count(), 7);
    QCOMPARE(list->currentRow(), current);
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->row(list->selectedItems().first()), current);
    // The starting row is already selected, so it can be added at once; the dependent list is
    // still empty and has nothing to remove.
    QVERIFY(dialog.form().dependentAdd->isEnabled());
    QVERIFY(!dialog.form().dependentRemove->isEnabled());
}

void TestAnovaDialog::factorLimit()
{
    Sheet sheet(5, 10);
    Anova dialog(sheet.get(), AnovaResults::AnovaMode, nullptr);
    addFactors(dialog, {1, 2, 3});
    // Of the three rows asked for, the first two move and are hidden in the variable list. Row 3
    // stays there, and the selection is cleared.
    QCOMPARE(dialog.form().factorList->count(), 2);
    QCOMPARE(dialog.form().factorList->item(0)->text(), sheet.get()->getColumnName(1));
    QCOMPARE(dialog.form().factorList->item(1)->text(), sheet.get()->getColumnName(2));
    QListWidget *list = dialog.form().varGroupList;
    QVERIFY(list->isRowHidden(1) && list->isRowHidden(2));
    QVERIFY(!list->isRowHidden(3));
    QVERIFY(list->selectedItems().isEmpty());
    selectRows(list, {3});
    // Row 3 is selected and still available, so it is the full factor list that disables the
    // button; the same row can still become a dependent.
    QVERIFY(!dialog.form().factorAdd->isEnabled());
    QVERIFY(dialog.form().dependentAdd->isEnabled());
    // Kruskal-Wallis takes one factor.
    Anova kw(sheet.get(), AnovaResults::KruskalWallisMode, nullptr);
    addFactors(kw, {0, 4});
    QCOMPARE(kw.form().factorList->count(), 1);
    selectRows(kw.form().varGroupList, {4});
    QVERIFY(!kw.form().factorAdd->isEnabled());
}

void TestAnovaDialog::removeRestoresRow()
{
    Sheet sheet(5, 10);
    Anova dialog(sheet.get(), AnovaResults::AnovaMode, nullptr);
    addDependents(dialog, {3});
    addDependents(dialog, {0, 4});
    QCOMPARE(dialog.form().dependentList->count(), 3);
    QListWidget *list = dialog.form().varGroupList;
    // Out of the middle of the dependent list, back to row 0 of the variables.
    selectRows(dialog.form().dependentList, {1});
    QVERIFY(dialog.form().dependentRemove->isEnabled());
    dialog.form().dependentRemove->click();
    QVERIFY(!list->isRowHidden(0));
    QVERIFY(list->isRowHidden(3) && list->isRowHidden(4));
    QCOMPARE(dialog.form().dependentList->count(), 2);
    QCOMPARE(dialog.form().dependentList->item(0)->text(), sheet.get()->getColumnName(3));
    QCOMPARE(dialog.form().dependentList->item(1)->text(), sheet.get()->getColumnName(4));
    // A range that runs over rows already moved takes only the rows still shown.
    selectRows(list, {0, 1, 2, 3, 4});
    dialog.form().dependentAdd->click();
    QCOMPARE(dialog.form().dependentList->count(), 5);
    // Removes the first and the last entry in one click, variables 3 and 2. The second removal
    // must still hit the right entry although the first has shortened the list.
    selectRows(dialog.form().dependentList, {0, 4});
    dialog.form().dependentRemove->click();
    QVERIFY(!list->isRowHidden(3));
    QVERIFY(!list->isRowHidden(2));
    QCOMPARE(dialog.form().dependentList->count(), 3);
}

void TestAnovaDialog::formPerMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("columnLabel");
    QTest::addColumn<QString>("factorLabel");
    // options stands for the repeated measures, post test and alpha controls, which only the ANOVA
    // mode shows. factors stands for the factor list with its label and buttons, which Friedman
    // hides.
    QTest::addColumn<bool>("options");
    QTest::addColumn<bool>("factors");
    QTest::newRow("ANOVA") << 0 << "ANOVA" << "Select ANOVA Variables:" << "Factor(s):" << true << true;
    QTest::newRow("Kruskal-Wallis") << 1 << "Kruskal-Wallis" << "Select Kruskal-Wallis Variables:" << "Factor:"
                                    << false << true;
    QTest::newRow("Friedman") << 2 << "Friedman Test" << "Select Friedman Variables:" << "Factor:" << false
                              << false;
}

void TestAnovaDialog::formPerMode()
{
    QFETCH(int, mode);
    QFETCH(QString, title);
    QFETCH(QString, columnLabel);
    QFETCH(QString, factorLabel);
    QFETCH(bool, options);
    QFETCH(bool, factors);
    Sheet sheet(3, 5);
    Anova dialog(sheet.get(), mode, nullptr);
    // isVisible() is false for the parts of a dialog that has not been shown, so without this the
    // checks for visible parts would fail.
    dialog.show();
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(dialog.form().columnLabel->text(), columnLabel);
    QCOMPARE(dialog.form().factorLabel->text(), factorLabel);
    for (QWidget *w : {(QWidget *)dialog.form().repeatCheck, (QWidget *)dialog.form().repeatTitle,
                       (QWidget *)dialog.form().repeatTitleEdit, (QWidget *)dialog.form().postHocLabel,
                       (QWidget *)dialog.form().postHocCombo, (QWidget *)dialog.form().alphaLabel,
                       (QWidget *)dialog.form().alphaCombo})
        QCOMPARE(w->isVisible(), options);
    for (QWidget *w : {(QWidget *)dialog.form().factorLabel, (QWidget *)dialog.form().factorList,
                       (QWidget *)dialog.form().factorAdd, (QWidget *)dialog.form().factorRemove})
        QCOMPARE(w->isVisible(), factors);
    QCOMPARE(dialog.form().postHocCombo->count(), 8);
    QCOMPARE(dialog.form().postHocCombo->currentText(), QString("No Post Test"));
    QCOMPARE(dialog.form().alphaCombo->currentText(), QString(".05"));
    QVERIFY(dialog.form().calculateButton->isDefault());
    // Leaving by reject() keeps this dialog's geometry from being stored for later ones;
    // geometryKeptAfterOkOnly() checks that rule.
    dialog.reject();
}

void TestAnovaDialog::geometryKeptAfterOkOnly()
{
    Sheet sheet(3, 5);
    QRect kept;
    {
        Anova dialog(sheet.get(), AnovaResults::AnovaMode, nullptr);
        dialog.show();
        dialog.setGeometry(40, 50, 800, 540);
        // Read back from the dialog instead of assumed, in case it does not take the requested
        // size exactly.
        kept = dialog.geometry();
        dialog.form().okButton->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    {
        Anova dialog(sheet.get(), AnovaResults::FriedmanMode, nullptr);
        // The size kept by OK in ANOVA mode serves a dialog in Friedman mode too. That one is then
        // resized and rejected, so the third dialog, in yet another mode, must still open with the
        // first size.
        QCOMPARE(dialog.geometry().size(), kept.size());
        dialog.show();
        dialog.setGeometry(60, 70, 900, 600);
        dialog.reject();
    }
    Anova dialog(sheet.get(), AnovaResults::KruskalWallisMode, nullptr);
    QCOMPARE(dialog.geometry().size(), kept.size());
}

void TestAnovaDialog::badWindows_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("kind"); // 0 numbers, 1 text, 2 empty
    QTest::addColumn<int>("message");
    QTest::newRow("one column") << 1 << 0 << 41;
    QTest::newRow("1000 columns") << 1000 << 0 << 0;
    QTest::newRow("text columns only") << 3 << 1 << 45;
    QTest::newRow("empty columns") << 3 << 2 << 46;
}

void TestAnovaDialog::badWindows()
{
    QFETCH(int, columns);
    QFETCH(int, kind);
    QFETCH(int, message);
    Sheet sheet(columns, 6);
    for (int c = 0; c < columns; ++c) {
        // Kind 2 matches neither branch and leaves the columns empty. In the number columns the
        // first and third values depend on c: column 4 holds 5, 2 and 3.
        if (kind == 0)
            sheet.numbers(c, {1.0 + c, 2.0, 4.0 - c % 3});
        else if (kind == 1)
            sheet.texts(c, {"a", "b"});
    }
    const QStringList before = sheet.snapshot();
    for (int mode : {0, 1, 2}) {
        // Messages lives for one pass of the loop, so only() counts the messages of this mode
        // alone.
        Messages messages;
        Anova dialog(sheet.get(), mode, nullptr);
        QCOMPARE(dialog.form().varGroupList->count(), columns);
        QVector<int> all;
        for (int c = 0; c < columns; ++c)
            all << c;
        addDependents(dialog, all);
        dialog.form().calculateButton->click();
        if (columns == 1) {
            // With a single column each mode refuses with its own message, so the id is chosen by
            // mode here and the one in the data row serves only as the ANOVA case. The other rows
            // expect the same outcome in all three modes.
            QCOMPARE(messages.only(), mode == 0 ? 41 : mode == 1 ? 42 : 59);
            QVERIFY(dialog.form().results->document()->isEmpty());
        } else if (message != 0) {
            QCOMPARE(messages.only(), message);
            QVERIFY(dialog.form().results->document()->isEmpty());
        } else {
            QCOMPARE(messages.texts, QStringList());
            // A thousand columns are a valid choice: the analysis runs without a message, and the
            // text gives the number of groups in place of their names.
            QVERIFY(dialog.resultsText().contains("Factor A:  1000 Groups\nToo many Groups to list\n"));
        }
        dialog.reject();
    }
    QCOMPARE(sheet.snapshot(), before);
}

void TestAnovaDialog::dataMenuOpensTheDialogs_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("title");
    QTest::newRow("ANOVA") << 0 << "ANOVA";
    QTest::newRow("Kruskal-Wallis") << 1 << "Kruskal-Wallis";
    QTest::newRow("Friedman") << 2 << "Friedman Test";
}

void TestAnovaDialog::dataMenuOpensTheDialogs()
{
    QFETCH(int, command);
    QFETCH(QString, title);
    Sheet sheet(3, 5);
    QString seen;
    // The hook receives the dialog the command has made and rejects it, so nothing waits for a
    // user. A failed check inside the lambda leaves only the lambda. If no dialog is opened, seen
    // stays empty and the comparison of titles fails.
    DataDialogRunner::setHook([&](QDialog &dialog) {
        seen = dialog.windowTitle();
        QVERIFY(qobject_cast<Anova *>(&dialog));
        dialog.reject();
    });
    // The beep count must not move, which shows that the command opened its dialog without a beep.
    const int notYet = GetBeepCount();
    switch (command) {
    case 0: doAnova(sheet.get()); break;
    case 1: doKruskalWallis(sheet.get()); break;
    default: doFriedman(sheet.get()); break;
    }
    QCOMPARE(seen, title);
    QCOMPARE(GetBeepCount(), notYet);
}

void TestAnovaDialog::picture_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("values");
    // The certified F and P; the Friedman statistic of the first three
    // columns and its P, from the chi-squared with 2 degrees of freedom.
    QTest::newRow("one way with Tukey's comparisons")
        << int(AnovaResults::AnovaMode) << 5 << QStringList{"0.051146262", "1.1804624", "0.34945", "2.1713"};
    // Ranking the first three columns within each of the five rows gives the rank sums 11, 10 and
    // 9. The statistic is 12 / (5 * 3 * 4) * (121 + 100 + 81) - 3 * 5 * 4 = 0.4, and with 2
    // degrees of freedom P is exp(-0.2) = 0.81873.
    QTest::newRow("Friedman") << int(AnovaResults::FriedmanMode) << 3 << QStringList{"0.4", "0.81873"};
}

// The dialog after Calculate as a user sees it: the results view shows the
// computed results word for word (the view writes F with a lowered F where
// the text spells "FsubF"), and the dialog, its buttons and labels are
// whole on the screen and on the grabbed picture.
void TestAnovaDialog::picture()
{
    QFETCH(int, mode);
    QFETCH(int, columns);
    QFETCH(QStringList, values);
    Sheet sheet(5, 30);
    fiveColumns(sheet);
    Anova dialog(sheet.get(), mode, nullptr);
    // At the screen's left edge the grown dialog has the room it needs; the
    // size an earlier case kept (as wide as the screen without the frame)
    // is fitted to the screen as a user fits the window.
    const QRect room = dialog.screen()->availableGeometry();
    dialog.move(room.topLeft());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The difference between frameGeometry() and size() is what the window frame adds, and it is
    // taken off the screen's room. With a room of 800 x 600 and a frame adding 10 x 30 the dialog
    // gets at most 790 x 570. The frame is known only once the window is exposed, hence the wait
    // above.
    dialog.resize(dialog.size().boundedTo(room.size() - (dialog.frameGeometry().size() - dialog.size())));
    QVector<int> chosen;
    for (int c = 0; c < columns; ++c)
        chosen << c;
    addDependents(dialog, chosen);
    if (mode == AnovaResults::AnovaMode)
        dialog.form().postHocCombo->setCurrentIndex(1);
    dialog.form().calculateButton->click();
    // Lets pending layout and paint events run, so that the view and the widgets have settled
    // before they are measured and grabbed.
    QCoreApplication::processEvents();
    const QString shown =
        DialogSight::shownDiffers(dialog.form().results, dialog.resultsText().replace("FsubF", "FF"));
    QVERIFY2(shown.isEmpty(), qPrintable(shown));
    // The values are looked up as whole words, so "0.4" is not found inside a longer number such
    // as "0.45".
    const QStringList words = DialogSight::words(dialog.form().results->toPlainText());
    for (const QString &value : values)
        QVERIFY2(words.contains(value), qPrintable(value + " is not shown in\n" + words.join(' ')));
    // The grab comes after the last change of size, since faults() compares the picture's size
    // with the dialog's and looks for the texts at the widgets' present places.
    const QImage picture = dialog.grab().toImage();
    const QStringList faults = DialogSight::faults(dialog, picture);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // The picture is kept beside the test's other files for a look.
    QVERIFY(picture.save(dir.filePath(QString("anova%1.png").arg(mode))));
}

MP_TEST_MAIN(TestAnovaDialog)
#include "tst_anovadialog.moc"
