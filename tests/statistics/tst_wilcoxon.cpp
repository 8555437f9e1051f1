/*
 * Drives a real Wilcoxon dialog over a small sheet, without showing it except in the picture test.
 * Each test builds the dialog from the shared sheet and settings, assigns columns to groups
 * through the list and buttons, calculates, then reads the outcome from the results structure, the
 * display, the clipboard or a PDF. The order matters: the kind of test is chosen and the groups
 * assigned before calculating, and copying or printing has nothing to work on until a calculation
 * has succeeded. Hooks take the place of the modal dialogs, so no test waits for a user.
 */
#include "shell/MiscSettings.h"
#include "core/NumberSettings.h"
#include "core/Accessors.h"
#include "statistics/DataWindowStatistics.h"
#include "shell/DataDialogRunner.h"
#include "statistics/Wilcoxon.h"
#include "StatsFixtures.h"
#include "support/MPTestMain.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextTable>

using namespace StatsFixtures;

// The Wilcoxon dialog on a real data window, offscreen.
class TestWilcoxon : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each test function and again around each data row, so
    // changes one test makes to the sheet or the settings never reach the next.
    void init();
    void cleanup();
    void openingKeepsTheSettings();
    void groupAssignment();
    // Qt Test pairs a function with its table by the _data suffix, so the two must be renamed
    // together.
    void testKinds_data();
    void testKinds();
    void medianDifference_data();
    void medianDifference();
    void probabilityText_data();
    void probabilityText();
    void clipboardText();
    void groupTableInDisplay();
    void discardedLineOnlyWhenNotZero();
    void incompleteChoicesDoNothing();
    void textTestValueIsRefused();
    void printsOntoPdf();
    void okStoresTheSettings();
    void dataMenuOpensTheDialog();
    void picture();

private:
    std::unique_ptr<Sheet> sheet;
    // Handed to each dialog, which writes to it when OK is pressed. It is a member so that it
    // outlives the dialogs, which are locals of the tests.
    TTestDialogSettings settings;
};

namespace {

// Makes the row both current and selected, because the group buttons act on the selection. The row
// must exist in the list, as item(row) is dereferenced unchecked; rows match the sheet's columns,
// counted from 0.
void choose(Wilcoxon &dialog, int row)
{
    QListWidget *list = dialog.form().VarGroupList;
    list->setCurrentRow(row);
    list->item(row)->setSelected(true);
}

// Emits the list's signal directly instead of sending mouse events, so it works on a dialog that
// was never shown. The row is selected first, as a real double click would leave it.
void doubleClick(Wilcoxon &dialog, int row)
{
    choose(dialog, row);
    QListWidget *list = dialog.form().VarGroupList;
    emit list->itemDoubleClicked(list->item(row));
}

// The test kind's button: 0 paired, 1 rank sum, 3 single group.
QRadioButton *kindButton(Wilcoxon &dialog, int kind)
{
    // Any kind other than 0 and 3 falls through to the rank sum button.
    return kind == 3 ? dialog.form().SGButton : kind == 0 ? dialog.form().PDButton : dialog.form().UPGButton;
}

QString clipboard()
{
    return QGuiApplication::clipboard()->text();
}

// Expected texts are written with \n, while the copied text uses the line end from the number
// settings, so they are converted before comparing.
QString local(QString text)
{
    return text.replace(QLatin1Char('\n'), GetConstNumberSettings().localLineEnd);
}

// Paired data with 5 pairs and 3 rows of Before alone.
const char *PairedText = "Wilcoxon Rank Sign Test for paired data\n"
                         "Group 1:  Before\n"
                         "Group 2:  After\n"
                         "Discarded points:  3\n"
                         "\n"
                         "\tBefore\tAfter\n"
                         "Count\t5\t5\n"
                         "Median\t1.68\t0.878\n"
                         "\n"
                         "\n"
                         "Median Difference\t0.62\n"
                         "Sum of positive ranks\t14\n"
                         "Sum of negative ranks\t-1\n"
                         "P Value\t0.125\n"
                         "P Value method?\texact";

} // namespace

