#pragma once

// Plots built through the real rebuild from small hidden data windows.

#include "plot/canvas/AxisFixtures.h"
#include "plot/canvas/DataSheet.h"

#include "app/MessageCatcher.h"
#include "plot/build/PlotRebuild.h"

namespace RebuildFixture
{

// x 0..9, y = 2x + 1, and a third column 10 - x.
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

// Labels in use that are direct members of a group, by their text.
inline QStringList memberTexts(const Plot &plot, int group)
{
    QStringList out;
    for (int e = plot.getGroupIndex(group); e > 0; e = plot.getOrderList().at(e).next)
        if (const PlotLabel *label = plot.getOrderListLabel(e))
            out << label->getText();
    return out;
}

inline int countLabelsWithId(const Plot &plot, short id)
{
    int n = 0;
    for (const PlotLabel &label : plot.getLabels())
        n += !label.isFree() && label.kind == PlotLabel::StandardKind && label.labelId == id ? 1 : 0;
    return n;
}

} // namespace RebuildFixture
