#pragma once

#include "plot/objects/PlotObject.h"

#include <QVector>

// A polyline or closed polygon, built click by click and edited vertex by
// vertex.
class PolygonObject : public AbstractPObject
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000017u) };
    enum : qint16 { StreamVersion = 1 };
    enum BuildState { NotBuilding = 0, Building = 1, ClosedWaiting = 2 };

    explicit PolygonObject(const Attributes &attributes);
    // A polygon being built, with its first vertex.
    PolygonObject(const QPointF &first, const Attributes &attributes);

    AbstractPObject *clone() const override;
    void draw(QPainter *painter, PlotHost *plot, double resolution, double scale, const QRectF &frame,
              int selectionLevel, bool onScreen, int outputKind, bool creating) override;
    QRectF getBoundingRect(const PlotHost *plot, int kind) const override;
    bool ptInObject(const PlotHost *plot, const QPointF &point) const override;
    // Frame handles below selection level 2, vertex indexes from it on.
    int ptInCorner(const PlotHost *plot, const QPointF &point, int selectionLevel) override;
    void move(PlotHost *plot, const QPointF &point, bool relative) override;
    void resize(PlotHost *plot, const QRectF &rect) override;
    QDataStream &writeToStream(QDataStream &stream, int option) const override;
    QDataStream &readFromStream(QDataStream &stream) override;

    // One click while building; true when the polygon is closed and waits
    // to be finished. closeBox gives the size of the tolerance square.
    bool addPt(const QPointF &point, bool constrain, QRectF closeBox);
    void rotateLine(const QPointF &point, bool constrain);
    // True when fewer than two vertices remain: the caller discards it.
    bool finalizeBuildPolygon();
    // Only -1 (the last vertex) removes one; true when none remain.
    bool deleteNthPoint(int n);
    // A vertex in the middle of edge n.
    void addControlPoint(int n);
    // The first edge the low-resolution point hits, -1 for none.
    int ptInPolyLine(const PlotHost *plot, const QPointF &point) const;
    void moveControlPoint(PlotHost *plot, const QPointF &fromScreen, const QPointF &toScreen, int n,
                          bool constrain);

    static QRectF getVectorFrame(const QVector<QPointF> &points);
    static void drawPointFrame(QPainter *painter, const QPointF &point);

    void setPolyPoints(const QVector<QPointF> &list) { points = list; }
    const QVector<QPointF> &getPolyPoints() const { return points; }
    void setIsClosedCurve(bool on) { isClosedCurve = on; }
    bool getIsClosedCurve() const { return isClosedCurve; }
    void setFrame(const QRectF &r) { frame = r; }
    const QRectF &getFrame() const { return frame; }
    int getBuildState() const { return buildState; }
    QPointF getLastPoint() const { return lastPoint; }
    QPointF getTrackPoint() const { return trackPoint; }

private:
    QRectF frame;
    QVector<QPointF> points;
    bool isClosedCurve = false;
    qint32 buildState = NotBuilding;
    QPointF lastPoint;
    QPointF trackPoint;
};

// The bounding rectangle of a point list in low-resolution units by kind,
// as polygons and curves widen it; a list on one horizontal or vertical
// line is widened by the line width so that it stays selectable.
QRectF getPointListBounds(const PlotHost *plot, const QRectF &frame, int kind, double lineWidth);

// Each point mapped from one rectangle into another; a coordinate without
// extent in from goes to the middle of to.
void mapPointsInto(QVector<QPointF> &points, const QRectF &from, const QRectF &to);
