/*
 * Turns mouse presses, moves and releases on a plot into selections, drags, resizes and new
 * objects, depending on the current tool. A press notes the point, the item and the part that was
 * hit; with the arrow tool the first move then decides from these which action begins and stores
 * it in m_actionState. Later moves carry that action on and the release completes it. Changes made
 * while the mouse moves are gathered into one undo macro, which is opened at the first change and
 * closed at the release. Polygons, Bezier curves and data selections span several clicks, so their
 * state outlives a release.
 */
#include "plot/canvas/Plot.h"

#include "shell/MPApplication.h"
#include "shell/WindowBase.h"
#include "core/Accessors.h"
#include "plot/canvas/LayoutPageHook.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/objects/BezierObject.h"
#include "plot/objects/LineObject.h"
#include "plot/objects/PlotDataObject.h"
#include "plot/objects/PolygonObject.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollArea>

#include <cmath>

namespace
{

// The values m_actionState can take; 0, which is not listed, means that nothing is under way. One
// action runs at a time, and the handlers use the state to tell a first move from a later one.
enum {
    OutlineMove = 10, BandSelect = 20, LineEnd = 30, LineMove = 40, LiveMove = 50, PlotMove = 51, Resize = 60,
    Drawing = 70, Polygon = 80, PolygonPoint = 90, Bezier = 100, BezierPoint = 110, AxisMove = 120,
    PieMove = 121, PageResize = 130, FrameResize = 140, Identify = 150, DataSelect = 160, ZoomBand = 170,
    Pan = 180
};
enum { ArrowTool = 0, TextTool = 1, TableTool = 4, EraserTool = 5, IdentifyTool = 6, DataSelectionTool = 8,
       ZoomTool = 9, PiePlotType = 6, PolarPlotType = 8 };
// Bits within m_resizeFlags, next to the other options of a drag. They are tested and cleared
// singly, so they must not overlap.
enum { CentreBit = 64, DuplicateBit = 256 };

bool shiftAlone(const Modifiers &m)
{
    return m.shift && !m.control && !m.meta && !m.alt;
}

} // namespace

// The signal goes out only when something was really deselected, so a click on empty space with no
// selection causes no extra work for listeners.
bool Plot::unselectAllAndTell()
{
    if (unselectOrderListItems(1, -1, false, true) <= 0)
        return false;
    emit selectionChanged();
    return true;
}

// Marks this window as changed and, unless it is itself a layout window, has the layout pages
// checked by window id, as they may show this plot.
void Plot::notifyWindowChanged()
{
    if (!m_windowLink)
        return;
    m_windowLink->markChanged();
    if (!m_windowLink->isLayoutWindow())
        if (MPApplication::instance())
            CheckLayoutPageForUpdate(m_windowLink->getLinkedWindowId());
}

// May be called at each step of a drag: the flag lets the first call open the macro and makes the
// rest do nothing. Since it opens with a change and not with the press, a plain click leaves no
// empty undo step.
void Plot::beginDragMacro(int title)
{
    if (m_dragMacroOpen || !m_windowLink || !m_windowLink->hasUndoSteps())
        return;
    m_windowLink->beginUndoMacro(MiscStrings::MiscStringId(title));
    m_dragMacroOpen = true;
}

// Does nothing when no macro is open, so a release can call it whatever the tool was doing. The
// flag is cleared even if the window link has gone in the meantime.
void Plot::endDragMacro()
{
    if (!m_dragMacroOpen)
        return;
    m_dragMacroOpen = false;
    if (m_windowLink)
        m_windowLink->endUndoMacro();
}

// Holds when the entry is the plot frame of a pie plot, selected down to level 1, with an axis id
// set on it. A drag then moves that one slice instead of the whole plot.
bool Plot::IsPieSegmentSelected(int entry) const
{
    if (entry < 0 || getOrderListObjectType(entry) != PlotDataObjectType || m_plotSettings.plotType != PiePlotType)
        return false;
    const PListObject &item = m_orderList.at(entry);
    if (!item.isSelected() || !(item.flags & PListObject::Level1Flag))
        return false;
    return static_cast<const PlotDataObject *>(m_objects.at(item.index).getObject())->isAxisIdSet();
}

