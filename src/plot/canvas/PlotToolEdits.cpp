/*
 * Carries the drawing tools' changes to the selected items or to the plot's settings, and tells
 * the tools what the selection holds. An attribute change has two phases: the collect methods walk
 * the order list and gather finished copies of objects and labels in a SelectionEdits, then
 * applySelectionEdits puts them in place, as undo steps if the window keeps them. Changes of
 * settings go through pushSettingsStep, whose step makes the change in its first redo. With
 * nothing selected, text, drawing and line changes become the defaults for new items instead.
 */
#include "plot/canvas/Plot.h"

#include "plot/canvas/PlotWindowLink.h"
#include "plot/canvas/OrderListWalk.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/LineObject.h"
#include "plot/objects/PlotDataObject.h"
#include "plot/objects/TableObject.h"

#include <QUndoCommand>

#include <array>
#include <functional>
#include <utility>

namespace
{

enum { PieType = 6, PolarType = 8, VariableLimit = 99 };

// Axis code of the selected frame (0 X, 1 Y, 2 Y2, 3 X2) as a state bit.
int axisBit(int axis)
{
    // The bits do not follow the order of the codes: X, code 0, gives 32 and Y, code 1, gives 16.
    // A code outside 0 to 3 adds no bit.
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
        // The null pointer tells the callback to change the plot directly instead of building
        // steps.
        edits(nullptr);
        plot.markPlotChanged(true);
        return;
    }
    link->beginUndoMacro(MiscStrings::Misc551);
    // A macro is undone from its last step to its first. The undo refresh therefore goes in first,
    // to run after the items are back, and the redo refresh goes in last.
    link->buildTriggerUndoToolRefresh();
    edits(link);
    link->buildTriggerRedoToolRefresh();
    link->endUndoMacro();
}

// A change of the plot's settings: the first redo makes it, undo and the
// later redos put the settings back or forward.
class SettingsStep : public QUndoCommand
{
public:
    // The old settings are copied here, so a step must be created before anything it is to undo
    // has changed.
    SettingsStep(Plot &plot, std::function<void()> apply, bool rebuild)
        : plot(plot), apply(std::move(apply)), before(plot.getPlotSettings()), rebuild(rebuild)
    {
    }
    void redo() override
    {
        // A set function means that the step has not run yet. It is cleared after its one call,
        // which also frees what it captured, and from then on the copy in after is used. The
        // function does any rebuild it needs itself, so settled is told not to do one.
        if (apply) {
            apply();
            apply = nullptr;
            after = plot.getPlotSettings();
            settled(false);
        } else {
            plot.getPlotSettings() = after;
            settled(rebuild);
        }
    }
    // The whole settings are put back, not just the changed field, so a setting changed outside
    // the undo steps in the meantime goes back with them.
    void undo() override
    {
        plot.getPlotSettings() = before;
        settled(rebuild);
    }

private:
    // The master settings and the tools' values are brought up to date before the rebuild, so that
    // whatever answers the signal already finds them current.
    void settled(bool rebuildNow)
    {
        plot.updateMasterPlotSettings();
        if (PlotWindowLink *link = plot.getWindowLink())
            link->refreshToolValues();
        if (rebuildNow)
            emit plot.rebuildThePlot(0, false, false, false, 0);
        plot.update();
    }

    // Held by reference, so the step must not outlive the plot.
    Plot &plot;
    std::function<void()> apply;
    PlotSettings before;
    // Filled by the first redo and not meaningful before it.
    PlotSettings after;
    bool rebuild;
};

} // namespace

// Leave the change itself to the function: settings altered before this call would be taken as the
// old ones, and undo would not bring the real ones back. The function must capture its values by
// copy, as it runs from inside the step.
void Plot::pushSettingsStep(std::function<void()> apply, bool rebuild)
{
    pushCanvasStep(new SettingsStep(*this, std::move(apply), rebuild));
    // A window's step marks the window changed.
    if (!m_windowLink)
        markPlotChanged(true);
}

