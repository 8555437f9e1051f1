#pragma once

#include "core/MPDefs.h"
#include "data/columns/ColumnInfo.h"
#include "data/columns/RegInfo.h"

#include <QSharedPointer>
#include <QString>
#include <QVector>

class QDataStream;

// One worksheet column: its header, its data type, a 16-bit fill word per row
// (bit 0 filled, bit 1 masked) and the curve fits computed from it. The five
// typed columns add one contiguous vector of values. A row counts as a value
// only when it is filled and not masked.
//
// A row outside the column reads as an empty row (fill word 0, value 0 or an
// empty text) and writes to it are dropped; range operations clamp their rows
// into the column.
class AbstractDataColumn
{
public:
    enum { MaxRows = 1000000 };
    enum FillBits : short { FillBit = 0x1, MaskBit = 0x2, FillAndMaskBits = 0x3 };
    // Stored in place of a value that is not a finite number; data limits start
    // from them, so a range without values keeps min above max.
    static constexpr double DoubleSentinel = 1.79e308;
    static constexpr float FloatSentinel = 3.4e38f;
    static constexpr double NoDataMinimum = DoubleSentinel;
    static constexpr double NoDataMaximum = -DoubleSentinel;

    // A float column of 100 empty rows.
    AbstractDataColumn();
    AbstractDataColumn(MP::DataTypes type, int rows);
    AbstractDataColumn(const ColumnInfo &info, MP::DataTypes type, int rows);
    AbstractDataColumn(const NumberFormat &format, MP::DataTypes type, int rows);
    AbstractDataColumn(const AbstractDataColumn &other);
    AbstractDataColumn &operator=(const AbstractDataColumn &other);
    virtual ~AbstractDataColumn();

    // New columns owned by the caller. A section has no curve fits.
    virtual AbstractDataColumn *clone() const = 0;
    virtual AbstractDataColumn *getSection(int first, int count) const = 0;

    virtual int getColumnSize() const = 0;
    // True when memory ran short; the column then keeps its old size and contents.
    virtual bool setColumnSize(int rows) = 0;
    // Grows the column to rows for a writer that sets the fill word and the
    // value of every new row from first for count rows before anything reads
    // them: those rows are left as the allocator gives them, so that a large
    // import writes its fresh pages once instead of zeroing them first. The
    // other new rows are empty as after setColumnSize. Columns whose values
    // must be constructed (text), and a shrink, go through setColumnSize.
    // True when memory ran short (size and contents kept).
    virtual bool growForWriting(int rows, int /*first*/, int /*count*/) { return setColumnSize(rows); }
    // An empty column given rows rows that a file's record then sets whole,
    // left as the allocator gives them on its ordinary pages: an open's
    // columns mostly reuse memory the process had, where a fresh large-page
    // block would cost a page fault for every page. True when memory ran short.
    virtual bool growForReading(int rows) { return setColumnSize(rows); }

    virtual double getDataValue(int row) const = 0;
    // A value that is not finite is stored as the type's sentinel.
    virtual void setDataValue(int row, double value) = 0;
    virtual void setRawDataValue(int row, double value) = 0;
    virtual QString getStringValue(int row) const = 0;
    virtual void setStringValue(int row, const QString &text) = 0;
    virtual void clearValue(int row) = 0;
    // The first value, for bulk work on the whole array; the writable form
    // detaches it first.
    virtual void *getDataPtr() = 0;
    virtual const void *getDataPtr() const = 0;
    virtual int compare(int row1, int row2) const = 0;
    // Smallest and largest value of the rows that are filled and not masked;
    // NoDataMinimum and NoDataMaximum when there is none.
    virtual void getDataLimits(int first, int count, double &min, double &max, bool absolute) const = 0;
    // True, changing nothing, when the source holds another type.
    virtual bool replaceColumnData(const QSharedPointer<AbstractDataColumn> &source, int first) = 0;
    virtual void eraseColumnRange(int first, int last) = 0;
    // Rows left behind by the move keep their contents.
    virtual void shiftColumnRange(int first, int last, int shift, bool up) = 0;

    // Tagged column records; the format version is accepted and ignored.
    virtual QDataStream &writeRangeToStream(QDataStream &stream, int first, int count, int formatVersion) const = 0;
    virtual QDataStream &writeToStream(QDataStream &stream, int formatVersion) const;
    // Reads a record of exactly count rows into the first count rows. Throws
    // MPException; after a failure past the record's start those rows are empty.
    virtual QDataStream &readFromStream(QDataStream &stream, int count) = 0;
    // The older untagged layout of data files before version 14.
    virtual QDataStream &writeTo35Stream(QDataStream &stream) const;
    virtual QDataStream &writeRangeTo35Stream(QDataStream &stream, int first, int count) const = 0;
    virtual QDataStream &readFrom35Stream(QDataStream &stream, int count, int fileVersion) = 0;

