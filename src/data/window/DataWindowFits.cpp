// The curve fits kept with the columns, their values for the calculator, and
// the columns of fitted values appended from the curve-fit dialog.
#include "data/window/DataWindow.h"

#include "core/Accessors.h"
#include "data/window/DataWindowServices.h"
#include "resources/ErrorStrings.h"

#include <algorithm>
#include <new>

namespace {

// What a column outside the window answers for its fits: always empty, so
// nothing a caller adds there survives the next call.
QVector<RegInfo> &noFits()
{
    static QVector<RegInfo> none;
    none.clear();
    return none;
}

// The general fit of a name in the front plot window's library, as a fit
// kind; -1 when there is no plot window or no fit of that name.
int generalFitKindOfName(const QString &name)
{
    const auto &lookUp = dataWindowServices().generalFitIndex;
    const int id = lookUp ? lookUp(name) : -1;
    return id < 0 ? -1 : id + RegInfo::FirstGeneralFit;
}

// Asks the plots to drop the label of a fit that has one.
void removeFitLabel(int windowId, const RegInfo &fit)
{
    if (fit.displayId != -1)
        RemoveCurveFitLabel(windowId, fit.displayId, fit.type);
}

// A double column of the rows with the header, or null when memory is short.
DataColumnPtr makeFittedColumn(const ColumnInfo &info, int rows)
{
    try {
        DataColumnPtr column(createDataColumn(MP::DoubleType, info, rows));
        return !column.isNull() && column->getColumnSize() == rows ? column : DataColumnPtr();
    } catch (const std::bad_alloc &) {
        return DataColumnPtr();
    }
}

} // namespace

QVector<RegInfo> &DataWindow::getCurveFitList(int column)
{
    return checkColumnIndex(column) ? columns[column]->getCurveFitList() : noFits();
}

const QVector<RegInfo> &DataWindow::getCurveFitList(int column) const
{
    static const QVector<RegInfo> none;
    return checkColumnIndex(column) ? columns.at(column)->getCurveFitList() : none;
}

bool DataWindow::columnHasCurveFit(int column) const
{
    return checkColumnIndex(column) && columns.at(column)->getCurveFitCount() > 0;
}

bool DataWindow::columnHasCurveFitOfType(int column, int type) const
{
    return checkColumnIndex(column) && columns.at(column)->hasCurveFitOfType(type);
}

int DataWindow::findCurveFitOfType(int column, int type, bool emptyOnly) const
{
    if (!checkColumnIndex(column))
        return -1;
    const AbstractDataColumn &data = *columns.at(column);
    return emptyOnly ? data.findEmptyCurveFitOfType(type) : data.findCurveFitOfType(type);
}

int DataWindow::countColumnsWithFits() const
{
    return int(std::count_if(columns.begin(), columns.end(),
                             [](const DataColumnPtr &c) { return c->getCurveFitCount() > 0; }));
}

int DataWindow::countTotalNumberOfFits() const
{
    int total = 0;
    for (const DataColumnPtr &c : columns)
        total += c->getCurveFitCount();
    return total;
}

void DataWindow::deleteColumnCurveFits(int column, bool removeLabels)
{
    if (!checkColumnIndex(column))
        return;
    AbstractDataColumn &data = *columns[column];
    if (removeLabels) {
        for (const RegInfo &fit : qAsConst(data.getCurveFitList()))
            removeFitLabel(windowId, fit);
    }
    data.clearCurveFitList();
}

void DataWindow::deleteColumnCurveFit(int column, int index, bool removeLabel)
{
    if (!checkColumnIndex(column))
        return;
    AbstractDataColumn &data = *columns[column];
    const int count = data.getCurveFitCount();
    if (count == 0)
        return;
    if (removeLabel)
        removeFitLabel(windowId, data.getCurveFitList().at(std::clamp(index, 0, count - 1)));
    data.deleteCurveFit(index);
}

