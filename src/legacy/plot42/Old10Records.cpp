/*
 * Reads the records of the oldest plot files from a QDataStream and turns them into current
 * settings and drawing objects. A record is first filled by its readFromStream and then converted
 * by a separate getter, so a field that could not be read reaches the conversion with its
 * constructor value. The reads follow the byte layout, so even values that no getter uses must be
 * read in their place. The records share no state; what they need from outside, such as the
 * thin-pen flag, the arrow heads or the version, comes in as an argument. Only the layout list
 * entry can also be written.
 */
#include "legacy/plot42/Old10Records.h"

#include "legacy/plot42/OldRecordIO.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/LineObject.h"
#include "plot/objects/MacPictObject.h"
#include "plot/settings/PlotSettings.h"

using namespace OldRecordIO;

// ---- ticks and formats ----

ATics Carbon_MPv10Tics::getATics() const
{
    // Of the seven stored values only the first five are converted. The record has no step, so 1.0
    // stands in for it.
    ATics tics;
    tics.inside = t[0] != 0;
    tics.outside = t[1] != 0;
    // Every nonzero grid value becomes 1, so a stored 2 also gives grid kind 1.
    tics.gridKind = t[2] != 0 ? 1 : 0;
    tics.spacingMethod = t[3];
    tics.intervalCount = t[4];
    tics.step = 1.0;
    return tics;
}

QDataStream &Carbon_MPv10Tics::readFromStream(QDataStream &stream)
{
    getArray(stream, t, 7);
    return stream;
}

namespace {
// Shared by the precision record and the axis record, which both hold the same three shorts.
LabelFormat oldLabelFormat(short kind, short digits, short trailingZeros)
{
    LabelFormat format;
    format.notation = kind;
    format.digits = digits;
    format.setShowTrailingZeros(trailingZeros != 0);
    return format;
}

QString fieldText(const char *field, int size)
{
    // The text ends at the first zero byte, or after size bytes if there is none: "cm" followed by
    // zeros gives length 2.
    int length = 0;
    while (length < size && field[length] != '\0')
        ++length;
    return convToUnicodeWithDefaultCodec(QByteArray(field, length));
}
} // namespace

LabelFormat Carbon_MPv10PRECinfo::getLabelFormat() const { return oldLabelFormat(kind, digits, trailingZeros); }

QDataStream &Carbon_MPv10PRECinfo::readFromStream(QDataStream &stream)
{
    get(stream, kind);
    get(stream, digits);
    get(stream, trailingZeros);
    return stream;
}

Carbon_MPv10SupPRECinfo::Carbon_MPv10SupPRECinfo()
{
    // The two arrays have no initialisers in the class, so a record that was never read would
    // otherwise convert indeterminate bytes.
    std::fill(prefix, prefix + TextBytes, '\0');
    std::fill(suffix, suffix + TextBytes, '\0');
}

void Carbon_MPv10SupPRECinfo::getLabelSupFormat(LabelFormat &format) const
{
    // Changes the caller's format instead of building a new one, so the notation and digits set
    // earlier are kept.
    format.setShowThousnads(thousands != 0);
    format.setShowPrefix(showPrefix != 0);
    format.setShowSuffix(showSuffix != 0);
    format.prefix = fieldText(prefix, TextBytes - 1);
    format.suffix = fieldText(suffix, TextBytes - 1);
}

QDataStream &Carbon_MPv10SupPRECinfo::readFromStream(QDataStream &stream)
{
    get(stream, thousands);
    get(stream, showPrefix);
    get(stream, showSuffix);
    getBytes(stream, prefix, TextBytes);
    getBytes(stream, suffix, TextBytes);
    // The last byte is forced to zero whatever the file holds, which leaves at most 19 bytes of
    // text in each field.
    prefix[TextBytes - 1] = '\0';
    suffix[TextBytes - 1] = '\0';
    return stream;
}

// ---- axis ----

ALimits Carbon_MPv10Axis::getALimits() const
{
    ALimits limits;
    // The file holds one pair of limits, so the plain and the adjusted limits start out equal.
    limits.min = limits.adjustedMin = double(minimum);
    limits.max = limits.adjustedMax = double(maximum);
    limits.majorStep = 1.0;
    limits.anchor = double(minimum);
    // The same value that getMajorATics returns as the tick block's interval count.
    limits.majorIntervals = major.t[4];
    if (fixedLimits != 0) {
        limits.setFixBoth();
        limits.autoAnchor = false;
    } else {
        limits.autoAnchor = true;
    }
    return limits;
}

