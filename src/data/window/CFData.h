#pragma once

#include "core/MPDefs.h"

#include <QColor>
#include <QString>

class QDataStream;

// The column-format palette's record: the format of the selected columns,
// which fields the user changed, and which fields all selected columns share.
struct CFData
{
    // Change flags: which fields apply.
    enum ChangeBits : quint32 {
        FontFamily = 0x1,
        PointSize = 0x2,
        Bold = 0x4,
        Underline = 0x8,
        Italic = 0x10,
        Alignment = 0x20,
        // 0x40 is unused: widths go through the data window's width operations.
        TextColor = 0x80,
        BackgroundColor = 0x100,
        NumberType = 0x200,
        NumberFormatBit = 0x400,
        DateFormat = 0x800,
        TimeFormat = 0x1000,
        Digits = 0x2000,
        ShowThousands = 0x4000,
        ShowTrailingZeros = 0x8000,
        // The number type, formats, digits and the two switches apply only with this bit.
        NumberGroup = 0x10000
    };
    enum CFNumberType { CFFloat = 0, CFDouble = 1, CFInteger = 2, CFDate = 3, CFTime = 4, CFText = 5 };
    enum CFNumberFormat { CFGeneral = 0, CFFixed = 1, CFScientific = 2, CFEngineering = 3 };

    // One flag per field, set when every selected column has the same value.
    struct Common {
        bool fontFamily = true, pointSize = true, textColor = true, bold = true, underline = true, italic = true,
             columnWidth = true, alignment = true, backgroundColor = true, numberType = true, numberFormat = true,
             dateFormat = true, timeFormat = true, digits = true, showThousands = true, showTrailingZeros = true;
        bool operator==(const Common &o) const;
        bool operator!=(const Common &o) const { return !(*this == o); }
    };

    QString fontFamily = QStringLiteral("Arial");
    int pointSize = 12;
    QColor textColor = Qt::black;
    bool bold = false, underline = false, italic = false;
    int columnWidth = 90;
    // No alignment flag set applies as right alignment.
    bool alignLeft = false, alignCentre = false, alignRight = false;
    QColor backgroundColor = Qt::white;
    int numberType = CFDouble;
    int numberFormat = CFGeneral;
    int dateFormat = 5, timeFormat = 0, digits = 5;
    bool showThousands = false, showTrailingZeros = false;
    quint32 changeFlags = 0;
    Common common;
    // Set when the number type is Float or Double (or, over several columns,
    // when every differing type is one of those).
    bool numericType = true;

    // The stream record's identity.
    static const qint32 m_classHeader = qint32(0xF000004D);
    static const qint16 m_classVersion = 1;
    // Value ranges a stored record must keep.
    enum Limits {
        MinFontSize = 1, MaxFontSize = 999, MinColumnWidth = 10, MaxColumnWidth = 999, MaxNumberType = CFText,
        MaxNumberFormat = CFEngineering, MaxDateFormat = 13, MaxTimeFormat = 9, MaxDigits = 16
    };

    // Every common-value flag, the all-decimal one included.
    void initAllCommonValueFlags(bool value);
    bool changes(quint32 bits) const { return (changeFlags & bits) == bits; }
    // Date and time counts as Time when the number format's relative-time flag is set.
    static int mapMPDataTypeToCFNumberType(MP::DataTypes type, bool relativeTime);
    static MP::DataTypes mapCFNumberTypeToMPDataType(int numberType);
    static int mapMPDecimalFormatToCFNumberFormat(int code);
    static int mapCFNumberFormatToMPDecimalFormat(int format);
    static bool isNumericType(int numberType) { return numberType == CFFloat || numberType == CFDouble; }
};

// The stream record: the values only, neither the change word nor the flags.
QDataStream &operator<<(QDataStream &stream, const CFData &data);
// Throws MPException for a wrong tag or version, a short stream or a value out
// of its range; the record is changed only by a complete, valid read.
QDataStream &operator>>(QDataStream &stream, CFData &data);
// The same record with its values as stored, for readers that bring them into
// range themselves; the record is changed only by a complete read.
void ReadCFDataFields(QDataStream &stream, CFData &data);
