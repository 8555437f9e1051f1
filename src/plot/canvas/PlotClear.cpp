// What a build clears before it draws the plot again.

#include "plot/canvas/Plot.h"

void Plot::clearAllErrorBars()
{
    m_plotSettings.clearErrorBarSettings();
}

void Plot::clearPlot(int mode, int scriptFlags)
{
    PlotSettings &s = m_plotSettings;
    if (mode == 1) {
        // The fits of this plot's own columns only: other windows' fits
        // belong to other plots.
        if (!(scriptFlags & 2))
            clearPlotFits(true);
        clearAllErrorBars();
        if (m_plotNotBuilt) {
            // Only a brand-new plot starts from an empty order list.
            ClearOrderList(1);
            startUpOrderList();
            clearOrderListErrors();
        } else {
            // The user's drawing and labels stay; what the last build made goes.
            const int plotGroup = findPlotGroupIndex();
            if (plotGroup > 0)
                DeleteOrderListItem(plotGroup);
            for (int e = getGroupIndex(1); e > 0;) {
                const int next = m_orderList.at(e).next;
                const PlotLabel *label = getOrderListLabel(e);
                if (label && label->kind == PlotLabel::StandardKind && label->labelId >= 124 &&
                    label->labelId <= 127)
                    DeleteOrderListItem(e);
                e = next;
            }
        }
        s.axisOptions.updateLastSwap();
        if (!(scriptFlags & 1))
            s.axisOptions.clearAxisBreaks();
    }
    if (s.buildLabelAttributes != s.labelAttributes)
        s.buildLabelAttributes = s.labelAttributes;
    s.labelPositions.clear();
    s.buildFlagB = false;
    s.noIdentifyLabels = false;
    s.pieInfo.segmentCount = 0;
    m_plotNotBuilt = false;
    m_markerPts.clear();
    ++m_markerEdits;
    m_bubblePts.clear();
    m_oldPlotPicture.clear();
    m_oldFPicture.clear();
}
