/*
 * Checks the two stream layouts of data columns byte by byte, in both directions. A tagged record
 * is a 4-byte tag, a 2-byte version, a 4-byte row count, then the values and then one 2-byte fill
 * word per row; the older layout has no header, so its reader must be told the count and the file
 * version. Columns are built from short "value/word" strings, written to a byte array and compared
 * with literal hex, or read back and compared as text that holds the exact bits. The refusal tests
 * feed cut or contradictory input and check the error pair and what remains in the column. Each
 * test builds its own columns and shares no state with the others.
 */
#include "ColumnTestHelpers.h"
#include "data/columns/DoubleDataColumn.h"
#include "data/columns/FloatDataColumn.h"
#include "data/columns/LongDataColumn.h"
#include "data/columns/TextDataColumn.h"
#include "data/columns/TimeDataColumn.h"
#include "support/MPTestMain.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

using namespace ColumnTest;

namespace
{

// One cell per entry: "value/word"; a value "nan" is a quiet NaN, and text
// columns take the value as their text ("null" for a null string, "empty"
// for an empty one).
using Cells = QStringList;

// A value can't contain a slash, since the first one ends it: "-2/3" becomes -2 with fill word 3.
// The column type decides how the value part is read, so "1/1" is the number 1 in a double column
// and the string "1" in a text column.
DataColumnPtr columnOf(int type, const Cells &cells)
{
    DataColumnPtr column(createDataColumn(type, cells.size()));
    for (int row = 0; row < cells.size(); ++row) {
        const QString value = cells.at(row).section(QLatin1Char('/'), 0, 0);
        column->setFillValue(row, short(cells.at(row).section(QLatin1Char('/'), 1).toInt()));
        // Numbers go in through the raw setter, because setDataValue would turn a NaN into the
        // type's sentinel and the NaN rows below would then test nothing.
        if (type == MP::TextType)
            column->setStringValue(row, value == QLatin1String("null")    ? QString()
                                        : value == QLatin1String("empty") ? QStringLiteral("")
                                                                          : value);
        else
            column->setRawDataValue(row, value == QLatin1String("nan") ? std::numeric_limits<double>::quiet_NaN()
                                                                       : value.toDouble());
    }
    return column;
}

// The rows as "value/word", the value as the exact bits of a double.
QString cellsOf(const DataColumnPtr &column)
{
    // Comparing bits instead of numbers lets a NaN equal itself and tells -0 from 0, so 1.5 with
    // word 1 gives "3ff8000000000000/1". Null and empty strings look the same in this form; just
    // the byte tests tell them apart.
    QStringList rows;
    for (int row = 0; row < column->getColumnSize(); ++row) {
        QString value;
        if (column->getDataType() == MP::TextType) {
            value = column->getStringValue(row);
        } else {
            const double v = column->getDataValue(row);
            quint64 bits;
            std::memcpy(&bits, &v, sizeof bits);
            value = QString::number(bits, 16);
        }
        rows << value + QLatin1Char('/') + QString::number(column->getFillValue(row));
    }
    return rows.join(QLatin1Char(' '));
}

QByteArray zeros(int n)
{
    return QByteArray(n, '\0');
}

} // namespace

// Qt Test calls the slot ending in _data first and then runs its test once for each row added
// there, so the column names and types in addColumn must match the QFETCH lines of the test.
class tst_ColumnStreams : public QObject
{
    Q_OBJECT
private slots:
    void taggedRecordBytes_data();
    void taggedRecordBytes();
    void taggedRecordsFollowTheStreamByteOrder();
    void taggedRecordsReadBack_data();
    void taggedRecordsReadBack();
    void taggedReadLeavesLaterRowsAlone();
    void taggedReadRefusals_data();
    void taggedReadRefusals();
    void shortRecordLeavesNoHalfReadRows();
    void readDataColumnRefusesBeforeAllocating_data();
    void readDataColumnRefusesBeforeAllocating();
    void olderLayoutBytes_data();
    void olderLayoutBytes();
    void olderLayoutReadsBack_data();
    void olderLayoutReadsBack();
    void olderTextCellsAreCutToTheirWidth();
    void olderTextCellWidthFollowsTheFileVersion_data();
    void olderTextCellWidthFollowsTheFileVersion();
    void olderDatesFollowTheFileVersion_data();
    void olderDatesFollowTheFileVersion();
    void olderLayoutRefusals_data();
    void olderLayoutRefusals();
};

