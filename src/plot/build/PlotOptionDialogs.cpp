#include "plot/build/PlotOptionDialogs.h"

#include "core/ProgramFault.h"

#include <utility>

namespace PlotOptionDialogs
{

namespace
{
Runner &slot()
{
    static Runner runner;
    return runner;
}
} // namespace

Runner setRunner(Runner runner)
{
    return std::exchange(slot(), std::move(runner));
}

bool run(Request &request)
{
    if (const Runner &runner = slot())
        return runner(request);
    // The start-up installs the runner; without it the dialog is not shown
    // and the command changes nothing.
    ProgramFault::report(QStringLiteral("no plot dialog runner is installed (dialog kind %1)").arg(int(request.kind)));
    return false;
}

} // namespace PlotOptionDialogs
