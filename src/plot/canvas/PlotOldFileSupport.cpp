#include "plot/canvas/Plot.h"

void Plot::checkOrderListForEmpties()
{
    for (int e = 0; e < m_orderList.size(); ++e) {
        if (!isValidOrderListIndex(e))
            continue;
        PListObject &item = m_orderList[e];
        if (item.kind != PListObject::ObjectKind)
            continue;
        if (item.index >= 0 && item.index < m_objects.size() && !m_objects.at(item.index).isEmpty())
            continue;
        item.initToEmpty();
        UnlinkOrderListItem(e);
    }
}

void Plot::abortGTE12()
{
    m_plotNotBuilt = true;
    m_plotPic.clearPlotPic();
    clearPlot(1, 0);
    // The clear counts as a build; the plot still waits for its first one.
    m_plotNotBuilt = true;
}
