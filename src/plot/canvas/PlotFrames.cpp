/*
 * Resizes the page, measures, moves and resizes items, keeps group frames in step with their
 * members, and duplicates a selection. Changes that can be undone go to the window link where
 * there is one; otherwise the matching do method or moveListItem is called directly. Frames are
 * gathered from the members in page units, and the recursive walks share m_groupWalk. After a move
 * or resize, recalcGroupList must carry the change up through the enclosing groups; callers that
 * move several items leave it off for each item and run it afterwards.
 */
#include "plot/canvas/Plot.h"
#include "core/Accessors.h"

#include "core/Geometry.h"
#include "plot/canvas/OrderListWalk.h"

#include "plot/canvas/PlotWindowLink.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/LineObject.h"

#include <QLineF>
#include <QUndoCommand>

#include <algorithm>
#include <cmath>
#include <functional>

using OrderListWalk::GroupGuard;
using OrderListWalk::walkChain;
using OrderListWalk::walkMembers;

namespace
{

enum { PiePlotType = 6, PolarPlotType = 8, MinPageSide = 50, ScrollMargin = 15 };

bool nearZero(double v)
{
    return std::fabs(v) <= 1e-12;
}

QRectF centredIn(const QRectF &port, double width, double height)
{
    return QRectF(port.x() + port.width() / 2 - width / 2, port.y() + port.height() / 2 - height / 2, width,
                  height);
}

} // namespace

void Plot::SetWindowFrame(const QRectF &frame, bool resizePort)
{
    if (resizePort) {
        const PlotDimensions oldDims = m_plotSettings.dimensions;
        PlotDimensions newDims = oldDims;
        // The port keeps its corner and loses the margin on each side: a window frame of 600 by
        // 400 gives a port of 585 by 385. The plot rectangle is left as it is.
        newDims.portRect = QRectF(oldDims.portRect.topLeft(),
                                  QSizeF(frame.width() - ScrollMargin, frame.height() - ScrollMargin));
        if (m_windowLink)
            m_windowLink->buildResizePlot(oldDims, newDims);
        else
            doResizePlot(newDims, true);
    }
    m_plotSettings.setWindowFrame(frame);
    resize(getPlotWidgetSize());
    updateGeometry();
}

void Plot::SetPlotFrameSize(QRectF &pageRect, QRectF &oldPort)
{
    // pageRect is changed in place, so the caller gets back the size really used.
    pageRect.setWidth(std::max(pageRect.width(), double(MinPageSide)));
    pageRect.setHeight(std::max(pageRect.height(), double(MinPageSide)));
    // A pie or polar page is wider than high by a fixed amount. The page
    // keeps its place: its x is not shifted, so the plot stays on it.
    const int type = m_plotSettings.plotType;
    // The width follows from the height and any width asked for is dropped: a height of 400 gives
    // 500 for a pie and 450 for a polar plot.
    if (type == PiePlotType)
        pageRect.setWidth(pageRect.height() + 100);
    else if (type == PolarPlotType)
        pageRect.setWidth(pageRect.height() + 50);
    const PlotDimensions oldDims = m_plotSettings.dimensions;
    PlotDimensions newDims = oldDims;
    newDims.portRect = pageRect;
    // This maps with the final page rectangle, after the limits above, so the plot keeps its
    // relative place and size on the page.
    newDims.plotRect = MapRect(oldDims.plotRect, oldPort, pageRect);
    if (m_windowLink)
        m_windowLink->buildResizePlot(oldDims, newDims);
    else
        doResizePlot(newDims, true);
}

void Plot::doResizePlot(const PlotDimensions &dims, bool rebuild)
{
    // Only these two rectangles are taken from dims. Other dimensions keep their current values,
    // also when an earlier set is passed in again.
    m_plotSettings.dimensions.portRect = dims.portRect;
    m_plotSettings.dimensions.plotRect = dims.plotRect;
    findAndResetLegend(GroupObject::LegendGroup, true);
    findAndResetLegend(GroupObject::SecondLegendGroup, true);
    resize(getPlotWidgetSize());
    updateGeometry();
    emit plotRulersChanged();
    if (rebuild)
        emit rebuildThePlot();
    update();
}

