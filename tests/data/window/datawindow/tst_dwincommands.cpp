/*
 * Runs DataWindow operations against a small fixture window and compares whole WindowState
 * snapshots to show that undo, redo and undo-off paths agree. One table of operation and check
 * pairs feeds two tests: the first walks the undo stack back and forth, the second runs the same
 * operation on a window with undo on and on one with it off. The remaining tests cover what the
 * table can't: steps that act in one direction, empty macros, resizes that fail midway, nested
 * no-undo scopes, selection signals and the snapshot helpers. The failure tests share two static
 * counters, which must be set before the resize hook is installed.
 */
#include "shell/MessageCatcher.h"
#include "Fixture.h"
#include "WindowState.h"
#include "data/window/DataWindowCommands.h"
#include "support/MPTestMain.h"

#include <QSignalSpy>
#include <QUndoStack>

#include <functional>

using Operation = std::function<void(DataWindow &)>;
// QTest stores table cells in QVariant, so the std::function type has to be registered before
// addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Operation)

// Every build operation goes through do, undo, redo and undo again; the whole
// window is compared with its state before and after each time.
class TestDWinCommands : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot ending in _data with the test of the same name and doesn't run it as a
    // test itself. The forwarding slot below gives the undo-off test the same rows, so a row added
    // once is run both ways.
    void doUndoRedo_data();
    void doUndoRedo();
    void undoOffChangesDirectly_data() { doUndoRedo_data(); }
    void undoOffChangesDirectly();
    void oneDirectionStepsWithUndoOff();
    void emptyMacroUndoesNothing();
    void shrinkFailureKeepsOneRowCount();
    void growFailureKeepsOneRowCount();
    void noUndoScopeKeepsCallersFlag();
    void deleteColumnsWithoutSaveFlagComeBackWithData();
    void selectionRedoNotifiesAfterFirstPush();
    void snapshotsOfListsAndFills();
};

