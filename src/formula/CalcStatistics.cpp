/*
 * Collects the usable cells of a data window into plain arrays and hands these to the numeric
 * routines. The caller's buffers are cleared before they are filled, so a result does not depend
 * on their former contents.
 */
#include "formula/CalcStatistics.h"

#include "formula/CalcDataLink.h"
#include "formula/numerics/BasicStats.h"

#include <algorithm>
#include <cmath>

namespace CalcStats {
namespace {

// Appends without clearing, which lets blockStatistic join several columns into one sample, column
// after column from the left.
void gatherValid(const CalcDataLink &link, int column, int firstRow, int lastRow, std::vector<double> &values)
{
    for (int row = firstRow; row <= lastRow; ++row)
        if (link.fillBits(row, column) == 1)
            values.push_back(link.value(row, column));
}

} // namespace

bool singleStatistic(double *values, int n, double &out, int statistic)
{
    return CalcSingleStatistic(values, n, out, MPStats::basicStats(statistic));
}

bool blockStatistic(const CalcDataLink &link, int statistic, const CalcCellBlock &block,
                    std::vector<double> &buffer, double &out)
{
    out = 0.0;
    buffer.clear();
    for (int column = block.left; column <= block.right; ++column)
        gatherValid(link, column, block.top, block.bottom, buffer);
    // With no usable cell, 0 points is a valid answer and already stands in out.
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
    // A range wholly outside the window becomes empty here and then fails for having fewer than
    // two values.
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, link.rowCount() - 1);
    bufferX.clear();
    bufferY.clear();
    gatherValid(link, columnX, firstRow, lastRow, bufferX);
    gatherValid(link, columnY, firstRow, lastRow, bufferY);
    const size_t n = bufferX.size();
    // Pairs are formed by place in the buffers, so the counts must agree. X valid in rows 0, 1, 3
    // and Y in rows 0, 2, 3 pair X of row 1 with Y of row 2.
    if (n != bufferY.size() || n < 2)
        return true;
    return ComputePearson(bufferX.data(), bufferY.data(), int(n), r);
}

} // namespace CalcStats