// The types are 0 float, 1 text, 2 date and time, 3 double and 4 integer, with tags f0000003,
// f0000007, f0000006, f0000004 and f0000005 in that order. A count of -1 asks for all rows from
// first on.
void tst_ColumnStreams::taggedRecordBytes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("bytes");
    // 10 header bytes, 3 values of 4 bytes and 3 fill words of 2 bytes make the 28. All values
    // come before all fill words; they are not interleaved row by row.
    QTest::newRow("float, 3 rows: 28 bytes")
        << 0 << Cells{"1.5/1", "-2/3", "0/0"} << 0 << -1
        << hex("f0000003 0001 00000003 3fc00000 c0000000 00000000 0001 0003 0000");
    QTest::newRow("double, sentinel kept")
        << 3 << Cells{"1/1", "1.79e308/1"} << 0 << -1
        << hex("f0000004 0001 00000002 3ff0000000000000 7fefdcf158adbb99 0001 0001");
    QTest::newRow("integer") << 4 << Cells{"-2/1", "-2147483648/2"} << 0 << -1
                             << hex("f0000005 0001 00000002 fffffffe 80000000 0001 0002");
    QTest::newRow("date and time") << 2 << Cells{"3e9/1"} << 0 << -1
                                   << hex("f0000006 0001 00000001 41e65a0bc0000000 0001");
    // A string is its length in bytes followed by UTF-16, so "a" is 00000002 0061. A null string
    // has the length ffffffff and an empty one 00000000, which keeps the two apart in the file.
    QTest::newRow("text, null and empty strings")
        << 1 << Cells{"a/1", "null/0", "empty/1"} << 0 << -1
        << hex("f0000007 0001 00000003 00000002 0061 ffffffff 00000000 0001 0000 0001");
    // A first row past the end is moved back to the last row, and the count is then cut to what is
    // left: 7 becomes 4 and 3 becomes 1. The header carries the count after clamping.
    QTest::newRow("first 7, count 3 of 5 rows writes row 4")
        << 0 << Cells{"1/1", "2/1", "3/1", "4/1", "2.25/3"} << 7 << 3 << hex("f0000003 0001 00000001 40100000 0003");
    QTest::newRow("range inside") << 3 << Cells{"1/1", "2.25/0", "-0.5/2", "4/1"} << 1 << 2
                                  << hex("f0000004 0001 00000002 4002000000000000 bfe0000000000000 0000 0002");
    // Writing no rows still gives a complete 10-byte record, so a reader finds a header even for
    // an empty range.
    QTest::newRow("count 0") << 4 << Cells{"1/1"} << 0 << 0 << hex("f0000005 0001 00000000");
    QTest::newRow("empty column") << 1 << Cells{} << 0 << -1 << hex("f0000007 0001 00000000");
}

// Floats take 4 bytes and doubles 8, whatever precision the stream is set to.
void tst_ColumnStreams::taggedRecordBytes()
{
    QFETCH(int, type);
    QFETCH(Cells, cells);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(QByteArray, bytes);
    const DataColumnPtr column = columnOf(type, cells);
    // QDataStream applies its precision setting to float and double alike, so a writer relying on
    // it would give 8-byte floats or 4-byte doubles. The writer must also leave the caller's
    // setting as it found it, which the check inside the lambda covers.
    for (auto precision : {QDataStream::SinglePrecision, QDataStream::DoublePrecision}) {
        const QByteArray out = written([&](QDataStream &s) {
            s.setFloatingPointPrecision(precision);
            column->writeRangeToStream(s, first, count, 14);
            QCOMPARE(s.floatingPointPrecision(), precision);
        });
        QCOMPARE(out, bytes);
    }
    // The call without a range has to give the same bytes as the full range, so it is compared
    // just for the rows that ask for all of the column.
    if (first == 0 && count == -1)
        QCOMPARE(written([&](QDataStream &s) { column->writeToStream(s, 14); }), bytes);
}

