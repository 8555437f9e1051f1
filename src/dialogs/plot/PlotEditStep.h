#pragma once

#include "plot/settings/PlotSettings.h"
#include "resources/MiscStrings.h"

#include <QColor>
#include <QUndoCommand>
#include <QVector>

#include <memory>

class Plot;

// A dialog's edit of a plot that is already applied when it is recorded:
// the settings, the palette and every item before and after. Undo and redo
// put one state back whole, so nothing has to be rebuilt.
class PlotEditStep : public QUndoCommand
{
public:
    // Keep the plot's state before the edit.
    PlotEditStep(Plot &plot, MiscStrings::MiscStringId title);
    ~PlotEditStep() override;

    // Takes the state after the edit and records the step on the plot's
    // window (or drops it without one); marks the plot changed. False, and
    // nothing recorded, when the plot is as it was.
    static bool record(std::unique_ptr<PlotEditStep> step);

    void redo() override;
    void undo() override;

private:
    struct State;
    void put(const State &state);

    Plot &plot;
    std::unique_ptr<State> before;
    std::unique_ptr<State> after;
    bool applied = true;
};
