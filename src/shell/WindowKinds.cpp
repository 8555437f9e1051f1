/*
 * Keeps the one table of function pointers through which the shell tells window classes apart. It
 * starts with neutral entries, so each can be called before setWindowKinds has run.
 */
#include "shell/WindowKinds.h"

namespace
{
WindowKinds &installed()
{
    static WindowKinds kinds = {
        [](QWidget *) -> DataWindow * { return nullptr; },
        [](QWidget *) -> PlotWindow * { return nullptr; },
        [](QWidget *) -> LayoutWindow * { return nullptr; },
        [](QWidget *) -> FormulaEntry * { return nullptr; },
        [](QWidget *) -> MacroCalculator * { return nullptr; },
        [](QWidget *) -> PlotScriptWindow * { return nullptr; },
        [](QWidget *) { return -1; },
        [](QWidget *) { return -1; },
        [](QWidget *) { return false; },
        [](QWidget *) { return false; },
        [](const PlotScriptWindow *) { return -1; },
        [](const PlotScriptWindow *, int) { return false; },
        [](int, int, int) {},
    };
    return kinds;
}
} // namespace

const WindowKinds &windowKinds()
{
    return installed();
}

void setWindowKinds(const WindowKinds &kinds)
{
    // Overwrites the table in place, so a reference taken earlier from windowKinds() sees the new
    // entries too.
    installed() = kinds;
}