// The caller gives the step away and must not use it afterwards. Without a window there is no undo
// stack to keep it, so it is run once and deleted.
void Plot::pushCanvasStep(QUndoCommand *step)
{
    if (m_windowLink) {
        m_windowLink->pushCanvasStep(step);
    } else {
        step->redo();
        delete step;
    }
}

void Plot::moveSelectedAxis(int entry, const QPointF &offset)
{
    if (!IsPlotAxisSelected(entry) || (offset.x() == 0 && offset.y() == 0))
        return;
    auto *frame = static_cast<PlotDataObject *>(getOrderListObject(entry));
    // nudgeAxis writes straight into m_plotSettings. The copy shows whether the move changed
    // anything, so that a move without effect leaves no undo step, and it lets the old settings be
    // restored for the step.
    const PlotSettings before = m_plotSettings;
    frame->nudgeAxis(this, offset);
    if (m_plotSettings == before)
        return;
    // The move is made again as the step's first redo, from the old settings.
    const PlotSettings after = m_plotSettings;
    m_plotSettings = before;
    pushSettingsStep([this, after] { m_plotSettings = after; }, true);
}

// The result is a set of bits. Bit 1 means that something is selected; 4 goes with a pie slice or
// legend entry picked for its variable, 8 with the plot frame as a whole, the axisBit values with
// a picked axis, and 2 with everything else, an empty selection included. A picked Y axis gives 1
// | 16 = 17, two selected labels give 1 | 2 = 3.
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
        // Level1Flag tells a part picked inside the frame from the frame selected as a whole. What
        // the part is depends on the plot type: a slice in a pie, an axis elsewhere.
        const bool inner = item.flags & PListObject::Level1Flag;
        if (inner && m_plotSettings.plotType == PieType && frame->nextId >= 0)
            return 1 | 4;
        if (inner && m_plotSettings.plotType != PieType && frame->isAxisIdSet())
            return 1 | axisBit(frame->axisId);
        return 1 | 8;
    }
    if (type == GroupObjectType) {
        const auto *group = static_cast<const GroupObject *>(m_objects.at(item.index).getObject());
        // A legend whose picked entry has no valid variable falls through to the plain state, as
        // does one selected as a whole.
        if (group->isLegendClass() && getSelectedVariable() >= 0)
            return 1 | 4;
    }
    return 1 | 2;
}

// Gives -1 unless exactly one item is selected and it leads to a variable, either through the
// slice number of a pie or through the label picked in a legend. Level1Flag is not looked at here;
// getSelectionAttribute tests it first for a pie.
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
    // The range test lets callers index the variables without a check of their own: with three
    // variables, 0 to 2 pass and 3 becomes -1.
    return variable >= 0 && variable < m_plotSettings.variables.size() ? variable : -1;
}

// With nothing selected the tools show their own defaults. Otherwise -1 stands for no value to
// show, as when a label is selected or a pie is selected without a slice.
int Plot::getSelectionAttribute(int index) const
{
    const QVector<int> selected = getSelectedItemList(1);
    if (selected.isEmpty())
        return m_toolAttributes.getAttributeValue(index);
    // Several items have no one value to show.
    if (selected.size() > 1)
        return -1;
    const int entry = selected.first();
    const PListObject &item = m_orderList.at(entry);
    if (item.kind != PListObject::ObjectKind || item.index < 0 || item.index >= m_objects.size())
        return -1;
    const AbstractPObject *object = m_objects.at(item.index).getObject();
    if (!object)
        return -1;
    const bool inner = item.flags & PListObject::Level1Flag;
    if (object->getType() == GroupObjectType) {
        // A legend's picked entry is its selected label, as the mouse marks it.
        const auto *group = static_cast<const GroupObject *>(object);
        if (group->isLegendClass() && getOrderListLabel(group->selectedEntry)) {
            const int variable = getSelectedVariable();
            return variable >= 0 ? m_plotSettings.variables.at(variable).main.getAttribute(index) : -1;
        }
        // A part picked inside an ordinary group shows nothing, in line with
        // collectSelectionAttribute, which changes nothing for it.
        if (inner && !group->isLegendClass())
            return -1;
        // A group selected as a whole is represented by its first member.
        return getGroupAttribute(group->firstMember, index);
    }
    if (object->getType() == PlotDataObjectType && m_plotSettings.plotType == PieType) {
        const int variable = inner ? getSelectedVariable() : -1;
        return variable >= 0 ? m_plotSettings.variables.at(variable).main.getAttribute(index) : -1;
    }
    return object->getAttributeValue(index);
}

