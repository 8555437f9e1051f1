/*
 * Checks how cell writes made through the buildPgm calls are recorded on a window's undo stack.
 * Except where undo is switched off, a test opens a macro, writes, closes it and then looks at the
 * macro's children: their number tells how many runs there were, and their record counts how many
 * writes each run took in. Snapshots of the whole window, taken before the macro is opened and in
 * some tests after it is closed, are compared after undo and redo, so a stray change in another
 * cell is caught too. The stack is read only once the outermost macro has ended.
 */
#include "Fixture.h"
#include "WindowState.h"
#include "data/window/DataWindowCommands.h"
#include "support/MPTestMain.h"

#include <QUndoStack>

// Program cell writes: their merging inside a run, their undo, and the
// automatic-refresh bracket.
class TestDWinProgramCells : public QObject
{
    Q_OBJECT
private slots:
    void runMergesByKind();
    void sameCellTwiceRestoresFirstState();
    void clearTextAndNumberCells_data();
    void clearTextAndNumberCells();
    void valueInMaskedCellUnmasks();
    void refreshAfterDataAreBack();
    void refreshWithUndoOff();
    void firstWriteOfRunDoesNotMergeIntoEarlierMacro();
    void millionWritesMergeIntoOne();
    void thousandWritesOfEachKindUndoAsOne();
    void runEndsAtOtherCommandAndInnerMacro();
    void longRunsUndoAndRedoRepeatedly();
};

// The result is null when the child is some other command or when there is no child at that index.
// One test uses this to recognise a foreign command; the others check the child count before they
// dereference it.
static const DWin_PgmCells *child(const QUndoCommand *macro, int i)
{
    return dynamic_cast<const DWin_PgmCells *>(macro->child(i));
}

void TestDWinProgramCells::runMergesByKind()
{
    DataWindow w(2, 10000, nullptr);
    const WindowState before = WindowState::of(w);
    w.beginUndoMacro(MiscStrings::Misc146);
    for (int r = 0; r < 10000; ++r)
        w.buildPgmSetDataValue(r, 0, r * 0.5);
    // These three writes change kind each time, so each starts a command of its own: 10,000
    // values, a clear, a value, a clear, four children in all. The value at (8, 1) cannot join the
    // first run, because only the latest command can be merged into.
    w.buildPgmClearCell(7, 0);
    w.buildPgmSetDataValue(8, 1, 1.0);
    w.buildPgmClearCell(9, 1);
    w.endUndoMacro();
    QCOMPARE(w.undoStack()->count(), 1);
    const QUndoCommand *macro = w.undoStack()->command(0);
    QCOMPARE(macro->text(), QString("Formula"));
    QCOMPARE(macro->childCount(), 4);
    // Value writes and clears carry different ids, 4 and 3. QUndoStack tries to merge two commands
    // only when their ids are equal, which is what keeps the kinds apart.
    QCOMPARE(child(macro, 0)->id(), 4);
    QCOMPARE(child(macro, 0)->recordCount(), 10000);
    QCOMPARE(child(macro, 1)->id(), 3);
    QCOMPARE(child(macro, 2)->recordCount(), 1);
    QCOMPARE(w.getColumn(0)->getDataValue(9999), 4999.5);
    QVERIFY(!w.getColumn(0)->isFilled(7));
    w.doUndo();
    QCOMPARE(WindowState::of(w).differenceFrom(before), QString());
    w.doRedo();
    QCOMPARE(w.getColumn(0)->getDataValue(9999), 4999.5);
    QVERIFY(w.getColumn(1)->isFilled(8));
    QVERIFY(!w.getColumn(1)->isFilled(9));
}

void TestDWinProgramCells::sameCellTwiceRestoresFirstState()
{
    auto w = makeFixtureWindow();
    const WindowState before = WindowState::of(*w);
    w->beginUndoMacro(MiscStrings::Misc146);
    w->buildPgmSetDataValue(3, 0, 1.0);
    // The second write finds 1.0 in the cell as its old value. Undo has to end at 3.25, the value
    // before the first write, and not stop at 1.0.
    w->buildPgmSetDataValue(3, 0, 2.0);
    w->buildPgmSetMaskBit(3, 0, false);
    // The cell is masked in the fixture and masked again here, so the mask looks the same before
    // and after the run, although it was changed in between.
    w->buildPgmSetMaskBit(3, 0, true);
    w->endUndoMacro();
    QCOMPARE(w->getColumn(0)->getDataValue(3), 2.0);
    QVERIFY(w->getColumn(0)->isMasked(3));
    w->doUndo();
    QCOMPARE(w->getColumn(0)->getDataValue(3), 3.25);
    QVERIFY(w->getColumn(0)->isMasked(3));
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
}

