/*
 * Turns a tool choice into the plot's state: the new tool is stored, mouse tracking adjusted and a
 * half-drawn object ended, then either the tool's cursor is set or, when the same tool is chosen
 * twice quickly, its double-click action runs. One flag and a single-shot timer decide what counts
 * as quick. Deleting the selected items is here too; it goes through the window's undo steps when
 * there are any and changes the order list directly otherwise.
 */
#include "plot/canvas/Plot.h"

#include "shell/MPApplication.h"
#include "shell/WindowBase.h"
#include "core/Accessors.h"
#include "plot/canvas/PlotWindowLink.h"

#include <QApplication>
#include <QTimer>

namespace
{

// The values are also positions in the cursor table of toolCursorId, where 8 finds DataSelect and
// 9 finds ZoomIn, so the two have to stay in step.
enum { ArrowTool = 0, ZoomTool = 9, DataSelectionTool = 8 };

} // namespace

void Plot::receiveCurrentToolChanged(int value)
{
    bool doubleClick = false;
    if (m_toolDblClickPending) {
        // This needs the old m_currentTool and so comes before the assignment below. Tool 9 chosen
        // twice within the interval is a double click; 9 and then 8 is not.
        doubleClick = value == m_currentTool;
    } else {
        // Only the timer clears the flag, so a third choice inside the
        // interval counts as a double click again.
        m_toolDblClickPending = true;
        // With this as the context object, Qt drops the callback if the plot is destroyed first.
        QTimer::singleShot(QApplication::doubleClickInterval(), this, &Plot::receiveDblClickTimeout);
    }
    const int oldTool = m_currentTool;
    // Choosing the current tool again leaves m_previousTool equal to it.
    m_previousTool = oldTool;
    m_currentTool = value;
    if (value != oldTool) {
        if (value == ZoomTool)
            setMouseTracking(true);
        else if (value == ArrowTool && hasMouseTracking())
            setMouseTracking(false);
        endUnfinishedObject();
    }
    if (doubleClick)
        doToolDoubleClick(value);
    else
        doSetCurrentCursor(value);
}

void Plot::receiveDblClickTimeout()
{
    m_toolDblClickPending = false;
}

void Plot::doToolDoubleClick(int tool)
{
    switch (tool) {
    case ArrowTool: receiveArrowToolDblClick(); break;
    case DataSelectionTool: receiveDataSelectionDblClick(); break;
    case ZoomTool: receiveZoomDblClick(); break;
    default: break;
    }
}

void Plot::receiveArrowToolDblClick()
{
    SelectAll();
}

void Plot::receiveDataSelectionDblClick()
{
    unMaskPlotSelection();
}

void Plot::receiveZoomDblClick()
{
    AxisOptions &axes = m_plotSettings.axisOptions;
    if (m_plotSettings.zoomed) {
        // The user's own limits are back; a later zoom keeps them anew.
        axes.setAxisLimits(m_plotSettings.zoomLimits);
        m_plotSettings.zoomed = false;
    } else {
        // All four axes are cleared, whether or not the plot type uses them, and before the
        // rebuild is asked for.
        for (Axis *axis : {&axes.x, &axes.y, &axes.x2, &axes.y2}) {
            axis->limits.clearAdjustedBoth();
            axis->limits.clearFixBoth();
        }
    }
    emit rebuildThePlot();
}

void Plot::receiveAlignToolSelection(int value) { AlignSelection(value); }

void Plot::receiveArrowToolSelection(int value) { applyLineTypeToSelection(value); }

