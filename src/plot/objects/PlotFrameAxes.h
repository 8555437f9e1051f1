#pragma once

#include <QPointF>
#include <QRectF>

class Axis;
class PlotSettings;

// The axis geometry the plot frame object needs: placed axes, the frame
// grown for them and for break end caps, and nudging an axis into a
// percentage position. Lengths are high-resolution units unless inPort.

// The axis record of an axis code 0 X, 1 Y, 2 Y2, 3 X2; null for any other.
const Axis *frameAxisRecord(const PlotSettings &settings, int axisCode);
Axis *frameAxisRecord(PlotSettings &settings, int axisCode);
// Moves rect by the axis's offset unless the axis sits on the frame.
bool frameAdjustForOffset(const PlotSettings &settings, QRectF &rect, const Axis &axis, bool inPort);
// Grows frame to take in displaced axes and break end caps.
void frameAxisAdjustment(const PlotSettings &settings, QRectF &frame, bool inPort);
// True when the axis moves horizontally.
bool frameAxisMovesHorizontally(const PlotSettings &settings, int axisCode);
// Keeps the component of delta (port units) that moves the axis and makes
// it a percentage position; true when the axis moved.
bool frameNudgeAxis(PlotSettings &settings, int axisCode, const QPointF &delta);
