/*
 * Converts plot-wide settings to and from fixed-layout records of the old plot format. Saving
 * builds a record from the settings and calls writeToStream; loading calls readFromStream on a
 * constructed record, then a getter that hands the values back. The picture-export block converts
 * only towards settings, and the axis-scale block not at all. Writers and readers list their
 * fields in the same order, so a change to one needs the same change in the other. No method
 * reports an error by itself: the stream's status is the only sign of a failed read. The stream
 * operators use variant 0 where a record has variants.
 */
#include "legacy/plot42/OldPlotWideRecords.h"

#include "legacy/plot42/OldRecordIO.h"
#include "plot/settings/AxisOptions.h"
#include "plot/settings/GeneralPlotOptions.h"

#include <QBuffer>
#include <cmath>

using namespace OldRecordIO;

// ---- drawing attributes ----

namespace {
// Current pattern 0..22 to its old code, and old code 0..21 to the current one.
const signed char toOldPattern[23] = {0, 1, 2, 3, 4, 5, 20, 13, 11, 12, 9, 16, 19, 7, 6, 14, 10, 21, 17, 18, 8, 21, 15};
// Undoes toOldPattern except where two patterns share a code: 6 goes out as 20 and returns as 6,
// but 17 and 21 both go out as 21, which returns as 17. Change the two tables together.
const short fromOldPattern[22] = {0, 1, 2, 3, 4, 5, 14, 13, 20, 10, 16, 8, 9, 7, 15, 22, 11, 18, 19, 12, 6, 17};
} // namespace

signed char Carbon_MPAttributes::mapToOldPattern(short pattern) const
{
    // A pattern outside the table takes code 21, so 30 is stored as 21 and is read back as 17.
    return (pattern >= 0 && pattern <= 22) ? toOldPattern[pattern] : 21;
}

short Carbon_MPAttributes::mapFromOldPattern(signed char code) const
{
    // The code is signed, so a stored byte of 128 or more arrives negative; the lower bound keeps
    // it from indexing before the table, and it gives pattern 5.
    return (code >= 0 && code <= 21) ? fromOldPattern[int(code)] : 5;
}

void Carbon_MPAttributes::setAttributes(const Attributes &attributes)
{
    bytes[0] = mapToOldPattern(attributes.fillPattern);
    bytes[1] = mapToOldPattern(attributes.penPattern);
    // From here on only the low byte survives: 300 is stored as 44.
    bytes[2] = qint8(attributes.foreColor & 0xFF);
    bytes[3] = qint8(attributes.backColor & 0xFF);
    bytes[4] = qint8(attributes.lineThickness & 0xFF);
    bytes[5] = qint8(attributes.lineStyle & 0xFF);
}

Attributes Carbon_MPAttributes::getAttributes() const
{
    Attributes a;
    a.fillPattern = mapFromOldPattern(bytes[0]);
    a.penPattern = mapFromOldPattern(bytes[1]);
    // Going through quint8 undoes the sign of the stored byte: 200 is held as -56 and must come
    // back as 200. A setting of -1 comes back as 255.
    a.foreColor = short(quint8(bytes[2]));
    a.backColor = short(quint8(bytes[3]));
    a.lineThickness = short(quint8(bytes[4]));
    a.lineStyle = short(quint8(bytes[5]));
    return a;
}

QDataStream &Carbon_MPAttributes::writeToStream(QDataStream &stream) const
{
    for (const qint8 b : bytes)
        stream << b;
    return stream;
}

QDataStream &Carbon_MPAttributes::readFromStream(QDataStream &stream)
{
    getArray(stream, bytes, Size);
    return stream;
}

// ---- picture export ----

ImageSettings Carbon_MPOlePictData::getImageSettings() const
{
    ImageSettings settings;
    SetDefaultImageExportSettings(settings, 0);
    // One size equal to a default-constructed point is enough to drop the whole block, modes and
    // flag included, and return the export defaults.
    if (firstSize == Carbon_Point() || secondSize == Carbon_Point())
        return settings;
    settings.sameAsPlotWindow = firstMode == 2;
    settings.useFrameSize = secondMode == 1;
    settings.axisSize = QSizeF(firstSize.h, firstSize.v);
    settings.frameSize = QSizeF(secondSize.h, secondSize.v);
    settings.minimizeWhiteSpace = thirdFlag != 0;
    return settings;
}

