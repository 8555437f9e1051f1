/*
 * Exercises the typed data columns from outside: creation, values and the fill word beside each
 * value, block operations, sharing between copies, and growth up to the limit of one million rows.
 * A row is a value plus a word whose lowest bit means filled and next bit means masked, and the
 * two are written separately. Many tests start from a column numbered from 1, change it and
 * compare its rows with the expected ones. Failing resizes and unset memory are brought about
 * through static hooks on the base class, which the tests switch off again before they check
 * results.
 */
#include "ColumnTestHelpers.h"
#include "data/columns/ColumnSelectionInfo.h"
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
#include <new>
#include <typeinfo>

namespace
{

// createDataColumn hands over a raw pointer that the caller owns. The shared pointer takes it, and
// is null for a type such as 5 or -1.
DataColumnPtr makeColumn(int type, int rows)
{
    return DataColumnPtr(createDataColumn(type, rows));
}

// A column whose row i holds the value (or text) i + 1 with fill word 1.
DataColumnPtr countingColumn(int type, int rows)
{
    // Text goes in as a string because a text column drops numbers. SetValueAndMask sets the fill
    // word to 1 besides the value; the plain setters would leave it at 0.
    DataColumnPtr column = makeColumn(type, rows);
    for (int row = 0; row < rows; ++row) {
        if (type == MP::TextType)
            SetValueAndMask(column, row, QString::number(row + 1));
        else
            SetValueAndMask(column, row, row + 1);
    }
    return column;
}

// Row i as "value/word", so one string shows a whole column.
QString contents(const DataColumnPtr &column)
{
    // Row 0 of a counting column shows as 1/1 and, once masked, as 1/3. An erased row shows as
    // 0/0, or as /0 in a text column, where the value is the empty string.
    QStringList rows;
    for (int row = 0; row < column->getColumnSize(); ++row) {
        const QString value = column->getDataType() == MP::TextType ? column->getStringValue(row)
                                                                     : QString::number(column->getDataValue(row));
        rows << value + QLatin1Char('/') + QString::number(column->getFillValue(row));
    }
    return rows.join(QLatin1Char(' '));
}

bool sameClass(const AbstractDataColumn &a, const AbstractDataColumn &b)
{
    // On references to a class with virtual methods, typeid looks at the object itself and not at
    // the declared type, so two columns match only if they were made as the same class.
    return typeid(a) == typeid(b);
}

quint32 floatBits(float value)
{
    // Copying the bytes lets a test compare exact bit patterns. Comparing the numbers with
    // QCOMPARE allows a small tolerance, and a NaN equals nothing.
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

quint64 doubleBits(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// Resize failures on demand: the call with this number (1-based) throws.
int failingCall = 0;
int resizeCalls = 0;
void failOnCall(int)
{
    // The count is raised before the comparison, so the first call is number 1 and a failingCall
    // of 0 never throws. A test has to set resizeCalls back to 0 before it installs the hook,
    // since both variables outlive a single row of its table.
    if (++resizeCalls == failingCall)
        throw std::bad_alloc();
}

using ColumnTest::addTypeRows;

} // namespace

class tst_DataColumns : public QObject
{
    Q_OBJECT
private slots:
    void factory_data();
    void factory();
    void factoryHeaders();
    void storageIsContiguous();
    void fillWordOperations_data();
    void fillWordOperations();
    void fillWordPredicates();
    void valuesAndFillWordsAreIndependent_data();
    void valuesAndFillWordsAreIndependent();
    void storedValues_data();
    void storedValues();
    void textColumnReadsAsRowNumbers();
    void bulkWritesStoreUnchanged();
    void compare_data();
    void compare();
    void dataLimits_data();
    void dataLimits();
    void replaceColumnData();
    void replaceColumnDataFromItself();
    void eraseColumnRange_data();
    void eraseColumnRange();
    void shiftColumnRange_data();
    void shiftColumnRange();
    void getSection_data();
    void getSection();
    void fillSections();
    void copiesShareUntilWritten_data();
    void copiesShareUntilWritten();
    void setColumnSize_data();
    void setColumnSize();
    void resizeFailureKeepsTheColumn_data();
    void resizeFailureKeepsTheColumn();
    void growForWriting_data();
    void growForWriting();
    void rowsOutsideTheColumn_data();
    void rowsOutsideTheColumn();
    void memoryEstimate_data();
    void memoryEstimate();
    void columnSelectionInfo();
};

void tst_DataColumns::factory_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("expectedRows");
    // Row counts are brought into range when a column is made: -3 gives 0 and 2,000,000 gives
    // 1,000,000. An expected count of -1 marks the types for which no column is made at all.
    QTest::newRow("float, -3 rows") << 0 << -3 << 0;
    QTest::newRow("text, 5 rows") << 1 << 5 << 5;
    QTest::newRow("date and time, 0 rows") << 2 << 0 << 0;
    QTest::newRow("double, 2,000,000 rows") << 3 << 2000000 << 1000000;
    QTest::newRow("integer, 1,000,000 rows") << 4 << 1000000 << 1000000;
    QTest::newRow("type 5") << 5 << 10 << -1;
    QTest::newRow("type -1") << -1 << 10 << -1;
}

void tst_DataColumns::factory()
{
    QFETCH(int, type);
    QFETCH(int, rows);
    QFETCH(int, expectedRows);
    const DataColumnPtr column = makeColumn(type, rows);
    if (expectedRows < 0) {
        QVERIFY(column.isNull());
        return;
    }
    QVERIFY(!column.isNull());
    QCOMPARE(int(column->getDataType()), type);
    QCOMPARE(column->getColumnSize(), expectedRows);
    // The array is in the order of the type codes, 0 to 4, so indexing it with the type tells
    // whether the class that belongs to the code was built. The index is valid only because
    // unknown types have returned above.
    const bool rightClass[] = {dynamic_cast<FloatDataColumn *>(column.data()) != nullptr,
                               dynamic_cast<TextDataColumn *>(column.data()) != nullptr,
                               dynamic_cast<TimeDataColumn *>(column.data()) != nullptr,
                               dynamic_cast<DoubleDataColumn *>(column.data()) != nullptr,
                               dynamic_cast<LongDataColumn *>(column.data()) != nullptr};
    QVERIFY(rightClass[type]);
    // First, middle and last row. For a column of 0 rows this asks for row 0 and skips -1, which
    // relies on rows past the end reading as empty.
    for (int row : {0, expectedRows / 2, expectedRows - 1}) {
        if (row < 0)
            continue;
        QCOMPARE(column->getFillValue(row), short(0));
        // A text column has no numbers. It answers with the row number counted from 1, even for an
        // empty row.
        QCOMPARE(column->getDataValue(row), type == MP::TextType ? row + 1.0 : 0.0);
        QVERIFY(column->getStringValue(row).isEmpty());
    }
    QCOMPARE(column->getCurveFitCount(), 0);
}

void tst_DataColumns::factoryHeaders()
{
    ColumnInfo info(QStringLiteral("Dose"));
    info.setAlignment(0);
    const DataColumnPtr named(createDataColumn(MP::DoubleType, info, 3));
    QCOMPARE(named->getColumnName(), QStringLiteral("Dose"));
    QCOMPARE(named->getColumnInfo().getAlignment(), short(0));

    NumberFormat format;
    format.setDigits(5);
    format.setFlags(NumberFormat::RelativeTime);
    const DataColumnPtr formatted(createDataColumn(MP::DateTimeType, format, 3));
    QVERIFY(formatted->getColumnInfo().getNumberFormat() == format);
    QVERIFY(formatted->getColumnName().isEmpty());

    // The argument-free base makes a float column of 100 empty rows.
    const FloatDataColumn standard(AbstractDataColumn::MaxRows + 1);
    // The constructor cuts a size above MaxRows back to the limit. setColumnSize acts differently:
    // it refuses such a size and keeps the old one.
    QCOMPARE(standard.getColumnSize(), int(AbstractDataColumn::MaxRows));
}

// A million rows take one array of values and one of fill words, nothing more.
void tst_DataColumns::storageIsContiguous()
{
    const DoubleDataColumn doubles(1000000);
    QCOMPARE(doubles.getValues().capacity(), 1000000);
    const FloatDataColumn floats(1000000);
    QCOMPARE(floats.getValues().capacity(), 1000000);
    const auto *first = static_cast<const double *>(doubles.getDataPtr());
    QCOMPARE(&doubles.getValues().at(999999) - first, 999999);
    QCOMPARE(&doubles.getFillPtr()[999999] - doubles.getFillPtr(), 999999);
    // 8 + 2 and 4 + 2 bytes a row.
    QCOMPARE(qint64(doubles.getValues().capacity()) * sizeof(double) + 1000000 * sizeof(short), 10000000u);
    QCOMPARE(qint64(floats.getValues().capacity()) * sizeof(float) + 1000000 * sizeof(short), 6000000u);
}

void tst_DataColumns::fillWordOperations_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("expected");
    // Bit 1 means filled and bit 2 masked, so 3 is a masked value. setFilledNotMasked sets the
    // first and clears the second, turning 7 into 5; clearFillAndMask clears both, turning 0x8007
    // into 0x8004. The higher bits have to survive.
    QTest::newRow("filled-not-masked of masked") << 3 << "setFilledNotMasked" << 1;
    QTest::newRow("filled-not-masked keeps high bits") << 0x7 << "setFilledNotMasked" << 0x5;
    QTest::newRow("filled-not-masked of empty") << 0 << "setFilledNotMasked" << 1;
    QTest::newRow("clear fill and mask of masked") << 3 << "clearFillAndMask" << 0;
    QTest::newRow("clear fill and mask keeps high bits") << 0x8007 << "clearFillAndMask" << 0x8004;
    QTest::newRow("mask a value") << 1 << "setMaskBit" << 3;
    QTest::newRow("unmask") << 3 << "clearMaskBit" << 1;
    QTest::newRow("fill") << 2 << "setFillBit" << 3;
    QTest::newRow("unfill keeps mask") << 3 << "clearFillBit" << 2;
    QTest::newRow("or bits") << 1 << "setFilledBits 0x10" << 0x11;
    QTest::newRow("clear bits") << 0x13 << "clearFilledBits 0x12" << 1;
}

