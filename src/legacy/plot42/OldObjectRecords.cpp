/*
 * Converts plot objects to and from their old binary records, one list slot at a time. To write,
 * writeOldPlotObject picks a record class by the holder's type, the record's constructor copies
 * the object's values, and writeToStream puts out header and body. To read, readOldPlotObject
 * takes the four-byte header first, picks the record class from its type byte, lets readBody take
 * the rest and has getPlotObject build a new object. The two directions are therefore not mirror
 * images: writeToStream includes the header, while readBody expects it to be already consumed.
 */
#include "legacy/plot42/OldObjectRecords.h"

#include "legacy/OldTableRecords.h"
#include "legacy/plot42/OldRecordIO.h"
#include "plot/objects/ArcObject.h"
#include "plot/objects/BezierObject.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/LayoutObject.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/objects/LineObject.h"
#include "plot/objects/MacPictObject.h"
#include "plot/objects/MacPicture.h"
#include "plot/objects/PlotDataObject.h"
#include "plot/objects/PolygonObject.h"
#include "plot/objects/TableObject.h"
#include "richtext/MPTable.h"
#include "richtext/TableStyles.h"

using namespace OldRecordIO;

namespace {
// Null when the holder has no object or one of another class. The record constructors rely on
// this: a mismatch skips the copy and leaves the record's initial values in place.
template <typename T> const T *heldAs(const PlotObject &holder)
{
    return dynamic_cast<const T *>(holder.getObject());
}
} // namespace

// ---- header ----

Carbon_Object::Carbon_Object(const PlotObject &holder)
    : flags(qint8(holder.isEmpty() ? EmptyFlag : 0)), type(quint8(holder.isEmpty() ? -1 : holder.getType()))
{
}

PlotObject Carbon_Object::getPlotObject() const { return PlotObject(); }

// The last step of each getPlotObject that builds an object, so that the header's flag reaches the
// new holder in one place.
PlotObject Carbon_Object::holderFor(AbstractPObject *object) const
{
    PlotObject holder(object);
    // Only the EmptyFlag bit crosses over; other bits read into the flags byte are dropped here.
    holder.setFlags(short(flags & EmptyFlag));
    return holder;
}

// The last two header bytes go out as zero whatever reserved1 and reserved2 held after a read.
void Carbon_Object::writeHeader(QDataStream &stream) const { stream << flags << type << qint8(0) << qint8(0); }

QDataStream &Carbon_Object::writeToStream(QDataStream &stream) const
{
    writeHeader(stream);
    // An empty slot still carries a body of BodyBytes, the same count readFromStream skips, so the
    // next slot starts where the reader expects it. For a slot that is not empty, only the header
    // is written here.
    if (isEmpty())
        writeEmptyBytes(stream, BodyBytes);
    return stream;
}

QDataStream &Carbon_Object::readFromStream(QDataStream &stream)
{
    get(stream, flags);
    get(stream, type);
    get(stream, reserved1);
    get(stream, reserved2);
    // A filled slot leaves the stream at the first byte of its body, ready for the readBody of the
    // matching record. An empty slot is passed over completely, so the caller must not skip its
    // body again.
    if (good(stream) && isEmpty())
        skip(stream, BodyBytes);
    return stream;
}

// ---- frame and attributes ----

Carbon_FramedRecord::Carbon_FramedRecord(const PlotObject &holder) : Carbon_Object(holder)
{
    // A holder without an object leaves the attributes at their initial values.
    if (const AbstractPObject *object = holder.getObject())
        attributes.setAttributes(object->getAttributes());
}

// Writes the header as well, whereas readPrefix starts at the frame, because the header has to be
// read earlier to choose the record class.
void Carbon_FramedRecord::writePrefix(QDataStream &stream) const
{
    writeHeader(stream);
    stream << frame << attributes;
}

void Carbon_FramedRecord::readPrefix(QDataStream &stream)
{
    get(stream, frame);
    attributes.readFromStream(stream);
}

// Replaces the default Attributes() that the getPlotObject methods pass when they construct an
// object.
void Carbon_FramedRecord::applyAttributes(AbstractPObject *object) const { object->setAttributes(attributes.getAttributes()); }