QDataStream &Carbon_MPOlePictData::writeToStream(QDataStream &stream) const
{
    // The fields add up to the 34 bytes of getSizeOf: 4 + 4 * 2 for the numbers up to unused3, 4 *
    // 4 for the points, then 2 + 4 * 1. The unused fields must be written too, as they hold the
    // later ones in place.
    stream << unused1 << firstMode << unused2 << secondMode << unused3 << unusedPoint1 << firstSize << secondSize
           << unusedPoint2 << unused4 << unused5 << unused6 << thirdFlag << unused7;
    return stream;
}

QDataStream &Carbon_MPOlePictData::readFromStream(QDataStream &stream)
{
    get(stream, unused1);
    get(stream, firstMode);
    get(stream, unused2);
    get(stream, secondMode);
    get(stream, unused3);
    get(stream, unusedPoint1);
    get(stream, firstSize);
    get(stream, secondSize);
    get(stream, unusedPoint2);
    get(stream, unused4);
    get(stream, unused5);
    get(stream, unused6);
    get(stream, thirdFlag);
    get(stream, unused7);
    return stream;
}

// ---- pie block ----

Carbon_MPv42PieInfo::Carbon_MPv42PieInfo() : sliceRects(Slots, Carbon_Rect(0, 0, 0, 0))
{
    // These arrays have no initialisers in the class, so without the fills a cut read or a short
    // variant would leave indeterminate values in them.
    std::fill(a, a + Slots, short(0));
    std::fill(b, b + Slots, short(0));
    std::fill(c, c + Slots, short(0));
}

// Delegating to the default constructor first clears all slots, so a list shorter than 99 leaves
// zeros behind its last entry.
Carbon_MPv42PieInfo::Carbon_MPv42PieInfo(const PieInfo &info) : Carbon_MPv42PieInfo()
{
    pieRect = Carbon_Rect(info.pieRect);
    for (int i = 0; i < Slots; ++i) {
        // Each list is tested against its own size because their lengths may differ; entries past
        // the 99th are dropped.
        if (i < info.segmentRects.size())
            sliceRects[i] = Carbon_Rect(info.segmentRects[i]);
        // Angles lose their fraction towards zero: 89.9 is stored as 89 and -89.9 as -89.
        if (i < info.startAngles.size())
            a[i] = truncTo16(info.startAngles[i]);
        if (i < info.sweepAngles.size())
            b[i] = truncTo16(info.sweepAngles[i]);
        if (i < info.segmentVariables.size())
            c[i] = info.segmentVariables[i];
        if (i < info.handles1.size())
            p[i] = Carbon_Point(info.handles1[i]);
        if (i < info.handles2.size())
            q[i] = Carbon_Point(info.handles2[i]);
        if (i < info.handles3.size())
            r[i] = Carbon_Point(info.handles3[i]);
    }
    last = info.segmentCount;
}

PieInfo Carbon_MPv42PieInfo::getCurrentPieInfo() const
{
    PieInfo info;
    info.pieRect = pieRect.getRectF();
    // The lists come back 99 long whatever was streamed; segmentCount carries the stored count.
    info.segmentRects.resize(Slots);
    info.startAngles.resize(Slots);
    info.sweepAngles.resize(Slots);
    info.segmentVariables.resize(Slots);
    info.handles1.resize(Slots);
    info.handles2.resize(Slots);
    info.handles3.resize(Slots);
    for (int i = 0; i < Slots; ++i) {
        info.segmentRects[i] = sliceRects[i].getRectF();
        info.startAngles[i] = a[i];
        info.sweepAngles[i] = b[i];
        info.segmentVariables[i] = c[i];
        info.handles1[i] = p[i].getPointF();
        info.handles2[i] = q[i].getPointF();
        info.handles3[i] = r[i].getPointF();
    }
    info.segmentCount = last;
    return info;
}