// The header follows the stream's byte order as the values do: the tag f0000003 is written as
// 030000f0 and 1.5 as 0000c03f. A reader has to be set to the same order, or it won't recognise
// the tag.
void tst_ColumnStreams::taggedRecordsFollowTheStreamByteOrder()
{
    const DataColumnPtr column = columnOf(MP::FloatType, {"1.5/1"});
    const QByteArray out = written([&](QDataStream &s) {
        s.setByteOrder(QDataStream::LittleEndian);
        column->writeToStream(s, 14);
    });
    QCOMPARE(out, hex("030000f0 0100 01000000 0000c03f 0100"));
    DataColumnPtr read(createDataColumn(MP::FloatType, 1));
    QDataStream in(out);
    in.setByteOrder(QDataStream::LittleEndian);
    read->readFromStream(in, 1);
    QCOMPARE(read->getDataValue(0), 1.5);
    QCOMPARE(read->getFillValue(0), short(1));
}

void tst_ColumnStreams::taggedRecordsReadBack_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Cells>("cells");
    // 3.4e38 is what a float column stores for values it can't hold, and it must stay distinct
    // from a real NaN. -0 checks that the sign bit survives, and 32767 is the largest fill word a
    // short can hold.
    QTest::newRow("float NaN and sentinel")
        << 0 << Cells{"nan/1", "3.4e38/1", "-0/3", "7/32767"};
    QTest::newRow("double NaN and sentinel") << 3 << Cells{"nan/1", "1.79e308/3", "-1e-300/0"};
    QTest::newRow("time") << 2 << Cells{"3e9/1", "0/0"};
    QTest::newRow("integer") << 4 << Cells{"2147483647/1", "-2147483648/2"};
    QTest::newRow("text") << 1 << Cells{"\u00e9t\u00e9/1", "null/0", "empty/3", "long text with spaces/1"};
}

