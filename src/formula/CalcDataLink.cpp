#include "formula/CalcDataLink.h"

#include "core/AbortCheck.h"
#include "data/columns/AbstractDataColumn.h"
#include "data/window/DataWindow.h"

#include <algorithm>

CalcDataLink::CalcDataLink(DataWindow *window) : dataWindow(window)
{
}

CalcDataLink::~CalcDataLink() = default;

DataWindow *CalcDataLink::window() const
{
    return dataWindow.data();
}

bool CalcDataLink::isAvailable() const
{
    return !dataWindow.isNull();
}

void CalcDataLink::protect(AbortCheck &check)
{
    if (isAvailable())
        check.protect(dataWindow.data());
}

QWidget *CalcDataLink::dialogParent() const
{
    return dataWindow.data();
}

int CalcDataLink::columnCount() const
{
    const DataWindow *w = dataWindow.data();
    return w ? w->getMaxColumns() : 0;
}

int CalcDataLink::rowCount() const
{
    const DataWindow *w = dataWindow.data();
    return w ? w->getMaxRows() : 0;
}

void CalcDataLink::rememberSelection()
{
    if (!isAvailable())
        return;
    keptRange = dataWindow->getSelectionRange();
    keptCell = dataWindow->getCurrentCell();
}

bool CalcDataLink::selectionBlock(CalcCellBlock &block) const
{
    if (keptRange.isEmpty())
        return false;
    const DataTableCellRange range = keptRange.ordered();
    block.top = range.startRow;
    block.bottom = range.endRow;
    block.left = range.startColumn;
    block.right = range.endColumn;
    return true;
}

void CalcDataLink::restoreSelection()
{
    if (!isAvailable())
        return;
    if (!keptRange.isEmpty())
        dataWindow->buildSetSelectionRange(keptRange, keptCell, true);
    else
        dataWindow->buildSetCurrentCell(keptCell, false, false);
}

// The per-cell reads ask the guarded pointer itself: they run for every cell
// of a run and need no second virtual call.
bool CalcDataLink::isTextColumn(int column) const
{
    const DataWindow *w = dataWindow.data();
    return w && w->isColumnTextType(column);
}

int CalcDataLink::fillBits(int row, int column) const
{
    const DataWindow *w = dataWindow.data();
    return w ? w->columnRef(column).getFillValue(row) & 3 : 0;
}

double CalcDataLink::value(int row, int column) const
{
    const DataWindow *w = dataWindow.data();
    return w ? w->columnRef(column).getDataValue(row) : 0.0;
}

void CalcDataLink::readRows(int column, int first, int count, double *values, unsigned char *bits) const
{
    const DataWindow *w = dataWindow.data();
    if (!w) {
        std::fill(values, values + count, 0.0);
        std::fill(bits, bits + count, 0);
        return;
    }
    const AbstractDataColumn &source = w->columnRef(column);
    const short *fill = source.getFillPtr() + first;
    for (int i = 0; i < count; ++i)
        bits[i] = (unsigned char)(fill[i] & 3);
    if (source.getDataType() == MP::DoubleType) {
        const double *from = static_cast<const double *>(source.getDataPtr()) + first;
        std::copy(from, from + count, values);
    } else {
        for (int i = 0; i < count; ++i)
            values[i] = source.getDataValue(first + i);
    }
}

QString CalcDataLink::text(int row, int column) const
{
    const DataWindow *w = dataWindow.data();
    return w ? w->columnRef(column).getStringValue(row) : QString();
}

void CalcDataLink::setValue(int row, int column, double value)
{
    if (DataWindow *w = dataWindow.data())
        w->buildPgmSetDataValue(row, column, value);
}

void CalcDataLink::setText(int row, int column, const QString &text)
{
    if (isAvailable())
        dataWindow->buildPgmSetStringValue(row, column, text);
}

void CalcDataLink::clearCell(int row, int column)
{
    if (isAvailable())
        dataWindow->buildPgmClearCell(row, column);
}

void CalcDataLink::setMasked(int row, int column, bool masked)
{
    if (isAvailable())
        dataWindow->buildPgmSetMaskBit(row, column, masked);
}

void CalcDataLink::setColumnName(int column, const QString &name)
{
    if (isAvailable())
        dataWindow->buildSetColumnName(column, name);
}

bool CalcDataLink::addColumns(int count)
{
    if (count <= 0)
        return false;
    return !isAvailable() || dataWindow->AddColumns(count) != 0;
}

bool CalcDataLink::addRows(int count)
{
    if (count <= 0)
        return false;
    return !isAvailable() || dataWindow->AddRows(count) != 0;
}

int CalcDataLink::curveFitValue(int column, int fitKind, double x, double &y, const QString &fitName)
{
    return isAvailable() ? dataWindow->getCurveFitValue(column, fitKind, x, y, fitName) : FitRefused;
}

bool CalcDataLink::isNoUndo() const
{
    return isAvailable() && dataWindow->isNoUndo();
}

void CalcDataLink::setNoUndo(bool on)
{
    if (isAvailable())
        dataWindow->setNoUndo(on);
}

void CalcDataLink::openChanges()
{
    if (!isAvailable())
        return;
    const int lastColumn = dataWindow->getMaxColumns() - 1;
    const int lastRow = dataWindow->getMaxRows() - 1;
    dataWindow->beginUndoMacro(MiscStrings::Misc146);
    dataWindow->buildCallAutoRefreshUndo();
    dataWindow->buildSaveSelectionRange(keptRange, keptCell);
    dataWindow->buildHeaderRestored(0, lastColumn);
    dataWindow->buildDataRestored(0, 0, lastRow, lastColumn);
}

void CalcDataLink::markChanged()
{
    if (isAvailable())
        dataWindow->setWindowChanged(true);
}

void CalcDataLink::announceHeaders()
{
    if (isAvailable())
        dataWindow->buildHeaderModified(0, dataWindow->getMaxColumns() - 1);
}

void CalcDataLink::announceData()
{
    if (isAvailable())
        dataWindow->buildDataModified(0, 0, dataWindow->getMaxRows() - 1, dataWindow->getMaxColumns() - 1);
}

void CalcDataLink::closeChanges()
{
    if (!isAvailable())
        return;
    dataWindow->buildCallAutoRefresh();
    dataWindow->endUndoMacro();
}
