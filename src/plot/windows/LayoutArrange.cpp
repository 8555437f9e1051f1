// Arrange Layout: the page's layout objects placed in a grid of cells.
#include "plot/canvas/Plot.h"

#include "core/Geometry.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/objects/LayoutObject.h"
#include "plot/windows/LayoutRecords.h"

#include <algorithm>
#include <cmath>

namespace
{

bool negligible(double v)
{
    // Written as a negated comparison so that NaN counts as negligible too.
    return !(std::fabs(v) > 1e-12);
}

// A rectangle of the ratio width / height, as large as fits the cell, centred.
QRectF fitRatio(const QRectF &cell, double ratio)
{
    // An empty side counts as 1, which keeps the divisions and the result away from zero size.
    double w = negligible(cell.width()) ? 1 : cell.width();
    double h = negligible(cell.height()) ? 1 : cell.height();
    // A ratio of 0 or NaN cannot shape a rectangle and gives a square on the shorter side, as a
    // ratio of 1 does.
    if (negligible(ratio) || qFuzzyCompare(ratio, 1.0)) {
        if (h <= w)
            w = h;
        else
            h = w;
    } else if (ratio > 1) {
        // For a cell of 200 by 100 and a ratio of 1.5, the full width would need a height of 133,
        // so the height stays 100 and the width becomes 150.
        if (w / ratio > h)
            w = h * ratio;
        else
            h = w / ratio;
    } else {
        if (h * ratio > w)
            h = w / ratio;
        else
            w = h * ratio;
    }
    QRectF fitted(0, 0, w, h);
    fitted.moveCenter(cell.center());
    return fitted;
}

} // namespace

void Plot::doArrangeLayout(const PlotArrangment &arrangement)
{
    const int count = countLayoutObjects();
    if (count == 0)
        return;
    const QRectF &window = m_plotSettings.dimensions.portRect;
    const double pageWidth = window.width();
    const double pageHeight = window.height();
    const int rows = arrangement.m_rows;
    const int columns = arrangement.m_columns;
    // Counts of 0 or less come only from files; the grid still has a cell.
    const int cells = std::max(1, rows * columns);
    const int perRow = std::max(1, columns);
    // A margin setting of 25 gives 18 here. It is taken off both sides: on a page 612 wide with
    // two columns, the second cell starts at 306 + 18 = 324 and is 270 wide.
    const double vMargin = qRound(arrangement.m_vMargin * 72.0 / 100);
    const double hMargin = qRound(arrangement.m_hMargin * 72.0 / 100);
    const double cellHeight = qRound(std::max(1.0, pageHeight / std::max(1, rows)));
    const double cellWidth = qRound(std::max(1.0, pageWidth / perRow));

    const bool steps = m_windowLink && m_windowLink->hasUndoSteps();
    if (steps)
        m_windowLink->beginUndoMacro(MiscStrings::Misc556);
    for (int k = 0; k < cells; ++k) {
        // Layout entries count from 1. The loop ends at the first cell without a layout object;
        // objects beyond the last cell stay where they are. It leaves by break, so the undo macro
        // is still closed.
        const int entry = findNthLayoutEntry(k + 1);
        if (entry <= 0 || m_orderList.at(entry).kind != PListObject::ObjectKind)
            break;
        const int slot = m_orderList.at(entry).index;
        if (!dynamic_cast<LayoutObject *>(m_objects[slot].getObject()))
            break;
        const int row = k / perRow;
        const int column = k % perRow;
        const QRectF cell(column * cellWidth + hMargin, row * cellHeight + vMargin, cellWidth - 2 * hMargin,
                          cellHeight - 2 * vMargin);
        // The untouched state is kept for the undo step, while the changes go to after.
        const PlotObject before = m_objects[slot];
        PlotObject after = before;
        auto *layout = static_cast<LayoutObject *>(after.getObject());
        const QRectF current = layout->getBoundingRect(this, 0);
        const QRectF target = arrangement.m_fixPlotAspectRatio || layout->checkForceRatio(this)
                                  ? fitRatio(cell, layout->getPLObjRatio(this))
                                  : cell;
        // Invalidated here at the old place and again after the edit at the new one.
        InvalObject(slot);
        layout->move(this, target.center() - current.center(), true);
        QRectF axis;
        QRectF frame;
        // Either the frame or the axis rectangle fills the target, depending on the object, and
        // the other is scaled in proportion to it.
        if (layout->getPLObjFrame(this, axis, frame)) {
            axis = MapRect(axis, frame, target);
            frame = target;
        } else {
            frame = MapRect(frame, axis, target);
            axis = target;
        }
        layout->setPLObjFrame(axis, frame, 1, false);
        layout->recalcBox(this);
        if (steps)
            m_windowLink->buildEditObject(entry, before, after);
        else
            doSetPlotObject(entry, after);
        InvalObject(slot);
    }
    if (steps)
        m_windowLink->endUndoMacro();
    markPlotChanged(true);
    update();
}
