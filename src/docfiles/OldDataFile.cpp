// Data files of versions 3 to 13: their decoder and the writer of version 13.

#include "docfiles/DataFile.h"

#include "shell/DataWindowSettings.h"
#include "core/Accessors.h"
#include "core/DateTimeValues.h"
#include "core/StreamHelpers.h"
#include "core/TextHelpers.h"
#include "data/grid/DataTable.h"
#include "data/grid/DataTableModel.h"
#include "data/grid/DataTableView.h"
#include "data/window/DataWindow.h"
#include "docfiles/NativeHeader.h"
#include "docfiles/OldDataWindowRecords.h"

#include <QHeaderView>
#include <algorithm>

namespace {
// NameSize is the whole field in the file, closing zero included. SlotCount slots are stored
// whenever a slot table is present, however many are in use.
enum {
    NameSize = 40,
    NoteByteLimit = 32000,
    SlotCount = 16,
    ExpandedHeaderHeight = 46,
    NormalHeaderHeight = 28
};

bool ok(const QDataStream &stream)
{
    return stream.status() == QDataStream::Ok;
}

// The header of a new column, as the data-window defaults make it.
ColumnInfo defaultColumnInfo(const QString &name)
{
    const DataWindowSettings &defaults = GetConstDataWindowDefaults();
    ColumnInfo info(defaults.numberFormat, name);
    info.setAlignment(defaults.alignment);
    info.setTextColor(defaults.textColor);
    info.setBackgroundColor(defaults.backgroundColor);
    info.setFont(defaults.dataFont);
    return info;
}

// A name that fills its whole field has no zero byte and is taken in full; bytes after the first
// zero are ignored.
QString nameFromField(const QByteArray &field)
{
    const int end = field.indexOf('\0');
    return convToUnicodeWithDefaultCodec(end < 0 ? field : field.left(end));
}

// The date and time formats of an old date code of versions 5 and 6.
void mapOldDateCode(OldDWColInfo &info, int code)
{
    // Code 4 gives date 2 and time 0, code 5 date 1 and time 1, code 6 date 1 and time 2. Other
    // codes keep date 1 and time 0, and those from 5 up also set RelativeTime.
    int date = 1, time = 0;
    switch (code) {
    case 4: date = 2; break;
    case 5: time = 1; break;
    case 6: time = 2; break;
    default: break;
    }
    info.dateFormat = quint8(date);
    info.timeFormat = quint8(time);
    if (code >= 5)
        info.flags |= NumberFormat::RelativeTime;
}

// Reads the section (or shim) slots and clears the named bits of each named cell.
void readSlots(QDataStream &stream, short version, bool shims, QVector<DataColumnPtr> &columns)
{
    for (int slot = 0; slot < SlotCount && ok(stream); ++slot) {
        bool empty = true;
        if (shims) {
            OldDWShimInfoV2 info;
            // Up to version 10 the slot holds the V1 record, which is converted so that the code
            // below deals with V2 alone.
            if (version <= 10) {
                OldDWShimInfoV1 old;
                old.readFromStream(stream);
                info = old;
            } else {
                info.readFromStream(stream);
            }
            empty = info.isEmpty();
        } else {
            OldMPSectionV2 info;
            if (version <= 10) {
                OldMPSectionV1 old;
                old.readFromStream(stream);
                info = old;
            } else {
                info.readFromStream(stream);
            }
            empty = info.isEmpty();
        }
        // An empty slot consists of its record alone: no row, column or data follows, so reading
        // on here would take bytes of the next slot.
        if (empty || !ok(stream))
            continue;
        qint32 row = 0;
        if (version <= 10)
            row = readInt16(stream);
        else
            stream >> row;
        const int column = readInt16(stream);
        if (shims) {
            skipOldShimLink(stream);
        } else {
            for (int block = 0; block < 2 && ok(stream); ++block) {
                qint32 length = 0;
                stream >> length;
                // The length comes from the file, so it is held against the bytes left before
                // skipping; a negative or too large one marks the stream corrupt and ends the
                // table.
                if (length < 0 || length > NativeHeader::bytesLeft(stream)) {
                    stream.setStatus(QDataStream::ReadCorruptData);
                    return;
                }
                if (stream.skipRawData(length) != length)
                    stream.setStatus(QDataStream::ReadPastEnd);
            }
        }
        if (!ok(stream))
            return;
        // Negative positions count as 0. A cell outside the columns, or below the end of its own
        // column, is passed over after its bytes were consumed, so the next slot still starts in
        // the right place.
        const int r = std::max(int(row), 0);
        const int c = std::max(column, 0);
        if (c < columns.size() && r < columns.at(c)->getColumnSize()) {
            // Shims clear bits 4 to 9 and sections bits 2 to 7; the other bits stay. A fill value
            // of 0x03F5 becomes 0x0005 for a shim, and 0x00FF becomes 0x0003 for a section.
            const short keep = shims ? short(~0x03F0) : short(0xFF03);
            AbstractDataColumn &target = *columns[c];
            target.setFillValue(r, short(target.getFillValue(r) & keep));
        }
    }
}
} // namespace

