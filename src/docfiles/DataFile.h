#pragma once

#include "data/columns/AbstractDataColumn.h"
#include "data/grid/DataTableCell.h"
#include "data/window/DWinView.h"

#include <QString>
#include <QVector>

class DataWindow;
class QDataStream;
class QIODevice;

namespace MP {
// The data-file versions a window can be written in.
enum SaveDataVersions { DataFileV13 = 13, DataFileV14 = 14 };
} // namespace MP

// Native data files: one data window, its typed columns, view state and note.
// Results are MP::ErrorId values: 0 success, 12 read error, 13 write error,
// 14 the file cannot be made, 16 a version this program does not read.
namespace DataFile
{
enum { FirstVersion = 3, CurrentVersion = 14, MaxColumns = 1000, MaxRows = 1000000 };
// Bytes of the native header this kind writes after its stream version.
enum { KindBytes = 6 };
} // namespace DataFile

// Writes the window to the file in the version (13 or 14), through a file
// beside it that replaces it only when complete. Version 14 marks the window
// unchanged and clears its undo history, once the file is in place. With
// report set, a failure shows the save warning.
int saveAsBinary(DataWindow *window, const QString &path, int version, bool report);
// The current layout onto an open stream; any exception is a write error.
int saveAsBinaryVersion(QDataStream &stream, DataWindow *window, int version);
int dosaveAsBinaryVersion(QDataStream &stream, DataWindow *window, int version);

// A data file decoded whole, and where it goes in a window.
struct DecodedDataFile {
    short version = 0;
    QVector<DataColumnPtr> columns;
    DWinView view;
    int r0 = 0;
    int c0 = 0;
    int c1 = 0;
    int w = -1;
    int h = 0;
    bool insert = false;
    qint64 needed = 0;
};
// The version word and the body, before any window is involved; 0, 12 or 16.
// firstColumn is the window column the file's first column will go to.
int decodeDataFile(QIODevice &file, int firstColumn, DecodedDataFile &decoded);
// A decoded file into the window, as readBinaryData puts it; 0 or 12.
int loadDecodedDataFile(DataWindow *window, DecodedDataFile &decoded, bool &report, bool merge);

// Reads a whole file into the window: a new window's contents are replaced
// (not undoable), or with merge the file goes in at the window's current cell
// as one undo step. A failed merge leaves the window as it was. The version
// read is stored even when it is refused.
int readBinaryData(QIODevice &file, DataWindow *window, bool &report, int &versionRead, bool merge);
// The loading step after the version word; true on failure.
bool readBinaryDataFile(QDataStream &stream, DataWindow *window, const DataTableCell &position, short version,
                        bool merge, bool &report);
// Decode a body into new columns and a view state; true on failure, and then
// the list is empty. Nothing throws out of them.
bool doReadBinaryDataFormat(short version, QDataStream &stream, QVector<DataColumnPtr> &columns, DWinView &view);
bool doReadBinaryDataFormatV50(short version, QDataStream &stream, QVector<DataColumnPtr> &columns,
                               DWinView &view);
// Versions 3 to 13.
bool doReadBinaryDataFormatLEV40(short version, QDataStream &stream, QVector<DataColumnPtr> &columns,
                                 DWinView &view);
// The version 13 layout; 0 or 13.
int doSaveAsOldVersion(QDataStream &stream, DataWindow *window, int version);
int saveAsOldVersion(QDataStream &stream, DataWindow *window, int version);

// What a window stores: per column its type and its rows up to the last
// filled one, and the largest of those counts.
struct StoredColumns {
    QVector<qint16> types;
    QVector<qint32> rows;
    int largest = 0;
};
StoredColumns storedColumnsOf(const DataWindow *window);
// The split and scroll state a window saves: the pending view state of a
// window not shown since it was read, else its grid's; always four anchors.
struct SavedSplitState {
    bool horizontal = false;
    bool vertical = false;
    int horizontalSize = 0;
    int verticalSize = 0;
    QVector<QPoint> anchors;
};
SavedSplitState savedSplitStateOf(const DataWindow *window);
// Fewest bytes one stored row of a column of the type takes in the file.
int minimumRowBytes(int type, short version);

// Takes a failed merge back: the undo macro just closed is undone and dropped
// from the history, so that neither Undo nor Redo offers it. countBefore is
// the stack's count before the macro was opened.
void dropFailedMerge(DataWindow *window, int countBefore);