// ---- line ----

Carbon_LineObject::Carbon_LineObject(const PlotObject &holder) : Carbon_Object(holder)
{
    // A line is stored by its two end points instead of a frame, so it does not use the shared
    // prefix and copies its attributes itself.
    if (const LineObject *line = heldAs<LineObject>(holder)) {
        start = Carbon_Point(line->getLine().p1());
        end = Carbon_Point(line->getLine().p2());
        attributes.setAttributes(line->getAttributes());
        const ArrowHead &head = line->getArrowData();
        headLength = head.length;
        headHeight = head.height;
        headInset = head.inset;
        // One byte is stored, so only the low eight bits of the type survive: 258 (0x102) becomes
        // 2.
        headStyle = qint8(head.type & 0xFF);
    }
}

PlotObject Carbon_LineObject::getPlotObject() const
{
    auto *line = new LineObject(Attributes());
    line->setAttributes(attributes.getAttributes());
    line->setLine(start.getPointF(), end.getPointF());
    ArrowHead head;
    head.length = headLength;
    head.height = headHeight;
    head.inset = headInset;
    head.type = headStyle;
    line->setArrowData(head);
    return holderFor(line);
}

QDataStream &Carbon_LineObject::writeToStream(QDataStream &stream) const
{
    writeHeader(stream);
    // The field order must match readBody exactly, as nothing in the stream marks the fields. The
    // closing zero byte is the one readBody takes into spare.
    stream << start << end << attributes << headLength << headHeight << headInset << headStyle << qint8(0);
    return stream;
}

QDataStream &Carbon_LineObject::readBody(QDataStream &stream)
{
    get(stream, start);
    get(stream, end);
    attributes.readFromStream(stream);
    get(stream, headLength);
    get(stream, headHeight);
    get(stream, headInset);
    get(stream, headStyle);
    get(stream, spare);
    return stream;
}

// ---- boxes ----

Carbon_BoxObject::Carbon_BoxObject(const PlotObject &holder) : Carbon_FramedRecord(holder)
{
    // The legend box is asked separately because its rectangle comes from getFrame, not getBox.
    // Any other held object leaves frame unchanged.
    if (const FramedObject *box = heldAs<FramedObject>(holder))
        frame = Carbon_Rect(box->getBox());
    else if (const LegendBoxObject *legend = heldAs<LegendBoxObject>(holder))
        frame = Carbon_Rect(legend->getFrame());
}

PlotObject Carbon_BoxObject::getPlotObject() const
{
    const QRectF r = frame.getRectF();
    AbstractPObject *object = nullptr;
    // The four box kinds share one body layout, so only the type byte from the header tells them
    // apart. A type not named here becomes a plain box.
    switch (getType()) {
    case RBoxObjectType: object = new RBoxObject(r, Attributes()); break;
    case OvalObjectType: object = new OvalObject(r, Attributes()); break;
    case LegendBoxObjectType: object = new LegendBoxObject(r, Attributes()); break;
    default: object = new BoxObject(r, Attributes()); break;
    }
    applyAttributes(object);
    return holderFor(object);
}

QDataStream &Carbon_BoxObject::writeToStream(QDataStream &stream) const
{
    writePrefix(stream);
    // Two zero words stand where readBody takes spare1 and spare2; values read into those are not
    // written back.
    stream << qint32(0) << qint32(0);
    return stream;
}

QDataStream &Carbon_BoxObject::readBody(QDataStream &stream)
{
    readPrefix(stream);
    get(stream, spare1);
    get(stream, spare2);
    return stream;
}

// ---- arc ----

namespace {
// Quadrants 1 and 2 swap their codes; the mapping is its own inverse.
short swapArcQuadrant(int value) { return value == 1 ? 2 : value == 2 ? 1 : short(value); }
} // namespace

