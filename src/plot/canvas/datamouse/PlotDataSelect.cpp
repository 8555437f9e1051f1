/*
 * Lets the user draw a polygon on the plot and masks data cells by whether their points fall
 * inside it. The polygon lives as a temporary plot object in m_newItem while m_actionState is 160;
 * once closed or finished, its points are copied, the object is deleted and the points go to
 * maskDataValues. That function maps each data row to plot coordinates and sets the masks in the
 * data windows, one undo macro per group. unMaskPlotSelection uses the same checks and the same
 * undo bracket to clear the masks of all selected rows.
 */
#include "plot/canvas/Plot.h"

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "core/Accessors.h"
#include "data/window/DataWindow.h"
#include "plot/objects/PolygonObject.h"
#include "plot/settings/PlotTypes.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace
{

// Plot::endUnfinishedObject tests for the same 160 as a plain number, so a new value has to be set
// there as well.
enum { DataSelectState = 160, DataSelectDoneState = 161 };

// Plot units per scale unit of an axis; 0 when the axis has no extent.
double axisFactor(const Axis &axis, double length, bool linear)
{
    const double min = axis.limits.min;
    const double max = axis.limits.max;
    // A length of 500 over limits 0 to 10 gives 50. Reversed limits give a negative factor, which
    // keeps the direction of the axis.
    if (linear || !axis.isScaleLogType())
        return max != min ? length / (max - min) : 0;
    // Limits without a usable ratio, such as a zero minimum or opposite signs, end in 0 instead of
    // an invalid logarithm. Written as !(r > 0), the test catches NaN too.
    const double r = min == 0 ? 1 : max / min;
    if (!(r > 0) || std::fabs(r - 1) <= 1e-12)
        return 0;
    // On a Log10 axis from 1 to 1000 the span is 3, so a length of 600 gives 200 per decade.
    const double span = axis.scale == Axis::Log10 ? std::log10(r) : axis.scale == Axis::NaturalLog ? std::log(r)
                                                                                                  : std::log2(r);
    return span != 0 ? length / span : 0;
}

// The groups that can be worked on: their windows, or null for a window
// that is gone. False, with a beep, when a group's rows run past its window.
bool checkGroups(const PlotSelection &sel, QVector<DataWindow *> &windows)
{
    MPApplication *app = MPApplication::instance();
    // The list gets one slot per group, so the callers can index it by group and skip the null
    // ones.
    windows.fill(nullptr, sel.groupCount());
    if (!app)
        return false;
    for (int g = 0; g < sel.groupCount(); ++g) {
        DataWindow *window = GetDataWindowFromId(sel.m_dataWindowId[g]);
        if (!window)
            continue;
        const int rows = window->getMaxRows();
        // Rows count from 0: with 100 rows, 99 is the last one accepted. A window without columns
        // is refused because clampedColumn would then have an upper bound of -1, which std::clamp
        // doesn't allow.
        if (sel.m_startRow[g] < 0 || sel.m_endRow[g] < 0 || sel.m_startRow[g] >= rows || sel.m_endRow[g] >= rows ||
            window->getMaxColumns() <= 0) {
            MPBeep();
            return false;
        }
        windows[g] = window;
    }
    return true;
}

int clampedColumn(const PlotSelection &sel, int g, int k, const DataWindow *window)
{
    // In a window of 5 columns, a stored column 7 becomes 4. Two places of a group can thus land
    // on the same column, which is why groupColumns drops duplicates.
    return std::clamp(int(sel.m_columns[g][k]), 0, window->getMaxColumns() - 1);
}

void setCellMask(DataWindow *window, AbstractDataColumn &column, int row, int index, bool masked)
{
    // A cell that already has the wanted mask adds no step to the undo macro.
    if (column.isMasked(row) != masked)
        window->buildPgmSetMaskBit(row, index, masked);
}

// The distinct columns of a group, for the undo brackets.
QVector<int> groupColumns(const PlotSelection &sel, int g, const DataWindow *window)
{
    QVector<int> out;
    for (int k = 0; k < sel.m_numColumns[g]; ++k) {
        const int c = clampedColumn(sel, g, k, window);
        if (!out.contains(c))
            out.append(c);
    }
    return out;
}

} // namespace

