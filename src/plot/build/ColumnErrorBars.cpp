/*
 * Draws what accompanies the columns of a category plot, namely error bars and drop lines, and
 * also whole line variables and fitted curves. Positions are computed along the category axis and,
 * through col_scale, along the value axis, and placeAt turns each pair into picture coordinates
 * just before it is recorded. draw_cerr decides what one half of an error bar shows and hands
 * numbers on to DrawCErrData or DrawCErrCircle; DrawCLine uses it for its own points. A true
 * result from getGValue means the category has no value and is skipped. Colour, width and pattern
 * live in pic and carry over between calls, so the order of pen calls matters.
 */
#include "data/columns/RegInfo.h"
#include "data/window/DataWindow.h"
#include "plot/build/BuildSections.h"
#include "plot/canvas/Plot.h"

#include <algorithm>
#include <cmath>

namespace
{

// The pair is copied first because Cswap_xy changes its arguments in place. x runs along the
// category axis and y along the value axis whatever swap says, so callers do their arithmetic
// before coming here.
void placeAt(const PlotSettings &s, double x, double y, bool swap, bool valueReversed, double &px, double &py)
{
    px = x;
    py = y;
    Plot::Cswap_xy(s, px, py, swap, s.axisOptions.x.reversed, valueReversed);
}

// An index outside the list gives default settings, so callers need no range check. The result is
// a copy, and changing it leaves s untouched.
VariableSettings variableOf(const PlotSettings &s, int v)
{
    return v >= 0 && v < s.variables.size() ? s.variables.at(v) : VariableSettings();
}

EBar barOf(const PlotSettings &s, int v)
{
    return v >= 0 && v < s.errorBars.size() ? s.errorBars.at(v) : EBar();
}

} // namespace

// Draws the upper half and then the lower half at the point in e, which must already hold the axis
// values (dataX, dataY) and the picture position (x, y). Returns true only when DrawErrText does;
// if that happens in the upper half, the lower one is not drawn. Callers take true as the signal
// to draw no further error bars. A half without an error kind or without a row is skipped and does
// not count as a failure.
bool Plot::draw_cerr(PlotPic &pic, PlotSettings &s, int variable, int category, EScale &e, double stdError,
                     double stdDev, double mean, const CatInfo &info, bool swap, bool valueAxisReversed,
                     double columnWidth, int scaleCode, const QRectF &clip)
{
    const EBar bar = barOf(s, variable);
    const ErrOptions &o = bar.y;
    pic.PicPenPat(-2);
    int capVertical = 0, capHorizontal = 0;
    // A length of 0 leaves both caps at 0, which DrawCErrData reads as no cap. Both directions are
    // scaled because the cap lies horizontally on an upright bar and vertically when swap is set.
    if (s.generalOptions.errorBarLength != 0) {
        capVertical = int(s.dimensions.PScale(s.generalOptions.errorBarLength, true));
        capHorizontal = int(s.dimensions.PScale(s.generalOptions.errorBarLength, false));
    }
    pic.PicAColor(o.color);
    // Standard-deviation halves stand on the mean of the variable.
    EScale onMean = e;
    // A separate copy is moved to the mean because the other half may still stand on the data
    // point. With a value of 8 and a mean of 5, a StdDev upper half starts at 5 while a lower half
    // of another kind starts at 8.
    if (o.upperType == ErrOptions::StdDev || o.lowerType == ErrOptions::StdDev) {
        onMean.dataY = mean;
        placeAt(s, e.dataX, col_scale(mean, e.yBase, e.yFactor, scaleCode), swap, valueAxisReversed, onMean.x,
                onMean.y);
    }
    const bool falls = e.flags & 1;
    const auto half = [&](short kind, short column, bool upper) {
        if (kind == ErrOptions::NoError)
            return false;
        EScale &from = kind == ErrOptions::StdDev ? onMean : e;
        int row = category;
        // Errors kept in a data column are looked up by row, so the category has to be mapped to
        // one; the other kinds pass the category number through.
        if (kind == ErrOptions::DataColumn && !getGRow(category, row))
            return false;
        double amount = 0;
        QString text;
        const int found =
            GetErrData(info.dataWindow, amount, text, from.dataY, o, stdError, stdDev, kind, column, row);
        // Direction 1 leads to larger values and 3 to smaller ones. The upper half points away
        // from the base: 1 on a rising column, 3 on a falling one. The lower half gets the
        // opposite.
        const int direction = upper != falls ? 1 : 3;
        // A result of 0 means a number in amount and 1 means a text to write in its place; other
        // results draw nothing. The finite test keeps NaN and infinity out of the coordinates.
        if (found == 0 && std::isfinite(amount)) {
            if (o.flags & ErrOptions::ErrorArc) {
                pic.PicSaveClip();
                pic.PicClipRect(clip);
                DrawCErrCircle(pic, s, amount, short(MapQuad(amount, amount, direction == 1 ? 3 : 1)), from, swap,
                               valueAxisReversed, columnWidth, scaleCode, clip);
                pic.PicRestoreClip();
            } else {
                DrawCErrData(pic, s, amount, from, capVertical, capHorizontal, direction, swap, valueAxisReversed,
                             o.flags & ErrOptions::CapOnly, scaleCode);
            }
        } else if (found == 1) {
            // The text is placed from picture coordinates that are already reversed, so 1 and 3
            // must change places here: (1 + 2) % 4 is 3 and (3 + 2) % 4 is 1. DrawCErrData needs
            // no such step because it finds its end in data values.
            const int position = valueAxisReversed ? (direction + 2) % 4 : direction;
            if (DrawErrText(s, text, variable, int(from.x), int(from.y), position, 7, o.flags & ErrOptions::CentreText,
                            swap, clip, o.color))
                return true;
        }
        return false;
    };
    if (half(o.upperType, o.upperColumn, true))
        return true;
    return half(o.lowerType, o.lowerColumn, false);
}

