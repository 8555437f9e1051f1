/*
 * Checks DataWindow by making one directly or from the fixture, running its commands and reading
 * back counts, names, cells, signals and return codes. MessageCatcher collects the texts the
 * window shows so that limit cases can compare them, and WindowState snapshots prove that a
 * command left the window alone or that a copy is equal. Slots ending in _data feed rows to the
 * slot of the same name. The cursor test replays a list of moves on two windows, one with its grid
 * deferred and one without, and compares what both report. Row and column indexes start at 0; the
 * limits met here are 1000000 rows and 1000 columns.
 */
#include "shell/MessageCatcher.h"
#include "Fixture.h"
#include "WindowState.h"
#include "core/Accessors.h"
#include "core/ProgramClock.h"
#include "data/columns/CellText.h"
#include "support/MPTestMain.h"

#include "data/grid/DataTable.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QUndoStack>

// Both texts are compared whole with what MessageCatcher holds, so a change of the program's
// wording has to be made here too.
static const QString TooManyColumns = "Sorry, you cannnot add another column to this window.";
static const QString TooManyRows = "Sorry, too many rows in this data window.";

// The document: counts, limits, names, index helpers, and the column and row
// operations with their edge cases.
class TestDataWindow : public QObject
{
    Q_OBJECT
private slots:
    void newWindow();
    void defaultNames_data();
    void defaultNames();
    void adjustedRows_data();
    void adjustedRows();
    void addRows_data();
    void addRows();
    void addColumns_data();
    void addColumns();
    void setMaxColumns();
    void setMaxRowsAtTheLimitChangesNothing();
    void compressRows_data();
    void compressRows();
    void insertColumnNames();
    void deleteColumnRangeKeepsTwo();
    void insertRowsAtGrows();
    void insertRowsBelowFilledMovesNothing();
    void deleteRowRangeShiftsUp();
    void changeTypeRoundTrip();
    void typePriority_data();
    void typePriority();
    void findFilledRows();
    void gatherPairs();
    void gatherTypedColumns_data();
    void gatherTypedColumns();
    void indexHelpers();
    void copyConstructor();
    void archiveTitleReplacesStamp();
    void hiddenWindowCursorAsAGridMadeAtOnce_data();
    void hiddenWindowCursorAsAGridMadeAtOnce();
};

void TestDataWindow::newWindow()
{
    DataWindow w(10, 100, nullptr);
    QCOMPARE(w.getColumnCount(), 10);
    QCOMPARE(w.getRowCount(), 100);
    QCOMPARE(w.getColumnName(0), QString("A"));
    QCOMPARE(w.getColumnName(9), QString("J"));
    QCOMPARE(w.windowTitle().remove("[*]"), GetMiscString(MiscStrings::Misc1).arg(w.getWindowId()));
    QVERIFY(!w.isWindowChanged());
    QCOMPARE(w.undoStack()->count(), 0);
    QVERIFY(!w.isNoUndo());
    for (int c = 0; c < 10; ++c) {
        QCOMPARE(w.getColumn(c)->getColumnSize(), 100);
        QCOMPARE(int(w.getColumnDataType(c)), MPApplication::instance()->dataWindowDefaults().columnType);
        QVERIFY(w.IsColumnEmpty(c));
    }
}

// Names count in letters without a zero: 26 single letters (0 to 25), 676 pairs (26 to 701), then
// triples from 702. For the last row, 999 - 702 = 297 = 11 * 26 + 11, which gives A, L, L.
void TestDataWindow::defaultNames_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 0 << "A";
    QTest::newRow("Z") << 25 << "Z";
    QTest::newRow("AA") << 26 << "AA";
    QTest::newRow("AZ") << 51 << "AZ";
    QTest::newRow("BA") << 52 << "BA";
    QTest::newRow("ZZ") << 701 << "ZZ";
    QTest::newRow("AAA") << 702 << "AAA";
    QTest::newRow("AAZ") << 727 << "AAZ";
    QTest::newRow("ABA") << 728 << "ABA";
    QTest::newRow("last") << 999 << "ALL";
}

