/*
 * Opens the right editor for an entry of the order list and stores what the user accepted.
 * editObject chooses by object type among the label editor, the table editor, a dialog hook and
 * adding a point to a polygon. Edits made here work on copies. When the window link keeps undo
 * steps, the old and new state go to it inside one macro, and otherwise the plot's doSet and doAdd
 * methods store the result directly. Adding new text or a new table follows the same two routes.
 */
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotDialogHooks.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/PlotDataObject.h"
#include "plot/objects/PolygonObject.h"
#include "plot/objects/TableObject.h"
#include "richtext/LabelEditor.h"
#include "richtext/TableEditor.h"
#include "richtext/TableStyles.h"

namespace
{

enum { PieType = 6 };

bool hasSteps(const PlotWindowLink *link)
{
    // A null link counts as one without steps, so callers may use m_windowLink freely once this is
    // true.
    return link && link->hasUndoSteps();
}

// The label store has room for one more label.
bool labelSlotFree(const QVector<PlotLabel> &labels)
{
    // Below the limit the store can still grow. At the limit a new label needs an entry that is
    // marked free.
    if (labels.size() < Plot::LabelStoreMax)
        return true;
    for (const PlotLabel &label : labels)
        if (label.isFree())
            return true;
    return false;
}

// The n-th label (1-based) of a group whose text is not empty; -1 when the
// labels run out first.
int firstLabelWithText(const Plot &plot, int group)
{
    // The size of the order list is just an upper bound, as the search normally ends when no n-th
    // label is found. For a group with the texts "" and "a" the second label is returned.
    for (int n = 1; n <= plot.getOrderList().size(); ++n) {
        const int entry = plot.findNthObjectOfType(group, 0, -1, n);
        if (entry < 0)
            return -1;
        const PlotLabel *label = plot.getOrderListLabel(entry);
        if (label && !label->getText().isEmpty())
            return entry;
    }
    return -1;
}

} // namespace

void Plot::doEditSelectedObject()
{
    // The zero point means that no mouse position is known. A selected polygon then shows its
    // points, but none is added.
    const int item = findFirstSelectedItem(1);
    if (item > 0)
        editObject(item, QPointF(0, 0));
}

void Plot::editObject(int entry, const QPointF &point)
{
    if (!isValidOrderListIndex(entry))
        return;
    PListObject &item = m_orderList[entry];
    const int type = item.kind == PListObject::LabelKind ? 0 : getOrderListObjectType(entry);
    switch (type) {
    case 0: editTextObject(entry, true, false); return;
    case LineObjectType: RunPlotDialog(plotDialogHooks().editArrow, *this, entry); return;
    case PolygonObjectType:
    case BezierObjectType: {
        // Points are shown and added on a selected object, so an unselected one is left as it is.
        if (!item.isSelected())
            return;
        if (!(item.flags & PListObject::Level1Flag)) {
            // The first double click shows the points.
            item.setSelLevel1(true);
            update();
            return;
        }
        // Past this test there is a polygon with its points showing and a real mouse position.
        // Bezier objects stop here.
        if (type != PolygonObjectType || point.isNull())
            return;
        PlotObject &holder = m_objects[item.index];
        const auto *polygon = static_cast<const PolygonObject *>(holder.getObject());
        // The result is the segment under the mouse, and a negative value, also used for a missing
        // polygon, ends the edit without a change.
        const int segment = polygon ? polygon->ptInPolyLine(this, point) : -1;
        if (segment < 0)
            return;
        // The point is added to after alone. This relies on copies of PlotObject having their own
        // object, because with a shared one before would change too and undo would have nothing to
        // go back to.
        const PlotObject before = holder;
        PlotObject after = holder;
        static_cast<PolygonObject *>(after.getObject())->addControlPoint(segment);
        // The edited copy is stored by one route or the other. Doing both would apply it outside
        // the undo history as well.
        if (hasSteps(m_windowLink)) {
            m_windowLink->beginUndoMacro(MiscStrings::Misc541);
            m_windowLink->buildEditObject(entry, before, after);
            m_windowLink->endUndoMacro();
        } else {
            doSetPlotObject(entry, after);
        }
        markPlotChanged(true);
        update();
        return;
    }
    case TableObjectType: editTableObject(entry); return;
    case PlotDataObjectType: editPlotObject(entry); return;
    case LayoutObjectType: RunPlotDialog(plotDialogHooks().editLayout, *this, entry); return;
    case GroupObjectType: break;
    default: return;
    }
    const GroupObject *group = getGroupObject(entry);
    if (!group)
        return;
    const int groupClass = group->groupClass;
    if (group->isLegendClass()) {
        // With a legend entry selected, the settings of its variable open in place of the text
        // editor. Negative ids are shifted by 99, so -98 opens variable 1.
        const int selected = group->selectedEntry;
        if (const PlotLabel *label = selected > 0 ? getOrderListLabel(selected) : nullptr) {
            const int id = label->labelId;
            RunPlotDialog(plotDialogHooks().variableSettings, *this, id < 0 ? id + 99 : id);
            return;
        }
        // With no legend entry selected, the first label stands for the whole legend: its text is
        // locked and its attributes are passed on to the other labels.
        const int first = findNthObjectOfType(entry, 0, -1, 1);
        if (first > 0)
            editTextObject(first, false, true);
        return;
    }
    if (group->isAxisLabelClass() || groupClass == GroupObject::FitEquationGroup ||
        groupClass == GroupObject::ValueLabelGroup) {
        // Empty labels are passed over, so the editor opens on one that has text to show the style
        // on. A group without such a label opens nothing.
        const int label = firstLabelWithText(*this, entry);
        if (label > 0)
            editTextObject(label, false, true);
        return;
    }
    if (groupClass >= 50) {
        // Groups of these classes are edited only when their base group holds value labels.
        const GroupObject *holder = getGroupObject(findBaseGroup(entry));
        const int first = findNthObjectOfType(entry, 0, -1, 1);
        if (holder && holder->groupClass == GroupObject::ValueLabelGroup && first > 0)
            editTextObject(first, false, true);
    }
}