// The expected numbers rest on the fixture: 20 rows and five columns, with double, text, float and
// integer data in columns 0 to 3. In the rows read here, text row r holds "t" followed by r and
// the integer column holds 10 * r. Changing the fixture means reworking these checks. A QCOMPARE
// or QVERIFY that fails inside a lambda returns from that lambda only, so the calling test carries
// on with its next statement.
void TestDWinCommands::doUndoRedo_data()
{
    QTest::addColumn<Operation>("op");
    // What each changes, checked beside the round trip.
    QTest::addColumn<Operation>("check");
    // For rows where the state comparison is the whole test and there is no separate value to look
    // at.
    const Operation none = [](DataWindow &) {};

    QTest::newRow("grow rows") << Operation([](DataWindow &w) { w.buildSetMaxRows(300, 20); })
                               << Operation([](DataWindow &w) { QCOMPARE(w.getColumn(4)->getColumnSize(), 300); });
    QTest::newRow("shrink rows drops data") << Operation([](DataWindow &w) { w.buildSetMaxRows(5, 20); })
                                            << Operation([](DataWindow &w) { QCOMPARE(w.getRowCount(), 5); });
    QTest::newRow("grow columns") << Operation([](DataWindow &w) { w.buildSetMaxColumns(8, 5); })
                                  << Operation([](DataWindow &w) { QCOMPARE(w.getColumnName(7), QString("H")); });
    // Asking for one column leaves two: the window keeps a minimum of two columns, which the
    // delete-every-column rows below rely on as well.
    QTest::newRow("shrink columns") << Operation([](DataWindow &w) { w.buildSetMaxColumns(1, 5); })
                                    << Operation([](DataWindow &w) { QCOMPARE(w.getColumnCount(), 2); });
    // Rows 2 to 5 move down by 3 and land on 5 to 8, so "t2" is read at row 5, row 2 is left empty
    // and row 9 keeps "t9". Source and target overlap at row 5, so a copy running in the wrong
    // order would overwrite data before moving it.
    QTest::newRow("shift down over filled rows")
        << Operation([](DataWindow &w) { w.buildShiftRowsDown(2, 5, 3, 0, 1, true); })
        << Operation([](DataWindow &w) {
               QCOMPARE(w.getColumn(1)->getStringValue(5), QString("t2"));
               QVERIFY(!w.getColumn(1)->isFilled(2));
               QCOMPARE(w.getColumn(1)->getStringValue(9), QString("t9"));
           });
    // Three rows go, so old row 5, holding 50, is read at row 2.
    QTest::newRow("delete rows shift up")
        << Operation([](DataWindow &w) { w.buildDeleteRowRange(2, 4, 0, 4, true, true); })
        << Operation([](DataWindow &w) { QCOMPARE(w.getColumn(3)->getDataValue(2), 50.0); });
    QTest::newRow("delete rows no shift")
        << Operation([](DataWindow &w) { w.buildDeleteRowRange(2, 4, 1, 2, false, true); })
        << Operation([](DataWindow &w) { QVERIFY(!w.getColumn(1)->isFilled(3)); });
    // The range ends at the last row, so there is nothing below it to shift up and row 10 must end
    // up empty.
    QTest::newRow("delete down to last row")
        << Operation([](DataWindow &w) { w.buildDeleteRowRange(10, 19, 0, 4, true, true); })
        << Operation([](DataWindow &w) { QVERIFY(!w.getColumn(0)->isFilled(10)); });
    // Names A to E are taken, so the new columns get F and G. The text column moves from index 1
    // to 3.
    QTest::newRow("insert columns")
        << Operation([](DataWindow &w) { w.buildInsertColumnsAt(1, 2); })
        << Operation([](DataWindow &w) {
               QCOMPARE(w.getColumnName(1), QString("F"));
               QCOMPARE(w.getColumnName(2), QString("G"));
               QCOMPARE(w.getColumnDataType(3), MP::TextType);
           });
    QTest::newRow("delete columns saved")
        << Operation([](DataWindow &w) { w.buildDeleteColumnRange(1, 2, true); })
        << Operation([](DataWindow &w) { QCOMPARE(w.getColumnDataType(1), MP::IntegerType); });
    QTest::newRow("delete columns unsaved")
        << Operation([](DataWindow &w) {
               // The grid's selection follows the columns; callers save it first.
               w.buildSaveSelectionRange(w.getSelectionRange(), w.getCurrentCell());
               w.buildDeleteColumnRange(0, 1, false);
           })
        << Operation([](DataWindow &w) { QCOMPARE(w.getColumnCount(), 3); });
    // Row 3 of column 0 is masked in the fixture; the mask has to survive the change of type.
    QTest::newRow("double to text") << Operation([](DataWindow &w) { w.buildChangeDataType(0, MP::TextType, true); })
                                    << Operation([](DataWindow &w) {
                                           QCOMPARE(w.getColumnDataType(0), MP::TextType);
                                           QVERIFY(w.getColumn(0)->isMasked(3));
                                       });
    QTest::newRow("text to double") << Operation([](DataWindow &w) { w.buildChangeDataType(1, MP::DoubleType, true); })
                                    << Operation([](DataWindow &w) { QCOMPARE(w.getColumnDataType(1), MP::DoubleType); });
    QTest::newRow("double to integer")
        << Operation([](DataWindow &w) { w.buildChangeDataType(0, MP::IntegerType, true); })
        << Operation([](DataWindow &w) { QCOMPARE(w.getColumn(0)->getDataValue(2), 2.0); });
    QTest::newRow("column info") << Operation([](DataWindow &w) {
        ColumnInfo info = w.getColumnInfo(2);
        info.setColumnName("Speed");
        info.setAlignment(ColumnInfo::AlignLeft);
        w.buildSetColumnInfo(2, info);
    }) << Operation([](DataWindow &w) { QCOMPARE(w.getColumnInfo(2).getAlignment(), short(ColumnInfo::AlignLeft)); });
    QTest::newRow("column name") << Operation([](DataWindow &w) { w.buildSetColumnName(0, "Time"); })
                                 << Operation([](DataWindow &w) { QCOMPARE(w.getColumnName(0), QString("Time")); });
    QTest::newRow("column title edit") << Operation([](DataWindow &w) { w.buildColumnNameChange(4, "When"); })
                                       << Operation([](DataWindow &w) { QCOMPARE(w.getColumnName(4), QString("When")); });
    // Adds to the digits the format already has, so the new format differs whatever the fixture
    // starts with.
    QTest::newRow("number format") << Operation([](DataWindow &w) {
        NumberFormat f = w.getColumnNumberFormat(0);
        f.setDigits(short(f.getDigits() + 3));
        w.buildSetColumnNumberFormat(0, f);
    }) << none;
    // Source row r lands on window row 12 + r, so the last row, 19, takes source row 7 and reads
    // -7. Source rows 8 and 9 would fall past the fixture's last row. The source is built inside
    // the operation, so each window it runs on gets its own column.
    QTest::newRow("replace column data") << Operation([](DataWindow &w) {
        DataColumnPtr source(createDataColumn(MP::DoubleType, 10));
        for (int r = 0; r < 10; ++r)
            SetValueAndMask(source, r, -r);
        w.buildReplaceColumnData(0, 12, source);
    }) << Operation([](DataWindow &w) { QCOMPARE(w.getColumn(0)->getDataValue(19), -7.0); });
    QTest::newRow("cell value") << Operation([](DataWindow &w) { w.buildCellDataChange(3, 0, 9.5, true); })
                                << Operation([](DataWindow &w) { QCOMPARE(w.getColumn(0)->getDataValue(3), 9.5); });
    // The final false empties the cell: the 1.0 passed with it is not kept, and the cell reads
    // back as 0.
    QTest::newRow("cell emptied") << Operation([](DataWindow &w) { w.buildCellDataChange(4, 3, 1.0, false); })
                                  << Operation([](DataWindow &w) {
                                         QVERIFY(!w.getColumn(3)->isFilled(4));
                                         QCOMPARE(w.getColumn(3)->getDataValue(4), 0.0);
                                     });
    QTest::newRow("cell text") << Operation([](DataWindow &w) { w.buildCellStringChange(16, 1, "new", true); })
                               << Operation([](DataWindow &w) { QVERIFY(w.getColumn(1)->isFilled(16)); });
    QTest::newRow("insert rows")
        << Operation([](DataWindow &w) { QCOMPARE(w.InsertRowsAt(2, 3, 0, 2), 0); })
        << Operation([](DataWindow &w) { QCOMPARE(w.getColumn(1)->getStringValue(5), QString("t2")); });
    // Old row 14, holding 140, moves down by 90 to row 104. The 110 rows needed don't fit in 20,
    // so the window has to grow within the same undoable operation.
    QTest::newRow("insert rows that grow the window")
        << Operation([](DataWindow &w) { QCOMPARE(w.InsertRowsAt(0, 90, 0, 4), 0); })
        << Operation([](DataWindow &w) {
               QCOMPARE(w.getRowCount(), 220);
               QCOMPARE(w.getColumn(3)->getDataValue(104), 140.0);
           });
    // Deleting every column of a three-column window, with and without the
    // save flag: the first two are emptied and renamed, the third goes.
    for (const bool save : {true, false}) {
        // The lambda captures save by value because it runs long after this loop has ended. The
        // two extra columns are first deleted with the opposite flag, so each row takes both the
        // saved and the unsaved path back through undo.
        QTest::addRow("delete every column, save %d", int(save))
            << Operation([save](DataWindow &w) {
                   w.buildDeleteColumnRange(3, 4, !save);
                   QVERIFY(!w.DeleteColumnRange(0, 2, save));
               })
            << Operation([](DataWindow &w) {
                   QCOMPARE(w.getColumnCount(), 2);
                   QVERIFY(w.IsColumnEmpty(0) && w.IsColumnEmpty(1));
                   QCOMPARE(w.getColumnName(1), QString("B"));
               });
    }
    // The fixture fills 20 rows at most, yet compressing from 450 stops at 100 rows.
    QTest::newRow("compress rows") << Operation([](DataWindow &w) {
        w.buildSetMaxRows(450, 20);
        w.CompressExcessRows();
    }) << Operation([](DataWindow &w) { QCOMPARE(w.getRowCount(), 100); });
    QTest::newRow("selection and current cell") << Operation([](DataWindow &w) {
        w.buildSaveSelectionRange(w.getSelectionRange(), w.getCurrentCell());
        w.buildSetSelectionRange(DataTableCellRange(1, 1, 4, 3));
        w.buildSetCurrentCell(DataTableCell(2, 2), false, true);
    }) << Operation([](DataWindow &w) { QCOMPARE(w.getCurrentCell(), DataTableCell(2, 2)); });
    // Undo runs the steps in reverse, so the refresh step meant for undo is made first and the one
    // for redo last: each then runs after the data has changed. Column 3 isn't empty afterwards,
    // since only rows 0 to 9 are cleared.
    QTest::newRow("clear data in a macro") << Operation([](DataWindow &w) {
        w.beginUndoMacro(MiscStrings::Misc129);
        w.buildCallAutoRefreshUndo();
        w.buildDeleteRowRange(0, 9, 0, 4, false, true);
        w.buildSetCurrentCell(DataTableCell(0, 0), true, true);
        w.buildCallAutoRefresh();
        w.endUndoMacro();
    }) << Operation([](DataWindow &w) { QVERIFY(w.IsColumnEmpty(3) == false && !w.getColumn(3)->isFilled(9)); });
    // The selection steps clear on undo; callers bracket them with the saved
    // selection, which comes back last.
    QTest::newRow("clear data in selection") << Operation([](DataWindow &w) {
        w.buildSaveSelectionRange(w.getSelectionRange(), w.getCurrentCell());
        // The range reads top row, left column, bottom row, right column: rows 2 to 6 of columns 1
        // to 3. The check looks just inside and just outside it, at row 7 of column 3 and at
        // column 0.
        w.buildSetSelectionRange(DataTableCellRange(2, 1, 6, 3));
        w.clearDataInSelection();
    }) << Operation([](DataWindow &w) {
        QVERIFY(!w.getColumn(1)->isFilled(2));
        QVERIFY(!w.getColumn(3)->isFilled(6));
        QVERIFY(w.getColumn(3)->isFilled(7));
        QVERIFY(w.getColumn(0)->isFilled(2));
        QCOMPARE(w.getCurrentCell(), DataTableCell(2, 1));
    });
    // Many small writes in one macro. Writing a value to row 3 of column 0 also takes off its
    // mask, and of two writes to the same cell the later one, "y", stays.
    QTest::newRow("program writes") << Operation([](DataWindow &w) {
        w.beginUndoMacro(MiscStrings::Misc146);
        for (int r = 0; r < 20; ++r)
            w.buildPgmSetDataValue(r, 0, r * r);
        w.buildPgmClearCell(2, 1);
        w.buildPgmSetStringValue(2, 1, "x");
        w.buildPgmSetStringValue(2, 1, "y");
        w.buildPgmSetMaskBit(5, 3, true);
        w.buildPgmSetDataValue(6, 1, 1.0);
        w.endUndoMacro();
    }) << Operation([](DataWindow &w) {
        QCOMPARE(w.getColumn(0)->getDataValue(19), 361.0);
        QVERIFY(!w.getColumn(0)->isMasked(3));
        QCOMPARE(w.getColumn(1)->getStringValue(2), QString("y"));
        QVERIFY(w.getColumn(3)->isMasked(5));
    });
}