void TestDWinProgramCells::clearTextAndNumberCells_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("double") << 0;
    QTest::newRow("text") << 1;
    QTest::newRow("float") << 2;
    QTest::newRow("integer") << 3;
    QTest::newRow("date") << 4;
}

void TestDWinProgramCells::clearTextAndNumberCells()
{
    QFETCH(int, column);
    auto w = makeFixtureWindow();
    const WindowState before = WindowState::of(*w);
    w->beginUndoMacro(MiscStrings::Misc146);
    // Twenty rows reach every filled cell of the fixture's columns, so the column counts as empty
    // afterwards.
    for (int r = 0; r < 20; ++r)
        w->buildPgmClearCell(r, column);
    w->endUndoMacro();
    QVERIFY(w->IsColumnEmpty(column));
    w->doUndo();
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
    w->doRedo();
    QVERIFY(w->IsColumnEmpty(column));
}

void TestDWinProgramCells::valueInMaskedCellUnmasks()
{
    auto w = makeFixtureWindow();
    w->beginUndoMacro(MiscStrings::Misc146);
    // Row 3 is masked in the fixture. Writing a value there also removes the mask, and undo must
    // give back the old value and the mask together.
    w->buildPgmSetDataValue(3, 0, 8.0);
    w->endUndoMacro();
    QVERIFY(w->getColumn(0)->isFilledNotMasked(3));
    w->doUndo();
    QVERIFY(w->getColumn(0)->isMasked(3));
    QCOMPARE(w->getColumn(0)->getDataValue(3), 3.25);
}

void TestDWinProgramCells::refreshAfterDataAreBack()
{
    auto w = makeFixtureWindow();
    // The cell's value is noted at the moment of each refresh, so the list shows whether the data
    // were already in place when the signal came.
    QVector<double> seen;
    auto connection = connect(MPApplication::instance(), &MPApplication::sendAutoRefresh, this,
                              [&](int id) {
                                  QCOMPARE(id, w->getWindowId());
                                  seen.append(w->getColumn(0)->getDataValue(0));
                              });
    w->beginUndoMacro(MiscStrings::Misc146);
    // A macro undoes its children in reverse order. The undo-side refresh is therefore added
    // before the write, so that it runs last on undo, when 0.25 is back; the other one is added
    // after the write, so that it sees 99 when the macro is built and on redo.
    w->buildCallAutoRefreshUndo();
    w->buildPgmSetDataValue(0, 0, 99.0);
    w->buildCallAutoRefresh();
    w->endUndoMacro();
    w->doUndo();
    w->doRedo();
    // The lambda holds references to local variables, so the connection is cut before they go out
    // of scope.
    disconnect(connection);
    QCOMPARE(seen, (QVector<double>{99.0, 0.25, 99.0}));
}

void TestDWinProgramCells::refreshWithUndoOff()
{
    auto w = makeFixtureWindow();
    int queued = 0;
    auto connection =
        connect(MPApplication::instance(), &MPApplication::sendAutoRefresh, this, [&](int) { ++queued; });
    // The object is declared after the window and so is destroyed first, while the window still
    // exists. Until then edits go straight into the cells and leave the stack empty.
    DataWindowNoUndo off(w.get());
    w->buildCallAutoRefreshUndo();
    w->buildCallAutoRefresh();
    w->buildPgmSetStringValue(0, 1, "direct");
    disconnect(connection);
    // The direct request bypasses the queue; the undo-side one is not made.
    QCOMPARE(queued, 0);
    QCOMPARE(w->undoStack()->count(), 0);
    QCOMPARE(w->getColumn(1)->getStringValue(0), QString("direct"));
}

void TestDWinProgramCells::firstWriteOfRunDoesNotMergeIntoEarlierMacro()
{
    auto w = makeFixtureWindow();
    // The first write of the second macro has the same kind as the last one of the first. Had they
    // merged, a single undo would take back both; instead cell 0 keeps 50 and only cell 1 returns
    // to 1.25.
    for (int run = 0; run < 2; ++run) {
        w->beginUndoMacro(MiscStrings::Misc146);
        w->buildPgmSetDataValue(run, 0, 50.0 + run);
        w->endUndoMacro();
    }
    QCOMPARE(w->undoStack()->count(), 2);
    w->doUndo();
    QCOMPARE(w->getColumn(0)->getDataValue(0), 50.0);
    QCOMPARE(w->getColumn(0)->getDataValue(1), 1.25);
}

