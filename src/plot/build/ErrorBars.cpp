/*
 * Draws the error bars, quarter arcs and text labels around a data point, and separately the bars
 * that run from points to a base line. draw_err first reads up to four sides through GetErrData,
 * then draws the x sides, the y sides and last the arcs, which need an x and a y side together. An
 * EScale carries the data position, the drawn position and the scale between them, so end points
 * are computed in data units and then converted by lin_xy. A true result from DrawErrText means
 * that the label could not be made and makes draw_err stop.
 */
#include "data/window/DataWindow.h"
#include "core/PointMetrics.h"
#include "plot/canvas/LinearPlacement.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/GroupObject.h"
#include "plot/settings/PlotTypes.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cmath>

using namespace PlotTypes;

namespace
{

// Some plot types keep their axes in place even with the swap option on, so the option alone does
// not decide how bars are turned.
bool exchangesBars(const PlotSettings &s)
{
    return s.axisOptions.swapAxes && !LinearPlacement::keepsAxesInPlace(s.plotType);
}

bool xReversed(const PlotSettings &s, int selector)
{
    // One selector serves both axes: bit 0x100 picks the second x axis and bit 1 the second y
    // axis.
    return (selector & 0x100) ? s.axisOptions.x2.reversed : s.axisOptions.x.reversed;
}

bool yReversed(const PlotSettings &s, int selector)
{
    return (selector & 1) ? s.axisOptions.y2.reversed : s.axisOptions.y.reversed;
}

void remap(const PlotSettings &s, Plot::EScale &e, double dataX, double dataY)
{
    // Data and drawn position must change together, because later steps start a line at one and
    // compute its end from the other. Scale and axis selector stay as they were.
    e.dataX = dataX;
    e.dataY = dataY;
    Plot::lin_xy(s, e.x, e.y, dataX, dataY, e.xBase, e.xFactor, e.yBase, e.yFactor, e.selector);
}

// What one side of an error bar holds for the point.
struct Side {
    // The values are bits that combine: a missing cell with the arc option holds Present, Missing
    // and Arc. State 0 means that the side is switched off.
    enum State { Present = 1, Text = 2, Missing = 4, Arc = 8 };
    int state = 0;
    int kind = -1;
    double length = 0;
    QString text;
    bool present() const { return state != 0; }
    bool arc() const { return state & Arc; }
};

} // namespace

// Returns 0 with a length, 1 with a label in text, or -1 when the data cell gives nothing. The
// length is zeroed first and text is written only for the result 1. A length may be negative,
// which the drawing methods take as the opposite direction.
int Plot::GetErrData(DataWindow *window, double &length, QString &text, double pointValue,
                     const ErrOptions &options, double stdError, double stdDev, int kind, int column, int row)
{
    length = 0;
    switch (kind) {
    // The absolute value keeps the bar's direction independent of the point's sign: 10 percent of
    // -50 gives 5.
    case ErrOptions::Percent: length = std::fabs(pointValue) * options.percent / 100; return 0;
    case ErrOptions::FixedValue: length = options.fixedValue; return 0;
    case ErrOptions::StandardError: length = stdError; return 0;
    case ErrOptions::StdDev: length = stdDev * options.stdDevCount; return 0;
    case ErrOptions::DataColumn: {
        if (!window || window->getColumnCount() < 1)
            return -1;
        // A column number out of range falls back to the nearest existing column instead of
        // failing.
        const int index = std::clamp(column, 0, window->getColumnCount() - 1);
        const AbstractDataColumn *c = window->getColumn(index).data();
        // The row is checked before the cell is asked for, and an empty or masked cell counts as
        // no error value.
        if (row < 0 || row >= window->getMaxRows() || !c->isFilledNotMasked(row))
            return -1;
        if (c->getDataType() == MP::TextType) {
            text = c->getStringValue(row);
            return 1;
        }
        length = c->getDataValue(row);
        return 0;
    }
    default: return 0;
    }
}

