#pragma once

#include "plot/objects/PlotObject.h"

#include <QVector>

// An open curve of cubic segments through anchors, each anchor with an
// incoming and an outgoing control point; built by press, drag and release.
class BezierObject : public AbstractPObject
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000010u) };
    enum : qint16 { StreamVersion = 1 };
    enum BuildState { NotBuilding = 0, WaitingForAnchor = 1, DraggingHandles = 2 };
    enum HitKind { NoHit = 0, AnchorHit = 5, InControlHit = 6, OutControlHit = 7 };
    enum { SectionPoints = 20 };

    explicit BezierObject(const Attributes &attributes);
    // A curve being built, the button down on its first anchor.
    BezierObject(const QPointF &first, const Attributes &attributes);

    AbstractPObject *clone() const override;
    void draw(QPainter *painter, PlotHost *plot, double resolution, double scale, const QRectF &frame,
              int selectionLevel, bool onScreen, int outputKind, bool creating) override;
    QRectF getBoundingRect(const PlotHost *plot, int kind) const override;
    bool ptInObject(const PlotHost *plot, const QPointF &point) const override;
    // Frame handles below level 2; anchors from level 2, handles too from 3.
    int ptInCorner(const PlotHost *plot, const QPointF &point, int selectionLevel) override;
    void move(PlotHost *plot, const QPointF &point, bool relative) override;
    void resize(PlotHost *plot, const QRectF &rect) override;
    QDataStream &writeToStream(QDataStream &stream, int option) const override;
    QDataStream &readFromStream(QDataStream &stream) override;

    // One press or release while building; a curve never closes by a click.
    bool addPt(const QPointF &point, bool constrain, bool released, QRectF closeBox);
    void rotateLine(const QPointF &point, bool constrain);
    // Drags the handles of anchor n (-1 the last) as mirror images.
    void rotateControlLine(const QPointF &point, bool constrain, int n);
    // True when fewer than two anchors remain: the caller discards it.
    bool finalizeBuildBezier();
    bool deleteNthPoint(int n);
    // Drags the anchor or handle the last ptInCorner hit.
    void moveControlPoint(PlotHost *plot, const QPointF &fromScreen, const QPointF &toScreen, int n,
                          bool constrain);

    static QVector<QPointF> generateSection(const QPointF &p0, const QPointF &p1, const QPointF &p2,
                                            const QPointF &p3);
    static QVector<QPointF> generateBezier(const QVector<QPointF> &inControls, const QVector<QPointF> &anchors,
                                           const QVector<QPointF> &outControls);
    static QRectF getBezierFrame(const QVector<QPointF> &inControls, const QVector<QPointF> &anchors,
                                 const QVector<QPointF> &outControls);
    static QRectF getVectorFrame(const QVector<QPointF> &points);
    static void drawPointFrame(QPainter *painter, const QPointF &point);

    // Triples of incoming control point, anchor, outgoing control point;
    // true (and no points) when the length is not a multiple of 3.
    bool setBezierPoints(const QVector<QPointF> &list);
    QVector<QPointF> getBezierPts() const;

    const QVector<QPointF> &getAnchors() const { return anchors; }
    const QVector<QPointF> &getInControls() const { return inControls; }
    const QVector<QPointF> &getOutControls() const { return outControls; }
    const QRectF &getFrame() const { return frame; }
    // For records that store the frame beside the points.
    void setFrame(const QRectF &r) { frame = r; }
    int getBuildState() const { return buildState; }
    int getHitPointKind() const { return hitPointKind; }
    int getHitAnchor() const { return hitAnchor; }
    QPointF getTrackPoint() const { return trackPoint; }
    QPointF getLastPoint() const { return lastPoint; }

private:
    QRectF frame;
    QVector<QPointF> anchors;
    QVector<QPointF> inControls;
    QVector<QPointF> outControls;
    qint32 buildState = NotBuilding;
    qint32 hitPointKind = NoHit;
    qint32 hitAnchor = -1;
    QPointF lastPoint;
    QPointF trackPoint;
    QPointF inHandlePoint;
    QPointF outHandlePoint;
};
