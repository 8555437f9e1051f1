#pragma once

#include <QPointF>
#include <QRectF>

class QPainter;

// The selection marks of objects and labels: a cosmetic dashed pen over a
// white brush in difference mode, so every mark inverts what lies beneath.
// The caller saves and restores the painter around them.
void setSelectionPen(QPainter *painter);
// A 6 x 6 white square centred on a point (in difference mode it inverts).
void fillSelectionHandle(QPainter *painter, const QPointF &centre);
// Handles on the corners in the order top-left, bottom-left, top-right,
// bottom-right.
void fillCornerHandles(QPainter *painter, const QRectF &rect);
// The first of four squares of side `side` centred on the corners of rect,
// in the order top-left 0, top-right 1, bottom-right 2, bottom-left 3, that
// holds the point; -1 for none.
int cornerSquareHit(const QRectF &rect, const QPointF &point, double side);
