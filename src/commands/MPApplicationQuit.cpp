// Quitting: what each document category does with its changes, the Exit
// dialog, the saves and closes, the preferences written on the way out, and
// the reset of the preference values.
//
// Everything the user chose to keep is saved before any window closes, so a
// cancelled or failed save abandons the quit with every window still open.
#include "shell/MPApplication.h"

#include "commands/ExitDialog.h"
#include "core/AbortCheck.h"
#include "data/window/DataWindow.h"
#include "docfiles/DocumentServices.h"
#include "prefs/PrefValues.h"
#include "prefs/PreferencesFile.h"
#include "formula/Calculator.h"
#include "import/TextFormatRecord.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/PlotScriptWindow.h"

#include <QDebug>
#include <QTimer>

MPApplication::QuitExitHook MPApplication::quitExitHook;

namespace {
// How often a deferred quit looks whether the running program has stopped.
constexpr int DeferredQuitPollMs = 50;


// A window's own save; true when it failed or the user cancelled it. Every
// window's doSave answers true when nothing was saved; a save that wrote a
// picture or an older version leaves changes behind, and those are not kept
// either.
bool saveFailed(WindowBase *window)
{
    if (!window)
        return false;
    const bool failed = window->doSave();
    return failed || window->isWindowChanged();
}

// The script's own save question under the quit's option, with its second
// try of a failed save. A changed template goes with the script.
bool scriptSaveFailed(PlotScriptWindow *script, MP::SaveOptions quitOption)
{
    if (!script)
        return false;
    script->setWindowChanged(true);
    const MP::SaveOptions option = script->getCloseSaveOption();
    script->setCloseSaveOption(quitOption);
    const bool saved = script->checkForSaving();
    script->setCloseSaveOption(option);
    return !saved;
}
} // namespace

void MPApplication::setQuitExitHook(QuitExitHook hook)
{
    quitExitHook = std::move(hook);
}

void MPApplication::File_QuitApp()
{
    doQuitApp(true);
}

void MPApplication::receiveAppQuit(bool save)
{
    doQuitApp(save);
}

bool MPApplication::isComputationRunning() const
{
    return abortChecking || AbortCheck::isWatchOn() || (calculator && calculator->getIsRunning());
}

void MPApplication::doQuitApp(bool save)
{
    if (quitInProgress)
        return;
    if (isComputationRunning()) {
        // The running program works on windows the quit would close: it is
        // asked to stop, and the quit runs once it has.
        abortRequested = true;
        deferredQuitSave = deferredQuitSave || save;
        if (!quitDeferred) {
            quitDeferred = true;
            if (!deferredQuitTimer) {
                deferredQuitTimer = new QTimer(this);
                deferredQuitTimer->setInterval(DeferredQuitPollMs);
                connect(deferredQuitTimer, &QTimer::timeout, this, &MPApplication::runDeferredQuit);
            }
            deferredQuitTimer->start();
        }
        return;
    }
    quitInProgress = true;
    if (save) {
        if (checkSaveForExit()) {
            quitInProgress = false;
            return;
        }
        doSavePreferences();
    }
    QApplication::closeAllWindows();
    if (windowRefusedToClose()) {
        quitInProgress = false;
        return;
    }
    if (quitExitHook) {
        quitExitHook(0);
        quitInProgress = false;
        return;
    }
    QCoreApplication::exit(0);
}

void MPApplication::runDeferredQuit()
{
    if (isComputationRunning())
        return;
    deferredQuitTimer->stop();
    quitDeferred = false;
    const bool save = deferredQuitSave;
    deferredQuitSave = false;
    doQuitApp(save);
}

bool MPApplication::windowRefusedToClose() const
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        if (widget->isVisible() && getWindowBase(widget))
            return true;
    }
    return false;
}

bool MPApplication::checkForModifiedLayout() const
{
    const LayoutWindow *layout = getLayoutWindow();
    return layout && layout->isWindowChanged();
}

bool MPApplication::checkForModifiedPlotScript() const
{
    const PlotScriptWindow *script = getPlotScriptWindow();
    if (!script)
        return false;
    const PlotWindow *templatePlot = getPlotWindowFromId(script->getAttachedPlotId());
    return script->isWindowChanged() || (templatePlot && templatePlot->isWindowChanged());
}

bool MPApplication::checkSaveForExit()
{
    ExitSettings record;
    record.data = checkForModifiedDataWindows();
    record.plots = checkForModifiedPlotWindows();
    record.layout = checkForModifiedLayout();
    record.macros = fileSettingsRecord.macroFileModified;
    record.script = checkForModifiedPlotScript();
    record.style = fileSettingsRecord.styleFileModified && !embeddedStart;

    // 0 saves without asking, 1 asks, 2 drops the changes.
    bool ask = false;
    const auto decide = [&ask](bool &category, short option) {
        if (option == 2)
            category = false;
        else if (option == 1 && category)
            ask = true;
    };
    const FileSettings &files = fileSettingsRecord;
    decide(record.data, files.dataExitOption);
    decide(record.plots, files.plotExitOption);
    decide(record.layout, files.layoutExitOption);
    decide(record.macros, files.macroExitOption);
    decide(record.script, files.plotScriptExitOption);
    decide(record.style, files.styleExitOption);

    if (ask) {
        ExitDialog dialog(record, nullptr);
        if (dialog.run() != QDialog::Accepted)
            return true;
    }
    return processExitSettings(record);
}

