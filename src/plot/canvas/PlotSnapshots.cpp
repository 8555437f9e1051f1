/*
 * Marks labels and curve fit tables in a plot's groups so that they can later be deleted or lend
 * their attributes, and rebuilds the order list and its stores from a snapshot. Marking and
 * deleting are separate passes: the clear functions remove only what carries the mark, so unmarked
 * items added in between remain. Both passes descend into member groups. Restoring puts entries,
 * objects and labels back at their given indexes, checks the list as a whole, and falls back to
 * startStores when a part fails.
 */
#include "plot/canvas/OrderListWalk.h"
#include "plot/canvas/Plot.h"

#include "shell/MPApplication.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/TableObject.h"

#include <algorithm>

using OrderListWalk::GroupGuard;
using OrderListWalk::walkChain;
using OrderListWalk::walkMembers;

namespace
{

enum { MarkedLabelFlag = 0x2 };

const MPTable *fitTableOf(const AbstractPObject *object)
{
    if (!object || object->getType() != TableObjectType)
        return nullptr;
    const MPTable &table = static_cast<const TableObject *>(object)->getTable();
    return table.isCurveFitTable() ? &table : nullptr;
}

// Grows a store so that index fits: by the index rounded down to a
// multiple of step, plus step, up to maximum. False when it still does not fit.
template <typename Store> bool fitIndex(Store &store, int index, int step, int maximum)
{
    // A negative index would pass the closing comparison with the size.
    if (index < 0)
        return false;
    // The rounded index is added to the present size: size 100, index 130 and step 50 give 100 +
    // 100 + 50 = 250. A store at its maximum does not grow, and the last line decides.
    if (index >= store.size() && store.size() < maximum)
        store.resize(std::min(maximum, store.size() + index / step * step + step));
    return index < store.size();
}

// Deletes the members for which marked is true, entering member groups
// through enter. Deleting while walking would follow the links of a freed
// entry: each deletion starts the walk again at the group's first member.
template <typename Marked, typename Enter>
void deleteMarkedMembers(Plot &plot, QVector<int> &walking, int group, Marked marked, Enter enter)
{
    if (!plot.isValidGroupIndex(group))
        return;
    GroupGuard guard(walking, group);
    if (!guard.entered())
        return;
    // Each round but the last deletes one member; the list size bounds the number of rounds.
    for (int rounds = 0; rounds < plot.getOrderList().size(); ++rounds) {
        int found = -1;
        // The group's first member is read anew each round, as the entry just deleted may have
        // been it. A marked group is deleted without being entered; unmarked groups are entered on
        // the way.
        walkChain(plot.getOrderList(), plot.getGroupIndex(group), [&](int member) {
            if (marked(member))
                found = member;
            else if (plot.isValidGroupIndex(member))
                enter(member);
            return found < 0;
        });
        if (found < 0)
            return;
        plot.DeleteOrderListItem(found);
    }
}

} // namespace

// Returns 2 with the attributes of a marked label, which is deleted, 3 with those of the first
// label, which stays, and 0 with attributes unchanged.
int Plot::takeReusedLabelAttributes(int group, LAttributes &attributes)
{
    const int marked = findMarkedText(group);
    if (marked > 0) {
        // Taken before the deletion, after which the label can no longer be read.
        attributes = getOrderListLabel(marked)->getLabelAttributes();
        DeleteOrderListItem(marked);
        return 2;
    }
    for (int e = getGroupIndex(group); e > 0; e = m_orderList.at(e).next)
        if (const PlotLabel *label = getOrderListLabel(e)) {
            attributes = label->getLabelAttributes();
            return 3;
        }
    return 0;
}

void Plot::clearMarkedText(int group)
{
    deleteMarkedMembers(
        *this, m_groupWalk, group,
        [this](int member) {
            const PlotLabel *label = getOrderListLabel(member);
            return label && !label->isFree() && (label->flags & MarkedLabelFlag);
        },
        [this](int member) { clearMarkedText(member); });
}

