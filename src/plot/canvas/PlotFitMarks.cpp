// Marks a plot's fit labels and tables before a build, so that those no fit
// refreshes can go after it.

#include "plot/canvas/Plot.h"
#include "plot/canvas/FitLabelGroup.h"

using FitLabelGroup::fitLabelGroup;

void Plot::markFitDisplays()
{
    const int group = fitLabelGroup(*this);
    if (group > 0)
        markTextInGroup(group);
    markOldFitTables(1);
}
