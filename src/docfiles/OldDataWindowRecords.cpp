/*
 * Moves column formats, column styles, cell references and split-pane anchors between live objects
 * and the fixed binary layout of old data files. For saving, a record is filled from a ColumnInfo
 * and then streamed; for loading, it is streamed in first and its getters pass the values on.
 * Section and shim entries are only read, the older form being assigned to the newer. Nothing in
 * the layout marks a field, so one read at the wrong width or out of order shifts all that
 * follows.
 */
#include "docfiles/OldDataWindowRecords.h"

#include "core/StreamHelpers.h"
#include "data/columns/ColumnInfo.h"
#include "data/grid/DataTable.h"
#include "data/window/DataWindow.h"

#include <QFont>

namespace {
// Old colours keep 16 bits a component; the current ones 8.
Carbon_RGBColor toOldColor(const QColor &color)
{
    // A component of 255 is stored as 0xFF00, not 0xFFFF; fromOldColor shifts it back to 255, so
    // 8-bit values survive the round trip.
    return Carbon_RGBColor(quint16(color.red() << 8), quint16(color.green() << 8), quint16(color.blue() << 8));
}

QColor fromOldColor(const Carbon_RGBColor &color)
{
    return QColor(color.red >> 8, color.green >> 8, color.blue >> 8);
}

const QVector<Carbon_RGBColor> &defaultColumnColors()
{
    // OldMPColumnStyle gets its list by copying this one, so the count of twelve fixes the length
    // of its record.
    static const QVector<Carbon_RGBColor> colors = {
        {0xAAAA, 0xAAAA, 0xAAAA}, {0xBBBB, 0xBBBB, 0xBBBB}, {0xFFFF, 0xFFFF, 0xFFFF}, {0xFFFF, 0, 0},
        {0, 0, 0},                {0, 0, 0},                {0x4444, 0x4444, 0x4444}, {0xB5B4, 0xD5D5, 0xFFFF},
        {0, 0, 0},                {0, 0, 0},                {0xCCCC, 0xCCCC, 0xCCCC}, {0xFF00, 0xFF00, 0}};
    return colors;
}

void writeCell(QDataStream &stream, int row, int column)
{
    stream << qint32(row) << qint32(column) << qint32(0);
}
} // namespace

// ---------------------------------------------------------------- OldPrecInfo

void OldPrecInfo::setValues(const ColumnInfo &info)
{
    // Date format 3 and decimal format 2 pack to 0x0302. The mask stops a negative or large
    // decimal code from spilling into the date byte.
    formatCodes = qint16((info.getDateFormat() << 8) | (info.getDecimalFormat() & 0xFF));
    digits = info.getDigits();
    trailingZeros = info.showTrailingZeros() ? 1 : 0;
}

void OldPrecInfo::getValues(ColumnInfo &info) const
{
    info.setDigits(digits);
    info.setDecimalFormat(short(formatCodes & 0xFF));
    // A date code of 128 or more makes formatCodes negative; 0x8102 still gives 0x81, since the
    // sign is dropped before the shift.
    info.setDateFormat(short((quint16(formatCodes) >> 8) & 0xFF));
    if (trailingZeros != 0)
        info.setFlagBit(NumberFormat::ShowTrailingZeros);
    else
        info.clearFlagBit(NumberFormat::ShowTrailingZeros);
}

QDataStream &OldPrecInfo::writeToStream(QDataStream &stream) const
{
    return stream << formatCodes << digits << trailingZeros;
}

QDataStream &OldPrecInfo::readFromStream(QDataStream &stream)
{
    return stream >> formatCodes >> digits >> trailingZeros;
}

// ---------------------------------------------------------------- OldDWColInfo

OldDWColInfo::OldDWColInfo() : title(TitleSize, '\0')
{
}

OldDWColInfo::OldDWColInfo(const ColumnInfo &info) : title(TitleSize, '\0')
{
    decimalFormat = quint8(info.getDecimalFormat());
    dateFormat = quint8(info.getDateFormat());
    timeFormat = quint8(info.getTimeFormat());
    digits = quint8(info.getDigits());
    flags = info.getFlags();
    copyByteArrayToBuffer(title.data(), convFromUnicodeWithDefaultCodec(info.getColumnName()), TitleSize);
}

NumberFormat OldDWColInfo::getNumFormat() const
{
    NumberFormat format;
    format.setDigits(digits);
    format.setDecimalFormat(decimalFormat);
    format.setDateFormat(dateFormat);
    format.setTimeFormat(timeFormat);
    format.setFlags(flags);
    return format;
}

QString OldDWColInfo::getTitle() const
{
    const int end = title.indexOf('\0');
    return convToUnicodeWithDefaultCodec(end < 0 ? title : title.left(end));
}

QDataStream &OldDWColInfo::writeToStream(QDataStream &stream) const
{
    stream << columnWidth << decimalFormat << dateFormat << timeFormat << digits << spare << flags;
    const int end = title.indexOf('\0');
    // At most 127 bytes of text go out, which leaves room for a closing zero in the 128-byte
    // field; a full title without a zero loses its last byte.
    const int length = std::min(end < 0 ? title.size() : end, TitleSize - 1);
    writePaddedByteArray(stream, title.constData(), length, TitleSize, 0);
    return stream;
}

