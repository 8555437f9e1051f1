/*
 * Drives a t-test dialog through its own widgets on a small data sheet and compares results text,
 * clipboard, printed file and view with known numbers. init rebuilds sheet and settings for each
 * run, and the helpers select a list row and press the assign buttons as a user would. The tests
 * then press Calculate and read the outcome from the dialog, the beep counter or the collected
 * messages. Later tests measure the layout of the results view and also run the Wilcoxon dialog,
 * which uses the same settings. Print and dialog hooks stand in for interactive windows, and
 * cleanup takes them out again.
 */
#include "shell/DataDialogRunner.h"
#include "shell/MiscSettings.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "statistics/DataWindowStatistics.h"
#include "statistics/TTestDialog.h"
#include "statistics/Wilcoxon.h"
#include "../StatsFixtures.h"
#include "DialogSight.h"
#include "support/MPTestMain.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

using namespace StatsFixtures;

// The t-test dialog on a real data window, offscreen.
class TestTTestDialog : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before and cleanup after every data row, not just once per test function,
    // so no row sees the settings or columns another one left.
    void init();
    void cleanup();
    void runs_data();
    void runs();
    void groupTableOnClipboard_data();
    void groupTableOnClipboard();
    void doubleClicksAlternate();
    void assignmentNeedsFreshSelection();
    void testTypeForm_data();
    void testTypeForm();
    void unequalVarianceDegreesAreWhole();
    void correlationWithoutSpread();
    void incompleteGroupsBeep_data();
    void incompleteGroupsBeep();
    void textTestValueBeeps();
    void engineMessageLeavesViewEmpty();
    void okStoresCancelKeeps();
    void dataMenuOpensTheDialog();
    void numbersStayOnOneLine_data();
    void numbersStayOnOneLine();
    void picture_data();
    void picture();

private:
    std::unique_ptr<Sheet> sheet;
    // Handed to each dialog, which writes its choices back here on OK; a test that wants a
    // different start changes it before constructing the dialog.
    TTestDialogSettings settings;
    // One directory serves all rows, so file names carry the test type to keep them apart.
    QTemporaryDir dir;
};

namespace {

// The ten values add up to 7.5, which gives the mean of 0.75 in the expected texts; Sleep2 adds up
// to 23.3, giving 2.33.
const QVector<double> Sleep1 = {0.7, -1.6, -0.2, -1.2, -0.1, 3.4, 3.7, 0.8, 0.0, 2.0};
const QVector<double> Sleep2 = {1.9, 0.8, 1.1, 0.1, -0.1, 4.4, 5.5, 1.6, 4.6, 3.4};

void choose(StudentT &dialog, int row)
{
    QListWidget *list = dialog.form().VarGroupList;
    list->setCurrentRow(row);
    // Selected explicitly because the assign buttons act on the selection, and an assignment
    // clears it.
    list->item(row)->setSelected(true);
}

// Rows in the list equal sheet columns here. A negative group2 leaves the second group unassigned,
// as the single-group test needs.
void assign(StudentT &dialog, int group1, int group2)
{
    choose(dialog, group1);
    dialog.form().G1Button->click();
    if (group2 >= 0) {
        choose(dialog, group2);
        dialog.form().G2Button->click();
    }
}

void doubleClick(StudentT &dialog, int row)
{
    choose(dialog, row);
    QListWidget *list = dialog.form().VarGroupList;
    // Emits the list's signal directly, so no mouse position or visible window is needed; choose
    // has already made the row current and selected, as a real double click would.
    emit list->itemDoubleClicked(list->item(row));
}

// Expected texts are written with plain '\n', while the clipboard carries the configured line end.
// The argument is taken by value, so the caller's string stays as it was.
QString local(QString text)
{
    return text.replace(QLatin1Char('\n'), GetConstNumberSettings().localLineEnd);
}

} // namespace

