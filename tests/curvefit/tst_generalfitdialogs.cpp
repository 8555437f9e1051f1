// The General Curve Fit Definition dialog and the General Curve Fits
// library dialog, driven offscreen; the library command of a plot.

#include "PlotFitFixtures.h"

#include "curvefit/GeneralFitDialog.h"
#include "curvefit/GeneralFitLibraryDialog.h"
#include "dialogs/plot/PickerDialogs.h"
#include "support/KeptPictures.h"
#include "widgets/controls/ValuePicker.h"
#include "formula/Calculator.h"
#include "support/MPTestMain.h"
#include "shell/editor_area.h"
#include "shell/simple_editor.h"

#include <QCheckBox>
#include <cmath>
#include <QDataStream>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace PlotFitFixture;

namespace
{

// The partials in slots 0 and 1 are the derivatives of the equation by m1 and m2, so slot n
// belongs to coefficient n + 1. The use of partials is not turned on here; formWithoutPartials
// depends on that, and invalidPartialKeepsItsSlot sets it itself.
GeneralFit sampleFit()
{
    GeneralFit fit(QStringLiteral("rise"));
    fit.equation = QStringLiteral("m1 * (1 - exp(-m2 * M0)); m1 = 100; m2 = 0.01;");
    fit.setFitPartial(0, QStringLiteral("1 - exp(-m2 * M0)"));
    fit.setFitPartial(1, QStringLiteral("m1 * M0 * exp(-m2 * M0)"));
    // The test allowableError expects this value back as the text "0.1", so the two must change
    // together.
    fit.allowableError = 0.1;
    return fit;
}

// Compares field by field, with the error compared exactly. A field added to GeneralFit has to be
// added here too, or the tests for Cancel and for syntax errors will not notice a change to it.
bool sameFit(const GeneralFit &a, const GeneralFit &b)
{
    return a.name == b.name && a.equation == b.equation && a.partials == b.partials &&
           a.usePartials == b.usePartials && a.weightData == b.weightData && a.allowableError == b.allowableError;
}

// Finds a widget by its type and object name together. The result is null when either does not
// match, and the tests use it unchecked, so renaming a widget in a dialog means renaming it here.
template <typename T> T *child(QObject &parent, const char *name)
{
    return parent.findChild<T *>(QLatin1String(name));
}

// Sizes the widget to its contents first, since these dialogs are never shown by the tests that
// take pictures of them. The result of save is not looked at, so a picture that cannot be written
// does not fail a test.
void grab(QWidget &w, const QString &name)
{
    w.adjustSize();
    w.grab().save(KeptPictures::path(name));
}

// Fit i gets the name "fit i", the id i and the start value m2 = i. Position and id agree at
// first, so after a move or a removal a test can tell which of the two the code went by.
GeneralFitTable libraryOf(int count)
{
    GeneralFitTable library;
    for (int i = 0; i < count; ++i) {
        GeneralFit fit(QStringLiteral("fit %1").arg(i));
        fit.equation = QStringLiteral("m1 + m2 * M0; m1 = 1; m2 = %1;").arg(i);
        library.appendFit(fit, i);
    }
    return library;
}

void setLibrary(PlotWindow &window, const GeneralFitTable &library)
{
    // The library reaches the window in its stream form, so the tests that use this also depend on
    // writeToStream and loadGeneralFits agreeing on the format.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    library.writeToStream(out);
    window.loadGeneralFits(bytes);
}

// sendEvent delivers the press before it returns, so the effect can be checked on the next line.
// It goes straight to the target, which needs no focus, and no release follows.
void keyTo(QWidget *target, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
}

} // namespace

