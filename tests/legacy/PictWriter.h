/*
 * Builds a picture as one growing byte array: the constructor writes the header of the chosen
 * version, later calls append opcodes and operands and return the writer for chaining, and
 * finish() closes the picture. Calls must come in the order in which the bytes are to appear,
 * since nothing is moved or checked afterwards. Opcodes after the header go through op(), which
 * handles their width and alignment. The image methods write the map header, a colour table for
 * indexed pixels, the rectangles and the mode, then the rows, which packedRows() compresses with
 * packBits().
 */
#pragma once

// A small writer of QuickDraw pictures for tests, benchmarks and the fuzz
// corpus: the header of each version, opcodes with their operands, and the
// bit and pixel images in their PackBits rows.

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QVector>
#include <QtGlobal>

#include <algorithm>

namespace pictwriter
{

// PackBits of one row: runs of three or more repeated units, literals between.
inline QByteArray packBits(const QByteArray &row, int unit = 1)
{
    QByteArray out;
    // Bytes after the last whole unit are dropped, so the row length should be a multiple of unit,
    // which must not be 0.
    const int units = row.size() / unit;
    auto unitAt = [&](int i) { return row.mid(i * unit, unit); };
    int i = 0;
    while (i < units) {
        int run = 1;
        while (i + run < units && run < 128 && unitAt(i + run) == unitAt(i))
            ++run;
        // A pair becomes a run only when it ends the row; elsewhere it goes into a literal, where
        // it costs no extra count byte.
        if (run >= 3 || (run == 2 && i + run == units)) {
            // Three units give the count 254 and 128 units give 129. With unit 1 the row AA AA AA
            // BB becomes FE AA 00 BB.
            out.append(char(257 - run));
            out.append(unitAt(i));
            i += run;
            continue;
        }
        // The literal stops before three equal units so that they start the next run. It takes at
        // least one unit, because three equal units at i were already handled above, so the outer
        // loop cannot stall.
        int literal = 0;
        while (i + literal < units && literal < 128) {
            if (i + literal + 2 < units && unitAt(i + literal) == unitAt(i + literal + 1)
                && unitAt(i + literal) == unitAt(i + literal + 2))
                break;
            ++literal;
        }
        // The count is in units, not bytes, and stored less one: 128 units give 127.
        out.append(char(literal - 1));
        out.append(row.mid(i * unit, literal * unit));
        i += literal;
    }
    return out;
}

class PictWriter
{
public:
    // V1 has one-byte opcodes. The other two share two-byte opcodes and differ only in the 24
    // bytes after the 0x0C00 opcode.
    enum Version { V1, V2, V2Extended };

    // frame is top, left, bottom, right.
    PictWriter(Version version, qint16 top, qint16 left, qint16 bottom, qint16 right, qint32 hRes = 0x00480000,
               qint32 vRes = 0x00480000, QVector<qint16> source = {})
        : version(version), out(&bytes, QIODevice::WriteOnly)
    {
        out.setByteOrder(QDataStream::BigEndian);
        // The leading size word stays 0, even after finish().
        out << qint16(0) << top << left << bottom << right;
        if (version == V1) {
            out << quint8(0x11) << quint8(0x01);
            return;
        }
        out << quint16(0x0011) << quint16(0x02FF) << quint16(0x0C00);
        if (version == V2) {
            // These bounds are 16.16 fixed-point numbers in the order left, top, right, bottom,
            // unlike the frame: a left of 10 is written as 0x000A0000.
            out << qint32(-1) << qint32(left << 16) << qint32(top << 16) << qint32(right << 16)
                << qint32(bottom << 16) << qint32(0);
            return;
        }
        // A list without exactly four values is replaced by the frame. The resolutions are 16.16
        // as well, so the default 0x00480000 means 72 dots per inch.
        if (source.size() != 4)
            source = {top, left, bottom, right};
        out << qint16(-2) << qint16(0) << hRes << vRes << source[0] << source[1] << source[2] << source[3]
            << qint32(0);
    }

    bool isVersion1() const { return version == V1; }