// What was written is read back unchanged: no sentinel replaces NaN.
void tst_ColumnStreams::taggedRecordsReadBack()
{
    QFETCH(int, type);
    QFETCH(Cells, cells);
    const DataColumnPtr column = columnOf(type, cells);
    const QByteArray bytes = written([&](QDataStream &s) { column->writeToStream(s, 14); });
    DataColumnPtr read(createDataColumn(type, cells.size()));
    QDataStream in(bytes);
    read->readFromStream(in, cells.size());
    QVERIFY(in.status() == QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(cellsOf(read), cellsOf(column));

    // The same bytes are read a second time through ReadDataColumn, which makes the column itself
    // from the type, the info and the row count instead of filling an existing one.
    in.device()->seek(0);
    const DataColumnPtr made = ReadDataColumn(in, type, ColumnInfo(QStringLiteral("N")), cells.size());
    QCOMPARE(cellsOf(made), cellsOf(column));
    QCOMPARE(made->getColumnName(), QStringLiteral("N"));
}

// Rows past the count read are not touched.
void tst_ColumnStreams::taggedReadLeavesLaterRowsAlone()
{
    // The record holds 2.25 and -0.5 with words 1 and 3. Its count of 2 equals the count asked
    // for, though the column has four rows: a record may be shorter than the column as long as the
    // caller asks for exactly its rows.
    const QByteArray bytes = hex("f0000004 0001 00000002 4002000000000000 bfe0000000000000 0001 0003");
    const DataColumnPtr column = columnOf(MP::DoubleType, {"9/1", "9/1", "9/2", "9/3"});
    QDataStream in(bytes);
    column->readFromStream(in, 2);
    QCOMPARE(column->getDataValue(0), 2.25);
    QCOMPARE(column->getFillValue(1), short(3));
    QCOMPARE(column->getDataValue(2), 9.0);
    QCOMPARE(column->getFillValue(3), short(3));
}

// The error and message numbers tell the refusals apart: 17/16 for a count that is out of range or
// differs from the one asked for, 1/4 for more rows than the column has, 9/14 for a wrong tag,
// 10/15 for a wrong version and 12/14 for data that ends early or can't be read.
void tst_ColumnStreams::taggedReadRefusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("message");
    // A complete record of 10 + 40 + 20 bytes, so the refusals that use it come from its header
    // and not from missing data.
    const QByteArray tenFloats = hex("f0000003 0001 0000000a") + zeros(40) + zeros(20);
    QTest::newRow("10 rows read as 9") << tenFloats << 0 << 10 << 9 << 17 << 16;
    QTest::newRow("10 rows into a column of 8") << tenFloats << 0 << 8 << 10 << 1 << 4;
    QTest::newRow("double record into a float column")
        << hex("f0000004 0001 00000001 3ff0000000000000 0001") << 0 << 1 << 1 << 9 << 14;
    QTest::newRow("float record into a time column") << tenFloats << 2 << 10 << 10 << 9 << 14;
    QTest::newRow("header record") << hex("f0000002 0001 00000000") << 1 << 1 << 1 << 9 << 14;
    QTest::newRow("version 2") << hex("f0000005 0002 00000001 00000001 0001") << 4 << 1 << 1 << 10 << 15;
    QTest::newRow("version 0") << hex("f0000007 0000 00000000") << 1 << 1 << 0 << 10 << 15;
    // 001e8480 is 2,000,000, the same as the count asked for, and the column has 1,000,000 rows.
    // The answer is 17/16 and not 1/4, so the limit on counts is applied before the comparison
    // with the column's size.
    QTest::newRow("count 2,000,000") << hex("f0000004 0001 001e8480") << 3 << 1000000 << 2000000 << 17 << 16;
    QTest::newRow("count 1,000,001 both sides")
        << hex("f0000004 0001 000f4241") << 3 << 1000000 << 1000001 << 17 << 16;
    // ffffffff reads as -1 and equals the count asked for, which shows that agreement between the
    // two counts is not enough for a record to be accepted.
    QTest::newRow("negative count both sides") << hex("f0000007 0001 ffffffff") << 1 << 1 << -1 << 17 << 16;
    QTest::newRow("count cut") << hex("f0000003 0001 0000") << 0 << 1 << 1 << 12 << 14;
    // Only one of the two version bytes is there. The error is 12 and not 10, so a failed read has
    // to be noticed before the version is judged.
    QTest::newRow("version cut") << hex("f0000003 00") << 0 << 1 << 1 << 12 << 14;
    QTest::newRow("values cut") << hex("f0000004 0001 00000002 3ff0000000000000 3ff0") << 3 << 2 << 2 << 12 << 14;
    QTest::newRow("fill words cut") << hex("f0000005 0001 00000002 00000001 00000002 0001") << 4 << 2 << 2 << 12
                                    << 14;
    QTest::newRow("text cut inside a string") << hex("f0000007 0001 00000001 00000004 0061") << 1 << 1 << 1 << 12
                                              << 14;
    // UTF-16 needs an even number of bytes. QDataStream marks a length of 3 as corrupt data, and
    // the column reports that with the same error as a cut record.
    QTest::newRow("text length odd") << hex("f0000007 0001 00000001 00000003 006100 0001") << 1 << 1 << 1 << 12
                                     << 14;
    // The length claims 2,147,483,646 bytes and two follow. This has to end as an ordinary read
    // error.
    QTest::newRow("text claims 2 GB") << hex("f0000007 0001 00000001 7ffffffe 0061") << 1 << 1 << 1 << 12 << 14;
    // With no bytes at all the tag is already wrong, hence 9; a cut after a valid tag gives 12.
    QTest::newRow("empty") << QByteArray() << 3 << 1 << 1 << 9 << 14;
}

void tst_ColumnStreams::taggedReadRefusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, type);
    QFETCH(int, rows);
    QFETCH(int, count);
    QFETCH(int, error);
    QFETCH(int, message);
    const DataColumnPtr column(createDataColumn(type, rows));
    MP_COMPARE_THROWN(readThrows(bytes, [&](QDataStream &s) { column->readFromStream(s, count); }), error, message);
    // A refused read must not resize the column.
    QCOMPARE(column->getColumnSize(), rows);
}

