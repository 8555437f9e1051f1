/*
 * Looks a number up in a table held in two columns and interpolates linearly between its points.
 * getTableData trims the table to its first and last valid rows, then reads the cells directly if
 * no row between is invalid, or gathers the valid rows into vectors first. Both ways end in
 * lookUp, which reads points through two callables and so needs no copy in the direct case. Keys
 * must run in one direction, rising or falling, because the search halves the range by comparing
 * them.
 */
#include "formula/Calculator.h"

#include "formula/CalcDataLink.h"

#include <algorithm>
#include <cmath>

namespace {

// The tolerance is one part in 10^12 of the smaller magnitude: near a key of 1000, a difference of
// about 1e-9 still counts as equal. A key of 0 is matched by 0 alone, as the smaller magnitude is
// then 0.
bool sameKey(double a, double key)
{
    return a == key || std::fabs(a - key) * 1e12 <= std::min(std::fabs(a), std::fabs(key));
}

// Linear interpolation in n >= 2 monotonic keys, extrapolated from the end
// segments; key(i) and value(i) read point i.
template <class Key, class Value>
double lookUp(double a, int n, Key key, Value value)
{
    const bool descending = key(0) > key(n - 1);
    // lo and hi are the places of the smallest and the largest key, so the two range tests below
    // serve both directions.
    const int lo = descending ? n - 1 : 0;
    const int hi = descending ? 0 : n - 1;
    int candidate;
    int first;
    if (a < key(lo)) {
        candidate = lo;
        // Beyond an end the outermost segment is extended. With 5 falling keys the smallest is at
        // index 4, and its segment starts at n - 2 = 3.
        first = lo == 0 ? 0 : n - 2;
    } else if (a > key(hi)) {
        candidate = hi;
        first = hi == 0 ? 0 : n - 2;
    } else {
        int left = 0;
        int right = n - 1;
        // The argument stays between key(left) and key(right). For keys 1, 2, 4 and argument 3,
        // mid 1 holds 2, left becomes 1, and the search ends on the segment from index 1 to 2.
        while (right - left > 1) {
            const int mid = left + (right - left) / 2;
            const double k = key(mid);
            if (k == a)
                return value(mid);
            if (descending ? a < k : a > k)
                left = mid;
            else
                right = mid;
        }
        candidate = left;
        first = left;
    }
    // A near hit returns the stored value itself, without the rounding of the formula below.
    if (sameKey(a, key(candidate)))
        return value(candidate);
    const double k0 = key(first), k1 = key(first + 1);
    const double v0 = value(first), v1 = value(first + 1);
    // Two equal keys give no slope; the first point's value stands.
    if (k1 == k0)
        return v0;
    return v0 + (a - k0) * (v1 - v0) / (k1 - k0);
}

bool validRow(const CalcDataLink &link, int row, int keyColumn, int valueColumn)
{
    return link.fillBits(row, keyColumn) == 1 && link.fillBits(row, valueColumn) == 1;
}

} // namespace

bool Calculator::findTableRows(const CalcDataLink &link, int keyColumn, int valueColumn, int &first, int &last,
                               bool &allValid)
{
    const int rows = link.rowCount();
    first = 0;
    while (first < rows && !validRow(link, first, keyColumn, valueColumn))
        ++first;
    last = rows - 1;
    while (last > first && !validRow(link, last, keyColumn, valueColumn))
        --last;
    allValid = true;
    for (int row = first + 1; row < last && allValid; ++row)
        allValid = validRow(link, row, keyColumn, valueColumn);
    // Without a valid row first ends at rows and last at rows - 1; with a single one they are
    // equal. This one test covers both failures.
    return last <= first;
}

void Calculator::gatherTableRows(const CalcDataLink &link, int keyColumn, int valueColumn, int firstRow, int lastRow,
                                 std::vector<double> &keys, std::vector<double> &values)
{
    keys.clear();
    values.clear();
    for (int row = firstRow; row <= lastRow; ++row) {
        if (validRow(link, row, keyColumn, valueColumn)) {
            keys.push_back(link.value(row, keyColumn));
            values.push_back(link.value(row, valueColumn));
        }
    }
}

bool Calculator::getTableData(double argument, const CalcDataLink &link, int keyColumn, int valueColumn,
                              double &result)
{
    int first = 0, last = 0;
    bool allValid = true;
    if (findTableRows(link, keyColumn, valueColumn, first, last, allValid))
        return true;
    // Row offsets can stand for point numbers only when there is no gap between the ends.
    if (allValid)
        return getTableDataA(argument, link, keyColumn, valueColumn, first, last, result);
    return getTableDataB(argument, link, keyColumn, valueColumn, first, last, result);
}

bool Calculator::getTableDataA(double argument, const CalcDataLink &link, int keyColumn, int valueColumn,
                               int firstRow, int lastRow, double &result)
{
    if (lastRow <= firstRow)
        return true;
    result = lookUp(
        argument, lastRow - firstRow + 1, [&](int i) { return link.value(firstRow + i, keyColumn); },
        [&](int i) { return link.value(firstRow + i, valueColumn); });
    return false;
}

bool Calculator::getTableDataB(double argument, const CalcDataLink &link, int keyColumn, int valueColumn,
                               int firstRow, int lastRow, double &result)
{
    std::vector<double> keys, values;
    gatherTableRows(link, keyColumn, valueColumn, firstRow, lastRow, keys, values);
    return interpolateTable(argument, keys, values, result);
}

bool Calculator::interpolateTable(double argument, const std::vector<double> &keys, const std::vector<double> &values,
                                  double &result)
{
    // The shorter vector sets the count, so no key is read without its value.
    const int n = int(std::min(keys.size(), values.size()));
    if (n < 2)
        return true;
    result = lookUp(
        argument, n, [&](int i) { return keys[size_t(i)]; }, [&](int i) { return values[size_t(i)]; });
    return false;
}
