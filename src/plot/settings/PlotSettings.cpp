/*
 * Resets a plot's settings around a build, decides whether X runs vertically, works out the axis
 * frame, and saves and loads the whole record. Geometry starts in initDimensions, which must set
 * the reference square before getHiResAxis can map the standard frame into the plot; getLoResAxis
 * takes that result back to port points. CheckAxisSwap steers both the room left for Y2 labels and
 * the stored axis lengths. Writing and reading walk the members in one order, and the record's
 * version decides whether overlayMarkers is among them.
 */
#include "plot/settings/PlotSettings.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/Geometry.h"
#include "core/StreamHelpers.h"
#include "plot/settings/PlotDefaults.h"
#include "plot/settings/SettingsStream.h"

#include <QDataStream>
#include <QtGlobal>

#include <cmath>

namespace
{

// The numbers equal those in PlotTypes::Code and are what records store, so a value changed here
// alone would give a loaded plot another type's geometry.
enum PlotTypes {
    PieType = 6,
    DoubleYType = 7,
    PolarType = 8,
    StackColumnType = 9,
    ColumnType = 10,
    HorizontalBarType = 14,
    StackBarType = 15,
    TextType = 16,
    DoubleXType = 18,
    DoubleXYType = 19,
    DoubleYColumnType = 22,
    DoubleYBarType = 23,
    FloatingColumnType = 26,
    FloatingBarType = 27,
    BubbleType = 29
};

double roundHalfUp(double v)
{
    // Halves go up on both sides of zero: 2.5 becomes 3 and -2.5 becomes -2, where std::round
    // would give -3.
    return std::floor(v + 0.5);
}

bool metricUnits()
{
    // Without an application object the preference is not asked for and sizes come out in inches.
    const MPApplication *app = MPApplication::instance();
    return app && IsMetricUnits();
}

// Points in inches, or centimetres with the unit preference.
double toUnits(double points, bool metric)
{
    const double inches = points / 72.0;
    return metric ? inTocm(inches) : inches;
}

} // namespace

// The lists get their full length here so that label kinds and variables can index them directly.
// buildLabelAttributes is not sized; it is filled by copying labelAttributes in the two build
// resets.
PlotSettings::PlotSettings(int plotType)
    : variables(VariableSlots), fitOptions(100, 0, 666, 2), plotType(plotType)
{
    labelAttributes.resize(LabelKinds);
    errorBars.resize(VariableSlots);
    arrowHeads.resize(ArrowHead::StyleCount);
}

void PlotSettings::setPlotType(int type)
{
    // A type of 35 becomes 29 and -4 becomes 0.
    plotType = qBound(0, type, int(MaxPlotType));
}

int PlotSettings::getPlotBackgroundColor() const
{
    // Transparent (-1) also yields 0, so a caller that must tell it from a stored 0 has to ask
    // isPlotBackgroundTransparent first.
    return generalOptions.backgroundColor == -1 ? 0 : generalOptions.backgroundColor;
}

int PlotSettings::getPlotInteriorColor() const
{
    return generalOptions.interiorColor == -1 ? 0 : generalOptions.interiorColor;
}

int PlotSettings::getBackgroundColor() const
{
    if (generalOptions.interiorColor != -1)
        return generalOptions.interiorColor;
    if (generalOptions.backgroundColor != -1)
        return generalOptions.backgroundColor;
    return 0;
}

bool PlotSettings::testForErrorType(int variable, bool yDirection, short kind) const
{
    if (variable < 0 || variable >= errorBars.size())
        return false;
    const EBar &bar = errorBars.at(variable);
    const ErrOptions &o = yDirection ? bar.y : bar.x;
    const bool on = yDirection ? bar.yOn : bar.xOn;
    // A match on either end is enough, but a direction that is switched off never matches,
    // whatever types it still holds.
    return on && (o.upperType == kind || o.lowerType == kind);
}

void PlotSettings::clearErrorBarSettings()
{
    for (EBar &bar : errorBars)
        bar.clear();
}

// The fuller of the two build resets. Unlike clearForBuild it also empties the category state,
// clears buildFlagA and buildFlagC, and records the current swap setting in lastSwap.
void PlotSettings::clearBuildSettings()
{
    labelPositions.clear();
    buildLabelAttributes = labelAttributes;
    catInfo.clear();
    pieInfo.clear();
    axisOptions.lastSwap = axisOptions.swapAxes;
    buildFlagB = buildFlagC = noIdentifyLabels = buildFlagA = false;
}