void TestDataWindow::defaultNames()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QCOMPARE(DataWindow::BuildDefaultColumnName(index), name);
}

// Row counts round up to a full hundred and do not go below 100: 100 stays, 101 becomes 200, and 0
// still gives 100.
void TestDataWindow::adjustedRows_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("rows");
    QTest::newRow("0") << 0 << 100;
    QTest::newRow("1") << 1 << 100;
    QTest::newRow("100") << 100 << 100;
    QTest::newRow("101") << 101 << 200;
    QTest::newRow("250") << 250 << 300;
}

void TestDataWindow::adjustedRows()
{
    QFETCH(int, n);
    QFETCH(int, rows);
    QCOMPARE(DataWindow::GetAdjustedNumRows(n), rows);
}

// The new total is rounded up to a hundred: 100 + 1 = 101 gives 200 and 100 + 250 = 350 gives 400,
// while adding 0 leaves the window as it is.
void TestDataWindow::addRows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("add");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("message");
    QTest::newRow("one") << 100 << 1 << 200 << 0 << false;
    QTest::newRow("250") << 100 << 250 << 400 << 0 << false;
    QTest::newRow("none") << 100 << 0 << 100 << 0 << false;
    // 999950 + 5 is 999955, which rounds to the limit itself; that comes back as code 2 with the
    // message. A window already at the limit gains nothing and gives code 3.
    QTest::newRow("cut short") << 999950 << 5 << 1000000 << 2 << true;
    QTest::newRow("at limit") << 1000000 << 1 << 1000000 << 3 << true;
}

void TestDataWindow::addRows()
{
    QFETCH(int, rows);
    QFETCH(int, add);
    QFETCH(int, result);
    QFETCH(int, code);
    QFETCH(bool, message);
    MessageCatcher messages;
    DataWindow w(2, rows, nullptr);
    QCOMPARE(w.AddRows(add), code);
    QCOMPARE(w.getRowCount(), result);
    // Column storage has to grow together with the window's row count, and one undo has to take
    // the whole addition back.
    QCOMPARE(w.getColumn(1)->getColumnSize(), result);
    QCOMPARE(messages.texts, message ? QStringList{TooManyRows} : QStringList());
    if (result != rows) {
        w.doUndo();
        QCOMPARE(w.getRowCount(), rows);
    }
}

void TestDataWindow::addColumns_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("add");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("code");
    QTest::newRow("three") << 5 << 3 << 8 << 0;
    // 998 + 5 would be 1003, so two columns are added and code 4 reports the shortfall; code 3
    // means none could be added.
    QTest::newRow("cut short") << 998 << 5 << 1000 << 4;
    QTest::newRow("at limit") << 1000 << 1 << 1000 << 3;
}

void TestDataWindow::addColumns()
{
    QFETCH(int, columns);
    QFETCH(int, add);
    QFETCH(int, result);
    QFETCH(int, code);
    MessageCatcher messages;
    DataWindow w(columns, 10, nullptr);
    QCOMPARE(w.AddColumns(add), code);
    QCOMPARE(w.getColumnCount(), result);
    QCOMPARE(w.getColumnName(result - 1), DataWindow::BuildDefaultColumnName(result - 1));
    QCOMPARE(messages.texts, code ? QStringList{TooManyColumns} : QStringList());
    // One more column is asked for when the window is full and none otherwise. A full window
    // answers 4 here, where AddColumns() answers 3.
    QCOMPARE(w.InsertColumnsAt(0, result == 1000 ? 1 : 0), result == 1000 ? 4 : 0);
}