void TestTTestDialog::init()
{
    // Paired columns with three rows of sleep1 alone, a text grouping column
    // with its values, and sleep1 moved up by 0.5 for the single-group test.
    sheet.reset(new Sheet(6, 30));
    // Thirteen values against ten in sleep2: a paired test must drop the last three rows, an
    // unpaired one counts them.
    sheet->numbers(0, Sleep1 + QVector<double>{9, 9, 9}, MP::DoubleType, "sleep1");
    sheet->numbers(1, Sleep2, MP::DoubleType, "sleep2");
    QStringList labels;
    for (int i = 0; i < 20; ++i)
        labels << (i < 10 ? "drug a" : "drug b");
    // Row by row these labels split the "extra" column into Sleep1 and Sleep2, so grouping by text
    // must give the same statistics as two separate columns.
    sheet->texts(2, labels, "drug");
    sheet->numbers(3, Sleep1 + Sleep2, MP::DoubleType, "extra");
    QVector<double> shifted;
    for (double v : Sleep1)
        shifted << v + 0.5;
    sheet->numbers(4, shifted, MP::DoubleType, "shifted");
    // No spread at all, for the case where a correlation cannot be computed.
    sheet->numbers(5, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, MP::DoubleType, "flat");
    settings = TTestDialogSettings();
    QGuiApplication::clipboard()->clear();
}

// Both hooks are static and their lambdas capture locals of a test by reference. Removing them
// here, which happens after a failed test too, keeps a later test from calling into variables that
// are gone.
void TestTTestDialog::cleanup()
{
    StudentT::setPrintDialogHook(nullptr);
    DataDialogRunner::setHook(nullptr);
}

void TestTTestDialog::runs_data()
{
    // Types are 0 paired, 1 unpaired with equal variance, 2 unpaired with unequal variance and 3
    // single group; group numbers are sheet columns, with -1 for none.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("group1");
    QTest::addColumn<int>("group2");
    QTest::addColumn<QString>("testValue");
    QTest::addColumn<QString>("expected");
    // The reference t, P, r and F of the sleep data, to the digits shown.
    QTest::newRow("paired with correlation")
        << 0 << 0 << 1 << "0"
        << "Student t Test for paired data\nGroup 1:  sleep1\nGroup 2:  sleep2\nDiscarded points:  3\n\n"
           "\tsleep1\tsleep2\nCount\t10\t10\nMean\t0.75\t2.33\nVariance\t3.20056\t4.009\n"
           "Std. Dev.\t1.78901\t2.00225\nStd. Err\t0.565735\t0.633167\n\n\n"
           "Mean Difference\t-1.58\nDegrees of Freedom\t9\nt Value\t-4.06213\nt Probability\t0.00283289\n"
           "Correlation\t0.79517\nCorr. Probability\t0.005965";
    // Group 1 is the text column and group 2 the numbers, so the titles come from the labels. The
    // standard error is sqrt((3.20056 + 4.009) / 10) = 0.8491, hence t = -1.58 / 0.8491, about
    // -1.861, and F = 4.009 / 3.20056 = 1.2526.
    QTest::newRow("unpaired, text grouping column, F test")
        << 1 << 2 << 3 << "0"
        << "Student t Test for unpaired data with equal variance\nGroup 1:  drug a\nGroup 2:  drug b\n\n"
           "\tdrug a\tdrug b\nCount\t10\t10\nMean\t0.75\t2.33\nVariance\t3.20056\t4.009\n"
           "Std. Dev.\t1.78901\t2.00225\nStd. Err\t0.565735\t0.633167\n\n\n"
           "Mean Difference\t-1.58\nDegrees of Freedom\t18\nt Value\t-1.86081\nt Probability\t0.0791867\n"
           "F Value\t1.2526\nF Probability\t0.74272";
    // Shifting by 0.5 moves the mean to 1.25 and leaves the variance alone, so t = (1.25 - 0.5) /
    // 0.565735 = 1.32571.
    QTest::newRow("single group against 0.5")
        << 3 << 4 << -1 << "0.5"
        << "Student t Test for a single group\nGroup 1:  shifted\nTest Value:  0.5\n\n"
           "\tshifted\nCount\t10\nMean\t1.25\nVariance\t3.20056\nStd. Dev.\t1.78901\nStd. Err\t0.565735\n\n\n"
           "Mean Difference\t0.75\nDegrees of Freedom\t9\nt Value\t1.32571\nt Probability\t0.217598";
}

