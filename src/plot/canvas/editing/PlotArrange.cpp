/*
 * Groups, ungroups, aligns and reorders the selected objects, and decides what a delete does to
 * the parts the plot makes itself. Objects sit in one flat order list, chained into groups by
 * firstMember and next, and the commands copy the entries they need out of a chain before changing
 * it. Changes go through the window link when it keeps undo steps and straight to the plot
 * otherwise. Commands that can make several steps wrap them in one undo macro.
 */
#include "core/Accessors.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/TableObject.h"

#include <algorithm>

namespace
{

enum { RootEntry = 1 };

// A true result also proves that the link is not null, so callers use it without a further test.
bool hasSteps(const PlotWindowLink *link)
{
    return link && link->hasUndoSteps();
}

// The members of a group in chain order; the walk is bounded by the list.
QVector<int> chainMembers(const Plot &plot, int group)
{
    // The caller gets a copy of the chain and can relink the entries while looping over it.
    QVector<int> members;
    const GroupObject *g = plot.getGroupObject(group);
    if (!g)
        return members;
    const QVector<PListObject> &list = plot.getOrderList();
    for (int e = g->firstMember, steps = 0; e > 0 && e < list.size() && steps < list.size(); ++steps) {
        if (list.at(e).isEmpty())
            break;
        members.append(e);
        e = list.at(e).next;
    }
    return members;
}

// Everything inside the plot group is generated and never grouped.
void unselectPlotGroupItems(Plot &plot)
{
    const int plotGroup = plot.findPlotGroupIndex();
    if (plotGroup > 0)
        plot.unselectOrderListItems(plotGroup, -1, false, true);
}

} // namespace

// Items inside the plot group are unselected first, so one label selected together with one of
// them counts as a single item and nothing is grouped.
void Plot::GroupSelection()
{
    unselectPlotGroupItems(*this);
    const QVector<int> items = getSelectedItemList(1);
    if (items.size() < 2)
        return;
    // A negative entry means that no place in the list could be had; the error is reported before
    // anything has changed.
    const int entry = nextOrderListItem();
    if (entry < 0) {
        checkAndReportErrors();
        return;
    }
    if (hasSteps(m_windowLink))
        m_windowLink->buildGroupPlotItems(RootEntry, entry, items, true, true);
    else
        doGroupIndexList(RootEntry, entry, items, true, true);
    markPlotChanged(true);
}

void Plot::UnGroupSelection()
{
    const int plotGroup = findPlotGroupIndex();
    // The count is kept for the end: if items were only unselected here, the command does not
    // beep, and listeners are told that the selection changed.
    const int unselected = plotGroup > 0 ? unselectOrderListItems(plotGroup, -1, false, true) : 0;
    const int first = findFirstSelectedItem(1);
    QVector<int> groups;
    bool refused = false;
    // The groups are collected first and taken apart afterwards, because ungrouping changes the
    // chain this loop follows.
    for (int e = first, steps = 0; e > 0 && e < m_orderList.size() && steps < m_orderList.size(); ++steps) {
        if (m_orderList.at(e).isEmpty())
            break;
        if (m_orderList.at(e).isSelected() && getOrderListObjectType(e) == GroupObjectType) {
            // A group that is not the user's own ends the search with a beep, but the groups found
            // before it are still ungrouped.
            if (getGroupObject(e)->groupClass != GroupObject::UserGroup) {
                MPBeep();
                refused = true;
                break;
            }
            groups.append(e);
        }
        e = m_orderList.at(e).next;
    }
    if (!groups.isEmpty()) {
        // Asked once, so that the macro is ended exactly when it was begun.
        const bool steps = hasSteps(m_windowLink);
        if (steps)
            m_windowLink->beginUndoMacro(MiscStrings::Misc518);
        for (int group : groups) {
            const int holder = findBaseGroup(group);
            if (steps)
                m_windowLink->buildUngroupPlotItem(holder, group, true, true);
            else
                doUngroupIndex(group, true);
        }
        if (steps)
            m_windowLink->endUndoMacro();
        markPlotChanged(true);
    } else if (!refused && unselected == 0) {
        // A selection without a group: the command is refused as the others are, not silent.
        MPBeep();
    }
    if (unselected > 0)
        emit selectionChanged();
}

