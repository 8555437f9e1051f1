/*
 * Compares, translates and streams the column-format record. The mapping functions convert between
 * the program's own data types and notation codes and the palette's numbering, with a fallback for
 * values they don't list. Writing and reading share one fixed field order. Reading has two layers:
 * ReadCFDataFields takes a complete record with its values as stored, and operator>> calls it and
 * then refuses values out of range. Both fill a local copy first, so a failure leaves the caller's
 * record as it was.
 */
#include "data/window/CFData.h"

#include "core/MPException.h"
#include "core/StreamHelpers.h"

#include <QDataStream>

bool CFData::Common::operator==(const Common &o) const
{
    // numericType lies outside Common, so two sets can compare equal while it differs. A flag
    // added to Common must be added here and in initAllCommonValueFlags.
    return fontFamily == o.fontFamily && pointSize == o.pointSize && textColor == o.textColor && bold == o.bold &&
           underline == o.underline && italic == o.italic && columnWidth == o.columnWidth &&
           alignment == o.alignment && backgroundColor == o.backgroundColor && numberType == o.numberType &&
           numberFormat == o.numberFormat && dateFormat == o.dateFormat && timeFormat == o.timeFormat &&
           digits == o.digits && showThousands == o.showThousands && showTrailingZeros == o.showTrailingZeros;
}

int CFData::mapMPDataTypeToCFNumberType(MP::DataTypes type, bool relativeTime)
{
    switch (type) {
    case MP::FloatType:
        return CFFloat;
    case MP::DoubleType:
        return CFDouble;
    case MP::IntegerType:
        return CFInteger;
    // One program type becomes two palette types here. The way back maps both to DateTimeType, so
    // the caller has to carry the relative-time choice separately.
    case MP::DateTimeType:
        return relativeTime ? CFTime : CFDate;
    case MP::TextType:
        return CFText;
    default:
        return CFDouble;
    }
}

MP::DataTypes CFData::mapCFNumberTypeToMPDataType(int numberType)
{
    switch (numberType) {
    case CFFloat:
        return MP::FloatType;
    case CFInteger:
        return MP::IntegerType;
    case CFDate:
    case CFTime:
        return MP::DateTimeType;
    case CFDouble:
        return MP::DoubleType;
    case CFText:
        return MP::TextType;
    default:
        return MP::FloatType;
    }
}

// Notation codes: 0 scientific, 1 fixed, 2 general, 3 engineering.
int CFData::mapMPDecimalFormatToCFNumberFormat(int code)
{
    // The two numberings differ: code 0 is scientific here, but CFScientific is 2. Passing a code
    // through unmapped would turn scientific into general.
    switch (code) {
    case 0:
        return CFScientific;
    case 1:
        return CFFixed;
    case 3:
        return CFEngineering;
    default:
        return CFGeneral;
    }
}

int CFData::mapCFNumberFormatToMPDecimalFormat(int format)
{
    switch (format) {
    case CFScientific:
        return 0;
    case CFFixed:
        return 1;
    case CFGeneral:
        return 2;
    case CFEngineering:
        return 3;
    default:
        return 0;
    }
}

void CFData::initAllCommonValueFlags(bool value)
{
    Common &c = common;
    // The braces hold pointers to the members, so the loop writes into common itself and not into
    // copies.
    for (bool *flag : {&c.fontFamily, &c.pointSize, &c.textColor, &c.bold, &c.underline, &c.italic, &c.columnWidth,
                       &c.alignment, &c.backgroundColor, &c.numberType, &c.numberFormat, &c.dateFormat,
                       &c.timeFormat, &c.digits, &c.showThousands, &c.showTrailingZeros})
        *flag = value;
    numericType = value;
}

QDataStream &operator<<(QDataStream &stream, const CFData &data)
{
    writeRecordHeader(stream, CFData::m_classHeader, CFData::m_classVersion);
    // The int members are cast to qint32 so that each takes four bytes in the stream. The order
    // must match the reads in ReadCFDataFields exactly, and changing it makes existing records
    // unreadable.
    stream << data.fontFamily << qint32(data.pointSize) << data.textColor << data.bold << data.underline
           << data.italic << qint32(data.columnWidth) << data.alignLeft << data.alignCentre << data.alignRight
           << data.backgroundColor << qint32(data.numberType) << qint32(data.numberFormat)
           << qint32(data.dateFormat) << qint32(data.timeFormat) << qint32(data.digits) << data.showThousands
           << data.showTrailingZeros;
    return stream;
}

namespace {

bool inRange(qint32 value, int low, int high) { return value >= low && value <= high; }

} // namespace

void ReadCFDataFields(QDataStream &stream, CFData &data)
{
    readRecordHeader(stream, CFData::m_classHeader, CFData::m_classVersion, CFData::m_classVersion);
    // Starting from the caller's record keeps what the stream doesn't hold: the change flags, the
    // common flags and numericType.
    CFData read = data;
    qint32 size = 0, width = 0, type = 0, format = 0, dateFormat = 0, timeFormat = 0, digits = 0;
    stream >> read.fontFamily >> size >> read.textColor >> read.bold >> read.underline >> read.italic >> width >>
        read.alignLeft >> read.alignCentre >> read.alignRight >> read.backgroundColor >> type >> format >>
        dateFormat >> timeFormat >> digits >> read.showThousands >> read.showTrailingZeros;
    // A short stream must be caught before the locals are used, as a failed read leaves no usable
    // value in them.
    checkReadStatus(stream);
    read.pointSize = size;
    read.columnWidth = width;
    read.numberType = type;
    read.numberFormat = format;
    read.dateFormat = dateFormat;
    read.timeFormat = timeFormat;
    read.digits = digits;
    data = read;
}

QDataStream &operator>>(QDataStream &stream, CFData &data)
{
    // The record comes from the user's preferences file: nothing is taken until all of it checks out.
    CFData read = data;
    ReadCFDataFields(stream, read);
    // Both ends of each range are allowed: 16 digits pass, 17 throw. The stream already stands
    // after the record when this throws.
    if (!inRange(read.pointSize, CFData::MinFontSize, CFData::MaxFontSize) ||
        !inRange(read.columnWidth, CFData::MinColumnWidth, CFData::MaxColumnWidth) ||
        !inRange(read.numberType, CFData::CFFloat, CFData::MaxNumberType) ||
        !inRange(read.numberFormat, CFData::CFGeneral, CFData::MaxNumberFormat) ||
        !inRange(read.dateFormat, 0, CFData::MaxDateFormat) || !inRange(read.timeFormat, 0, CFData::MaxTimeFormat) ||
        !inRange(read.digits, 0, CFData::MaxDigits))
        throw MPException(MP::ReadError, ErrorStrings::Err14);
    data = read;
    return stream;
}
