/*
 * Draws box plots and percentile plots from statistics computed beforehand, one row of at least
 * five numbers per box. The two build methods hand a drawing routine to drawSections, which runs
 * it once per section of the value axis with that section's limits, scale and frame. Boxes and
 * lines go straight into the picture, while outliers and marker columns are appended to
 * m_markerPts as points. Throughout, a result of true means failure and stops the remaining
 * sections. Boxes are numbered over the columns without the Y2 role, and marker columns take the
 * numbers after them.
 */
#include "shell/WindowLookup.h"
#include "data/window/DataWindow.h"
#include "plot/build/BuildSections.h"
#include "plot/canvas/Plot.h"

#include <algorithm>
#include <cmath>

using BuildSections::usable;

namespace
{

constexpr int LastBox = 98;
// One past the last variable index, so outlier points cannot be mistaken for those of a variable.
constexpr short OutlierIndex = 99;

// Rows of slot k of group g from its start row, as the row counts say.
void rowRange(const PlotSelection &sel, const QVector<QVector<int>> &rowCounts, const AbstractDataColumn &column,
              int g, int k, int &begin, int &end)
{
    const int index = sel.m_columns[g][k];
    // A group or column without a recorded count gets 0, which gives an empty range.
    const int count = g < rowCounts.size() && index >= 0 && index < rowCounts[g].size() ? rowCounts[g][index] : 0;
    begin = std::clamp(int(sel.m_startRow[g]), 0, column.getColumnSize());
    // The sum is formed in 64 bits so that a large count cannot overflow before it is cut to the
    // column size. Start row 5 with count 10 in a column of 12 gives rows 5 to 11.
    end = int(std::min<qint64>(column.getColumnSize(), qint64(begin) + std::max(0, count)));
}

// Null stands for a missing window, a slot past the group's columns or an invalid column index, so
// callers test one result. The bare pointer gives them no ownership.
const AbstractDataColumn *slotColumn(const PlotSelection &sel, const DataWindow *window, int g, int k)
{
    if (!window || k >= sel.columnCount(g))
        return nullptr;
    const int index = sel.m_columns[g][k];
    return window->checkColumnIndex(index) ? window->getColumn(index).data() : nullptr;
}

// Left and right of slot i of n, rounded halves upwards.
void slotEdges(int i, int n, double slot, double gap, double &left, double &right)
{
    if (n == 1) {
        left = Plot::roundPlotCoordinate(gap);
        right = Plot::roundPlotCoordinate(slot - gap);
    } else {
        // With a slot of 300 and a gap of 30, slot 1 runs from 330 to 570.
        left = Plot::roundPlotCoordinate(i * slot + gap);
        right = Plot::roundPlotCoordinate((i + 1) * slot - gap);
    }
}

// Y2 columns are drawn as symbols over the boxes instead of as boxes, so this tells whether dp_sym
// has anything to do.
bool hasMarkerVariable(const PlotSelection &sel)
{
    for (int g = 0; g < sel.groupCount(); ++g)
        for (int k = 0; k < sel.columnCount(g); ++k)
            if (sel.isY2(g, k))
                return true;
    return false;
}

// The box's rectangle is filled unless it lies wholly outside the clip
// along the value axis.
bool reachesClip(const QRectF &box, const QRectF &clip, bool swapped)
{
    // With swapped axes values run horizontally, so left and right are compared. A box that just
    // touches the clip counts as reaching it. The tests need a normalized rectangle.
    return swapped ? box.right() >= clip.left() && box.left() <= clip.right()
                   : box.bottom() >= clip.top() && box.top() <= clip.bottom();
}

using SectionDraw = bool (Plot::*)(PlotPic &, PlotSettings &, const PlotSelection &, QVector<QVector<int>> &,
                                   QVector<QVector<double>> &, int, double, double, int, const QRectF &);

bool drawSections(Plot &plot, SectionDraw draw, PlotPic &pic, PlotSettings &s, const PlotSelection &sel,
                  QVector<QVector<int>> &rowCounts, QVector<QVector<double>> &stats, int boxes,
                  const ALimits &valueLimits, int scaleCode)
{
    bool result = false;
    for (const BuildSections::ValueSection &part :
         BuildSections::valueSections(s, valueLimits.min, valueLimits.max, scaleCode)) {
        // The drawing routines take their axis lengths from the settings, so the section's frame
        // has to be set before each call.
        s.SetAxisLengthAndOffset(part.frame);
        result = (plot.*draw)(pic, s, sel, rowCounts, stats, boxes, part.min, part.max, part.scale, part.frame);
        if (result)
            break;
    }
    // Reached after a failure too, since the loop is left by break; otherwise the settings would
    // keep the length of one section.
    s.SetAxisLengthAndOffset(s.getHiResAxis());
    return result;
}

} // namespace

