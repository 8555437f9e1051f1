#include "plot/settings/PlotSettings.h"

#include <QtGlobal>

void PlotSettings::setPlotType(int type)
{
    plotType = qBound(0, type, 29);
}
