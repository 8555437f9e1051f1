#include "formula/CalcStatistics.h"

#include "formula/CalcDataLink.h"
#include "formula/numerics/NumericDefs.h"

#include <algorithm>
#include <cmath>

namespace CalcStats {
namespace {

double finiteOrMarker(double value)
{
    return std::isfinite(value) ? value : MPLargeNumber;
}

bool fail(double &out)
{
    out = MPLargeNumber;
    return true;
}

void gatherValid(const CalcDataLink &link, int column, int firstRow, int lastRow, std::vector<double> &values)
{
    for (int row = firstRow; row <= lastRow; ++row)
        if (link.fillBits(row, column) == 1)
            values.push_back(link.value(row, column));
}

} // namespace

bool singleStatistic(double *values, int n, double &out, int statistic)
{
    if (n < 1)
        return true;
    if (statistic < 0 || statistic >= StatisticCount) {
        out = finiteOrMarker(out);
        return false;
    }
    double result = 0.0;
    switch (statistic) {
    case 0:
    case 1: {
        result = values[0];
        for (int i = 1; i < n; ++i)
            if (statistic == 0 ? values[i] < result : values[i] > result)
                result = values[i];
        break;
    }
    case 5: {
        for (int i = 1; i < n; ++i) {
            if (!(values[i - 1] <= values[i])) {
                // Values that are not numbers sort last, so the order stays strict.
                std::sort(values, values + n,
                          [](double a, double b) { return a < b || (!std::isnan(a) && std::isnan(b)); });
                break;
            }
        }
        result = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) * 0.5;
        break;
    }
    case 12:
        result = values[0];
        break;
    case 13:
        result = values[n - 1];
        break;
    default: {
        double sum = 0.0, sumSquares = 0.0;
        for (int i = 0; i < n; ++i) {
            sum += values[i];
            sumSquares += values[i] * values[i];
        }
        const double count = n;
        const double variance = n > 1 ? std::fabs(count * sumSquares - sum * sum) / ((count - 1) * count) : 0.0;
        switch (statistic) {
        case 2:
            result = sum;
            break;
        case PointsStatistic:
            result = count;
            break;
        case 4:
            result = sum / count;
            break;
        case 6:
            result = std::sqrt(sumSquares / count);
            break;
        case 7:
        case 8:
        case 9:
            if (n < 2)
                return fail(out);
            result = statistic == 7 ? std::sqrt(variance) : statistic == 8 ? variance : std::sqrt(variance / count);
            break;
        default: { // skewness and kurtosis
            if (n < 2)
                return fail(out);
            const double mean = sum / count;
            double s2 = 0.0, s3 = 0.0, s4 = 0.0;
            for (int i = 0; i < n; ++i) {
                const double d = values[i] - mean;
                const double d2 = d * d;
                s2 += d2;
                s3 += d2 * d;
                s4 += d2 * d2;
            }
            if (s2 == 0.0)
                return fail(out);
            result = statistic == 10 ? std::sqrt(count) * s3 / std::pow(s2, 1.5) : count * s4 / (s2 * s2) - 3.0;
            break;
        }
        }
        break;
    }
    }
    out = finiteOrMarker(result);
    return false;
}

bool blockStatistic(const CalcDataLink &link, int statistic, const CalcCellBlock &block,
                    std::vector<double> &buffer, double &out)
{
    out = 0.0;
    buffer.clear();
    for (int column = block.left; column <= block.right; ++column)
        gatherValid(link, column, block.top, block.bottom, buffer);
    if (buffer.empty())
        return statistic != PointsStatistic;
    return singleStatistic(buffer.data(), int(buffer.size()), out, statistic);
}

bool correlation(const CalcDataLink &link, int columnX, int columnY, int firstRow, int lastRow,
                 std::vector<double> &bufferX, std::vector<double> &bufferY, double &r)
{
    r = 0.0;
    const int columns = link.columnCount();
    if (columnX < 0 || columnX >= columns || columnY < 0 || columnY >= columns || link.isTextColumn(columnX) ||
        link.isTextColumn(columnY))
        return true;
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, link.rowCount() - 1);
    bufferX.clear();
    bufferY.clear();
    gatherValid(link, columnX, firstRow, lastRow, bufferX);
    gatherValid(link, columnY, firstRow, lastRow, bufferY);
    const size_t n = bufferX.size();
    if (n != bufferY.size() || n < 2)
        return true;
    double meanX = 0.0, meanY = 0.0;
    for (size_t i = 0; i < n; ++i) {
        meanX += bufferX[i];
        meanY += bufferY[i];
    }
    meanX /= double(n);
    meanY /= double(n);
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double dx = bufferX[i] - meanX;
        const double dy = bufferY[i] - meanY;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    if (sxx == 0.0 || syy == 0.0)
        return true;
    r = finiteOrMarker(sxy / std::sqrt(syy * sxx));
    return false;
}

} // namespace CalcStats