bool Plot::draw_err(DataWindow *window, PlotPic &pic, const PlotSettings &s, const EBar &bar, int variable,
                    int row, EScale &point, double xStdError, double xStdDev, double xMean, double yStdError,
                    double yStdDev, double yMean, const QRectF &frame)
{
    pic.PicPenPat(-2);
    const double capLength = s.generalOptions.errorBarLength;
    int capH = 0, capV = 0;
    if (capLength != 0) {
        // capH belongs to horizontal bars, whose caps run vertically, and is therefore scaled
        // vertically; capV is the reverse.
        capH = int(s.dimensions.PScale(capLength, true));
        capV = int(s.dimensions.PScale(capLength, false));
    }
    const bool swapped = exchangesBars(s);
    const short thickness = s.generalOptions.lineThickness;
    Side xu, xl, yu, yl;
    const auto read = [&](Side &side, const ErrOptions &o, short kind, short column, double value, double se,
                          double sd) {
        // The side keeps state 0 and kind -1, so the later tests pass over it.
        if (kind == ErrOptions::NoError)
            return;
        side.kind = kind;
        side.state = Side::Present;
        const int r = GetErrData(window, side.length, side.text, value, o, se, sd, kind, column, row);
        // Text returns before the arc flag is looked at, so a side with a label does not take part
        // in the arcs.
        if (r == 1) {
            side.state |= Side::Text;
            return;
        }
        if (r == -1)
            side.state |= Side::Missing;
        if (o.flags & ErrOptions::ErrorArc)
            side.state |= Side::Arc;
    };
    if (bar.xOn) {
        read(xu, bar.x, bar.x.upperType, bar.x.upperColumn, point.dataX, xStdError, xStdDev);
        read(xl, bar.x, bar.x.lowerType, bar.x.lowerColumn, point.dataX, xStdError, xStdDev);
    }
    if (bar.yOn) {
        read(yu, bar.y, bar.y.upperType, bar.y.upperColumn, point.dataY, yStdError, yStdDev);
        read(yl, bar.y, bar.y.lowerType, bar.y.lowerColumn, point.dataY, yStdError, yStdDev);
    }
    const int px = int(point.x), py = int(point.y);
    // One side: a label for text, a bar for a number, nothing for a missing cell.
    const auto side = [&](const Side &sd, const ErrOptions &o, const EScale &from, int direction, int position) {
        // Arc sides are left for the last step, where they are joined in pairs.
        if (sd.arc())
            return false;
        if (sd.state & Side::Text)
            return DrawErrText(s, sd.text, variable, px, py, position, 7, o.flags & ErrOptions::CentreText, swapped,
                               frame, o.color);
        // Standard deviation bars start at the mean, all others at the point itself. The two sides
        // of an axis can differ in this, so the start is chosen for each side.
        if (!(sd.state & Side::Missing))
            DrawErrData(pic, s, sd.length, sd.kind == ErrOptions::StdDev ? from : point, capH, capV, direction,
                        o.flags & ErrOptions::CapOnly);
        return false;
    };
    if (xu.present() || xl.present()) {
        pic.PicAColor(bar.x.color);
        pic.PicPenSet(thickness, bar.x.lineWidth);
        EScale mean = point;
        if (xu.kind == ErrOptions::StdDev || xl.kind == ErrOptions::StdDev)
            remap(s, mean, xMean, point.dataY);
        const bool rev = xReversed(s, point.selector);
        // The direction stays in data terms, since the conversion to the plot takes care of a
        // reversed axis. The label is placed in picture terms, so its position has to be turned
        // here.
        if (xu.present() && side(xu, bar.x, mean, 0, rev ? 2 : 0))
            return true;
        if (xl.present() && side(xl, bar.x, mean, 2, rev ? 0 : 2))
            return true;
    }
    if (yu.present() || yl.present()) {
        pic.PicAColor(bar.y.color);
        pic.PicPenSet(thickness, bar.y.lineWidth);
        EScale mean = point;
        if (yu.kind == ErrOptions::StdDev || yl.kind == ErrOptions::StdDev)
            remap(s, mean, point.dataX, yMean);
        // As for x, only the label position depends on the reversal, with 1 and 3 exchanged.
        const bool rev = yReversed(s, point.selector);
        if (yu.present() && side(yu, bar.y, mean, 1, rev ? 3 : 1))
            return true;
        if (yl.present() && side(yl, bar.y, mean, 3, rev ? 1 : 3))
            return true;
    }
    if (xu.arc() || xl.arc() || yu.arc() || yl.arc()) {
        // The clip is saved after the last early return, so each save meets its restore.
        pic.PicSaveClip();
        pic.PicClipRect(frame);
        // One colour and line width serve all quarters; the y settings win as soon as a y side has
        // an arc.
        const bool yArc = yu.arc() || yl.arc();
        pic.PicAColor(yArc ? bar.y.color : bar.x.color);
        pic.PicPenSet(thickness, yArc ? bar.y.lineWidth : bar.x.lineWidth);
        const bool anyX = xu.present() || xl.present();
        const bool anyY = yu.present() || yl.present();
        struct Quarter {
            const Side &x, &y;
            int index;
        };
        // The quarters go round from the upper x and upper y side, and index tells the switches
        // below which pair of sides they hold.
        const Quarter quarters[] = {{xu, yu, 0}, {xu, yl, 1}, {xl, yl, 2}, {xl, yu, 3}};
        for (const Quarter &q : quarters) {
            if (!q.x.arc() && !q.y.arc())
                continue;
            EScale centre = point;
            // Each axis chooses its centre separately, so an arc can be centred on the mean in one
            // direction and on the point in the other.
            const double cx = q.x.present() && q.x.kind == ErrOptions::StdDev ? xMean : point.dataX;
            const double cy = q.y.present() && q.y.kind == ErrOptions::StdDev ? yMean : point.dataY;
            if (cx != point.dataX || cy != point.dataY)
                remap(s, centre, cx, cy);
            const double a = q.x.length, b = q.y.length;
            int quadrant = -1;
            double ra = a, rb = b;
            // Quadrant 0 lies towards larger x and y, 1 towards larger x and smaller y, 2 towards
            // smaller x and y, 3 towards smaller x and larger y. A negative length moves the arc
            // across its axis: for the two upper sides, a = -2 and b = 3 give quadrant 3.
            if (q.x.present() && q.y.present()) {
                switch (q.index) {
                case 0: quadrant = b < 0 ? (a < 0 ? 2 : 1) : (a < 0 ? 3 : 0); break;
                case 1: quadrant = b >= 0 ? (a < 0 ? 2 : 1) : (a < 0 ? 3 : 0); break;
                case 2: quadrant = b >= 0 ? (a >= 0 ? 2 : 1) : (a >= 0 ? 3 : 0); break;
                default: quadrant = b >= 0 ? (a >= 0 ? 3 : 0) : (a >= 0 ? 2 : 1); break;
                }
            } else if (!anyY && q.x.present()) {
                // With no y side at all, the x length serves as both radii in data units. Each x
                // side then appears in two quarters and gives a half ellipse.
                rb = a;
                switch (q.index) {
                case 0: quadrant = a < 0 ? 2 : 0; break;
                case 1: quadrant = a < 0 ? 3 : 1; break;
                case 2: quadrant = a >= 0 ? 2 : 0; break;
                default: quadrant = a >= 0 ? 3 : 1; break;
                }
            } else if (!anyX && q.y.present()) {
                // The same for y alone: the upper side fills quadrants 0 and 3, or 1 and 2 when
                // its length is negative.
                ra = b;
                switch (q.index) {
                case 0: quadrant = b < 0 ? 2 : 0; break;
                case 1: quadrant = b < 0 ? 3 : 1; break;
                case 2: quadrant = b >= 0 ? 2 : 0; break;
                default: quadrant = b >= 0 ? 3 : 1; break;
                }
            }
            // A quarter with one side absent stays at -1 when the other axis is in use elsewhere.
            // With only the upper x and lower y sides present, a single quarter is drawn.
            if (quadrant >= 0)
                DrawErrCircle(pic, s, ra, rb, quadrant, centre, frame);
        }
        pic.PicRestoreClip();
    }
    return false;
}

