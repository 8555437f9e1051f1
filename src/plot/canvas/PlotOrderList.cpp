/*
 * Keeps the plot's items as chains of list entries, where an entry points to a slot in the object
 * store or the label store. A group is itself an object whose firstMember heads a chain; entry 1
 * is the root group, and the two ends of a chain carry the negated entry index of the holding
 * group. Adding takes a store slot, then a list entry, then links the entry; deleting runs the
 * other way and leaves slot and entry free for reuse. Searching, measuring, moving and drawing
 * share one chain walk, with a guard on m_groupWalk where the work goes down into nested groups.
 */
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotFitHooks.h"
#include "plot/canvas/OrderListWalk.h"

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "shell/WindowBase.h"
#include "core/ColorIndexes.h"
#include "core/DashPatterns.h"
#include "core/Geometry.h"
#include "data/window/DataWindow.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/objects/PlotDataObject.h"
#include "plot/picture/LinePatInfo.h"
#include "plot/picture/MarkerSymbols.h"
#include "plot/picture/PlotSymbols.h"

#include <QPainter>

#include <algorithm>

using OrderListWalk::GroupGuard;
using OrderListWalk::walkChain;

namespace
{

// The first index from start whose item is free, or the store's size: a
// plain run over the items, as every added item scans its store for one.
template <typename Store, typename Free> int firstFree(const Store &store, int start, Free isFree)
{
    const auto *items = store.constData();
    const int size = store.size();
    int i = start;
    while (i < size && !isFree(items[i]))
        ++i;
    return i;
}

} // namespace

namespace
{

enum { TextPlotType = 16, BubblePlotType = 29, FitEquationLabelKind = 4 };

} // namespace

// Can be called again on a plot in use: the stores only grow to their starting sizes, and a root
// already in entry 1 is left alone.
void Plot::startUpOrderList()
{
    if (m_orderList.size() < OrderListStart)
        m_orderList.resize(OrderListStart);
    if (m_objects.size() < ObjectStoreStart)
        m_objects.resize(ObjectStoreStart);
    if (m_labels.size() < LabelStoreStart)
        m_labels.resize(LabelStoreStart);
    // Index 0 stays out of the chains. Links tell members from groups by sign, and zero has no
    // negative, so it could not name a group at a chain's end.
    m_orderList[0] = PListObject(0, 0, 0, 0, 0);
    if (!m_orderList.at(1).isEmpty())
        return;
    const int slot = nextObject();
    if (slot < 0)
        return;
    // The root belongs to no group, so both its links stay at -1.
    m_orderList[1] = PListObject(PListObject::VisibleFlag, PListObject::ObjectKind, short(slot), -1, -1);
    auto *root = new GroupObject(-1, int(GroupObject::RootGroup), Attributes(), -1, -1);
    root->frame = MapRectLowToRef(m_plotSettings.dimensions.windowFrame);
    m_objects[slot].setObjectData(root);
}

// Returns the entry of the plot group and creates the group when the root holds none; -1 means it
// could not be added.
int Plot::initPlotGroup()
{
    int group = findPlotGroupIndex();
    if (group < 0) {
        const GroupObject *root = getGroupObject(1);
        // Placing the group before the root's first member makes it the first one drawn, behind
        // the rest. With an empty root the position is negative, which appends.
        group = AddGroup(1, root ? root->firstMember : -1, GroupObject::PlotGroup, -1);
        if (group < 0)
            return -1;
    }
    const int frame = findNthObjectOfType(group, PlotDataObjectType, -1, 1);
    // A plot of type 16 goes without a data object, so one left from another plot type is deleted;
    // other types get one if it is absent.
    if (m_plotSettings.plotType == TextPlotType) {
        if (frame >= 0)
            DeleteOrderListItem(frame);
    } else if (frame < 0) {
        doAddObject(PlotObject(new PlotDataObject(Attributes())), group, -1, -1);
    }
    return group;
}

void Plot::AppendRun::setChainEnd(int group, int last)
{
    // A zero in lastOf means that the group's chain end is not known, and LinkOrderListItem then
    // walks the chain to find it.
    if (group < 0)
        return;
    if (group >= lastOf.size())
        lastOf.resize(group + 1);
    lastOf[group] = last;
}

