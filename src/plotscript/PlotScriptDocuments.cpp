// Opening, Save and Save As of the plot-script window's document.

#include "plotscript/PlotScriptFile.h"

#include "shell/FileSettings.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "core/RecentFiles.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/DocumentWriters.h"
#include "docfiles/FileFilters.h"
#include "plotscript/PlotScriptWindow.h"

#include <QFile>
#include <QFileInfo>

namespace {
MPApplication *app()
{
    return MPApplication::instance();
}

// A plot-script write that failed is reported here, as no writer of it does.
bool writePlotScript(PlotScriptWindow *window, const QString &path)
{
    // The writer comes from the table that installPlotScriptFiles fills. Like the writer itself,
    // this answers true on failure.
    const auto &writer = documentWriters().plotScript;
    if (!writer)
        return documentWriterMissing("plot-script files");
    if (!writer(window, path))
        return false;
    ShowErrorMessage1Arg(ErrorStrings::Err19, QFileInfo(path).fileName());
    return true;
}
} // namespace

bool openPlotScriptInWindow(const QString &path, bool &report, MP::ErrorId &error, bool show)
{
    // File and window are checked before the user is asked about unsaved changes, so a path that
    // cannot be opened raises no question and leaves the current script alone.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        error = MP::ErrorId(14);
        return true;
    }
    PlotScriptWindow *window = GetPlotScriptWindow();
    if (!window) {
        error = MP::NoWindow;
        return true;
    }
    if (!window->checkForSaving()) {
        // Nothing was opened: the caller neither reports it nor lists it.
        report = false;
        error = MP::CancelledByUser;
        return true;
    }
    int version = 0;
    const int result = readPlotScriptFile(file, QFileInfo(path), window, report, version);
    if (result != MP::NoError) {
        // The old script is already given up here. The window falls back to defaults, and the path
        // that failed is not taken over as its file.
        window->resetToDefaults();
        error = MP::ErrorId(result);
        return true;
    }
    window->setFilePath(path);
    window->setSaveToFilePath(true);
    if (show) {
        window->showTheWindow();
        window->adjustMenuState();
    }
    return false;
}

bool SaveScriptFile(PlotScriptWindow *window)
{
    // saveDocument gets two ways to save: a write to a given path and the Save As dialog. Both
    // answer true when nothing was saved.
    return saveDocument(
        window,
        [window](const QString &path) {
            if (writePlotScript(window, path)) {
                // After a failed write the path no longer counts as a place to save to, and the
                // changed mark stays set.
                window->setSaveToFilePath(false);
                return true;
            }
            window->setWindowChanged(false);
            return false;
        },
        [window] { return SaveScriptFileAs(window); });
}

bool SaveScriptFileAs(PlotScriptWindow *window)
{
    if (!window)
        return true;
    FileSettings &files = GetFileSettings();
    QString selected;
    const QString path = SaveFileDialog(window, defaultSavePath(window, files.plotScriptFolder),
                                        buildOpenFileFilterList(MP::PlotScriptFiles), selected, true);
    // A cancelled dialog gives an empty path, which counts as not saved.
    if (path.isEmpty())
        return true;
    if (writePlotScript(window, path))
        return true;
    // Reached only after a complete write, so a failed Save As leaves the window's path and
    // changed mark, the default folder and the recent files as they were.
    window->setWindowChanged(false);
    window->setFilePath(path);
    window->setSaveToFilePath(true);
    files.setScriptDefaultLocation(QFileInfo(path).absolutePath());
    app()->getRecentFiles().addToList(NamePathPair(path));
    return false;
}