void TestWilcoxon::init()
{
    sheet.reset(new Sheet(4, 20));
    // The last three values have no partner in After, so paired tests discard 3 points, while
    // single group and rank sum tests use all 8. The repeated 9s are deliberate ties.
    sheet->numbers(0, {1.83, 0.50, 1.62, 2.48, 1.68, 9, 9, 9}, MP::DoubleType, "Before");
    sheet->numbers(1, {0.878, 0.647, 0.598, 2.05, 1.06}, MP::FloatType, "After");
    // Labels alternate a and b beside the values in the next column: group a gets 1, 2, 3 and
    // group b gets 10, 20, 30, which separates the groups completely.
    sheet->texts(2, {"a", "b", "a", "b", "a", "b"}, "Label");
    sheet->numbers(3, {1, 10, 2, 20, 3, 30}, MP::IntegerType, "Value");
    settings = TTestDialogSettings();
    settings.testType = 0;
    settings.showGroupStatistics = true;
}

// The hooks are static and the tests' lambdas capture locals by reference, so a hook left in place
// would refer to variables that are gone.
void TestWilcoxon::cleanup()
{
    Wilcoxon::setPrintDialogHook(nullptr);
    DataDialogRunner::setHook(nullptr);
}

void TestWilcoxon::openingKeepsTheSettings()
{
    // A stored 2 opens as the rank sum test and is reported as kind 1. The shared settings must
    // still hold 2 after cancelling, so opening alone may not write the converted value back.
    settings.testType = 2;
    settings.testValue = 2.5;
    settings.showGroupStatistics = false;
    {
        Wilcoxon dialog(sheet->get(), settings, nullptr);
        QVERIFY(dialog.form().UPGButton->isChecked());
        QVERIFY(!dialog.form().PDButton->isChecked() && !dialog.form().SGButton->isChecked());
        QCOMPARE(dialog.getResults().testType, 1);
        QCOMPARE(dialog.getResults().mode, 1);
        QCOMPARE(dialog.form().TestValueEdit->text(), QString("2.5"));
        QVERIFY(!dialog.form().ShowGroupCheck->isChecked());
        QCOMPARE(dialog.form().VarGroupList->count(), 4);
        QCOMPARE(dialog.form().VarGroupList->item(3)->text(), QString("Value"));
        QVERIFY(dialog.form().G1Label->text().isEmpty());
        dialog.reject();
    }
    // Cancelled: the shared settings are as they were.
    QCOMPARE(settings.testType, 2);
    // The current item follows the window's selection.
    sheet->get()->setSelectionRangeCmd(DataTableCellRange(0, 2, 5, 3), DataTableCell(0, 2), false);
    // A new dialog is needed because the selection was changed after the first one was built.
    // Columns 2 to 3 are selected, and the first of them becomes the current row.
    Wilcoxon dialog(sheet->get(), settings, nullptr);
    QCOMPARE(dialog.form().VarGroupList->currentRow(), 2);
}

void TestWilcoxon::groupAssignment()
{
    Wilcoxon dialog(sheet->get(), settings, nullptr);
    // Double clicks alternate between the groups.
    doubleClick(dialog, 1);
    doubleClick(dialog, 0);
    QCOMPARE(dialog.form().G1Label->text(), QString("After"));
    QCOMPARE(dialog.form().G2Label->text(), QString("Before"));
    QCOMPARE(dialog.getResults().group1Column, 1);
    QCOMPARE(dialog.getResults().group2Column, 0);
    // Assigning clears the selection, which is why the button click that follows finds nothing to
    // assign and leaves group 1 at column 1.
    QVERIFY(dialog.form().VarGroupList->selectedItems().isEmpty());
    // A button acts only on a selected item.
    dialog.form().G1Button->click();
    QCOMPARE(dialog.getResults().group1Column, 1);
    choose(dialog, 3);
    dialog.form().G2Button->click();
    QCOMPARE(dialog.getResults().group2Column, 3);
    // Single group: every assignment goes to group 1.
    dialog.form().SGButton->click();
    choose(dialog, 2);
    dialog.form().G2Button->click();
    QCOMPARE(dialog.getResults().group1Column, 2);
    // Group 2 keeps its column while the single group kind is active, even though the G2 button
    // was the one clicked.
    QCOMPARE(dialog.getResults().group2Column, 3);
    doubleClick(dialog, 0);
    QCOMPARE(dialog.getResults().group1Column, 0);
    // Back to paired data: group 1 was assigned last, so the next goes to group 2.
    dialog.form().PDButton->click();
    doubleClick(dialog, 1);
    QCOMPARE(dialog.getResults().group2Column, 1);
    QCOMPARE(dialog.getResults().group1Column, 0);
}

