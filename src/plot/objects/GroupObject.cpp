/*
 * Draws and edits a run of entries in the plot's order list as one object. The group holds the
 * index of its first member and a frame in reference coordinates; the members belong to the plot,
 * which does the drawing, moving and resizing of the list. After a move, or a resize of a group
 * that isn't a legend, the frame is taken again from the members. The root group also paints the
 * background and grid, and legend groups have their own layout and selection marks.
 */
#include "plot/objects/GroupObject.h"

#include "core/StreamHelpers.h"
#include "plot/objects/PlotHost.h"
#include "plot/objects/PlotLabel.h"
#include "plot/objects/SelectionMarks.h"
#include "plot/settings/PlotSettings.h"

#include <QDataStream>
#include <QPainter>

#include <algorithm>

GroupObject::GroupObject(const Attributes &attrs) : AbstractPObject(GroupObjectType, attrs) {}

// The arguments are narrowed to short, so indices must fit in 16 bits.
GroupObject::GroupObject(int first, int cls, const Attributes &attrs, int selected, int hit)
    : AbstractPObject(GroupObjectType, attrs), frame(0, 0, 0, 0), firstMember(short(first)), groupClass(short(cls)),
      selectedEntry(short(selected)), hitEntry(short(hit))
{
}

GroupObject::~GroupObject() = default;

AbstractPObject *GroupObject::clone() const
{
    // Copies the indices, not the members: the clone refers to the same order-list entries.
    return new GroupObject(*this);
}

void GroupObject::setValues(short first, short cls, short selected, short hit)
{
    firstMember = first;
    groupClass = cls;
    selectedEntry = selected;
    hitEntry = hit;
}

bool GroupObject::isAxisLabelClass() const
{
    return groupClass == XTickLabelGroup || groupClass == YTickLabelGroup || groupClass == Y2TickLabelGroup ||
           groupClass == X2TickLabelGroup;
}

void GroupObject::draw(QPainter *painter, PlotHost *plot, double resolution, double scale, const QRectF &target,
                       int selectionLevel, bool onScreen, int outputKind, bool)
{
    // Background, then grid, then members: eraseRect fills the whole target and would wipe out
    // anything drawn earlier.
    if (groupClass == RootGroup) {
        if (!plot->getPlotSettings().isPlotBackgroundTransparent()) {
            painter->save();
            painter->setBackgroundMode(Qt::OpaqueMode);
            painter->setBackground(QBrush(plot->getPlotBackColor()));
            painter->eraseRect(target);
            painter->restore();
        }
        if (outputKind == 0 && plot->getShowGrid())
            drawGrids(painter, target, plot);
    }
    if (isLegendClass() && firstMember >= 0 && outputKind != 0 &&
        plot->getOrderListObjectType(firstMember) == LegendBoxObjectType) {
        // The box is laid out for this output and the screen layout put back.
        const QRectF saved = plot->getLegendBox(firstMember);
        plot->setLegendBox(firstMember, plot->calcLegendBox(painter, firstMember, resolution, scale, target));
        plot->drawOrderList(painter, target, resolution, scale, firstMember, onScreen, outputKind);
        // Without this the next screen drawing would use a box measured for another output.
        plot->setLegendBox(firstMember, saved);
    } else {
        plot->drawOrderList(painter, target, resolution, scale, firstMember, onScreen, outputKind);
    }
    if (selectionLevel == 0 || !onScreen)
        return;
    if (isLegendClass()) {
        if (selectionLevel == 2) {
            // The index is checked against the list's present size; an entry out of range, or one
            // without a label, simply gets no mark.
            const PlotLabel *label = selectedEntry >= 0 && selectedEntry < plot->getOrderListSize()
                                         ? plot->getOrderListLabel(selectedEntry)
                                         : nullptr;
            if (label) {
                QRectF r = const_cast<PlotLabel *>(label)->getBoundingRect(plot, resolution, scale, target,
                                                                            PlotLabel::SymbolFrame);
                // Inset by 2 on each side: a frame 20 wide at x 5 becomes 16 wide at x 7.
                r = QRectF(r.x() + 2, r.y() + 2, r.width() - 4, r.height() - 4);
                painter->save();
                setSelectionPen(painter);
                painter->drawRect(r);
                painter->restore();
            }
        } else {
            drawBoundingCorners(painter, plot->MapRectLowToScreen(getBoundingRect(plot, 0)));
        }
    } else {
        drawBoundingSelection(painter, plot->MapRectLowToScreen(getBoundingRect(plot, 0)));
    }
}

