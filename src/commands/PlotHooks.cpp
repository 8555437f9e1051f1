#include "commands/PlotHooks.h"

#include "shell/MPApplication.h"
#include "plot/settings/PlotSettings.h"
#include "richtext/LabelOptions.h"

#include <QCoreApplication>

namespace
{
const LabelOptions *applicationLabelOptions()
{
    auto *app = qobject_cast<MPApplication *>(QCoreApplication::instance());
    return app ? &app->getMasterPlotSettings().labelOptions : nullptr;
}
} // namespace

void installPlotHooks()
{
    setMasterLabelOptionsSource(applicationLabelOptions);
}
