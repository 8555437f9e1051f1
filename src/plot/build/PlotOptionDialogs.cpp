#include "plot/build/PlotOptionDialogs.h"

#include "app/MPApplication.h"
#include "app/WindowBase.h"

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
    if (MPApplication *app = MPApplication::instance())
        app->showErrorMessage(WindowBase::notYetText());
    return false;
}

} // namespace PlotOptionDialogs
