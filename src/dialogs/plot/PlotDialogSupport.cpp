/*
 * Turns what a plot settings dialog did into one undoable change, or takes it back, and supplies
 * number checks and button helpers for such dialogs. A session copies the plot's settings when it
 * is constructed, so it must be made before the dialog writes to the plot. After the modal run,
 * finish compares the present settings with that copy and either restores the kept state or builds
 * the undo steps.
 */
#include "dialogs/plot/PlotDialogSupport.h"

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "core/NumberText.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/windows/PlotWindowCommands.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QUndoCommand>

#include <algorithm>
#include <vector>
#include <cmath>
#include <cstdlib>

PlotDialogSession::PlotDialogSession(Plot *p, MiscStrings::MiscStringId t)
    : plot(p), title(t), opening(p ? p->getPlotSettings() : PlotSettings())
{
}

// The id 0 is only a placeholder: finish uses titleText whenever it is not empty.
PlotDialogSession::PlotDialogSession(Plot *p, const QString &t)
    : plot(p), title(MiscStrings::MiscStringId(0)), titleText(t), opening(p ? p->getPlotSettings() : PlotSettings())
{
}

PlotDialogSession::~PlotDialogSession() = default;

namespace
{
// Steps run as one undo step under a title of its own.
class TitledSteps : public QUndoCommand
{
public:
    explicit TitledSteps(const QString &title) : QUndoCommand(title) {}
    // Takes ownership of the step, which is deleted together with this command.
    void add(QUndoCommand *step) { steps.emplace_back(step); }
    void redo() override
    {
        for (auto &step : steps)
            step->redo();
    }
    void undo() override
    {
        // Last step first, since each step expects the state that the steps before it left behind.
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
            (*it)->undo();
    }

private:
    std::vector<std::unique_ptr<QUndoCommand>> steps;
};
} // namespace

void PlotDialogSession::keepBeforePreview()
{
    // Later calls do nothing, so a second Preview cannot replace the kept state with one that the
    // first Preview already changed.
    if (plot && !state)
        state = std::make_unique<PlotCommands::SavePlotState>(*plot);
}

bool PlotDialogSession::run(QDialog &dialog, const int &rebuildMode)
{
    // rebuildMode is a reference so that finish gets the value the dialog wrote while it ran, not
    // the one from before.
    const bool accepted = DataDialogRunner::exec(dialog) == QDialog::Accepted;
    finish(accepted, rebuildMode);
    return accepted;
}

// Changes how the rebuild is done, not whether: finish still requires a rebuildMode above 0 and at
// least one group.
void PlotDialogSession::setRebuild(int kind, bool recalcFits)
{
    buildKind = kind;
    buildFits = recalcFits ? 1 : 0;
}

void PlotDialogSession::rebuild(bool recalcFits)
{
    if (plot->getPlotSelection().groupCount() > 0)
        emit plot->rebuildThePlot(0, recalcFits, false, false, 0);
}

// Needs a kept state, and so a plot, since keepBeforePreview makes none without one. Clearing
// state at the end makes hasPreviewed false again.
void PlotDialogSession::restoreKept()
{
    // The rebuild may write derived values into the settings; the kept ones
    // are put back over them, and the items come back as they were.
    plot->getPlotSettings() = opening;
    rebuild(true);
    plot->getPlotSettings() = opening;
    state->undo();
    state.reset();
    plot->update();
}