void TestDWinCommands::doUndoRedo()
{
    QFETCH(Operation, op);
    QFETCH(Operation, check);
    MessageCatcher messages;
    auto w = makeFixtureWindow();
    const WindowState before = WindowState::of(*w);
    op(*w);
    const WindowState after = WindowState::of(*w);
    check(*w);
    QVERIFY(w->isUndoAvailable());
    // Guards against an operation that changes nothing, for which the round trip would pass
    // without proving anything. The selection row is excused by its tag text, so renaming that row
    // means changing the string here too.
    QVERIFY(!before.differenceFrom(after).isEmpty() || QTest::currentDataTag() == QString("selection and current cell"));
    for (int round = 0; round < 2; ++round) {
        // An operation may push several steps, so the stack is emptied rather than undone once.
        while (w->undoStack()->canUndo())
            w->doUndo();
        QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
        while (w->undoStack()->canRedo())
            w->doRedo();
        QCOMPARE(WindowState::of(*w).differenceFrom(after), QString());
        check(*w);
    }
    QVERIFY(messages.texts.isEmpty());
}

void TestDWinCommands::undoOffChangesDirectly()
{
    QFETCH(Operation, op);
    QFETCH(Operation, check);
    MessageCatcher messages;
    auto on = makeFixtureWindow();
    auto off = makeFixtureWindow();
    op(*on);
    {
        // The scope covers just the operation; the flag is back to its old value before the
        // windows are compared.
        DataWindowNoUndo scope(off.get());
        op(*off);
    }
    QCOMPARE(off->undoStack()->count(), 0);
    QCOMPARE(WindowState::of(*off).differenceFrom(WindowState::of(*on)), QString());
    check(*off);
}

