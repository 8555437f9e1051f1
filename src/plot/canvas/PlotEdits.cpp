/*
 * Changes the order list and the label and object slots behind it: reorders an item in its group,
 * replaces a slot's content, sets display flags, and saves and restores a subtree for undo. An
 * order list entry names its slot by index, and its kind tells whether that slot is in m_labels or
 * m_objects. The undo writer and reader must keep the same field order, and a restored item
 * returns to the entry numbers and slots it had, so these must be free again by then.
 */
#include "plot/canvas/Plot.h"
#include "plot/objects/LayoutObject.h"

#include "core/MPException.h"
#include "plot/objects/GroupObject.h"

#include <QDataStream>

namespace
{

enum : qint32 { UndoItemTag = qint32(0xF0000050u) };

// The entries of a subtree, the item first; at most one visit per entry.
QVector<int> subtreeOf(const Plot &plot, int entry)
{
    // The list grows while the loop reads it, so groups found on the way are opened in turn: group
    // 5 holding 6 and group 7, which holds 8, gives 5, 6, 7, 8. The entry must be valid, as it
    // indexes seen unchecked.
    QVector<int> found{entry};
    const QVector<PListObject> &list = plot.getOrderList();
    QVector<char> seen(list.size(), 0);
    seen[entry] = 1;
    for (int i = 0; i < found.size(); ++i) {
        const GroupObject *g = plot.getGroupObject(found.at(i));
        if (!g)
            continue;
        for (int e = g->firstMember; e > 0 && e < list.size() && !seen.at(e); e = list.at(e).next) {
            seen[e] = 1;
            found.append(e);
        }
    }
    return found;
}

} // namespace

int Plot::doShiftListOrderItem(int group, int entry, bool up, bool toEnd)
{
    // The result is the entry that followed the item before the shift, which is the position that
    // puts it back through doSetListOrderItemPosition. It is -1 when the item was last, and also
    // when the request is refused.
    const GroupObject *g = getGroupObject(group);
    if (!g || !isValidOrderListIndex(entry) || findBaseGroup(entry) != group)
        return -1;
    const PListObject item = m_orderList.at(entry);
    const int kept = item.next > 0 ? item.next : -1;
    int position;
    if (up) {
        if (kept < 0)
            return kept;
        // A position names the entry to link in front of, and -1 means the end. In the chain 4, 5,
        // 6, moving 4 up gives position 6 and the order 5, 4, 6; moving 5 up finds nothing after 6
        // and goes to the end.
        const int after = m_orderList.at(kept).next;
        position = toEnd || after <= 0 ? -1 : after;
    } else {
        if (item.prev <= 0)
            return kept;
        position = toEnd ? g->firstMember : item.prev;
    }
    // The position was worked out above from the old neighbours, since unlinking takes the item
    // out of the chain.
    UnlinkOrderListItem(entry);
    LinkOrderListItem(group, position, entry);
    update();
    return kept;
}

void Plot::doSetListOrderItemPosition(int group, int entry, int position)
{
    if (!isValidGroupIndex(group) || !isValidOrderListIndex(entry) || findBaseGroup(entry) != group)
        return;
    UnlinkOrderListItem(entry);
    LinkOrderListItem(group, position, entry);
    update();
}

// The settings keep these two as hide flags, as plot files store them.
void Plot::setDisplayLegend(bool on)
{
    m_plotSettings.displayLegend = !on;
    setLegendVisibleState(!on);
    update();
}

void Plot::setDisplayTitle(bool on)
{
    m_plotSettings.displayTitle = !on;
    setTitleVisibleState(!on);
    markPlotChanged(true);
    update();
}

void Plot::setDisplayFitEqn(bool on)
{
    m_plotSettings.displayFitEquation = on;
    update();
}

void Plot::doSetPlotObject(int entry, const PlotObject &object)
{
    if (!isValidOrderListIndex(entry) || m_orderList.at(entry).kind != PListObject::ObjectKind)
        return;
    const int slot = m_orderList.at(entry).index;
    if (slot < 0 || slot >= m_objects.size())
        return;
    m_objects[slot] = object;
    // The copied object may carry EmptyFlag, but the entry still points at this slot, so the bit
    // is cleared.
    m_objects[slot].setFlags(short(object.getFlags() & ~PlotObject::EmptyFlag));
    update();
}