void TestTTestDialog::runs()
{
    QFETCH(int, type);
    QFETCH(int, group1);
    QFETCH(int, group2);
    QFETCH(QString, testValue);
    QFETCH(QString, expected);
    // Taken before the dialog exists and compared at the end, to show that a complete run, with
    // copying and printing, leaves the sheet unchanged.
    const QStringList before = sheet->snapshot();
    Messages messages;
    StudentT dialog(sheet->get(), settings, nullptr);
    dialog.testTypeChanged(type);
    dialog.form().TestValueEdit->setText(testValue);
    assign(dialog, group1, group2);
    dialog.form().CalculateButton->click();
    // An empty list means the calculation raised no message; checked first, since a message would
    // explain a wrong text.
    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(dialog.resultsText(), expected);
    // A known text is put there first, so a click that copies nothing cannot pass on what the
    // clipboard held before.
    QGuiApplication::clipboard()->setText("before");
    dialog.form().CopyToClipButton->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), local(expected));
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->data("marigoldPlot/text-table"), QByteArray(" "));
    // Only the first line, the name of the test, is compared with the view here.
    QVERIFY(dialog.form().ResultsTextEdit->toPlainText().startsWith(expected.section('\n', 0, 0)));
    const QString file = dir.filePath(QString("t%1.pdf").arg(type));
    // Takes the place of the print dialog: it sends the output to a PDF file, and returning true
    // lets the printing go ahead.
    StudentT::setPrintDialogHook([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    });
    dialog.form().PrintResultsButton->click();
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // Every PDF file begins with these five bytes, so this shows that a document was really
    // written, not just an empty file.
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
    QCOMPARE(sheet->snapshot(), before);
}

void TestTTestDialog::groupTableOnClipboard_data()
{
    QTest::addColumn<bool>("groups");
    QTest::addColumn<QString>("afterTitles");
    QTest::newRow("on: two empty lines before the results") << true << "\n\tsleep1\tsleep2\n";
    QTest::newRow("off: one empty line") << false << "\nMean Difference\t-1.58\n";
}

void TestTTestDialog::groupTableOnClipboard()
{
    QFETCH(bool, groups);
    QFETCH(QString, afterTitles);
    // Must be set before the dialog is built, which reads its check box state from the settings.
    settings.showGroupStatistics = groups;
    StudentT dialog(sheet->get(), settings, nullptr);
    QCOMPARE(dialog.form().ShowGroupCheck->isChecked(), groups);
    assign(dialog, 0, 1);
    dialog.form().CalculateButton->click();
    const QString text = dialog.resultsText();
    QVERIFY2(text.contains("Discarded points:  3\n" + afterTitles), qPrintable(text));
    // One comparison serves both rows: the group table with its two empty lines must be there when
    // the switch is on and missing when it is off.
    QCOMPARE(text.contains("Std. Err\t0.565735\t0.633167\n\n\nMean Difference"), groups);
    // The view follows the same switch: one table or two.
    const QString view = dialog.form().ResultsTextEdit->toPlainText();
    QCOMPARE(view.contains("Std. Dev."), groups);
    QVERIFY(view.contains("Mean Difference"));
}

void TestTTestDialog::doubleClicksAlternate()
{
    // Double clicks fill group 1, then group 2, then group 1 again: column 1 goes to group 1, 0 to
    // group 2, and 3 replaces the 1.
    StudentT dialog(sheet->get(), settings, nullptr);
    doubleClick(dialog, 1);
    doubleClick(dialog, 0);
    doubleClick(dialog, 3);
    QCOMPARE(dialog.getResults().group1Column, 3);
    QCOMPARE(dialog.getResults().group2Column, 0);
    QCOMPARE(dialog.form().G1Label->text(), QString("extra"));
    QCOMPARE(dialog.form().G2Label->text(), QString("sleep1"));
    // With a single group there is nothing to alternate with, so both double clicks go to group 1.
    // Group 2 keeps column 0; had the turns gone on, it would now hold 4.
    dialog.form().SGButton->click();
    doubleClick(dialog, 4);
    doubleClick(dialog, 5);
    QCOMPARE(dialog.getResults().group1Column, 5);
    QCOMPARE(dialog.getResults().group2Column, 0);
}

void TestTTestDialog::assignmentNeedsFreshSelection()
{
    StudentT dialog(sheet->get(), settings, nullptr);
    // The first column is preselected; assigning it clears the selection.
    QCOMPARE(dialog.form().VarGroupList->currentRow(), 0);
    dialog.form().G1Button->click();
    QCOMPARE(dialog.getResults().group1Column, 0);
    // Nothing is selected any more, so this click must change nothing and group 2 stays at -1, the
    // value for no column.
    dialog.form().G2Button->click();
    QCOMPARE(dialog.getResults().group2Column, -1);
    QVERIFY(dialog.form().G2Label->text().isEmpty());
    choose(dialog, 1);
    dialog.form().G2Button->click();
    QCOMPARE(dialog.getResults().group2Column, 1);
}

