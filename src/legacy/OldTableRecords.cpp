/*
 * Converts tables between MPTable and the old binary table block, made of a fixed head, a list of
 * cell offsets and the cells themselves. Reading accepts two cell layouts, an older one with
 * packed colours and a newer one; writing produces the newer one. The cell readers are templates,
 * so the same code serves a QDataStream and an in-memory BlockCursor. A block that fails to parse
 * gives up all its cells instead of a partial table. Fonts are stored as ids, so both directions
 * need the OldMPFontList that belongs to the file.
 */
#include "legacy/OldTableRecords.h"

#include "core/StreamHelpers.h"
#include "core/TextHelpers.h"
#include "richtext/MPTable.h"
#include "richtext/TableStyles.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

qint16 atLeastOne(qint16 size)
{
    return size <= 0 ? 1 : size;
}

// A packed nibble byte of the older layout: colour code high, style low.
quint16 unpackNibbles(quint8 byte)
{
    // The colour code is translated and moved to the high byte: 0x23 has code 2, which maps to 1,
    // and style 3, giving 0x0103.
    return quint16(Carbon_ETbMColorConvert(short(byte >> 4)) << 8) | (byte & 0x0F);
}

qint16 roundedEdge(double value)
{
    return roundToOldCoordinate(value);
}

// The cells of a table block held in memory, read in place: a table of
// 10 x 10 cells would otherwise go through the device a thousand times.
class BlockCursor
{
public:
    BlockCursor(const char *begin, const char *end) : at(begin), end(end) {}
    // take moves the position first, so the value lies just behind it. A read past the end yields
    // 0, and the caller finds out through ok.
    BlockCursor &operator>>(quint8 &v) { return v = take(1) ? quint8(at[-1]) : 0, *this; }
    BlockCursor &operator>>(qint8 &v) { return v = take(1) ? qint8(at[-1]) : 0, *this; }
    BlockCursor &operator>>(quint16 &v)
    {
        // The high byte comes first, as in QDataStream's default order: bytes 0x01 and 0x2C give
        // 300.
        v = take(2) ? quint16((quint8(at[-2]) << 8) | quint8(at[-1])) : 0;
        return *this;
    }
    BlockCursor &operator>>(qint16 &v)
    {
        quint16 u = 0;
        *this >> u;
        v = qint16(u);
        return *this;
    }
    // On failure the target is left as it was, so callers have to give it a defined content
    // beforehand.
    void readBytes(char *to, int n)
    {
        if (take(n))
            std::memcpy(to, at - n, size_t(n));
    }
    void skip(int n) { take(n); }
    bool ok() const { return !failed; }

private:
    // Failure is permanent: once a request exceeds what is left, even a smaller one is refused and
    // the position no longer moves. Comparing with the remaining length avoids forming a pointer
    // beyond the block.
    bool take(int n)
    {
        if (failed || end - at < n) {
            failed = true;
            return false;
        }
        at += n;
        return true;
    }
    const char *at;
    const char *end;
    bool failed = false;
};

// These overloads give the stream and the cursor the same three calls, which is all the templates
// below need besides the >> operators.
void readBytes(QDataStream &stream, char *to, int n) { readByteArray(stream, to, n); }
void skip(QDataStream &stream, int n) { stream.skipRawData(n); }
bool ok(const QDataStream &stream) { return stream.status() == QDataStream::Ok; }
void readBytes(BlockCursor &in, char *to, int n) { in.readBytes(to, n); }
void skip(BlockCursor &in, int n) { in.skip(n); }
bool ok(const BlockCursor &in) { return in.ok(); }

// A Pascal text padded to an even length.
template <typename In> void readCellText(In &in, QByteArray &text)
{
    quint8 n = 0;
    in >> n;
    // The length is a single byte, so a damaged file can ask for at most 255 bytes here.
    text = QByteArray(n, '\0');
    readBytes(in, text.data(), n);
    // An odd text is followed by one filler byte; leaving it unread would shift every later cell
    // by one.
    if (n & 1)
        skip(in, 1);
    // A text cut short is dropped whole, since the buffer may still hold its zero filling.
    if (!ok(in))
        text.clear();
}

template <typename In> void readTextStyle(In &in, Carbon_ETbTextStyle &t)
{
    in >> t.fontId >> t.textSize >> t.textStyle >> t.textColor >> t.textAlign;
    t.textSize = atLeastOne(t.textSize);
}

