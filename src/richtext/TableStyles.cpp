/*
 * Copies, compares and streams the value records of a table. Each streamed record writes its own
 * tag and version and then its fields or nested records in a fixed order; reading checks that
 * header first and takes the rest in the same order. Outer records delegate to the inner ones, so
 * a style record holds the defaults and the options, and the defaults hold four cell styles and a
 * frame style. Reading fills the object in place, without undoing earlier parts when a later one
 * fails.
 */
#include "richtext/TableStyles.h"
#include "core/streams/StreamBounds.h"

#include "richtext/LabelOptions.h"
#include "richtext/MPStyleRun.h"

#include <algorithm>

namespace {
// Reads one field, taking it only when it arrived whole, so that a cut
// record leaves the fields after the cut at their old values.
template <class T>
void readField(QDataStream &stream, T &field)
{
    // The value goes through a temporary because operator>> may already have changed its target
    // when the stream turns out to be cut. The check must stay between the read and the
    // assignment: when it throws, field has not been touched.
    T value{};
    stream >> value;
    checkLabelRecordRead(stream);
    field = value;
}

// Overload resolution prefers this plain function to the template for a QString, so strings go
// through readBoundedString instead of the stream's own operator>>.
void readField(QDataStream &stream, QString &field)
{
    QString value;
    readBoundedString(stream, value);
    checkLabelRecordRead(stream);
    field = value;
}
} // namespace

// ---- TableLabelOptions

TableLabelOptions::TableLabelOptions()
{
    // Without master options the members keep their in-class values: offsets of 0.44, a scaling of
    // 0.7 and an empty alternate family.
    if (const LabelOptions *options = masterLabelOptions())
        *this = TableLabelOptions(*options);
}

// Takes the values as they are now; later changes to the options do not reach this object.
TableLabelOptions::TableLabelOptions(const LabelOptions &options)
    : superScriptOffset(options.superscriptOffset)
    , subScriptOffset(options.subscriptOffset)
    , subSuperScaling(options.subSuperSize)
    , altFontFamily(options.alternateFont)
{
}

TableLabelOptions::TableLabelOptions(double superOffset, double subOffset, double scaling, const QString &altFamily)
    : superScriptOffset(superOffset)
    , subScriptOffset(subOffset)
    , subSuperScaling(scaling)
    , altFontFamily(altFamily)
{
}

TableLabelOptions::TableLabelOptions(const TableLabelOptions &other) = default;

TableLabelOptions &TableLabelOptions::operator=(const TableLabelOptions &other)
{
    if (this != &other) {
        superScriptOffset = other.superScriptOffset;
        subScriptOffset = other.subScriptOffset;
        subSuperScaling = other.subSuperScaling;
        altFontFamily = other.altFontFamily;
    }
    return *this;
}

TableLabelOptions::~TableLabelOptions() = default;

// ---- MPTableCellStyle

MPTableCellStyle::MPTableCellStyle() = default;
MPTableCellStyle::MPTableCellStyle(const MPTableCellStyle &other) = default;

// The members are listed by hand here and in operator==, while the defaulted copy constructor
// follows the class by itself. A new field must be added to both lists and to the two stream
// methods, or it is silently dropped on assignment, comparison or saving.
MPTableCellStyle &MPTableCellStyle::operator=(const MPTableCellStyle &other)
{
    if (this != &other) {
        textFont = other.textFont;
        textSize = other.textSize;
        textStyle = other.textStyle;
        textColor = other.textColor;
        textAlignment = other.textAlignment;
        hLineStyle = other.hLineStyle;
        hLineColor = other.hLineColor;
        vLineStyle = other.vLineStyle;
        vLineColor = other.vLineColor;
        backgroundPattern = other.backgroundPattern;
        backgroundColor = other.backgroundColor;
    }
    return *this;
}

MPTableCellStyle::~MPTableCellStyle() = default;