void PlotSettings::clearForBuild()
{
    labelPositions.clear();
    buildFlagB = false;
    noIdentifyLabels = false;
    // Only the count is reset; clearBuildSettings calls clear on the whole of pieInfo instead.
    pieInfo.segmentCount = 0;
    buildLabelAttributes = labelAttributes;
}

// The swap option matters only for types in neither list below. Line (1) gives false without it
// and true with it, while Column (10) gives false and HorizontalBar (14) true in both cases,
// because their direction belongs to the type.
bool PlotSettings::CheckAxisSwap() const
{
    if (plotType == FloatingColumnType)
        return false;
    if (!axisOptions.swapAxes) {
        switch (plotType) {
        case HorizontalBarType:
        case StackBarType:
        case DoubleYBarType:
        case FloatingBarType: return true;
        default: return false;
        }
    }
    switch (plotType) {
    case PieType:
    case DoubleYType:
    case PolarType:
    case StackColumnType:
    case ColumnType:
    case DoubleXType:
    case DoubleXYType:
    case DoubleYColumnType:
    case BubbleType: return false;
    default: return true;
    }
}

void PlotSettings::clearAutoSettings()
{
    axisOptions.clearAuto();
    clearZoomSettings();
}

void PlotSettings::clearZoomSettings()
{
    zoomed = false;
    for (ALimits *l : {&zoomLimits.x, &zoomLimits.y, &zoomLimits.x2, &zoomLimits.y2}) {
        l->clearFixBoth();
        l->clearAdjustedBoth();
    }
}

void PlotSettings::initReferenceRect()
{
    dimensions.refRect = QRectF(0, 0, PlotDimensions::ReferenceSize, PlotDimensions::ReferenceSize);
}

// The window frame keeps its position, but the port and plot start at (0, 0) with its size, so the
// plot fills the port.
void PlotSettings::initDimensions(const QRectF &r)
{
    initReferenceRect();
    dimensions.windowFrame = r;
    dimensions.portRect = dimensions.plotRect = QRectF(0, 0, r.width(), r.height());
}

// Takes only the three rectangles; the label positions, frame attributes and display flags of the
// defaults are not applied here.
void PlotSettings::initDimensions(const PlotDefaults &d)
{
    initReferenceRect();
    dimensions.windowFrame = d.windowFrame;
    dimensions.portRect = d.portRect;
    dimensions.plotRect = d.plotRect;
}

QRectF PlotSettings::getHiResAxis() const
{
    // In reference units the frame starts at a fifth of the square and spans two thirds of it. A
    // 3000 x 3000 plot at the origin thus gets a frame at (600, 600) of 2000 x 2000.
    const QRectF axisFrame(1200, 1200, 4000, 4000);
    const QRectF plot = dimensions.getHiResPlot();
    const QRectF f = MapRect(axisFrame, dimensions.refRect, plot);
    double w = f.width();
    double h = f.height();
    if (plotType == PolarType) {
        // Polar axes need a square frame, and the height decides its size.
        w = h;
    } else if (plotType != PieType && plotType != TextType) {
        // The Y2 labels take room along the Y2 axis's side: the width, or
        // with the axes exchanged the height. The frame keeps the port's
        // orientation either way.
        const bool swapped = CheckAxisSwap();
        // The comparison relies on the order of the link types: TicksAndLabels and every value
        // above it count as showing labels.
        const bool y2Labels =
            plotType == DoubleYType || plotType == DoubleXYType || axisOptions.y2Link.type >= ALink::TicksAndLabels;
        if (y2Labels) {
            if (swapped)
                h *= 0.95;
            else
                w *= 0.95;
        }
    }
    return QRectF(f.x(), f.y(), w, h);
}

QRectF PlotSettings::getLoResAxis() const
{
    // Exact inverse of the port scaling, so the frame lands in the same place in port coordinates,
    // unrounded.
    return MapRect(getHiResAxis(), dimensions.getHiResPort(), dimensions.portRect);
}

void PlotSettings::SetAxisLengthAndOffset(const QRectF &frame)
{
    dimensions.axisOffsetX = roundHalfUp(frame.x());
    dimensions.axisOffsetY = roundHalfUp(frame.y());
    const double w = roundHalfUp(frame.width());
    const double h = roundHalfUp(frame.height());
    const bool swapped = CheckAxisSwap();
    // Lengths are stored by axis, not by direction. A 4000 x 3000 frame with X vertical gives
    // xAxisLength 3000 and yAxisLength 4000.
    dimensions.xAxisLength = swapped ? h : w;
    dimensions.yAxisLength = swapped ? w : h;
}

// A snapshot to hand back to RestoreAxisLengthAndOffset. Its width is the X axis length even when
// X is vertical, so it is not the frame's rectangle in that case.
QRectF PlotSettings::GetAxisLengthAndOffset() const
{
    return QRectF(dimensions.axisOffsetX, dimensions.axisOffsetY, dimensions.xAxisLength, dimensions.yAxisLength);
}