// Reserves a free object slot. When none is left the store grows by a step and is searched again,
// until it stands at its maximum; then the result is -1 and m_tooManyObjects is set.
int Plot::nextObject(AppendRun *run)
{
    for (;;) {
        const int from = run ? run->objectFrom : 0;
        const int i = firstFree(m_objects, from, [](const PlotObject &o) { return o.isEmpty(); });
        if (i < m_objects.size()) {
            // Clearing the flags takes the empty flag off before an object is stored. A caller
            // that cannot use the slot must give it back with setEmpty, as AddGroup and
            // doAddObject do.
            m_objects[i].setFlags(0);
            // Within a run the next search starts behind this slot, which saves passing the used
            // ones again. A slot given back must therefore also pull objectFrom back.
            if (run)
                run->objectFrom = i + 1;
            return i;
        }
        if (m_objects.size() >= ObjectStoreMax) {
            m_tooManyObjects = true;
            return -1;
        }
        m_objects.resize(std::min(int(ObjectStoreMax), m_objects.size() + ObjectStoreStep));
    }
}

// Works as nextObject does, for label slots: the slot is initialised here, and a caller that fails
// afterwards has to clear it again.
int Plot::nextPlotLabel(AppendRun *run)
{
    for (;;) {
        const int from = run ? run->labelFrom : 0;
        const int i = firstFree(m_labels, from, [](const PlotLabel &l) { return l.isFree(); });
        if (i < m_labels.size()) {
            m_labels[i].init();
            if (run)
                run->labelFrom = i + 1;
            return i;
        }
        if (m_labels.size() >= LabelStoreMax) {
            m_tooManyLabels = true;
            return -1;
        }
        m_labels.resize(std::min(int(LabelStoreMax), m_labels.size() + LabelStoreStep));
    }
}

int Plot::nextOrderListItem(AppendRun *run)
{
    for (;;) {
        // The search starts at 1 because entry 0 is reserved.
        const int from = run ? run->entryFrom : 1;
        const int i = firstFree(m_orderList, from, [](const PListObject &e) { return e.isEmpty(); });
        if (i < m_orderList.size()) {
            // The caller takes the entry at once.
            if (run)
                run->entryFrom = i + 1;
            return i;
        }
        // A full list gives -1 without setting a flag, unlike the two stores.
        if (m_orderList.size() >= OrderListMax)
            return -1;
        m_orderList.resize(std::min(int(OrderListMax), m_orderList.size() + OrderListStep));
    }
}

bool Plot::isValidOrderListIndex(int entry) const
{
    return entry >= 0 && entry < m_orderList.size() && !m_orderList.at(entry).isEmpty();
}

// Gives null unless the entry is in use, is of object kind, points inside the store and holds a
// group. That type check is what makes the cast at the end valid.
const GroupObject *Plot::getGroupObject(int entry) const
{
    if (!isValidOrderListIndex(entry))
        return nullptr;
    const PListObject &item = m_orderList.at(entry);
    if (item.kind != PListObject::ObjectKind || item.index < 0 || item.index >= m_objects.size())
        return nullptr;
    const AbstractPObject *object = m_objects.at(item.index).getObject();
    if (!object || object->getType() != GroupObjectType)
        return nullptr;
    return static_cast<const GroupObject *>(object);
}

GroupObject *Plot::getGroupObject(int entry)
{
    if (!static_cast<const Plot *>(this)->getGroupObject(entry))
        return nullptr;
    // Through the store's own writable access: a store shared with a kept
    // copy (a record) is copied first, and the copy stays as it was.
    return static_cast<GroupObject *>(m_objects[m_orderList.at(entry).index].getObject());
}

bool Plot::isValidGroupIndex(int entry) const
{
    return getGroupObject(entry) != nullptr;
}

AbstractPObject *Plot::getOrderListObject(int entry)
{
    if (!isValidOrderListIndex(entry))
        return nullptr;
    const PListObject &item = m_orderList.at(entry);
    if (item.kind != PListObject::ObjectKind || item.index < 0 || item.index >= m_objects.size())
        return nullptr;
    return m_objects[item.index].getObject();
}

