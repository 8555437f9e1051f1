/*
 * Fills the callback slots through which other code reaches the application's commands. One
 * installer sets the formula hooks, a ServiceHooks record, the help opener and the fit-menu
 * builder. The callbacks written here look up MPApplication::instance() each time they run and do
 * nothing when it is null, so none of them holds a pointer to the application.
 */
#include "commands/FormulaHooks.h"

#include "curvefit/GeneralFitLibraryDialog.h"
#include "formula/FormulaScriptHooks.h"
#include "plotscript/FormulaScript.h"
#include "plotscript/PlotScriptLexer.h"
#include "shell/HelpTopics.h"
#include "shell/MPApplication.h"
#include "shell/ServiceHooks.h"

namespace
{

void openHelpTopic(HelpTopic topic)
{
    MPApplication *app = MPApplication::instance();
    if (!app)
        return;
    switch (topic) {
    case HelpTopic::GeneralFit: app->Help_GenFitHelp(); break;
    case HelpTopic::TextSpecialFormat: app->Help_TextSpecialFormat(); break;
    case HelpTopic::VariableSelection: app->Help_VariableSelection(); break;
    case HelpTopic::FormulaEntry: app->Help_FormulaEntry(); break;
    }
}

void showHideFloating(MPWinType type, bool show)
{
    MPApplication *app = MPApplication::instance();
    if (!app)
        return;
    switch (type) {
    case FormulaEntryType: app->do_showHideFormulaEntry(show); break;
    case MacroCalculatorType: app->do_showHideMacroCalc(show); break;
    case PlotScriptType: app->do_showHidePlotScriptWindow(show); break;
    // A type without a case here is ignored, so a new floating window needs its own case before
    // this hook can show it.
    default: break;
    }
}

} // namespace

void installFormulaHooks()
{
    FormulaScriptHooks &hooks = formulaScriptHooks();
    hooks.readExecuteLine = CheckForExecute;
    hooks.noteText = readExecutedNote;
    hooks.runScript = runFormulaScript;

    ServiceHooks services;
    services.refreshMenus = [] {
        if (MPApplication *app = MPApplication::instance())
            app->updateMenus();
    };
    services.showHideFloating = showHideFloating;
    services.closeAllVisible = [] {
        if (MPApplication *app = MPApplication::instance())
            app->doCloseAllVisibleWindows();
    };
    // The record is filled completely before it is moved in; services must not be used after this
    // call.
    InstallServiceHooks(std::move(services));

    SetHelpTopicOpener(openHelpTopic);

    SetGeneralFitMenuBuilder([](const GeneralFitTable &library) {
        if (MPApplication *app = MPApplication::instance())
            app->buildGeneralFitMenu(library);
    });
}
