// The application's single plot script window is made here, where its
// class lives.
#include "shell/MPApplication.h"

#include "plotscript/PlotScriptWindow.h"

void MPApplication::createNewPlotScriptWin(bool show)
{
    addNewWindow(new PlotScriptWindow(nullptr), show);
}