void TestTTestDialog::testTypeForm_data()
{
    QTest::addColumn<int>("type");
    // Holds the object name of the one radio button that should be checked; the test compares it
    // with the names of all radio buttons in the dialog.
    QTest::addColumn<QString>("radio");
    QTest::addColumn<bool>("group2");
    QTest::addColumn<bool>("correlation");
    QTest::addColumn<bool>("fTest");
    QTest::newRow("paired") << 0 << "PDButton" << true << true << false;
    QTest::newRow("equal variance") << 1 << "UPDEVButton" << true << false << true;
    QTest::newRow("unequal variance") << 2 << "UPDUVButton" << true << false << true;
    QTest::newRow("single group") << 3 << "SGButton" << false << false << false;
}

void TestTTestDialog::testTypeForm()
{
    QFETCH(int, type);
    QFETCH(QString, radio);
    QFETCH(bool, group2);
    QFETCH(bool, correlation);
    QFETCH(bool, fTest);
    settings.testType = type;
    StudentT dialog(sheet->get(), settings, nullptr);
    // isVisible is true only when the parents are visible too, so the dialog has to be shown
    // before the checks below mean anything.
    dialog.show();
    for (QRadioButton *button : dialog.findChildren<QRadioButton *>())
        QCOMPARE(button->isChecked(), button->objectName() == radio);
    QCOMPARE(dialog.form().G2Button->isVisible(), group2);
    QCOMPARE(dialog.form().G2Label->isVisible(), group2);
    // The test value and the second group exclude each other: the first is shown for a single
    // group only, the second for the other three types.
    QCOMPARE(dialog.form().TestValueEdit->isVisible(), !group2);
    QCOMPARE(dialog.form().TestValueLabel->isVisible(), !group2);
    QCOMPARE(dialog.form().CorrCheck->isEnabled(), correlation);
    QCOMPARE(dialog.form().FTestCheck->isEnabled(), fTest);
    // Disabled boxes keep their checks and the stored options.
    QVERIFY(dialog.form().CorrCheck->isChecked() && dialog.form().FTestCheck->isChecked());
    // Being disabled only greys a box out. Its option stays on, so it is in force again when the
    // user returns to a type that uses it.
    QVERIFY(dialog.getResults().doCorrelation && dialog.getResults().doFTest);
    QCOMPARE(dialog.getResults().testType, type);
    QCOMPARE(dialog.form().TestValueEdit->text(), QString("0"));
    QVERIFY(dialog.form().G1Label->text().isEmpty() && dialog.form().G2Label->text().isEmpty());
    dialog.reject();
}

// With ten points in each group the pooled and the separate standard errors are equal, so t is the
// same -1.86081 as with equal variance; what differs is the degrees of freedom, 17 instead of 18.
void TestTTestDialog::unequalVarianceDegreesAreWhole()
{
    StudentT dialog(sheet->get(), settings, nullptr);
    dialog.form().UPDUVButton->click();
    assign(dialog, 2, 3);
    dialog.form().CalculateButton->click();
    const QString text = dialog.resultsText();
    // 17.78 degrees of freedom are shown as the integer part.
    QVERIFY2(text.contains("\nDegrees of Freedom\t17\nt Value\t-1.86081\nt Probability\t0.079"), qPrintable(text));
    QVERIFY(text.startsWith("Student t Test for unpaired data with unequal variance\n"));
    QVERIFY(text.contains("\nF Value\t1.2526\n"));
}

void TestTTestDialog::correlationWithoutSpread()
{
    StudentT dialog(sheet->get(), settings, nullptr);
    // Correlation divides by the spread of both columns, and that of "flat" is zero, so r and its
    // probability must read NA while the rest of the results is still produced.
    assign(dialog, 1, 5);
    dialog.form().CalculateButton->click();
    // The t test stands; r is not defined for a constant column.
    QVERIFY2(dialog.resultsText().endsWith("Correlation\tNA\nCorr. Probability\tNA"), qPrintable(dialog.resultsText()));
}