// The entry is remembered even when it is invalid, so later steps check it again. A part of -1
// means the body of the item; any other value is one of its handles.
void Plot::processClickInItem(int entry, int part, const Modifiers &modifiers)
{
    m_clickedItem = entry;
    if (!isValidOrderListIndex(entry))
        return;
    const bool alone = shiftAlone(modifiers);
    // An item that was not selected gets selected. A plain click drops the rest of the selection
    // first; Shift alone adds to it.
    if (!m_orderList.at(entry).isSelected()) {
        int changed = 0;
        if (!alone)
            changed += unselectOrderListItems(1, -1, false, true);
        changed += selectOrderListItems(1, entry, true);
        if (changed > 0)
            emit selectionChanged();
        return;
    }
    PListObject &item = m_orderList[entry];
    if (part != -1) {
        // Only a Bezier curve at level 1 goes on to its points.
        if (getOrderListObjectType(entry) == BezierObjectType && (item.flags & PListObject::Level1Flag) &&
            !(item.flags & PListObject::Level2Flag)) {
            item.setSelLevel2(true);
            InvalOrderListItem(entry);
            emit selectionChanged();
        }
        return;
    }
    // Shift alone on the body of an item that is already selected takes it out of the selection.
    if (alone) {
        if (unselectOrderListItems(1, entry, false, true) > 0)
            emit selectionChanged();
        return;
    }
    bool changed = false;
    if (item.kind == PListObject::ObjectKind && getOrderListObjectType(entry) == PlotDataObjectType) {
        auto *frame = static_cast<PlotDataObject *>(getOrderListObject(entry));
        // A further click on a selected plot frame goes one level deeper: the id waiting in nextId
        // becomes the selected one, and level 1 is switched on if it was off.
        if (frame->isNextIdSet()) {
            if (!(item.flags & PListObject::Level1Flag))
                item.setSelLevel1(true);
            frame->axisId = frame->nextId;
            InvalObject(item.index);
            changed = true;
        }
    }
    // A click on the body leaves the point level of a curve again, the reverse of the step that a
    // click on one of its handles takes.
    if (item.flags & PListObject::Level2Flag) {
        item.setSelLevel2(false);
        InvalOrderListItem(entry);
        changed = true;
    }
    if (changed)
        emit selectionChanged();
}

void Plot::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_clickedItem = -1;
    m_clickedPart = -1;
    Modifiers modifiers;
    QueryAllKeyBoardModifiers(modifiers);
    // Left must be the one button held. With others down the press ends here, after the clicked
    // item and part have been cleared.
    if (QGuiApplication::mouseButtons() != Qt::LeftButton)
        return;
    // Command-click returns from the arrow to the tool used before it.
    if (m_actionState == 0 && modifiers.control && m_currentTool == ArrowTool)
        emit changeCurrentTool(m_previousTool);
    // The release handler ignores releases without this flag. m_actionState is not reset with the
    // rest, because a polygon, curve or data selection in progress takes this press as its next
    // one.
    m_mouseDown = true;
    m_pressPoint = event->localPos();
    m_resizeFlags = 0;
    m_arcQuadrant = -1;
    pressWithTool(modifiers);
}

