/*
 * Finds the entry of the order list under a point, or selects the entries that lie inside a
 * rectangle. Both searches walk a group's members through walkMembers, starting from the end of
 * the chain, and call themselves for nested groups. In the callbacks, returning true goes on to
 * the next member and false ends the walk. The point search keeps the chain ends it has found,
 * together with a copy of the list they belong to.
 */
#include "plot/canvas/OrderListWalk.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/PlotDataObject.h"

#include <algorithm>

using OrderListWalk::walkMembers;

namespace
{

enum { PiePlotType = 6 };

} // namespace

// Equal entries give the same chain walk; a changed list is copied anew.
// Comparing the entries in a row costs far less than following the links.
int Plot::hitWalkStart(int first)
{
    // The result is the last entry of the chain that begins at "first", which is where the
    // backward walk starts.
    ChainEnds &c = m_chainEnds;
    // The sizes are compared first because std::equal reads as many entries from the second list
    // as the first one has. After any difference all known ends are dropped, as a changed link may
    // affect every chain.
    if (c.list.size() != size_t(m_orderList.size()) ||
        !std::equal(c.list.cbegin(), c.list.cend(), m_orderList.constBegin())) {
        c.list.assign(m_orderList.constBegin(), m_orderList.constEnd());
        c.firstToLast.clear();
    }
    for (const std::pair<int, int> &known : c.firstToLast)
        if (known.first == first)
            return known.second;
    const int last = findOrderListEnd(first);
    c.firstToLast.emplace_back(first, last);
    return last;
}

