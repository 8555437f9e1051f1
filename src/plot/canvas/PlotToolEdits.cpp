#include "plot/canvas/Plot.h"

#include "plot/canvas/PlotWindowLink.h"
#include "plot/canvas/OrderListWalk.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/LineObject.h"
#include "plot/objects/PlotDataObject.h"

#include <functional>

namespace
{

enum { PieType = 6, PolarType = 8 };

// Axis code of the selected frame (0 X, 1 Y, 2 Y2, 3 X2) as a state bit.
int axisBit(int axis)
{
    static const int bits[4] = {32, 16, 64, 128};
    return axis >= 0 && axis < 4 ? bits[axis] : 0;
}

// Edits of the selected items: one undo macro with the tool refreshes
// around it, or, for a plot without undo steps, straight changes that mark
// the plot changed.
void editSelection(Plot &plot, const std::function<void(PlotWindowLink *steps)> &edits)
{
    PlotWindowLink *link = plot.getWindowLink();
    if (!link || !link->hasUndoSteps()) {
        edits(nullptr);
        plot.markPlotChanged(true);
        return;
    }
    link->beginUndoMacro(MiscStrings::Misc551);
    link->buildTriggerUndoToolRefresh();
    edits(link);
    link->buildTriggerRedoToolRefresh();
    link->endUndoMacro();
}

} // namespace

int Plot::getPlotToolState() const
{
    const QVector<int> selected = getSelectedItemList(1);
    if (selected.isEmpty())
        return 2;
    if (selected.size() > 1)
        return 1 | 2;
    const int entry = selected.first();
    const PListObject &item = m_orderList.at(entry);
    if (item.kind == PListObject::LabelKind)
        return 1 | 2;
    const int type = getOrderListObjectType(entry);
    if (type == PlotDataObjectType) {
        const auto *frame = static_cast<const PlotDataObject *>(m_objects.at(item.index).getObject());
        const bool inner = item.flags & PListObject::Level1Flag;
        if (inner && m_plotSettings.plotType == PieType && frame->nextId >= 0)
            return 1 | 4;
        if (inner && m_plotSettings.plotType != PieType && frame->isAxisIdSet())
            return 1 | axisBit(frame->axisId);
        return 1 | 8;
    }
    if (type == GroupObjectType) {
        const auto *group = static_cast<const GroupObject *>(m_objects.at(item.index).getObject());
        if (group->isLegendClass() && getSelectedVariable() >= 0)
            return 1 | 4;
    }
    return 1 | 2;
}

int Plot::getSelectedVariable() const
{
    const QVector<int> selected = getSelectedItemList(1);
    if (selected.size() != 1)
        return -1;
    const PListObject &item = m_orderList.at(selected.first());
    if (item.kind != PListObject::ObjectKind || item.index < 0 || item.index >= m_objects.size())
        return -1;
    const int type = getOrderListObjectType(selected.first());
    int variable = -1;
    if (type == PlotDataObjectType && m_plotSettings.plotType == PieType) {
        variable = static_cast<const PlotDataObject *>(m_objects.at(item.index).getObject())->nextId;
    } else if (type == GroupObjectType) {
        const auto *group = static_cast<const GroupObject *>(m_objects.at(item.index).getObject());
        if (group->isLegendClass())
            if (const PlotLabel *label = getOrderListLabel(group->selectedEntry))
                variable = label->symbolVariable();
    }
    return variable >= 0 && variable < m_plotSettings.variables.size() ? variable : -1;
}

int Plot::getSelectionAttribute(int index) const
{
    if (!isSelectionAvailable(1))
        return m_toolAttributes.getAttributeValue(index);
    const int variable = getSelectedVariable();
    if (variable >= 0 && (getPlotToolState() & 4))
        return m_plotSettings.variables.at(variable).main.getAttribute(index);
    int value = m_toolAttributes.getAttributeValue(index);
    bool first = true;
    for (int entry : getSelectedItemList(1)) {
        const PListObject &item = m_orderList.at(entry);
        if (item.kind != PListObject::ObjectKind || item.index < 0 || item.index >= m_objects.size())
            continue;
        const AbstractPObject *object = m_objects.at(item.index).getObject();
        if (!object)
            continue;
        const int v = object->getType() == GroupObjectType ? getGroupAttribute(getGroupIndex(entry), index)
                                                           : object->getAttributeValue(index);
        if (first) {
            value = v;
            first = false;
        } else if (v != value) {
            return -1;
        }
    }
    return value;
}

int Plot::getGroupAttribute(int first, int index) const
{
    // Bounded by the list's size, so that a damaged chain cannot loop.
    for (int entry = first, steps = 0; isValidOrderListIndex(entry) && steps < m_orderList.size(); ++steps) {
        const PListObject &item = m_orderList.at(entry);
        if (item.kind != PListObject::ObjectKind || item.index < 0 || item.index >= m_objects.size())
            return -1;
        const AbstractPObject *object = m_objects.at(item.index).getObject();
        if (!object)
            return -1;
        if (object->getType() != GroupObjectType)
            return object->getAttributeValue(index);
        entry = getGroupIndex(entry);
    }
    return -1;
}

