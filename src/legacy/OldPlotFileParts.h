#pragma once

#include "legacy/OldPlotFile.h"
#include "plot/canvas/PlotSelection.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

class DataWindow;
class GeneralFitTable;
class MarkerPt;
class Plot;
class QDataStream;

// Pieces the old plot readers and the writer share.
namespace OldPlotFile {

// A count read from the file: within 0..limit and, at itemBytes each, within
// the bytes left. A bad count fails the stream.
bool countFits(QDataStream &stream, qint64 count, qint64 itemBytes, qint64 limit);
// Length bytes of raw data; a length past the bytes left fails the stream.
QByteArray readRawBlock(QDataStream &stream, qint64 length);
void skipBytes(QDataStream &stream, qint64 count);
// The three stored marker lists (x, y, variable; count values each) appended
// to markers, each point made once from its three values. The count is
// checked by the caller.
void readMarkerLists(QDataStream &stream, QVector<MarkerPt> &markers, int count);

// One embedded data-window entry of the old layouts, read.
struct EmbeddedEntry {
    QString title;
    QString name;
    int storedId = 0;
    int startRow = 0, endRow = 0, startColumn = 0, endColumn = 0;
    bool hasRange = false;
};
// The archive character goes in after "<name> " when the title begins with the name.
QString archiveTitleFromStored(const QString &title, const QString &name);
// The 256-byte title and 63-byte name fields.
void readEntryNames(QDataStream &stream, EmbeddedEntry &entry);
void writeEntryNames(QDataStream &stream, const QString &title, const QString &name);

// The data file of one entry into a new hidden, archived window. Null on
// failure, with no window left over.
DataWindow *restoreEmbeddedWindow(QDataStream &stream, const EmbeddedEntry &entry);

// The windows restored by one read. Unless committed, they are closed
// without saving when it goes.
class RestoredWindows
{
public:
    RestoredWindows() = default;
    RestoredWindows(const RestoredWindows &) = delete;
    RestoredWindows &operator=(const RestoredWindows &) = delete;
    ~RestoredWindows();
    void add(DataWindow *window, int storedId);
    bool isEmpty() const { return windows.isEmpty(); }
    void closeAll();
    // Into the plot's archive; the stored selection gets the new ids, 0 where
    // no entry had its id, and replaces the plot's.
    void commit(Plot &plot, PlotSelection selection);

private:
    QVector<int> ids;
    QHash<int, int> idMap;
    QVector<DataWindow *> windows;
};

// The old general-fit block: one short-form fit and its flags word, or a
// whole library. The plot's library is replaced from it. True when the
// bytes were bad.
bool readOldGenFitBlock(QDataStream &stream, Plot &plot, bool wholeTable);
bool readOldGenFitSingle(QDataStream &stream, Plot &plot);
// The plot's library as a whole old library.
void writeOldGenFitTable(QDataStream &stream, const Plot &plot);

// The application's recent-font list grows by the families of a read.
void addRecentFonts(const QVector<QString> &families);

} // namespace OldPlotFile