// A record cut in its values or fill words leaves the rows it was to fill empty.
void tst_ColumnStreams::shortRecordLeavesNoHalfReadRows()
{
    for (int type : {int(MP::DoubleType), int(MP::TextType)}) {
        const DataColumnPtr source = columnOf(type, {"1/1", "2/3", "3/1"});
        const QByteArray whole = written([&](QDataStream &s) { source->writeToStream(s, 14); });
        // The cuts start at 10 because shorter pieces would end inside the header. The whole
        // record is 10 + 24 + 6 = 40 bytes for doubles and 10 + 18 + 6 = 34 for the one-letter
        // texts, so each length from 10 to one byte short of the whole is tried.
        for (int size = 10; size < whole.size(); ++size) {
            // The rows start out filled with 7, so a reader that just stopped, without clearing
            // what it was about to fill, would be caught. The fourth row is outside the read and
            // must keep its word 2.
            const DataColumnPtr column = columnOf(type, {"7/1", "7/1", "7/1", "7/2"});
            const Thrown thrown =
                readThrows(whole.left(size), [&](QDataStream &s) { column->readFromStream(s, 3); });
            QVERIFY2(thrown.threw, qPrintable(QStringLiteral("cut at %1 was read").arg(size)));
            QCOMPARE(thrown.errorId, int(MP::ReadError));
            for (int row = 0; row < 3; ++row) {
                QCOMPARE(column->getFillValue(row), short(0));
                QVERIFY(type == MP::TextType ? column->getStringValue(row).isEmpty()
                                             : column->getDataValue(row) == 0.0);
            }
            QCOMPARE(column->getFillValue(3), short(2));
        }
    }
}

void tst_ColumnStreams::readDataColumnRefusesBeforeAllocating_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("message");
    // The row count passed in is what gets refused here, since the record used by the test claims
    // 2,000,000 rows as well.
    QTest::newRow("2,000,000 rows") << 3 << 2000000 << 17 << 16;
    QTest::newRow("INT_MAX rows") << 1 << INT_MAX << 17 << 16;
    QTest::newRow("-1 rows") << 0 << -1 << 17 << 16;
    // The known types run from 0 to 4, so 5 and -1 are the nearest values outside on either side.
    QTest::newRow("type 5") << 5 << 1 << 9 << 14;
    QTest::newRow("type -1") << -1 << 1 << 9 << 14;
}

void tst_ColumnStreams::readDataColumnRefusesBeforeAllocating()
{
    QFETCH(int, type);
    QFETCH(int, rows);
    QFETCH(int, error);
    QFETCH(int, message);
    // A valid header for a double column, so nothing in the stream itself would explain a refusal;
    // the position check at the end shows that it wasn't read.
    const QByteArray bytes = hex("f0000004 0001 001e8480");
    QDataStream in(bytes);
    try {
        ReadDataColumn(in, type, ColumnInfo(), rows);
        QFAIL("the column was made");
    } catch (const MPException &e) {
        QCOMPARE(int(e.errorId), error);
        QCOMPARE(int(e.errorStringId), message);
    }
    // Refused before its record was looked at.
    QCOMPARE(in.device()->pos(), qint64(0));
}

// Values come first and fill words after them, with no tag, version or count. A text column has
// its row numbers, counted from 1 and stored as floats, in place of values, and its texts follow
// the fill words as 51-byte cells padded with zeros.
void tst_ColumnStreams::olderLayoutBytes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("float") << 0 << Cells{"1.5/1", "-2/3"} << 0 << -1 << hex("3fc00000 c0000000 0001 0003");
    QTest::newRow("double") << 3 << Cells{"1/1", "2.25/0"} << 0 << -1
                            << hex("3ff0000000000000 4002000000000000 0001 0000");
    QTest::newRow("integer") << 4 << Cells{"-2/1"} << 0 << -1 << hex("fffffffe 0001");
    QTest::newRow("date and time as doubles") << 2 << Cells{"3e9/1"} << 0 << -1 << hex("41e65a0bc0000000 0001");
    // Row numbers 1 and 2 as floats, two fill words, then two cells: 8 + 4 + 102 = 114 bytes. A
    // null string becomes a cell of zeros.
    QTest::newRow("text") << 1 << Cells{"Hi/1", "null/0"} << 0 << -1
                          << hex("3f800000 40000000 0001 0000") + "Hi" + zeros(49) + zeros(51);
    // Row 1 is written with the number 2, its place in the column, and not 1, its place in the
    // range.
    QTest::newRow("text range numbers its rows from first")
        << 1 << Cells{"a/1", "bc/3", "d/1"} << 1 << 1 << hex("40000000 0003") + "bc" + zeros(49);
    // First row 5 of a two-row column is moved back to row 1, as in the tagged layout.
    QTest::newRow("double range clamped") << 3 << Cells{"1/1", "2.25/2"} << 5 << -1
                                          << hex("4002000000000000 0002");
    QTest::newRow("empty column") << 1 << Cells{} << 0 << -1 << QByteArray();
}

