#include "formula/CalcDataLink.h"

#include "core/AbortCheck.h"
#include "core/Accessors.h"
#include "data/DataWindow.h"

// The data window does not hold columns yet: the link reports a window
// without cells, so reads end in the calculator's own column and cell errors
// and growth is refused with the window's limit messages.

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
    return 0;
}

int CalcDataLink::rowCount() const
{
    return 0;
}

void CalcDataLink::rememberSelection()
{
}

bool CalcDataLink::selectionBlock(CalcCellBlock &) const
{
    return false;
}

void CalcDataLink::restoreSelection()
{
}

bool CalcDataLink::isTextColumn(int) const
{
    return false;
}

int CalcDataLink::fillBits(int, int) const
{
    return 0;
}

double CalcDataLink::value(int, int) const
{
    return 0.0;
}

QString CalcDataLink::text(int, int) const
{
    return QString();
}

void CalcDataLink::setValue(int, int, double)
{
}

void CalcDataLink::setText(int, int, const QString &)
{
}

void CalcDataLink::clearCell(int, int)
{
}

void CalcDataLink::setMasked(int, int, bool)
{
}

void CalcDataLink::setColumnName(int, const QString &)
{
}

bool CalcDataLink::addColumns(int count)
{
    if (count > 0 && isAvailable())
        ShowErrorMessage(ErrorStrings::Err0);
    return count > 0;
}

bool CalcDataLink::addRows(int count)
{
    if (count > 0 && isAvailable())
        ShowErrorMessage(ErrorStrings::Err1);
    return count > 0;
}

int CalcDataLink::curveFitValue(int, int, double, double &, const QString &)
{
    if (isAvailable())
        ShowErrorMessage(ErrorStrings::Err74);
    return FitRefused;
}

bool CalcDataLink::isNoUndo() const
{
    return false;
}

void CalcDataLink::setNoUndo(bool)
{
}

void CalcDataLink::openChanges()
{
}

void CalcDataLink::markChanged()
{
}

void CalcDataLink::announceHeaders()
{
}

void CalcDataLink::announceData()
{
}

void CalcDataLink::closeChanges()
{
}