void tst_DataColumns::fillWordOperations()
{
    QFETCH(int, word);
    QFETCH(QString, operation);
    QFETCH(int, expected);
    LongDataColumn column(3);
    column.setFillValue(1, short(word));
    if (operation == QLatin1String("setFilledNotMasked"))
        column.setFilledNotMasked(1);
    else if (operation == QLatin1String("clearFillAndMask"))
        column.clearFillAndMask(1);
    else if (operation == QLatin1String("setMaskBit"))
        column.setMaskBit(1);
    else if (operation == QLatin1String("clearMaskBit"))
        column.clearMaskBit(1);
    else if (operation == QLatin1String("setFillBit"))
        column.setFillBit(1);
    else if (operation == QLatin1String("clearFillBit"))
        column.clearFillBit(1);
    else if (operation == QLatin1String("setFilledBits 0x10"))
        column.setFilledBits(1, 0x10);
    else if (operation == QLatin1String("clearFilledBits 0x12"))
        column.clearFilledBits(1, 0x12);
    else
        QFAIL("unknown operation");
    // The word is a signed short, so 0x8004 would widen to a negative int. Going through quint16
    // keeps the 16 bits as the table writes them. Rows 0 and 2 are checked because only row 1 was
    // addressed.
    QCOMPARE(int(quint16(column.getFillValue(1))), expected);
    QCOMPARE(column.getFillValue(0), short(0));
    QCOMPARE(column.getFillValue(2), short(0));
}

// A masked row is filled but does not count as a value.
void tst_DataColumns::fillWordPredicates()
{
    DoubleDataColumn column(4);
    // Row i gets the word i, which covers the four combinations of the two bits: empty, filled,
    // masked without a value, and masked.
    for (int row = 0; row < 4; ++row)
        column.setFillValue(row, short(row));
    QCOMPARE(column.isFilled(0), false);
    QCOMPARE(column.isFilled(1), true);
    QCOMPARE(column.isFilled(3), true);
    QCOMPARE(column.isMasked(2), true);
    QCOMPARE(column.isMasked(1), false);
    QCOMPARE(column.isFilledNotMasked(1), true);
    QCOMPARE(column.isFilledNotMasked(3), false);
    QCOMPARE(column.isFilledNotMasked(2), false);
    QCOMPARE(column.isFilled(1, 3), true);
    QCOMPARE(column.isFilled(1, 2), false);
}

void tst_DataColumns::valuesAndFillWordsAreIndependent_data()
{
    addTypeRows();
}

