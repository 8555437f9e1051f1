#pragma once

// Small writers of the test's own Excel files: BIFF records, OLE2 compound
// files and xlsx packages, with the handles the damage cases patch.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtEndian>

#include <zip.h>

#include <algorithm>
#include <cstring>

namespace ExcelTest
{

// ---------------------------------------------------------------- bytes

struct Bytes {
    QByteArray data;
    Bytes &u8(int v)
    {
        data.append(char(v & 0xFF));
        return *this;
    }
    Bytes &u16(int v)
    {
        uchar b[2];
        qToLittleEndian<quint16>(quint16(v), b);
        data.append(reinterpret_cast<char *>(b), 2);
        return *this;
    }
    // Takes a qint64 so that both the full unsigned range and negative markers can be passed: -2
    // is written as FE FF FF FF.
    Bytes &u32(qint64 v)
    {
        uchar b[4];
        qToLittleEndian<quint32>(quint32(v), b);
        data.append(reinterpret_cast<char *>(b), 4);
        return *this;
    }
    Bytes &f64(double v)
    {
        // The bits are copied into an integer first, so the double goes through the same
        // byte-order conversion as the other fields.
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        uchar b[8];
        qToLittleEndian<quint64>(bits, b);
        data.append(reinterpret_cast<char *>(b), 8);
        return *this;
    }
    Bytes &raw(const QByteArray &b)
    {
        data.append(b);
        return *this;
    }
    // One byte per character, so a length taken from s.size() fits; characters above U+00FF do not
    // survive.
    Bytes &latin1(const QString &s)
    {
        data.append(s.toLatin1());
        return *this;
    }
    // Writes neither a length nor a terminator. A surrogate pair goes out as two units, which
    // matches what QString::size() counts.
    Bytes &utf16(const QString &s)
    {
        for (QChar c : s)
            u16(c.unicode());
        return *this;
    }
    // Lets a finished chain be passed straight to record() or returned as a byte array.
    operator QByteArray() const { return data; }
};

// Overwrites four bytes in place and leaves the file's size alone; offset + 4 must not pass the
// end of the file.
inline void patch32(QByteArray &file, qint64 offset, qint64 value)
{
    uchar b[4];
    qToLittleEndian<quint32>(quint32(value), b);
    std::memcpy(file.data() + offset, b, 4);
}
inline void patch16(QByteArray &file, qint64 offset, int value)
{
    uchar b[2];
    qToLittleEndian<quint16>(quint16(value), b);
    std::memcpy(file.data() + offset, b, 2);
}

// ---------------------------------------------------------------- BIFF

namespace Biff
{
// The length field has 16 bits and nothing is split into CONTINUE records, so data must stay below
// 65536 bytes. With empty data and type 0x000A the result is 0A 00 00 00.
inline QByteArray record(int type, const QByteArray &data)
{
    return Bytes().u16(type).u16(data.size()).raw(data);
}
// The type decides the body's size: 16 bytes for 0x0809, 4 for 0x0009, and 6 for the types in
// between, 0x0209 and 0x0409.
inline QByteArray bof(int version, int kind, int type = 0x0809)
{
    Bytes b;
    b.u16(version).u16(kind);
    if (type == 0x0809)
        b.u16(0).u16(0).u32(0).u32(0);
    else if (type != 0x0009)
        b.u16(0);
    return record(type, b);
}
inline QByteArray eof()
{
    return record(0x000A, QByteArray());
}
// A BIFF8 text: flags byte and characters, 8-bit when they fit.
inline QByteArray text8(const QString &s)
{
    // One character above U+00FF makes the whole string two bytes per character. The character
    // count is left to the caller because its width differs: one byte in boundSheet(), two in
    // sst() and label().
    bool wide = false;
    for (QChar c : s)
        wide = wide || c.unicode() > 0xFF;
    Bytes b;
    b.u8(wide ? 1 : 0);
    return wide ? b.utf16(s) : b.latin1(s);
}
inline QByteArray boundSheet(const QString &name, int type = 0, bool biff5 = false)
{
    Bytes b;
    // The leading zero is a placeholder for the offset of the sheet's BOF; workbook() patches it
    // at the record's start + 4.
    b.u32(0).u8(0).u8(type).u8(name.size());
    return record(0x0085, biff5 ? b.latin1(name).data : b.raw(text8(name)).data);
}
inline QByteArray sst(const QStringList &strings)
{
    Bytes b;
    // The total and the unique count are written alike, as if each string were used once.
    // labelSst() refers to a string by its position in this list, from 0.
    b.u32(strings.size()).u32(strings.size());
    for (const QString &s : strings)
        b.u16(s.size()).raw(text8(s));
    return record(0x00FC, b);
}
// Only the number format is set. Cells name an XF by its position among the XF records, so the
// order in which these are written gives the indexes.
inline QByteArray xf(int format)
{
    Bytes b;
    b.u16(0).u16(format).u16(0).u16(0).u16(0).u16(0).u32(0).u32(0).u16(0);
    return record(0x00E0, b);
}
inline QByteArray format(int index, const QString &text, bool biff5 = false)
{
    // BIFF5 has a one-byte length and 8-bit text; BIFF8 has a two-byte length with the flags byte
    // of text8() after it.
    Bytes b;
    b.u16(index);
    if (biff5)
        b.u8(text.size()).latin1(text);
    else
        b.u16(text.size()).raw(text8(text));
    return record(0x041E, b);
}
// 1 selects the 1904 date system, 0 the 1900 one.
inline QByteArray dateMode(int v)
{
    return record(0x0022, Bytes().u16(v));
}
// The last row and column are exclusive: rows 0 to 9 are given as 0 and 10. BIFF8 holds the rows
// in 32 bits, BIFF5 in 16.
inline QByteArray dimensions(int firstRow, int lastRowPlus1, int firstColumn, int lastColumnPlus1, bool biff5 = false)
{
    Bytes b;
    if (biff5)
        b.u16(firstRow).u16(lastRowPlus1);
    else
        b.u32(firstRow).u32(lastRowPlus1);
    return record(0x0200, b.u16(firstColumn).u16(lastColumnPlus1).u16(0));
}
inline QByteArray number(int row, int column, int xf, double v)
{
    return record(0x0203, Bytes().u16(row).u16(column).u16(xf).f64(v));
}
// The value must already be RK-encoded: bit 1 marks an integer held in the upper 30 bits, bit 0 a
// division by 100. So 22 is the integer 5, and 23 is 0.05.
inline QByteArray rk(int row, int column, int xf, qint32 value)
{
    return record(0x027E, Bytes().u16(row).u16(column).u16(xf).u32(quint32(value)));
}
inline QByteArray mulRk(int row, int column, const QVector<QPair<int, qint32>> &cells)
{
    Bytes b;
    b.u16(row).u16(column);
    for (const auto &c : cells)
        b.u16(c.first).u32(quint32(c.second));
    // The record ends with its last column: three cells from column 2 give 4.
    return record(0x00BD, b.u16(column + cells.size() - 1));
}
inline QByteArray mulBlank(int row, int column, int count)
{
    Bytes b;
    b.u16(row).u16(column);
    for (int i = 0; i < count; ++i)
        b.u16(0);
    return record(0x00BE, b.u16(column + count - 1));
}
inline QByteArray blank(int row, int column)
{
    return record(0x0201, Bytes().u16(row).u16(column).u16(0));
}
inline QByteArray labelSst(int row, int column, int index)
{
    return record(0x00FD, Bytes().u16(row).u16(column).u16(0).u32(index));
}
inline QByteArray label(int row, int column, const QString &s, bool biff5 = false)
{
    Bytes b;
    b.u16(row).u16(column).u16(0).u16(s.size());
    return record(0x0204, biff5 ? b.latin1(s).data : b.raw(text8(s)).data);
}
// With error 0 the value is a Boolean, with error 1 it is an error code.
inline QByteArray boolErr(int row, int column, int value, int error)
{
    return record(0x0205, Bytes().u16(row).u16(column).u16(0).u8(value).u8(error));
}
// A formula's cached result: a number, or a special result (0 text, 1
// Boolean, 2 error) with its byte.
inline QByteArray formulaNumber(int row, int column, int xf, double v)
{
    // The closing zero is the length of the formula's tokens, so the cached result is all that a
    // reader can take from the cell.
    return record(0x0006, Bytes().u16(row).u16(column).u16(xf).f64(v).u16(0).u32(0).u16(0));
}
inline QByteArray formulaSpecial(int row, int column, int kind, int value)
{
    Bytes b;
    // The eight result bytes are kind, 0, value, three zeros and 0xFFFF. The 0xFFFF tells a reader
    // that this is no double. For kind 0 the text itself is not here: a string() record must
    // follow directly.
    b.u16(row).u16(column).u16(0).u8(kind).u8(0).u8(value).u8(0).u8(0).u8(0).u16(0xFFFF);
    return record(0x0006, b.u16(0).u32(0).u16(0));
}
inline QByteArray string(const QString &s, bool biff5 = false)
{
    Bytes b;
    b.u16(s.size());
    return record(0x0207, biff5 ? b.latin1(s).data : b.raw(text8(s)).data);
}
inline QByteArray obj(int type)
{
    // The 0x12 is the size of what follows it: type, id and flags at two bytes each and twelve
    // zero bytes make 18.
    return record(0x005D, Bytes().u16(0x15).u16(0x12).u16(type).u16(1).u16(0).u32(0).u32(0).u32(0));
}
// The key and the verifier that XOR obfuscation gives the default
// write-protection password "VelvetSweatshop" (as a real workbook of
// another program holds them).
constexpr int DefaultXorKey = 0xB359, DefaultXorVerifier = 0x9A0A;

// The stream obfuscated with XOR under the default password, as Excel
// writes a workbook protected only against writing: a FILEPASS after the
// first BOF (BIFF8: with its type 0 ahead), every record's data but those
// left plain mixed with the password's array from the record's end on.
// The sheet list's offsets move past the FILEPASS.
inline QByteArray xorObfuscated(const QByteArray &stream, bool biff5, int key = DefaultXorKey,
                                int verifier = DefaultXorVerifier)
{
    const QByteArray password("VelvetSweatshop");
    static const uchar pad[15] = {0xBB, 0xFF, 0xFF, 0xBA, 0xFF, 0xFF, 0xB9, 0x80, 0x00, 0xBE, 0x0F, 0x00, 0xBF, 0x0F, 0x00};
    uchar array[16];
    // The password has 15 characters, so only the last place is filled from pad. Even places are
    // mixed with the key's low byte, odd ones with its high byte. The array uses DefaultXorKey
    // whatever key is passed, so another key or verifier changes only what the FILEPASS states.
    for (int k = 0; k < 16; ++k) {
        const uchar b = uchar((k < password.size() ? uchar(password.at(k)) : pad[k - password.size()]) ^
                              (k % 2 ? DefaultXorKey >> 8 : DefaultXorKey & 0xFF));
        // Rotates the byte left by two bits: 0x81 becomes 0x06.
        array[k] = uchar((b << 2) | (b >> 6));
    }
    // The stream must begin with a complete BOF record, because its length decides where the
    // FILEPASS goes: after a 16-byte BOF body, at byte 20.
    const int firstLength = qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(stream.constData()) + 2);
    const QByteArray pass = record(0x002F, biff5 ? Bytes().u16(key).u16(verifier).data
                                                 : Bytes().u16(0).u16(key).u16(verifier).data);
    QByteArray out = stream.left(4 + firstLength) + pass + stream.mid(4 + firstLength);
    // Record headers stay plain and lengths do not change, so the walk can go on over bytes it has
    // already mixed.
    for (int pos = 0; pos + 4 <= out.size();) {
        const int type = qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(out.constData()) + pos);
        const int length = qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(out.constData()) + pos + 2);
        const int start = pos + 4;
        if (type == 0x0085) {
            const quint32 at = qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(out.constData()) + start);
            // The FILEPASS record adds 10 bytes in BIFF8 and 8 in BIFF5 to each sheet's offset.
            patch32(out, start, at + quint32(pass.size()));
        }
        // A reader needs the BOF and the FILEPASS before it has a key, so both stay plain, as does
        // the four-byte offset that opens a sheet-list entry.
        if (type != 0x0809 && type != 0x002F)
            for (int k = type == 0x0085 ? 4 : 0; k < length; ++k) {
                // The array index follows the position in the final stream, so the FILEPASS has to
                // be in place before this runs. With start 24 and length 8, the first byte uses
                // array[0] and the next array[1].
                const uchar b = uchar(uchar(out.at(start + k)) ^ array[(start + length + k) % 16]);
                // Rotates right by three bits after the XOR; a reader undoes it in reverse,
                // rotating left by three and then applying the XOR.
                out[start + k] = char((b >> 3) | (b << 5));
            }
        pos = start + length;
    }
    return out;
}