void TestDataWindow::setMaxColumns()
{
    MessageCatcher messages;
    DataWindow w(5, 10, nullptr);
    QSignalSpy removed(&w, &DataWindow::DWinBeginDeleteColumns);
    // A window keeps at least two columns, so a request for 1 stops at 2, and the signal gives the
    // first and last column removed, 2 and 4.
    w.SetMaxColumns(1);
    QCOMPARE(w.getColumnCount(), 2);
    QCOMPARE(removed.takeFirst(), (QVariantList{2, 4}));
    QCOMPARE(w.getColumnName(1), QString("B"));
    QSignalSpy added(&w, &DataWindow::DWinBeginInsertColumns);
    // The setter cuts 1500 to the limit without a message, while the constructor below shows one
    // for 1200.
    w.SetMaxColumns(1500);
    QCOMPARE(w.getColumnCount(), 1000);
    QCOMPARE(added.takeFirst(), (QVariantList{2, 999}));
    QCOMPARE(w.getColumnName(999), QString("ALL"));
    QCOMPARE(w.getColumnName(701), QString("ZZ"));
    QCOMPARE(w.getColumnName(702), QString("AAA"));
    QVERIFY(messages.texts.isEmpty());
    DataWindow big(1200, 1, nullptr);
    QCOMPARE(big.getColumnCount(), 1000);
    QCOMPARE(messages.texts, QStringList{TooManyColumns});
}

// Row index n needs n + 1 rows before rounding: 99 needs 100 and fits, 100 needs 101 and gives
// 200, 250 gives 300. With no data, 0 rows round to the minimum of 100. A masked cell still holds
// data and keeps its row.
void TestDataWindow::compressRows_data()
{
    QTest::addColumn<int>("lastFilled");
    QTest::addColumn<bool>("masked");
    QTest::addColumn<int>("rows");
    QTest::newRow("row 250") << 250 << false << 300;
    QTest::newRow("masked row 250") << 250 << true << 300;
    QTest::newRow("row 99") << 99 << false << 100;
    QTest::newRow("row 100") << 100 << false << 200;
    QTest::newRow("empty") << -1 << false << 100;
}

void TestDataWindow::compressRows()
{
    QFETCH(int, lastFilled);
    QFETCH(bool, masked);
    QFETCH(int, rows);
    DataWindow w(3, 1000, nullptr);
    if (lastFilled >= 0) {
        w.setDataValueFM(lastFilled, 2, 1.0);
        if (masked)
            w.getColumn(2)->setMaskBit(lastFilled);
    }
    w.CompressExcessRows();
    QCOMPARE(w.getRowCount(), rows);
}

void TestDataWindow::insertColumnNames()
{
    DataWindow w(5, 10, nullptr);
    QSignalSpy added(&w, &DataWindow::DWinBeginInsertColumns);
    QCOMPARE(w.InsertColumnsAt(1, 1), 0);
    QStringList names;
    for (int c = 0; c < w.getColumnCount(); ++c)
        names << w.getColumnName(c);
    // The inserted column takes the next unused default name, F after A to E, and the old columns
    // keep theirs instead of being renamed by position.
    QCOMPARE(names, (QStringList{"A", "F", "B", "C", "D", "E"}));
    QCOMPARE(added.takeFirst(), (QVariantList{1, 1}));
    QCOMPARE(w.InsertColumnsAt(-5, 2), 0); // outside the window: appended
    QCOMPARE(w.getColumnName(7), QString("H"));
}

void TestDataWindow::deleteColumnRangeKeepsTwo()
{
    auto w = makeFixtureWindow();
    // True means refused: the fixture has five columns, so a range ending at 9 is out of bounds.
    QVERIFY(w->DeleteColumnRange(0, 9, true));
    w->buildDeleteColumnRange(3, 4, true);
    // Three columns are left and the range covers them all. The window may not drop below two, so
    // the call succeeds and leaves two empty columns named A and B.
    QVERIFY(!w->DeleteColumnRange(0, 2, true));
    QCOMPARE(w->getColumnCount(), 2);
    QCOMPARE(w->getColumnName(0), QString("A"));
    QCOMPARE(w->getColumnName(1), QString("B"));
    QVERIFY(w->IsColumnEmpty(0));
    QVERIFY(w->IsColumnEmpty(1));
    QVERIFY(w->DeleteColumnRange(0, 1, true));
    QCOMPARE(w->getColumnCount(), 2);
}

