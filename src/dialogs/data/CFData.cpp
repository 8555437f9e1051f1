/*
 * Translates number types and notation codes between the values of MP data and those of the format
 * settings, and compares two sets of common flags. The functions keep no state, and an unlisted
 * input gets a default instead of an error.
 */
#include "dialogs/data/CFData.h"

bool CFData::Common::operator==(const Common &o) const
{
    return fontFamily == o.fontFamily && pointSize == o.pointSize && textColor == o.textColor && bold == o.bold &&
           underline == o.underline && italic == o.italic && columnWidth == o.columnWidth &&
           alignment == o.alignment && backgroundColor == o.backgroundColor && numberType == o.numberType &&
           numberFormat == o.numberFormat && dateFormat == o.dateFormat && timeFormat == o.timeFormat &&
           digits == o.digits && showThousands == o.showThousands && showTrailingZeros == o.showTrailingZeros;
}

// relativeTime matters for DateTimeType alone, where it chooses CFTime over CFDate.
int CFData::mapMPDataTypeToCFNumberType(MP::DataTypes type, bool relativeTime)
{
    switch (type) {
    case MP::FloatType:
        return CFFloat;
    case MP::DoubleType:
        return CFDouble;
    case MP::IntegerType:
        return CFInteger;
    case MP::DateTimeType:
        return relativeTime ? CFTime : CFDate;
    case MP::TextType:
        return CFText;
    default:
        return CFDouble;
    }
}

// CFDate and CFTime both become DateTimeType, so the way back needs relativeTime again: CFTime
// mapped here and then back with relativeTime false gives CFDate.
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
    case CFText:
        return MP::TextType;
    default:
        return MP::DoubleType;
    }
}

// Notation codes: 0 scientific, 1 fixed, 2 general, 3 engineering.
int CFData::mapMPDecimalFormatToCFNumberFormat(int code)
{
    switch (code) {
    case 0:
        return CFScientific;
    case 1:
        return CFFixed;
    case 3:
        return CFEngineering;
    // Code 2 arrives here too, along with codes outside 0 to 3.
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