    virtual void setDataType(MP::DataTypes type) { dataType = type; }
    MP::DataTypes getDataType() const { return dataType; }

    ColumnInfo &getColumnInfo() { return columnInfo; }
    const ColumnInfo &getColumnInfo() const { return columnInfo; }
    void setColumnInfo(const ColumnInfo &info) { columnInfo = info; }
    const QString &getColumnName() const { return columnInfo.getColumnName(); }

    short getFillValue(int row) const { return isRow(row) ? fillWords.at(row) : short(0); }
    void setFillValue(int row, short word)
    {
        if (isRow(row))
            fillWords[row] = word;
    }
    void setFilledBits(int row, short bits)
    {
        if (isRow(row)) {
            short &word = fillWords[row];
            word = short(word | bits);
        }
    }
    void clearFilledBits(int row, short bits)
    {
        if (isRow(row)) {
            short &word = fillWords[row];
            word = short(word & ~bits);
        }
    }
    void setFillBit(int row) { setFilledBits(row, FillBit); }
    void clearFillBit(int row) { clearFilledBits(row, FillBit); }
    void setMaskBit(int row) { setFilledBits(row, MaskBit); }
    void clearMaskBit(int row) { clearFilledBits(row, MaskBit); }
    bool isFilled(int row) const { return (getFillValue(row) & FillBit) != 0; }
    bool isFilled(int row1, int row2) const { return isFilled(row1) && isFilled(row2); }
    bool isMasked(int row) const { return (getFillValue(row) & MaskBit) != 0; }
    bool isFilledNotMasked(int row) const { return (getFillValue(row) & FillAndMaskBits) == FillBit; }
    void setFilledNotMasked(int row)
    {
        if (isRow(row)) {
            short &word = fillWords[row];
            word = short((word & ~FillAndMaskBits) | FillBit);
        }
    }
    void clearFillAndMask(int row) { clearFilledBits(row, FillAndMaskBits); }
    QVector<short> getFillSection(int first, int count) const;
    void replaceColumnFillData(const QVector<short> &words, int first);
    // The fill words as one array, for typed loops; the writable form detaches.
    short *getFillPtr() { return fillWords.data(); }
    const short *getFillPtr() const { return fillWords.constData(); }

    // Curve fits, in the order they were added.
    QVector<RegInfo> &getCurveFitList() { return curveFits; }
    const QVector<RegInfo> &getCurveFitList() const { return curveFits; }
    int getCurveFitCount() const { return curveFits.size(); }
    int findCurveFitOfType(int kind) const;
    // The first fit not computed yet of the kind; kind -1 matches every kind.
    int findEmptyCurveFitOfType(int kind) const;
    bool hasCurveFitOfType(int kind) const { return findCurveFitOfType(kind) != -1; }
    // The index is clamped into the list. On an empty list the answer is a
    // fresh linear fit that belongs to no column.
    RegInfo &getCurveFit(int index);
    void deleteCurveFit(int index);
    void clearCurveFitList() { curveFits.clear(); }

    // Test seam: called before each of a column's two vectors is resized or
    // detached by setColumnSize, with the new row count. A hook that throws
    // std::bad_alloc stands for memory running out at that step.
    using ResizeHook = void (*)(int rows);
    static void setResizeHook(ResizeHook hook);
    // Test seam: the rows growForWriting and growForReading leave unset get this byte in every
    // byte (none when negative, the default), so that a row its writer
    // misses reads as garbage and not as the zeros fresh pages happen to hold.
    static void setUnsetRowsByte(int byte);

protected:
    bool isRow(int row) const { return unsigned(row) < unsigned(fillWords.size()); }
    static void beforeResize(int rows);
    // An empty array of at least rows elements of objectSize bytes (aligned
    // no more than the array header), in a block of whole large pages that
    // the system is asked to back with large pages: a million rows written
    // for the first time then fault a few pages instead of thousands. Freed
    // as any array is (the block comes from the C heap). None for a block
    // smaller than a large page, or when the memory is not there.
    static QArrayData *allocateOnLargePages(size_t objectSize, int rows);
    static void fillUnsetRows(void *begin, size_t bytes);
    // A row index brought into 0 .. rows - 1 (0 for an empty column).
    static int clampRow(int row, int rows);
    // Rows from first (already clamped) for count rows; a negative count or
    // one running past the end takes the rest of the column.
    static int rowsFrom(int first, int count, int rows);