const PlotLabel *Plot::getOrderListLabel(int entry) const
{
    if (!isValidOrderListIndex(entry))
        return nullptr;
    const PListObject &item = m_orderList.at(entry);
    if (item.kind != PListObject::LabelKind || item.index < 0 || item.index >= m_labels.size())
        return nullptr;
    // The pointer leads into the label store's own memory, so it must not be kept across a call
    // that may grow that store.
    return &m_labels.at(item.index);
}

// The entry is made before the group object, because the object is built with its own negated
// entry index: a group added as entry 5 gets -5.
int Plot::AddGroup(int parent, int position, int groupClass, int entry, AppendRun *run)
{
    const int slot = nextObject(run);
    if (slot < 0)
        return -1;
    const int added = InsertObjectToOrderList(parent, position, slot, PListObject::ObjectKind, entry, run);
    if (added < 0) {
        // Without an entry nothing would refer to the slot, so it is freed here and the run is set
        // back to find it again.
        m_objects[slot].setEmpty();
        if (run)
            run->objectFrom = std::min(run->objectFrom, slot);
        return -1;
    }
    m_objects[slot].setObjectData(new GroupObject(-added, groupClass, Attributes(), -1, -1));
    return added;
}

// Puts a filled store slot into the list and returns its entry. The position is the member to
// insert before, or negative to append. A caller may name the entry itself, but it must lie above
// 0, inside the present list and be free; the list is not grown for it.
int Plot::InsertObjectToOrderList(int group, int position, int slot, int kind, int entry, AppendRun *run)
{
    if (group < 0)
        return -1;
    if (entry == -1) {
        entry = nextOrderListItem(run);
        if (entry < 0)
            return -1;
    } else if (entry <= 0 || entry >= m_orderList.size() || !m_orderList.at(entry).isEmpty()) {
        return -1;
    }
    // The entry has to be written before it is linked: LinkOrderListItem refuses an empty one, and
    // the two -1 links mark it as not yet in a chain.
    m_orderList[entry] = PListObject(PListObject::VisibleFlag, short(kind), short(slot), -1, -1);
    // A target that is no group, or is the new entry itself, is replaced by the root.
    if (!isValidGroupIndex(group) || group == entry)
        group = 1;
    LinkOrderListItem(group, position, entry, run);
    return entry;
}

// Joins an entry to a group's chain. Starting from an empty group 1, appending 2 and 3 and then
// inserting 4 before 3 gives the order 2, 4, 3, with 2.prev and 3.next both at -1.
void Plot::LinkOrderListItem(int group, int position, int entry, AppendRun *run)
{
    GroupObject *g = getGroupObject(group);
    if (!g || !isValidOrderListIndex(entry) || entry <= 1)
        return;
    // This reference points into the list, so nothing below may resize the list while it is in
    // use.
    PListObject &item = m_orderList[entry];
    // Only an unlinked entry can join a chain, and a group never joins its
    // own subtree: either would close a cycle or put it in two chains.
    // The root's index is 1, so its only member links to -1 both ways, as
    // an unlinked entry does; the root's first member tells them apart.
    const bool linked = item.next != -1 || item.prev != -1 || getGroupIndex(1) == entry;
    if (linked || group == entry || isInSubtree(group, entry))
        return;
    // A position that is no member of the group appends instead, so that
    // the entry never stays in use outside every chain.
    if (position >= 0 &&
        (position <= 1 || position == entry || !isValidOrderListIndex(position) ||
         findBaseGroup(position) != group))
        position = -1;
    if (g->firstMember < 0) {
        g->firstMember = short(entry);
        // A sole member is both first and last, so both links name the group: in group 7 both
        // become -7.
        item.prev = short(-group);
        item.next = short(-group);
        if (run)
            run->setChainEnd(group, entry);
    } else if (position < 0) {
        // A chain end the run left is taken while it still ends the chain.
        const int end = run ? run->chainEnd(group) : 0;
        // The remembered end counts only if its next link still names this group. If that entry
        // was unlinked, or another was appended behind it, the chain is walked instead.
        const bool known = end > 0 && end < m_orderList.size() && m_orderList.at(end).next == short(-group);
        const int last = known ? end : findOrderListEnd(g->firstMember);
        if (last <= 0 || last >= m_orderList.size())
            return;
        // Once linked after the last entry the walk visited, the new entry
        // ends the chain, a chain that looped too; not so when the walk
        // visited none (a first member that is free or out of the list).
        const bool ended = known || (g->firstMember > 0 && isValidOrderListIndex(g->firstMember));
        m_orderList[last].next = short(entry);
        item.prev = short(last);
        item.next = short(-group);
        if (run)
            run->setChainEnd(group, ended ? entry : 0);
    } else if (position < m_orderList.size()) {
        PListObject &at = m_orderList[position];
        // The new entry takes over the link of the member it displaces. If that member was first,
        // the link is the negated group index, so no neighbour is changed and firstMember moves
        // instead.
        item.prev = at.prev;
        item.next = short(position);
        const int before = at.prev;
        at.prev = short(entry);
        if (before > 0 && before < m_orderList.size())
            m_orderList[before].next = short(entry);
        if (g->firstMember == position)
            g->firstMember = short(entry);
    }
}