// Hit tests use p, the press point in low resolution coordinates, while rubber bands and new
// objects are started from the screen point.
void Plot::pressWithTool(const Modifiers &modifiers)
{
    const QPointF p = MapPtScreenToLow(m_pressPoint);
    int part = -1;
    switch (m_currentTool) {
    case ArrowTool: {
        const int hit = ptInOrderList(1, p, part, false, -1);
        // A hit leaves m_actionState at 0. Whether this becomes a drag is decided at the first
        // move, so a click without movement changes nothing but the selection.
        if (hit >= 0) {
            processClickInItem(hit, part, modifiers);
            m_clickedPart = part;
            return;
        }
        const int grow = ptInGrowPlot(m_pressPoint);
        if (grow >= 0) {
            m_clickedPart = grow;
            m_actionState = PageResize;
            m_dragRect = getScreenPort();
            showRubberBand(m_dragRect, false);
            emit sizeReadoutChanged(m_plotSettings.calcNewPlotRectSize(m_plotSettings.dimensions.portRect, false));
            emit sizeReadoutVisible(true);
            return;
        }
        // Shift keeps the selection, so that the band started below can work on top of it.
        if (!modifiers.shift)
            unselectAllAndTell();
        m_clickedItem = m_clickedPart = -1;
        if (m_actionState == 0) {
            m_actionState = BandSelect;
            m_dragRect = QRectF(m_pressPoint, QSizeF(-1, -1));
            showRubberBand(m_dragRect, false);
        }
        return;
    }
    case TextTool: {
        const int hit = ptInOrderList(1, p, part, true, 0);
        if (hit >= 0) {
            // Selected items of other types are dropped before the click is handled, so the text
            // tool does not go on to drag them along.
            if (unselectNotObjectType(1, 0, true) > 0)
                emit selectionChanged();
            processClickInItem(hit, part, modifiers);
            m_clickedPart = part;
            return;
        }
        unselectAllAndTell();
        m_clickedItem = m_clickedPart = -1;
        return;
    }
    // The press just clears the selection and the clicked item; the table is added at the release,
    // which requires that no item is noted.
    case TableTool:
        unselectAllAndTell();
        m_clickedItem = m_clickedPart = -1;
        return;
    case 2: case 10: case 11: case 12: case 14:
        m_newItem = addNewObject(m_pressPoint, toolObjectType(m_currentTool), -1);
        return;
    // The first press creates the polygon and further presses hand it more points. In any other
    // state the press is ignored.
    case 13:
        if (m_actionState == Polygon)
            inAddNewObject(m_pressPoint, PolygonObjectType, modifiers, false);
        else if (m_actionState == 0)
            m_newItem = addNewObject(m_pressPoint, PolygonObjectType, -1);
        return;
    case 15:
        if (m_actionState == Bezier)
            inAddNewObject(m_pressPoint, BezierObjectType, modifiers, false);
        else if (m_actionState == 0)
            m_newItem = addNewObject(m_pressPoint, BezierObjectType, -1);
        return;
    case EraserTool: {
        unselectAllAndTell();
        const int hit = ptInOrderList(1, p, part, true, -1);
        if (hit < 0)
            return;
        // The group is looked up while the entry still exists, since after the deletion the number
        // may stand for another item. It is needed afterwards to recalculate the group.
        const int group = findBaseGroup(hit);
        // The plot frame is never erased.
        if (getOrderListObjectType(hit) == PlotDataObjectType)
            return;
        if (m_windowLink && m_windowLink->hasUndoSteps())
            m_windowLink->buildDeleteOrderListItem(group, hit, true);
        else
            DeleteOrderListItem(hit);
        recalcGroupList(group);
        return;
    }
    case IdentifyTool:
        if (m_actionState != 0)
            return;
        // The state has to be set before the first reading, as moves give readings only while it
        // is Identify. The two flags passed to getPointValues mark the first and the last reading
        // of a drag.
        m_actionState = Identify;
        getPointValues(p, modifiers, true, false);
        emit identReadoutVisible(true);
        return;
    case DataSelectionTool:
        // Later presses add nothing: the releases place the points.
        if (m_actionState == 0)
            m_newItem = addDataSelectionObject(m_pressPoint, -1);
        return;
    case ZoomTool:
        if (m_actionState != 0)
            return;
        // With Option the zoom tool pans from the press on; without it, a band is drawn and the
        // zoom waits for the release.
        if (modifiers.alt) {
            m_actionState = Pan;
            panPlot(p, modifiers);
            return;
        }
        m_actionState = ZoomBand;
        m_dragRect = QRectF(m_pressPoint, QSizeF(-1, -1));
        showRubberBand(m_dragRect, false);
        return;
    default:
        return;
    }
}