void TestDataWindow::insertRowsAtGrows()
{
    DataWindow w(3, 100, nullptr);
    // Row 97 is the last one filled, and r + 1000 * c makes a value tell where it came from: 1005
    // was written to row 5 of column 1.
    for (int r = 0; r <= 97; ++r)
        for (int c = 0; c < 3; ++c)
            w.setDataValueFM(r, c, r + 1000 * c);
    // Three rows go in at row 5 of columns 0 and 1. The 98 filled rows plus three need 101, so the
    // window grows to 200; old row 5 moves to 8 and old row 97 to 100. Column 2 is outside the
    // range and stays put.
    QCOMPARE(w.InsertRowsAt(5, 3, 0, 1), 0);
    QCOMPARE(w.getRowCount(), 200);
    for (int c = 0; c < 2; ++c) {
        for (int r = 5; r <= 7; ++r)
            QVERIFY(!w.getColumn(c)->isFilled(r));
        QCOMPARE(w.getColumn(c)->getDataValue(8), 5.0 + 1000 * c);
        QCOMPARE(w.getColumn(c)->getDataValue(100), 97.0 + 1000 * c);
        QCOMPARE(w.getColumn(c)->getDataValue(4), 4.0 + 1000 * c);
    }
    QCOMPARE(w.getColumn(2)->getDataValue(5), 2005.0);
    QVERIFY(!w.getColumn(2)->isFilled(100));
}

void TestDataWindow::insertRowsBelowFilledMovesNothing()
{
    // Filled rows end at 14, so inserting at 16 has nothing to push down. The call reports 0 and
    // leaves no undo step behind.
    auto w = makeFixtureWindow(100);
    const WindowState before = WindowState::of(*w);
    QCOMPARE(w->InsertRowsAt(16, 2, 0, 4), 0);
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
    QCOMPARE(w->undoStack()->count(), 0);
}

void TestDataWindow::deleteRowRangeShiftsUp()
{
    DataWindow w(2, 10, nullptr);
    for (int r = 0; r < 10; ++r)
        w.setDataValueFM(r, 0, r);
    QSignalSpy modified(&w, &DataWindow::DWinDataModified);
    w.DeleteRowRangeCmd(2, 4, 0, 0, true, true);
    const double expected[] = {0, 1, 5, 6, 7, 8, 9};
    for (int r = 0; r < 7; ++r)
        QCOMPARE(w.getColumn(0)->getDataValue(r), expected[r]);
    for (int r = 7; r < 10; ++r)
        QVERIFY(!w.getColumn(0)->isFilled(r));
    // The announced area runs from the first deleted row to the window's last, 2 to 9, because the
    // rows below the gap moved up.
    QCOMPARE(modified.takeFirst(), (QVariantList{2, 0, 9, 1}));
    QVERIFY(w.DeleteRowRange(5, 12, 0, 0, true, true));
}

void TestDataWindow::changeTypeRoundTrip()
{
    DataWindow w(2, 10, nullptr);
    w.changeDataTypeCmd(0, MP::DoubleType, false);
    NumberFormat f = w.getColumnNumberFormat(0);
    f.setDigits(2);
    w.getColumnInfo(0).setNumberFormat(f);
    w.setDataValueFM(0, 0, 1.5);
    w.getColumn(0)->setMaskBit(0);
    // False means the change was made. The text is the number as the column's format writes it,
    // and the way back is exact because 1.5 fits in two digits.
    QVERIFY(!w.changeDataType(0, MP::TextType, true));
    QCOMPARE(w.getColumnDataType(0), MP::TextType);
    QCOMPARE(w.getColumn(0)->getStringValue(0), MPDoubleToString(1.5, f, MP::DoubleType));
    QVERIFY(w.getColumn(0)->isMasked(0));
    QVERIFY(!w.getColumn(0)->isFilled(1));
    QVERIFY(!w.changeDataType(0, MP::DoubleType, true));
    QCOMPARE(w.getColumn(0)->getDataValue(0), 1.5);
    QVERIFY(w.changeDataType(5, MP::TextType, true));
}

