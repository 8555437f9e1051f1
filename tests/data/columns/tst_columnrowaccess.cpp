// The per-row reader and writers of columns against the columns' own
// single-row operations, including rows outside the column.

#include "ColumnTestHelpers.h"
#include "data/columns/DataColumnRowWriter.h"
#include "data/columns/DoubleDataColumn.h"
#include "data/columns/FloatDataColumn.h"
#include "data/columns/LongDataColumn.h"
#include "data/columns/TextDataColumn.h"
#include "data/columns/TimeDataColumn.h"

#include <QtTest>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{

const int OutsideRows[] = {-1, 4, 1000, INT_MIN, INT_MAX};

// Four rows: a value, a masked value, an empty row, a value with a high fill bit.
DataColumnPtr mixedColumn(int type)
{
    DataColumnPtr column(createDataColumn(type, 4));
    const bool text = type == MP::TextType;
    for (int row : {0, 1, 3}) {
        if (text)
            SetValueAndMask(column, row, QStringLiteral("t%1").arg(row));
        else
            SetValueAndMask(column, row, -2.5 * (row + 1));
    }
    column->setMaskBit(1);
    column->setFilledBits(3, 0x10);
    return column;
}

quint32 floatBits(double value)
{
    const float f = float(value);
    quint32 bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Writes the same rows through the writer and through the column's own
// operations and compares the two columns value by value and word by word.
template <class Column> void compareWriterWithColumn(const QVector<double> &values)
{
    Column byWriter(4);
    Column byColumn(4);
    byWriter.setFillValue(2, 0x12); // high bits and the mask bit go different ways
    byColumn.setFillValue(2, 0x12);
    {
        typename Column::RowWriter rows = byWriter.rowWriter();
        QCOMPARE(rows.getColumnSize(), 4);
        for (int row = 0; row < values.size() && row < 3; ++row)
            rows.setValueAndMask(row, values.at(row));
        rows.setRawDataValue(3, values.last());
        for (int row : OutsideRows) {
            rows.setValueAndMask(row, 1.0);
            rows.setDataValue(row, 1.0);
            rows.setRawDataValue(row, 1.0);
            rows.setFillValue(row, 1);
            rows.setFilledNotMasked(row);
        }
    }
    for (int row = 0; row < values.size() && row < 3; ++row) {
        byColumn.setFilledNotMasked(row);
        byColumn.setDataValue(row, values.at(row));
    }
    byColumn.setRawDataValue(3, values.last());
    QCOMPARE(byWriter.getColumnSize(), 4);
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(byWriter.getFillValue(row), byColumn.getFillValue(row));
        const double a = byWriter.getDataValue(row);
        const double b = byColumn.getDataValue(row);
        QVERIFY2(a == b || (std::isnan(a) && std::isnan(b)), qPrintable(QStringLiteral("row %1").arg(row)));
    }
}

} // namespace

class tst_ColumnRowAccess : public QObject
{
    Q_OBJECT

private slots:
    void readerMatchesColumn_data();
    void readerMatchesColumn();
    void readerOnEmptyColumn();
    void writerStoresAsColumnDoes();
    void writerKeepsHighFillBits();
    void writerDetachesSharedVectors();
    void textWriterStoresTexts();
    void anyTypeWriterStoresAsColumnDoes_data();
    void anyTypeWriterStoresAsColumnDoes();
};

void tst_ColumnRowAccess::readerMatchesColumn_data()
{
    ColumnTest::addTypeRows();
}

