#pragma once

#include "core/MPDefs.h"

#include <QFileInfo>
#include <QString>
#include <functional>

class PlotScriptWindow;
class PlotSelection;
class QDataStream;
class QIODevice;

// Plot-script files: the script document of the plot-script window and,
// when the script uses a template plot window, that plot as a whole
// plot-file stream with its data. Version 4 is written; versions 1 to 4
// are read. Results are MP::ErrorId values: 0 success, 12 read error,
// 16 a version this program does not read.
namespace PlotScriptFile
{
enum {
    FirstVersion = 1,
    LastOldVersion = 3,
    CurrentVersion = 4,
    // The attached-plot byte after the header's stream version.
    KindBytes = 1,
    RecordOffset = 512
};
} // namespace PlotScriptFile

// Reads a whole file into the window; info names the file, whose base name
// titles an embedded template and whose folder holds the template of the
// older versions. The window is left unchanged whatever the outcome of a
// version it reads; on a failure every window the read made is closed
// again and the window holds the default script.
int readPlotScriptFile(QIODevice &file, const QFileInfo &info, PlotScriptWindow *window, bool &report,
                       int &version);
// The same after the version word; true on failure (nothing throws out).
bool readPlotScriptFileFormat(QDataStream &stream, PlotScriptWindow *window, short version, bool &report,
                              const QFileInfo &info);

// Writes version 4 through a file beside the path that replaces it only
// when complete; true on failure, which the caller reports.
bool savePlotScriptFile(PlotScriptWindow *window, const QString &path);
// Version 4 onto an open stream, from the version word on; true on failure.
bool doSavePlotScriptFile(PlotScriptWindow *window, QDataStream &stream);

// The groups of versions 1 to 3 are old selection records, which the legacy
// code reads; it installs the reader at start-up. While none is installed
// those versions are refused with the version error. The form is 2 for
// version 1, 1 for version 2 and 0 for version 3; true on failure.
using OldScriptSelectionReader = std::function<bool(QDataStream &stream, int form, PlotSelection &selection)>;
void setOldScriptSelectionReader(OldScriptSelectionReader reader);

// Opens the file into the plot-script window, asking first to save a changed
// script; true when nothing was opened, with error set for the caller's
// message (a cancel opens nothing and is not reported). On a read failure
// the window is reset to its defaults. With show the window comes to the front.
bool openPlotScriptInWindow(const QString &path, bool &report, MP::ErrorId &error, bool show);
// Save writes a changed script to its file, or goes through Save As when it
// has none; a failed write is reported. True when nothing was saved
// (cancelled or failed).
bool SaveScriptFile(PlotScriptWindow *window);
bool SaveScriptFileAs(PlotScriptWindow *window);

// Installs the opener and writer of plot-script files into the document
// commands. Called once at start-up; harmless when repeated.
void installPlotScriptFiles();