void Plot::DrawErrData(PlotPic &pic, const PlotSettings &s, double length, const EScale &from,
                       int capForHorizontalBar, int capForVerticalBar, int direction, int capsOnly)
{
    // Directions 0 to 3 stand for larger x, larger y, smaller x and smaller y, so adding 2 turns
    // round: length -2 in direction 1 becomes 2 in direction 3.
    if (length < 0) {
        length = -length;
        direction = (direction + 2) % 4;
    }
    double ex = from.dataX, ey = from.dataY;
    switch (direction) {
    case 0: ex += length; break;
    case 1: ey += length; break;
    case 2: ex -= length; break;
    default: ey -= length; break;
    }
    double px = 0, py = 0;
    lin_xy(s, px, py, ex, ey, from.xBase, from.xFactor, from.yBase, from.yFactor, from.selector);
    // From here on direction only tells horizontal from vertical. Adding 1 flips that for
    // exchanged axes, while the end point itself is already converted.
    if (exchangesBars(s))
        direction = (direction + 1) % 4;
    pic.PicM_off(from.x, from.y);
    if (direction == 0 || direction == 2) {
        if (!capsOnly) {
            // The end cap style is set for the stem alone and put back before the cap line is
            // drawn.
            pic.PicSetSolidLineEndCap(2);
            pic.PicClipL_off(px, from.y);
            pic.PicSetSolidLineEndCap(0);
        }
        if (capForHorizontalBar != 0) {
            // The cap reaches its full length to both sides of the end point, and moving there
            // first keeps it separate from the stem.
            pic.PicM_off(px, from.y - capForHorizontalBar);
            pic.PicClipL_off(px, from.y + capForHorizontalBar);
        }
    } else {
        if (!capsOnly) {
            pic.PicSetSolidLineEndCap(2);
            pic.PicClipL_off(from.x, py);
            pic.PicSetSolidLineEndCap(0);
        }
        if (capForVerticalBar != 0) {
            pic.PicM_off(from.x - capForVerticalBar, py);
            pic.PicClipL_off(from.x + capForVerticalBar, py);
        }
    }
}

