/*
 * Drives the MacroList dialog over the application's own macro list and checks what it shows, what
 * it stores and whether the macro file counts as modified. Tests fill the shared list with
 * setList(), build a dialog on it, act through widgets or slots, then compare listNames(), the
 * dialog's working state, with storedNames(), the application's list. The two may differ until the
 * dialog is accepted. List, calculator and file settings belong to the one MPApplication instance,
 * so what one test leaves there is still present when the next one starts.
 */
#include "FormulaUiTestSupport.h"

#include "shell/FileSettings.h"
#include "core/Accessors.h"
#include "formula/CalcEqnList.h"
#include "formula/Calculator.h"
#include "formula/CalculatorEqn.h"
#include "formulaui/MacroList.h"
#include "support/MPTestMain.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

namespace {

// A macro whose program is the text given, in the angle mode given.
CalculatorEqn makeMacro(const QString &name, const QString &program = QStringLiteral("pi"), bool degrees = true)
{
    CProgramData data(2000, 100);
    QString error;
    // parseProgram() returns true on failure. That does not stop the test: the parser's message
    // goes to the log and a macro is still built from whatever data holds.
    if (Calculator::parseProgram(program, error, data))
        qWarning() << "test program does not parse:" << error;
    return CalculatorEqn(data.getCompressedProgram(), degrees, name);
}

// Replaces the application's whole list. The macros all get the default program and degree mode,
// so they differ by name alone and a name is enough to follow a row through an edit.
void setList(const QStringList &names)
{
    QVector<CalculatorEqn> macros;
    for (const QString &name : names)
        macros.append(makeMacro(name));
    MPApplication::instance()->getMacroList()->setEqnList(macros);
}

// Reads the row texts and checks them against the macros behind them in one go. A row showing "b"
// over a macro named "c" comes out as "b (stored as c)", so a plain comparison of names also fails
// when text and macro have drifted apart.
QStringList listNames(const MacroList &dialog)
{
    QStringList names;
    const QListWidget *list = dialog.widgets().macroList;
    for (int row = 0; row < list->count(); ++row) {
        names << list->item(row)->text();
        if (dialog.macroAt(row).getEqnName() != list->item(row)->text())
            names.last() += QStringLiteral(" (stored as ") + dialog.macroAt(row).getEqnName() + QLatin1Char(')');
    }
    return names;
}

// Looks past any open dialog at the application's list, so edits that are still pending do not
// appear here.
QStringList storedNames()
{
    QStringList names;
    for (const CalculatorEqn &eqn : MPApplication::instance()->getMacroList()->getEqnList())
        names << eqn.getEqnName();
    return names;
}

// Covers the four buttons that depend on a selection. The names come in the order of the braces
// below, whatever the layout of the dialog. addMacro and fromCalculator are left out because they
// work without a selection.
QStringList enabledSelectionButtons(const MacroList &dialog)
{
    QStringList names;
    const Ui_MacroList &w = dialog.widgets();
    for (QPushButton *b : {w.deleteMacro, w.duplicateMacro, w.editMacro, w.toCalculator})
        if (b->isEnabled())
            names << b->objectName();
    return names;
}

void selectRows(MacroList &dialog, const QVector<int> &rows)
{
    QListWidget *list = dialog.widgets().macroList;
    list->clearSelection();
    // Clearing the selection does not clear the current row, so "nothing selected" needs both
    // steps.
    if (rows.isEmpty()) {
        list->setCurrentRow(-1);
        return;
    }
    // The first row given becomes the current one. The others are only added to the selection, so
    // {0, 2, 4} leaves row 0 current with three rows selected.
    list->setCurrentRow(rows.first(), QItemSelectionModel::ClearAndSelect);
    for (int row : rows.mid(1))
        list->item(row)->setSelected(true);
}

} // namespace

class tst_MacroList : public QObject
{
    Q_OBJECT
private:
    // Takes the grabbed pictures. A QTemporaryDir deletes its directory when it is destroyed,
    // unless automatic removal is switched off.
    QTemporaryDir folder;

private slots:
    void initTestCase()
    {
        keepPicturesWhenAsked(folder);
    }

    // Qt Test calls this before each data row too. The modified flag must start out false for the
    // tests that compare it, and degree mode has to be restored because
    // radianMacroSwitchesTheCalculator() leaves the calculator in radians.
    void init()
    {
        MPApplication::instance()->setMacroFileModified(false);
        MPApplication::instance()->getCalculator()->setDegRadMode(true);
    }

    void anEmptyList()
    {
        setList({});
        MacroList dialog(MPApplication::instance()->getMacroList(), nullptr);
        QCOMPARE(dialog.widgets().macroList->count(), 0);
        // With no macro there is nothing to select, so the four selection buttons are off while
        // the two that add a macro stay usable.
        QCOMPARE(enabledSelectionButtons(dialog), QStringList());
        QVERIFY(dialog.widgets().addMacro->isEnabled() && dialog.widgets().fromCalculator->isEnabled());
        dialog.accept();
        QCOMPARE(storedNames(), QStringList());
    }