// Values never touch fill words and fill words never touch values.
void tst_DataColumns::valuesAndFillWordsAreIndependent()
{
    QFETCH(int, type);
    const DataColumnPtr column = makeColumn(type, 3);
    const bool text = type == MP::TextType;
    if (text)
        column->setStringValue(0, QStringLiteral("x"));
    else
        column->setDataValue(0, 7);
    // Setting a value does not make the row count as filled. A caller has to set the fill word
    // too, or use SetValueAndMask, which does both.
    QCOMPARE(column->getFillValue(0), short(0));
    QVERIFY(!column->isFilledNotMasked(0));

    column->setFillValue(0, 3);
    column->clearValue(0);
    QCOMPARE(column->getFillValue(0), short(3));
    QCOMPARE(column->getDataValue(0), text ? 1.0 : 0.0);
    QVERIFY(column->getStringValue(0).isEmpty());

    if (text)
        column->setStringValue(1, QStringLiteral("kept"));
    else
        column->setDataValue(1, 5);
    column->setFillValue(1, 1);
    column->clearFillBit(1);
    QCOMPARE(text ? column->getStringValue(1) : QString::number(column->getDataValue(1)),
             text ? QStringLiteral("kept") : QStringLiteral("5"));

    if (text)
        SetValueAndMask(column, 2, QStringLiteral("v"));
    else
        SetValueAndMask(column, 2, 2.0);
    QVERIFY(column->isFilledNotMasked(2));
    QCOMPARE(text ? column->getStringValue(2) : QString::number(column->getDataValue(2)),
             QString::fromLatin1(text ? "v" : "2"));
    // Numbers do not go into a text column, nor texts into a numeric one.
    column->setStringValue(1, text ? QStringLiteral("kept") : QStringLiteral("9"));
    column->setDataValue(2, 9);
    QCOMPARE(column->getDataValue(2), text ? 3.0 : 9.0);
    QCOMPARE(column->getStringValue(1), text ? QStringLiteral("kept") : QString());
}

void tst_DataColumns::storedValues_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("raw");
    QTest::addColumn<double>("value");
    QTest::addColumn<quint64>("bits"); // of the stored float, double or integer
    // In floating-point columns the plain setter replaces NaN, infinities and values out of range
    // with a sentinel. For float, 1e39 is above the largest value of about 3.4e38 and becomes the
    // sentinel, while the raw setter lets the conversion give infinity. For double the sentinel is
    // 1.79e308, as the row for that value shows by having the same bits.
    QTest::newRow("float 1e39 is the sentinel") << 0 << false << 1e39 << quint64(0x7F7FC99Eu);
    QTest::newRow("float raw 1e39 is infinite") << 0 << true << 1e39 << quint64(0x7F800000u);
    QTest::newRow("float NaN is the sentinel") << 0 << false << NaN << quint64(0x7F7FC99Eu);
    QTest::newRow("float -inf is the sentinel") << 0 << false << -Inf << quint64(0x7F7FC99Eu);
    QTest::newRow("float 0.1 rounds") << 0 << false << 0.1 << quint64(0x3DCCCCCDu);
    QTest::newRow("double NaN is the sentinel") << 3 << false << NaN << quint64(0x7FEFDCF158ADBB99u);
    QTest::newRow("double -inf is the sentinel") << 3 << false << -Inf << quint64(0x7FEFDCF158ADBB99u);
    QTest::newRow("double raw inf stays") << 3 << true << Inf << quint64(0x7FF0000000000000u);
    QTest::newRow("double 1.79e308 stays") << 3 << false << 1.79e308 << quint64(0x7FEFDCF158ADBB99u);
    QTest::newRow("time NaN is the sentinel") << 2 << false << NaN << quint64(0x7FEFDCF158ADBB99u);
    QTest::newRow("time seconds") << 2 << false << -1.5 << quint64(0xBFF8000000000000u);
    // Integers lose their fraction towards zero, so -2.9 gives -2, 2147483647.9 still fits, and
    // -2147483648.9 gives the smallest integer itself. A value that does not fit, such as 3e9,
    // gives the smallest integer through either setter, and NaN gives it too.
    QTest::newRow("integer -2.9 truncates") << 4 << false << -2.9 << quint64(quint32(-2));
    QTest::newRow("integer 3e9 is the smallest") << 4 << false << 3e9 << quint64(0x80000000u);
    QTest::newRow("integer raw 3e9 too") << 4 << true << 3e9 << quint64(0x80000000u);
    QTest::newRow("integer NaN is the smallest") << 4 << false << NaN << quint64(0x80000000u);
    QTest::newRow("integer 2147483647.9") << 4 << false << 2147483647.9 << quint64(0x7FFFFFFFu);
    QTest::newRow("integer -2147483648.9") << 4 << false << -2147483648.9 << quint64(0x80000000u);
    QTest::newRow("integer -2147483649") << 4 << false << -2147483649.0 << quint64(0x80000000u);
}

void tst_DataColumns::storedValues()
{
    QFETCH(int, type);
    QFETCH(bool, raw);
    QFETCH(double, value);
    QFETCH(quint64, bits);
    const DataColumnPtr column = makeColumn(type, 2);
    if (raw)
        column->setRawDataValue(1, value);
    else
        column->setDataValue(1, value);
    // The cast to const picks the const getDataPtr, which looks at the stored array without giving
    // the column a reason to detach.
    const void *data = static_cast<const AbstractDataColumn &>(*column).getDataPtr();
    quint64 stored = 0;
    double expected = 0;
    switch (type) {
    case MP::FloatType: {
        const float f = static_cast<const float *>(data)[1];
        stored = floatBits(f);
        quint32 b = quint32(bits);
        float e;
        std::memcpy(&e, &b, sizeof e);
        // The stored float is widened to double for the comparison: 0.1 comes back as the nearest
        // float, not as the 0.1 that was passed in.
        expected = e;
        break;
    }
    case MP::IntegerType:
        stored = quint32(static_cast<const int *>(data)[1]);
        expected = double(qint32(quint32(bits)));
        break;
    default:
        stored = doubleBits(static_cast<const double *>(data)[1]);
        std::memcpy(&expected, &bits, sizeof expected);
        break;
    }
    QCOMPARE(stored, bits);
    QCOMPARE(column->getDataValue(1), expected);
    QCOMPARE(column->getDataValue(0), 0.0);
}