// Adds a label beside the point and returns true when a group or the label could not be made.
// Positions 0 to 3 mean right, above, left and below.
bool Plot::DrawErrText(const PlotSettings &s, const QString &text, int variable, int x, int y, int position,
                       int distance, int centred, int swapped, const QRectF &frame, int colour)
{
    // The group for value labels is created on first use under the plot's group, and below it one
    // group for each variable, numbered 50 + variable. Later labels find the same groups again.
    int valueGroup = findNthObjectOfType(1, GroupObjectType, GroupObject::ValueLabelGroup, 1);
    if (valueGroup < 0) {
        const int plotGroup = findPlotGroupIndex();
        if (plotGroup < 0)
            return true;
        valueGroup = AddGroup(plotGroup, -1, GroupObject::ValueLabelGroup, -1);
        if (valueGroup < 0)
            return true;
    }
    int group = findNthObjectOfType(valueGroup, GroupObjectType, 50 + variable, 1);
    if (group < 0)
        group = AddGroup(valueGroup, -1, 50 + variable, -1);
    if (group < 0)
        return true;
    // Exchanged axes turn right into above and left into below, and back: 0 and 1 change places,
    // as do 2 and 3.
    if (swapped)
        position ^= 1;
    const bool vertical = position == 1 || position == 3;
    double offset = 0;
    short alignment = 2;
    if (!centred) {
        offset = s.dimensions.PScale(distance, vertical);
        // Left and below use a negative distance. Picture y grows downwards, so subtracting the
        // offset moves a label at position 1 up and one at position 3 down.
        if (position >= 2)
            offset = -offset;
        alignment = position >= 2 ? 1 : 0;
    }
    const LAttributes attributes = s.buildLabelAttributes.size() > PlotSettings::ValueLabel
                                       ? s.buildLabelAttributes.at(PlotSettings::ValueLabel)
                                       : LAttributes();
    QFont font(attributes.family);
    font.setPointSize(std::max<int>(1, attributes.size));
    const QFontMetricsF metrics = pointMetrics(font);
    const double h = s.dimensions.PScale(metrics.ascent() - metrics.descent(), vertical);
    LAttributes reused;
    const bool reuse = takeReusedLabelAttributes(group, reused) != 0;
    // Shifting by half the text height centres the label on the bar's line. A vertical label needs
    // that shift in x, as its text runs along y.
    const QPointF at = vertical ? QPointF(x + h / 2, y - offset) : QPointF(x + offset, y + h / 2);
    const bool outside = !frame.contains(QPointF(x, y));
    // A point outside the frame still gets its label entry, but with empty text and hidden further
    // down.
    const int entry = hAddLbl(s, outside ? QString() : text, group, at.x(), at.y(), vertical ? 1 : 0,
                              PlotSettings::ValueLabel, PlotLabel::ValueKind);
    if (entry < 0)
        return true;
    PlotLabel &label = m_labels[m_orderList.at(entry).index];
    label.justification = alignment;
    label.labelId = short(variable + 50);
    if (reuse)
        label.setLabelAttributes(reused, 0);
    // Set after the reused attributes, so the variable's colour wins over the colour they bring.
    if (s.labelOptions.linkTextToVariableColor)
        label.setFontColor(colour);
    if (outside)
        m_orderList[entry].setVisible(false);
    return false;
}

