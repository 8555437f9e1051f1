#include "plotscript/ScriptApply.h"

#include "plot/canvas/Plot.h"

void checkScriptCmdSettings(Plot *plot, int &fitOption)
{
    Q_UNUSED(plot)
    fitOption = 1;
}

void checkScriptTitles(Plot *plot)
{
    Q_UNUSED(plot)
}
