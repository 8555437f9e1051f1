/*
 * Marks the labels of a group, finds marked ones and deletes those still marked, by following the
 * next links of the order list until an index of 0 or less.
 */
#include "plot/canvas/Plot.h"
#include "plot/objects/GroupObject.h"

// A generated label that the running rebuild has not renewed carries bit 1
// of its flags.
namespace
{
constexpr short MarkedBit = 0x2;
}

void Plot::markTextInGroup(int group)
{
    if (!getGroupObject(group))
        return;
    for (int e = getGroupIndex(group); e > 0; e = m_orderList.at(e).next) {
        if (m_orderList.at(e).kind == PListObject::LabelKind) {
            const int slot = m_orderList.at(e).index;
            if (slot >= 0 && slot < m_labels.size())
                m_labels[slot].flags = short(m_labels[slot].flags | MarkedBit);
        } else if (getGroupObject(e) && e != group) {
            markTextInGroup(e);
        }
    }
}

// Returns the first marked entry of the group itself, or -1. Unlike marking and clearing, it does
// not enter nested groups.
int Plot::findMarkedText(int group) const
{
    if (!getGroupObject(group))
        return -1;
    for (int e = getGroupIndex(group); e > 0; e = m_orderList.at(e).next) {
        const PlotLabel *label = getOrderListLabel(e);
        if (label && (label->flags & MarkedBit))
            return e;
    }
    return -1;
}

void Plot::clearMarkedText(int group)
{
    if (!getGroupObject(group))
        return;
    for (int e = getGroupIndex(group); e > 0;) {
        // Read before the deletion, after which the entry can no longer be relied on.
        const int next = m_orderList.at(e).next;
        if (getGroupObject(e) && e != group)
            clearMarkedText(e);
        else if (const PlotLabel *label = getOrderListLabel(e); label && (label->flags & MarkedBit))
            DeleteOrderListItem(e);
        e = next;
    }
}
