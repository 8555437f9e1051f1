/*
 * Builds the tick labels of a plot's axes: it picks the values to label, words them, thins them
 * and passes the texts to hAddLbl at canvas points. buildLabels takes Y, Y2, X and X2 in that
 * order, finds or makes the label group of an axis and works out the offset from ticks to labels;
 * drawAxisLabels splits an axis at its break, and drawAxisLabels1 walks the ticks according to the
 * scale. Texts come from getALabel and numberText, points from tickLabelPoint. setAxisLabelOffset
 * also writes the justification into settings.buildLabelAttributes, so it has to run before labels
 * of that kind are added. A negative result of hAddLbl travels up as false and ends the work on
 * that axis.
 */
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "core/PointMetrics.h"
#include "core/Accessors.h"
#include "core/DateTimeValues.h"
#include "core/Geometry.h"
#include "data/window/DataWindow.h"
#include "plot/canvas/AxisWalk.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/GroupObject.h"
#include "plot/settings/AxisLabelText.h"
#include "plot/settings/AxisScaling.h"
#include "plot/settings/DateAxisScaling.h"
#include "plot/settings/PlotTypes.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

using namespace PlotTypes;

// Axis codes are 0 for X, 1 for Y, 2 for Y2 and 3 for X2 throughout; a code outside 0 to 2 falls
// through to X2.
int labelKindOf(int axisCode)
{
    switch (axisCode) {
    case 0: return PlotLabel::XTickKind;
    case 1: return PlotLabel::YTickKind;
    case 2: return PlotLabel::Y2TickKind;
    default: return PlotLabel::X2TickKind;
    }
}

// For these types an X value is a category number: getALabel turns it into a data row through
// CatInfo, and drawAxisLabels1 moves the label to the middle of the category.
bool isCategoryType(int type)
{
    switch (type) {
    case StackColumn: case Column: case HorizontalBar: case StackBar: case DoubleYColumn: case DoubleYBar:
    case FloatingColumn: case FloatingBar: return true;
    default: return false;
    }
}

// For these types an X value counts the selected columns, and getALabel answers with a column name
// instead of a formatted value.
bool isColumnNameType(int type)
{
    return type == Box || type == Percentile || type == Dot || type == SummaryColumn;
}

// Labels between the ticks, one fewer than the ticks.
bool labelsBetweenTicks(int type)
{
    return isCategoryType(type) || isColumnNameType(type);
}

// The automatic spacing of n candidates.
int everyNth(int n)
{
    // The result is the N of "every Nth", so 9 candidates all get a label and 40 get 20. From 41
    // on the integer division raises N by one per 20 candidates: 41 to 59 give 3, 60 gives 4, and
    // 100 gives 6, or about 17 labels.
    if (n < 10)
        return 1;
    if (n < 41)
        return 2;
    return (n - 20) / 20 + 2;
}

int counterStart(int n, int z)
{
    // Gives the counter's first value such that candidate z lands on a multiple of n and is
    // labelled. With n = 3 and z = 4 the counter starts at 2 and reads 6 at candidate 4. The outer
    // remainder turns a full n into 0 when z is itself a multiple of n.
    return z > 0 ? (n - z % n) % n : 0;
}

bool nearlyEqual(double a, double b)
{
    // A relative test: the values may differ by at most one part in 1e12 of the smaller magnitude.
    // Two zeros pass, zero against anything else fails, and a NaN fails because the comparison is
    // false.
    return std::min(std::fabs(a), std::fabs(b)) >= 1e12 * std::fabs(a - b);
}

// The second attribute list, made from the first when a plot has never been
// cleared for a build.
LAttributes &builderAttributes(PlotSettings &settings, int kind)
{
    QVector<LAttributes> &list = settings.buildLabelAttributes;
    if (list.isEmpty())
        list = settings.labelAttributes;
    // Pads the list up to the wanted kind, so the index below is valid even for a short list. An
    // added entry carries its own index as its kind. The returned reference points into the list
    // and lasts only until the list is resized.
    while (list.size() <= kind) {
        LAttributes a;
        a.kind = short(list.size());
        list.append(a);
    }
    return list[kind];
}

bool categoryRow(const CatInfo &info, int n, int &row)
{
    // With EachOccurrence the categories are the single rows, otherwise they are the groups, and
    // the first member of an entry is the data row. When n is out of range, row keeps the caller's
    // value, which is why callers test the result first.
    const auto &list = info.duplicateMode != CatInfo::EachOccurrence ? info.groups : info.rows;
    if (n < 0 || n >= list.size())
        return false;
    row = list.at(n).first;
    return true;
}

const AbstractDataColumn *windowColumn(const DataWindow *window, int column)
{
    if (!window || !window->checkColumnIndex(column))
        return nullptr;
    return window->getColumn(column).data();
}

// Rows count from 0. The bounds are tested before the cell is asked about, so a row outside the
// column gives false without reaching isFilledNotMasked.
bool cellReadable(const AbstractDataColumn *column, int row)
{
    return column && row >= 0 && row < column->getColumnSize() && column->isFilledNotMasked(row);
}

// Gives nullptr for a group outside the selection or when there is no application object; the
// callers test the window before they use it.
const DataWindow *selectionWindow(const PlotSelection &selection, int group)
{
    if (group < 0 || group >= selection.groupCount())
        return nullptr;
    const MPApplication *app = MPApplication::instance();
    return app ? GetDataWindowFromId(selection.m_dataWindowId[group]) : nullptr;
}

// Which date field comes first, second and third in a date format's layout.
enum DateField { YearField, MonthField, DayField };
DateField dateFieldAt(int dateFormat, int position)
{
    static const DateField monthFirst[3] = {MonthField, DayField, YearField};
    static const DateField dayFirst[3] = {DayField, MonthField, YearField};
    static const DateField yearFirst[3] = {YearField, MonthField, DayField};
    // Format numbers 0, 1, 4 and 5 put the month first, 2, 3, 6 and 7 the day, and 8 upwards the
    // year. A negative number also counts as month first through the <= 1 test.
    const int family = dateFormat <= 1 || dateFormat == 4 || dateFormat == 5 ? 0
                       : dateFormat <= 7                                       ? 1
                                                                               : 2;
    const DateField *fields = family == 0 ? monthFirst : family == 1 ? dayFirst : yearFirst;
    return fields[qBound(0, position, 2)];
}

// The smallest date precision that prints a field: the first field needs 1,
// the second 3, the third 5.
short precisionShowing(int dateFormat, DateField field)
{
    // The day, for example, needs precision 3 in format 0, where it stands second, 1 in format 2,
    // where it stands first, and 5 in format 8, where it stands last.
    for (int position = 0; position < 3; ++position)
        if (dateFieldAt(dateFormat, position) == field)
            return short(2 * position + 1);
    return 5;
}

