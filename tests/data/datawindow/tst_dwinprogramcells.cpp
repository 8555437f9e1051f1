/*
 * Sends the cell writes a running program makes through a DataWindow inside an undo macro, then
 * judges them by the undo stack, the columns and a snapshot of the window. The macro's children
 * show how writes were merged; undo and redo show that the merged records still hold enough to go
 * both ways. A WindowState taken before the macro is compared after the undo, and an empty
 * difference string means that everything came back. Two tests follow the auto-refresh signal
 * instead, with undo on and off.
 */
#include "Fixture.h"
#include "WindowState.h"
#include "data/DataWindowCommands.h"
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
};

// Null when the child is of another command class. The macro owns the result, so use it only while
// the command is on the stack.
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
    // A write joins only the command just before it, and only if of the same kind. Set, clear,
    // set, clear thus leaves four children, the third holding a single record although the first
    // is also a set.
    w.buildPgmClearCell(7, 0);
    w.buildPgmSetDataValue(8, 1, 1.0);
    w.buildPgmClearCell(9, 1);
    w.endUndoMacro();
    QCOMPARE(w.undoStack()->count(), 1);
    const QUndoCommand *macro = w.undoStack()->command(0);
    QCOMPARE(macro->text(), QString("Formula"));
    QCOMPARE(macro->childCount(), 4);
    QCOMPARE(child(macro, 0)->id(), 4);
    QCOMPARE(child(macro, 0)->recordCount(), 10000);
    QCOMPARE(child(macro, 1)->id(), 3);
    QCOMPARE(child(macro, 2)->recordCount(), 1);
    QCOMPARE(w.getColumn(0)->getDataValue(9999), 4999.5);
    // The loop had put 3.5 here, so this holds only if the clear is applied after the big set
    // command.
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
    // Cell (3, 0) starts as 3.25 and masked. If a merge kept the state before the latest write,
    // undo would give 1.0 instead of 3.25.
    w->buildPgmSetDataValue(3, 0, 1.0);
    w->buildPgmSetDataValue(3, 0, 2.0);
    w->buildPgmSetMaskBit(3, 0, false);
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
    // The fixture masks this cell. Writing a value drops the mask, so undo has two things to
    // restore.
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
    QVector<double> seen;
    auto connection = connect(MPApplication::instance(), &MPApplication::sendAutoRefresh, this,
                              [&](int id) {
                                  QCOMPARE(id, w->getWindowId());
                                  seen.append(w->getColumn(0)->getDataValue(0));
                              });
    w->beginUndoMacro(MiscStrings::Misc146);
    // Children are undone last to first. Placed before the write, this request runs after the
    // write has been rolled back; its counterpart after the write serves the redo.
    w->buildCallAutoRefreshUndo();
    w->buildPgmSetDataValue(0, 0, 99.0);
    w->buildCallAutoRefresh();
    w->endUndoMacro();
    w->doUndo();
    w->doRedo();
    disconnect(connection);
    // 99.0 comes from the run itself, 0.25 from the undo and 99.0 from the redo.
    QCOMPARE(seen, (QVector<double>{99.0, 0.25, 99.0}));
}

void TestDWinProgramCells::refreshWithUndoOff()
{
    auto w = makeFixtureWindow();
    int queued = 0;
    auto connection =
        connect(MPApplication::instance(), &MPApplication::sendAutoRefresh, this, [&](int) { ++queued; });
    // Undo stays off for this window until the object goes out of scope.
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
    for (int run = 0; run < 2; ++run) {
        w->beginUndoMacro(MiscStrings::Misc146);
        // Run 0 writes 50.0 to row 0 and run 1 writes 51.0 to row 1. They are neighbours of the
        // same kind, so only the macro boundary keeps them apart, and one undo must leave row 0
        // alone.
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
    QVERIFY(w.IsColumnEmpty(1));
}

// The Q_OBJECT class is declared in this source file, so its moc output has to be included here as
// well.
MP_TEST_MAIN(TestDWinProgramCells)
#include "tst_dwinprogramcells.moc"
