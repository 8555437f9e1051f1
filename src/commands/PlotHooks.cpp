#include "commands/PlotHooks.h"

#include "shell/MPApplication.h"
#include "plot/build/PlotBuildHooks.h"
#include "plot/canvas/PlotDialogHooks.h"
#include "plot/settings/PlotSettings.h"
#include "richtext/LabelOptions.h"

#include <QCoreApplication>
#include <QMenu>

namespace
{
const LabelOptions *applicationLabelOptions()
{
    auto *app = qobject_cast<MPApplication *>(QCoreApplication::instance());
    return app ? &app->getMasterPlotSettings().labelOptions : nullptr;
}

// The layout popup's Select Plot lists what the Layout menu's does and
// places the chosen plot the same way.
void fillLayoutPlotMenu(QMenu &menu)
{
    MPApplication *app = MPApplication::instance();
    if (!app)
        return;
    app->buildLayoutPlotSelectionMenu(&menu, false);
    QObject::connect(&menu, &QMenu::triggered, app, &MPApplication::Layout_SelectPlot);
}
} // namespace

void installPlotHooks()
{
    setMasterLabelOptionsSource(applicationLabelOptions);
    installPlotBuildHooks();
    plotDialogHooks().layoutPlotMenu = fillLayoutPlotMenu;
}
