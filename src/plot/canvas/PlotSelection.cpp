#include "plot/canvas/PlotSelection.h"

#include <algorithm>

bool PlotSelection::matchDataWindowID(int refNum) const
{
    // A count read from a damaged file never takes the walk past the groups.
    const int groups = std::clamp(int(m_numGroups), 0, int(MaxGroups));
    return std::find(m_dataWindowId, m_dataWindowId + groups, refNum) != m_dataWindowId + groups;
}