int Plot::addDataSelectionObject(const QPointF &point, int position)
{
    const QPointF r = MapPtLowToRef(MapPtScreenToLow(point));
    const int slot = nextObject();
    unselectAllAndTell();
    m_dragRect = QRectF(point, QSizeF(0, 0));
    if (slot < 0) {
        reportTooManyObjects();
        return -1;
    }
    const int entry = InsertObjectToOrderList(1, position, slot, PListObject::ObjectKind, -1);
    if (entry < 0) {
        // The slot was found but could not be listed, so it is marked empty again.
        m_objects[slot].setEmpty();
        return -1;
    }
    m_objects[slot].setObjectData(new PolygonObject(r, m_toolAttributes));
    m_actionState = DataSelectState;
    // Tracking makes Qt send mouse moves with no button held, which the line to the next corner
    // needs. The entry is only returned here; the functions below expect it in m_newItem.
    setMouseTracking(true);
    update();
    return entry;
}

void Plot::inMoveMouseDataSelectionObject(const QPointF &point, const Modifiers &modifiers)
{
    // The type test is what makes the cast below valid.
    if (m_newItem < 0 || getOrderListObjectType(m_newItem) != PolygonObjectType)
        return;
    static_cast<PolygonObject *>(getOrderListObject(m_newItem))
        ->rotateLine(MapPtLowToRef(MapPtScreenToLow(point)), modifiers.shift);
    update();
}

void Plot::inAddDataSelectionObject(const QPointF &point, const Modifiers &modifiers)
{
    if (m_newItem < 0 || getOrderListObjectType(m_newItem) != PolygonObjectType)
        return;
    auto *polygon = static_cast<PolygonObject *>(getOrderListObject(m_newItem));
    const QRectF tolerance = MapRectLowToRef(QRectF(0, 0, 10, 10));
    // A true answer from addPt ends the drawing. The polygon is deleted in the call that follows,
    // so the pointer must not be used after it.
    if (polygon->addPt(MapPtLowToRef(MapPtScreenToLow(point)), modifiers.shift, tolerance))
        takeDataSelectionPolygon(modifiers);
    update();
}

bool Plot::finishDataSelectionObject(const Modifiers &modifiers)
{
    if (m_newItem < 0)
        return false;
    bool dropped = false;
    if (getOrderListObjectType(m_newItem) == PolygonObjectType) {
        // The points are counted first because the next call deletes the polygon. False doesn't
        // promise that anything was masked: two points close to three, which maskDataValues
        // ignores.
        dropped = static_cast<PolygonObject *>(getOrderListObject(m_newItem))->getPolyPoints().size() < 2;
        takeDataSelectionPolygon(modifiers);
    } else {
        DeleteOrderListItem(m_newItem);
        m_newItem = -1;
    }
    m_actionState = 0;
    setMouseTracking(false);
    update();
    return dropped;
}

void Plot::takeDataSelectionPolygon(const Modifiers &modifiers)
{
    // Callers have to make sure that m_newItem is a polygon entry, as nothing is tested here.
    auto *polygon = static_cast<PolygonObject *>(getOrderListObject(m_newItem));
    const bool tooFew = polygon->finalizeBuildPolygon();
    QVector<QPointF> points;
    if (!tooFew) {
        m_actionState = DataSelectDoneState;
        // The points are copied out before the object is deleted; with too few of them the list
        // stays empty and the data is left alone.
        points = polygon->getPolyPoints();
    }
    // Nothing of the drawing stays on the plot.
    DeleteOrderListItem(m_newItem);
    m_newItem = -1;
    m_actionState = 0;
    setMouseTracking(false);
    if (points.isEmpty())
        return;
    // Three corners become the four points maskDataValues asks for. A polygon that is already
    // closed gets no second end point.
    if (points.last() != points.first())
        points.append(points.first());
    // Masking comes last, when the drawing state is already reset, because it ends by asking for a
    // rebuild of the plot.
    maskDataValues(MapVectorRefToHi(points), modifiers);
}

