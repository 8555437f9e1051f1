/*
 * Converts Qt rectangles, points, sizes and colours into records of 16-bit fields and moves these
 * records through a QDataStream. The stream operators at the end forward to each record's
 * writeToStream and readFromStream, which must keep the same field order because the stream
 * carries no field names or counts. Most records read through readFields, so a broken stream
 * yields zeros instead of half a record. The last functions translate old colour and pattern codes
 * by fixed tables, with a fallback for unknown codes.
 */
#include "core/CarbonTypes.h"

#include "core/StreamHelpers.h"

#include <cmath>
#include <initializer_list>

namespace
{

// Reads the 16-bit fields in order; when the stream fails, every field is 0
// rather than a mix of read values and zeros.
template <typename Field> void readFields(QDataStream &stream, std::initializer_list<Field *> fields)
{
    for (Field *field : fields)
        stream >> *field;
    // A failed status stays set on the stream, so records read after the failure come out as zeros
    // too.
    if (stream.status() != QDataStream::Ok)
        for (Field *field : fields)
            *field = 0;
}

} // namespace

qint16 roundToOldCoordinate(double value)
{
    // NaN and infinity have no integer value, and converting them would be undefined.
    if (!std::isfinite(value))
        return 0;
    // Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
    const double rounded = std::floor(value + 0.5);
    // Far values keep their low 16 bits as an integer conversion would, without overflow.
    const double wrapped = std::fmod(rounded, 65536.0);
    // Adding 65536 brings negative remainders into the quint16 range first. So -1 becomes 65535
    // and ends as -1 again, 40000 ends as -25536 and 70000 as 4464.
    return qint16(quint16(qint32(wrapped < 0 ? wrapped + 65536.0 : wrapped)));
}

Carbon_Rect::Carbon_Rect(qint16 top, qint16 left, qint16 bottom, qint16 right)
    : top(top), left(left), bottom(bottom), right(right)
{
}

// The far edges are rounded from the exact sum, not from rounded parts: x 0.4 with width 0.4 gives
// left 0 and right 1.
Carbon_Rect::Carbon_Rect(const QRectF &rect)
    : top(roundToOldCoordinate(rect.y())), left(roundToOldCoordinate(rect.x())),
      bottom(roundToOldCoordinate(rect.y() + rect.height())), right(roundToOldCoordinate(rect.x() + rect.width()))
{
}

Carbon_Rect::Carbon_Rect(const CRect &rect) : top(rect.top), left(rect.left), bottom(rect.bottom), right(rect.right) {}

Carbon_Rect::Carbon_Rect(const QRect &rect) : top(0), left(0), bottom(0), right(0)
{
    setRect(rect);
}

Carbon_Rect::Carbon_Rect(const QSize &size) : top(0), left(0), bottom(0), right(0)
{
    setSize(size);
}

void Carbon_Rect::setRect(const QRect &rect)
{
    top = qint16(rect.top());
    left = qint16(rect.left());
    // QRect's bottom and right name the last pixel inside, so a QRect of 10 by 10 at the origin
    // gives 9 here, while a QRectF or QSize of that size gives 10.
    bottom = qint16(rect.bottom());
    right = qint16(rect.right());
}

void Carbon_Rect::setSize(const QSize &size)
{
    top = 0;
    left = 0;
    bottom = qint16(size.height());
    right = qint16(size.width());
}

bool Carbon_Rect::operator==(const Carbon_Rect &other) const
{
    return top == other.top && left == other.left && bottom == other.bottom && right == other.right;
}

QDataStream &Carbon_Rect::writeToStream(QDataStream &stream) const
{
    // Vertical comes before horizontal in the stream; readFromStream lists the fields in the same
    // order.
    return stream << top << left << bottom << right;
}

QDataStream &Carbon_Rect::readFromStream(QDataStream &stream)
{
    readFields(stream, {&top, &left, &bottom, &right});
    return stream;
}

// Arguments come horizontal first, while the stream holds v first. Integers are cut to 16 bits
// here; the double version rounds and wraps through roundToOldCoordinate.
Carbon_Point::Carbon_Point(int h, int v) : v(qint16(v)), h(qint16(h)) {}