void TestWilcoxon::testKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("group1");
    QTest::addColumn<int>("group2");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("single group") << 3 << 0 << -1 << "Wilcoxon Rank Sign Test for a single group"
                                  << QStringList{"Test Value:  1", "Sum of positive ranks\t35", "normal approximation"};
    // The differences Before minus After are 0.952, -0.147, 1.022, 0.43 and 0.62. By size, the
    // only negative one has rank 1 and the others share 2 to 5, giving sums of 14 and -1. Of the
    // 32 sign patterns, 2 have a negative sum of at most 1, so the two-sided P is 2 * 2 / 32 =
    // 0.125.
    QTest::newRow("paired") << 0 << 0 << 1 << "Wilcoxon Rank Sign Test for paired data"
                            << QStringList{"Group 2:  After", "Sum of negative ranks\t-1", "P Value\t0.125"};
    // With 8 and 5 values the ranks add up to 91. Before takes 68 of them, leaving After 23, and
    // 23 - 5 * 6 / 2 gives a U of 8.
    QTest::newRow("unpaired columns") << 1 << 0 << 1 << "Wilcoxon-Mann-Whitney Rank Sum Test"
                                      << QStringList{"Sum of Group 1 ranks\t68", "Group2 U\t8", "normal approximation"};
    // Here group 1 names the label column and group 2 the value column, and the groups are titled
    // by the labels found. Group a holds ranks 1, 2 and 3, so its U is 6 - 3 * 4 / 2 = 0.
    QTest::newRow("unpaired by labels") << 1 << 2 << 3 << "Wilcoxon-Mann-Whitney Rank Sum Test"
                                        << QStringList{"Group 1:  a", "Group 2:  b", "Group1 U\t0"};
}

void TestWilcoxon::testKinds()
{
    QFETCH(int, kind);
    QFETCH(int, group1);
    QFETCH(int, group2);
    QFETCH(QString, title);
    QFETCH(QStringList, lines);
    // Taken before the dialog exists, so the comparison at the end covers opening, calculating and
    // copying: none of them may alter the sheet.
    const QStringList before = sheet->snapshot();
    Wilcoxon dialog(sheet->get(), settings, nullptr);
    QRadioButton *button = kindButton(dialog, kind);
    button->click();
    QVERIFY(button->isChecked());
    // The dialog is never shown here, so isVisible() would be false for every child. isHidden()
    // tells whether the widget itself was hidden.
    QCOMPARE(dialog.form().TestValueEdit->isHidden(), kind != 3);
    QCOMPARE(dialog.form().G2Button->isHidden(), kind == 3);
    QCOMPARE(int(dialog.form().SGButton->isChecked()) + int(dialog.form().PDButton->isChecked()) +
                 int(dialog.form().UPGButton->isChecked()),
             1);
    // Set for every kind, though only the single group test reads it in its expected lines; the
    // field is hidden for the others.
    dialog.form().TestValueEdit->setText("1");
    choose(dialog, group1);
    dialog.form().G1Button->click();
    if (group2 >= 0) {
        choose(dialog, group2);
        dialog.form().G2Button->click();
    }
    // Must exist before the click, since it collects the messages shown from then on. An empty
    // list is checked first, so that a failure names the message.
    Messages messages;
    dialog.form().CalculateButton->click();
    QCOMPARE(messages.texts, QStringList());
    QVERIFY(dialog.getResults().resultsValid);
    const QString shown = dialog.form().ResultsTextEdit->toPlainText();
    QVERIFY2(shown.startsWith(title), qPrintable(shown));
    // Two child frames: the group table and the table of results.
    QVERIFY(dialog.form().ResultsTextEdit->document()->rootFrame()->childFrames().size() == 2);
    dialog.copyToClipboard();
    for (const QString &line : lines)
        QVERIFY2(clipboard().contains(local(line)), qPrintable(line + " in " + clipboard()));
    QCOMPARE(sheet->snapshot(), before);
}

