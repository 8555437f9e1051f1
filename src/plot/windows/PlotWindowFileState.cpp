/*
 * Leaves reading a general-fit record, version included, to GeneralFitTable.
 */
#include "plot/windows/PlotWindow.h"

QByteArray PlotWindow::readGeneralFits(QDataStream &stream, int fileVersion)
{
    return GeneralFitTable::readPlotRecord(stream, fileVersion);
}
