#pragma once

// The section pattern of category plots with broken axes, and the outline
// of one column, shared by the column, stacked and floating drawings.

#include "plot/canvas/Plot.h"

#include <QRectF>
#include <QVector>

namespace CategorySections
{

// Which part of a broken axis a section draws.
enum class Part { Whole, Before, After };

inline void narrowToPart(Axis &axis, ALimits &limits, Part part)
{
    if (part == Part::Before) {
        axis.limits.max = limits.max = axis.breakInfo.omitFrom;
    } else if (part == Part::After) {
        axis.limits.min = limits.min = axis.breakInfo.omitTo;
        axis.scale = axis.breakInfo.postScaleCode;
    }
}

struct Section {
    QRectF frame;
    Part x, y;
};

// (X before, Y before), (X before, Y after), (X after, Y before), (X after,
// Y after); or the two parts of the one broken axis; or the whole frame.
inline QVector<Section> sectionsOf(const QRectF &whole, bool xBroken, const QRectF &xPre, const QRectF &xPost,
                                   bool yBroken, const QRectF &yPre, const QRectF &yPost)
{
    if (xBroken && yBroken)
        return {{xPre & yPre, Part::Before, Part::Before},
                {xPre & yPost, Part::Before, Part::After},
                {xPost & yPre, Part::After, Part::Before},
                {xPost & yPost, Part::After, Part::After}};
    if (xBroken)
        return {{xPre, Part::Before, Part::Whole}, {xPost, Part::After, Part::Whole}};
    if (yBroken)
        return {{yPre, Part::Whole, Part::Before}, {yPost, Part::Whole, Part::After}};
    return {{whole, Part::Whole, Part::Whole}};
}

// Runs draw(count, section) for each section with both axes narrowed to its
// parts and the axis frame set to it; stops at the first true result and
// returns it. count receives the first section's count. Axes and limits
// are restored at the end.
template <typename Draw>
bool runSections(PlotSettings &s, Limits &lim, int &count, Axis &xAxis, ALimits &xLimits, bool xBroken,
                 const QRectF &xPre, const QRectF &xPost, Axis &yAxis, ALimits &yLimits, bool yBroken,
                 const QRectF &yPre, const QRectF &yPost, Draw draw)
{
    const QVector<Section> sections = sectionsOf(s.getHiResAxis(), xBroken, xPre, xPost, yBroken, yPre, yPost);
    const Axis savedX = xAxis, savedY = yAxis;
    const Limits savedLimits = lim;
    bool result = false;
    for (int i = 0; i < sections.size(); ++i) {
        xAxis = savedX;
        yAxis = savedY;
        lim = savedLimits;
        narrowToPart(xAxis, xLimits, sections[i].x);
        narrowToPart(yAxis, yLimits, sections[i].y);
        s.SetAxisLengthAndOffset(sections[i].frame);
        int local = 0;
        QRectF frame = sections[i].frame;
        result = draw(local, frame, sections[i]);
        if (i == 0)
            count = local;
        if (result)
            break;
    }
    lim = savedLimits;
    xAxis = savedX;
    yAxis = savedY;
    return result;
}

// The frames of the broken axes of a two-axis category plot (X and Y).
inline void brokenFrames(PlotSettings &s, bool xBroken, QRectF &xPre, QRectF &xPost, const Axis &valueAxis,
                         bool valueBroken, int valueSide, QRectF &valuePre, QRectF &valuePost)
{
    const QRectF whole = s.getHiResAxis();
    const int swap = s.CheckAxisSwap() ? 1 : 0;
    xPre = xPost = valuePre = valuePost = whole;
    if (xBroken)
        s.CalculateBrokenAxisFrames(whole, xPre, xPost, s.axisOptions.x, swap, false);
    if (valueBroken)
        s.CalculateBrokenAxisFrames(whole, valuePre, valuePost, valueAxis, swap ^ valueSide, false);
}

// The outline of a recorded column, in the variable's line colour unless
// columns are framed in black.
inline void frameColumn(PlotPic &pic, const GeneralPlotOptions &go, const QRectF &r, short lineColor)
{
    if (!go.drawColumnFrame)
        return;
    if (!go.blackColumnFrame)
        pic.PicAColor(lineColor);
    pic.PicM_off(r.left(), r.bottom());
    pic.PicClipL_off(r.left(), r.top());
    pic.PicClipL_off(r.right(), r.top());
    pic.PicClipL_off(r.right(), r.bottom());
    pic.PicClipL_off(r.left(), r.bottom());
    if (!go.blackColumnFrame)
        pic.PicAColor(7);
}

} // namespace CategorySections
