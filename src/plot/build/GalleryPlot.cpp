/*
 * Replaces the data window ids in a plot's selection with those of archived clones, going group by
 * group. Two parallel lists map each source id to its copy, so one window is cloned once however
 * many groups use it. Hiding the plot comes last and happens after a failure too.
 */
#include "plot/build/GalleryPlot.h"

#include "app/MPApplication.h"
#include "data/window/DataWindow.h"
#include "plot/windows/PlotWindow.h"

#include <QVector>

#include <algorithm>

bool archivePlot(PlotWindow *window)
{
    if (!window)
        return true;
    MPApplication *app = MPApplication::instance();
    window->setActivePlot(false);
    window->markGenFitTablePrivate();
    bool failed = false;
    // Cloning again would only make copies of the copies.
    if (!window->hasArchivedData()) {
        PlotSelection &selection = window->getPlotSelection();
        // Groups that share a data window share its copy.
        QVector<int> sources;
        QVector<int> copies;
        // The stored count is limited to the size of the arrays it indexes.
        const int groups = std::clamp(int(selection.m_numGroups), 0, int(PlotSelection::MaxGroups));
        for (int g = 0; g < groups; ++g) {
            const int id = selection.m_dataWindowId[g];
            DataWindow *source = app->getDataWindowFromId(id);
            if (!source) {
                failed = true;
                break;
            }
            const int known = sources.indexOf(id);
            int copyId = known >= 0 ? copies.at(known) : -1;
            if (known < 0) {
                DataWindow *copy = app->cloneDataWindow(source, false, true);
                if (!copy) {
                    failed = true;
                    break;
                }
                copy->setIsArchived(true);
                copyId = copy->getWindowId();
                sources.append(id);
                copies.append(copyId);
                window->addWinToArchiveList(copyId);
            }
            // Both ids change together, and only once the copy exists, so a failure leaves this
            // group on its source.
            selection.m_dataWindowId[g] = copyId;
            selection.m_winRef[g] = copyId;
        }
    }
    if (app->getHidePlotOnArchive())
        app->hidePlotWindow(window);
    return failed;
}