// The rows chain into one order: text, date, double, integer, float. Integer beats float, so a
// pair of those gives integer.
void TestDataWindow::typePriority_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("result");
    QTest::newRow("text wins") << int(MP::IntegerType) << int(MP::TextType) << int(MP::TextType);
    QTest::newRow("date over double") << int(MP::DoubleType) << int(MP::DateTimeType) << int(MP::DateTimeType);
    QTest::newRow("double over integer") << int(MP::IntegerType) << int(MP::DoubleType) << int(MP::DoubleType);
    QTest::newRow("integer over float") << int(MP::FloatType) << int(MP::IntegerType) << int(MP::IntegerType);
    QTest::newRow("floats") << int(MP::FloatType) << int(MP::FloatType) << int(MP::FloatType);
}

void TestDataWindow::typePriority()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, result);
    QCOMPARE(int(DataWindow::CheckDataTypePriority(MP::DataTypes(a), MP::DataTypes(b))), result);
    QCOMPARE(int(DataWindow::CheckDataTypePriority(MP::DataTypes(b), MP::DataTypes(a))), result);
}

void TestDataWindow::findFilledRows()
{
    DataWindow w(3, 50, nullptr);
    // The two not-found values lie on opposite sides of the valid rows: 1000000 for a first row,
    // -1 for a last one. Taking a minimum or maximum over several columns then needs no special
    // case.
    QCOMPARE(w.FindFirstFilledRow(0, -1, 0, 2), 1000000);
    QCOMPARE(w.FindLastFilledRow(0, 49, 0, 2, false), -1);
    w.setDataValueFM(30, 1, 1.0);
    w.getColumn(1)->setMaskBit(30);
    w.setDataValueFM(12, 2, 1.0);
    w.setDataValueFM(20, 0, 1.0);
    // An end row of -1 means search to the end. Cells are filled at row 12 in column 2, 20 in
    // column 0 and 30 in column 1, so 12 comes first; from row 25 on it is 30, although that cell
    // is masked.
    QCOMPARE(w.FindFirstFilledRow(0, -1, 0, 2), 12);
    QCOMPARE(w.FindFirstFilledRow(25, -1, 0, 2), 30);
    // The last argument decides about masked cells: false counts row 30, true passes over it and
    // finds 20.
    QCOMPARE(w.FindLastFilledRow(0, 49, 0, 2, false), 30);
    QCOMPARE(w.FindLastFilledRow(0, 49, 0, 2, true), 20);
    QCOMPARE(w.FindLastFilledRow(0, 49, 2, 1, false), -1);
    QCOMPARE(w.FindLastFilledRow(40, 10, 0, 2, false), -1);
    QCOMPARE(w.FindFirstFilledRowInColumn(DataColumnPtr(), 0, -1), 1000000);
    QCOMPARE(DataWindow::FindLastFilledRowInColumn(DataColumnPtr(), 0, 10, false), -1);
    // A null column is not called empty, although both searches find nothing in it.
    QVERIFY(!DataWindow::IsColumnEmpty(DataColumnPtr()));
}

void TestDataWindow::gatherPairs()
{
    DataWindow w(2, 10, nullptr);
    for (int r = 0; r < 6; ++r) {
        w.setDataValueFM(r, 0, r);
        if (r != 2)
            w.setDataValueFM(r, 1, 10 * r);
    }
    w.getColumn(0)->setMaskBit(4);
    QVector<double> x, y, all;
    // A row counts when both cells are filled and unmasked: row 2 has no y and row 4 a masked x,
    // leaving 0, 1, 3 and 5. The end row 99 is cut to the window.
    w.gatherPairedValues(x, y, 0, 99, 0, 1);
    QCOMPARE(x, (QVector<double>{0, 1, 3, 5}));
    QCOMPARE(y, (QVector<double>{0, 10, 30, 50}));
    w.gatherDataValues(all, -3, 3, 0);
    QCOMPARE(all, (QVector<double>{0, 1, 2, 3}));
}