Carbon_Point::Carbon_Point(double x, double y) : v(roundToOldCoordinate(y)), h(roundToOldCoordinate(x)) {}

Carbon_Point::Carbon_Point(const QPointF &point) : Carbon_Point(point.x(), point.y()) {}

Carbon_Point::Carbon_Point(const CPoint &point) : v(point.v), h(point.h) {}

// Height goes to v and width to h, as in the version for QSizeF, which rounds as well.
Carbon_Point::Carbon_Point(const QSize &size) : v(qint16(size.height())), h(qint16(size.width())) {}

Carbon_Point::Carbon_Point(const QSizeF &size) : Carbon_Point(size.width(), size.height()) {}

void Carbon_Point::setPoint(const QPoint &point)
{
    v = qint16(point.y());
    h = qint16(point.x());
}

QDataStream &Carbon_Point::writeToStream(QDataStream &stream) const
{
    return stream << v << h;
}

QDataStream &Carbon_Point::readFromStream(QDataStream &stream)
{
    readFields(stream, {&v, &h});
    return stream;
}

Carbon_RGBColor::Carbon_RGBColor(quint16 red, quint16 green, quint16 blue)
    : red(red), green(green), blue(blue)
{
}

Carbon_RGBColor::Carbon_RGBColor(const QColor &color) : red(0), green(0), blue(0)
{
    setColor(color);
}

void Carbon_RGBColor::setColor(const QColor &color)
{
    // The 8-bit component becomes the high byte and the low byte stays 0, so 255 gives 65280
    // rather than 65535. An invalid QColor gives black.
    red = quint16((color.red() & 255) << 8);
    green = quint16((color.green() & 255) << 8);
    blue = quint16((color.blue() & 255) << 8);
}

bool Carbon_RGBColor::operator==(const Carbon_RGBColor &other) const
{
    return red == other.red && green == other.green && blue == other.blue;
}

QDataStream &Carbon_RGBColor::writeToStream(QDataStream &stream) const
{
    return stream << red << green << blue;
}

QDataStream &Carbon_RGBColor::readFromStream(QDataStream &stream)
{
    readFields(stream, {&red, &green, &blue});
    return stream;
}

QDataStream &Carbon_Fixed::writeToStream(QDataStream &stream) const
{
    return stream << value;
}

QDataStream &Carbon_Fixed::readFromStream(QDataStream &stream)
{
    readFields(stream, {&value});
    return stream;
}

QDataStream &Carbon_ColorSpec::writeToStream(QDataStream &stream) const
{
    return stream << value << rgb;
}

QDataStream &Carbon_ColorSpec::readFromStream(QDataStream &stream)
{
    stream >> value >> rgb;
    // value is cleared even when it was read and only rgb failed, so no half-read record remains.
    if (stream.status() != QDataStream::Ok)
        value = 0;
    return stream;
}

// The name has its full length from the start, filled with zero bytes.
Carbon_VolInfo::Carbon_VolInfo() : name(NameSize, '\0') {}

QDataStream &Carbon_VolInfo::writeToStream(QDataStream &stream) const
{
    // The name takes exactly NameSize bytes in the stream, cut or padded with zeros, so the four
    // numbers after it stay at a fixed offset. The member itself is not changed.
    QByteArray field = name.left(NameSize);
    field.append(QByteArray(NameSize - field.size(), '\0'));
    writeByteArray(stream, field.constData(), NameSize);
    return stream << first << second << third << fourth;
}

QDataStream &Carbon_VolInfo::readFromStream(QDataStream &stream)
{
    // The array gets its full size first because the bytes are read straight into its storage.
    name = QByteArray(NameSize, '\0');
    readByteArray(stream, name.data(), NameSize);
    return stream >> first >> second >> third >> fourth;
}

// This and the operators below return the stream so that calls can be chained and records can be
// fields of other records.
QDataStream &operator<<(QDataStream &stream, const Carbon_Fixed &fixed)
{
    return fixed.writeToStream(stream);
}

