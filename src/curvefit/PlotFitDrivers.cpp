// The plot computes its least-squares, smoothing and spline fits: gathers
// each plotted variable's pairs, refuses what a kind cannot fit, runs the
// numerics and stores coefficients and curve points in the column's fit.

#include "plot/canvas/Plot.h"

#include "core/AbortCheck.h"
#include "core/Accessors.h"
#include "curvefit/FitCurves.h"
#include "curvefit/LeastSquares.h"
#include "curvefit/Lowess.h"
#include "curvefit/PlotFitDisplays.h"
#include "curvefit/PlotFitWalk.h"
#include "curvefit/SplineFit.h"
#include "formula/numerics/SpecialFunctions.h"
#include "widgets/WaitingSpinnerWidget.h"

#include <algorithm>
#include <cmath>
#include <memory>

using PlotFitWalk::MaxFitVariables;
using PlotFitWalk::RunMessages;
using PlotFitWalk::isCategoryType;
using PlotFitWalk::isProbabilityType;
using PlotFitWalk::isDoubleXType;
using PlotFitWalk::curvePointCount;
using PlotFitWalk::failsAxisChecks;
using PlotFitWalk::isUsableNumber;
using PlotFitWalk::lastUsableRow;
using PlotFitWalk::categoryCount;
using PlotFitWalk::curveIsStale;

// Shared with the general fits' driver.
namespace PlotFitWalk
{

// For these types walkPairs takes its pairs from the category callback, by category index, and
// reads no x or y cells itself.
bool isCategoryType(int type)
{
    return type == PlotTypes::Column || type == PlotTypes::HorizontalBar || type == PlotTypes::DoubleYColumn ||
           type == PlotTypes::DoubleYBar;
}

// Neither type can have its line forced through zero. Only Probability ranks the y values itself;
// XYProbability reads its x from a column.
bool isProbabilityType(int type)
{
    return type == PlotTypes::Probability || type == PlotTypes::XYProbability;
}

// A group of these types may belong to the second x axis, so both the axis checks and the curve
// range have to look at x2 as well.
bool isDoubleXType(int type)
{
    return type == PlotTypes::DoubleX || type == PlotTypes::DoubleXY;
}

// Curve points as the options give them, within what a curve can hold.
int curvePointCount(const PlotSettings &s)
{
    // The clamped number is what gets stored as a fit's point count and what curveIsStale compares
    // with. An option of 1 gives 2 both times, so the curve does not look stale again on the next
    // run.
    return std::clamp<int>(s.fitOptions.numPoints, 2, MaxFitCurvePoints);
}

static bool logarithmicWithoutPositiveMinimum(const Axis &axis)
{
    // Written as a negated "greater than" so that a NaN minimum is refused too; "min <= 0" would
    // let it through.
    return axis.isScaleLogType() && !(axis.limits.min > 0);
}

// A logarithmic axis whose minimum is not above zero cannot carry a fit.
bool failsAxisChecks(const PlotSettings &s)
{
    const AxisOptions &a = s.axisOptions;
    const int type = s.plotType;
    // Zero stands for "no axis refused". The tests run in the order x, x2, y, y2 and the first hit
    // wins, so the user sees one message even when several axes are wrong.
    ErrorStrings::ErrorStringId id = ErrorStrings::ErrorStringId(0);
    if (logarithmicWithoutPositiveMinimum(a.x))
        id = ErrorStrings::Err108;
    else if (isDoubleXType(type) && logarithmicWithoutPositiveMinimum(a.x2))
        id = ErrorStrings::Err110;
    else if (logarithmicWithoutPositiveMinimum(a.y))
        id = ErrorStrings::Err109;
    else if ((type == PlotTypes::DoubleY || type == PlotTypes::DoubleXY) && logarithmicWithoutPositiveMinimum(a.y2))
        id = ErrorStrings::Err111;
    if (id == ErrorStrings::ErrorStringId(0))
        return false;
    ShowErrorMessage(id);
    return true;
}


// The last usable row of a column from last back to first; first - 1 when none.
int lastUsableRow(const DataColumnRowReader &column, int first, int last)
{
    // The column may be shorter than the selection: with 10 rows and last = 50 the search starts
    // at row 9. A column that ends before first gives a row lower still, so a count made from the
    // result can be negative; the drivers therefore test for <= 0.
    int row = std::min(last, column.getColumnSize() - 1);
    while (row >= first && !(column.isFilledNotMasked(row) && isUsableNumber(column.getDataValue(row))))
        --row;
    return row;
}

int categoryCount(const CatInfo &info)
{
    return std::max(0, int(info.groupCount));
}

// A fit needs its curve computed: never computed, or its stored curve does
// not match its point count (as a damaged file may leave it).
bool curveIsStale(const RegInfo &fit, int count)
{
    // The count is at least 2, so a fit whose pointCount is 0 is always stale. A changed point
    // option also makes every stored curve of another length stale.
    return fit.pointCount != count || fit.xPoints.size() != count || fit.yPoints.size() != count;
}

// Chooses the scale and the two ends of a curve. With data from 3 to 8 on a linear axis from 0 to
// 10, an extended fit runs from 0 to 10 and a plain one from 3 to 8. Call it after
// failsAxisChecks, which guarantees that the minimum of a logarithmic axis is above zero.
CurveRange fitCurveRange(const PlotSettings &settings, const PlotSelection &selection, int group, double xMin,
                         double xMax)
{
    const AxisOptions &a = settings.axisOptions;
    const bool extend = settings.fitOptions.isExtendedFit();
    CurveRange r{a.x.scale, xMin, xMax};
    if (isDoubleXType(settings.plotType) && selection.isX2(group)) {
        r.scaleKind = a.x2.scale;
        if (extend) {
            r.from = a.x2.limits.min;
            r.to = a.x2.limits.max;
        } else if (r.from <= 0 && a.x2.isScaleLogType()) {
            // A logarithmic scale has no place for zero or less, so the curve starts at the axis
            // minimum instead. Only the lower end is moved.
            r.from = a.x2.limits.min;
        }
    } else if (isCategoryType(settings.plotType)) {
        // Categories are spaced evenly by index, so the axis's own scale kind is ignored here.
        r.scaleKind = Axis::Linear;
        if (extend) {
            r.from = a.x.limits.min;
            // The extended curve ends one past the axis maximum: limits 0 to 5 give a curve from 0
            // to 6.
            r.to = a.x.limits.max + 1;
        }
    } else if (extend) {
        r.from = a.x.limits.min;
        r.to = a.x.limits.max;
    } else if (r.from <= 0 && a.x.isScaleLogType()) {
        r.from = a.x.limits.min;
    }
    return r;
}

} // namespace PlotFitWalk