QRectF Plot::RescaleFrameToFit(const QRectF &frame, bool centre) const
{
    const QRectF &port = m_plotSettings.dimensions.portRect;
    double width = frame.width();
    double height = frame.height();
    // A frame that fits keeps its size. It is moved only if centring is asked for, if it lies
    // wholly off the port, or if it starts left of or above the port; one that merely sticks out
    // on the right or below is returned as it is.
    if (width <= port.width() && height <= port.height()) {
        if (centre)
            return centredIn(port, width, height);
        if (!frame.intersects(port))
            return centredIn(port, width, height);
        if (frame.x() >= port.x() && frame.y() >= port.y())
            return frame;
        return QRectF(50, 25, width, height);
    }
    // Without area (or size) there is no shape to keep, and dividing by it
    // would give NaN: each side is cut to the port instead.
    if (!(width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height)))
        return centredIn(port, width > 0 ? std::min(width, port.width()) : 0,
                         height > 0 ? std::min(height, port.height()) : 0);
    double aspect = width / height;
    if (nearZero(aspect))
        aspect = 1;
    // The longer side is set to the port first, and the shape gives the other. That one may still
    // be too large: 500 by 550 in a port of 400 by 600 becomes 545 by 600, and the second cut
    // makes it 400 by 440.
    if (width < height) {
        height = port.height();
        width = aspect * height;
        if (width > port.width()) {
            width = port.width();
            height = width / aspect;
        }
    } else {
        width = port.width();
        height = width / aspect;
        if (height > port.height()) {
            height = port.height();
            width = aspect * height;
        }
    }
    return centredIn(port, width, height);
}

QRectF Plot::getPortBottomFrame(const QRectF &port) const
{
    const double d = m_windowLink && m_windowLink->isLayoutWindow() ? 3 : 6;
    // The strip is longer than the port by its own depth, so it also covers the corner where it
    // meets the right-hand strip. A port of 400 by 300 at the origin gives x 0 to 406 and y 300 to
    // 306.
    return QRectF(port.x(), port.bottom(), port.width() + d, d);
}

QRectF Plot::getPortRectRightFrame(const QRectF &port) const
{
    const double d = m_windowLink && m_windowLink->isLayoutWindow() ? 3 : 6;
    // The height is negative: the strip starts below the port's bottom and runs up to its top, for
    // the same port from y 306 to 0. Code that reads top and bottom from it must allow for that.
    return QRectF(port.right(), port.bottom() + d, d, -(port.height() + d));
}

QRectF Plot::getLabelFrame(int slot, int kind) const
{
    // A bad or free slot gives a null rectangle, which QRectF's union ignores, so it does not
    // stretch a group's frame.
    if (slot < 0 || slot >= m_labels.size() || m_labels.at(slot).isFree())
        return QRectF();
    return m_labels.at(slot).lowFrame(this, kind);
}

QRectF Plot::getObjectFrame(int slot, int kind) const
{
    if (slot < 0 || slot >= m_objects.size() || m_objects.at(slot).isEmpty())
        return QRectF();
    const AbstractPObject *object = m_objects.at(slot).getObject();
    return object ? object->getBoundingRect(this, kind) : QRectF();
}

QRectF Plot::getListItemFrame(const PListObject &entry, int kind, bool screen) const
{
    QRectF frame;
    if (entry.kind == PListObject::LabelKind)
        frame = getLabelFrame(entry.index, kind);
    else if (entry.kind == PListObject::ObjectKind)
        frame = getObjectFrame(entry.index, kind);
    return screen ? MapRectLowToScreen(frame) : frame;
}