void TestTTestDialog::incompleteGroupsBeep_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("group1");
    QTest::addColumn<int>("group2");
    QTest::newRow("no group") << 0 << -1 << -1;
    QTest::newRow("paired, group 1 only") << 0 << 1 << -1;
    QTest::newRow("unpaired, group 1 only") << 1 << 1 << -1;
    // Both groups are assigned here, yet comparing a column with itself counts as incomplete.
    QTest::newRow("the same column twice") << 2 << 1 << 1;
    QTest::newRow("single group without a group") << 3 << -1 << -1;
}

void TestTTestDialog::incompleteGroupsBeep()
{
    QFETCH(int, type);
    QFETCH(int, group1);
    QFETCH(int, group2);
    Messages messages;
    StudentT dialog(sheet->get(), settings, nullptr);
    dialog.testTypeChanged(type);
    // The dialog starts with its first column selected; clearing that gives the rows without a
    // group neither an assignment nor a selection.
    dialog.form().VarGroupList->clearSelection();
    if (group1 >= 0)
        assign(dialog, group1, group2);
    // The counter keeps running across tests, so only the difference over one click can be
    // checked.
    const int beeps = GetBeepCount();
    dialog.form().CalculateButton->click();
    QCOMPARE(GetBeepCount(), beeps + 1);
    QVERIFY(dialog.form().ResultsTextEdit->document()->isEmpty());
    // Input that is refused must neither fill the view nor mark results as valid, and it is
    // answered by a beep alone, without a message.
    QVERIFY(!dialog.getResults().resultsValid);
    QCOMPARE(messages.texts, QStringList());
}

void TestTTestDialog::textTestValueBeeps()
{
    Messages messages;
    StudentT dialog(sheet->get(), settings, nullptr);
    dialog.form().SGButton->click();
    assign(dialog, 4, -1);
    dialog.form().TestValueEdit->setText("abc");
    const int beeps = GetBeepCount();
    dialog.form().CalculateButton->click();
    QCOMPARE(GetBeepCount(), beeps + 1);
    QVERIFY(dialog.form().ResultsTextEdit->document()->isEmpty());
    // A number runs; an empty field is 0.
    dialog.form().TestValueEdit->setText("");
    // The same dialog goes on after the refused "abc", which shows that a bad entry does not block
    // the next calculation.
    dialog.form().CalculateButton->click();
    QVERIFY(dialog.resultsText().contains("Test Value:  0\n"));
    QCOMPARE(messages.texts, QStringList());
}

void TestTTestDialog::engineMessageLeavesViewEmpty()
{
    Messages messages;
    StudentT dialog(sheet->get(), settings, nullptr);
    assign(dialog, 0, 1);
    dialog.form().CalculateButton->click();
    // Makes sure there are results to lose; otherwise the empty view after the failed run would
    // prove nothing.
    QVERIFY(!dialog.form().ResultsTextEdit->document()->isEmpty());
    // Paired data cannot be text.
    assign(dialog, 2, 1);
    dialog.form().CalculateButton->click();
    // Unlike an incomplete choice of groups, which only beeps, this failure comes as a numbered
    // message.
    QCOMPARE(messages.only(), 35);
    QVERIFY(dialog.form().ResultsTextEdit->document()->isEmpty());
    QGuiApplication::clipboard()->setText("kept");
    dialog.form().CopyToClipButton->click();
    // Without results the copy button leaves the clipboard alone instead of emptying it.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("kept"));
    // Counted after the copy click, so the one beep expected here belongs to the print button.
    const int beeps = GetBeepCount();
    dialog.form().PrintResultsButton->click();
    QCOMPARE(GetBeepCount(), beeps + 1);
}

