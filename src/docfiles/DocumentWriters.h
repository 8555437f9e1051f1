#pragma once

#include "core/MPDefs.h"
#include "resources/FileTypes.h"

#include <QString>
#include <functional>

class LayoutWindow;
class PlotScriptWindow;
class PlotWindow;
class WindowBase;

// The writers of plot, layout, picture and plot-script files, which the save
// commands call. A writer is installed here by the code that provides it;
// while a slot is empty, saving that kind says that it cannot be done yet.
// Each writer answers true when it failed.
struct DocumentWriters {
    std::function<bool(PlotWindow *window, const QString &path, int version, bool withData)> plot;
    std::function<bool(LayoutWindow *window, const QString &path, int version, bool savePlots)> layout;
    std::function<bool(WindowBase *window, const QString &path, FileTypes::FileTypeId type)> image;
    std::function<bool(PlotScriptWindow *window, const QString &path)> plotScript;
};
DocumentWriters &documentWriters();

// The openers the open commands call for the kinds whose reader stands above
// the document files, installed the same way. The plot-script opener reads
// the file into the plot-script window (asking first to save a changed
// script) and answers true when nothing was opened, with error set to the
// file commands' result code (12 read error, 16 unsupported version) or the
// cancel. While it is empty, opening that kind fails with the version error.
struct DocumentReaders {
    std::function<bool(const QString &path, bool &report, MP::ErrorId &error, bool show)> plotScript;
};
DocumentReaders &documentReaders();

// The readers and writers of the macro library and the style, which stand
// above the document files; installed at start-up like the writers above,
// but kept apart from them, as they are no window's document. The macro
// reader answers true on failure, the others 0 on success. While a slot is
// empty, that read or write fails.
struct SettingsFiles {
    std::function<bool(const QString &path, bool append)> readMacros;
    std::function<int(const QString &path)> saveMacros;
    std::function<int(const QString &path)> readStyle;
    std::function<int(const QString &path)> saveStyle;
};
SettingsFiles &settingsFiles();

// The start-up installs every writer; without one (only a bare test
// application runs so) nothing is written, the fault is reported, and the
// window keeps its changes. Answers true, as a failed writer does.
bool documentWriterMissing(const char *what);
// Where the Save As dialog of a window starts: beside its file, or in the
// folder under the window's name.
QString defaultSavePath(const WindowBase *window, const QString &folder);
// File > Save of any document window: one never saved goes through Save As
// (`saveAs`); a saved, unchanged one does nothing (false); a changed one is
// written over its file by `inPlace` when that file is its own form and is
// still there, else through Save As. Answers what the road taken answers:
// true when nothing was saved.
bool saveDocument(WindowBase *window, const std::function<bool(const QString &path)> &inPlace,
                  const std::function<bool()> &saveAs);

// Plot file versions written.
namespace MP {
enum SavePlotVersions { PlotFileV17 = 17, PlotFileV19 = 19, PlotFileV23 = 23 };
enum SaveLayoutVersions { LayoutFileV16 = 16, LayoutFileV17 = 17, LayoutFileV20 = 20 };
} // namespace MP

// Save and Save As of plot windows and the layout window: true when nothing
// was saved (cancelled, refused or failed).
bool SavePlot(PlotWindow *window);
bool SavePlotAs(PlotWindow *window);
bool SaveLayout(LayoutWindow *window);
bool SaveLayoutAs(LayoutWindow *window);
