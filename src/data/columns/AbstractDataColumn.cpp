/*
 * Holds what worksheet columns of every type share: fill words, curve fits, row clamping,
 * large-page allocation, the factory and the record readers. The factory turns a type code into a
 * concrete column, quietly bounding its row count. The readers go through a stricter check that
 * throws instead, then hand the stream to the new column's virtual read. The resize hook and the
 * unset-rows byte are process-wide and apply to columns of every type.
 */
#include "data/columns/AbstractDataColumn.h"

#include "core/MPException.h"
#include "data/columns/DoubleDataColumn.h"
#include "data/columns/FloatDataColumn.h"
#include "data/columns/LongDataColumn.h"
#include "data/columns/TextDataColumn.h"
#include "data/columns/TimeDataColumn.h"

#include <QDataStream>

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{

AbstractDataColumn::ResizeHook resizeHook = nullptr;
int unsetRowsByte = -1;

int boundedRows(int rows)
{
    return std::clamp(rows, 0, int(AbstractDataColumn::MaxRows));
}

bool isColumnType(int type)
{
    // One range test is enough because the type codes run without gaps from FloatType to
    // IntegerType.
    return type >= MP::FloatType && type <= MP::IntegerType;
}

// A column for a stored row count and type, refused before allocation when
// either cannot be right. With rowsUnset the rows are left for the reader
// to set, not cleared first.
DataColumnPtr columnToRead(int type, const ColumnInfo &info, int rows, bool rowsUnset = false)
{
    // Both checks must precede createDataColumn, which would quietly cut an oversized row count to
    // the maximum and return null for an unknown type.
    if (rows < 0 || rows > AbstractDataColumn::MaxRows)
        throw MPException(MP::SizeMismatch, ErrorStrings::Err16);
    if (!isColumnType(type))
        throw MPException(MP::WrongRecordTag, ErrorStrings::Err14);
    if (!rowsUnset)
        return DataColumnPtr(createDataColumn(type, info, rows));
    // Starts with no rows so that growForReading does the only sizing. It returns true on failure,
    // and the smart pointer then frees the column as the exception leaves.
    DataColumnPtr column(createDataColumn(type, info, 0));
    if (rows > 0 && column->growForReading(rows))
        throw MPException(MP::NotEnoughMemory, ErrorStrings::Err4);
    return column;
}

} // namespace

AbstractDataColumn::AbstractDataColumn() : AbstractDataColumn(MP::FloatType, 100)
{
}

AbstractDataColumn::AbstractDataColumn(MP::DataTypes type, int rows)
    : AbstractDataColumn(ColumnInfo(), type, rows)
{
}

AbstractDataColumn::AbstractDataColumn(const ColumnInfo &info, MP::DataTypes type, int rows)
    : columnInfo(info), dataType(type), fillWords(boundedRows(rows), short(0))
{
}

AbstractDataColumn::AbstractDataColumn(const NumberFormat &format, MP::DataTypes type, int rows)
    : AbstractDataColumn(ColumnInfo(format, QString()), type, rows)
{
}

// Member-wise copying is cheap: the Qt vectors share their data until one side writes.
AbstractDataColumn::AbstractDataColumn(const AbstractDataColumn &other) = default;
AbstractDataColumn &AbstractDataColumn::operator=(const AbstractDataColumn &other) = default;
AbstractDataColumn::~AbstractDataColumn() = default;

QDataStream &AbstractDataColumn::writeToStream(QDataStream &stream, int formatVersion) const
{
    return writeRangeToStream(stream, 0, -1, formatVersion);
}

QDataStream &AbstractDataColumn::writeTo35Stream(QDataStream &stream) const
{
    return writeRangeTo35Stream(stream, 0, -1);
}

QVector<short> AbstractDataColumn::getFillSection(int first, int count) const
{
    const int rows = fillWords.size();
    // A start outside the column moves to the nearest row instead of giving an empty result. In 10
    // rows, first 8 with count 5 yields the 2 words of rows 8 and 9.
    first = clampRow(first, rows);
    return fillWords.mid(first, rowsFrom(first, count, rows));
}