// Each column type gathers its filled, unmasked rows after what the vector
// already holds, and a shorter column's missing rows read as empty.
void TestDataWindow::gatherTypedColumns_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<QVector<double>>("pairedX");
    QTest::addColumn<QVector<double>>("pairedY");
    // Rows hold 1.25 * (row + 1); row 2 is empty, row 4 masked, the Y
    // column is 10 + row and empty in row 1; rows 6 .. 9 do not exist.
    QTest::newRow("double") << int(MP::DoubleType) << QVector<double>{-1, 1.25, 2.5, 5, 7.5}
                            << QVector<double>{-1, 1.25, 5, 7.5} << QVector<double>{-2, 10, 13, 15};
    // Rows 0, 1, 3 and 5 remain, giving 1.25, 2.5, 5 and 7.5. The pairs also lose row 1, where Y
    // is empty. The leading -1 and -2 are the values the test puts in first, to show that
    // gathering appends.
    QTest::newRow("date") << int(MP::DateTimeType) << QVector<double>{-1, 1.25, 2.5, 5, 7.5}
                          << QVector<double>{-1, 1.25, 5, 7.5} << QVector<double>{-2, 10, 13, 15};
    QTest::newRow("float") << int(MP::FloatType) << QVector<double>{-1, 1.25, 2.5, 5, 7.5}
                           << QVector<double>{-1, 1.25, 5, 7.5} << QVector<double>{-2, 10, 13, 15};
    // An integer column drops the fraction: 1.25, 2.5 and 7.5 are stored as 1, 2 and 7.
    QTest::newRow("integer") << int(MP::IntegerType) << QVector<double>{-1, 1, 2, 5, 7}
                             << QVector<double>{-1, 1, 5, 7} << QVector<double>{-2, 10, 13, 15};
    // A text column reads as its 1-based row numbers.
    QTest::newRow("text") << int(MP::TextType) << QVector<double>{-1, 1, 2, 4, 6}
                          << QVector<double>{-1, 1, 4, 6} << QVector<double>{-2, 10, 13, 15};
}

void TestDataWindow::gatherTypedColumns()
{
    QFETCH(int, type);
    QFETCH(QVector<double>, values);
    QFETCH(QVector<double>, pairedX);
    QFETCH(QVector<double>, pairedY);
    DataWindow w(2, 10, nullptr);
    // Six rows in a window of ten, so gathering rows 6 to 9 must not run past this column's end.
    const DataColumnPtr column(createDataColumn(type, 6));
    for (int r = 0; r < 6; ++r) {
        if (r == 2)
            continue;
        if (type == MP::TextType)
            SetValueAndMask(column, r, QStringLiteral("t%1").arg(r));
        else
            SetValueAndMask(column, r, 1.25 * (r + 1));
    }
    column->setMaskBit(4);
    w.replaceColumnPointer(0, column);
    for (int r = 0; r < 10; ++r) {
        if (r != 1)
            w.setDataValueFM(r, 1, 10 + r);
    }
    QVector<double> all{-1};
    w.gatherDataValues(all, 0, 9, 0);
    QCOMPARE(all, values);
    QVector<double> x{-1}, y{-2};
    w.gatherPairedValues(x, y, 0, 9, 0, 1);
    QCOMPARE(x, pairedX);
    QCOMPARE(y, pairedY);
}

void TestDataWindow::indexHelpers()
{
    DataWindow w(3, 10, nullptr);
    QVERIFY(w.checkRowColumnIndex(9, 2));
    QVERIFY(!w.checkRowColumnIndex(10, 2));
    QVERIFY(!w.checkCellRange(DataTableCellRange(0, 0, 3, 3)));
    DataTableCellRange range(-4, 1, 20, 7);
    w.boundCellRange(range);
    QCOMPARE(range, DataTableCellRange(0, 1, 9, 2));
    DataWindow empty(2, 0, nullptr);
    int row = 5;
    // With no rows the index is bounded to 0, not to -1, so a bounded index still needs a check
    // that the window has rows.
    empty.boundRowIndex(row);
    QCOMPARE(row, 0);
}

