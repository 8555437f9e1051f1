#pragma once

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

class Reader
{
public:
    enum Step { Got, End, Failed };
    Reader(const QByteArray &bytes, int maxLength) : bytes(bytes), maxLength(maxLength) {}
    // The next record; End when fewer than 4 bytes are left.
    Step next(Record &record);
    // The type of the next record without taking it; 0 at the end.
    quint16 peekType() const;
    qint64 position() const { return pos; }
    void setPosition(qint64 p) { pos = p; }
    qint64 remaining() const { return bytes.size() - pos; }

private:
    const QByteArray &bytes;
    int maxLength;
    qint64 pos = 0;
};

// 8-bit text in the file's code page (Latin-1 when none was named).
QString decode8(const char *data, int length, QTextCodec *codec);
// A BIFF8 text of count characters at offset (flags byte first); false when
// it does not lie inside the record.
bool unicodeText(const Record &r, int offset, int count, QString &out);
// The codec of a CODEPAGE record's value that the codec list offers, else null.
QTextCodec *codecOfCodePage(int codePage);

} // namespace Biff
