/*
 * Base behaviour shared by the drawing objects, and the holder that owns one of them. The base
 * class answers queries with neutral results: nothing drawn, a zero rectangle, no hit. Concrete
 * classes override what they support and can reuse the geometry, selection and record helpers
 * here. The holder creates, clones, replaces and deletes its object, and passes stream calls on to
 * it. Reading takes two steps, since the holder must be given an object of the right type before
 * it can read that object's record.
 */
#include "plot/objects/PlotObject.h"

#include "core/DashPatterns.h"
#include "core/MPException.h"
#include "core/StreamHelpers.h"
#include "plot/objects/ArcObject.h"
#include "plot/objects/BezierObject.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/ImageObject.h"
#include "plot/objects/LayoutObject.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/objects/LineObject.h"
#include "plot/objects/MacPictObject.h"
#include "plot/objects/PlotDataObject.h"
#include "plot/objects/PlotHost.h"
#include "plot/objects/PolygonObject.h"
#include "plot/objects/SelectionMarks.h"
#include "plot/objects/TableObject.h"

#include <QDataStream>
#include <QPainter>

#include <cmath>

AbstractPObject::AbstractPObject() : type(NoObjectType) {}

AbstractPObject::AbstractPObject(short objectType, const Attributes &attrs) : type(objectType), attributes(attrs) {}

AbstractPObject::~AbstractPObject() = default;

void AbstractPObject::draw(QPainter *, PlotHost *, double, double, const QRectF &, int, bool, int, bool) {}

void AbstractPObject::drawBoundingSelection(QPainter *painter, const QRectF &rect) const
{
    painter->save();
    setSelectionPen(painter);
    painter->drawRect(rect);
    fillCornerHandles(painter, rect);
    painter->restore();
}

void AbstractPObject::drawBoundingCorners(QPainter *painter, const QRectF &rect) const
{
    painter->save();
    fillCornerHandles(painter, rect);
    painter->restore();
}

QRectF AbstractPObject::getBoundingRect(const PlotHost *, int) const
{
    return QRectF(0, 0, 0, 0);
}

bool AbstractPObject::ptInObject(const PlotHost *, const QPointF &) const
{
    return false;
}

// A miss is -1, not 0, because 0 is TopLeftHandle; callers must compare with NoHandle rather than
// test for zero.
int AbstractPObject::ptInCorner(const PlotHost *, const QPointF &, int)
{
    return NoHandle;
}

// Corners are tested before edges because the edge bands run through them; among edges the order
// is top, right, bottom, left, so an overlap goes to the earlier one. Each band reaches u outside
// the rectangle and the line thickness plus u inside. At resolution 144, u is 0.5; with thickness
// 1 and a rectangle 100 wide at the origin, the top band spans x -0.5 to 100.5 and y -0.5 to 1.5.
// plot must not be null.
int AbstractPObject::rectPtInCorner(const QRectF &rect, const PlotHost *plot, const QPointF &point) const
{
    const double t = getScaledLineThickness(attributes.lineThickness, 72);
    const double u = 72.0 / plot->getResolution();
    const int corner = cornerSquareHit(rect, point, 8 * u);
    if (corner != NoHandle)
        return corner;
    const double l = rect.left();
    const double top = rect.top();
    const double w = rect.width();
    const double h = rect.height();
    if (QRectF(l - u, top - u, w + 2 * u, t + 2 * u).contains(point))
        return TopEdgeHandle;
    if (QRectF(l + w - t - u, top - u, t + 2 * u, h + 2 * u).contains(point))
        return RightEdgeHandle;
    if (QRectF(l - u, top + h - t - u, w + 2 * u, t + 2 * u).contains(point))
        return BottomEdgeHandle;
    if (QRectF(l - u, top - u, t + 2 * u, h + 2 * u).contains(point))
        return LeftEdgeHandle;
    return NoHandle;
}

bool AbstractPObject::ptInLine(const QPointF &point, const QPointF &start, const QPointF &end,
                               double tolerance) const
{
    const QPointF d = end - start;
    QPointF nearest = start;
    // A line of zero length would divide by zero below, so its start point serves as the nearest
    // point.
    if (d.x() != 0 || d.y() != 0) {
        const QPointF v = point - start;
        const double k = (v.x() * d.x() + v.y() * d.y()) / (d.x() * d.x() + d.y() * d.y());
        nearest = start + k * d;
    }
    // With a tolerance of 2 the limit is 4, so a point up to 2 units away hits; a tolerance of 7
    // reaches 3 units.
    const QPointF off = point - nearest;
    // The squared distance is compared, as the drawing tools always have.
    return tolerance + 2 >= off.x() * off.x() + off.y() * off.y();
}

void AbstractPObject::move(PlotHost *, const QPointF &, bool) {}

void AbstractPObject::resize(PlotHost *, const QRectF &) {}

QDataStream &AbstractPObject::writeToStream(QDataStream &stream, int) const
{
    return stream;
}

