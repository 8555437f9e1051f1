#pragma once

class DataWindow;

// The descriptive statistics over the cells of a data window; both results
// are true on failure.

// One statistic over the filled, unmasked cells of a block. A first row of -1
// takes the selection's rows; a first column of -1 makes the block the single
// column `lastColumn` counted from the selection's first column. Without a
// window a check (parseOnly) succeeds and a run fails.
bool GetColumnRangeStats(double &out, int stat, DataWindow *window, int firstColumn, int lastColumn, int firstRow,
                         int lastRow, bool parseOnly);
// Pearson's correlation of two numeric columns, row by row; columns whose
// unmasked values do not lie on the same rows fail.
bool GetCorrelationCoeff(double &r, DataWindow *window, int columnX, int columnY, int firstRow, int lastRow);
