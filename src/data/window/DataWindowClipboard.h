#pragma once

#include "data/columns/AbstractDataColumn.h"

#include <QByteArray>
#include <QVector>

class QDataStream;

// Columns on their way into a data window: read from the program's clipboard
// record or parsed from text, all of one row count, before anything in the
// window changes.
struct PasteBlock {
    enum Source { FromRecord, FromText };
    Source source = FromText;
    QVector<DataColumnPtr> columns;
    int rows = 0;
    // The columns carry their titles (whole columns cut or copied, or a
    // first text line of names).
    bool titles = false;
    // The record had bytes after its last column.
    bool trailingBytes = false;

    int columnCount() const { return columns.size(); }
};

// The binary clipboard record of a block of cells: signature, kind, data-stream
// version, format version, column and row counts, titles flag, the column
// types, then for each column its header and its column record.
namespace ClipboardRecord
{
enum : qint16 { FormatVersion = 3 };

// Fields 1 to 7 on a stream set to the application's data-stream version.
void writeHeader(QDataStream &stream, int columns, int rows, bool titles);
// Reads signature, kind, stream version (adopted when this program can read
// it) and format version. The format version, or -1 when the signature or
// kind is not the program's or the stream ran short.
int readHeader(QDataStream &stream);
// Reads the counts and the columns. Counts are checked against the window
// limits and against the bytes left in the stream before anything is
// allocated. Throws MPException on a damaged record.
PasteBlock readBody(QDataStream &stream);
// The least bytes a column record of the type takes for the rows.
qint64 leastColumnBytes(int type, qint64 rows);
} // namespace ClipboardRecord

// The size of a record for the clipboard window: false with rows and columns
// set when the record is the program's of format 3; true otherwise.
bool getClipboardRowColumnNum(QByteArray &record, int &rows, int &columns);