// Returns true on failure, as the drivers do. For category plots completeGList has to succeed
// before the driver runs. True can also mean that only some variables failed while the others were
// computed and stored.
bool Plot::buildLeastSquaredFit(PlotSettings &settings, PlotSelection &selection, int kind)
{
    if (isCategoryType(settings.plotType) &&
        completeGList(selection, settings.plotType == PlotTypes::DoubleYColumn || settings.plotType == PlotTypes::DoubleYBar)) {
        settings.catInfo.clear();
        return true;
    }
    const bool failed = call_LeastSquared(settings, selection, kind);
    // Cleared only after the driver returns, because groupRows reads the number of categories from
    // catInfo. Each way out clears it, so no run starts with the counts of an earlier one.
    settings.catInfo.clear();
    return failed;
}

bool Plot::buildLowessFit(PlotSettings &settings, PlotSelection &selection)
{
    if (isCategoryType(settings.plotType) &&
        completeGList(selection, settings.plotType == PlotTypes::DoubleYColumn || settings.plotType == PlotTypes::DoubleYBar)) {
        settings.catInfo.clear();
        return true;
    }
    // The smoothing driver reads catInfo too, so it must finish before the clearing below.
    const bool failed = call_LowessFit(settings, selection);
    settings.catInfo.clear();
    return failed;
}

bool Plot::buildSplineFitFit(PlotSettings &settings, PlotSelection &selection, int kind)
{
    if (isCategoryType(settings.plotType) &&
        completeGList(selection, settings.plotType == PlotTypes::DoubleYColumn || settings.plotType == PlotTypes::DoubleYBar)) {
        settings.catInfo.clear();
        return true;
    }
    // The kind is checked inside the driver; an unsupported one comes back as a failure, and
    // catInfo is still cleared.
    const bool failed = call_SplineFit(settings, selection, kind);
    settings.catInfo.clear();
    return failed;
}