bool MPTableCellStyle::operator==(const MPTableCellStyle &o) const
{
    return textFont == o.textFont && textSize == o.textSize && textStyle == o.textStyle && textColor == o.textColor &&
           textAlignment == o.textAlignment && hLineStyle == o.hLineStyle && hLineColor == o.hLineColor &&
           vLineStyle == o.vLineStyle && vLineColor == o.vLineColor && backgroundPattern == o.backgroundPattern &&
           backgroundColor == o.backgroundColor;
}

// Builds the font anew on each call from family, size and style bits. A textSize of 0 gives 1
// point and 5000 gives 1000; a textStyle of 5 is 1 + 4, so bold and underlined. Bits above 16 are
// ignored.
QFont MPTableCellStyle::getCellFont() const
{
    QFont font(textFont);
    // A size from a file or another program may be anything: QFont refuses
    // sizes below 1, and giant ones would stall measuring and drawing.
    font.setPointSize(std::clamp(int(textSize), 1, MaxCellTextSize));
    font.setWeight((textStyle & 1) ? 75 : QFont::Normal);
    font.setItalic((textStyle & 2) != 0);
    font.setUnderline((textStyle & 4) != 0);
    font.setOverline((textStyle & 8) != 0);
    font.setStrikeOut((textStyle & 16) != 0);
    return font;
}

// The version argument is not used: the record is written as StreamVersion whatever the caller
// passes. With the default values and Qt's usual string encoding it takes 60 bytes: 4 for the tag,
// 2 for the version, 14 for "Arial" (a 4-byte length and five 2-byte characters) and 40 for the
// ten integers.
QDataStream &MPTableCellStyle::writeToStream(QDataStream &stream, int) const
{
    stream << StreamTag << StreamVersion << textFont << textSize << textStyle << textColor << textAlignment
           << hLineStyle << hLineColor << vLineStyle << vLineColor << backgroundPattern << backgroundColor;
    return stream;
}

QDataStream &MPTableCellStyle::readFromStream(QDataStream &stream)
{
    // Checked before any field is read, so a foreign tag or version leaves the whole style as it
    // was.
    readLabelRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    readField(stream, textFont);
    // The order of this list is the file format and must match writeToStream. All ten fields have
    // the same type, so two swapped entries would raise no error and just land in each other's
    // place.
    for (qint32 *field : {&textSize, &textStyle, &textColor, &textAlignment, &hLineStyle, &hLineColor, &vLineStyle,
                          &vLineColor, &backgroundPattern, &backgroundColor})
        readField(stream, *field);
    return stream;
}

// ---- MPTableFrameStyle

MPTableFrameStyle::MPTableFrameStyle() = default;

MPTableFrameStyle::MPTableFrameStyle(qint32 style, qint32 color)
    : frameStyle(style)
    , frameColor(color)
{
}

MPTableFrameStyle::MPTableFrameStyle(const MPTableFrameStyle &other) = default;

MPTableFrameStyle &MPTableFrameStyle::operator=(const MPTableFrameStyle &other)
{
    if (this != &other) {
        frameStyle = other.frameStyle;
        frameColor = other.frameColor;
    }
    return *this;
}

MPTableFrameStyle::~MPTableFrameStyle() = default;

bool MPTableFrameStyle::operator==(const MPTableFrameStyle &o) const
{
    return frameStyle == o.frameStyle && frameColor == o.frameColor;
}

QDataStream &MPTableFrameStyle::writeToStream(QDataStream &stream, int) const
{
    // Always 14 bytes: 4 for the tag, 2 for the version and 4 for each field.
    stream << StreamTag << StreamVersion << frameStyle << frameColor;
    return stream;
}

QDataStream &MPTableFrameStyle::readFromStream(QDataStream &stream)
{
    readLabelRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    readField(stream, frameStyle);
    // If the stream ends here, the new frameStyle stays in place beside the old frameColor.
    readField(stream, frameColor);
    return stream;
}

// ---- MPTableDefaults

