/*
 * Turns the selected columns into the numbers that plots are drawn from: histogram bins, summary
 * statistics with error amounts, box statistics, and fill curves with their limits. Apart from the
 * plain column count, each path goes from a group to its data window, from a slot to its column,
 * and then over the rows from the group's start row for as many as the caller's row counts allow.
 * Results replace what the caller's arrays held. The functions that return bool give true after
 * they have shown an error message, so callers must stop without showing another.
 */
#include "core/Geometry.h"
#include "resources/ErrorStrings.h"
#include "shell/WindowLookup.h"
#include "core/Accessors.h"
#include "data/window/DataWindow.h"
#include "formula/CalcStatistics.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotCells.h"
#include "plot/settings/AxisScaling.h"

#include <algorithm>
#include <cmath>
#include <QVector>

namespace
{

constexpr int MaxVariables = 99;
constexpr int MaxBins = 200;

const DataWindow *groupWindow(const PlotSelection &sel, int group)
{
    return GetDataWindowFromId(sel.m_dataWindowId[group]);
}

// The column of a slot, checked against the window: a column deleted since
// the plot was made contributes nothing.
const AbstractDataColumn *slotColumn(const PlotSelection &sel, const DataWindow *window, int group, int slot)
{
    if (!window || slot < 0 || slot >= sel.columnCount(group))
        return nullptr;
    const int column = sel.m_columns[group][slot];
    return window->checkColumnIndex(column) ? window->getColumn(column).data() : nullptr;
}

// The counts are indexed by group and by the column's number in the window, not by slot: slot 1
// holding column 4 reads rows[group][4]. A missing or negative entry means no rows. The slot
// itself is not checked here, so call this only after slotColumn has accepted it.
int rowCountOf(const QVector<QVector<int>> &rows, const PlotSelection &sel, int group, int slot)
{
    const int column = sel.m_columns[group][slot];
    if (group >= rows.size() || column < 0 || column >= rows.at(group).size())
        return 0;
    return std::max(0, rows.at(group).at(column));
}

// The filled, unmasked values of rows first .. first + count - 1.
void gatherValues(const AbstractDataColumn &column, int first, int count, QVector<double> &out)
{
    const int rows = column.getColumnSize();
    const int begin = std::clamp(first, 0, rows);
    // Added in 64 bits, so a huge count cannot overflow. With 10 rows, first 8 and count 5, rows 8
    // and 9 are read.
    const int end = int(std::min<qint64>(rows, qint64(begin) + std::max(0, count)));
    // Room for every row at once, the values written straight into it.
    out.resize(end - begin);
    // The write position moves on only after a successful read, so a skipped cell's place is
    // reused by the next value, and the last resize cuts off the unused tail.
    double *next = out.data();
    const PlotCells::CellReader cells(column);
    for (int row = begin; row < end; ++row)
        if (cells.read(row, *next))
            ++next;
    out.resize(int(next - out.constData()));
}

// Every record starts as five zeros, so a column that is gone or has no values reads as zero
// without special handling by the caller.
QVector<QVector<double>> zeroRecords()
{
    return QVector<QVector<double>>(MaxVariables + 1, QVector<double>(5, 0.0));
}

// Needs sorted values and a count of at least 1. Five values give d = 3 and so the third value;
// four give d = 2 and the mean of the second and third.
double medianOf(const QVector<double> &v, int first, int count)
{
    const int d = count % 2 ? (count + 1) / 2 : count / 2;
    return count % 2 ? v.at(first + d - 1) : (v.at(first + d - 1) + v.at(first + d)) / 2;
}

// The hinges are the medians of the lower and upper halves of the sorted, non-empty values; with
// an odd count both halves include the middle value. Five values have halves of d = 3, so p = 2
// picks v[1] and v[3]. Eight have halves of d = 4, so the lower hinge is the mean of v[1] and
// v[2], the upper that of v[5] and v[6].
void hinges(const QVector<double> &v, double &lower, double &upper)
{
    const int m = v.size();
    const int d = m % 2 ? (m + 1) / 2 : m / 2;
    if (d % 2) {
        const int p = (d + 1) / 2;
        upper = v.at(std::max(0, m - p));
        lower = d < 1 ? v.at(0) : v.at(p - 1);
    } else {
        lower = (v.at(d / 2 - 1) + v.at(d / 2)) / 2;
        const int w = m - d / 2;
        upper = (v.at(std::max(0, w - 1)) + v.at(w)) / 2;
    }
}

// The box statistics of every variable without its role bit.
void countBoxes(const PlotSelection &sel, const QVector<QVector<int>> &rowCounts, QVector<QVector<double>> &stats,
                int &boxes, int &markers, bool percentiles)
{
    stats = zeroRecords();
    boxes = 0;
    markers = 0;
    QVector<double> v;
    for (int g = 0; g < sel.groupCount(); ++g) {
        const DataWindow *window = groupWindow(sel, g);
        for (int k = 0; k < sel.columnCount(g); ++k) {
            // A column with the role bit is only counted as a marker and takes no record, so box
            // numbers run over the other columns alone.
            if (sel.isY2(g, k)) {
                ++markers;
                continue;
            }
            if (boxes == MaxVariables)
                break;
            // The record is taken before the column is checked, so a deleted column still uses up
            // a box number and the later boxes keep theirs. Record order: low whisker, high
            // whisker, median, upper hinge, lower hinge.
            QVector<double> &record = stats[boxes++];
            const AbstractDataColumn *column = slotColumn(sel, window, g, k);
            if (!column)
                continue;
            gatherValues(*column, sel.m_startRow[g], rowCountOf(rowCounts, sel, g, k), v);
            if (v.isEmpty())
                continue;
            // The median, the hinges and both whisker searches below depend on ascending order.
            std::sort(v.begin(), v.end());
            const int m = v.size();
            record[2] = medianOf(v, 0, m);
            hinges(v, record[4], record[3]);
            if (percentiles) {
                // The whiskers sit at the j-th value from either end, where j is a twentieth of
                // the count rounded up. For 100 values j = 5 takes v[4] and v[95]; up to 20 values
                // give j = 1, the smallest and largest.
                const int j = int(std::ceil(m / 20.0));
                record[0] = v.at(j - 1);
                record[1] = v.at(m - j);
            } else {
                const double iqr = record[3] - record[4];
                // The whiskers end at the outermost real values inside the fences, not at the
                // fences. For 1, 2, 3, 4, 100 the hinges are 2 and 4, the fences -1 and 7, and the
                // whiskers 1 and 4. The hinges lie between the fences and within the data, so both
                // searches find a value.
                const double lowFence = record[4] - 1.5 * iqr, highFence = record[3] + 1.5 * iqr;
                record[0] = *std::lower_bound(v.begin(), v.end(), lowFence);
                record[1] = *(std::upper_bound(v.begin(), v.end(), highFence) - 1);
            }
        }
    }
}

int statisticCode(int setting)
{
    // Translates the position of the setting into the number singleStatistic expects; setting 4,
    // for example, becomes 0. A setting outside the table falls back to the code of setting 0.
    static const int codes[] = {4, 5, 12, 13, 0, 1, 2, 3, 6, 7, 8, 9, 10, 11};
    return setting >= 0 && setting < int(sizeof codes / sizeof *codes) ? codes[setting] : 4;
}

// One half's error amount of a summary column: from the values, or the
// summary statistic over an error column in the rows valid in both columns.
double summaryErrorAmount(const DataWindow &window, const AbstractDataColumn &column, int first, int count,
                          QVector<double> &values, double summary, int code, const ErrOptions &options, int kind,
                          int errorColumn)
{
    double out = 0;
    switch (kind) {
    case ErrOptions::Percent: return std::fabs(summary) * options.percent / 100;
    case ErrOptions::FixedValue: return options.fixedValue;
    case ErrOptions::StandardError:
        CalcStats::singleStatistic(values.data(), values.size(), out, 9);
        // A result that is not finite or is too large becomes 0, so it cannot stretch the error
        // bar.
        return std::isfinite(out) && std::fabs(out) < AxisScaling::LargestValue ? out : 0;
    case ErrOptions::StdDev:
        CalcStats::singleStatistic(values.data(), values.size(), out, 7);
        return std::isfinite(out) && std::fabs(out) < AxisScaling::LargestValue ? out : 0;
    case ErrOptions::DataColumn: {
        if (!window.checkColumnIndex(errorColumn))
            return 0;
        const AbstractDataColumn &errors = *window.getColumn(errorColumn);
        if (errors.getDataType() == MP::TextType)
            return 0;
        // A row counts only if both its value and its error are usable, so errors of rows that add
        // nothing to the summary are left out. The statistic is the same one the summary uses,
        // here taken over the errors. No pairs, or a nonzero return from the calculation, gives 0.
        QVector<double> paired;
        const int rows = std::min(column.getColumnSize(), errors.getColumnSize());
        const int begin = std::clamp(first, 0, rows);
        const int end = int(std::min<qint64>(rows, qint64(begin) + std::max(0, count)));
        for (int row = begin; row < end; ++row)
            if (PlotCells::usable(column, row) && PlotCells::usable(errors, row))
                paired.append(errors.getDataValue(row));
        if (paired.isEmpty() || CalcStats::singleStatistic(paired.data(), paired.size(), out, code))
            return 0;
        return out;
    }
    default: return 0;
    }
}

} // namespace

