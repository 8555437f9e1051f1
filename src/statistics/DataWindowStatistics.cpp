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

namespace {

constexpr int SummaryRows = 12;
constexpr double TextMarker = 1.79e308;

} // namespace

bool computeSummaryTable(const DataWindow &window, DataTableCellRange &range, QVector<QVector<double>> &table)
{
    range = window.getSelectionRange();
    if (range.isEmpty())
        range = DataTableCellRange(0, 0, window.getRowCount() - 1, window.getColumnCount() - 1);
    range = range.ordered();
    window.boundCellRange(range);
    const int last = window.FindLastFilledRow(range, false);
    if (last < 0)
        return false;
    range.truncateRowRange(last);
    table.clear();
    QVector<double> values;
    for (int column = range.startColumn; column <= range.endColumn; ++column) {
        QVector<double> stats(SummaryRows, TextMarker);
        if (!window.isColumnTextType(column)) {
            values.clear();
            window.gatherDataValues(values, range.startRow, range.endRow, column);
            if (values.isEmpty()) {
                stats.fill(-TextMarker);
                stats[MPStats::bsPoints] = 0.0;
            } else {
                CalcSummaryStatistics(values.data(), values.size(), stats.data());
            }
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
