// The formula entry and macro calculator editors, and the data windows' edit
// areas, follow a change of the editor font or of the row numbers setting.
#include "shell/MPApplication.h"

#include "formulaui/FormulaEntry.h"
#include "formulaui/MacroCalculator.h"

void MPApplication::updateAllEditorWindows()
{
    if (FormulaEntry *formula = getFormulaEntryWindow()) {
        formula->updateEditorFontandSize();
        formula->updateEditorRowNumbers();
    }
    if (MacroCalculator *calculatorWindow = getMacroCalculatorWindow()) {
        calculatorWindow->updateEditorFontandSize();
        calculatorWindow->updateEditorRowNumbers();
    }
    updateAllDataWindowsEditArea();
}