// Follows first members downwards until one is not a group, and returns that object's value. A
// chain that starts with a label, or is empty, gives -1; later members are not tried.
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
        // The group's own first member is looked at next, so a group within a group is followed to
        // its innermost level.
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
    // A label selected, or the first one inside a selected group.
    if (const PlotLabel *label = getOrderListLabel(findSelectedObject(1, 0, -1))) {
        // This is a copy, so clearing the kind below does not touch the label in the plot.
        LAttributes attributes = label->getLabelAttributes();
        // Several items are no one kind of label: no colour lock applies.
        if (selected.size() > 1)
            attributes.kind = 0;
        return attributes;
    }
    // Items without text: the menus check nothing.
    LAttributes none = current;
    // The values set here match no real choice. Whatever is not set keeps the value of the current
    // defaults.
    none.style = LAttributes::NoText;
    none.rotation = -1;
    none.justification = -1;
    none.family.clear();
    none.size = -1;
    none.color = -1;
    none.opaque = false;
    return none;
}

// What one attribute change does to the items, gathered first.
struct Plot::SelectionEdits {
    // Entry i of this list belongs to copy i in objects, and the label lists pair up the same way,
    // so the two must be appended together. The copies already hold the new values.
    QVector<int> objectEntries;
    QVector<PlotObject> objects;
    QVector<int> labelEntries;
    QVector<PlotLabel> labels;
    // Legends laid out again in the frame their members had before.
    QVector<int> legends;
    // Runs parallel to legends. Each frame is read while gathering, before a change of text can
    // alter it.
    QVector<QRectF> legendFrames;
    // Set by text edits only. A drawing attribute lists its legends too, but leaves their layout
    // alone.
    bool relayoutLegends = false;
    // Variable attributes: variable, code and value.
    QVector<std::array<int, 3>> variables;
    // The first legend and second legend groups, found before the walk.
    int legendGroups[2] = {-1, -1};
    // The drawing attribute given to new legend boxes.
    int legendIndex = 0;
    // Has a meaning only while legendIndex is above 0.
    short legendValue = 0;

    // Listed legends do not count, since a legend is recorded even if none of its members needs a
    // change.
    bool isEmpty() const
    {
        return objectEntries.isEmpty() && labelEntries.isEmpty() && variables.isEmpty() && legendIndex == 0;
    }
    // Keeps an entry from being gathered twice. A second copy would start again from the unchanged
    // object and replace the first one's result.
    bool hasObject(int entry) const { return objectEntries.contains(entry); }
};

namespace
{

// Visits every entry of the chain from first and, at any depth, of its
// member groups; a group after its members.
template <typename Visit> void walkSubtree(const Plot &plot, int first, QVector<int> &walking, const Visit &visit)
{
    OrderListWalk::walkChain(plot.getOrderList(), first, [&](int member) {
        if (const GroupObject *inner = plot.getGroupObject(member)) {
            // The list holds the groups now being walked. A group the guard does not let in is
            // still visited itself but not descended into, so a group that contains itself cannot
            // recurse without end.
            OrderListWalk::GroupGuard guard(walking, member);
            if (guard.entered())
                walkSubtree(plot, inner->firstMember, walking, visit);
        }
        visit(member);
        return true;
    });
}

// A picked pie slice or legend entry stands for its variable: its drawing
// attribute is the variable's of the same meaning (fill pattern, line and
// fill colour, line width and style; a pen pattern has none).
int variableCode(int index)
{
    // Only the line width changes its number, from index 5 to code 2. The pen pattern, index 2,
    // gives -1, and callers take only codes above 0.
    static const int codes[] = {-1, 1, -1, 3, 4, 2, 6};
    return index >= 1 && index <= 6 ? codes[index] : -1;
}

} // namespace

