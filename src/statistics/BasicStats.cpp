/*
 * Computes single descriptive statistics and Pearson's correlation, from plain arrays or from the
 * cells of a data window. The window functions first settle the block of rows and columns, gather
 * its values into vectors and pass those to CalcSingleStatistic or ComputePearson; the short Calc
 * functions reach the former through shortcut. The boolean results are true on failure, and a
 * result that is not finite is reported as the NotAvailable marker. A median may reorder the array
 * it is given, so a caller that needs the order must pass a copy.
 */
#include "statistics/BasicStats.h"

#include "data/window/DataWindow.h"

#include <algorithm>
#include <cmath>

namespace {

// A finite number just below the largest double, so it passes std::isfinite and has to be compared
// for explicitly.
constexpr double NotAvailable = 1.79e308;

double finiteOrMarker(double value)
{
    return std::isfinite(value) ? value : NotAvailable;
}

// Stores the marker and returns true, so that a statistic without enough data can fail in one
// return statement.
bool notAvailable(double &out)
{
    out = NotAvailable;
    return true;
}

// Folds the two failure channels into one return value: no values give 0.0, while a statistic that
// fails, such as the deviation of a single value, gives the marker.
double shortcut(QVector<double> &values, MPStats::basicStats stat)
{
    if (values.isEmpty())
        return 0.0;
    double out = 0.0;
    if (CalcSingleStatistic(values, out, stat))
        return NotAvailable;
    return finiteOrMarker(out);
}

// The range is overwritten even when the answer is false, so it may be used only after true.
bool selectionBlock(const DataWindow &window, DataTableCellRange &range)
{
    range = window.getSelectionRange();
    if (range.isEmpty())
        return false;
    range = range.ordered();
    return true;
}

} // namespace

// With no values the function fails and leaves out untouched. Failures further down store the
// marker first.
bool CalcSingleStatistic(double *values, int n, double &out, MPStats::basicStats stat)
{
    if (n < 1)
        return true;
    if (stat < 0 || stat >= MPStats::bsCount) {
        out = finiteOrMarker(out);
        return false;
    }
    double result = 0.0;
    switch (stat) {
    case MPStats::bsMinimum:
    case MPStats::bsMaximum:
        result = values[0];
        for (int i = 1; i < n; ++i)
            if (stat == MPStats::bsMinimum ? values[i] < result : values[i] > result)
                result = values[i];
        break;
    case MPStats::bsMedian:
        // Sorts only when a pair is out of order. The negated comparison is also true for a NaN,
        // which therefore forces the sort as well.
        for (int i = 1; i < n; ++i) {
            if (!(values[i - 1] <= values[i])) {
                // Values that are not numbers sort last, so the order stays strict.
                std::sort(values, values + n,
                          [](double a, double b) { return a < b || (!std::isnan(a) && std::isnan(b)); });
                break;
            }
        }
        // An odd count takes the middle value, an even one the mean of the middle two: 1, 2, 3, 4
        // gives (2 + 3) * 0.5 = 2.5.
        result = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) * 0.5;
        break;
    case MPStats::bsFirst:
        result = values[0];
        break;
    case MPStats::bsLast:
        result = values[n - 1];
        break;
    // The remaining statistics share one pass for the sum and the sum of squares.
    default: {
        double sum = 0.0, sumSquares = 0.0;
        for (int i = 0; i < n; ++i) {
            sum += values[i];
            sumSquares += values[i] * values[i];
        }
        const double count = n;
        switch (stat) {
        case MPStats::bsSum:
            result = sum;
            break;
        case MPStats::bsPoints:
            result = count;
            break;
        case MPStats::bsMean:
            result = sum / count;
            break;
        case MPStats::bsRMS:
            result = std::sqrt(sumSquares / count);
            break;
        case MPStats::bsStdDeviation:
        case MPStats::bsVariance:
        case MPStats::bsStdError: {
            if (n < 2)
                return notAvailable(out);
            // For 1, 2, 3 the sums are 6 and 14, so the variance is (3 * 14 - 36) / (2 * 3) = 1.
            // The absolute value keeps a difference that rounding pushed below zero from reaching
            // the square root.
            const double variance = std::fabs(count * sumSquares - sum * sum) / ((count - 1) * count);
            result = stat == MPStats::bsStdDeviation ? std::sqrt(variance)
                     : stat == MPStats::bsVariance   ? variance
                                                     : std::sqrt(variance / count);
            break;
        }
        default: { // skewness and kurtosis
            if (n < 2)
                return notAvailable(out);
            // A second pass about the mean is needed for the third and fourth powers. The values
            // 1, 2, 3 give s2 = 2 and s4 = 2, so the kurtosis is 3 * 2 / 4 - 3 = -1.5.
            const double mean = sum / count;
            double s2 = 0.0, s3 = 0.0, s4 = 0.0;
            for (int i = 0; i < n; ++i) {
                const double d = values[i] - mean;
                const double d2 = d * d;
                s2 += d2;
                s3 += d2 * d;
                s4 += d2 * d2;
            }
            // Equal values have no spread, and both formulas divide by a power of s2.
            if (s2 == 0.0)
                return notAvailable(out);
            result = stat == MPStats::bsSkewness ? std::sqrt(count) * s3 / std::pow(s2, 1.5)
                                                 : count * s4 / (s2 * s2) - 3.0;
            break;
        }
        }
        break;
    }
    }
    out = finiteOrMarker(result);
    return false;
}