QRectF Plot::getListItemFrame(int entry, int kind, bool screen) const
{
    if (!isValidOrderListIndex(entry))
        return screen ? MapRectLowToScreen(QRectF()) : QRectF();
    return getListItemFrame(m_orderList.at(entry), kind, screen);
}

QRectF Plot::getItemFrame(int entry, int kind) const
{
    return getListItemFrame(entry, kind, false);
}

QRectF Plot::calcListItemFrame(int entry, int kind, bool screen) const
{
    // A group is measured afresh from its visible members; getListItemFrame would ask the group
    // object itself.
    if (!isValidGroupIndex(entry))
        return getListItemFrame(entry, kind, screen);
    QRectF frame;
    recalcGroupFrame(entry, frame, kind);
    return screen ? MapRectLowToScreen(frame) : frame;
}

int Plot::recalcGroupFrame(int group, QRectF &frame, int kind) const
{
    // The frame is added to and never cleared, which lets the recursion collect nested groups into
    // one rectangle; a caller that wants this group alone passes a null one. The count is of
    // visible items that are not groups, and a hidden group leaves out all it holds.
    int count = 0;
    walkMembers(m_orderList, getGroupObject(group), group, m_groupWalk, [&](int member) {
        if (!m_orderList.at(member).isVisible())
            return true;
        if (isValidGroupIndex(member)) {
            count += recalcGroupFrame(member, frame, kind);
        } else {
            frame |= getListItemFrame(member, kind, false);
            ++count;
        }
        return true;
    });
    return count;
}

int Plot::getSelectionFrame(int group, QRectF &frame, int kind) const
{
    int count = 0;
    walkMembers(m_orderList, getGroupObject(group), group, m_groupWalk, [&](int member) {
        // A selected group counts as one with its own frame, and its members are not looked at. An
        // unselected group with a selection inside also adds just one, even if three of its
        // members are selected.
        if (m_orderList.at(member).isSelected()) {
            frame |= getListItemFrame(member, kind, false);
            ++count;
        } else if (isValidGroupIndex(member) && getSelectionFrame(member, frame, kind) > 0) {
            ++count;
        }
        return true;
    });
    return count;
}

void Plot::calcGroupFrame(int group)
{
    GroupObject *g = getGroupObject(group);
    // The root is left out, because its frame is that of the page.
    if (!g || group == 1)
        return;
    // The plot group covers its members' repaint areas.
    const int kind = g->groupClass == GroupObject::PlotGroup ? 2 : 0;
    g->frame = MapRectLowToRef(getListFrame(g->firstMember, kind));
}

void Plot::calcPlotGroupFrame()
{
    const int group = findPlotGroupIndex();
    if (group >= 0)
        calcGroupFrame(group);
}

void Plot::calcAllFrames(int group)
{
    if (group == 1)
        return;
    // Inner groups are done before the group that holds them, since its frame is built from
    // theirs.
    walkMembers(m_orderList, getGroupObject(group), group, m_groupWalk, [&](int member) {
        if (isValidGroupIndex(member)) {
            calcAllFrames(member);
            calcGroupFrame(member);
        }
        return true;
    });
    calcGroupFrame(group);
}

void Plot::recalcAllGroups(int group)
{
    walkMembers(m_orderList, getGroupObject(group), group, m_groupWalk, [&](int member) {
        const GroupObject *inner = getGroupObject(member);
        if (!inner)
            return true;
        // The inner groups come first, so that the list frame measured next already has their new
        // frames. The frame of the starting group itself is not set here, so the walk may begin at
        // the root.
        recalcAllGroups(member);
        // A legend is laid out again where its members are: its own outline
        // is larger than they are, and a layout in it would grow the legend
        // at every recalculation.
        if (inner->isLegendClass())
            setLegend(getListFrame(inner->firstMember, 4), member);
        else
            calcGroupFrame(member);
        return true;
    });
}