// Draws a straight half from the data point and a cap across its end. The end is computed in data
// values and scaled afterwards, so on a logarithmic axis equal amounts up and down give different
// lengths.
void Plot::DrawCErrData(PlotPic &pic, PlotSettings &s, double amount, EScale &e, int capVertical, int capHorizontal,
                        int direction, bool swap, bool valueAxisReversed, bool capOnly, int scaleCode)
{
    const double m = std::fabs(amount);
    // A negative amount turns the half round. With dataY 10, amount -3 and direction 1, the
    // direction becomes 3, m is 3 and the bar ends at 7.
    if (amount < 0)
        direction = (direction + 2) % 4;
    const double end = direction == 1 ? e.dataY + m : e.dataY - m;
    double ex = 0, ey = 0;
    placeAt(s, e.dataX, col_scale(end, e.yBase, e.yFactor, scaleCode), swap, valueAxisReversed, ex, ey);
    pic.PicM_off(e.x, e.y);
    // Each branch takes one coordinate of the end and keeps the other from e, so the bar stays
    // parallel to the value axis. The cap does not depend on capOnly, which drops just the stem.
    if (!swap) {
        if (!capOnly) {
            pic.PicSetSolidLineEndCap(2);
            pic.PicClipL_off(e.x, ey);
            pic.PicSetSolidLineEndCap(0);
        }
        if (capHorizontal != 0) {
            pic.PicM_off(e.x - capHorizontal, ey);
            pic.PicClipL_off(e.x + capHorizontal, ey);
        }
    } else {
        if (!capOnly) {
            pic.PicSetSolidLineEndCap(2);
            pic.PicClipL_off(ex, e.y);
            pic.PicSetSolidLineEndCap(0);
        }
        if (capVertical != 0) {
            pic.PicM_off(ex, e.y - capVertical);
            pic.PicClipL_off(ex, e.y + capVertical);
        }
    }
}

