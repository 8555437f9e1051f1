#pragma once

#include <QVector>

class DataWindow;
class DataTableCellRange;

// The Functions-menu entry points of statistics on a data window. None of
// them changes the window; each does nothing for a null window.
void doDWSummaryStats(DataWindow *window);
void doStudentT(DataWindow *window);
void doWilcoxon(DataWindow *window);
void doAnova(DataWindow *window);
void doKruskalWallis(DataWindow *window);
void doFriedman(DataWindow *window);

// The twelve summary statistics of every column of the range (as the summary
// window shows them); false when no row of the range is filled.
bool computeSummaryTable(const DataWindow &window, DataTableCellRange &range, QVector<QVector<double>> &table);
