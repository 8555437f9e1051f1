/*
 * Works out the default layout of a plot from its type and the screen size, and stores such
 * layouts in a stream. The screen fixes a width and a height within set limits, the type then
 * picks the rectangles and legend places, and the window frame is derived from the port rectangle.
 * Title and legend places are constants that do not scale with the screen. A stored layout nests
 * the records of its positions and frame attributes inside its own.
 */
#include "plot/settings/PlotDefaults.h"

#include "shell/MPApplication.h"
#include "core/StreamHelpers.h"
#include "plot/settings/SettingsStream.h"

#include <QtGlobal>

PlotDefaults getPlotDefaults(int typeIndex)
{
    const QRect screen = MPApplication::instance()->defaultScreenFrame();
    return getPlotDefaults(typeIndex, screen.width(), screen.height());
}

PlotDefaults getPlotDefaults(int typeIndex, int screenWidth, int screenHeight)
{
    enum { Pie = 6, Polar = 8, Text = 16, DoubleX = 18, DoubleXY = 19, DoubleYBar = 23, Bubble = 29 };
    // The enum numbers the types from one, the argument from zero: index 5 is Pie.
    const int plotType = typeIndex + 1;
    // A 640 by 480 screen gives w = 440 and h = 480; from 740 by 540 upwards both stay at 540.
    const double w = qBound(398, screenWidth - 200, 540);
    const double h = qBound(281, screenHeight, 540);

    PlotDefaults d;
    PlotRefs &r = d.refs;
    r.legendWidth = 360;
    switch (plotType) {
    case Pie:
        d.portRect = QRectF(0, 0, w, h - 100);
        d.plotRect = QRectF(0, 0, w - 100, h - 100);
        r.legendPos = QPointF(5400, 600);
        break;
    case Polar:
        // Both sides come from h, so the screen width plays no part: h = 540 gives a 540 by 490
        // port and a plot from x = 50 to 515.
        d.portRect = QRectF(0, 0, h, h - 50);
        d.plotRect = QRectF(50, 0, h - 75, h - 50);
        r.legendPos = QPointF(800, 150);
        break;
    case Bubble:
        d.portRect = QRectF(0, 0, w, h);
        d.plotRect = QRectF(0, 0, w - 100, h);
        r.legendPos = QPointF(1200, 150);
        r.y2LegendPos = QPointF(7000, 1200);
        r.y2LegendWidth = 800;
        break;
    default:
        d.portRect = QRectF(0, 0, w, h);
        d.plotRect = d.portRect;
        r.legendPos = QPointF(1200, 150);
        r.y2LegendPos = QPointF(5000, 150);
        r.y2LegendWidth = 360;
        break;
    }
    // Needs portRect, so it must follow the switch; a 540 by 540 port gives a 555 by 555 frame.
    d.windowFrame = QRectF(d.portRect.topLeft(), d.portRect.size() + QSizeF(15, 15));

    // DoubleX, DoubleXY and DoubleYBar put the title at 600, a smaller y than the top title's 800;
    // the other types use 1000.
    r.titlePos = QPointF(plotType == Text ? 3000 : 3200,
                         (plotType == DoubleX || plotType == DoubleXY || plotType == DoubleYBar) ? 600 : 1000);
    r.bottomTitlePos = QPointF(3200, 5850);
    r.topTitlePos = QPointF(3200, 800);
    r.leftTitlePos = QPointF(plotType == Bubble ? 600 : 400, 3200);
    r.rightTitlePos = QPointF(5650, 3200);

    d.frameAttributes.fillPattern = 8;
    d.frameAttributes.penPattern = 1;
    d.frameAttributes.foreColor = 7;
    d.frameAttributes.backColor = 0;
    d.frameAttributes.lineThickness = 2;
    d.frameAttributes.lineStyle = plotType == Bubble ? 8 : 0;
    d.displayTitle = d.displayLegend = d.addValues = false;
    return d;
}

void PlotRefs::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    // The order of this list is the record's layout and must match the list in readFromStream.
    for (const QPointF &p : {titlePos, bottomTitlePos, topTitlePos, leftTitlePos, rightTitlePos, legendPos, y2LegendPos})
        writePointF(stream, p);
    writeDouble(stream, legendWidth);
    writeDouble(stream, y2LegendWidth);
}

void PlotRefs::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    PlotRefs r;
    // Pointers are needed because the elements of a braced list are constant copies and could not
    // be read into.
    for (QPointF *p : {&r.titlePos, &r.bottomTitlePos, &r.topTitlePos, &r.leftTitlePos, &r.rightTitlePos,
                       &r.legendPos, &r.y2LegendPos})
        *p = readPointF(stream);
    r.legendWidth = readDouble(stream);
    r.y2LegendWidth = readDouble(stream);
    checkReadStatus(stream);
    *this = r;
}

void PlotDefaults::writeToStream(QDataStream &stream, int version) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    writeRectF(stream, plotRect);
    writeRectF(stream, portRect);
    writeRectF(stream, windowFrame);
    refs.writeToStream(stream, version);
    frameAttributes.writeToStream(stream, version);
    stream << displayTitle << displayLegend << addValues;
}

void PlotDefaults::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    PlotDefaults r;
    r.plotRect = readRectF(stream);
    r.portRect = readRectF(stream);
    r.windowFrame = readRectF(stream);
    // The nested records are read into r as well, so a failure in either leaves this object
    // untouched.
    r.refs.readFromStream(stream);
    r.frameAttributes.readFromStream(stream);
    stream >> r.displayTitle >> r.displayLegend >> r.addValues;
    checkReadStatus(stream);
    *this = r;
}