// These steps do their work on undo or on redo alone, or only record state for later. With undo
// off there is no later, so they must leave both the window and the stack as they were.
void TestDWinCommands::oneDirectionStepsWithUndoOff()
{
    auto w = makeFixtureWindow();
    const WindowState before = WindowState::of(*w);
    DataWindowNoUndo scope(w.get());
    w->buildSaveSelectionRange(DataTableCellRange(0, 0, 3, 3), DataTableCell(1, 1));
    w->buildSaveRowColumnRange(0, 5, 0, 2, true, true);
    w->buildDataRestored(0, 0, 5, 2);
    w->buildHeaderRestored(0, 2);
    w->buildCallAutoRefreshUndo();
    w->beginUndoMacro(MiscStrings::Misc129);
    w->endUndoMacro();
    QCOMPARE(w->undoStack()->count(), 0);
    QVERIFY(!w->isUndoAvailable());
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
}

void TestDWinCommands::emptyMacroUndoesNothing()
{
    auto w = makeFixtureWindow();
    w->buildCellDataChange(0, 0, 42.0, true);
    const WindowState changed = WindowState::of(*w);
    w->beginUndoMacro(MiscStrings::Misc146);
    w->endUndoMacro();
    // This undo is spent on the empty macro. Were the macro left off the stack, the undo would
    // reach the cell change before it and 42 would be lost.
    w->doUndo();
    QCOMPARE(WindowState::of(*w).differenceFrom(changed), QString());
    QCOMPARE(w->getColumn(0)->getDataValue(0), 42.0);
}

