#pragma once

#include <vector>

class CalcDataLink;
struct CalcCellBlock;

// The column statistics of calculator programs: one of the basic statistics
// (0 minimum, 1 maximum, 2 sum, 3 number of points, 4 mean, 5 median, 6 root
// mean square, 7 standard deviation, 8 variance, 9 standard error,
// 10 skewness, 11 kurtosis, 12 first, 13 last) over the filled, unmasked
// cells of a block, and the correlation of two columns. Every function
// answers true on failure. The buffers are the caller's, so that a statistic
// per row allocates nothing once they have grown.
namespace CalcStats {

enum { StatisticCount = 14, PointsStatistic = 3 };

// One statistic of values[0..n-1]; the median sorts the values in place.
// Failure: no values (out untouched), too few values for a spread or no
// spread for skewness and kurtosis (out 1.79e308). A statistic number outside
// 0-13 leaves out as it is.
bool singleStatistic(double *values, int n, double &out, int statistic);

// The statistic over the block (rows and columns inside the window); out
// starts at 0. An empty block gives 0 points and fails every other statistic.
bool blockStatistic(const CalcDataLink &link, int statistic, const CalcCellBlock &block,
                    std::vector<double> &buffer, double &out);

// Pearson's correlation of two numeric columns over rows first..last, the
// k-th valid value of one paired with the k-th of the other; r starts at 0.
bool correlation(const CalcDataLink &link, int columnX, int columnY, int firstRow, int lastRow,
                 std::vector<double> &bufferX, std::vector<double> &bufferY, double &r);

} // namespace CalcStats
