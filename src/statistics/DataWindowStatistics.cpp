/*
 * Opens the statistics dialogs for a data window and builds the table behind the summary dialog.
 * computeSummaryTable settles the range, then has columnSummary gather and evaluate one column at
 * a time through a shared buffer; doDWSummaryStats pairs the resulting rows with the column names.
 * The test entry points each build a dialog on the stack and run it through DataDialogRunner.
 */
#include "statistics/DataWindowStatistics.h"

#include "resources/ErrorStrings.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "data/window/DataWindow.h"
#include "shell/DataDialogRunner.h"
#include "shell/MiscSettings.h"
#include "statistics/AnovaDialog.h"
#include "formula/numerics/BasicStats.h"
#include "statistics/SummaryStats.h"
#include "statistics/TTestDialog.h"
#include "statistics/Wilcoxon.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVector>

#include <memory>

namespace {

constexpr int SummaryRows = 12;
constexpr double TextMarker = 1.79e308;

// The statistics of the filled, unmasked values of rows first .. last of a
// column, gathered into values (room for every row) with the summary's
// first pass taken on the way; false when there is none.
bool columnSummary(const AbstractDataColumn &column, int first, int last, double *values, double *out)
{
    const DataColumnRowReader cells(column);
    int row = first;
    while (row <= last && !cells.isFilledNotMasked(row))
        ++row;
    if (row > last)
        return false;
    // The first usable value only seeds the sums. The row is not advanced, so the loop below adds
    // that same value as the first of the n values.
    SummarySums sums(cells.getDataValue(row));
    int n = 0;
    for (; row <= last; ++row) {
        if (cells.isFilledNotMasked(row)) {
            const double x = cells.getDataValue(row);
            values[n++] = x;
            sums.add(x);
        }
    }
    finishSummaryStatistics(sums, values, n, out);
    return true;
}

} // namespace

// The range is an output: it returns the rows and columns actually summarised, and the table holds
// one entry per column in that order. On failure the table is left as it was.
bool computeSummaryTable(const DataWindow &window, DataTableCellRange &range, QVector<QVector<double>> &table)
{
    // An empty selection stands for the whole window.
    range = window.getSelectionRange();
    if (range.isEmpty())
        range = DataTableCellRange(0, 0, window.getRowCount() - 1, window.getColumnCount() - 1);
    range = range.ordered();
    window.boundCellRange(range);
    const int last = window.FindLastFilledRow(range, false);
    if (last < 0)
        return false;
    // Cutting the range before the buffer is allocated keeps its size to the rows that can hold
    // values.
    range.truncateRowRange(last);
    table.clear();
    table.reserve(range.endColumn - range.startColumn + 1);
    // One buffer for every column, left uninitialised: each value is written
    // before it is read.
    std::unique_ptr<double[]> values(new double[size_t(range.endRow - range.startRow + 1)]);
    for (int column = range.startColumn; column <= range.endColumn; ++column) {
        // The fill value tells the cases apart: a text column keeps the positive marker
        // throughout, and a column without usable values gets the negative marker with a point
        // count of 0.
        QVector<double> stats(SummaryRows, TextMarker);
        if (!window.isColumnTextType(column) &&
            !columnSummary(window.columnRef(column), range.startRow, range.endRow, values.get(), stats.data())) {
            stats.fill(-TextMarker);
            stats[MPStats::bsPoints] = 0.0;
        }
        table.append(stats);
    }
    return true;
}

void doDWSummaryStats(DataWindow *window)
{
    if (!window)
        return;
    DataTableCellRange range;
    QVector<QVector<double>> table;
    if (!computeSummaryTable(*window, range, table)) {
        ShowErrorMessage(ErrorStrings::Err30);
        return;
    }
    // The names must follow the same column order as the table, so they run over the range that
    // computeSummaryTable settled.
    QStringList names;
    for (int column = range.startColumn; column <= range.endColumn; ++column)
        names.append(window->getColumnName(column));
    SummaryStats dialog(names, table, window);
    dialog.exec();
}

void doStudentT(DataWindow *window)
{
    if (!window)
        return;
    // The t test and the Wilcoxon test are both given the same tTest settings object.
    StudentT dialog(window, GetMiscSettings().tTest, window);
    DataDialogRunner::exec(dialog);
}

void doWilcoxon(DataWindow *window)
{
    if (!window)
        return;
    Wilcoxon dialog(window, GetMiscSettings().tTest, window);
    DataDialogRunner::exec(dialog);
}

void doAnova(DataWindow *window)
{
    if (!window)
        return;
    // One dialog class serves three tests; the mode passed here selects between them.
    Anova dialog(window, AnovaResults::AnovaMode, window);
    DataDialogRunner::exec(dialog);
}

void doKruskalWallis(DataWindow *window)
{
    if (!window)
        return;
    Anova dialog(window, AnovaResults::KruskalWallisMode, window);
    DataDialogRunner::exec(dialog);
}

void doFriedman(DataWindow *window)
{
    if (!window)
        return;
    Anova dialog(window, AnovaResults::FriedmanMode, window);
    DataDialogRunner::exec(dialog);
}
