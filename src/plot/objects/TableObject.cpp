/*
 * Places a rich-text table at a reference point and passes layout, drawing and text attributes on
 * to the table. The object itself adds the position, its mapping to the drawing target, and the
 * bounds used for hit tests and selection corners. Those bounds combine the size of the table's
 * own frame rectangle with the stored position, so a move changes the position alone.
 */
#include "plot/objects/TableObject.h"

#include "core/DashPatterns.h"
#include "core/GeometryInline.h"
#include "core/MPException.h"
#include "core/StreamHelpers.h"
#include "plot/settings/LAttributes.h"
#include "plot/objects/PlotHost.h"
#include "plot/objects/PlotLabel.h"
#include "plot/settings/PlotSettings.h"

#include <QDataStream>
#include <QPainter>

#include <cmath>

TableObject::TableObject(const Attributes &attrs) : AbstractPObject(TableObjectType, attrs) {}

TableObject::TableObject(const QPointF &p, const MPTable &t, const Attributes &attrs)
    : AbstractPObject(TableObjectType, attrs), position(p), table(t)
{
}

AbstractPObject *TableObject::clone() const
{
    return new TableObject(*this);
}

QRectF TableObject::calcTableFrame(const TableLabelOptions &options, double resolution, double scale)
{
    return table.calcTableFrame(options, resolution, scale, nullptr);
}

void TableObject::setTableAttribute(int index, const LAttributes &a)
{
    switch (index) {
    // The table's alignment value is one above the justification: 0 is passed on as 1.
    case 2: table.setTextAlignment(a.justification + 1); break;
    case 3: table.setTextFont(a.family); break;
    case 4: table.setTextSize(a.size); break;
    case 5: table.setTextStyle(a.style); break;
    case 6: table.setTextColor(a.color); break;
    default: break;
    }
}

void TableObject::draw(QPainter *painter, PlotHost *plot, double resolution, double scale, const QRectF &frame,
                       int selectionLevel, bool onScreen, int, bool)
{
    if (table.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QPointF p = plot->MapPtRefToLocal(position, frame);
    const TableLabelOptions options(plot->getPlotSettings().labelOptions);
    // As for labels: a device that scales fonts by its own resolution gets
    // the text scale without that part.
    table.drawTable(painter, plot->getColorTable(), p, options, resolution, PlotLabel::deviceTextScale(painter, scale),
                    true);
    painter->restore();
    if (selectionLevel != 0 && onScreen)
        drawBoundingCorners(painter, plot->MapRectLowToScreen(getBoundingRect(plot, 0)));
}

QRectF TableObject::getBoundingRect(const PlotHost *plot, int kind) const
{
    // The empty rectangle contains no point, so a table without cells cannot be hit.
    if (table.getCellCount() == 0)
        return QRectF(0, 0, 0, 0);
    // Only the size of the mapped frame is kept; moveTopLeft then puts it at the position.
    QRectF r = plot->MapRectScreenToLow(table.getFrameRect());
    r.moveTopLeft(plot->MapPtRefToLow(position));
    const double t = getScaledPenWidth(table.getFrameThickness(), 72);
    // Device pixels per low-resolution unit; dividing by s turns pixels into units. For kind 3 at
    // a resolution of 144, s is 2 and 6 / s is 3, so a thickness t of 1 widens each side by 4.
    const double s = plot->getResolution() / 72.0;
    switch (kind) {
    case 0: {
        const double grow = t + 1 + GeometryInline::wholeOddness(t) / s;
        return QRectF(r.x() - 1, r.y() - 1, r.width() + grow, r.height() + grow);
    }
    case 1: return r.adjusted(-t, -t, t, t);
    case 2: return r.adjusted(-(t + 20), -(t + 20), t + 20, t + 20);
    case 3: return r.adjusted(-(t + 6 / s), -(t + 6 / s), t + 6 / s, t + 6 / s);
    // These kinds add the thickness at the right and bottom alone, leaving the top-left corner at
    // the position.
    case 4:
    case 5:
    case 7: return QRectF(r.x(), r.y(), r.width() + t, r.height() + t);
    default: return r;
    }
}

bool TableObject::ptInObject(const PlotHost *plot, const QPointF &point) const
{
    return getBoundingRect(plot, 0).contains(point);
}

void TableObject::move(PlotHost *plot, const QPointF &point, bool relative)
{
    // point is an offset in low-resolution units or, when relative is false, the new place in
    // those units; the stored position stays in reference coordinates.
    position = relative ? plot->MapPtLowToRef(plot->MapPtRefToLow(position) + point) : plot->MapPtLowToRef(point);
}

QDataStream &TableObject::writeToStream(QDataStream &stream, int option) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << position;
    table.writeToStream(stream, option);
    writeTypeAndAttributes(stream, option);
    return stream;
}

QDataStream &TableObject::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    QPointF read;
    stream >> read;
    checkReadStatus(stream);
    // The table is laid out in whole device units from its position: one no
    // page comes near (or not a number) is a damaged record.
    constexpr double Farthest = 1 << 20;
    // Written as a negated <= because a comparison with NaN is false, which makes NaN fail the
    // test too.
    if (!(std::fabs(read.x()) <= Farthest && std::fabs(read.y()) <= Farthest))
        throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
    position = read;
    // Read into a local so that an exception on the way leaves the old table in place.
    MPTable t;
    t.readFromStream(stream);
    table = t;
    readTypeAndAttributes(stream);
    return stream;
}