// Copies the values back without rounding or exchanging them; passing a real frame here would mix
// up the lengths of a swapped plot.
void PlotSettings::RestoreAxisLengthAndOffset(const QRectF &r)
{
    dimensions.axisOffsetX = r.x();
    dimensions.axisOffsetY = r.y();
    dimensions.xAxisLength = r.width();
    dimensions.yAxisLength = r.height();
}

// With current set, r is the axis frame inside the present port. Otherwise r is a proposed port,
// and the axis frame it would produce is worked out from it.
PlotSizes PlotSettings::calcNewPlotRectSize(const QRectF &r, bool current)
{
    PlotSizes sizes;
    const bool metric = metricUnits();
    QRectF port;
    if (current) {
        port = dimensions.portRect;
    } else {
        // Pie and polar widths follow from the height and ignore the width of r: a height of 200
        // gives 300 for a pie and 250 for a polar plot. The floor of 30 keeps the port from
        // collapsing while it is dragged.
        const double height = std::max(30.0, r.height());
        double width;
        if (plotType == PieType)
            width = 100 + height;
        else if (plotType == PolarType)
            width = 50 + height;
        else
            width = std::max(30.0, r.width());
        port = QRectF(r.x(), r.y(), width, height);
    }
    sizes.portWidth = toUnits(port.width(), metric);
    sizes.portHeight = toUnits(port.height(), metric);

    if (current) {
        sizes.axisWidth = toUnits(r.width(), metric);
        sizes.axisHeight = toUnits(r.height(), metric);
        sizes.axisLeft = toUnits(r.x() - port.x(), metric);
        sizes.axisTop = toUnits(r.y() - port.y(), metric);
        return sizes;
    }

    // Pie and polar plots keep room beside the plot for the legend and the
    // angle labels.
    auto narrowed = [this](const QRectF &p) {
        // Takes off the same amounts that were added to the width above, so the 300 or 250 wide
        // port leaves a 200 x 200 square.
        if (plotType == PolarType)
            return QRectF(p.x() + 25, p.y(), p.width() - 50, p.height());
        if (plotType == PieType)
            return QRectF(p.x(), p.y(), p.width() - 100, p.height());
        return p;
    };
    const QRectF oldPort = dimensions.portRect;
    const QRectF oldPlot = dimensions.plotRect;
    const QRectF newPort = narrowed(port);
    // getLoResAxis reads the member rectangles, so the trial port and plot are put in place for
    // that one call and then restored. An early return between these lines would leave the plot
    // resized.
    dimensions.plotRect = MapRect(oldPlot, narrowed(oldPort), newPort);
    dimensions.portRect = newPort;
    const QRectF frame = getLoResAxis();
    dimensions.portRect = oldPort;
    dimensions.plotRect = oldPlot;

    sizes.axisWidth = toUnits(frame.width(), metric);
    sizes.axisHeight = toUnits(frame.height(), metric);
    // Measured from the narrowed port, so the 25 points at the left of a polar plot are not part
    // of the offset.
    sizes.axisLeft = toUnits(frame.x() - newPort.x(), metric);
    sizes.axisTop = toUnits(frame.y() - newPort.y(), metric);
    return sizes;
}

QPointF PlotSettings::calcNewPlotOffset(const QRectF &r) const
{
    const bool metric = metricUnits();
    return QPointF(toUnits(r.x(), metric), toUnits(r.y(), metric));
}

// The lists are compared by length as well, so a plot whose buildLabelAttributes is still empty
// differs from one that has been through a build reset, even if all else agrees.
bool PlotSettings::operator==(const PlotSettings &o) const
{
    return variables == o.variables && axisOptions == o.axisOptions && generalOptions == o.generalOptions &&
           valueLabelFormat == o.valueLabelFormat && fitLabelFormat == o.fitLabelFormat &&
           labelOptions == o.labelOptions && labelAttributes == o.labelAttributes &&
           buildLabelAttributes == o.buildLabelAttributes && labelPositions == o.labelPositions &&
           errorBars == o.errorBars && pieInfo == o.pieInfo && zoomed == o.zoomed && zoomLimits == o.zoomLimits &&
           fitOptions == o.fitOptions && dimensions == o.dimensions && frameAttributes == o.frameAttributes &&
           arrowHeads == o.arrowHeads && plotType == o.plotType && spareValue == o.spareValue &&
           buildFlagA == o.buildFlagA && linkFitColor == o.linkFitColor && linkDropColor == o.linkDropColor &&
           importFlag == o.importFlag && displayLegend == o.displayLegend && displayTitle == o.displayTitle &&
           displayFitEquation == o.displayFitEquation && addValues == o.addValues &&
           overlayMarkers == o.overlayMarkers && buildFlagB == o.buildFlagB && buildFlagC == o.buildFlagC &&
           noIdentifyLabels == o.noIdentifyLabels;
}

