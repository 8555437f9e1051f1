/*
 * Resets, compares and streams the record of moved tick labels and legends. The write and read
 * methods must keep the same field order, because the stream holds bare values after the header:
 * eight flags, four offsets, then two rectangles.
 */
#include "plot/settings/AxisLabelPositions.h"

#include "core/StreamHelpers.h"
#include "plot/settings/SettingsStream.h"

#include <QDataStream>

void AxisLabelPositions::clear()
{
    // The assignment below resets every field, so this flag is carried across it by hand.
    const bool builder = labelBuilderFlag;
    *this = AxisLabelPositions();
    labelBuilderFlag = builder;
}

bool AxisLabelPositions::operator==(const AxisLabelPositions &o) const
{
    return xLabelsMoved == o.xLabelsMoved && yLabelsMoved == o.yLabelsMoved && x2LabelsMoved == o.x2LabelsMoved &&
           y2LabelsMoved == o.y2LabelsMoved && valueLabelsEdited == o.valueLabelsEdited &&
           legendMoved == o.legendMoved && y2LegendMoved == o.y2LegendMoved &&
           labelBuilderFlag == o.labelBuilderFlag && xLabelsOffset == o.xLabelsOffset &&
           yLabelsOffset == o.yLabelsOffset && x2LabelsOffset == o.x2LabelsOffset &&
           y2LabelsOffset == o.y2LabelsOffset && legendRect == o.legendRect && y2LegendRect == o.y2LegendRect;
}

void AxisLabelPositions::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << xLabelsMoved << yLabelsMoved << x2LabelsMoved << y2LabelsMoved << valueLabelsEdited << legendMoved
           << y2LegendMoved << labelBuilderFlag;
    // The offsets go out as X, Y, X2, Y2, and the reader's pointer list has to follow the same
    // order.
    for (const QPointF &p : {xLabelsOffset, yLabelsOffset, x2LabelsOffset, y2LabelsOffset})
        writePointF(stream, p);
    writeRectF(stream, legendRect);
    writeRectF(stream, y2LegendRect);
}

void AxisLabelPositions::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    // Everything is read into a local record and copied over only after the status check, so a
    // stream that ends early can't leave a mixture of old and new positions.
    AxisLabelPositions r;
    stream >> r.xLabelsMoved >> r.yLabelsMoved >> r.x2LabelsMoved >> r.y2LabelsMoved >> r.valueLabelsEdited >>
        r.legendMoved >> r.y2LegendMoved >> r.labelBuilderFlag;
    for (QPointF *p : {&r.xLabelsOffset, &r.yLabelsOffset, &r.x2LabelsOffset, &r.y2LabelsOffset})
        *p = readPointF(stream);
    r.legendRect = readRectF(stream);
    r.y2LegendRect = readRectF(stream);
    checkReadStatus(stream);
    *this = r;
}
