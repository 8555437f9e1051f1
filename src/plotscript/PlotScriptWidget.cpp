#include "plotscript/PlotScriptWidget.h"

#include "app/MPApplication.h"
#include "app/WindowBase.h"

PlotScriptWidget::PlotScriptWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PlotScriptWidget"));
    resetDefaults();
}

PlotScriptWidget::~PlotScriptWidget() = default;

void PlotScriptWidget::resetDefaults()
{
    data.resetDefaults();
    data.filePrefix = MPApplication::instance()->getMiscString(MiscStrings::Misc857);
}

void PlotScriptWidget::setAllValues(const PlotScriptData &script, bool resetWindows)
{
    Q_UNUSED(resetWindows)
    data = script;
    updateAllControls();
}

void PlotScriptWidget::updateAllControls() {}

bool PlotScriptWidget::hasAttachedPlot() const
{
    return data.plotAttached && MPApplication::instance()->getPlotWindowFromId(data.attachedPlotId);
}

bool PlotScriptWidget::isPlotAttached(int plotId) const
{
    return hasAttachedPlot() && plotId == data.attachedPlotId;
}

bool PlotScriptWidget::run_script(PlotScriptData &script, bool interactive)
{
    Q_UNUSED(script)
    if (interactive)
        MPApplication::instance()->showErrorMessage(WindowBase::notYetText());
    return true;
}