void Plot::abortDataSelectionObject()
{
    if (m_newItem < 0)
        return;
    DeleteOrderListItem(m_newItem);
    m_newItem = -1;
    m_actionState = 0;
    setMouseTracking(false);
    update();
}

void Plot::maskDataValues(const QVector<QPointF> &polygon, const Modifiers &modifiers)
{
    // A closed triangle is four points; fewer enclose nothing.
    if (polygon.size() < 4)
        return;
    const PlotSelection &sel = m_plotSelection;
    QVector<DataWindow *> windows;
    // Every group is checked before any is changed, so that a failure
    // leaves all data as it was.
    if (!checkGroups(sel, windows))
        return;
    const PlotSettings &s = m_plotSettings;
    const int type = s.plotType;
    const AxisOptions &a = s.axisOptions;
    const PlotDimensions &d = s.dimensions;
    // The X axis of an XYProbability plot is measured linearly here whatever its scale type says.
    const double xFactor = axisFactor(a.x, d.xAxisLength, type == PlotTypes::XYProbability);
    const double yFactor = axisFactor(a.y, d.yAxisLength, false);
    const bool withY2 = type == PlotTypes::DoubleY || type == PlotTypes::DoubleXY;
    const bool withX2 = type == PlotTypes::DoubleX || type == PlotTypes::DoubleXY;
    // Without a second axis the 0 is never used, because onY2 and onX2 are then false for every
    // column.
    const double y2Factor = withY2 ? axisFactor(a.y2, d.yAxisLength, false) : 0;
    const double x2Factor = withX2 ? axisFactor(a.x2, d.xAxisLength, false) : 0;
    const QPolygonF area(polygon);
    const bool inverted = modifiers.alt;
    for (int g = 0; g < sel.groupCount(); ++g) {
        DataWindow *window = windows.at(g);
        if (!window)
            continue;
        const int first = sel.m_startRow[g];
        const int last = sel.m_endRow[g];
        const int count = sel.m_numColumns[g];
        const QVector<int> columns = groupColumns(sel, g, window);
        // Undo runs the steps backwards, so the undo refresh is pushed first to run last, after
        // the cells are restored. The restore steps likewise have to come before the first mask
        // change, and the modified steps after the last.
        window->beginUndoMacro(MiscStrings::Misc148);
        // Other plots of the window follow the masks, also on undo.
        window->buildCallAutoRefreshUndo();
        // Only the plotted cells can change: the undo covers those.
        for (int c : columns)
            window->buildDataRestored(first, c, last, c);
        if (count > 0) {
            const int xIndex = clampedColumn(sel, g, 0, window);
            AbstractDataColumn &xColumn = *window->getColumn(xIndex);
            const bool onX2 = withX2 && sel.isX2(g);
            // Place 0 of a group holds the X column; the Y columns start at 1.
            for (int k = 1; k < count; ++k) {
                if (type == PlotTypes::Bubble && sel.isY2(g, k))
                    continue;
                const bool onY2 = withY2 && sel.isY2(g, k);
                // The second Y axis sets the low flag and the second X axis the high one, so a
                // point on both passes 0x101.
                const int selector = (onY2 ? 0x1 : 0) | (onX2 ? 0x100 : 0);
                const double xBase = onX2 ? a.x2.limits.min : a.x.limits.min;
                const double xf = onX2 ? x2Factor : xFactor;
                const double yBase = onY2 ? a.y2.limits.min : a.y.limits.min;
                const double yf = onY2 ? y2Factor : yFactor;
                const int yIndex = clampedColumn(sel, g, k, window);
                AbstractDataColumn &yColumn = *window->getColumn(yIndex);
                // With a last row of 99, 50 X cells and 40 Y cells, the loop stops at row 39.
                // Later Y cells keep their masks.
                const int rows = std::min(last, std::min(xColumn.getColumnSize(), yColumn.getColumnSize()) - 1);
                for (int row = first; row <= rows; ++row) {
                    if (!xColumn.isFilled(row) || !yColumn.isFilled(row)) {
                        // A row without both values has no point to test, so an old mask on its Y
                        // cell is lifted.
                        setCellMask(window, yColumn, row, yIndex, false);
                        continue;
                    }
                    double px = 0, py = 0;
                    lin_xy(s, px, py, xColumn.getDataValue(row), yColumn.getDataValue(row), xBase, xf, yBase, yf,
                           selector);
                    // With the odd-even rule, a part that a self-crossing outline encloses twice
                    // counts as outside.
                    const bool inside = area.containsPoint(QPointF(px, py), Qt::OddEvenFill);
                    // Normally the polygon decides every tested cell: inside is shown, even if
                    // masked before, and outside is masked. With alt only the inside is masked and
                    // the rest stays as it was, so several areas can be cut out one after another.
                    if (!inverted)
                        setCellMask(window, yColumn, row, yIndex, !inside);
                    else if (inside)
                        setCellMask(window, yColumn, row, yIndex, true);
                }
            }
            // The X cell of a row is masked when none of its Y cells is shown.
            QVector<const AbstractDataColumn *> yColumns;
            for (int k = 1; k < count; ++k)
                yColumns.append(window->getColumn(clampedColumn(sel, g, k, window)).data());
            // This pass reads the Y masks just written and so must follow the loop above. A row
            // past the end of a Y column counts as not shown for that column, and an X mask is
            // lifted again once one Y cell is shown.
            const int xRows = std::min(last, xColumn.getColumnSize() - 1);
            for (int row = first; row <= xRows; ++row) {
                if (!xColumn.isFilled(row))
                    continue;
                bool shown = false;
                for (const AbstractDataColumn *y : yColumns)
                    if (row < y->getColumnSize() && y->isFilledNotMasked(row)) {
                        shown = true;
                        break;
                    }
                setCellMask(window, xColumn, row, xIndex, !shown);
            }
        }
        for (int c : columns)
            window->buildDataModified(first, c, last, c);
        window->buildCallAutoRefresh();
        window->endUndoMacro();
    }
    emit rebuildThePlot(0, true);
}

void Plot::unMaskPlotSelection()
{
    const PlotSelection &sel = m_plotSelection;
    QVector<DataWindow *> windows;
    if (!checkGroups(sel, windows))
        return;
    for (int g = 0; g < sel.groupCount(); ++g) {
        DataWindow *window = windows.at(g);
        if (!window)
            continue;
        const int first = sel.m_startRow[g];
        const int last = sel.m_endRow[g];
        const QVector<int> columns = groupColumns(sel, g, window);
        window->beginUndoMacro(MiscStrings::Misc149);
        window->buildCallAutoRefreshUndo();
        for (int c : columns)
            window->buildDataRestored(first, c, last, c);
        for (int c : columns) {
            AbstractDataColumn &column = *window->getColumn(c);
            // Each column, X included, is cleared up to its own length; an empty one gives -1 and
            // the loop doesn't run.
            const int rows = std::min(last, column.getColumnSize() - 1);
            for (int row = first; row <= rows; ++row)
                setCellMask(window, column, row, c, false);
        }
        for (int c : columns)
            window->buildDataModified(first, c, last, c);
        window->buildCallAutoRefresh();
        window->endUndoMacro();
    }
    // One rebuild serves all groups, after their macros are closed.
    emit rebuildThePlot(0, true);
}
