#pragma once

#include "plot/settings/PlotSettings.h"
#include "resources/MiscStrings.h"

#include <QString>

#include <memory>

class Plot;
class QBoxLayout;
class QDialog;
class QDialogButtonBox;
class QPushButton;
class QLineEdit;
class QUndoCommand;

// What the dialogs that edit a plot's settings share: one modal run, the
// snapshot that the first Preview keeps, and the undo step of OK.
class PlotDialogSession
{
public:
    // plot may be null (the master style): then nothing is kept or pushed.
    PlotDialogSession(Plot *plot, MiscStrings::MiscStringId title);
    // The same with the undo step's title as text.
    PlotDialogSession(Plot *plot, const QString &title);
    ~PlotDialogSession();
    PlotDialogSession(const PlotDialogSession &) = delete;
    PlotDialogSession &operator=(const PlotDialogSession &) = delete;

    // Call before a Preview writes into the plot: the first call keeps the
    // plot's settings and items as they are.
    void keepBeforePreview();
    bool hasPreviewed() const { return state != nullptr; }

    // Runs the dialog through the one dialog runner, then acts on its end:
    // an accepted change becomes one undo step titled with the title
    // (rebuilding with recalcFits when rebuildMode is 2), an accepted
    // non-change pushes nothing, and a Cancel after a Preview puts the kept
    // settings and items back with one rebuild. True when accepted.
    bool run(QDialog &dialog, const int &rebuildMode);

    // The rebuild that OK asks for, in place of the one rebuildMode implies
    // (kind 0, refitting for mode 2); called before run ends.
    void setRebuild(int kind, bool recalcFits);

private:
    void finish(bool accepted, int rebuildMode);
    void restoreKept();
    void rebuild(bool recalcFits);

    Plot *plot;
    MiscStrings::MiscStringId title;
    QString titleText;
    PlotSettings opening;
    std::unique_ptr<QUndoCommand> state;
    int buildKind = 0;
    int buildFits = -1; // -1: by rebuildMode
};

// Two doubles differ when |a - b| x 10^12 > min(|a|, |b|).
bool plotValuesDiffer(double a, double b);

// A value read from a dialog's number field: true when finite, otherwise
// the user is told which field (its label, without the colon) holds it.
bool checkFiniteField(double value, const QString &fieldName);
// The same for a field's text: "1e999", "inf" or "nan" names no finite
// number, even where the program's reader would saturate it.
bool checkFiniteText(const QString &text, const QString &fieldName);

// The row under a settings dialog: Defaults and Preview, never default
// buttons, at the left; OK and Cancel at the right, calling the dialog's
// accept and reject.
QDialogButtonBox *addSettingsButtonRow(QDialog &dialog, QBoxLayout *layout, QPushButton *&defaults,
                                       QPushButton *&preview);
// Gives the keyboard focus to the OK button of the box.
void focusOkButton(QDialogButtonBox *box);