// Gives the move that brings frame f into line with target t. In mode 1, a target whose right edge
// is at 300 and a frame whose right edge is at 250 give (50, 0). An unknown mode gives a zero
// move, which AlignObject drops.
QPointF Plot::calcAlignOffset(int mode, const QRectF &t, const QRectF &f)
{
    switch (mode) {
    case 0: return QPointF(t.left() - f.left(), 0);
    case 1: return QPointF(t.right() - f.right(), 0);
    case 2: return QPointF(0, t.top() - f.top());
    case 3: return QPointF(0, t.bottom() - f.bottom());
    case 4: return QPointF(0, t.center().y() - f.center().y());
    case 5: return QPointF(t.center().x() - f.center().x(), 0);
    case 6: return t.center() - f.center();
    default: return QPointF(0, 0);
    }
}

void Plot::AlignSelection(int mode)
{
    if (countSelectedObjects(1, 2) < 2)
        return;
    markPlotChanged(true);
    QRectF target;
    // A selected plot frame serves as the target and is not moved itself, since AlignObject skips
    // it. Without one, the target is the frame around the whole selection, taken once before
    // anything moves.
    const int frameEntry = findSelectedObject(1, PlotDataObjectType, -1);
    if (frameEntry > 0)
        target = getListItemFrame(frameEntry, 4, false);
    else
        getSelectionFrame(1, target, 4);
    const bool steps = hasSteps(m_windowLink);
    if (steps)
        m_windowLink->beginUndoMacro(MiscStrings::Misc514);
    AlignSelectedObjects(1, target, mode);
    if (steps)
        m_windowLink->endUndoMacro();
    update();
}

// Returns how many members were selected or hold something that was. A selected group moves as a
// whole and its members are not visited; an unselected one is searched, and its frame is
// recalculated after its members have moved.
int Plot::AlignSelectedObjects(int group, const QRectF &target, int mode)
{
    int count = 0;
    for (int member : chainMembers(*this, group)) {
        if (m_orderList.at(member).isSelected()) {
            AlignObject(member, target, mode);
            ++count;
        } else if (getOrderListObjectType(member) == GroupObjectType && member != group &&
                   AlignSelectedObjects(member, target, mode) > 0) {
            calcGroupFrame(member);
            ++count;
        }
    }
    return count;
}

void Plot::AlignObject(int entry, const QRectF &target, int mode)
{
    if (!isValidOrderListIndex(entry) || getOrderListObjectType(entry) == PlotDataObjectType)
        return;
    const QPointF offset = calcAlignOffset(mode, target, getListItemFrame(entry, 4, false));
    // Leaving here keeps an object that is already in place from adding an empty undo step.
    if (offset.isNull())
        return;
    if (hasSteps(m_windowLink))
        m_windowLink->buildMoveOrderListItem(entry, offset, true, true);
    else
        moveListItem(entry, offset, true, true, true);
}

// Works through the selected members from last to first for up and from first to last otherwise.
// The order is fixed before the first shift, so relinking cannot make the loop skip or repeat a
// member.
bool Plot::ShiftSelectedObjects(int group, bool up, bool toEnd)
{
    QVector<int> members = chainMembers(*this, group);
    if (up)
        std::reverse(members.begin(), members.end());
    bool any = false;
    const bool steps = hasSteps(m_windowLink);
    for (int member : members) {
        if (!m_orderList.at(member).isSelected())
            continue;
        any = true;
        if (steps)
            m_windowLink->buildShiftListOrderItem(group, member, up, toEnd);
        else
            doShiftListOrderItem(group, member, up, toEnd);
    }
    return any;
}