void GroupObject::drawGrids(QPainter *painter, const QRectF &rect, const PlotHost *plot) const
{
    const double res = plot->getResolution();
    // Written as a negation so that a NaN resolution is turned away as well as zero.
    if (!(res > 0))
        return;
    // A unit is one centimetre or one inch at this resolution, cut into n parts, with fewer parts
    // at low resolutions to keep lines apart. At 72 the inch grid has unit 72, n 8 and sub 9; the
    // metric one has unit about 28.3, n 4 and sub about 7.1.
    const bool metric = plot->isMetricGrid();
    double unit;
    int n;
    if (metric) {
        unit = res / 2.54;
        n = res < 54 ? 2 : res < 90 ? 4 : 5;
    } else {
        unit = res;
        n = res < 36 ? 2 : res < 72 ? 4 : 8;
    }
    const double sub = unit / n;
    QColor colour(Qt::lightGray);
    colour.setAlphaF(0.5);
    painter->save();
    painter->setBackgroundMode(Qt::OpaqueMode);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(colour, 1.0));
    const auto minorDrawn = [&](int j) {
        if (n == 4)
            return j == 2;
        if (n == 8 && res < 144)
            return j % 2 == 0;
        return true;
    };
    // The nth subdivision would fall on the next major line, so the count stops one short.
    const int minorCount = std::max(n, 2) - 1;
    // A frame larger than any page draws no grid rather than spinning.
    const auto lineCount = [](double extent) { return extent > 1e5 ? -1.0 : extent; };
    const double across = lineCount(rect.width() / unit);
    const double down = lineCount(rect.height() / unit);
    // The -1 from lineCount skips this direction, and a NaN count fails the test too; the other
    // direction is judged separately.
    if (across >= 0) {
        const double y0 = rect.y();
        const double y1 = rect.y() + rect.height() - 1;
        for (int i = 0; i <= across; ++i) {
            const double x = rect.x() + i * unit;
            // The line at i 0 would lie on the frame's edge and is left out, but the minor lines
            // of that first unit are still drawn.
            if (i > 0)
                painter->drawLine(QPointF(x, y0), QPointF(x, y1));
            for (int j = 1; j <= minorCount; ++j) {
                if (minorDrawn(j))
                    painter->drawLine(QPointF(x + j * sub, y0), QPointF(x + j * sub, y1));
            }
        }
    }
    if (down >= 0) {
        const double x0 = rect.x();
        const double x1 = rect.x() + rect.width() - 1;
        for (int i = 0; i <= down; ++i) {
            const double y = rect.y() + i * unit;
            if (i > 0)
                painter->drawLine(QPointF(x0, y), QPointF(x1, y));
            for (int j = 1; j <= minorCount; ++j) {
                if (minorDrawn(j))
                    painter->drawLine(QPointF(x0, y + j * sub), QPointF(x1, y + j * sub));
            }
        }
    }
    painter->restore();
}

QRectF GroupObject::getBoundingRect(const PlotHost *plot, int kind) const
{
    if (frame.width() <= 0 || frame.height() <= 0)
        return QRectF(0, 0, 0, 0);
    // The memo keeps the mapped frame before any margin, so every kind can share it; the detail is
    // 0 because nothing but the frame and the mapping goes in.
    const QRectF r =
        lowFrameMemo.get(plot->getMappingStamp(), frame, 0, [&] { return plot->MapRectRefToLow(frame); });
    switch (kind) {
    case 1: return r.adjusted(-1, -1, 1, 1);
    case 2: return r.adjusted(-20, -20, 20, 20);
    case 3: return r.adjusted(-6, -6, 6, 6);
    // For legends kind 4 leaves off the last unit at the right and bottom: 100 by 50 becomes 99 by
    // 49.
    case 4: return isLegendClass() ? QRectF(r.x(), r.y(), r.width() - 1, r.height() - 1) : r;
    default: return r;
    }
}

bool GroupObject::ptInObject(const PlotHost *plot, const QPointF &point) const
{
    return getBoundingRect(plot, 0).contains(point);
}

int GroupObject::ptInCorner(const PlotHost *plot, const QPointF &point, int)
{
    return rectPtInCorner(getBoundingRect(plot, 0), plot, point);
}

void GroupObject::move(PlotHost *plot, const QPointF &delta, bool relative)
{
    // Members move first; the frame is then read from their new positions, so the reverse order
    // would store the old place.
    plot->moveListOfItems(firstMember, delta, relative);
    frame = plot->MapRectLowToRef(plot->getListFrame(firstMember, 0));
}

void GroupObject::resize(PlotHost *plot, const QRectF &rect)
{
    // A legend is laid out anew by the plot rather than scaled member by member, and this method
    // leaves its frame alone. A negative first index is passed on as it is, without a base group
    // lookup.
    if (isLegendClass()) {
        plot->setLegend(rect, firstMember >= 0 ? plot->findBaseGroup(firstMember) : firstMember);
        return;
    }
    // The old rectangle must be taken before the members change, since resizing needs both it and
    // the new one.
    const QRectF old = plot->MapRectRefToLow(frame);
    plot->resizeListOfItems(firstMember, old, rect, true);
    // Taken from the members rather than from rect, so the frame matches where they really ended
    // up.
    frame = plot->MapRectLowToRef(plot->getListFrame(firstMember, 0));
}

QDataStream &GroupObject::writeToStream(QDataStream &stream, int option) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    // Four 16-bit values follow the frame; readFromStream relies on this order and on their being
    // short.
    stream << frame << firstMember << groupClass << selectedEntry << hitEntry;
    writeTypeAndAttributes(stream, option);
    return stream;
}

QDataStream &GroupObject::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    // Everything goes into locals first, and the group's fields change only after the status
    // check.
    QRectF r;
    short first = 0, cls = 0, selected = 0, hit = 0;
    stream >> r >> first >> cls >> selected >> hit;
    checkReadStatus(stream);
    frame = r;
    setValues(first, cls, selected, hit);
    readTypeAndAttributes(stream);
    return stream;
}