LabelFormat Carbon_MPv10Axis::getLabelFormat() const { return oldLabelFormat(kind, digits, trailingZeros); }

QDataStream &Carbon_MPv10Axis::readFromStream(QDataStream &stream)
{
    // The two tick blocks come first and take fourteen shorts together.
    major.readFromStream(stream);
    minor.readFromStream(stream);
    get(stream, value15);
    get(stream, value16);
    get(stream, fixedLimits);
    getFloat(stream, minimum);
    getFloat(stream, maximum);
    get(stream, value20);
    get(stream, value21);
    get(stream, kind);
    get(stream, digits);
    get(stream, trailingZeros);
    getArray(stream, unused, 4);
    return stream;
}

QDataStream &Carbon_MPv10LAxis::readFromStream(QDataStream &stream)
{
    getFloat(stream, minimum);
    getFloat(stream, maximum);
    get(stream, options);
    return stream;
}

QDataStream &Carbon_MPv10LAxisInfo::readFromStream(QDataStream &stream)
{
    for (Carbon_MPv10LAxis &axis : axes)
        axis.readFromStream(stream);
    return stream;
}

// ---- plot options ----

void Carbon_MPOldPlotOptions::convertOldPlotOptions(PlotSettings &settings) const
{
    Axis &x = settings.axisOptions.x;
    Axis &y = settings.axisOptions.y;
    // Mode 2 fixes only X and mode 3 only Y. A mode outside 0 to 3 leaves the limit options as the
    // caller set them.
    switch (limitMode) {
    case 0: x.limits.clearOptions(); y.limits.clearOptions(); break;
    case 1: x.limits.setFixBoth(); y.limits.setFixBoth(); break;
    case 2: x.limits.setFixBoth(); y.limits.clearOptions(); break;
    case 3: x.limits.clearOptions(); y.limits.setFixBoth(); break;
    default: break;
    }
    // Grid 0 clears both grids, 1 sets both, 2 only X and 3 only Y; another value changes neither.
    // With grid 2, X gets kind 1 and Y gets 0.
    if (grid >= 0 && grid <= 3) {
        x.majorTics.gridKind = (grid == 1 || grid == 2) ? 1 : 0;
        y.majorTics.gridKind = (grid == 1 || grid == 3) ? 1 : 0;
    }
    // The pointers must stand in the order of the rows in tics. The other tick fields, such as
    // inside and step, keep the caller's values.
    ATics *blocks[4] = {&x.majorTics, &x.minorTics, &y.majorTics, &y.minorTics};
    for (int i = 0; i < 4; ++i) {
        blocks[i]->outside = tics[i][0] != 0;
        blocks[i]->spacingMethod = tics[i][1];
        blocks[i]->intervalCount = tics[i][2];
    }
    x.scale = xScale;
    y.scale = yScale;
    // The limits are copied whatever the limit mode was, so an axis whose options were cleared
    // gets them too.
    x.limits.min = x.limits.adjustedMin = double(xMin);
    x.limits.max = x.limits.adjustedMax = double(xMax);
    y.limits.min = y.limits.adjustedMin = double(yMin);
    y.limits.max = y.limits.adjustedMax = double(yMax);
    settings.generalOptions.polarCircleGrid = polar2;
    settings.generalOptions.polarThetaR = polar3;
}

QDataStream &Carbon_MPOldPlotOptions::readFromStream(QDataStream &stream)
{
    get(stream, grid);
    for (auto &block : tics)
        getArray(stream, block, 3);
    get(stream, xScale);
    get(stream, yScale);
    get(stream, unused);
    get(stream, limitMode);
    get(stream, polar2);
    getFloat(stream, xMin);
    getFloat(stream, xMax);
    getFloat(stream, yMin);
    getFloat(stream, yMax);
    get(stream, polar3);
    return stream;
}

// ---- drawing items ----

short oldPenKindThickness(int penKind, bool thinPen)
{
    // The thin-pen flag matters only for kinds 0 to 2: kind 1 gives 1 with it and 4 without. Kinds
    // 3 and 4 have one fixed thickness.
    switch (penKind) {
    case 0: return thinPen ? 0 : 2;
    case 1: return thinPen ? 1 : 4;
    case 2: return thinPen ? 3 : 8;
    case 3: return 10;
    case 4: return 0;
    default: return -1;
    }
}