// With 99 slots this order gives 8 + 99 * 8 + 3 * 99 * 2 + 3 * 99 * 4 + 2 = 2584 bytes, exactly
// BlockBytes. A field added or resized here shifts everything behind it and breaks the block form.
void Carbon_MPv42PieInfo::writeFields(QDataStream &stream, int count) const
{
    stream << pieRect;
    writeCarbonRectArray(stream, sliceRects.constData(), count);
    writeInt16Array(stream, a, count);
    writeInt16Array(stream, b, count);
    writeInt16Array(stream, c, count);
    writeCarbonPointArray(stream, p, count);
    writeCarbonPointArray(stream, q, count);
    writeCarbonPointArray(stream, r, count);
    stream << last;
}

void Carbon_MPv42PieInfo::readFields(QDataStream &stream, int count)
{
    get(stream, pieRect);
    // The vector must already hold count entries, which the constructors ensure. After a failure
    // the remaining calls do nothing, so the loop needs no test of its own.
    for (int i = 0; i < count; ++i)
        get(stream, sliceRects[i]);
    getArray(stream, a, count);
    getArray(stream, b, count);
    getArray(stream, c, count);
    getArray(stream, p, count);
    getArray(stream, q, count);
    getArray(stream, r, count);
    get(stream, last);
}

QDataStream &Carbon_MPv42PieInfo::writeToStream(QDataStream &stream, int variant) const
{
    if (variant == 1 || variant == 2) {
        writeFields(stream, variant == 1 ? 20 : 10);
        return stream;
    }
    QByteArray block;
    block.reserve(BlockBytes);
    {
        // The inner scope ends the buffer and its stream before the block they write into is
        // changed by the swap.
        QBuffer buffer(&block);
        buffer.open(QIODevice::WriteOnly);
        QDataStream little(&buffer);
        little.setByteOrder(QDataStream::LittleEndian);
        writeFields(little, Slots);
    }
    // The block was built low byte first; this turns the first 976 values high byte first and
    // leaves the last 316. The border lies inside q[40]: 8 + 792 + 594 + 396 + 160 = 1950 bytes
    // come before that point, and the swap ends at byte 1952, between its two halves.
    SwapShort(block, 0, BigEndianShorts);
    writeByteArray(stream, block.constData(), block.size());
    return stream;
}

QDataStream &Carbon_MPv42PieInfo::readFromStream(QDataStream &stream, int variant)
{
    // The short forms use the stream's own byte order and fill only the leading slots; slots from
    // 20 or 10 upwards keep what they held.
    if (variant == 1 || variant == 2) {
        readFields(stream, variant == 1 ? 20 : 10);
        return stream;
    }
    if (!good(stream))
        return stream;
    // The whole block is read before any byte of it is swapped.
    QByteArray block(BlockBytes, '\0');
    // A block that is cut short changes no field at all, whereas a cut short form keeps the fields
    // read before the cut.
    if (stream.readRawData(block.data(), BlockBytes) != BlockBytes) {
        stream.setStatus(QDataStream::ReadPastEnd);
        return stream;
    }
    SwapShort(block, 0, BigEndianShorts);
    // The first 976 values are now swapped a second time and are back as stored, high byte first,
    // while the last 316 are swapped once. The whole block is then big-endian and one stream can
    // read it.
    SwapShort(block, 0, BlockShorts);
    QDataStream big(block);
    big.setByteOrder(QDataStream::BigEndian);
    readFields(big, Slots);
    return stream;
}

// ---- number format ----

Carbon_MPv42PRECinfo::Carbon_MPv42PRECinfo()
{
    std::fill(fields, fields + 6, short(0));
    std::fill(prefix, prefix + TextBytes, '\0');
    std::fill(suffix, suffix + TextBytes, '\0');
}

