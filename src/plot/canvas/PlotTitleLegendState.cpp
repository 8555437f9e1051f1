// Showing and hiding the plot's title and legends, and fitting a legend's
// box to its entries.

#include "plot/canvas/Plot.h"
#include "plot/canvas/LegendBox.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/PlotObject.h"

using LegendBox::grownBox;

// Only the labels' frames are united. The box itself is passed over, so its old size cannot keep
// the new one from shrinking. Without labels there is nothing to fit, and the group is deleted or
// left as it is. A group that does not start with a box only has its frame recalculated.
void Plot::resetLegend(int group, bool deleteIfEmpty)
{
    const GroupObject *g = getGroupObject(group);
    if (!g)
        return;
    QRectF all;
    for (int e = g->firstMember; e > 0 && e < m_orderList.size(); e = m_orderList.at(e).next) {
        if (m_orderList.at(e).kind != PListObject::LabelKind)
            continue;
        const QRectF frame = getLabelFrame(m_orderList.at(e).index, 4);
        all = all.isNull() ? frame : all.united(frame);
    }
    if (all.isNull()) {
        if (deleteIfEmpty)
            DeleteOrderListItem(group);
        return;
    }
    if (getOrderListObjectType(g->firstMember) == LegendBoxObjectType)
        setLegendBox(g->firstMember, MapRectLowToRef(grownBox(all)));
    calcGroupFrame(group);
}

// True hides and false shows. A legend being hidden is also unselected along with its members, so
// that later edits of the selection do not change items that cannot be seen.
void Plot::setLegendVisibleState(bool hide)
{
    const int plotGroup = findPlotGroupIndex();
    if (plotGroup < 0)
        return;
    for (int groupClass : {int(GroupObject::LegendGroup), int(GroupObject::SecondLegendGroup)}) {
        const int group = findNthObjectOfType(plotGroup, GroupObjectType, groupClass, 1);
        if (group < 0)
            continue;
        m_orderList[group].setVisible(!hide);
        if (hide) {
            unselectListItem(group, false, false);
            unselectOrderListItems(group, -1, false, false);
        }
        InvalOrderListItem(group);
    }
    calcGroupFrame(plotGroup);
    markPlotChanged(true);
}

// True hides, as for the legends. The plot group's frame is recalculated last, when the title's
// new state is already set.
void Plot::setTitleVisibleState(bool hide)
{
    const int entry = findPlotTitle();
    if (entry < 0)
        return;
    m_orderList[entry].setVisible(!hide);
    if (hide)
        unselectListItem(entry, false, false);
    InvalOrderListItem(entry);
    if (const int plotGroup = findPlotGroupIndex(); plotGroup > 0)
        calcGroupFrame(plotGroup);
}
