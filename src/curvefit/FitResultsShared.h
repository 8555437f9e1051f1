#pragma once

// Small helpers that the fit result, statistics and export code share.

#include "core/Accessors.h"
#include "data/columns/AbstractDataColumn.h"
#include "data/columns/RegInfo.h"
#include "plot/settings/PlotTypes.h"
#include "resources/MiscStrings.h"

#include <cmath>

namespace FitResultsShared
{

inline QString misc(int id)
{
    return GetMiscString(static_cast<MiscStrings::MiscStringId>(id));
}

// Slot i of the fit's coefficients; 0 for a slot it does not have.
inline double coefficient(const RegInfo &fit, int i)
{
    return i >= 0 && i < fit.coefficients.size() ? fit.coefficients.at(i) : 0.0;
}

// Column and bar plots, whose points come from the category list.
inline bool isCategoryType(int type)
{
    return type == PlotTypes::Column || type == PlotTypes::HorizontalBar || type == PlotTypes::DoubleYColumn ||
           type == PlotTypes::DoubleYBar;
}

// A cell a fit may read: filled, not masked and finite.
inline bool usable(const AbstractDataColumn &column, int row)
{
    return column.isFilledNotMasked(row) && std::isfinite(column.getDataValue(row));
}

} // namespace FitResultsShared
