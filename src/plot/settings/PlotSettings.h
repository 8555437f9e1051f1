#pragma once

#include "plot/objects/Attributes.h"
#include "plot/settings/LabelOptions.h"

// What one plot is drawn from. The application keeps a master copy, the
// current style. Only the members start-up and the tables need are here yet:
// variables, axes, option records and the stream form join with the plot
// settings themselves.
class PlotSettings
{
public:
    explicit PlotSettings(int plotType = 0) : plotType(plotType) {}
    virtual ~PlotSettings() = default;

    // Limited to 0 (none) .. 29.
    void setPlotType(int type);

    LabelOptions labelOptions;
    Attributes frameAttributes;
    int plotType = 0;
    short spareValue = 25;
    bool displayLegend = false;
    bool displayTitle = false;
    bool displayFitEquation = true;
    bool addValues = false;
    bool overlayMarkers = false;
};
