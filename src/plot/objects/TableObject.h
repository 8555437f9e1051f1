#pragma once

#include "plot/objects/PlotObject.h"
#include "richtext/MPTable.h"

class LAttributes;

// A rich-text table placed at a point; moved, never resized by dragging,
// and without handles.
class TableObject : public AbstractPObject
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000020u) };
    enum : qint16 { StreamVersion = 1 };

    explicit TableObject(const Attributes &attributes);
    TableObject(const QPointF &position, const MPTable &table, const Attributes &attributes);

    AbstractPObject *clone() const override;
    void draw(QPainter *painter, PlotHost *plot, double resolution, double scale, const QRectF &frame,
              int selectionLevel, bool onScreen, int outputKind, bool creating) override;
    QRectF getBoundingRect(const PlotHost *plot, int kind) const override;
    bool ptInObject(const PlotHost *plot, const QPointF &point) const override;
    void move(PlotHost *plot, const QPointF &point, bool relative) override;
    QDataStream &writeToStream(QDataStream &stream, int option) const override;
    QDataStream &readFromStream(QDataStream &stream) override;

    QRectF calcTableFrame(const TableLabelOptions &options, double resolution, double scale);
    // One text attribute to every cell: 2 justification, 3 family, 4 size,
    // 5 style, 6 colour; other indexes change nothing.
    void setTableAttribute(int index, const LAttributes &attributes);

    const QPointF &getPosition() const { return position; }
    void setPosition(const QPointF &p) { position = p; }
    MPTable &getTable() { return table; }
    const MPTable &getTable() const { return table; }

private:
    QPointF position;
    MPTable table;
};
