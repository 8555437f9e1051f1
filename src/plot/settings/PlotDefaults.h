#pragma once

#include "plot/settings/Attributes.h"

#include <QPointF>
#include <QRectF>

class QDataStream;

// Label positions of a new plot in the 6000 x 6000 reference square.
class PlotRefs
{
public:
    enum : qint32 { StreamTag = qint32(0xF000002Fu) };
    enum : qint16 { StreamVersion = 1 };

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Throws MPException on another tag, another version or a cut record;
    // the record is then unchanged.
    void readFromStream(QDataStream &stream);

    bool operator==(const PlotRefs &o) const
    {
        return titlePos == o.titlePos && bottomTitlePos == o.bottomTitlePos && topTitlePos == o.topTitlePos &&
               leftTitlePos == o.leftTitlePos && rightTitlePos == o.rightTitlePos && legendPos == o.legendPos &&
               y2LegendPos == o.y2LegendPos && legendWidth == o.legendWidth && y2LegendWidth == o.y2LegendWidth;
    }
    bool operator!=(const PlotRefs &o) const { return !(*this == o); }

    QPointF titlePos;
    QPointF bottomTitlePos;
    QPointF topTitlePos;
    QPointF leftTitlePos;
    QPointF rightTitlePos;
    QPointF legendPos;
    QPointF y2LegendPos;
    double legendWidth = 0;
    double y2LegendWidth = 0;
};

// The starting geometry of a plot of one type.
class PlotDefaults
{
public:
    enum : qint32 { StreamTag = qint32(0xF000002Eu) };
    enum : qint16 { StreamVersion = 1 };

    void reset()
    {
        displayTitle = false;
        displayLegend = true;
        addValues = false;
    }

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Throws MPException on another tag, another version or a cut record;
    // the record is then unchanged.
    void readFromStream(QDataStream &stream);

    bool operator==(const PlotDefaults &o) const
    {
        return plotRect == o.plotRect && portRect == o.portRect && windowFrame == o.windowFrame && refs == o.refs &&
               frameAttributes == o.frameAttributes && displayTitle == o.displayTitle &&
               displayLegend == o.displayLegend && addValues == o.addValues;
    }
    bool operator!=(const PlotDefaults &o) const { return !(*this == o); }

    QRectF plotRect;
    QRectF portRect;
    QRectF windowFrame;
    PlotRefs refs;
    Attributes frameAttributes;
    bool displayTitle = false;
    bool displayLegend = false;
    bool addValues = false;
};

// The default geometry for plot type typeIndex + 1, sized from the screen.
PlotDefaults getPlotDefaults(int typeIndex);
// The same from a given screen frame size.
PlotDefaults getPlotDefaults(int typeIndex, int screenWidth, int screenHeight);
