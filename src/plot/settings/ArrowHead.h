#pragma once

#include <QtGlobal>

class QDataStream;
class QPainter;
class QPen;
class QPointF;

// The shape of an arrowhead: a line object carries one, and a plot keeps the
// eleven styles the arrow pickers offer. Dimensions are in quarter points at
// the nominal size and grow with the line's width.
class ArrowHead
{
public:
    enum : qint32 { StreamTag = qint32(0xF000001Cu) };
    enum : qint16 { StreamVersion = 1, StreamBytes = 14 };
    enum { StyleCount = 11 };

    // The preset of style; styles outside 1 .. 10 draw nothing.
    explicit ArrowHead(int style = 0) { init(short(style)); }
    void init(short style);

    // Paints the head or heads of the line from start to end with the
    // painter's pen and brush, and moves start (and for two-headed styles
    // end) to where the shaft must end. Only the pen's width is read.
    void paintArrow(QPainter *painter, QPointF &start, QPointF &end, const QPen &pen, double resolution) const;
    // The wing points and the inset point of a head at start.
    void CalcArrowPoints(const QPointF &start, const QPointF &end, QPointF &wing1, QPointF &insetPoint,
                         QPointF &wing2, double penWidth, double resolution) const;

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Throws MPException on another tag, another version or a cut record.
    void readFromStream(QDataStream &stream);

    bool operator==(const ArrowHead &o) const
    {
        return length == o.length && height == o.height && inset == o.inset && type == o.type;
    }
    bool operator!=(const ArrowHead &o) const { return !(*this == o); }

    short length = 40; // tip to the back of the head along the line
    short height = 12; // line to each wing point
    short inset = 32;  // tip to where the shaft meets the head
    short type = 0;    // 0 none, 1..5 at the start, 6..10 at both ends
};