QDataStream &AbstractPObject::readFromStream(QDataStream &stream)
{
    return stream;
}

// The two factors are the tangents of 22.5 and 67.5 degrees, the borders between the horizontal,
// diagonal and vertical sectors. A point equal to the anchor passes the first test and comes back
// as the anchor.
QPointF AbstractPObject::constrainLine(const QPointF &point, const QPointF &anchor)
{
    const double dx = point.x() - anchor.x();
    const double dy = point.y() - anchor.y();
    const double ax = std::fabs(dx);
    const double ay = std::fabs(dy);
    if (0.4142135 * ax >= ay)
        return QPointF(point.x(), anchor.y());
    if (2.4142135 * ax < ay)
        return QPointF(anchor.x(), point.y());
    // The diagonal takes the longer of the two distances and keeps the sign of each. About anchor
    // (0, 0), point (10, 6) snaps to (10, 10) and (-6, 10) to (-10, 10).
    double g = dx;
    if (ay > ax)
        g = dx < 0 ? -ay : ay;
    return QPointF(anchor.x() + g, dy > 0 ? anchor.y() + std::fabs(g) : anchor.y() - std::fabs(g));
}

void AbstractPObject::writeTypeAndAttributes(QDataStream &stream, int option) const
{
    stream << type;
    attributes.writeToStream(stream, option);
}

void AbstractPObject::readTypeAndAttributes(QDataStream &stream)
{
    short code = 0;
    stream >> code;
    checkReadStatus(stream);
    // Reading into a local keeps the present attributes intact if the read throws.
    Attributes read;
    read.readFromStream(stream);
    // The code is the class's own; a stray one in a file does not change it.
    attributes = read;
}

PlotObject::PlotObject() = default;

// Takes ownership of held, which must be heap-allocated and have no other owner.
PlotObject::PlotObject(AbstractPObject *held) : flags(0), object(held) {}

PlotObject::PlotObject(const PlotObject &other)
    : flags(other.flags), object(other.object ? other.object->clone() : nullptr)
{
}

PlotObject &PlotObject::operator=(const PlotObject &other)
{
    if (this == &other)
        return *this;
    // Cloned before the old object is deleted, so a clone() that throws leaves this holder
    // unchanged.
    AbstractPObject *copy = other.object ? other.object->clone() : nullptr;
    delete object;
    object = copy;
    flags = other.flags;
    return *this;
}

PlotObject::~PlotObject()
{
    delete object;
}

void PlotObject::setEmpty()
{
    // Overwrites the whole value, so CreatingFlag is cleared as well.
    flags = EmptyFlag;
    delete object;
    object = nullptr;
}

// Takes ownership; passing the object already held keeps it and only resets the flags. A null
// pointer also gives flags 0, so use hasData() to learn whether an object exists.
void PlotObject::setObjectData(AbstractPObject *held)
{
    if (held != object)
        delete object;
    object = held;
    flags = 0;
}

void PlotObject::setObjectData(int objectType)
{
    delete object;
    // Cleared before the switch so that an unlisted code, or a constructor that throws, leaves no
    // dangling pointer behind.
    object = nullptr;
    const Attributes defaults;
    switch (objectType) {
    case LineObjectType: object = new LineObject(defaults); break;
    case BoxObjectType: object = new BoxObject(defaults); break;
    case RBoxObjectType: object = new RBoxObject(defaults); break;
    case OvalObjectType: object = new OvalObject(defaults); break;
    case PolygonObjectType: object = new PolygonObject(defaults); break;
    case ArcObjectType: object = new ArcObject(defaults); break;
    case BezierObjectType: object = new BezierObject(defaults); break;
    case TableObjectType: object = new TableObject(defaults); break;
    case MacPictObjectType: object = new MacPictObject(defaults); break;
    case LayoutObjectType: object = new LayoutObject(defaults); break;
    case ImageObjectType: object = new ImageObject(defaults); break;
    case PictureObjectType: object = new PictureObject(defaults); break;
    case GroupObjectType: object = new GroupObject(defaults); break;
    case PlotDataObjectType: object = new PlotDataObject(defaults); break;
    case LegendBoxObjectType: object = new LegendBoxObject(defaults); break;
    default: break;
    }
    flags = 0;
}

short PlotObject::getType() const
{
    return object ? object->getType() : short(NoObjectType);
}

QDataStream &PlotObject::writeToStream(QDataStream &stream, int option) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << flags;
    if (object)
        object->writeToStream(stream, option);
    return stream;
}

// Call setObjectData(type) first: it resets the flags and replaces the object, so calling it
// afterwards would discard what was read. Without an object, reading stops after the flags.
QDataStream &PlotObject::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    short read = 0;
    stream >> read;
    checkReadStatus(stream);
    // Set only once the status check has passed; if the object's own read throws later, the new
    // flags remain.
    flags = read;
    if (object)
        object->readFromStream(stream);
    return stream;
}