// How the ticks of a date axis are written. Ticks a day or more apart show
// the date down to the field the step changes, so that neighbours never
// read alike; ticks less than a day apart show the whole date with the
// time at the first tick of each day and the time of day alone at the
// others, in whole minutes where the step allows; the date keeps the
// format's precision, down to the day.
struct DateLabels {
    bool timesOfDay = false;
    LabelFormat dayFormat;
    LabelFormat timeOfDay;

    DateLabels() = default;
    // Works in two ways. For steps of a day or more it changes the caller's format in place and
    // leaves timesOfDay false; for shorter steps it leaves that format alone and fills dayFormat
    // and timeOfDay from it. The caller must therefore build this object before it formats any
    // text with the same format.
    DateLabels(LabelFormat &format, const ALimits &lim)
    {
        const double step = std::fabs(IntervalToSeconds(lim.majorStep, lim.stepUnit));
        // Written as a negated comparison so that a NaN step leaves here as well as a zero one,
        // with the format untouched.
        if (!(step > 0))
            return;
        if (step >= 86400) {
            const bool months = lim.stepUnit == 5;
            // Unit 5 counts as months and unit 6 as years. Steps in other units are sorted by
            // length, with 28 days as the limit for months and 365 days for years: a step of 30
            // days needs the month, one of 7 days the day. Twelve or more months change the year,
            // so they need the year field.
            const DateField field = lim.stepUnit == 6 || (months && lim.majorStep >= 12) || step >= 31536000
                                        ? YearField
                                    : months || step >= 2419200 ? MonthField
                                                                : DayField;
            // The precision is only ever raised, so a format that already shows more keeps it.
            // With format 0 and a yearly step the year stands third and digits becomes at least 5.
            format.digits = std::max(format.digits, precisionShowing(format.dateFormat, field));
            return;
        }
        enum { AllDateFields = 5, HoursMinutesSeconds = 1, HoursMinutes = 8 };
        timesOfDay = true;
        dayFormat = format;
        // The date part must reach the day, since labels of different days would otherwise look
        // the same. The cap of 5 ends the date at its third field, because textOf appends the time
        // itself.
        dayFormat.digits = std::min<short>(std::max(format.digits, precisionShowing(format.dateFormat, DayField)),
                                           AllDateFields);
        timeOfDay = format;
        // textOf passes the seconds since midnight instead of a calendar date, so this copy of the
        // format is marked as relative time.
        timeOfDay.setIsRelativeTime(true);
        // A step of 900 seconds falls on whole minutes and drops the seconds. A step of 90 leaves
        // a remainder of 30, so the seconds stay, or neighbouring labels could read alike.
        timeOfDay.timeFormat = std::fmod(step, 60) == 0 ? HoursMinutes : HoursMinutesSeconds;
        timeOfDay.digits = 0;
    }
};

// Whether a date starts the calendar unit above the step: a day for steps
// under a day, a month for steps of days and weeks, a year for steps of
// months. Thinned labels keep these, as numbers keep zero.
bool startsCalendarUnit(double value, double stepSeconds)
{
    // A NaN would pass through the clamp below, and converting it to an integer is undefined, so
    // it has to leave first.
    if (std::isnan(value))
        return false;
    // Seconds past the 64-bit range are, like all past the calendar's last
    // day, that day.
    const DateTimeRec r = SecondsToDate(qint64(std::clamp(value, -9e18, 9e18)));
    // The tests follow the step's length: a 6-hour step looks for midnight, a weekly step for
    // midnight on the first of a month, and a quarterly step for the first of January. Steps of
    // 365 days or more have no larger unit and give false, so the thinning goes by zero or the
    // first value instead.
    if (stepSeconds < 86400)
        return r.hour == 0 && r.minute == 0 && r.second == 0;
    if (stepSeconds < 2419200)
        return r.day == 1 && r.hour == 0 && r.minute == 0 && r.second == 0;
    if (stepSeconds < 31536000)
        return r.month == 1 && r.day == 1 && r.hour == 0 && r.minute == 0 && r.second == 0;
    return false;
}

// Neighbouring tick labels stand at least half their point size apart.
double labelGap(const PlotSettings &settings, int kind)
{
    // Reads the same list that setAxisLabelOffset fills, and falls back to the plain attributes
    // while that list is empty. A missing kind or a size of zero counts as 9 points, which makes
    // the gap 4.5.
    const QVector<LAttributes> &list =
        settings.buildLabelAttributes.isEmpty() ? settings.labelAttributes : settings.buildLabelAttributes;
    const double size = kind < list.size() && list.at(kind).size > 0 ? list.at(kind).size : 9;
    return size / 2;
}

// Whether two label frames, neighbours along an axis, come closer than the
// gap.
bool tooClose(const QRectF &a, const QRectF &b, bool vertical, double gap)
{
    // Compares the later start with the earlier end, so the order of the two frames does not
    // matter and reversed axes need no case of their own. Frames spanning 0 to 20 and 24 to 40
    // with a gap of 4.5 are too close, since 24 is less than 24.5.
    if (vertical)
        return std::max(a.top(), b.top()) < std::min(a.bottom(), b.bottom()) + gap;
    return std::max(a.left(), b.left()) < std::min(a.right(), b.right()) + gap;
}

QString numberText(double value, const LabelFormat &format, int dataKind, bool logarithmic)
{
    QString text = mpf2a(value, format, dataKind, true, false, false);
    ParseLbl(text, format, dataKind, logarithmic);
    return text;
}

} // namespace

// Looks in the plot's own settings, whereas getALabel calls categoryRow with the settings it was
// given. As there, row is unchanged when the result is false.
bool Plot::getGRow(int n, int &row) const
{
    return categoryRow(m_plotSettings.catInfo, n, row);
}

