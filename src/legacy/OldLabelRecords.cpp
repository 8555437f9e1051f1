/*
 * Reads and writes the label records of older plot files and converts them to and from PlotLabel.
 * The fixed forms hold one style and a length-prefixed text in a field of set width; they are only
 * converted towards PlotLabel. The variable forms share build, convert, writeBody and readBody,
 * and differ in their fixed header, which must be read first because its labelFlags decide whether
 * a text and runs follow. Font families are stored as numbers, so the OldMPFontList used for
 * converting must match the one the numbers came from. Damaged lengths are reported through the
 * stream status.
 */
#include "legacy/OldLabelRecords.h"

#include "core/StreamHelpers.h"
#include "core/streams/StreamBounds.h"
#include "core/TextHelpers.h"
#include "plot/objects/PListObject.h"
#include "plot/objects/PlotHost.h"
#include "plot/objects/PlotLabel.h"
#include "richtext/MPStyleRun.h"

#include <QDataStream>
#include <QIODevice>

namespace
{

// Zero and negative sizes become 1. This is done after a read and again in styledRun, since the
// public size fields can also be set without a read.
qint16 atLeastOne(qint16 size)
{
    return size <= 0 ? 1 : size;
}

QString decoded(const QByteArray &bytes)
{
    QString text = convToUnicodeWithDefaultCodec(bytes);
    return normalizeEOL(text);
}

// Marks bad content but keeps an earlier status such as ReadPastEnd, so the first failure is the
// one reported.
void fail(QDataStream &stream)
{
    if (stream.status() == QDataStream::Ok)
        stream.setStatus(QDataStream::ReadCorruptData);
}

// Little-endian for its lifetime; the stream's own order comes back on every path.
class LittleEndianGroup
{
public:
    // The initializer saves the order before the body changes it. The stream is held by reference
    // and must outlive the group.
    explicit LittleEndianGroup(QDataStream &stream) : stream(stream), order(stream.byteOrder())
    {
        stream.setByteOrder(QDataStream::LittleEndian);
    }
    ~LittleEndianGroup() { stream.setByteOrder(order); }
    // Not copyable, because each copy would reset the byte order again when it is destroyed.
    LittleEndianGroup(const LittleEndianGroup &) = delete;
    LittleEndianGroup &operator=(const LittleEndianGroup &) = delete;

private:
    QDataStream &stream;
    QDataStream::ByteOrder order;
};

// The style word is a bit set: 1 bold, 2 italic, 4 underline, so 5 gives bold and underlined.
// Other bits are ignored.
MPStyleRun styledRun(const QString &family, short color, int start, qint16 size, qint16 style)
{
    MPStyleRun run(QFont(family), color, start);
    run.setPointSize(convertFromOldTextSize(atLeastOne(size)));
    run.setBold(style & 1);
    run.setItalic(style & 2);
    run.setUnderline(style & 4);
    return run;
}

} // namespace

// The counterpart of getStyleRun: the family becomes a number in fonts and the three style
// switches are packed into the bits that styledRun tests. The start is narrowed to 16 bits.
Carbon_OLDMPSTElement::Carbon_OLDMPSTElement(const MPStyleRun &run, const OldMPFontList &fonts)
    : start(qint16(run.getStart())), fontId(fonts.findFontId(run.getFamily())),
      textStyle(qint16((run.isBold() ? 1 : 0) | (run.isItalic() ? 2 : 0) | (run.isUnderline() ? 4 : 0))),
      textSize(convertToOldTextSize(short(run.getPointSize()))), textColor(run.getColor())
{
}

MPStyleRun Carbon_OLDMPSTElement::getStyleRun(const OldMPFontList &fonts) const
{
    return styledRun(fonts.findFontName(fontId), textColor, start, textSize, textStyle);
}

QDataStream &Carbon_OLDMPSTElement::writeToStream(QDataStream &stream) const
{
    return stream << start << fontId << textStyle << textSize << textColor;
}

QDataStream &Carbon_OLDMPSTElement::readFromStream(QDataStream &stream)
{
    stream >> start >> fontId >> textStyle >> textSize >> textColor;
    textSize = atLeastOne(textSize);
    return stream;
}

