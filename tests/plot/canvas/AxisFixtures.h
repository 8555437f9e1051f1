#pragma once

// Plots for the tests of the axis drawing: the 600 x 600 page of
// PlotFixtures, whose high-resolution port is 6000 units square and whose
// axis frame is (1200, 1200, 4000, 4000).

#include "PicDecoder.h"
#include "PlotFixtures.h"

#include "core/DateTimeValues.h"
#include "plot/settings/PlotTypes.h"

#include <QMetaType>

#include <algorithm>
#include <cmath>
#include <functional>

using SettingsSetup = std::function<void(PlotSettings &)>;
Q_DECLARE_METATYPE(SettingsSetup)

namespace AxisFixture
{
constexpr double Left = 1200, Top = 1200, Side = 4000, Right = Left + Side, Bottom = Top + Side;

inline std::unique_ptr<Plot> axisPlot(int type, const SettingsSetup &setup = {})
{
    auto plot = makePlot(type);
    PlotSettings &s = plot->getPlotSettings();
    s.axisOptions.swapAxes = false;
    for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y, &s.axisOptions.x2, &s.axisOptions.y2}) {
        a->breakInfo.enabled = false;
        a->reversed = false;
        a->flags = 0;
        a->position.offset = QPointF();
    }
    if (setup)
        setup(s);
    s.SetAxisLengthAndOffset(s.getHiResAxis());
    return plot;
}

// Limits of an axis as a plain linear scale.
inline void linear(Axis &a, double min, double max, double step, double anchor = 0, int minorIntervals = 1)
{
    a.scale = Axis::Linear;
    a.limits.min = min;
    a.limits.max = max;
    a.limits.majorStep = step;
    a.limits.anchor = anchor;
    a.limits.stepUnit = 0;
    a.limits.clearOptions();
    a.minorTics.intervalCount = minorIntervals;
}

inline void logarithmic(Axis &a, double min, double max, short scale = Axis::Log10)
{
    linear(a, min, max, 1);
    a.scale = scale;
}

// A break that omits omitFrom .. omitTo; the part after it linear with its
// own step.
inline void breakAt(Axis &a, double omitFrom, double omitTo, double postStep, double gapWidth = 20, short style = 0)
{
    ABreakInfo &b = a.breakInfo;
    b.enabled = true;
    b.omitFrom = omitFrom;
    b.omitTo = omitTo;
    b.postScale = 0;
    b.postScaleCode = Axis::Linear;
    b.postStepUnit = 0;
    b.postMajorStep = postStep;
    b.postMajorIntervals = 1;
    b.postMinorIntervals = 1;
    b.position = 0;
    b.gapWidth = gapWidth;
    b.capLength = 10;
    b.gapStyle = style;
}

// Seconds since 1904 of a calendar day.
inline double date(int year, int month, int day)
{
    DateTimeRec r;
    r.year = year;
    r.month = month;
    r.day = day;
    return double(DateToSeconds(r));
}

// Positions along the default axis frame.
inline double alongX(double v, double min, double max)
{
    return Left + (v - min) / (max - min) * Side;
}
inline double alongY(double v, double min, double max)
{
    return Bottom - (v - min) / (max - min) * Side;
}
inline double logX(double v, double min, double max)
{
    return Left + std::log(v / min) / std::log(max / min) * Side;
}

inline QVector<double> sorted(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

inline bool samePositions(const QVector<double> &actual, const QVector<double> &expected, double tolerance = 1e-6)
{
    const QVector<double> a = sorted(actual), e = sorted(expected);
    if (a.size() != e.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (std::fabs(a.at(i) - e.at(i)) > tolerance)
            return false;
    return true;
}

inline QString listText(const QVector<double> &v)
{
    QStringList parts;
    for (double d : sorted(v))
        parts << QString::number(d, 'g', 10);
    return parts.join(QStringLiteral(", "));
}

// Where the segments of one colour cross the axis they stand on: x for
// vertical segments (the ticks of horizontal axes), y for horizontal ones.
// byForeColour: the clipped lines in the colour of the last ForeColor, as
// grids record them.
inline QVector<double> crossings(const DecodedPic &pic, short colour, bool horizontalAxis, bool byForeColour = false)
{
    QVector<double> out;
    for (const PicSegment &s : pic.segments) {
        if ((byForeColour ? s.foreColour : s.colour) != colour || (byForeColour && !s.clipped))
            continue;
        const bool verticalSegment = s.from.x() == s.to.x() && s.from.y() != s.to.y();
        const bool horizontalSegment = s.from.y() == s.to.y() && s.from.x() != s.to.x();
        if (horizontalAxis && verticalSegment)
            out.append(s.from.x());
        else if (!horizontalAxis && horizontalSegment)
            out.append(s.from.y());
    }
    return out;
}

inline Axis &axisOf(PlotSettings &s, int axisCode)
{
    switch (axisCode) {
    case 0: return s.axisOptions.x;
    case 1: return s.axisOptions.y;
    case 2: return s.axisOptions.y2;
    default: return s.axisOptions.x2;
    }
}
} // namespace AxisFixture