Carbon_MPv42PRECinfo::Carbon_MPv42PRECinfo(const LabelFormat &format) : Carbon_MPv42PRECinfo()
{
    fields[0] = format.notation;
    fields[1] = format.dateFormat;
    fields[2] = format.timeFormat;
    fields[3] = format.digits;
    fields[4] = format.flags;
    fields[5] = format.options;
    copyByteArrayToBuffer(prefix, convFromUnicodeWithDefaultCodec(format.prefix), TextBytes);
    copyByteArrayToBuffer(suffix, convFromUnicodeWithDefaultCodec(format.suffix), TextBytes);
}

namespace {
QString fixedFieldText(const char *field, int size)
{
    // The size bound ends the scan when the field has no NUL, so a completely filled field is
    // still read within its limits.
    int length = 0;
    while (length < size && field[length] != '\0')
        ++length;
    return convToUnicodeWithDefaultCodec(QByteArray(field, length));
}
} // namespace

LabelFormat Carbon_MPv42PRECinfo::getLabelFormat() const
{
    LabelFormat format;
    format.notation = fields[0];
    format.dateFormat = fields[1];
    format.timeFormat = fields[2];
    format.digits = fields[3];
    format.flags = fields[4];
    format.options = fields[5];
    // The last byte is left out as the terminator's place, so at most 19 bytes, not characters,
    // become text.
    format.prefix = fixedFieldText(prefix, TextBytes - 1);
    format.suffix = fixedFieldText(suffix, TextBytes - 1);
    return format;
}

QDataStream &Carbon_MPv42PRECinfo::writeToStream(QDataStream &stream) const
{
    writeInt16Array(stream, fields, 6);
    writeByteArray(stream, prefix, TextBytes);
    writeByteArray(stream, suffix, TextBytes);
    return stream;
}

QDataStream &Carbon_MPv42PRECinfo::readFromStream(QDataStream &stream)
{
    getArray(stream, fields, 6);
    getBytes(stream, prefix, TextBytes);
    getBytes(stream, suffix, TextBytes);
    // A file may fill all 20 bytes; forcing the NUL gives up the twentieth and keeps the field
    // terminated for later use.
    prefix[TextBytes - 1] = '\0';
    suffix[TextBytes - 1] = '\0';
    return stream;
}

// ---- general plot block ----

Carbon_MPv42PlotGen::Carbon_MPv42PlotGen(const GeneralPlotOptions &options, bool first, bool second, short value)
    : p1(options.polarClockwise), option(value), p2(options.polarCircleGrid), p3(options.polarThetaR),
      secondFlag(second ? 1 : 0), firstFlag(first ? 1 : 0), p4(options.polarReferenceAngle)
{
}

void Carbon_MPv42PlotGen::getPolarOptions(GeneralPlotOptions &options) const
{
    // Only the polar values go back to the options; option and the two flags stay in the record
    // for the caller to take.
    options.polarClockwise = p1;
    options.polarCircleGrid = p2;
    options.polarThetaR = p3;
    options.polarReferenceAngle = p4;
}

QDataStream &Carbon_MPv42PlotGen::writeToStream(QDataStream &stream) const
{
    // The second flag precedes the first on the stream, the reverse of the constructor's
    // arguments. Each takes one byte, so the pair fills 16 bits and the block is 16 bytes long.
    stream << p1 << option << p2 << p3 << secondFlag << firstFlag << p4 << spare1 << spare2;
    return stream;
}

QDataStream &Carbon_MPv42PlotGen::readFromStream(QDataStream &stream)
{
    get(stream, p1);
    get(stream, option);
    get(stream, p2);
    get(stream, p3);
    get(stream, secondFlag);
    get(stream, firstFlag);
    get(stream, p4);
    get(stream, spare1);
    get(stream, spare2);
    return stream;
}

// ---- tick lengths ----

Carbon_MPv42Extras::Carbon_MPv42Extras(const AxisOptions &axes, short option1, short option2, short option3)
    : ticLengths{axes.majorTickInside, axes.majorTickOutside, axes.minorTickInside, axes.minorTickOutside},
      options{option1, option2, option3}
{
}

