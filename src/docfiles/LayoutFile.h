#pragma once

#include "core/MPDefs.h"
#include "docfiles/DocumentWriters.h"

#include <QString>
#include <QStringList>
#include <QVector>

class LayoutWindow;
class PlotWindow;
class QDataStream;
class QIODevice;

// Layout files: the page of the layout window with its arrangement and
// background and, when asked, a copy of every plot it shows. Results are
// MP::ErrorId values: 0 success, 12 read error, 13 write error, 14 the file
// cannot be made, 16 a version this program does not read or write.
namespace LayoutFile
{
enum {
    FirstVersion = 7,
    LastOldPlotVersion = 15,
    FirstOldLayoutVersion = 16,
    LastOldLayoutVersion = 18,
    FirstCurrentVersion = 19,
    CurrentVersion = 20,
    // Bytes of the older layout before its body: version, tag and zeros.
    OldBodyOffset = 512,
    // No more plots than the application keeps plot windows.
    MaxPlots = 50,
    OldTitleBytes = 256
};
} // namespace LayoutFile

// Reads an open file into the layout window; the error id and the version
// read. A failure closes every plot window the read made.
int readLayoutFile(QIODevice &file, LayoutWindow *window, bool &report, int &version);
// After the version word: below 19 the older reader, else the current one;
// true on failure, nothing throws out.
bool readLayoutFileFormat(QDataStream &stream, LayoutWindow *window, short version, bool &report);
bool doReadLayoutFormatGTEv50(QDataStream &stream, LayoutWindow *window, int version, bool &report);
bool doReadLayoutFormatOld(QDataStream &stream, LayoutWindow *window, int version, bool &report);

// Writes the layout through a file beside the target that replaces it only
// when complete. Version 20 marks the window unchanged and clears its undo
// history; 16 and 17 leave both. With reportErrors a failure is shown.
int saveAsBinaryLayout(LayoutWindow *window, const QString &path, MP::SaveLayoutVersions version, bool savePlots,
                       bool reportErrors);
// Stream-level writers; an exception becomes 13.
int saveAsLayoutVersion(QDataStream &stream, LayoutWindow *window, int version, bool savePlots);
int saveAsOldLayoutVersion(QDataStream &stream, LayoutWindow *window, int version, bool savePlots);
int doSaveAsLayoutVersion(QDataStream &stream, LayoutWindow *window, int version, bool savePlots);
int doSaveAsOldLayoutVersion(QDataStream &stream, LayoutWindow *window, int version, bool savePlots);

// File > Open of a layout file into the one layout window: asks to save a
// changed layout first; a file that cannot be read leaves the open layout as
// it was, undo steps and all. True when the file was not opened, with error
// set.
bool openLayoutDocument(const QString &path, bool &report, MP::ErrorId &error, bool show);

// Installs the layout writer of the save commands and the layout window's
// Save and Save As. Called once at start-up; harmless when repeated.
void installLayoutFiles();
// The placeholder names ("Position 3") of the page's plots that are not open.
QStringList missingLayoutPlots(LayoutWindow *window);
// The names of the open plots on the page that were never saved to a file.
QStringList unsavedLayoutPlots(LayoutWindow *window);