Carbon_ArcObject::Carbon_ArcObject(const PlotObject &holder) : Carbon_FramedRecord(holder)
{
    if (const ArcObject *arc = heldAs<ArcObject>(holder)) {
        frame = Carbon_Rect(arc->getBox());
        // The old layout numbers two quadrants the other way round: quadrant 1 is stored as 2 and
        // 2 as 1, while 0 and 3 stay as they are.
        quadrantCode = swapArcQuadrant(arc->getArcQuad());
    }
}

PlotObject Carbon_ArcObject::getPlotObject() const
{
    auto *arc = new ArcObject(frame.getRectF(), 0, Attributes());
    applyAttributes(arc);
    // A code outside 0 to 3, such as 7, is ignored and the arc keeps the quadrant it was
    // constructed with. The same swap serves for reading because applying it twice gives the first
    // value back.
    if (quadrantCode >= 0 && quadrantCode <= 3)
        arc->setArcQuad(swapArcQuadrant(quadrantCode));
    return holderFor(arc);
}

QDataStream &Carbon_ArcObject::writeToStream(QDataStream &stream) const
{
    writePrefix(stream);
    stream << quadrantCode << qint16(0) << qint16(0) << qint16(0);
    return stream;
}

QDataStream &Carbon_ArcObject::readBody(QDataStream &stream)
{
    readPrefix(stream);
    get(stream, quadrantCode);
    getArray(stream, spare, 3);
    return stream;
}

// ---- group ----

Carbon_GroupObject::Carbon_GroupObject(const PlotObject &holder) : Carbon_FramedRecord(holder)
{
    // The index of each value is its position in the stream, and getPlotObject hands them to
    // setValues in the same order. Changing the order on one side alone would exchange their
    // meanings.
    if (const GroupObject *group = heldAs<GroupObject>(holder)) {
        frame = Carbon_Rect(group->frame);
        values[0] = group->firstMember;
        values[1] = group->groupClass;
        values[2] = group->selectedEntry;
        values[3] = group->hitEntry;
    }
}

PlotObject Carbon_GroupObject::getPlotObject() const
{
    auto *group = new GroupObject(Attributes());
    applyAttributes(group);
    group->frame = frame.getRectF();
    group->setValues(values[0], values[1], values[2], values[3]);
    return holderFor(group);
}

QDataStream &Carbon_GroupObject::writeToStream(QDataStream &stream) const
{
    writePrefix(stream);
    writeInt16Array(stream, values, 4);
    return stream;
}

QDataStream &Carbon_GroupObject::readBody(QDataStream &stream)
{
    readPrefix(stream);
    getArray(stream, values, 4);
    return stream;
}

// ---- plot frame ----

Carbon_PlotObject::Carbon_PlotObject(const PlotObject &holder) : Carbon_FramedRecord(holder)
{
    // No frame is taken from the plot object; the record carries only the two ids besides the
    // attributes.
    if (const PlotDataObject *plot = heldAs<PlotDataObject>(holder)) {
        axisId = plot->axisId;
        nextId = plot->nextId;
    }
}

PlotObject Carbon_PlotObject::getPlotObject() const
{
    auto *plot = new PlotDataObject(Attributes());
    applyAttributes(plot);
    plot->axisId = axisId;
    plot->nextId = nextId;
    return holderFor(plot);
}

QDataStream &Carbon_PlotObject::writeToStream(QDataStream &stream) const
{
    writeHeader(stream);
    // The rectangle is written as zeros instead of the frame member, which is why this does not
    // call writePrefix. It still has to be there, since readBody reads the common prefix;
    // getPlotObject then ignores the frame.
    stream << Carbon_Rect(0, 0, 0, 0) << attributes << axisId << nextId << qint16(0) << qint16(0);
    return stream;
}

QDataStream &Carbon_PlotObject::readBody(QDataStream &stream)
{
    readPrefix(stream);
    get(stream, axisId);
    get(stream, nextId);
    getArray(stream, spare, 2);
    return stream;
}

// ---- polygon and Bézier curve ----

