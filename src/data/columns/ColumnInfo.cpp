/*
 * Holds a column's header: a number format extended with name, text and background colours, font
 * and alignment. Its stream record has the header's own fields first and the number format's
 * record last, so reader and writer must keep the same order. The stream operators only forward to
 * these two methods.
 */
#include "data/columns/ColumnInfo.h"

#include "core/StreamHelpers.h"

#include <QDataStream>

ColumnInfo::ColumnInfo(const QString &name) : ColumnInfo(NumberFormat(), name)
{
}

namespace {
// Copies of one brush share its data: a brush made from a colour allocates,
// and a wide window makes thousands of headers.
const QBrush &sharedBrush(Qt::GlobalColor color)
{
    // Built once, on first use; a header that later changes its brush detaches its own copy and
    // leaves the others alone.
    static const QBrush black(Qt::black);
    static const QBrush white(Qt::white);
    return color == Qt::black ? black : white;
}
} // namespace

ColumnInfo::ColumnInfo(const NumberFormat &format, const QString &name)
    : NumberFormat(format), columnName(name), textBrush(sharedBrush(Qt::black)),
      backgroundBrush(sharedBrush(Qt::white))
{
}

Qt::Alignment ColumnInfo::getHorizontalAlignment() const
{
    switch (alignment) {
    case AlignLeft:
        return Qt::AlignLeft;
    case AlignRight:
        return Qt::AlignRight;
    // Any alignment code other than left or right, including one read from a stream, shows as
    // centred.
    default:
        return Qt::AlignHCenter;
    }
}

QDataStream &ColumnInfo::writeToStream(QDataStream &stream, int formatVersion) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << columnName << textBrush.color() << backgroundBrush.color();
    writeFontInfo(stream, font);
    stream << qint16(alignment);
    return NumberFormat::writeToStream(stream, formatVersion);
}

QDataStream &ColumnInfo::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    // Everything is read into a copy and assigned at the end, so an exception midway leaves this
    // header as it was.
    ColumnInfo read(*this);
    QColor text, background;
    stream >> read.columnName >> text >> background;
    readFontInfo(stream, read.font);
    read.alignment = readInt16(stream);
    // Checked before the nested format record is read, so a failure in the fields above is met
    // here.
    checkReadStatus(stream);
    NumberFormat format;
    format.readFromStream(stream);
    read.setNumberFormat(format);
    read.setTextColor(text);
    read.setBackgroundColor(background);
    *this = read;
    return stream;
}

bool ColumnInfo::operator==(const ColumnInfo &o) const
{
    return NumberFormat::operator==(o) && columnName == o.columnName && textBrush == o.textBrush &&
           backgroundBrush == o.backgroundBrush && font == o.font && alignment == o.alignment;
}

QDataStream &operator<<(QDataStream &stream, const ColumnInfo &info)
{
    return info.writeToStream(stream, 0);
}

QDataStream &operator>>(QDataStream &stream, ColumnInfo &info)
{
    return info.readFromStream(stream);
}
