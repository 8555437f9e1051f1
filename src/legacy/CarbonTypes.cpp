/*
 * Streams rectangles, points and colours as bare 16-bit fields. The stream operators forward to
 * each type's writeToStream and readFromStream, and all three readers go through one helper that
 * settles what a failed read leaves behind. The array functions loop over those operators, so an
 * element has the same layout alone or in an array.
 */
#include "legacy/CarbonTypes.h"

#include <initializer_list>

namespace
{

// Reads the 16-bit fields in order; when the stream fails, every field is 0
// rather than a mix of read values and zeros.
template <typename Field> void readFields(QDataStream &stream, std::initializer_list<Field *> fields)
{
    for (Field *field : fields)
        stream >> *field;
    // The status is sticky, so a failure from before this call also zeroes the fields. With 6
    // bytes left, a rectangle gets three values, fails on the fourth and ends as 0, 0, 0, 0.
    if (stream.status() != QDataStream::Ok)
        for (Field *field : fields)
            *field = 0;
}

} // namespace

Carbon_Rect::Carbon_Rect(qint16 top, qint16 left, qint16 bottom, qint16 right)
    : top(top), left(left), bottom(bottom), right(right)
{
}

bool Carbon_Rect::operator==(const Carbon_Rect &other) const
{
    return top == other.top && left == other.left && bottom == other.bottom && right == other.right;
}

QDataStream &Carbon_Rect::writeToStream(QDataStream &stream) const
{
    // The members' qint16 type sets the stored width, so widening one would change the layout.
    return stream << top << left << bottom << right;
}

QDataStream &Carbon_Rect::readFromStream(QDataStream &stream)
{
    readFields(stream, {&top, &left, &bottom, &right});
    return stream;
}

Carbon_Point::Carbon_Point(qint16 h, qint16 v) : v(v), h(h) {}

QDataStream &Carbon_Point::writeToStream(QDataStream &stream) const
{
    // Carbon_Point(3, 7) is written as 7, then 3.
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

// No count is written, so the reader must already know it. A null pointer or a count of 0 or less
// writes nothing.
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

// The loop runs on after a failure, leaving the remaining elements zeroed. A null array consumes
// no bytes, so the stream position stays put.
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
