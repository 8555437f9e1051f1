// The Curve Fit menu of a plot window: the selections dialog for one fit
// kind, the fit options, and the undo step that every fit command is.

#include "shell/ServiceHooks.h"
#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "core/Accessors.h"
#include "core/MPException.h"
#include "curvefit/CurveFitChoices.h"
#include "curvefit/CurveFitDialog.h"
#include "curvefit/FitOptionDialogs.h"
#include "curvefit/PlotFitWalk.h"
#include "data/window/DataWindow.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotWindowLink.h"

#include <QUndoCommand>

#include <algorithm>

namespace
{

// The ids of the data windows whose fits differ between two states.
QVector<int> windowsWithOtherFits(const Plot::FitState &a, const Plot::FitState &b)
{
    // Compares in both directions: the first loop finds columns whose fits differ or that b lacks,
    // the second those that a lacks. An id is listed once, however many of its columns differ.
    QVector<int> ids;
    const auto note = [&ids](int id) {
        if (!ids.contains(id))
            ids.append(id);
    };
    for (const Plot::FitColumnState &column : a.columns) {
        const auto other = std::find_if(b.columns.begin(), b.columns.end(), [&](const Plot::FitColumnState &c) {
            return c.windowId == column.windowId && c.column == column.column;
        });
        if (other == b.columns.end() || other->fits != column.fits)
            note(column.windowId);
    }
    for (const Plot::FitColumnState &column : b.columns)
        if (std::none_of(a.columns.begin(), a.columns.end(), [&](const Plot::FitColumnState &c) {
                return c.windowId == column.windowId && c.column == column.column;
            }))
            note(column.windowId);
    return ids;
}

void markWindowsChanged(const QVector<int> &ids)
{
    const MPApplication *app = MPApplication::instance();
    for (int id : ids)
        if (DataWindow *window = app ? GetDataWindowFromId(id) : nullptr)
            window->setWindowChanged(true);
}

// A fit command, already done when pushed: undo and redo install the
// states before and after.
class FitStep : public QUndoCommand
{
public:
    // Holds the plot by reference, so the plot must outlive the step.
    FitStep(Plot &p, Plot::FitState b, Plot::FitState a) : plot(p), before(std::move(b)), after(std::move(a)) {}
    void redo() override
    {
        // QUndoStack calls redo as soon as a command is pushed. The change has been made by then,
        // so that first call just clears the flag.
        if (first)
            first = false;
        else
            plot.setFitState(after);
    }
    void undo() override { plot.setFitState(before); }

private:
    Plot &plot;
    Plot::FitState before;
    Plot::FitState after;
    bool first = true;
};

} // namespace

// Columns are recorded by window id and not by pointer, so that setFitState can look the window up
// again and pass over one that has been closed.
Plot::FitState Plot::getFitState() const
{
    FitState state;
    const MPApplication *app = MPApplication::instance();
    for (int g = 0; g < m_plotSelection.groupCount() && app; ++g) {
        const int id = m_plotSelection.m_dataWindowId[g];
        const DataWindow *window = GetDataWindowFromId(id);
        if (!window)
            continue;
        for (int j = 0; j < m_plotSelection.columnCount(g); ++j) {
            const int column = m_plotSelection.m_columns[g][j];
            if (column < 0 || column >= window->getColumnCount())
                continue;
            // A column selected in several places is recorded once.
            if (std::any_of(state.columns.begin(), state.columns.end(),
                            [&](const FitColumnState &c) { return c.windowId == id && c.column == column; }))
                continue;
            state.columns.append({id, column, window->getCurveFitList(column)});
        }
    }
    state.orderList = m_orderList;
    state.objects = m_objects;
    state.labels = m_labels;
    state.options = m_plotSettings.fitOptions;
    return state;
}

void Plot::setFitState(const FitState &state)
{
    // Must come before the fits are written back: afterwards the live state would equal the target
    // and no window would be found changed.
    const QVector<int> changed = windowsWithOtherFits(getFitState(), state);
    const MPApplication *app = MPApplication::instance();
    for (const FitColumnState &column : state.columns) {
        DataWindow *window = app ? GetDataWindowFromId(column.windowId) : nullptr;
        // A window closed since, or a column gone, has nothing to take back.
        if (window && column.column < window->getColumnCount())
            window->getCurveFitList(column.column) = column.fits;
    }
    // The order list, objects and labels go in through one call, as they refer to each other by
    // index. If it throws, the fits restored above stay and the options are still set.
    try {
        replaceOrderList(state.orderList, state.objects, state.labels);
    } catch (const MPException &) {
        // Stores that fail the check are not installed.
    }
    m_plotSettings.fitOptions = state.options;
    markWindowsChanged(changed);
    emit rebuildThePlot(0, false, false, false, 0);
    update();
}

// Runs the change at once, between two snapshots. The step is built from those, so a change needs
// no undo code of its own, but whatever the snapshots do not hold is not undone.
void Plot::pushFitStep(const std::function<void()> &change)
{
    FitState before = getFitState();
    change();
    FitState after = getFitState();
    const QVector<int> changed = windowsWithOtherFits(before, after);
    // A dialog cancelled with nothing altered ends here, leaving no undo step and no changed mark.
    if (changed.isEmpty() && before.options == after.options && before.labels == after.labels)
        return;
    markWindowsChanged(changed);
    pushCanvasStep(new FitStep(*this, std::move(before), std::move(after)));
    markPlotChanged(true);
}

void Plot::selectCurveFit(int kind)
{
    if (m_plotSelection.groupCount() == 0 || !CurveFitChoices::isCommandKind(kind)) {
        MPBeep();
        return;
    }
    bool accepted = false;
    // The dialog runs inside the change, so fits it edits itself fall between the snapshots too.
    // pushFitStep calls the lambda before it returns, which lets accepted be captured by reference
    // and read below.
    pushFitStep([&] {
        bool fitsChanged = false;
        CurveFitDialog dialog(this, kind, fitsChanged, this);
        accepted = DataDialogRunner::exec(dialog) == QDialog::Accepted;
        if (!accepted)
            return;
        // An accepted dialog that left the fits alone skips the computation and just rebuilds the
        // plot.
        if (fitsChanged)
            CurveFitChoices::compute(*this, kind);
        emit rebuildThePlot(0, false, false, false, 0);
    });
    if (!accepted)
        RefreshMenus();
}

void Plot::editFitOptions()
{
    // The dialog edits a copy, so cancelling leaves the plot's options as they were. Unlike
    // selectCurveFit, the step begins after the dialog has been accepted.
    CFitOptions options = m_plotSettings.fitOptions;
    CurveFitOptions dialog(options, this);
    if (DataDialogRunner::exec(dialog) != QDialog::Accepted)
        return;
    pushFitStep([&] {
        m_plotSettings.fitOptions = options;
        updateMasterPlotSettings();
        emit rebuildThePlot(0, true, false, false, 0);
    });
}
