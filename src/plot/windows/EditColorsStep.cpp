/*
 * Captures the colours and flag before and after an Edit Colors command once, at construction;
 * redo and undo then install one state or the other through the same put().
 */
#include "plot/windows/EditColorsStep.h"

#include "shell/FileSettings.h"
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "plot/canvas/Plot.h"

EditColorsStep::EditColorsStep(Plot &p, const QVector<QColor> &colors)
    : QUndoCommand(GetMiscString(MiscStrings::Misc563)), plot(p)
{
    // Read from the live plot and application, so the step must be built before the new colours
    // are applied anywhere.
    before = {plot.getColorTable(), GetDefaultColors(), GetConstFileSettings().styleFileModified};
    // The defaults take only a whole table; another keeps them as they were.
    after = {colors, colors.size() == GetDefaultColors().size() ? colors : before.defaultColors, true};
}

bool EditColorsStep::changesAnything() const
{
    return before.plotColors != after.plotColors || before.defaultColors != after.defaultColors ||
           before.styleModified != after.styleModified;
}

void EditColorsStep::put(const State &state)
{
    MPApplication *app = MPApplication::instance();
    // An unchanged palette is not set again, but the defaults and the flag are.
    if (state.plotColors != plot.getColorTable())
        plot.setColorTable(state.plotColors);
    app->setDefaultColors(state.defaultColors);
    app->setStyleFileModified(state.styleModified);
    plot.update();
}

void EditColorsStep::redo()
{
    put(after);
}

void EditColorsStep::undo()
{
    put(before);
}