bool Plot::editTextObject(int entry, bool textEditable, bool groupAttributes)
{
    const PlotLabel *current = getOrderListLabel(entry);
    if (!current)
        return false;
    // Both copies are taken before anything is stored, since current points at the plot's own
    // label and before must keep the old values.
    const PlotLabel before = *current;
    PlotLabel after = before;
    // The editor works on int variables, while the label keeps short values, so they are copied
    // out here and cast back after acceptance.
    int justification = after.justification;
    int rotation = after.rotation;
    bool erase = after.opaque;
    const int group = findBaseGroup(entry);
    const GroupObject *holder = getGroupObject(group);
    const bool legend = holder && holder->isLegendClass();
    // Measured before any change, because the undo step of a legend needs the frame as it was.
    const QRectF oldFrame = holder ? getListItemFrame(group, 0, false) : QRectF();
    const bool linked = m_plotSettings.labelOptions.linkTextToVariableColor;
    // The colour is locked while text follows the variable's colour and the label has a symbol, or
    // is a value label outside a pie plot. With the link off it can be chosen, and so it can for a
    // value label without a symbol on a pie.
    const bool colorEnabled =
        !(linked && (after.labelHasSymbol() ||
                     (after.kind == PlotLabel::ValueKind && m_plotSettings.plotType != PieType)));
    LabelEditor editor(after.label, justification, rotation, erase, m_colorTable, textEditable, colorEnabled,
                       m_plotWindow);
    // Cancelling returns before a macro is begun, so it leaves no empty undo step.
    if (editor.run() != QDialog::Accepted)
        return false;
    after.justification = short(justification);
    after.rotation = short(rotation);
    after.opaque = erase;
    // Kept in a variable so that the begin and end of the macro depend on the same answer.
    const bool steps = hasSteps(m_windowLink);
    if (steps) {
        m_windowLink->beginUndoMacro(legend ? MiscStrings::Misc536 : MiscStrings::Misc535);
        // The old frame goes in before the label edits and the new one after them. Undone from the
        // last step back, the macro restores the labels first and the old frame at the end.
        if (legend)
            m_windowLink->buildUndoSetLegend(oldFrame, group);
        m_windowLink->buildEditLabel(entry, before, after);
    } else {
        doSetPlotLabel(entry, after);
    }
    if (groupAttributes && holder) {
        const LAttributes attributes = after.getLabelAttributes();
        // Taken from the edited label and used for all members of the group, so a locked colour
        // selects the smaller field value for them too.
        const int fields = colorEnabled ? 2 : 1;
        for (int n = 1; n <= m_orderList.size(); ++n) {
            const int member = findNthObjectOfType(group, 0, -1, n);
            if (member < 0)
                break;
            const PlotLabel *label = getOrderListLabel(member);
            // The edited label has already been stored above, and a second step for it would be
            // superfluous.
            if (!label || member == entry)
                continue;
            PlotLabel changed = *label;
            changed.setLabelAttributes(attributes, fields);
            // Members that already have these attributes add no undo step.
            if (changed == *label)
                continue;
            if (steps)
                m_windowLink->buildEditLabel(member, *label, changed);
            else
                doSetPlotLabel(member, changed);
        }
    }
    if (legend) {
        // Has to follow the label changes and come before the frame is read, so that the new frame
        // is measured on the legend as reset. It also belongs before endUndoMacro, because the
        // frame step is part of the macro.
        resetLegend(group, false);
        const GroupObject *g = getGroupObject(group);
        const QRectF frame = g ? getListFrame(g->firstMember, 4) : QRectF();
        if (steps)
            m_windowLink->buildSetLegend(frame, group);
    }
    if (steps)
        m_windowLink->endUndoMacro();
    // Runs after the macro is closed, when the labels have their new contents.
    recalcGroupList(group);
    markPlotChanged(true);
    update();
    return true;
}

