/*
 * Builds a plot from its selection and settings. rebuildPlot counts the points of each group,
 * finds the axis limits from those counts, and then has axes, labels, data, legend and tics drawn
 * into one picture, m_plotPic. The checks on the selection, the data and the limits come before
 * clearPlot, so a rebuild they refuse does not reach the clearing step. The counts, limits, bins
 * and statistics are locals of one build and pass from the limit step to the drawing step.
 * installPlotRebuild has to run first, because it hands rebuildPlot to Plot as the build hook.
 */
#include "plot/build/PlotRebuild.h"

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "core/Accessors.h"
#include "data/window/DataWindow.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/LayoutPageHook.h"
#include "plot/canvas/PlotFitHooks.h"
#include "plot/objects/GroupObject.h"
#include "plot/settings/AxisScaling.h"
#include "plot/settings/PlotTypes.h"

#include <algorithm>

using namespace PlotTypes;

namespace
{

// A counts row is indexed by the column's number in the data window, not by its place in the
// selection, so a column numbered 1000 or higher gets no count.
constexpr int CountSlots = 1000;
// Just under the largest finite double, so it can stand in as a limit that real data replaces.
constexpr double LargestValue = 1.79e308;

// How the columns of a group map to axes for the limits from the data.
int limitKind(int type)
{
    switch (type) {
    case Line: case Scatter: case Polar: case XYProbability: case HighLow: case Step: case Function: return 2;
    case DoubleY: case Bubble: return 3;
    case DoubleX: return 4;
    case DoubleXY: return 5;
    case StackColumn: case Column: case HorizontalBar: case StackBar: case DoubleYColumn: case DoubleYBar:
    case FloatingColumn: case FloatingBar: case Pie: case Fill: return 2;
    default: return 1;
    }
}

// Needs the final major step and interval count of the axis, so it runs after the limit step.
void renewMinorTicks(Axis &axis)
{
    // A spacingMethod of 0 keeps the stored count. Otherwise MinorTics works on a short copy that
    // is written back afterwards.
    if (axis.minorTics.spacingMethod != 0) {
        short minor = axis.minorTics.intervalCount;
        MinorTics(axis.limits.majorStep, axis.limits.majorIntervals, minor);
        axis.minorTics.intervalCount = minor;
    }
    // The section after a break keeps its own automatic minor count.
    ABreakInfo &b = axis.breakInfo;
    if (!b.enabled || b.postMinorMethod != 1)
        return;
    // On a log axis with scale code 0 after the break, that section's count comes from its own
    // major step and intervals. In the other cases it copies the count in front of the break,
    // which is why that one is renewed first.
    if (axis.isScaleLogType() && b.postScaleCode == 0) {
        short minor = AxisScaling::truncShort(b.postMinorIntervals);
        MinorTics(b.postMajorStep, AxisScaling::truncShort(b.postMajorIntervals), minor);
        b.postMinorIntervals = minor;
    } else {
        b.postMinorIntervals = axis.minorTics.intervalCount;
    }
}

// Restores the selection's start rows at every exit after counting.
struct StartRowKeeper {
    PlotSelection &sel;
    QVector<int> rows;
    explicit StartRowKeeper(PlotSelection &s) : sel(s), rows(s.getStartRowValues()) {}
    ~StartRowKeeper() { sel.setStartRowValues(rows); }
};

} // namespace

void installPlotRebuild()
{
    // The hook captures nothing and gets the plot as an argument, so one installation serves every
    // plot.
    Plot::setBuildHook([](Plot &plot, int mode, bool recalcFits, bool noTitle, bool isTemplate, int scriptFlags) {
        return plot.rebuildPlot(mode, recalcFits, noTitle, isTemplate, scriptFlags);
    });
}