// Inside the column the reader answers as the column; outside it answers as
// the column does for such a row: an empty row.
void tst_ColumnRowAccess::readerMatchesColumn()
{
    QFETCH(int, type);
    const DataColumnPtr column = mixedColumn(type);
    const DataColumnRowReader rows(*column);
    QCOMPARE(rows.getColumnSize(), 4);
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(rows.getFillValue(row), column->getFillValue(row));
        QCOMPARE(rows.isFilledNotMasked(row), column->isFilledNotMasked(row));
        QCOMPARE(rows.getDataValue(row), column->getDataValue(row));
    }
    // Independent of the column: values -2.5, -5 (masked), empty, -10; the
    // integer column truncates toward zero, a text column reads row numbers.
    const bool text = type == MP::TextType;
    const bool integer = type == MP::IntegerType;
    QCOMPARE(rows.getDataValue(0), text ? 1.0 : (integer ? -2.0 : -2.5));
    QCOMPARE(rows.getDataValue(3), text ? 4.0 : -10.0);
    QVERIFY(rows.isFilledNotMasked(0));
    QVERIFY(!rows.isFilledNotMasked(1));
    QVERIFY(!rows.isFilledNotMasked(2));
    QVERIFY(rows.isFilledNotMasked(3));
    QCOMPARE(rows.getFillValue(3), short(0x11));
    for (int row : OutsideRows) {
        QCOMPARE(rows.getFillValue(row), short(0));
        QVERIFY(!rows.isFilledNotMasked(row));
        QVERIFY(!rows.isRow(row));
        if (text)
            QCOMPARE(rows.getDataValue(row), row + 1.0);
        else
            QCOMPARE(rows.getDataValue(row), 0.0);
        QCOMPARE(rows.getDataValue(row), column->getDataValue(row));
    }
}

void tst_ColumnRowAccess::readerOnEmptyColumn()
{
    const DataColumnPtr column(createDataColumn(MP::DoubleType, 0));
    const DataColumnRowReader rows(*column);
    QCOMPARE(rows.getColumnSize(), 0);
    QVERIFY(!rows.isRow(0));
    QCOMPARE(rows.getDataValue(0), 0.0);
    QCOMPARE(rows.getFillValue(0), short(0));
}

void tst_ColumnRowAccess::writerStoresAsColumnDoes()
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    compareWriterWithColumn<DoubleDataColumn>({1.5, nan, -inf, 2.0});
    compareWriterWithColumn<TimeDataColumn>({3.0e9, inf, 0.0, -1.0});
    compareWriterWithColumn<FloatDataColumn>({1e39, 0.1, nan, 1e39});
    compareWriterWithColumn<LongDataColumn>({-2.9, 3e9, nan, 7.9});

    // The sentinels themselves, from the values alone.
    DoubleDataColumn doubles(2);
    FloatDataColumn floats(2);
    LongDataColumn longs(3);
    {
        DoubleDataColumn::RowWriter d = doubles.rowWriter();
        d.setDataValue(0, nan);
        d.setRawDataValue(1, inf);
        FloatDataColumn::RowWriter f = floats.rowWriter();
        f.setDataValue(0, 1e39);
        f.setRawDataValue(1, 1e39);
        LongDataColumn::RowWriter l = longs.rowWriter();
        l.setDataValue(0, -2.9);
        l.setDataValue(1, 3e9);
        l.setRawDataValue(2, nan);
    }
    QCOMPARE(doubles.getDataValue(0), 1.79e308);
    QCOMPARE(doubles.getDataValue(1), inf);
    QCOMPARE(floatBits(floats.getDataValue(0)), quint32(0x7F7FC99E));
    QCOMPARE(floats.getDataValue(1), inf);
    QCOMPARE(longs.getDataValue(0), -2.0);
    QCOMPARE(longs.getDataValue(1), -2147483648.0);
    QCOMPARE(longs.getDataValue(2), -2147483648.0);
    // Values alone leave the fill words as they were.
    QCOMPARE(doubles.getFillValue(0), short(0));
}

void tst_ColumnRowAccess::writerKeepsHighFillBits()
{
    DoubleDataColumn column(2);
    column.setFillValue(0, 0x13); // masked, with a high bit
    column.setFillValue(1, 0x10);
    {
        DoubleDataColumn::RowWriter rows = column.rowWriter();
        rows.setFilledNotMasked(0);
        rows.setValueAndMask(1, 4.0);
    }
    QCOMPARE(column.getFillValue(0), short(0x11));
    QCOMPARE(column.getFillValue(1), short(0x11));
    QCOMPARE(column.getDataValue(1), 4.0);
}