    void listEdits_data()
    {
        QTest::addColumn<QVector<int>>("selected");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("names");
        // The row expected to be current afterwards: -1 means no current row, and -2 means that
        // the position is not checked.
        QTest::addColumn<int>("current");
        const QVector<int> none;
        // Rows count from 0, so row 3 is "d". The new macro takes index 3 and pushes "d" and "e"
        // down by one.
        QTest::newRow("New before the selected row 3") << QVector<int>{3} << "new"
                                                       << QStringList({"a", "b", "c", "Empty Macro", "d", "e"}) << 3;
        QTest::newRow("New with nothing selected appends") << none << "new"
                                                           << QStringList({"a", "b", "c", "d", "e", "Empty Macro"}) << 5;
        QTest::newRow("Duplicate goes directly below") << QVector<int>{1} << "duplicate"
                                                       << QStringList({"a", "b", "b Copy", "c", "d", "e"}) << 2;
        QTest::newRow("Duplicate with nothing selected") << none << "duplicate"
                                                         << QStringList({"a", "b", "c", "d", "e"}) << -1;
        QTest::newRow("Remove three selected") << QVector<int>{0, 2, 4} << "remove" << QStringList({"b", "d"}) << -2;
        QTest::newRow("Add from Calculator before the selection")
            << QVector<int>{1} << "fromCalculator" << QStringList({"a", "Calculator", "b", "c", "d", "e"}) << 1;
    }

    // Performs one edit per data row on the same five macros, looks at the working list, then
    // accepts and looks at the stored one.
    void listEdits()
    {
        QFETCH(QVector<int>, selected);
        QFETCH(QString, action);
        QFETCH(QStringList, names);
        QFETCH(int, current);
        setList({"a", "b", "c", "d", "e"});
        MacroList dialog(MPApplication::instance()->getMacroList(), nullptr);
        dialog.show();
        selectRows(dialog, selected);
        const Ui_MacroList &w = dialog.widgets();
        QPushButton *button = action == QLatin1String("new")         ? w.addMacro
                              : action == QLatin1String("duplicate") ? w.duplicateMacro
                              : action == QLatin1String("remove")    ? w.deleteMacro
                                                                     : w.fromCalculator;
        // Only "Duplicate with nothing selected" is meant to come this way. A click on a disabled
        // button would be swallowed and prove nothing about the slot, so the slot is called
        // directly.
        if (!button->isEnabled())
            dialog.duplicateEqn(); // a disabled button: the slot itself does nothing either
        else
            QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(listNames(dialog), names);
        if (current >= -1)
            QCOMPARE(dialog.getCurrentPosition(), current);
        // The copy sits directly below its source, so the row above current is the original.
        // Program and angle mode must match; only the name differs.
        if (action == QLatin1String("duplicate") && current >= 0) {
            QCOMPARE(dialog.macroAt(current).getProgramData(), dialog.macroAt(current - 1).getProgramData());
            QCOMPARE(dialog.macroAt(current).isDegreeMode(), dialog.macroAt(current - 1).isDegreeMode());
        }
        // Nothing reaches the macro list before OK.
        QCOMPARE(storedNames(), QStringList({"a", "b", "c", "d", "e"}));
        dialog.accept();
        QCOMPARE(storedNames(), names);
    }