void Plot::doSetPlotLabel(int entry, const PlotLabel &label)
{
    if (!isValidOrderListIndex(entry) || m_orderList.at(entry).kind != PListObject::LabelKind)
        return;
    const int slot = m_orderList.at(entry).index;
    if (slot < 0 || slot >= m_labels.size())
        return;
    m_labels[slot] = label;
    m_labels[slot].flags = 0;
    update();
}

QByteArray Plot::writeUndoObjectToStream(int entry) const
{
    QByteArray bytes;
    // Entry 1 is the root and is never saved; the empty result stands for nothing to restore.
    if (!isValidOrderListIndex(entry) || entry == 1)
        return bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    const QVector<int> entries = subtreeOf(*this, entry);
    out << UndoItemTag << qint32(entries.size());
    for (const int e : entries) {
        const PListObject &item = m_orderList.at(e);
        out << qint32(e);
        item.writeToStream(out);
        if (item.kind == PListObject::LabelKind) {
            m_labels.at(item.index).writeToStream(out, 0);
        } else {
            const PlotObject &holder = m_objects.at(item.index);
            // The type goes ahead of the data because the reader has to create an object of that
            // type before it can read into it.
            out << qint16(holder.getType());
            holder.writeToStream(out, 0);
            // A layout object keeps the window it follows, which its
            // position may no longer name when the step is undone.
            if (const auto *layout = dynamic_cast<const LayoutObject *>(holder.getObject()))
                out << qint32(layout->getPlotWindowId());
        }
    }
    return bytes;
}

bool Plot::readUndoObjectFromStream(const QByteArray &bytes, int group, int position)
{
    // All reading goes into copies, so a refusal halfway through leaves the plot as it was.
    QVector<PListObject> list = m_orderList;
    QVector<PlotObject> objects = m_objects;
    QVector<PlotLabel> labels = m_labels;
    int top = -1;
    try {
        QDataStream in(bytes);
        qint32 tag = 0;
        qint32 count = 0;
        in >> tag >> count;
        if (in.status() != QDataStream::Ok || tag != UndoItemTag || count < 1 || count > list.size())
            return false;
        for (qint32 i = 0; i < count; ++i) {
            qint32 e = 0;
            in >> e;
            PListObject item;
            item.readFromStream(in);
            // Entries 0 and 1 are never restored, and the target must be free. Since list[e] takes
            // each accepted record, an entry number that occurs twice is refused as well.
            if (e <= 1 || e >= list.size() || !list.at(e).isEmpty() || item.isEmpty())
                return false;
            const int slot = item.index;
            if (item.kind == PListObject::LabelKind) {
                if (slot < 0 || slot >= labels.size() || !labels.at(slot).isFree())
                    return false;
                labels[slot].readFromStream(in);
                labels[slot].flags = 0;
            } else {
                if (slot < 0 || slot >= objects.size() || !objects.at(slot).isEmpty())
                    return false;
                qint16 type = 0;
                in >> type;
                objects[slot].setObjectData(type);
                objects[slot].readFromStream(in);
                if (auto *layout = dynamic_cast<LayoutObject *>(objects[slot].getObject())) {
                    qint32 windowId = -1;
                    in >> windowId;
                    layout->setPlotWindowId(windowId);
                }
                objects[slot].setFlags(short(objects.at(slot).getFlags() & ~PlotObject::EmptyFlag));
            }
            // The first record is the top of the subtree. Its saved neighbours belong to the old
            // chain, so they are cleared and LinkOrderListItem joins it anew; the members keep
            // their links, as they return to the same entry numbers.
            if (i == 0) {
                top = e;
                item.next = -1;
                item.prev = -1;
            }
            list[e] = item;
        }
    } catch (const MPException &) {
        return false;
    }
    // The swap leaves the old lists in the locals. Linking works on the plot's own lists, so the
    // result can only be checked after the swap, and a complaint from checkOrderList swaps
    // everything back.
    std::swap(list, m_orderList);
    std::swap(objects, m_objects);
    std::swap(labels, m_labels);
    LinkOrderListItem(group, position, top);
    if (!checkOrderList().isEmpty()) {
        std::swap(list, m_orderList);
        std::swap(objects, m_objects);
        std::swap(labels, m_labels);
        return false;
    }
    update();
    return true;
}