// Fills counts[g][column] with the span from the first to the last filled row, gaps included. With
// rows 3, 4 and 7 filled and a start row of 0, a type with an X column gets start row 3 and count
// 5, and a type without one keeps start row 0 and gets count 8. A group without a window or
// columns keeps its zeros.
void Plot::countColumnPoints(PlotSelection &sel, QVector<QVector<int>> &counts) const
{
    const bool withX = hasXVariable(m_plotSettings.plotType);
    for (int g = 0; g < sel.groupCount() && g < counts.size(); ++g) {
        const DataWindow *window = GetDataWindowFromId(sel.m_dataWindowId[g]);
        if (!window || sel.columnCount(g) < 1)
            continue;
        const int rows = window->getMaxRows();
        const int start = std::max(0, int(sel.m_startRow[g]));
        const int end = std::min(int(sel.m_endRow[g]), rows - 1);
        // With an X column only the group's first column is scanned, and its rows stand for the
        // whole group.
        const int slotCount = withX ? 1 : sel.columnCount(g);
        for (int k = 0; k < slotCount; ++k) {
            const int columnIndex = sel.m_columns[g][k];
            if (columnIndex < 0 || columnIndex >= window->getColumnCount() || columnIndex >= CountSlots)
                continue;
            const AbstractDataColumn *column = window->getColumn(columnIndex).data();
            if (withX) {
                int first = start;
                while (first <= end && !column->isFilledNotMasked(first))
                    ++first;
                // No filled row was found. With rows 0 to 9 first becomes 9, the next loop takes
                // last down to 8, and the count is 0.
                if (first > end)
                    first = std::max(start, end);
                int last = end;
                while (last >= first && !column->isFilledNotMasked(last))
                    --last;
                sel.m_startRow[g] = first;
                // An end row in front of the start row would give a negative span, which is stored
                // as 0.
                counts[g][columnIndex] = std::max(0, last - first + 1);
            } else {
                int last = end;
                while (last >= start && !column->isFilledNotMasked(last))
                    --last;
                counts[g][columnIndex] = last >= start ? last - start + 1 : 0;
            }
        }
    }
}

// Takes the plot back to an empty state. The order list is cleared and then given its start-up
// entries, in that order, and what the last build left behind (markers, bubbles, old pictures, the
// pie segment count) is dropped. Nothing is drawn again here.
void Plot::clearThisPlot()
{
    PlotSettings &s = m_plotSettings;
    clearPlotFits(true);
    clearAllErrorBars();
    ClearOrderList(1);
    startUpOrderList();
    clearOrderListErrors();
    s.axisOptions.updateLastSwap();
    s.axisOptions.clearAxisBreaks();
    s.buildLabelAttributes = s.labelAttributes;
    s.buildFlagB = false;
    s.noIdentifyLabels = false;
    s.pieInfo.segmentCount = 0;
    m_markerPts.clear();
    ++m_markerEdits;
    m_bubblePts.clear();
    m_oldPlotPicture.clear();
    m_oldFPicture.clear();
    m_plotNotBuilt = false;
}

