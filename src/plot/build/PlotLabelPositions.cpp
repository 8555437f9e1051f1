/*
 * Carries label places and text attributes from one build of a plot to the next.
 * saveAxisLabelPositions reads them from the labels of the old build into the settings and then
 * empties the axis label groups, so it has to run before new labels are added. buildPieLabel uses
 * a stored place again for the pie's name. The rest loads the layout defaults of a plot type and
 * puts the axis titles where the axis-swap option wants them.
 */
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "core/Geometry.h"
#include "data/window/DataWindow.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/GroupObject.h"
#include "plot/settings/PlotTypes.h"

#include <cmath>

using namespace PlotTypes;

namespace
{

// Types whose axes keep their places when the axis-swap option changes.
bool keepsLabelPlaces(int type)
{
    switch (type) {
    case Pie: case DoubleY: case Polar: case StackColumn: case Column: case HorizontalBar: case StackBar:
    case DoubleX: case DoubleXY: case DoubleYColumn: case DoubleYBar: case FloatingColumn: case FloatingBar:
    case Bubble: return true;
    default: return false;
    }
}

} // namespace

void Plot::saveAxisLabelPositions(PlotSettings &s, int mode, int plotGroup)
{
    const PlotDimensions dims = s.dimensions;
    AxisLabelPositions &stored = s.labelPositions;
    const int type = s.plotType;
    // Places are carried over only while they still mean the same: the swap option is as it was at
    // the last build, or the type does not depend on it.
    const bool keepPlaces = s.axisOptions.doesLastSwapMatch() || keepsLabelPlaces(type);
    // Follows the next links from the group's first entry; an index of 0 or less ends the chain.
    // The result is null for a group without a direct label.
    const auto firstLabel = [this](int group) -> const PlotLabel * {
        for (int e = getGroupIndex(group); e > 0; e = m_orderList.at(e).next)
            if (const PlotLabel *label = getOrderListLabel(e))
                return label;
        return nullptr;
    };
    const auto inFrame = [&dims](const QPointF &ref, const QPointF &axisOffset) {
        const QPointF p = MapPoint(ref, dims.getRefRect(), dims.getHiResPlot());
        // Stored relative to the axis, so the labels follow when the axis moves. A mapped x of
        // 412.5 with an axis offset of 100 is rounded to 413 and stored as 313.
        return QPointF(std::floor(p.x() + 0.5), std::floor(p.y() + 0.5)) - axisOffset;
    };
    // One row per axis group. The pointers lead into the settings passed in, so filling a row's
    // targets changes s directly.
    struct AxisGroup {
        int groupClass;
        bool *flag;
        QPointF *point;
        const Axis *axis;
        int kind;
    };
    const AxisGroup groups[] = {
        {GroupObject::XTickLabelGroup, &stored.xLabelsMoved, &stored.xLabelsOffset, &s.axisOptions.x,
         PlotSettings::XTickLabel},
        {GroupObject::YTickLabelGroup, &stored.yLabelsMoved, &stored.yLabelsOffset, &s.axisOptions.y,
         PlotSettings::YTickLabel},
        {GroupObject::Y2TickLabelGroup, &stored.y2LabelsMoved, &stored.y2LabelsOffset, &s.axisOptions.y2,
         PlotSettings::Y2TickLabel},
        {GroupObject::X2TickLabelGroup, &stored.x2LabelsMoved, &stored.x2LabelsOffset, &s.axisOptions.x2,
         PlotSettings::X2TickLabel},
    };
    // The loops below index this list by label kind without a check, so it must have its full
    // length first.
    if (s.buildLabelAttributes.size() < PlotSettings::LabelKinds)
        s.buildLabelAttributes.resize(PlotSettings::LabelKinds);
    for (const AxisGroup &g : groups) {
        // In a pie the Y group holds the name label from buildPieLabel. Outside mode 3 it is
        // neither read nor emptied.
        if (g.groupClass == GroupObject::YTickLabelGroup && mode != 3 && type == Pie)
            continue;
        const int group = findNthObjectOfType(plotGroup, GroupObjectType, g.groupClass, 1);
        if (group < 0)
            continue;
        const PlotLabel *label = firstLabel(group);
        // A pie label is stored as its plain position, because buildPieLabel passes that point
        // straight to addLbl; axis labels are stored relative to their axis.
        if (keepPlaces && label) {
            *g.point = type == Pie && g.groupClass == GroupObject::YTickLabelGroup
                           ? label->position
                           : inFrame(label->position, g.axis->position.offset);
            *g.flag = true;
            s.buildLabelAttributes[g.kind] = label->getLabelAttributes();
        }
        // Emptied even when no place was saved. This must follow the copying above, since label
        // points at an entry of this group.
        ClearGroupList(group);
    }
    const int valueGroup = findNthObjectOfType(plotGroup, GroupObjectType, GroupObject::ValueLabelGroup, 1);
    if (valueGroup > 0) {
        // Value labels sit one level deeper, in subgroups. The first subgroup with a label
        // supplies the attributes for all value labels of the next build.
        for (int e = getGroupIndex(valueGroup); e > 0; e = m_orderList.at(e).next) {
            if (getGroupObject(e)) {
                if (const PlotLabel *label = firstLabel(e)) {
                    stored.valueLabelsEdited = true;
                    s.buildLabelAttributes[PlotSettings::ValueLabel] = label->getLabelAttributes();
                    break;
                }
            }
        }
        markTextInGroup(valueGroup);
    }
    // Legends are saved in mode 3, and for bubble plots in any mode.
    if (mode != 3 && type != Bubble)
        return;
    const auto legend = [&](int groupClass, bool &flag, QRectF &rect, int kind) {
        const int group = findNthObjectOfType(plotGroup, GroupObjectType, groupClass, 1);
        if (group < 0)
            return;
        const PlotLabel *label = firstLabel(group);
        // A legend group without a label leaves the flag and rectangle as they were.
        if (!label)
            return;
        calcGroupFrame(group);
        // The legend box is where the layout put the entries; the outline of
        // the group is larger by its pen and would creep at every rebuild.
        const int first = getGroupIndex(group);
        rect = getOrderListObjectType(first) == LegendBoxObjectType ? getLegendBox(first)
                                                                    : MapRectLowToRef(getListFrame(first, 0));
        flag = true;
        s.buildLabelAttributes[kind] = label->getLabelAttributes();
        markTextInGroup(group);
    };
    legend(GroupObject::LegendGroup, stored.legendMoved, stored.legendRect, PlotSettings::LegendLabel);
    legend(GroupObject::SecondLegendGroup, stored.y2LegendMoved, stored.y2LegendRect, PlotSettings::Y2LegendLabel);
}

