/*
 * Sets, clears, counts and finds selected entries in a plot's order list, where groups hold chains
 * of members that may be groups themselves. The functions starting with do change the bits of the
 * entries they are given; the others add the checks and the descent into groups, and mostly return
 * a count or an entry. Nested walks share m_groupWalk. Entry 1 is the group where whole-plot calls
 * start, and SelectAll is the one function here that emits selectionChanged.
 */
#include "plot/canvas/OrderListWalk.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/GroupObject.h"

#include <cmath>

using OrderListWalk::GroupGuard;
using OrderListWalk::walkChain;
using OrderListWalk::walkMembers;

// Selection lives in the entries' bits: nothing here touches links, stores
// or the document's changed mark.

void Plot::updateLowRect(const QRectF &low)
{
    // Only the part on the canvas is repainted: an item far off it has
    // screen coordinates that no int holds.
    const QRectF s = MapRectLowToScreen(low).intersected(QRectF(rect()));
    // Written as a negated test so that a NaN size, for which both comparisons are false, also
    // ends here.
    if (!(s.width() > 0 && s.height() > 0) || !std::isfinite(s.width()) || !std::isfinite(s.height()))
        return;
    const int left = qRound(s.x());
    const int top = qRound(s.y());
    // A QRect made from two points includes its last pixels, hence the - 1. Rounding both edges,
    // not the width, makes x 10.4 with width 5.3 cover pixels 10 to 15; a width rounded to 5 would
    // end at 14.
    const int right = qRound(s.x() + s.width()) - 1;
    const int bottom = qRound(s.y() + s.height()) - 1;
    update(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void Plot::InvalObject(int slot)
{
    if (slot < 0 || slot >= m_objects.size() || m_objects.at(slot).isEmpty())
        return;
    updateLowRect(getObjectFrame(slot, 2));
}

void Plot::InvalLabel(int slot)
{
    if (slot < 0 || slot >= m_labels.size() || m_labels.at(slot).isFree())
        return;
    updateLowRect(getLabelFrame(slot, 2));
}

void Plot::InvalOrderListItem(int entry)
{
    if (!isValidOrderListIndex(entry))
        return;
    const PListObject &item = m_orderList.at(entry);
    if (item.kind == PListObject::LabelKind)
        InvalLabel(item.index);
    else
        InvalObject(item.index);
}

void Plot::doSelectListItem(int entry, bool repaint)
{
    if (!isValidOrderListIndex(entry))
        return;
    m_orderList[entry].setSelected(true);
    if (repaint)
        updateLowRect(getListItemFrame(entry, 3, false));
}

void Plot::doUnselectListItem(int entry, bool repaint)
{
    if (!isValidOrderListIndex(entry))
        return;
    PListObject &item = m_orderList[entry];
    // Read before the bits are cleared, since it chooses the frame to repaint below.
    const bool wide = item.flags & PListObject::Level2Flag;
    item.setSelected(false);
    item.setSelLevel1(false);
    item.setSelLevel2(false);
    if (repaint)
        updateLowRect(getListItemFrame(entry, wide ? 2 : 3, false));
}

int Plot::selectListItem(int entry, bool repaint)
{
    if (!isValidOrderListIndex(entry))
        return 0;
    if (const GroupObject *g = getGroupObject(entry)) {
        // Groups of these two classes do not get the bit themselves: the request goes to their
        // members, and the result counts the members selected.
        if (g->groupClass == GroupObject::PlotGroup || g->groupClass == GroupObject::ValueLabelGroup)
            return selectOrderListItems(entry, -1, repaint);
    }
    // Passes only when visible is set and selected is not, so hidden entries stay unselected and
    // an already selected one is not counted again.
    if ((m_orderList.at(entry).flags & (PListObject::SelectedFlag | PListObject::VisibleFlag)) !=
        PListObject::VisibleFlag)
        return 0;
    doSelectListItem(entry, repaint);
    return 1;
}

int Plot::unselectListItem(int entry, bool levelsOnly, bool repaint)
{
    if (!isValidOrderListIndex(entry))
        return 0;
    int count = 0;
    PListObject &item = m_orderList[entry];
    if (item.isSelected()) {
        if (levelsOnly) {
            const bool wide = item.flags & PListObject::Level2Flag;
            item.setSelLevel1(false);
            item.setSelLevel2(false);
            if (repaint)
                updateLowRect(getListItemFrame(entry, wide ? 2 : 3, false));
        } else {
            doUnselectListItem(entry, repaint);
        }
        count = 1;
    }
    // Members are visited even when the group itself was not selected. A selected group with three
    // selected plain members gives 1 + 3 = 4. The guard is taken here because
    // unselectOrderListItems uses walkChain, which is not handed m_groupWalk.
    if (isValidGroupIndex(entry)) {
        GroupGuard guard(m_groupWalk, entry);
        if (guard.entered())
            count += unselectOrderListItems(entry, -1, levelsOnly, repaint);
    }
    return count;
}

// Mode 0 unselects, 1 selects and 2 toggles; other modes do nothing. Only the entry's own bit is
// looked at, so mode 0 leaves the selected members of an unselected group alone.
void Plot::setItemSelectionMode(int entry, int mode, bool levelsOnly, bool repaint)
{
    if (!isValidOrderListIndex(entry))
        return;
    const bool selected = m_orderList.at(entry).isSelected();
    if ((mode == 0 || mode == 2) && selected)
        unselectListItem(entry, levelsOnly, repaint);
    else if ((mode == 1 || mode == 2) && !selected)
        selectListItem(entry, repaint);
}

int Plot::selectOrderListItems(int group, int entry, bool repaint)
{
    if (!isValidGroupIndex(group))
        return 0;
    if (entry != -1)
        return selectListItem(entry, repaint);
    int count = 0;
    walkMembers(m_orderList, getGroupObject(group), group, m_groupWalk, [&](int member) {
        count += selectListItem(member, repaint);
        return true;
    });
    return count;
}

int Plot::unselectOrderListItems(int group, int entry, bool levelsOnly, bool repaint)
{
    const GroupObject *g = getGroupObject(group);
    if (!g)
        return 0;
    if (entry != -1)
        return unselectListItem(entry, levelsOnly, repaint);
    int count = 0;
    walkChain(m_orderList, g->firstMember, [&](int member) {
        count += unselectListItem(member, levelsOnly, repaint);
        return true;
    });
    return count;
}

void Plot::doClearSelection(int group, bool repaint)
{
    unselectOrderListItems(group, -1, false, repaint);
}

void Plot::doSelectItems(const QVector<int> &entries, bool repaint)
{
    for (const int entry : entries)
        doSelectListItem(entry, repaint);
}

// Keeps the selection of direct members and clears what lies inside member groups. A PlotGroup is
// treated the same way one level down: its own members keep their bits, while those of groups
// inside it lose them.
int Plot::unselectGroupInteriorItems(int group, bool repaint)
{
    int count = 0;
    walkMembers(m_orderList, getGroupObject(group), group, m_groupWalk, [&](int member) {
        if (const GroupObject *inner = getGroupObject(member)) {
            if (inner->groupClass == GroupObject::PlotGroup)
                count += unselectGroupInteriorItems(member, repaint);
            else
                count += unselectOrderListItems(member, -1, false, repaint);
        }
        return true;
    });
    return count;
}

int Plot::unselectNotObjectType(int group, int type, bool repaint)
{
    int count = 0;
    walkMembers(m_orderList, getGroupObject(group), group, m_groupWalk, [&](int member) {
        // doUnselectListItem touches this entry alone; unselectListItem would also clear the
        // members, including those of the wanted type.
        if (m_orderList.at(member).isSelected() && getOrderListObjectType(member) != type) {
            doUnselectListItem(member, repaint);
            ++count;
        }
        if (isValidGroupIndex(member))
            count += unselectNotObjectType(member, type, repaint);
        return true;
    });
    return count;
}

QVector<int> Plot::getSelectedItemList(int group) const
{
    QVector<int> found;
    walkMembers(m_orderList, getGroupObject(group), group, m_groupWalk, [&](int member) {
        // A selected group stands for its contents: it is listed and its members are not searched.
        if (m_orderList.at(member).isSelected())
            found.append(member);
        else if (isValidGroupIndex(member))
            found += getSelectedItemList(member);
        return true;
    });
    return found;
}

// Counts a selected group as one. Each inner call gets what is left of the limit: with limit 3 and
// 1 counted it gets 2. The -1 for no limit is passed on as it is; less 2 it would be -3 and stop
// the inner walk after one member.
int Plot::countSelectedObjects(int group, int limit) const
{
    int count = 0;
    walkMembers(m_orderList, getGroupObject(group), group, m_groupWalk, [&](int member) {
        if (m_orderList.at(member).isSelected())
            ++count;
        else if (isValidGroupIndex(member))
            count += countSelectedObjects(member, limit == -1 ? -1 : limit - count);
        return limit == -1 || count < limit;
    });
    return count;
}

int Plot::findFirstSelectedItem(int group) const
{
    const QVector<int> found = getSelectedItemList(group);
    return found.isEmpty() ? -1 : found.first();
}

int Plot::findSelectedObject(int group, int type, int groupClass) const
{
    if (type == -1)
        return findFirstSelectedItem(group);
    int found = -1;
    walkMembers(m_orderList, getGroupObject(group), group, m_groupWalk, [&](int member) {
        const int t = getOrderListObjectType(member);
        const GroupObject *inner = t == GroupObjectType ? getGroupObject(member) : nullptr;
        if (m_orderList.at(member).isSelected()) {
            // The class matters only when a group is wanted. A selected group that does not match
            // is searched through findNthObjectOfType, which is given no selection condition, as
            // selecting a group covers its members.
            const bool match = type == GroupObjectType ? inner && inner->groupClass == groupClass : t == type;
            if (match)
                found = member;
            else if (inner)
                found = findNthObjectOfType(member, type, groupClass, 1);
        } else if (inner) {
            found = findSelectedObject(member, type, groupClass);
        }
        return found < 0;
    });
    return found;
}

bool Plot::isPlotGroupSelected(int group) const
{
    const int plotGroup = findNthObjectOfType(group, GroupObjectType, GroupObject::PlotGroup, 1);
    // Looks at the members, not at the plot group's own bit; limit 1 ends the count at the first
    // hit.
    return plotGroup >= 0 && countSelectedObjects(plotGroup, 1) > 0;
}

bool Plot::isSelectionAvailable(int n) const
{
    return countSelectedObjects(1, n) >= n;
}

void Plot::SelectAll()
{
    // Entries already selected are not counted, so a repeat call that adds nothing emits no
    // signal.
    if (selectOrderListItems(1, -1, true) > 0)
        emit selectionChanged();
}
