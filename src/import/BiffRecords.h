#pragma once

#include "import/ExcelCells.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstring>

class QTextCodec;

// BIFF records of a stream or file held in memory. Every field is read
// through a bound check against its record's own length.
namespace Biff
{

struct Record {
    quint16 type = 0;
    int length = 0;
    const char *data = nullptr;

    bool has(qint64 offset, qint64 bytes) const { return offset >= 0 && bytes >= 0 && offset + bytes <= length; }
    bool u8(int offset, quint8 &v) const
    {
        if (!has(offset, 1))
            return false;
        v = quint8(data[offset]);
        return true;
    }
    bool u16(int offset, quint16 &v) const
    {
        if (!has(offset, 2))
            return false;
        v = qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(data + offset));
        return true;
    }
    bool u32(int offset, quint32 &v) const
    {
        if (!has(offset, 4))
            return false;
        v = qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(data + offset));
        return true;
    }
    bool f64(int offset, double &v) const
    {
        if (!has(offset, 8))
            return false;
        const quint64 bits = qFromLittleEndian<quint64>(reinterpret_cast<const uchar *>(data + offset));
        std::memcpy(&v, &bits, sizeof v);
        return true;
    }
};

// The cell of a NUMBER (0x0203) or RK (0x027E) record, BIFF3 on: the
// records of most cells, taken before any other.
struct NumberCell {
    quint16 row = 0;
    quint16 column = 0;
    quint16 xf = 0;
    double value = 0;
};
inline bool isNumberCell(quint16 type)
{
    return type == 0x0203 || type == 0x027E;
}
// False when the record is too short to hold its cell.
inline bool numberCell(const Record &r, NumberCell &cell)
{
    const bool rk = r.type == 0x027E;
    if (r.length < (rk ? 10 : 14))
        return false;
    const auto *p = reinterpret_cast<const uchar *>(r.data);
    cell.row = qFromLittleEndian<quint16>(p);
    cell.column = qFromLittleEndian<quint16>(p + 2);
    cell.xf = qFromLittleEndian<quint16>(p + 4);
    if (rk) {
        DecodeRK(qFromLittleEndian<qint32>(p + 6), cell.value);
    } else {
        const quint64 bits = qFromLittleEndian<quint64>(p + 6);
        std::memcpy(&cell.value, &bits, sizeof cell.value);
    }
    return true;
}

class Reader
{
public:
    enum Step { Got, End, Failed };
    Reader(const QByteArray &bytes, int maxLength) : bytes(bytes), maxLength(maxLength) {}
    // The next record; End when fewer than 4 bytes are left. Inline: it is
    // taken once a cell.
    Step next(Record &record)
    {
        const qint64 size = bytes.size();
        if (size - pos < 4)
            return End;
        const char *p = bytes.constData() + pos;
        record.type = qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(p));
        record.length = qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(p + 2));
        if (record.length > maxLength || size - pos - 4 < record.length)
            return Failed;
        record.data = p + 4;
        pos += 4 + record.length;
        return Got;
    }
    // The type of the next record without taking it; 0 at the end.
    quint16 peekType() const
    {
        if (bytes.size() - pos < 4)
            return 0;
        return qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(bytes.constData() + pos));
    }
    // Takes the well-formed NUMBER and RK records from here on, at most
    // limit of them, giving each to store(const NumberCell &), which returns
    // true when it fails. Stops before any other record, and before one that
    // is cut short, which next() then gives. The count taken, or -1 when a
    // store failed.
    template <typename Store> int takeNumberCells(int limit, Store store)
    {
        const char *const begin = bytes.constData();
        const char *const end = begin + bytes.size();
        const char *p = begin + pos;
        int taken = 0;
        Record r;
        while (taken < limit && end - p >= 4) {
            r.type = qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(p));
            r.length = qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(p + 2));
            if (!isNumberCell(r.type) || r.length > maxLength || end - p - 4 < r.length)
                break;
            r.data = p + 4;
            NumberCell cell;
            if (!numberCell(r, cell))
                break;
            if (store(cell)) {
                pos = p - begin;
                return -1;
            }
            p += 4 + r.length;
            ++taken;
        }
        pos = p - begin;
        return taken;
    }
    qint64 position() const { return pos; }
    void setPosition(qint64 p) { pos = p; }
    qint64 remaining() const { return bytes.size() - pos; }

private:
    const QByteArray &bytes;
    int maxLength;
    qint64 pos = 0;
};

// The NUMBER and RK records from the reader's position on, at most limit of
// them, stored at their rows and columns plus the shifts in the formats that
// formatOfXf gives their XF indexes; what a cell needs is kept at hand, as
// runs of them hold nearly every cell. lastRow and lastColumn follow the
// cells. As Reader::takeNumberCells, the count taken or -1.
template <typename FormatOfXf>
int storeNumberRun(Reader &records, int limit, ExcelCellStore &cells, int rowShift, int columnShift, bool is1904,
                   FormatOfXf formatOfXf, int &lastRow, int &lastColumn)
{
    int row = lastRow, column = lastColumn;
    int xf = -1;
    EFormat format;
    const int taken = records.takeNumberCells(limit, [&](const NumberCell &cell) {
        row = rowShift + int(cell.row);
        column = columnShift + int(cell.column);
        if (cell.xf != xf) {
            format = formatOfXf(cell.xf);
            xf = cell.xf;
        }
        return cells.serial(row, column, cell.value, format, is1904) != 0;
    });
    lastRow = row;
    lastColumn = column;
    return taken;
}

// 8-bit text in the file's code page (Latin-1 when none was named).
QString decode8(const char *data, int length, QTextCodec *codec);
// A BIFF8 text of count characters at offset (flags byte first); false when
// it does not lie inside the record.
bool unicodeText(const Record &r, int offset, int count, QString &out);
// The text of a BOOLERR or FORMULA error code (#DIV/0!, #N/A, ...).
QString errorText(int code);
// The codec of a CODEPAGE record's value that the codec list offers, else null.
QTextCodec *codecOfCodePage(int codePage);

} // namespace Biff
