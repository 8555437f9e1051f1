/*
 * Finds out which fits the plotted columns have, stores the user's choices in the data windows and
 * has the plot calculate the results. The fits live in a list per column inside the data window,
 * found there by their kind. Choices are therefore applied to the windows first, and the plot then
 * builds the fits of that kind for its selection.
 */
#include "curvefit/CurveFitChoices.h"

#include "curvefit/PlotFitWalk.h"

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "data/columns/RegInfo.h"
#include "data/window/DataWindow.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotTypes.h"

#include <algorithm>

namespace CurveFitChoices
{

bool isCommandKind(int kind)
{
    return kind >= RegInfo::Linear && (kind <= RegInfo::Interpolate || RegInfo::isGenFitType(kind));
}

QVector<CurveFitRow> rows(const Plot &plot, int kind, int order, int smoothing, int limit)
{
    QVector<CurveFitRow> rows;
    const bool generalFit = RegInfo::isGenFitType(kind);
    const PlotSelection &sel = plot.getPlotSelection();
    PlotFitWalk::forEachVariableColumn(
        sel, plot.getPlotSettings().plotType, true, true, limit,
        [&](const DataWindow &window, int column, const PlotFitWalk::VariableGroup &group) {
            const int columns = window.getColumnCount();
            // At least 1, because std::clamp needs an upper bound that is not below the lower one;
            // in an empty window both rows become 0.
            const int dataRows = std::max(1, window.getRowCount());
            CurveFitRow row;
            row.variable.dataWindowId = sel.m_dataWindowId[group.index];
            row.variable.xColumn = group.xColumn;
            row.variable.yColumn = column;
            row.variable.firstRow = std::clamp(int(sel.m_startRow[group.index]), 0, dataRows - 1);
            row.variable.lastRow = std::clamp(int(sel.m_endRow[group.index]), 0, dataRows - 1);
            row.name = window.getColumnName(column);
            row.params = RListInfo(kind, order, smoothing);
            const int f = window.findCurveFitOfType(column, kind, false);
            if (f < 0) {
                // A new general fit proposes the column after Y for its weights. With four columns
                // and Y in column 3, the proposed 4 is clamped back to 3.
                if (generalFit)
                    row.params.weightColumn = std::clamp(column + 1, 0, columns - 1);
            } else {
                row.params = window.getCurveFitList(column).at(f).getRListInfo();
                row.hasFit = true;
                // The stored weight column is held within the columns the window has now.
                if (generalFit)
                    row.params.weightColumn = std::clamp<int>(row.params.weightColumn, 0, columns - 1);
            }
            rows.append(row);
        });
    return rows;
}

bool apply(int kind, const QVector<VarInfo> &rows, const QVector<RListInfo> &params, const QVector<bool> &ticked,
           const QVector<bool> &edited)
{
    bool changed = false;
    const MPApplication *app = MPApplication::instance();
    for (int i = 0; i < rows.size(); ++i) {
        DataWindow *window = app ? GetDataWindowFromId(rows.at(i).dataWindowId) : nullptr;
        // A row whose window is not found or has no columns is skipped; the other rows are still
        // handled.
        if (!window || window->getColumnCount() < 1)
            continue;
        const int y = std::clamp(int(rows.at(i).yColumn), 0, window->getColumnCount() - 1);
        const int f = window->findCurveFitOfType(y, kind, false);
        // A ticked row that was not edited matches neither branch and keeps the fit it has.
        if (ticked.at(i) && edited.at(i)) {
            if (f < 0) {
                RegInfo fit(kind);
                fit.setRListInfo(params.at(i));
                window->getCurveFitList(y).append(fit);
            } else {
                window->getCurveFitList(y)[f].setRListInfo(params.at(i));
            }
            changed = true;
        } else if (!ticked.at(i) && f >= 0) {
            // Leaves changed as it is, since a removal gives nothing new to compute.
            window->deleteColumnCurveFit(y, f, true);
        }
    }
    return changed;
}

void compute(Plot &plot, int kind)
{
    PlotSettings &settings = plot.getPlotSettings();
    PlotSelection &selection = plot.getPlotSelection();
    selection.verifyPlotSelection(true);
    // The builders return true on failure, not on success. Kind 7 runs no builder and so counts as
    // not failed.
    bool failed = false;
    if (RegInfo::isGenFitType(kind))
        failed = plot.buildGeneralFit(settings, selection, kind);
    else if (kind <= RegInfo::Power)
        failed = plot.buildLeastSquaredFit(settings, selection, kind);
    else if (kind == RegInfo::Weighted)
        failed = plot.buildLowessFit(settings, selection);
    else if (kind != 7) // between the spline kinds, no kind of its own
        failed = plot.buildSplineFitFit(settings, selection, kind);
    if (failed)
        plot.doClearEmptyFits(kind);
}

} // namespace CurveFitChoices
