#pragma once

#include "plot/objects/PlotObject.h"

// The plot frame: the plot's picture with its symbols and, in pie plots, the
// pie. Its geometry is that of the plot's settings; moving or resizing it
// changes them and asks for a rebuild. Inside it the user picks an axis or a
// pie segment.
class PlotDataObject : public AbstractPObject
{
public:
    enum : qint32 { StreamTag = qint32(0xF000001Fu) };
    enum : qint16 { StreamVersion = 1 };
    enum { MinimumSide = 30 };

    explicit PlotDataObject(const Attributes &attributes);
    PlotDataObject(const PlotDataObject &other) = default;
    PlotDataObject &operator=(const PlotDataObject &other) = default;
    ~PlotDataObject() override;

    AbstractPObject *clone() const override;
    void draw(QPainter *painter, PlotHost *plot, double resolution, double scale, const QRectF &frame,
              int selectionLevel, bool onScreen, int outputKind, bool creating) override;
    QRectF getBoundingRect(const PlotHost *plot, int kind) const override;
    bool ptInObject(const PlotHost *plot, const QPointF &point) const override;
    int ptInCorner(const PlotHost *plot, const QPointF &point, int selectionLevel) override;
    void move(PlotHost *plot, const QPointF &point, bool relative) override;
    void resize(PlotHost *plot, const QRectF &rect) override;
    QDataStream &writeToStream(QDataStream &stream, int option) const override;
    QDataStream &readFromStream(QDataStream &stream) override;

    bool isAxisIdSet() const { return axisId != -1; }
    bool isNextIdSet() const { return nextId != -1; }
    bool ptInAxis(const PlotHost *plot, const QPointF &point, int selectionLevel);
    bool ptInPieSegment(const PlotHost *plot, const QPointF &point, int selectionLevel);
    bool ptInAnyPieSegment(const PlotHost *plot, const QPointF &point) const;
    QRectF getAxisFrame(const PlotHost *plot, int axis, const QRectF &frame, bool toScreen) const;
    QRectF getSelectedAxisFrame(const PlotHost *plot, bool toScreen) const;
    bool getSelectedAxisMovementDirection(const PlotHost *plot) const;
    void nudgeAxis(PlotHost *plot, const QPointF &delta);
    void drawAxisFrameSelection(QPainter *painter, PlotHost *plot, const QRectF &frame) const;
    void drawAxisSelection(QPainter *painter, PlotHost *plot, const QRectF &frame) const;
    void drawPieSelection(QPainter *painter, PlotHost *plot) const;

    short axisId = 0;
    short nextId = 0;
    bool drawEnabled = true;

private:
    // The segment whose angle range holds the point, when its rectangle
    // holds it too; -1 otherwise.
    int pieSegmentAt(const PlotHost *plot, const QPointF &point) const;
};
