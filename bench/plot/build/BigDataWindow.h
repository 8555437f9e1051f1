#pragma once

// A hidden data window of Double columns for the plot-building benchmarks:
// column 0 is r / 1000, column c is sin(c r / 1000).

#include "app/MPApplication.h"
#include "data/window/DataWindow.h"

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
