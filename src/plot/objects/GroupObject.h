#pragma once

#include "plot/objects/FrameMemo.h"
#include "plot/objects/PlotObject.h"

// The node of the order list that holds a chain of member entries. The root
// group also paints the page background and the page grid.
class GroupObject : public AbstractPObject
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000012u) };
    enum : qint16 { StreamVersion = 1 };
    enum GroupClass : short {
        NoGroupClass = 0,
        RootGroup = 1,
        UserGroup = 2,
        PlotGroup = 3,
        XTickLabelGroup = 4,
        YTickLabelGroup = 5,
        Y2TickLabelGroup = 6,
        LegendGroup = 7,
        SecondLegendGroup = 8,
        FitEquationGroup = 9,
        ValueLabelGroup = 11,
        X2TickLabelGroup = 12
    };

    explicit GroupObject(const Attributes &attributes);
    GroupObject(int firstMember, int groupClass, const Attributes &attributes, int selectedEntry = -1,
                int hitEntry = -1);
    GroupObject(const GroupObject &other) = default;
    GroupObject &operator=(const GroupObject &other) = default;
    ~GroupObject() override;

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

    void setValues(short firstMember, short groupClass, short selectedEntry, short hitEntry);
    bool isAxisLabelClass() const;
    bool isLegendClass() const { return groupClass == LegendGroup || groupClass == SecondLegendGroup; }
    // The page grid over rect, in the painter's coordinates.
    void drawGrids(QPainter *painter, const QRectF &rect, const PlotHost *plot) const;

    QRectF frame;
    short firstMember = 0;
    short groupClass = NoGroupClass;
    short selectedEntry = -1;
    short hitEntry = -1;

private:
    // The frame mapped to low resolution, asked for on every hit test.
    mutable RectFrameMemo lowFrameMemo;
};