template <typename In> void readNewerCell(In &in, Carbon_ETbCell &cell)
{
    readTextStyle(in, cell.textStyle);
    in >> cell.hLine >> cell.vLine >> cell.fill >> cell.dimension1 >> cell.dimension2 >> cell.spare;
    readCellText(in, cell.text);
}

// Reads the packed layout into the same record as the newer one: the colour code is translated,
// and lines and fill each come from one nibble byte instead of a 16-bit word. The spare value is
// read to keep the position and then cleared.
template <typename In> void readOlderCell(In &in, Carbon_ETbCell &cell)
{
    Carbon_ETbTextStyle &t = cell.textStyle;
    quint8 colourCode = 0;
    in >> t.fontId >> t.textSize >> t.textStyle >> colourCode >> t.textAlign;
    t.textSize = atLeastOne(t.textSize);
    t.textColor = qint8(Carbon_ETbMColorConvert(qint8(colourCode)));
    quint8 h = 0, v = 0, f = 0, skipped = 0;
    in >> h >> v >> f >> skipped >> cell.dimension1 >> cell.dimension2 >> cell.spare;
    cell.hLine = unpackNibbles(h);
    cell.vLine = unpackNibbles(v);
    cell.fill = unpackNibbles(f);
    cell.spare = 0;
    readCellText(in, cell.text);
}

} // namespace

// Maps codes 1 to 8 through the table and everything else to 7. Code 3 becomes 4, code 4 becomes
// 0, and both 0 and 9 become 7.
short Carbon_ETbMColorConvert(short code)
{
    static const short table[] = {2, 1, 4, 0, 3, 5, 6, 7};
    return code >= 1 && code <= 8 ? table[code - 1] : 7;
}

// Only the low three bits of the style are kept, here and when the cell is turned back.
Carbon_ETbTextStyle::Carbon_ETbTextStyle(const MPTableCellStyle &style, const OldMPFontList &fonts)
    : fontId(fonts.findFontId(style.textFont)), textSize(convertToOldTextSize(short(style.textSize))),
      textStyle(qint16(style.textStyle & 7)), textColor(qint8(style.textColor)), textAlign(qint8(style.textAlignment))
{
}

QDataStream &Carbon_ETbTextStyle::writeToStream(QDataStream &stream) const
{
    return stream << fontId << textSize << textStyle << textColor << textAlign;
}

QDataStream &Carbon_ETbTextStyle::readFromStream(QDataStream &stream)
{
    readTextStyle(stream, *this);
    return stream;
}

Carbon_ETbCell::Carbon_ETbCell(const MPTableCell &cell, const OldMPFontList &fonts)
    : Carbon_ETbCell(cell, fonts, DefaultMPCodec())
{
}

// Each 16-bit word holds colour above style, so colour 3 with style 2 becomes 0x0302. The text is
// limited to 255 because its length has to fit in one byte. Taking the codec as an argument lets a
// whole table be converted with a single lookup.
Carbon_ETbCell::Carbon_ETbCell(const MPTableCell &cell, const OldMPFontList &fonts, QTextCodec *codec)
    : textStyle(cell.style, fonts), hLine(quint16((cell.style.hLineColor << 8) | cell.style.hLineStyle)),
      vLine(quint16((cell.style.vLineColor << 8) | cell.style.vLineStyle)),
      fill(quint16((cell.style.backgroundColor << 8) | cell.style.backgroundPattern)),
      dimension1(qint8(cell.cellWidth)), dimension2(qint8(cell.cellHeight)),
      text(convFromUnicodeWithCodec(codec, cell.text, 255))
{
}

MPTableCell Carbon_ETbCell::getTableCell(const OldMPFontList &fonts) const
{
    return getTableCell(fonts, DefaultMPCodec());
}

MPTableCell Carbon_ETbCell::getTableCell(const OldMPFontList &fonts, QTextCodec *codec) const
{
    MPTableCell cell;
    MPTableCellStyle &style = cell.style;
    style.textFont = fonts.findFontName(textStyle.fontId);
    style.textSize = convertFromOldTextSize(textStyle.textSize);
    style.textColor = quint8(textStyle.textColor);
    style.textAlignment = quint8(textStyle.textAlign);
    style.textStyle = textStyle.textStyle & 7;
    style.hLineStyle = hLine & 0xFF;
    style.hLineColor = hLine >> 8;
    style.vLineStyle = vLine & 0xFF;
    style.vLineColor = vLine >> 8;
    style.backgroundPattern = fill & 0xFF;
    style.backgroundColor = fill >> 8;
    // The sizes are held as signed bytes, so a width of 200 is stored as -56; going through quint8
    // brings back 200.
    cell.cellWidth = quint8(dimension1);
    cell.cellHeight = quint8(dimension2);
    QString decoded = convToUnicodeWithCodec(codec, text);
    cell.text = normalizeEOL(decoded);
    return cell;
}