int DataWindow::getCurveFitValue(int column, int fitType, double x, double &y, const QString &fitName)
{
    int index = -1;
    if (checkColumnIndex(column)) {
        const AbstractDataColumn &data = *columns.at(column);
        if (fitType == -1 && fitName.isEmpty()) {
            // The lowest general-fit kind the column holds.
            for (int kind = RegInfo::FirstGeneralFit; kind <= RegInfo::LastGeneralFit && index < 0; ++kind)
                index = data.findCurveFitOfType(kind);
        } else {
            const int kind = fitType == -1 ? generalFitKindOfName(fitName) : fitType;
            index = kind < 0 ? -1 : data.findCurveFitOfType(kind);
        }
    }
    if (index < 0) {
        showError(ErrorStrings::Err74);
        return -1;
    }
    const RegInfo &fit = columns.at(column)->getCurveFitList().at(index);
    return interpolateFitValue(fit.xPoints, fit.yPoints, x, y) ? 1 : 0;
}

bool DataWindow::addFittedValues(const QVector<QString> &titles, const QVector<QVector<double>> &values,
                                 const QVector<QVector<bool>> &skip, MiscStrings::MiscStringId macroTitle)
{
    const int n = titles.size();
    bool consistent = values.isEmpty() || values.size() == n;
    if (!skip.isEmpty()) {
        consistent = consistent && skip.size() == values.size();
        for (int j = 0; consistent && j < skip.size(); ++j)
            consistent = skip[j].size() == values[j].size();
    }
    if (!consistent) {
        MPBeep();
        return true;
    }
    if (n == 0)
        return false;
    // Every value must find a row: the longest vector sets the row count.
    int rows = 0;
    for (const QVector<double> &v : values)
        rows = std::max(rows, v.size());

    int free = 1;
    for (int c = columnCount - 1; c >= 1; --c) {
        if (!IsColumnEmpty(c)) {
            free = c + 1;
            break;
        }
    }
    const int end = free + n;
    if (end > MaxColumns - 1) {
        MPBeep();
        return true;
    }
    // Refused before the macro opens, so a refusal leaves no step behind.
    if (rows > MaxRows) {
        showError(ErrorStrings::Err1);
        return true;
    }

    const DataTableCellRange selection = getSelectionRange();
    const DataTableCell cell = getCurrentCell();
    beginUndoMacro(macroTitle);
    buildSaveSelectionRange(selection, cell);
    buildDataRestored(0, 0, rowCount - 1, columnCount - 1);
    buildHeaderRestored(0, columnCount - 1);
    if (checkColumnIndex(free)) {
        DataTableCellRange saved(0, free, rows - 1, end - 1);
        boundCellRange(saved);
        buildSaveRowColumnRange(saved, true, true);
    }
    if (end > columnCount)
        buildSetMaxColumns(end, columnCount);
    if (rows > rowCount)
        buildSetMaxRows(std::min(rowCount + GetAdjustedNumRows(rows - rowCount), int(MaxRows)), rowCount);
    // A shortage of memory while growing has been reported by the window.
    if (columnCount < end || rowCount < rows) {
        endUndoMacro();
        return true;
    }

    QVector<DataColumnPtr> fitted;
    fitted.reserve(n);
    bool failed = false;
    for (int c = free; c < end && !failed; ++c) {
        if (getColumnDataType(c) != MP::DoubleType)
            buildChangeDataType(c, MP::DoubleType, true);
        failed = getColumnDataType(c) != MP::DoubleType;
    }
    for (int j = 0; j < n && !failed; ++j) {
        ColumnInfo info = getColumnInfo(free + j);
        info.setColumnName(titles[j]);
        const DataColumnPtr column = makeFittedColumn(info, rows);
        failed = column.isNull();
        if (failed)
            break;
        const QVector<double> none;
        const QVector<double> &given = j < values.size() ? values[j] : none;
        for (int k = 0; k < given.size(); ++k) {
            if (skip.isEmpty() || !skip[j][k])
                SetValueAndMask(column, k, given[k]);
        }
        fitted.append(column);
    }
    if (failed) {
        showError(ErrorStrings::Err140);
        endUndoMacro();
        return true;
    }

    buildApplySliceData(DataTableCell(0, free), fitted);
    autoAdjustColumnRange(free, end - 1, true);
    buildSetSelectionRange(selection, cell, true);
    buildHeaderModified(free, columnCount - 1);
    buildDataModified(0, free, rowCount - 1, columnCount - 1);
    endUndoMacro();
    return false;
}