// Fills counts[variable][bin] and sets maxCount to the tallest stack. With an automatic bin count
// the whole count may be repeated with twice the bins, so everything it returns is reset at the
// top of each round.
void Plot::hcount(PlotSelection &sel, QVector<QVector<int>> &columnCounts, double xMin, double xMax, short bins,
                  QVector<QVector<int>> &counts, int pass, double &maxCount, int &variableCount)
{
    GeneralPlotOptions &options = m_plotSettings.generalOptions;
    const bool fixedBins = options.histogramOptions.bits & (HistogramOptions::FixedBinCount | HistogramOptions::BySize);
    // A bin count fixed in the settings replaces the caller's and also turns off the doubling
    // below.
    int requested = fixedBins ? options.fixedBinCount : bins;
    int passes = pass;
    for (;;) {
        const int n = std::min(requested, MaxBins);
        // Written back to the settings in each round, so after the return it holds the number of
        // bins the counts were made with.
        options.binCount = short(n);
        variableCount = 0;
        // One place more than the bin limit, since the nudge below can lift a value just under
        // xMax to index n, which may be 200.
        counts = QVector<QVector<int>>(MaxVariables, QVector<int>(MaxBins + 1, 0));
        maxCount = 0;
        if (n < 1)
            return;
        // A range without width counts no value: its bins would have no width.
        const bool hasWidth = xMax > xMin;
        const double width = hasWidth ? (xMax - xMin) / n : 1;
        qint64 counted = 0;
        for (int g = 0; g < sel.groupCount(); ++g) {
            const DataWindow *window = groupWindow(sel, g);
            if (!window)
                continue;
            for (int k = 0; k < sel.columnCount(g) && variableCount <= MaxVariables - 1; ++k) {
                // The number is used up even if the column is gone, so later variables keep their
                // places in counts.
                const int variable = variableCount++;
                const AbstractDataColumn *column = slotColumn(sel, window, g, k);
                if (!column)
                    continue;
                // Nudges a value on a bin edge over rounding loss. With xMin 0 and width 0.1, 0.3
                // / 0.1 comes out just below 3 and would land in bin 2; adding 1e-12 puts it in
                // bin 3. Float columns carry fewer digits and need the larger nudge.
                const double e = column->getDataType() == MP::FloatType ? 1e-5 : 1e-12;
                const int rows = column->getColumnSize();
                const int begin = std::clamp(int(sel.m_startRow[g]), 0, rows);
                const int end = hasWidth ? int(std::min<qint64>(rows, qint64(begin) + rowCountOf(columnCounts, sel, g, k)))
                                         : begin;
                QVector<int> &bin = counts[variable];
                for (int row = begin; row < end; ++row) {
                    if (!PlotCells::usable(*column, row))
                        continue;
                    const double v = column->getDataValue(row);
                    // The range is half open: xMin is counted, xMax is not. Written as a negation
                    // so that NaN is skipped too.
                    if (!(v >= xMin && v < xMax))
                        continue;
                    ++counted;
                    const double m = std::floor((v - xMin) / width + e);
                    if (m >= 0 && m <= MaxBins)
                        ++bin[int(m)];
                }
            }
        }
        const bool automatic = !fixedBins;
        // Starting from pass 0 there are at most two doublings, such as 10, 20 and 40 bins; pass 1
        // allows one, and pass 2 or more none. This limit is what ends the loop, since at 200 bins
        // a doubling changes nothing.
        if (automatic && passes < std::max(2, pass)) {
            // A bin is crowded when one variable alone puts more than a third of all variables'
            // counted values in it. With 30 values, 10 in a bin is accepted and 11 doubles the
            // bins.
            const qint64 third = counted / 3;
            bool crowded = false;
            for (int v = 0; v < variableCount && !crowded; ++v)
                for (int b = 0; b < n && !crowded; ++b)
                    crowded = counts[v][b] > third;
            if (crowded) {
                ++passes;
                requested = 2 * n;
                continue;
            }
        }
        // The variables are stacked in a bin, so the maximum is over sums: 3 from one and 4 from
        // another make 7.
        for (int b = 0; b < n; ++b) {
            double sum = 0;
            for (int v = 0; v < variableCount; ++v)
                sum += counts[v][b];
            maxCount = std::max(maxCount, sum);
        }
        return;
    }
}