void Plot::recalcGroupList(int group)
{
    // Upwards from a changed item's group; the root keeps the page's frame.
    int g = group;
    // Each pass climbs one level. The list's size bounds the climb, so holders that form a ring
    // cannot keep it running.
    for (int steps = 0; steps < m_orderList.size(); ++steps) {
        if (g <= 1 || !isValidOrderListIndex(g))
            return;
        GroupObject *object = getGroupObject(g);
        // An item that is no group is never deleted here: only the groups
        // above it are brought up to date.
        if (!object)
            return;
        // The holder is looked up before the group may be deleted, as a deleted entry can no
        // longer tell it.
        const int holder = findBaseGroup(g);
        if (object->firstMember >= 0) {
            // A group with members only gets a new frame. An empty plot group or value label group
            // is kept with a null frame and ends the climb. Any other empty group is deleted, and
            // the climb goes on because that may have emptied its holder: if group 5 held only
            // group 7, both go.
            calcGroupFrame(g);
        } else if (object->groupClass == GroupObject::PlotGroup ||
                   object->groupClass == GroupObject::ValueLabelGroup) {
            object->frame = QRectF();
            return;
        } else {
            DeleteOrderListItem(g);
        }
        g = holder;
    }
}

void Plot::moveListItem(int entry, const QPointF &offset, bool relative, bool repaint, bool recalcGroups)
{
    if (!isValidOrderListIndex(entry) || entry == 1)
        return;
    // The old area has to be taken before the move, so that both the place left and the place
    // reached are repainted.
    const QRectF before = getListItemFrame(entry, 3, false);
    const PListObject &item = m_orderList.at(entry);
    if (item.kind == PListObject::LabelKind) {
        if (item.index >= 0 && item.index < m_labels.size())
            m_labels[item.index].move(this, offset, relative);
    } else if (AbstractPObject *object = getOrderListObject(entry)) {
        // Only an object entry passes the guard, and a move that comes back to an entry still
        // being moved depends on entered().
        GroupGuard guard(m_groupWalk, entry);
        if (guard.entered())
            object->move(this, offset, relative);
    }
    if (repaint) {
        // What is drawn around the data object depends on it, so the whole plot is repainted and
        // not just two rectangles.
        if (getOrderListObjectType(entry) == PlotDataObjectType) {
            update();
        } else {
            updateLowRect(before);
            updateLowRect(getListItemFrame(entry, 3, false));
        }
    }
    // This is left off when a caller moves many items, which saves a climb per item; that caller
    // then has to bring the groups up to date itself.
    if (recalcGroups)
        recalcGroupList(findBaseGroup(entry));
}

void Plot::moveOrderListItems(int group, const QPointF &offset, bool repaint)
{
    const GroupObject *g = getGroupObject(group);
    if (!g || !isValidOrderListIndex(g->firstMember))
        return;
    // Each member moves without a recalculation, so the frame of this group and of those above it
    // is stale until the caller renews it.
    walkChain(m_orderList, g->firstMember, [&](int member) {
        moveListItem(member, offset, true, repaint, false);
        return true;
    });
}

void Plot::moveSelectedOrderListItems(int group, const QPointF &offset, bool repaint)
{
    const GroupObject *g = getGroupObject(group);
    if (!g)
        return;
    const bool steps = m_windowLink && m_windowLink->hasUndoSteps();
    const auto move = [&](int entry) {
        if (steps)
            m_windowLink->buildMoveOrderListItem(entry, offset, repaint, false);
        else
            moveListItem(entry, offset, true, repaint, false);
    };
    // The plot frame moves alone: what it holds is rebuilt around it.
    const int plotFrame = findNthObjectOfType(1, PlotDataObjectType, -1, 1);
    if (plotFrame >= 0 && m_orderList.at(plotFrame).isSelected()) {
        move(plotFrame);
        return;
    }
    walkMembers(m_orderList, g, group, m_groupWalk, [&](int member) {
        // A selected group moves as a whole and is not searched further, so a selected member
        // inside it is not moved twice.
        if (m_orderList.at(member).isSelected()) {
            move(member);
        } else if (isValidGroupIndex(member) && countSelectedObjects(member, 1) > 0) {
            // Undo and redo bring the frames of the group and those above
            // it up to date after its members have moved.
            if (steps)
                m_windowLink->buildUndoRecalcGroupList(member);
            moveSelectedOrderListItems(member, offset, repaint);
            if (steps)
                m_windowLink->buildDoRecalcGroupList(member);
            else
                recalcGroupList(member);
        }
        return true;
    });
}