void tst_ColumnStreams::olderLayoutBytes()
{
    QFETCH(int, type);
    QFETCH(Cells, cells);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(QByteArray, bytes);
    const DataColumnPtr column = columnOf(type, cells);
    QCOMPARE(written([&](QDataStream &s) {
                 // Floats must stay 4 bytes wide even with the stream set to double precision.
                 s.setFloatingPointPrecision(QDataStream::DoublePrecision);
                 column->writeRangeTo35Stream(s, first, count);
             }),
             bytes);
    if (first == 0 && count == -1)
        QCOMPARE(written([&](QDataStream &s) { column->writeTo35Stream(s); }), bytes);
}

void tst_ColumnStreams::olderLayoutReadsBack_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Cells>("cells");
    QTest::newRow("float") << 0 << Cells{"nan/1", "-2/3"};
    QTest::newRow("double") << 3 << Cells{"1.79e308/1", "nan/2"};
    QTest::newRow("integer") << 4 << Cells{"-2147483648/1", "5/0"};
    QTest::newRow("date and time") << 2 << Cells{"3e9/1", "-1.5/3"};
    // The null string comes back from a cell of zeros, where nothing separates it from an empty
    // one; the comparison holds because cellsOf shows both alike.
    QTest::newRow("text") << 1 << Cells{"Hi/1", "null/0", "x y/3"};
}

void tst_ColumnStreams::olderLayoutReadsBack()
{
    QFETCH(int, type);
    QFETCH(Cells, cells);
    const DataColumnPtr column = columnOf(type, cells);
    const QByteArray bytes = written([&](QDataStream &s) { column->writeTo35Stream(s); });
    DataColumnPtr read(createDataColumn(type, cells.size()));
    QDataStream in(bytes);
    // Version 13 matches what the writer produces: 51-byte text cells and dates as doubles. Under
    // an earlier version the reader would expect narrower cells or float dates.
    read->readFrom35Stream(in, cells.size(), 13);
    QVERIFY(in.status() == QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(cellsOf(read), cellsOf(column));
}

// At most 50 bytes of a text fit a cell; reading fewer cells than the column
// has rows leaves the texts of the other rows empty.
void tst_ColumnStreams::olderTextCellsAreCutToTheirWidth()
{
    const QString sixty = QStringLiteral("0123456789").repeated(6);
    const DataColumnPtr column = columnOf(MP::TextType, {sixty + QStringLiteral("/1")});
    const QByteArray bytes = written([&](QDataStream &s) { column->writeTo35Stream(s); });
    // One row number, one fill word and one cell. The text therefore starts at byte 6, and byte
    // 56, the last of the cell, stays zero as its end.
    QCOMPARE(bytes.size(), 4 + 2 + 51);
    QCOMPARE(bytes.mid(6, 50), sixty.left(50).toLatin1());
    QCOMPARE(bytes.at(56), '\0');

    // Old texts longer and shorter than the new one show that the list of texts is replaced as a
    // whole, while the fill words of rows past the count stay as they were.
    const DataColumnPtr read = columnOf(MP::TextType, {"old/3", "kept word/2", "gone/1"});
    QDataStream in(bytes);
    read->readFrom35Stream(in, 1, 13);
    QCOMPARE(read->getStringValue(0), sixty.left(50));
    QCOMPARE(read->getFillValue(0), short(1));
    QVERIFY(read->getStringValue(1).isEmpty());
    QVERIFY(read->getStringValue(2).isEmpty());
    QCOMPARE(read->getFillValue(1), short(2));
}

void tst_ColumnStreams::olderTextCellWidthFollowsTheFileVersion_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("width");
    // The width changes between versions 9 and 10, so both sides of that step are tested along
    // with an older and a newer version.
    QTest::newRow("version 3") << 3 << 21;
    QTest::newRow("version 9") << 9 << 21;
    QTest::newRow("version 10") << 10 << 51;
    QTest::newRow("version 13") << 13 << 51;
}