// A workbook stream: the globals (with the sheet list and what else is
// given) and each sheet's records between its BOF and EOF.
inline QByteArray workbook(const QStringList &names, const QByteArray &globals, const QVector<QByteArray> &sheets,
                           bool biff5 = false)
{
    const int version = biff5 ? 0x0500 : 0x0600;
    QByteArray s = bof(version, 0x0005);
    s += globals;
    // Where each sheet-list record starts in s, kept because the offsets are known only once the
    // sheets are appended.
    QVector<int> entries;
    for (const QString &n : names) {
        entries.append(s.size());
        s += boundSheet(n, 0, biff5);
    }
    s += eof();
    // Each sheet-list entry gives where its sheet's BOF lies.
    for (int i = 0; i < sheets.size(); ++i) {
        // The patch comes before the append, while s.size() is still the place where this sheet's
        // BOF will start; + 4 skips the record header. A sheet without a name is written but not
        // listed, and a name without a sheet keeps offset 0.
        if (i < entries.size())
            patch32(s, entries.at(i) + 4, s.size());
        s += bof(version, 0x0010) + sheets.at(i) + eof();
    }
    return s;
}
} // namespace Biff

// BIFF2-4 worksheet files.
namespace Biff4
{
inline QByteArray bof(int type = 0x0409)
{
    return Biff::bof(0, 0x0010, type);
}
inline QByteArray dimensions(int firstRow, int lastRowPlus1, int firstColumn, int lastColumnPlus1)
{
    return Biff::record(0x0200, Bytes().u16(firstRow).u16(lastRowPlus1).u16(firstColumn).u16(lastColumnPlus1).u16(0));
}
inline QByteArray number(int row, int column, int xf, double v)
{
    return Biff::number(row, column, xf, v);
}
inline QByteArray label(int row, int column, const QString &s)
{
    // Unlike BIFF8, no flags byte stands between the length and the 8-bit text.
    return Biff::record(0x0204, Bytes().u16(row).u16(column).u16(0).u16(s.size()).latin1(s));
}
inline QByteArray format(const QString &text)
{
    return Biff::record(0x041E, Bytes().u16(0).u8(text.size()).latin1(text));
}
// formatRow is the position of a FORMAT record, from 0; format() above writes the same zero index
// every time, so only the order tells formats apart.
inline QByteArray xf(int formatRow)
{
    return Biff::record(0x0443, Bytes().u8(0).u8(formatRow).u16(0).u16(0).u16(0).u16(0).u16(0).u32(0).u16(0));
}
inline QByteArray formulaText(int row, int column)
{
    // The result bytes are six zeros and 0xFFFF, which announces a text; string() has to supply it
    // in the next record.
    Bytes b;
    b.u16(row).u16(column).u16(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u16(0xFFFF).u16(0).u16(0);
    return Biff::record(0x0406, b);
}
inline QByteArray string(const QString &s)
{
    return Biff::record(0x0207, Bytes().u16(s.size()).latin1(s));
}
// BIFF2 cells: three attribute bytes, the first holding the XF index.
inline QByteArray number2(int row, int column, int attribute, double v)
{
    return Biff::record(0x0003, Bytes().u16(row).u16(column).u8(attribute).u8(0).u8(0).f64(v));
}
inline QByteArray xf2(int formatRow)
{
    return Biff::record(0x0043, Bytes().u8(0).u8(0).u8(formatRow).u8(0));
}
inline QByteArray format2(const QString &text)
{
    return Biff::record(0x001E, Bytes().u8(text.size()).latin1(text));
}
// A BIFF2 cell has only six bits for its XF index. The value 63 there means that the real index
// stands in an IXFE record just ahead of the cell.
inline QByteArray ixfe(int index)
{
    return Biff::record(0x0044, Bytes().u16(index));
}

// A whole worksheet of version 2, 3 or 4 with the records a spreadsheet
// program writes: formats, XFs naming them, DIMENSIONS, a title row, numbers,
// dates, elapsed times and text formulas with their STRING records.
inline QByteArray worksheet(int version, bool date1904)
{
    const bool v2 = version == 2;
    const auto rec = Biff::record;
    Bytes file;
    file.raw(Biff::bof(0, 0x0010, version == 2 ? 0x0009 : version == 3 ? 0x0209 : 0x0409));
    if (date1904)
        file.raw(rec(0x0022, Bytes().u16(1)));
    const QStringList formats{"General", "0.00", "yyyy-mm-dd", "[h]:mm:ss"};
    for (const QString &f : formats)
        file.raw(version == 4 ? rec(0x041E, Bytes().u16(0).u8(f.size()).latin1(f)) : rec(0x001E, Bytes().u8(f.size()).latin1(f)));
    // XF i names format i, so the cells below use XF 1 for "0.00", 2 for the date and 3 for the
    // elapsed time.
    for (int i = 0; i < formats.size(); ++i) {
        if (v2)
            file.raw(rec(0x0043, Bytes().u8(0).u8(0).u8(i).u8(0)));
        else
            file.raw(rec(version == 3 ? 0x0243 : 0x0443, Bytes().u8(0).u8(i).raw(QByteArray(10, '\0'))));
    }
    // day is a serial number in the 1900 date system, and lap a duration in days: 1.5 shows as
    // 36:00:00 under [h]:mm:ss.
    struct Row {
        QString name;
        double value, day, lap;
        QString note;
    };
    const QVector<Row> rows{{"alpha", 12.5, 36526, 1.5, "one"},
                            {QStringLiteral("Z\u00fcrich"), -0.75, 40000, 0.25, "two"},
                            {"gamma", 1000, 20000, 100.0 / 24, "three"}};
    // The row count includes the title row. BIFF2 has its own record type here and lacks the final
    // reserved field.
    file.raw(rec(v2 ? 0x0000 : 0x0200, v2 ? Bytes().u16(0).u16(rows.size() + 1).u16(0).u16(5)
                                          : Bytes().u16(0).u16(rows.size() + 1).u16(0).u16(5).u16(0)));
    const auto label = [&](int r, int c, const QString &t) {
        return v2 ? rec(0x0004, Bytes().u16(r).u16(c).u8(0).u8(0).u8(0).u8(t.size()).latin1(t))
                  : rec(0x0204, Bytes().u16(r).u16(c).u16(0).u16(t.size()).latin1(t));
    };
    const auto number = [&](int r, int c, int xf, double v) {
        return v2 ? rec(0x0003, Bytes().u16(r).u16(c).u8(xf).u8(0).u8(0).f64(v))
                  : rec(0x0203, Bytes().u16(r).u16(c).u16(xf).f64(v));
    };
    // A formula of one string token, its cached result a text in STRING.
    const auto formula = [&](int r, int c, const QString &t) {
        // Token 0x17 is a string constant with a one-byte length: "one" becomes 17 03 6F 6E 65.
        const QByteArray tokens = Bytes().u8(0x17).u8(t.size()).latin1(t);
        const QByteArray result = Bytes().u16(0).u16(0).u16(0).u16(0xFFFF);
        // BIFF2 holds the token length and the STRING length in one byte each, later versions in
        // two. The STRING record is joined on here so that nothing can come between it and its
        // formula.
        if (v2)
            return rec(0x0006, Bytes().u16(r).u16(c).u8(0).u8(0).u8(0).raw(result).u8(0).u8(tokens.size()).raw(tokens)) +
                   rec(0x0007, Bytes().u8(t.size()).latin1(t));
        return rec(version == 3 ? 0x0206 : 0x0406,
                   Bytes().u16(r).u16(c).u16(0).raw(result).u16(0).u16(tokens.size()).raw(tokens)) +
               rec(0x0207, Bytes().u16(t.size()).latin1(t));
    };
    const QStringList titles{"Name", "Value", "Day", "Lap", "Note"};
    for (int c = 0; c < titles.size(); ++c)
        file.raw(label(0, c, titles.at(c)));
    // The 1904 system starts 1462 days later, so 36526 (2000-01-01) is written as 35064 and still
    // names the same day. The laps are durations and are not shifted.
    const double shift = date1904 ? 1462 : 0;
    for (int r = 0; r < rows.size(); ++r) {
        const Row &row = rows.at(r);
        file.raw(label(r + 1, 0, row.name))
            .raw(number(r + 1, 1, 1, row.value))
            .raw(number(r + 1, 2, 2, row.day - shift))
            .raw(number(r + 1, 3, 3, row.lap))
            .raw(formula(r + 1, 4, row.note));
    }
    file.raw(Biff::eof());
    return file;
}
} // namespace Biff4

// ---------------------------------------------------------------- compound files

struct CompoundEntry {
    QString name;
    QByteArray data;
    int type = 2; // 1 storage, 2 stream
};

// A compound file and where its pieces went.
struct Compound {
    QByteArray file;
    QVector<int> fatSectors;
    QVector<int> difatSectors;
    QVector<int> directorySectors;
    QVector<int> miniFatSectors;
    // The sectors holding the mini stream, eight mini sectors in each: mini sector 9 lies in
    // rootSectors[1] at byte 64.
    QVector<int> rootSectors;
    QVector<QVector<int>> streamSectors; // per entry; mini sectors for small streams

