// Running a macro from the Macros menu, and the closes that wait for a run.
#include "shell/MPApplication.h"

#include "core/AbortCheck.h"
#include "core/Accessors.h"
#include "data/window/DataWindow.h"
#include "formula/CalcEqnList.h"
#include "formula/Calculator.h"
#include "formula/CalculatorEqn.h"
#include "widgets/WaitingSpinnerWidget.h"

#include <QCloseEvent>
#include <QTimer>

namespace {
// How often a close waits to see whether an outer run has let go of its window.
constexpr int DeferredCloseRetry = 100;

// For the time of a run, every Close of the run's window is held back until
// the run is over: the program keeps a plain pointer to the window and its
// columns, so the window must outlive it. The close still asks the run to
// stop, as a close during a long operation always does. Installed on the
// application after its own filter, so it sees the Close first, whether the
// abort was already asked for or not.
class RunCloseGuard : public QObject
{
public:
    RunCloseGuard(MPApplication &app, WindowBase *window) : app(app), window(window)
    {
        app.installEventFilter(this);
    }
    ~RunCloseGuard() override { app.removeEventFilter(this); }
    RunCloseGuard(const RunCloseGuard &) = delete;
    RunCloseGuard &operator=(const RunCloseGuard &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Close || !window || watched != window.data())
            return false;
        app.deferWindowClose(window, window->getCloseSaveOption());
        app.setAbortState();
        event->ignore();
        return true;
    }

private:
    MPApplication &app;
    QPointer<WindowBase> window;
};
} // namespace

void MPApplication::Macros_RunAMacro(int index)
{
    doRunAMacro(index);
}

bool MPApplication::doRunAMacro(int index)
{
    if (index < 0 || index >= macroList->getListSize()) {
        MPBeep();
        return true;
    }
    // A copy: the macro list may be replaced while the run processes events.
    const CalculatorEqn macro = macroList->getCalculatorEqn(index);
    auto *data = qobject_cast<DataWindow *>(findFrontWindowOfType(DataWindowType, true, false));
    if (!data)
        return true;

    const bool savedDegrees = calculator->isDegreeMode();
    const QPointer<WaitingSpinnerWidget> spinner = new WaitingSpinnerWidget(data, true, false);
    const QPointer<WaitingSpinnerWidget> outerSpinner = macroSpinner;
    macroSpinner = spinner;
    AbortCheck check(AbortCheck::RunInterval, nullptr);
    bool failed = true;
    {
        RunCloseGuard guard(*this, data);
        calculator->setDegRadMode(macro.isDegreeMode());
        spinner->start();
        check.start();
        failed = calculator->runCalcProgram(data, macro, check, Calculator::TraceOff, Calculator::RunWithUndo);
        check.stop();
    }
    if (spinner)
        spinner->stop();
    calculator->setDegRadMode(savedDegrees);
    delete spinner.data();
    macroSpinner = outerSpinner;
    // From the event loop, after whoever called this has finished with the window.
    if (!deferredCloses.isEmpty())
        QTimer::singleShot(0, this, &MPApplication::runDeferredCloses);
    return failed;
}

WaitingSpinnerWidget *MPApplication::getMacroSpinner() const
{
    return macroSpinner.data();
}

void MPApplication::deferWindowClose(WindowBase *window, MP::SaveOptions option)
{
    for (DeferredClose &entry : deferredCloses) {
        if (entry.window == window) {
            entry.option = option;
            return;
        }
    }
    deferredCloses.append({window, option});
}

bool MPApplication::isCloseDeferred(const WindowBase *window) const
{
    for (const DeferredClose &entry : deferredCloses) {
        if (entry.window && entry.window == window)
            return true;
    }
    return false;
}

void MPApplication::runDeferredCloses()
{
    // Taken out first: a close may ask a question, and events run meanwhile.
    const QVector<DeferredClose> due = deferredCloses;
    deferredCloses.clear();
    for (const DeferredClose &entry : due) {
        if (!entry.window)
            continue;
        // A run further out (a script running this macro) still works on it.
        if (AbortCheck::isInUse(entry.window)) {
            deferredCloses.append(entry);
            continue;
        }
        entry.window->closeWindow(entry.option);
    }
    if (!deferredCloses.isEmpty())
        QTimer::singleShot(DeferredCloseRetry, this, &MPApplication::runDeferredCloses);
}