// Tells whether the entry is the group itself or lies in it at some depth. A climb that reaches
// the root stops at 1, so it gives true there only when the group asked about is the root.
bool Plot::isInSubtree(int entry, int group) const
{
    // Up the chain of holding groups; at most one step per entry.
    int e = entry;
    for (int steps = 0; e > 1 && steps < m_orderList.size(); ++steps) {
        if (e == group)
            return true;
        e = findBaseGroup(e);
    }
    return e == group;
}

// Takes an entry out of its chain and closes the gap, but leaves its contents and flags alone.
// Unlinking 4 from 2, 4, 3 sets 2.next to 3 and 3.prev to 2.
void Plot::UnlinkOrderListItem(int entry)
{
    if (entry < 0 || entry >= m_orderList.size())
        return;
    PListObject &item = m_orderList[entry];
    const int prev = item.prev;
    const int next = item.next;
    if (prev > 0 && prev < m_orderList.size()) {
        m_orderList[prev].next = short(next);
    } else if (prev < 0) {
        if (GroupObject *g = getGroupObject(-prev)) {
            // An entry in no chain has prev -1 too, which reads as group 1. This test keeps the
            // root's first member from being overwritten by it. For a sole member, next is the
            // negated group index, which leaves the group marked empty.
            if (g->firstMember == entry)
                g->firstMember = short(next);
        }
    }
    if (next > 0 && next < m_orderList.size())
        m_orderList[next].prev = short(prev);
    item.next = -1;
    item.prev = -1;
}

// Releases the label or object behind an entry, while the entry and its links stay. The caller has
// to unlink or free the entry afterwards.
void Plot::EraseOrderListItem(int entry)
{
    if (!isValidOrderListIndex(entry)) {
        qDebug("Warning: just tried to erase an empty order list item in the plot");
        return;
    }
    const PListObject &item = m_orderList.at(entry);
    if (item.kind == PListObject::LabelKind) {
        EraseLabel(item.index);
        // A slot has just come free, so the store no longer counts as full.
        m_tooManyLabels = false;
    } else if (item.kind == PListObject::ObjectKind) {
        EraseObject(item.index);
        m_tooManyObjects = false;
    }
}

void Plot::DeleteOrderListItem(int entry)
{
    // The root stays: its chain is cleared instead (ClearGroupList).
    if (entry <= 1 || !isValidOrderListIndex(entry))
        return;
    // Erasing comes first because it needs an entry still in use to find the slot. The entry is
    // marked free last, once its neighbours no longer link to it.
    EraseOrderListItem(entry);
    UnlinkOrderListItem(entry);
    m_orderList[entry].flags = PListObject::FreeFlag;
    m_orderList[entry].index = -1;
}

// Empties a whole chain, nested groups included. It should be given the chain's head, because the
// holding group is marked empty at the end.
void Plot::ClearOrderList(int first)
{
    if (first < 0)
        return;
    // The members are gathered before anything is erased, so that the walk does not depend on
    // links that erasing changes.
    QVector<int> chain;
    int end = -1;
    walkChain(m_orderList, first, [&](int entry) {
        chain.append(entry);
        // After the walk this holds the last member's next link, such as -7 for a chain of group
        // 7, and so names the group to be reset.
        end = m_orderList.at(entry).next;
        return true;
    });
    for (int entry : chain) {
        GroupGuard guard(m_groupWalk, entry);
        // Erasing a nested group may already have freed an entry of this list, hence the second
        // check. An entry the guard refuses is not erased here, but it is still freed below.
        if (guard.entered() && isValidOrderListIndex(entry))
            EraseOrderListItem(entry);
    }
    for (int entry : chain)
        m_orderList[entry] = PListObject(PListObject::FreeFlag, PListObject::ObjectKind, -1, -1, -1);
    if (end < 0) {
        if (GroupObject *g = getGroupObject(-end))
            g->firstMember = short(end);
    }
}

