#include "app/MPApplication.h"
#include "app/WindowBase.h"
#include "plot/canvas/Plot.h"

namespace
{
void tellNotYet()
{
    if (MPApplication *app = MPApplication::instance())
        app->showErrorMessage(WindowBase::notYetText());
}
} // namespace

void Plot::selectCurveFit(int)
{
    tellNotYet();
}

void Plot::editFitOptions()
{
    tellNotYet();
}

void Plot::editGeneralFitLibrary()
{
    tellNotYet();
}

void Plot::exportFitTable()
{
    tellNotYet();
}