void AbstractDataColumn::replaceColumnFillData(const QVector<short> &words, int first)
{
    const int rows = fillWords.size();
    // Unlike getFillSection, a start outside the column is ignored, not clamped, so words never
    // land on rows the caller did not name. Words running past the last row are dropped.
    if (first < 0 || first >= rows)
        return;
    const int n = std::min(words.size(), rows - first);
    if (n > 0)
        std::copy(words.constBegin(), words.constBegin() + n, fillWords.begin() + first);
}

int AbstractDataColumn::findCurveFitOfType(int kind) const
{
    for (int i = 0; i < curveFits.size(); ++i)
        if (curveFits.at(i).type == kind)
            return i;
    return -1;
}

int AbstractDataColumn::findEmptyCurveFitOfType(int kind) const
{
    for (int i = 0; i < curveFits.size(); ++i) {
        const RegInfo &fit = curveFits.at(i);
        // A point count of zero is what marks a fit as not computed yet.
        if (fit.pointCount == 0 && (kind == -1 || fit.type == kind))
            return i;
    }
    return -1;
}

RegInfo &AbstractDataColumn::getCurveFit(int index)
{
    if (curveFits.isEmpty()) {
        // One object serves every call on an empty list and is reset each time, so whatever a
        // caller wrote into it is gone after the next such call.
        static RegInfo unattached;
        unattached = RegInfo();
        return unattached;
    }
    // The empty list has to be handled first: clamping to an upper bound of -1 would be undefined.
    return curveFits[std::clamp(index, 0, curveFits.size() - 1)];
}

void AbstractDataColumn::deleteCurveFit(int index)
{
    if (!curveFits.isEmpty())
        curveFits.remove(std::clamp(index, 0, curveFits.size() - 1));
}

void AbstractDataColumn::setResizeHook(ResizeHook hook)
{
    resizeHook = hook;
}

void AbstractDataColumn::setUnsetRowsByte(int byte)
{
    unsetRowsByte = byte;
}

void AbstractDataColumn::fillUnsetRows(void *begin, size_t bytes)
{
    if (unsetRowsByte >= 0)
        std::memset(begin, unsetRowsByte, bytes);
}

void AbstractDataColumn::beforeResize(int rows)
{
    if (resizeHook != nullptr)
        resizeHook(rows);
}

QArrayData *AbstractDataColumn::allocateOnLargePages(size_t objectSize, int rows)
{
#if defined(MADV_HUGEPAGE)
    // The header ends where the elements start, as Qt lays out an array of
    // elements aligned no more than the header.
    constexpr size_t Large = size_t(2) << 20;
    const size_t header = sizeof(QArrayData);
    const size_t bytes = header + size_t(std::max(rows, 0)) * objectSize;
    // An array a little short of a large page takes one too: a million
    // rows' fill words (just under 2 MB) would otherwise cost 489 faults of
    // small pages, for under an eighth of a page more memory.
    if (bytes < Large - Large / 8)
        return nullptr;
    // Rounds up to whole large pages, since aligned_alloc expects a size that is a multiple of the
    // alignment. A million 2-byte words plus a 24-byte header make 2,000,024 bytes, above the
    // 1,835,008 threshold, and become one block of 2,097,152.
    const size_t whole = (bytes + Large - 1) & ~(Large - 1);
    void *raw = std::aligned_alloc(Large, whole);
    if (raw == nullptr)
        return nullptr;
    // Before the header's write, the block's first touch, so that the first
    // large page is one too.
    madvise(raw, whole, MADV_HUGEPAGE);
    auto *array = new (raw) QArrayData;
    // The single reference belongs to whoever receives the array. It starts with size 0, while
    // alloc counts elements, not bytes, and takes in the rounding: the 2 MB block above has room
    // for 1,048,564 words.
    array->ref.atomic.storeRelaxed(1);
    array->size = 0;
    array->alloc = uint((whole - header) / objectSize);
    array->capacityReserved = 0;
    array->offset = qptrdiff(header);
    return array;
#else
    Q_UNUSED(objectSize)
    Q_UNUSED(rows)
    return nullptr;
#endif
}

int AbstractDataColumn::clampRow(int row, int rows)
{
    // An empty column is answered separately because clamp needs an upper bound no lower than 0.
    return rows <= 0 ? 0 : std::clamp(row, 0, rows - 1);
}