void TestWilcoxon::medianDifference_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("line");
    // R's ChickWeight, the 45 chicks weighed on days 21 and 20: 34 gained,
    // the median gain is 6, yet the day 21 median is 4 below the day 20 one
    // (the chicks that died before day 21 pull the medians apart).
    QTest::newRow("paired: median of the differences") << 0 << "Median Difference\t6";
    // The medians are 205 for day 21 and 209 for day 20, so their difference is -4 although most
    // chicks gained weight.
    QTest::newRow("rank sum: difference of the medians") << 1 << "Median Difference\t-4";
    // 205 - 200, the test value typed in by the test below.
    QTest::newRow("single group: median minus the test value") << 3 << "Median Difference\t5";
}

void TestWilcoxon::medianDifference()
{
    QFETCH(int, kind);
    QFETCH(QString, line);
    const QVector<double> day21{205, 124, 175, 205, 96,  266, 142, 157, 215, 117, 331, 167, 175, 74,  265,
                                251, 192, 233, 309, 202, 150, 256, 305, 147, 341, 373, 220, 178, 290, 272,
                                157, 321, 204, 281, 200, 196, 238, 205, 322, 237, 223, 264, 157, 305, 98};
    const QVector<double> day20{199, 120, 181, 195, 91,  259, 133, 144, 209, 115, 318, 164, 170, 76,  259,
                                236, 185, 212, 279, 198, 157, 235, 291, 156, 327, 361, 225, 169, 280, 250,
                                160, 295, 199, 269, 199, 197, 231, 210, 303, 233, 220, 264, 160, 288, 100};
    Sheet chicks(2, 50);
    chicks.numbers(0, day21, MP::DoubleType, "Day 21");
    chicks.numbers(1, day20, MP::DoubleType, "Day 20");
    Wilcoxon dialog(chicks.get(), settings, nullptr);
    kindButton(dialog, kind)->click();
    dialog.form().TestValueEdit->setText("200");
    choose(dialog, 0);
    dialog.form().G1Button->click();
    if (kind != 3) {
        choose(dialog, 1);
        dialog.form().G2Button->click();
    }
    Messages messages;
    dialog.form().CalculateButton->click();
    QCOMPARE(messages.texts, QStringList());
    QVERIFY(dialog.getResults().resultsValid);
    dialog.copyToClipboard();
    // The line end is part of the search, so an expected 5 does not match a longer number such as
    // 5.5.
    QVERIFY2(clipboard().contains(local(line + "\n")), qPrintable(clipboard()));
}

void TestWilcoxon::probabilityText_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<QString>("text");
    QTest::newRow("below 1e-4") << 0.00005 << "< .0001";
    QTest::newRow("zero") << 0.0 << "< .0001";
    // The limit itself is still printed as a number; only values strictly below it get the "<"
    // form.
    QTest::newRow("at 1e-4") << 0.0001 << "0.0001";
    QTest::newRow("plain") << 0.25 << "0.25";
}

void TestWilcoxon::probabilityText()
{
    QFETCH(double, p);
    QFETCH(QString, text);
    QCOMPARE(Wilcoxon::probValueToText(p, 6, 1e-4), text);
}