LAttributes Plot::getSelectionTextAttributes() const
{
    const LAttributes current =
        m_plotSettings.labelAttributes.isEmpty() ? LAttributes() : m_plotSettings.labelAttributes.first();
    const QVector<int> selected = getSelectedItemList(1);
    if (selected.isEmpty())
        return current;
    for (int entry : selected)
        if (const PlotLabel *label = getOrderListLabel(entry)) {
            LAttributes attributes = label->getLabelAttributes();
            // Several items are no one kind of label: no colour lock applies.
            if (selected.size() > 1)
                attributes.kind = 0;
            return attributes;
        }
    // Items without text: the menus check nothing.
    LAttributes none = current;
    none.style = LAttributes::NoText;
    none.rotation = -1;
    none.justification = -1;
    none.family.clear();
    none.size = -1;
    none.color = -1;
    none.opaque = false;
    return none;
}

void Plot::applyTextAttributesToSelection(int attribute, const LAttributes &attributes)
{
    QVector<int> labels;
    for (int entry : getSelectedItemList(1))
        if (getOrderListLabel(entry))
            labels.append(entry);
    if (!isSelectionAvailable(1)) {
        if (m_plotSettings.labelAttributes.isEmpty())
            m_plotSettings.labelAttributes.append(attributes);
        else
            m_plotSettings.labelAttributes.first() = attributes;
        return;
    }
    if (labels.isEmpty() || attribute < 1 || attribute > 7)
        return;
    editSelection(*this, [&](PlotWindowLink *steps) {
        for (int entry : labels) {
            const PlotLabel before = *getOrderListLabel(entry);
            PlotLabel after = before;
            after.setAttributeValue(attribute, attributes);
            if (steps)
                steps->buildEditLabel(entry, before, after);
            else
                doSetPlotLabel(entry, after);
        }
    });
    recalcAllGroups(1);
    emit selectionChanged();
    update();
}

void Plot::applyVarAttribute(int code, int value)
{
    if (!isSelectionAvailable(1))
        return;
    const int variable = getSelectedVariable();
    if (variable < 0 || m_plotSettings.variables.at(variable).main.getAttribute(code) == value)
        return;
    pushStyleStateStep([this, variable, code, value] {
        m_plotSettings.variables[variable].main.setAttribute(code, short(value));
        updateMasterPlotSettings();
        if (m_windowLink)
            m_windowLink->refreshToolValues();
        emit rebuildThePlot(0, false, false, false, 0);
    });
    if (!m_windowLink || !m_windowLink->hasUndoSteps())
        markPlotChanged(true);
}

void Plot::applyDrawingAttribute(int index, int value)
{
    if (!isSelectionAvailable(1)) {
        m_toolAttributes.setAttributeValue(index, short(value));
        updateDefaultPlotToolAttributes();
        return;
    }
    // A picked pie slice or legend entry stands for its variable: its
    // drawing attribute is the variable's of the same meaning (fill pattern,
    // line and fill colour, line width and style; a pen pattern has none).
    if ((getPlotToolState() & 4) && getSelectedVariable() >= 0) {
        static const int variableCodes[] = {-1, 1, -1, 3, 4, 2, 6};
        if (index >= 1 && index <= 6 && variableCodes[index] > 0)
            applyVarAttribute(variableCodes[index], value);
        return;
    }
    QVector<int> objects;
    for (int entry : getSelectedItemList(1)) {
        const PListObject &item = m_orderList.at(entry);
        if (item.kind != PListObject::ObjectKind || item.index < 0 || item.index >= m_objects.size())
            continue;
        const AbstractPObject *object = m_objects.at(item.index).getObject();
        if (object && object->getAttributeValue(index) != value)
            objects.append(entry);
    }
    if (objects.isEmpty())
        return;
    editSelection(*this, [&](PlotWindowLink *steps) {
        for (int entry : objects) {
            const PlotObject before = m_objects.at(m_orderList.at(entry).index);
            PlotObject after = before;
            after.getObject()->setAttributeValue(index, short(value));
            if (steps)
                steps->buildEditObject(entry, before, after);
            else
                doSetPlotObject(entry, after);
        }
    });
    update();
}

void Plot::applyLineTypeToSelection(int style)
{
    if (!isSelectionAvailable(1)) {
        m_lineToolArrowStyle = style;
        updateDefaultPlotToolAttributes();
        return;
    }
    // Lines turned round or given larger heads change the frames of the
    // groups that hold them.
    editSelection(*this, [&](PlotWindowLink *steps) {
        if (steps)
            steps->buildUndoRecalcGroupFrames(1);
        setSelectionLineType(1, style);
        if (steps)
            steps->buildDoRecalcGroupFrames(1);
        else
            recalcAllGroups(1);
    });
    update();
}