// Skips labels, entries already gathered and objects that hold the value already, so that an edit
// without effect leaves no undo step. The new value goes into a copy, and the plot stays as it is
// until applySelectionEdits.
void Plot::collectObjectAttribute(int entry, int index, short value, SelectionEdits &edits) const
{
    const PListObject &item = m_orderList.at(entry);
    if (item.kind != PListObject::ObjectKind || item.index < 0 || item.index >= m_objects.size() ||
        edits.hasObject(entry))
        return;
    const AbstractPObject *object = m_objects.at(item.index).getObject();
    if (!object || object->getAttributeValue(index) == value)
        return;
    PlotObject after = m_objects.at(item.index);
    after.getObject()->setAttributeValue(index, value);
    edits.objectEntries.append(entry);
    edits.objects.append(after);
}

void Plot::collectGroupAttribute(int first, int index, short value, SelectionEdits &edits) const
{
    if (first < 0)
        return;
    // Member groups keep the attribute too, for what is added to them later.
    walkSubtree(*this, first, m_groupWalk, [&](int member) { collectObjectAttribute(member, index, value, edits); });
    // The walk covers the members but not the group that holds them, which is added here.
    collectObjectAttribute(findBaseGroup(first), index, value, edits);
}

// Searches the group for selected items, going down into groups that are not selected themselves.
// For a selected item the order of the cases matters: a picked slice or legend entry must be
// recognised before the whole pie or legend, and a picked part before the whole group, or one pick
// would change everything around it.
void Plot::collectSelectionAttribute(int group, int index, short value, SelectionEdits &edits) const
{
    OrderListWalk::walkMembers(m_orderList, getGroupObject(group), group, m_groupWalk, [&](int member) {
        const PListObject &item = m_orderList.at(member);
        if (item.kind != PListObject::ObjectKind)
            return true;
        const GroupObject *inner = getGroupObject(member);
        if (!item.isSelected()) {
            if (inner)
                collectSelectionAttribute(member, index, value, edits);
            return true;
        }
        const bool picked = item.flags & PListObject::Level1Flag;
        const int type = getOrderListObjectType(member);
        if (type == PlotDataObjectType && m_plotSettings.plotType == PieType) {
            // The slice number is reduced to a variable below VariableLimit, so 101 gives 101 % 99
            // = 2. A pie selected without a slice changes nothing.
            const int segment =
                static_cast<const PlotDataObject *>(m_objects.at(item.index).getObject())->nextId;
            if (picked && segment >= 0 && variableCode(index) > 0)
                edits.variables.append({segment % VariableLimit, variableCode(index), value});
        } else if (inner && inner->isLegendClass() && getOrderListLabel(inner->selectedEntry)) {
            // The picked entry stands for its variable, as the mouse marks it.
            const int variable = getOrderListLabel(inner->selectedEntry)->symbolVariable();
            if (variable >= 0 && variableCode(index) > 0)
                edits.variables.append({variable, variableCode(index), value});
        } else if (inner && picked && !inner->isLegendClass()) {
            // An element picked inside another group has no attributes of its own.
        } else if (inner && inner->isLegendClass()) {
            // Both legends look alike: the other one takes the change too.
            const int other = edits.legendGroups[inner->groupClass == GroupObject::LegendGroup ? 1 : 0];
            for (int legend : {member, other}) {
                // The other legend may not exist, may be empty, or may be selected too and
                // gathered already.
                if (legend < 0 || edits.legends.contains(legend) || isGroupEmpty(legend))
                    continue;
                edits.legends.append(legend);
                edits.legendFrames.append(getListFrame(getGroupIndex(legend), 4));
                collectGroupAttribute(getGroupIndex(legend), index, value, edits);
            }
            // Also recorded for the settings, so that a legend box made later looks like the
            // present ones.
            edits.legendIndex = index;
            edits.legendValue = value;
        } else if (inner) {
            collectGroupAttribute(inner->firstMember, index, value, edits);
        } else {
            collectObjectAttribute(member, index, value, edits);
        }
        return true;
    });
}