// Record order: the statistic, the upper error amount, the lower error amount. The amounts are
// lengths measured from the statistic, not positions on the axis.
bool Plot::summary_count(PlotSelection &sel, QVector<QVector<int>> &rowCounts, QVector<QVector<double>> &stats,
                         int &columns, ALimits &valueLimits)
{
    stats = zeroRecords();
    columns = 0;
    const int code = statisticCode(m_plotSettings.generalOptions.summaryStatistic);
    QVector<double> v;
    for (int g = 0; g < sel.groupCount() && columns < MaxVariables; ++g) {
        const DataWindow *window = groupWindow(sel, g);
        for (int k = 0; k < sel.columnCount(g) && columns < MaxVariables; ++k) {
            QVector<double> &record = stats[columns++];
            const AbstractDataColumn *column = slotColumn(sel, window, g, k);
            if (!column)
                continue;
            // A date column that is not relative time ends the whole count, not just this column.
            // The value limits are then left as the caller passed them.
            if (column->getDataType() == MP::DateTimeType &&
                !column->getColumnInfo().getNumberFormat().isRelativeTime()) {
                ShowErrorMessage(ErrorStrings::Err116);
                return true;
            }
            gatherValues(*column, sel.m_startRow[g], rowCountOf(rowCounts, sel, g, k), v);
            if (!v.isEmpty()) {
                double out = 0;
                CalcStats::singleStatistic(v.data(), v.size(), out, code);
                record[0] = out;
                const int variable = columns - 1;
                // Error bar settings are matched by running variable number across groups. A
                // variable beyond the list gets a default setting.
                const EBar bar = variable < m_plotSettings.errorBars.size() ? m_plotSettings.errorBars.at(variable)
                                                                            : EBar();
                if (bar.yOn) {
                    record[1] = summaryErrorAmount(*window, *column, sel.m_startRow[g],
                                                   rowCountOf(rowCounts, sel, g, k), v, out, code, bar.y,
                                                   bar.y.upperType, bar.y.upperColumn);
                    record[2] = summaryErrorAmount(*window, *column, sel.m_startRow[g],
                                                   rowCountOf(rowCounts, sel, g, k), v, out, code, bar.y,
                                                   bar.y.lowerType, bar.y.lowerColumn);
                }
            }
        }
    }
    // The limits cover the statistics alone, without the error amounts. A column without values
    // takes part with its 0, so 5 and an empty column give 0 to 5. With no columns the limits are
    // untouched.
    if (columns > 0) {
        valueLimits.min = AxisScaling::LargestValue;
        valueLimits.max = -AxisScaling::LargestValue;
        for (int i = 0; i < columns; ++i) {
            valueLimits.min = std::min(valueLimits.min, stats[i][0]);
            valueLimits.max = std::max(valueLimits.max, stats[i][0]);
        }
    }
    return false;
}

