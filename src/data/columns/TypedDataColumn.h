/*
 * Implements a typed column once, with the stored type and its conversions supplied by a traits
 * class and the concrete class passed in for cloning. The values lie parallel to the base class's
 * fill words, so operations on rows have to keep both vectors the same length. Growth either
 * zeroes new rows or leaves a promised range unset for the caller to write. Loading expects the
 * column to be large enough already, reads straight into its rows, and clears them again before
 * throwing if the stream falls short. The numeric traits at the end choose stream helpers by value
 * type.
 */
#pragma once

#include "core/MPException.h"
#include "core/StreamHelpers.h"
#include "data/columns/AbstractDataColumn.h"

#include <QDataStream>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>

// The body shared by the five typed columns: one contiguous vector of values
// beside the fill words. Traits give the stored type, its conversions, its
// order and its stream forms. Range operations move whole blocks; numeric
// values move as raw memory.
template <class Column, class Traits> class TypedDataColumn : public AbstractDataColumn
{
public:
    using Value = typename Traits::Value;
    enum : qint16 { StreamVersion = 1 };

    explicit TypedDataColumn(int rows) : TypedDataColumn(ColumnInfo(), rows) {}
    // The values take their length from the fill words the base has already made, not from rows,
    // so the two agree whatever size the base settled on.
    TypedDataColumn(const ColumnInfo &info, int rows)
        : AbstractDataColumn(info, Traits::Type, rows), values(fillWords.size())
    {
    }
    TypedDataColumn(const NumberFormat &format, int rows) : TypedDataColumn(ColumnInfo(format, QString()), rows) {}

    // The vectors are implicitly shared, so a clone costs no copy of the rows until one side
    // writes.
    AbstractDataColumn *clone() const override { return new Column(static_cast<const Column &>(*this)); }

    // Returns a new column owned by the caller, with the same header and data type and copies of
    // the chosen rows. The range is cut to the column, so it may hold fewer than count rows.
    AbstractDataColumn *getSection(int first, int count) const override
    {
        const int rows = getColumnSize();
        first = clampRow(first, rows);
        const int n = rowsFrom(first, count, rows);
        Column *section = new Column(columnInfo, 0);
        section->setDataType(dataType);
        TypedDataColumn &body = *section;
        body.fillWords = fillWords.mid(first, n);
        body.values = values.mid(first, n);
        return section;
    }

    // The shorter vector decides, so a row counts only when it has both a value and a fill word.
    int getColumnSize() const override { return std::min(fillWords.size(), values.size()); }

    // True means memory ran out and the old size stands. A size out of range is ignored and gives
    // false as well, so a caller who must be sure of the size asks getColumnSize afterwards, as
    // the stream readers do.
    bool setColumnSize(int rows) override
    {
        const int old = getColumnSize();
        if (rows < 0 || rows > MaxRows || rows == old)
            return false;
        try {
            if (rows < old) {
                // With private copies shrinking needs no memory, so it cannot
                // stop half-way.
                beforeResize(rows);
                fillWords.detach();
                beforeResize(rows);
                values.detach();
                fillWords.resize(rows);
                values.resize(rows);
            } else {
                // Growing from 100 to 200 rows takes two allocations. If the second fails, the
                // fill words go back to 100, so both vectors still match when true is returned.
                beforeResize(rows);
                fillWords.resize(rows);
                try {
                    beforeResize(rows);
                    values.resize(rows);
                } catch (const std::bad_alloc &) {
                    fillWords.resize(old); // within its capacity: no allocation
                    throw;
                }
            }
        } catch (const std::bad_alloc &) {
            return true;
        }
        return false;
    }

    // The caller promises to write count rows from first on, and new rows in that range are left
    // unset to save filling them twice. Rows it then fails to write hold arbitrary contents. Text
    // values need construction, so text columns take the ordinary path.
    bool growForWriting(int rows, int first, int count) override
    {
        if constexpr (Traits::HoldsText || !std::is_trivially_copyable_v<Value>) {
            Q_UNUSED(first)
            Q_UNUSED(count)
            return setColumnSize(rows);
        } else {
            const int old = getColumnSize();
            // Only genuine growth of two matching vectors can skip the filling; setColumnSize
            // handles the rest.
            if (rows <= old || rows > MaxRows || fillWords.size() != values.size())
                return setColumnSize(rows);
            // The old rows keep their contents whatever the writer is to set.
            const int end = int(std::clamp<qint64>(qint64(first) + std::max(count, 0), old, rows));
            // With 100 rows growing to 200 and a write of 50 rows from row 90, end is 140 and
            // first moves up to 100. Rows 100 to 139 stay unset and rows 140 to 199 are zeroed.
            // The sum for end is taken in 64 bits, so it cannot overflow.
            first = std::clamp(first, old, end);
            return growWithUnsetRows(rows, first, end, true);
        }
    }

    // Leaves every new row unset, so the caller must follow with a read that covers them all. Only
    // an empty column qualifies, as there are no old rows to keep.
    bool growForReading(int rows) override
    {
        if constexpr (Traits::HoldsText || !std::is_trivially_copyable_v<Value>) {
            return setColumnSize(rows);
        } else {
            if (getColumnSize() != 0 || rows <= 0 || rows > MaxRows)
                return setColumnSize(rows);
            return growWithUnsetRows(rows, 0, rows, false);
        }
    }

    // A row outside the column reads as a default value, which is 0 in a numeric column. A text
    // column ignores its text and gives the row number, 5 for row 4.
    double getDataValue(int row) const override { return Traits::toDouble(valueAt(row), row); }

    // Writes the value only; the fill word is the caller's business. Indexing detaches shared data
    // first, so clones keep their values.
    void setDataValue(int row, double value) override
    {
        if constexpr (Traits::HoldsText) {
            Q_UNUSED(row)
            Q_UNUSED(value)
        } else if (isValueRow(row)) {
            values[row] = Traits::fromDouble(value);
        }
    }

    // Differs from setDataValue where the traits do: doubles and floats keep NaN and infinities,
    // while integers are converted the same way in both.
    void setRawDataValue(int row, double value) override
    {
        if constexpr (Traits::HoldsText) {
            Q_UNUSED(row)
            Q_UNUSED(value)
        } else if (isValueRow(row)) {
            values[row] = Traits::rawFromDouble(value);
        }
    }

    QString getStringValue(int row) const override
    {
        if constexpr (Traits::HoldsText) {
            return valueAt(row);
        } else {
            Q_UNUSED(row)
            return QString();
        }
    }

    void setStringValue(int row, const QString &text) override
    {
        if constexpr (Traits::HoldsText) {
            if (isValueRow(row))
                values[row] = text;
        } else {
            Q_UNUSED(row)
            Q_UNUSED(text)
        }
    }

    // The fill word keeps its bits, so a filled row stays marked as filled.
    void clearValue(int row) override
    {
        if (isValueRow(row))
            values[row] = Value();
    }

    // Per-row writes for loops: both vectors are detached once, so a row
    // costs a bounds check and the value's conversion. A row outside the
    // column is dropped, as by the column's own operations. Valid while the
    // column is neither resized nor copied: a copy made meanwhile would
    // share the arrays being written.
    class RowWriter
    {
    public:
        // Calling data() on the non-const vectors is what detaches them, so later writes through
        // these pointers cannot reach an existing copy.
        explicit RowWriter(TypedDataColumn &column)
            : fill(column.fillWords.data()), data(column.values.data()), rows(column.getColumnSize())
        {
        }

        int getColumnSize() const { return rows; }
        // Two comparisons, which the compiler can fold into a loop's bounds.
        bool isRow(int row) const { return row >= 0 && row < rows; }
        void setFillValue(int row, short word)
        {
            if (isRow(row))
                fill[row] = word;
        }
        // Only the fill and mask bits change; the word's other bits are kept.
        void setFilledNotMasked(int row)
        {
            if (isRow(row))
                fill[row] = short((fill[row] & ~FillAndMaskBits) | FillBit);
        }
        void setDataValue(int row, double value)
        {
            if constexpr (!Traits::HoldsText) {
                if (isRow(row))
                    data[row] = Traits::fromDouble(value);
            } else {
                Q_UNUSED(row)
                Q_UNUSED(value)
            }
        }
        void setRawDataValue(int row, double value)
        {
            if constexpr (!Traits::HoldsText) {
                if (isRow(row))
                    data[row] = Traits::rawFromDouble(value);
            } else {
                Q_UNUSED(row)
                Q_UNUSED(value)
            }
        }
        // Stores the value as it is, with no conversion or sentinel, and is the one value write
        // here that works for texts.
        void setValue(int row, const Value &value)
        {
            if (isRow(row))
                data[row] = value;
        }
        // As SetValueAndMask: filled and not masked, then the value.
        void setValueAndMask(int row, double value)
        {
            if constexpr (!Traits::HoldsText) {
                if (isRow(row)) {
                    fill[row] = short((fill[row] & ~FillAndMaskBits) | FillBit);
                    data[row] = Traits::fromDouble(value);
                }
            } else {
                // The number is dropped, but the row is still marked as filled.
                setFilledNotMasked(row);
                Q_UNUSED(value)
            }
        }

    private:
        // Borrowed from the column's vectors, so the writer must not outlive the column.
        short *fill;
        Value *data;
        int rows;
    };
    RowWriter rowWriter() { return RowWriter(*this); }

    // This overload detaches, copying the whole vector if it is shared; the const one below does
    // not.
    void *getDataPtr() override { return values.data(); }
    const void *getDataPtr() const override { return values.constData(); }
    const QVector<Value> &getValues() const { return values; }
    Value valueAt(int row) const { return isValueRow(row) ? values.at(row) : Value(); }

    int compare(int row1, int row2) const override { return Traits::compare(valueAt(row1), valueAt(row2)); }

    // Covers only rows that are filled and not masked. If there are none, min and max come back as
    // NoDataMinimum and NoDataMaximum.
    void getDataLimits(int first, int count, double &min, double &max, bool absolute) const override
    {
        min = NoDataMinimum;
        max = NoDataMaximum;
        const int rows = getColumnSize();
        first = clampRow(first, rows);
        const int end = first + rowsFrom(first, count, rows);
        const short *fill = fillWords.constData();
        const Value *data = values.constData();
        for (int row = first; row < end; ++row) {
            if ((fill[row] & FillAndMaskBits) != FillBit)
                continue;
            double value = Traits::toDouble(data[row], row);
            // With absolute set, the values -5 and 3 give the limits 3 and 5.
            if (absolute && value < 0)
                value = -value;
            // Two separate tests, because the first value has to set both limits. A NaN fails both
            // and so changes neither.
            if (value < min)
                min = value;
            if (value > max)
                max = value;
        }
    }

    // True means the source was refused for its type; a first row outside the column just copies
    // nothing and gives false.
    bool replaceColumnData(const QSharedPointer<AbstractDataColumn> &source, int first) override
    {
        const auto *typed = dynamic_cast<const TypedDataColumn *>(source.data());
        // A null source also fails the cast, and testing that first keeps the source from being
        // dereferenced.
        if (typed == nullptr || source->getDataType() != getDataType())
            return true;
        const int rows = getColumnSize();
        if (first < 0 || first >= rows)
            return false;
        // The source is cut to the space left: 50 rows placed at row 80 of a 100-row column copy
        // only 20.
        const int n = std::min(typed->getColumnSize(), rows - first);
        if (n <= 0)
            return false;
        // Ours are detached before the source's are taken: the source may be
        // this very column.
        Value *data = values.data();
        short *fill = fillWords.data();
        moveRows(data + first, typed->values.constData(), n);
        moveRows(fill + first, typed->fillWords.constData(), n);
        return false;
    }

    // Clears first to last inclusive, where a last of -1 stands for the final row: in 10 rows, 4
    // and -1 clear rows 4 to 9.
    void eraseColumnRange(int first, int last) override
    {
        const int rows = getColumnSize();
        first = clampRow(first, rows);
        if (last == -1 || last >= rows)
            last = rows - 1;
        // An empty column ends here too, since its last row works out as -1.
        if (last < first)
            return;
        std::fill(fillWords.data() + first, fillWords.data() + last + 1, short(0));
        std::fill(values.data() + first, values.data() + last + 1, Value());
    }

    // Copies a block of rows to another place in the column. Source rows that the destination does
    // not cover keep their contents; clearing them is left to the caller.
    void shiftColumnRange(int first, int last, int shift, bool up) override
    {
        const int rows = getColumnSize();
        first = clampRow(first, rows);
        last = clampRow(last, rows);
        if (rows == 0 || last < first)
            return;
        const int length = last - first + 1;
        // Rows 2 to 4 shifted down by 3 have destination 5 and land on rows 5 to 7. The 64-bit sum
        // keeps a huge shift from wrapping into a valid row.
        const qint64 destination = up ? qint64(first) - shift : qint64(first) + shift;
        // The whole block must land inside the column, whatever the sign of shift.
        if (destination < 0 || destination + length > rows || destination == first)
            return;
        Value *data = values.data();
        short *fill = fillWords.data();
        moveRows(data + destination, data + first, length);
        moveRows(fill + destination, fill + first, length);
    }

    QDataStream &writeRangeToStream(QDataStream &stream, int first, int count, int formatVersion) const override
    {
        Q_UNUSED(formatVersion)
        const int rows = getColumnSize();
        first = clampRow(first, rows);
        const int n = rowsFrom(first, count, rows);
        writeRecordHeader(stream, Traits::Tag, StreamVersion);
        // The clipped count is stored, not the requested one, and readFromStream compares it with
        // the count it is given.
        stream << qint32(n);
        Traits::writeValues(stream, values.constData() + first, n);
        writeInt16Array(stream, fillWords.constData() + first, n);
        return stream;
    }

    // Fills rows 0 to count - 1 of a column that must already have them, and leaves later rows
    // alone. The caller therefore grows the column first, for instance with growForReading.
    QDataStream &readFromStream(QDataStream &stream, int count) override
    {
        readRecordHeader(stream, Traits::Tag, StreamVersion, StreamVersion);
        qint32 stored = 0;
        stream >> stored;
        // Checked before stored is used, so that a short stream is reported as such and not as a
        // size mismatch.
        checkReadStatus(stream);
        if (stored != count || stored < 0 || stored > MaxRows)
            throw MPException(MP::SizeMismatch, ErrorStrings::Err16);
        if (getColumnSize() < count)
            throw MPException(MP::NotEnoughMemory, ErrorStrings::Err4);
        if (count > 0) {
            Traits::readValues(stream, values.data(), count);
            readInt16Array(stream, fillWords.data(), count);
            failOnShortStream(stream, count);
        }
        return stream;
    }

    QDataStream &writeRangeTo35Stream(QDataStream &stream, int first, int count) const override
    {
        const int rows = getColumnSize();
        first = clampRow(first, rows);
        const int n = rowsFrom(first, count, rows);
        // The absolute first row is passed along because text columns write row numbers. This
        // layout has no header or count, so the reader must know the number of rows.
        Traits::write35(stream, values.constData() + first, fillWords.constData() + first, first, n);
        return stream;
    }

    QDataStream &readFrom35Stream(QDataStream &stream, int count, int fileVersion) override
    {
        if (count < 0 || count > MaxRows)
            throw MPException(MP::SizeMismatch, ErrorStrings::Err16);
        if (getColumnSize() < count)
            throw MPException(MP::NotEnoughMemory, ErrorStrings::Err4);
        if (count > 0)
            Traits::read35(stream, values, fillWords, count, fileVersion);
        // Nothing is taken from a stream that has failed, even no rows.
        failOnShortStream(stream, count);
        return stream;
    }

private:
    // One comparison covers both ends: as unsigned, -1 becomes 4294967295 and is never below the
    // size.
    bool isValueRow(int row) const { return unsigned(row) < unsigned(values.size()); }

    // A record cut short leaves no half-read rows behind.
    void failOnShortStream(const QDataStream &stream, int count)
    {
        if (stream.status() == QDataStream::Ok)
            return;
        // The test matters: with a count of 0 the last row would be -1, which eraseColumnRange
        // takes as the end of the column, and every row would be cleared.
        if (count > 0)
            eraseColumnRange(0, count - 1);
        checkReadStatus(stream);
    }

    // Grows to rows rows, first .. end - 1 left unset; true when memory ran
    // short (the column unchanged).
    // (A template so that text columns, which never call it, do not make it.)
    template <typename T = Value> bool growWithUnsetRows(int rows, int first, int end, bool largePages)
    {
        // Both vectors are built aside and swapped in only when both exist, so running out of
        // memory at either one leaves the column as it was.
        QVector<short> fill;
        QVector<T> data;
        try {
            if (!withUnsetRows(fillWords, rows, first, end, fill, largePages)
                || !withUnsetRows(values, rows, first, end, data, largePages))
                return true;
        } catch (const std::bad_alloc &) {
            return true;
        }
        fillWords.swap(fill);
        values.swap(data);
        return false;
    }

    // rows elements: those of source, then zeros, except first .. end - 1,
    // which keep whatever the allocator gave. All-zero bytes are an empty
    // row's value and fill word.
    template <typename T>
    static bool withUnsetRows(const QVector<T> &source, int rows, int first, int end, QVector<T> &out,
                              bool largePages)
    {
        // The rows are copied and zeroed as raw bytes, which is valid only for such types.
        static_assert(std::is_trivially_copyable_v<T>);
        static_assert(alignof(T) <= alignof(QArrayData));
        beforeResize(rows);
        auto *block = largePages ? static_cast<QTypedArrayData<T> *>(allocateOnLargePages(sizeof(T), rows)) : nullptr;
        if (block == nullptr)
            block = QTypedArrayData<T>::allocate(size_t(rows));
        // False means failure here, the reverse of growWithUnsetRows, which turns it into true.
        if (block == nullptr)
            return false;
        block->size = rows;
        // From here the vector owns the block and frees it on any exit. The size is set beforehand
        // because a new block counts no elements.
        QVector<T> made{QArrayDataPointerRef<T>{block}};
        T *p = block->begin();
        fillUnsetRows(p + first, size_t(end - first) * sizeof(T));
        // With 100 source rows, rows 200, first 150 and end 170, rows 0 to 99 are copied, 100 to
        // 149 zeroed, 150 to 169 left unset and 170 to 199 zeroed.
        const int kept = std::min(source.size(), first);
        if (kept > 0)
            std::memcpy(p, source.constData(), size_t(kept) * sizeof(T));
        std::memset(static_cast<void *>(p + kept), 0, size_t(first - kept) * sizeof(T));
        std::memset(static_cast<void *>(p + end), 0, size_t(rows - end) * sizeof(T));
        out.swap(made);
        return true;
    }

    // Copies n rows between possibly overlapping blocks.
    template <typename T> static void moveRows(T *destination, const T *source, int n)
    {
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::memmove(destination, source, size_t(n) * sizeof(T));
        } else if (std::less<const T *>()(destination, source)) {
            // Copying forward is right only when moving to lower addresses. Moving rows 2 to 4
            // onto 3 to 5 that way would overwrite row 3 before it was read, hence the backward
            // copy below. std::less orders pointers even into unrelated blocks.
            std::copy(source, source + n, destination);
        } else {
            std::copy_backward(source, source + n, destination + n);
        }
    }

    // Parallel to fillWords: row i's value and fill word share the index, so a resize of one must
    // be matched by the other.
    QVector<Value> values;
};