void PlotSettings::writeToStream(QDataStream &stream, int version) const
{
    // The header carries the current StreamVersion whatever version is passed in; the argument
    // only travels on to the nested records.
    writeRecordHeader(stream, StreamTag, StreamVersion);
    writeRecordList(stream, variables, version);
    axisOptions.writeToStream(stream, version);
    generalOptions.writeToStream(stream, version);
    valueLabelFormat.writeToStream(stream, version);
    fitLabelFormat.writeToStream(stream, version);
    labelOptions.writeToStream(stream, version);
    writeRecordList(stream, labelAttributes, version);
    writeRecordList(stream, buildLabelAttributes, version);
    labelPositions.writeToStream(stream, version);
    writeRecordList(stream, errorBars, version);
    pieInfo.writeToStream(stream, version);
    stream << zoomed;
    zoomLimits.writeToStream(stream, version);
    fitOptions.writeToStream(stream, version);
    dimensions.writeToStream(stream, version);
    frameAttributes.writeToStream(stream, version);
    writeRecordList(stream, arrowHeads, version);
    stream << plotType << spareValue;
    stream << buildFlagA << linkFitColor << linkDropColor << importFlag << displayLegend << displayTitle
           << displayFitEquation << addValues << overlayMarkers << buildFlagB << buildFlagC << noIdentifyLabels;
}

// Each list is brought to its fixed length: short ones are padded with blank entries and surplus
// records are read and dropped. An empty buildLabelAttributes therefore returns as 11 blank
// entries.
void PlotSettings::readFromStream(QDataStream &stream)
{
    const qint16 version = readRecordHeader(stream, StreamTag, 1, StreamVersion);
    variables = readFixedRecordList(stream, VariableSlots, VariableSettings(), VariableSettings::StreamBytes);
    axisOptions.readFromStream(stream);
    generalOptions.readFromStream(stream);
    valueLabelFormat.readFromStream(stream);
    fitLabelFormat.readFromStream(stream);
    labelOptions.readFromStream(stream);
    labelAttributes = readFixedRecordList(stream, LabelKinds, LAttributes(), LAttributes::MinStreamBytes);
    buildLabelAttributes = readFixedRecordList(stream, LabelKinds, LAttributes(), LAttributes::MinStreamBytes);
    labelPositions.readFromStream(stream);
    errorBars = readFixedRecordList(stream, VariableSlots, EBar(), EBar::StreamBytes);
    pieInfo.readFromStream(stream);
    // Read into a local and checked first, so a cut stream leaves zoomed as it was.
    bool isZoomed = false;
    stream >> isZoomed;
    checkReadStatus(stream);
    zoomed = isZoomed;
    zoomLimits.readFromStream(stream);
    fitOptions.readFromStream(stream);
    dimensions.readFromStream(stream);
    frameAttributes.readFromStream(stream);
    arrowHeads = readFixedRecordList(stream, ArrowHead::StyleCount, ArrowHead(0), ArrowHead::StreamBytes);

    qint32 type = 0;
    short spare = 0;
    bool flags[12] = {};
    stream >> type >> spare;
    const int flagCount = version >= 2 ? 12 : 11;
    for (int i = 0; i < flagCount; ++i)
        stream >> flags[i];
    // Checked before anything below is assigned, so the type, the spare value and the flags change
    // together or not at all.
    checkReadStatus(stream);
    // Kept as stored; only setPlotType limits it, and no table is indexed by it.
    plotType = type;
    spareValue = spare;
    // The order must match the flags written by writeToStream.
    bool *targets[12] = {&buildFlagA,     &linkFitColor, &linkDropColor, &importFlag,
                         &displayLegend,  &displayTitle, &displayFitEquation, &addValues,
                         &overlayMarkers, &buildFlagB,   &buildFlagC,    &noIdentifyLabels};
    // Version 1 has no overlayMarkers: it keeps the value it had.
    int next = 0;
    // The stored flags are counted apart from the targets. In a version 1 record, flags[8] goes to
    // buildFlagB and flags[10] to noIdentifyLabels, one place earlier than in version 2.
    for (int i = 0; i < 12; ++i) {
        if (version < 2 && targets[i] == &overlayMarkers)
            continue;
        *targets[i] = flags[next++];
    }
}