// Whiskers reach to the last values within 1.5 times the hinge distance.
void Plot::bcount(PlotSelection &sel, QVector<QVector<int>> &rowCounts, QVector<QVector<double>> &stats, int &boxes,
                  int &markers)
{
    countBoxes(sel, rowCounts, stats, boxes, markers, false);
}

// Whiskers stand at the ranks one twentieth in from each end.
void Plot::pcount(PlotSelection &sel, QVector<QVector<int>> &rowCounts, QVector<QVector<double>> &stats, int &boxes,
                  int &markers)
{
    countBoxes(sel, rowCounts, stats, boxes, markers, true);
}

// Goes by the selection alone, so columns deleted from the window are counted too.
void Plot::dot_count(PlotSelection &sel, int &columns)
{
    columns = 0;
    for (int g = 0; g < sel.groupCount(); ++g)
        columns += sel.columnCount(g);
    columns = std::min(columns, MaxVariables);
}

// Uses the first group only: slot 0 is X and each later slot a curve. An empty selection returns
// false with count 0, which GetFillLimits then reports.
bool Plot::GetFillPlotData(PlotSelection &sel, QVector<QVector<int>> &rows, FillData &fill, int &count)
{
    fill.clear();
    count = 0;
    if (sel.groupCount() == 0)
        return false;
    const DataWindow *window = groupWindow(sel, 0);
    if (!window) {
        ShowErrorMessage(ErrorStrings::Err128);
        return true;
    }
    const AbstractDataColumn *xColumn = slotColumn(sel, window, 0, 0);
    if (!xColumn) {
        ShowErrorMessage(ErrorStrings::Err128);
        return true;
    }
    const bool textX = xColumn->getDataType() == MP::TextType;
    const int first = std::clamp(int(sel.m_startRow[0]), 0, xColumn->getColumnSize());
    // The row count of X governs every curve, so Y values below the end of X are not read.
    const int end = int(std::min<qint64>(xColumn->getColumnSize(), qint64(first) + rowCountOf(rows, sel, 0, 0)));
    bool anyY = false;
    for (int k = 1; k < sel.columnCount(0) && count < MaxVariables; ++k) {
        const AbstractDataColumn *yColumn = slotColumn(sel, window, 0, k);
        if (!yColumn)
            continue;
        // The points are written straight into room made for all rows.
        QVector<FillDataPair> curve(std::max(0, end - first), FillDataPair(0, 0, true));
        FillDataPair *next = curve.data();
        const PlotCells::CellReader xCells(*xColumn), yCells(*yColumn);
        bool ascending = true;
        for (int row = first; row < end; ++row) {
            double x = 0, y = 0;
            if (!xCells.read(row, x))
                continue;
            // Text has no position of its own, so the row number counted from 1 stands in for it.
            if (textX)
                x = double(row + 1);
            // A missing Y keeps its point, flagged and with y = 0. All curves therefore have the
            // same length, and one index means the same X in each, which the stacking in
            // GetFillLimits relies on.
            const bool present = yCells.read(row, y);
            anyY = anyY || present;
            // Sorting is needed only if X ever falls; equal neighbours are fine. The first point
            // has nothing before it to compare with.
            if (next != curve.constData() && x < next[-1].x)
                ascending = false;
            *next++ = FillDataPair(x, present ? y : 0.0, !present);
        }
        curve.resize(int(next - curve.constData()));
        if (!ascending)
            std::sort(curve.begin(), curve.end(), [](const FillDataPair &a, const FillDataPair &b) { return a.x < b.x; });
        if (fill.pairs.isEmpty())
            fill.count = curve.size();
        fill.pairs.append(curve);
        ++count;
    }
    // Also reached when the group has no Y column at all.
    if (!anyY) {
        ShowErrorMessage(ErrorStrings::Err128);
        return true;
    }
    return false;
}