// Draws half an ellipse centred on the data point. Quadrant 1 means the half towards smaller
// values, other quadrants the half towards larger ones. One reference point, half a column aside
// and m away in value, goes through placeAt, and its distances from the centre become the radii,
// so swapped axes and scales need no cases of their own.
void Plot::DrawCErrCircle(PlotPic &pic, PlotSettings &s, double amount, short quadrant, EScale &e, bool swap,
                          bool valueAxisReversed, double columnWidth, int scaleCode, const QRectF &clip)
{
    const double m = std::fabs(amount);
    const double refX = quadrant == 1 ? e.dataX + columnWidth / 2 : e.dataX - columnWidth / 2;
    const double refValue = quadrant == 1 ? e.dataY - m : e.dataY + m;
    double px = 0, py = 0;
    placeAt(s, refX, col_scale(refValue, e.yBase, e.yFactor, scaleCode), swap, valueAxisReversed, px, py);
    const double rx = std::fabs(px - e.x), ry = std::fabs(py - e.y);
    const QRectF ellipse(QPointF(limitValueRange(e.x - rx), limitValueRange(e.y - ry)),
                         QPointF(limitValueRange(e.x + rx), limitValueRange(e.y + ry)));
    // q names the half by its start in steps of 90 degrees: 0 right, 1 bottom, 2 left, 3 top, as
    // the rectangles below show. Reversal has to come before the swap because it looks for 1 and
    // 3. Quadrant 3 with swapped axes gives (3 + 1) % 4 = 0, the right half.
    int q = quadrant;
    if (valueAxisReversed && (q == 1 || q == 3))
        q = 4 - q;
    if (swap)
        q = (q + 1) % 4;
    const short start = short(q * 90);
    QRectF side;
    switch (q) {
    case 0: side = QRectF(QPointF(e.x, ellipse.top()), ellipse.bottomRight()); break;
    case 1: side = QRectF(QPointF(ellipse.left(), e.y), ellipse.bottomRight()); break;
    case 2: side = QRectF(ellipse.topLeft(), QPointF(e.x, ellipse.bottom())); break;
    default: side = QRectF(ellipse.topLeft(), QPointF(ellipse.right(), e.y)); break;
    }
    // An amount of 0 gives a side without height or width, and QRectF::intersects is false for
    // such a rectangle. The corner test still lets that flat arc through when it starts inside the
    // clip.
    if (side.intersects(clip) || clip.contains(side.topLeft()))
        pic.PicFrameArc(ellipse, start, 180);
}

