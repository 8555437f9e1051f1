/*
 * Keeps the geometry and values of pie segments in lists and moves them to and from a stream. Each
 * list goes out as an element count followed by its numbers; helpers turn rectangles and points
 * into runs of doubles and back through a stack buffer of 128 elements. The writing and reading
 * lambdas must agree on the order of numbers within an element. Reading builds a complete new
 * object and replaces the old one only after the final check.
 */
#include "plot/settings/PieInfo.h"

#include "core/StreamHelpers.h"
#include "plot/settings/SettingsStream.h"

#include <QDataStream>

#include <algorithm>

namespace
{

// Stops at the end of a shorter list and leaves the tail of a longer one: with n = 99, a list of
// 120 keeps entries 99 to 119.
template <typename T> void zeroFirst(QVector<T> &list, int n)
{
    std::fill(list.begin(), list.begin() + std::min(n, list.size()), T());
}

// Lists of doubles or of runs of them, written a chunk of elements at a
// time rather than a value at a time, as they are read.
template <typename T, int Doubles, typename Split>
void writeDoubleList(QDataStream &stream, const QVector<T> &list, Split split)
{
    // Counts elements, not doubles: 99 rectangles give 99 here and 396 doubles after it.
    stream << qint32(list.size());
    constexpr int Chunk = 128;
    double values[Chunk * Doubles];
    for (int done = 0; done < list.size();) {
        // The last chunk may be partial: 300 elements go out as 128, 128 and 44. An empty list
        // ends after its count.
        const int n = std::min(Chunk, list.size() - done);
        for (int i = 0; i < n; ++i)
            split(list[done + i], values + i * Doubles);
        writeDoubleArray(stream, values, n * Doubles);
        done += n;
    }
}

// A vector of doubles is already one contiguous array, so it needs no splitting buffer;
// readDoubles still takes it back in chunks.
void writeDoubles(QDataStream &stream, const QVector<double> &list)
{
    stream << qint32(list.size());
    writeDoubleArray(stream, list.constData(), list.size());
}

void writePoints(QDataStream &stream, const QVector<QPointF> &list)
{
    writeDoubleList<QPointF, 2>(stream, list, [](const QPointF &p, double *v) {
        v[0] = p.x();
        v[1] = p.y();
    });
}

// Lists whose elements are runs of values, read a chunk of elements at a
// time rather than a value at a time; chunked, so a stream without an end it
// can report still allocates no more than it holds.
template <typename T, typename Value, int PerItem, typename ReadArray, typename Make>
QVector<T> readRunList(QDataStream &stream, ReadArray readArray, Make make)
{
    // The size of one element, 32 bytes for a rectangle, lets the count be tested against the
    // bytes left.
    const qint32 count = readListCount(stream, qint64(sizeof(Value)) * PerItem);
    constexpr qint32 Chunk = 128;
    Value values[Chunk * PerItem];
    QVector<T> list;
    // Caps the advance allocation at 4096 elements; a longer list grows as its chunks arrive.
    list.reserve(std::min<qint32>(count, 4096));
    for (qint32 done = 0; done < count;) {
        const qint32 n = std::min(Chunk, count - done);
        readArray(stream, values, n * PerItem);
        // Checked per chunk and before the buffer is used, so a cut stream ends the loop here
        // instead of appending values that were never read.
        checkReadStatus(stream);
        for (qint32 i = 0; i < n; ++i)
            list.append(make(values + i * PerItem));
        done += n;
    }
    return list;
}

template <typename T, int Doubles, typename Make> QVector<T> readDoubleList(QDataStream &stream, Make make)
{
    return readRunList<T, double, Doubles>(stream, readDoubleArray, make);
}

QVector<double> readDoubles(QDataStream &stream)
{
    return readDoubleList<double, 1>(stream, [](const double *v) { return v[0]; });
}

QVector<QPointF> readPoints(QDataStream &stream)
{
    return readDoubleList<QPointF, 2>(stream, [](const double *v) { return QPointF(v[0], v[1]); });
}

} // namespace

// Each list starts with 99 zeroed entries, so these slots can be assigned by index without growing
// the list.
PieInfo::PieInfo()
    : segmentRects(SegmentSlots), startAngles(SegmentSlots), sweepAngles(SegmentSlots),
      segmentVariables(SegmentSlots), handles1(SegmentSlots), handles2(SegmentSlots), handles3(SegmentSlots),
      values(SegmentSlots), fractions(SegmentSlots)
{
}

void PieInfo::clear()
{
    pieRect = QRectF();
    segmentCount = 0;
    zeroFirst(segmentRects, SegmentSlots);
    zeroFirst(startAngles, SegmentSlots);
    zeroFirst(sweepAngles, SegmentSlots);
    zeroFirst(segmentVariables, SegmentSlots);
    zeroFirst(handles1, SegmentSlots);
    zeroFirst(handles2, SegmentSlots);
    zeroFirst(handles3, SegmentSlots);
    zeroFirst(values, SegmentSlots);
    zeroFirst(fractions, SegmentSlots);
}

// Entries beyond segmentCount take part too, so leftovers there make two records unequal. Qt
// compares rectangles and points with a small tolerance, but the plain numbers must match exactly.
bool PieInfo::operator==(const PieInfo &o) const
{
    return pieRect == o.pieRect && segmentRects == o.segmentRects && startAngles == o.startAngles &&
           sweepAngles == o.sweepAngles && segmentVariables == o.segmentVariables && handles1 == o.handles1 &&
           handles2 == o.handles2 && handles3 == o.handles3 && values == o.values && fractions == o.fractions &&
           segmentCount == o.segmentCount;
}

void PieInfo::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    writeRectF(stream, pieRect);
    writeDoubleList<QRectF, 4>(stream, segmentRects, [](const QRectF &r, double *v) {
        v[0] = r.x();
        v[1] = r.y();
        v[2] = r.width();
        v[3] = r.height();
    });
    writeDoubles(stream, startAngles);
    writeDoubles(stream, sweepAngles);
    // The count is written by hand here because writeDoubleList handles only doubles; readRunList
    // expects it in front of the shorts.
    stream << qint32(segmentVariables.size());
    writeInt16Array(stream, segmentVariables.constData(), segmentVariables.size());
    writePoints(stream, handles1);
    writePoints(stream, handles2);
    writePoints(stream, handles3);
    writeDoubles(stream, values);
    writeDoubles(stream, fractions);
    stream << segmentCount;
}

void PieInfo::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    PieInfo r;
    r.pieRect = readRectF(stream);
    r.segmentRects = readDoubleList<QRectF, 4>(stream, [](const double *v) { return QRectF(v[0], v[1], v[2], v[3]); });
    r.startAngles = readDoubles(stream);
    r.sweepAngles = readDoubles(stream);
    r.segmentVariables =
        readRunList<short, short, 1>(stream, readInt16Array, [](const short *v) { return v[0]; });
    r.handles1 = readPoints(stream);
    r.handles2 = readPoints(stream);
    r.handles3 = readPoints(stream);
    r.values = readDoubles(stream);
    r.fractions = readDoubles(stream);
    stream >> r.segmentCount;
    checkReadStatus(stream);
    *this = r;
}
