/*
 * Converts tables to and from delimited text, a tagged binary buffer and a picture. Text is read
 * in two passes that share one piece splitter: the first counts lines and fields to size the grid,
 * the second fills it, and the default styles follow. The binary form puts a short identifying
 * header before the table's own record, and the reader checks that header in the same order before
 * it hands the stream to the table. Drawing lays the table out first, so the picture's bounds are
 * taken from it afterwards.
 */
#include "richtext/MPTableForms.h"

#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "core/DataStreams.h"
#include "core/MPException.h"
#include "core/NumberSettings.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>
#include <new>

namespace {
MPTableDefaults applicationTableDefaults()
{
    if (auto *app = qobject_cast<MPApplication *>(QCoreApplication::instance()))
        return app->tableDefaults();
    return MPTableDefaults();
}

// One piece of a text up to the next end character. Like the program's line
// reader, a piece that stopped at the end character counts one blank more,
// so only the end of the text gives an empty piece.
struct Piece {
    int start = 0;
    int length = 0;
    bool endedAtSeparator = false;
    bool isEmpty() const { return length == 0 && !endedAtSeparator; }
};

// Returns the piece at position and moves position past the separator, or to end when none is
// found. Splitting "a,,b" at commas gives "a", a zero-length piece that still counts because it
// ended at a comma, and "b".
Piece nextPiece(const QString &text, int &position, int end, QChar separator)
{
    Piece piece;
    piece.start = position;
    const QChar *chars = text.constData();
    int i = position;
    while (i < end && chars[i] != separator)
        ++i;
    piece.length = i - position;
    piece.endedAtSeparator = i < end;
    position = i < end ? i + 1 : end;
    return piece;
}

// Keeps a count within 1..maximum, so even a text without countable fields gets one cell.
int clampCount(int count, int maximum)
{
    if (count > maximum - 1)
        return maximum;
    return count < 2 ? 1 : count;
}
} // namespace

MPTable textToMPTable(const QString &text, bool commaDelimited)
{
    return textToMPTable(text, applicationTableDefaults(), commaDelimited);
}

MPTable textToMPTable(const QString &text, const MPTableDefaults &defaults, bool commaDelimited)
{
    MPTable table;
    // An empty text gives a table with no cells, and the defaults are not applied to it.
    if (text.isEmpty())
        return table;
    const NumberSettings &numbers = GetConstNumberSettings();
    // The comma form uses the group separator of the number settings, so text reads back into the
    // same cells only under the settings it was written with.
    const QChar delimiter = commaDelimited ? numbers.groupSeparator : numbers.tabChar;
    const QChar lineFeed = numbers.lfChar;
    const int end = text.size();

    // Counting: lines, and the most fields of a line, up to what a table holds.
    int lineCount = 0;
    int fieldCount = 0;
    for (int position = 0; position < end;) {
        const Piece line = nextPiece(text, position, end, lineFeed);
        if (line.isEmpty())
            break;
        ++lineCount;
        // Fields up to the first empty one; a field cut at the delimiter and
        // the last field of a line cut at the line feed carry a blank.
        int fields = 0;
        const int lineEnd = line.start + line.length;
        // Counting may reach 17, one past the column limit, which is enough for the clamp to
        // settle on 16.
        for (int fieldPosition = line.start; fields <= MPTable::MaxColumns;) {
            const Piece field = nextPiece(text, fieldPosition, lineEnd, delimiter);
            if (field.endedAtSeparator) {
                ++fields;
                continue;
            }
            // With commas, a final line "a," counts one field, but the same line followed by a
            // line feed counts two.
            if (field.length > 0 || line.endedAtSeparator)
                ++fields;
            break;
        }
        fieldCount = std::max(fieldCount, fields);
        // Both limits must be passed before stopping: a later line can still be wider, and a
        // narrow text can still grow in rows.
        if (lineCount > MPTable::MaxRows && fieldCount > MPTable::MaxColumns)
            break;
    }
    const int rows = clampCount(lineCount, MPTable::MaxRows);
    const int columns = clampCount(fieldCount, MPTable::MaxColumns);
    // The grid must have its size before filling, because setCellText does nothing on a table
    // without cells.
    table.setTableSize(rows, columns, true);

    // Filling.
    int row = 0;
    for (int position = 0; position < end && row < rows; ++row) {
        const Piece line = nextPiece(text, position, end, lineFeed);
        if (line.isEmpty())
            break;
        const int lineEnd = line.start + line.length;
        int fieldPosition = line.start;
        // Fields past the last column are dropped, and cells of a short line keep their empty
        // text.
        for (int column = 0; column < columns && fieldPosition < lineEnd; ++column) {
            const Piece field = nextPiece(text, fieldPosition, lineEnd, delimiter);
            // Trimming also removes a carriage return left in front of the line feed.
            const QString cellText = text.mid(field.start, field.length).trimmed();
            if (!cellText.isEmpty())
                table.setCellText(row, column, cellText);
            if (!field.endedAtSeparator)
                break;
        }
    }
    // Needs the full grid made above; it sets styles only, so the texts just filled in survive.
    table.applyTableDefaults(defaults);
    return table;
}