void Plot::buildLabels(PlotPic &pic, PlotSettings &settings, const PlotSelection &selection, int plotGroup)
{
    const QRectF frame = settings.getHiResAxis();
    const Axis x = settings.axisOptions.x, y = settings.axisOptions.y;
    const Axis x2 = settings.axisOptions.x2, y2 = settings.axisOptions.y2;
    const int type = settings.plotType;
    // The side codes of the orientation are 0 bottom, 1 left, 2 top and 3 right. Swapping the axes
    // exchanges bottom with left and top with right, which the bit operations below do: Y is swap
    // ^ 1, Y2 swap ^ 3, X swap and X2 swap | 2.
    const int swap = settings.CheckAxisSwap() ? 1 : 0;
    AxisLabelPositions &stored = settings.labelPositions;
    pic.PicPenNormal();
    pic.PicALinePat(0);

    // Reuses the axis's label group if the plot group has one and adds one otherwise. If no group
    // can be had the axis is skipped. A group that is still empty after drawing is deleted, so
    // that no group without members stays in the object list; one with labels gets its frame
    // computed from them.
    const auto labelAxis = [&](const Axis &axis, int orientation, int axisCode, int groupClass,
                               const QPointF &offset) {
        int group = findNthObjectOfType(plotGroup, GroupObjectType, groupClass, 1);
        if (group < 0)
            group = AddGroup(plotGroup, -1, groupClass, -1);
        if (group < 0)
            return;
        drawAxisLabels(settings, selection, frame, axis, orientation, axisCode, group, offset);
        if (isGroupEmpty(group))
            DeleteOrderListItem(group);
        else
            calcGroupFrame(group);
    };
    // A stored position is used only when it is flagged as moved and passes
    // ValidateTicLabelOffset. Otherwise setAxisLabelOffset computes the default, and just in that
    // case the justification is rewritten too. The side numbers passed on are 1 left, 2 bottom, 3
    // right and 4 top, unlike the orientation codes.
    const auto storedOr = [&](bool moved, const QPointF &point, const Axis &axis, int side, int kind) {
        if (moved && settings.ValidateTicLabelOffset(point, axis.position))
            return point;
        return setAxisLabelOffset(settings, side, kind);
    };

    {
        const QPointF e = storedOr(stored.yLabelsMoved, stored.yLabelsOffset, y, swap + 1, PlotLabel::YTickKind);
        // tickLabelPoint adds the offset to a point on the frame, so the offset must be relative.
        // The corner subtracted is the one where an unreversed axis starts: bottom left here, for
        // the left and the bottom side alike.
        labelAxis(y, swap ^ 1, 1, GroupObject::YTickLabelGroup,
                  y.position.offset + e - QPointF(frame.left(), frame.bottom()));
    }
    const bool doubleY = type == DoubleY || type == DoubleXY || type == DoubleYColumn || type == DoubleYBar;
    // Y2 gets labels when the type has a second Y axis of its own, or when its link to Y includes
    // labels; a Bubble plot is left out in the linked case.
    if (doubleY || (type != Bubble && settings.axisOptions.y2Link.type >= ALink::TicksAndLabels)) {
        const QPointF e =
            storedOr(stored.y2LabelsMoved, stored.y2LabelsOffset, y2, swap + 3, PlotLabel::Y2TickKind);
        const QPointF p = e + y2.position.offset;
        labelAxis(y2, swap ^ 3, 2, GroupObject::Y2TickLabelGroup,
                  swap ? p - frame.topLeft() : p - QPointF(frame.right(), frame.bottom()));
    }
    {
        const bool polar = type == Polar;
        const bool circleGrid = polar && settings.generalOptions.polarCircleGrid == 1;
        Axis drawn = x;
        QPointF offset;
        if (circleGrid) {
            // The angle labels sit around the centre of the circle.
            offset = setAxisLabelOffset(settings, 5, PlotLabel::XTickKind);
            // Remembers that the X labels were last built around a circle. The next build without
            // a circle then ignores the stored X position once, takes the default and clears the
            // flag.
            stored.labelBuilderFlag = true;
            // The change is made on a copy of the axis. It hands the Y axis's visibility to
            // drawAxisLabels1, which leaves out angle labels on the left of the circle when that
            // axis is shown.
            drawn.flags = y.noAxis() ? short(drawn.flags | Axis::NoAxisFlag) : short(drawn.flags & ~Axis::NoAxisFlag);
        } else {
            const QPointF e = storedOr(stored.xLabelsMoved && !stored.labelBuilderFlag, stored.xLabelsOffset, x,
                                       2 - swap, PlotLabel::XTickKind);
            offset = e + x.position.offset - QPointF(frame.left(), frame.bottom());
            stored.labelBuilderFlag = false;
            // On a square polar grid both directions show the radius, so the horizontal labels
            // take their limits and format from the Y axis, while the position still comes from X.
            // X2 below borrows from Y2 in the same way.
            if (polar)
                drawn = y;
        }
        labelAxis(drawn, swap, 0, GroupObject::XTickLabelGroup, offset);
    }
    if (type == DoubleX || type == DoubleXY || settings.axisOptions.x2Link.type >= ALink::TicksAndLabels) {
        const QPointF e =
            storedOr(stored.x2LabelsMoved, stored.x2LabelsOffset, x2, 4 - swap, PlotLabel::X2TickKind);
        const QPointF p = e + x2.position.offset;
        labelAxis(type == Polar ? y2 : x2, swap | 2, 3, GroupObject::X2TickLabelGroup,
                  swap ? p - QPointF(frame.right(), frame.bottom()) : p - frame.topLeft());
    }
    pic.PicAColor(7);
    pic.PicPenNormal();
}