PlotObject Carbon_OldBoxItem::getPlotObject(bool thinPen, short fillColour) const
{
    Attributes a;
    // Kind 3 derives the pattern from the colour index; an unknown kind keeps the default pattern
    // of Attributes.
    switch (fillKind) {
    case 0: a.fillPattern = 0; break;
    case 1: a.fillPattern = 8; break;
    case 2: a.fillPattern = 1; break;
    case 3: a.fillPattern = Carbon_MapColorIndexToPatternIndex(colour); break;
    default: break;
    }
    a.penPattern = 1;
    a.foreColor = Carbon_ConvertIndexColor(colour);
    // A fill colour of -1 means that none was given, and colour 0 is used.
    a.backColor = fillColour == -1 ? short(0) : fillColour;
    a.lineStyle = 0;
    const short thickness = oldPenKindThickness(penKind, thinPen);
    if (thickness >= 0)
        a.lineThickness = thickness;
    // Pen kind 4 has thickness 0 and is told apart by its line style, which replaces the 0 set
    // above.
    if (penKind == 4)
        a.lineStyle = 8;
    const QRectF r = frame.getRectF();
    AbstractPObject *object = nullptr;
    // This limit must match the one in readFromStream, which loads picture bytes for the same
    // kinds. Kinds other than 1 and 2 below it, including the initial -1, become plain boxes.
    if (kind >= 9) {
        auto *picture = new MacPictObject(a);
        picture->setBox(r.topLeft(), r.bottomRight());
        // The local variable hides the member of the same name, so the stored bytes need the
        // explicit this.
        picture->setPicture(this->picture, r);
        object = picture;
    } else if (kind == 2) {
        object = new OvalObject(r, a);
    } else if (kind == 1) {
        object = new RBoxObject(r, a);
    } else {
        object = new BoxObject(r, a);
    }
    return PlotObject(object);
}

QDataStream &Carbon_OldBoxItem::readFromStream(QDataStream &stream)
{
    get(stream, first);
    get(stream, frame);
    get(stream, kind);
    get(stream, unused);
    get(stream, penKind);
    get(stream, colour);
    get(stream, fillKind);
    // These four bytes lie between the fill kind and the optional picture length.
    skip(stream, 4);
    // Lower kinds have no length field; reading one for them would eat into the next record.
    if (good(stream) && kind >= 9) {
        qint32 length = 0;
        get(stream, length);
        // A negative length reads no bytes; a larger one than is left fails.
        if (good(stream) && length > 0)
            getSizedBlock(stream, length, picture);
    }
    return stream;
}

PlotObject Carbon_OldArrowItem::getPlotObject(bool thinPen, const QVector<ArrowHead> &heads) const
{
    Attributes a;
    a.fillPattern = 1;
    a.penPattern = 1;
    a.foreColor = Carbon_ConvertIndexColor(colour);
    a.backColor = 0;
    a.lineStyle = 0;
    // Arrows accept only pen kinds 0 to 2. Kind 3, which gives a box thickness 10, leaves an arrow
    // at the default thickness.
    const short thickness = penKind >= 0 && penKind <= 2 ? oldPenKindThickness(penKind, thinPen) : short(-1);
    if (thickness >= 0)
        a.lineThickness = thickness;
    auto *line = new LineObject(QLineF(start.getPointF(), end.getPointF()), a);
    // A head index of 2 picks entry 3. If the list is too short for the entry, the line gets no
    // arrow data.
    const int entry = (headIndex >= 0 && headIndex <= 2) ? headIndex + 1 : 0;
    if (entry < heads.size())
        line->setArrowData(heads[entry]);
    return PlotObject(line);
}

QDataStream &Carbon_OldArrowItem::readFromStream(QDataStream &stream)
{
    get(stream, first);
    get(stream, start);
    get(stream, end);
    get(stream, headIndex);
    get(stream, unused);
    get(stream, penKind);
    get(stream, colour);
    return stream;
}

// ---- plot-type defaults ----

Carbon_MPPlotDefaults::Carbon_MPPlotDefaults() : rects(3, Carbon_Rect(0, 0, 0, 0)) {}