// Returns the entry that was hit, or -1, and sets "part" to the handle under the point, or -1 if
// the hit isn't on a handle. A type filter of -1 accepts everything; labels also pass with 0.
int Plot::ptInOrderList(int group, const QPointF &point, int &part, bool descend, int typeFilter)
{
    part = -1;
    const GroupObject *g = getGroupObject(group);
    if (!g || g->firstMember < 0)
        return -1;
    // Nothing in the walk changes the page geometry, so its stamp is taken
    // once; the outer walk's comes back afterwards.
    struct StampScope {
        // The slot refers to the member and "saved" holds its value from before this walk. The
        // destructor puts it back on each way out, so a nested walk can't leave its own stamp to
        // the outer one.
        quint64 &slot;
        const quint64 saved;
        ~StampScope() { slot = saved; }
    } stampScope{m_walkMappingStamp, m_walkMappingStamp};
    m_walkMappingStamp = hiResRects().stamp;
    const bool pie = m_plotSettings.plotType == PiePlotType;
    int found = -1;
    // Back to front: what is drawn on top is met first.
    walkMembers(m_orderList, g, group, m_groupWalk, [&](int entry) {
        const PListObject &item = m_orderList.at(entry);
        if (!item.isVisible())
            return true;
        if (item.kind == PListObject::LabelKind) {
            if (typeFilter != -1 && typeFilter != 0)
                return true;
            const PlotLabel *label = walkedLabel(item);
            if (!label || label->isFree())
                return true;
            // Handles are tried before the body, so a selected label can be gripped at a handle
            // outside its text area.
            if (item.isSelected()) {
                const int handle = label->ptInCorner(this, point, 0);
                if (handle >= 0) {
                    part = handle;
                    found = entry;
                    return false;
                }
            }
            if (label->ptInLabel(this, point)) {
                found = entry;
                return false;
            }
            return true;
        }
        AbstractPObject *object = walkedObject(item);
        if (!object)
            return true;
        const int type = object->getType();
        // Groups pass whatever the filter, because a matching object may be inside them.
        if (typeFilter != -1 && type != GroupObjectType && type != typeFilter)
            return true;
        // A selected object that fits the filter is hit as a whole, even a group. A selected group
        // that doesn't fit goes on to the search among its members below.
        if ((type == typeFilter || typeFilter == -1) && item.isSelected()) {
            const int level = item.getSelectionLevel();
            const int handle = object->ptInCorner(this, point, level);
            if (handle >= 0) {
                part = handle;
                found = entry;
                return false;
            }
            if (!object->ptInObject(this, point))
                return true;
            if (type == PlotDataObjectType) {
                auto *frame = static_cast<PlotDataObject *>(object);
                if (pie) {
                    if (!frame->ptInPieSegment(this, point, level))
                        return true;
                } else if (!frame->ptInAxis(this, point, level)) {
                    // Inside the frame away from its axes: a frame without a
                    // chosen axis is hit and loses the axis mark; with one,
                    // what lies behind the frame is looked for.
                    if (level != 1)
                        return true;
                    frame->axisId = -1;
                    update();
                }
            } else if (type == GroupObjectType) {
                auto *inner = static_cast<GroupObject *>(object);
                // A hit on a selected legend also records which of its labels has its marker under
                // the point. The old mark is cleared first, and the nested search writes to its
                // own part so that the caller's stays as it is.
                if (inner->isLegendClass()) {
                    inner->selectedEntry = -1;
                    if (m_plotSelection.m_numGroups > 0) {
                        int innerPart = -1;
                        const int hit = ptInOrderList(entry, point, innerPart, false, -1);
                        const PlotLabel *label = getOrderListLabel(hit);
                        if (label && label->ptInMarker(this, point))
                            inner->selectedEntry = short(hit);
                    }
                }
            }
            found = entry;
            return false;
        }
        if (!object->ptInObject(this, point))
            return true;
        if (type == GroupObjectType) {
            const int cls = static_cast<const GroupObject *>(object)->groupClass;
            // Being inside the group's area isn't enough; a member must be hit, otherwise the
            // search goes on behind the group.
            const int inner = ptInOrderList(entry, point, part, descend, typeFilter);
            if (inner < 0)
                return true;
            // Suppose member 15 of group 12 is hit. The result is 15 when descending or for these
            // two classes, and 12 otherwise; the part is then cleared, since that handle belongs
            // to the member.
            if (descend || cls == GroupObject::PlotGroup || cls == GroupObject::ValueLabelGroup) {
                found = inner;
            } else {
                found = entry;
                part = -1;
            }
            return false;
        }
        if (type == PlotDataObjectType) {
            auto *frame = static_cast<PlotDataObject *>(object);
            const bool hit = pie ? frame->ptInPieSegment(this, point, 0) : frame->ptInAxis(this, point, 0);
            if (!hit)
                return true;
        }
        found = entry;
        return false;
    }, hitWalkStart(g->firstMember));
    return found;
}

// Returns how many entries were given the selection mode, nested ones included. A missing or empty
// group counts as 0.
int Plot::rectInOrderList(int group, const QRectF &rect, bool descend, int mode, int typeFilter)
{
    const GroupObject *g = getGroupObject(group);
    if (!g || g->firstMember < 0)
        return 0;
    int count = 0;
    walkMembers(m_orderList, g, group, m_groupWalk, [&](int entry) {
        if (!m_orderList.at(entry).isVisible())
            return true;
        const int type = getOrderListObjectType(entry);
        if (typeFilter != -1 && type != typeFilter && type != GroupObjectType)
            return true;
        const GroupObject *inner = type == GroupObjectType ? getGroupObject(entry) : nullptr;
        // Such a group isn't selected itself; its members are tested one by one. Other groups are
        // tested by their own frame, like single objects.
        if (inner && (descend || inner->groupClass == GroupObject::PlotGroup ||
                      inner->groupClass == GroupObject::ValueLabelGroup)) {
            count += rectInOrderList(entry, rect, descend, mode, typeFilter);
            return true;
        }
        const QRectF frame = getListItemFrame(entry, 0, false);
        // The frame must lie entirely inside the rectangle; touching or overlapping it doesn't
        // count.
        if (rect.contains(frame)) {
            setItemSelectionMode(entry, mode, false, true);
            ++count;
        }
        return true;
    }, findOrderListEnd(g->firstMember));
    return count;
}
