/*
 * Lets the user draw a new object with the mouse. A press puts a temporary object into the order
 * list, mouse moves reshape it, and finishing takes it out and adds a copy as the real object. The
 * steps are tied together by m_newItem, the temporary entry or -1 when there is none; addNewObject
 * returns that entry but does not store it. Lines and rectangle shapes finish on release in
 * finishAddNewObject, while polygons and Beziers collect points and end in finishBuiltObject. Both
 * ways reset the action state and ask for tool 0.
 */
#include "plot/canvas/Plot.h"

#include "core/Accessors.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/objects/ArcObject.h"
#include "plot/objects/BezierObject.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/LineObject.h"
#include "plot/objects/PolygonObject.h"

#include <algorithm>

namespace
{

enum { DrawState = 70, PolygonState = 80, PolygonDoneState = 81, BezierState = 100 };
// Half the side of the square around a press within which a release adds
// no point and draws nothing.
constexpr double ClickSlop = 2.5;

// With a press at (10, 10) a release at (12, 12) is still a click, one at (13, 10) a drag.
bool withinClick(const QPointF &press, const QPointF &release)
{
    return QRectF(press - QPointF(ClickSlop, ClickSlop), QSizeF(2 * ClickSlop, 2 * ClickSlop)).contains(release);
}

} // namespace

// Tools 10 to 15 give types 2 to 7, so tool 12 gives 4; 0 means the tool draws no object.
int Plot::toolObjectType(int tool)
{
    if (tool == 2)
        return LineObjectType;
    if (tool >= 10 && tool <= 15)
        return tool - 8;
    return 0;
}

int Plot::addNewObject(const QPointF &point, int type, int position)
{
    if (type < LineObjectType || type > BezierObjectType)
        return -1;
    const QPointF r = MapPtLowToRef(MapPtScreenToLow(point));
    const int slot = nextObject();
    unselectAllAndTell();
    m_dragRect = QRectF(point, QSizeF(0, 0));
    if (slot < 0) {
        reportTooManyObjects();
        return -1;
    }
    const int entry = InsertObjectToOrderList(1, position, slot, PListObject::ObjectKind, -1);
    // Without an order list entry nothing would lead to the slot, so it is emptied again.
    if (entry < 0) {
        m_objects[slot].setEmpty();
        return -1;
    }
    m_actionState = DrawState;
    AbstractPObject *object = nullptr;
    switch (type) {
    case LineObjectType: {
        const QVector<ArrowHead> &arrows = m_plotSettings.arrowHeads;
        // The stored style may lie beyond the present list, so it is clamped; an empty list gives
        // a default arrow.
        const ArrowHead arrow =
            arrows.isEmpty() ? ArrowHead() : arrows.at(std::clamp(m_lineToolArrowStyle, 0, int(arrows.size()) - 1));
        object = new LineObject(arrow, QLineF(r, r), m_toolAttributes);
        break;
    }
    case BoxObjectType: object = new BoxObject(QRectF(r, QSizeF(0, 0)), m_toolAttributes); break;
    case RBoxObjectType: object = new RBoxObject(QRectF(r, QSizeF(0, 0)), m_toolAttributes); break;
    case OvalObjectType: object = new OvalObject(QRectF(r, QSizeF(0, 0)), m_toolAttributes); break;
    case ArcObjectType: object = new ArcObject(QRectF(r, QSizeF(0, 0)), 0, m_toolAttributes); break;
    case PolygonObjectType:
        object = new PolygonObject(r, m_toolAttributes);
        m_actionState = PolygonState;
        // Points are set by separate clicks, so moves must arrive with no button held down.
        // finishBuiltObject sets the tracking back.
        setMouseTracking(true);
        break;
    case BezierObjectType:
        object = new BezierObject(r, m_toolAttributes);
        m_actionState = BezierState;
        setMouseTracking(true);
        break;
    }
    if (type != LineObjectType && type != PolygonObjectType && type != BezierObjectType)
        m_clickedPart = 2;
    m_objects[slot].setObjectData(object);
    // Marks the object as unfinished; the finishing methods clear the flag before the copy is
    // made.
    m_objects[slot].setFlags(PlotObject::CreatingFlag);
    update();
    return entry;
}

void Plot::reshapeNewObject(const QPointF &point, int type, const Modifiers &modifiers)
{
    AbstractPObject *object = getOrderListObject(m_newItem);
    if (!object || object->getType() != type)
        return;
    if (type == LineObjectType) {
        auto *line = static_cast<LineObject *>(object);
        QPointF end = MapPtLowToRef(MapPtScreenToLow(point));
        // Shift constrains the end point relative to the fixed start point.
        if (modifiers.shift)
            end = AbstractPObject::constrainLine(end, line->getLine().p1());
        line->setLine(line->getLine().p1(), end);
    } else {
        setCmdFlagOptions(modifiers, point, 2, false);
        object->resize(this, MapRectScreenToLow(calcCreateRect(point)));
        if (type == ArcObjectType) {
            // y grows downwards: right-down 0, left-down 2, left-up 1, right-up 3.
            const QPointF d = point - m_pressPoint;
            // A drag by (-5, 8) goes left and down and gives 2. A zero offset counts as right or
            // down.
            const int quadrant = d.x() >= 0 ? (d.y() >= 0 ? 0 : 3) : (d.y() >= 0 ? 2 : 1);
            static_cast<ArcObject *>(object)->setArcQuad(quadrant);
        }
    }
    update();
}

