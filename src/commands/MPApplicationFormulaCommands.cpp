// The commands around the Formula Entry window and the text dialogs of the
// Macros and Edit menus: the macro list, the formula library, the
// application's note and the formula help page.
#include "shell/MPApplication.h"
#include "shell/ShellServices.h"

#include "shell/FileSettings.h"
#include "core/Accessors.h"
#include "shell/DataDialogRunner.h"
#include "formula/CalcEqnList.h"
#include "formula/Calculator.h"
#include "formulaui/FormulaEntry.h"
#include "formulaui/MacroCalculator.h"
#include "formulaui/MacroList.h"


namespace {
const char *const FormulaHelpPage = "/wkfentry/idh_formulasyntax.htm";
} // namespace

void MPApplication::Macros_ShowMacroList()
{
    if (!macroList)
        return;
    MacroList dialog(macroList, nullptr);
    if (DataDialogRunner::exec(dialog) == QDialog::Accepted)
        setMacroFileModified(true);
}

void MPApplication::Macros_ShowLibrary()
{
    if (!macroList)
        return;
    QString library = macroList->getEqnLibrary();
    if (!RunLibraryTextDialog(library, QString(), nullptr))
        return;
    macroList->setEqnLibrary(library);
    setMacroFileModified(true);
}

void MPApplication::Edit_EditNote()
{
    QString note = noteText;
    if (RunLibraryTextDialog(note, getMiscString(MiscStrings::Misc846), nullptr))
        noteText = note;
}

void MPApplication::Help_FormulaEntry()
{
    openHelpPage(QString::fromLatin1(FormulaHelpPage));
}


bool MPApplication::openIntoFormulaNote()
{
    if (findFrontWindowType() == MacroCalculatorType) {
        // The calculator's open program editor takes the text file.
        MacroCalculator *calculatorWindow = getMacroCalculatorWindow();
        if (!calculatorWindow || !calculatorWindow->isEditorOpen() || calculator->getIsRunning())
            return false;
        calculatorWindow->doEditorOpenFile();
        return true;
    }
    if (findFrontWindowType() != FormulaEntryType)
        return false;
    FormulaEntry *formula = getFormulaEntryWindow();
    if (!formula || !formula->isNoteShown() || formula->isRunning())
        return false;
    formula->doEditorOpenFile();
    return true;
}