void Plot::DrawErrCircle(PlotPic &pic, const PlotSettings &s, double xLength, double yLength, int quadrant,
                         const EScale &centre, const QRectF &frame)
{
    // The signs come from the quadrant alone, because the caller has already folded negative
    // lengths into it.
    const double cx = centre.dataX + (quadrant == 0 || quadrant == 1 ? std::fabs(xLength) : -std::fabs(xLength));
    const double cy = centre.dataY + (quadrant == 1 || quadrant == 2 ? -std::fabs(yLength) : std::fabs(yLength));
    double px = 0, py = 0;
    lin_xy(s, px, py, cx, cy, centre.xBase, centre.xFactor, centre.yBase, centre.yFactor, centre.selector);
    const double rx = std::fabs(centre.x - px), ry = std::fabs(centre.y - py);
    const QRectF ellipse(QPointF(limitValueRange(centre.x - rx), limitValueRange(centre.y - ry)),
                         QPointF(limitValueRange(centre.x + rx), limitValueRange(centre.y + ry)));
    // A reversed axis mirrors the quadrant, so that quadrant 0 becomes 3 when x is reversed.
    const int q = MapQuad(xReversed(s, centre.selector) ? -1 : 1, yReversed(s, centre.selector) ? -1 : 1, quadrant);
    static const short plain[4] = {0, 90, 180, 270};
    // Angles start at the top and run clockwise. With exchanged axes, larger x points up and
    // larger y to the right, so quadrants 1 and 3 trade their angles while 0 and 2 keep theirs.
    static const short exchanged[4] = {0, 270, 180, 90};
    const short start = q >= 0 && q <= 3 ? (exchangesBars(s) ? exchanged[q] : plain[q]) : 0;
    QRectF box;
    switch (start) {
    case 0: box = QRectF(QPointF(centre.x, ellipse.top()), QPointF(ellipse.right(), centre.y)); break;
    case 90: box = QRectF(QPointF(centre.x, centre.y), QPointF(ellipse.right(), ellipse.bottom())); break;
    case 180: box = QRectF(QPointF(ellipse.left(), centre.y), QPointF(centre.x, ellipse.bottom())); break;
    default: box = QRectF(QPointF(ellipse.left(), ellipse.top()), QPointF(centre.x, centre.y)); break;
    }
    // The test uses the quarter's own box, not the whole ellipse, so an arc is skipped when only
    // other quarters reach the frame.
    if (box.intersects(frame))
        pic.PicFrameArc(ellipse, start, 90);
}