void tst_DataColumns::textColumnReadsAsRowNumbers()
{
    TextDataColumn column(6);
    column.setStringValue(4, QStringLiteral("Sample"));
    QCOMPARE(column.getDataValue(4), 5.0);
    QCOMPARE(column.getDataValue(5), 6.0); // empty rows too
    column.setDataValue(4, 99);
    column.setRawDataValue(4, 99);
    QCOMPARE(column.getStringValue(4), QStringLiteral("Sample"));
    QCOMPARE(static_cast<const QString *>(column.getDataPtr())[4], QStringLiteral("Sample"));
}

// Writers through the value array store exactly what they write.
void tst_DataColumns::bulkWritesStoreUnchanged()
{
    DoubleDataColumn column(3);
    const DoubleDataColumn shared = column;
    // The non-const getDataPtr detaches the column from its copy at once, before anything is
    // written. Values written through it skip the sentinel replacement, so infinity stays where
    // setDataValue would store 1.79e308.
    auto *values = static_cast<double *>(column.getDataPtr());
    values[0] = Inf;
    values[2] = -4.25;
    QVERIFY(std::isinf(column.getDataValue(0)));
    QCOMPARE(column.getDataValue(2), -4.25);
    QCOMPARE(shared.getDataValue(2), 0.0); // detached before the pointer was handed out
}

void tst_DataColumns::compare_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("sign");
    QTest::newRow("float less") << 0 << "1.5" << "2" << -1;
    QTest::newRow("float greater") << 0 << "3" << "-2" << 1;
    QTest::newRow("float erased rows") << 0 << "erased" << "erased" << 0;
    QTest::newRow("double NaN is unordered") << 3 << "nan" << "1" << 0;
    QTest::newRow("double equal") << 3 << "4" << "4" << 0;
    QTest::newRow("integer less") << 4 << "-7" << "-6" << -1;
    QTest::newRow("time greater") << 2 << "100" << "99.5" << 1;
    // Texts are ordered by character code and not by the rules of a language, so capital B (66)
    // comes before small a (97).
    QTest::newRow("text B before a") << 1 << "B" << "a" << -1;
    QTest::newRow("text empty first") << 1 << "" << "a" << -1;
    QTest::newRow("text a after B") << 1 << "a" << "B" << 1;
    QTest::newRow("text equal") << 1 << "same" << "same" << 0;
}

void tst_DataColumns::compare()
{
    QFETCH(int, type);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, sign);
    const DataColumnPtr column = countingColumn(type, 2);
    const QString texts[] = {first, second};
    for (int row = 0; row < 2; ++row) {
        // The raw setter in the last branch is what lets NaN in. setDataValue would store the
        // sentinel instead, which does have an order against 1.
        if (texts[row] == QLatin1String("erased"))
            column->eraseColumnRange(row, row);
        else if (type == MP::TextType)
            column->setStringValue(row, texts[row]);
        else
            column->setRawDataValue(row, texts[row] == QLatin1String("nan") ? NaN : texts[row].toDouble());
    }
    const int result = column->compare(0, 1);
    QCOMPARE((result > 0) - (result < 0), sign);
}

void tst_DataColumns::dataLimits_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<QVector<int>>("words");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("absolute");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    // When no row counts, the minimum is this large value and the maximum its negative. A minimum
    // above the maximum thus tells the caller that there was nothing to measure.
    const double none = 1.79e308;
    QTest::newRow("all masked") << 3 << QVector<double>{1, 2, 3} << QVector<int>{3, 3, 3} << 0 << -1 << false
                                << none << -none;
    QTest::newRow("absolute") << 3 << QVector<double>{-5, 3} << QVector<int>{1, 1} << 0 << -1 << true << 3.0 << 5.0;
    QTest::newRow("signed") << 0 << QVector<double>{-5, 3} << QVector<int>{1, 1} << 0 << -1 << false << -5.0
                            << 3.0;
    // Words 1 and 5 have the fill bit without the mask bit and count; 0, 2 and 7 do not. That
    // leaves 2 and 4, and the 100 and -100 stored in skipped rows must not show.
    QTest::newRow("empty and masked rows skipped")
        << 4 << QVector<double>{100, 2, -100, 4, 7} << QVector<int>{0, 1, 2, 5, 7} << 0 << 5 << false << 2.0 << 4.0;
    // The start is clamped into the column and the count is cut at its end. In the next case a
    // start of 10 in three rows means the last row, not an empty range.
    QTest::newRow("negative first, long count")
        << 2 << QVector<double>{9, 8, 7} << QVector<int>{1, 1, 1} << -4 << 50 << false << 7.0 << 9.0;
    QTest::newRow("first past the end is the last row")
        << 3 << QVector<double>{9, 8, 7} << QVector<int>{1, 1, 1} << 10 << 2 << false << 7.0 << 7.0;
    QTest::newRow("count 1") << 3 << QVector<double>{9, 8, 7} << QVector<int>{1, 1, 1} << 1 << 1 << false << 8.0
                             << 8.0;
    // A text column reads as row numbers, so rows 1 and 3, the first and last with word 1, give 2
    // and 4.
    QTest::newRow("text: first and last counted rows")
        << 1 << QVector<double>{0, 0, 0, 0, 0} << QVector<int>{0, 1, 3, 1, 0} << 0 << -1 << false << 2.0 << 4.0;
    QTest::newRow("empty column") << 3 << QVector<double>{} << QVector<int>{} << 0 << -1 << false << none << -none;
}

void tst_DataColumns::dataLimits()
{
    QFETCH(int, type);
    QFETCH(QVector<double>, values);
    QFETCH(QVector<int>, words);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(bool, absolute);
    QFETCH(double, min);
    QFETCH(double, max);
    const DataColumnPtr column = makeColumn(type, values.size());
    for (int row = 0; row < values.size(); ++row) {
        column->setDataValue(row, values.at(row));
        column->setFillValue(row, short(words.at(row)));
    }
    double low = 0, high = 0;
    column->getDataLimits(first, count, low, high, absolute);
    QCOMPARE(low, min);
    QCOMPARE(high, max);
}