// A million merged writes stay one command and undo as one; the test runs
// in well under a second only while each merge costs constant time.
void TestDWinProgramCells::millionWritesMergeIntoOne()
{
    DataWindow w(2, 1000000, nullptr);
    w.beginUndoMacro(MiscStrings::Misc146);
    for (int r = 0; r < 1000000; ++r)
        w.buildPgmSetDataValue(r, 1, r);
    w.endUndoMacro();
    const QUndoCommand *macro = w.undoStack()->command(0);
    QCOMPARE(macro->childCount(), 1);
    QCOMPARE(child(macro, 0)->recordCount(), 1000000);
    QCOMPARE(w.getColumn(1)->getDataValue(999999), 999999.0);
    w.doUndo();
    // The column held nothing before the run, so undo has to clear the fill bits as well as the
    // values.
    QVERIFY(w.IsColumnEmpty(1));
}

// Runs of every kind over 1,000 cells, each with one cell written twice: one
// undo gives back every value, fill word and text, and redo and undo repeat.
void TestDWinProgramCells::thousandWritesOfEachKindUndoAsOne()
{
    auto w = makeFixtureWindow(1200, 900);
    const WindowState before = WindowState::of(*w);
    w->beginUndoMacro(MiscStrings::Misc146);
    // Even rows go to column 0 and odd rows to column 2, row 999 getting 2997 in column 2. A
    // change of column does not end a run, so all of this is one command.
    for (int r = 0; r < 1000; ++r)
        w->buildPgmSetDataValue(r, r % 2 ? 2 : 0, r * 3.0);
    // Row 6 got 18 in the loop and now gets -1. The repeat adds a record, making 1,001, and undo
    // must pass both to reach the fixture's 6.25.
    w->buildPgmSetDataValue(6, 0, -1.0);
    for (int r = 0; r < 1000; ++r)
        w->buildPgmSetStringValue(r, 1, QString("n%1").arg(r));
    w->buildPgmSetStringValue(4, 1, "again");
    for (int r = 0; r < 1000; ++r)
        w->buildPgmClearCell(r, 3);
    for (int r = 0; r < 1000; ++r)
        w->buildPgmSetMaskBit(r, 4, r % 3 == 0);
    // Row 0 was masked by the loop, since 0 is divisible by 3, and is unmasked here. This again
    // gives 1,001 records, with the last write deciding the state.
    w->buildPgmSetMaskBit(0, 4, false);
    w->endUndoMacro();

    const QUndoCommand *macro = w->undoStack()->command(0);
    QCOMPARE(macro->childCount(), 4);
    QCOMPARE(child(macro, 0)->recordCount(), 1001);
    QCOMPARE(child(macro, 1)->recordCount(), 1001);
    QCOMPARE(child(macro, 2)->recordCount(), 1000);
    QCOMPARE(child(macro, 3)->recordCount(), 1001);
    QCOMPARE(w->getColumn(0)->getDataValue(6), -1.0);
    QCOMPARE(w->getColumn(2)->getDataValue(999), 2997.0);
    QVERIFY(w->getColumn(0)->isMasked(3)); // odd rows went to the float column
    QCOMPARE(w->getColumn(1)->getStringValue(4), QString("again"));
    QCOMPARE(w->getColumn(1)->getStringValue(950), QString("n950"));
    QVERIFY(w->IsColumnEmpty(3));
    QVERIFY(!w->getColumn(4)->isMasked(0));
    QVERIFY(w->getColumn(4)->isMasked(3));
    QVERIFY(w->getColumn(4)->isMasked(903));
    QVERIFY(!w->getColumn(4)->isMasked(4));
    const WindowState after = WindowState::of(*w);

    w->doUndo();
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
    QCOMPARE(w->getColumn(0)->getDataValue(6), 6.25);
    QCOMPARE(w->getColumn(1)->getStringValue(4), QString("t4"));
    w->doRedo();
    QCOMPARE(WindowState::of(*w).differenceFrom(after), QString());
    // Undoing a second time shows that a redo leaves the records fit for use again.
    w->doUndo();
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
}