MPTableDefaults::MPTableDefaults()
{
    // Each row gives what sets one style apart; the other fields keep the defaults of
    // MPTableCellStyle. Line code 4 is two points and 3 is one point, so the first row gets a
    // heavier horizontal line, the first column a heavier vertical one, the corner cell both and
    // the body neither.
    const struct {
        MPTableCellStyle *style;
        qint32 alignment, hLine, vLine;
    } looks[] = {{&topLeftCellStyle, 2, 4, 4},
                 {&firstRowStyle, 3, 4, 3},
                 {&firstColumnStyle, 2, 3, 4},
                 {&bodyCellStyle, 3, 3, 3}};
    for (const auto &look : looks) {
        look.style->textAlignment = look.alignment;
        look.style->hLineStyle = look.hLine;
        look.style->vLineStyle = look.vLine;
    }
}

MPTableDefaults::MPTableDefaults(const MPTableCellStyle &topLeft, const MPTableCellStyle &firstRow,
                                 const MPTableCellStyle &firstColumn, const MPTableCellStyle &body,
                                 const MPTableFrameStyle &frame)
    : topLeftCellStyle(topLeft)
    , firstRowStyle(firstRow)
    , firstColumnStyle(firstColumn)
    , bodyCellStyle(body)
    , frameStyle(frame)
{
}

MPTableDefaults::MPTableDefaults(const MPTableDefaults &other) = default;

MPTableDefaults &MPTableDefaults::operator=(const MPTableDefaults &other)
{
    if (this != &other) {
        topLeftCellStyle = other.topLeftCellStyle;
        firstRowStyle = other.firstRowStyle;
        firstColumnStyle = other.firstColumnStyle;
        bodyCellStyle = other.bodyCellStyle;
        frameStyle = other.frameStyle;
    }
    return *this;
}

MPTableDefaults::~MPTableDefaults() = default;

bool MPTableDefaults::operator==(const MPTableDefaults &o) const
{
    return topLeftCellStyle == o.topLeftCellStyle && firstRowStyle == o.firstRowStyle &&
           firstColumnStyle == o.firstColumnStyle && bodyCellStyle == o.bodyCellStyle && frameStyle == o.frameStyle;
}

// The nested records come with their own headers, so each can be checked by itself on reading. A
// default object takes 6 bytes for this header, 4 x 60 for the cell styles and 14 for the frame,
// 260 in all.
QDataStream &MPTableDefaults::writeToStream(QDataStream &stream, int version) const
{
    stream << StreamTag << StreamVersion;
    topLeftCellStyle.writeToStream(stream, version);
    firstRowStyle.writeToStream(stream, version);
    firstColumnStyle.writeToStream(stream, version);
    bodyCellStyle.writeToStream(stream, version);
    frameStyle.writeToStream(stream, version);
    return stream;
}

QDataStream &MPTableDefaults::readFromStream(QDataStream &stream)
{
    readLabelRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    // The four cell styles carry the same tag, so a changed order would go unnoticed by the header
    // checks and put the styles on the wrong cells. A fault in the third one leaves the first two
    // already replaced; a caller that needs all or nothing has to read into a temporary object.
    topLeftCellStyle.readFromStream(stream);
    firstRowStyle.readFromStream(stream);
    firstColumnStyle.readFromStream(stream);
    bodyCellStyle.readFromStream(stream);
    frameStyle.readFromStream(stream);
    return stream;
}

// ---- MPTableOptions

MPTableOptions::MPTableOptions() = default;
MPTableOptions::MPTableOptions(const MPTableOptions &other) = default;

MPTableOptions &MPTableOptions::operator=(const MPTableOptions &other)
{
    if (this != &other) {
        minRowSize = other.minRowSize;
        minColumnSize = other.minColumnSize;
        packRows = other.packRows;
        packColumns = other.packColumns;
        fixedRowSize = other.fixedRowSize;
        fixedColumnSize = other.fixedColumnSize;
    }
    return *this;
}

MPTableOptions::~MPTableOptions() = default;