void tst_DataColumns::replaceColumnData()
{
    const DataColumnPtr target = countingColumn(MP::FloatType, 5);
    const QString before = contents(target);
    // True means that the columns are of different kinds and nothing was copied. It does not
    // report a start row outside the column: 5 and -1 below give false and also copy nothing.
    QVERIFY(target->replaceColumnData(countingColumn(MP::DoubleType, 5), 0));
    QCOMPARE(contents(target), before);
    // A column re-typed by its code only is still not of the same kind.
    DataColumnPtr retyped = countingColumn(MP::DoubleType, 5);
    // Only the code is changed; the object still stores doubles. A check by code alone would go on
    // to treat eight-byte values as four-byte ones, so the class has to be compared.
    retyped->setDataType(MP::FloatType);
    QVERIFY(target->replaceColumnData(retyped, 0));
    QCOMPARE(contents(target), before);

    DataColumnPtr source = makeColumn(MP::FloatType, 4);
    for (int row = 0; row < 4; ++row) {
        source->setDataValue(row, -(row + 1));
        source->setFillValue(row, short(row));
    }
    // From row 3 only two of the four source rows fit, and the rest are left out without growing
    // the target. Fill words travel along, so the empty word of source row 0 arrives as 0.
    QVERIFY(!target->replaceColumnData(source, 3));
    QCOMPARE(contents(target), QStringLiteral("1/1 2/1 3/1 -1/0 -2/1"));
    QVERIFY(!target->replaceColumnData(source, 5));
    QVERIFY(!target->replaceColumnData(source, -1));
    QCOMPARE(contents(target), QStringLiteral("1/1 2/1 3/1 -1/0 -2/1"));

    const DataColumnPtr texts = countingColumn(MP::TextType, 3);
    QVERIFY(!texts->replaceColumnData(countingColumn(MP::TextType, 1), 2));
    QCOMPARE(contents(texts), QStringLiteral("1/1 2/1 1/1"));
}

// Pasting a column into itself further down is an overlapping move.
void tst_DataColumns::replaceColumnDataFromItself()
{
    for (int type : {int(MP::DoubleType), int(MP::TextType)}) {
        const DataColumnPtr column = countingColumn(type, 5);
        column->setFillValue(0, 3);
        // Rows 0 to 2 go to rows 2 to 4. Copied from the front, row 2 would be overwritten with 1
        // before it is read for row 4, which would then hold 1 where 3 is expected.
        QVERIFY(!column->replaceColumnData(column, 2));
        QCOMPARE(contents(column), QStringLiteral("1/3 2/1 1/3 2/1 3/1"));
    }
}

void tst_DataColumns::eraseColumnRange_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("expected");
    // A last row of -1 means the end of the column, but -2 does not: it lies before the first row,
    // and such a range erases nothing. Otherwise the ends are clamped. An erased row loses its
    // value as well as its word.
    QTest::newRow("3 to -1") << 3 << 3 << -1 << "1/1 2/1 3/1 0/0 0/0";
    QTest::newRow("last past the end") << 0 << 1 << 99 << "1/1 0/0 0/0 0/0 0/0";
    QTest::newRow("negative first") << 4 << -3 << 0 << "0/0 2/1 3/1 4/1 5/1";
    QTest::newRow("last before first") << 2 << 3 << 1 << "1/1 2/1 3/1 4/1 5/1";
    QTest::newRow("last -2") << 3 << 0 << -2 << "1/1 2/1 3/1 4/1 5/1";
    QTest::newRow("text middle") << 1 << 1 << 2 << "1/1 /0 /0 4/1 5/1";
}

void tst_DataColumns::eraseColumnRange()
{
    QFETCH(int, type);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, expected);
    const DataColumnPtr column = countingColumn(type, 5);
    column->eraseColumnRange(first, last);
    QCOMPARE(contents(column), expected);
}

void tst_DataColumns::shiftColumnRange_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("shift");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("expected"); // the values of the rows, fill words all 1
    // A move that would put part of the block outside the column is refused whole: rows 5 to 9
    // moved down by 3 would reach row 12 of a column of 10. With 13 rows the same move works, and
    // rows 8 to 12 take the values 6 to 10.
    QTest::newRow("down past the end") << 3 << 10 << 5 << 9 << 3 << false << "1 2 3 4 5 6 7 8 9 10";
    QTest::newRow("down overlapping") << 3 << 13 << 5 << 9 << 3 << false << "1 2 3 4 5 6 7 8 6 7 8 9 10";
    QTest::newRow("up before the start") << 0 << 6 << 2 << 4 << 3 << true << "1 2 3 4 5 6";
    QTest::newRow("up overlapping") << 4 << 6 << 2 << 4 << 1 << true << "1 3 4 5 5 6";
    QTest::newRow("up to row 0") << 2 << 6 << 3 << 5 << 3 << true << "4 5 6 4 5 6";
    // A negative shift turns the direction round. Up by -3 is down by 3, which again reaches row
    // 12; down by -2 takes rows 3 and 4 to rows 1 and 2.
    QTest::newRow("negative shift up would leave the column") << 3 << 10 << 5 << 9 << -3 << true
                                                               << "1 2 3 4 5 6 7 8 9 10";
    QTest::newRow("negative shift down would leave the column") << 3 << 10 << 1 << 2 << -2 << false
                                                                << "1 2 3 4 5 6 7 8 9 10";
    QTest::newRow("negative shift down moves up") << 3 << 6 << 3 << 4 << -2 << false << "1 4 5 4 5 6";
    QTest::newRow("last before first") << 3 << 6 << 4 << 2 << 1 << false << "1 2 3 4 5 6";
    QTest::newRow("rows clamped") << 3 << 6 << -5 << 1 << 2 << false << "1 2 1 2 5 6";
    QTest::newRow("text down overlapping") << 1 << 6 << 1 << 3 << 2 << false << "1 2 3 2 3 4";
    QTest::newRow("text up overlapping") << 1 << 6 << 2 << 5 << 2 << true << "3 4 5 6 5 6";
}

// The block's rows move with their fill words; rows it leaves keep theirs.
void tst_DataColumns::shiftColumnRange()
{
    QFETCH(int, type);
    QFETCH(int, rows);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, shift);
    QFETCH(bool, up);
    QFETCH(QString, expected);
    const DataColumnPtr column = countingColumn(type, rows);
    column->setFillValue(first < 0 ? 0 : first, 3);
    column->shiftColumnRange(first, last, shift, up);
    QStringList values;
    int masked = 0;
    for (int row = 0; row < rows; ++row) {
        values << (type == MP::TextType ? column->getStringValue(row) : QString::number(column->getDataValue(row)));
        masked += column->getFillValue(row) == 3 ? 1 : 0;
    }
    QCOMPARE(values.join(QLatin1Char(' ')), expected);
    // The masked word travelled with its value.
    const int maskedValue = (first < 0 ? 0 : first) + 1;
    for (int row = 0; row < rows; ++row)
        if (column->getFillValue(row) == 3)
            QCOMPARE(values.at(row), QString::number(maskedValue));
    // The mark may stand twice. Rows 5 to 9 moved down by 3 leave row 5 as it was and mark row 8
    // too; rows 2 to 4 moved up by 1 overwrite the old mark, so one is left.
    QVERIFY(masked >= 1);
}