bool Plot::buildBoxPlot(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &rowCounts,
                        QVector<QVector<double>> &stats, int boxes, const ALimits &valueLimits, int scaleCode)
{
    return drawSections(*this, &Plot::box_plot1, pic, s, sel, rowCounts, stats, boxes, valueLimits, scaleCode);
}

bool Plot::buildPercentilePlot(PlotPic &pic, PlotSettings &s, const PlotSelection &sel,
                               QVector<QVector<int>> &rowCounts, QVector<QVector<double>> &stats, int boxes,
                               const ALimits &valueLimits, int scaleCode)
{
    return drawSections(*this, &Plot::percentile_plot1, pic, s, sel, rowCounts, stats, boxes, valueLimits,
                        scaleCode);
}

// In each row of statistics, r[4] and r[3] are the lower and upper hinge, r[0] and r[1] the ends
// of their whiskers, and r[2] the line across the box.
bool Plot::box_plot1(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &rowCounts,
                     QVector<QVector<double>> &stats, int boxes, double minimum, double maximum, int scaleCode,
                     const QRectF &clip)
{
    const PlotDimensions &d = s.dimensions;
    const GeneralPlotOptions &go = s.generalOptions;
    const double F = BuildSections::factor(std::trunc(d.yAxisLength), minimum, maximum, scaleCode);
    pic.PicLineClip(clip);
    BuildSections::clearUndrawnStyles(s, true, true);
    pic.PicPenNormal();
    if (boxes <= 0)
        return true;
    const double length = std::trunc(d.xAxisLength);
    // With several boxes the division is done in integers: a length of 1000 for 3 boxes gives
    // slots of 333 and leaves 1 unit unused at the end.
    const double S = boxes >= 2 ? double(int(length) / boxes) : length;
    pic.PicPenSet(go.lineThickness, 0);
    pic.PicALinePat(0);
    const bool swapped = s.axisOptions.swapAxes;
    // Outliers are left out only when overlayMarkers is set and the selection has no marker
    // column.
    const bool outliers = !(s.overlayMarkers && !hasMarkerVariable(sel));
    // Scales first and swaps last, so callers think in slot position and value and need not care
    // which axis is horizontal.
    const auto point = [&](double along, double value, double &x, double &y) {
        x = along;
        y = col_scale(value, minimum, F, scaleCode);
        swap_xy(s, x, y);
    };
    for (int i = 0; i < boxes && i <= LastBox && i < stats.size(); ++i) {
        const QVector<double> &r = stats[i];
        // Boxes beyond the stored variables are drawn with default settings.
        const VSettings m = i < s.variables.size() ? s.variables.at(i).main : VSettings();
        pic.PicBeginGroup();
        // The offset is a percentage of the slot, split over both sides: 20 with a slot of 300
        // gives a gap of 30 on each side and a box 240 wide.
        const double g = go.columnOffset * S / 200;
        double left = 0, right = 0;
        slotEdges(i, boxes, S, g, left, right);
        double x1, y1, x2, y2;
        point(left, r[3], x1, y1);
        point(right, r[4], x2, y2);
        // Scaling or swapping can put the corners in reverse order; normalizing restores the left,
        // top, right, bottom order that reachesClip and the outline depend on.
        const QRectF box = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
        // The fill comes before the lines, which it would otherwise cover.
        if (reachesClip(box, clip, swapped))
            pic.Picf_rect(box, short(i));
        pic.PicAColor(m.lineColor);
        point(left, r[2], x1, y1);
        point(right, r[2], x2, y2);
        pic.PicM_off(x1, y1);
        pic.PicClipL_off(x2, y2);
        pic.PicAColor(m.lineColor);
        // The outline is four separately clipped lines, so a box that is cut by the section's
        // frame shows no false edge along it.
        pic.PicM_off(box.left(), box.top());
        pic.PicClipL_off(box.left(), box.bottom());
        pic.PicClipL_off(box.right(), box.bottom());
        pic.PicClipL_off(box.right(), box.top());
        pic.PicClipL_off(box.left(), box.top());
        const double c = left + (right - left) / 2;
        // Draws the stem from the hinge to the end value, then a cap reaching 60 units to each
        // side, whatever the width of the box.
        const auto whisker = [&](double along, double hinge, double end) {
            point(along, hinge, x1, y1);
            point(along, end, x2, y2);
            pic.PicM_off(x1, y1);
            pic.PicClipL_off(x2, y2);
            point(along - 60, end, x1, y1);
            point(along + 60, end, x2, y2);
            pic.PicM_off(x1, y1);
            pic.PicClipL_off(x2, y2);
        };
        whisker(c, r[4], r[0]);
        whisker(roundPlotCoordinate(c), r[3], r[1]);
        if (outliers)
            dp_outlier(s, sel, rowCounts, boxes, S, g, F, minimum, scaleCode, i, r[4], r[3], clip);
        pic.PicEndGroup();
    }
    pic.PicPenSize(1);
    // Runs once per section after the last box, as marker columns belong to the whole plot and not
    // to one box.
    if (hasMarkerVariable(sel))
        dp_sym(s, sel, rowCounts, boxes, S, F, minimum, scaleCode, clip);
    return false;
}