    void namesAreStoredAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        // The two rows after this one show that names are not policed: an empty name and one
        // already in use are both stored as they are.
        QTest::newRow("a new name") << "renamed";
        QTest::newRow("empty") << "";
        QTest::newRow("another macro's name") << "c";
    }

    // Edits the name of "b" in row 1 and then inserts a macro before it. The renamed macro moves
    // to row 2, so a name committed too late would land on "Empty Macro" instead.
    void namesAreStoredAsTyped()
    {
        QFETCH(QString, typed);
        setList({"a", "b", "c"});
        MacroList dialog(MPApplication::instance()->getMacroList(), nullptr);
        dialog.show();
        selectRows(dialog, {1});
        QLineEdit *name = dialog.widgets().nameEdit;
        name->setFocus();
        name->selectAll();
        // Real key presses are sent because QLineEdit::setText() does not emit textEdited(). For
        // the empty name keyClicks() sends nothing, so this Backspace is the whole edit.
        QTest::keyClick(name, Qt::Key_Backspace);
        QTest::keyClicks(name, typed);
        // New without Return: the typed name stays on the macro that had it.
        dialog.newEqn();
        QCOMPARE(listNames(dialog), QStringList({"a", "Empty Macro", typed, "c"}));
        dialog.accept();
        QCOMPARE(storedNames(), QStringList({"a", "Empty Macro", typed, "c"}));
    }

    void okWritesTheDraggedOrderAndRebuildsTheMenu()
    {
        setList({"a", "b", "c"});
        MacroList dialog(MPApplication::instance()->getMacroList(), nullptr);
        QAbstractItemModel *model = dialog.widgets().macroList->model();
        // Moves the last row to the top through the model, as a stand-alone step without mouse
        // events: a, b, c becomes c, a, b. The macros must follow their rows, which listNames()
        // checks.
        QVERIFY(model->moveRow(QModelIndex(), 2, QModelIndex(), 0));
        QCOMPARE(listNames(dialog), QStringList({"c", "a", "b"}));
        QTest::mouseClick(dialog.widgets().OkCancelBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(storedNames(), QStringList({"c", "a", "b"}));
        QStringList menu;
        // The actions must come in the new order as well, so accepting has to refresh them along
        // with the list.
        for (const QAction *action : MPApplication::instance()->getMacroList()->getActionList())
            menu << action->text();
        QCOMPARE(menu, QStringList({"c", "a", "b"}));
    }

    void showMacrosCommand_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("OK marks the macro file") << true;
        QTest::newRow("Cancel leaves everything") << false;
    }

    void showMacrosCommand()
    {
        QFETCH(bool, accepted);
        FormulaHooks hooks;
        setList({"a", "b"});
        DataDialogRunner::setHook([&](QDialog &dialog) {
            // The cast is unchecked. It relies on the hook being handed the dialog of the command
            // called below.
            auto &list = static_cast<MacroList &>(dialog);
            QCOMPARE(list.windowTitle(), QStringLiteral("Show Macros"));
            // No row is selected here first: the dialog opens with its first macro current, so "a"
            // is the one removed and "b" remains.
            list.removeEqn();
            if (accepted)
                list.accept();
            else
                list.reject();
        });
        MPApplication::instance()->Macros_ShowMacroList();
        QCOMPARE(MPApplication::instance()->fileSettings().macroFileModified, accepted);
        QCOMPARE(storedNames(), accepted ? QStringList({"b"}) : QStringList({"a", "b"}));
    }

    // Pressing OK in the program editor is not enough to mark the macro file; the program must
    // really differ.
    void programEditsMarkOnlyWhenChanged_data()
    {
        QTest::addColumn<bool>("change");
        QTest::newRow("unchanged") << false;
        QTest::newRow("changed") << true;
    }

    void programEditsMarkOnlyWhenChanged()
    {
        QFETCH(bool, change);
        setList({"a"});
        MacroList dialog(MPApplication::instance()->getMacroList(), nullptr);
        dialog.show();
        QTest::mouseClick(dialog.widgets().editMacro, Qt::LeftButton);
        QVERIFY(dialog.isEditInProgress());
        // Editor and list take turns in the same dialog. isVisible() is true only for widgets
        // whose window is shown, hence the show() above.
        QVERIFY(dialog.widgets().editorAreaFrame->isVisible() && !dialog.widgets().macroAreaFrame->isVisible());
        grabToFile(&dialog, folder.path(), QStringLiteral("macro-list-editor"));
        if (change)
            dialog.widgets().editorArea->setText(QStringLiteral("rcl 2"), false);
        QTest::mouseClick(dialog.widgets().editOkCancel->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY(!dialog.isEditInProgress());
        QCOMPARE(MPApplication::instance()->fileSettings().macroFileModified, change);
        // A program edit sets the flag as soon as the editor is accepted. Rejecting the dialog
        // afterwards must neither clear the flag nor set it for an unchanged program.
        dialog.reject(); // marked already, whichever way the dialog ends
        QCOMPARE(MPApplication::instance()->fileSettings().macroFileModified, change);
    }

    // Changes angle mode and program in the editor, then sends the macro to the calculator, which
    // must take over both.
    void radianMacroSwitchesTheCalculator()
    {
        setList({"a"});
        Calculator *calculator = MPApplication::instance()->getCalculator();
        MacroList dialog(MPApplication::instance()->getMacroList(), nullptr);
        dialog.show();
        dialog.editEqn();
        QVERIFY(dialog.widgets().degreeMode->isChecked());
        dialog.widgets().degreeMode->setChecked(false);
        dialog.widgets().editorArea->setText(QStringLiteral("sto 3"), false);
        dialog.editAreaOK();
        QVERIFY(!dialog.macroAt(0).isDegreeMode());
        QCOMPARE(dialog.macroAt(0).getEqnName(), QStringLiteral("a"));
        QTest::mouseClick(dialog.widgets().toCalculator, Qt::LeftButton);
        QVERIFY(!calculator->isDegreeMode());
        // The programs are compared as generated text, so equality means the same commands.
        QCOMPARE(Calculator::generateProgramText(calculator->getProgram()),
                 Calculator::generateProgramText(dialog.macroAt(0)));
    }

    void aSyntaxErrorSelectsTheFailingLine()
    {
        setList({"a"});
        MacroList dialog(MPApplication::instance()->getMacroList(), nullptr);
        dialog.show();
        dialog.editEqn();
        // Kept to show that a refused program leaves the macro untouched, byte for byte.
        const QByteArray before = dialog.macroAt(0).getProgramData();
        // Only the middle line fails to parse. The selection must cover just that line, not the
        // valid ones around it, and the editor stays open.
        dialog.widgets().editorArea->setText(QStringLiteral("pi\nsto 100\nrcl 1"), false);
        dialog.editAreaOK();
        QVERIFY(dialog.isEditInProgress());
        QCOMPARE(dialog.widgets().editorArea->getEditor()->textCursor().selectedText(),
                 QStringLiteral("sto 100"));
        QCOMPARE(dialog.macroAt(0).getProgramData(), before);
    }

    void keysInBothViews_data()
    {
        QTest::addColumn<bool>("editorView");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("editStillOpen");
        // The expected QDialog result, where -1 means that the dialog itself was not ended.
        QTest::addColumn<int>("result");
        QTest::newRow("editor: keypad Enter commits") << true << int(Qt::Key_Enter) << false << -1;
        QTest::newRow("editor: Return adds a line") << true << int(Qt::Key_Return) << true << -1;
        QTest::newRow("editor: Escape cancels the edit only") << true << int(Qt::Key_Escape) << false << -1;
        QTest::newRow("list: Escape cancels the dialog") << false << int(Qt::Key_Escape) << false
                                                         << int(QDialog::Rejected);
        QTest::newRow("list: Return accepts the dialog") << false << int(Qt::Key_Return) << false
                                                         << int(QDialog::Accepted);
    }

    void keysInBothViews()
    {
        QFETCH(bool, editorView);
        QFETCH(int, key);
        QFETCH(bool, editStillOpen);
        QFETCH(int, result);
        setList({"a"});
        MacroList dialog(MPApplication::instance()->getMacroList(), nullptr);
        // A fresh dialog already has the result 0, which equals QDialog::Rejected. Starting from
        // -1 makes a real rejection distinguishable from no decision at all.
        dialog.setResult(-1);
        dialog.show();
        QWidget *target = dialog.widgets().macroList;
        if (editorView) {
            dialog.editEqn();
            target = dialog.widgets().editorArea->getEditor();
        }
        const QString before = dialog.widgets().editorArea->getText();
        // Enter carries the keypad modifier as it does on a real keyboard; the main Return key is
        // sent without one. In the editor the first commits while the second types a line break.
        QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(dialog.isEditInProgress(), editStillOpen);
        QCOMPARE(dialog.result(), result);
        if (editStillOpen)
            QCOMPARE(dialog.widgets().editorArea->getText(), QLatin1Char('\n') + before); // the cursor starts at the top
    }

    void aFullListRefusesMore_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("New") << "new";
        QTest::newRow("Duplicate") << "duplicate";
        QTest::newRow("Add from Calculator") << "fromCalculator";
    }

    void aFullListRefusesMore()
    {
        QFETCH(QString, action);
        QStringList names;
        // One hundred macros, m0 to m99, fill the list: the next one must be refused, whichever
        // way it is added.
        for (int i = 0; i < 100; ++i)
            names << QStringLiteral("m%1").arg(i);
        setList(names);
        MacroList dialog(MPApplication::instance()->getMacroList(), nullptr);
        selectRows(dialog, {10});
        // The counter keeps running across tests, so only the difference counts. A refusal gives
        // exactly one beep.
        const int beeps = GetBeepCount();
        if (action == QLatin1String("new"))
            dialog.newEqn();
        else if (action == QLatin1String("duplicate"))
            dialog.duplicateEqn();
        else
            dialog.AddCalcEqn();
        QCOMPARE(GetBeepCount(), beeps + 1);
        QCOMPARE(dialog.widgets().macroList->count(), 100);
    }

    void theListViewLooksRight()
    {
        setList({"Smooth", "Sum of squares", "Empty Macro"});
        MacroList dialog(MPApplication::instance()->getMacroList(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The first macro is current from the start, so its name is in the edit field without any
        // click.
        QCOMPARE(dialog.widgets().nameEdit->text(), QStringLiteral("Smooth"));
        QCOMPARE(dialog.widgets().fileNameLabel->text(), MPApplication::instance()->fileSettings().macroFileName);
        grabToFile(&dialog, folder.path(), QStringLiteral("macro-list"));
    }
};

// The class is defined in a source file, so its moc output has to be included here, after the
// definition.
MP_TEST_MAIN(tst_MacroList)
#include "tst_macrolist.moc"