// Text sits in labels and in tables; other entries are passed over. A label that already has the
// value is dropped, while a table is always gathered, as it is not compared with its old state.
void Plot::collectItemText(int entry, int attribute, const LAttributes &values, SelectionEdits &edits) const
{
    if (const PlotLabel *label = getOrderListLabel(entry)) {
        if (edits.labelEntries.contains(entry))
            return;
        PlotLabel after = *label;
        after.setAttributeValue(attribute, values);
        if (after == *label)
            return;
        edits.labelEntries.append(entry);
        edits.labels.append(after);
        return;
    }
    if (getOrderListObjectType(entry) != TableObjectType || edits.hasObject(entry))
        return;
    PlotObject after = m_objects.at(m_orderList.at(entry).index);
    auto *table = static_cast<TableObject *>(after.getObject());
    table->setTableAttribute(attribute, values);
    // New text attributes can change the space the cells need, so the copy's frame is worked out
    // again before it is stored.
    table->calcTableFrame(TableLabelOptions(m_plotSettings.labelOptions), m_resolution, m_resolution / 72.0);
    edits.objectEntries.append(entry);
    edits.objects.append(after);
}

// Reaches labels and tables at any depth, selected or not. The groups visited on the way are
// ignored by collectItemText.
void Plot::collectGroupText(int first, int attribute, const LAttributes &values, SelectionEdits &edits) const
{
    walkSubtree(*this, first, m_groupWalk, [&](int member) { collectItemText(member, attribute, values, edits); });
}

// Walks the selection like collectSelectionAttribute, but a selected group passes the change to
// all text inside it, while an unselected one is searched for selected text.
void Plot::collectSelectionText(int group, int attribute, const LAttributes &values, bool linkedColor,
                                SelectionEdits &edits) const
{
    // With text linked to the variables' colours, the labels that stand for
    // variables keep theirs.
    const auto keepsColour = [linkedColor](const GroupObject *g) {
        return linkedColor && (g->isLegendClass() || g->groupClass == GroupObject::FitEquationGroup ||
                               g->groupClass == GroupObject::ValueLabelGroup);
    };
    // Notes a legend once, with its frame from before the change, for applySelectionEdits to lay
    // it out again.
    const auto relayout = [&](int legend) {
        if (edits.legends.contains(legend))
            return;
        edits.legends.append(legend);
        edits.legendFrames.append(getListFrame(getGroupIndex(legend), 4));
        edits.relayoutLegends = true;
    };
    OrderListWalk::walkMembers(m_orderList, getGroupObject(group), group, m_groupWalk, [&](int member) {
        const bool selected = m_orderList.at(member).isSelected();
        const GroupObject *inner = getGroupObject(member);
        if (!inner) {
            if (selected)
                collectItemText(member, attribute, values, edits);
            return true;
        }
        // The whole group is skipped, even if it or a label in it is selected.
        if (keepsColour(inner))
            return true;
        if (inner->isLegendClass()) {
            // The count shows whether this legend gained any label edits. If it goes from 4 to 6
            // the legend needs a new layout; if it stays at 4, its text already had the value.
            const int before = edits.labelEntries.size();
            if (selected)
                collectGroupText(inner->firstMember, attribute, values, edits);
            else
                collectSelectionText(member, attribute, values, linkedColor, edits);
            if (edits.labelEntries.size() > before)
                relayout(member);
        } else if (selected) {
            collectGroupText(inner->firstMember, attribute, values, edits);
        } else {
            collectSelectionText(member, attribute, values, linkedColor, edits);
        }
        return true;
    });
}