int Plot::toolCursorId(int tool, bool option)
{
    static const int ids[16] = {MPCursors::Arrow,        MPCursors::IBeam,        MPCursors::CreateObject,
                                MPCursors::CreateObject, MPCursors::CreateObject, MPCursors::Eraser,
                                MPCursors::Identify,     MPCursors::Arrow,        MPCursors::DataSelect,
                                MPCursors::ZoomIn,       MPCursors::CreateObject, MPCursors::CreateObject,
                                MPCursors::CreateObject, MPCursors::CreateObject, MPCursors::CreateObject,
                                MPCursors::CreateObject};
    // Tool 0 and numbers outside the table get the arrow, which keeps the index below within the
    // 16 entries.
    if (tool < 1 || tool > 15)
        return MPCursors::Arrow;
    if (tool == ZoomTool && option)
        return MPCursors::ZoomOut;
    return ids[tool];
}

void Plot::doSetCurrentCursor(int value)
{
    Modifiers modifiers;
    // Only the zoom cursor depends on the alt key, so the keyboard is not asked for other tools.
    if (value == ZoomTool)
        QueryAllKeyBoardModifiers(modifiers);
    const int id = toolCursorId(value, modifiers.alt);
    if (id == m_cursorId)
        return;
    if (auto *app = MPApplication::instance())
        setCursor(app->getMPCursor(MPCursors::CursorId(id)));
    m_cursorId = id;
}

void Plot::endUnfinishedObject()
{
    // An unfinished data selection is dropped without masking anything, while the other two states
    // go to their finish functions.
    if (m_actionState == 160)
        abortDataSelectionObject();
    else if (m_actionState == 100)
        finishBezierObject();
    else if (m_actionState == 80)
        finishPolyObject();
}

void Plot::DeleteSelection()
{
    const int first = findFirstSelectedItem(1);
    if (first < 0)
        return;
    if (m_orderList.at(first).flags & PListObject::Level2Flag) {
        // The points of a Bezier curve are being edited: leave that state,
        // delete nothing and push no step.
        if (getOrderListObjectType(first) == BezierObjectType) {
            m_orderList[first].setSelLevel2(false);
            InvalOrderListItem(first);
        }
        return;
    }
    const bool steps = m_windowLink && m_windowLink->hasUndoSteps();
    if (steps)
        m_windowLink->beginUndoMacro(MiscStrings::Misc503);
    bool rebuild = false;
    for (int guard = 0, item = findFirstSelectedItem(1); item >= 0 && guard < m_orderList.size();
         item = findFirstSelectedItem(1), ++guard) {
        // An entry that stays has to be unselected before the loop continues, or the next search
        // would find it again.
        PListObject &entry = m_orderList[item];
        if (entry.flags & PListObject::Level2Flag)
            break;
        if (entry.flags & PListObject::Level1Flag) {
            // An axis or segment inside the item is what is selected.
            rebuild = rebuild || getOrderListObjectType(item) == PlotDataObjectType;
            unselectListItem(item, false, true);
            continue;
        }
        if (getOrderListObjectType(item) == PlotDataObjectType) {
            // The plot frame is the plot's own and stays.
            unselectListItem(item, false, true);
            continue;
        }
        const int type = entry.kind == PListObject::LabelKind ? 0 : getOrderListObjectType(item);
        if (!checkDeleteAllowed(type, entry)) {
            unselectListItem(item, false, true);
            continue;
        }
        // The group is looked up while the item still exists, since the entry number may mean
        // something else after the deletion.
        const int group = findBaseGroup(item);
        const PlotLabel *label = type == 0 ? getOrderListLabel(item) : nullptr;
        if (label && label->kind == PlotLabel::ValueKind) {
            // A value label keeps its place in the value labels.
            unselectListItem(item, false, true);
            SetEmptyLabel(item);
            recalcGroupList(group);
            continue;
        }
        if (steps)
            m_windowLink->buildDeleteOrderListItem(group, item, true);
        else
            DeleteOrderListItem(item);
        if (!steps)
            recalcGroupList(group);
    }
    // The loop is left only by its condition or by break, so an opened macro is closed here; a
    // return inside the loop would leave it open.
    if (steps)
        m_windowLink->endUndoMacro();
    if (rebuild)
        emit rebuildThePlot();
    emit selectionChanged();
}

