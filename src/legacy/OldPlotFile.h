#pragma once

#include <QString>
#include <QVector>

class DataWindow;
class Plot;
class QDataStream;

// Plot streams of the older file layouts: versions 7 to 11 and 12 to 20 are
// read, 17 and 19 written. A stream has no header, tag or length of its own;
// plot files and old layout files hold it right after their version word.
namespace OldPlotFile {

enum {
    FirstVersion = 7,
    FirstFlagLayoutVersion = 12,
    LastVersion = 20,
    // The old layouts embed at most this many data windows; readers accept
    // the count current plot files allow.
    MaxWrittenWindows = 20,
    MaxReadWindows = 40,
    // Results of the writer besides 0 and the data-file writer's own.
    UnsupportedVersion = 16,
    TooManyWindows = 17
};

// Each reader fills the plot of a new, not yet shown window from the stream,
// positioned after the version word, and answers true on failure. A failed
// read leaves no hidden data window of its own behind; the caller closes the
// plot's window.
bool readVersionLT12(QDataStream &stream, Plot &plot, int fileVersion);
bool readVersionGTE12(QDataStream &stream, Plot &plot, int fileVersion);
// Either reader by version; any other version fails. A stream status other
// than Ok after the read fails too. Nothing throws out of it.
bool readOldPlotStream(QDataStream &stream, Plot &plot, int fileVersion);

// Writes the int16 version and the layout of version 17 or 19. Layout pages
// pass withWindowSettings for the page itself. Returns 0, UnsupportedVersion,
// TooManyWindows (nothing written), or the failing data-file write's result.
int writeVersion42(QDataStream &stream, const Plot &plot, int fileVersion, bool withData, bool withWindowSettings);

// The data windows a save with data embeds, in order: the plot's archive, or
// each window of the selection once. Closed windows are left out.
struct EmbeddedWindow {
    DataWindow *window = nullptr;
    int id = 0;
    int group = -1; // the first selection group using it; -1 from the archive
};
QVector<EmbeddedWindow> embeddedWindows(const Plot &plot);

// A plot file in an old version through a save file, so that a failure
// leaves an existing file as it was. 0 or a result code; message names
// what failed for the user.
int saveAsOldPlotVersion(const QString &path, const Plot &plot, int fileVersion, bool withData, QString *message);

// Puts the readers and the writer into the plot-file reader's hook slots.
void installOldPlotFileHooks();

} // namespace OldPlotFile