// Stream forms and conversions of the four numeric columns.
namespace ColumnValues
{
// The overloads share one name so that the numeric traits can call write and read for any of their
// value types.
inline void write(QDataStream &stream, const float *values, int n)
{
    writeFloatArray(stream, values, n);
}
inline void write(QDataStream &stream, const double *values, int n)
{
    writeDoubleArray(stream, values, n);
}
inline void write(QDataStream &stream, const int *values, int n)
{
    writeInt32Array(stream, values, n);
}
inline void read(QDataStream &stream, float *values, int n)
{
    readFloatArray(stream, values, n);
}
inline void read(QDataStream &stream, double *values, int n)
{
    readDoubleArray(stream, values, n);
}
inline void read(QDataStream &stream, int *values, int n)
{
    readInt32Array(stream, values, n);
}
} // namespace ColumnValues

template <typename V, MP::DataTypes T, quint32 TagValue> struct NumericColumnTraits {
    using Value = V;
    static constexpr MP::DataTypes Type = T;
    static constexpr qint32 Tag = qint32(TagValue);
    static constexpr bool HoldsText = false;

    static double toDouble(V value, int) { return double(value); }
    // Compares instead of subtracting, which could overflow for integers far apart.
    static int compare(V a, V b) { return a < b ? -1 : (b < a ? 1 : 0); }
    static void writeValues(QDataStream &stream, const V *values, int n) { ColumnValues::write(stream, values, n); }
    static void readValues(QDataStream &stream, V *values, int n) { ColumnValues::read(stream, values, n); }
    // Values come first and fill words second, the order read35 relies on. The first row and the
    // file version do not matter to this form.
    static void write35(QDataStream &stream, const V *values, const short *fill, int, int n)
    {
        writeValues(stream, values, n);
        writeInt16Array(stream, fill, n);
    }
    static void read35(QDataStream &stream, QVector<V> &values, QVector<short> &fill, int n, int)
    {
        readValues(stream, values.data(), n);
        readInt16Array(stream, fill.data(), n);
    }
};

// Serves both the double and the date and time columns. Infinity minus infinity is NaN, so
// infinities get the sentinel as well. The test needs strict floating-point rules: a build that
// assumes finite numbers could fold it away.
template <MP::DataTypes T, quint32 TagValue> struct DoubleValueTraits : NumericColumnTraits<double, T, TagValue> {
    // x - x is 0 exactly for a finite x and NaN otherwise: the same test as
    // isfinite, in one subtraction and one comparison that stay in the
    // floating-point unit, which a per-row writer's loop runs faster.
    static double fromDouble(double x) { return x - x == 0.0 ? x : AbstractDataColumn::DoubleSentinel; }
    static double rawFromDouble(double x) { return x; }
};
