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
    r.segmentRects = readList<QRectF>(stream, 32, readRectF);
    r.startAngles = readList<double>(stream, 8, readDouble);
    r.sweepAngles = readList<double>(stream, 8, readDouble);
    r.segmentVariables = readList<short>(stream, 2, getShort);
    r.handles1 = readList<QPointF>(stream, 16, readPointF);
    r.handles2 = readList<QPointF>(stream, 16, readPointF);
    r.handles3 = readList<QPointF>(stream, 16, readPointF);
    r.values = readList<double>(stream, 8, readDouble);
    r.fractions = readList<double>(stream, 8, readDouble);
    stream >> r.segmentCount;
    checkReadStatus(stream);
    *this = r;
}