void Carbon_MPv42Extras::getTicLengths(AxisOptions &axes) const
{
    axes.majorTickInside = ticLengths[0];
    axes.majorTickOutside = ticLengths[1];
    axes.minorTickInside = ticLengths[2];
    axes.minorTickOutside = ticLengths[3];
}

QDataStream &Carbon_MPv42Extras::writeToStream(QDataStream &stream) const
{
    writeInt16Array(stream, ticLengths, 4);
    // The literal is written, not the member hundred, so another value read from a file does not
    // pass into a new one.
    stream << qint16(100);
    writeInt16Array(stream, options, 3);
    return stream;
}

QDataStream &Carbon_MPv42Extras::readFromStream(QDataStream &stream)
{
    getArray(stream, ticLengths, 4);
    get(stream, hundred);
    getArray(stream, options, 3);
    return stream;
}

// ---- histogram ----

Carbon_MPV42HistInfo::Carbon_MPV42HistInfo(const GeneralPlotOptions &options)
    : bits(short(options.histogramOptions.bits & 0xFFFF)), fixedBinCount(options.fixedBinCount),
      binCount(options.binCount), binSize(options.binSize), binReference(options.binReference),
      binsAddedToMax(options.binsAddedToMax), binsSubtractedFromMin(options.binsSubtractedFromMin)
{
}

// The last four values are not touched by readFromStream. A record built from the options before
// the read hands them back unchanged; a default-constructed one sets them to 0.
void Carbon_MPV42HistInfo::getHistogramOptions(GeneralPlotOptions &options) const
{
    options.histogramOptions.bits = qint32(bits);
    options.fixedBinCount = fixedBinCount;
    options.binCount = binCount;
    options.binSize = binSize;
    options.binReference = binReference;
    options.binsAddedToMax = binsAddedToMax;
    options.binsSubtractedFromMin = binsSubtractedFromMin;
}

QDataStream &Carbon_MPV42HistInfo::writeToStream(QDataStream &stream) const
{
    stream << bits << fixedBinCount << binCount;
    return stream;
}

QDataStream &Carbon_MPV42HistInfo::readFromStream(QDataStream &stream)
{
    get(stream, bits);
    get(stream, fixedBinCount);
    get(stream, binCount);
    return stream;
}

// ---- axis scale ----

namespace {
// Places of the six short-form doubles in d: the second one streamed belongs to d[2] and the sixth
// to d[7]. Entries 1 and 5 are not streamed and keep their values.
const int shortScaleIndexes[6] = {0, 2, 3, 4, 6, 7};
}

QDataStream &Carbon_MPv42AxisScale::writeToStream(QDataStream &stream, int variant) const
{
    if (variant == 0) {
        writeDoubleArray(stream, d, 8);
    } else {
        for (const int i : shortScaleIndexes)
            writeDouble(stream, d[i]);
    }
    return stream;
}

QDataStream &Carbon_MPv42AxisScale::readFromStream(QDataStream &stream, int variant)
{
    // Any variant other than 0 means the short form, as in writeToStream; both must get the same
    // variant or the following records are read from the wrong position.
    if (variant == 0) {
        for (double &v : d)
            getDouble(stream, v);
    } else {
        for (const int i : shortScaleIndexes)
            getDouble(stream, d[i]);
    }
    return stream;
}

// ---- stream operators ----

MP_OLD_RECORD_OPERATORS(Carbon_MPAttributes)
MP_OLD_RECORD_OPERATORS(Carbon_MPOlePictData)
MP_OLD_RECORD_OPERATORS_0(Carbon_MPv42PieInfo)
MP_OLD_RECORD_OPERATORS(Carbon_MPv42PRECinfo)
MP_OLD_RECORD_OPERATORS(Carbon_MPv42PlotGen)
MP_OLD_RECORD_OPERATORS(Carbon_MPv42Extras)
MP_OLD_RECORD_OPERATORS(Carbon_MPV42HistInfo)
MP_OLD_RECORD_OPERATORS_0(Carbon_MPv42AxisScale)
