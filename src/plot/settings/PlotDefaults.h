#pragma once

#include "plot/objects/Attributes.h"

#include <QPointF>
#include <QRectF>

// Label positions of a new plot in the 6000 x 6000 reference square.
class PlotRefs
{
public:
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
    void reset()
    {
        displayTitle = false;
        displayLegend = true;
        addValues = false;
    }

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
