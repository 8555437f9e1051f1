#pragma once

#include <QPointF>
#include <QVector>

class QDataStream;

// A marker of a built plot: its position in the plot's high-resolution
// coordinates and the variable whose marker settings apply (99: an outlier).
class MarkerPt
{
public:
    enum : qint32 { StreamTag = qint32(0xF000002Au) };
    enum : qint16 { StreamVersion = 1 };

    MarkerPt() = default;
    MarkerPt(const QPointF &p, short index) : pt(p), varIndex(index) {}
    MarkerPt(double x, double y, short index) : pt(x, y), varIndex(index) {}
    // Keeps the low 16 bits of the index.
    MarkerPt(double x, double y, int index) : pt(x, y), varIndex(qint16(quint16(quint32(index) & 0xFFFFu))) {}

    void writeToStream(QDataStream &stream, int option = 0) const;
    void readFromStream(QDataStream &stream);

    bool operator==(const MarkerPt &o) const { return pt == o.pt && varIndex == o.varIndex; }

    QPointF pt;
    qint16 varIndex = 0;
};

// A bubble of a bubble plot: a marker with the size value from the data.
class BubblePt
{
public:
    enum : qint32 { StreamTag = qint32(0xF000002Bu) };
    enum : qint16 { StreamVersion = 1 };
    // A record with its nested marker at double precision.
    enum { RecordBytes = 6 + 24 + 8 };

    BubblePt() = default;
    BubblePt(const MarkerPt &marker, double size) : pt(marker.pt), varIndex(marker.varIndex), size(size) {}

    void writeToStream(QDataStream &stream, int option = 0) const;
    void readFromStream(QDataStream &stream);

    bool operator==(const BubblePt &o) const { return pt == o.pt && varIndex == o.varIndex && size == o.size; }

    QPointF pt;
    qint16 varIndex = 0;
    double size = 0;
};

// The bubbles of a bubble plot in build order and the bubble scale values.
class BubblePts
{
public:
    enum : qint32 { StreamTag = qint32(0xF000002Cu) };
    enum : qint16 { StreamVersion = 1 };

    void clear();
    void writeToStream(QDataStream &stream, int option = 0) const;
    // Both lists are replaced only once the whole record is read; a count
    // larger than the stream could hold throws MPException (8, 16).
    void readFromStream(QDataStream &stream);

    QVector<BubblePt> bubbles;
    QVector<double> scaleValues;
};