int Plot::getSelectionLineType() const
{
    if (!isSelectionAvailable(1))
        return m_lineToolArrowStyle;
    const int entry = findSelectedObject(1, LineObjectType, -1);
    if (entry <= 0)
        return -1;
    const auto *line = static_cast<const LineObject *>(m_objects.at(m_orderList.at(entry).index).getObject());
    return line ? line->getArrowData().type : -1;
}

void Plot::setLineType(int entry, int style)
{
    const PlotObject before = m_objects.at(m_orderList.at(entry).index);
    PlotObject after = before;
    static_cast<LineObject *>(after.getObject())->setArrowType(this, style);
    InvalOrderListItem(entry);
    if (m_windowLink && m_windowLink->hasUndoSteps())
        m_windowLink->buildEditObject(entry, before, after);
    else
        doSetPlotObject(entry, after);
}

void Plot::setSelectionLineType(int group, int style)
{
    OrderListWalk::walkMembers(m_orderList, getGroupObject(group), group, m_groupWalk, [&](int member) {
        const bool selected = m_orderList.at(member).isSelected();
        if (isValidGroupIndex(member)) {
            if (selected)
                setGroupLineType(member, style);
            else
                setSelectionLineType(member, style);
        } else if (selected && getOrderListObjectType(member) == LineObjectType) {
            setLineType(member, style);
        }
        return true;
    });
}

void Plot::setGroupLineType(int group, int style)
{
    OrderListWalk::walkMembers(m_orderList, getGroupObject(group), group, m_groupWalk, [&](int member) {
        if (isValidGroupIndex(member))
            setGroupLineType(member, style);
        else if (getOrderListObjectType(member) == LineObjectType)
            setLineType(member, style);
        return true;
    });
}

void Plot::receiveAttribForeColor(int value) { applyDrawingAttribute(3, value); }
void Plot::receiveAttribBackColor(int value) { applyDrawingAttribute(4, value); }
void Plot::receiveAttribPenPattern(int value) { applyDrawingAttribute(2, value); }
void Plot::receiveAttribFillPattern(int value) { applyDrawingAttribute(1, value); }
void Plot::receiveAttribLineStyle(int value) { applyDrawingAttribute(6, value); }
void Plot::receiveAttribLineWidth(int value) { applyDrawingAttribute(5, value); }

void Plot::settingsChangedByTool(bool notifySelection)
{
    updateMasterPlotSettings();
    markPlotChanged(true);
    if (notifySelection)
        emit selectionChanged();
    emit rebuildThePlot(0, false, false, false, 0);
}

void Plot::receivePlotInteriorColor(int value)
{
    m_plotSettings.generalOptions.interiorColor = short(value);
    settingsChangedByTool(false);
}

void Plot::receivePlotBackgroundColor(int value)
{
    m_plotSettings.generalOptions.backgroundColor = short(value);
    settingsChangedByTool(false);
}

void Plot::receiveShowInteriorChanged(bool value)
{
    if (value)
        return;
    m_plotSettings.generalOptions.interiorColor = -1;
    settingsChangedByTool(false);
}

void Plot::receiveShowBackgroundChanged(bool value)
{
    if (value)
        return;
    m_plotSettings.generalOptions.backgroundColor = -1;
    settingsChangedByTool(false);
}

void Plot::receiveShowFrameChanged(bool value)
{
    if (m_plotSettings.plotType != PieType)
        return;
    m_plotSettings.generalOptions.drawPieFrame = value;
    settingsChangedByTool(false);
}

void Plot::receiveAxisColorChanged(int axis, int colour)
{
    Axis *a = m_plotSettings.axisFromCode(axis);
    if (!a || a->axisColor == colour)
        return;
    a->axisColor = short(colour);
    settingsChangedByTool(true);
}

void Plot::receiveGridColorChanged(int axis, int colour)
{
    Axis *a = m_plotSettings.axisFromCode(axis);
    if (!a || a->majorGridColor == colour)
        return;
    a->majorGridColor = short(colour);
    if (a->linkGridColors)
        a->minorGridColor = short(colour);
    settingsChangedByTool(false);
}

void Plot::receiveSwapXYChanged(bool value)
{
    m_plotSettings.axisOptions.swapAxes = value;
    settingsChangedByTool(false);
}

void Plot::receiveNoAxisChanged(bool value, int axis)
{
    Axis *a = m_plotSettings.axisFromCode(axis);
    if (!a)
        return;
    if (value)
        a->setFlagsBit(Axis::NoAxisFlag);
    else
        a->clearFlagsBit(Axis::NoAxisFlag);
    settingsChangedByTool(true);
}
