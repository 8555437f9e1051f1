#pragma once

#include "plot/canvas/Plot.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/PlotObject.h"

namespace FitLabelGroup
{
// The group that holds the plot's fit equation labels; not above 0 when the
// plot has none.
inline int fitLabelGroup(const Plot &plot)
{
    return plot.findNthObjectOfType(1, GroupObjectType, GroupObject::FitEquationGroup, 1);
}
} // namespace FitLabelGroup
