#pragma once

// Small data and fixed axes for the tests of the data mouse.

#include "plot/canvas/DataSheet.h"
#include "plot/settings/Axis.h"

#include <QVector>

namespace DataMouse
{

// x 0..9, y = 2x + 1, and 10 - x.
inline QVector<QVector<double>> tenRows()
{
    QVector<double> x, y, z;
    for (int i = 0; i < 10; ++i) {
        x << i;
        y << 2 * i + 1;
        z << 10 - i;
    }
    return {x, y, z};
}

inline void fixAxis(Axis &a, double min, double max, short scale = Axis::Linear)
{
    a.scale = scale;
    a.limits.min = min;
    a.limits.max = max;
    a.limits.options = ALimits::FixedMin | ALimits::FixedMax;
}

} // namespace DataMouse
