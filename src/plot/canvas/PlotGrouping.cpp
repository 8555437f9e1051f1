/*
 * Puts entries of the order list into a new user group and dissolves such a group again. Both
 * directions relink existing entries rather than copy them, so an entry keeps its index while its
 * group changes.
 */
#include "plot/canvas/Plot.h"

#include "plot/objects/GroupObject.h"

// Returns the new group, the given entry if the items are refused, or -1 if no group could be
// added. Fewer than two items are refused.
int Plot::doGroupIndexList(int parent, int entry, const QVector<int> &items, bool unselect, bool select)
{
    if (items.size() < 2)
        return entry;
    for (const int item : items) {
        // A group never takes the root, itself or an ancestor of its place.
        if (item <= 1 || !isValidOrderListIndex(item) || isInSubtree(parent, item))
            return entry;
        if (unselect)
            doUnselectListItem(item, true);
    }
    const int group = AddGroup(parent, items.first(), GroupObject::UserGroup, entry);
    if (group < 0)
        return -1;
    for (const int item : items) {
        // The holder must be found before unlinking takes the item out of its list. Other groups
        // that lose a member are recalculated; the new group's frame waits until all its members
        // are in.
        const int holder = findBaseGroup(item);
        UnlinkOrderListItem(item);
        LinkOrderListItem(group, -1, item);
        if (holder != parent && holder != group)
            recalcGroupList(holder);
    }
    calcGroupFrame(group);
    if (select)
        selectOrderListItems(1, group, true);
    if (select || unselect)
        emit selectionChanged();
    return group;
}

QVector<int> Plot::doUngroupIndex(int group, bool select)
{
    QVector<int> members;
    const GroupObject *g = getGroupObject(group);
    if (!g || g->groupClass != GroupObject::UserGroup || group <= 1)
        return members;
    const int holder = findBaseGroup(group);
    // The members are collected before any link changes, since unlinking would disturb the chain
    // being followed. The step count ends the walk even if the links form a loop.
    for (int e = g->firstMember, steps = 0; e > 0 && e < m_orderList.size() && steps < m_orderList.size();
         ++steps) {
        members.append(e);
        e = m_orderList.at(e).next;
    }
    for (int i = members.size() - 1; i >= 0; --i)
        UnlinkOrderListItem(members.at(i));
    // The group marks the place for its members in the holder's list, so it is deleted only after
    // they are linked.
    for (const int member : members)
        LinkOrderListItem(holder, group, member);
    DeleteOrderListItem(group);
    if (select) {
        for (const int member : members)
            doSelectListItem(member, true);
        emit selectionChanged();
    }
    return members;
}