    PictWriter &op(quint16 opcode)
    {
        if (version == V1) {
            out << quint8(opcode);
            return *this;
        }
        // Two-byte opcodes start at even offsets, so the pad byte for odd operands is written
        // here, by the next opcode. A longText() of two letters takes 9 bytes after the 40-byte
        // header; the following opcode then pads offset 49 and starts at 50.
        if (bytes.size() & 1)
            out << quint8(0);
        out << opcode;
        return *this;
    }
    PictWriter &byte(quint8 v) { return (out << v), *this; }
    PictWriter &word(qint16 v) { return (out << v), *this; }
    PictWriter &uword(quint16 v) { return (out << v), *this; }
    PictWriter &longw(qint32 v) { return (out << v), *this; }
    PictWriter &raw(const QByteArray &data)
    {
        out.writeRawData(data.constData(), data.size());
        return *this;
    }
    PictWriter &rect(qint16 top, qint16 left, qint16 bottom, qint16 right)
    {
        return (out << top << left << bottom << right), *this;
    }
    PictWriter &point(qint16 v, qint16 h) { return (out << v << h), *this; }
    PictWriter &rgb(quint16 r, quint16 g, quint16 b) { return (out << r << g << b), *this; }
    // The count is a single byte, so t may hold at most 255 bytes.
    PictWriter &text(const QByteArray &t) { return byte(quint8(t.size())).raw(t); }

    // Common opcodes.
    PictWriter &foreColor(quint16 r, quint16 g, quint16 b) { return op(0x1A).rgb(r, g, b); }
    PictWriter &backColor(quint16 r, quint16 g, quint16 b) { return op(0x1B).rgb(r, g, b); }
    PictWriter &shape(quint16 opcode, qint16 top, qint16 left, qint16 bottom, qint16 right)
    {
        return op(opcode).rect(top, left, bottom, right);
    }
    PictWriter &paintRect(qint16 top, qint16 left, qint16 bottom, qint16 right)
    {
        return shape(0x31, top, left, bottom, right);
    }
    PictWriter &longText(qint16 v, qint16 h, const QByteArray &t) { return op(0x28).point(v, h).text(t); }
    PictWriter &fontName(qint16 id, const QByteArray &name)
    {
        // The length word covers the two-byte id, the count byte and the name: 9 for a name of six
        // letters.
        return op(0x2C).word(qint16(name.size() + 3)).word(id).text(name);
    }

    // Rows of row bytes each, counted and packed (a count word above 250 bytes).
    PictWriter &packedRows(const QVector<QByteArray> &rows, int rowBytes, int unit = 1)
    {
        for (const QByteArray &row : rows) {
            const QByteArray packed = packBits(row, unit);
            // The unpacked length decides the count's width. At 250 bytes the worst case is two
            // literals, 252 bytes, which still fits one byte.
            if (rowBytes > 250)
                uword(quint16(packed.size()));
            else
                byte(quint8(packed.size()));
            raw(packed);
        }
        return *this;
    }

    // The pixel map header after the row-bytes word.
    PictWriter &pixMap(qint16 height, qint16 width, qint16 packType, qint16 pixelSize, qint16 cmpCount,
                       qint16 cmpSize)
    {
        rect(0, 0, height, width);
        word(0).word(packType).longw(0).longw(0x00480000).longw(0x00480000);
        word(pixelSize > 8 ? 16 : 0).word(pixelSize).word(cmpCount).word(cmpSize);
        return longw(0).longw(0).longw(0);
    }
    // A colour table of (value, r, g, b) entries.
    PictWriter &colorTable(const QVector<QVector<quint16>> &entries)
    {
        // The number of entries is stored less one, and each entry needs at least four values.
        longw(0).word(0).word(qint16(entries.size() - 1));
        for (const QVector<quint16> &e : entries)
            uword(e[0]).rgb(e[1], e[2], e[3]);
        return *this;
    }
    // Source and destination rectangles of an image, with its transfer mode.
    PictWriter &placement(qint16 height, qint16 width, qint16 top, qint16 left, qint16 bottom, qint16 right,
                          qint16 mode = 0)
    {
        return rect(0, 0, height, width).rect(top, left, bottom, right).word(mode);
    }