namespace
{

// One group's rows as the drivers read them.
struct GroupRows {
    // Null when the window id finds nothing, which the drivers report as a failure. A window
    // without columns stays set with a count of 0 and is skipped quietly.
    DataWindow *window = nullptr;
    int first = 0;
    // Runs to the last usable row, so empty or masked rows in between are counted and have to be
    // filtered by walkPairs. It can be negative.
    int count = 0; // rows (or categories) from first
    // Stays -1 for category plots, for groups read from their first column as y, and when the
    // selected x column lies outside the window.
    int xColumn = -1;
};

// The rows a group spans; count 0 when it has none. Rows and columns are
// kept inside the window.
GroupRows groupRows(const PlotSettings &s, const PlotSelection &sel, int g, bool yFromFirst)
{
    GroupRows rows;
    rows.window = MPApplication::instance()->getDataWindowFromId(sel.m_dataWindowId[g]);
    if (!rows.window || rows.window->getColumnCount() < 1)
        return rows;
    const int windowRows = rows.window->getRowCount();
    // The saved selection may be larger than the window is now: rows 5 to 99 in a 10-row window
    // become 5 to 9. An empty window gives first 0 and last -1, hence no rows.
    rows.first = std::clamp(int(sel.m_startRow[g]), 0, std::max(0, windowRows - 1));
    const int last = std::clamp(int(sel.m_endRow[g]), -1, windowRows - 1);
    const int columns = sel.columnCount(g);
    const auto columnAt = [&](int j) {
        const int c = sel.m_columns[g][j];
        return c >= 0 && c < rows.window->getColumnCount() ? c : -1;
    };
    // Categories are counted from catInfo, not from rows, so first has no part in walking them.
    if (isCategoryType(s.plotType)) {
        rows.count = categoryCount(s.catInfo);
        return rows;
    }
    if (yFromFirst) {
        // Without an x column the span must reach the end of the longest y column. Starting at
        // first - 1 makes the count 0 when no column has a usable value.
        int best = rows.first - 1;
        for (int j = 0; j < columns; ++j)
            if (const int c = columnAt(j); c >= 0)
                best = std::max(best, lastUsableRow(DataColumnRowReader(*rows.window->getColumn(c)), rows.first, last));
        rows.count = best - rows.first + 1;
        return rows;
    }
    // Here the x column alone sets the span; y values below its last usable row have no partner
    // and are left out.
    rows.xColumn = columns > 0 ? columnAt(0) : -1;
    if (rows.xColumn >= 0)
        rows.count = lastUsableRow(DataColumnRowReader(*rows.window->getColumn(rows.xColumn)), rows.first, last) -
                     rows.first + 1;
    return rows;
}

// The (x, y) pairs of one variable, in row order, to keep(x, y): category
// values, probability ranks or rows where both values are usable. Non-finite
// cells count as empty. XY probability plots on a normal scale fit against
// the normal deviate. reserve(count) hears how many pairs there can be.
template <typename Category, typename Reserve, typename Keep>
void walkPairs(const PlotSettings &s, const GroupRows &rows, int yColumn, Category category, Reserve reserve,
               Keep keep)
{
    const int type = s.plotType;
    if (isCategoryType(type)) {
        reserve(std::max(0, rows.count));
        for (int j = 0; j < rows.count; ++j) {
            double x = 0, y = 0;
            // The callback returns true for a category that has no value, and such a category is
            // dropped.
            if (!category(j, x, y) && isUsableNumber(y))
                keep(x, y);
        }
        return;
    }
    const DataColumnRowReader ys(*rows.window->getColumn(yColumn));
    // The y column can be shorter than the span found from x or from a longer y column; reading
    // stops at its own end.
    const int end = std::min(rows.first + rows.count, ys.getColumnSize());
    // Must be called before the first keep: gatherPairs sizes its array here and then writes
    // without a bounds check. The number is an upper limit, as each row yields at most one pair.
    reserve(std::max(0, end - rows.first));
    // The x handed on is just the row offset. call_LeastSquared sorts the pairs by y and replaces
    // it with a share or a normal deviate.
    if (type == PlotTypes::Probability) {
        for (int r = rows.first; r < end; ++r)
            if (ys.isFilledNotMasked(r) && isUsableNumber(ys.getDataValue(r)))
                keep(r - rows.first, ys.getDataValue(r));
        return;
    }
    // Nothing is kept, but reserve has already run, so gatherPairs still cuts its array down to
    // zero pairs.
    if (rows.xColumn < 0)
        return;
    const DataColumnRowReader xs(*rows.window->getColumn(rows.xColumn));
    const bool normalX = type == PlotTypes::XYProbability && s.isNormalProbScale();
    for (int r = rows.first; r < end; ++r) {
        if (!xs.isFilledNotMasked(r) || !ys.isFilledNotMasked(r))
            continue;
        double x = xs.getDataValue(r);
        const double y = ys.getDataValue(r);
        if (!isUsableNumber(x) || !isUsableNumber(y))
            continue;
        if (normalX) {
            // The normal scale has no place for 0 % or 100 %.
            if (!(x > 0 && x < 100))
                continue;
            // The column holds percentages and norm takes a fraction: 50 becomes 0.5, whose
            // deviate is 0.
            x = norm(x / 100);
        }
        keep(x, y);
    }
}

// The range of the pairs' x, widening [xMin, xMax]. A function of its own,
// kept out of line: inside the large driver the two running values were
// kept in memory, a store and a load for every pair.
__attribute__((noinline)) void xRange(const QVector<DataPair> &pairs, double &xMin, double &xMax)
{
    double low = xMin, high = xMax;
    for (const DataPair &p : pairs) {
        low = p.x < low ? p.x : low;
        high = p.x > high ? p.x : high;
    }
    xMin = low;
    xMax = high;
}

// The pairs of one variable (walkPairs) with the range of their x. Out of
// line for the same reason as xRange: its loop keeps its state in registers.
template <typename Category>
__attribute__((noinline)) void gatherPairs(const PlotSettings &s, const GroupRows &rows, int yColumn, Category category, QVector<DataPair> &pairs,
                 double &xMin, double &xMax)
{
    // Gathered once, straight into one array sized for every row, then cut
    // to the pairs kept.
    xMin = 1.79e308;
    // The range starts inside out, so the first pair sets both ends. With no pairs it stays that
    // way, and callers must check the number of pairs before they use it.
    xMax = -1.79e308;
    DataPair *out = nullptr;
    int kept = 0;
    walkPairs(
        s, rows, yColumn, category,
        [&](int count) {
            pairs.resize(count);
            // Taken after the resize, which may move the storage. Until then out is null.
            out = pairs.data();
        },
        [&](double x, double y) { out[kept++] = DataPair(x, y); });
    // The array is reused from variable to variable; without this cut, pairs of an earlier one
    // could remain behind the kept ones.
    pairs.resize(kept);
    xRange(pairs, xMin, xMax);
}

// The y column of selection column j, or -1 when the window has none there.
int yColumnAt(const PlotSelection &sel, const DataWindow &window, int g, int j)
{
    const int c = sel.m_columns[g][j];
    return c >= 0 && c < window.getColumnCount() ? c : -1;
}

} // namespace

