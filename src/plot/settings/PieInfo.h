#pragma once

#include <QPointF>
#include <QRectF>
#include <QVector>

class QDataStream;

// The segments of the last pie build, in reference coordinates.
class PieInfo
{
public:
    enum : qint32 { StreamTag = qint32(0xF000003Fu) };
    enum : qint16 { StreamVersion = 1 };
    enum { SegmentSlots = 99 };

    PieInfo();
    PieInfo(const PieInfo &) = default;
    PieInfo &operator=(const PieInfo &) = default;
    virtual ~PieInfo() = default;

    // Zeroes the rectangle, the count and the first 99 entries of every
    // list; the lists keep their lengths.
    void clear();

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Each list takes the stream's length. A count that is negative or more
    // than the bytes left could hold throws MPException (8, 16) before
    // anything is allocated; any failure leaves the record unchanged.
    void readFromStream(QDataStream &stream);

    bool operator==(const PieInfo &o) const;
    bool operator!=(const PieInfo &o) const { return !(*this == o); }

    QRectF pieRect;
    QVector<QRectF> segmentRects;
    QVector<double> startAngles; // degrees clockwise from twelve o'clock
    QVector<double> sweepAngles;
    QVector<short> segmentVariables;
    QVector<QPointF> handles1; // rim at the start angle
    QVector<QPointF> handles2; // rim at the end angle
    QVector<QPointF> handles3; // the segment's centre
    QVector<double> values;
    QVector<double> fractions;
    short segmentCount = 0;
};