void tst_DataColumns::getSection_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("middle") << 3 << 1 << 2 << "2/1 3/1";
    // A count of -1 takes the rows to the end, and a count of 0 gives a column without rows. A
    // start past the end means the last row, as in getDataLimits.
    QTest::newRow("negative count takes the rest") << 0 << 2 << -1 << "3/1 4/1";
    QTest::newRow("count past the end") << 4 << 3 << 10 << "4/1";
    QTest::newRow("first past the end is the last row") << 2 << 9 << 2 << "4/1";
    QTest::newRow("negative first") << 1 << -2 << 1 << "1/1";
    QTest::newRow("zero rows") << 3 << 1 << 0 << "";
}

void tst_DataColumns::getSection()
{
    QFETCH(int, type);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(QString, expected);
    const DataColumnPtr column = countingColumn(type, 4);
    column->getColumnInfo().setColumnName(QStringLiteral("Source"));
    column->getCurveFitList().append(RegInfo(RegInfo::Power));
    // A section keeps the class and the header but not the curve fits, unlike clone, which copies
    // the fits as well. The caller owns the new column, hence the shared pointer around it.
    const DataColumnPtr section(column->getSection(first, count));
    QCOMPARE(int(section->getDataType()), type);
    QVERIFY(sameClass(*section, *column));
    QCOMPARE(section->getColumnName(), QStringLiteral("Source"));
    QCOMPARE(section->getCurveFitCount(), 0);
    QCOMPARE(contents(section), expected);
}

void tst_DataColumns::fillSections()
{
    DoubleDataColumn column(4);
    for (int row = 0; row < 4; ++row)
        column.setFillValue(row, short(row));
    QCOMPARE(column.getFillSection(1, 2), (QVector<short>{1, 2}));
    QCOMPARE(column.getFillSection(-1, 1), (QVector<short>{0}));
    QCOMPARE(column.getFillSection(3, 5), (QVector<short>{3}));
    QCOMPARE(column.getFillSection(2, -1), (QVector<short>{2, 3}));

    // Three words from row 2 of four: the third has no row and is dropped. A start at -1 or 4
    // changes nothing; it is not clamped here as it is for getFillSection.
    column.replaceColumnFillData(QVector<short>{7, 7, 7}, 2);
    QCOMPARE(column.getFillSection(0, -1), (QVector<short>{0, 1, 7, 7}));
    column.replaceColumnFillData(QVector<short>{9}, -1);
    column.replaceColumnFillData(QVector<short>{9}, 4);
    QCOMPARE(column.getFillSection(0, -1), (QVector<short>{0, 1, 7, 7}));
    QCOMPARE(column.getDataValue(2), 0.0); // fill words only
}

void tst_DataColumns::copiesShareUntilWritten_data()
{
    addTypeRows();
}

void tst_DataColumns::copiesShareUntilWritten()
{
    QFETCH(int, type);
    const DataColumnPtr column = countingColumn(type, 3);
    column->getCurveFitList().append(RegInfo(RegInfo::Exponential));
    const DataColumnPtr copy(column->clone());
    QVERIFY(sameClass(*copy, *column));
    QCOMPARE(copy->getCurveFitCount(), 1);
    QCOMPARE(copy->getCurveFit(0).type, qint32(RegInfo::Exponential));
    // Reading goes through const references because the non-const getDataPtr would detach the
    // copy, and the addresses would differ before anything was written.
    const AbstractDataColumn &constCopy = *copy;
    const AbstractDataColumn &constColumn = *column;
    QCOMPARE(constCopy.getDataPtr(), constColumn.getDataPtr()); // one shared array

    if (type == MP::TextType)
        copy->setStringValue(1, QStringLiteral("changed"));
    else
        copy->setDataValue(1, -50);
    // Values and fill words are separate vectors, so a write is made to each. A numeric copy
    // becomes 1/1 -50/1 3/3 while the first column keeps its rows.
    copy->setFillValue(2, 3);
    QCOMPARE(contents(column), QStringLiteral("1/1 2/1 3/1"));
    QVERIFY(contents(copy) != contents(column));
}

void tst_DataColumns::setColumnSize_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("expectedRows");
    QTest::newRow("grow double") << 3 << 6 << 6;
    QTest::newRow("grow text") << 1 << 5 << 5;
    QTest::newRow("shrink integer") << 4 << 2 << 2;
    QTest::newRow("shrink to 0") << 0 << 0 << 0;
    QTest::newRow("same size") << 2 << 3 << 3;
    // setColumnSize returns false here too. A size out of range is ignored without a report, so a
    // caller has to look at getColumnSize to know; true is the answer when memory runs out, as
    // resizeFailureKeepsTheColumn shows.
    QTest::newRow("1,000,001 is refused") << 3 << 1000001 << 3;
    QTest::newRow("negative is refused") << 1 << -1 << 3;
    QTest::newRow("1,000,000") << 0 << 1000000 << 1000000;
}

// New rows are empty; kept rows keep their contents.
void tst_DataColumns::setColumnSize()
{
    QFETCH(int, type);
    QFETCH(int, rows);
    QFETCH(int, expectedRows);
    const DataColumnPtr column = countingColumn(type, 3);
    QVERIFY(!column->setColumnSize(rows));
    QCOMPARE(column->getColumnSize(), expectedRows);
    QCOMPARE(column->getFillSection(0, -1).size(), expectedRows);
    for (int row = 0; row < expectedRows && row < 6; ++row) {
        const bool kept = row < 3;
        QCOMPARE(column->getFillValue(row), short(kept ? 1 : 0));
        if (type == MP::TextType)
            QCOMPARE(column->getStringValue(row), kept ? QString::number(row + 1) : QString());
        else
            QCOMPARE(column->getDataValue(row), kept ? row + 1.0 : 0.0);
    }
}

