#pragma once

#include "plot/objects/GroupObject.h"
#include "plot/objects/PListObject.h"

#include <QVector>

// Walks over the order list shared by the canvas's sources.
namespace OrderListWalk
{

// Walks a chain of sibling entries from start along the next links, or
// along the previous links towards the front. Links read from a file may
// point anywhere or loop: every index is checked and the walk ends after as
// many steps as the list has entries.
template <typename Visit>
void walkLinks(const QVector<PListObject> &list, int start, bool backwards, Visit visit)
{
    const PListObject *items = list.constData();
    const int size = list.size();
    int entry = start;
    for (int steps = 0; entry > 0 && entry < size && steps < size; ++steps) {
        const PListObject &item = items[entry];
        if (item.isEmpty())
            return;
        const int following = backwards ? item.prev : item.next;
        if (!visit(entry))
            return;
        entry = following;
    }
}

template <typename Visit> void walkChain(const QVector<PListObject> &list, int first, Visit visit)
{
    walkLinks(list, first, false, visit);
}

// The groups being walked by a recursive operation; a group that contains
// itself through a damaged link is not entered again.
class GroupGuard
{
public:
    GroupGuard(QVector<int> &stack, int entry) : m_stack(stack)
    {
        m_entered = !stack.contains(entry);
        if (m_entered)
            stack.append(entry);
    }
    ~GroupGuard()
    {
        if (m_entered)
            m_stack.removeLast();
    }
    bool entered() const { return m_entered; }

private:
    QVector<int> &m_stack;
    bool m_entered;
};

// Visits the members of a group in chain order, or from the last to the
// first (last is then the chain's last member). Nothing happens for an
// entry that holds no group or one that the walk is already inside.
template <typename Visit>
void walkMembers(const QVector<PListObject> &list, const GroupObject *group, int entry, QVector<int> &walking,
                 Visit visit, int last = -1)
{
    if (!group)
        return;
    GroupGuard guard(walking, entry);
    if (guard.entered())
        walkLinks(list, last >= 0 ? last : group->firstMember, last >= 0, visit);
}

} // namespace OrderListWalk