    // A one-bit bit map.
    PictWriter &bitsRect(const QVector<QByteArray> &rows, int width, qint16 top, qint16 left, bool packed)
    {
        // The first row sets the row bytes for the whole image, so all rows must be equally long.
        const int rowBytes = rows.isEmpty() ? 0 : rows.first().size();
        const qint16 h = qint16(rows.size());
        op(packed ? 0x98 : 0x90).uword(quint16(rowBytes));
        rect(0, 0, h, qint16(width)).placement(h, qint16(width), top, left, qint16(top + h), qint16(left + width));
        // Rows under 8 bytes are stored raw and without counts, even under the packed opcode.
        if (packed && rowBytes >= 8)
            return packedRows(rows, rowBytes);
        for (const QByteArray &row : rows)
            raw(row);
        return *this;
    }
    // An 8-bit indexed pixel map drawn at (top, left).
    PictWriter &indexed8(const QVector<QByteArray> &rows, int width, const QVector<QVector<quint16>> &table,
                         qint16 top, qint16 left)
    {
        const int rowBytes = rows.isEmpty() ? 0 : rows.first().size();
        const qint16 h = qint16(rows.size());
        // The high bit of the row-bytes word marks a pixel map rather than a bit map: 16 bytes a
        // row are written as 0x8010.
        op(0x98).uword(quint16(0x8000 | rowBytes)).pixMap(h, qint16(width), 0, 8, 1, 8).colorTable(table);
        placement(h, qint16(width), top, left, qint16(top + h), qint16(left + width));
        if (rowBytes >= 8)
            return packedRows(rows, rowBytes);
        for (const QByteArray &row : rows)
            raw(row);
        return *this;
    }
    // A 32-bit direct pixel map from rows of 0xRRGGBB pixels, in packed planes.
    PictWriter &direct32(const QVector<QVector<quint32>> &pixels, qint16 top, qint16 left, int cmpCount = 3)
    {
        const qint16 h = qint16(pixels.size());
        const int w = pixels.isEmpty() ? 0 : pixels.first().size();
        const int rowBytes = 4 * w;
        op(0x9A).longw(0xFF).uword(quint16(0x8000 | rowBytes)).pixMap(h, qint16(w), 4, 32, qint16(cmpCount), 8);
        placement(h, qint16(w), top, left, qint16(top + h), qint16(left + w));
        QVector<QByteArray> rows;
        for (const QVector<quint32> &line : pixels) {
            QByteArray planes;
            // Each row holds all red bytes, then all green, then all blue, after a plane of 0xFF
            // when cmpCount is 4. The pixels 0x112233 and 0x445566 give 11 44 22 55 33 66.
            for (int c = (cmpCount == 4 ? 3 : 2); c >= 0; --c)
                for (quint32 p : line)
                    planes.append(char(c == 3 ? 0xFF : (p >> (8 * c)) & 0xFF));
            rows.append(planes);
        }
        return packedRows(rows, rowBytes);
    }
    // A 16-bit direct pixel map of 1-5-5-5 words, packType 3 when packed.
    PictWriter &direct16(const QVector<QVector<quint16>> &pixels, qint16 top, qint16 left)
    {
        const qint16 h = qint16(pixels.size());
        const int w = pixels.isEmpty() ? 0 : pixels.first().size();
        const int rowBytes = 2 * w;
        const bool packed = rowBytes >= 8;
        op(0x9A).longw(0xFF).uword(quint16(0x8000 | rowBytes)).pixMap(h, qint16(w), packed ? 3 : 1, 16, 3, 5);
        placement(h, qint16(w), top, left, qint16(top + h), qint16(left + w));
        QVector<QByteArray> rows;
        for (const QVector<quint16> &line : pixels) {
            QByteArray row;
            for (quint16 p : line)
                row.append(char(p >> 8)).append(char(p & 0xFF));
            rows.append(row);
        }
        // Packing in two-byte units repeats whole pixels: four pixels of 0x7C00 become FD 7C 00.
        if (packed)
            return packedRows(rows, rowBytes, 2);
        for (const QByteArray &row : rows)
            raw(row);
        return *this;
    }

    QByteArray finish()
    {
        // Call finish() once, since each call appends another end opcode.
        op(version == V1 ? 0xFF : 0x00FF);
        return bytes;
    }
    // The bytes so far, without the end opcode.
    const QByteArray &data() const { return bytes; }

private:
    Version version;
    // Must stay declared before out, which the constructor opens on this array.
    QByteArray bytes;
    QDataStream out;
};

} // namespace pictwriter
