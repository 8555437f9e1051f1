#pragma once

// What the plot-side fit code shares: the walk over the plotted variable
// columns and the messages that a run shows at most once.

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/Messages.h"
#include "data/window/DataWindow.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotSelection.h"
#include "plot/settings/PlotTypes.h"
#include "resources/ErrorStrings.h"
#include "plot/settings/PlotSettings.h"

#include <QSet>

class CatInfo;
class DataColumnRowReader;
class PlotSettings;
class RegInfo;

#include <algorithm>
#include <type_traits>

namespace PlotFitWalk
{

enum { MaxFitVariables = 99 };

// Every plotted Y column, group by group: visit(window, column), or
// visit(window, column, group) where the visitor wants the group's index and
// X column. Groups whose window is gone are skipped; with clamp a column
// index outside the window is clamped, otherwise skipped (the X column is
// always clamped). Bubble size columns are left out with skipSizes. At most
// limit columns are visited (-1 all).
struct VariableGroup
{
    int index = 0;
    int xColumn = 0;
};

template <typename Visit>
void forEachVariableColumn(const PlotSelection &selection, int plotType, bool clamp, bool skipSizes, int limit,
                           Visit visit)
{
    const MPApplication *app = MPApplication::instance();
    if (!app)
        return;
    const bool xFirst = Plot::hasXVariable(plotType);
    int visited = 0;
    for (int g = 0; g < selection.groupCount(); ++g) {
        DataWindow *window = GetDataWindowFromId(selection.m_dataWindowId[g]);
        if (!window || window->getColumnCount() < 1)
            continue;
        const int last = window->getColumnCount() - 1;
        const int columns = selection.columnCount(g);
        VariableGroup group;
        group.index = g;
        if (xFirst && columns > 0)
            group.xColumn = std::clamp(int(selection.m_columns[g][0]), 0, last);
        for (int j = xFirst ? 1 : 0; j < columns; ++j) {
            if (skipSizes && plotType == PlotTypes::Bubble && selection.isY2(g, j))
                continue;
            int column = selection.m_columns[g][j];
            if (column < 0 || column > last) {
                if (!clamp)
                    continue;
                column = std::clamp(column, 0, last);
            }
            if (limit >= 0 && visited >= limit)
                return;
            ++visited;
            if constexpr (std::is_invocable_v<Visit, DataWindow &, int, const VariableGroup &>)
                visit(*window, column, group);
            else
                visit(*window, column);
        }
    }
}

// Messages of one run of a driver: each shows once.
class RunMessages
{
public:
    void show(ErrorStrings::ErrorStringId id)
    {
        if (shown.contains(int(id)))
            return;
        shown.insert(int(id));
        if (MPApplication::instance())
            ShowErrorMessage(id);
    }

private:
    QSet<int> shown;
};

// Plot types and checks the fit drivers share.
bool isCategoryType(int type);
bool isProbabilityType(int type);
bool isDoubleXType(int type);
// Curve points as the options give them, within what a curve can hold.
int curvePointCount(const PlotSettings &s);
// A logarithmic axis whose minimum is not above zero cannot carry a fit:
// true after its message.
bool failsAxisChecks(const PlotSettings &s);
// A finite number below the undefined marker (NaN fails both tests). Inline:
// it runs once per cell of every fit.
inline bool isUsableNumber(double v)
{
    return v < 1.79e308 && v > -1.79e308;
}
// The last usable row of a column from last back to first; first - 1 when none.
int lastUsableRow(const DataColumnRowReader &column, int first, int last);
int categoryCount(const CatInfo &info);
// The x range and spacing of a fit's curve: the data's range, or with the
// extended option the axis range (one past its maximum on category plots);
// data reaching zero on a logarithmic axis start at the axis minimum.
struct CurveRange {
    int scaleKind;
    double from, to;
};
CurveRange fitCurveRange(const PlotSettings &settings, const PlotSelection &selection, int group, double xMin,
                         double xMax);
// A fit needs its curve computed: never computed, or its stored curve does
// not match its point count.
bool curveIsStale(const RegInfo &fit, int count);

} // namespace PlotFitWalk