// Must agree with what writeToStream puts out, because getTableArray computes the cell offsets
// from it. The fixed part is 17 bytes, then come the length byte, the text and a filler after odd
// lengths: texts of 3 and of 4 bytes both give 22.
int Carbon_ETbCell::getSizeOf() const
{
    const int n = std::min(text.size(), 255);
    return 17 + n + 1 + (n & 1);
}

QDataStream &Carbon_ETbCell::writeToStream(QDataStream &stream) const
{
    textStyle.writeToStream(stream);
    stream << hLine << vLine << fill << dimension1 << dimension2 << spare;
    const QByteArray pascal = c2pString(text);
    writeByteArray(stream, pascal.constData(), pascal.size());
    // The size includes the length byte, so an even size means an odd text, the case in which
    // readCellText skips a byte.
    if (pascal.size() % 2 == 0)
        stream << quint8(0);
    return stream;
}

// Reads only the text part and leaves the style and the other fields alone.
QDataStream &Carbon_ETbCell::readText(QDataStream &stream)
{
    readCellText(stream, text);
    return stream;
}

QDataStream &Carbon_ETbCell::readFromStream(QDataStream &stream)
{
    readNewerCell(stream, *this);
    return stream;
}

QDataStream &Carbon_ETbCell::readOldETbCellFromStream(QDataStream &stream)
{
    readOlderCell(stream, *this);
    return stream;
}

Carbon_ETbFrame::Carbon_ETbFrame(const MPTableFrameStyle &style)
    : frameType(qint16(style.frameStyle)), frameColor(qint16(style.frameColor))
{
}

QDataStream &Carbon_ETbFrame::writeToStream(QDataStream &stream) const
{
    return stream << frameType << frameColor << frameExtra;
}

QDataStream &Carbon_ETbFrame::readFromStream(QDataStream &stream)
{
    return stream >> frameType >> frameColor >> frameExtra;
}

// Parses a block in either layout. The head goes through a QDataStream, the cells through a cursor
// on the same memory. On failure rows and columns are 0 and there are no cells, but the other head
// fields keep what was read.
Carbon_MPTable::Carbon_MPTable(const QByteArray &block, bool olderLayout)
{
    QDataStream in(block);
    in >> frameRect >> rows >> columns;
    frame.readFromStream(in);
    if (olderLayout)
        frame.frameColor = Carbon_ETbMColorConvert(frame.frameColor);
    in >> optionFlags >> origin >> minColumnSize >> minRowSize >> spare >> tableFlags;
    const qint64 count = qint64(rows) * columns;
    // Between the head and the cells lie count + 1 offsets of 2 bytes: a table of 2 x 3 has 7 of
    // them, or 14 bytes.
    const qint64 room = block.size() - BaseSize - 2 * (count + 1);
    const int cellSize = olderLayout ? OlderCellSize : NewerCellSize;
    // The count comes from the file: it must fit in the bytes before anything is sized by it.
    if (in.status() == QDataStream::Ok && rows >= 0 && columns >= 0 && room >= count * cellSize) {
        // The offsets are passed over unread, since the cells follow one another and each one
        // tells its own length.
        in.skipRawData(int(2 * (count + 1)));
        const qint64 at = in.device()->pos();
        BlockCursor cursor(block.constData() + std::min<qint64>(at, block.size()), block.constData() + block.size());
        cells.resize(int(count));
        for (Carbon_ETbCell &cell : cells) {
            if (olderLayout)
                readOlderCell(cursor, cell);
            else
                readNewerCell(cursor, cell);
        }
        // The cursor's failure is copied to the stream so that the single test below covers both.
        if (!cursor.ok())
            in.setStatus(QDataStream::ReadPastEnd);
    }
    // A count refused above leaves the stream status Ok but no cells, which is why the size is
    // compared as well.
    if (in.status() != QDataStream::Ok || cells.size() != count) {
        rows = 0;
        columns = 0;
        cells.clear();
    }
}