// Puts the gathered copies in place, through undo steps or directly, with the same order in both
// cases: objects and labels first, then settings, then legends, and the group frames last, because
// they depend on all the rest.
void Plot::applySelectionEdits(const SelectionEdits &edits)
{
    editSelection(*this, [&](PlotWindowLink *steps) {
        if (steps) {
            // These steps act on undo only. Being first in the macro they are undone last, when
            // the old objects and labels are back: the legends are restored, then the group frames
            // are recalculated.
            steps->buildUndoRecalcGroupFrames(1);
            for (int i = 0; i < edits.legends.size(); ++i)
                steps->buildUndoSetLegend(edits.legendFrames.at(i), edits.legends.at(i));
        }
        for (int i = 0; i < edits.objectEntries.size(); ++i) {
            const int entry = edits.objectEntries.at(i);
            // Called before the change, so that the area the item covers now is repainted too.
            InvalOrderListItem(entry);
            if (steps)
                steps->buildEditObject(entry, m_objects.at(m_orderList.at(entry).index), edits.objects.at(i));
            else
                doSetPlotObject(entry, edits.objects.at(i));
        }
        for (int i = 0; i < edits.labelEntries.size(); ++i) {
            const int entry = edits.labelEntries.at(i);
            InvalOrderListItem(entry);
            if (steps)
                steps->buildEditLabel(entry, m_labels.at(m_orderList.at(entry).index), edits.labels.at(i));
            else
                doSetPlotLabel(entry, edits.labels.at(i));
        }
        if (!edits.variables.isEmpty() || edits.legendIndex > 0) {
            // Changed variables need the plot built again. New attributes for legend boxes alone
            // do not, since the boxes in the plot are edited as objects.
            const bool rebuild = !edits.variables.isEmpty();
            // The lists are captured by copy because the step can stay in the undo stack long
            // after edits is gone.
            pushSettingsStep(
                [this, variables = edits.variables, index = edits.legendIndex, value = edits.legendValue, rebuild] {
                    for (const std::array<int, 3> &v : variables)
                        m_plotSettings.variables[v[0]].main.setAttribute(v[1], short(v[2]));
                    if (index > 0)
                        m_plotSettings.frameAttributes.setAttributeValue(index, value);
                    // The step's first redo does no rebuild of its own, so it is asked for here;
                    // undo and later redos go by the flag passed below.
                    if (rebuild)
                        emit rebuildThePlot(0, false, false, false, 0);
                },
                rebuild);
        }
        // Must follow the label edits, as the layout has to fit the new text.
        if (edits.relayoutLegends)
            for (int i = 0; i < edits.legends.size(); ++i) {
                if (steps)
                    steps->buildSetLegend(edits.legendFrames.at(i), edits.legends.at(i));
                else
                    setLegend(edits.legendFrames.at(i), edits.legends.at(i));
            }
        if (steps)
            steps->buildDoRecalcGroupFrames(1);
        else
            recalcAllGroups(1);
    });
    update();
}

// Without a selection the full set of attributes becomes the default for new text, whatever the
// attribute number, and no undo step is made. With one, only the numbered attribute is taken from
// the set, and a number outside 1 to 7 does nothing.
void Plot::applyTextAttributesToSelection(int attribute, const LAttributes &attributes)
{
    if (!isSelectionAvailable(1)) {
        if (m_plotSettings.labelAttributes.isEmpty())
            m_plotSettings.labelAttributes.append(attributes);
        else
            m_plotSettings.labelAttributes.first() = attributes;
        return;
    }
    if (attribute < 1 || attribute > 7)
        return;
    SelectionEdits edits;
    // The link to the variables' colours matters for attribute 6, the colour, alone. Any other
    // attribute reaches legend labels even while the link is on.
    collectSelectionText(1, attribute, attributes,
                         attribute == 6 && m_plotSettings.labelOptions.linkTextToVariableColor, edits);
    if (edits.isEmpty())
        return;
    applySelectionEdits(edits);
    emit selectionChanged();
}