// Computes where the label at the start of an axis is anchored, from the font, the text's rotation
// and the length of the outer ticks. It also stores the justification that fits the anchor. Kinds
// other than the four tick kinds, and unknown sides, give (0, 0) and store nothing.
QPointF Plot::setAxisLabelOffset(PlotSettings &settings, int side, int kind)
{
    if (kind != PlotLabel::YTickKind && kind != PlotLabel::XTickKind && kind != PlotLabel::Y2TickKind &&
        kind != PlotLabel::X2TickKind)
        return QPointF(0, 0);
    LAttributes &a = builderAttributes(settings, kind);
    QFont font(a.family);
    // The size is kept at 1 or more because QFont does not accept a point size of zero or less.
    font.setPointSize(qBound(1, int(a.size), int(PlotLabel::MaxPointSize)));
    font.setWeight((a.style & LAttributes::Bold) ? 75 : 50);
    font.setItalic(a.style & LAttributes::Italic);
    font.setUnderline(a.style & LAttributes::Underline);
    font.setOverline(a.style & LAttributes::Overline);
    font.setStrikeOut(a.style & LAttributes::StrikeOut);
    const QFontMetricsF metrics = pointMetrics(font);
    const PlotDimensions &dims = settings.dimensions;
    const QRectF hiPort = dims.getHiResPort();
    // Text turned a quarter lies sideways, so its height runs along the canvas's x direction and
    // must be scaled with the x factor.
    const bool across = a.rotation == 1 || a.rotation == 3;
    const auto hi = [&](double v) {
        const QPointF s = ScalePoint(QPointF(v, v), dims.portRect, hiPort, false);
        return across ? s.x() : s.y();
    };
    const double A = hi(metrics.ascent()), D = hi(metrics.descent());
    // Moving the baseline by E centres the text on a point. With A = 80 and D = 20, E is 30, and a
    // baseline 30 below the point lets the text reach from 50 above it to 50 below.
    const double E = (A - D) / 2;
    // One and a half tick lengths, cut to a whole number: ticks of 5 give a gap of 7.
    const int g = (settings.axisOptions.majorTickOutside * 3) / 2;
    const QPointF gap = ScalePoint(QPointF(g, g), dims.portRect, hiPort, false);
    const double gx = gap.x(), gy = gap.y();
    const bool swapped = settings.CheckAxisSwap();
    const double L = dims.axisOffsetX, T = dims.axisOffsetY;
    // The axis lengths belong to X and Y and not to horizontal and vertical, so a swapped plot
    // takes its width from the Y length and its height from the X length.
    const double R = L + (swapped ? dims.yAxisLength : dims.xAxisLength);
    const double B = T + (swapped ? dims.xAxisLength : dims.yAxisLength);
    const int r = a.rotation >= 0 && a.rotation <= 3 ? a.rotation : 0;
    QPointF point;
    short justify = a.justification;
    switch (side) {
    case 1: {
        // The arrays here are indexed by quarter turns, and justification 0 is left, 1 right and 2
        // centre. Beside a left axis, level text ends at the gap, so it is right-justified. Turned
        // text is centred on the tick instead, and its baseline stands off by the descent or the
        // ascent, whichever side of the letters faces the axis.
        const QPointF p[4] = {{L - gx, B + E}, {L - gx - D, B}, {L - gx, B - E}, {L - gx - A, B}};
        const short j[4] = {1, 2, 0, 2};
        point = p[r];
        justify = j[r];
        break;
    }
    case 2: {
        const QPointF p[4] = {{L, B + gy + A}, {L + E, B + gy}, {L, B + gy + D}, {L - E, B + gy}};
        const short j[4] = {2, 1, 2, 0};
        point = p[r];
        justify = j[r];
        break;
    }
    case 3: {
        const QPointF p[4] = {{R + gx, B + E}, {R + gx + A, B}, {R + gx, B - E}, {R + gx + D, B}};
        const short j[4] = {0, 2, 1, 2};
        point = p[r];
        justify = j[r];
        break;
    }
    case 4: {
        const QPointF p[4] = {{L, T - gy - D}, {L + E, T - gy}, {L, T - gy - A}, {L - E, T - gy}};
        const short j[4] = {2, 0, 2, 1};
        point = p[r];
        justify = j[r];
        break;
    }
    // The centre of the circle, lowered by E so that text anchored there is centred vertically as
    // well. The angle labels are spread around this point.
    case 5:
        point = QPointF((L + R) / 2, (T + B) / 2 + E);
        justify = 2;
        break;
    default: return QPointF(0, 0);
    }
    // The side effect the labels depend on: the anchor and the justification belong together, and
    // changing one without the other would shift the text against its tick.
    a.justification = justify;
    return point;
}

void Plot::drawAxisLabels(PlotSettings &settings, const PlotSelection &selection, const QRectF &frame,
                          const Axis &axis, int orientation, int axisCode, int group, const QPointF &offset)
{
    const double ox = settings.dimensions.axisOffsetX, oy = settings.dimensions.axisOffsetY;
    if (!axis.breakInfo.enabled) {
        drawAxisLabels1(settings, selection, frame, axis, orientation, axisCode, group, offset, ox, oy, true);
        return;
    }
    // A broken axis is labelled as two axes, each with its own frame and limits but the same group
    // and offset. Ticks are counted and thinned for each part separately, so the two may use a
    // different N. The parts swap their order on a reversed axis, the second is skipped if the
    // first fails, and its last argument keeps it from adding a second starting corner.
    QRectF before, after;
    settings.CalculateBrokenAxisFrames(frame, before, after, axis, orientation, false);
    const Axis part1 = AxisWalk::beforeBreak(axis), part2 = AxisWalk::afterBreak(axis);
    if (!axis.reversed) {
        if (drawAxisLabels1(settings, selection, before, part1, orientation, axisCode, group, offset, before.x(),
                            before.y(), true))
            drawAxisLabels1(settings, selection, after, part2, orientation, axisCode, group, offset, after.x(),
                            after.y(), false);
    } else {
        if (drawAxisLabels1(settings, selection, after, part2, orientation, axisCode, group, offset, after.x(),
                            after.y(), true))
            drawAxisLabels1(settings, selection, before, part1, orientation, axisCode, group, offset, before.x(),
                            before.y(), false);
    }
}