// Cells filled to their last byte give width - 1 characters: that byte is
// always taken as the end.
void tst_ColumnStreams::olderTextCellWidthFollowsTheFileVersion()
{
    QFETCH(int, version);
    QFETCH(int, width);
    // This cell has no zero byte at all. For width 21 it holds 21 letters and the reader must
    // return 20.
    const QByteArray first(width, 'a');
    const QByteArray second = QByteArray("bb") + zeros(width - 2);
    // Both row numbers are 0 here, yet the texts are expected in rows 0 and 1: the position in the
    // stream places a text, not its stored number. Reaching the end of the stream exactly proves
    // that the width was right for both cells.
    const QByteArray bytes = hex("00000000 00000000 0001 0003") + first + second;
    const DataColumnPtr column(createDataColumn(MP::TextType, 2));
    QDataStream in(bytes);
    column->readFrom35Stream(in, 2, version);
    QVERIFY(in.status() == QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(column->getStringValue(0), QString(width - 1, QLatin1Char('a')));
    QCOMPARE(column->getStringValue(1), QStringLiteral("bb"));
    QCOMPARE(column->getFillValue(1), short(3));
}

void tst_ColumnStreams::olderDatesFollowTheFileVersion_data()
{
    // The values are 1.5 and -2 in each case, in 4 bytes up to version 6 and in 8 from version 7.
    // A wrong choice of width would fail to end exactly at the end of the 12 or 20 bytes.
    QTest::addColumn<int>("version");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("version 5: floats") << 5 << hex("3fc00000 c0000000 0001 0002");
    QTest::newRow("version 6: floats") << 6 << hex("3fc00000 c0000000 0001 0002");
    QTest::newRow("version 7: doubles") << 7 << hex("3ff8000000000000 c000000000000000 0001 0002");
}

void tst_ColumnStreams::olderDatesFollowTheFileVersion()
{
    QFETCH(int, version);
    QFETCH(QByteArray, bytes);
    const DataColumnPtr column(createDataColumn(MP::DateTimeType, 2));
    QDataStream in(bytes);
    column->readFrom35Stream(in, 2, version);
    QVERIFY(in.status() == QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(column->getDataValue(0), 1.5);
    QCOMPARE(column->getDataValue(1), -2.0);
    QCOMPARE(column->getFillValue(1), short(2));
}

void tst_ColumnStreams::olderLayoutRefusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("message");
    // The 100 bytes are more than either of the first two cases needs, so their refusal comes from
    // the count alone.
    QTest::newRow("more rows than the column") << zeros(100) << 0 << 2 << 3 << 1 << 4;
    QTest::newRow("negative count") << zeros(100) << 3 << 2 << -1 << 17 << 16;
    // Each of the first three cuts is one byte short of a complete block: 7 of 8 bytes of floats,
    // 11 of 12 bytes for integers with their fill words, and 113 of 114 bytes for two text cells.
    QTest::newRow("float values cut") << zeros(7) << 0 << 2 << 2 << 12 << 14;
    QTest::newRow("fill words cut") << zeros(8 + 3) << 4 << 2 << 2 << 12 << 14;
    QTest::newRow("text cell cut") << zeros(8 + 4 + 51 + 50) << 1 << 2 << 2 << 12 << 14;
    QTest::newRow("text row numbers cut") << zeros(5) << 1 << 2 << 2 << 12 << 14;
}

// Refused or cut short, the rows to be read are left empty and the texts of
// a text column are not replaced.
void tst_ColumnStreams::olderLayoutRefusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, type);
    QFETCH(int, rows);
    QFETCH(int, count);
    QFETCH(int, error);
    QFETCH(int, message);
    const DataColumnPtr column(createDataColumn(type, rows));
    // Each row is marked filled beforehand, so that a cleared fill word can be told from one never
    // touched. In a text column the number only marks the row and stores no text.
    for (int row = 0; row < rows; ++row)
        SetValueAndMask(column, row, type == MP::TextType ? 0.0 : 7.0);
    MP_COMPARE_THROWN(readThrows(bytes, [&](QDataStream &s) { column->readFrom35Stream(s, count, 13); }), error,
                      message);
    QCOMPARE(column->getColumnSize(), rows);
    // The rows are checked only where the data ran short. In the other refusals the count itself
    // is unusable as a range of rows: 3 for a column of 2, or -1.
    if (error == MP::ReadError)
        for (int row = 0; row < count; ++row)
            QCOMPARE(column->getFillValue(row), short(0));
}

// The moc output is included after this line because the class with Q_OBJECT is declared in a
// source file and not in a header; without it the test wouldn't link.
MP_TEST_MAIN(tst_ColumnStreams)
#include "tst_columnstreams.moc"