    // The header fills the first 512 bytes, so sector 0 starts at 512 and sector 3 at 2048.
    static qint64 sectorOffset(int sector) { return (qint64(sector) + 1) * 512; }
    // A FAT sector holds 128 links of four bytes: entry 130 is in the second FAT sector, 8 bytes
    // in.
    qint64 fatEntryOffset(int entry) const { return sectorOffset(fatSectors.at(entry / 128)) + (entry % 128) * 4; }
    qint64 miniFatEntryOffset(int entry) const
    {
        return sectorOffset(miniFatSectors.at(entry / 128)) + (entry % 128) * 4;
    }
    // Directory entry i (0 is the root).
    qint64 entryOffset(int i) const { return sectorOffset(directorySectors.at(i / 4)) + (i % 4) * 128; }
    // Redirects the link of one sector: its own number makes the chain loop, -2 ends it early.
    void setFat(int entry, qint64 value) { patch32(file, fatEntryOffset(entry), value); }
};

// Streams of 4096 bytes and more get sectors of their own, smaller ones go to
// the mini stream. extraFatSectors lists more FAT sectors than needed, so
// that DIFAT sectors can be had without a large file.
inline Compound writeCompound(const QVector<CompoundEntry> &entries, int extraFatSectors = 0)
{
    Compound c;
    QVector<qint32> fat;
    QVector<qint32> miniFat;
    QByteArray body; // sectors 0..n-1
    // Adds one FAT entry for each 512-byte block, so fat.size() is the next free sector number and
    // body holds exactly that many sectors. Sectors of a chain are adjacent: 1300 bytes starting
    // at sector 0 give the links 1, 2, -2, and the last block is padded with zeros. Empty data
    // gets no sector.
    auto allocate = [&](const QByteArray &data) {
        QVector<int> sectors;
        const int n = (data.size() + 511) / 512;
        for (int i = 0; i < n; ++i) {
            const int s = fat.size();
            sectors.append(s);
            fat.append(i + 1 < n ? s + 1 : -2);
            QByteArray block = data.mid(i * 512, 512);
            block.append(QByteArray(512 - block.size(), '\0'));
            body.append(block);
        }
        return sectors;
    };
    QByteArray mini;
    c.streamSectors.resize(entries.size());
    QVector<int> starts(entries.size(), -2);
    for (int i = 0; i < entries.size(); ++i) {
        const CompoundEntry &e = entries.at(i);
        if (e.type != 2)
            continue;
        // This limit must equal the cutoff in the header below, since a reader decides by a
        // stream's size whether its start is a sector or a mini sector.
        if (e.data.size() >= 4096) {
            c.streamSectors[i] = allocate(e.data);
        } else if (!e.data.isEmpty()) {
            // 100 bytes take two mini sectors with 28 zeros of padding, so mini sector m lies at m
            // * 64 in the mini stream.
            const int n = (e.data.size() + 63) / 64;
            for (int k = 0; k < n; ++k) {
                const int m = miniFat.size();
                c.streamSectors[i].append(m);
                miniFat.append(k + 1 < n ? m + 1 : -2);
            }
            QByteArray padded = e.data;
            padded.append(QByteArray(n * 64 - e.data.size(), '\0'));
            mini.append(padded);
        }
        starts[i] = c.streamSectors[i].isEmpty() ? -2 : c.streamSectors[i].first();
    }
    // The mini stream is complete only after all entries are placed; it then becomes an ordinary
    // chain owned by the root entry.
    c.rootSectors = allocate(mini);
    QByteArray miniFatBytes;
    for (qint32 v : miniFat)
        miniFatBytes.append(Bytes().u32(v).data);
    // Unused places are filled with -1, because a zero would read as a link to mini sector 0.
    while (miniFatBytes.size() % 512)
        miniFatBytes.append(Bytes().u32(-1).data);
    c.miniFatSectors = allocate(miniFatBytes);

    QByteArray directory;
    // Each entry comes to exactly 128 bytes. The name field has 64 bytes including the terminator,
    // so a name may have 31 characters, and its length counts bytes with the terminator: "Book"
    // gives 10.
    auto dirEntry = [](const QString &name, int type, int child, int right, int start, qint64 size) {
        Bytes b;
        b.utf16(name);
        b.data.append(QByteArray(64 - name.size() * 2, '\0'));
        b.u16((name.size() + 1) * 2).u8(type).u8(1).u32(-1).u32(right).u32(child);
        b.data.append(QByteArray(16 + 4 + 16, '\0'));
        b.u32(start).u32(size).u32(0);
        return b.data;
    };
    directory += dirEntry(QStringLiteral("Root Entry"), 5, entries.isEmpty() ? -1 : 1, -1,
                          c.rootSectors.isEmpty() ? -2 : c.rootSectors.first(), mini.size());
    // The entries hang below the root as one chain of right siblings. Entry i of the list is
    // directory entry i + 1, so its neighbour is i + 2, and -1 ends the chain. Storages get no
    // children.
    for (int i = 0; i < entries.size(); ++i)
        directory += dirEntry(entries.at(i).name, entries.at(i).type, -1, i + 1 < entries.size() ? i + 2 : -1,
                              starts.at(i), entries.at(i).data.size());
    while (directory.size() % 512)
        directory.append(QByteArray(128, '\0'));
    c.directorySectors = allocate(directory);

    // FAT and DIFAT sectors come last; their count depends on itself.
    const int data = fat.size();
    // Raises the count until the FAT also covers its own and the DIFAT's sectors. With 300 data
    // sectors and no extras, 1 leads to a need of 3, and 3 needs 3, so the loop stops.
    int fatCount = extraFatSectors + 1, difatCount = 0;
    while (true) {
        // The header lists 109 FAT sectors and each DIFAT sector 127 more: 110 need one DIFAT
        // sector, 237 need two.
        difatCount = fatCount > 109 ? (fatCount - 109 + 126) / 127 : 0;
        const int need = (data + fatCount + difatCount + 127) / 128 + extraFatSectors;
        if (need <= fatCount)
            break;
        fatCount = need;
    }
    // FAT sectors are numbered before DIFAT sectors, and the blocks must be appended to body in
    // that same order. In the FAT they mark themselves with -3 and -4.
    for (int i = 0; i < fatCount; ++i) {
        c.fatSectors.append(fat.size());
        fat.append(-3);
    }
    for (int i = 0; i < difatCount; ++i) {
        c.difatSectors.append(fat.size());
        fat.append(-4);
    }
    while (fat.size() < fatCount * 128)
        fat.append(-1);
    for (int i = 0; i < fatCount; ++i) {
        Bytes b;
        for (int k = 0; k < 128; ++k)
            b.u32(fat.at(i * 128 + k));
        body.append(b.data);
    }
    for (int d = 0; d < difatCount; ++d) {
        Bytes b;
        for (int k = 0; k < 127; ++k) {
            const int index = 109 + d * 127 + k;
            b.u32(index < fatCount ? c.fatSectors.at(index) : -1);
        }
        // The last four bytes of a DIFAT sector link to the next one; -2 ends the chain.
        b.u32(d + 1 < difatCount ? c.difatSectors.at(d + 1) : -2);
        body.append(b.data);
    }
    Bytes header;
    header.raw(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    header.data.append(QByteArray(16, '\0'));
    // The 9 and the 6 are powers of two: sectors of 512 bytes and mini sectors of 64.
    header.u16(0x3E).u16(3).u16(0xFFFE).u16(9).u16(6);
    header.data.append(QByteArray(6, '\0'));
    header.u32(0).u32(fatCount).u32(c.directorySectors.first()).u32(0).u32(4096);
    header.u32(c.miniFatSectors.isEmpty() ? -2 : c.miniFatSectors.first()).u32(c.miniFatSectors.size());
    header.u32(difatCount ? c.difatSectors.first() : -2).u32(difatCount);
    // These 109 places bring the header to exactly 512 bytes, on which sectorOffset() relies.
    for (int i = 0; i < 109; ++i)
        header.u32(i < fatCount ? c.fatSectors.at(i) : -1);
    c.file = header.data + body;
    return c;
}

// ---------------------------------------------------------------- xlsx packages

// Writes the parts as a zip package; stored (not deflated) when level is 0.
inline bool writePackage(const QString &path, const QVector<QPair<QString, QByteArray>> &parts, int level = 6)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    // After a failure the remaining steps are skipped, but the loop still ends at zipClose(),
    // which has to release the handle.
    bool ok = true;
    for (const auto &part : parts) {
        zip_fileinfo info{};
        const QByteArray name = part.first.toUtf8();
        ok = ok && zipOpenNewFileInZip64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                         level ? Z_DEFLATED : 0, level, 1) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, part.second.constData(), unsigned(part.second.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose() stands first in the condition so that it runs even when ok is already false.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// Names and workbookPr go in as given, so they must already be valid inside XML. Sheet i gets rId
// i + 1, the id that xmlRelations() gives to target i; withIds false leaves the link out.
inline QByteArray xmlWorkbook(const QStringList &names, const QString &workbookPr = QString(), bool withIds = true)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workbook "
                   "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                   "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    if (!workbookPr.isEmpty())
        x += "<workbookPr " + workbookPr.toUtf8() + "/>";
    x += "<sheets>";
    for (int i = 0; i < names.size(); ++i) {
        x += "<sheet name=\"" + names.at(i).toUtf8() + "\" sheetId=\"" + QByteArray::number(i + 1) + "\"";
        if (withIds)
            x += " r:id=\"rId" + QByteArray::number(i + 1) + "\"";
        x += "/>";
    }
    return x + "</sheets></workbook>";
}

inline QByteArray xmlRelations(const QStringList &targets, const QStringList &types = {})
{
    QByteArray x = "<?xml version=\"1.0\"?><Relationships "
                   "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int i = 0; i < targets.size(); ++i) {
        // Targets without a type of their own count as worksheets.
        const QString type = i < types.size() ? types.at(i) : QStringLiteral("worksheet");
        x += "<Relationship Id=\"rId" + QByteArray::number(i + 1) +
             "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + type.toUtf8() +
             "\" Target=\"" + targets.at(i).toUtf8() + "\"/>";
    }
    return x + "</Relationships>";
}

inline QByteArray xmlSharedStrings(const QStringList &strings)
{
    QByteArray x = "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (const QString &s : strings)
        x += "<si><t>" + s.toUtf8() + "</t></si>";
    return x + "</sst>";
}

// numFmts as id=code pairs, cellXfs as numFmtId values (an entry of the form
// "id/apply/xfId" names applyNumberFormat and xfId too).
inline QByteArray xmlStyles(const QVector<QPair<int, QString>> &formats, const QStringList &cellXfs,
                            const QStringList &cellStyleXfs = {QStringLiteral("0")})
{
    QByteArray x = "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    if (!formats.isEmpty()) {
        x += "<numFmts count=\"" + QByteArray::number(formats.size()) + "\">";
        for (const auto &f : formats)
            x += "<numFmt numFmtId=\"" + QByteArray::number(f.first) + "\" formatCode=\"" + f.second.toUtf8() + "\"/>";
        x += "</numFmts>";
    }
    auto list = [](const QStringList &entries) {
        QByteArray y;
        for (const QString &e : entries) {
            // "14/1/0" gives numFmtId 14, applyNumberFormat 1 and xfId 0, while a plain "14"
            // leaves the last two attributes out.
            const QStringList p = e.split(QLatin1Char('/'));
            y += "<xf numFmtId=\"" + p.at(0).toUtf8() + "\" fontId=\"0\"";
            if (p.size() > 1)
                y += " applyNumberFormat=\"" + p.at(1).toUtf8() + "\"";
            if (p.size() > 2)
                y += " xfId=\"" + p.at(2).toUtf8() + "\"";
            y += "/>";
        }
        return y;
    };
    // The one font is there because every xf entry above refers to fontId 0.
    x += "<fonts count=\"1\"><font><sz val=\"10\"/></font></fonts>";
    x += "<cellStyleXfs>" + list(cellStyleXfs) + "</cellStyleXfs>";
    x += "<cellXfs>" + list(cellXfs) + "</cellXfs>";
    return x + "</styleSheet>";
}