// Labels one unbroken stretch of an axis. The result is true when the work is done or there is
// nothing to do, including a zero step, and false when a label could not be added. The branches
// are tried in order: probability scale, angles of a circular grid, logarithmic scale, then linear
// and date scales.
bool Plot::drawAxisLabels1(const PlotSettings &settings, const PlotSelection &selection, const QRectF &frame,
                           const Axis &axis, int orientation, int axisCode, int group, const QPointF &offset,
                           double originX, double originY, bool first)
{
    const int type = settings.plotType;
    const bool polar = type == Polar;
    const bool circleGrid = polar && settings.generalOptions.polarCircleGrid == 1;
    if (axis.labelPlacement == Axis::NoLabels)
        return true;
    if (circleGrid && (axisCode == 2 || axisCode == 3))
        return true;
    const short kind = short(labelKindOf(axisCode));
    const bool vertical = AxisWalk::isVertical(orientation);
    const double fullAlong = vertical ? frame.height() : frame.width();
    const double across = vertical ? frame.width() : frame.height();
    double along = fullAlong;
    double ox = originX, oy = originY, mx = originX, my = originY;
    // Polar axes run from the centre outwards, so half the length is used and positive values
    // start at the middle. The mirror origin covers the other half: on a horizontal frame 400 wide
    // from 0, p = 50 gives 250 for the value and 150 for its mirror image.
    if (polar) {
        along /= 2;
        if (!vertical)
            ox = originX + along;
        else
            my = originY + along;
    }
    const bool reversed = polar ? false : axis.reversed;
    const bool mirrored = polar && !circleGrid;
    const ALimits &lim = axis.limits;
    const double range = lim.max - lim.min;

    // What the values stand for: text categories, dates and times or numbers.
    LabelFormat format = axis.labelFormat;
    bool calendarDates = false;
    int dataKind = 3;
    const bool doubleX = type == DoubleX || type == DoubleXY;
    const bool xText = axisCode == 0 ? selection.isXText(0)
                       : axisCode == 3 ? selection.isXText(doubleX ? 1 : 0)
                                       : false;
    if (xText) {
        dataKind = 1;
    } else {
        // A second axis that only repeats the first has no data of its own, so its date type is
        // asked of the first: Y2 asks as 1 and X2 as 0, unless the plot type gives them their own
        // data.
        int timeAxis = axisCode;
        if (axisCode == 2)
            timeAxis = (type == DoubleY || type == DoubleXY || type == DoubleYColumn || type == DoubleYBar) ? 2 : 1;
        else if (axisCode == 3)
            timeAxis = doubleX ? 3 : 0;
        int dateFormat = 0;
        bool relative = false;
        if (isAxisDataTimeType(timeAxis, dateFormat, relative)) {
            dataKind = 2;
            format.setIsRelativeTime(relative);
            // Categories and boxes stand between the ticks and take their
            // texts from the column, not from a calendar walk.
            calendarDates = !relative && !polar && !((axisCode == 0 || axisCode == 3) && labelsBetweenTicks(type));
        }
    }
    // This may raise the precision in format, so it stands before any use of format for texts.
    const DateLabels dates = calendarDates ? DateLabels(format, lim) : DateLabels();
    // NaN is unequal to everything, itself included, so the first label is sure to show its date.
    double labelledDay = std::numeric_limits<double>::quiet_NaN();
    // The text of a value; shownDay is the day of the last label that showed
    // its date.
    const auto textOf = [&](double value, bool logarithmic, double &shownDay) {
        if (!dates.timesOfDay)
            return getALabel(axisCode, settings, selection, dataKind, logarithmic, format, value);
        // floor keeps times before day zero right: -3600 belongs to day -1, and the rest is 82800
        // seconds, or 23:00. Truncation would give a negative time of day.
        const double day = std::floor(value / 86400);
        const QString time = numberText(value - day * 86400, dates.timeOfDay, dataKind, false);
        if (day == shownDay)
            return time;
        shownDay = day;
        return numberText(value, dates.dayFormat, dataKind, false) + QLatin1Char(' ') + time;
    };

    const auto corner = [&](double px, double py) {
        return hAddLbl(settings, QString(), group, px + offset.x(), py + offset.y(), -1, kind, kind) >= 0;
    };
    // Halved for polar plots above, so it is doubled again here: the corner labels belong to the
    // whole frame.
    const double length = polar ? along * 2 : along;
    // An empty label is placed where the axis starts, before the ticks; endLabel places its
    // partner at the other end. The second part of a broken axis passes false for first and gets
    // just the end one.
    if (first && !(circleGrid && axisCode == 0)) {
        bool ok = true;
        switch (orientation) {
        case 1: ok = corner(originX, originY + length); break;
        case 2: ok = corner(originX, originY); break;
        case 3: ok = corner(originX + across, originY + length); break;
        default: ok = corner(originX, originY + across); break;
        }
        if (!ok)
            return false;
    }
    // One labelled value, with its mirror image on a square polar grid.
    const auto label = [&](double p, double value, bool logarithmic, const QString &text) {
        if (drawALabel(settings, p, offset, orientation, reversed, across, along, axisCode, group, text, ox, oy) < 0)
            return false;
        // At the centre the mirror image would fall on the label itself, so a position of zero
        // gets one label.
        if (!mirrored || std::fabs(p) <= 1e-12)
            return true;
        // Depending on polarThetaR the other half repeats the same text or shows the negated
        // value, so that 5 faces either 5 or -5.
        const QString mirrorText = settings.generalOptions.polarThetaR == 1
                                       ? text
                                       : getALabel(axisCode, settings, selection, dataKind, logarithmic, format, -value);
        return drawALabel(settings, p, offset, orientation, true, across, along, axisCode, group, mirrorText, mx,
                          my) >= 0;
    };
    const auto labelValue = [&](double p, double value, bool logarithmic) {
        return label(p, value, logarithmic, textOf(value, logarithmic, labelledDay));
    };
    const auto endLabel = [&]() {
        const double l = length < 8 ? 0 : length;
        switch (orientation) {
        case 1: return corner(originX, originY);
        case 2: return corner(originX + l, originY);
        case 3: return corner(originX + across, originY);
        default: return corner(originX + l, originY + across);
        }
    };

    if ((axisCode == 0 || axisCode == 3) && settings.isNormalProbScale() &&
        (type == Probability || type == XYProbability)) {
        // Probability ticks come from a fixed walk with their own texts, so neither the every-Nth
        // setting nor the thinning applies. Positions off the axis are skipped, not clamped to its
        // ends.
        for (const AxisWalk::ProbabilityTick &tick : AxisWalk::probabilityValues(axis)) {
            const double p = limitValueRange((tick.z - lim.min) * fullAlong / range);
            if (p < 0 || p > fullAlong)
                continue;
            QString text = GetMiscString(MiscStrings::MiscStringId(tick.textId));
            ParseLbl(text, format, 3, false);
            if (drawALabel(settings, p, offset, orientation, axis.reversed, across, fullAlong, axisCode, group,
                           text, originX, originY) < 0)
                return false;
        }
        return endLabel();
    }

    // Kept at 1 or more because the counters below are divided by it.
    const int everyN = std::max<int>(1, axis.labelEveryN);
    const bool logAxis = axis.isScaleLogType() && settings.PlotTypeAllowsLogAxis(axisCode);

    if (circleGrid && axisCode == 0) {
        if (lim.majorStep == 0) {
            MPBeep();
            return true;
        }
        double start = 0;
        if (!AxisWalk::firstValue(lim, false, start))
            return true;
        const double step = lim.majorStep, t = step * 1e-5;
        QVector<double> values;
        int z = 0;
        for (int k = 0; k <= AxisWalk::MaxMajorSteps + 1; ++k) {
            const double v = start + k * step;
            // Stops one step before the maximum because a full turn ends where it began. From 0 to
            // 360 in steps of 30 the last value is 330; 360 would be written over 0. The small t
            // absorbs rounding.
            if (v > lim.max + t - step)
                break;
            if (v < lim.min - t)
                continue;
            if (checkZero(v, range) == 0)
                z = values.size();
            values.append(v);
        }
        const int n = values.size();
        // The automatic choice has the thresholds of everyNth(n / 4), as labels around a circle
        // have more room: 72 ticks, 5 degrees apart, give N = 2 and 36 labels.
        const int N = axis.labelPlacement == Axis::EveryNth ? everyN : (n < 40 ? 1 : n < 164 ? 2 : (n / 4 - 20) / 20 + 2);
        int counter = counterStart(N, z);
        const GeneralPlotOptions &g = settings.generalOptions;
        // The labels stand at 1.2 times the grid's radius, outside the circle.
        const double radius = 1.2 * along;
        for (double v : values) {
            const bool turn = counter % N == 0;
            ++counter;
            if (!turn)
                continue;
            // Brings the angle into 0 up to 360, which the sector test needs; fmod keeps the sign
            // of its first argument, hence the correction below.
            double a = std::fmod(g.polarClockwise ? v - g.polarReferenceAngle : v + g.polarReferenceAngle, 360.0);
            if (a < 0)
                a += 360;
            // The two ranges are mirror images, 360 - 190 = 170 and 360 - 135 = 225, so both
            // directions of turning leave the same part of the screen free on the left. The test
            // lapses when the axis is marked as not drawn.
            const bool inSector = g.polarClockwise ? (a >= 170 && a <= 225) : (a >= 135 && a <= 190);
            if (inSector && !axis.noAxis())
                continue;
            const double rad = a / 360 * 2 * M_PI;
            const double px = radius * std::cos(rad), py = radius * std::sin(rad);
            const QString text = getALabel(0, settings, selection, dataKind, logAxis, format, checkZero(v, range));
            // Canvas y grows downwards, so a counterclockwise angle subtracts the sine. The offset
            // already is the centre of the circle, so no frame origin is added.
            const QPointF at(offset.x() + px, g.polarClockwise ? offset.y() + py : offset.y() - py);
            if (hAddLbl(settings, text, group, at.x(), at.y(), -1, kind, kind) < 0)
                return false;
        }
        return true;
    }

    if (logAxis) {
        if (lim.majorStep == 0) {
            MPBeep();
            return true;
        }
        const AxisWalk::LogScale s = AxisWalk::logScale(axis);
        if (!s.valid)
            return endLabel();
        const QVector<double> ds = AxisWalk::decades(s);
        // Finds how fine the labels must be for more than one to fall on the axis: 0 uses decades,
        // 1 adds their multiples 2 to 9, and 2 adds tenths between those. Level 3 means a single
        // candidate was found and is walked like 2. From 20 to 80 no decade fits, but the
        // multiples do, which gives level 1.
        int c = 0, level = -1;
        for (double d : ds)
            c += d >= s.min ? 1 : 0;
        if (c > 1)
            level = 0;
        if (level < 0) {
            for (double d : ds)
                for (int m = 2; m <= 9 && m * d < s.max; ++m)
                    c += m * d >= s.min ? 1 : 0;
            if (c > 1)
                level = 1;
        }
        if (level < 0) {
            for (double d : ds)
                for (int m = 1; m <= 9 && m * d < s.max; ++m)
                    for (int j = 1; j <= 9; ++j) {
                        const double v = m * d + j * d / 10;
                        if (!(v < s.max))
                            break;
                        c += v >= s.min ? 1 : 0;
                    }
            if (c > 1)
                level = 2;
            else if (c == 1)
                level = 3;
        }
        if (level < 0) {
            // Not one round value lies on the axis, so its two ends are labelled with the limits
            // themselves.
            if (!labelValue(0, lim.min, true) || !labelValue(along, lim.max, true))
                return false;
            return endLabel();
        }
        int N = everyN;
        // On a mirrored grid each value is written twice, so the count is doubled before N is
        // chosen.
        if (axis.labelPlacement != Axis::EveryNth)
            N = everyNth(mirrored ? 2 * c : c);
        int counter = 0;
        // Sets the counter so that the roundest value gets its turn. k counts the candidates
        // before the first decade at level 1, or before the next whole multiple at finer levels.
        // From 5 upwards with N = 2, the values 5 to 9 make k = 5, the counter starts at 1, and 10
        // is labelled along with 6 and 8.
        if (level != 0 && N != 1) {
            int k = 0;
            bool reached = false;
            for (double d : ds) {
                if (d >= s.min) {
                    reached = true;
                    break;
                }
                for (int m = level == 1 ? 2 : 1; m <= 9 && m * d < s.max && !reached; ++m) {
                    const double v = m * d;
                    if (level == 1) {
                        k += v >= s.min ? 1 : 0;
                        continue;
                    }
                    if (v >= s.min) {
                        reached = true;
                        break;
                    }
                    for (int j = 1; j <= 9; ++j) {
                        const double w = v + j * d / 10;
                        if (!(w < s.max))
                            break;
                        if (w >= s.min) {
                            ++k;
                            reached = true;
                        }
                    }
                }
                if (reached)
                    break;
            }
            counter = reached ? counterStart(N, k) : 0;
        }
        // The counter advances for skipped values too, so every value on the axis must pass
        // through here once and in rising order. False means that adding a label failed, not that
        // the value was skipped.
        const auto candidate = [&](double v) {
            const bool turn = counter % N == 0;
            ++counter;
            return !turn || labelValue(s.position(v, along), v, true);
        };
        for (double d : ds) {
            if (d >= s.min && !candidate(d))
                return false;
            if (level == 1) {
                for (int m = 2; m <= 9 && m * d <= s.max; ++m)
                    if (m * d >= s.min && !candidate(m * d))
                        return false;
            } else if (level >= 2) {
                for (int m = 1; m <= 9 && m * d <= s.max; ++m) {
                    // m starts at 1 to reach the tenths after the decade, but the decade itself
                    // was offered above, so it is left out here to keep the count right.
                    if (m >= 2 && m * d >= s.min && !candidate(m * d))
                        return false;
                    for (int j = 1; j <= 9; ++j) {
                        const double v = m * d + j * d / 10;
                        // Sums of tenths can land a hair above the maximum; the tolerance of a
                        // millionth of a decade lets a last value on the limit through.
                        if (!(v <= s.max + d / 1e6))
                            break;
                        if (v >= s.min && !candidate(v))
                            return false;
                    }
                }
            }
        }
        return endLabel();
    }

    if (lim.majorStep == 0) {
        MPBeep();
        return true;
    }
    double start = 0;
    // A range of zero or one that is not finite would spoil the division in placeOf, so such an
    // axis gets no tick labels.
    if (!AxisWalk::firstValue(lim, true, start) || range == 0 || !std::isfinite(range))
        return endLabel();
    const bool date = AxisWalk::isDateUnit(lim.stepUnit);
    const double stepSec = date ? IntervalToSeconds(lim.majorStep, lim.stepUnit) : lim.majorStep;
    const double e = stepSec * 1e-5;
    const bool xAxis = axisCode == 0 || axisCode == 3;
    const double lo = lim.min - e;
    // Labels between ticks number one fewer than the ticks, so the walk ends a step early: ticks 0
    // to 5 give the values 0 to 4.
    const double hi = lim.max + e - (xAxis && labelsBetweenTicks(type) ? stepSec : 0);
    QVector<double> values;
    values.append(start);
    for (int k = 1; k <= AxisWalk::MaxMajorSteps + 1; ++k) {
        double v = 0;
        // Besides the end of the axis, a step too small to change the value at this magnitude ends
        // the walk; it would otherwise repeat one label up to the step limit.
        if (!AxisWalk::stepValue(lim, true, start, k, v) || v > hi || v == values.last())
            break;
        values.append(v);
    }
    // The start value was added without a test against hi, so it is taken out if it lies beyond
    // the end.
    if (values.last() > hi)
        values.removeLast();
    // The places in values of the values on the axis.
    QVector<int> onAxis;
    // Values before the axis stay in the list, because placeOf computes category places from the
    // index counted from start. z and calendarIndex count along the axis instead, as the turns do.
    onAxis.reserve(values.size());
    int z = 0, calendarIndex = -1;
    for (int k = 0; k < values.size(); ++k) {
        const double v = values.at(k);
        if (v < lo)
            continue;
        if (checkZero(v, range) == 0)
            z = onAxis.size();
        if (calendarDates && calendarIndex < 0 && startsCalendarUnit(v, stepSec))
            calendarIndex = onAxis.size();
        onAxis.append(k);
    }
    const int n = onAxis.size();
    // Automatically thinned date labels keep the starts of days, months or
    // years.
    const bool automatic = axis.labelPlacement != Axis::EveryNth;
    const auto counterFor = [&](int N) {
        // Picks the value that must keep its label: the first calendar start on automatically
        // thinned dates, otherwise zero, or the first value if there is no zero.
        return counterStart(N, automatic && N > 1 && calendarIndex >= 0 ? calendarIndex : z);
    };
    struct Planned {
        double p;
        double value;
        QString text;
        int index; // the value's place in values; -1 for an end the walk adds
    };
    // Without times of day a value's text, and so its label's frame, is the
    // same in every plan: an axis of many ticks that the thinning below plans
    // again for each N makes each of them once.
    const bool textsByValue = !dates.timesOfDay;
    QVector<QString> knownTexts(textsByValue ? values.size() : 0);
    // A flag of its own, since an empty text is a valid result and could not tell a made text from
    // a missing one.
    QVector<char> hasText(knownTexts.size(), 0);
    const int step = AxisScaling::truncInt(lim.majorStep);
    // The place and value of the j-th value on the axis, without its text.
    const auto placeOf = [&](int j) {
        const int index = onAxis.at(j);
        const int k = index + 1;
        const double v = values.at(index);
        double value = checkZero(v, range), place = v;
        if (xAxis && isColumnNameType(type)) {
            // Half a step back from the next tick, the middle between two ticks. The value stays
            // the tick's own, which getALabel reads as the column's number.
            place = start + (k - 0.5) * lim.majorStep;
        } else if (xAxis && isCategoryType(type)) {
            // Category n is centred at n + 0.5. With start 0 and step 3 the first middle is 1.5,
            // the centre of category 1. With step 2 the middle is 1, a border between categories,
            // so the label moves back to category 0 at 0.5.
            const double c = start + (k - 0.5) * lim.majorStep;
            if (step % 2 != 0 || step == 1) {
                value = std::trunc(c);
                place = c;
            } else {
                value = std::trunc(c) - 1;
                place = c - 0.5;
            }
        }
        return Planned{(place - lim.min) * along / range, value, QString(), index};
    };
    // The returned reference stays valid because knownTexts got its full size at the start. This
    // is called only when texts do not depend on the labels before them.
    const auto knownText = [&](int index, double value, double &shownDay) -> const QString & {
        if (!hasText.at(index)) {
            knownTexts[index] = textOf(value, false, shownDay);
            hasText[index] = 1;
        }
        return knownTexts.at(index);
    };
    // The j-th value on the axis takes its turn in a plan of every Nth when
    // (its counter start + j) is a multiple of N.
    const auto firstTurn = [&](int N) { return (N - counterFor(N) % N) % N; };
    // The labels of every Nth value, with the ends that a walk without
    // labels, or with one label on a date axis, adds.
    const auto plan = [&](int N) {
        QVector<Planned> out;
        // Each plan starts with no day shown, because which label comes first on a day depends on
        // N.
        double shownDay = std::numeric_limits<double>::quiet_NaN();
        const auto add = [&](double p, double value, int index) {
            if (index < 0 || !textsByValue) {
                out.append({p, value, textOf(value, false, shownDay), index});
                return;
            }
            out.append({p, value, knownText(index, value, shownDay), index});
        };
        const int startCounter = counterFor(N);
        for (int j = firstTurn(N); j < n; j += N) {
            const Planned at = placeOf(j);
            add(at.p, at.value, at.index);
        }
        // With no tick on the axis both limits are labelled. A date axis with a single value,
        // whose minimum is its anchor, gets a label at the maximum too. These ends have no place
        // in values, so their index is -1 and their text is made afresh.
        if (n == 0 && startCounter == 0) {
            add(0, checkZero(lim.min, range), -1);
            add(along, checkZero(lim.max, range), -1);
        } else if (startCounter + n == 1 && date && nearlyEqual(lim.min, lim.anchor)) {
            add(along, checkZero(lim.max, range), -1);
        }
        return out;
    };
    int N = everyN;
    bool fitToRoom = false;
    if (automatic) {
        // Categories and column names are labelled one by one however many there are, since
        // leaving one out would lose a name; the floating types are thinned like numbers. A set
        // every-Nth placement keeps its N and is not fitted to the room either.
        const bool oneEach = xAxis && labelsBetweenTicks(type) && type != FloatingColumn && type != FloatingBar;
        N = oneEach ? 1 : everyNth(mirrored ? 2 * n : n);
        fitToRoom = !oneEach;
    }
    QVector<Planned> planned;
    if (fitToRoom) {
        // Automatic labels that would run into each other are thinned by
        // the room their texts take, as far as one label.
        const double gap = labelGap(settings, kind);
        QVector<QRectF> knownFrames(knownTexts.size());
        QVector<char> hasFrame(knownTexts.size(), 0);
        const auto measure = [&](const Planned &l, const QString &text) {
            // Uses the same point function as drawALabel with the same arguments, so the measured
            // frame is where the label will stand.
            const QPointF at = tickLabelPoint(l.p, offset, orientation, reversed, across, along, ox, oy);
            return hLabelFrame(settings, text, at.x(), at.y(), -1, kind, kind);
        };
        // Whether neighbours of the labels of every Nth value run into each
        // other. A value's text and frame are the same in every plan here,
        // so they are made once, when a plan first reaches the value, and a
        // plan is given up at its first clash. With N below n there are no
        // ends in a plan.
        const auto crowdedByValue = [&](int N) {
            QRectF previous;
            double shownDay = std::numeric_limits<double>::quiet_NaN();
            for (int j = firstTurn(N), i = 0; j < n; j += N, ++i) {
                const Planned l = placeOf(j);
                if (!hasFrame.at(l.index)) {
                    // shownDay is passed on because textOf asks for it, but it has no effect here,
                    // as this path runs without times of day.
                    knownFrames[l.index] = measure(l, knownText(l.index, l.value, shownDay));
                    hasFrame[l.index] = 1;
                }
                const QRectF &f = knownFrames.at(l.index);
                if (i > 0 && tooClose(previous, f, vertical, gap))
                    return true;
                previous = f;
            }
            return false;
        };
        // Times of day show the date at the first label of each day, so a
        // text follows the labels before it in its own plan.
        const auto crowdedPlan = [&](const QVector<Planned> &list) {
            QRectF previous;
            for (int i = 0; i < list.size(); ++i) {
                const QRectF f = measure(list.at(i), list.at(i).text);
                if (i > 0 && tooClose(previous, f, vertical, gap))
                    return true;
                previous = f;
            }
            return false;
        };
        if (textsByValue) {
            // Starts from the N chosen by count and raises it by one until neighbours clear each
            // other. At N = n one label is left and the search ends, so it cannot run on when even
            // two texts do not fit.
            while (N < n && crowdedByValue(N))
                ++N;
            planned = plan(N);
        } else {
            planned = plan(N);
            // Texts change with N here, as another label may become the first of its day and grow
            // by the date, so the whole plan is made and measured again.
            while (N < n && crowdedPlan(planned))
                planned = plan(++N);
        }
    } else {
        planned = plan(N);
    }
    for (const Planned &l : planned)
        if (!label(l.p, l.value, false, l.text))
            return false;
    return endLabel();
}