Carbon_PolygonObject::Carbon_PolygonObject(const PlotObject &holder) : Carbon_FramedRecord(holder)
{
    QVector<QPointF> list;
    if (const PolygonObject *polygon = heldAs<PolygonObject>(holder)) {
        frame = Carbon_Rect(polygon->getFrame());
        // A longer polygon loses the points past the limit; one with exactly MaxPolygonPoints is
        // kept whole.
        list = polygon->getPolyPoints().mid(0, MaxPolygonPoints);
        closed = polygon->getIsClosedCurve() ? 1 : 0;
    } else if (const BezierObject *bezier = heldAs<BezierObject>(holder)) {
        frame = Carbon_Rect(bezier->getFrame());
        list = bezier->getBezierPts();
        // The test uses the polygon limit but the cut uses the separate MaxBezierPoints, so a
        // curve that just reaches the polygon limit is already cut, unlike a polygon.
        if (list.size() >= MaxPolygonPoints)
            list.resize(MaxBezierPoints);
    }
    points.reserve(list.size());
    for (const QPointF &point : list)
        points.append(Carbon_Point(point));
    pointCount = short(points.size());
    // Each point takes four bytes, two 16-bit words, so 5 points give 20.
    byteLength = 4 * pointCount;
}

// The point count and the byte length are separate fields in the stream and may disagree, so the
// smaller number wins. A count of 10 with 20 bytes of points gives 5 points, a count of 3 with the
// same bytes gives 3, and a negative count gives none.
QVector<QPointF> Carbon_PolygonObject::convertedPoints() const
{
    const int count = std::max(0, std::min(int(pointCount), points.size()));
    QVector<QPointF> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(points[i].getPointF());
    return list;
}

PlotObject Carbon_PolygonObject::getPlotObject() const
{
    // Both kinds share this record and differ by the type byte. The closed flag is applied to
    // polygons only.
    if (getType() == BezierObjectType) {
        auto *bezier = new BezierObject(Attributes());
        applyAttributes(bezier);
        bezier->setBezierPoints(convertedPoints());
        bezier->setFrame(frame.getRectF());
        return holderFor(bezier);
    }
    auto *polygon = new PolygonObject(Attributes());
    applyAttributes(polygon);
    polygon->setFrame(frame.getRectF());
    polygon->setIsClosedCurve(closed != 0);
    polygon->setPolyPoints(convertedPoints());
    return holderFor(polygon);
}

QDataStream &Carbon_PolygonObject::writeToStream(QDataStream &stream) const
{
    writePrefix(stream);
    writeEmptyBytes(stream, 4);
    // The byte length is worked out again from the points held, not taken from byteLength, which
    // after a read may include odd trailing bytes. It must equal what the next line writes,
    // because the reader finds the end of the record by it.
    stream << pointCount << closed << qint8(0) << qint32(4 * points.size());
    writeCarbonPointArray(stream, points.constData(), points.size());
    return stream;
}

QDataStream &Carbon_PolygonObject::readBody(QDataStream &stream)
{
    readPrefix(stream);
    getArray(stream, reserved, 4);
    get(stream, pointCount);
    get(stream, closed);
    get(stream, spare);
    get(stream, byteLength);
    // The length comes from the stream and sizes the array below, so it is checked before anything
    // is allocated. A refused length leaves points as they were.
    if (!countFits(stream, byteLength, 1))
        return stream;
    // The points (v, h) as one array of words: a field at a time through
    // the device costs more than the rest of the record.
    QVector<short> words(2 * (byteLength / 4));
    readInt16Array(stream, words.data(), words.size());
    QVector<Carbon_Point> list;
    list.reserve(words.size() / 2);
    // The vertical word comes first in the stream but the constructor takes the horizontal one
    // first, so the words 30, 12 become Carbon_Point(12, 30).
    for (int i = 0; i + 1 < words.size(); i += 2)
        list.append(Carbon_Point(int(words[i + 1]), int(words[i])));
    // Uses up bytes that do not make a whole point, so that the stream ends exactly byteLength
    // further on: a length of 22 gives 5 points and 2 skipped bytes.
    skip(stream, byteLength % 4);
    // The list is taken over only when the whole array arrived; after a cut read the half-filled
    // words are dropped.
    if (good(stream))
        points = list;
    return stream;
}

// ---- sized blocks: pictures and tables ----