void TestTTestDialog::okStoresCancelKeeps()
{
    settings.testType = 0;
    {
        StudentT dialog(sheet->get(), settings, nullptr);
        dialog.form().UPDUVButton->click();
        dialog.form().CorrCheck->click();
        dialog.form().ShowGroupCheck->click();
        dialog.form().TestValueEdit->setText("2.5");
        dialog.reject();
    }
    // Four changes were made in the dialog and then cancelled, so each setting must still have the
    // value it started with.
    QCOMPARE(settings.testType, 0);
    QVERIFY(settings.correlationTest && settings.showGroupStatistics);
    QCOMPARE(settings.testValue, 0.0);
    {
        StudentT dialog(sheet->get(), settings, nullptr);
        // A disabled box cannot be clicked; its check is kept all the same.
        dialog.form().FTestCheck->click();
        QVERIFY(dialog.form().FTestCheck->isChecked());
        // Equal variance enables the F test box, so this time the click clears it. The switch to a
        // single group then disables the box again, and OK must store the cleared state even so.
        dialog.form().UPDEVButton->click();
        dialog.form().FTestCheck->click();
        dialog.form().SGButton->click();
        dialog.form().ShowGroupCheck->click();
        dialog.form().TestValueEdit->setText("2.5");
        dialog.form().OKButton->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(settings.testType, 3);
    QVERIFY(!settings.fTest);
    QVERIFY(!settings.showGroupStatistics);
    // The correlation box was not touched in the accepted dialog, and a single group disables it,
    // but its check is stored as it was.
    QVERIFY(settings.correlationTest);
    QCOMPARE(settings.testValue, 2.5);
    StudentT again(sheet->get(), settings, nullptr);
    QVERIFY(again.form().SGButton->isChecked());
    QCOMPARE(again.form().TestValueEdit->text(), QString("2.5"));
    QVERIFY(!again.form().FTestCheck->isChecked());
    // The Wilcoxon dialog reads the same record.
    Wilcoxon wilcoxon(sheet->get(), settings, nullptr);
    QVERIFY(wilcoxon.form().SGButton->isChecked());
    QCOMPARE(wilcoxon.form().TestValueEdit->text(), QString("2.5"));
    QVERIFY(!wilcoxon.form().ShowGroupCheck->isChecked());
}

void TestTTestDialog::dataMenuOpensTheDialog()
{
    // A reference to the application's own record, not the test's settings member, as the menu
    // function is given only the sheet.
    TTestDialogSettings &shared = MPApplication::instance()->miscSettings().tTest;
    const int type = shared.testType;
    QString seen;
    DataDialogRunner::setHook([&](QDialog &dialog) {
        seen = dialog.windowTitle();
        auto *t = qobject_cast<StudentT *>(&dialog);
        // QVERIFY returns from the lambda only, so the test function itself goes on to the
        // comparisons below.
        QVERIFY(t);
        t->form().UPDEVButton->click();
        dialog.reject();
    });
    doStudentT(sheet->get());
    // The string stays empty if the hook never runs, so this also proves that the dialog was
    // opened.
    QCOMPARE(seen, QString("Student t Test"));
    // The hook chose another type and then cancelled, so the shared record must be unchanged.
    QCOMPARE(shared.testType, type);
}

namespace {
// The text of every block of the view that its layout breaks over lines.
QStringList brokenBlocks(QTextEdit *view)
{
    QStringList broken;
    QTextDocument *document = view->document();
    // Line counts exist only once the layout has been done; read any earlier they could miss a
    // broken line.
    document->idealWidth(); // lays the document out
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.layout() && block.layout()->lineCount() > 1)
            broken << block.text();
    }
    return broken;
}

// A template because the two dialogs are separate types whose forms use the same member names. The
// local choose hides the helper above, which accepts a StudentT only.
template <class Dialog> void pressCalculate(Dialog &dialog, int group1, int group2)
{
    const auto choose = [&dialog](int row) {
        QListWidget *list = dialog.form().VarGroupList;
        list->setCurrentRow(row);
        list->item(row)->setSelected(true);
    };
    choose(group1);
    dialog.form().G1Button->click();
    if (group2 >= 0) {
        choose(group2);
        dialog.form().G2Button->click();
    }
    dialog.form().CalculateButton->click();
}
} // namespace

void TestTTestDialog::numbersStayOnOneLine_data()
{
    QTest::addColumn<bool>("wilcoxon");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("group2");
    QTest::newRow("t test, paired") << false << int(TTestResults::Paired) << 1;
    QTest::newRow("t test, unequal variance") << false << int(TTestResults::UnpairedUnequal) << 1;
    QTest::newRow("t test, single group") << false << int(TTestResults::SingleGroup) << -1;
    QTest::newRow("rank test, paired") << true << int(TTestResults::Paired) << 1;
    QTest::newRow("rank test, unpaired") << true << int(TTestResults::Unpaired) << 1;
}