// Words one value. On Y and Y2 it is formatted as it is; on X and X2 it may stand for a category,
// a selected column or a row of text, depending on the plot type and dataKind. An empty string
// means there is nothing to show, and the label is still added by the caller.
QString Plot::getALabel(int axisCode, const PlotSettings &settings, const PlotSelection &selection, int dataKind,
                        int logarithmic, const LabelFormat &format, double value)
{
    if (axisCode == 1 || axisCode == 2)
        return numberText(value, format, dataKind, logarithmic != 0);
    const int type = settings.plotType;
    int group = 0;
    if (type == DoubleX || type == DoubleXY) {
        // With two X axes, the first group that belongs to the axis asked for supplies the texts;
        // if there is none, group 0 stays.
        for (int g = 0; g < selection.groupCount(); ++g)
            if (selection.isX2(g) == (axisCode == 3)) {
                group = g;
                break;
            }
    }
    if (isCategoryType(type)) {
        const CatInfo &info = settings.catInfo;
        if (info.groupCount <= 0)
            return QString();
        // The value is cut to a whole number and held within the categories, so one just past the
        // end shows the last category. The test above keeps the upper bound from going below zero.
        const int n = qBound(0, AxisScaling::truncInt(value), int(info.groupCount) - 1);
        int row = -1;
        if (!categoryRow(info, n, row))
            return QString();
        const DataWindow *window = selectionWindow(selection, group);
        const AbstractDataColumn *column =
            window && selection.columnCount(group) > 0 ? windowColumn(window, selection.m_columns[group][0]) : nullptr;
        if (!column || row < 0 || row >= column->getColumnSize())
            return QString();
        if (dataKind == 1)
            return column->getStringValue(row);
        return numberText(column->getDataValue(row), format, dataKind, logarithmic != 0);
    }
    if (isColumnNameType(type)) {
        const int n = AxisScaling::truncInt(value);
        int seen = 0;
        bool takeNext = false;
        // Counts the columns of all groups in order, leaving out those on Y2, until the n-th is
        // reached. If that entry is -1, the search moves on to the next group and takes its first
        // column not on Y2.
        for (int g = 0; g < selection.groupCount(); ++g) {
            for (int c = 0; c < selection.columnCount(g); ++c) {
                if (selection.isY2(g, c))
                    continue;
                if (!takeNext && seen++ != n)
                    continue;
                const int index = selection.m_columns[g][c];
                if (index == -1 && !takeNext) {
                    takeNext = true;
                    break;
                }
                const DataWindow *window = selectionWindow(selection, g);
                return window && window->checkColumnIndex(index) ? window->getColumnName(index) : QString();
            }
        }
        return QString();
    }
    if (dataKind == 1) {
        const DataWindow *window = selectionWindow(selection, group);
        const AbstractDataColumn *column =
            window && selection.columnCount(group) > 0 ? windowColumn(window, selection.m_columns[group][0]) : nullptr;
        // Text rows are numbered from 1 on the axis and from 0 in the column, so the value 1 reads
        // row 0. Values outside the selected rows, and empty or masked cells, give no text.
        const int t = AxisScaling::truncInt(value);
        const int r = t - 1;
        if (selection.m_startRow[group] < t && r <= selection.m_endRow[group] && cellReadable(column, r))
            return column->getStringValue(r);
        return QString();
    }
    return numberText(value, format, dataKind, logarithmic != 0);
}

