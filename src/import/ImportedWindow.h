#pragma once

class DataWindow;

// A window that an import has just filled gets columns wide enough for
// their titles and values, by the window's own fit-width rule, so that a
// fresh import shows no cells of "#". The rule formats every filled row;
// a column of more rows than this is measured on a bounded sample that
// holds the rows whose text can be longest (its extremes, its most digits,
// its longest text, first and last rows, rows spread evenly), so that
// fitting stays a small part of an import: formatting every row of 10,000
// took as long as reading them.
constexpr int FitImportedExactRows = 2000;
void fitImportedColumns(DataWindow *window);