void tst_DataColumns::resizeFailureKeepsTheColumn_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("failingStep");
    QTest::addColumn<bool>("forWriting");
    QTest::newRow("grow, fill words fail") << 3 << 1000000 << 1 << false;
    QTest::newRow("grow, values fail") << 3 << 1000000 << 2 << false;
    QTest::newRow("grow text, values fail") << 1 << 50 << 2 << false;
    // Step 1 is the fill words and step 2 the values. Shrinking can fail as well because the clone
    // shares the vectors, and a shared vector needs new memory before it can be changed.
    QTest::newRow("shrink shared, fill words fail") << 0 << 2 << 1 << false;
    QTest::newRow("shrink shared, values fail") << 4 << 2 << 2 << false;
    QTest::newRow("shrink text, values fail") << 1 << 1 << 2 << false;
    QTest::newRow("grow for writing, fill words fail") << 3 << 1000000 << 1 << true;
    QTest::newRow("grow for writing, values fail") << 3 << 1000000 << 2 << true;
    QTest::newRow("grow integers for writing, values fail") << 4 << 1000000 << 2 << true;
    QTest::newRow("grow text for writing, values fail") << 1 << 50 << 2 << true;
}

// Memory running out at either vector leaves the column as it was, with both
// vectors of one length, and reports it.
void tst_DataColumns::resizeFailureKeepsTheColumn()
{
    QFETCH(int, type);
    QFETCH(int, rows);
    QFETCH(int, failingStep);
    QFETCH(bool, forWriting);
    const DataColumnPtr column = countingColumn(type, 5);
    column->setFillValue(4, 3);
    const DataColumnPtr snapshot(column->clone()); // shares the vectors, as undo snapshots do
    const QString before = contents(column);
    auto resize = [&] { return forWriting ? column->growForWriting(rows, 0, rows) : column->setColumnSize(rows); };

    failingCall = failingStep;
    resizeCalls = 0;
    AbstractDataColumn::setResizeHook(failOnCall);
    const bool failed = resize();
    // The hook goes before the first check, since a failed QVERIFY leaves the method at once and
    // would let the hook throw in later tests.
    AbstractDataColumn::setResizeHook(nullptr);
    QVERIFY(failed);
    // No further resize may be tried after the failing one. When step 2 fails the fill words have
    // had their turn already, yet getFillSection must still give five of them, matching the
    // values.
    QCOMPARE(resizeCalls, failingStep);
    QCOMPARE(column->getColumnSize(), 5);
    QCOMPARE(column->getFillSection(0, -1).size(), 5);
    QCOMPARE(contents(column), before);
    QCOMPARE(contents(snapshot), before);

    QVERIFY(!resize());
    QCOMPARE(column->getColumnSize(), rows);
    QCOMPARE(contents(snapshot), before);
}

// The rows of a counting column of 3 rows after a growth for writing, as
// runs of one kind ("k3 u5"): k a row kept (value row + 1, fill word 1), e
// empty (0, 0), u left unset (every byte the seam's), ? anything else.
static QString rowKinds(const DataColumnPtr &column)
{
    QStringList runs;
    QChar last;
    int length = 0;
    const bool text = column->getDataType() == MP::TextType;
    // The loop runs one past the last row. That extra pass leaves kind as a null character, which
    // differs from the kind of the run still open and so writes it out. On an empty column there
    // is no run to write.
    for (int row = 0; row <= column->getColumnSize(); ++row) {
        QChar kind;
        if (row < column->getColumnSize()) {
            const short fill = column->getFillValue(row);
            const bool emptyValue =
                text ? column->getStringValue(row).isEmpty() : column->getDataValue(row) == 0.0;
            const bool keptValue = text ? column->getStringValue(row) == QString::number(row + 1)
                                        : column->getDataValue(row) == row + 1.0;
            // A kept row is tested for first, then an empty one. The fill word alone tells an
            // unset row: two bytes of 0x5A make 0x5A5A. Text rows are never of that kind, because
            // strings have to be constructed before they can be used.
            if (row < 3 && fill == 1 && keptValue)
                kind = QLatin1Char('k');
            else if (fill == 0 && emptyValue)
                kind = QLatin1Char('e');
            else if (fill == short(0x5A5A) && !text)
                kind = QLatin1Char('u');
            else
                kind = QLatin1Char('?');
        }
        if (kind != last && length > 0) {
            runs << last + QString::number(length);
            length = 0;
        }
        last = kind;
        ++length;
    }
    return runs.join(QLatin1Char(' '));
}

void tst_DataColumns::growForWriting_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("kinds");
    QTest::newRow("double, every new row written") << 3 << 8 << 0 << 8 << "k3 u5";
    // The column starts with three rows, and first and count name the rows the caller is about to
    // write. With 8 rows and a range of 0 to 5, rows 0 to 2 are kept, 3 to 5 unset, and 6 and 7
    // made empty, which gives k3 u3 e2.
    QTest::newRow("double, rows after the written ones") << 3 << 8 << 0 << 6 << "k3 u3 e2";
    QTest::newRow("integer, rows before the written ones") << 4 << 8 << 5 << 2 << "k3 e2 u2 e1";
    QTest::newRow("float, a count past the end") << 0 << 6 << 3 << 100 << "k3 u3";
    QTest::newRow("date, nothing to write") << 2 << 5 << 0 << 0 << "k3 e2";
    QTest::newRow("date, written rows past the end") << 2 << 5 << 7 << 2 << "k3 e2";
    QTest::newRow("text rows are made empty") << 1 << 6 << 0 << 6 << "k3 e3";
    QTest::newRow("shrink") << 3 << 2 << 0 << 2 << "k2";
    QTest::newRow("same size") << 4 << 3 << 0 << 3 << "k3";
    QTest::newRow("1,000,001 is refused") << 3 << 1000001 << 0 << 1000001 << "k3";
    // Arrays of several large pages, made on the large-page road.
    QTest::newRow("double, 1,000,000 rows") << 3 << 1000000 << 0 << 999990 << "k3 u999987 e10";
    // Rows 100 to 600,099 are to be written: 97 empty rows from 3 to 99, 600,000 unset ones, and
    // 99,900 empty ones up to row 699,999.
    QTest::newRow("integer, 700,000 rows") << 4 << 700000 << 100 << 600000 << "k3 e97 u600000 e99900";
}