bool MPTableOptions::operator==(const MPTableOptions &o) const
{
    return minRowSize == o.minRowSize && minColumnSize == o.minColumnSize && packRows == o.packRows &&
           packColumns == o.packColumns && fixedRowSize == o.fixedRowSize && fixedColumnSize == o.fixedColumnSize;
}

QDataStream &MPTableOptions::writeToStream(QDataStream &stream, int) const
{
    // Qt streams a bool as one byte, so the record takes 6 + 8 + 4 = 18 bytes.
    stream << StreamTag << StreamVersion << minRowSize << minColumnSize << packRows << packColumns << fixedRowSize
           << fixedColumnSize;
    return stream;
}

QDataStream &MPTableOptions::readFromStream(QDataStream &stream)
{
    readLabelRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    readField(stream, minRowSize);
    readField(stream, minColumnSize);
    // The flags follow the two sizes in the order written above; a nonzero byte reads as true.
    for (bool *flag : {&packRows, &packColumns, &fixedRowSize, &fixedColumnSize})
        readField(stream, *flag);
    return stream;
}

// ---- MPTableStyleRec

MPTableStyleRec::MPTableStyleRec() = default;

MPTableStyleRec::MPTableStyleRec(const MPTableDefaults &defaultStyles, const MPTableOptions &layoutOptions)
    : defaults(defaultStyles)
    , options(layoutOptions)
{
}

MPTableStyleRec::MPTableStyleRec(const MPTableStyleRec &other) = default;

MPTableStyleRec &MPTableStyleRec::operator=(const MPTableStyleRec &other)
{
    if (this != &other) {
        defaults = other.defaults;
        options = other.options;
    }
    return *this;
}

MPTableStyleRec::~MPTableStyleRec() = default;

bool MPTableStyleRec::operator==(const MPTableStyleRec &o) const
{
    return defaults == o.defaults && options == o.options;
}

// Writes the defaults before the options, each a complete record. With default values that makes 6
// + 260 + 18 = 284 bytes.
QDataStream &MPTableStyleRec::writeToStream(QDataStream &stream, int version) const
{
    stream << StreamTag << StreamVersion;
    defaults.writeToStream(stream, version);
    options.writeToStream(stream, version);
    return stream;
}

QDataStream &MPTableStyleRec::readFromStream(QDataStream &stream)
{
    readLabelRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    defaults.readFromStream(stream);
    // A fault here leaves the new defaults combined with options that are old or partly read.
    options.readFromStream(stream);
    return stream;
}

// ---- MPTableCell

MPTableCell::MPTableCell(const MPTableCellStyle &cellStyle, const QString &cellText)
    : style(cellStyle)
    , text(cellText)
{
}

MPTableCell::MPTableCell(const MPTableCell &other) = default;

// Copies the laid-out size as well, although operator== ignores it. Two cells that compare equal
// can therefore still differ in cellWidth and cellHeight, and equality does not show that a size
// is up to date.
MPTableCell &MPTableCell::operator=(const MPTableCell &other)
{
    if (this != &other) {
        style = other.style;
        text = other.text;
        cellWidth = other.cellWidth;
        cellHeight = other.cellHeight;
    }
    return *this;
}

MPTableCell::~MPTableCell() = default;

bool MPTableCell::operator==(const MPTableCell &o) const
{
    return style == o.style && text == o.text;
}

// The text follows the nested style record directly, with no header of its own. The laid-out size
// is left out, so changing it does not alter the bytes written.
QDataStream &MPTableCell::writeToStream(QDataStream &stream, int version) const
{
    stream << StreamTag << StreamVersion;
    style.writeToStream(stream, version);
    stream << text;
    return stream;
}

QDataStream &MPTableCell::readFromStream(QDataStream &stream)
{
    // Cleared before anything is read, so the size is 0 even when the header check or a later read
    // throws. A size measured for the earlier style and text could be wrong for the new ones.
    cellWidth = 0;
    cellHeight = 0;
    readLabelRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    style.readFromStream(stream);
    // When the text is cut, the cell already has its new style but keeps its old text.
    readField(stream, text);
    return stream;
}