    ColumnInfo columnInfo;
    MP::DataTypes dataType;
    QVector<short> fillWords;
    QVector<RegInfo> curveFits;
};

using DataColumnPtr = QSharedPointer<AbstractDataColumn>;

// How the per-row readers and writers reach a column's values: the type is
// read once, and a double column, the common case, is tested first.
namespace ColumnRows
{
enum Kind { DoubleValues, FloatValues, IntegerValues, TextRows };
inline Kind kindOf(MP::DataTypes type)
{
    switch (type) {
    case MP::FloatType:
        return FloatValues;
    case MP::IntegerType:
        return IntegerValues;
    case MP::TextType:
        return TextRows;
    case MP::DateTimeType:
    case MP::DoubleType:
        break;
    }
    return DoubleValues;
}
} // namespace ColumnRows

// Per-row reads for loops over a column of any type: the arrays and the row
// count are taken once, so a row costs a bounds check and no virtual call.
// A row outside the column reads as the column itself answers for it: as an
// empty row. Valid while the column is neither resized nor written.
class DataColumnRowReader
{
public:
    explicit DataColumnRowReader(const AbstractDataColumn &column)
        : fill(column.getFillPtr()), values(column.getDataPtr()), rows(column.getColumnSize()),
          kind(ColumnRows::kindOf(column.getDataType()))
    {
    }

    int getColumnSize() const { return rows; }
    // Two comparisons, which the compiler can fold into a loop's bounds.
    bool isRow(int row) const { return row >= 0 && row < rows; }
    short getFillValue(int row) const { return isRow(row) ? fill[row] : short(0); }
    bool isFilledNotMasked(int row) const
    {
        return (getFillValue(row) & AbstractDataColumn::FillAndMaskBits) == AbstractDataColumn::FillBit;
    }
    // As the column's getDataValue: a text column reads as its 1-based row numbers.
    double getDataValue(int row) const
    {
        // A loop at -O2 keeps its type test in the loop; the double column
        // falls through it, the others take a branch out of the loop's path.
        if (Q_LIKELY(kind == ColumnRows::DoubleValues))
            return isRow(row) ? static_cast<const double *>(values)[row] : 0.0;
        return otherValue(row);
    }

private:
    double otherValue(int row) const
    {
        if (kind == ColumnRows::TextRows)
            return row + 1.0;
        if (!isRow(row))
            return 0.0;
        if (kind == ColumnRows::FloatValues)
            return double(static_cast<const float *>(values)[row]);
        return double(static_cast<const int *>(values)[row]);
    }

    const short *fill;
    const void *values;
    int rows;
    ColumnRows::Kind kind;
};


// A new empty column of the class of the type, or null for a type outside
// 0 .. 4; rows are brought into 0 .. 1,000,000. The caller owns the column.
// The type is a plain code (an MP::DataTypes or a code read from a file), so
// that a stored code outside the enumeration never has to become one.
AbstractDataColumn *createDataColumn(int type, int rows);
AbstractDataColumn *createDataColumn(int type, const ColumnInfo &info, int rows);
AbstractDataColumn *createDataColumn(int type, const NumberFormat &format, int rows);

// Makes a column of the type and header with rows rows and reads its tagged
// record into it. A row count outside 0 .. 1,000,000 (MPException 17, 16) or a
// type outside 0 .. 4 (MPException 9, 14) is refused before anything is
// allocated; the record's own failures throw as readFromStream does.
DataColumnPtr ReadDataColumn(QDataStream &stream, int type, const ColumnInfo &info, int rows);
// The same for the older untagged layout of a data file of the given version.
DataColumnPtr ReadOldDataColumn(QDataStream &stream, int type, const ColumnInfo &info, int rows, int fileVersion);

// Estimated bytes of rows first .. last (last -1: the last row), as the
// clipboard counts them before a large copy.
qint64 GetColumnRangeMemorySize(const DataColumnPtr &column, int first, int last);
qint64 GetColumnMemorySize(const DataColumnPtr &column);

// Marks the row filled and not masked, then stores the value or text.
void SetValueAndMask(const DataColumnPtr &column, int row, double value);
void SetValueAndMask(const DataColumnPtr &column, int row, const QString &text);
