/*
 * Runs the row and column commands on data windows and checks cells, current cell, undo stack and
 * remembered settings. Commands that open a dialog get their answer from a hook, which
 * answerNextDialog must install before the command is called, because the dialog runs inside that
 * call. Hook and settings outlive a single test, so init resets both. WindowState takes a snapshot
 * of a window, and an empty differenceFrom means that two snapshots agree, which is how undo, redo
 * and refused commands are checked.
 */
#include "shell/DataDialogRunner.h"
#include "shell/MessageCatcher.h"
#include "data/window/datawindow/Fixture.h"
#include "data/window/datawindow/WindowState.h"
#include "shell/ProgramSettings.h"
#include "shell/MiscSettings.h"
#include "data/window/DataWindowRowColumnCommands.h"
#include "dialogs/data/AddRows.h"
#include "dialogs/data/GoToCell.h"
#include "support/MPTestMain.h"

#include <QApplication>
#include <QSpinBox>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <QStringList>

Q_DECLARE_METATYPE(DataTableCellRange)

namespace {

// These texts are compared with the caught messages character by character, so they have to be
// spelled exactly as the window reports them.
const QString TooManyColumns = "Sorry, you cannnot add another column to this window.";
const QString TooManyRows = "Sorry, too many rows in this data window.";

// Returns a reference, so an assignment through it changes the settings the commands read.
MiscSettings &settings()
{
    return GetMiscSettings();
}

// Answers the next dialog of type D run through the dialog runner: `fill`
// sets its controls, then it is accepted (or rejected when `accept` is false).
template <typename D> void answerNextDialog(std::function<void(D *)> fill, bool accept = true)
{
    // The hook lives on after this function returns and may be copied; the shared pointer keeps
    // one flag for all its copies.
    auto answered = std::make_shared<bool>(false);
    DataDialogRunner::setHook([fill, accept, answered](QDialog &shown) {
        // A dialog of another type gives null here. The check below then records the failure and
        // returns from the hook before anything is filled in.
        auto *dialog = qobject_cast<D *>(&shown);
        // Each answer serves one dialog; a second one is refused.
        QVERIFY2(dialog && !*answered, "expected dialog is not open");
        *answered = true;
        if (fill)
            fill(dialog);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
}

void select(DataWindow &w, const DataTableCellRange &range, const DataTableCell &cell)
{
    w.setSelectionRangeCmd(range, cell, false);
}

} // namespace

// The Data-menu row and column commands: their effect, their single undo step
// and the dialogs that feed them.
class TestDWinRowColumn : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so no case sees
    // the settings left by another.
    void init();
    void undoRedoRestoreEverything_data();
    void undoRedoRestoreEverything();
    void insertRowShiftsSelectedColumnsOnly();
    void deleteRowActsOnEveryColumn();
    void insertColumnAtCurrentCell();
    void deleteAllColumnsKeepsTwo();
    void deleteColumnInTwoColumnWindowChangesNothing();
    void compressRows_data();
    void compressRows();
    void addRowsRemembersAndRounds();
    void addRowsAtLimitUndoesItself();
    void appendColumnsStores999();
    void appendColumnsAtLimitUndoesItself();
    void cancelChangesNothing();
    void goToCellClampsToTheWindow();
    void goToOwnCellChangesNothing();
    void nullWindowIsIgnored();
};

void TestDWinRowColumn::init()
{
    DataDialogRunner::setHook(nullptr);
    // addRowsRemembersAndRounds and cancelChangesNothing expect to start from these values.
    settings().addRowsCount = 1;
    settings().addColumnsCount = 1;
    settings().goToRow = 0;
    settings().goToColumn = 0;
}

using Command = void (*)(DataWindow *);

void TestDWinRowColumn::undoRedoRestoreEverything_data()
{
    // An index into the `commands` array of the test function; the two must keep the same order.
    QTest::addColumn<int>("command");
    QTest::addColumn<DataTableCellRange>("selection");
    QTest::newRow("insert row") << 0 << DataTableCellRange(2, 1, 4, 2);
    QTest::newRow("delete row") << 1 << DataTableCellRange(2, 1, 4, 2);
    QTest::newRow("insert column") << 2 << DataTableCellRange(2, 1, 4, 2);
    QTest::newRow("delete column") << 3 << DataTableCellRange(2, 1, 4, 2);
    // The fixture has five columns, 0 to 4, so this selection touches them all.
    QTest::newRow("delete every column") << 3 << DataTableCellRange(0, 0, 3, 4);
    QTest::newRow("compress rows") << 4 << DataTableCellRange(1, 1, 1, 1);
    QTest::newRow("add rows") << 5 << DataTableCellRange(3, 0, 3, 0);
    QTest::newRow("append columns") << 6 << DataTableCellRange(3, 0, 3, 0);
}

void TestDWinRowColumn::undoRedoRestoreEverything()
{
    QFETCH(int, command);
    QFETCH(DataTableCellRange, selection);
    const Command commands[] = {doDWInsertRow,    doDWDeleteRow, doDWInsertColumn, doDWDeleteColumn,
                                doDWCompressRows, doDWAddRows,   doDWAppendColumns};
    // 250 rows of which 15 are filled, which leaves compressing the rows something to remove.
    auto w = makeFixtureWindow(250, 15);
    select(*w, selection, selection.topLeft());
    if (command == 5)
        answerNextDialog<AddRows>([](AddRows *d) { d->spinBox()->setValue(200); });
    if (command == 6)
        answerNextDialog<AddColumns>([](AddColumns *d) { d->spinBox()->setValue(3); });
    const WindowState before = WindowState::of(*w);
    commands[command](w.get());
    const WindowState after = WindowState::of(*w);
    // Without this a command that does nothing would pass, since undo and redo would have nothing
    // to get wrong.
    QVERIFY(!before.differenceFrom(after).isEmpty());
    // The whole command has to be one step, because the single undo below must bring everything
    // back.
    QCOMPARE(w->undoStack()->count(), 1);
    w->undoStack()->undo();
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
    w->undoStack()->redo();
    QCOMPARE(WindowState::of(*w).differenceFrom(after), QString());
}

void TestDWinRowColumn::insertRowShiftsSelectedColumnsOnly()
{
    auto w = makeFixtureWindow();
    select(*w, DataTableCellRange(4, 2, 6, 3), DataTableCell(4, 2));
    doDWInsertRow(w.get());
    QVERIFY(!w->getColumn(2)->isFilled(4));
    // The old row 4 (4 * 2.5 = 10) is now in row 5: one empty row went in at the top of the
    // selection, although three rows are selected.
    QCOMPARE(w->getColumn(2)->getDataValue(5), 4 * 2.5);
    QVERIFY(!w->getColumn(3)->isFilled(4));
    QCOMPARE(w->getColumn(3)->getDataValue(5), 40.0);
    // Columns outside the selection keep their rows.
    QCOMPARE(w->getColumn(0)->getDataValue(4), 4.25);
    QCOMPARE(w->getColumn(1)->getStringValue(4), QString("t4"));
    QCOMPARE(w->getCurrentCell(), DataTableCell(4, 2));
}

void TestDWinRowColumn::deleteRowActsOnEveryColumn()
{
    auto w = makeFixtureWindow();
    select(*w, DataTableCellRange(2, 1, 3, 1), DataTableCell(2, 1));
    doDWDeleteRow(w.get());
    // Rows 2 and 3 are gone, so the old row 4 stands in row 2, here in a column outside the
    // selection.
    QCOMPARE(w->getColumn(0)->getDataValue(2), 4.25);
    QCOMPARE(w->getColumn(1)->getStringValue(2), QString("t4"));
    QCOMPARE(w->getColumn(3)->getDataValue(2), 40.0);
    // The row count stays the same; the cells below move up and leave empty rows at the end.
    QCOMPARE(w->getRowCount(), 20);
}

void TestDWinRowColumn::insertColumnAtCurrentCell()
{
    auto w = makeFixtureWindow();
    // The selection starts in column 1 but the current cell is in column 2, which shows which of
    // them sets the place.
    select(*w, DataTableCellRange(3, 1, 5, 3), DataTableCell(5, 2));
    doDWInsertColumn(w.get());
    QCOMPARE(w->getColumnCount(), 6);
    QVERIFY(DataWindow::IsColumnEmpty(w->getColumn(2)));
    // 2.5 is row 1 of the former column 2, now pushed one to the right.
    QCOMPARE(w->getColumn(3)->getDataValue(1), 2.5);
    QCOMPARE(w->getCurrentCell(), DataTableCell(0, 2));
}

void TestDWinRowColumn::deleteAllColumnsKeepsTwo()
{
    auto w = makeFixtureWindow();
    select(*w, DataTableCellRange(0, 0, 19, 4), DataTableCell(0, 0));
    doDWDeleteColumn(w.get());
    // Five columns are selected, yet two stay behind, emptied and given their default names.
    QCOMPARE(w->getColumnCount(), 2);
    for (int c = 0; c < 2; ++c) {
        QVERIFY(DataWindow::IsColumnEmpty(w->getColumn(c)));
        QCOMPARE(w->getColumnName(c), DataWindow::BuildDefaultColumnName(c));
    }
    QCOMPARE(w->getCurrentCell(), DataTableCell(0, 0));
}

void TestDWinRowColumn::deleteColumnInTwoColumnWindowChangesNothing()
{
    DataWindow w(2, 100, nullptr);
    {
        DataWindowNoUndo off(&w);
        w.setDataValueFM(0, 0, 1.0);
    }
    w.clearUndoStack();
    // Both columns are selected, but a window of two is already at the smallest size, so even the
    // value in (0, 0) has to survive.
    select(w, DataTableCellRange(0, 0, 0, 1), DataTableCell(0, 0));
    doDWDeleteColumn(&w);
    QCOMPARE(w.getColumnCount(), 2);
    QVERIFY(w.getColumn(0)->isFilled(0));
}

void TestDWinRowColumn::compressRows_data()
{
    // The row index of the one filled cell, or -1 to fill none.
    QTest::addColumn<int>("lastFilled");
    QTest::addColumn<int>("rows");
    // Index 249 means 250 rows in use, which goes up to the next hundred, 300.
    QTest::newRow("index 249") << 249 << 300;
    QTest::newRow("index 300") << 300 << 400;
    QTest::newRow("empty window") << -1 << 100;
}

void TestDWinRowColumn::compressRows()
{
    QFETCH(int, lastFilled);
    QFETCH(int, rows);
    DataWindow w(3, 1000, nullptr);
    if (lastFilled >= 0) {
        DataWindowNoUndo off(&w);
        w.setDataValueFM(lastFilled, 1, 7.0);
    }
    w.clearUndoStack();
    // Row 900 lies beyond the compressed window, so the current cell has to move to the new last
    // row and keep its column.
    select(w, DataTableCellRange(900, 2, 900, 2), DataTableCell(900, 2));
    doDWCompressRows(&w);
    QCOMPARE(w.getRowCount(), rows);
    QCOMPARE(w.getCurrentCell(), DataTableCell(rows - 1, 2));
}

void TestDWinRowColumn::addRowsRemembersAndRounds()
{
    DataWindow w(3, 100, nullptr);
    // -1 is no value the box would offer, so it shows if the hook never ran.
    int offered = -1;
    answerNextDialog<AddRows>([&offered](AddRows *d) {
        offered = d->spinBox()->value();
        d->spinBox()->setValue(250);
    });
    doDWAddRows(&w);
    // The stored count is 1 from init, but the box offers 100.
    QCOMPARE(offered, 100);
    QCOMPARE(settings().addRowsCount, 250);
    // 100 + 250 = 350 rows are rounded up to 400, while the setting above keeps the 250 that was
    // entered.
    QCOMPARE(w.getRowCount(), 400);
    QCOMPARE(w.getCurrentCell().row, 100);
    // Opens the dialog again just to read what it offers, then cancels it.
    answerNextDialog<AddRows>([&offered](AddRows *d) { offered = d->spinBox()->value(); }, false);
    doDWAddRows(&w);
    QCOMPARE(offered, 250);
}

void TestDWinRowColumn::addRowsAtLimitUndoesItself()
{
    MessageCatcher messages;
    DataWindow w(2, 1000000, nullptr);
    // A selection of several cells, so that a command which fails to give it back is noticed.
    select(w, DataTableCellRange(5, 1, 7, 1), DataTableCell(6, 1));
    const WindowState before = WindowState::of(w);
    answerNextDialog<AddRows>([](AddRows *d) { d->spinBox()->setValue(100); });
    doDWAddRows(&w);
    QCOMPARE(messages.texts, QStringList{TooManyRows});
    QCOMPARE(WindowState::of(w).differenceFrom(before), QString());
    // The refused step is taken off the stack completely; a plain undo would have left it there
    // for redo.
    QVERIFY(!w.undoStack()->canRedo());
    QCOMPARE(w.undoStack()->count(), 0);
}

void TestDWinRowColumn::appendColumnsStores999()
{
    DataWindow w(3, 100, nullptr);
    MessageCatcher messages;
    answerNextDialog<AddColumns>([](AddColumns *d) { d->spinBox()->setValue(1000); });
    doDWAppendColumns(&w);
    // 1000 was entered, but 999 is what comes back and is stored.
    QCOMPARE(settings().addColumnsCount, 999);
    // 3 + 999 passes the limit: cut short at 1000 with the message.
    QCOMPARE(w.getColumnCount(), 1000);
    QCOMPARE(messages.texts, QStringList{TooManyColumns});
    QCOMPARE(w.getCurrentCell().column, 3);
    int offered = 0;
    answerNextDialog<AddColumns>([&offered](AddColumns *d) { offered = d->spinBox()->value(); }, false);
    doDWAppendColumns(&w);
    QCOMPARE(offered, 999);
}

void TestDWinRowColumn::appendColumnsAtLimitUndoesItself()
{
    MessageCatcher messages;
    // The window is already at the limit, so not even one column fits, unlike in
    // appendColumnsStores999, where 997 are added.
    DataWindow w(1000, 100, nullptr);
    select(w, DataTableCellRange(1, 1, 2, 2), DataTableCell(2, 2));
    const WindowState before = WindowState::of(w);
    answerNextDialog<AddColumns>([](AddColumns *d) { d->spinBox()->setValue(5); });
    doDWAppendColumns(&w);
    QCOMPARE(messages.texts, QStringList{TooManyColumns});
    QCOMPARE(WindowState::of(w).differenceFrom(before), QString());
    QVERIFY(!w.undoStack()->canRedo());
    QCOMPARE(w.undoStack()->count(), 0);
}

void TestDWinRowColumn::cancelChangesNothing()
{
    auto w = makeFixtureWindow();
    const WindowState before = WindowState::of(*w);
    // The value differs from the stored 1, so storing it in spite of the cancel would be seen.
    answerNextDialog<AddRows>([](AddRows *d) { d->spinBox()->setValue(500); }, false);
    doDWAddRows(w.get());
    answerNextDialog<GoToCell>([](GoToCell *d) { d->rowSpinBox()->setValue(9); }, false);
    doDWGoToCell(w.get());
    QCOMPARE(settings().addRowsCount, 1);
    QCOMPARE(settings().goToRow, 0);
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
    QCOMPARE(w->undoStack()->count(), 0);
}

void TestDWinRowColumn::goToCellClampsToTheWindow()
{
    DataWindow w(5, 100, nullptr);
    int offeredRow = -1;
    answerNextDialog<GoToCell>([&offeredRow](GoToCell *d) {
        offeredRow = d->rowSpinBox()->value();
        d->rowSpinBox()->setValue(999999);
        d->columnSpinBox()->setValue(999);
    });
    doDWGoToCell(&w);
    QCOMPARE(offeredRow, 0);
    QCOMPARE(w.getCurrentCell(), DataTableCell(99, 4));
    // The setting keeps the number as entered; it is the move that is limited to the last cell.
    QCOMPARE(settings().goToRow, 999999);
    QCOMPARE(w.undoStack()->count(), 0);
}

void TestDWinRowColumn::goToOwnCellChangesNothing()
{
    DataWindow w(5, 100, nullptr);
    // The current cell is not the corner of the selection, so a real move to (4, 1) would shrink
    // the range and be noticed.
    select(w, DataTableCellRange(3, 1, 6, 2), DataTableCell(4, 1));
    answerNextDialog<GoToCell>([](GoToCell *d) {
        d->rowSpinBox()->setValue(4);
        d->columnSpinBox()->setValue(1);
    });
    doDWGoToCell(&w);
    QCOMPARE(w.getSelectionRange(), DataTableCellRange(3, 1, 6, 2));
}

void TestDWinRowColumn::nullWindowIsIgnored()
{
    doDWInsertRow(nullptr);
    doDWDeleteRow(nullptr);
    doDWInsertColumn(nullptr);
    doDWDeleteColumn(nullptr);
    doDWCompressRows(nullptr);
    doDWAddRows(nullptr);
    doDWAppendColumns(nullptr);
    doDWGoToCell(nullptr);
    // Three of these commands open a dialog for a real window; with null they must return before
    // that.
    QVERIFY(!QApplication::activeModalWidget());
}

MP_TEST_MAIN(TestDWinRowColumn)
#include "tst_dwinrowcolumn.moc"