// Draws the line from the middle of a column's end to the value axis. columnSlot counts column
// variables without the line variables, and the widths and gap must be those column1 used, or the
// line misses its column.
void Plot::DrawCDropLines(PlotPic &pic, PlotSettings &s, int columnSlot, int category, double categoryWidth,
                          double columnWidth, int halfGap, int variable, bool swap, bool valueAxisReversed,
                          double categoryMinimum, double valueMinimum, double valueMaximum, double valueFactor,
                          int scaleCode, double base, int passSelector)
{
    double x = 0, y = 0;
    // Returning before PicBeginGroup keeps the group calls paired and leaves the pen as it was.
    if (getGValue(variable, category, x, y))
        return;
    const PlotDimensions &d = s.dimensions;
    const DropSettings drop = variableOf(s, variable).yDrop;
    // With halfGap 15, columnWidth 30, categoryWidth 120, slot 1, category 2 and categoryMinimum
    // 0, L is 15 + 30 + 240 = 285 and R is 315, so the drop line starts at 300.
    const double L =
        roundPlotCoordinate(halfGap + columnSlot * columnWidth + (category - categoryMinimum) * categoryWidth);
    const double R = roundPlotCoordinate(columnWidth + L);
    // Part of the stretch between base and y must lie within the limits, the same test column1
    // makes for the column. With limits 0 to 100 and base 0, a y of 150 passes and a y of -5 does
    // not.
    const bool visible = base <= y ? (y > valueMinimum && base < valueMaximum) : (y < valueMaximum && base > valueMinimum);
    if (drop.style != 8) {
        pic.PicBeginGroup();
        pic.PicPenPat(-2);
        pic.PicAColor(drop.color);
        pic.PicPenSet(s.generalOptions.lineThickness, drop.width);
        pic.PicLinePat(drop.style);
        pic.PicSetSolidLineEndCap(2);
        if (y != base && visible) {
            const double off = col_scale(y, valueMinimum, valueFactor, scaleCode);
            // On the pass for the second value axis the line runs to the far end of the category
            // axis instead of to 0.
            const bool toRight = (passSelector & 0x20) && getGDoubleYMode(variable);
            double px = 0, py = 0, qx = 0, qy = 0;
            // Limiting R centres the line on the part of the column that is left when the category
            // axis ends inside it.
            placeAt(s, L + (std::min(R, d.xAxisLength) - L) / 2, off, swap, valueAxisReversed, px, py);
            placeAt(s, toRight ? d.xAxisLength : 0, off, swap, valueAxisReversed, qx, qy);
            pic.PicM_off(px, py);
            pic.PicClipL_off(qx, qy);
        }
        pic.PicSetSolidLineEndCap(0);
        pic.PicPenSize(1);
        pic.PicLinePat(0);
        pic.PicEndGroup();
    }
    pic.PicAColor(7);
    pic.PicPenPat(-2);
    pic.PicALinePat(0);
    pic.PicPenSize(1);
}