void Plot::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (event->buttons() & Qt::RightButton)
        return;
    const QPointF pos = event->localPos();
    // A widget in a scroll area is a child of its viewport, so the scroll area is the grandparent.
    // Keeping the pointer in view lets a drag go past the visible part; without such a grandparent
    // nothing scrolls.
    if (auto *scroll = qobject_cast<QScrollArea *>(parentWidget() ? parentWidget()->parentWidget() : nullptr))
        scroll->ensureVisible(int(std::lround(pos.x())), int(std::lround(pos.y())), 5, 5);
    Modifiers modifiers;
    QueryAllKeyBoardModifiers(modifiers);
    switch (m_currentTool) {
    case ArrowTool:
        if (m_mouseDown)
            moveWithArrow(pos, modifiers);
        return;
    case TextTool:
        if (!m_mouseDown)
            return;
        if (m_actionState == 0) {
            // A clicked part means a handle was pressed, so the label is resized. The selection is
            // checked again because the press itself may have taken the item out of it.
            if (m_clickedPart != -1) {
                if (!isValidOrderListIndex(m_clickedItem) || !m_orderList.at(m_clickedItem).isSelected())
                    return;
                m_actionState = Resize;
                m_dragRect = getListItemFrame(m_clickedItem, 5, true);
                showRubberBand(m_dragRect, false);
                m_resizeFlags = 3 | (modifiers.alt ? CentreBit : 0);
                DrawResizeObject(pos, true, false);
            } else {
                // This just picks the action; the label starts to follow the mouse with the next
                // move event. The arrow tool, in contrast, carries out the first step at once.
                startBodyDrag(pos, modifiers, true);
            }
        } else if (m_actionState == OutlineMove) {
            DrawMoveSelection(pos);
        } else if (m_actionState == LiveMove) {
            beginDragMacro(MiscStrings::Misc510);
            DrawMoveObject(pos, false);
        } else if (m_actionState == Resize) {
            m_resizeFlags = 3 | (modifiers.alt ? CentreBit : 0);
            DrawResizeObject(pos, false, false);
        }
        return;
    case 2: case 10: case 11: case 12: case 14:
        if (m_actionState == Drawing)
            inAddNewObject(pos, toolObjectType(m_currentTool), modifiers, false);
        return;
    // Tests the state and not the mouse button, since the next polygon side has to follow the
    // pointer between clicks. The Bezier tool and the data selection tool do the same.
    case 13:
        if (m_actionState == Polygon)
            inMoveMouseObject(pos, PolygonObjectType, modifiers);
        return;
    case 15:
        if (m_actionState == Bezier)
            inMoveMouseObject(pos, BezierObjectType, modifiers);
        return;
    case ZoomTool:
        doSetCurrentCursor(ZoomTool);
        if (m_actionState == ZoomBand)
            DrawDragSelection(pos);
        return;
    case IdentifyTool:
        if (m_mouseDown && m_actionState == Identify)
            getPointValues(MapPtScreenToLow(pos), modifiers, false, false);
        return;
    case DataSelectionTool:
        if (m_actionState == DataSelect)
            inMoveMouseDataSelectionObject(pos, modifiers);
        return;
    default:
        return;
    }
}

// Picks the kind of drag for the body of the clicked item. The order of the tests matters: a
// selected axis or pie slice belongs to a plot frame and must be found before the test that moves
// the whole frame.
void Plot::startBodyDrag(const QPointF &pos, const Modifiers &modifiers, bool textTool)
{
    QRectF frame;
    // With nothing selected, or a selection frame without area, m_actionState stays 0 and the next
    // move tries again.
    const int n = getSelectionFrame(1, frame, 0);
    if (n == 0 || !(frame.width() > 0 && frame.height() > 0))
        return;
    m_dragRect = frame;
    setCmdFlagOptions(modifiers, pos, 0, false);
    // The bit is read after setCmdFlagOptions has run for this drag. With the arrow tool a
    // duplicating drag skips the special cases below and becomes an outline move, because the
    // copies are made at the release.
    const bool duplicate = m_resizeFlags & DuplicateBit;
    const int type = isValidOrderListIndex(m_clickedItem) ? std::max(0, getOrderListObjectType(m_clickedItem)) : -1;
    if (textTool) {
        // An Option drag of one clicked label moves it live and copies nothing.
        if (n == 1 && type >= 0) {
            m_actionState = LiveMove;
            m_resizeFlags &= ~DuplicateBit;
            return;
        }
    } else if (!duplicate) {
        if (n == 1 && type == LineObjectType) {
            m_actionState = LineMove;
            return;
        }
        if (IsPlotAxisSelected(m_clickedItem)) {
            auto *plotFrame = static_cast<PlotDataObject *>(getOrderListObject(m_clickedItem));
            m_actionState = AxisMove;
            setCmdFlagOptions(modifiers, pos, 6, plotFrame->getSelectedAxisMovementDirection(this));
            m_dragRect = plotFrame->getSelectedAxisFrame(this, true);
            showRubberBand(m_dragRect, true);
            return;
        }
        if (IsPieSegmentSelected(m_clickedItem)) {
            m_actionState = PieMove;
            return;
        }
        // A single plot frame is dragged as an outline in screen coordinates, with the size
        // readout shown; the release hides it again.
        if (n == 1 && type == PlotDataObjectType) {
            m_actionState = PlotMove;
            m_dragRect = MapRectLowToScreen(frame);
            showRubberBand(m_dragRect, false);
            emit sizeReadoutChanged(m_plotSettings.calcNewPlotRectSize(m_plotSettings.dimensions.portRect, false));
            emit sizeReadoutVisible(true);
            return;
        }
        if (n == 1 && type >= 0) {
            m_actionState = LiveMove;
            return;
        }
    }
    // What is left, such as several items or a duplicating drag, moves as one outline. The items
    // themselves stay in place until the release.
    m_actionState = OutlineMove;
    m_dragRect = MapRectLowToScreen(frame);
    showRubberBand(m_dragRect, false);
}