void Plot::EraseObject(int slot)
{
    if (slot < 0 || slot >= m_objects.size())
        return;
    if (m_objects.at(slot).getType() == GroupObjectType) {
        const int first = static_cast<const GroupObject *>(m_objects.at(slot).getObject())->firstMember;
        // The members go while the group object still exists, since ClearOrderList resets its
        // firstMember. For an empty group the value is negative and the call returns at once.
        ClearOrderList(first);
    }
    m_objects[slot].setEmpty();
}

void Plot::EraseLabel(int slot)
{
    if (slot < 0 || slot >= m_labels.size())
        return;
    // An equation label leaves its fit.
    if (m_labels.at(slot).kind == FitEquationLabelKind)
        if (const auto &clearFitLink = plotFitHooks().clearRegId)
            clearFitLink(*this, slot, false);
    // Cleared only after the fit link is dropped, so the hook runs while the slot still holds the
    // label.
    m_labels[slot].clearLabel();
}

int Plot::doAddObject(const PlotObject &object, int group, int position, int entry, bool select, AppendRun *run)
{
    const int slot = nextObject(run);
    if (slot < 0)
        return -1;
    m_objects[slot] = object;
    // The copy may carry the empty flag of its source. Left in, it would make the slot look free
    // and the next add could take it.
    m_objects[slot].setFlags(short(object.getFlags() & ~PlotObject::EmptyFlag));
    const int added = InsertObjectToOrderList(group, position, slot, PListObject::ObjectKind, entry, run);
    if (added < 0) {
        m_objects[slot].setEmpty();
        if (run)
            run->objectFrom = std::min(run->objectFrom, slot);
        return -1;
    }
    if (select)
        m_orderList[added].setSelected(true);
    return added;
}

// One run serves the whole batch, so later adds resume where earlier ones stopped in the stores
// and at the chain's end. An object that cannot be added is passed over and the rest are still
// tried.
void Plot::appendObjects(const QVector<PlotObject> &objects, int group)
{
    AppendRun run;
    for (const PlotObject &object : objects)
        doAddObject(object, group, -1, -1, false, &run);
}

int Plot::doAddLabel(const PlotLabel &label, int group, int position, int entry, bool select)
{
    return doAddLabelAtLblIndex(label, -1, group, position, entry, select);
}

// Uses the wanted label slot if it exists and is free, otherwise the next free one, so the caller
// cannot count on getting the slot it asked for.
int Plot::doAddLabelAtLblIndex(const PlotLabel &label, int labelSlot, int group, int position, int entry,
                               bool select, AppendRun *run)
{
    int slot = labelSlot;
    if (slot >= 0 && slot < m_labels.size() && m_labels.at(slot).isFree())
        m_labels[slot].init();
    else
        slot = nextPlotLabel(run);
    if (slot < 0)
        return -1;
    m_labels[slot] = label;
    m_labels[slot].flags = 0;
    const int added = InsertObjectToOrderList(group, position, slot, PListObject::LabelKind, entry, run);
    if (added < 0) {
        m_labels[slot].clearLabel();
        if (run)
            run->labelFrom = std::min(run->labelFrom, slot);
        return -1;
    }
    if (select)
        m_orderList[added].setSelected(true);
    return added;
}

namespace
{

// Grows a store by n up to its maximum; true when it was already there.
template <typename Store> bool growStore(Store &store, int n, int maximum)
{
    if (store.size() >= maximum)
        return true;
    // With a maximum of 100, a store of 90 asked for 20 more stops at 100 and still returns false,
    // so the result does not tell how many items were added.
    store.resize(qBound(0, store.size() + n, maximum));
    return false;
}

} // namespace

bool Plot::moreObjects(int n)
{
    return growStore(m_objects, n, ObjectStoreMax);
}