bool Plot::call_LeastSquared(const PlotSettings &settings, const PlotSelection &selection, int kind)
{
    // Tested as a range of enumerator values, so a kind added to this driver has to lie between
    // Linear and Power.
    if (kind < RegInfo::Linear || kind > RegInfo::Power)
        return true;
    // Comes before the label placer, so a plot that is refused does not get a label group for
    // nothing.
    if (failsAxisChecks(settings))
        return true;
    const int type = settings.plotType;
    const bool probability = type == PlotTypes::Probability;
    const bool normalScale = settings.isNormalProbScale();
    const int count = curvePointCount(settings);
    FitLabelPlacer placer(*this, settings);
    if (!placer.ready())
        return true;
    RunMessages messages;
    bool failed = false;
    int variable = 0;
    QVector<DataPair> pairs;
    for (int g = 0; g < selection.groupCount() && variable < MaxFitVariables; ++g) {
        const GroupRows rows = groupRows(settings, selection, g, probability);
        if (!rows.window) {
            // The window closed: its variables are skipped, the others computed.
            failed = true;
            continue;
        }
        const int columns = selection.columnCount(g);
        // Column 0 holds x, except in Probability plots, where it is already a y column.
        for (int j = probability ? 0 : 1; j < columns && variable < MaxFitVariables; ++j) {
            // Skipped before the number is taken, so these columns do not use up a variable.
            if (type == PlotTypes::Bubble && selection.isY2(g, j))
                continue;
            // Taken before the checks below: a variable without a fit still uses its number, which
            // keeps later ones in step with getGValue and the labels.
            const int v = variable++;
            const int yColumn = yColumnAt(selection, *rows.window, g, j);
            if (yColumn < 0 || rows.count <= 0)
                continue;
            const int index = rows.window->findCurveFitOfType(yColumn, kind, false);
            // Only columns that already hold a fit of this kind are computed; the driver creates
            // none.
            if (index < 0)
                continue;
            if (!curveIsStale(rows.window->getCurveFitList(yColumn).at(index), count))
                continue;
            double xMin = 0, xMax = 0;
            gatherPairs(settings, rows, yColumn, [&](int j2, double &x, double &y) { return getGValue(v, j2, x, y); },
                        pairs, xMin, xMax);
            // Refused data lose the fit; the other variables go on.
            ErrorStrings::ErrorStringId refusal = ErrorStrings::ErrorStringId(0);
            // Exponential and power fits become straight lines by taking logs: y = 2x^3 turns into
            // ln y = 0.693 + 3 ln x. The logarithmic fit uses base 10, so x = 100 becomes 2. xMin
            // and xMax were measured before this and stay in plain x units, as the curve needs. A
            // single value without a logarithm refuses the whole variable.
            for (DataPair &p : pairs) {
                if (kind == RegInfo::Exponential) {
                    if (p.y <= 0) { refusal = ErrorStrings::Err135; break; }
                    p.y = std::log(p.y);
                } else if (kind == RegInfo::Logarithmic) {
                    if (p.x <= 0) { refusal = ErrorStrings::Err136; break; }
                    p.x = std::log10(p.x);
                } else if (kind == RegInfo::Power) {
                    if (p.x <= 0 || p.y <= 0) { refusal = ErrorStrings::Err137; break; }
                    p.x = std::log(p.x);
                    p.y = std::log(p.y);
                }
            }
            if (refusal != ErrorStrings::ErrorStringId(0)) {
                messages.show(refusal);
                // After this the index no longer names the fit, so nothing below may run for this
                // variable.
                rows.window->deleteColumnCurveFit(yColumn, index, true);
                failed = true;
                continue;
            }
            // Too little data is not an error: the fit stays as it is, with no message and no
            // failure.
            if (pairs.size() < 2)
                continue;
            if (probability) {
                std::sort(pairs.begin(), pairs.end(), [](const DataPair &a, const DataPair &b) { return a.y < b.y; });
                const int m = pairs.size();
                for (int k = 0; k < m; ++k) {
                    // The half step keeps each share strictly between 0 and 1, where norm is
                    // finite. Four values get 12.5, 37.5, 62.5 and 87.5 %. Equal y values still
                    // get different shares.
                    const double share = (k + 0.5) / m;
                    pairs[k].x = normalScale ? norm(share) : share * 100;
                }
                // The gathered range held row offsets, so it is replaced by the range of the new
                // x. The pairs are sorted, so the ends are first and last.
                xMin = pairs.first().x;
                xMax = pairs.last().x;
            }
            RegInfo &fit = rows.window->getCurveFitList(yColumn)[index];
            const int order = kind == RegInfo::Polynomial ? std::clamp<int>(fit.order, 1, MaxPolynomialOrder) : 1;
            // Too few pairs for the order: the fit stays as it was.
            if (pairs.size() < order + 1) {
                messages.show(ErrorStrings::Err142);
                failed = true;
                continue;
            }
            // The curve's range and grid.
            const PlotFitWalk::CurveRange range = PlotFitWalk::fitCurveRange(settings, selection, g, xMin, xMax);
            const int scaleKind = range.scaleKind;
            double from = range.from, to = range.to;
            if (settings.fitOptions.isExtendedFit() && type == PlotTypes::XYProbability && normalScale) {
                // The fit runs in normal deviates: so do its axis ends.
                from = from > 0 && from < 100 ? norm(from / 100) : xMin;
                to = to > 0 && to < 100 ? norm(to / 100) : xMax;
            }
            QVector<double> coefficients(RListInfo::CoefficientCount, 0.0);
            const bool throughZero = kind == RegInfo::Linear && settings.fitOptions.isForceZero() && !isProbabilityType(type);
            // The solvers return true when they fail, hence the negation at each call. The
            // midpoint for the correlation fit is formed from two halves, so that adding two huge
            // x values cannot overflow.
            bool solved;
            const bool withCorrelation = kind == RegInfo::Linear && !throughZero;
            if (withCorrelation)
                solved = !linearFitWithCorrelation(pairs, xMin / 2 + xMax / 2, coefficients,
                                                   settings.fitOptions.isRSquared());
            else if (kind == RegInfo::Polynomial)
                solved = !polyFit(pairs, coefficients, order);
            else if (throughZero)
                solved = !simpleLinearFit2(pairs, coefficients);
            else
                solved = !simpleLinearFit(pairs, coefficients);
            if (!solved) {
                messages.show(ErrorStrings::Err142);
                failed = true;
                continue;
            }
            // The line was solved for the logarithm of the factor, so exp brings it back: 0.693
            // gives 2. A large value can overflow, so the result goes through definedOrMarker. The
            // logarithmic fit changed only x and needs no such step.
            if (kind == RegInfo::Exponential || kind == RegInfo::Power)
                coefficients[0] = definedOrMarker(std::exp(coefficients[0]));
            // linearFitWithCorrelation has already dealt with the plain line. For exponential and
            // power fits calcCorrCoeff receives pairs still in logs but a first coefficient
            // already out of them; moving either step would change its input.
            if (throughZero)
                coefficients[CorrelationSlot] = 0;
            else if (!withCorrelation)
                calcCorrCoeff(pairs, coefficients, kind, order, settings.fitOptions.isRSquared());
            // calcFitPoints gets the point count, coefficients and order only through the fit, so
            // they are stored before the call.
            fit.pointCount = count;
            fit.coefficients = coefficients;
            if (kind == RegInfo::Polynomial)
                fit.order = order;
            if (calcFitPoints(fit, from, to, scaleKind, probability,
                              type == PlotTypes::XYProbability && normalScale)) {
                failed = true;
                continue;
            }
            if (kind == RegInfo::Polynomial)
                fit.displayId = doCoeffToPlotTable(settings, fit, settings.fitLabelFormat, v);
            else
                fit.displayId = placer.place(fit, v, fitEquationText(fit, settings.fitLabelFormat, settings.fitOptions,
                                                                    type, normalScale));
        }
    }
    return failed;
}