// Decides what dragging a handle does. The item must still be selected, since a Shift-click may
// just have taken it out of the selection.
void Plot::startHandleDrag(const QPointF &pos, const Modifiers &modifiers)
{
    if (!isValidOrderListIndex(m_clickedItem) || !m_orderList.at(m_clickedItem).isSelected())
        return;
    const PListObject &item = m_orderList.at(m_clickedItem);
    const int type = std::max(0, getOrderListObjectType(m_clickedItem));
    if (type == LineObjectType) {
        m_actionState = LineEnd;
        return;
    }
    // Polygon points can be dragged at level 1, Bezier points at level 2. Below that level the
    // handle falls through and resizes the whole object.
    if (type == PolygonObjectType && (item.flags & PListObject::Level1Flag)) {
        m_actionState = PolygonPoint;
        return;
    }
    if (type == BezierObjectType && (item.flags & PListObject::Level2Flag)) {
        m_actionState = BezierPoint;
        return;
    }
    m_dragRect = getListItemFrame(m_clickedItem, 5, true);
    if (type == PlotDataObjectType) {
        m_actionState = FrameResize;
        showRubberBand(m_dragRect, false);
        const int plotType = m_plotSettings.plotType;
        // Pie and polar plots use resize mode 7, other plots mode 1. The move and release handlers
        // make the same choice, and the three have to stay in step.
        setCmdFlagOptions(modifiers, pos, plotType == PiePlotType || plotType == PolarPlotType ? 7 : 1, false);
        DrawResizePlotFrame(pos, true);
        emit sizeReadoutVisible(true);
        return;
    }
    m_actionState = Resize;
    // Types that use the selection frame show a band and change at the release. The others change
    // while the mouse moves, so their undo macro has to be open before the first step.
    if (useResizeSelectionFrame(type))
        showRubberBand(m_dragRect, false);
    else
        beginDragMacro(MiscStrings::Misc552);
    setCmdFlagOptions(modifiers, pos, getCmdFlagResizeMode(type), false);
    DrawResizeObject(pos, true, false);
}

void Plot::stepLine(const QPointF &pos, const Modifiers &modifiers)
{
    if (getOrderListObjectType(m_clickedItem) != LineObjectType)
        return;
    auto *line = static_cast<LineObject *>(getOrderListObject(m_clickedItem));
    const QLineF before = line->getLine();
    if (m_actionState == LineMove) {
        line->moveLine(this, m_pressPoint, pos);
        // moveLine works from the last point to this one, so the start has to follow the mouse. A
        // drag from x = 10 over 14 to 20 then moves the line by 4 and 6, together 10; with a fixed
        // start it would be 4 and 10.
        m_pressPoint = pos;
    } else {
        line->rotateLine(this, pos, m_clickedPart, modifiers.shift);
    }
    // A step that left the line where it was adds nothing to the undo stack and opens no macro.
    if (line->getLine() == before)
        return;
    beginDragMacro(MiscStrings::Misc525);
    if (m_windowLink)
        m_windowLink->buildSetLinePosition(m_clickedItem, before, line->getLine());
    update();
}

void Plot::stepControlPoint(const QPointF &pos, const Modifiers &modifiers)
{
    if (m_clickedPart < 0 || !isValidOrderListIndex(m_clickedItem))
        return;
    const int type = getOrderListObjectType(m_clickedItem);
    if (type != PolygonObjectType && type != BezierObjectType)
        return;
    PlotObject &holder = m_objects[m_orderList.at(m_clickedItem).index];
    // The state before the step is taken first, as the object is then changed in place in
    // m_objects. Both states go into the undo step of this one move.
    const PlotObject before = holder;
    if (type == PolygonObjectType)
        static_cast<PolygonObject *>(holder.getObject())
            ->moveControlPoint(this, m_pressPoint, pos, m_clickedPart, modifiers.shift);
    else
        static_cast<BezierObject *>(holder.getObject())
            ->moveControlPoint(this, m_pressPoint, pos, m_clickedPart, modifiers.shift);
    // As with a moved line, the next step is measured from here.
    m_pressPoint = pos;
    beginDragMacro(type == PolygonObjectType ? MiscStrings::Misc541 : MiscStrings::Misc543);
    if (m_windowLink)
        m_windowLink->buildEditObject(m_clickedItem, before, holder);
    update();
}

