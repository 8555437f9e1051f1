#pragma once

class DataWindow;

// A window that an import has just filled gets columns wide enough for
// their titles and values, by the window's own fit-width rule, so that a
// fresh import shows no cells of "#". The rule measures every filled row,
// so a window of more rows than this keeps its widths: the measuring would
// cost seconds there.
constexpr int FitImportedRowLimit = 100000;
void fitImportedColumns(DataWindow *window);