void PlotDialogSession::finish(bool accepted, int rebuildMode)
{
    if (!plot)
        return;
    if (!accepted) {
        if (state)
            restoreKept();
        return;
    }
    const PlotSettings after = plot->getPlotSettings();
    // Settings that were previewed and then set back compare equal, yet the preview may have
    // altered the plot's items, so the kept state is restored here too.
    if (after == opening) {
        if (state)
            restoreKept();
        return;
    }
    if (!state)
        state = std::make_unique<PlotCommands::SavePlotState>(*plot);
    PlotWindowLink *link = plot->getWindowLink();
    // Without setRebuild, mode 2 refits and mode 1 rebuilds without refitting. After
    // setRebuild(kind, false) even mode 2 does not refit.
    const bool recalcFits = buildFits < 0 ? rebuildMode == 2 : buildFits == 1;
    const int kind = buildKind;
    const bool build = rebuildMode > 0 && plot->getPlotSelection().groupCount() > 0;
    // The commands outlive this session, so the lambdas capture copies of the pointer and values
    // rather than members.
    Plot *p = plot;
    // Undo runs these backwards: settings back, one rebuild, the settings
    // back over what the build derived, then the items as they were.
    auto *rebuildOnUndo = new PlotCommands::Action({}, [p] {
        if (p->getPlotSelection().groupCount() > 0)
            emit p->rebuildThePlot(0, true, false, false, 0);
    });
    auto *rebuildOnRedo = new PlotCommands::Action(
        [p, kind, recalcFits, build] {
            if (build)
                emit p->rebuildThePlot(kind, recalcFits, false, false, 0);
        },
        {});
    // Redo runs these forwards: the new settings are in place before the last step rebuilds, and
    // rebuildOnUndo does nothing in that direction.
    QUndoCommand *steps[] = {state.release(), new PlotCommands::SetPlotSettings(*plot, opening, after), rebuildOnUndo,
                             new PlotCommands::SetPlotSettings(*plot, opening, after), rebuildOnRedo};
    if (link && link->hasUndoSteps() && !titleText.isEmpty()) {
        auto *all = new TitledSteps(titleText);
        for (QUndoCommand *step : steps)
            all->add(step);
        link->pushCanvasStep(all);
    } else if (link && link->hasUndoSteps()) {
        link->beginUndoMacro(title);
        for (QUndoCommand *step : steps)
            link->pushCanvasStep(step);
        link->endUndoMacro();
    } else {
        // With no undo history to hold the steps, each is run once and deleted, so the change
        // takes effect but cannot be undone.
        for (QUndoCommand *step : steps) {
            step->redo();
            delete step;
        }
    }
    plot->updateMasterPlotSettings();
    plot->markPlotChanged(true);
}

bool plotValuesDiffer(double a, double b)
{
    // The tolerance is relative: 1 and 1 + 1e-13 give 0.1 > 1, so they count as equal, while 1 and
    // 1 + 1e-11 give 10 > 1 and differ. Zero equals only zero, as any other value exceeds a
    // minimum of 0. A NaN makes the comparison false.
    return std::fabs(a - b) * 1e12 > std::min(std::fabs(a), std::fabs(b));
}

bool checkFiniteField(double value, const QString &fieldName)
{
    if (std::isfinite(value))
        return true;
    // Strips the label's shortcut mark and colon, so "X &min:" is reported as "X min".
    QString name = fieldName;
    name.remove(QLatin1Char('&'));
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    if (MPApplication *app = MPApplication::instance())
        app->showErrorMessage1Arg(ErrorStrings::Err170, name.trimmed());
    return false;
}

bool checkFiniteText(const QString &text, const QString &fieldName)
{
    static const QRegularExpression nonFinite(QStringLiteral("^\\s*[+-]?(inf(inity)?|nan)\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    // The program's reader may saturate an overflow; the plain reading tells.
    const QByteArray plain = text.trimmed().toLatin1();
    // For "1e999" strtod returns infinity, which refuses the text. Empty text or plain words read
    // as 0 there, so this test does not reject them.
    const bool bad = nonFinite.match(text).hasMatch() || !std::isfinite(IntlAtof(text)) ||
                     !std::isfinite(std::strtod(plain.constData(), nullptr));
    // Passing infinity makes checkFiniteField take its failing path, which shows the message and
    // returns false.
    return !bad || checkFiniteField(qInf(), fieldName);
}

QDialogButtonBox *addSettingsButtonRow(QDialog &dialog, QBoxLayout *layout, QPushButton *&defaults,
                                       QPushButton *&preview)
{
    auto *row = new QHBoxLayout;
    defaults = new QPushButton(QDialog::tr("Defaults"), &dialog);
    preview = new QPushButton(QDialog::tr("Preview"), &dialog);
    defaults->setAutoDefault(false);
    preview->setAutoDefault(false);
    row->addWidget(defaults);
    row->addWidget(preview);
    row->addStretch();
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    row->addWidget(box);
    layout->addLayout(row);
    // accept and reject are virtual, so a dialog's own overrides run. Defaults and Preview are
    // left for the caller to connect.
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return box;
}

void focusOkButton(QDialogButtonBox *box)
{
    // button() returns null when the box has no OK button; the focus then stays where it is.
    if (QPushButton *ok = box->button(QDialogButtonBox::Ok))
        ok->setFocus();
}