void Plot::stepPieSegment(const QPointF &pos)
{
    if (getOrderListObjectType(m_clickedItem) != PlotDataObjectType)
        return;
    const auto *frame = static_cast<const PlotDataObject *>(getOrderListObject(m_clickedItem));
    // The slice moves along its radius by what the mouse moved since the
    // last step, never past the centre; its steps merge into one undo step.
    dragPieSegment(frame->axisId, MapPtScreenToLow(pos), MapPtScreenToLow(m_pressPoint));
    // The next step counts from this point, so the distance already covered is not applied twice.
    m_pressPoint = pos;
    update();
}

void Plot::moveWithArrow(const QPointF &pos, const Modifiers &modifiers)
{
    const int type = isValidOrderListIndex(m_clickedItem) ? std::max(0, getOrderListObjectType(m_clickedItem)) : -1;
    switch (m_actionState) {
    // First move after the press: choose the action, then carry out its first step with the same
    // event so that this movement is not lost. Resizes have already been drawn by startHandleDrag.
    case 0:
        if (m_clickedPart == -1)
            startBodyDrag(pos, modifiers, false);
        else
            startHandleDrag(pos, modifiers);
        if (m_actionState == LiveMove) {
            beginDragMacro(MiscStrings::Misc510);
            DrawMoveObject(pos, false);
        } else if (m_actionState == LineMove || m_actionState == LineEnd) {
            stepLine(pos, modifiers);
        } else if (m_actionState == PolygonPoint || m_actionState == BezierPoint) {
            stepControlPoint(pos, modifiers);
        } else if (m_actionState == PieMove) {
            stepPieSegment(pos);
        }
        return;
    case PieMove: stepPieSegment(pos); return;
    case OutlineMove:
    case AxisMove:
        DrawMoveSelection(pos);
        return;
    case BandSelect: DrawDragSelection(pos); return;
    case PlotMove: DrawMovePlot(pos); return;
    case LineEnd:
    case LineMove: stepLine(pos, modifiers); return;
    case LiveMove:
        beginDragMacro(MiscStrings::Misc510);
        DrawMoveObject(pos, false);
        return;
    case Resize:
        setCmdFlagOptions(modifiers, pos, getCmdFlagResizeMode(type), false);
        // Without a band the object itself changes at each step, so the macro must be open by now.
        // With a band nothing changes yet, and the release opens it.
        if (!m_rubberBand)
            beginDragMacro(MiscStrings::Misc552);
        DrawResizeObject(pos, false, false);
        return;
    case PolygonPoint:
    case BezierPoint: stepControlPoint(pos, modifiers); return;
    case PageResize:
        setCmdFlagOptions(modifiers, pos, 8, false);
        DrawResizePlotFrame(pos, false);
        return;
    case FrameResize: {
        const int plotType = m_plotSettings.plotType;
        // The modifier keys are read afresh at each step, so pressing or letting go of one during
        // the drag takes effect at once.
        setCmdFlagOptions(modifiers, pos, plotType == PiePlotType || plotType == PolarPlotType ? 7 : 1, false);
        DrawResizePlotFrame(pos, true);
        return;
    }
    default:
        return;
    }
}