void Plot::inAddNewObject(const QPointF &point, int type, const Modifiers &modifiers, bool release)
{
    if (m_newItem < 0)
        return;
    AbstractPObject *object = getOrderListObject(m_newItem);
    if (!object || object->getType() != type)
        return;
    const QRectF tolerance = MapRectLowToRef(QRectF(0, 0, 10, 10));
    const QPointF r = MapPtLowToRef(MapPtScreenToLow(point));
    if (type == PolygonObjectType) {
        // addPt returns true when this point ends the polygon. Finishing removes the temporary
        // entry, so the object pointer must not be used after that.
        if (static_cast<PolygonObject *>(object)->addPt(r, modifiers.shift, tolerance)) {
            m_actionState = PolygonDoneState;
            finishBuiltObject(PolygonObjectType);
        }
        update();
    } else if (type == BezierObjectType) {
        static_cast<BezierObject *>(object)->addPt(r, modifiers.shift, release, tolerance);
        update();
    } else {
        reshapeNewObject(point, type, modifiers);
    }
}

void Plot::inMoveMouseObject(const QPointF &point, int type, const Modifiers &modifiers)
{
    AbstractPObject *object = getOrderListObject(m_newItem);
    if (m_newItem < 0 || !object || object->getType() != type)
        return;
    const QPointF r = MapPtLowToRef(MapPtScreenToLow(point));
    if (type == PolygonObjectType) {
        static_cast<PolygonObject *>(object)->rotateLine(r, modifiers.shift);
    } else if (type == BezierObjectType) {
        auto *curve = static_cast<BezierObject *>(object);
        // While the handles are being dragged the move turns the control line; otherwise the line
        // to the next point follows the mouse.
        if (curve->getBuildState() == BezierObject::DraggingHandles)
            curve->rotateControlLine(r, modifiers.shift, -1);
        else
            curve->rotateLine(r, modifiers.shift);
    }
    update();
}

// Needs a valid m_newItem whose flags are already cleared, since the copy takes them along.
void Plot::addFinishedNewObject()
{
    // Copied before the entry is deleted, because the entry is what leads to the object. Deleting
    // it first also keeps the object from being in the list twice.
    const PlotObject copy = m_objects.value(m_orderList.at(m_newItem).index);
    DeleteOrderListItem(m_newItem);
    m_newItem = -1;
    // With undo steps the window link does the adding; otherwise the plot adds the object itself.
    // The selection signal is sent only if the add gave an entry.
    if (m_windowLink && m_windowLink->hasUndoSteps()) {
        if (m_windowLink->buildAddObject(copy, 1, -1, true, true) >= 0)
            emit selectionChanged();
        return;
    }
    if (doAddObject(copy, 1, -1, -1, true) >= 0)
        emit selectionChanged();
}

void Plot::finishAddNewObject(const QPointF &point, int type, const Modifiers &modifiers)
{
    if (m_newItem < 0)
        return;
    m_actionState = 0;
    const int slot = m_orderList.at(m_newItem).index;
    if (withinClick(m_pressPoint, point)) {
        // A click without a drag would leave an object too small to see or hit.
        DeleteOrderListItem(m_newItem);
        m_newItem = -1;
    } else {
        // Flags and final shape must be set before addFinishedNewObject copies the object.
        m_objects[slot].setFlags(0);
        reshapeNewObject(point, type, modifiers);
        addFinishedNewObject();
    }
    update();
    emit changeCurrentTool(0);
}

// Returns true only if the object was dropped for having too few points. State, tracking and tool
// are reset even when no object of this type was being built.
bool Plot::finishBuiltObject(int type)
{
    bool dropped = false;
    if (m_newItem >= 0) {
        AbstractPObject *object = getOrderListObject(m_newItem);
        if (object && object->getType() == type) {
            m_objects[m_orderList.at(m_newItem).index].setFlags(0);
            const bool tooFew = type == PolygonObjectType ? static_cast<PolygonObject *>(object)->finalizeBuildPolygon()
                                                          : static_cast<BezierObject *>(object)->finalizeBuildBezier();
            if (tooFew) {
                DeleteOrderListItem(m_newItem);
                m_newItem = -1;
                dropped = true;
            } else {
                addFinishedNewObject();
            }
        }
    }
    m_actionState = 0;
    // Tracking stays on only for tool 9, judged by the tool still current before the change is
    // signalled.
    setMouseTracking(m_currentTool == 9);
    emit changeCurrentTool(0);
    update();
    return dropped;
}

// False means either that nothing was being built or that the polygon was kept.
bool Plot::finishPolyObject()
{
    if (m_newItem < 0)
        return false;
    return finishBuiltObject(PolygonObjectType);
}

bool Plot::finishBezierObject()
{
    if (m_newItem < 0)
        return false;
    return finishBuiltObject(BezierObjectType);
}

bool Plot::deletePolyPoint(int entry)
{
    // The type test must come first, as the cast below does not check. A wrong entry gives false,
    // the same as a polygon that still has points.
    if (entry < 0 || getOrderListObjectType(entry) != PolygonObjectType)
        return false;
    const bool none = static_cast<PolygonObject *>(getOrderListObject(entry))->deleteNthPoint(-1);
    update();
    return none;
}

bool Plot::deleteBezierPoint(int entry)
{
    if (entry < 0 || getOrderListObjectType(entry) != BezierObjectType)
        return false;
    // The result is only passed on: the entry stays in the order list, and the caller decides what
    // to do with a curve that has no points left.
    const bool none = static_cast<BezierObject *>(getOrderListObject(entry))->deleteNthPoint(-1);
    update();
    return none;
}