bool Plot::morePlotLabels(int n)
{
    return growStore(m_labels, n, LabelStoreMax);
}

bool Plot::moreOrderListItems(int n)
{
    return growStore(m_orderList, n, OrderListMax);
}

void Plot::ClearGroupList(int group)
{
    if (const GroupObject *g = getGroupObject(group))
        ClearOrderList(g->firstMember);
}

// Counts direct members only: a nested group counts as one, whatever it holds.
int Plot::countObjectsInGroup(int group) const
{
    const GroupObject *g = getGroupObject(group);
    return g && g->firstMember > 0 ? countChainMembers(g->firstMember) : 0;
}

// A negative argument, as an empty group's firstMember is, comes back unchanged, so callers must
// test the sign before using the result as an index.
int Plot::findOrderListEnd(int entry) const
{
    if (entry < 0)
        return entry;
    int last = qBound(0, entry, m_orderList.size() - 1);
    walkChain(m_orderList, last, [&](int e) {
        last = e;
        return true;
    });
    return last;
}

int Plot::countChainMembers(int first) const
{
    int n = 0;
    walkChain(m_orderList, first, [&](int) {
        ++n;
        return true;
    });
    return n;
}

// Searches depth first: a member is tested before its own contents, so a matching group is found
// ahead of those inside it. Type 0 looks for labels, and groupClass matters only when groups are
// sought.
int Plot::findNthObjectOfType(int group, int objectType, int groupClass, int n) const
{
    const GroupObject *g = getGroupObject(group);
    if (!g || g->firstMember < 0)
        return -1;
    GroupGuard guard(m_groupWalk, group);
    if (!guard.entered())
        return -1;
    int count = 0;
    int found = -1;
    walkChain(m_orderList, g->firstMember, [&](int entry) {
        const int type = getOrderListObjectType(entry);
        const GroupObject *member = type == GroupObjectType ? getGroupObject(entry) : nullptr;
        bool match;
        if (objectType == 0)
            match = type == 0;
        else if (objectType == GroupObjectType)
            match = member && member->groupClass == groupClass;
        else
            match = type == objectType;
        if (match && ++count == n) {
            found = entry;
            return false;
        }
        if (member) {
            const int inner = findNthObjectOfType(entry, objectType, groupClass, n);
            if (inner >= 0) {
                found = inner;
                return false;
            }
        }
        return true;
    });
    return found;
}

int Plot::findPlotGroupIndex() const
{
    return findNthObjectOfType(1, GroupObjectType, GroupObject::PlotGroup, 1);
}

int Plot::getGroupIndex(int entry) const
{
    const GroupObject *g = getGroupObject(entry);
    return g ? g->firstMember : -1;
}

// Follows the prev links to the chain's head, whose prev names the group. In the chain 2, 4, 3 of
// group 1, entry 3 leads over 4 and 2 to -1, giving 1. A negative argument is taken as such a link
// already. The root and an unlinked entry also give 1, as their prev is -1.
int Plot::findBaseGroup(int entry) const
{
    if (entry < 0)
        return -entry;
    int e = entry;
    const int size = m_orderList.size();
    // The step limit ends the search even if the links run in a circle.
    for (int steps = 0; e > 0 && e < size && steps < size; ++steps) {
        const int prev = m_orderList.at(e).prev;
        if (prev < 0)
            return -prev;
        e = prev;
    }
    return -1;
}

// Labels report 0 and anything that leads to no store slot reports -1, so a caller can tell them
// apart without looking at the entry's kind.
int Plot::getOrderListObjectType(int entry) const
{
    if (entry < 0 || entry >= m_orderList.size())
        return -1;
    const PListObject &item = m_orderList.at(entry);
    if (item.kind == PListObject::LabelKind)
        return 0;
    if (item.index < 0 || item.index >= m_objects.size())
        return -1;
    return m_objects.at(item.index).getType();
}

// The root never counts as empty here, even with no members, and neither does an entry that is no
// group.
bool Plot::isGroupEmpty(int group) const
{
    const GroupObject *g = getGroupObject(group);
    return g && group != 1 && g->firstMember < 0;
}