QDataStream &Carbon_BlockRecord::writeToStream(QDataStream &stream) const
{
    writePrefix(stream);
    writeEmptyBytes(stream, 4);
    // The length counts the block's bytes alone, not the reserved bytes and spare words before it.
    stream << qint16(0) << qint16(0) << qint32(block.size());
    writeByteArray(stream, block.constData(), block.size());
    return stream;
}

QDataStream &Carbon_BlockRecord::readBody(QDataStream &stream)
{
    readPrefix(stream);
    getArray(stream, reserved, 4);
    get(stream, spare1);
    get(stream, spare2);
    qint32 length = 0;
    get(stream, length);
    // The length is used only if it was really read. A failed stream leaves the block as it was.
    if (good(stream))
        getSizedBlock(stream, length, block);
    return stream;
}

Carbon_MacPictObject::Carbon_MacPictObject(const PlotObject &holder) : Carbon_BlockRecord(holder)
{
    if (const MacPictObject *picture = heldAs<MacPictObject>(holder)) {
        frame = Carbon_Rect(picture->getBox());
        // The data goes through Carbon_MacPicture and the record keeps what that gives back, not
        // the object's bytes directly.
        block = Carbon_MacPicture(picture->getPictData()).getPictData();
    }
}

PlotObject Carbon_MacPictObject::getPlotObject() const
{
    auto *picture = new MacPictObject(Attributes());
    applyAttributes(picture);
    picture->setBox(frame.getRectF().topLeft(), frame.getRectF().bottomRight());
    // Two rectangles are in play: the record's frame places the box on the page, while the
    // picture's own frame is taken from the picture data in the block.
    picture->setPicture(block, Carbon_MacPicture(block).getPictFrame());
    return holderFor(picture);
}

Carbon_TableObject::Carbon_TableObject(const PlotObject &holder, const OldMPFontList &fontList,
                                       const TableLabelOptions &options)
    : Carbon_BlockRecord(holder), fonts(fontList)
{
    if (const TableObject *table = heldAs<TableObject>(holder)) {
        // The old table lays the table out at 72 dpi; its frame is the object's.
        const Carbon_MPTable old(Carbon_Point(table->getPosition()), table->getTable(), fonts, options);
        frame = old.frameRect;
        block = old.getTableArray();
    }
}

PlotObject Carbon_TableObject::getPlotObject() const
{
    // The table's position comes from the origin inside the block. The frame read with the prefix
    // is not used, so changing frame alone does not move the table.
    const Carbon_MPTable parsed(block, false);
    auto *table = new TableObject(parsed.origin.getPointF(), parsed.getMPTable(fonts), Attributes());
    applyAttributes(table);
    return holderFor(table);
}

// ---- layout frame ----

Carbon_LayoutObject::Carbon_LayoutObject(const PlotObject &holder, const OldLayoutSettings &settings)
    : Carbon_FramedRecord(holder), units(settings.metricUnits ? 1 : 0), pageSize(settings.pageSize)
{
    // Units and page size were already set from the settings, as the layout object does not supply
    // them. They are written for the old layout, and getPlotObject does not hand them on after a
    // read.
    if (const LayoutObject *layout = heldAs<LayoutObject>(holder)) {
        frame = Carbon_Rect(layout->getBox());
        const LayoutObjSizeRecord &size = layout->getSizeRecord();
        // The flag is coded as 2 for the plot window's size and 3 otherwise, not as 0 and 1.
        firstFlagCode = size.sameAsPlotWindow ? 2 : 3;
        secondFlag = size.useFrameSize ? 1 : 0;
        sizes[0] = Carbon_Point(size.origin);
        sizes[1] = Carbon_Point(size.axisSize);
        sizes[2] = Carbon_Point(size.frameSize);
        plotIndex = short(layout->getStoredPlotIndex());
        layoutFlags = short(layout->getLayoutFlags());
    }
}

