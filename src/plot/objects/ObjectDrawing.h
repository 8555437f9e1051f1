#pragma once

#include "plot/settings/Attributes.h"

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QVector>

class QPainter;

// The pens and brushes a drawing object strokes and fills with at one output
// resolution, its pattern brushes anchored to the object's frame.
struct ObjectPaint {
    ObjectPaint(const Attributes &attributes, const QVector<QColor> &palette, double resolution,
                const QRectF &anchor, bool creating);

    // The frame pen: the pen brush at the line width, flat caps and miter
    // joins, with the dashes when there are any.
    QPen outlinePen() const;
    // The inner line of a double line: one point in the background colour.
    QPen innerPen() const;

    Attributes attributes; // with the outline shown while an object is created
    double resolution;
    double width;
    QColor fore;
    QColor back;
    QBrush penBrush;
    QBrush fillBrush;
    QVector<double> dashes;
};

// Strokes an outline by the thickness and dash rules of the framed shapes:
// with the frame pen, solid or dashed; a double line gets the one-point
// inner line over it.
// Nothing when the pen pattern is 0 or the line style strokes nothing. A
// curved outline (an oval's) of a one-pixel pen is drawn in SVG and PDF
// exports through the pixels the screen gives it (curveOnScreenPixels); a
// wider one is not moved onto them, as the screen widens the curve itself.
void strokeObjectOutline(QPainter *painter, const QPainterPath &outline, const ObjectPaint &paint,
                         bool curved = false);
// The same along a point list, closed on request.
void strokeObjectOutline(QPainter *painter, const QVector<QPointF> &points, bool closed, const ObjectPaint &paint);
// A polyline (or polygon outline) with the painter's pen; a dashed one much
// larger than what the device shows is drawn only where it is shown, with
// the dash phase carried along.
void drawPointListWithPen(QPainter *painter, const QVector<QPointF> &points, bool closed);
// The polygon of a point list, always closed, filled with the odd-even rule.
void fillPointList(QPainter *painter, const QVector<QPointF> &points, const QBrush &brush);
// A finished polygon or curve: filled when it has a fill pattern, then its
// outline stroked; frame is its local bounding rectangle for the patterns.
void drawFilledPointList(QPainter *painter, const QVector<QPointF> &points, bool closed, const Attributes &attributes,
                         const QVector<QColor> &palette, double resolution, const QRectF &frame);

// The bounding rectangle of a point list: empty at (0, 0) for none, a point
// for one.
QRectF getPointListFrame(const QVector<QPointF> &points);

// A point list as Qt streams a QVector<QPointF>, its count checked against
// the bytes left before anything is allocated. Throws MPException on a cut
// or impossible count.
QVector<QPointF> readPointList(QDataStream &stream);
void writePointList(QDataStream &stream, const QVector<QPointF> &points);

// Exactly count bytes, checked against what is left before anything is made.
// Throws MPException when they are not there.
QByteArray readExactBytes(QDataStream &stream, qint64 count);
// A uint32 length, then that many bytes, as Qt streams a QByteArray (a
// length of 0xFFFFFFFF a null array), the length checked before use.
QByteArray readLengthAndBytes(QDataStream &stream);

// A coordinate rounded to a whole number, halves upward, as qRound does but
// for any double: one that is not finite (from a damaged record) counts as 0.
double roundedCoordinate(double v);
