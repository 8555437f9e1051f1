#pragma once

#include "plot/objects/GroupObject.h"
#include "plot/objects/PListObject.h"

#include <QVector>

// Walks over the order list shared by the canvas's sources.
namespace OrderListWalk
{

// Walks a chain of sibling entries from first. Links read from a file may
// point anywhere or loop: every index is checked and the walk ends after as
// many steps as the list has entries.
template <typename Visit> void walkChain(const QVector<PListObject> &list, int first, Visit visit)
{
    const int size = list.size();
    int entry = first;
    for (int steps = 0; entry > 0 && entry < size && steps < size; ++steps) {
        const PListObject &item = list.at(entry);
        if (item.isEmpty())
            return;
        const int next = item.next;
        if (!visit(entry))
            return;
        entry = next;
    }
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

// Visits the members of a group in chain order. Nothing happens for an
// entry that holds no group or one that the walk is already inside.
template <typename Visit>
void walkMembers(const QVector<PListObject> &list, const GroupObject *group, int entry, QVector<int> &walking,
                 Visit visit)
{
    if (!group)
        return;
    GroupGuard guard(walking, entry);
    if (guard.entered())
        walkChain(list, group->firstMember, visit);
}

} // namespace OrderListWalk
