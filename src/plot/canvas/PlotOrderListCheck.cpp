/*
 * Accepts an order list with its object and label stores only when the three agree. Size limits
 * and the two fixed entries are tested first, then in-use entries are matched one to one with
 * in-use slots, then the member chains are walked from the root group. The first problem found
 * comes back as text, and an empty string means success. The walk reads entry 1 as a group without
 * a new test, so the order of the steps matters.
 */
#include "plot/canvas/Plot.h"

#include "core/MPException.h"
#include "plot/objects/GroupObject.h"

#include <utility>

namespace
{

// Null means "not a group", which covers labels and indexes outside the store. The range test lets
// this run on entry 1 before the slots have been checked.
const GroupObject *groupOf(const PListObject &item, const QVector<PlotObject> &objects)
{
    if (item.kind != PListObject::ObjectKind || item.index < 0 || item.index >= objects.size())
        return nullptr;
    const AbstractPObject *object = objects.at(item.index).getObject();
    if (!object || object->getType() != GroupObjectType)
        return nullptr;
    return static_cast<const GroupObject *>(object);
}

} // namespace

QString Plot::checkOrderList(const QVector<PListObject> &list, const QVector<PlotObject> &objects,
                             const QVector<PlotLabel> &labels)
{
    const int size = list.size();
    if (size < 2 || size > OrderListMax)
        return QStringLiteral("order list of %1 entries").arg(size);
    if (objects.size() > ObjectStoreMax || labels.size() > LabelStoreMax)
        return QStringLiteral("store beyond its limit");
    // Entry 0 stays blank because a chain ends with its group's entry number negated, and 0 has no
    // distinct negative.
    if (list.at(0) != PListObject(0, 0, 0, 0, 0))
        return QStringLiteral("entry 0 is not all zeros");
    const PListObject &root = list.at(1);
    const GroupObject *rootGroup = groupOf(root, objects);
    if (root.isEmpty() || !rootGroup || rootGroup->groupClass != GroupObject::RootGroup)
        return QStringLiteral("entry 1 is not the root group");
    if (root.next != -1 || root.prev != -1)
        return QStringLiteral("the root group is linked");

    // Every in-use entry names a distinct in-use slot of its kind.
    QVector<int> objectUser(objects.size(), 0);
    QVector<int> labelUser(labels.size(), 0);
    int inUse = 0;
    for (int e = 1; e < size; ++e) {
        const PListObject &item = list.at(e);
        if (item.isEmpty())
            continue;
        ++inUse;
        if (item.kind == PListObject::ObjectKind) {
            if (item.index < 0 || item.index >= objects.size() || objects.at(item.index).isEmpty())
                return QStringLiteral("entry %1 names a missing object").arg(e);
            if (objectUser[item.index]++)
                return QStringLiteral("object slot %1 named twice").arg(item.index);
        } else if (item.kind == PListObject::LabelKind) {
            if (item.index < 0 || item.index >= labels.size() || labels.at(item.index).isFree())
                return QStringLiteral("entry %1 names a missing label").arg(e);
            if (labelUser[item.index]++)
                return QStringLiteral("label slot %1 named twice").arg(item.index);
        } else {
            return QStringLiteral("entry %1 of kind %2").arg(e).arg(item.kind);
        }
    }
    for (int i = 0; i < objects.size(); ++i)
        if (!objects.at(i).isEmpty() && !objectUser.at(i))
            return QStringLiteral("object slot %1 in use without an entry").arg(i);
    for (int i = 0; i < labels.size(); ++i)
        if (!labels.at(i).isFree() && !labelUser.at(i))
            return QStringLiteral("label slot %1 in use without an entry").arg(i);

    // Walks every chain from the root. An entry reached twice is in two
    // chains or in a cycle; the walk takes at most one step per entry.
    QVector<char> seen(size, 0);
    // The root counts as reached from the start, so a chain that leads back to entry 1 is reported
    // as reached twice.
    seen[1] = 1;
    int reached = 1;
    QVector<int> groups{1};
    while (!groups.isEmpty()) {
        const int g = groups.takeLast();
        const GroupObject *group = groupOf(list.at(g), objects);
        int e = group->firstMember;
        // A group at entry 5 without members holds -5 here; another negative value is an error.
        if (e < 0) {
            if (e != -g)
                return QStringLiteral("empty group %1 ends at %2").arg(g).arg(e);
            continue;
        }
        // If group 5 holds entries 7 and 9, its first member is 7, entry 7 links back to -5 and on
        // to 9, and entry 9 links back to 7 and on to -5.
        int prev = -g;
        while (e >= 0) {
            if (e == 0 || e >= size)
                return QStringLiteral("group %1 links to %2").arg(g).arg(e);
            const PListObject &item = list.at(e);
            if (item.isEmpty())
                return QStringLiteral("group %1 links to free entry %2").arg(g).arg(e);
            if (seen.at(e))
                return QStringLiteral("entry %1 reached twice").arg(e);
            seen[e] = 1;
            ++reached;
            if (item.prev != prev)
                return QStringLiteral("entry %1 links back to %2, not %3").arg(e).arg(item.prev).arg(prev);
            if (groupOf(item, objects))
                groups.append(e);
            prev = e;
            e = item.next;
        }
        if (e != -g)
            return QStringLiteral("chain of group %1 ends at %2").arg(g).arg(e);
    }
    // In-use entries that no chain reaches, such as a detached ring, show up only as a difference
    // between these counts.
    if (reached != inUse)
        return QStringLiteral("%1 entries in use, %2 in chains").arg(inUse).arg(reached);
    return QString();
}

void Plot::replaceOrderList(QVector<PListObject> list, QVector<PlotObject> objects, QVector<PlotLabel> labels)
{
    // The check comes before the first assignment, so a throw leaves the plot's present lists as
    // they were.
    if (!checkOrderList(list, objects, labels).isEmpty())
        throw MPException(MP::WrongRecordTag, ErrorStrings::Err14);
    m_orderList = std::move(list);
    m_objects = std::move(objects);
    m_labels = std::move(labels);
}