// Six-digit results in a view as narrow as the form makes it: each number,
// title and label keeps to one line, the view grown to hold them.
void TestTTestDialog::numbersStayOnOneLine()
{
    QFETCH(bool, wilcoxon);
    QFETCH(int, type);
    QFETCH(int, group2);
    settings.testType = type;
    settings.showGroupStatistics = true;
    // Owns whichever dialog is built, so a failed check further down still deletes it. The typed
    // pointers serve only to reach the form, which QDialog does not have.
    std::unique_ptr<QDialog> dialog;
    QTextEdit *view = nullptr;
    if (wilcoxon) {
        auto *rank = new Wilcoxon(sheet->get(), settings, nullptr);
        dialog.reset(rank);
        // Shown before calculating, so the results arrive in a view that already has a real width
        // and has to grow for them.
        rank->show();
        pressCalculate(*rank, 0, group2);
        view = rank->form().ResultsTextEdit;
    } else {
        auto *t = new StudentT(sheet->get(), settings, nullptr);
        dialog.reset(t);
        t->show();
        pressCalculate(*t, 0, group2);
        view = t->form().ResultsTextEdit;
    }
    // An empty view has no broken lines either, so without this check the test could pass with no
    // results at all.
    QVERIFY(!view->toPlainText().trimmed().isEmpty());
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QStringList broken = brokenBlocks(view);
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1String(" | "))));
    // The whole text fits the view's width, with no sideways scrolling,
    // unless the dialog has grown as wide as the screen lets it.
    const int screenWidth = dialog->screen()->availableGeometry().width();
    // The dialog may stop growing within 40 pixels of the available screen width; only then may
    // the text be wider than the view.
    QVERIFY2(view->document()->idealWidth() <= view->viewport()->width() || dialog->width() >= screenWidth - 40,
             qPrintable(QString("%1 > %2 in a dialog %3 wide")
                            .arg(view->document()->idealWidth())
                            .arg(view->viewport()->width())
                            .arg(dialog->width())));
}

void TestTTestDialog::picture_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("group2");
    QTest::addColumn<QString>("value");
    QTest::newRow("paired, with the group table") << int(TTestResults::Paired) << 1 << "-4.06213";
    // Unpaired, all thirteen values of sleep1 count, the three nines included: the mean is 34.5 /
    // 13 = 2.65385, the difference to 2.33 is 0.32385, and dividing by the standard error of
    // 1.2619 gives 0.256634.
    QTest::newRow("unequal variance") << int(TTestResults::UnpairedUnequal) << 1 << "0.256634";
    // Again with thirteen values, and against the default test value 0: 2.65385 / 1.09155 is about
    // 2.4313.
    QTest::newRow("single group") << int(TTestResults::SingleGroup) << -1 << "2.43126";
}

// The dialog after Calculate as a user sees it: the results view shows the
// computed results word for word, and the dialog, its buttons and labels
// are whole on the screen and on the grabbed picture.
void TestTTestDialog::picture()
{
    QFETCH(int, type);
    QFETCH(int, group2);
    QFETCH(QString, value);
    settings.testType = type;
    settings.showGroupStatistics = true;
    StudentT dialog(sheet->get(), settings, nullptr);
    // At the screen's left edge the grown dialog has the room it needs; the
    // desktop tests move one that grows at the right edge.
    dialog.move(dialog.screen()->availableGeometry().topLeft());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    pressCalculate(dialog, 0, group2);
    // Lets pending layout and resize events take effect, so the checks and the picture see the
    // dialog at its final size.
    QCoreApplication::processEvents();
    // An empty answer means no difference; otherwise it holds the text that QVERIFY2 prints.
    const QString shown = DialogSight::shownDiffers(dialog.form().ResultsTextEdit, dialog.resultsText());
    QVERIFY2(shown.isEmpty(), qPrintable(shown));
    // The check above compares the dialog with its own results, so a wrong calculation would pass
    // it; this one holds the view to a number known beforehand.
    QVERIFY2(DialogSight::words(dialog.form().ResultsTextEdit->toPlainText()).contains(value),
             qPrintable(dialog.form().ResultsTextEdit->toPlainText()));
    const QImage picture = dialog.grab().toImage();
    // Gets the live dialog as well as its picture, so what the widgets report can be held against
    // what was drawn.
    const QStringList faults = DialogSight::faults(dialog, picture);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // The picture is kept beside the test's other files for a look.
    QVERIFY(picture.save(dir.filePath(QString("ttest%1.png").arg(type))));
}

MP_TEST_MAIN(TestTTestDialog)
#include "tst_ttestdialog.moc"
