/*
 * Fills the table of per-plot-type default geometry and the attributes a new layout page starts
 * with.
 */
#include "plot/windows/PlotLayoutDefaults.h"

#include "plot/settings/Attributes.h"

void SetDefaultPlotLayoutValues(QVector<PlotDefaults> &defaults)
{
    defaults.clear();
    defaults.resize(PlotDefaultsCount);
    ResetDefaultPlotLayoutValues(defaults);
}

void ResetDefaultPlotLayoutValues(QVector<PlotDefaults> &defaults)
{
    // Built aside and swapped in at the end, so the list keeps its length; an empty list stays
    // empty.
    QVector<PlotDefaults> fresh;
    fresh.reserve(defaults.size());
    for (int i = 0; i < defaults.size(); ++i)
        fresh.append(getPlotDefaults(i));
    defaults.swap(fresh);
}

void SetDefaultLayoutBackground(Attributes &background)
{
    background.fillPattern = 0;
    background.penPattern = 1;
    background.foreColor = 1;
    background.backColor = 0;
    background.lineThickness = 0;
    background.lineStyle = 8;
}