// The hook is a plain function without captures, so its settings live in statics. The count only
// goes up from 0, so -1 never matches.
static int failAtCall = -1;
static int resizeCalls = 0;
static void failingResize(int)
{
    // Throws at one call only. Later calls go through, so the resizes that bring the columns back
    // to a common size can succeed.
    if (++resizeCalls == failAtCall)
        throw std::bad_alloc();
}

void TestDWinCommands::shrinkFailureKeepsOneRowCount()
{
    MessageCatcher messages;
    auto w = makeFixtureWindow();
    const WindowState before = WindowState::of(*w);
    // Each column resizes two vectors: the fourth call is in the second column.
    resizeCalls = 0;
    failAtCall = 4;
    AbstractDataColumn::setResizeHook(failingResize);
    w->setMaxRows(10);
    // Taken off before any check: a failing check returns at once and would leave the static hook
    // in place for the tests that follow.
    AbstractDataColumn::setResizeHook(nullptr);
    // Column 0 had already been cut to 10 rows when column 1 failed, so it has to grow back for
    // each column to match the window's row count.
    for (int c = 0; c < w->getColumnCount(); ++c)
        QCOMPARE(w->getColumn(c)->getColumnSize(), 20);
    QCOMPARE(w->getRowCount(), 20);
    // The rows the shrink keeps are untouched in every column; those it was
    // to drop stay filled in the columns it had not reached.
    for (int c = 0; c < 5; ++c)
        QCOMPARE(w->getColumn(c)->getFillSection(0, 10), before.fills[c].mid(0, 10));
    QCOMPARE(w->getColumn(1)->getStringValue(12), QString("t12"));
    QCOMPARE(w->getColumn(3)->getDataValue(14), 140.0);
    QCOMPARE(messages.texts, QStringList{"Sorry, not enough memory to fully complete this operation."});
}

void TestDWinCommands::growFailureKeepsOneRowCount()
{
    MessageCatcher messages;
    auto w = makeFixtureWindow();
    const WindowState before = WindowState::of(*w);
    resizeCalls = 0;
    // At two resizes a column, calls 1 to 6 grow columns 0 to 2 and the seventh fails in column 3.
    // A grow adds only empty rows, so here the whole window must equal its earlier state, unlike
    // after the failed shrink.
    failAtCall = 7;
    AbstractDataColumn::setResizeHook(failingResize);
    w->buildSetMaxRows(5000, 20);
    AbstractDataColumn::setResizeHook(nullptr);
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
    QCOMPARE(messages.texts.size(), 1);
}

void TestDWinCommands::noUndoScopeKeepsCallersFlag()
{
    auto w = makeFixtureWindow();
    w->setNoUndo(true);
    {
        // Passing false doesn't turn undo back on when the caller already has it off.
        DataWindowNoUndo inner(w.get(), false);
        QVERIFY(w->isNoUndo());
    }
    // Steps made while the caller has undo off leave its flag set.
    QVERIFY(!w->DeleteColumnRange(0, 4, false));
    QVERIFY(w->isNoUndo());
    QCOMPARE(w->getColumnCount(), 2);
    QCOMPARE(w->undoStack()->count(), 0);
    w->setNoUndo(false);
    {
        DataWindowNoUndo inner(w.get());
        QVERIFY(w->isNoUndo());
    }
    QVERIFY(!w->isNoUndo());
}