QDataStream &Carbon_OLDMPFixedLabel::writeToStream(QDataStream &stream) const
{
    QByteArray field(textField, '\0');
    const QByteArray pascal = c2pString(text.left(textField - 1));
    // Replaces as many bytes as it inserts, so the field keeps its width. One byte goes to the
    // length, which leaves 59 text bytes in a 60-byte field and 225 in a 226-byte one.
    field.replace(0, pascal.size(), pascal);
    writeByteArray(stream, field.constData(), textField);
    stream << position << secondPoint << flags << rotation << alignment;
    // Both fixed forms have a word at this place; withFont only selects the member it belongs to.
    // The zero byte after the 8-bit labelId fills up the word and is skipped on reading.
    stream << (withFont ? fontNumber : unused1) << textStyle << textSize << kind << color << labelId << quint8(0);
    return stream << unused2 << eraseFlag;
}

QDataStream &Carbon_OLDMPFixedLabel::readFromStream(QDataStream &stream)
{
    QByteArray field(textField, '\0');
    readByteArray(stream, field.data(), textField);
    // A length byte that claims more than the field holds is cut to the field.
    text = field.mid(1, std::min(int(quint8(field.at(0))), textField - 1));
    quint8 skipped = 0;
    stream >> position >> secondPoint >> flags >> rotation >> alignment;
    stream >> (withFont ? fontNumber : unused1) >> textStyle >> textSize >> kind >> color >> labelId >> skipped;
    stream >> unused2 >> eraseFlag;
    textSize = atLeastOne(textSize);
    return stream;
}

PlotLabel Carbon_OLDMPFixedLabel::convert(const QString &family, short colorIndex) const
{
    PlotLabel label;
    // Bit 0 of flags gives a default PlotLabel, with none of the record's fields carried over.
    if (flags & 1)
        return label;
    label.flags = 0;
    label.rotation = rotation;
    label.justification = alignment;
    label.kind = kind;
    label.labelId = labelId;
    label.bubbleSize = 0;
    label.position = position.getPointF();
    label.opaque = eraseFlag != 0;
    label.label.addRun(styledRun(family, colorIndex, 0, textSize, textStyle));
    label.label.addText(decoded(text));
    return label;
}

PlotLabel Carbon_OLDMPLabel1::getPlotLabel(const QString &family) const
{
    return convert(family, Carbon_ConvertIndexColor(color));
}

PlotLabel Carbon_OLDMPLabel2::getPlotLabel(const OldMPFontList &fonts) const
{
    return convert(fonts.findFontName(fontNumber), color);
}

PlotLabel Carbon_OLDMPLabel2::getPlotLabelLTV12(const QString &family) const
{
    return convert(family, Carbon_ConvertIndexColor(color));
}

// Fills the fields shared by the variable forms and leaves the ids to the caller. Runs are
// appended, so the list must be empty on entry, as it is in the constructors that call this.
void Carbon_OLDMPVariableLabel::build(const PlotHost *plot, const PlotLabel &label, const QString &labelText,
                                      const OldMPFontList &fonts)
{
    text = convFromUnicodeWithDefaultCodec(labelText);
    textLength = qint16(text.size());
    for (const MPStyleRun &run : label.label.getStyleRuns())
        runs.append(Carbon_OLDMPSTElement(run, fonts));
    runCount = qint16(runs.size());
    rotation = label.rotation;
    alignment = label.justification;
    kind = label.kind;
    word48 = 48;
    eraseFlag = label.opaque ? 1 : 0;
    labelFlags = label.flags;
    position = Carbon_Point(label.position);
    // Without a plot there is nothing to map with, so both positions are the same.
    lowResPosition = plot ? Carbon_Point(plot->MapPtRefToLow(label.position)) : position;
}

// The id and sixth come in as arguments because the two forms store them differently: one has an
// 8-bit id and passes 0 for sixth, the other has 16-bit fields for both.
PlotLabel Carbon_OLDMPVariableLabel::convert(const OldMPFontList &fonts, short id, short sixth) const
{
    PlotLabel label;
    for (const Carbon_OLDMPSTElement &run : runs)
        label.label.addRun(run.getStyleRun(fonts));
    label.label.addText(decoded(text));
    label.flags = labelFlags;
    label.rotation = rotation;
    label.justification = alignment;
    label.kind = kind;
    label.labelId = id;
    label.bubbleSize = sixth;
    label.position = position.getPointF();
    label.opaque = eraseFlag != 0;
    return label;
}