// Mirrors a quadrant for each negative sign: 3 - q exchanges the sides in x, and flipping the
// lowest bit exchanges them in y. With both negative, 0 goes to 3 and then to 2. Numbers outside 0
// to 3 come back unchanged.
int Plot::MapQuad(double x, double y, int quadrant)
{
    if (quadrant < 0 || quadrant > 3)
        return quadrant;
    int q = quadrant;
    if (x < 0)
        q = 3 - q;
    if (y < 0)
        q ^= 1;
    return q;
}

void Plot::draw_Bsymbols(PlotPic &pic, const PlotSettings &s, QVector<QPointF> &points, const VSettings &v,
                         int scale, QPointF base)
{
    if (points.isEmpty())
        return;
    pic.PicAColor(v.lineColor);
    pic.PicPenSet(s.generalOptions.lineThickness, 0);
    pic.PicPenPat(-2);
    const int type = s.plotType;
    if (v.marker == 21 && v.fillPattern != 23 && type != Box && type != Polar && type != Text && type != Dot) {
        const int size = v.markerSize;
        int w = 0;
        // w is half the bar's width, in integer steps: with scale 600, size 4 gives 1 * 600 / 100
        // = 6, size 3 gives 4 and size 2 gives 2.
        if (size >= 4)
            w = ((100 * size - 50) / 300) * scale / 100;
        else if (size == 2)
            w = scale / 300;
        else if (size == 3)
            w = scale / 150;
        if (size < 2)
            w = 1;
        const bool exchanged = s.CheckAxisSwap();
        pic.PicPenPat(v.fillPattern);
        pic.PicBeginGroup();
        for (const QPointF &p : points) {
            pic.PicM_off(p.x(), p.y());
            if (!exchanged) {
                // The bar reaches w to both sides of the point and runs to the base, with the
                // first corner repeated to close the outline. Exchanged axes use the base's x
                // instead of its y.
                pic.PicInitPoly(p.x() - w, p.y());
                pic.PicAddPolyPt(p.x() + w, p.y());
                pic.PicAddPolyPt(p.x() + w, base.y());
                pic.PicAddPolyPt(p.x() - w, base.y());
                pic.PicAddPolyPt(p.x() - w, p.y());
            } else {
                pic.PicInitPoly(p.x(), p.y() - w);
                pic.PicAddPolyPt(p.x(), p.y() + w);
                pic.PicAddPolyPt(base.x(), p.y() + w);
                pic.PicAddPolyPt(base.x(), p.y() - w);
                pic.PicAddPolyPt(p.x(), p.y() - w);
            }
            pic.PicGetPen();
            pic.PicBColor();
            if (v.fillPattern <= 21) {
                pic.PicForeColor(v.fillColor);
                pic.PicPolyCmd(PlotPic::PaintPoly);
            }
            pic.PicBackColor(0);
            pic.PicPenPat(-2);
            if (s.generalOptions.drawColumnFrame) {
                pic.PicForeColor(s.generalOptions.blackColumnFrame ? 7 : v.lineColor);
                pic.PicPolyCmd(PlotPic::FramePoly);
            }
            pic.PicClearPoly();
            pic.PicAColor(v.lineColor);
            pic.PicSetPen();
        }
        pic.PicEndGroup();
    }
    // The list is emptied even when the settings call for no bars, so the caller can collect the
    // next points in it.
    points.clear();
    pic.PicPenNormal();
    pic.PicAColor(7);
}