void Plot::markOldFitTables(int group)
{
    walkMembers(m_orderList, getGroupObject(group), group, m_groupWalk, [&](int member) {
        AbstractPObject *object = getOrderListObject(member);
        // fitTableOf returns a const table, so the object is cast again for the change; a result
        // that is not null has already proved the type.
        if (fitTableOf(object))
            static_cast<TableObject *>(object)->getTable().setCurveFitTableOld(true);
        else if (isValidGroupIndex(member))
            markOldFitTables(member);
        return true;
    });
}

void Plot::clearOldFitTables(int group)
{
    deleteMarkedMembers(
        *this, m_groupWalk, group,
        [this](int member) {
            const MPTable *table = fitTableOf(getOrderListObject(member));
            return table && table->isCurveFitTableOld();
        },
        [this](int member) { clearOldFitTables(member); });
}

void Plot::markTextInGroup(int group)
{
    walkMembers(m_orderList, getGroupObject(group), group, m_groupWalk, [&](int member) {
        const PListObject &item = m_orderList.at(member);
        if (item.kind == PListObject::LabelKind && item.index >= 0 && item.index < m_labels.size())
            m_labels[item.index].flags |= MarkedLabelFlag;
        else if (isValidGroupIndex(member))
            markTextInGroup(member);
        return true;
    });
}

// Looks at direct members only, while markTextInGroup also marks labels in inner groups. Returns
// an order list entry, or -1.
int Plot::findMarkedText(int group) const
{
    const GroupObject *g = getGroupObject(group);
    if (!g || g->firstMember < 0)
        return -1;
    int found = -1;
    walkChain(m_orderList, g->firstMember, [&](int member) {
        const PlotLabel *label = getOrderListLabel(member);
        if (label && !label->isFree() && (label->flags & MarkedLabelFlag))
            found = member;
        return found < 0;
    });
    return found;
}

bool Plot::restoreOrderListState(const QVector<int> &entryIndexes, const QVector<PListObject> &entries,
                                 const QVector<int> &objectIndexes, const QVector<PlotObject> &objects,
                                 const QVector<int> &labelIndexes, const QVector<PlotLabel> &labels)
{
    // The present contents go first, so a failed restore cannot return to them.
    ClearOrderList(1);
    clearOrderListErrors();
    // Each index list runs in step with its list of values; with unequal lengths the loops below
    // could read past the shorter one.
    bool failed = entryIndexes.size() != entries.size() || objectIndexes.size() != objects.size() ||
                  labelIndexes.size() != labels.size();
    for (int i = 0; !failed && i < entryIndexes.size(); ++i) {
        const int e = entryIndexes.at(i);
        // Entry 0 is refused along with negative ones; the object and label stores accept slot 0.
        if (e <= 0 || !fitIndex(m_orderList, e, OrderListStep, OrderListMax))
            failed = true;
        else
            m_orderList[e] = entries.at(i);
    }
    for (int i = 0; !failed && i < objectIndexes.size(); ++i) {
        const int slot = objectIndexes.at(i);
        if (!fitIndex(m_objects, slot, ObjectStoreStep, ObjectStoreMax))
            failed = true;
        else
            m_objects[slot] = objects.at(i);
    }
    bool labelFailed = false;
    for (int i = 0; !failed && i < labelIndexes.size(); ++i) {
        const int slot = labelIndexes.at(i);
        // The labels after one that does not fit are still put back.
        if (!fitIndex(m_labels, slot, LabelStoreStep, LabelStoreMax))
            labelFailed = true;
        else
            m_labels[slot] = labels.at(i);
    }
    // Label failures join the rest only here, ahead of the list check, which is skipped for an
    // incomplete restore.
    failed = failed || labelFailed;
    // A snapshot that does not form a sound list is not kept either.
    if (!failed)
        failed = !checkOrderList().isEmpty();
    if (failed) {
        startStores();
        if (MPApplication *app = MPApplication::instance())
            app->LogMsg(QStringLiteral(
                "Warning: an error occured restoring the plot order list. The plot will be restarted."));
    }
    update();
    return !failed;
}