bool Plot::GetFillLimits(PlotSelection &sel, QVector<QVector<int>> &rows, Limits &lim, FillData &fill, int &count)
{
    if (GetFillPlotData(sel, rows, fill, count))
        return true;
    if (count == 0 || fill.count == 0) {
        // Told, like a selection without values.
        ShowErrorMessage(ErrorStrings::Err128);
        return true;
    }
    // The curves are ascending in X and not empty here, so the first and last points are the X
    // limits.
    const QVector<FillDataPair> &firstCurve = fill.pairs.first();
    lim.x.min = firstCurve.first().x;
    lim.x.max = firstCurve.last().x;
    double posMax = -AxisScaling::LargestValue, negMin = AxisScaling::LargestValue;
    double largestNegative = -AxisScaling::LargestValue, smallest = AxisScaling::LargestValue;
    bool anyNonNegative = false, anyNegative = false;
    for (int j = 0; j < fill.count; ++j) {
        // Positive and negative values stack away from zero separately: 3, 4 and -2 at one X give
        // 7 and -2.
        double pos = 0, neg = 0;
        for (const QVector<FillDataPair> &curve : qAsConst(fill.pairs)) {
            // A flagged point's 0 is only a filler and must not pull the smallest value down to
            // zero.
            if (j >= curve.size() || curve.at(j).flag)
                continue;
            const double y = curve.at(j).y;
            smallest = std::min(smallest, y);
            if (y >= 0) {
                pos += y;
                anyNonNegative = true;
            } else {
                neg += y;
                anyNegative = true;
                largestNegative = std::max(largestNegative, y);
            }
        }
        posMax = std::max(posMax, pos);
        negMin = std::min(negMin, neg);
    }
    // Without negatives the lower limit is the smallest single value, so 3 and 4 at one X give 3
    // to 7. With only negatives the upper limit is the one nearest zero, so -3 and -4 give -7 to
    // -3.
    lim.y.max = anyNonNegative ? posMax : largestNegative;
    lim.y.min = anyNegative ? std::min(0.0, negMin) : smallest;
    return false;
}
