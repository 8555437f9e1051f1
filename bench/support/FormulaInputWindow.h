#pragma once

#include "shell/MPApplication.h"
#include "data/columns/AbstractDataColumn.h"
#include "data/window/DataWindow.h"

#include <cmath>

// The inputs of the formula benchmarks, c2 = c0*2 + sin(c1): c0 and c1 of a
// hidden data window of the given rows, c2 to be written.
inline double inputC0(int i)
{
    return i * 0.001;
}

inline double inputC1(int i)
{
    return std::fmod(i * 0.37, 6.283);
}

inline DataWindow *makeInputWindow(int rows)
{
    DataWindow *window = MPApplication::instance()->createNewDataWindow(3, rows, false, false);
    for (int c = 0; c < 3; ++c)
        window->changeDataType(c, MP::DoubleType, false);
    for (int i = 0; i < rows; ++i) {
        window->getColumn(0)->setDataValue(i, inputC0(i));
        window->getColumn(0)->setFillBit(i);
        window->getColumn(1)->setDataValue(i, inputC1(i));
        window->getColumn(1)->setFillBit(i);
    }
    return window;
}

// Whether the last row holds the formula's value.
inline bool lastRowIsRight(const DataWindow *window, int rows)
{
    const double value = window->getColumn(2)->getDataValue(rows - 1);
    return std::fabs(value - (inputC0(rows - 1) * 2 + std::sin(inputC1(rows - 1)))) <= 1e-9;
}