inline QByteArray xmlSheet(const QByteArray &dimension, const QByteArray &rows)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                   "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    // An empty dimension leaves the element out altogether. rows is inserted as ready-made XML.
    if (!dimension.isEmpty())
        x += "<dimension ref=\"" + dimension + "\"/>";
    return x + "<sheetData>" + rows + "</sheetData></worksheet>";
}

// A package of one workbook with its sheets as sheetN.xml.
inline QVector<QPair<QString, QByteArray>> package(const QStringList &names, const QVector<QByteArray> &sheets,
                                                   const QStringList &strings, const QByteArray &styles,
                                                   const QString &workbookPr = QString())
{
    QVector<QPair<QString, QByteArray>> parts;
    // Targets are relative to the xl folder of the workbook part, whereas the part names below
    // carry the full path; both must count the sheets from 1 in the same order.
    QStringList targets;
    for (int i = 0; i < sheets.size(); ++i)
        targets << QStringLiteral("worksheets/sheet%1.xml").arg(i + 1);
    parts.append({QStringLiteral("xl/workbook.xml"), xmlWorkbook(names, workbookPr)});
    parts.append({QStringLiteral("xl/_rels/workbook.xml.rels"), xmlRelations(targets)});
    // An empty string list or empty styles leave the whole part out of the package.
    if (!strings.isEmpty())
        parts.append({QStringLiteral("xl/sharedStrings.xml"), xmlSharedStrings(strings)});
    if (!styles.isEmpty())
        parts.append({QStringLiteral("xl/styles.xml"), styles});
    for (int i = 0; i < sheets.size(); ++i)
        parts.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1), sheets.at(i)});
    return parts;
}

} // namespace ExcelTest