QRectF Plot::getListFrame(int first, int kind) const
{
    if (first < 0)
        return QRectF(0, 0, 0, 0);
    QRectF frame(0, 0, 0, 0);
    walkChain(m_orderList, first, [&](int entry) {
        if (m_orderList.at(entry).isVisible()) {
            const QRectF r = getItemFrame(entry, kind);
            // An item flat in one direction, such as a level line of height 0, still counts; only
            // one without any extent is left out.
            if (r.width() > 0 || r.height() > 0)
                frame = frame.isNull() ? r : (frame | r);
        }
        return true;
    });
    return frame;
}

// Hidden items move as well, unlike in getListFrame and drawOrderList, so they keep their place
// among the others.
void Plot::moveListOfItems(int first, const QPointF &delta, bool relative)
{
    if (!isValidOrderListIndex(first))
        return;
    walkChain(m_orderList, first, [&](int entry) {
        const PListObject &item = m_orderList.at(entry);
        if (item.kind == PListObject::LabelKind) {
            if (item.index >= 0 && item.index < m_labels.size())
                m_labels[item.index].move(this, delta, relative);
        } else if (AbstractPObject *object = getOrderListObject(entry)) {
            GroupGuard guard(m_groupWalk, entry);
            if (guard.entered())
                object->move(this, delta, relative);
        }
        return true;
    });
}

void Plot::resizeListOfItems(int first, const QRectF &oldFrame, const QRectF &newFrame, bool)
{
    if (first < 0)
        return;
    walkChain(m_orderList, first, [&](int entry) {
        const PListObject &item = m_orderList.at(entry);
        // The item's present frame is read before it is changed, then carried over from the old
        // frame to the new one. Labels receive both rectangles, objects only the new one.
        const QRectF r = getItemFrame(entry, 4);
        const QRectF mapped = MapRect(r, oldFrame, newFrame);
        if (item.kind == PListObject::LabelKind) {
            if (item.index >= 0 && item.index < m_labels.size())
                m_labels[item.index].resize(this, r, mapped);
        } else if (AbstractPObject *object = getOrderListObject(entry)) {
            GroupGuard guard(m_groupWalk, entry);
            if (guard.entered())
                object->resize(this, mapped);
        }
        return true;
    });
}

// Chain order is paint order: a later member is drawn over an earlier one. A hidden group is
// skipped together with its contents.
void Plot::drawOrderList(QPainter *painter, const QRectF &frame, double resolution, double scale, int first,
                         bool onScreen, int outputKind)
{
    if (first < 0 || !painter)
        return;
    walkChain(m_orderList, first, [&](int entry) {
        if (m_orderList.at(entry).isVisible())
            drawListItem(painter, frame, resolution, scale, entry, onScreen, outputKind);
        return true;
    });
}

void Plot::drawListItem(QPainter *painter, const QRectF &frame, double resolution, double scale, int index,
                        bool showSelection, int mode)
{
    // The entry in m_skippedEntry is left out of the drawing although it remains in its chain.
    if (!painter || index < 0 || index >= m_orderList.size() || index == m_skippedEntry)
        return;
    const PListObject item = m_orderList.at(index);
    const int level = item.getSelectionLevel();
    if (item.kind == PListObject::LabelKind) {
        if (item.index >= 0 && item.index < m_labels.size() && !m_labels.at(item.index).isFree())
            m_labels[item.index].draw(painter, this, resolution, scale, frame, level, showSelection, mode);
    } else if (item.index >= 0 && item.index < m_objects.size()) {
        PlotObject &holder = m_objects[item.index];
        if (AbstractPObject *object = holder.getObject()) {
            GroupGuard guard(m_groupWalk, index);
            if (guard.entered())
                object->draw(painter, this, resolution, scale, frame, level, showSelection, mode, holder.isCreating());
        }
    }
}

QRectF Plot::getLegendBox(int entry) const
{
    if (getOrderListObjectType(entry) != LegendBoxObjectType)
        return QRectF(0, 0, 0, 0);
    // The type check above has already proved that both the entry and its slot are in range, so
    // neither is tested again.
    return static_cast<const LegendBoxObject *>(m_objects.at(m_orderList.at(entry).index).getObject())->getFrame();
}

void Plot::setLegendBox(int entry, const QRectF &frame)
{
    if (getOrderListObjectType(entry) != LegendBoxObjectType)
        return;
    static_cast<LegendBoxObject *>(m_objects[m_orderList.at(entry).index].getObject())->setFrame(frame);
}