void TestDWinCommands::deleteColumnsWithoutSaveFlagComeBackWithData()
{
    auto w = makeFixtureWindow();
    const WindowState before = WindowState::of(*w);
    // The text column goes and the float column slides into index 1. The save flag is false, yet
    // undo must still restore the deleted data.
    w->buildDeleteColumnRange(1, 1, false);
    QCOMPARE(w->getColumnDataType(1), MP::FloatType);
    w->doUndo();
    QCOMPARE(w->getColumn(1)->getStringValue(4), QString("t4"));
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
}

void TestDWinCommands::selectionRedoNotifiesAfterFirstPush()
{
    auto w = makeFixtureWindow();
    int notified = 0;
    connect(w.get(), &DataWindow::DWinSelectionNotified, [&notified] { ++notified; });
    // QUndoStack calls redo once as a step is pushed. With false as the last argument that first
    // run stays silent, while a later redo has to notify. The count of 1 below spans the undo and
    // the redo, so the undo adds nothing to it.
    w->buildSetSelectionRange(DataTableCellRange(0, 0, 2, 2), DataTableCell(0, 0), false);
    QCOMPARE(notified, 0);
    w->doUndo();
    QVERIFY(!w->hasSelection());
    w->doRedo();
    QCOMPARE(notified, 1);
    QVERIFY(w->hasSelection());
}

void TestDWinCommands::snapshotsOfListsAndFills()
{
    auto w = makeFixtureWindow();
    const WindowState before = WindowState::of(*w);
    const QVector<int> list{3, 1};
    // Takes 5 rows from row 2, that is rows 2 to 6, in the order of the list: saved[0] is column 3
    // and saved[1] is column 1. The same list must be passed when restoring.
    const ColumnSnapshot saved = saveColumnList(w.get(), 2, 5, list);
    QCOMPARE(saved.size(), 2);
    QCOMPARE(saved[0]->getColumnSize(), 5);
    QCOMPARE(saved[1]->getDataType(), MP::TextType);
    const FillSnapshot fills = saveFillRowColumnRange(w.get(), DataTableCellRange(0, 0, 9, 2));
    QCOMPARE(fills.size(), 3);
    {
        // Empties every row and turns the text column into a float one, so the restore has to
        // bring back the type as well as the values.
        DataWindowNoUndo off(w.get());
        w->buildDeleteRowRange(0, 19, 0, 4, false, false);
        w->changeDataTypeCmd(1, MP::FloatType, false);
    }
    QSignalSpy modified(w.get(), &DataWindow::DWinDataModified);
    w->restoreColumnList(saved, 2, list, true, true);
    // The arguments are top row, left column, bottom row and right column. The columns span the
    // list from its lowest to its highest, 1 to 3, whatever its order, and the rows run to the
    // last one, 19, not just to row 6.
    QCOMPARE(modified.takeFirst(), (QVariantList{2, 1, 19, 3}));
    QCOMPARE(w->getColumnDataType(1), MP::TextType);
    QCOMPARE(w->getColumn(1)->getStringValue(4), QString("t4"));
    QCOMPARE(w->getColumn(3)->getDataValue(6), 60.0);
    QVERIFY(!w->getColumn(3)->isFilled(7));
    // Brings back the fill state of columns 0 to 2: the mask at row 3 of column 0, and the
    // fixture's gap at row 7 of column 2 with row 8 filled after it.
    w->restoreColumnFillRange(fills, 0, 0, 2, false);
    QVERIFY(w->getColumn(0)->isMasked(3));
    QVERIFY(!w->getColumn(2)->isFilled(7));
    QVERIFY(w->getColumn(2)->isFilled(8));
    // A snapshot whose count differs from the columns is not written back.
    w->restoreColumnList(saved, 0, QVector<int>{0}, true, true);
    QCOMPARE(w->getColumnDataType(0), MP::DoubleType);
    // The right column, 2, lies before the left one, 3; such a range gives an empty snapshot.
    QVERIFY(saveRowColumnRange(w.get(), 0, 5, 3, 2).isEmpty());
    Q_UNUSED(before)
}

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it.
MP_TEST_MAIN(TestDWinCommands)
#include "tst_dwincommands.moc"