// Most tests build a dialog on the stack and call its slots directly, without running it. Those
// that start from a plot command cannot reach the dialog that way; they set a hook in
// DataDialogRunner, which is handed the dialogs the command opens.
class tst_GeneralFitDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlotRebuild(); }
    // Qt Test runs this after each test row, also when a failed check has left the test early. The
    // hooks capture local variables by reference, so one left in place would point at variables
    // that are gone.
    void cleanup() { DataDialogRunner::setHook(nullptr); }

    // ---- General Curve Fit Definition

    void equationOnTwoLinesIsOneLine()
    {
        // The dialog takes the fit by reference and writes to it on accept, so the tests look at
        // this variable for the stored result and at workingCopy() for edits still pending.
        GeneralFit fit = sampleFit();
        GeneralFitDialog d(fit, nullptr);
        child<QPlainTextEdit>(d, "eqnEdit")->setPlainText(QStringLiteral("m1 +\nm2 * M0;\nm1 = 1;"));
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(fit.equation, QStringLiteral("m1 + m2 * M0; m1 = 1;"));
    }

    void syntaxErrorKeepsTheDialogOpen()
    {
        GeneralFit fit = sampleFit();
        // A copy by value, taken before the dialog exists, because the dialog could write to the
        // fit itself.
        const GeneralFit before = fit;
        GeneralFitDialog d(fit, nullptr);
        child<QPlainTextEdit>(d, "eqnEdit")->setPlainText(QStringLiteral("m1 + * M0"));
        MessageCatcher messages;
        d.accept();
        // A new QDialog already has the result Rejected, so this can only say that accept() did
        // not go through.
        QVERIFY(d.result() != int(QDialog::Accepted));
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.texts.first().contains(QStringLiteral("Syntax error at")), qPrintable(messages.texts.first()));
        QVERIFY(sameFit(fit, before));
    }

    void invalidPartialKeepsItsSlot()
    {
        GeneralFit fit = sampleFit();
        fit.usePartials = true;
        GeneralFitDialog d(fit, nullptr);
        // Slots count from 0 but the buttons from 1: p1Button stands for slot 0 and p3Button for
        // slot 2.
        QCOMPARE(d.currentPartial(), 0);
        grab(d, QStringLiteral("mp_genfit_partials.png"));
        auto *partial = child<QPlainTextEdit>(d, "partialEdit");
        partial->setPlainText(QStringLiteral("exp(-m2 *"));
        MessageCatcher messages;
        // Leaving a slot is what checks and stores its text. With the unfinished "exp(-m2 *" the
        // move is refused with one message, and slot 0 stays current.
        child<QPushButton>(d, "p3Button")->click();
        QCOMPARE(d.currentPartial(), 0);
        QCOMPARE(messages.texts.size(), 1);
        // The button of the current slot is the disabled one, so the buttons have to agree with
        // currentPartial() after a refused move as well as after a good one.
        QVERIFY(!child<QPushButton>(d, "p1Button")->isEnabled());
        partial->setPlainText(QStringLiteral("exp(-m2 * M0)"));
        child<QPushButton>(d, "p3Button")->click();
        QCOMPARE(d.currentPartial(), 2);
        QCOMPARE(d.workingCopy().getFitPartial(0), QStringLiteral("exp(-m2 * M0)"));
        QVERIFY(child<QPushButton>(d, "p1Button")->isEnabled());
        QVERIFY(!child<QPushButton>(d, "p3Button")->isEnabled());
    }

    void allowableError_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("stored");
        // Negative numbers and text that is no number are not refused; OK goes through and stores
        // 0.
        QTest::newRow("negative") << "-5" << 0.0;
        QTest::newRow("not a number") << "abc" << 0.0;
        QTest::newRow("a value") << "0.5" << 0.5;
    }

    void allowableError()
    {
        QFETCH(QString, text);
        QFETCH(double, stored);
        GeneralFit fit = sampleFit();
        GeneralFitDialog d(fit, nullptr);
        // The fit starts at 0.1, so a stored 0 in the first two rows is a real change and not a
        // value left over.
        QCOMPARE(child<QLineEdit>(d, "errorEdit")->text(), QStringLiteral("0.1"));
        child<QLineEdit>(d, "errorEdit")->setText(text);
        d.accept();
        QCOMPARE(fit.allowableError, stored);
    }

    void fileEditorHoldsTenLines()
    {
        GeneralFit fit = sampleFit();
        // Slot 2 stays empty between filled slots, which gives the text an empty line in its
        // middle.
        fit.setFitPartial(3, QStringLiteral("M0"));
        GeneralFitDialog d(fit, nullptr);
        d.doFileButton();
        QVERIFY(d.isEditorShown());
        // The dialog is never shown, so isVisible() would be false for every child. isVisibleTo
        // asks whether the frame would be visible if the dialog were.
        QVERIFY(!child<QFrame>(d, "genfitAreaFrame")->isVisibleTo(&d));
        grab(d, QStringLiteral("mp_genfit_file_editor.png"));
        QStringList lines = d.editorArea()->getText().split(QLatin1Char('\n'));
        // The text has ten line breaks, the last one at its end, so the split gives eleven parts
        // with an empty last one. Part 0 is the equation and part n is partial slot n - 1: slot 3
        // is found in part 4.
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines.last(), QString());
        QCOMPARE(lines.at(0), fit.equation);
        QCOMPARE(lines.at(2), fit.getFitPartial(1));
        QCOMPARE(lines.at(3), QString());
        QCOMPARE(lines.at(4), QStringLiteral("M0"));
        // Line 3 is dF/dM2; the empty line before dF/dM4 does not end the text.
        lines[2] = QStringLiteral("2 * M0");
        d.editorArea()->setText(lines.join(QLatin1Char('\n')), false);
        d.editAreaOK();
        QVERIFY(!d.isEditorShown());
        QCOMPARE(d.workingCopy().getFitPartial(1), QStringLiteral("2 * M0"));
        // The empty line has to stay an empty slot. If it were skipped, "M0" would move from slot
        // 3 to slot 2.
        QCOMPARE(d.workingCopy().getFitPartial(2), QString());
        QCOMPARE(d.workingCopy().getFitPartial(3), QStringLiteral("M0"));
        QCOMPARE(d.workingCopy().getFitPartial(0), fit.getFitPartial(0));
        // The editor's OK only changed the working copy; the fit itself gets the partials here.
        d.accept();
        QCOMPARE(fit.getFitPartial(1), QStringLiteral("2 * M0"));
        QCOMPARE(fit.getFitPartial(3), QStringLiteral("M0"));
    }

    void fileEditorWithASyntaxErrorStays()
    {
        GeneralFit fit = sampleFit();
        GeneralFitDialog d(fit, nullptr);
        d.doFileButton();
        // The first line is a valid equation and only the second is broken. The check below that
        // the equation is unchanged shows that the text is taken as a whole or not at all.
        d.editorArea()->setText(QStringLiteral("m1 * M0\n(((\n"), false);
        MessageCatcher messages;
        d.editAreaOK();
        QVERIFY(d.isEditorShown());
        QCOMPARE(messages.texts.size(), 1);
        QCOMPARE(d.workingCopy().equation, fit.equation);
        // This closes the editor and leaves the dialog as it was; the refused text is dropped.
        d.editAreaCancel();
        QVERIFY(!d.isEditorShown());
        QCOMPARE(d.workingCopy().equation, fit.equation);
    }

    void cancelChangesNothing()
    {
        GeneralFit fit = sampleFit();
        const GeneralFit before = fit;
        Calculator *calc = MPApplication::instance()->getCalculator();
        // The angle mode belongs to the application's calculator and not to the fit, so sameFit
        // cannot see it. It starts in degrees here so that a switch to radians on Cancel would
        // show.
        calc->setDegRadMode(true);
        GeneralFitDialog d(fit, nullptr);
        child<QCheckBox>(d, "weightData")->setChecked(true);
        child<QCheckBox>(d, "usePartials")->setChecked(true);
        child<QPlainTextEdit>(d, "eqnEdit")->setPlainText(QStringLiteral("m1"));
        child<QRadioButton>(d, "radianButton")->setChecked(true);
        d.reject();
        QVERIFY(sameFit(fit, before));
        QVERIFY(calc->isDegreeMode());
    }

    void angleModeOnOK_data()
    {
        QTest::addColumn<bool>("degreesBefore");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("degreesAfter");
        QTest::newRow("to radians") << true << "radianButton" << false;
        QTest::newRow("to degrees") << false << "degButton" << true;
    }

    void angleModeOnOK()
    {
        QFETCH(bool, degreesBefore);
        QFETCH(QString, button);
        QFETCH(bool, degreesAfter);
        Calculator *calc = MPApplication::instance()->getCalculator();
        calc->setDegRadMode(degreesBefore);
        GeneralFit fit = sampleFit();
        GeneralFitDialog d(fit, nullptr);
        // The buttons have to show the calculator's mode when the dialog opens; otherwise OK
        // without a click could change it.
        QVERIFY(child<QRadioButton>(d, degreesBefore ? "degButton" : "radianButton")->isChecked());
        d.findChild<QRadioButton *>(button)->setChecked(true);
        d.accept();
        QCOMPARE(calc->isDegreeMode(), degreesAfter);
        // The calculator is shared by the whole test program, so the mode is put back to degrees
        // for the tests that follow.
        calc->setDegRadMode(true);
    }

    void keypadEnterAccepts()
    {
        GeneralFit fit = sampleFit();
        GeneralFitDialog d(fit, nullptr);
        auto *eqn = child<QPlainTextEdit>(d, "eqnEdit");
        eqn->setPlainText(QStringLiteral("m1 * M0"));
        // setPlainText leaves the cursor at the start, which is why the break from Return lands in
        // front of the text. Only Enter on the keypad acts as OK; Return has to stay usable for
        // typing.
        keyTo(eqn, Qt::Key_Return, Qt::NoModifier);
        QVERIFY(d.result() != int(QDialog::Accepted));
        keyTo(eqn, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // Return put a line break before the text, stored as a space.
        QCOMPARE(fit.equation, QStringLiteral(" m1 * M0"));
    }

    void editorKeys()
    {
        GeneralFit fit = sampleFit();
        GeneralFitDialog d(fit, nullptr);
        int finds = 0;
        // Both callbacks only count their calls, so the shortcuts can be tested without a find or
        // file dialog opening. They are set for the class and not for one editor, and they hold
        // references to local counters, so they are taken out again at the end.
        editor_area::setFindDialogRunner([&](FindDialogSettings &, QWidget *) {
            ++finds;
            return false;
        });
        int opens = 0;
        editor_area::setNoteFileOpener([&](QString &, int, QString &) {
            ++opens;
            return true;
        });
        d.doFileButton();
        QWidget *inner = d.editorArea()->getEditor();
        keyTo(inner, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(finds, 1);
        keyTo(inner, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(opens, 1);
        // Escape has to cancel the editor only; the dialog goes on and opens the editor again
        // below.
        keyTo(inner, Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(!d.isEditorShown());
        QCOMPARE(d.workingCopy().equation, fit.equation);
        d.doFileButton();
        d.editorArea()->setText(QStringLiteral("m1 + m3 * M0\n"), false);
        // This is the pointer from the first opening, so the test needs the inner editor to
        // survive being closed and opened again.
        keyTo(inner, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!d.isEditorShown());
        QCOMPARE(d.workingCopy().equation, QStringLiteral("m1 + m3 * M0"));
        // The text had an equation and no partial lines. Missing lines empty their slots, so the
        // partial that sampleFit put in slot 0 is gone.
        QCOMPARE(d.workingCopy().getFitPartial(0), QString());
        editor_area::setFindDialogRunner(nullptr);
        editor_area::setNoteFileOpener(nullptr);
    }

    void formWithoutPartials()
    {
        GeneralFit fit = sampleFit();
        GeneralFitDialog d(fit, nullptr);
        QVERIFY(!d.isPartialsShown());
        QVERIFY(!child<QFrame>(d, "partialsFrame")->isVisibleTo(&d));
        grab(d, QStringLiteral("mp_genfit_form.png"));
        child<QCheckBox>(d, "usePartials")->setChecked(true);
        QVERIFY(child<QFrame>(d, "partialsFrame")->isVisibleTo(&d));
        child<QCheckBox>(d, "usePartials")->setChecked(false);
        QVERIFY(!child<QFrame>(d, "partialsFrame")->isVisibleTo(&d));
    }

    // ---- General Curve Fits

    void fullLibraryBeeps()
    {
        // With 30 fits the library is full: New and Duplicate each beep once and add nothing.
        GeneralFitTable library = libraryOf(30);
        bool recalc = false;
        GeneralFitLibraryDialog d(nullptr, library, recalc, nullptr);
        // The count runs on through the whole program, so only the difference is compared.
        const int beeps = GetBeepCount();
        d.newFit();
        d.duplicateFit();
        QCOMPARE(GetBeepCount(), beeps + 2);
        QCOMPARE(d.list()->count(), 30);
    }

    void newAndDuplicatePositions()
    {
        GeneralFitTable library = libraryOf(4);
        bool recalc = false;
        GeneralFitLibraryDialog d(nullptr, library, recalc, nullptr);
        grab(d, QStringLiteral("mp_genfit_library.png"));
        d.list()->setCurrentRow(0);
        d.newFit();
        // A new fit goes in below the current row and not at the end of the list.
        QCOMPARE(d.list()->item(1)->text(), QStringLiteral("New Fit"));
        d.list()->setCurrentRow(0);
        d.duplicateFit();
        // The list is now fit 0, New Fit, fit 0 Copy, fit 1, fit 2, fit 3. Ids are given on
        // accept, so the order checked below is 0, 4, 5, 1, 2, 3.
        QCOMPARE(d.list()->item(2)->text(), QStringLiteral("fit 0 Copy"));
        QCOMPARE(d.list()->count(), 6);
        d.accept();
        // The fits that had ids keep them; the added ones take free ones.
        QCOMPARE(library.getFitCount(), 6);
        QCOMPARE(library.getFitName(0), QStringLiteral("fit 0"));
        QCOMPARE(library.getFitIdFromIndex(0), 0);
        QCOMPARE(library.getFitIdFromIndex(3), 1);
        QCOMPARE(library.getFitIdFromIndex(4), 2);
        QCOMPARE(library.getFitIdFromIndex(5), 3);
        QCOMPARE(library.getFitIdFromIndex(1), 4);
        QCOMPARE(library.getFitIdFromIndex(2), 5);
    }

    void renameWithoutLeavingTheField()
    {
        GeneralFitTable library = libraryOf(3);
        bool recalc = false;
        GeneralFitLibraryDialog d(nullptr, library, recalc, nullptr);
        d.list()->setCurrentRow(1);
        // Selecting the old name makes the typed text replace it instead of being added to it.
        d.nameField()->selectAll();
        QTest::keyClicks(d.nameField(), QStringLiteral("renamed"));
        // The name field has not been left, so accept() must pick up the typed name itself and
        // cannot count on the field reporting the end of the edit.
        d.accept();
        QCOMPARE(library.getFitName(1), QStringLiteral("renamed"));
        QCOMPARE(library.getFitIdFromIndex(1), 1);
    }

    void draggingKeepsIds()
    {
        GeneralFitTable library = libraryOf(3);
        bool recalc = false;
        GeneralFitLibraryDialog d(nullptr, library, recalc, nullptr);
        // What an internal move does: the row travels with its data.
        QListWidgetItem *moved = d.list()->takeItem(0);
        // takeItem hands the item to the caller and insertItem gives it back to the list. With one
        // row out, position 2 is the end, so the order becomes fit 1, fit 2, fit 0 with the ids 1,
        // 2, 0.
        d.list()->insertItem(2, moved);
        d.accept();
        QCOMPARE(library.getFitName(2), QStringLiteral("fit 0"));
        QCOMPARE(library.getFitIdFromIndex(2), 0);
        QCOMPARE(library.getFitIdFromIndex(0), 1);
        // A lookup by id must still find the same fit after the move, since curve fit results
        // refer to a fit by id.
        QCOMPARE(library.getFitFromId(0).name, QStringLiteral("fit 0"));
    }

    void cancelAfterRemovals()
    {
        GeneralFitTable library = libraryOf(3);
        bool recalc = false;
        GeneralFitLibraryDialog d(nullptr, library, recalc, nullptr);
        // removeFit works on the selected rows, here two at once. Until accept() only the list in
        // the dialog gets shorter; the library keeps its three fits.
        d.list()->item(0)->setSelected(true);
        d.list()->item(1)->setSelected(true);
        d.removeFit();
        QCOMPARE(d.list()->count(), 1);
        d.reject();
        QCOMPARE(library.getFitCount(), 3);
        QCOMPARE(library.getFitName(1), QStringLiteral("fit 1"));
    }

    // ---- Define Function in the selections dialog

    void defineFunction_data()
    {
        QTest::addColumn<bool>("weight");
        QTest::newRow("model only") << false;
        QTest::newRow("weighting turned on unchecks the rows") << true;
    }

    void defineFunction()
    {
        QFETCH(bool, weight);
        QVector<double> x, y;
        for (int i = 0; i < 12; ++i) {
            x << i;
            // The points lie exactly on 2 * exp(0.3 * x), so the fit must come to m1 = 2 and m2 =
            // 0.3 from the start values 1 and 0.1 entered in the hook.
            y << 2 * std::exp(0.3 * i);
        }
        Sheet sheet({x, y, QVector<double>(12, 1.0)});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        GeneralFitTable library;
        GeneralFit fit(QStringLiteral("fit 1"));
        fit.equation = QStringLiteral("m1 + m2 * M0; m1 = 1; m2 = 1;");
        library.appendFit(fit, 0);
        setLibrary(*fp.window, library);
        bool checkedAfter = true;
        // The hook is entered again while it is still running: doDefineFunction opens the
        // definition dialog, which comes back here into the second branch. That call has accepted
        // the new equation by the time doDefineFunction returns.
        DataDialogRunner::setHook([&](QDialog &dialog) {
            if (auto *c = qobject_cast<CurveFitDialog *>(&dialog)) {
                c->table()->item(0, 1)->setCheckState(Qt::Checked);
                c->doDefineFunction();
                // The state is read before the row is checked again below. Without that second
                // check the weighted case would be accepted with no row to fit.
                checkedAfter = c->table()->item(0, 1)->checkState() == Qt::Checked;
                c->table()->item(0, 1)->setCheckState(Qt::Checked);
                c->accept();
            } else if (auto *g = qobject_cast<GeneralFitDialog *>(&dialog)) {
                g->findChild<QPlainTextEdit *>(QStringLiteral("eqnEdit"))
                    ->setPlainText(QStringLiteral("m1 * exp(m2 * M0); m1 = 1; m2 = 0.1;"));
                g->findChild<QCheckBox *>(QStringLiteral("weightData"))->setChecked(weight);
                g->accept();
            } else {
                // A dialog the test does not expect is accepted, so the command can go on instead
                // of waiting for a user.
                dialog.accept();
            }
        });
        MessageCatcher messages;
        fp.plot().selectCurveFit(RegInfo::FirstGeneralFit);
        DataDialogRunner::setHook(nullptr);
        QCOMPARE(fp.window->getGeneralFitTable().getFitFromId(0).equation,
                 QStringLiteral("m1 * exp(m2 * M0); m1 = 1; m2 = 0.1;"));
        QCOMPARE(fp.window->getGeneralFitTable().getFitFromId(0).weightData, weight);
        // Turning weighting on unchecks the row, while a change of the equation alone leaves it
        // checked.
        QCOMPARE(checkedAfter, !weight);
        const RegInfo *result = fitOf(sheet, 1, RegInfo::FirstGeneralFit);
        QVERIFY(result);
        if (!weight) {
            QVERIFY2(result->pointCount > 0, qPrintable(messages.texts.join(QLatin1Char('\n'))));
            QVERIFY(std::fabs(result->coefficients.at(0) - 2) < 1e-6);
            QVERIFY(std::fabs(result->coefficients.at(1) - 0.3) < 1e-6);
            fp.plot().resize(640, 480);
            fp.plot().grab().save(KeptPictures::path(QStringLiteral("mp_genfit_plot.png")));
        }
    }

    void weightedRowAsksItsWeightColumn_data()
    {
        QTest::addColumn<bool>("weighted");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("column");
        // Columns count from 0. Y is column 1, so 2 is the column after it, and 3 is the one the
        // hook chooses.
        QTest::newRow("OK takes the chosen column") << true << true << 1 << 3;
        QTest::newRow("Cancel keeps the column after Y") << true << false << 1 << 2;
        QTest::newRow("an unweighted fit asks nothing") << false << true << 0 << 2;
    }

    // Checking a row of a weighted general fit asks for its standard
    // deviations out of every column of its data window; the fit keeps it.
    void weightedRowAsksItsWeightColumn()
    {
        QFETCH(bool, weighted);
        QFETCH(bool, accept);
        QFETCH(int, asked);
        QFETCH(int, column);
        const ValuePicker::Dialogs savedPickers = ValuePicker::dialogs();
        installPickerDialogs();
        QVector<double> x, y;
        for (int i = 0; i < 12; ++i) {
            x << i;
            y << 1 + 2 * i + (i % 2 ? 0.1 : -0.1);
        }
        // The plot uses only columns 0 and 1. The other two are there to be offered as weights,
        // since the picker has to list the whole data window.
        Sheet sheet({x, y, QVector<double>(12, 5.0), QVector<double>(12, 0.5)});
        for (int c = 0; c < 4; ++c)
            sheet.window->getColumnInfo(c).setColumnName(QStringLiteral("c%1").arg(c));
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        GeneralFitTable library;
        GeneralFit fit(QStringLiteral("line"));
        fit.equation = QStringLiteral("m1 + m2 * M0; m1 = 1; m2 = 1;");
        fit.weightData = weighted;
        library.appendFit(fit, 0);
        setLibrary(*fp.window, library);
        QStringList listed;
        QString prompt;
        int proposed = -1;
        DataDialogRunner::setHook([&](QDialog &dialog) {
            if (auto *c = qobject_cast<CurveFitDialog *>(&dialog)) {
                // For a weighted fit this call opens the column picker, so the hook runs a second
                // time before the accept below.
                c->table()->item(0, 1)->setCheckState(Qt::Checked);
                c->accept();
            } else if (auto *choose = qobject_cast<ColumnSelectionDialog *>(&dialog)) {
                prompt = choose->windowTitle();
                proposed = choose->table()->currentRow();
                for (int r = 0; r < choose->table()->rowCount(); ++r)
                    listed << choose->table()->item(r, 0)->text();
                // Row 3 is chosen in the Cancel case too, which shows that the choice is dropped
                // when the picker is rejected.
                choose->table()->setCurrentCell(3, 0);
                accept ? choose->accept() : choose->reject();
            } else {
                dialog.accept();
            }
        });
        MessageCatcher messages;
        fp.plot().selectCurveFit(RegInfo::FirstGeneralFit);
        DataDialogRunner::setHook(nullptr);
        // The pickers are restored before the first check, because a failed check returns from the
        // function and would leave them installed for later tests.
        ValuePicker::setDialogs(savedPickers);
        // Each picker adds four names, so this also counts the pickers: none gives 0, and being
        // asked twice would give 8.
        QCOMPARE(listed.size(), 4 * asked);
        if (asked) {
            QCOMPARE(listed, (QStringList{"c0", "c1", "c2", "c3"}));
            QCOMPARE(prompt, QStringLiteral("Select Weighting Column"));
            QCOMPARE(proposed, 2);
        }
        const RegInfo *result = fitOf(sheet, 1, RegInfo::FirstGeneralFit);
        QVERIFY2(result, qPrintable(messages.texts.join(QLatin1Char('\n'))));
        QCOMPARE(int(result->weightColumn), column);
    }

    // ---- The plot's library command

    void editingTheLibraryOfAPlot_data()
    {
        QTest::addColumn<bool>("privateLibrary");
        QTest::newRow("shared library") << false;
        QTest::newRow("private library") << true;
    }

    void editingTheLibraryOfAPlot()
    {
        QFETCH(bool, privateLibrary);
        MPApplication *app = MPApplication::instance();
        // A copy and not a reference, because the shared case changes the application's own table.
        // It is written back at the end.
        const GeneralFitTable appBefore = app->getGeneralFitTable();
        Sheet sheet({{0, 1, 2}, {1, 2, 3}, {2, 4, 6}});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1, 2});
        setLibrary(*fp.window, libraryOf(5));
        if (privateLibrary)
            fp.window->markGenFitTablePrivate();
        // Results under ids 3 (edited), 2 (removed) and 1 (kept).
        for (int id : {1, 2, 3}) {
            // A result's type is FirstGeneralFit plus the id of its fit, so results follow the id
            // and not the position in the library.
            RegInfo fit(RegInfo::FirstGeneralFit + id);
            fit.coefficients.resize(11);
            // Two points serve as a mark: a result that is computed again gets 100, so a count of
            // 2 later means it was not touched.
            fit.pointCount = 2;
            fit.xPoints = {0, 1};
            fit.yPoints = {0, 1};
            sheet.window->getCurveFitList(1).append(fit);
        }
        // Cleared so that, if the flag is set afterwards, the library command must have set it.
        app->fileSettings().macroFileModified = false;
        DataDialogRunner::setHook([](QDialog &dialog) {
            if (auto *d = qobject_cast<GeneralFitLibraryDialog *>(&dialog)) {
                d->list()->setCurrentRow(3);
                d->editFit();
                // Row 3 would otherwise still be selected, and removeFit could take the edited fit
                // along with row 2.
                d->list()->clearSelection();
                d->list()->setCurrentRow(2);
                d->removeFit();
                // After the removal the list is fit 0, fit 1, fit 3, fit 4. Moving the last row to
                // the front gives fit 4, fit 0, fit 1, fit 3, the order the library and the menu
                // are checked for.
                QListWidgetItem *last = d->list()->takeItem(d->list()->count() - 1);
                d->list()->insertItem(0, last);
                d->accept();
            } else if (auto *g = qobject_cast<GeneralFitDialog *>(&dialog)) {
                g->findChild<QPlainTextEdit *>(QStringLiteral("eqnEdit"))->setPlainText(QStringLiteral("m1 * M0"));
                g->accept();
            } else {
                dialog.reject();
            }
        });
        fp.plot().editGeneralFitLibrary();
        DataDialogRunner::setHook(nullptr);
        const GeneralFitTable &library = fp.window->getGeneralFitTable();
        QCOMPARE(library.getFitCount(), 4);
        QCOMPARE(library.getFitName(0), QStringLiteral("fit 4"));
        QVERIFY(!library.isValidFitId(2));
        // Looked up by id: the edited fit began at position 3 and is at position 3 again, but with
        // other fits before it.
        QCOMPARE(library.getFitFromId(3).equation, QStringLiteral("m1 * M0"));
        // The removed id's results went; the edited one was computed again
        // (the plot's 100 curve points), the kept one was left alone.
        QCOMPARE(sheet.window->findCurveFitOfType(1, RegInfo::FirstGeneralFit + 2, false), -1);
        const QVector<RegInfo> &fits = sheet.window->getCurveFitList(1);
        const int edited = sheet.window->findCurveFitOfType(1, RegInfo::FirstGeneralFit + 3, false);
        const int kept = sheet.window->findCurveFitOfType(1, RegInfo::FirstGeneralFit + 1, false);
        // Both positions are used as indexes below, and findCurveFitOfType gives -1 for a type it
        // does not find.
        QVERIFY(edited >= 0 && kept >= 0);
        QCOMPARE(fits.at(edited).pointCount, 100);
        QCOMPARE(fits.at(kept).pointCount, 2);
        // The menu lists the new order.
        QMenu *menu = app->getMenu(GeneralFitMenuId);
        QVERIFY(menu);
        // Only the checkable entries of the menu are fits; the others are skipped.
        QStringList names;
        for (QAction *a : menu->actions())
            if (a->isCheckable())
                names << a->text();
        QCOMPARE(names, (QStringList{"fit 4", "fit 0", "fit 1", "fit 3"}));
        // A private library belongs to its plot window: the application's table and the modified
        // mark of the macro file stay as they were. A shared one changes both.
        if (privateLibrary) {
            QCOMPARE(app->getGeneralFitTable().getFitCount(), appBefore.getFitCount());
            QVERIFY(!app->fileSettings().macroFileModified);
        } else {
            QCOMPARE(app->getGeneralFitTable().getFitCount(), 4);
            QVERIFY(app->fileSettings().macroFileModified);
        }
        // One undo step brings the library and the removed results back.
        fp.window->undoStack()->undo();
        QCOMPARE(fp.window->getGeneralFitTable().getFitCount(), 5);
        QVERIFY(sheet.window->findCurveFitOfType(1, RegInfo::FirstGeneralFit + 2, false) >= 0);
        // The table comes back by reference, so this assignment replaces the application's own.
        // The menu is built separately and has to be made again to match.
        app->getGeneralFitTable() = appBefore;
        app->buildGeneralFitMenu(appBefore);
    }
};

MP_TEST_MAIN(tst_GeneralFitDialogs)
#include "tst_generalfitdialogs.moc"
