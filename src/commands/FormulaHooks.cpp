#include "commands/FormulaHooks.h"

#include "formula/FormulaScriptHooks.h"
#include "plotscript/FormulaScript.h"
#include "plotscript/PlotScriptLexer.h"

void installFormulaHooks()
{
    FormulaScriptHooks &hooks = formulaScriptHooks();
    hooks.readExecuteLine = CheckForExecute;
    hooks.noteText = readExecutedNote;
    hooks.runScript = runFormulaScript;
}