void TestWilcoxon::clipboardText()
{
    Wilcoxon dialog(sheet->get(), settings, nullptr);
    // A known text makes it visible if copying without results were to clear or replace the
    // clipboard.
    QGuiApplication::clipboard()->setText("before");
    dialog.copyToClipboard(); // nothing computed: nothing copied
    QCOMPARE(clipboard(), QString("before"));
    doubleClick(dialog, 0);
    doubleClick(dialog, 1);
    dialog.form().CalculateButton->click();
    dialog.form().CopyToClipButton->click();
    QCOMPARE(clipboard(), local(PairedText));
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    // The extra format marks the text as a table; its content is a single space, and the text
    // itself travels as plain text.
    QCOMPARE(mime->data("marigoldPlot/text-table"), QByteArray(" "));
    // Without the group table.
    dialog.form().ShowGroupCheck->click();
    QVERIFY(!dialog.getResults().showGroupInfo);
    // No new calculation in between: the check box takes effect on the text built from the results
    // already held.
    dialog.form().CopyToClipButton->click();
    QString withoutTable = PairedText;
    // Removes the table together with the blank lines after it. The blank line before it stays and
    // separates the heading from the results.
    withoutTable.remove("\tBefore\tAfter\nCount\t5\t5\nMedian\t1.68\t0.878\n\n\n");
    QCOMPARE(clipboard(), local(withoutTable));
}

void TestWilcoxon::groupTableInDisplay()
{
    for (bool on : {true, false}) {
        // Set before the dialog is built, as the check box takes its state from the settings on
        // opening.
        settings.showGroupStatistics = on;
        Wilcoxon dialog(sheet->get(), settings, nullptr);
        doubleClick(dialog, 0);
        doubleClick(dialog, 1);
        dialog.doCalculate();
        QTextDocument *document = dialog.form().ResultsTextEdit->document();
        QVector<QTextTable *> tables;
        for (QTextFrame *frame : document->rootFrame()->childFrames())
            if (auto *table = qobject_cast<QTextTable *>(frame))
                tables << table;
        QCOMPARE(tables.size(), on ? 2 : 1);
        // The group table, if present, comes first, so the results are the last table in both
        // cases.
        QTextTable *results = tables.last();
        QCOMPARE(results->rows(), 5);
        QCOMPARE(results->columns(), 2);
        // Rows count from 0: median difference, the two rank sums, then the P value in row 3 and
        // its method in row 4.
        QCOMPARE(results->cellAt(3, 1).firstCursorPosition().block().text(), QString("0.125"));
        if (on) {
            QCOMPARE(tables.first()->rows(), 3);
            // Row 1 holds the counts below the header, and column 2 belongs to After, which has 5
            // values.
            QCOMPARE(tables.first()->cellAt(1, 2).firstCursorPosition().block().text(), QString("5"));
        }
        QVERIFY(dialog.form().ResultsTextEdit->toPlainText().contains("Median Difference"));
    }
}

void TestWilcoxon::discardedLineOnlyWhenNotZero()
{
    Wilcoxon dialog(sheet->get(), settings, nullptr);
    doubleClick(dialog, 0);
    doubleClick(dialog, 1);
    dialog.doCalculate();
    QVERIFY(dialog.resultsText().contains("Discarded points:  3\n"));
    // Label and value columns of equal length discard nothing.
    dialog.form().UPGButton->click();
    // Both groups are already assigned, so the alternation starts over: labels go to group 1 and
    // values to group 2.
    doubleClick(dialog, 2);
    doubleClick(dialog, 3);
    dialog.doCalculate();
    QVERIFY(dialog.getResults().resultsValid);
    QCOMPARE(dialog.getResults().discardedPoints, 0);
    QVERIFY(!dialog.resultsText().contains("Discarded"));
}

void TestWilcoxon::incompleteChoicesDoNothing()
{
    Wilcoxon dialog(sheet->get(), settings, nullptr);
    doubleClick(dialog, 0);
    dialog.doCalculate(); // paired with one group
    QVERIFY(dialog.form().ResultsTextEdit->toPlainText().isEmpty());
    // The second double click fills group 2, so both groups now name column 0. The pair is
    // complete but still not calculated.
    doubleClick(dialog, 0); // the same column twice
    dialog.doCalculate();
    QVERIFY(dialog.form().ResultsTextEdit->toPlainText().isEmpty());
    QVERIFY(!dialog.getResults().resultsValid);
    // A failing test shows its message and leaves the display empty.
    dialog.form().SGButton->click();
    // The label column holds text, which a single group test cannot use. In this kind the double
    // click goes to group 1, whatever was assigned before.
    doubleClick(dialog, 2);
    Messages messages;
    dialog.doCalculate();
    QCOMPARE(messages.only(), 35);
    QVERIFY(dialog.form().ResultsTextEdit->toPlainText().isEmpty());
}

