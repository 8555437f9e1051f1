/*
 * Tells which plot commands are available or checked from the plot type, the selection and the
 * error bar settings, and changes nothing. The availability tests pick by plot type number, and
 * several also want at least one selected group. The checked test walks the error bar settings
 * instead.
 */
#include "plot/canvas/Plot.h"

#include <algorithm>

namespace
{

// One group is enough: its columns may still be empty.
bool hasData(const PlotSelection &selection)
{
    return selection.groupCount() > 0;
}

} // namespace

bool Plot::enableIdentifyTool() const
{
    return m_plotSettings.plotType != 16 && hasData(m_plotSelection);
}

bool Plot::enableZoomTool() const
{
    // Zoom is refused by list, so an unlisted plot type gets it; the other switches here refuse
    // unlisted types.
    switch (m_plotSettings.plotType) {
    case 6: case 9: case 15: case 16:
        return false;
    default:
        return !m_plotSettings.AreAnyAxisBroken() && hasData(m_plotSelection);
    }
}

bool Plot::enableDataSelectionTool() const
{
    switch (m_plotSettings.plotType) {
    case 1: case 2: case 7: case 13: case 18: case 19: case 20: case 21: case 29:
        return !m_plotSettings.AreAnyAxisBroken() && hasData(m_plotSelection);
    default:
        return false;
    }
}

bool Plot::isUpdatePlotEnabled() const
{
    return m_plotSettings.plotType != 16 && hasData(m_plotSelection);
}

bool Plot::isErrorBarEnabled() const
{
    switch (m_plotSettings.plotType) {
    case 1: case 2: case 5: case 7: case 10: case 13: case 14: case 17: case 18: case 19: case 20: case 21:
    case 22: case 23: case 24: case 25: case 29:
        return hasData(m_plotSelection);
    default:
        return false;
    }
}

bool Plot::isAddValuesEnabled() const
{
    switch (m_plotSettings.plotType) {
    case 3: case 6: case 9: case 10: case 14: case 15: case 22: case 23: case 25: case 26: case 27:
        return true;
    default:
        return false;
    }
}

bool Plot::isOverlayMarkersEnabled() const
{
    switch (m_plotSettings.plotType) {
    case 4: case 12: case 25:
        return !m_plotSelection.hasMarkerVariable();
    default:
        return false;
    }
}

bool Plot::isErrorBarChecked() const
{
    const bool withX = hasXVariable();
    int count = 0;
    // One error bar setting belongs to each column except a group's X. With X, groups of 3 and 1
    // columns give 2 + 0 settings.
    for (int g = 0; g < m_plotSelection.groupCount(); ++g)
        count += std::max(0, m_plotSelection.columnCount(g) - (withX ? 1 : 0));
    // Capped by the list's size too, so at(v) stays in range.
    count = std::min({count, 99, int(m_plotSettings.errorBars.size())});
    for (int v = 0; v < count; ++v) {
        const EBar &bar = m_plotSettings.errorBars.at(v);
        if (bar.xOn || bar.yOn)
            return true;
    }
    return false;
}