void TestDataWindow::copyConstructor()
{
    auto w = makeFixtureWindow();
    w->getPostedNoteText() = "note";
    DataWindow copy(*w, nullptr);
    QVERIFY(copy.getWindowId() != w->getWindowId());
    QCOMPARE(WindowState::of(copy).differenceFrom(WindowState::of(*w)), QString());
    // Equal contents are not enough: the copy must have column objects of its own, not share the
    // original's.
    QVERIFY(copy.getColumn(0) != w->getColumn(0));
    QCOMPARE(copy.getPostedNoteText(), QString("note"));
    QVERIFY2(copy.windowTitle().startsWith(w->windowTitle().remove("[*]") + " @"), qPrintable(copy.windowTitle()));
    QVERIFY(!copy.isWindowChanged());
    QCOMPARE(copy.undoStack()->count(), 0);
}

void TestDataWindow::archiveTitleReplacesStamp()
{
    DataWindow w(2, 10, nullptr);
    w.setWindowTitle("Data 3 @1:02:03 PM 01/02/2024");
    const QString title = w.getArchiveTitle();
    // Two blanks are expected: cutting the old stamp at the @ leaves the blank before it, and the
    // new stamp brings a blank of its own.
    QVERIFY2(title.startsWith("Data 3  @"), qPrintable(title));
    QVERIFY(!title.contains("01/02/2024"));
    QCOMPARE(title.count('@'), 1);
    // Without a time separator the mark is part of the name and stays.
    w.setWindowTitle("Q@A");
    QVERIFY(w.getArchiveTitle().startsWith("Q@A @"));
    // The stamp is the program's time, the same for as long as it stands:
    // two writes of one plot within it name its archived windows alike.
    setProgramClock([] { return QDateTime(QDate(2026, 3, 4), QTime(21, 5, 6)); });
    w.setWindowTitle("Data 3 @1:02:03 PM 01/02/2024");
    const QString stamped = w.getArchiveTitle();
    // Reset before the comparison, because a failing QCOMPARE returns at once and would leave the
    // fixed clock to later tests.
    setProgramClock(nullptr);
    QCOMPARE(stamped, QStringLiteral("Data 3  @9:05:06 PM 03/04/2026"));
    QVERIFY(!w.getArchiveTitle().contains("03/04/2026"));
}

void TestDataWindow::setMaxRowsAtTheLimitChangesNothing()
{
    DataWindow window(1, 1000000, nullptr);
    QSignalSpy removed(&window, &DataWindow::DWinBeginDeleteRows);
    QSignalSpy inserted(&window, &DataWindow::DWinBeginInsertRows);
    window.setWindowChanged(false);
    // 1000001 is cut to the 1000000 rows already there, so the request must end without row
    // signals and without marking the window changed.
    window.setMaxRows(1000001);
    QCOMPARE(window.getMaxRows(), 1000000);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(inserted.count(), 0);
    QVERIFY(!window.isWindowChanged());
}

namespace {
// One move of the cursor, as the window's commands make it.
struct CursorStep {
    // The replay reads cell, select and scrollTo for SetCurrent alone; what a data row puts there
    // for the two clearing kinds is ignored.
    enum Kind { ClearCurrent, ClearSelection, SetCurrent } kind;
    DataTableCell cell;
    bool select;
    bool scrollTo;
};
} // namespace
// Qt Test needs this to carry the type in a data column. The macro must stand at global scope,
// after the type is complete.
Q_DECLARE_METATYPE(QVector<CursorStep>)