QDataStream &operator>>(QDataStream &stream, Carbon_Fixed &fixed)
{
    return fixed.readFromStream(stream);
}

QDataStream &operator<<(QDataStream &stream, const Carbon_ColorSpec &spec)
{
    return spec.writeToStream(stream);
}

QDataStream &operator>>(QDataStream &stream, Carbon_ColorSpec &spec)
{
    return spec.readFromStream(stream);
}

QDataStream &operator<<(QDataStream &stream, const Carbon_VolInfo &info)
{
    return info.writeToStream(stream);
}

QDataStream &operator>>(QDataStream &stream, Carbon_VolInfo &info)
{
    return info.readFromStream(stream);
}

QDataStream &operator<<(QDataStream &stream, const Carbon_Rect &rect)
{
    return rect.writeToStream(stream);
}

QDataStream &operator>>(QDataStream &stream, Carbon_Rect &rect)
{
    return rect.readFromStream(stream);
}

QDataStream &operator<<(QDataStream &stream, const Carbon_Point &point)
{
    return point.writeToStream(stream);
}

QDataStream &operator>>(QDataStream &stream, Carbon_Point &point)
{
    return point.readFromStream(stream);
}

QDataStream &operator<<(QDataStream &stream, const Carbon_RGBColor &color)
{
    return color.writeToStream(stream);
}

QDataStream &operator>>(QDataStream &stream, Carbon_RGBColor &color)
{
    return color.readFromStream(stream);
}

// No count is written, so the reader must know it from elsewhere. A null array or a count of 0 or
// less writes nothing.
void writeCarbonRectArray(QDataStream &stream, const Carbon_Rect *values, int count)
{
    for (int i = 0; values != nullptr && i < count; ++i)
        stream << values[i];
}

void writeCarbonPointArray(QDataStream &stream, const Carbon_Point *values, int count)
{
    for (int i = 0; values != nullptr && i < count; ++i)
        stream << values[i];
}

// The caller provides room for count records. With a null array the stream does not move on; the
// bytes are not skipped. If the stream fails midway, the remaining records become zeros.
void readCarbonRectArray(QDataStream &stream, Carbon_Rect *values, int count)
{
    for (int i = 0; values != nullptr && i < count; ++i)
        stream >> values[i];
}

void readCarbonPointArray(QDataStream &stream, Carbon_Point *values, int count)
{
    for (int i = 0; values != nullptr && i < count; ++i)
        stream >> values[i];
}

// Seven known codes map to 0 to 6, for example 205 to 2, and anything else to 7, so the result
// always lies within 0 to 7.
short Carbon_ConvertIndexColor(short code)
{
    switch (code) {
    case 30: return 0;
    case 409: return 1;
    case 205: return 2;
    case 137: return 3;
    case 341: return 4;
    case 273: return 5;
    case 69: return 6;
    default: return 7;
    }
}

// Takes the same seven codes as Carbon_ConvertIndexColor but numbers them differently: 205 gives
// 15 here. Unknown codes give 1.
short Carbon_MapColorIndexToPatternIndex(short code)
{
    switch (code) {
    case 30: return 11;
    case 409: return 12;
    case 205: return 15;
    case 137: return 8;
    case 341: return 3;
    case 273: return 4;
    case 69: return 7;
    default: return 1;
    }
}

short Carbon_ConvertOldMPIndexColor(short code)
{
    static const short table[] = {2, 1, 4, 0, 3, 5, 6};
    // The range is checked before the table is read: 3 gives 0, while -1 and 7 both give 7, a
    // value the table does not contain.
    return code >= 0 && code <= 6 ? table[code] : 7;
}

short Carbon_ConvertOldPThick(short code)
{
    static const short table[] = {3, 6, 8, 2, 4, 5, 7};
    // Codes start at 1, hence the shift: 1 gives 3 and 4 gives 2. The table holds no 0, so a
    // result of 0 marks a code outside 1 to 7.
    return code >= 1 && code <= 7 ? table[code - 1] : 0;
}
