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
    // Links read from a file may loop: at most as many steps as entries.
    int entry = static_cast<GroupObject *>(object)->firstMember;
    for (int steps = getOrderListSize(); entry > 0 && steps > 0; --steps) {
        const PListObject *item = getOrderListEntry(entry);
        if (!item || item->isEmpty())
            return;
        recalcTableFrame(entry, resolution);
        entry = item->next;
    }
}
