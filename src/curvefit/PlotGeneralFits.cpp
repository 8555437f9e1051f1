// The plot computes its general fits: gathers each plotted variable's
// weighted pairs, picks the curve's range and runs the fit under the busy
// indicator.

#include "plot/canvas/Plot.h"

#include "core/AbortCheck.h"
#include "core/Accessors.h"
#include "curvefit/FitCurves.h"
#include "plot/settings/GeneralFit.h"
#include "plot/settings/GeneralFitTable.h"
#include "curvefit/LevMar.h"
#include "curvefit/PlotFitWalk.h"
#include "formula/CalculatorDisplayKeeper.h"
#include "plot/windows/PlotWindow.h"
#include "widgets/WaitingSpinnerWidget.h"

#include <algorithm>
#include <cmath>
#include <memory>

using PlotFitWalk::MaxFitVariables;

namespace
{

// The square of this bound is 1e300, which a double still holds, so a clamped weight stays finite.
constexpr double WeightLimit = 1e150;

// The weight of a pair from its weighting cell: 1 / value squared, a zero
// value standing for an exact point.
double weightFrom(const AbstractDataColumn *column, int row)
{
    // A pair without a usable weight cell counts once; call_generalFit passes row -1 to get this
    // for a category without a data row.
    if (!column || row < 0 || row >= column->getColumnSize() || !column->isFilledNotMasked(row))
        return 1.0;
    const double value = column->getDataValue(row);
    if (value == 0.0)
        return WeightLimit;
    double r = 1.0 / value;
    // The reciprocal is clamped before it is squared: a cell of 1e-200 gives 1e200, is cut to
    // 1e150 and returns 1e300, where squaring 1e200 would overflow. A cell of 2 returns 0.25.
    if (!std::isfinite(r) || r > WeightLimit)
        r = WeightLimit;
    else if (r < -WeightLimit)
        r = -WeightLimit;
    return r * r;
}

struct Gathered {
    QVector<WgtDataPair> pairs;
    // The range starts inverted so that the first kept pair sets both ends; it means nothing while
    // pairs is empty.
    double xMin = 1.79e308;
    double xMax = -1.79e308;
    double sumWeightedY2 = 0.0;

    void keep(double x, double y, double w)
    {
        pairs.append(WgtDataPair(x, y, w));
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
        sumWeightedY2 += w * y * y;
    }
};

// Rows from first whose X cell holds a value, trailing empty ones dropped.
int rowSpan(const DataWindow &window, int first, int last, int xColumn)
{
    if (xColumn < 0 || xColumn >= window.getColumnCount())
        return 0;
    const AbstractDataColumn *x = window.getColumn(xColumn).data();
    int row = std::min(last, x->getColumnSize() - 1);
    // Only trailing gaps are dropped: with first 2 and filled cells 2, 3 and 6 the result is 5, so
    // the caller must still test each row.
    while (row >= first && !x->isFilledNotMasked(row))
        --row;
    return std::max(0, row - first + 1);
}

} // namespace

// True means failure, as in call_generalFit. Without a PlotWindow, or with a fit id its table does
// not know, nothing runs and the result is false.
bool Plot::buildGeneralFit(PlotSettings &settings, PlotSelection &selection, int kind)
{
    const int type = settings.plotType;
    if (PlotFitWalk::isCategoryType(type)
        && completeGList(selection, type != PlotTypes::Column && type != PlotTypes::HorizontalBar)) {
        settings.catInfo.clear();
        return true;
    }
    auto *window = qobject_cast<PlotWindow *>(getPlotWindow());
    const int id = RegInfo::getGenFitId(kind);
    bool failed = false;
    if (window && window->getGeneralFitTable().isValidFitId(id)) {
        failed = call_generalFit(settings, selection, window->getGeneralFitTable().getFitFromId(id), kind);
        if (failed)
            doClearEmptyFits(kind);
    }
    // call_generalFit reads the number of categories from catInfo, so it is emptied only after the
    // fits.
    settings.catInfo.clear();
    return failed;
}