void Plot::swapXYLabel(PlotSettings &s, int labelIndex, short labelId)
{
    // Nothing moves when the option has not changed since the last build or the type keeps its
    // places.
    if (s.axisOptions.doesLastSwapMatch() || keepsLabelPlaces(s.plotType))
        return;
    if (labelIndex < 0 || labelIndex >= m_labels.size() || (labelId != 125 && labelId != 126))
        return;
    const PlotRefs refs = ::getPlotDefaults(defaultsRow(s.plotType)).refs;
    const bool swapped = s.axisOptions.swapAxes;
    const bool xTitle = labelId == 125;
    // With the option on the X title stands where the Y title stood, turned.
    const bool atLeft = xTitle == swapped;
    PlotLabel &label = m_labels[labelIndex];
    label.position = atLeft ? refs.leftTitlePos : refs.bottomTitlePos;
    // The title at the left is turned, the one at the bottom lies flat; setting both cases also
    // undoes an earlier turn.
    label.rotation = atLeft ? 1 : 0;
}

void Plot::applyPlotTypeDefaults(int mode)
{
    PlotSettings &s = m_plotSettings;
    s.initReferenceRect();
    if (MPApplication *app = MPApplication::instance()) {
        const QVector<PlotDefaults> &rows = app->plotLayoutDefaults();
        const int row = defaultsRow(s.plotType);
        // With no application, or a row past the end of its list, the plot goes on with the
        // defaults it already has.
        if (row < rows.size())
            m_plotDefaults = rows.at(row);
    }
    s.dimensions.plotRect = m_plotDefaults.plotRect;
    s.dimensions.portRect = m_plotDefaults.portRect;
    s.frameAttributes = m_plotDefaults.frameAttributes;
    s.displayTitle = m_plotDefaults.displayTitle;
    s.displayLegend = m_plotDefaults.displayLegend;
    s.addValues = m_plotDefaults.addValues;
    // Mode 4 (a changed plot option) keeps the size the user gave the window.
    if (mode != 4)
        s.dimensions.windowFrame = m_plotDefaults.windowFrame;
}

// Writes the name of the second column of the first group below the pie. Without that column or
// its data window no label is made.
void Plot::buildPieLabel(PlotSettings &s, const PlotSelection &sel, int plotGroup)
{
    if (sel.groupCount() < 1 || sel.columnCount(0) < 2)
        return;
    const DataWindow *window = GetDataWindowFromId(sel.m_dataWindowId[0]);
    const int column = sel.m_columns[0][1];
    if (!window || column < 0 || column >= window->getColumnCount())
        return;
    AxisLabelPositions &stored = s.labelPositions;
    // The first build sets a place below the pie: x 3200 is its centre, and y 5700 lies under its
    // lower edge at 1210 + 3980 = 5190. Setting the flag makes later builds use the stored point,
    // including one saved from a moved label.
    if (!stored.yLabelsMoved) {
        stored.yLabelsMoved = true;
        stored.yLabelsOffset = QPointF(3200, 5700);
    }
    const int index = addLbl(s, window->getColumnName(column), stored.yLabelsOffset, -1, 2, 2);
    if (index < 0)
        return;
    m_labels[index].justification = 2;
    int group = findNthObjectOfType(plotGroup, GroupObjectType, GroupObject::YTickLabelGroup, 1);
    if (group < 0)
        group = AddGroup(plotGroup, -1, GroupObject::YTickLabelGroup, -1);
    if (group < 0 || InsertObjectToOrderList(group, -1, index, PListObject::LabelKind, -1) < 0) {
        // If the label cannot be put into a group, its slot is released so that no unlisted label
        // remains.
        m_labels[index].clearLabel();
        return;
    }
    calcGroupFrame(group);
}
