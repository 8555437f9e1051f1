#pragma once

// What the plot-items fuzz target does with an input, shared with the test
// that replays the inputs kept from its runs: the first byte picks the
// clipboard-record reader (even) or the undo-record reader of one entry
// (odd), unless a reader is held; the rest is the record.

#include "shell/ProgramSettings.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/editing/PlotClipboardRecords.h"
#include <QVector>

namespace PlotItemsFuzzing
{

// False when a reader broke its promise: the order list is not sound, or a
// refused undo record changed it.
inline bool run(const QByteArray &input, int heldReader = -1)
{
    if (input.isEmpty())
        return true;
    const QByteArray bytes = input.mid(1);
    Plot plot(GetMasterPlotSettings(), 16, nullptr);
    plot.getPlotSettings().initDimensions(QRectF(0, 0, 600, 600));
    const int reader = heldReader >= 0 ? heldReader : input.at(0) & 1;
    if (reader == 1) {
        const QVector<PListObject> before = plot.getOrderList();
        if (!plot.readUndoObjectFromStream(bytes, 1, -1) && plot.getOrderList() != before)
            return false;
    } else {
        PlotClipboardRecords::addObjectsFromBuffer(plot, bytes, 1, true);
    }
    return plot.checkOrderList().isEmpty();
}

} // namespace PlotItemsFuzzing
