/*
 * Paints selection marks and tells which corner of a rectangle a point hits. fillSelectionHandle
 * uses whatever composition mode the painter has, so the mode must be set before it is called;
 * fillCornerHandles does that itself.
 */
#include "plot/objects/SelectionMarks.h"

#include <QBrush>
#include <QPainter>
#include <QPen>

void setSelectionPen(QPainter *painter)
{
    painter->setPen(QPen(QBrush(Qt::white), 0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->setCompositionMode(QPainter::CompositionMode_Difference);
}

void fillSelectionHandle(QPainter *painter, const QPointF &centre)
{
    painter->fillRect(QRectF(centre.x() - 3, centre.y() - 3, 6, 6), Qt::white);
}

void fillCornerHandles(QPainter *painter, const QRectF &rect)
{
    painter->setCompositionMode(QPainter::CompositionMode_Difference);
    fillSelectionHandle(painter, rect.topLeft());
    fillSelectionHandle(painter, QPointF(rect.left(), rect.top() + rect.height()));
    fillSelectionHandle(painter, QPointF(rect.left() + rect.width(), rect.top()));
    fillSelectionHandle(painter, QPointF(rect.left() + rect.width(), rect.top() + rect.height()));
}

int cornerSquareHit(const QRectF &rect, const QPointF &point, double side)
{
    const double h = side / 2;
    const double r = rect.left() + rect.width();
    const double b = rect.top() + rect.height();
    const QPointF corners[4] = {rect.topLeft(), QPointF(r, rect.top()), QPointF(r, b), QPointF(rect.left(), b)};
    // Squares on a small rectangle overlap and the lower index wins: with all corners at (10, 10)
    // and a side of 8, the point (12, 12) gives 0.
    for (int i = 0; i < 4; ++i) {
        if (QRectF(corners[i].x() - h, corners[i].y() - h, side, side).contains(point))
            return i;
    }
    return -1;
}