// Gives separators between cells and between rows but none at the end, so the last row has no line
// feed. Texts go out unquoted.
QString getMPTableAsText(const MPTable &table, bool commaDelimited)
{
    const NumberSettings &numbers = GetConstNumberSettings();
    const QChar delimiter = commaDelimited ? numbers.groupSeparator : numbers.tabChar;
    QString text;
    const QVector<MPTableCell> &cells = table.getCells();
    const int rows = table.getRows();
    const int columns = table.getColumns();
    // The loops address rows * columns cells, so a grid that does not match gives an empty text.
    if (cells.size() != rows * columns)
        return text;
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            text += numbers.lfChar;
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                text += delimiter;
            text += cells.at(r * columns + c).text;
        }
    }
    return text;
}

// Shared by the writer and the reader: after a change of this number, buffers holding the old one
// are read as empty tables.
int getMPTable_BinaryClipboardFormatVersion()
{
    return 1;
}

QByteArray writeTableToBuffer(const MPTable &table)
{
    const DataStreams &streams = GetConstDataStreams();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streams.streamVersion);
    // The explicit integer widths fix the header's layout, which the reader takes apart in this
    // same order. The stream version goes in so that the reader can switch to it before the table
    // record.
    out << qint32(streams.signature) << streams.tableCellsMime << qint32(streams.streamVersion)
        << qint16(getMPTable_BinaryClipboardFormatVersion());
    table.writeToStream(out, streams.streamVersion);
    return bytes;
}

// A buffer with another signature, kind or format version gives an empty table and leaves the
// error at 0; only a failure inside the table record sets an error. errorId may be null.
MPTable readTableFromBufferQuietly(const QByteArray &buffer, ErrorStrings::ErrorStringId *errorId)
{
    if (errorId)
        *errorId = ErrorStrings::ErrorStringId(0);
    const DataStreams &streams = GetConstDataStreams();
    MPTable table;
    QDataStream in(buffer);
    qint32 signature = 0;
    in >> signature;
    if (in.status() != QDataStream::Ok || quint32(signature) != streams.signature)
        return table;
    QString kind;
    in >> kind;
    if (in.status() != QDataStream::Ok || kind != streams.tableCellsMime)
        return table;
    qint32 version = 0;
    in >> version;
    // Versions the reader does not know are read as its own.
    if (version != in.version() && version <= streams.maxStreamVersion && version >= QDataStream::Qt_4_0)
        in.setVersion(version);
    // A cut stream version shows up here too: it stays 0, sets no version, and the failed status
    // is caught by the next check.
    qint16 formatVersion = 0;
    in >> formatVersion;
    if (in.status() != QDataStream::Ok || formatVersion != getMPTable_BinaryClipboardFormatVersion())
        return table;
    // The read may have replaced the frame rectangle and flags before it threw, so the table is
    // emptied before it is returned.
    auto fail = [&](ErrorStrings::ErrorStringId id) {
        table.clearTable();
        table.setFrameRect(QRectF());
        if (errorId)
            *errorId = id;
    };
    try {
        table.readFromStream(in);
    } catch (const MPException &error) {
        fail(error.errorStringId);
    } catch (const std::bad_alloc &) {
        fail(ErrorStrings::Err4);
    }
    return table;
}

MPTable readTableFromBuffer(QByteArray &buffer)
{
    ErrorStrings::ErrorStringId error = ErrorStrings::ErrorStringId(0);
    MPTable table = readTableFromBufferQuietly(buffer, &error);
    // Only a damaged table record brings up a message; a buffer of another kind quietly gives an
    // empty table.
    if (error != ErrorStrings::ErrorStringId(0))
        ShowErrorMessage(error);
    return table;
}

// The table is not const because drawing makes it adopt the colours and may lay it out again.
QPicture writeTableToPicture(MPTable &table, const QVector<QColor> &colors, const TableLabelOptions &labelOptions)
{
    QPicture picture;
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBackgroundMode(Qt::TransparentMode);
    // A picture lays text out at its own logical resolution (the screen's);
    // the table is measured and drawn at the size it has on a plot.
    const double textScale = picture.logicalDpiY() > 0 ? 72.0 / picture.logicalDpiY() : 1.0;
    // At a logical resolution of 96 the text scale is 72 / 96 = 0.75; the fallback of 1.0 avoids a
    // division by zero.
    table.drawTable(&painter, colors, QPointF(0, 0), labelOptions, 72.0, textScale, true);
    painter.end();
    // A pixel of margin all round, more where a wide frame pen reaches out.
    const int reach = std::max(1, table.frameReach(72.0));
    // Read after drawing, when the layout is settled. With a reach of 3, a frame of 100 by 40 at
    // the origin gives bounds from (-1, -1), 104 wide and 44 high.
    picture.setBoundingRect(table.getFrameRect().adjusted(-1, -1, reach, reach).toRect());
    return picture;
}