PlotDefaults Carbon_MPPlotDefaults::getPlotDefaults(const PlotDefaults &base, int version) const
{
    // Starting from the base keeps whatever this record does not hold.
    PlotDefaults d = base;
    d.plotRect = rects[0].getRectF();
    d.portRect = rects[1].getRectF();
    const QRectF third = rects[2].getRectF();
    // The frame grows by 15 to the right and bottom: 400 by 300 becomes 415 by 315 with the same
    // top left corner.
    d.windowFrame = QRectF(third.x(), third.y(), third.width() + 15, third.height() + 15);
    QPointF *targets[7] = {&d.refs.titlePos,     &d.refs.bottomTitlePos, &d.refs.topTitlePos, &d.refs.leftTitlePos,
                           &d.refs.rightTitlePos, &d.refs.legendPos,      &d.refs.y2LegendPos};
    // Point 2 is in the stream only for version 2. For other versions the base's top title
    // position must stay, as points[2] was never read.
    for (int i = 0; i < 7; ++i)
        if (i != 2 || version == 2)
            *targets[i] = points[i].getPointF();
    // Despite its name, the array holds two shorts.
    d.refs.legendWidth = doubles[0];
    d.refs.y2LegendWidth = doubles[1];
    d.frameAttributes = attributes.getAttributes();
    d.displayLegend = flags & 0x1;
    d.displayTitle = flags & 0x2;
    d.addValues = flags & 0x4;
    return d;
}

QDataStream &Carbon_MPPlotDefaults::readFromStream(QDataStream &stream, int version)
{
    for (Carbon_Rect &r : rects)
        get(stream, r);
    get(stream, points[0]);
    get(stream, points[1]);
    // Reading this point for another version would shift every later field by one point.
    if (version == 2)
        get(stream, points[2]);
    for (int i = 3; i < 7; ++i)
        get(stream, points[i]);
    getArray(stream, doubles, 2);
    attributes.readFromStream(stream);
    get(stream, flags);
    getArray(stream, unused, 5);
    return stream;
}

// ---- layout list ----

QDataStream &Carbon_LayoutPlotListItem::writeToStream(QDataStream &stream) const
{
    // The cut by left holds the name to 254 bytes whatever length the conversion returns.
    const QByteArray bytes = convFromUnicodeWithDefaultCodec(name, MaxNameBytes).left(MaxNameBytes);
    QByteArray field(NameBytes, '\0');
    // The field is a length byte, the text and zeros. A three-byte name stores 3, then the text in
    // bytes 1 to 3, and leaves 252 zeros.
    field[0] = char(quint8(bytes.size()));
    std::copy(bytes.constBegin(), bytes.constEnd(), field.begin() + 1);
    stream << itemNumber;
    writeByteArray(stream, field.constData(), NameBytes);
    return stream;
}

QDataStream &Carbon_LayoutPlotListItem::readFromStream(QDataStream &stream)
{
    get(stream, itemNumber);
    QByteArray field(NameBytes, '\0');
    getBytes(stream, field.data(), NameBytes);
    if (good(stream)) {
        // The length byte is taken as unsigned; as a signed char, 200 would turn into -56.
        const int length = std::min(int(quint8(field[0])), NameBytes - 1);
        name = convToUnicodeWithDefaultCodec(field.mid(1, length));
    }
    return stream;
}

QDataStream &operator>>(QDataStream &stream, Carbon_MPv10Tics &record) { return record.readFromStream(stream); }
QDataStream &operator>>(QDataStream &stream, Carbon_MPv10PRECinfo &record) { return record.readFromStream(stream); }
QDataStream &operator>>(QDataStream &stream, Carbon_MPv10SupPRECinfo &record) { return record.readFromStream(stream); }
QDataStream &operator>>(QDataStream &stream, Carbon_MPv10Axis &record) { return record.readFromStream(stream); }
QDataStream &operator>>(QDataStream &stream, Carbon_MPv10LAxis &record) { return record.readFromStream(stream); }
QDataStream &operator>>(QDataStream &stream, Carbon_MPv10LAxisInfo &record) { return record.readFromStream(stream); }
QDataStream &operator>>(QDataStream &stream, Carbon_MPOldPlotOptions &record) { return record.readFromStream(stream); }
QDataStream &operator>>(QDataStream &stream, Carbon_OldBoxItem &record) { return record.readFromStream(stream); }
QDataStream &operator>>(QDataStream &stream, Carbon_OldArrowItem &record) { return record.readFromStream(stream); }
// The operator cannot pass a version and assumes 2; a reader of another version must call
// readFromStream itself.
QDataStream &operator>>(QDataStream &stream, Carbon_MPPlotDefaults &record) { return record.readFromStream(stream, 2); }
MP_OLD_RECORD_OPERATORS(Carbon_LayoutPlotListItem)