// A command pushed in between, or an inner macro, ends a run; writes inside
// the inner macro merge there and never into the outer run.
void TestDWinProgramCells::runEndsAtOtherCommandAndInnerMacro()
{
    auto w = makeFixtureWindow();
    const WindowState before = WindowState::of(*w);
    w->beginUndoMacro(MiscStrings::Misc146);
    w->buildPgmSetDataValue(0, 0, 1.0);
    w->buildPgmSetDataValue(1, 0, 2.0);
    // The command is pushed directly, and the stack takes ownership of it. Being of another class,
    // it parts rows 0 and 1 from rows 2 and 3.
    w->undoStack()->push(new DWin_AutoRefresh(w.get()));
    w->buildPgmSetDataValue(2, 0, 3.0);
    w->buildPgmSetDataValue(3, 0, 4.0);
    // An inner macro becomes a child of the outer one and not a new entry on the stack. The outer
    // children are then rows 0 and 1, the refresh, rows 2 and 3, the inner macro with rows 4 to 6,
    // and row 7.
    w->beginUndoMacro(MiscStrings::Misc146);
    w->buildPgmSetDataValue(4, 0, 5.0);
    w->buildPgmSetDataValue(5, 0, 6.0);
    w->buildPgmSetDataValue(6, 0, 7.0);
    w->endUndoMacro();
    w->buildPgmSetDataValue(7, 0, 8.0);
    w->endUndoMacro();

    QCOMPARE(w->undoStack()->count(), 1);
    const QUndoCommand *macro = w->undoStack()->command(0);
    QCOMPARE(macro->childCount(), 5);
    QCOMPARE(child(macro, 0)->recordCount(), 2);
    QVERIFY(!child(macro, 1));
    QCOMPARE(child(macro, 2)->recordCount(), 2);
    const QUndoCommand *inner = macro->child(3);
    QCOMPARE(inner->childCount(), 1);
    QCOMPARE(child(inner, 0)->recordCount(), 3);
    QCOMPARE(child(macro, 4)->recordCount(), 1);
    for (int r = 0; r < 8; ++r)
        QCOMPARE(w->getColumn(0)->getDataValue(r), r + 1.0);
    w->doUndo();
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
    w->doRedo();
    for (int r = 0; r < 8; ++r)
        QCOMPARE(w->getColumn(0)->getDataValue(r), r + 1.0);
}

// Runs of 40,000 writes: column 0 written in rising rows with a cell of
// column 2 every 5,000 rows, texts in falling rows, every other row cleared,
// masks set and cleared, and cells written twice. Undo gives back the state
// before, redo the state after, again and again.
void TestDWinProgramCells::longRunsUndoAndRedoRepeatedly()
{
    const int rows = 40000;
    auto w = makeFixtureWindow(rows, 30000);
    const WindowState before = WindowState::of(*w);
    w->beginUndoMacro(MiscStrings::Misc146);
    for (int r = 0; r < rows; ++r) {
        w->buildPgmSetDataValue(r, 0, -r - 0.5);
        if (r % 5000 == 0)
            w->buildPgmSetDataValue(r, 2, 1.5);
    }
    w->buildPgmSetDataValue(20000, 0, 42.0);
    for (int r = rows - 1; r >= 0; --r)
        w->buildPgmSetStringValue(r, 1, QString("s%1").arg(r));
    for (int r = 0; r < rows; r += 2)
        w->buildPgmClearCell(r, 3);
    for (int r = 0; r < rows; ++r)
        w->buildPgmSetMaskBit(r, 4, r % 3 == 0);
    w->buildPgmSetMaskBit(3, 4, false);
    w->endUndoMacro();

    const QUndoCommand *macro = w->undoStack()->command(0);
    QCOMPARE(macro->childCount(), 4);
    // The loop writes column 2 at rows 0, 5000 and so on up to 35000, eight times. With the
    // repeated write at row 20000 that makes 40,000 + 8 + 1 = 40,009 records.
    QCOMPARE(child(macro, 0)->recordCount(), rows + rows / 5000 + 1);
    QCOMPARE(child(macro, 3)->recordCount(), rows + 1);
    QCOMPARE(w->getColumn(0)->getDataValue(39999), -39999.5);
    QCOMPARE(w->getColumn(0)->getDataValue(20000), 42.0);
    QVERIFY(w->getColumn(0)->isFilledNotMasked(3));
    QCOMPARE(w->getColumn(2)->getDataValue(35000), 1.5);
    QCOMPARE(w->getColumn(1)->getStringValue(17000), QString("s17000"));
    // Even rows were cleared and odd rows left alone, so two neighbouring rows must differ.
    QVERIFY(!w->getColumn(3)->isFilled(16384));
    QVERIFY(w->getColumn(3)->isFilled(16385));
    // 32769 is 3 times 10923, so the loop masked it. Row 3 was masked as well, but the single
    // write after the loop took that back.
    QVERIFY(w->getColumn(4)->isMasked(32769));
    QVERIFY(!w->getColumn(4)->isMasked(3));
    const WindowState after = WindowState::of(*w);

    for (int cycle = 0; cycle < 2; ++cycle) {
        w->doUndo();
        QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
        QCOMPARE(w->getColumn(0)->getDataValue(20000), 20000.25);
        // Row 35000 was empty before the run while row 20000 held a value, so undo has to empty
        // some cells and restore others.
        QVERIFY(!w->getColumn(0)->isFilled(35000));
        QCOMPARE(w->getColumn(1)->getStringValue(17000), QString("t17000"));
        QVERIFY(w->getColumn(0)->isMasked(3));
        w->doRedo();
        QCOMPARE(WindowState::of(*w).differenceFrom(after), QString());
    }
}

MP_TEST_MAIN(TestDWinProgramCells)
#include "tst_dwinprogramcells.moc"
