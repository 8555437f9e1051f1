#pragma once

#include <QColor>
#include <QUndoCommand>
#include <QVector>

class Plot;

// The Edit Colors command's one undo step: the plot's palette, the
// application's default colours that follow it, and the style file's
// modified flag, each put back together by undo and set again by redo.
class EditColorsStep : public QUndoCommand
{
public:
    EditColorsStep(Plot &plot, const QVector<QColor> &colors);

    // False when OK left the palette, the defaults and the flag as they were.
    bool changesAnything() const;

    void redo() override;
    void undo() override;

private:
    struct State {
        QVector<QColor> plotColors;
        QVector<QColor> defaultColors;
        bool styleModified = false;
    };
    void put(const State &state);

    Plot &plot;
    State before;
    State after;
};