void Plot::resizeListItem(int entry, const QRectF &newFrame, bool repaintAll, bool recalcGroups)
{
    if (!isValidOrderListIndex(entry) || entry == 1)
        return;
    // The present frame goes along with the new one, because undo needs a size to return to.
    const QRectF oldFrame = getListItemFrame(entry, 5, false);
    if (m_windowLink && m_windowLink->hasUndoSteps())
        m_windowLink->buildResizeObject(entry, oldFrame, newFrame, repaintAll, recalcGroups);
    else
        doResizeListItem(entry, newFrame, repaintAll, recalcGroups);
}

void Plot::doResizeListItem(int entry, const QRectF &frame, bool repaintAll, bool recalcGroups)
{
    if (!isValidOrderListIndex(entry) || entry == 1)
        return;
    const PListObject &item = m_orderList.at(entry);
    if (item.kind == PListObject::LabelKind) {
        if (item.index >= 0 && item.index < m_labels.size())
            m_labels[item.index].resize(this, getListItemFrame(entry, 5, false), frame);
    } else if (AbstractPObject *object = getOrderListObject(entry)) {
        GroupGuard guard(m_groupWalk, entry);
        if (guard.entered())
            object->resize(this, frame);
    }
    if (repaintAll)
        update();
    if (recalcGroups)
        recalcGroupList(findBaseGroup(entry));
}

void Plot::doSetLinePosition(int entry, const QLineF &line)
{
    // The type check is what makes the static_cast valid. Any other entry, and an invalid one, is
    // left alone.
    if (getOrderListObjectType(entry) != LineObjectType)
        return;
    static_cast<LineObject *>(getOrderListObject(entry))->setLine(line.p1(), line.p2());
    update();
}

namespace
{

// Runs its two actions as redo and undo.
class SelectionStep : public QUndoCommand
{
public:
    SelectionStep(std::function<void()> onRedo, std::function<void()> onUndo) : onRedo(onRedo), onUndo(onUndo) {}
    void redo() override { onRedo(); }
    void undo() override { onUndo(); }

private:
    std::function<void()> onRedo;
    std::function<void()> onUndo;
};

// A selected item with its members, as the duplicate adds it again.
struct ItemCopy {
    bool isLabel = false;
    PlotLabel label;
    PlotObject object;
    // This is -1 for an item that is no group; any value from 0 up makes addCopies build a group
    // from members.
    int groupClass = -1;
    QVector<ItemCopy> members;
};

} // namespace

// Copies of the selected items of a group and of what they hold. The plot
// frame is the plot's own and is never copied.
static QVector<ItemCopy> copySelectedItems(const Plot &plot, const QVector<int> &entries)
{
    // The contents are copied by value before the plot changes, so adding entries later cannot
    // disturb them.
    QVector<ItemCopy> copies;
    for (const int entry : entries) {
        const PListObject &item = plot.getOrderList().at(entry);
        ItemCopy copy;
        if (item.kind == PListObject::LabelKind) {
            copy.isLabel = true;
            copy.label = plot.getLabels().at(item.index);
        } else if (const GroupObject *g = plot.getGroupObject(entry)) {
            copy.groupClass = g->groupClass;
            QVector<int> members;
            // The members are taken whether selected or not, as a group is duplicated whole. The
            // step count ends the walk if the chain should loop.
            for (int m = g->firstMember, steps = 0; m > 0 && steps < plot.getOrderList().size(); ++steps) {
                members.append(m);
                m = plot.getOrderList().at(m).next;
            }
            copy.members = copySelectedItems(plot, members);
        } else if (plot.getOrderListObjectType(entry) == PlotDataObjectType) {
            // A selection of the plot frame alone therefore gives no copies, and the caller beeps.
            continue;
        } else {
            copy.object = plot.getObjects().at(item.index);
        }
        copies.append(copy);
    }
    return copies;
}