void Carbon_OLDMPVariableLabel::writeBody(QDataStream &stream) const
{
    // With bit 0 set not even the two length words are written. readBody tests the same bit, and
    // the two must agree or the reader loses its place.
    if (labelFlags & 1)
        return;
    stream << qint32(text.size());
    writeByteArray(stream, text.constData(), text.size());
    // The second length is in bytes, not runs: three runs are written as 30.
    stream << qint32(10 * runs.size());
    for (const Carbon_OLDMPSTElement &run : runs)
        run.writeToStream(stream);
}

void Carbon_OLDMPVariableLabel::readBody(QDataStream &stream)
{
    // Cleared first, so an object that is read into twice keeps nothing from the earlier label,
    // even when the body is absent or damaged.
    text.clear();
    runs.clear();
    if (labelFlags & 1) {
        runCount = 0;
        return;
    }
    qint32 n = 0;
    stream >> n;
    // Lengths come from the file: bounded by what is left before anything is sized by them.
    if (stream.status() != QDataStream::Ok || n < 0 || n > bytesLeft(stream))
        return fail(stream);
    text = QByteArray(n, '\0');
    readByteArray(stream, text.data(), n);
    textLength = qint16(n);
    qint32 m = 0;
    stream >> m;
    // Only whole runs count: a length of 25 gives 2 runs and needs 20 bytes left. The check must
    // precede the resize, which would otherwise allocate whatever the file claims.
    if (stream.status() != QDataStream::Ok || m < 0 || qint64(m / 10) * 10 > bytesLeft(stream))
        return fail(stream);
    runCount = qint16(m / 10);
    runs.resize(m / 10);
    for (Carbon_OLDMPSTElement &run : runs)
        run.readFromStream(stream);
}

Carbon_OLDMPLabel3::Carbon_OLDMPLabel3(const PlotHost *plot, const PlotLabel &label, const OldMPFontList &fonts)
{
    build(plot, label, label.label.getText(), fonts);
    // The limit applies to the encoded bytes, so it can only be tested after build. textLength has
    // to be set again, as build took it from the uncut text.
    if (text.size() > MaxTextBytes) {
        text.truncate(MaxTextBytes);
        textLength = MaxTextBytes;
    }
    // The id has only 8 bits here. Values from -127 to 127 are kept and others become -128, so 128
    // and 300 are both stored as -128.
    labelId = label.labelId >= -127 && label.labelId <= 127 ? qint8(label.labelId) : qint8(-128);
}

PlotLabel Carbon_OLDMPLabel3::getPlotLabel(const OldMPFontList &fonts) const
{
    return convert(fonts, labelId, 0);
}

QDataStream &Carbon_OLDMPLabel3::writeToStream(QDataStream &stream) const
{
    // Eight zero bytes open the record; the reader skips them without looking at their content.
    writeByteArray(stream, QByteArray(8, '\0').constData(), 8);
    stream << textLength << runCount << rotation << alignment << kind << labelId << quint8(0) << word48;
    stream << eraseFlag << labelFlags << position << lowResPosition;
    writeBody(stream);
    return stream;
}

QDataStream &Carbon_OLDMPLabel3::readFromStream(QDataStream &stream)
{
    stream.skipRawData(8);
    quint8 skipped = 0;
    stream >> textLength >> runCount >> rotation >> alignment >> kind >> labelId >> skipped >> word48;
    stream >> eraseFlag >> labelFlags >> position >> lowResPosition;
    // A failed QDataStream read stores 0, and labelFlags of 0 would mean that a body follows, so
    // the body is tried only after a good header.
    if (stream.status() == QDataStream::Ok)
        readBody(stream);
    return stream;
}