bool Plot::editTableObject(int entry)
{
    // The index is checked before the type is looked up, as this method can also be called without
    // editObject.
    if (!isValidOrderListIndex(entry) || getOrderListObjectType(entry) != TableObjectType)
        return false;
    PlotObject &holder = m_objects[m_orderList.at(entry).index];
    const auto *object = static_cast<const TableObject *>(holder.getObject());
    if (!object)
        return false;
    // The editor changes this copy, so cancelling leaves the stored table alone.
    MPTable table = object->getTable();
    const TableLabelOptions options(m_plotSettings.labelOptions);
    if (!TableEditor::editTable(table, m_colorTable, options, m_plotWindow))
        return false;
    // Marks the area of the old table for repainting. The same call after storing covers the new
    // one, which may be larger or smaller.
    InvalOrderListItem(entry);
    // The frame is worked out again before the table is stored, because the edit may have changed
    // its size.
    table.calcTableFrame(options, 72, 1, nullptr);
    const PlotObject before = holder;
    PlotObject after = holder;
    static_cast<TableObject *>(after.getObject())->getTable() = table;
    if (hasSteps(m_windowLink)) {
        m_windowLink->beginUndoMacro(MiscStrings::Misc545);
        m_windowLink->buildEditObject(entry, before, after);
        m_windowLink->endUndoMacro();
    } else {
        doSetPlotObject(entry, after);
    }
    markPlotChanged(true);
    InvalOrderListItem(entry);
    return true;
}

bool Plot::editPlotObject(int entry)
{
    if (!isValidOrderListIndex(entry) || getOrderListObjectType(entry) != PlotDataObjectType)
        return false;
    const auto *frame = static_cast<const PlotDataObject *>(getOrderListObject(entry));
    // Tells whether a part inside the frame is chosen. Without this flag a stored slice or axis id
    // is ignored and 0 is passed.
    const bool level1 = m_orderList.at(entry).flags & PListObject::Level1Flag;
    if (m_plotSettings.plotType == PieType) {
        // A slice chosen edits its variable; the whole pie chosen, the first.
        return RunPlotDialog(plotDialogHooks().variableSettings, *this,
                             level1 && frame->isNextIdSet() ? frame->nextId : 0);
    }
    // For the other plot types a chosen axis opens its own options: axisId 1 with the flag set
    // passes 1, and without the flag 0.
    return RunPlotDialog(plotDialogHooks().axisOptions, *this,
                         level1 && frame->isAxisIdSet() ? frame->axisId : 0);
}

bool Plot::addTextObject(const QPointF &point, int group, int position)
{
    // The point arrives in low coordinates here, whereas addTableObject takes a screen point and
    // maps it twice.
    const QPointF r = MapPtLowToRef(point);
    // Checked before the editor opens, so nobody types a text for which there is no room.
    if (!labelSlotFree(m_labels)) {
        m_tooManyLabels = true;
        checkAndReportErrors();
        return false;
    }
    PlotLabel label;
    label.init();
    label.kind = PlotLabel::StandardKind;
    // New text starts with the first of the plot's label attributes. If the plot has none, the
    // values from init stay.
    if (!m_plotSettings.labelAttributes.isEmpty())
        label.setLabelAttributes(m_plotSettings.labelAttributes.first(), 2);
    label.position = r;
    int justification = label.justification;
    int rotation = label.rotation;
    bool erase = label.opaque;
    bool added = false;
    {
        // The inner block ends the editor's life before the tool changes and the plot is
        // repainted.
        LabelEditor editor(label.label, justification, rotation, erase, m_colorTable, true, true, m_plotWindow);
        if (editor.run() == QDialog::Accepted) {
            label.justification = short(justification);
            label.rotation = short(rotation);
            label.opaque = erase;
            // Both routes report an entry number, and only one above 0 counts as added.
            if (hasSteps(m_windowLink))
                added = m_windowLink->buildAddLabel(label, group, position, true, true) > 0;
            else
                added = doAddLabel(label, group, position, -1, true) > 0;
            if (added)
                markPlotChanged(true);
        }
    }
    // The tool is reset after a cancelled edit too, but not when the label store was full, since
    // that case returned earlier.
    emit changeCurrentTool(0);
    update();
    return added;
}

bool Plot::addTableObject(const QPointF &point, int group, int position)
{
    MPTable table;
    const TableLabelOptions options(m_plotSettings.labelOptions);
    // Accepting an empty table has the same effect as cancelling: nothing is added.
    if (!TableEditor::editTable(table, m_colorTable, options, m_plotWindow) || table.isEmpty())
        return false;
    const QPointF r = MapPtLowToRef(MapPtScreenToLow(point));
    // The layout must be done before the table goes into the object, as the local table is not
    // used again afterwards.
    table.calcTableFrame(options, 72, 1, nullptr);
    const PlotObject holder(new TableObject(r, table, Attributes()));
    int added = -1;
    if (hasSteps(m_windowLink))
        added = m_windowLink->buildAddObject(holder, group, position, true, true);
    else
        added = doAddObject(holder, group, position, -1, true);
    if (added > 0)
        markPlotChanged(true);
    // Runs whether or not the table was added, so an error recorded on the way is reported in both
    // cases.
    checkAndReportErrors();
    update();
    return added > 0;
}