// Returns true on failure. The version word is already read, and the rest is decoded strictly in
// file order: counts and types, names, columns, note, slots from version 8 and the window's view
// in version 13. Columns are cleared at once, and both columns and view can be partly filled when
// a later step fails.
bool doReadBinaryDataFormatLEV40(short version, QDataStream &stream, QVector<DataColumnPtr> &columns, DWinView &view)
{
    columns.clear();
    if (version < 3 || version > 13)
        return true;
    const int n = readInt16(stream);
    if (!ok(stream) || n <= 0 || n > DataFile::MaxColumns)
        return true;

    QVector<int> rows(n, 0);
    QVector<int> types(n, MP::FloatType);
    QVector<QString> names(n);
    qint32 noteLength = 0;
    int sections = 0, shims = 0;
    OldPrecInfo precision;
    if (version <= 4) {
        // Versions 3 and 4 have tables of fixed length, whatever n is. Columns past the table keep
        // zero rows and FloatType.
        const int entries = version == 3 ? 10 : 20;
        QVector<int> tableRows(entries), tableTypes(entries);
        readInt32ArrayAsInt16(stream, tableRows.data(), entries);
        QVector<QByteArray> tableNames;
        if (version == 3) {
            for (int i = 0; i < entries; ++i) {
                QByteArray field(NameSize, '\0');
                readByteArray(stream, field.data(), NameSize);
                tableNames.append(field);
            }
        }
        readInt32ArrayAsInt16(stream, tableTypes.data(), entries);
        // The fill ends the header at byte 512. With the two-byte version word, version 3 has 2 +
        // 2 + 20 + 400 + 20 + 68, and version 4 has 2 + 2 + 40 + 40 + 428.
        readEmptyBytes(stream, version == 3 ? 68 : 428);
        for (int i = 0; i < std::min(n, entries); ++i) {
            rows[i] = tableRows.at(i);
            types[i] = tableTypes.at(i);
            if (version == 3)
                names[i] = nameFromField(tableNames.at(i));
        }
    } else {
        readInt16(stream); // the default column width of the old program
        precision.readFromStream(stream);
        stream >> noteLength;
        // The fill shrinks by what later versions add, which keeps the header's length: three
        // bytes for the section count and platform from version 8, two more for the shim count
        // from version 9.
        int fill = 496;
        if (version >= 8) {
            sections = readInt16(stream);
            readUByte(stream); // platform
            fill = 493;
        }
        if (version >= 9) {
            shims = readInt16(stream);
            fill = 491;
        }
        readEmptyBytes(stream, fill);
        if (!ok(stream) || noteLength < 0)
            return true;
        // Row count and type take at least two bytes each, so 100 columns need 400 bytes. From
        // version 11 a row count takes four; a shortage there shows in the stream status after the
        // tables are read.
        if (NativeHeader::bytesLeft(stream) < qint64(n) * 4)
            return true;
        if (version <= 10)
            readInt32ArrayAsInt16(stream, rows.data(), n);
        else
            readInt32Array(stream, rows.data(), n);
        readInt32ArrayAsInt16(stream, types.data(), n);
    }
    if (!ok(stream))
        return true;

    // Every count must be possible and its rows present in the file before
    // any column is made.
    int h = 0;
    // The sum is 64-bit, as many large row counts together could overflow an int. Version 3 adds
    // nothing for names, which were read with its header.
    qint64 claimed = version >= 4 ? qint64(n) * NameSize : 0;
    for (int i = 0; i < n; ++i) {
        if (rows.at(i) < 0 || rows.at(i) > DataFile::MaxRows || types.at(i) < MP::FloatType
            || types.at(i) > MP::IntegerType)
            return true;
        h = std::max(h, rows.at(i));
        // These are lower bounds. Two columns of version 6 without rows claim 2 * 40 + 2 * 136 =
        // 352 bytes, plus the note.
        claimed += qint64(rows.at(i)) * minimumRowBytes(types.at(i), version) + (version >= 6 ? 136 : 0);
    }
    claimed += noteLength;
    if (claimed > NativeHeader::bytesLeft(stream))
        return true;
    if (version >= 4) {
        for (int i = 0; i < n; ++i) {
            QByteArray field(NameSize, '\0');
            readByteArray(stream, field.data(), NameSize);
            names[i] = nameFromField(field);
        }
    }
    if (!ok(stream))
        return true;

    columns.reserve(n);
    for (int i = 0; i < n; ++i) {
        ColumnInfo header = defaultColumnInfo(DataWindow::BuildDefaultColumnName(view.firstColumn + i));
        // Each column is made for its own rows; the window gives them all one length.
        DataColumnPtr column = ReadOldDataColumn(stream, types.at(i), header, rows.at(i), version);
        if (!ok(stream))
            return true;
        ColumnInfo &info = column->getColumnInfo();
        // The name must be set before version 5 builds its record from info, because the title of
        // that record becomes the column name below. From version 6 the names of the table are
        // read past and the record's title is used.
        if (version <= 5 && !names.at(i).isEmpty())
            info.setColumnName(names.at(i));
        if (version >= 5) {
            OldDWColInfo old;
            if (version == 5) {
                precision.getValues(info);
                old = OldDWColInfo(info);
            } else {
                old.readFromStream(stream);
                if (!ok(stream))
                    return true;
            }
            if (column->getDataType() == MP::DateTimeType && version <= 6) {
                // The code is kept first, since mapOldDateCode overwrites dateFormat while the
                // conversion of each value still depends on the old code.
                const int code = old.dateFormat;
                mapOldDateCode(old, code);
                for (int row = 0; row < column->getColumnSize(); ++row) {
                    double value = column->getDataValue(row);
                    ConvOldMPTimeFormat1to2(value, short(code));
                    column->setRawDataValue(row, value);
                }
            }
            // The renumbering applies to version 11 alone; a 9 from any other version goes on
            // unchanged.
            if (version == 11 && old.dateFormat == 9)
                old.dateFormat = 11;
            info.setNumberFormat(old.getNumFormat());
            info.setColumnName(old.getTitle());
        }
        columns.append(column);
    }

    if (version >= 5 && noteLength > 0) {
        // noteLength was part of the claimed bytes, so the file's size has already bounded this
        // array.
        QByteArray bytes(noteLength, '\0');
        readByteArray(stream, bytes.data(), noteLength);
        QString note = convToUnicodeWithDefaultCodec(bytes);
        normalizeEOL(note);
        view.note = note;
    }
    if (version <= 7)
        return !ok(stream);
    // The count tells just whether the table exists. When it is not zero, all 16 slots follow, and
    // the shim table comes after the section table.
    if (sections != 0)
        readSlots(stream, version, false, columns);
    if (version >= 9 && shims != 0 && ok(stream))
        readSlots(stream, version, true, columns);
    // Versions 8 to 12 end here, so their view keeps the values it came with, apart from the note.
    if (version < 13 || !ok(stream))
        return !ok(stream);

    Carbon_Rect frame(0, 0, 0, 0);
    stream >> frame;
    // The file holds edges while QRect takes a width and height: left 10, top 20, right 610,
    // bottom 420 gives 600 by 400.
    view.windowRect = QRect(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
    qint32 storedColumns = 0, storedRows = 0;
    stream >> storedColumns >> storedRows;
    // Both counts repeat what the header said. A difference means the columns, note or slots were
    // not decoded to their true end, so nothing after this point could be trusted.
    if (!ok(stream) || storedColumns != n || storedRows != h)
        return true;
    qint8 split = 0;
    qint32 hSize = 0, vSize = 0;
    stream >> split >> hSize >> vSize;
    view.columnCount = storedColumns;
    view.rowCount = storedRows;
    view.setSplitState(split);
    view.horizontalSplitSize = hSize;
    view.verticalSplitSize = vSize;
    ReadV40ViewAnchorList(stream, view.viewAnchors, split);
    readInt16(stream); // column-header height
    readInt16(stream); // row-header width
    // Each width and height takes two bytes, and the vectors are sized only when these are
    // present: 3 columns and 100 rows need 206.
    if (NativeHeader::bytesLeft(stream) < 2 * (qint64(n) + h))
        return true;
    view.columnWidths.resize(n);
    readInt32ArrayAsInt16(stream, view.columnWidths.data(), n);
    view.rowHeights.resize(h);
    readInt32ArrayAsInt16(stream, view.rowHeights.data(), h);
    view.fontList.readFromStream(stream);
    // The styles are resolved through the font list, which therefore has to be read before them.
    for (int i = 0; i < n && ok(stream); ++i) {
        OldMPColumnStyle style;
        style.readFromStream(stream);
        style.getValues(columns[i]->getColumnInfo(), view.fontList);
    }
    readInt16(stream);
    OldMPCelReference cell(0, 0, 0);
    cell.readFromStream(stream);
    view.currentCell = cell.getCell();
    const quint8 toolStrip = readUByte(stream);
    const quint8 headers = readUByte(stream);
    // Just these two values change the view; with any other byte it keeps its own setting.
    if (toolStrip == 1)
        view.toolStripShown = false;
    if (headers == 2)
        view.expandedHeaders = true;
    return !ok(stream);
}

int saveAsOldVersion(QDataStream &stream, DataWindow *window, int version)
{
    try {
        return doSaveAsOldVersion(stream, window, version);
    } catch (...) {
        return 13;
    }
}

// Writes version 13 whatever version is passed, in the order doReadBinaryDataFormatLEV40 reads it.
// Returns 0, or 13 when there is no window, no column or a failed write.
int doSaveAsOldVersion(QDataStream &stream, DataWindow *window, int version)
{
    if (!window || window->getColumnCount() <= 0)
        return 13;
    Q_UNUSED(version)
    const int n = window->getColumnCount();
    const StoredColumns stored = storedColumnsOf(window);
    const int h = stored.largest;

    stream << qint16(13);
    if (!ok(stream))
        return 13;
    stream << qint16(n) << qint16(GetConstDataWindowDefaults().columnWidth);
    OldPrecInfo(window->getColumnInfo(0)).writeToStream(stream);
    QString noteText = window->getPostedNoteText();
    convertNLtoCR(noteText);
    // The note is converted before the header because its length in bytes is stored there; the
    // same array is written after the columns, so length and content agree.
    const QByteArray note = convFromUnicodeWithDefaultCodec(noteText, NoteByteLimit);
    stream << qint32(note.size());
    // Section and shim counts are zero, so no slot tables are written and the reader goes from the
    // note straight to the window frame.
    stream << qint16(0) << quint8(isWinOS() ? 3 : 1) << qint16(0);
    writeEmptyBytes(stream, 491);

    writeInt32Array(stream, stored.rows.constData(), n);
    writeInt16Array(stream, stored.types.constData(), n);
    for (int c = 0; c < n; ++c) {
        // One byte less than the field is asked for, which leaves room for a closing zero.
        const QByteArray name = convFromUnicodeWithDefaultCodec(window->getColumnName(c), NameSize - 1);
        writePaddedByteArray(stream, name.constData(), name.size(), NameSize, 0);
    }
    for (int c = 0; c < n && ok(stream); ++c) {
        const AbstractDataColumn &column = window->columnRef(c);
        // The range uses the same row count as the table above, from which the reader knows how
        // many rows to take.
        column.writeRangeTo35Stream(stream, 0, stored.rows.at(c));
        OldDWColInfo(column.getColumnInfo()).writeToStream(stream);
    }
    writeByteArray(stream, note.constData(), note.size());

    const QSize size = window->size();
    // The rectangle takes top, left, bottom, right, so the height comes before the width.
    stream << Carbon_Rect(0, 0, qint16(size.height()), qint16(size.width()));
    stream << qint32(n) << qint32(h);
    const DataTable *grid = window->getDataTable();
    const signed char split = getSplitStateEnum(window);
    const SavedSplitState saved = savedSplitStateOf(window);
    stream << qint8(split) << qint32(saved.horizontalSize) << qint32(saved.verticalSize);
    writeV40ViewAnchorList(stream, saved.anchors, split);
    const bool expanded = window->getTableModel()->getHeaderIsExpanded();
    stream << qint16(expanded ? ExpandedHeaderHeight : NormalHeaderHeight);
    stream << qint16(grid->getView(0)->verticalHeader()->width());
    QVector<int> widths = grid->getColumnSizes(0, n - 1);
    // The file stores no count of widths, so exactly n must be written; the resize fills missing
    // ones with 0. Row heights below follow the same rule with h.
    widths.resize(n);
    writeInt32ArrayAsInt16(stream, widths.constData(), n);
    // Without rows the last index would be -1, so the grid is not asked; the reader then expects
    // no heights either.
    if (h > 0) {
        QVector<int> heights = grid->getRowSizes(0, h - 1);
        heights.resize(h);
        writeInt32ArrayAsInt16(stream, heights.constData(), h);
    }
    OldMPFontList fonts;
    // All families are collected before the list is written, since the styles after it are made
    // against the complete list.
    for (int c = 0; c < n; ++c)
        fonts.addFontListItem(window->columnRef(c).getColumnInfo().getFont().family());
    fonts.writeToStream(stream);
    for (int c = 0; c < n; ++c)
        OldMPColumnStyle(window->columnRef(c).getColumnInfo(), fonts).writeToStream(stream);
    stream << qint16(1);
    OldMPCelReference(window->getCurrentCell()).writeToStream(stream);
    // The reader takes 1 as a hidden tool strip and 2 as expanded headers.
    stream << quint8(window->isToolWidgetShown() ? 2 : 1) << quint8(expanded ? 2 : 0);
    // A stream keeps its first error, so this one test also covers the writes before it.
    return ok(stream) ? 0 : 13;
}
