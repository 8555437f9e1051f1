#pragma once

// A hidden data window of Double columns for the plot-building benchmarks:
// column 0 is r / 1000, column c is sin(c r / 1000).

#include "shell/MPApplication.h"
#include "data/window/DataWindow.h"
#include "plot/canvas/Plot.h"

#include <cmath>

inline DataWindow *makeBigDataWindow(int columns, int rows)
{
    DataWindow *d = MPApplication::instance()->createNewDataWindow(columns, rows, false, false);
    for (int c = 0; c < columns; ++c) {
        d->changeDataType(c, MP::DoubleType, false);
        AbstractDataColumn *col = d->getColumn(c).data();
        for (int r = 0; r < rows; ++r) {
            col->setDataValue(r, c == 0 ? r * 0.001 : std::sin(r * 0.001 * c));
            col->setFillBit(r);
        }
    }
    return d;
}

// Puts every row of columns 0 .. columns - 1 of the window into the plot's
// one selection group, each variable drawn as a plain line without markers
// or drop lines.
inline void selectLineColumns(Plot &plot, DataWindow *w, int columns, int rows)
{
    PlotSelection &sel = plot.getPlotSelection();
    sel.m_numGroups = 1;
    sel.m_dataWindowId[0] = sel.m_winRef[0] = MPApplication::instance()->getIdFromDataWindow(w);
    sel.m_numColumns[0] = qint16(columns);
    for (int k = 0; k < columns; ++k)
        sel.m_columns[0][k] = qint16(k);
    sel.m_startRow[0] = 0;
    sel.m_endRow[0] = rows - 1;
    for (VariableSettings &v : plot.getPlotSettings().variables) {
        v.main.markerShow = 0;
        v.main.lineStyle = 0;
        v.xDrop.style = v.yDrop.style = 8;
    }
}