PlotObject Carbon_LayoutObject::getPlotObject() const
{
    auto *layout = new LayoutObject(frame.getRectF(), plotIndex, Attributes());
    applyAttributes(layout);
    layout->setLayoutFlags(layoutFlags);
    LayoutObjSizeRecord size;
    // Only the exact codes count as set: a first flag of 3, 0 or anything but 2 reads as false,
    // and the second flag must be 1.
    size.sameAsPlotWindow = firstFlagCode == 2;
    size.useFrameSize = secondFlag == 1;
    size.origin = sizes[0].getPointF();
    size.axisSize = sizes[1].getQSizeF();
    size.frameSize = sizes[2].getQSizeF();
    layout->setSizeRecord(size);
    return holderFor(layout);
}

QDataStream &Carbon_LayoutObject::writeToStream(QDataStream &stream) const
{
    writePrefix(stream);
    writeEmptyBytes(stream, 4);
    // The constant 28 lands in restLength on reading. readBody does not use it to find the end of
    // the record, so both methods must keep the same fixed list of fields.
    stream << qint16(0) << qint16(0) << qint32(28) << firstFlagCode << units << secondFlag << qint16(0);
    stream << sizes[0] << sizes[1] << sizes[2] << pageSize << plotIndex << layoutFlags;
    return stream;
}

QDataStream &Carbon_LayoutObject::readBody(QDataStream &stream)
{
    readPrefix(stream);
    getArray(stream, reserved, 4);
    get(stream, spare1);
    get(stream, spare2);
    get(stream, restLength);
    get(stream, firstFlagCode);
    get(stream, units);
    get(stream, secondFlag);
    get(stream, spare3);
    getArray(stream, sizes, 3);
    get(stream, pageSize);
    get(stream, plotIndex);
    get(stream, layoutFlags);
    return stream;
}

// ---- read-only kinds ----

QDataStream &Carbon_SubObject::readBody(QDataStream &stream)
{
    readPrefix(stream);
    // These are the eight bytes that a block record writes as four empty bytes and two zero words.
    skip(stream, 8);
    qint32 length = 0;
    get(stream, length);
    // The second length stands directly after the first block, so it can be found only if that
    // block was read in full.
    if (good(stream) && getSizedBlock(stream, length, first)) {
        get(stream, length);
        if (good(stream))
            getSizedBlock(stream, length, second);
    }
    return stream;
}

QDataStream &Carbon_EPSObject::readBody(QDataStream &stream)
{
    readPrefix(stream);
    skip(stream, 8);
    get(stream, bounds);
    qint32 length = 0;
    get(stream, length);
    if (good(stream) && getSizedBlock(stream, length, first)) {
        get(stream, length);
        // Unlike in Carbon_SubObject, a second block of length zero is not read at all, and second
        // keeps its value.
        if (good(stream) && length > 0)
            getSizedBlock(stream, length, second);
    }
    return stream;
}

// ---- one slot of a list ----

namespace {
// The record arrives by value and is filled as a local copy. The object is built even if the body
// was cut short, from whatever values the record then holds, so a caller learns of the failure
// from the stream's state alone.
template <typename Record> PlotObject readKind(QDataStream &stream, Record record)
{
    record.readBody(stream);
    return record.getPlotObject();
}
} // namespace

PlotObject readOldPlotObject(QDataStream &stream, const OldMPFontList &fonts)
{
    Carbon_Object header;
    header.readFromStream(stream);
    // For an empty slot the header read has already skipped the body; skipping here again would
    // lose the next slot.
    if (!good(stream) || header.isEmpty())
        return PlotObject();
    switch (header.getType()) {
    case LineObjectType: return readKind(stream, Carbon_LineObject(header));
    case BoxObjectType:
    case RBoxObjectType:
    case OvalObjectType:
    case LegendBoxObjectType: return readKind(stream, Carbon_BoxObject(header));
    case PolygonObjectType:
    case BezierObjectType: return readKind(stream, Carbon_PolygonObject(header));
    case ArcObjectType: return readKind(stream, Carbon_ArcObject(header));
    case TableObjectType: return readKind(stream, Carbon_TableObject(header, fonts));
    case MacPictObjectType: return readKind(stream, Carbon_MacPictObject(header));
    case GroupObjectType: return readKind(stream, Carbon_GroupObject(header));
    case PlotDataObjectType: return readKind(stream, Carbon_PlotObject(header));
    case LayoutObjectType: return readKind(stream, Carbon_LayoutObject(header));
    // Types 13 and 14 have no current object. Their bodies are still read, because the sized
    // blocks make their length variable and the next slot can be reached only by following those
    // lengths.
    case 13: {
        Carbon_SubObject sub(header);
        sub.readBody(stream);
        return PlotObject();
    }
    case 14: {
        Carbon_EPSObject eps(header);
        eps.readBody(stream);
        return PlotObject();
    }
    // An unknown type has no length to go by, so it is taken to fill BodyBytes like an empty slot.
    default: skip(stream, Carbon_Object::BodyBytes); return PlotObject();
    }
}