void Plot::releaseWithArrow(const QPointF &pos, const Modifiers &modifiers)
{
    const int type = isValidOrderListIndex(m_clickedItem) ? std::max(0, getOrderListObjectType(m_clickedItem)) : -1;
    const int state = m_actionState;
    // The state is cleared before the work starts, so the branches leave the plot idle however
    // they end. The line branch needs it for one more step and puts it back for that time.
    m_actionState = 0;
    switch (state) {
    case OutlineMove:
    case PlotMove: {
        deleteRubberBand();
        if (state == PlotMove)
            emit sizeReadoutVisible(false);
        // The shift is converted by mapping it and the origin and taking the difference, which
        // removes any fixed offset of the mapping. If low were screen * 0.5 + 10, a shift of 20
        // would map to 20 and the origin to 10, leaving 10. Without movement nothing is moved or
        // copied.
        const QPointF d = calcMoveDelta(pos);
        if (d.x() != 0 || d.y() != 0)
            MoveSelectedItems(MapPtScreenToLow(d) - MapPtScreenToLow(QPointF()), m_resizeFlags & DuplicateBit);
        notifyWindowChanged();
        return;
    }
    case BandSelect: {
        deleteRubberBand();
        // The band can be drawn in any direction, so it is normalized before the hit test. Shift
        // passes mode 2 instead of 1.
        if (rectInOrderList(1, MapRectScreenToLow(m_dragRect.normalized()), false, modifiers.shift ? 2 : 1, -1) > 0)
            emit selectionChanged();
        return;
    }
    case LineEnd:
    case LineMove:
        // stepLine reads m_actionState to tell moving the whole line from turning one end, so the
        // saved state is restored for the last step.
        m_actionState = state;
        stepLine(pos, modifiers);
        m_actionState = 0;
        notifyWindowChanged();
        return;
    case LiveMove:
        // The entry is checked once more, and the last step passes true to mark the end of the
        // move.
        if (isValidOrderListIndex(m_clickedItem)) {
            beginDragMacro(MiscStrings::Misc510);
            DrawMoveObject(pos, true);
            notifyWindowChanged();
        }
        return;
    case Resize:
        deleteRubberBand();
        // The text tool ends its drags here too and needs the flags its own move handler uses;
        // without this test the last step would resize the label by other rules than the steps
        // before it.
        if (m_currentTool == TextTool)
            m_resizeFlags = 3 | (modifiers.alt ? CentreBit : 0);
        else
            setCmdFlagOptions(modifiers, pos, getCmdFlagResizeMode(type), false);
        // For a resize shown as a band this is the first real change, so the macro opens here. If
        // a live resize opened it earlier, the call does nothing.
        beginDragMacro(MiscStrings::Misc552);
        DrawResizeObject(pos, false, true);
        notifyWindowChanged();
        return;
    case PolygonPoint:
    case BezierPoint:
        stepControlPoint(pos, modifiers);
        notifyWindowChanged();
        return;
    case PieMove:
        stepPieSegment(pos);
        notifyWindowChanged();
        return;
    case AxisMove: {
        deleteRubberBand();
        const QPointF d = calcMoveDelta(pos);
        moveSelectedAxis(m_clickedItem, MapPtScreenToLow(d) - MapPtScreenToLow(QPointF()));
        notifyWindowChanged();
        return;
    }
    case PageResize: {
        setCmdFlagOptions(modifiers, pos, 8, false);
        const QRectF r = DrawResizePlotFrame(pos, false);
        const bool resize = r.width() > 0 && r.height() > 0;
        if (resize) {
            const QRectF low = MapRectScreenToLow(r);
            // Just the size of the dragged rectangle counts; the page itself starts at 0,0. The
            // new size is set before the band and the readout go, and the rebuild is asked for
            // last, when the dimensions are in place.
            QRectF page(0, 0, low.width(), low.height());
            QRectF oldPort = m_plotSettings.dimensions.portRect;
            SetPlotFrameSize(page, oldPort);
            notifyWindowChanged();
        }
        deleteRubberBand();
        emit sizeReadoutVisible(false);
        if (resize)
            emit rebuildThePlot();
        return;
    }
    case FrameResize: {
        const int plotType = m_plotSettings.plotType;
        setCmdFlagOptions(modifiers, pos, plotType == PiePlotType || plotType == PolarPlotType ? 7 : 1, false);
        const QRectF r = DrawResizePlotFrame(pos, true);
        // Through the undoable resize, so that one undo gives the frame back.
        if (r.width() > 0 && r.height() > 0)
            resizeListItem(m_clickedItem, MapRectScreenToLow(r), true, false);
        deleteRubberBand();
        emit sizeReadoutVisible(false);
        notifyWindowChanged();
        return;
    }
    default:
        return;
    }
}

