#pragma once

#include "resources/ErrorStrings.h"

#include <QString>
#include <functional>

class DataWindow;
class PlotWindow;
class QDataStream;
class QIODevice;

// Native plot files: one plot window, its plot record, its display state and,
// when saved with it, complete copies of the data windows it shows. Results
// are MP::ErrorId values: 0 success, 12 read error, 13 write error, 14 the
// file cannot be made, 16 a version this program does not read.
namespace PlotFile
{
enum {
    FirstVersion = 7,
    LastOldVersion = 20,
    FirstCurrentVersion = 21,
    CurrentVersion = 23,
    // Bytes of the native header this kind writes after its stream version
    // when all three optional parts are there: flag, resolution, two flags,
    // the export settings.
    KindBytes = 1 + 8 + 1 + 1 + 59,
    // Where the tool-panel byte of a written file sits.
    BodyOffset = 512
};
// The display resolution's range in dots per inch (25 % to 1000 % zoom).
constexpr double MinResolution = 18.0;
constexpr double MaxResolution = 720.0;
// A stored resolution as the window may take it: 72 for anything not
// finite or not positive, the rest clamped to the range.
double boundedResolution(double stored);
} // namespace PlotFile

// ---------------------------------------------------------------- writing

// Writes the window to the path in the version (23, or 17 and 19 through
// the older-version hook) through a file beside it that replaces it only
// when complete. Version 23 marks the window unchanged and clears its undo
// history once the file is in place. With report set, a failure shows the
// save warning with the file name.
int saveAsBinaryPlot(PlotWindow *window, const QString &path, int version, bool withData, bool report);
// The whole plot-file stream of one window, from its version word on, onto
// an open stream (also the form layout files keep their plots in); 0 or 13.
// The window's changed mark and undo history are left alone.
int doSaveAsPlotVersion(QDataStream &stream, PlotWindow *window, int version, bool withData);
// The same inside a catch-all.
int saveAsPlotVersion(QDataStream &stream, PlotWindow *window, int version, bool withData);
// Versions 17 and 19 onto a stream through the older-version hook; 16 for
// other versions or while the hook is empty, 13 on an exception.
int saveAsOldPlotVersion(QDataStream &stream, PlotWindow *window, int version, bool withData, bool isLayoutPage);

// ---------------------------------------------------------------- reading

// Reads a whole plot file into a plot window made for it (hidden); 0, 12 or
// 16, and the version read. On a failure every data window the read made
// is closed again; the plot window itself is the caller's to close.
int readPlotFile(QIODevice &file, PlotWindow *window, bool &report, int &versionRead);
// The same on any stream positioned at a version word.
int readPlotFileStream(QDataStream &stream, PlotWindow *window, bool &report, int &versionRead);
// After the version word: versions up to 20 go to the older-version hook,
// later ones to the current reader; true on failure (nothing throws out).
bool readPlotFileFormat(QDataStream &stream, PlotWindow *window, short version, bool &report);
// The current layout after the version word; refuses versions up to 20.
bool doReadPlotFormatGTEv50(QDataStream &stream, PlotWindow *window, int version, bool &report);
// Versions 7 to 20 through the older-version hook; true on failure, and
// always while the hook is empty.
bool doReadPlotFormatOld(QDataStream &stream, PlotWindow *window, int version, bool &report);

// One plot-file stream, from its version word on, into a new hidden plot
// window (the layout file's plots). Null on failure, with the result code
// in result (16 for an unknown version); every window the read made, the
// plot window and its data windows, is closed again then.
PlotWindow *readPlotWindowFromStream(QDataStream &stream, bool &report, int &versionRead, int &result);

// One embedded data-file stream into a data window; true on failure. The
// window is left unchanged, without undo history, with updates on.
bool readEmbededDataFile(QDataStream &stream, DataWindow *window);

// File > Open of a plot file: a hidden window, shown only once read; true
// on failure with error set (the caller reports it unless report was
// cleared). printIt prints the plot once it is shown.
bool OpenPlotFile(const QString &path, bool &report, int &error, bool printIt);

// ---------------------------------------------------------------- older versions

// Plot files of versions 7 to 20, and the plot layout written as versions
// 17 and 19, are provided by the legacy code, which fills these slots at
// start-up. While a slot is empty those versions are refused: the reader
// fails with the version error, Save As says the layout cannot be written.
struct OldPlotFileHooks {
    // Reads the body after the version word (7..20) into the window; true on
    // failure. Windows it made are its own to close on failure.
    std::function<bool(QDataStream &stream, PlotWindow *window, int version, bool &report)> read;
    // Writes the window as version 17 or 19 onto a stream, from the version
    // word on; 0, or an error code. isLayoutPage adds the page's flag.
    std::function<int(QDataStream &stream, PlotWindow *window, int version, bool withData, bool isLayoutPage)>
        writeStream;
    // Writes the window as version 17 or 19 to a path; 0, or an error code.
    // Without it, writeStream is used through an atomic file.
    std::function<int(PlotWindow *window, const QString &path, int version, bool withData)> write;
};
OldPlotFileHooks &oldPlotFileHooks();

// Installs the plot writer of the save commands and the data-window streams
// that plot records embed. Called once at start-up; harmless when repeated.
void installPlotFiles();