static void addCopies(Plot &plot, PlotWindowLink *link, const QVector<ItemCopy> &copies, int group, bool select)
{
    const bool steps = link && link->hasUndoSteps();
    for (const ItemCopy &copy : copies) {
        int added;
        if (copy.isLabel) {
            added = steps ? link->buildAddLabel(copy.label, group, -1, select, false)
                          : plot.doAddLabel(copy.label, group, -1, -1, select);
        } else if (copy.groupClass >= 0) {
            added = steps ? link->buildAddGroup(group, -1, copy.groupClass)
                          : plot.AddGroup(group, -1, copy.groupClass, -1);
            // A group that could not be added is dropped together with its members, and the
            // remaining copies go on.
            if (added < 0)
                continue;
            // The group is added empty and filled afterwards. Its members are added unselected, so
            // that only the outer group is selected and later moved as one.
            addCopies(plot, link, copy.members, added, false);
            // The frame can be worked out only now that the members are in; before this the group
            // would count as empty and recalcGroupList could delete it.
            if (steps)
                link->buildDoRecalcGroupList(added);
            else
                plot.recalcGroupList(added);
            if (select)
                plot.doSelectListItem(added, true);
        } else {
            added = steps ? link->buildAddObject(copy.object, group, -1, select, false)
                          : plot.doAddObject(copy.object, group, -1, -1, select);
        }
    }
}

void Plot::duplicateSelectedOrderListItems(int group, const QPointF &offset)
{
    // The copies are taken first, since the steps below clear the selection they are made from.
    const QVector<ItemCopy> copies = copySelectedItems(*this, getSelectedItemList(group));
    if (copies.isEmpty()) {
        // Nothing chosen that can be copied: the user hears it.
        MPBeep();
        return;
    }
    const bool steps = m_windowLink && m_windowLink->hasUndoSteps();
    // The macro joins unselecting, adding and moving into one undo. The early return above comes
    // before it, so an empty macro is never left on the stack.
    if (steps)
        m_windowLink->beginUndoMacro(MiscStrings::Misc513);
    QVector<int> originals;
    if (const GroupObject *root = getGroupObject(1)) {
        walkChain(m_orderList, root->firstMember, [&](int member) {
            if (m_orderList.at(member).isSelected())
                originals.append(member);
            return true;
        });
    }
    // Undo gives the originals their selection back once the copies are gone.
    Plot *plot = this;
    // The list is captured by value, because the undo step outlives this call.
    const auto unselect = [plot, originals] {
        for (int member : originals)
            plot->unselectListItem(member, false, true);
    };
    // Pushing a command onto a QUndoStack runs its redo, so the originals are unselected by the
    // step itself here and directly in the other branch.
    if (steps)
        m_windowLink->pushCanvasStep(new SelectionStep(unselect, [plot, originals] { plot->doSelectItems(originals, true); }));
    else
        unselect();
    addCopies(*this, m_windowLink, copies, group, true);
    // By now the copies have taken over the selection, so they are what moves. If the originals
    // were still selected, they would be shifted as well.
    moveSelectedOrderListItems(group, offset, true);
    if (steps)
        m_windowLink->endUndoMacro();
    emit selectionChanged();
}

void Plot::DuplicateSelection()
{
    // Starts from the root and sets the copies 20 units to the right and down, so they do not
    // cover the originals exactly.
    duplicateSelectedOrderListItems(1, QPointF(20, 20));
}