// The code is a variable's own attribute number, not a drawing index, so variableCode has no part
// here. The single change goes through applySelectionEdits to get the same undo macro and rebuild
// as the others.
void Plot::applyVarAttribute(int code, int value)
{
    if (!isSelectionAvailable(1))
        return;
    const int variable = getSelectedVariable();
    if (variable < 0 || m_plotSettings.variables.at(variable).main.getAttribute(code) == value)
        return;
    SelectionEdits edits;
    edits.variables.append({variable, code, value});
    applySelectionEdits(edits);
}

void Plot::applyDrawingAttribute(int index, int value)
{
    if (!isSelectionAvailable(1)) {
        // Nothing is selected, so the value is kept for the objects drawn next.
        m_toolAttributes.setAttributeValue(index, short(value));
        updateDefaultPlotToolAttributes();
        return;
    }
    SelectionEdits edits;
    // Looked up before the walk, which needs the other legend's entry as soon as it meets a
    // selected one.
    edits.legendGroups[0] = findNthObjectOfType(1, GroupObjectType, GroupObject::LegendGroup, 1);
    edits.legendGroups[1] = findNthObjectOfType(1, GroupObjectType, GroupObject::SecondLegendGroup, 1);
    collectSelectionAttribute(1, index, short(value), edits);
    // Drops variables that have the value already. Going backwards, a removal shifts only entries
    // that were checked before: removing number 2 of 0 to 3 moves 3 down, and 1 comes next.
    for (int i = edits.variables.size() - 1; i >= 0; --i) {
        const std::array<int, 3> &v = edits.variables.at(i);
        if (m_plotSettings.variables.at(v[0]).main.getAttribute(v[1]) == v[2])
            edits.variables.remove(i);
    }
    // The settings hold the value already, so no settings step is needed, though the objects
    // gathered may still differ.
    if (edits.legendIndex > 0 && m_plotSettings.frameAttributes.getAttributeValue(edits.legendIndex) == value)
        edits.legendIndex = 0;
    if (edits.isEmpty())
        return;
    applySelectionEdits(edits);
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
        // First in the macro, so that on undo the frames are recalculated after the lines have
        // their old shape again.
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

// With several lines selected the first one found speaks for all. A selection without a line gives
// -1, while no selection gives the line tool's own style.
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

// The entry must be a line, as the cast is not checked; both callers test the type first. The old
// object is copied before the change because the undo step needs both states.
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

// Selected groups are handed to setGroupLineType, which changes every line inside. Unselected
// groups are searched for selected lines, and items other than lines are left alone.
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

// Ignores the selected state, because selecting the group has already chosen all its members.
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

// These slots only supply the index of their drawing attribute: 1 fill pattern, 2 pen pattern, 3
// fore colour, 4 back colour, 5 line width, 6 line style. variableCode relies on the same
// numbering.
void Plot::receiveAttribForeColor(int value) { applyDrawingAttribute(3, value); }
void Plot::receiveAttribBackColor(int value) { applyDrawingAttribute(4, value); }
void Plot::receiveAttribPenPattern(int value) { applyDrawingAttribute(2, value); }
void Plot::receiveAttribFillPattern(int value) { applyDrawingAttribute(1, value); }
void Plot::receiveAttribLineStyle(int value) { applyDrawingAttribute(6, value); }
void Plot::receiveAttribLineWidth(int value) { applyDrawingAttribute(5, value); }

// Runs inside a settings step's first redo, after the new value is set. Undo and later redos do
// not come through here; SettingsStep::settled does their updates.
void Plot::settingsChangedByTool(bool notifySelection)
{
    updateMasterPlotSettings();
    markPlotChanged(true);
    if (notifySelection)
        emit selectionChanged();
    emit rebuildThePlot(0, false, false, false, 0);
}

// The tools' changes of the plot's own settings are undo steps of their
// own; a value the settings hold already changes nothing.
void Plot::receivePlotInteriorColor(int value)
{
    if (m_plotSettings.generalOptions.interiorColor == value)
        return;
    pushSettingsStep(
        [this, value] {
            m_plotSettings.generalOptions.interiorColor = short(value);
            settingsChangedByTool(false);
        },
        true);
}

void Plot::receivePlotBackgroundColor(int value)
{
    if (m_plotSettings.generalOptions.backgroundColor == value)
        return;
    pushSettingsStep(
        [this, value] {
            m_plotSettings.generalOptions.backgroundColor = short(value);
            settingsChangedByTool(false);
        },
        true);
}

// Only switching off acts, with -1 standing for no colour. Switching on changes nothing by itself:
// a colour has to arrive through receivePlotInteriorColor.
void Plot::receiveShowInteriorChanged(bool value)
{
    if (!value)
        receivePlotInteriorColor(-1);
}

// Works like receiveShowInteriorChanged, with -1 for no background colour.
void Plot::receiveShowBackgroundChanged(bool value)
{
    if (!value)
        receivePlotBackgroundColor(-1);
}

// The frame setting belongs to pies, so other plot types ignore the change and get no undo step.
void Plot::receiveShowFrameChanged(bool value)
{
    if (m_plotSettings.plotType != PieType || m_plotSettings.generalOptions.drawPieFrame == value)
        return;
    pushSettingsStep(
        [this, value] {
            m_plotSettings.generalOptions.drawPieFrame = value;
            settingsChangedByTool(false);
        },
        true);
}

void Plot::receiveAxisColorChanged(int axis, int colour)
{
    const Axis *a = m_plotSettings.axisFromCode(axis);
    if (!a || a->axisColor == colour)
        return;
    // The step captures the axis code and looks the axis up again when it runs. The null test
    // above covers that lookup too, since the code is the same.
    pushSettingsStep(
        [this, axis, colour] {
            m_plotSettings.axisFromCode(axis)->axisColor = short(colour);
            settingsChangedByTool(true);
        },
        true);
}

void Plot::receiveGridColorChanged(int axis, int colour)
{
    const Axis *a = m_plotSettings.axisFromCode(axis);
    // Only the major colour is compared. If it is unchanged, the minor grid is not touched either,
    // linked or not.
    if (!a || a->majorGridColor == colour)
        return;
    pushSettingsStep(
        [this, axis, colour] {
            Axis *changed = m_plotSettings.axisFromCode(axis);
            changed->majorGridColor = short(colour);
            // Linked grids share one colour, so the minor one follows within the same undo step.
            if (changed->linkGridColors)
                changed->minorGridColor = short(colour);
            settingsChangedByTool(false);
        },
        true);
}

// Swapping moves every axis to another side, as buildTics shows, so the plot is built again.
void Plot::receiveSwapXYChanged(bool value)
{
    if (m_plotSettings.axisOptions.swapAxes == value)
        return;
    pushSettingsStep(
        [this, value] {
            m_plotSettings.axisOptions.swapAxes = value;
            settingsChangedByTool(false);
        },
        true);
}

// True takes the axis away and false brings it back. Only a flag changes, so the axis keeps its
// limits, ticks and colours while it is gone; drawAxisTics1 draws nothing for it.
void Plot::receiveNoAxisChanged(bool value, int axis)
{
    const Axis *a = m_plotSettings.axisFromCode(axis);
    if (!a || a->noAxis() == value)
        return;
    pushSettingsStep(
        [this, axis, value] {
            Axis *changed = m_plotSettings.axisFromCode(axis);
            if (value)
                changed->setFlagsBit(Axis::NoAxisFlag);
            else
                changed->clearFlagsBit(Axis::NoAxisFlag);
            settingsChangedByTool(true);
        },
        true);
}