namespace
{

void shiftInMacro(Plot &plot, MiscStrings::MiscStringId title, bool up, bool toEnd)
{
    // Tested before the macro begins, so that an empty selection leaves no empty macro behind.
    if (plot.findFirstSelectedItem(1) < 0)
        return;
    PlotWindowLink *link = plot.getWindowLink();
    if (hasSteps(link))
        link->beginUndoMacro(title);
    plot.ShiftSelectedObjects(RootEntry, up, toEnd);
    if (hasSteps(link))
        link->endUndoMacro();
    plot.markPlotChanged(true);
}

} // namespace

void Plot::ShiftObjectsUp() { shiftInMacro(*this, MiscStrings::Misc521, true, false); }
void Plot::ShiftObjectsDown() { shiftInMacro(*this, MiscStrings::Misc522, false, false); }
void Plot::SendObjectsToFront() { shiftInMacro(*this, MiscStrings::Misc519, true, true); }
void Plot::SendObjectsToBack() { shiftInMacro(*this, MiscStrings::Misc520, false, true); }

// True lets the caller delete the entry. For a title, a legend or a fit equation the answer is
// false and the part has already been hidden by this call, so it must not be used merely to ask.
bool Plot::checkDeleteAllowed(int type, const PListObject &entry)
{
    const bool steps = hasSteps(m_windowLink);
    // Always returns false, so that a case can hide its part and refuse the deletion in one
    // statement.
    auto hide = [&](void (PlotWindowLink::*build)(bool), void (Plot::*direct)(bool)) {
        if (steps)
            (m_windowLink->*build)(false);
        else
            (this->*direct)(false);
        return false;
    };
    switch (type) {
    case 0: {
        const PlotLabel *label =
            entry.index >= 0 && entry.index < m_labels.size() ? &m_labels.at(entry.index) : nullptr;
        if (label && label->kind == PlotLabel::TitleKind)
            return hide(&PlotWindowLink::buildSetDisplayTitle, &Plot::setDisplayTitle);
        return true;
    }
    case TableObjectType: {
        // The cast is unchecked and relies on type being the type of this very entry. An index
        // outside the list gives null, and the deletion is then allowed.
        const auto *table = entry.index >= 0 && entry.index < m_objects.size()
                                ? static_cast<const TableObject *>(m_objects.at(entry.index).getObject())
                                : nullptr;
        if (table && table->getTable().isCurveFitTable())
            return hide(&PlotWindowLink::buildSetDisplayFitEqn, &Plot::setDisplayFitEqn);
        return true;
    }
    case GroupObjectType: {
        const auto *group = entry.index >= 0 && entry.index < m_objects.size()
                                ? static_cast<const GroupObject *>(m_objects.at(entry.index).getObject())
                                : nullptr;
        if (group && group->groupClass == GroupObject::LegendGroup)
            return hide(&PlotWindowLink::buildSetDisplayLegend, &Plot::setDisplayLegend);
        // A fit equation can be a table or a group; both are hidden by the same setting.
        if (group && group->groupClass == GroupObject::FitEquationGroup)
            return hide(&PlotWindowLink::buildSetDisplayFitEqn, &Plot::setDisplayFitEqn);
        return true;
    }
    case PlotDataObjectType: return false;
    default: return true;
    }
}

// The label keeps its entry and its other properties and loses only its text; one that is already
// empty adds no undo step.
void Plot::SetEmptyLabel(int entry)
{
    const PlotLabel *label = getOrderListLabel(entry);
    if (!label || label->getText().isEmpty())
        return;
    // The edit is made on a copy because the undo step needs the label both before and after.
    PlotLabel after = *label;
    after.setText(QString());
    if (hasSteps(m_windowLink))
        m_windowLink->buildEditLabel(entry, *label, after);
    else
        doSetPlotLabel(entry, after);
}
