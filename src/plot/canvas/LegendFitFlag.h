#pragma once

#include "plot/canvas/Plot.h"
#include "plot/objects/PlotLabel.h"

// A flag of a legend entry's label, kept in the plot's file: the entry's
// variable had a curve fit when the plot was saved. A plot opened without
// its data has no fits of its own, and still draws the fit's line beside the
// entry's marker as it did.
enum : short { LegendFitFlag = 0x4 };

inline bool isLegendEntry(const PlotLabel &label)
{
    return !label.isFree() && (label.kind == PlotLabel::LegendKind || label.kind == PlotLabel::Y2LegendKind);
}

// The variable an entry stands for: column-like legends count their ids from -99.
inline short legendEntryVariable(const PlotLabel &label)
{
    return short(label.labelId < 0 ? label.labelId + 99 : label.labelId);
}

// Brings the flag of every legend entry up to date, before the plot is saved.
inline void rememberLegendFits(Plot &plot)
{
    for (PlotLabel &label : plot.getLabels())
        if (isLegendEntry(label))
            label.flags = plot.varCurveFitHere(legendEntryVariable(label)) ? short(label.flags | LegendFitFlag)
                                                                         : short(label.flags & ~LegendFitFlag);
}