void Plot::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Releases without an accepted press are dropped, among them the one that ends a double click,
    // as the double click handler does not set the flag.
    if (!m_mouseDown)
        return;
    m_mouseDown = false;
    const QPointF pos = event->localPos();
    Modifiers modifiers;
    QueryAllKeyBoardModifiers(modifiers);
    switch (m_currentTool) {
    case ArrowTool:
        releaseWithArrow(pos, modifiers);
        break;
    case TextTool:
        if (m_actionState == Resize || m_actionState == LiveMove || m_actionState == OutlineMove) {
            releaseWithArrow(pos, modifiers);
        } else if (m_clickedItem < 0) {
            // Reached when no drag took place and the press hit no label: the click on empty space
            // adds a new one at the press point. A plain click on a label ends without further
            // action.
            addTextObject(MapPtScreenToLow(m_pressPoint), 1, -1);
        }
        break;
    case TableTool:
        if (m_clickedItem < 0) {
            addTableObject(m_pressPoint, 1, -1);
            emit changeCurrentTool(0);
        }
        break;
    case 2: case 10: case 11: case 12: case 14:
        finishAddNewObject(pos, toolObjectType(m_currentTool), modifiers);
        break;
    // A release within 2.5 of the press point is part of a click and adds no further point.
    // Pressed at 100,100, a release at 101,102 adds nothing, while one at 110,100 adds the end of
    // the dragged side.
    case 13:
        if (m_actionState == Polygon && !QRectF(m_pressPoint - QPointF(2.5, 2.5), QSizeF(5, 5)).contains(pos))
            inAddNewObject(pos, PolygonObjectType, modifiers, false);
        break;
    case 15:
        if (m_actionState == Bezier)
            inAddNewObject(pos, BezierObjectType, modifiers, true);
        break;
    case ZoomTool:
        if (m_actionState == Pan) {
            m_actionState = 0;
        } else if (m_actionState == ZoomBand) {
            m_actionState = 0;
            deleteRubberBand();
            // A band has to be wider and higher than 4 to zoom, so a click or a slight slip leaves
            // the view as it is.
            if (m_dragRect.width() > 4 && m_dragRect.height() > 4)
                zoomPlot(MapRectScreenToLow(m_dragRect.normalized()), modifiers);
        }
        break;
    case IdentifyTool:
        if (m_actionState == Identify) {
            m_actionState = 0;
            getPointValues(MapPtScreenToLow(pos), modifiers, false, true);
            emit identReadoutVisible(false);
        }
        break;
    case DataSelectionTool:
        if (m_actionState == DataSelect)
            inAddDataSelectionObject(pos, modifiers);
        break;
    default:
        break;
    }
    // The macro closes after the last step of the branches above, so that step still belongs to
    // it. m_clickedItem is kept because a double click compares its hit with it, and m_actionState
    // because an unfinished polygon, curve or data selection goes on.
    endDragMacro();
    m_clickedPart = -1;
    m_dragRect = QRectF();
    m_resizeFlags = 0;
    m_arcQuadrant = -1;
}

void Plot::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (QGuiApplication::mouseButtons() != Qt::LeftButton)
        return;
    Modifiers modifiers;
    QueryAllKeyBoardModifiers(modifiers);
    // While something is being drawn over several clicks, the double click ends it and does
    // nothing else, so it cannot open an editor by accident.
    if (m_actionState != 0) {
        if (m_currentTool == DataSelectionTool && m_actionState == DataSelect)
            finishDataSelectionObject(modifiers);
        else if (m_currentTool == 15 && m_actionState == Bezier)
            finishBezierObject();
        else if (m_currentTool == 13 && m_actionState == Polygon)
            finishPolyObject();
        return;
    }
    if (m_currentTool != ArrowTool && m_currentTool != TextTool)
        return;
    const QPointF p = MapPtScreenToLow(event->localPos());
    int part = -1;
    const int hit = m_currentTool == TextTool ? ptInOrderList(1, p, part, true, 0) : ptInOrderList(1, p, part, false, -1);
    if (hit < 0) {
        unselectAllAndTell();
        m_clickedItem = m_clickedPart = -1;
        return;
    }
    // A plot frame not yet at level 1 takes the double click as another click that goes one level
    // deeper; it is edited once that level is reached.
    const bool frameToSelect = m_currentTool == ArrowTool && getOrderListObjectType(hit) == PlotDataObjectType &&
                               !(m_orderList.at(hit).flags & PListObject::Level1Flag);
    // The first click of the pair has normally noted the item already, so the same hit opens its
    // editor. A different hit is handled as a plain click.
    if (hit != m_clickedItem || frameToSelect)
        processClickInItem(hit, part, modifiers);
    else if (m_currentTool == TextTool)
        editTextObject(hit, true, false);
    else
        editObject(hit, p);
    m_clickedPart = part;
}

void Plot::focusOutEvent(QFocusEvent *event)
{
    // When the keyboard focus goes, a data selection is dropped and the arrow tool comes back,
    // while a curve or polygon is finished with the points it has. Other drags are left alone, and
    // the base class handles the event in each case.
    if (m_actionState == DataSelect) {
        abortDataSelectionObject();
        emit changeCurrentTool(ArrowTool);
    } else if (m_actionState == Bezier)
        finishBezierObject();
    else if (m_actionState == Polygon)
        finishPolyObject();
    QWidget::focusOutEvent(event);
}