bool Plot::call_LowessFit(const PlotSettings &settings, const PlotSelection &selection)
{
    if (failsAxisChecks(settings))
        return true;
    // The pointer removes the spinner on each return path, including the early ones after a
    // cancelled run.
    std::unique_ptr<WaitingSpinnerWidget> spinner;
    if (QWidget *window = getPlotWindow(); window && window->isVisible()) {
        spinner = std::make_unique<WaitingSpinnerWidget>(window);
        spinner->start();
    }
    const int type = settings.plotType;
    // The smoothing lets events run while it polls for Escape: the windows it
    // reads are kept from data commands, and each fit is found again after.
    AbortCheck check(AbortCheck::RunInterval);
    check.start();
    RunMessages messages;
    bool failed = false;
    int variable = 0;
    QVector<double> xs, ys, residuals;
    for (int g = 0; g < selection.groupCount() && variable < MaxFitVariables; ++g) {
        const int columns = selection.columnCount(g);
        if (columns < 2)
            continue;
        const GroupRows rows = groupRows(settings, selection, g, false);
        if (!rows.window) {
            failed = true;
            continue;
        }
        for (int j = 1; j < columns && variable < MaxFitVariables; ++j) {
            if (type == PlotTypes::Bubble && selection.isY2(g, j))
                continue;
            const int v = variable++;
            const int yColumn = yColumnAt(selection, *rows.window, g, j);
            if (yColumn < 0 || rows.count <= 0)
                continue;
            const int index = rows.window->findCurveFitOfType(yColumn, RegInfo::Weighted, false);
            // A smoothed curve has one point for each distinct x, not the count from the options,
            // so curveIsStale would not suit it. A point count other than 0 means the curve is
            // already there.
            if (index < 0 || rows.window->getCurveFitList(yColumn).at(index).pointCount != 0)
                continue;
            PlotSettings raw = settings;
            // As a Line plot, walkPairs reads plain x and y, without ranks or normal deviates.
            // Category types keep their type, since their values come from the callback.
            raw.plotType = isCategoryType(type) ? type : PlotTypes::Line;
            // Separate x and y arrays: the x values become the curve's own.
            xs.clear();
            ys.clear();
            walkPairs(
                raw, rows, yColumn, [&](int j2, double &x, double &y) { return getGValue(v, j2, x, y); },
                [&](int count) {
                    xs.reserve(count);
                    ys.reserve(count);
                },
                [&](double x, double y) {
                    xs.append(x);
                    ys.append(y);
                });
            // The smoothing needs rising x, though equal neighbours are allowed: 4, 4, 7 passes
            // and 4, 7, 6 is refused.
            if (!std::is_sorted(xs.cbegin(), xs.cend())) {
                messages.show(ErrorStrings::Err138);
                rows.window->deleteColumnCurveFit(yColumn, index, true);
                failed = true;
                continue;
            }
            const int n = xs.size();
            if (n < 2)
                continue;
            QVector<double> smoothed(n);
            residuals.resize(n);
            // A copy, not a reference: events run during the smoothing, and the list that holds
            // the fit may change meanwhile.
            const WeightInfo params = rows.window->getCurveFitList(yColumn).at(index).weightInfo;
            check.protect(rows.window);
            const bool cancelled = lowess(xs.constData(), ys.constData(), n, smoothed.data(), residuals.data(), params);
            // Looked up by id again, because the old pointer and index may be out of date by now.
            // The old pointer is only compared after this, not followed.
            DataWindow *window = MPApplication::instance()->getDataWindowFromId(selection.m_dataWindowId[g]);
            const int again = window && yColumn < window->getColumnCount()
                                  ? window->findCurveFitOfType(yColumn, RegInfo::Weighted, false)
                                  : -1;
            if (cancelled) {
                // Cancelled or failed: the fit goes and the run stops.
                if (again >= 0)
                    window->deleteColumnCurveFit(yColumn, again, true);
                MPBeep();
                // Curves finished for earlier variables in this run stay stored.
                return true;
            }
            // The rest of the group would go on using rows.window, so the whole run ends if that
            // window is gone or another has its id.
            if (window != rows.window)
                return true;
            if (again < 0)
                continue;
            // One curve point for each distinct x, in place.
            double *cx = xs.data();
            double *cy = smoothed.data();
            int m = 0;
            // Works because x is sorted and m never passes k, so nothing is overwritten before it
            // is read. For x = 1, 1, 2, 3, 3 three points remain, each with the first smoothed
            // value at its x.
            for (int k = 0; k < n; ++k) {
                if (m > 0 && cx[k] == cx[m - 1])
                    continue;
                cx[m] = cx[k];
                cy[m] = definedOrMarker(cy[k]);
                ++m;
            }
            xs.resize(m);
            smoothed.resize(m);
            RegInfo &fit = window->getCurveFitList(yColumn)[again];
            fit.coefficients = QVector<double>(RListInfo::CoefficientCount, 0.0);
            // The swap hands over the arrays without copying. xs receives the fit's old points,
            // and they are cleared before the next variable is gathered.
            fit.xPoints.swap(xs);
            fit.yPoints.swap(smoothed);
            fit.pointCount = m;
        }
    }
    return failed;
}