void writeOldPlotObject(QDataStream &stream, const PlotObject &holder, const OldMPFontList &fonts,
                        const TableLabelOptions &tableOptions, const OldLayoutSettings &layoutSettings)
{
    // A slot is written even when there is nothing to store, so that later objects keep their
    // place in the list. A type without an old record ends the same way in the default case below.
    if (holder.isEmpty() || !holder.hasData()) {
        Carbon_Object().writeToStream(stream);
        return;
    }
    switch (holder.getType()) {
    case LineObjectType: Carbon_LineObject(holder).writeToStream(stream); return;
    case BoxObjectType:
    case RBoxObjectType:
    case OvalObjectType:
    case LegendBoxObjectType: Carbon_BoxObject(holder).writeToStream(stream); return;
    case PolygonObjectType:
    case BezierObjectType: Carbon_PolygonObject(holder).writeToStream(stream); return;
    case ArcObjectType: Carbon_ArcObject(holder).writeToStream(stream); return;
    // Tables and layouts need more than the holder: the font list and label options here, the
    // layout settings further down.
    case TableObjectType: Carbon_TableObject(holder, fonts, tableOptions).writeToStream(stream); return;
    case MacPictObjectType: Carbon_MacPictObject(holder).writeToStream(stream); return;
    case GroupObjectType: Carbon_GroupObject(holder).writeToStream(stream); return;
    case PlotDataObjectType: Carbon_PlotObject(holder).writeToStream(stream); return;
    case LayoutObjectType: Carbon_LayoutObject(holder, layoutSettings).writeToStream(stream); return;
    default: Carbon_Object().writeToStream(stream); return;
    }
}

QDataStream &operator<<(QDataStream &stream, const Carbon_Object &record) { return record.writeToStream(stream); }
QDataStream &operator>>(QDataStream &stream, Carbon_Object &record) { return record.readFromStream(stream); }

// The pair is not symmetrical: << writes header and body, while >> reads the body only. Code using
// >> must first read a Carbon_Object and construct the record from it, as readOldPlotObject does.
#define MP_OLD_OBJECT_OPERATORS(Type)                                                                                  \
    QDataStream &operator<<(QDataStream &stream, const Type &record) { return record.writeToStream(stream); }          \
    QDataStream &operator>>(QDataStream &stream, Type &record) { return record.readBody(stream); }
// Pictures and tables are not in this list; they bind to the operators of their base,
// Carbon_BlockRecord, whose body layout they share.
MP_OLD_OBJECT_OPERATORS(Carbon_LineObject)
MP_OLD_OBJECT_OPERATORS(Carbon_BoxObject)
MP_OLD_OBJECT_OPERATORS(Carbon_ArcObject)
MP_OLD_OBJECT_OPERATORS(Carbon_GroupObject)
MP_OLD_OBJECT_OPERATORS(Carbon_PlotObject)
MP_OLD_OBJECT_OPERATORS(Carbon_PolygonObject)
MP_OLD_OBJECT_OPERATORS(Carbon_BlockRecord)
MP_OLD_OBJECT_OPERATORS(Carbon_LayoutObject)
#undef MP_OLD_OBJECT_OPERATORS

QDataStream &operator>>(QDataStream &stream, Carbon_SubObject &record) { return record.readBody(stream); }
QDataStream &operator>>(QDataStream &stream, Carbon_EPSObject &record) { return record.readBody(stream); }
