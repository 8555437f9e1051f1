// Window lists built from the registry for the plot-script window's choices.
#include "shell/MPApplication.h"

#include "plot/windows/PlotWindow.h"

// Gives the name and id of each plot that plots data variables, from the registry's last entry to
// its first; the list is empty when none qualifies.
QVector<NameIdPair> MPApplication::buildScriptPlotList() const
{
    QVector<NameIdPair> list;
    for (int i = plotWindowList.size() - 1; i >= 0; --i) {
        const auto *plot = qobject_cast<PlotWindow *>(plotWindowList.at(i).data());
        // A cleared QPointer casts to null and is skipped here.
        if (!plot || plot->getWindowType() != PlotWindowType)
            continue;
        if (!plot->plotsDataVariables())
            continue;
        list.append(NameIdPair(plot->getWindowName(), plot->getWindowId()));
    }
    return list;
}