QDataStream &OldDWColInfo::readFromStream(QDataStream &stream)
{
    stream >> columnWidth >> decimalFormat >> dateFormat >> timeFormat >> digits >> spare >> flags;
    title = QByteArray(TitleSize, '\0');
    readByteArray(stream, title.data(), TitleSize);
    return stream;
}

// ---------------------------------------------------------------- OldMPColumnStyle

OldMPColumnStyle::OldMPColumnStyle()
{
    setDefaultValues();
}

OldMPColumnStyle::OldMPColumnStyle(const ColumnInfo &info, const OldMPFontList &fonts)
{
    setValues(info, fonts);
}

void OldMPColumnStyle::setDefaultValues()
{
    lead = 0;
    colors = defaultColumnColors();
    fontId = 1;
    fontSize = 12;
    fontStyle = 0;
    alignment = 2;
    spare = 0;
}

void OldMPColumnStyle::setValues(const ColumnInfo &info, const OldMPFontList &fonts)
{
    // Defaults come first because only two of the twelve colours are set below, and an alignment
    // other than 0, 1 or 2 keeps the default of 2.
    setDefaultValues();
    colors[TextSlot] = toOldColor(info.getTextColor());
    colors[BackgroundSlot] = toOldColor(info.getBackgroundColor());
    const QFont &font = info.getFont();
    fontId = fonts.findFontId(font.family());
    fontSize = qint16(font.pointSize());
    // Bold is 1, italic or oblique 2, underline 4, so bold with underline gives 5. The exact
    // weight is lost: 63 comes back from getValues as 75.
    fontStyle = qint16((font.weight() > 57 ? 1 : 0) | (font.style() != QFont::StyleNormal ? 2 : 0)
                       | (font.underline() ? 4 : 0));
    switch (info.getAlignment()) {
    case 0: alignment = 1; break;
    case 1: alignment = 2; break;
    case 2: alignment = 4; break;
    default: break;
    }
}

void OldMPColumnStyle::getValues(ColumnInfo &info, const OldMPFontList &fonts) const
{
    info.setTextColor(fromOldColor(colors.at(TextSlot)));
    info.setBackgroundColor(fromOldColor(colors.at(BackgroundSlot)));
    QFont font(fonts.findFontName(fontId));
    // QFont gives a point size of -1 when its size was set in pixels; such a stored value leaves
    // the new font at its default size.
    if (fontSize > 0)
        font.setPointSize(fontSize);
    if (fontStyle & 1)
        font.setWeight(75);
    if (fontStyle & 2)
        font.setItalic(true);
    if (fontStyle & 4)
        font.setUnderline(true);
    info.setFont(font);
    switch (alignment) {
    case 1: info.setAlignment(0); break;
    case 4: info.setAlignment(2); break;
    case 2: info.setAlignment(1); break;
    default: break;
    }
}

QDataStream &OldMPColumnStyle::writeToStream(QDataStream &stream) const
{
    // No count precedes the colours, so the list must hold twelve: 2 + 12 * 6 + 6 + 2 = 82 bytes.
    stream << lead;
    for (const Carbon_RGBColor &color : colors)
        stream << color;
    return stream << fontId << fontSize << fontStyle << alignment << spare;
}

QDataStream &OldMPColumnStyle::readFromStream(QDataStream &stream)
{
    stream >> lead;
    // The loop reads one colour per entry, so the list is first brought back to twelve, whatever
    // it held before.
    colors = defaultColumnColors();
    for (Carbon_RGBColor &color : colors)
        stream >> color;
    return stream >> fontId >> fontSize >> fontStyle >> alignment >> spare;
}

// ---------------------------------------------------------------- cells, sections, shims

QDataStream &OldMPCelReference::writeToStream(QDataStream &stream) const
{
    return stream << row << column << extra;
}

QDataStream &OldMPCelReference::readFromStream(QDataStream &stream)
{
    return stream >> row >> column >> extra;
}

QDataStream &OldMPSectionV1::readFromStream(QDataStream &stream)
{
    return stream >> flags >> first >> second >> third >> fourth;
}

// The older entry has a 16-bit second and takes 10 bytes in the file, the newer a 32-bit one and
// 12 bytes; assigning widens it.
OldMPSectionV2 &OldMPSectionV2::operator=(const OldMPSectionV1 &old)
{
    flags = old.flags;
    first = old.first;
    second = old.second;
    third = old.third;
    fourth = old.fourth;
    return *this;
}

QDataStream &OldMPSectionV2::readFromStream(QDataStream &stream)
{
    return stream >> flags >> first >> second >> third >> fourth;
}

QDataStream &OldDWShimInfoV1::readFromStream(QDataStream &stream)
{
    // Read only to move past its four bytes; the entry takes 16 bytes here and 18 in the newer
    // form.
    qint32 link = 0;
    return stream >> flags >> first >> second >> third >> fourth >> link;
}

