#pragma once

class DataWindow;

// A window that an import has just filled gets columns wide enough for
// their titles and values, by the window's own fit-width rule, so that a
// fresh import shows no cells of "#". The rule formats every filled row;
// a column of more rows than this is measured on a bounded sample that
// holds the rows whose text can be longest, so that fitting stays a small
// part of a large import.
constexpr int FitImportedExactRows = 100000;
void fitImportedColumns(DataWindow *window);