int AbstractDataColumn::rowsFrom(int first, int count, int rows)
{
    const int rest = std::max(rows - first, 0);
    // With 10 rows and first 7, a count of -1 or 5 gives 3 rows and a count of 2 gives 2.
    return count < 0 || count > rest ? rest : count;
}

AbstractDataColumn *createDataColumn(int type, int rows)
{
    return createDataColumn(type, ColumnInfo(), rows);
}

AbstractDataColumn *createDataColumn(int type, const ColumnInfo &info, int rows)
{
    // Bounds the rows before the type is chosen, so every column class receives 0 to MaxRows. A
    // code matching no case returns null, which callers with unchecked types must test.
    rows = boundedRows(rows);
    switch (type) {
    case MP::FloatType:
        return new FloatDataColumn(info, rows);
    case MP::TextType:
        return new TextDataColumn(info, rows);
    case MP::DateTimeType:
        return new TimeDataColumn(info, rows);
    case MP::DoubleType:
        return new DoubleDataColumn(info, rows);
    case MP::IntegerType:
        return new LongDataColumn(info, rows);
    }
    return nullptr;
}

AbstractDataColumn *createDataColumn(int type, const NumberFormat &format, int rows)
{
    return createDataColumn(type, ColumnInfo(format, QString()), rows);
}

DataColumnPtr ReadDataColumn(QDataStream &stream, int type, const ColumnInfo &info, int rows)
{
    // The record sets every row (a short one is cleared), so they are not
    // cleared first: on a large file that clear is a fifth of the open.
    DataColumnPtr column = columnToRead(type, info, rows, true);
    // Until this returns, the rows may hold arbitrary memory, so nothing may look at the column
    // earlier. If the read throws, the local pointer frees the column.
    column->readFromStream(stream, rows);
    return column;
}

DataColumnPtr ReadOldDataColumn(QDataStream &stream, int type, const ColumnInfo &info, int rows, int fileVersion)
{
    // Here the rows are created empty before the read, unlike in ReadDataColumn.
    DataColumnPtr column = columnToRead(type, info, rows);
    column->readFrom35Stream(stream, rows, fileVersion);
    return column;
}

qint64 GetColumnRangeMemorySize(const DataColumnPtr &column, int first, int last)
{
    if (column.isNull())
        return 0;
    const int rows = column->getColumnSize();
    // On an empty column, last stays -1 and the count from row 0 comes out as 0.
    if (last == -1)
        last = rows - 1;
    const qint64 n = std::max<qint64>(qint64(last) - first + 1, 0);
    const ColumnInfo &info = column->getColumnInfo();
    // Two bytes a row for the fill words and two for each character of the column name and font
    // family. A float column of 100 rows, with 10 characters in those names, gives 220 here and
    // 220 + 100 + 400 = 720 in total.
    const qint64 header = (n + info.getColumnName().size() + info.getFont().family().size()) * 2;
    switch (column->getDataType()) {
    case MP::FloatType:
    case MP::IntegerType:
        return header + 100 + n * 4;
    case MP::DateTimeType:
    case MP::DoubleType:
        return header + 100 + n * 8;
    case MP::TextType: {
        qint64 bytes = header + 116;
        // Only rows inside the column hold a text; the rest count as empty.
        const int from = std::max(first, 0);
        const int to = std::min(last, rows - 1);
        // The fixed 4 bytes a row cover the whole requested range, even rows outside the column;
        // each text inside it adds 2 bytes a character.
        bytes += 4 * n;
        for (int row = from; row <= to; ++row)
            bytes += 2 * qint64(column->getStringValue(row).size());
        return bytes;
    }
    }
    return header + 100;
}

qint64 GetColumnMemorySize(const DataColumnPtr &column)
{
    return GetColumnRangeMemorySize(column, 0, -1);
}

void SetValueAndMask(const DataColumnPtr &column, int row, double value)
{
    if (column.isNull())
        return;
    // Replaces only the fill and mask bits; other bits of the fill word survive. A null column is
    // ignored.
    column->setFilledNotMasked(row);
    column->setDataValue(row, value);
}

void SetValueAndMask(const DataColumnPtr &column, int row, const QString &text)
{
    if (column.isNull())
        return;
    column->setFilledNotMasked(row);
    column->setStringValue(row, text);
}
