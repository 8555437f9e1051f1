#pragma once

#include <QPointF>
#include <QRectF>

class QDataStream;

// Where the user put axis tick labels and legends, so the next build puts
// them back.
class AxisLabelPositions
{
public:
    enum : qint32 { StreamTag = qint32(0xF000003Du) };
    enum : qint16 { StreamVersion = 1 };

    // The first seven flags, the offsets and the rectangles; the label
    // builder's own flag stays.
    void clear();

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Throws MPException on another tag, another version or a cut record;
    // the record is then unchanged.
    void readFromStream(QDataStream &stream);

    bool operator==(const AxisLabelPositions &o) const;
    bool operator!=(const AxisLabelPositions &o) const { return !(*this == o); }

    bool xLabelsMoved = false;
    bool yLabelsMoved = false;
    bool x2LabelsMoved = false;
    bool y2LabelsMoved = false;
    bool valueLabelsEdited = false;
    bool legendMoved = false;
    bool y2LegendMoved = false;
    // Set while polar X labels sit around the circle grid.
    bool labelBuilderFlag = false;
    QPointF xLabelsOffset; // high resolution, less the axis's position offset
    QPointF yLabelsOffset;
    QPointF x2LabelsOffset;
    QPointF y2LabelsOffset;
    QRectF legendRect; // reference coordinates
    QRectF y2LegendRect;
};