QPointF Plot::tickLabelPoint(double position, const QPointF &offset, int orientation, bool reversed, double across,
                             double along, double originX, double originY)
{
    // Turns a distance along the axis into a canvas point. Vertical axes run upwards while canvas
    // y grows downwards, so it is the unreversed case that subtracts p there; on horizontal axes
    // it is the reversed one.
    const double p = AxisWalk::snap(position, along);
    QPointF at;
    switch (orientation) {
    case 0: at = QPointF(reversed ? originX + along - p : originX + p, originY + across); break;
    case 1: at = QPointF(originX, reversed ? originY + p : originY + along - p); break;
    case 2: at = QPointF(reversed ? originX + along - p : originX + p, originY); break;
    default: at = QPointF(originX + across, reversed ? originY + p : originY + along - p); break;
    }
    return at + offset;
}

// Adds one label and returns the result of hAddLbl, which drawAxisLabels1 takes as a failure when
// it is negative.
int Plot::drawALabel(const PlotSettings &settings, double position, QPointF offset, int orientation, bool reversed,
                     double across, double along, int axisCode, int group, const QString &text, double originX,
                     double originY)
{
    const QPointF at = tickLabelPoint(position, offset, orientation, reversed, across, along, originX, originY);
    const short kind = short(labelKindOf(axisCode));
    return hAddLbl(settings, text, group, at.x(), at.y(), -1, kind, kind);
}
