/*
 * Checks how a cell position and a cell range are built, changed and compared, first from plain
 * row and column numbers and then from Qt model indexes and selections. Table-driven tests take
 * their rows from the _data slot of the same name, which Qt Test runs first. Ranges hold their
 * corners as given, so reversed and negative values are expected to survive. The models exist just
 * to hand out valid indexes and hold no data that matters.
 */
#include "data/grid/DataTableCell.h"
#include "data/grid/DataTableCellRange.h"
#include "data/grid/DataTableSelection.h"

#include <QStandardItemModel>
#include <QtTest>

// Qt Test stores table values by meta type, so the range must be declared before addColumn and
// QFETCH can carry it.
Q_DECLARE_METATYPE(DataTableCellRange)

class tst_CellAddresses : public QObject
{
    Q_OBJECT
private slots:
    void cellsFromModelIndexes();
    void emptyRanges_data();
    void emptyRanges();
    void truncation_data();
    void truncation();
    void rangesFromSelections();
    void rangeCornersAndSetters();
    void savedSelectionStartsEmpty();
};

// An invalid index is treated in two ways: a cell built from it becomes (0, 0), while setRowColumn
// with it keeps the old position.
void tst_CellAddresses::cellsFromModelIndexes()
{
    QStandardItemModel model(10, 5);
    const DataTableCell fromIndex(model.index(7, 3));
    QCOMPARE(fromIndex.row, 7);
    QCOMPARE(fromIndex.column, 3);
    // The braces matter: with round brackets this line would declare a function instead of a cell.
    const DataTableCell fromInvalid{QModelIndex()};
    QCOMPARE(fromInvalid, DataTableCell(0, 0));

    DataTableCell cell(4, 2);
    cell.setRowColumn(QModelIndex());
    QCOMPARE(cell, DataTableCell(4, 2));
    cell.setRowColumn(model.index(9, 0));
    QCOMPARE(cell, DataTableCell(9, 0));
    // Plain numbers are stored without a range check, so row -1 comes back as -1.
    cell.setRowColumn(-1, 6);
    QCOMPARE(cell.row, -1);
    QCOMPARE(cell.column, 6);
    // The cell is assigned to itself through a reference and must keep its values.
    const DataTableCell &same = cell;
    cell = same;
    QCOMPARE(cell, DataTableCell(-1, 6));
}

void tst_CellAddresses::emptyRanges_data()
{
    QTest::addColumn<DataTableCellRange>("range");
    QTest::addColumn<bool>("empty");
    // A range is empty when both corners are the same cell, so a range of one cell counts as
    // empty; a difference in either row or column is enough to make it non-empty.
    QTest::newRow("(3, 2, 3, 2)") << DataTableCellRange(3, 2, 3, 2) << true;
    QTest::newRow("(3, 2, 3, 3)") << DataTableCellRange(3, 2, 3, 3) << false;
    QTest::newRow("(3, 2, 4, 2)") << DataTableCellRange(3, 2, 4, 2) << false;
    QTest::newRow("one cell") << DataTableCellRange(DataTableCell(8, 1)) << true;
    QTest::newRow("two equal cells") << DataTableCellRange(DataTableCell(8, 1), DataTableCell(8, 1)) << true;
    QTest::newRow("default") << DataTableCellRange() << true;
    QTest::newRow("reversed corners are kept") << DataTableCellRange(5, 5, 1, 1) << false;
}

void tst_CellAddresses::emptyRanges()
{
    QFETCH(DataTableCellRange, range);
    QFETCH(bool, empty);
    QCOMPARE(range.isEmpty(), empty);
}

void tst_CellAddresses::truncation_data()
{
    QTest::addColumn<DataTableCellRange>("range");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<int>("last");
    QTest::addColumn<DataTableCellRange>("expected");
    // The expected end is the larger of the start and the given last index: start 10 with last 5
    // gives 10, start 0 with last 5 gives 5, and start 0 with last 9 gives 9, beyond the old end
    // of 2.
    QTest::newRow("rows: never before the start") << DataTableCellRange(10, 0, 20, 3) << true << 5
                                                  << DataTableCellRange(10, 0, 10, 3);
    QTest::newRow("rows: cut") << DataTableCellRange(0, 0, 20, 3) << true << 5 << DataTableCellRange(0, 0, 5, 3);
    QTest::newRow("rows: may grow") << DataTableCellRange(0, 0, 2, 3) << true << 9 << DataTableCellRange(0, 0, 9, 3);
    // The same rule on columns: start 4 with last 1 gives 4, and with last 6 gives 6. The rows 1
    // to 2 stay as they are.
    QTest::newRow("columns: never before the start") << DataTableCellRange(1, 4, 2, 8) << false << 1
                                                     << DataTableCellRange(1, 4, 2, 4);
    QTest::newRow("columns: cut") << DataTableCellRange(1, 4, 2, 8) << false << 6 << DataTableCellRange(1, 4, 2, 6);
}

void tst_CellAddresses::truncation()
{
    QFETCH(DataTableCellRange, range);
    QFETCH(bool, rows);
    QFETCH(int, last);
    QFETCH(DataTableCellRange, expected);
    if (rows)
        range.truncateRowRange(last);
    else
        range.truncateColumnRange(last);
    QVERIFY(range == expected);
}

// Only the first rectangle of a selection is described.
void tst_CellAddresses::rangesFromSelections()
{
    QStandardItemModel model(30, 10);
    QItemSelection selection(model.index(2, 1), model.index(6, 4));
    selection.select(model.index(10, 7), model.index(20, 9));
    QVERIFY(DataTableCellRange(selection) == DataTableCellRange(2, 1, 6, 4));
    // Corners passed in the wrong order must still give the range from (2, 1) to (6, 4).
    QItemSelection reversed(model.index(6, 4), model.index(2, 1));
    QVERIFY(DataTableCellRange(reversed) == DataTableCellRange(2, 1, 6, 4));
    // With no rectangle to describe, the result is all zeros, which isEmpty also reports as empty.
    QVERIFY(DataTableCellRange(QItemSelection()) == DataTableCellRange(0, 0, 0, 0));
}

void tst_CellAddresses::rangeCornersAndSetters()
{
    DataTableCellRange range(1, 2, 3, 4);
    QCOMPARE(range.topLeft(), DataTableCell(1, 2));
    QCOMPARE(range.bottomRight(), DataTableCell(3, 4));
    range.setStartRow(7);
    range.setStartColumn(8);
    range.setEndRow(9);
    range.setEndColumn(-1);
    QVERIFY(range == DataTableCellRange(7, 8, 9, -1));
    range.setTopLeft(DataTableCell(0, 1));
    range.setBottomRight(DataTableCell(5, 6));
    QVERIFY(range == DataTableCellRange(0, 1, 5, 6));
    // Start values above the end values are stored as they are, not swapped; the next two checks
    // would fail if the range were put in order.
    range.setRange(4, 3, 2, 1);
    QVERIFY(range == DataTableCellRange(4, 3, 2, 1));
    QVERIFY(range != DataTableCellRange(4, 3, 2, 0));
    const DataTableCellRange copy(range);
    QVERIFY(copy == range);
}

void tst_CellAddresses::savedSelectionStartsEmpty()
{
    const DataTableSelection saved;
    QVERIFY(!saved.hasSelection);
    QVERIFY(!saved.currentIndex.isValid());
    QVERIFY(saved.selection.isEmpty());
}

// The tests open no window, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(tst_CellAddresses)
#include "tst_celladdresses.moc"
