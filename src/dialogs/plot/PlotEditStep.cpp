/*
 * Copies a plot's settings, palette and items when a step is built and again in record(), then
 * puts whole copies back on undo and redo. The caller must build the step before it touches the
 * plot and hand it to record() afterwards. record() compares the two copies and gives up the step
 * only when they differ.
 */
#include "dialogs/plot/PlotEditStep.h"

#include "core/Accessors.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/windows/PlotWindowCommands.h"

struct PlotEditStep::State {
    explicit State(Plot &plot)
        : settings(plot.getPlotSettings()), colors(plot.getColorTable()), items(plot), stream(streamOf(plot))
    {
    }
    static QByteArray streamOf(const Plot &plot)
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Free labels and empty objects stay out of the bytes, so a change to those alone does not
        // make the two streams differ.
        for (const PlotLabel &l : plot.getLabels())
            if (!l.isFree())
                l.writeToStream(out, 0);
        for (const PlotObject &o : plot.getObjects())
            if (!o.isEmpty())
                o.writeToStream(out, 0);
        for (const PListObject &e : plot.getOrderList())
            e.writeToStream(out, 0);
        return bytes;
    }
    PlotSettings settings;
    QVector<QColor> colors;
    // Mutable because put() gets a const State and yet calls undo() on this member.
    mutable PlotCommands::SavePlotState items;
    QByteArray stream;
};

PlotEditStep::PlotEditStep(Plot &p, MiscStrings::MiscStringId title)
    : QUndoCommand(GetMiscString(title)), plot(p), before(std::make_unique<State>(p))
{
}

PlotEditStep::~PlotEditStep() = default;

bool PlotEditStep::record(std::unique_ptr<PlotEditStep> step)
{
    Plot &plot = step->plot;
    step->after = std::make_unique<State>(plot);
    const State &b = *step->before, &a = *step->after;
    if (a.settings == b.settings && a.colors == b.colors && a.stream == b.stream)
        return false;
    PlotWindowLink *link = plot.getWindowLink();
    if (link && link->hasUndoSteps())
        link->pushCanvasStep(step.release());
    plot.markPlotChanged(true);
    return true;
}

void PlotEditStep::put(const State &state)
{
    plot.getPlotSettings() = state.settings;
    plot.setColorTable(state.colors);
    // The snapshot's undo is what puts its items back.
    state.items.undo();
    plot.update();
}

void PlotEditStep::redo()
{
    // A QUndoStack calls redo() as it takes a step; applied starts out true, so that first call
    // changes nothing.
    if (applied)
        return;
    put(*after);
    applied = true;
}

void PlotEditStep::undo()
{
    put(*before);
    applied = false;
}