bool CalcSingleStatistic(QVector<double> &values, double &out, MPStats::basicStats stat)
{
    if (values.isEmpty())
        return true;
    return CalcSingleStatistic(values.data(), values.size(), out, stat);
}

double CalcMean(QVector<double> &values)
{
    return shortcut(values, MPStats::bsMean);
}

double CalcMedian(QVector<double> &values)
{
    return shortcut(values, MPStats::bsMedian);
}

double CalcStdDev(QVector<double> &values)
{
    return shortcut(values, MPStats::bsStdDeviation);
}

double CalcVariance(QVector<double> &values)
{
    return shortcut(values, MPStats::bsVariance);
}

double CalcStdErr(QVector<double> &values)
{
    return shortcut(values, MPStats::bsStdError);
}

// Fails with r = 0 when there are no pairs or when either series is constant, since the divisor
// would be zero. For x = 1, 2, 3 and y = 2, 4, 6 the sums are sxx = 2, syy = 8 and sxy = 4, so r =
// 4 / sqrt(16) = 1.
bool ComputePearson(const double *x, const double *y, int n, double &r)
{
    r = 0.0;
    if (n < 1)
        return true;
    double meanX = 0.0, meanY = 0.0;
    for (int i = 0; i < n; ++i) {
        meanX += x[i];
        meanY += y[i];
    }
    meanX /= n;
    meanY /= n;
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (int i = 0; i < n; ++i) {
        const double dx = x[i] - meanX;
        const double dy = y[i] - meanY;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    bool failed = true;
    if (sxx != 0.0 && syy != 0.0) {
        r = sxy / std::sqrt(syy * sxx);
        failed = false;
    }
    if (!std::isfinite(r))
        r = NotAvailable;
    return failed;
}

bool ComputePearson(const QVector<double> &x, const QVector<double> &y, double &r)
{
    r = 0.0;
    if (x.size() != y.size())
        return true;
    return ComputePearson(x.constData(), y.constData(), x.size(), r);
}

bool GetColumnRangeStats(double &out, int stat, DataWindow *window, int firstColumn, int lastColumn, int firstRow,
                         int lastRow, bool parseOnly)
{
    out = 0.0;
    if (!window)
        return !parseOnly;
    DataTableCellRange selection;
    const bool hasSelection = selectionBlock(*window, selection);
    if (firstRow == -1) {
        firstRow = hasSelection ? selection.startRow : 0;
        lastRow = hasSelection ? selection.endRow : window->getMaxRows() - 1;
    }
    // Here lastColumn is an offset: a selection starting at column 2 with lastColumn 1 gives the
    // single column 3.
    if (firstColumn == -1) {
        firstColumn = (hasSelection ? selection.startColumn : 0) + lastColumn;
        lastColumn = firstColumn;
    }
    window->boundRowColumnIndex(firstRow, firstColumn);
    window->boundRowColumnIndex(lastRow, lastColumn);
    const int last = window->FindLastFilledRow(firstRow, lastRow, firstColumn, lastColumn, true);
    // Counting the points of an empty block succeeds with the 0 stored at the start; any other
    // statistic fails.
    if (last < 0)
        return stat != MPStats::bsPoints;
    QVector<double> values;
    // The product is taken in 64 bits because rows times columns can overflow an int, and the
    // reservation is capped.
    values.reserve(int(qMin<qint64>(qint64(last - firstRow + 1) * (lastColumn - firstColumn + 1), 1 << 28)));
    for (int column = firstColumn; column <= lastColumn; ++column)
        window->gatherDataValues(values, firstRow, last, column);
    if (values.isEmpty())
        return true;
    return CalcSingleStatistic(values.data(), values.size(), out, MPStats::basicStats(stat));
}

bool GetCorrelationCoeff(double &r, DataWindow *window, int columnX, int columnY, int firstRow, int lastRow)
{
    r = 0.0;
    if (!window)
        return true;
    // A first row of -1 replaces both row arguments; a last row of -1 alone means up to the
    // window's last row.
    if (firstRow == -1) {
        DataTableCellRange selection;
        if (selectionBlock(*window, selection)) {
            firstRow = selection.startRow;
            lastRow = selection.endRow;
        } else {
            firstRow = 0;
            lastRow = window->getRowCount() - 1;
        }
    } else if (lastRow == -1) {
        lastRow = window->getRowCount() - 1;
    }
    window->boundRowIndex(firstRow);
    window->boundRowIndex(lastRow);
    if (!window->checkColumnIndex(columnX) || !window->checkColumnIndex(columnY) ||
        window->isColumnTextType(columnX) || window->isColumnTextType(columnY))
        return true;
    const int lastX = window->FindLastFilledRow(firstRow, lastRow, columnX, columnX, false);
    const int lastY = window->FindLastFilledRow(firstRow, lastRow, columnY, columnY, false);
    if (lastX < 0 || lastY < 0)
        return true;
    QVector<double> x, y;
    window->gatherDataValues(x, firstRow, lastX, columnX);
    window->gatherDataValues(y, firstRow, lastY, columnY);
    if (x.size() != y.size() || x.size() < 2)
        return true;
    return ComputePearson(x, y, r);
}
