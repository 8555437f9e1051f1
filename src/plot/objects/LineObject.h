#pragma once

#include "plot/settings/ArrowHead.h"
#include "plot/objects/PlotObject.h"

#include <QLineF>

// A straight line with an arrowhead at its start point or at both ends.
class LineObject : public AbstractPObject
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000013u) };
    enum : qint16 { StreamVersion = 1 };
    // The arrow tool's choice that turns the line round.
    enum { ReverseArrowStyle = 11 };

    explicit LineObject(const Attributes &attributes);
    LineObject(const QLineF &line, const Attributes &attributes);
    LineObject(int style, const QLineF &line, const Attributes &attributes);
    LineObject(const ArrowHead &arrow, const QLineF &line, const Attributes &attributes);

    AbstractPObject *clone() const override;
    void draw(QPainter *painter, PlotHost *plot, double resolution, double scale, const QRectF &frame,
              int selectionLevel, bool onScreen, int outputKind, bool creating) override;
    // Handles on the two end points, rect running from start to end.
    void drawBoundingSelection(QPainter *painter, const QRectF &rect) const override;
    QRectF getBoundingRect(const PlotHost *plot, int kind) const override;
    bool ptInObject(const PlotHost *plot, const QPointF &point) const override;
    // 8 the start point, 9 the end point, -1 nothing.
    int ptInCorner(const PlotHost *plot, const QPointF &point, int selectionLevel) override;
    void move(PlotHost *plot, const QPointF &point, bool relative) override;
    void resize(PlotHost *plot, const QRectF &rect) override;
    QDataStream &writeToStream(QDataStream &stream, int option) const override;
    QDataStream &readFromStream(QDataStream &stream) override;

    void setLine(const QPointF &start, const QPointF &end) { line = QLineF(start, end); }
    void setLine(double x1, double y1, double x2, double y2) { line = QLineF(x1, y1, x2, y2); }
    const QLineF &getLine() const { return line; }
    void reverse() { line = QLineF(line.p2(), line.p1()); }
    void setArrowData(const ArrowHead &head) { arrow = head; }
    const ArrowHead &getArrowData() const { return arrow; }
    // Style 11 turns the line round; 0 to 10 take the plot's head of that
    // style; any other style changes nothing.
    void setArrowType(const PlotHost *plot, int style);
    // Drags the start (handle 8) or the end point (9) to a screen point,
    // held to steps of 45 degrees about the other end on request.
    void rotateLine(PlotHost *plot, const QPointF &screenPoint, int handle, bool constrain);
    void moveLine(PlotHost *plot, const QPointF &fromScreen, const QPointF &toScreen);

    // The two ends lie on one point (each coordinate within a relative 1e-12).
    bool hasNoLength() const;

private:
    QLineF line;
    ArrowHead arrow;
};