// Here r[1] and r[0] bound the box, r[2] is the solid line across it, and r[3] and r[4] are the
// two patterned lines. There are no whiskers or outliers.
bool Plot::percentile_plot1(PlotPic &pic, PlotSettings &s, const PlotSelection &sel,
                            QVector<QVector<int>> &rowCounts, QVector<QVector<double>> &stats, int boxes,
                            double minimum, double maximum, int scaleCode, const QRectF &clip)
{
    if (boxes <= 0)
        return true;
    BuildSections::clearUndrawnStyles(s, false, true);
    const PlotDimensions &d = s.dimensions;
    const GeneralPlotOptions &go = s.generalOptions;
    const double F = BuildSections::factor(d.yAxisLength, minimum, maximum, scaleCode);
    pic.PicPenNormal();
    pic.PicLineClip(clip);
    // Unlike box_plot1 this keeps the fraction, 333.33 for a length of 1000 and 3 boxes, and
    // leaves the rounding to slotEdges.
    const double S = boxes == 1 ? d.xAxisLength : d.xAxisLength / boxes;
    pic.PicPenSet(go.lineThickness, 0);
    pic.PicPenPat(-2);
    pic.PicALinePat(0);
    const bool swapped = s.axisOptions.swapAxes;
    const auto point = [&](double along, double value, double &x, double &y) {
        x = along;
        y = col_scale(value, minimum, F, scaleCode);
        swap_xy(s, x, y);
    };
    for (int i = 0; i < boxes && i <= LastBox && i < stats.size(); ++i) {
        const QVector<double> &r = stats[i];
        const VSettings m = i < s.variables.size() ? s.variables.at(i).main : VSettings();
        pic.PicBeginGroup();
        double left = 0, right = 0;
        slotEdges(i, boxes, S, go.columnOffset * S / 200, left, right);
        double x1, y1, x2, y2;
        point(left, r[1], x1, y1);
        point(right, r[0], x2, y2);
        const QRectF box = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
        if (reachesClip(box, clip, swapped))
            pic.Picf_rect(box, short(i));
        pic.PicAColor(m.lineColor);
        const auto across = [&](double value) {
            point(left, value, x1, y1);
            point(right, value, x2, y2);
            pic.PicM_off(x1, y1);
            pic.PicClipL_off(x2, y2);
        };
        across(r[2]);
        pic.PicALinePat(3);
        across(r[3]);
        across(r[4]);
        // Back to pattern 0 before the outline, which would otherwise take on the pattern of the
        // last two lines.
        pic.PicALinePat(0);
        pic.PicAColor(m.lineColor);
        pic.PicM_off(box.left(), box.top());
        pic.PicClipL_off(box.left(), box.bottom());
        pic.PicClipL_off(box.right(), box.bottom());
        pic.PicClipL_off(box.right(), box.top());
        pic.PicClipL_off(box.left(), box.top());
        pic.PicEndGroup();
    }
    pic.PicPenSize(1);
    pic.PicPenPat(-2);
    if (hasMarkerVariable(sel))
        dp_sym(s, sel, rowCounts, boxes, S, F, minimum, scaleCode, clip);
    return false;
}

