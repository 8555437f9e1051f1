/*
 * Applies the application's plot style to a plot as an undoable step, and copies a plot's tool
 * settings back as application defaults. applyStyleUpdate packs the change into a function; the
 * undo step runs it once and holds the style state from before and after. From then on undo and
 * redo only swap these states through setStyleState, which also refreshes the tool values and asks
 * for a rebuild.
 */
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotWindowLink.h"

#include <QUndoCommand>

#include <functional>

#include <utility>

namespace
{

enum { FunctionPlotType = 21 };

// Applying a style: the first redo takes the application's style, later ones
// the state it gave; undo puts back what the plot had.
class ApplyStyleStep : public QUndoCommand
{
public:
    // The state before is taken on construction, so the step must be made before the style
    // changes.
    ApplyStyleStep(Plot &plot, std::function<void()> apply)
        : plot(plot), apply(std::move(apply)), before(plot.getStyleState())
    {
    }
    void redo() override
    {
        if (apply) {
            apply();
            // Dropped after one run, so a later redo gives the saved state even if the
            // application's defaults have changed since.
            apply = nullptr;
            after = plot.getStyleState();
        } else {
            plot.setStyleState(after);
        }
    }
    void undo() override { plot.setStyleState(before); }

private:
    // Held by reference: the plot must outlive the step.
    Plot &plot;
    std::function<void()> apply;
    Plot::StyleState before;
    Plot::StyleState after;
};

} // namespace

void Plot::updateDefaultPlotToolAttributes()
{
    MPApplication *app = MPApplication::instance();
    if (!app)
        return;
    GetDefaultToolAttributes() = m_toolAttributes;
    app->setDefaultToolArrowStyle(m_lineToolArrowStyle);
}

Plot::StyleState Plot::getStyleState() const
{
    StyleState state;
    state.settings = m_plotSettings;
    state.colors = m_colorTable;
    state.defaults = m_plotDefaults;
    state.toolAttributes = m_toolAttributes;
    state.lineToolArrowStyle = m_lineToolArrowStyle;
    return state;
}

void Plot::setStyleState(const StyleState &state)
{
    m_plotSettings = state.settings;
    m_colorTable = state.colors;
    m_plotDefaults = state.defaults;
    m_toolAttributes = state.toolAttributes;
    m_lineToolArrowStyle = state.lineToolArrowStyle;
    if (m_windowLink)
        m_windowLink->refreshToolValues();
    // Sent last, so that receivers find all five values in place.
    emit rebuildThePlot(1, true, false, false, 2);
}

void Plot::applyStyleUpdate()
{
    MPApplication *app = MPApplication::instance();
    if (!app)
        return;
    auto apply = [this, app] {
        if (GetDefaultColors() != m_colorTable)
            m_colorTable = GetDefaultColors();
        m_toolAttributes = GetDefaultToolAttributes();
        m_lineToolArrowStyle = app->getDefaultToolArrowStyle();
        // The plot keeps its type, and a function plot its function options; both are copied out
        // before the settings are replaced below.
        const int plotType = m_plotSettings.plotType;
        const QVector<PlotDefaults> &rows = GetPlotLayoutDefaults();
        const int row = defaultsRow(plotType);
        // A row past the end of the table leaves the plot's defaults as they are.
        if (row < rows.size())
            m_plotDefaults = rows.at(row);
        const FunctionPlotOptions function = m_plotSettings.generalOptions.function;
        m_plotSettings = GetMasterPlotSettings();
        m_plotSettings.setPlotType(plotType);
        if (plotType == FunctionPlotType)
            m_plotSettings.generalOptions.function = function;
        if (m_windowLink)
            m_windowLink->refreshToolValues();
        emit rebuildThePlot(1, true, false, false, 2);
    };
    pushStyleStateStep(std::move(apply));
}

void Plot::pushStyleStateStep(std::function<void()> apply)
{
    pushCanvasStep(new ApplyStyleStep(*this, std::move(apply)));
}