// Draws one line variable in layers: error bars, then drop lines, then the line, which therefore
// lies on top. Markers are not drawn here but collected in m_markerPts. state is shared with the
// caller and only grows, so a stop met here also holds for the line variables that follow in the
// same pass.
void Plot::DrawCLine(PlotPic &pic, PlotSettings &s, const CatInfo &info, double categoryWidth, int variable,
                     bool swap, bool valueAxisReversed, double valueMinimum, double valueFactor, int scaleCode,
                     double base, double stdError, double stdDev, double mean, int passSelector, QRectF &clip,
                     int &state)
{
    const PlotDimensions &d = s.dimensions;
    const short thickness = s.generalOptions.lineThickness;
    const VariableSettings vs = variableOf(s, variable);
    const VSettings &m = vs.main;
    const EBar bar = barOf(s, variable);
    const double W = categoryWidth;
    const int n = info.groupCount;
    const auto offset = [&](double v) { return col_scale(v, valueMinimum, valueFactor, scaleCode); };
    const auto centreOf = [&](int i) { return roundPlotCoordinate(i * W + W / 2); };
    double px = 0, py = 0, qx = 0, qy = 0, x = 0, y = 0;

    if (bar.yOn && state != 2) {
        pic.PicBeginGroup();
        pic.PicPenSize(1);
        pic.PicALinePat(0);
        pic.PicAColor(bar.y.color);
        pic.PicPenSet(thickness, bar.y.lineWidth);
        // StdDev halves start at the mean, so the mean is drawn once across the whole axis before
        // the bars that stand on it.
        if (s.testForErrorType(variable, true, ErrOptions::StdDev)) {
            placeAt(s, 0, offset(mean), swap, valueAxisReversed, px, py);
            placeAt(s, d.xAxisLength, offset(mean), swap, valueAxisReversed, qx, qy);
            pic.PicM_off(px, py);
            pic.PicClipL_off(qx, qy);
        }
        for (int i = 0; i < n; ++i) {
            if (getGValue(variable, i, x, y))
                continue;
            EScale e;
            e.xBase = 1;
            e.yBase = valueMinimum;
            e.xFactor = 1;
            e.yFactor = valueFactor;
            e.dataX = centreOf(i);
            e.dataY = y;
            // For a line the sign of y decides which way the upper half points; columns compare y
            // with their base instead.
            e.flags = y < 0 ? 1 : 0;
            placeAt(s, e.dataX, offset(y), swap, valueAxisReversed, e.x, e.y);
            if (draw_cerr(pic, s, variable, i, e, stdError, stdDev, mean, info, swap, valueAxisReversed, W, scaleCode,
                          clip)) {
                state = 2;
                break;
            }
        }
        pic.PicPenSize(1);
        pic.PicEndGroup();
    }

    if (vs.yDrop.style != 8) {
        pic.PicBeginGroup();
        pic.PicPenPat(-2);
        pic.PicAColor(vs.yDrop.color);
        pic.PicPenSet(thickness, vs.yDrop.width);
        pic.PicLinePat(vs.yDrop.style);
        pic.PicSetSolidLineEndCap(2);
        const bool toRight = (passSelector & 0x20) && getGDoubleYMode(variable);
        for (int i = 0; i < n; ++i) {
            if (getGValue(variable, i, x, y))
                continue;
            placeAt(s, centreOf(i), offset(y), swap, valueAxisReversed, px, py);
            placeAt(s, toRight ? d.xAxisLength : 0, offset(y), swap, valueAxisReversed, qx, qy);
            pic.PicM_off(px, py);
            pic.PicClipL_off(qx, qy);
        }
        pic.PicSetSolidLineEndCap(0);
        pic.PicPenSize(1);
        pic.PicLinePat(0);
        pic.PicEndGroup();
    }

    pic.PicAColor(m.lineColor);
    pic.PicPenSet(thickness, m.lineWidth);
    pic.PicPenPat(-2);
    // One unit of slack lets points that rounding has put just outside the frame keep their
    // markers.
    const QRectF grown = clip.adjusted(-1, -1, 1, 1);
    const int every = std::max(1, int(m.markerCount));
    const bool markers = m.markerShow != 0 && m.marker != 21;
    int counted = 0;
    if (m.markerShow != 0 || m.lineStyle != 8) {
        pic.PicBeginGroup();
        pic.PicSetSolidLineEndCap(1);
        // Starting half way puts the marker in the middle of each run. With every at 5, c starts
        // at 3, so the third visible point is marked, then the eighth.
        int c = m.markerShow == 4 ? (every + 1) / 2 : 0;
        bool first = true;
        for (int i = 0; i < n; ++i) {
            // A missing value does not lift the pen, so the line joins its neighbours straight
            // across the gap.
            if (getGValue(variable, i, x, y))
                continue;
            const double cx = centreOf(i), cy = offset(y);
            placeAt(s, cx, cy, swap, valueAxisReversed, px, py);
            // add_value gets the unswapped cx and cy because it swaps and reverses them itself; px
            // and py only tell whether the point is inside the clip. Once it fails, no more labels
            // are tried.
            if (s.addValues && state == 0 && clip.contains(px, py) &&
                add_value(s, y, cx, cy, swap, y >= base, valueAxisReversed, m.lineColor, variable) == -1)
                state = 1;
            if (m.lineStyle != 8) {
                if (first) {
                    pic.PicM_off(px, py);
                    pic.PicLinePat(m.lineStyle);
                } else {
                    pic.PicClipL_off(px, py);
                }
            }
            first = false;
            if (markers && grown.contains(px, py)) {
                if (m.markerShow == 2 || (m.markerShow == 4 && c % every == 0))
                    m_markerPts.append(MarkerPt(px, py, short(variable)));
                ++c;
                ++counted;
            }
        }
        pic.PicSetSolidLineEndCap(0);
        pic.PicEndGroup();
    }
    pic.PicALinePat(0);

    if ((m.markerShow == 1 || m.markerShow == 3) && counted > 0 && m.marker != 21) {
        int step = 1;
        if (m.markerShow == 1) {
            // Here every is the number of markers wanted, and step is the distance between them in
            // hundredths of a point: 20 visible points and 4 markers give 500.
            step = std::max(1, (counted * 100 + every / 2) / every);
        } else {
            const int k = std::max(1, (every * counted + 500) / 1000);
            step = std::max(1, (counted * 1000 + k / 2) / k);
        }
        // t advances by 100 per visible point and a by step per marker. With step 500, t starts at
        // -150, so the visible points 2, 7, 12 and 17, counted from 0, are marked, each in the
        // middle of its five.
        long long a = 0, t = 100 - (step + 1) / 2;
        for (int i = 0; i < n; ++i) {
            if (getGValue(variable, i, x, y))
                continue;
            placeAt(s, centreOf(i), offset(y), swap, valueAxisReversed, px, py);
            // This must stay the same test that filled counted, or the spacing no longer fits the
            // number of points.
            if (!grown.contains(px, py))
                continue;
            if (a < t) {
                m_markerPts.append(MarkerPt(px, py, short(variable)));
                a += step;
            }
            t += 100;
        }
    }
    pic.PicPenSize(1);
}