bool MPApplication::processExitSettings(ExitSettings &record)
{
    const auto saveChanged = [this](const QVector<QPointer<QWidget>> &list, auto passOver) {
        const QVector<QPointer<QWidget>> windows = list;
        for (int i = windows.size() - 1; i >= 0; --i) {
            WindowBase *window = getWindowBase(windows.at(i));
            if (window && !passOver(windows.at(i)) && window->isWindowChanged() && saveFailed(window))
                return true;
        }
        return false;
    };
    if (record.plots &&
        saveChanged(plotWindowList, [this](const QPointer<QWidget> &entry) { return isAttachedScriptPlot(entry); }))
        return true;
    if (record.data &&
        saveChanged(dataWindowList, [this](const QPointer<QWidget> &entry) { return isArchivedDataWindow(entry); }))
        return true;
    if (record.layout && checkForModifiedLayout() && saveFailed(getLayoutWindow()))
        return true;
    if (record.script && checkForModifiedPlotScript() && scriptSaveFailed(getPlotScriptWindow(), MP::DoSave))
        return true;
    if (record.macros && ::SaveMacroFile(!fileSettingsRecord.macroFileHasLocation)) {
        fileSettingsRecord.macroFileHasLocation = false;
        return true;
    }
    if (record.style && ::SaveStyleFile(!fileSettingsRecord.styleFileHasLocation)) {
        fileSettingsRecord.styleFileHasLocation = false;
        return true;
    }

    // What was to be kept is saved; the rest the user chose to drop.
    if (!closeAllPlotWindows(MP::DiscardChanges) || !closeAllDataWindows(MP::DiscardChanges))
        return true;
    // The template went with the script; its close must not ask again.
    if (PlotWindow *templatePlot = getPlotWindowFromId(getScriptPlotId()))
        templatePlot->closeWindow(MP::DiscardChanges);
    return false;
}

bool MPApplication::exitCloseAllPlotWindows(MP::SaveOptions option)
{
    const bool keep = option != MP::DiscardChanges && checkForModifiedPlotWindows();
    return closeAllPlotWindows(keep ? option : MP::DiscardChanges);
}

bool MPApplication::exitCloseAllDataWindows(MP::SaveOptions option)
{
    const bool keep = option != MP::DiscardChanges && checkForModifiedDataWindows();
    return closeAllDataWindows(keep ? option : MP::DiscardChanges);
}

bool MPApplication::exitCloseLayout(MP::SaveOptions option)
{
    if (option == MP::DiscardChanges || !checkForModifiedLayout())
        return true;
    return !saveFailed(getLayoutWindow());
}

bool MPApplication::exitCloseScript(MP::SaveOptions option)
{
    if (option == MP::DiscardChanges || !checkForModifiedPlotScript())
        return true;
    return !scriptSaveFailed(getPlotScriptWindow(), option);
}

void MPApplication::doSavePreferences()
{
    QString path;
    startupFilePath(MiscStrings::Misc19, FileTypes::PreferencesFile, path);
    if (path.isEmpty())
        return;
    // A failed write leaves the earlier file whole; the quit goes on.
    SaveMPPreferencesFile(path, true);
}

void MPApplication::SetFrontVisibleWindowStateNormal()
{
    WindowBase *front = findNthFrontWindowOfType(0, AnyWindowType, true, true);
    if (front && front->isWindowStateLarge())
        front->restoreNormalState();
}

void MPApplication::receiveReadPreferencesError()
{
    QString path;
    if (startupFilePath(MiscStrings::Misc19, FileTypes::PreferencesFile, path))
        showErrorMessage(PreferencesResetMessage(path));
}

void MPApplication::resetPreferenceFileDefaults()
{
    PrefValues preferences;
    preferences.updateNewValues();
    recentFiles.list.clear();
    recentLayouts.list.clear();
    textFormat->setDefautValues();
    for (PaperSize &page : pageSetups)
        page = PaperSize(QPageSize::Letter, QPageLayout::Portrait, QMargins());
    MiscSettings &misc = miscSettingsRecord;
    misc.overwriteMode = false;
    misc.binaryClipboard = true;
    SetDefaultSeriesValues(misc.series);
    SetDefaultSliceDialogValues(misc.slice);
    SetDefaultBinDataDialogSettings(misc.binData);
    SetDefaultImageExportSettings(imageSettingsRecords[0], 3);
    SetDefaultImageExportSettings(imageSettingsRecords[1], 3);
    setEnglishOrMetric(systemUsesMetric());
    SetDefaultWindowPositions(windowPositions);
    InitRecentFontList();
    setInsertOverwriteMode(misc.overwriteMode);
    Edit_SetBinaryMode(misc.binaryClipboard);
}
