#pragma once

#include "plot/settings/ArrowHead.h"
#include "plot/settings/Attributes.h"
#include "plot/settings/LAttributes.h"
#include "plot/settings/ALimits.h"
#include "plot/settings/AxisLabelPositions.h"
#include "plot/settings/AxisOptions.h"
#include "plot/settings/CatInfo.h"
#include "plot/settings/EBar.h"
#include "plot/settings/GeneralPlotOptions.h"
#include "plot/settings/LabelFormat.h"
#include "richtext/LabelOptions.h"
#include "plot/settings/PieInfo.h"
#include "plot/settings/PlotDimensions.h"
#include "plot/settings/VariableSettings.h"

#include <QVector>

class PlotDefaults;
class QDataStream;

// Everything one plot is drawn from apart from its data selection. Every
// plot embeds one; the application keeps a master copy, the current style.
class PlotSettings
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000030u) };
    enum : qint16 { StreamVersion = 2 };
    enum { VariableSlots = 99, LabelKinds = 11, MaxPlotType = 29 };
    // Label kinds, the indexes of the two label-attribute lists.
    enum LabelKind {
        StandardLabel = 0,
        LegendLabel = 1,
        YTickLabel = 2,
        XTickLabel = 3,
        FitEquationLabel = 4,
        Y2TickLabel = 5,
        UnusedLabel = 6,
        Y2LegendLabel = 7,
        TitleLabel = 8,
        ValueLabel = 9,
        X2TickLabel = 10
    };

    // Every member at its record default, the plot type as given.
    explicit PlotSettings(int plotType = 0);
    PlotSettings(const PlotSettings &) = default;
    PlotSettings &operator=(const PlotSettings &) = default;
    virtual ~PlotSettings() = default;

    // Limited to 0 (none) .. 29.
    void setPlotType(int type);

    bool isPlotBackgroundTransparent() const { return generalOptions.backgroundColor == -1; }
    bool isPlotInteriorTransparent() const { return generalOptions.interiorColor == -1; }
    int getPlotBackgroundColor() const;
    int getPlotInteriorColor() const;
    // The interior colour, else the background colour, else 0.
    int getBackgroundColor() const;

    // False for a variable outside the 99 slots.
    bool testForErrorType(int variable, bool yDirection, short kind) const;
    void clearErrorBarSettings();
    // Removes the state of the last build.
    void clearBuildSettings();
    // What clearing a plot before a build resets.
    void clearForBuild();
    // True when X runs vertically and Y horizontally.
    bool CheckAxisSwap() const;
    void clearAutoSettings();
    void clearZoomSettings();
    void clearAxisBreaks() { axisOptions.clearAxisBreaks(); }

    // Axis geometry. Axis codes: 0 X, 1 Y, 2 Y2, 3 X2. Sides of the axis
    // frame: 0 bottom, 1 left, 2 top, 3 right. Lengths in high resolution.
    bool AreAnyAxisBroken() const;
    bool PlotTypeAllowsLogAxis(int axis) const;
    bool PlotTypeAllowsTimeAxis(int axis) const;
    bool isAxisScaleLogType(int code) const { return Axis::isScaleLogType(code); }
    bool isAxisScaleLinearType(int code) const { return Axis::isScaleLinearType(code); }
    bool isPostBreakScaleLogType(int code) const { return ABreakInfo::isPostBreakScaleLogType(code); }
    bool isNormalProbScale() const { return generalOptions.probabilityScale == 1; }
    bool isLinearProbScale() const { return !isNormalProbScale(); }
    // The side an axis code stands on, after the exchange of X and Y.
    int axisSide(int axis) const;
    Axis *axisFromCode(int axis);
    void CalculateBrokenAxisParts(const ABreakInfo &info, double length, int side, double &gapStart,
                                  double &afterLength, double &gapEnd) const;
    void CalculateBrokenAxisFrames(const QRectF &frame, QRectF &before, QRectF &after, const Axis &axis, int side,
                                   bool grow) const;
    void CalculateAllAxisPositionOffsets();
    // An offset that cannot be computed (no extent, no range) stays as it was.
    void CalculateAxisOffset(Axis &axis, int side, const Axis &crossing, int crossingCode, double width,
                             double height);
    bool GetAxisBreakEndCapAdjustment(QRectF &line, const Axis &axis, int side, bool inPort) const;
    bool AdjustAxisFrameForOffset(QRectF &rect, const Axis &axis, bool inPort) const;
    void CalcPlotFrameAxisAdjustment(QRectF &frame, bool inPort) const;
    bool HorizontalOrVerticalMovement(int axis) const;
    // False, the axis unchanged, when the axis frame has no extent.
    bool MoveSelectedAxis(int axis, const QPointF &delta, const QPointF &current);
    bool NudgeSelectedAxis(int axis, const QPointF &delta);
    bool ValidateTicLabelOffset(const QPointF &point, const AxisPosition &position) const;

    // Geometry of the port, the high-resolution port and the axis frame.
    void initReferenceRect();
    void initDimensions(const QRectF &windowFrame);
    void initDimensions(const PlotDefaults &defaults);
    void setWindowFrame(const QRectF &r) { dimensions.windowFrame = r; }
    QRectF getHiResAxis() const;
    QRectF getLoResAxis() const;
    void SetAxisLengthAndOffset(const QRectF &frame);
    QRectF GetAxisLengthAndOffset() const;
    void RestoreAxisLengthAndOffset(const QRectF &r);
    PlotSizes calcNewPlotRectSize(const QRectF &r, bool current);
    QPointF calcNewPlotOffset(const QRectF &r) const;

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Accepts versions 1 and 2. Each list is swapped in only once it is read
    // whole; members read before a failure keep their new values.
    void readFromStream(QDataStream &stream);

    // Every streamed member; the category build state is not compared.
    bool operator==(const PlotSettings &o) const;
    bool operator!=(const PlotSettings &o) const { return !(*this == o); }

    QVector<VariableSettings> variables;
    AxisOptions axisOptions;
    GeneralPlotOptions generalOptions;
    LabelFormat valueLabelFormat;
    LabelFormat fitLabelFormat;
    LabelOptions labelOptions;
    QVector<LAttributes> labelAttributes;
    // The attributes the builders give generated labels; empty until the
    // build state is first cleared.
    QVector<LAttributes> buildLabelAttributes;
    AxisLabelPositions labelPositions;
    CatInfo catInfo;
    QVector<EBar> errorBars;
    PieInfo pieInfo;
    bool zoomed = false;
    Limits zoomLimits;
    CFitOptions fitOptions;
    PlotDimensions dimensions;
    Attributes frameAttributes;
    QVector<ArrowHead> arrowHeads;
    qint32 plotType = 0;
    short spareValue = 25;
    bool buildFlagA = false;
    bool linkFitColor = false;
    bool linkDropColor = false;
    bool importFlag = false;
    bool displayLegend = false;
    bool displayTitle = false;
    bool displayFitEquation = true;
    bool addValues = false;
    bool overlayMarkers = false; // absent from version 1 records
    bool buildFlagB = false;
    bool buildFlagC = false;
    bool noIdentifyLabels = true;
};
