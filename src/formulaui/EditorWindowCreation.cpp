// The application's single Formula Entry and macro calculator windows are
// made here, where their classes live.
#include "shell/MPApplication.h"

#include "formulaui/FormulaEntry.h"
#include "formulaui/MacroCalculator.h"

void MPApplication::createNewFormulaEntryWin()
{
    auto *window = new FormulaEntry(nullptr);
    setSingleWindowFlags(window, false);
    addNewWindow(window, false);
}

void MPApplication::createNewMacroCalculatorWin()
{
    auto *window = new MacroCalculator(nullptr);
    setSingleWindowFlags(window, false);
    addNewWindow(window, false);
}