double Plot::getMarkerRadius(short variable, short size) const
{
    // Negative variables count back from the end of the slots: -1 is the last one. A number still
    // out of range leaves marker 0, which gives the plain size / 3.
    const int v = variable < 0 ? variable + PlotSettings::VariableSlots : variable;
    int marker = 0;
    if (v >= 0 && v < m_plotSettings.variables.size())
        marker = m_plotSettings.variables.at(v).main.marker;
    if (marker == 11)
        return 1;
    // Whole-number steps throughout. Size 15 gives 5; for markers 48 to 55 that becomes int(20.5 /
    // 5) * 2 = 8, and for those above 55 it becomes 10.
    int r = size / 3;
    if (marker >= 48 && marker <= 55)
        r = int((r * 4 + 0.5) / 5) * 2;
    else if (marker > 55)
        r *= 2;
    return r;
}

bool Plot::isMetricGrid() const
{
    const MPApplication *app = MPApplication::instance();
    return app && IsMetricUnits();
}

QColor Plot::getPlotBackColor() const
{
    return getColor(m_colorTable, m_plotSettings.getPlotBackgroundColor(), MP::WhiteColor);
}

void Plot::drawMarkerSymbol(QPainter *painter, int markerId, int size, const QPointF &centre, int scalePercent,
                            const QColor &line, const QColor &fill, const QColor &contrast) const
{
    drawPlotMarker(painter, markerId, size, centre, scalePercent, line, fill, contrast, false);
}

void Plot::drawDashedLine(QPainter *painter, int style, double resolution, const QPointF &from,
                          const QPointF &to) const
{
    mpDrawStyledLine(painter, style, resolution, from, to);
}

double Plot::getScaledPenSet(int percent, int thicknessCode, double resolution) const
{
    // The leading :: is needed: without it the name would find this method again and the call
    // would never end.
    return ::getScaledPenSet(percent, thicknessCode, resolution);
}

QColor Plot::getSymbolBackColor() const
{
    return ::getBackColor(m_plotSettings, m_colorTable);
}

void Plot::requestRebuild()
{
    emit rebuildThePlot(0, false, false, false, 0);
}

// Checks the range only, so the entry returned may be a free one. The pointer leads into the list
// and does not outlast a resize.
const PListObject *Plot::getOrderListEntry(int entry) const
{
    return entry >= 0 && entry < m_orderList.size() ? &m_orderList.at(entry) : nullptr;
}

namespace {
// The plot a plot window owns, with the window's name.
PlotHost *plotOfWindow(QWidget *window, QString &windowName)
{
    if (!window)
        return nullptr;
    for (Plot *plot : window->findChildren<Plot *>()) {
        // A plot found among the window's children counts only if it names this very window as its
        // own. The name is left untouched when the window is no WindowBase.
        if (plot->getPlotWindow() == window) {
            if (const auto *base = qobject_cast<const WindowBase *>(window))
                windowName = base->getWindowName();
            return plot;
        }
    }
    return nullptr;
}
} // namespace

PlotHost *Plot::getPlotFromEndPosition(int position, QString &windowName) const
{
    const MPApplication *app = MPApplication::instance();
    if (!app || position < 0)
        return nullptr;
    const QVector<QPointer<QWidget>> &windows = GetPlotWindowList();
    // Positions count back from the end of the list: of five windows, position 0 is index 4 and
    // position 4 is index 0, while position 5 gives -1 and so no plot.
    const int index = windows.size() - 1 - position;
    return plotOfWindow(index >= 0 ? windows.at(index).data() : nullptr, windowName);
}

// The first window with the id settles the search: if it holds no plot of its own, the result is
// null and no further window is tried.
PlotHost *Plot::getPlotFromWindowId(int windowId, QString &windowName) const
{
    const MPApplication *app = MPApplication::instance();
    if (!app || windowId <= 0)
        return nullptr;
    // At most the program's few dozen plot windows.
    for (const QPointer<QWidget> &window : GetPlotWindowList())
        if (app->getIdFromPlotWindow(window) == windowId)
            return plotOfWindow(window.data(), windowName);
    return nullptr;
}