// The rows a writer is to set are left as the memory came; the rows the
// column had keep their contents, every other new row is empty, and a copy
// that shared the column's rows keeps them. The column then grows, shrinks
// and is copied as any other.
void tst_DataColumns::growForWriting()
{
    QFETCH(int, type);
    QFETCH(int, rows);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(QString, kinds);
    const DataColumnPtr column = countingColumn(type, 3);
    const DataColumnPtr snapshot(column->clone());
    const QString before = contents(column);
    // With a known byte in the unset rows the test can recognise them; without it their contents
    // would be whatever the memory held. The -1 switches this off again before a failed check can
    // leave the method.
    AbstractDataColumn::setUnsetRowsByte(0x5A);
    const bool failed = column->growForWriting(rows, first, count);
    AbstractDataColumn::setUnsetRowsByte(-1);
    QVERIFY(!failed);
    QCOMPARE(rowKinds(column), kinds);
    QCOMPARE(column->getFillSection(0, -1).size(), column->getColumnSize());
    QCOMPARE(contents(snapshot), before);

    const int size = column->getColumnSize();
    const DataColumnPtr copy(column->clone());
    if (size + 5 <= AbstractDataColumn::MaxRows) {
        QVERIFY(!column->setColumnSize(size + 5));
        QCOMPARE(rowKinds(DataColumnPtr(column->getSection(0, size))), kinds);
        QCOMPARE(rowKinds(DataColumnPtr(column->getSection(size, 5))), QStringLiteral("e5"));
    }
    QVERIFY(!column->setColumnSize(2));
    QCOMPARE(rowKinds(column), QStringLiteral("k2"));
    QCOMPARE(rowKinds(copy), kinds);
}

void tst_DataColumns::rowsOutsideTheColumn_data()
{
    addTypeRows();
}

// Every single-row operation answers for a row outside the column as for an
// empty row, and writes there are dropped.
void tst_DataColumns::rowsOutsideTheColumn()
{
    QFETCH(int, type);
    const bool text = type == MP::TextType;
    for (int rows : {0, 3}) {
        const DataColumnPtr column = countingColumn(type, rows);
        const QString before = contents(column);
        // With 0 rows, row 0 is outside as well. The extreme integers catch a range check that
        // does arithmetic on the row first, since INT_MAX + 1 overflows.
        for (int row : {-1, rows, rows + 1000, INT_MIN, INT_MAX}) {
            QCOMPARE(column->getFillValue(row), short(0));
            QVERIFY(!column->isFilled(row));
            QVERIFY(!column->isMasked(row));
            QVERIFY(!column->isFilledNotMasked(row));
            QVERIFY(column->getStringValue(row).isEmpty());
            if (!text)
                QCOMPARE(column->getDataValue(row), 0.0);
            column->setDataValue(row, 5);
            column->setRawDataValue(row, 5);
            column->setStringValue(row, QStringLiteral("x"));
            column->clearValue(row);
            column->setFillValue(row, 1);
            column->setFilledBits(row, 3);
            column->clearFilledBits(row, 3);
            column->setFilledNotMasked(row);
            column->clearFillAndMask(row);
            column->setMaskBit(row);
            SetValueAndMask(column, row, 4.0);
            SetValueAndMask(column, row, QStringLiteral("y"));
            // The outside row counts as 0 or an empty string, which sorts before the 1 in row 0. A
            // column of 0 rows has no row 0 to compare with.
            if (rows > 0)
                QCOMPARE(column->compare(row, 0) <= 0, true); // an empty row sorts with 0 or ""
            QCOMPARE(column->compare(row, row), 0);
        }
        QCOMPARE(column->getColumnSize(), rows);
        QCOMPARE(contents(column), before);
    }
}

void tst_DataColumns::memoryEstimate_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<qint64>("bytes");
    // Name "N" (1 character), font family "Arial" (5); rows hold "abc" or 0.
    QTest::newRow("text, one row of three characters") << 1 << 2 << 2 << qint64((1 + 1 + 5) * 2 + 116 + 10);
    // (4 + 1 + 5) * 2 = 20 for the rows, the name and the font family, 116 as a fixed part and 4 *
    // 10 for the texts make 176. The numeric columns have a fixed part of 100 and four or eight
    // bytes a row.
    QTest::newRow("text, whole column of 4") << 1 << 0 << -1 << qint64((4 + 1 + 5) * 2 + 116 + 4 * 10);
    QTest::newRow("float, 4 rows") << 0 << 0 << -1 << qint64((4 + 1 + 5) * 2 + 100 + 16);
    QTest::newRow("integer, 2 rows") << 4 << 1 << 2 << qint64((2 + 1 + 5) * 2 + 100 + 8);
    QTest::newRow("double, 4 rows") << 3 << 0 << 3 << qint64((4 + 1 + 5) * 2 + 100 + 32);
    QTest::newRow("date and time, 1 row") << 2 << 3 << 3 << qint64((1 + 1 + 5) * 2 + 100 + 8);
}

void tst_DataColumns::memoryEstimate()
{
    QFETCH(int, type);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(qint64, bytes);
    ColumnInfo info(QStringLiteral("N"));
    info.setFont(QFont(QStringLiteral("Arial"), 10));
    const DataColumnPtr column(createDataColumn(type, info, 4));
    for (int row = 0; row < 4; ++row)
        SetValueAndMask(column, row, QStringLiteral("abc"));
    // A last row of -1 again stands for the end of the column, and the range 0 to -1 must give the
    // same figure as the call for a whole column.
    QCOMPARE(GetColumnRangeMemorySize(column, first, last), bytes);
    if (first == 0 && last == -1)
        QCOMPARE(GetColumnMemorySize(column), bytes);
}

void tst_DataColumns::columnSelectionInfo()
{
    const DataColumnPtr column(createDataColumn(MP::DoubleType, ColumnInfo(QStringLiteral("Weight")), 1));
    ColumnSelectionInfo info(column, 4, true);
    QCOMPARE(info.getName(), QStringLiteral("Weight"));
    QCOMPARE(info.getIndex(), 4);
    QVERIFY(info.isSelected());
    // fillInfo replaces name, index and selection together. With a null column, as at the end, the
    // name becomes empty and does not keep the one from before.
    info.fillInfo(DataColumnPtr(createDataColumn(MP::TextType, ColumnInfo(QStringLiteral("Group")), 1)), 0, false);
    QCOMPARE(info.getName(), QStringLiteral("Group"));
    QCOMPARE(info.getIndex(), 0);
    QVERIFY(!info.isSelected());
    const ColumnSelectionInfo empty;
    QVERIFY(empty.getName().isEmpty());
    QCOMPARE(empty.getIndex(), 0);
    QVERIFY(!empty.isSelected());
    info.fillInfo(DataColumnPtr(), 2, true);
    QVERIFY(info.getName().isEmpty());
}

MP_TEST_MAIN(tst_DataColumns)
#include "tst_datacolumns.moc"
