#pragma once

#include "plot/objects/FrameMemo.h"
#include "plot/objects/PlotObject.h"

#include <functional>

// An object that lies in a frame rectangle (reference coordinates): it is
// hit-tested on the whole rectangle, moved by its top-left corner and resized
// to a new rectangle. Boxes, arcs, images and pictures share this.
class FramedObject : public AbstractPObject
{
public:
    FramedObject(short objectType, const Attributes &attributes, const QRectF &box = QRectF(0, 0, 0, 0));

    // Kinds 0 to 3 widen the mapped rectangle by the line width; other
    // kinds give it bare. Four zeros when the box has no positive size.
    QRectF getBoundingRect(const PlotHost *plot, int kind) const override;
    bool ptInObject(const PlotHost *plot, const QPointF &point) const override;
    int ptInCorner(const PlotHost *plot, const QPointF &point, int selectionLevel) override;
    void move(PlotHost *plot, const QPointF &point, bool relative) override;
    void resize(PlotHost *plot, const QRectF &rect) override;

    void setBox(const QPointF &topLeft, const QPointF &bottomRight);
    void setBox(double x, double y, double width, double height);
    void setCoords(double x1, double y1, double x2, double y2);
    const QRectF &getBox() const { return box; }

    bool hasArea() const { return box.width() > 0 && box.height() > 0; }

    // Kinds 0 to 3 of a low-resolution rectangle r, widened as a framed
    // object widens its own; any other kind gives r.
    static QRectF widenedRect(const QRectF &r, int kind, double lineWidth, double resolution);
    // r with the same width (ratio above 1) or height and the other side
    // following the ratio.
    static QRectF reshapedToRatio(const QRectF &r, double ratio);

protected:
    void readBox(QDataStream &stream);
    // The box with its attributes around what content draws into the mapped
    // box, then the selection handles on screen.
    void drawBoxedContent(QPainter *painter, PlotHost *plot, double resolution, const QRectF &frame,
                          int selectionLevel, bool onScreen, Qt::BGMode backgroundMode,
                          const std::function<void(const QRectF &)> &content);

    QRectF box;

private:
    // The kind-0 bounding rectangle that hit tests ask for again and again.
    mutable RectFrameMemo boundsMemo;
};