bool Plot::call_SplineFit(const PlotSettings &settings, const PlotSelection &selection, int kind)
{
    if (kind != RegInfo::CubicSpline && kind != RegInfo::Smooth && kind != RegInfo::Interpolate)
        return true;
    if (failsAxisChecks(settings))
        return true;
    const int type = settings.plotType;
    const int count = curvePointCount(settings);
    // Only the Smooth kind has a window; 0 is passed on for the other two.
    const int window = kind == RegInfo::Smooth ? smoothWindow(count) : 0;
    RunMessages messages;
    bool failed = false;
    int variable = 0;
    QVector<DataPair> pairs;
    // Node tables from index 1, as the spline routines read them.
    QVector<double> xs, ys, weights, derivs;
    for (int g = 0; g < selection.groupCount() && variable < MaxFitVariables; ++g) {
        const int columns = selection.columnCount(g);
        if (columns < 2)
            continue;
        const GroupRows rows = groupRows(settings, selection, g, false);
        if (!rows.window) {
            failed = true;
            continue;
        }
        for (int j = 1; j < columns && variable < MaxFitVariables; ++j) {
            if (type == PlotTypes::Bubble && selection.isY2(g, j))
                continue;
            const int v = variable++;
            const int yColumn = yColumnAt(selection, *rows.window, g, j);
            if (yColumn < 0 || rows.count <= 0)
                continue;
            const int index = rows.window->findCurveFitOfType(yColumn, kind, false);
            if (index < 0 || !curveIsStale(rows.window->getCurveFitList(yColumn).at(index), count))
                continue;
            double xMin = 0, xMax = 0;
            PlotSettings raw = settings;
            raw.plotType = isCategoryType(type) ? type : PlotTypes::Line;
            gatherPairs(raw, rows, yColumn, [&](int j2, double &x, double &y) { return getGValue(v, j2, x, y); },
                        pairs, xMin, xMax);
            // Equal x values merge into one node at their mean.
            xs.resize(1);
            // Slot 0 is an unused filler, so a size above 1 means that a node exists, and last()
            // is then a real node.
            ys.resize(1);
            weights.resize(1);
            bool sorted = true;
            for (const DataPair &p : qAsConst(pairs)) {
                if (xs.size() > 1 && p.x == xs.last()) {
                    weights.last() += 1;
                    // A running mean, with the weight counting the values merged so far: y values
                    // 2, 4 and 9 at one x give 2, then 3, then 5.
                    ys.last() += (p.y - ys.last()) / weights.last();
                } else if (xs.size() > 1 && p.x < xs.last()) {
                    sorted = false;
                    break;
                } else {
                    xs.append(p.x);
                    ys.append(p.y);
                    weights.append(1);
                }
            }
            if (!sorted) {
                messages.show(ErrorStrings::Err138);
                rows.window->deleteColumnCurveFit(yColumn, index, true);
                failed = true;
                continue;
            }
            // Counts distinct x values without the filler. Five pairs on two x values give n = 2
            // and are skipped without a message.
            const int n = xs.size() - 1;
            if (n < 3)
                continue;
            // Sizes the table for indices 1 to n and wipes the derivatives of the previous
            // variable.
            derivs.fill(0.0, n + 1);
            // Smooth and Interpolate share calc_interp; what separates them is the window given to
            // calcSplineFitPoints. Both routines return true on failure, and the fit then stays in
            // the column, unlike one with unsorted x.
            const bool bad = kind == RegInfo::CubicSpline
                                 ? calc_spline(xs.constData(), ys.constData(), n, 1.79e308, 1.79e308, derivs.data())
                                 : calc_interp(xs.constData(), ys.constData(), n, derivs.data());
            if (bad) {
                messages.show(ErrorStrings::Err142);
                failed = true;
                continue;
            }
            const int scaleKind = isDoubleXType(type) && selection.isX2(g) ? settings.axisOptions.x2.scale
                                                                          : settings.axisOptions.x.scale;
            RegInfo &fit = rows.window->getCurveFitList(yColumn)[index];
            fit.pointCount = count;
            fit.coefficients = QVector<double>(RListInfo::CoefficientCount, 0.0);
            // mid(1) drops the filler slot, so this routine receives tables of n values starting
            // at index 0.
            if (calcSplineFitPoints(fit, scaleKind, xs.mid(1), ys.mid(1), derivs.mid(1), n, window))
                failed = true;
        }
    }
    return failed;
}