// Finds the column behind the given box by counting, appends its outlying values as points and
// returns after that one column.
void Plot::dp_outlier(PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &rowCounts, int /*boxes*/,
                      double slotWidth, double /*halfGap*/, double factor, double minimum, int scaleCode, int box,
                      double lowerHinge, double upperHinge, const QRectF &clip)
{
    const double iqr = upperHinge - lowerHinge;
    // Hinges of 20 and 40 give a distance of 20 and limits of -10 and 70.
    const double low = lowerHinge - 1.5 * iqr, high = upperHinge + 1.5 * iqr;
    const QRectF grown = clip.adjusted(-1, -1, 1, 1);
    int seen = 0;
    for (int g = 0; g < sel.groupCount(); ++g) {
        const DataWindow *window = GetDataWindowFromId(sel.m_dataWindowId[g]);
        for (int k = 0; k < sel.columnCount(g); ++k) {
            // Marker columns and columns of absent windows are not counted, so the box number
            // passed in must follow the same numbering.
            if (sel.isY2(g, k) || !window)
                continue;
            if (seen++ != box)
                continue;
            const AbstractDataColumn *column = slotColumn(sel, window, g, k);
            if (!column)
                return;
            int begin = 0, end = 0;
            rowRange(sel, rowCounts, *column, g, k, begin, end);
            // The centre of the slot: box 2 with slots of 300 lies at 750.
            const double along = roundPlotCoordinate(box * slotWidth + slotWidth / 2);
            for (int row = begin; row < end; ++row) {
                if (!usable(*column, row))
                    continue;
                const double v = column->getDataValue(row);
                // A value exactly on a limit is no outlier. Written as a negation, the test also
                // drops NaN, for which both comparisons are false.
                if (!(v < low || v > high))
                    continue;
                double x = along, y = col_scale(v, minimum, factor, scaleCode);
                swap_xy(s, x, y);
                if (grown.contains(x, y))
                    m_markerPts.append(MarkerPt(x, y, OutlierIndex));
            }
            return;
        }
    }
}

void Plot::dp_sym(PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &rowCounts, int boxes,
                  double slotWidth, double factor, double minimum, int scaleCode, const QRectF &clip)
{
    const QRectF grown = clip.adjusted(-1, -1, 1, 1);
    int n = 0;
    for (int g = 0; g < sel.groupCount(); ++g) {
        const DataWindow *window = GetDataWindowFromId(sel.m_dataWindowId[g]);
        if (!window)
            continue;
        for (int k = 0; k < sel.columnCount(g); ++k) {
            if (!sel.isY2(g, k))
                continue;
            // Numbers continue after the boxes: with 3 boxes the first marker column is variable
            // 3. The number is used up before the column is checked, so an invalid column does not
            // shift the later ones.
            const int variable = boxes + n++;
            if (variable > LastBox)
                return;
            const AbstractDataColumn *column = slotColumn(sel, window, g, k);
            if (!column)
                continue;
            int begin = 0, end = 0;
            rowRange(sel, rowCounts, *column, g, k, begin, end);
            // Each row belongs to one box, the first row to box 0, so rows beyond the number of
            // boxes have no slot to stand in.
            end = std::min(end, begin + boxes);
            for (int row = begin; row < end; ++row) {
                if (!usable(*column, row))
                    continue;
                // The position comes from the row and not from a running count, so an unusable row
                // leaves its slot empty without moving the next symbols.
                double x = roundPlotCoordinate((row - begin) * slotWidth + slotWidth / 2);
                double y = col_scale(column->getDataValue(row), minimum, factor, scaleCode);
                swap_xy(s, x, y);
                if (grown.contains(x, y))
                    m_markerPts.append(MarkerPt(x, y, short(variable)));
            }
        }
    }
}