// Returns true when the build stopped early and false when the plot was drawn. Mode 1 is a new
// plot with default titles and labels, mode 3 renews title and legend texts in place, and mode 0
// leaves out the title and, except for a bubble plot, the legend.
bool Plot::rebuildPlot(int mode, bool recalcFits, bool noTitle, bool isTemplate, int scriptFlags)
{
    PlotSettings &s = m_plotSettings;
    PlotSelection &sel = m_plotSelection;
    const int type = s.plotType;
    // Stays -1 when the build returns early, so the last builder then reads as none.
    m_lastBuilder = -1;
    // A plot that still holds an old picture has its fits computed again, whatever the caller
    // asked for.
    if (!m_oldPlotPicture.isEmpty() || !m_oldFPicture.isEmpty())
        recalcFits = true;
    if (sel.groupCount() == 0 && type != Text) {
        ShowErrorMessage(ErrorStrings::Err128);
        return true;
    }
    if (sel.verifyPlotSelection(true) || sel.checkForTextData(type))
        return true;
    // Mode 4 runs as mode 1 from here on; only applyPlotTypeDefaults still gets to see the 4.
    const int effMode = mode == 4 ? 1 : mode;
    // Bit 0 of scriptFlags lets a new plot keep the axis breaks it already has.
    if (effMode == 1 && !(scriptFlags & 1))
        s.clearAxisBreaks();
    if (type == Histogram && (s.generalOptions.histogramOptions.bits & 0x20))
        s.axisOptions.x.limits.clearFixBoth();

    QVector<QVector<int>> counts(sel.groupCount(), QVector<int>(CountSlots, 0));
    Limits lim;
    for (ALimits *l : {&lim.x, &lim.y, &lim.x2, &lim.y2}) {
        // The range starts inside out, so the first value compared replaces both ends.
        l->min = LargestValue;
        l->max = -LargestValue;
    }
    QVector<QVector<int>> bins(101, QVector<int>(201, 0));
    QVector<QVector<double>> statistics(101, QVector<double>(5, 0));
    int itemCount = 0;
    int secondCount = 0;
    // Has to be created before countColumnPoints, which moves the start rows of types with an X
    // column. Its destructor puts the rows back at every return below, the failing ones included.
    StartRowKeeper keeper(sel);
    countColumnPoints(sel, counts);
    if (type != Text) {
        bool any = false;
        // One group with data in its first column is enough to go on. A Text plot skips this test
        // and the limits, as it has no data to scale.
        for (int g = 0; g < sel.groupCount() && !any; ++g) {
            const int column = sel.m_columns[g][0];
            any = column >= 0 && column < CountSlots && counts[g][column] > 0;
        }
        if (!any) {
            ShowErrorMessage(ErrorStrings::Err128);
            return true;
        }
        bool limitsFailed = false;
        if (type == Pie)
            limitsFailed = pieLimits(sel, counts, statistics, itemCount, effMode);
        else if (type == StackColumn || type == Column || type == HorizontalBar || type == StackBar ||
                 type == DoubleYColumn || type == DoubleYBar || type == FloatingColumn || type == FloatingBar)
            limitsFailed = catLimits(sel, counts, lim, effMode);
        else {
            GetLimits(sel, counts, limitKind(type), lim, type == Polar && s.generalOptions.polarThetaR == 0);
            limitsFailed = CheckLimits(sel, lim, counts, itemCount, bins, secondCount, statistics, effMode, isTemplate);
        }
        if (limitsFailed) {
            // catInfo belongs to a single build. It is cleared at each exit from here on, but at
            // the normal end only after the legend, which reads its groups for a pie.
            s.catInfo.clear();
            return true;
        }
    }

    // The undo stack is left alone: the build may run inside an undo
    // command, and the user's earlier edits stay undoable after a refresh.
    if (effMode == 1)
        applyPlotTypeDefaults(mode);
    // Comes after the limits and the type defaults, since the minor counts are derived from the
    // major steps as they stand now.
    if (type != Text)
        for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y, &s.axisOptions.y2, &s.axisOptions.x2})
            renewMinorTicks(*a);
    s.SetAxisLengthAndOffset(s.getHiResAxis());
    const bool keepGeneratedPositions = effMode != 1;
    clearPlot(effMode, scriptFlags);
    const int plotGroup = initPlotGroup();
    if (plotGroup < 0) {
        s.catInfo.clear();
        return true;
    }
    // The returns for failure all lie above this line. A new early return between here and
    // setUpdatesEnabled(true) would leave the plot without repaints.
    setUpdatesEnabled(false);
    if (keepGeneratedPositions)
        saveAxisLabelPositions(s, effMode, plotGroup);
    m_plotPic.initPlotPic(s.dimensions.getHiResPort());
    m_plotPic.PicPenNormal();
    m_plotPic.PicAColor(7);
    s.CalculateAllAxisPositionOffsets();
    if (keepGeneratedPositions) {
        // Walks the members of the plot's first level; a next index of 0 ends the chain.
        for (int e = getGroupIndex(1); e > 0; e = m_orderList.at(e).next) {
            const PlotLabel *label = getOrderListLabel(e);
            if (label && label->kind == PlotLabel::StandardKind && !label->getText().isEmpty() &&
                (label->labelId == 125 || label->labelId == 126))
                swapXYLabel(s, m_orderList.at(e).index, label->labelId);
        }
    }
    s.axisOptions.updateLastSwap();
    if (type == Pie) {
        if (effMode == 1 || effMode == 3)
            buildPieLabel(s, sel, plotGroup);
    } else if (type != Text) {
        // Grids go into the picture before the data, tics and frame after it, so the call order
        // decides what covers what.
        buildGrids(m_plotPic, s);
        buildLabels(m_plotPic, s, sel, plotGroup);
        if (effMode == 1)
            buildAxisTitles(sel, s);
    }
    // Modes 1 and 3 touch the title, unless the caller asked for none.
    if ((effMode == 1 || effMode == 3) && !noTitle)
        buildPlotTitle(sel, s, plotGroup, effMode);
    // --- Fits on a plot: every fit is computed again; on a template's
    // copy the labels and tables that no fit refreshes go after the build ---
    if (recalcFits) {
        if (isTemplate)
            markFitDisplays();
        // The hook may be unset, so it is tested before the call; without it the build goes on
        // with the fits as they are.
        if (const auto &recalc = plotFitHooks().doRecalcDirtyCurveFits)
            recalc(*this, true);
    }
    // --- end of fits on a plot ---

    switch (type) {
    case Line: case Scatter: case DoubleY: case XYProbability: case DoubleX: case DoubleXY: case Step:
    case Function:
        // The types of this case share the line builder and are all recorded as 1, not under their
        // own type number.
        m_lastBuilder = 1;
        buildLinePlot(m_plotPic, s, sel, counts, lim, itemCount);
        break;
    case None: case Template: case Text: m_lastBuilder = 0; break;
    case Histogram: m_lastBuilder = type; buildHistogram(m_plotPic, sel, s, bins, itemCount, lim); break;
    // With overlayMarkers the single points are drawn over the finished boxes. The last argument
    // of buildDotPlot is true for such an overlay and false for a plot of type Dot.
    case Box: m_lastBuilder = type; buildBoxPlot(m_plotPic, s, sel, counts, statistics, itemCount, lim.y, s.axisOptions.y.scale); if (s.overlayMarkers) buildDotPlot(m_plotPic, s, sel, counts, itemCount, lim.y.min, lim.y.max, s.axisOptions.y.scale, true); break;
    case Percentile: m_lastBuilder = type; buildPercentilePlot(m_plotPic, s, sel, counts, statistics, itemCount, lim.y, s.axisOptions.y.scale); if (s.overlayMarkers) buildDotPlot(m_plotPic, s, sel, counts, itemCount, lim.y.min, lim.y.max, s.axisOptions.y.scale, true); break;
    case SummaryColumn: m_lastBuilder = type; buildSummaryColumn(m_plotPic, s, statistics, itemCount, lim.y.min, lim.y.max, s.axisOptions.y.scale); if (s.overlayMarkers) buildDotPlot(m_plotPic, s, sel, counts, itemCount, lim.y.min, lim.y.max, s.axisOptions.y.scale, true); break;
    case Dot: m_lastBuilder = type; buildDotPlot(m_plotPic, s, sel, counts, itemCount, lim.y.min, lim.y.max, s.axisOptions.y.scale, false); break;
    case Probability: m_lastBuilder = type; buildProbPlot(m_plotPic, s, sel, counts, itemCount, lim); break;
    case HighLow: m_lastBuilder = type; buildHiLoPlot(m_plotPic, s, sel, counts, itemCount, lim); break;
    // The scale values have to be ready before buildPlotLegend, which makes one size entry from
    // each of them.
    case Bubble: m_lastBuilder = type; buildBubblePlot(m_plotPic, s, sel, counts, lim, itemCount); CalcBubbleScaleValues(s.axisOptions.y2, m_bubblePts.scaleValues); break;
    case Polar: m_lastBuilder = type; buildPolarPlot(m_plotPic, s, sel, counts, lim, itemCount); break;
    // The pair count is read before the data is cleared, because the legend below still needs it
    // as its entry limit.
    case Fill: m_lastBuilder = type; itemCount = int(m_fillPlotData.pairs.size()); buildFillPlot(m_plotPic, s, m_fillPlotData, lim); m_fillPlotData.clear(); break;
    case StackColumn: case StackBar: m_lastBuilder = type; buildStackedBar(m_plotPic, s, lim, itemCount); break;
    case Column: case HorizontalBar: case DoubleYColumn: case DoubleYBar: m_lastBuilder = type; buildColumnPlot(m_plotPic, s, lim, itemCount); break;
    case FloatingColumn: case FloatingBar: m_lastBuilder = type; buildFloatingColumn(m_plotPic, s, lim, itemCount); break;
    case Pie: m_lastBuilder = type; buidPieChart(s, effMode, statistics, itemCount); break;
    default:
        // The builders of the other types are not part of the program yet:
        // their plots show axes only.
        m_lastBuilder = type;
        break;
    }
    // A bubble plot renews its legend in mode 0 too, as its size entries follow the scale values
    // of this build. Box and percentile plots pass secondCount as the entry limit in place of
    // itemCount.
    if (type == Bubble || (effMode != 0 && type != Text))
        buildPlotLegend(sel, s, lim, type == Box || type == Percentile ? secondCount : itemCount, effMode,
                        plotGroup);
    if (type != Pie && type != Text) {
        buildTics(m_plotPic, s);
        buildFrame(m_plotPic, s);
    }
    m_plotPic.closePlotPic();

    // --- Fits on a plot ---
    if (recalcFits && isTemplate)
        if (const auto &clearDisplays = plotFitHooks().clearUnrefreshedFitDisplays)
            clearDisplays(*this);
    // --- end of fits on a plot ---
    const int valueGroup = findNthObjectOfType(plotGroup, GroupObjectType, GroupObject::ValueLabelGroup, 1);
    // When the marked texts are gone an empty value label group is deleted. This comes before
    // calcGroupFrame, so the plot's frame is taken from the members that remain.
    if (valueGroup > 0) {
        clearMarkedText(valueGroup);
        if (isGroupEmpty(valueGroup))
            DeleteOrderListItem(valueGroup);
        else
            recalcAllGroups(valueGroup);
    }
    calcGroupFrame(plotGroup);
    setUpdatesEnabled(true);
    s.catInfo.clear();
    // Without an application object or a plot window there is no window id to look up, and the
    // layout page is left alone.
    if (MPApplication *app = MPApplication::instance())
        if (QWidget *window = getPlotWindow())
            CheckLayoutPageForUpdate(app->getIdFromPlotWindow(window));
    return false;
}