Carbon_MPTable::Carbon_MPTable(const Carbon_Point &at, const MPTable &table, const OldMPFontList &fonts,
                               const TableLabelOptions &labelOptions)
    : origin(at)
{
    // The frame is calculated on a copy, so the caller's table stays as it is.
    MPTable laidOut(table);
    const QRectF r = laidOut.calcTableFrame(labelOptions, 72.0, 1.0, nullptr);
    // The edges go in as top, left, bottom, right, each rounded by itself.
    frameRect = Carbon_Rect(roundedEdge(r.y()), roundedEdge(r.x()), roundedEdge(r.y() + r.height()),
                            roundedEdge(r.x() + r.width()));
    rows = qint16(table.getRows());
    columns = qint16(table.getColumns());
    frame = Carbon_ETbFrame(table.getFrameStyle());
    const MPTableOptions &options = table.getTableOptions();
    // The format has one bit, 8, for fixed rows and fixed columns together, so a table with only
    // one of them comes back with both. Packed rows with fixed row size give 1 + 8 = 9.
    optionFlags = qint16((options.packRows ? 1 : 0) | (options.packColumns ? 2 : 0)
                         | (options.fixedRowSize || options.fixedColumnSize ? 8 : 0));
    minColumnSize = qint16(options.minColumnSize);
    minRowSize = qint16(options.minRowSize);
    tableFlags = qint16(table.getFlags());
    cells.reserve(table.getRows() * table.getColumns());
    QTextCodec *codec = DefaultMPCodec();
    // Cells are stored row by row; getMPTable relies on this order.
    for (int r = 0; r < table.getRows(); ++r)
        for (int c = 0; c < table.getColumns(); ++c)
            cells.append(Carbon_ETbCell(table.getCell(r, c), fonts, codec));
}

MPTable Carbon_MPTable::getMPTable(const OldMPFontList &fonts) const
{
    MPTable table;
    table.setTableSize(rows, columns, true);
    table.setFrameStyle(MPTableFrameStyle(frame.frameType, frame.frameColor));
    MPTableOptions options;
    options.packRows = optionFlags & 1;
    options.packColumns = optionFlags & 2;
    options.fixedRowSize = optionFlags & 8;
    options.fixedColumnSize = optionFlags & 8;
    options.minRowSize = minRowSize;
    options.minColumnSize = minColumnSize;
    table.setTableOptions(options);
    table.setFlags(quint16(tableFlags));
    // The table may hold fewer rows or columns than the record: the cells keep their places.
    QTextCodec *codec = DefaultMPCodec();
    for (int r = 0; r < table.getRows(); ++r)
        for (int c = 0; c < table.getColumns(); ++c) {
            // The index uses the record's column count, not the table's: if the record has 4
            // columns and the table keeps 3, row 1 still starts at index 4.
            const int index = r * columns + c;
            if (index < cells.size())
                table.setCell(r, c, cells.at(index).getTableCell(fonts, codec));
        }
    return table;
}

// Builds the block in the newer cell layout and returns an empty array if writing failed.
QByteArray Carbon_MPTable::getTableArray() const
{
    QByteArray block;
    QDataStream out(&block, QIODevice::WriteOnly);
    out << frameRect << rows << columns;
    frame.writeToStream(out);
    out << optionFlags << origin << minColumnSize << minRowSize << spare << tableFlags;
    // Offsets count from the start of the block, and the last one marks its end. Two cells of 22
    // and 24 bytes give a start value s, then s + 22 and s + 46, where s is BaseSize + 6.
    qint32 offset = BaseSize + 2 * (cells.size() + 1);
    out << qint16(offset);
    for (const Carbon_ETbCell &cell : cells) {
        offset += cell.getSizeOf();
        out << qint16(offset);
    }
    for (const Carbon_ETbCell &cell : cells)
        cell.writeToStream(out);
    return out.status() == QDataStream::Ok ? block : QByteArray();
}

QDataStream &operator<<(QDataStream &stream, const Carbon_ETbTextStyle &style)
{
    return style.writeToStream(stream);
}

QDataStream &operator>>(QDataStream &stream, Carbon_ETbTextStyle &style)
{
    return style.readFromStream(stream);
}

QDataStream &operator<<(QDataStream &stream, const Carbon_ETbCell &cell)
{
    return cell.writeToStream(stream);
}

// Always takes the newer layout; older cells have to be read with readOldETbCellFromStream.
QDataStream &operator>>(QDataStream &stream, Carbon_ETbCell &cell)
{
    return cell.readFromStream(stream);
}

QDataStream &operator<<(QDataStream &stream, const Carbon_ETbFrame &frame)
{
    return frame.writeToStream(stream);
}

QDataStream &operator>>(QDataStream &stream, Carbon_ETbFrame &frame)
{
    return frame.readFromStream(stream);
}