// Draws the stored curve fits of the variable's column. centre is where the first category's mark
// stands: the middle of its column, or of the category for a line variable. The slot range is
// checked before variableColumns is read, and the column before its fits are asked for.
void Plot::DrawCReg(PlotPic &pic, PlotSettings &s, int variable, double categoryWidth, double centre, bool swap,
                    bool valueAxisReversed, double valueMinimum, double valueFactor, int scaleCode)
{
    const CatInfo &info = s.catInfo;
    const VariableSettings vs = variableOf(s, variable);
    if (vs.fit.lineStyle == 8 || !info.dataWindow || variable < 0 || variable >= CatInfo::VariableSlots)
        return;
    const int column = info.variableColumns[variable];
    if (!info.dataWindow->checkColumnIndex(column) || !info.dataWindow->columnHasCurveFit(column))
        return;
    pic.PicBeginGroup();
    pic.PicSetSolidLineEndCap(1);
    pic.PicAColor(vs.fit.lineColor);
    pic.PicPenSet(s.generalOptions.lineThickness, vs.fit.lineWidth);
    pic.PicPenPat(-2);
    for (const RegInfo &fit : info.dataWindow->getCurveFitList(column)) {
        // The equation label follows the fit colour when text is linked to variables, except for
        // polynomial and general fits and for labels that are free.
        if (fit.type != RegInfo::Polynomial && !fit.isGenFitType() && s.labelOptions.linkTextToVariableColor) {
            const int label = findLblById(PlotLabel::EquationKind, short(variable));
            if (label >= 0 && !m_labels.at(label).isFree())
                m_labels[label].setFontColor(vs.fit.lineColor);
        }
        // The shorter list sets the number of points, so lists of unequal length are not read past
        // their end.
        const int points = std::min(fit.xPoints.size(), fit.yPoints.size());
        BuildSections::roomForLine(pic, points);
        for (int i = 0; i < points; ++i) {
            double px = 0, py = 0;
            // Fit x values count categories from 1, so x = 1 falls on centre. With categoryWidth
            // 120 and centre 60, x = 3 lands at 300.
            placeAt(s, roundPlotCoordinate(limitValueRange((fit.xPoints.at(i) - 1) * categoryWidth + centre)),
                    col_scale(fit.yPoints.at(i), valueMinimum, valueFactor, scaleCode), swap, valueAxisReversed, px,
                    py);
            if (i == 0) {
                pic.PicM_off(px, py);
                pic.PicLinePat(vs.fit.lineStyle);
            } else {
                pic.PicClipL_off(px, py);
            }
        }
    }
    pic.PicSetSolidLineEndCap(0);
    pic.PicEndGroup();
    pic.PicALinePat(0);
    pic.PicPenSize(1);
}