OldDWShimInfoV2 &OldDWShimInfoV2::operator=(const OldDWShimInfoV1 &old)
{
    flags = old.flags;
    first = old.first;
    second = old.second;
    third = old.third;
    fourth = old.fourth;
    return *this;
}

QDataStream &OldDWShimInfoV2::readFromStream(QDataStream &stream)
{
    qint32 link = 0;
    return stream >> flags >> first >> second >> third >> fourth >> link;
}

void skipOldShimLink(QDataStream &stream)
{
    // skipRawData tells of a short skip only by its return value; setting the status makes a
    // truncated block look like any other failed read.
    if (stream.skipRawData(OldShimLinkSize) != OldShimLinkSize)
        stream.setStatus(QDataStream::ReadPastEnd);
}

// ---------------------------------------------------------------- split panes

signed char getSplitStateEnum(const DataWindow *window)
{
    bool horizontal = false;
    bool vertical = false;
    // A pending file view takes precedence over the grid. With neither, the result is 0, no split.
    if (window->isDFileViewPending()) {
        horizontal = window->getDFileView().horizontalSplit;
        vertical = window->getDFileView().verticalSplit;
    } else if (const DataTable *grid = window->getDataTable()) {
        horizontal = grid->hasHSplit();
        vertical = grid->hasVSplit();
    }
    return static_cast<signed char>((horizontal ? 1 : 0) + (vertical ? 2 : 0));
}

void writeV40ViewAnchorList(QDataStream &stream, const QVector<QPoint> &given, signed char splitState)
{
    QVector<QPoint> a = given;
    // Missing anchors become (0, 0) and surplus ones are dropped, which keeps the indexes below in
    // range.
    a.resize(4);
    int pane[4] = {0, 0, 0, 0};
    int header[4] = {0, 0, 0, 0}; // which anchor each header reference takes
    // pane[i] is the anchor written as cell i. With a single split two anchors count, 0 and 2 in
    // state 1, 0 and 1 in state 2, and the panes write each twice.
    switch (splitState) {
    case 0: break;
    case 1:
        pane[1] = 2; pane[3] = 2; header[1] = 2;
        break;
    case 2:
        pane[2] = 1; pane[3] = 1; header[3] = 1;
        break;
    default:
        pane[1] = 2; pane[2] = 1; pane[3] = 3; header[1] = 2; header[3] = 1;
        break;
    }
    for (int i : pane)
        writeCell(stream, a.at(i).y(), a.at(i).x());
    // Two references carry only a column, then two only a row. In state 3, anchors (5,10), (5,40),
    // (20,10), (20,40) give columns 5 and 20, then rows 10 and 40.
    writeCell(stream, 0, a.at(header[0]).x());
    writeCell(stream, 0, a.at(header[1]).x());
    writeCell(stream, a.at(header[2]).y(), 0);
    writeCell(stream, a.at(header[3]).y(), 0);
}

void ReadV40ViewAnchorList(QDataStream &stream, QVector<QPoint> &anchors, signed char splitState)
{
    QPoint pane[4];
    for (QPoint &p : pane) {
        qint32 row = 0, column = 0, extra = 0;
        stream >> row >> column >> extra;
        p = QPoint(column, row);
    }
    // The writer's header references repeat pane values, so these are dropped, but they must be
    // read to leave the stream behind the 96-byte list.
    for (int i = 0; i < 4; ++i) {
        qint32 row = 0, column = 0, extra = 0;
        stream >> row >> column >> extra;
    }
    // Undoes the writer's order: in state 1 cells 2 and 3 held anchors 0 and 2, in state 2 cells 1
    // and 3 held anchors 0 and 1. Anchors the split doesn't use become copies of cell 3.
    switch (splitState) {
    case 0: anchors = {pane[3], pane[3], pane[3], pane[3]}; break;
    case 1: anchors = {pane[2], pane[3], pane[3], pane[3]}; break;
    case 2: anchors = {pane[1], pane[3], pane[3], pane[3]}; break;
    default: anchors = {pane[0], pane[2], pane[1], pane[3]}; break;
    }
}

// These operators return the stream, so records chain with plain fields; a failed read shows only
// in the stream's status.
QDataStream &operator<<(QDataStream &stream, const OldPrecInfo &record) { return record.writeToStream(stream); }
QDataStream &operator>>(QDataStream &stream, OldPrecInfo &record) { return record.readFromStream(stream); }
QDataStream &operator<<(QDataStream &stream, const OldDWColInfo &record) { return record.writeToStream(stream); }
QDataStream &operator>>(QDataStream &stream, OldDWColInfo &record) { return record.readFromStream(stream); }
QDataStream &operator<<(QDataStream &stream, const OldMPColumnStyle &record) { return record.writeToStream(stream); }
QDataStream &operator>>(QDataStream &stream, OldMPColumnStyle &record) { return record.readFromStream(stream); }
QDataStream &operator<<(QDataStream &stream, const OldMPCelReference &record) { return record.writeToStream(stream); }
QDataStream &operator>>(QDataStream &stream, OldMPCelReference &record) { return record.readFromStream(stream); }
