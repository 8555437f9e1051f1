/*
 * Scales a plot's port up to a larger copy, or down when a side exceeds 6000, and stores the
 * rectangles as a tagged record. The scale drives the rest: it sizes the high-resolution port, and
 * the plot rectangle and single lengths are then mapped from one port to the other. Reading takes
 * the fields in the order writing puts them, so both must change together.
 */
#include "plot/settings/PlotDimensions.h"

#include "core/Geometry.h"
#include "core/StreamHelpers.h"
#include "plot/settings/SettingsStream.h"

#include <QDataStream>

#include <cmath>

double PlotDimensions::getHiResScale() const
{
    const double side = std::max(std::fabs(portRect.width()), std::fabs(portRect.height()));
    if (!(side > 0) || !std::isfinite(side))
        return 1.0;
    const double s = ReferenceSize / side;
    // A 720 x 540 port gives 8.33, cut to 8, so its copy is 5760 x 4320. A side of 8000 gives
    // 0.75, which truncation would turn into 0.
    return s > 1 ? std::trunc(s) : s;
}

QRectF PlotDimensions::getHiResPort() const
{
    const double s = getHiResScale();
    return QRectF(0, 0, s * portRect.width(), s * portRect.height());
}

QRectF PlotDimensions::getHiResPlot() const
{
    return MapRect(plotRect, portRect, getHiResPort());
}

double PlotDimensions::PScale(double length, bool vertical) const
{
    const double a = std::fabs(length);
    const QPointF scaled = ScalePoint(QPointF(a, a), portRect, getHiResPort(), false);
    const double v = vertical ? scaled.y() : scaled.x();
    return length < 0 ? -v : v;
}

void PlotDimensions::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    writeRectF(stream, windowFrame);
    writeRectF(stream, portRect);
    writeRectF(stream, plotRect);
    writeRectF(stream, refRect);
    for (const double v : {xAxisLength, yAxisLength, axisOffsetX, axisOffsetY})
        writeDouble(stream, v);
}

void PlotDimensions::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    PlotDimensions r;
    r.windowFrame = readRectF(stream);
    r.portRect = readRectF(stream);
    r.plotRect = readRectF(stream);
    r.refRect = readRectF(stream);
    for (double *v : {&r.xAxisLength, &r.yAxisLength, &r.axisOffsetX, &r.axisOffsetY})
        *v = readDouble(stream);
    checkReadStatus(stream);
    *this = r;
}
