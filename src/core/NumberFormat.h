#pragma once

#include <QtGlobal>

class QDataStream;

// How a column's stored numbers become cell text: notation, date layout,
// relative-time layout, digit count and display flags.
class NumberFormat
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000001u) };
    enum : qint16 { StreamVersion = 1 };

    enum Flags : unsigned short {
        ShowTrailingZeros = 0x1,
        ShowThousands = 0x2,
        RelativeTime = 0x4
    };

    NumberFormat() = default;
    NumberFormat(const NumberFormat &) = default;
    NumberFormat &operator=(const NumberFormat &) = default;
    virtual ~NumberFormat() = default;

    short getDecimalFormat() const { return decimalFormat; }
    short getDateFormat() const { return dateFormat; }
    short getTimeFormat() const { return timeFormat; }
    short getDigits() const { return digits; }
    unsigned short getFlags() const { return flags; }

    void setDecimalFormat(short value) { decimalFormat = value; }
    void setDateFormat(short value) { dateFormat = value; }
    void setTimeFormat(short value) { timeFormat = value; }
    void setDigits(short value) { digits = value; }
    void setFlags(unsigned short value) { flags = value; }
    void setFlagBit(unsigned short bits) { flags |= bits; }
    void clearFlagBit(unsigned short bits) { flags &= static_cast<unsigned short>(~bits); }

    bool showTrailingZeros() const { return flags & ShowTrailingZeros; }
    bool showThousands() const { return flags & ShowThousands; }
    bool isRelativeTime() const { return flags & RelativeTime; }

    // The format version is accepted for symmetry with the other records.
    QDataStream &writeToStream(QDataStream &stream, int formatVersion = 0) const;
    // Throws MPException on another tag, another version or a short stream;
    // the format keeps its fields when the read fails.
    QDataStream &readFromStream(QDataStream &stream);

    bool operator==(const NumberFormat &o) const
    {
        return decimalFormat == o.decimalFormat && dateFormat == o.dateFormat && timeFormat == o.timeFormat &&
               digits == o.digits && flags == o.flags;
    }
    bool operator!=(const NumberFormat &o) const { return !(*this == o); }

protected:
    short decimalFormat = 0; // 0 scientific, 1 fixed, 2 general, 3 engineering
    short dateFormat = 0;
    short timeFormat = 0;
    short digits = 0;
    unsigned short flags = 0;
};

QDataStream &operator<<(QDataStream &stream, const NumberFormat &format);
QDataStream &operator>>(QDataStream &stream, NumberFormat &format);