bool Plot::call_generalFit(const PlotSettings &settings, const PlotSelection &selection, GeneralFit &fit, int kind)
{
    if (PlotFitWalk::failsAxisChecks(settings))
        return true;
    const int type = settings.plotType;
    const bool category = PlotFitWalk::isCategoryType(type);
    const int count = PlotFitWalk::curvePointCount(settings);
    const MPApplication *app = MPApplication::instance();

    // Escape anywhere in the run ends it, not just the fit it interrupts.
    AbortCheck check(500);
    check.start();
    bool failed = false;
    int variable = 0;
    for (int g = 0; g < selection.groupCount(); ++g) {
        DataWindow *window = app ? app->getDataWindowFromId(selection.m_dataWindowId[g]) : nullptr;
        // A missing window ends the whole run as failed, unlike forEachVariableColumn, which
        // passes over such a group.
        if (!window)
            return true;
        const int columns = selection.columnCount(g);
        const int first = std::max(0, int(selection.m_startRow[g]));
        // On category plots the rows are categories; otherwise they are offsets from first,
        // limited by the selection, the window and the last filled X cell.
        const int rows = category ? PlotFitWalk::categoryCount(settings.catInfo)
                                  : rowSpan(*window, first, std::min(int(selection.m_endRow[g]), window->getRowCount() - 1),
                                            columns > 0 ? selection.m_columns[g][0] : -1);
        if (rows == 0 || variable >= MaxFitVariables || columns < 2)
            continue;
        for (int j = 1; j < columns && variable < MaxFitVariables; ++j) {
            // The number is taken before the tests below, so a skipped column keeps its place: if
            // the first Y column has no fit of this kind, the second still runs as variable 1.
            // getGValue and the coefficient label both use it.
            const int v = variable++;
            const AbstractDataColumn *xColumn =
                category ? nullptr
                         : window->getColumn(std::clamp<int>(selection.m_columns[g][0], 0, window->getColumnCount() - 1))
                               .data();
            const int yIndex = selection.m_columns[g][j];
            if (yIndex < 0 || yIndex >= window->getColumnCount())
                continue;
            const int index = window->findCurveFitOfType(yIndex, kind, false);
            // A fit whose curve already matches the point count is left alone, so a repeated call
            // does not redo finished work.
            if (index < 0 || !PlotFitWalk::curveIsStale(window->getCurveFitList(yIndex).at(index), count))
                continue;
            // The fit runs on a copy: events during it may change the list.
            RegInfo regInfo = window->getCurveFitList(yIndex).at(index);
            const AbstractDataColumn *weights = nullptr;
            if (fit.weightData) {
                // The index is bounded in a local variable, so the fit keeps the weight column it
                // was given.
                int w = regInfo.weightColumn;
                window->boundColumnIndex(w);
                weights = window->getColumn(w).data();
            }
            const AbstractDataColumn *ys = window->getColumn(yIndex).data();
            Gathered data;
            data.pairs.reserve(rows);
            for (int k = 0; k < rows; ++k) {
                double x = 0, y = 0;
                int row = first + k;
                if (category) {
                    if (getGValue(v, k, x, y))
                        continue;
                    // The weight comes from the category's data row.
                    if (!getGRow(k, row))
                        row = -1;
                } else {
                    // The row span comes from the X column alone, so a shorter Y column and gaps
                    // in either column are caught here.
                    if (row >= xColumn->getColumnSize() || row >= ys->getColumnSize() || !xColumn->isFilledNotMasked(row)
                        || !ys->isFilledNotMasked(row))
                        continue;
                    x = xColumn->getDataValue(row);
                    y = ys->getDataValue(row);
                }
                // Cells without a finite number cannot be fitted.
                if (!PlotFitWalk::isUsableNumber(x) || !PlotFitWalk::isUsableNumber(y))
                    continue;
                data.keep(x, y, weights ? weightFrom(weights, row) : 1.0);
            }
            // Too few points leave the stored fit as it is and do not set failed.
            if (data.pairs.size() < 3)
                continue;

            const PlotFitWalk::CurveRange range =
                PlotFitWalk::fitCurveRange(settings, selection, g, data.xMin, data.xMax);

            std::unique_ptr<WaitingSpinnerWidget> spinner;
            if (QWidget *plotWindow = getPlotWindow(); plotWindow && plotWindow->isVisible()) {
                spinner = std::make_unique<WaitingSpinnerWidget>(plotWindow, true, false);
                spinner->start();
            }
            check.protect(window);
            // The fit's programs leave the calculator window showing the user's values.
            const CalculatorDisplayKeeper display(app->getCalculator());
            failed = runGeneralFit(window, regInfo, fit, data.pairs, data.sumWeightedY2, count, range.from, range.to, range.scaleKind,
                                   settings.fitOptions.isRSquared(), true);
            spinner.reset();
            // The abort is tested before the result is used, so an interrupted fit is not stored.
            if (CheckAbortState())
                return true;
            // The window or its fit may have gone while events ran.
            window = app->getDataWindowFromId(selection.m_dataWindowId[g]);
            if (!window)
                return true;
            // The earlier index may name another fit by now, so the fit is looked up again by
            // column and kind. A failed or vanished fit stores nothing and the loop goes on.
            const int again = window->findCurveFitOfType(yIndex, kind, false);
            if (failed || again < 0)
                continue;
            RegInfo &stored = window->getCurveFitList(yIndex)[again];
            stored = regInfo;
            // The label comes after the copy, because assigning regInfo overwrites displayId.
            stored.displayId = doCoeffToPlotTable(settings, stored, settings.fitLabelFormat, v);
        }
    }
    return failed;
}