void TestWilcoxon::textTestValueIsRefused()
{
    Wilcoxon dialog(sheet->get(), settings, nullptr);
    dialog.form().SGButton->click();
    doubleClick(dialog, 0);
    dialog.form().TestValueEdit->setText("abc");
    dialog.doCalculate();
    QVERIFY(!dialog.getResults().resultsValid);
    QVERIFY(dialog.form().ResultsTextEdit->toPlainText().isEmpty());
    // An empty field counts as 0 and calculates, unlike text that is no number.
    dialog.form().TestValueEdit->setText("");
    dialog.doCalculate();
    QVERIFY(dialog.getResults().resultsValid);
    QCOMPARE(dialog.getResults().testValue, 0.0);
}

void TestWilcoxon::printsOntoPdf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("results.pdf");
    int asked = 0;
    // Called in place of the print dialog. It directs the printer to a file and returns true to go
    // on with printing; the counter shows whether printing got that far.
    Wilcoxon::setPrintDialogHook([&](QPrinter &printer) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    Wilcoxon dialog(sheet->get(), settings, nullptr);
    dialog.printResults(); // nothing computed: a beep, no dialog
    QCOMPARE(asked, 0);
    doubleClick(dialog, 0);
    doubleClick(dialog, 1);
    dialog.doCalculate();
    dialog.form().PrintResultsButton->click();
    QCOMPARE(asked, 1);
    QVERIFY(QFileInfo(path).size() > 0);
    QProcess text;
    text.start("pdftotext", {path, "-"});
    // The content is checked only where pdftotext can be run. If it is absent or fails, the size
    // of the file remains the only check.
    if (text.waitForFinished(20000) && text.exitCode() == 0) {
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains("Wilcoxon Rank Sign Test for paired data"), qPrintable(printed));
        QVERIFY(printed.contains("Sum of positive ranks"));
    }
}

void TestWilcoxon::okStoresTheSettings()
{
    {
        Wilcoxon dialog(sheet->get(), settings, nullptr);
        dialog.form().SGButton->click();
        dialog.form().TestValueEdit->setText("4.75");
        dialog.form().ShowGroupCheck->click();
        dialog.form().OKButton->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(settings.testType, 3);
    QCOMPARE(settings.testValue, 4.75);
    QVERIFY(!settings.showGroupStatistics);
    // The t-test options are left alone.
    QVERIFY(settings.fTest && settings.correlationTest);
}

void TestWilcoxon::dataMenuOpensTheDialog()
{
    QString title;
    DataDialogRunner::setHook([&](QDialog &dialog) {
        title = dialog.windowTitle();
        auto *wilcoxon = qobject_cast<Wilcoxon *>(&dialog);
        // A failing check returns from the lambda only, not from the test function.
        QVERIFY(wilcoxon);
        QCOMPARE(wilcoxon->form().VarGroupList->count(), 4);
        dialog.reject();
    });
    doWilcoxon(sheet->get());
    // The title stays empty if the hook never runs, so this also proves that the menu command
    // opened a dialog.
    QCOMPARE(title, QString("Wilcoxon Test"));
}

void TestWilcoxon::picture()
{
    Wilcoxon dialog(sheet->get(), settings, nullptr);
    doubleClick(dialog, 0);
    doubleClick(dialog, 1);
    dialog.doCalculate();
    dialog.show();
    // The window must have been exposed before it is grabbed, so that the picture shows the laid
    // out dialog.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage image = dialog.grab().toImage();
    QVERIFY(!image.isNull());
    // The picture is saved only when this variable names a directory; otherwise the test just
    // checks that the dialog can be rendered.
    const QString out = qEnvironmentVariable("MP_PICTURE_DIR");
    if (!out.isEmpty())
        image.save(out + "/wilcoxon.png");
}

// The class with Q_OBJECT is defined in this source file, not in a header, so the generated moc
// code has to be included after it.
MP_TEST_MAIN(TestWilcoxon)
#include "tst_wilcoxon.moc"
