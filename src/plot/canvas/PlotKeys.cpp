/*
 * Turns key presses into tool changes, edits of an unfinished shape, or moves and deletions of the
 * selection. What a key does depends on m_actionState, which tells whether a data selection (160),
 * a polygon (80) or a Bezier curve (100) is being drawn. Arrow keys go through NudgeSelection,
 * which moves either one plot axis or all selected items.
 */
#include "plot/canvas/Plot.h"

#include "core/Accessors.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/objects/PlotDataObject.h"

namespace
{

enum { PiePlotType = 6, PolarPlotType = 8 };

} // namespace

// True only for a selected plot frame at selection level 1 that has an axis chosen. Pie and polar
// plots never qualify. The type test also comes first because the cast below relies on it.
bool Plot::IsPlotAxisSelected(int entry) const
{
    if (entry < 0 || getOrderListObjectType(entry) != PlotDataObjectType)
        return false;
    const int type = m_plotSettings.plotType;
    if (type == PiePlotType || type == PolarPlotType)
        return false;
    const PListObject &item = m_orderList.at(entry);
    if (!item.isSelected() || !(item.flags & PListObject::Level1Flag))
        return false;
    const auto *frame = static_cast<const PlotDataObject *>(m_objects.at(item.index).getObject());
    return frame->isAxisIdSet();
}

void Plot::MoveSelectedItems(const QPointF &offset, bool duplicate)
{
    if (duplicate) {
        duplicateSelectedOrderListItems(1, offset);
        return;
    }
    // The answer is kept, so that beginning and ending the macro stay paired even if it would
    // change during the move. The macro joins the steps of one move into a single undo.
    const bool steps = m_windowLink && m_windowLink->hasUndoSteps();
    if (steps)
        m_windowLink->beginUndoMacro(MiscStrings::Misc511);
    moveSelectedOrderListItems(1, offset, true);
    if (steps)
        m_windowLink->endUndoMacro();
}

// The first selected item alone decides whether an axis or the whole selection moves. With Shift,
// the left arrow gives an offset of (-10, 0) instead of (-1, 0).
void Plot::NudgeSelection(int dx, int dy, bool large)
{
    const int first = findFirstSelectedItem(1);
    if (first < 0)
        return;
    const double step = large ? 10 : 1;
    const QPointF offset(dx * step, dy * step);
    PListObject &item = m_orderList[first];
    // The second selection level is dropped before the move, and the area that showed it is
    // redrawn.
    if (item.flags & PListObject::Level2Flag) {
        item.setSelLevel2(false);
        updateLowRect(getListItemFrame(first, 2, false));
    }
    if (IsPlotAxisSelected(first))
        moveSelectedAxis(first, offset);
    else
        MoveSelectedItems(offset, false);
    if (m_windowLink)
        m_windowLink->markChanged();
}

void Plot::doKeyPress(int key, const Modifiers &modifiers)
{
    // Command-period stops a data selection; every other key with Command
    // does nothing.
    if (modifiers.control) {
        if (key == Qt::Key_Period && m_actionState == 160)
            abortDataSelectionObject();
        return;
    }
    switch (key) {
    case Qt::Key_1: case Qt::Key_2: case Qt::Key_3: case Qt::Key_4: case Qt::Key_5: case Qt::Key_6:
        // Keys 1 to 6 map to object tools 10 to 15; key 3, for example, gives 12.
        emit changeObjectTool(10 + key - Qt::Key_1);
        return;
    case Qt::Key_T: emit changeCurrentTool(1); return;
    case Qt::Key_L: emit changeCurrentTool(2); return;
    case Qt::Key_O: emit changeCurrentTool(3); return;
    case Qt::Key_A: emit changeCurrentTool(4); return;
    case Qt::Key_E: emit changeCurrentTool(5); return;
    case Qt::Key_I: emit changeCurrentTool(6); return;
    case Qt::Key_S: emit changeCurrentTool(8); return;
    case Qt::Key_Z: emit changeCurrentTool(9); return;
    case Qt::Key_Escape:
        if (m_actionState == 160) {
            abortDataSelectionObject();
            return;
        }
        // The panels and menus are told, or they would show a selection
        // that is gone.
        if (unselectOrderListItems(1, -1, false, true) > 0)
            emit selectionChanged();
        return;
    case Qt::Key_Backspace: case Qt::Key_Delete:
        // While a shape is being drawn the key removes a point of it and leaves the selection
        // alone. If the delete call returns true, the shape is finished at once.
        if (m_actionState == 160) {
            if (deletePolyPoint(m_newItem))
                finishDataSelectionObject(modifiers);
        } else if (m_actionState == 80) {
            if (deletePolyPoint(m_newItem))
                finishPolyObject();
        } else if (m_actionState == 100) {
            if (deleteBezierPoint(m_newItem))
                finishBezierObject();
        } else {
            DeleteSelection();
        }
        return;
    case Qt::Key_Return: case Qt::Key_Enter:
        // With no shape in progress, Return and Enter do nothing; in particular they don't reach
        // the default case, which would change the tool.
        if (m_actionState == 160)
            finishDataSelectionObject(modifiers);
        else if (m_actionState == 80)
            finishPolyObject();
        else if (m_actionState == 100)
            finishBezierObject();
        return;
    case Qt::Key_Left: NudgeSelection(-1, 0, modifiers.shift); return;
    case Qt::Key_Up: NudgeSelection(0, -1, modifiers.shift); return;
    case Qt::Key_Right: NudgeSelection(1, 0, modifiers.shift); return;
    case Qt::Key_Down: NudgeSelection(0, 1, modifiers.shift); return;
    // A modifier pressed by itself must not fall through to the default, or holding Shift for a
    // larger nudge would switch to tool 0.
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Meta: case Qt::Key_Alt:
        return;
    default:
        emit changeCurrentTool(0);
        return;
    }
}
