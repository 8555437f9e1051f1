#pragma once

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

} // namespace OrderListWalk
