#include "plot/settings/PieInfo.h"

#include "core/StreamHelpers.h"
#include "plot/settings/SettingsStream.h"

#include <QDataStream>

#include <algorithm>

namespace
{

template <typename T> void zeroFirst(QVector<T> &list, int n)
{
    std::fill(list.begin(), list.begin() + std::min(n, list.size()), T());
}

template <typename T, typename WriteOne> void writeList(QDataStream &stream, const QVector<T> &list, WriteOne one)
{
    stream << qint32(list.size());
    for (const T &v : list)
        one(stream, v);
}

// Grows as the elements arrive, so a stream without an end it can report
// still allocates no more than it holds.
template <typename T, typename ReadOne> QVector<T> readList(QDataStream &stream, qint64 elementBytes, ReadOne one)
{
    const qint32 count = readListCount(stream, elementBytes);
    QVector<T> list;
    list.reserve(std::min<qint32>(count, 4096));
    for (qint32 i = 0; i < count; ++i) {
        list.append(one(stream));
        checkReadStatus(stream);
    }
    return list;
}

// Lists whose elements are runs of doubles, read a chunk of elements at a
// time rather than a value at a time; chunked, so a stream without an end it
// can report still allocates no more than it holds.
template <typename T, int Doubles, typename Make> QVector<T> readDoubleList(QDataStream &stream, Make make)
{
    const qint32 count = readListCount(stream, 8 * Doubles);
    constexpr qint32 Chunk = 512;
    double values[Chunk * Doubles];
    QVector<T> list;
    list.reserve(std::min<qint32>(count, 4096));
    for (qint32 done = 0; done < count;) {
        const qint32 n = std::min(Chunk, count - done);
        readDoubleArray(stream, values, n * Doubles);
        checkReadStatus(stream);
        for (qint32 i = 0; i < n; ++i)
            list.append(make(values + i * Doubles));
        done += n;
    }
    return list;
}

QVector<double> readDoubles(QDataStream &stream)
{
    return readDoubleList<double, 1>(stream, [](const double *v) { return v[0]; });
}

QVector<QPointF> readPoints(QDataStream &stream)
{
    return readDoubleList<QPointF, 2>(stream, [](const double *v) { return QPointF(v[0], v[1]); });
}

void putDouble(QDataStream &s, double v)
{
    writeDouble(s, v);
}

void putShort(QDataStream &s, short v)
{
    s << v;
}

short getShort(QDataStream &s)
{
    short v = 0;
    s >> v;
    return v;
}

} // namespace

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
    writeList(stream, segmentRects, writeRectF);
    writeList(stream, startAngles, putDouble);
    writeList(stream, sweepAngles, putDouble);
    writeList(stream, segmentVariables, putShort);
    writeList(stream, handles1, writePointF);
    writeList(stream, handles2, writePointF);
    writeList(stream, handles3, writePointF);
    writeList(stream, values, putDouble);
    writeList(stream, fractions, putDouble);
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
    r.segmentVariables = readList<short>(stream, 2, getShort);
    r.handles1 = readPoints(stream);
    r.handles2 = readPoints(stream);
    r.handles3 = readPoints(stream);
    r.values = readDoubles(stream);
    r.fractions = readDoubles(stream);
    stream >> r.segmentCount;
    checkReadStatus(stream);
    *this = r;
}
