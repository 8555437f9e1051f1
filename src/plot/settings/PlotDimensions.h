#pragma once

#include <QRectF>

class QDataStream;

// The rectangles that tie a plot's port, its high-resolution copy and the
// 6000-unit reference square together, with the axis frame's length and
// offset.
class PlotDimensions
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000042u) };
    enum : qint16 { StreamVersion = 1 };
    static constexpr double ReferenceSize = 6000.0;

    PlotDimensions() = default;
    PlotDimensions(const PlotDimensions &) = default;
    PlotDimensions &operator=(const PlotDimensions &) = default;
    virtual ~PlotDimensions() = default;

    // 6000 / the port's larger side, truncated when above 1. A port with no
    // extent has the scale 1, so everything built on it is empty.
    double getHiResScale() const;
    QRectF getHiResPort() const;
    QRectF getHiResPlot() const;
    QRectF getRefRect() const { return refRect; }
    // A length in port units in high resolution along one direction, sign kept.
    double PScale(double length, bool vertical) const;

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Throws MPException on another tag, another version or a cut record;
    // the record is then unchanged.
    void readFromStream(QDataStream &stream);

    bool operator==(const PlotDimensions &o) const
    {
        return windowFrame == o.windowFrame && portRect == o.portRect && plotRect == o.plotRect &&
               refRect == o.refRect && xAxisLength == o.xAxisLength && yAxisLength == o.yAxisLength &&
               axisOffsetX == o.axisOffsetX && axisOffsetY == o.axisOffsetY;
    }
    bool operator!=(const PlotDimensions &o) const { return !(*this == o); }

    QRectF windowFrame;
    QRectF portRect; // origin (0, 0), points
    QRectF plotRect; // in port coordinates
    QRectF refRect;  // (0, 0, 6000, 6000) once initialised
    double xAxisLength = 1.0;
    double yAxisLength = 1.0;
    double axisOffsetX = 0;
    double axisOffsetY = 0;
};

// Sizes shown while a plot is resized, in inches or centimetres; -1 when
// not computed.
class PlotSizes
{
public:
    double axisLeft = -1;
    double axisTop = -1;
    double axisWidth = -1;
    double axisHeight = -1;
    double portWidth = -1;
    double portHeight = -1;
};
