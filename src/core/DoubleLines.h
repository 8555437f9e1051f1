#pragma once

#include <QLineF>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QVector>

// Shapes of the "Double" and "Shadow" line thicknesses, in device coordinates
// (y downwards).

// Two open subpaths, one on each side of the polyline, about separation apart
// (also along diagonals). Empty with fewer than two points or when all points
// coincide; a zero-length segment keeps the offset of its neighbour.
QPainterPath buildDoubleLinePath(const QVector<QPointF> &points, double separation);
// The segment moved to its left (side true) or right as seen on the screen; a
// segment of zero length is returned unmoved.
QLineF buildDoubleLineSection(const QPointF &start, const QPointF &end, double separation, bool side);
// One closed outline of a frame width wide with a drop shadow to the lower
// right, to be filled with the odd-even rule.
QPainterPath buildShadowFrame(const QRectF &rect, double width);
