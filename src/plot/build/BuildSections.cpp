/*
 * Turns axis ranges, broken or not, into the frames and limits that a plot is drawn into.
 * valueSections only reads the settings and returns the pieces of the Y axis, while
 * forEachXYSection narrows the settings and limits in place around each draw call. The callback
 * thus sees one section as if it were a whole, unbroken range.
 */
#include "plot/build/BuildSections.h"

namespace BuildSections
{

double span(double min, double max, int scale)
{
    switch (scale) {
    case Axis::Log10: return std::log10(max / min);
    case Axis::NaturalLog: return std::log(max / min);
    case Axis::Log2: return std::log2(max / min);
    default: return max - min;
    }
}

double factor(double length, double min, double max, int scale)
{
    const double d = span(min, max, scale);
    // A log span of 1 to 1000 at length 300 gives 300 / 3 = 100 units a decade. A min of 0 makes
    // the ratio infinite or NaN, which the finite test turns into 1.
    return d != 0 && std::isfinite(d) ? length / d : 1;
}

QVector<ValueSection> valueSections(const PlotSettings &s, double min, double max, int scale)
{
    const QRectF whole = s.getHiResAxis();
    const Axis &y = s.axisOptions.y;
    if (!y.breakInfo.enabled)
        return {{min, max, scale, whole}};
    QRectF before = whole, after = whole;
    s.CalculateBrokenAxisFrames(whole, before, after, y, s.CheckAxisSwap() ? 0 : 1, false);
    return {{min, y.breakInfo.omitFrom, scale, before}, {y.breakInfo.omitTo, max, y.breakInfo.postScaleCode, after}};
}

namespace
{

enum class Part { Whole, Before, After };

void narrow(Axis &axis, ALimits &limits, Part part)
{
    // The axis and the limits move together so that they agree; Part::Whole leaves both alone.
    if (part == Part::Before) {
        axis.limits.max = limits.max = axis.breakInfo.omitFrom;
    } else if (part == Part::After) {
        axis.limits.min = limits.min = axis.breakInfo.omitTo;
        axis.scale = axis.breakInfo.postScaleCode;
    }
}

} // namespace

bool forEachXYSection(PlotSettings &s, Limits &lim, const std::function<bool(const QRectF &, int)> &draw)
{
    AxisOptions &a = s.axisOptions;
    const QRectF whole = s.getHiResAxis();
    const bool bx = a.x.breakInfo.enabled, by = a.y.breakInfo.enabled;
    if (!bx && !by) {
        s.SetAxisLengthAndOffset(whole);
        return draw(whole, 0);
    }
    const int swap = s.CheckAxisSwap() ? 1 : 0;
    QRectF xBefore = whole, xAfter = whole, yBefore = whole, yAfter = whole;
    if (bx)
        s.CalculateBrokenAxisFrames(whole, xBefore, xAfter, a.x, swap, false);
    if (by)
        s.CalculateBrokenAxisFrames(whole, yBefore, yAfter, a.y, swap ^ 1, false);
    struct Section {
        QRectF frame;
        Part x, y;
    };
    QVector<Section> sections;
    // Two breaks give four cells, the Y part changing fastest, so index 1 is before the X break
    // and after the Y break.
    if (bx && by)
        sections = {{xBefore & yBefore, Part::Before, Part::Before},
                    {xBefore & yAfter, Part::Before, Part::After},
                    {xAfter & yBefore, Part::After, Part::Before},
                    {xAfter & yAfter, Part::After, Part::After}};
    else if (bx)
        sections = {{xBefore, Part::Before, Part::Whole}, {xAfter, Part::After, Part::Whole}};
    else
        sections = {{yBefore, Part::Whole, Part::Before}, {yAfter, Part::Whole, Part::After}};
    const Axis savedX = a.x, savedY = a.y;
    const Limits saved = lim;
    bool result = false;
    for (int i = 0; i < sections.size() && !result; ++i) {
        // Narrowing overwrites one end only. For 0 to 100 omitting 40 to 60, the first pass leaves
        // max at 40, and without this restore the next would run from 60 to 40.
        a.x = savedX;
        a.y = savedY;
        lim = saved;
        narrow(a.x, lim.x, sections[i].x);
        narrow(a.y, lim.y, sections[i].y);
        s.SetAxisLengthAndOffset(sections[i].frame);
        result = draw(sections[i].frame, i);
    }
    // This also drops what draw itself changed in these two axes or in lim; the unbroken path
    // above drops nothing.
    a.x = savedX;
    a.y = savedY;
    lim = saved;
    s.SetAxisLengthAndOffset(whole);
    return result;
}

} // namespace BuildSections