// A copy taken before the writer keeps its own values.
void tst_ColumnRowAccess::writerDetachesSharedVectors()
{
    DoubleDataColumn column(3);
    column.setFilledNotMasked(0);
    column.setDataValue(0, 1.0);
    const DataColumnPtr copy(column.clone());
    {
        DoubleDataColumn::RowWriter rows = column.rowWriter();
        rows.setValueAndMask(0, 9.0);
        rows.setValueAndMask(2, 8.0);
    }
    QCOMPARE(copy->getDataValue(0), 1.0);
    QCOMPARE(copy->getFillValue(2), short(0));
    QCOMPARE(column.getDataValue(0), 9.0);
    QCOMPARE(column.getDataValue(2), 8.0);
}

void tst_ColumnRowAccess::textWriterStoresTexts()
{
    TextDataColumn column(2);
    {
        TextDataColumn::RowWriter rows = column.rowWriter();
        rows.setValue(0, QStringLiteral("abc"));
        rows.setValueAndMask(1, 5.0); // numbers are not stored; the row is marked
        rows.setDataValue(1, 5.0);
        for (int row : OutsideRows)
            rows.setValue(row, QStringLiteral("x"));
    }
    QCOMPARE(column.getStringValue(0), QStringLiteral("abc"));
    QCOMPARE(column.getFillValue(0), short(0));
    QVERIFY(column.getStringValue(1).isEmpty());
    QCOMPARE(column.getFillValue(1), short(1));
}

void tst_ColumnRowAccess::anyTypeWriterStoresAsColumnDoes_data()
{
    ColumnTest::addTypeRows();
}

// The writer taken from the shared interface writes each type as the
// column's own operations do: sentinels for what the type cannot hold, high
// fill bits kept, no values into a text column, rows outside dropped.
void tst_ColumnRowAccess::anyTypeWriterStoresAsColumnDoes()
{
    QFETCH(int, type);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QVector<double> values = {1.5, nan, -inf, 1e39, 3e9, -2.9, -0.0, inf};
    const int rows = values.size();
    const DataColumnPtr byWriter(createDataColumn(type, rows));
    const DataColumnPtr byColumn(createDataColumn(type, rows));
    for (const DataColumnPtr &column : {byWriter, byColumn}) {
        column->setFillValue(2, 0x12);
        column->setFillValue(5, 0x40);
    }
    {
        DataColumnRowWriter writer(*byWriter);
        QCOMPARE(writer.getColumnSize(), rows);
        for (int row = 0; row < rows - 1; ++row)
            writer.setValueAndMask(row, values.at(row));
        writer.setRawDataValue(rows - 1, values.last());
        for (int row : {-1, rows, rows + 1000, INT_MIN, INT_MAX}) {
            writer.setValueAndMask(row, 1.0);
            writer.setRawDataValue(row, 1.0);
            writer.setFillValue(row, 1);
        }
    }
    for (int row = 0; row < rows - 1; ++row)
        SetValueAndMask(byColumn, row, values.at(row));
    byColumn->setRawDataValue(rows - 1, values.last());
    QCOMPARE(byWriter->getColumnSize(), rows);
    for (int row = 0; row < rows; ++row) {
        QCOMPARE(byWriter->getFillValue(row), byColumn->getFillValue(row));
        const double a = byWriter->getDataValue(row);
        const double b = byColumn->getDataValue(row);
        QVERIFY2(std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)),
                 qPrintable(QStringLiteral("row %1: %2 against %3").arg(row).arg(a).arg(b)));
        QCOMPARE(byWriter->getStringValue(row), byColumn->getStringValue(row));
    }
}

QTEST_APPLESS_MAIN(tst_ColumnRowAccess)
#include "tst_columnrowaccess.moc"
