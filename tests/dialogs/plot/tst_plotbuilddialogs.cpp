// The duplicate-category question, the function-plot dialog and the runner
// that plot building asks them through.

#include "shell/DataDialogRunner.h"
#include "shell/MessageCatcher.h"
#include "dialogs/plot/PlotBuildDialogs.h"
#include "plot/build/PlotOptionDialogs.h"
#include "data/window/DataWindow.h"
#include "formula/Calculator.h"
#include "plot/windows/GalleryPlot.h"
#include "plot/windows/PlotWindow.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/NoteFiles.h"
#include "shell/editor_area.h"
#include "shell/simple_editor.h"
#include "support/FaultCatcher.h"
#include "support/MPTestMain.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace
{
// Set MP_KEEP_DIALOG_PICTURES to a folder to look at the dialogs.
void keepPicture(QWidget &dialog, const QString &name)
{
    // An unset variable reads as an empty string, so a run without it grabs and writes nothing.
    const QString folder = qEnvironmentVariable("MP_KEEP_DIALOG_PICTURES");
    // The folder must exist already, as saving a pixmap creates no directories. A failed save
    // marks the test as failed but returns from this helper alone, so the caller runs on. The name
    // is the whole file name: a data-driven test that passes the same one for each row keeps the
    // picture of its last row.
    if (!folder.isEmpty())
        QVERIFY(dialog.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}
} // namespace

// The slots run in the order they are declared, and the first one depends on that. The runner, the
// dialog hook, the calculator and what the function dialog remembers between openings live outside
// this object, so a test that swaps the runner or a hook puts it back before it ends.
class tst_PlotBuildDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: no function dialog has been accepted yet.
    void functionPlotFirstOpensLowAndCancelKeepsNoGeometry()
    {
        // The dialog works on the caller's two variables: the options it fills on acceptance and
        // the mode, which the tests start at -1 so that an untouched value can be told from 0
        // (replot) and 1 (new plot).
        FunctionPlotOptions options;
        int mode = -1;
        {
            // The inner scope destroys the first dialog before the second is built, so a height
            // kept by its closing or its destruction would show in the second.
            FunctionPlotDialog dialog(options, mode, false, nullptr);
            QCOMPARE(dialog.height(), 200);
            dialog.show();
            keepPicture(dialog, QStringLiteral("function-plot-first"));
            // The expression shows a whole line.
            const QFontMetrics metrics(dialog.functionEdit->font());
            // The viewport is measured, not the edit itself, because the frame around it takes
            // part of the widget's height and a line could be cut off inside a tall enough widget.
            QVERIFY(dialog.functionEdit->viewport()->height() >= metrics.height());
            // 400 differs from the opening height of 200, so a Cancel that stored the geometry
            // would make the second dialog open at 400 and fail the last check.
            dialog.resize(dialog.width(), 400);
            dialog.reject();
        }
        FunctionPlotDialog dialog(options, mode, false, nullptr);
        QCOMPARE(dialog.height(), 200);
    }

    void duplicateCategoriesCancelThroughTheRunner()
    {
        // Setting an empty runner hands back the one in place, so this one call both clears it and
        // saves it for the end of the test.
        const PlotOptionDialogs::Runner saved = PlotOptionDialogs::setRunner({});
        installPlotBuildDialogs();
        int shown = 0;
        // The hook acts in the user's place on the dialog the runner opens. The comparison adds 1
        // when the dialog is a CatOptionsDialog and 0 otherwise, so the count also proves which
        // dialog came up.
        DataDialogRunner::setHook([&shown](QDialog &d) {
            shown += qobject_cast<CatOptionsDialog *>(&d) != nullptr;
            d.reject();
        });
        PlotOptionDialogs::Request ask;
        ask.kind = PlotOptionDialogs::Kind::DuplicateCategories;
        ask.code = 3;
        const bool answered = PlotOptionDialogs::run(ask);
        // Hook and runner go back before the checks, since a failing QVERIFY or QCOMPARE returns
        // at once and would skip them. The hook also refers to the local counter, which is gone
        // after this test.
        DataDialogRunner::setHook(nullptr);
        PlotOptionDialogs::setRunner(saved);
        QVERIFY(!answered);
        QCOMPARE(shown, 1);
        QCOMPARE(ask.code, 3);
    }

    // In checkedAtStart, -1 is what QButtonGroup::checkedId gives when no button is checked; in
    // clicked, -1 means that no button is pressed before OK.
    void duplicateCategories_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("checkedAtStart");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<int>("answer");
        QTest::newRow("never chosen becomes 0") << -1 << 0 << -1 << 0;
        QTest::newRow("the last choice is checked") << 4 << 4 << -1 << 4;
        QTest::newRow("a new choice") << 2 << 2 << 6 << 6;
        // A code of 9 has no button, so none is checked. With no click, OK finds no choice to
        // store and 9 comes back unchanged.
        QTest::newRow("beyond 6 checks none and keeps the code") << 9 << -1 << -1 << 9;
    }

    void duplicateCategories()
    {
        QFETCH(int, start);
        QFETCH(int, checkedAtStart);
        QFETCH(int, clicked);
        QFETCH(int, answer);
        int code = start;
        CatOptionsDialog dialog(code, nullptr);
        QCOMPARE(dialog.buttons()->checkedId(), checkedAtStart);
        keepPicture(dialog, QStringLiteral("duplicate-categories"));
        // The code is compared before OK: a start of -1 has already become 0 when the dialog is
        // built, while 4, 2 and 9 are still what they were.
        QCOMPARE(code, start < 0 ? 0 : start);
        if (clicked >= 0)
            dialog.buttons()->button(clicked)->click();
        dialog.accept();
        QCOMPARE(code, answer);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void duplicateCategoriesCancelKeepsTheCode()
    {
        int code = 3;
        CatOptionsDialog dialog(code, nullptr);
        // The click moves the check to button 5 in the dialog alone. The caller's code is written
        // on acceptance, so after Cancel it is still 3.
        dialog.buttons()->button(5)->click();
        dialog.reject();
        QCOMPARE(code, 3);
    }

    // The action column is the mode expected afterwards: 1 for a new plot, 0 for a replot and -1
    // where the dialog accepted nothing.
    void functionPlot_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<bool>("replot");
        QTest::addColumn<bool>("replotAllowed");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("action");
        QTest::newRow("new plot") << "sin(X)" << false << true << 50 << true << 1;
        QTest::newRow("replot") << "X*X + 1" << true << true << 50 << true << 0;
        // The replot button is disabled in this row, and a click on a disabled button does
        // nothing. The formula is valid, so the refusal comes from the button and no message
        // appears.
        QTest::newRow("replot not allowed") << "X" << true << false << 50 << false << -1;
        QTest::newRow("empty formula") << "   " << false << true << 50 << false << -1;
        QTest::newRow("syntax error") << "sin(X" << false << true << 50 << false << -1;
        QTest::newRow("points kept at 2 or more") << "X" << false << true << 1 << true << 1;
        QTest::newRow("points kept below a million") << "X" << false << true << 5000000 << true << 1;
    }

    void functionPlot()
    {
        QFETCH(QString, formula);
        QFETCH(bool, replot);
        QFETCH(bool, replotAllowed);
        QFETCH(int, points);
        QFETCH(bool, accepted);
        QFETCH(int, action);
        FunctionPlotOptions options;
        // The range and the count start at known values that differ from what is typed later, so a
        // field that was not read would show. reserved has no field in the test; its 7 checks that
        // the dialog carries the rest of the record through.
        options.xMin = 1;
        options.xMax = 10;
        options.points = 200;
        options.reserved = 7;
        // The copy is taken before the dialog exists, so a refusal is compared with the record as
        // the caller handed it over.
        const FunctionPlotOptions before = options;
        int mode = -1;
        MessageCatcher catcher;
        FunctionPlotDialog dialog(options, mode, replotAllowed, nullptr);
        QCOMPARE(dialog.replotButton->isEnabled(), replotAllowed);
        dialog.functionEdit->setPlainText(formula);
        dialog.xMinEdit->setText(QStringLiteral("-2.5"));
        dialog.numPointsEdit->setText(QString::number(points));
        dialog.degreeButton->setChecked(true);
        keepPicture(dialog, QStringLiteral("function-plot"));
        (replot ? dialog.replotButton : dialog.newPlotButton)->click();
        QCOMPARE(mode, action);
        // A dialog that has not been closed has result 0, the same as Rejected, so a refused click
        // and a click on a disabled button both read as not accepted here.
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        // A refusal leaves the whole record alone, the degrees and X min already entered included.
        // With an enabled button it gives exactly one message; the row with the disabled button is
        // left out of that count.
        if (!accepted) {
            QCOMPARE(options, before);
            if (replotAllowed)
                QCOMPARE(catcher.texts.size(), 1);
            return;
        }
        QCOMPARE(options.function, formula);
        QCOMPARE(options.xMin, -2.5);
        // X max was not edited, so it must come back from its field as the same 10 that was put
        // in.
        QCOMPARE(options.xMax, 10.0);
        // The bounds are inclusive: 1 becomes 2, 5000000 becomes 999999 and 50 stays 50. The count
        // is corrected without a message, as the empty catcher below shows.
        QCOMPARE(options.points, qBound(2, points, 999999));
        QCOMPARE(options.degrees, short(1));
        QCOMPARE(options.reserved, short(7));
        QVERIFY(catcher.texts.isEmpty());
    }

    void functionPointsAreClampedAndTheFieldKept_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("points");
        QTest::newRow("1") << "1" << 2;
        QTest::newRow("0") << "0" << 2;
        QTest::newRow("-5") << "-5" << 2;
        QTest::newRow("a word") << "word" << 2;
        QTest::newRow("2000000") << "2000000" << 999999;
        // Twenty digits do not fit a 64-bit integer. The text then counts as no number and ends at
        // 2 like a word, whereas 2000000 can be read and is cut to the upper bound of 999999.
        QTest::newRow("past 64 bits") << "99999999999999999999" << 2;
        QTest::newRow("101") << "101" << 101;
    }

    void functionPointsAreClampedAndTheFieldKept()
    {
        QFETCH(QString, text);
        QFETCH(int, points);
        FunctionPlotOptions options;
        int mode = -1;
        FunctionPlotDialog dialog(options, mode, false, nullptr);
        dialog.functionEdit->setPlainText(QStringLiteral("X"));
        dialog.numPointsEdit->setText(text);
        dialog.newPlotButton->click();
        QCOMPARE(options.points, points);
        // The clamping touches the stored count and not the text: after "2000000" the record holds
        // 999999 while the field still shows 2000000.
        QCOMPARE(dialog.numPointsEdit->text(), text);
    }

    // Refusals keep the dialog open and the caller's options as they were.
    void functionRefusals_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("xMin");
        QTest::addColumn<QString>("xMax");
        QTest::addColumn<QString>("message");
        QTest::newRow("spaces") << "   " << "1" << "2" << "Empty Formula!";
        // Semicolons part the sections of a formula. With blanks alone between them no section is
        // left, so this counts as empty just like a field of spaces.
        QTest::newRow("separators only") << " ; ;" << "1" << "2" << "Empty Formula!";
        // 1e999 lies beyond the range of a double. The row and the two below it expect a limit
        // that is not a finite number to be refused, with a message that names its field.
        QTest::newRow("X min overflows") << "X" << "1e999" << "2" << "X min";
        QTest::newRow("X max inf") << "X" << "0" << "inf" << "X max";
        QTest::newRow("X min nan") << "X" << "nan" << "2" << "X min";
    }

    void functionRefusals()
    {
        QFETCH(QString, formula);
        QFETCH(QString, xMin);
        QFETCH(QString, xMax);
        QFETCH(QString, message);
        FunctionPlotOptions options;
        // A function that differs from the typed text makes an early write visible: a dialog that
        // stored the formula before it checked the limits would replace "old".
        options.function = QStringLiteral("old");
        const FunctionPlotOptions before = options;
        int mode = -1;
        MessageCatcher catcher;
        FunctionPlotDialog dialog(options, mode, true, nullptr);
        dialog.functionEdit->setPlainText(formula);
        dialog.xMinEdit->setText(xMin);
        dialog.xMaxEdit->setText(xMax);
        // Replot is allowed in this test, so the click reaches the checks and the refusal comes
        // from them and not from a disabled button.
        dialog.replotButton->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(mode, -1);
        QCOMPARE(options, before);
        QCOMPARE(catcher.texts.size(), 1);
        // Only a part of the message is compared, which leaves the wording around it free to
        // change.
        QVERIFY2(catcher.texts.first().contains(message), qPrintable(catcher.texts.first()));
    }

    void functionChecksOnlyTheFirstLine()
    {
        FunctionPlotOptions options;
        int mode = -1;
        MessageCatcher catcher;
        FunctionPlotDialog dialog(options, mode, false, nullptr);
        // The second line has three open brackets and could not pass a syntax check. Acceptance
        // without a message shows that the check stops at the first line break.
        dialog.functionEdit->setPlainText(QStringLiteral("X*2\nsin((("));
        dialog.newPlotButton->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(catcher.texts.isEmpty());
    }

    void functionSectionsAreCheckedLastToFirst()
    {
        FunctionPlotOptions options;
        int mode = -1;
        MessageCatcher catcher;
        FunctionPlotDialog dialog(options, mode, false, nullptr);
        // The last section is valid and the first lacks its closing bracket, so the refusal proves
        // that the check goes on after a good last section.
        dialog.functionEdit->setPlainText(QStringLiteral("sin(X; X + 2"));
        dialog.newPlotButton->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(catcher.texts.size(), 1);
        // Both sections broken: the message is the last one's.
        catcher.texts.clear();
        dialog.functionEdit->setPlainText(QStringLiteral("sin(X; Xqq + + 2"));
        dialog.newPlotButton->click();
        QCOMPARE(catcher.texts.size(), 1);
        // A second dialog is given the last section alone, and its message serves as the
        // reference. The two tests of the text therefore do not depend on the calculator's
        // wording.
        FunctionPlotDialog first(options, mode, false, nullptr);
        // This catcher is made while the outer one still lives and has to take the message by
        // itself. If both recorded it, the outer would hold two texts against one here and the
        // comparison would fail.
        MessageCatcher alone;
        first.functionEdit->setPlainText(QStringLiteral("Xqq + + 2"));
        first.newPlotButton->click();
        QCOMPARE(alone.texts, catcher.texts);
    }

    // Return presses the replot button when it is enabled, which gives mode 0, and the new plot
    // button otherwise, which gives mode 1.
    void functionReturnAcceptsWithoutANewLine_data()
    {
        QTest::addColumn<bool>("replotAllowed");
        QTest::addColumn<int>("action");
        QTest::newRow("no function plot in front") << false << 1;
        QTest::newRow("a function plot in front") << true << 0;
    }

    void functionReturnAcceptsWithoutANewLine()
    {
        QFETCH(bool, replotAllowed);
        QFETCH(int, action);
        FunctionPlotOptions options;
        int mode = -1;
        FunctionPlotDialog dialog(options, mode, replotAllowed, nullptr);
        QCOMPARE(dialog.replotButton->isEnabled(), replotAllowed);
        dialog.functionEdit->setPlainText(QStringLiteral("cos(X)"));
        QTest::keyClick(dialog.functionEdit, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(mode, action);
        // The formula is compared in full because a multi-line edit would normally put a line
        // break in at Return, and that break would end up in the stored function.
        QCOMPARE(options.function, QStringLiteral("cos(X)"));
    }

    // The fields column lists formula, X min, X max and points, the order in which the panel's
    // lines are read.
    void functionEditorPanelFillsTheFields_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("four lines") << QStringLiteral("  sin(X) \n-5\n5\n101")
                                    << QStringList{"sin(X)", "-5", "5", "101"};
        // The blank second line leaves X min at 1, the third line sets X max to 7, and the missing
        // fourth line leaves the count at 200. A blank line thus still takes its place in the
        // order.
        QTest::newRow("blank second line keeps X min") << QStringLiteral("cos(X)\n \n7")
                                                       << QStringList{"cos(X)", "1", "7", "200"};
        QTest::newRow("lines after the fourth ignored") << QStringLiteral("X\n2\n3\n4\n5")
                                                        << QStringList{"X", "2", "3", "4"};
        QTest::newRow("empty panel changes nothing") << QString() << QStringList{"X^2", "1", "10", "200"};
    }

    void functionEditorPanelFillsTheFields()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, fields);
        FunctionPlotOptions options;
        options.function = QStringLiteral("X^2");
        options.xMin = 1;
        options.xMax = 10;
        options.points = 200;
        int mode = -1;
        FunctionPlotDialog dialog(options, mode, false, nullptr);
        // The dialog has to be shown first: isVisible is false for a child of a window that is not
        // shown, whatever the panel's own state.
        dialog.show();
        QVERIFY(!dialog.editorAreaFrame->isVisible());
        dialog.fileButton->click();
        QVERIFY(dialog.isEditorShown());
        QVERIFY(dialog.editorAreaFrame->isVisible());
        QVERIFY(!dialog.functionFrame->isVisible());
        // The fields' texts, one a line, as a fresh document.
        QCOMPARE(dialog.editorArea->getText(), QStringLiteral("X^2\n1\n10\n200"));
        QVERIFY(!dialog.editorArea->isUndoAvailable());
        keepPicture(dialog, QStringLiteral("function-plot-editor"));
        dialog.editorArea->setText(typed, false);
        dialog.editOkCancel->button(QDialogButtonBox::Ok)->click();
        QVERIFY(!dialog.isEditorShown());
        QVERIFY(dialog.functionFrame->isVisible());
        // OK empties the panel after it has handed its lines to the fields, and the next opening
        // fills it from the fields again.
        QCOMPARE(dialog.editorArea->getText(), QString());
        QCOMPARE((QStringList{dialog.functionEdit->toPlainText(), dialog.xMinEdit->text(), dialog.xMaxEdit->text(),
                              dialog.numPointsEdit->text()}),
                 fields);
        // The caller's record waits for the plot buttons.
        QCOMPARE(options.function, QStringLiteral("X^2"));
        // The result is still 0, so the panel's OK closed the panel and did not accept the dialog
        // around it.
        QCOMPARE(dialog.result(), 0);
    }

    void functionEditorPanelKeys()
    {
        FunctionPlotOptions options;
        options.function = QStringLiteral("X");
        int mode = -1;
        FunctionPlotDialog dialog(options, mode, false, nullptr);
        dialog.show();
        QWidget *editor = dialog.editorArea->getEditor();
        // Return starts a new line; Escape cancels the panel, not the dialog.
        dialog.fileButton->click();
        dialog.editorArea->setText(QStringLiteral("tan(X)"), false);
        // Position 6 is the end of "tan(X)", so the line break from Return lands behind the
        // formula and does not split it.
        dialog.editorArea->setCursorPosition(6, false, true);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(dialog.editorArea->getText(), QStringLiteral("tan(X)\n"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!dialog.isEditorShown());
        QCOMPARE(dialog.functionEdit->toPlainText(), QStringLiteral("X"));
        QCOMPARE(dialog.result(), 0);
        QVERIFY(dialog.isVisible());
        // The keypad's Enter is the panel's OK.
        dialog.fileButton->click();
        dialog.editorArea->setText(QStringLiteral("exp(X)"), false);
        // Qt gives the keypad's Enter a key code of its own, Key_Enter, apart from Key_Return.
        // That lets one key end the panel and the other break the line.
        QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!dialog.isEditorShown());
        QCOMPARE(dialog.functionEdit->toPlainText(), QStringLiteral("exp(X)"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(mode, -1);
    }

    void functionEditorRowNumbersCarryOver()
    {
        FunctionPlotOptions options;
        int mode = -1;
        {
            FunctionPlotDialog first(options, mode, false, nullptr);
            QVERIFY(!first.editorArea->getRowNumberCheckBox());
            QVERIFY(!first.editorArea->isLineNumberAreaVisible());
            QVERIFY(first.editorArea->isPrintButtonVisible());
            QVERIFY(first.editorArea->isCustomMenuActive());
            first.fileButton->click();
            first.editorArea->setRowNumberCheckBox(true);
            // Panel and dialog are both cancelled here, yet the next dialog must open with row
            // numbers on. The setting does not wait for an acceptance as the options do.
            first.editOkCancel->button(QDialogButtonBox::Cancel)->click();
            first.reject();
        }
        FunctionPlotDialog second(options, mode, false, nullptr);
        QVERIFY(second.editorArea->getRowNumberCheckBox());
        QVERIFY(second.editorArea->isLineNumberAreaVisible());
        second.fileButton->click();
        second.editorArea->setRowNumberCheckBox(false);
        second.editOkCancel->button(QDialogButtonBox::Ok)->click();
        // The second dialog is still open when the third is built, so the setting has to be handed
        // on when the panel closes and not when the dialog goes away. Switching it off also leaves
        // the state as the test found it.
        FunctionPlotDialog third(options, mode, false, nullptr);
        QVERIFY(!third.editorArea->getRowNumberCheckBox());
    }

    void functionKeptInANoteFile()
    {
        // The panel's Save As and Open keep a definition in a text file.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("function.txt"));
        FunctionPlotOptions options;
        options.function = QStringLiteral("sqrt(X)");
        options.xMin = 2;
        options.xMax = 8;
        options.points = 50;
        int mode = -1;
        {
            FunctionPlotDialog dialog(options, mode, false, nullptr);
            dialog.fileButton->click();
            // The hook returns the path in place of the file dialog, so nothing waits for a user.
            setSaveFileDialogHook([&path](const QString &, const QString &, QString &) { return path; });
            const bool failed = dialog.editorArea->savefile();
            // The hook refers to the local path and is cleared before the check, because a failing
            // QVERIFY would return and leave it set. savefile and openfile both answer true for
            // failure.
            setSaveFileDialogHook(nullptr);
            QVERIFY(!failed);
        }
        // This record is a fresh one that shares nothing with the first, so the values compared
        // below can have come only from the file.
        FunctionPlotOptions other;
        FunctionPlotDialog dialog(other, mode, false, nullptr);
        dialog.fileButton->click();
        setNoteOpenDialogHook([&path](const QString &, const QString &, QString &) { return path; });
        const bool failed = dialog.editorArea->openfile();
        setNoteOpenDialogHook(nullptr);
        QVERIFY(!failed);
        dialog.editOkCancel->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.functionEdit->toPlainText(), QStringLiteral("sqrt(X)"));
        QCOMPARE(dialog.xMinEdit->text(), QStringLiteral("2"));
        QCOMPARE(dialog.xMaxEdit->text(), QStringLiteral("8"));
        QCOMPARE(dialog.numPointsEdit->text(), QStringLiteral("50"));
        dialog.newPlotButton->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(other.function, QStringLiteral("sqrt(X)"));
        QCOMPARE(other.points, 50);
        QCOMPARE(mode, 1);
    }

    void functionAngleUnitLeavesTheCalculatorsMode_data()
    {
        QTest::addColumn<bool>("calculatorDegrees");
        QTest::addColumn<bool>("chosenDegrees");
        QTest::newRow("degrees over a calculator in radians") << false << true;
        QTest::newRow("radians over a calculator in degrees") << true << false;
    }

    // A new function plot opens in the calculator's unit; the unit chosen
    // computes the points and is stored, and the calculator keeps its own.
    void functionAngleUnitLeavesTheCalculatorsMode()
    {
        QFETCH(bool, calculatorDegrees);
        QFETCH(bool, chosenDegrees);
        const PlotOptionDialogs::Runner saved = PlotOptionDialogs::setRunner({});
        installPlotBuildDialogs();
        Calculator *calculator = MPApplication::instance()->getCalculator();
        // The calculator belongs to the application and not to the dialog, which is why a mode
        // changed for computing the points would still be seen after the plot is made.
        calculator->setDegRadMode(calculatorDegrees);
        // This starts as the opposite of the expected value, so the later comparison fails if the
        // hook never meets the function dialog.
        bool openedInDegrees = !calculatorDegrees;
        DataDialogRunner::setHook([&](QDialog &d) {
            auto *dialog = qobject_cast<FunctionPlotDialog *>(&d);
            if (!dialog)
                return d.reject();
            // The unit is read before the hook chooses one; read later, it would be the test's own
            // choice.
            openedInDegrees = dialog->degreeButton->isChecked();
            dialog->functionEdit->setPlainText(QStringLiteral("sin(X)"));
            dialog->xMinEdit->setText(QStringLiteral("0"));
            dialog->xMaxEdit->setText(QStringLiteral("90"));
            // Two points over 0 to 90 put X at exactly 0 and 90. The sine at 90 is 1 in degrees
            // and about 0.894 in radians, far enough apart to show which unit computed it.
            dialog->numPointsEdit->setText(QStringLiteral("2"));
            (chosenDegrees ? dialog->degreeButton : dialog->radianButton)->setChecked(true);
            dialog->newPlotButton->click();
        });
        MessageCatcher catcher;
        int id = -1;
        // The build asks for its options through the installed runner, so the hook above runs
        // inside this call. It answers true for failure, and the id is not needed since the new
        // plot is the active window.
        const bool failed = buildFunctionPlot(id);
        DataDialogRunner::setHook(nullptr);
        PlotOptionDialogs::setRunner(saved);
        QVERIFY2(!failed, qPrintable(catcher.texts.join('|')));
        QCOMPARE(openedInDegrees, calculatorDegrees);
        QCOMPARE(calculator->isDegreeMode(), calculatorDegrees);
        MPApplication *app = MPApplication::instance();
        PlotWindow *made = app->getPlotWindowFromId(app->getActivePlotWindowId());
        QVERIFY(made);
        QCOMPARE(made->getPlotSettings().generalOptions.function.degrees, short(chosenDegrees ? 1 : 0));
        const DataWindow *data = app->getDataWindowFromId(made->getArchiveDataList().value(0, -1));
        QVERIFY(data);
        // Both indexes count from 0: this is the Y column's second value, the sine at X = 90. The
        // tolerance allows for rounding in the last digits.
        QVERIFY(std::abs(data->getColumn(1)->getDataValue(1) - (chosenDegrees ? 1.0 : std::sin(90.0))) < 1e-9);
        made->closeWindow(MP::DiscardChanges);
    }

    void theRunnerAnswersWhereTheDialogsWould()
    {
        // A runner is a plain function over the request: it may change the request in place, and
        // its return value is the answer OK or Cancel that the caller of run gets.
        const PlotOptionDialogs::Runner saved = PlotOptionDialogs::setRunner([](PlotOptionDialogs::Request &r) {
            if (r.kind != PlotOptionDialogs::Kind::DuplicateCategories)
                return false;
            r.code = 5;
            return true;
        });
        PlotOptionDialogs::Request ask;
        ask.kind = PlotOptionDialogs::Kind::DuplicateCategories;
        ask.code = 1;
        QVERIFY(PlotOptionDialogs::run(ask));
        QCOMPARE(ask.code, 5);
        // The same request is sent again with another kind, which the runner turns down, so the
        // false has to come through run unchanged.
        ask.kind = PlotOptionDialogs::Kind::PlotOptions;
        QVERIFY(!PlotOptionDialogs::run(ask));
        PlotOptionDialogs::setRunner(saved);
    }

    // The start-up's runner answers every kind itself: with requests that
    // carry nothing to edit, each answers Cancel, shows no box, and none
    // falls through to the guard below.
    void theInstalledRunnerAnswersEveryKind()
    {
        const PlotOptionDialogs::Runner saved = PlotOptionDialogs::setRunner({});
        installPlotBuildDialogs();
        QStringList shown;
        DataDialogRunner::setHook([&shown](QDialog &d) {
            shown << QString::fromLatin1(d.metaObject()->className());
            d.reject();
        });
        MessageCatcher catcher;
        FaultCatcher detector;
        // The loop takes AxisFormula as the last kind. A kind added after it would not be visited,
        // so the bound has to move along with the enumeration.
        for (int kind = 0; kind <= int(PlotOptionDialogs::Kind::AxisFormula); ++kind) {
            // A new request for each kind keeps one answer from leaking into the next, and leaves
            // plot and settings unset.
            PlotOptionDialogs::Request ask;
            ask.kind = PlotOptionDialogs::Kind(kind);
            QVERIFY2(!PlotOptionDialogs::run(ask), qPrintable(QString::number(kind)));
        }
        DataDialogRunner::setHook(nullptr);
        PlotOptionDialogs::setRunner(saved);
        QVERIFY2(detector.faults.isEmpty(), qPrintable(detector.faults.join(QLatin1Char('\n'))));
        QVERIFY(catcher.texts.isEmpty());
        // Only the two whose record is the request's own code open.
        QCOMPARE(shown, (QStringList{QStringLiteral("CatOptionsDialog"), QStringLiteral("PlotViewDialog")}));
    }

    // No start-up leaves the runner out: a request without one shows the
    // user nothing, answers Cancel, and is the internal fault the menu
    // sweep fails on.
    void withoutARunnerARequestIsAnInternalFault()
    {
        const PlotOptionDialogs::Runner saved = PlotOptionDialogs::setRunner({});
        MessageCatcher catcher;
        FaultCatcher detector;
        PlotOptionDialogs::Request ask;
        ask.kind = PlotOptionDialogs::Kind::AxisOptions;
        // The code is set to 3 so that the check below can show that the request comes back
        // untouched as well as unanswered.
        ask.code = 3;
        QVERIFY(!PlotOptionDialogs::run(ask));
        PlotOptionDialogs::setRunner(saved);
        QCOMPARE(ask.code, 3);
        QVERIFY(catcher.texts.isEmpty());
        QCOMPARE(detector.faults.size(), 1);
        // The comparison covers the start of the text, so the fault may add details after it.
        QVERIFY(detector.faults.first().startsWith(QStringLiteral("no plot dialog runner is installed")));
    }
};

// The moc output is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
MP_TEST_MAIN(tst_PlotBuildDialogs)
#include "tst_plotbuilddialogs.moc"
