#pragma once

#include "plot/objects/PlotObject.h"

#include <QColor>
#include <QVector>

#include <functional>

// The framed, optionally filled box behind a legend; the legend layout sets
// its frame.
class LegendBoxObject : public AbstractPObject
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000028u) };
    enum : qint16 { StreamVersion = 1 };

    explicit LegendBoxObject(const Attributes &attributes);
    LegendBoxObject(const QRectF &frame, const Attributes &attributes);
    LegendBoxObject(const LegendBoxObject &other) = default;
    LegendBoxObject &operator=(const LegendBoxObject &other) = default;
    ~LegendBoxObject() override;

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

    void setBox(const QPointF &topLeft, const QPointF &bottomRight);
    void setBox(double x, double y, double width, double height);
    void setCoords(double x1, double y1, double x2, double y2);
    const QRectF &getFrame() const { return frame; }
    void setFrame(const QRectF &value) { frame = value; }

private:
    QRectF frame;
};

// A plain box drawn with a set of attributes: fill, frame, double line,
// drop shadow and dashes, with what content draws between the fill and the
// frame. The painter's state is kept.
void drawAttributedBox(QPainter *painter, const QRectF &r, const Attributes &attributes,
                       const QVector<QColor> &palette, double resolution,
                       const std::function<void()> &content = {}, Qt::BGMode backgroundMode = Qt::OpaqueMode);