Carbon_OLDMPLabel::Carbon_OLDMPLabel(const PlotHost *plot, const PlotLabel &label, const OldMPFontList &fonts)
{
    // Cut on a copy and before build, so that text and runs come from the same shortened label.
    // The limit counts QString characters here, not encoded bytes.
    PlotLabel cut(label);
    if (cut.label.getText().size() > MaxTextBytes)
        cut.label.truncateText(MaxTextBytes);
    build(plot, cut, cut.label.getText(), fonts);
    labelId = label.labelId;
    sixthField = label.bubbleSize;
}

PlotLabel Carbon_OLDMPLabel::getPlotLabel(const OldMPFontList &fonts) const
{
    return convert(fonts, labelId, sixthField);
}

QDataStream &Carbon_OLDMPLabel::writeToStream(QDataStream &stream) const
{
    writeByteArray(stream, QByteArray(8, '\0').constData(), 8);
    stream << textLength;
    {
        // The braces matter: the group ends with them, and the fields after it go back to the
        // stream's own order. The reader must switch at the same fields.
        LittleEndianGroup little(stream);
        stream << runCount << rotation << alignment << kind;
    }
    stream << labelId << word48 << eraseFlag << labelFlags << sixthField;
    {
        LittleEndianGroup little(stream);
        stream << position << lowResPosition;
    }
    writeBody(stream);
    return stream;
}

QDataStream &Carbon_OLDMPLabel::readFromStream(QDataStream &stream)
{
    stream.skipRawData(8);
    stream >> textLength;
    {
        LittleEndianGroup little(stream);
        stream >> runCount >> rotation >> alignment >> kind;
    }
    stream >> labelId >> word48 >> eraseFlag >> labelFlags >> sixthField;
    {
        LittleEndianGroup little(stream);
        stream >> position >> lowResPosition;
    }
    if (stream.status() == QDataStream::Ok)
        readBody(stream);
    return stream;
}

// flags and kind keep only their low 8 bits, and prev is stored as link.
Carbon_OBList::Carbon_OBList(const PListObject &object)
    : flags(qint8(object.flags)), kind(qint8(object.kind)), index(object.index), next(object.next), link(object.prev)
{
}

PListObject Carbon_OBList::getListObject() const
{
    // Going through quint8 undoes the sign of the stored byte: 200 is held as -56 and comes back
    // as 200.
    return PListObject(short(quint8(flags)), short(quint8(kind)), index, next, link);
}

QDataStream &Carbon_OBList::writeToStream(QDataStream &stream) const
{
    return stream << flags << kind << index << next << link;
}

QDataStream &Carbon_OBList::readFromStream(QDataStream &stream)
{
    return stream >> flags >> kind >> index >> next >> link;
}

QDataStream &operator<<(QDataStream &stream, const Carbon_OLDMPSTElement &run)
{
    return run.writeToStream(stream);
}

QDataStream &operator>>(QDataStream &stream, Carbon_OLDMPSTElement &run)
{
    return run.readFromStream(stream);
}

// Serves both fixed forms, since the field width and the font switch are data in the base class.
QDataStream &operator<<(QDataStream &stream, const Carbon_OLDMPFixedLabel &label)
{
    return label.writeToStream(stream);
}

QDataStream &operator>>(QDataStream &stream, Carbon_OLDMPFixedLabel &label)
{
    return label.readFromStream(stream);
}

QDataStream &operator<<(QDataStream &stream, const Carbon_OLDMPLabel3 &label)
{
    return label.writeToStream(stream);
}

QDataStream &operator>>(QDataStream &stream, Carbon_OLDMPLabel3 &label)
{
    return label.readFromStream(stream);
}

// writeToStream is not virtual, so the two variable forms need operators of their own; the static
// type picks the layout.
QDataStream &operator<<(QDataStream &stream, const Carbon_OLDMPLabel &label)
{
    return label.writeToStream(stream);
}

QDataStream &operator>>(QDataStream &stream, Carbon_OLDMPLabel &label)
{
    return label.readFromStream(stream);
}

QDataStream &operator<<(QDataStream &stream, const Carbon_OBList &entry)
{
    return entry.writeToStream(stream);
}

QDataStream &operator>>(QDataStream &stream, Carbon_OBList &entry)
{
    return entry.readFromStream(stream);
}
