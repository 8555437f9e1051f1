#pragma once

#include "plot/settings/PieInfo.h"

namespace PieSegmentAngles
{
constexpr double DegToRad = 3.14159265358979323846 / 180;

// The angle, clockwise from twelve o'clock in degrees, through the middle of
// a segment.
inline double middleAngle(const PieInfo &pie, int segment)
{
    return pie.startAngles.at(segment) + pie.sweepAngles.at(segment) / 2;
}
} // namespace PieSegmentAngles
