/*
 * Lays out tables of the order list anew for an output resolution. The walk over a group follows
 * firstMember and next, keeps nested groups in a waiting list and hands each remaining entry to
 * recalcTableFrame(), which passes over anything that is not a table.
 */
#include "plot/objects/PlotHost.h"

#include "plot/objects/GroupObject.h"
#include "plot/objects/PListObject.h"
#include "plot/objects/TableObject.h"
#include "plot/settings/PlotSettings.h"

void PlotHost::recalcTableFrame(int entry, double resolution)
{
    AbstractPObject *object = getOrderListObject(entry);
    if (!object || object->getType() != TableObjectType)
        return;
    const TableLabelOptions options(getPlotSettings().labelOptions);
    static_cast<TableObject *>(object)->calcTableFrame(options, resolution, resolution / 72.0);
}

void PlotHost::recalcAllTables(int group, double resolution)
{
    AbstractPObject *object = getOrderListObject(group);
    if (!object || object->getType() != GroupObjectType)
        return;
    // Member groups are entered too. Links read from a file may loop: the
    // walk takes at most as many steps as the list has entries in all.
    QVector<int> groups{group};
    int steps = getOrderListSize();
    while (!groups.isEmpty() && steps > 0) {
        const AbstractPObject *g = getOrderListObject(groups.takeLast());
        int entry = g && g->getType() == GroupObjectType ? static_cast<const GroupObject *>(g)->firstMember : -1;
        // A member chain ends at an index of 0 or below, or at an empty entry. The step budget is
        // shared by all groups of the walk.
        for (; entry > 0 && steps > 0; --steps) {
            const PListObject *item = getOrderListEntry(entry);
            if (!item || item->isEmpty())
                break;
            if (getOrderListObjectType(entry) == GroupObjectType)
                groups.append(entry);
            else
                recalcTableFrame(entry, resolution);
            entry = item->next;
        }
    }
}