void TestDataWindow::hiddenWindowCursorAsAGridMadeAtOnce_data()
{
    using S = CursorStep;
    QTest::addColumn<QVector<CursorStep>>("steps");
    // Whether the moves themselves need the grid: a selection left on
    // another cell than the one moved to, or a cell outside the window.
    QTest::addColumn<bool>("madeByTheMoves");
    QTest::newRow("untouched") << QVector<S>{} << false;
    QTest::newRow("an import's clear and set") << QVector<S>{{S::ClearCurrent, {0, 0}, false, true},
                                                             {S::ClearSelection, {}, false, false},
                                                             {S::ClearCurrent, {}, false, false},
                                                             {S::ClearSelection, {}, false, false},
                                                             {S::SetCurrent, {0, 0}, true, true}}
                                               << false;
    QTest::newRow("current cleared only") << QVector<S>{{S::ClearCurrent, {}, false, false}} << false;
    QTest::newRow("selection cleared only") << QVector<S>{{S::ClearSelection, {}, false, false}} << false;
    QTest::newRow("moved and selected") << QVector<S>{{S::SetCurrent, {7, 1}, true, false}} << false;
    // The current cell moves to 5,2 while the selection stays on the first cell. The two no longer
    // agree, so the window makes its grid; the next row clears the selection first and stays
    // deferred.
    QTest::newRow("moved, the first cell left selected") << QVector<S>{{S::SetCurrent, {5, 2}, false, false}}
                                                         << true;
    QTest::newRow("selection cleared, then moved")
        << QVector<S>{{S::ClearSelection, {}, false, false}, {S::SetCurrent, {5, 2}, false, true}} << false;
    QTest::newRow("past the last row") << QVector<S>{{S::SetCurrent, {500, 1}, true, true}} << true;
    QTest::newRow("selected, then current cleared")
        << QVector<S>{{S::SetCurrent, {3, 2}, true, false}, {S::ClearCurrent, {}, false, false}} << false;
}

// A hidden new window keeps the moves of its cursor until it makes its
// grid, so that an import does not make the grid before its rows are in;
// what it shows and answers then is what a window whose grid was made at
// once shows after the same moves.
void TestDataWindow::hiddenWindowCursorAsAGridMadeAtOnce()
{
    QFETCH(QVector<CursorStep>, steps);
    QFETCH(bool, madeByTheMoves);
    auto stateAfter = [&](bool deferGrid, bool &deferredAfterMoves) {
        DataWindow w(3, 20, nullptr, deferGrid);
        for (const CursorStep &step : steps) {
            if (step.kind == CursorStep::ClearCurrent)
                w.clearCurrentCellCmd();
            else if (step.kind == CursorStep::ClearSelection)
                w.clearSelectionCmd();
            else
                w.setCurrentCellCmd(step.cell, step.select, step.scrollTo);
        }
        QStringList state;
        // Current cell and selection are read before the grid is touched, so a window that is
        // still deferred has to answer from the moves it kept.
        const DataTableCell current = w.getCurrentCell();
        const DataTableCellRange range = w.getSelectionRange();
        state << QStringLiteral("answers current %1,%2 range %3,%4-%5,%6")
                     .arg(current.row).arg(current.column)
                     .arg(range.startRow).arg(range.startColumn).arg(range.endRow).arg(range.endColumn);
        // Asked before getDataTable(), because the grid used from there on has to exist, which
        // ends the deferral.
        deferredAfterMoves = w.isGridDeferred();
        DataTable *grid = w.getDataTable();
        const QModelIndex index = grid->getSelectionModel()->currentIndex();
        const DataTableCell anchor = w.getAnchorCell();
        const DataTableCellRange shown = grid->getSelectionRange();
        state << QStringLiteral("grid current %1 %2,%3 selection %4 %5,%6-%7,%8 anchor %9,%10")
                     .arg(index.isValid()).arg(index.row()).arg(index.column())
                     .arg(grid->hasSelection())
                     .arg(shown.startRow).arg(shown.startColumn).arg(shown.endRow).arg(shown.endColumn)
                     .arg(anchor.row).arg(anchor.column);
        state << w.getStatusBar()->currentMessage();
        state << QStringLiteral("changed %1 steps %2").arg(w.isWindowChanged()).arg(w.undoStack()->count());
        return state;
    };
    bool atOnceDeferred = true;
    bool hiddenDeferred = false;
    const QStringList atOnce = stateAfter(false, atOnceDeferred);
    const QStringList hidden = stateAfter(true, hiddenDeferred);
    QVERIFY(!atOnceDeferred);
    QCOMPARE(hidden, atOnce);
    // Equal reports would also pass if the grid were made too early; this checks that the moves
    // left it unmade wherever the row says they can.
    QCOMPARE(hiddenDeferred, !madeByTheMoves);
}

MP_TEST_MAIN(TestDataWindow)
#include "tst_datawindow.moc"
