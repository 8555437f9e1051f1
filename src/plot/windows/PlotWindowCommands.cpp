/*
 * Carries out and reverses single edits of a plot as Qt undo commands. Constructors mostly just
 * store the arguments, because QUndoStack::push() calls redo() at once and that call makes the
 * edit. Steps name items by their entry number, so undoing a deletion or redoing an addition has
 * to bring the item back under its old number, or neighbouring steps on the stack would act on the
 * wrong one. Some steps learn what undo needs only while redo runs, such as a saved item or a
 * former position. Drags and repeated selections fold into one step through mergeWith.
 */
#include "plot/windows/PlotWindowCommands.h"

#include "core/Accessors.h"
#include "plot/canvas/Plot.h"
#include "plot/windows/PlotWindow.h"

#include <utility>

namespace PlotCommands
{

namespace
{

// The number is cast straight to a string id, so the literals passed in this file must stay in
// step with the string table.
QString historyText(int id)
{
    return GetMiscString(MiscStrings::MiscStringId(id));
}

} // namespace

// Types without a case of their own, such as 12 to 14, get the general text 485; 9 and 17 share
// one text.
QString addObjectText(int type)
{
    switch (type) {
    case 1: return historyText(492);
    case 2: return historyText(486);
    case 3: return historyText(487);
    case 4: return historyText(488);
    case 5: return historyText(489);
    case 6: return historyText(490);
    case 7: return historyText(491);
    case 8: return historyText(493);
    case 9: case 17: return historyText(494);
    case 10: return historyText(495);
    case 11: return historyText(496);
    case 15: return historyText(497);
    case 16: return historyText(498);
    default: return historyText(485);
    }
}

// Runs parallel to addObjectText with each id 52 higher: type 4 gives 488 there and 540 here. A
// new type needs a case in both.
QString editObjectText(int type)
{
    switch (type) {
    case 1: return historyText(544);
    case 2: return historyText(538);
    case 3: return historyText(539);
    case 4: return historyText(540);
    case 5: return historyText(541);
    case 6: return historyText(542);
    case 7: return historyText(543);
    case 8: return historyText(545);
    case 9: case 17: return historyText(546);
    case 10: return historyText(547);
    case 11: return historyText(548);
    case 15: return historyText(549);
    case 16: return historyText(550);
    default: return historyText(537);
    }
}

// A fixedEntry of -1 lets the first redo pick the entry; any other value asks the adder for that
// entry.
AddItem::AddItem(Plot &p, Adder adder, int fixedEntry, const QString &title)
    : QUndoCommand(title), plot(p), add(std::move(adder)), entry(fixedEntry)
{
}

// The adder can be set only after the delegated constructor has run, since it captures this and
// reads the copy kept in object. A group that is no longer valid when redo runs is replaced by
// group 1, the root.
AddItem::AddItem(Plot &p, const PlotObject &added, int group, int position, bool select)
    : AddItem(p, Adder(), -1, addObjectText(added.getType()))
{
    object = added;
    add = [this, group, position, select](Plot &page, int at) {
        return page.doAddObject(object, page.isValidGroupIndex(group) ? group : 1, position, at, select);
    };
}

void AddItem::redo()
{
    // The first redo takes a free entry; later ones the same again.
    entry = add(plot, entry);
    if (report) {
        *report = entry;
        // Cleared after one write, so that later redos do not touch the caller's variable.
        report = nullptr;
    }
    // Nothing was added, so there is nothing to undo. The stack deletes an obsolete command during
    // push, so the caller has to take the result from report and not from the step.
    if (entry < 0)
        setObsolete(true);
    // An item added unselected changes no selection, which would repaint.
    plot.update();
}

// Deleting the item gives up its entry, which the next redo asks for again.
void AddItem::undo()
{
    plot.DeleteOrderListItem(entry);
    plot.update();
}

DeleteItem::DeleteItem(PlotWindow &w, int holder, int item, bool select)
    : QUndoCommand(historyText(502)), window(w), group(holder), entry(item), position(-1), reselect(select)
{
}

// Everything undo needs is read before the deletion, as the entry's links and contents are gone
// afterwards.
void DeleteItem::redo()
{
    Plot &plot = *window.getPlot();
    const int next = plot.isValidOrderListIndex(entry) ? plot.getOrderList().at(entry).next : -1;
    // The follower marks the place to return to: a next of 8 gives position 8, while a next of 0
    // or an invalid entry gives -1.
    position = next > 0 ? next : -1;
    saved = plot.writeUndoObjectToStream(entry);
    plot.DeleteOrderListItem(entry);
    plot.recalcGroupList(group);
    emit plot.selectionChanged();
    plot.update();
}

void DeleteItem::undo()
{
    Plot &plot = *window.getPlot();
    // A holding group deleted since takes the item back in the root.
    if (!plot.isValidGroupIndex(group)) {
        group = 1;
        // The remembered neighbour belonged to the vanished group and means nothing in the root.
        // The new group stays stored, so a later redo recalculates group 1.
        position = -1;
    }
    if (plot.readUndoObjectFromStream(saved, group, position)) {
        plot.recalcGroupList(group);
        // Selecting by entry relies on the item having been read back under its old number.
        if (reselect) {
            plot.doSelectListItem(entry, false);
            emit plot.selectionChanged();
        }
    }
    plot.update();
}

MoveItem::MoveItem(Plot &p, int item, const QPointF &by, bool recalc)
    : QUndoCommand(historyText(510)), plot(p), entry(item), offset(by), recalcGroups(recalc)
{
}

void MoveItem::redo()
{
    plot.moveListItem(entry, offset, true, true, recalcGroups);
}

void MoveItem::undo()
{
    plot.moveListItem(entry, -offset, true, true, recalcGroups);
}

// Qt calls mergeWith only for commands with equal ids, which makes the cast valid. The newer step
// has already been applied, so only the totals are joined: offsets (3, 0) and (2, -1) become (5,
// -1), and one undo moves the item by (-5, 1).
bool MoveItem::mergeWith(const QUndoCommand *other)
{
    const auto *o = static_cast<const MoveItem *>(other);
    if (o->entry != entry)
        return false;
    offset += o->offset;
    // The last step of a drag is the one that brings the holding groups up
    // to date, so its flag is the one the merged step keeps.
    recalcGroups = o->recalcGroups;
    return true;
}

ResizeObject::ResizeObject(Plot &p, int item, const QRectF &from, const QRectF &to, bool repaint, bool recalc)
    : QUndoCommand(historyText(552)), plot(p), entry(item), oldFrame(from), newFrame(to), repaintAll(repaint), recalcGroups(recalc)
{
}

void ResizeObject::redo()
{
    plot.doResizeListItem(entry, newFrame, repaintAll, recalcGroups);
}

void ResizeObject::undo()
{
    plot.doResizeListItem(entry, oldFrame, repaintAll, recalcGroups);
}

// The oldest oldFrame stays. Widths going 100 to 120 and then 120 to 150 merge into 100 to 150, so
// one undo returns to 100.
bool ResizeObject::mergeWith(const QUndoCommand *other)
{
    const auto *o = static_cast<const ResizeObject *>(other);
    if (o->entry != entry)
        return false;
    newFrame = o->newFrame;
    recalcGroups = o->recalcGroups;
    return true;
}

ResizePlot::ResizePlot(Plot &p, const PlotDimensions &from, const PlotDimensions &to)
    : QUndoCommand(historyText(553)), plot(p), oldDims(from), newDims(to)
{
}

void ResizePlot::redo()
{
    plot.doResizePlot(newDims, true);
}

void ResizePlot::undo()
{
    plot.doResizePlot(oldDims, true);
}

// There is no entry to compare, as the step concerns the plot as a whole; oldDims keeps the size
// from before the first resize.
bool ResizePlot::mergeWith(const QUndoCommand *other)
{
    newDims = static_cast<const ResizePlot *>(other)->newDims;
    return true;
}

ShiftItem::ShiftItem(Plot &p, int holder, int item, bool towardsFront, bool end)
    : QUndoCommand(historyText(526)), plot(p), group(holder), entry(item), up(towardsFront), toEnd(end)
{
}

void ShiftItem::redo()
{
    // The shift's return value is kept because up and toEnd alone cannot tell undo where the item
    // stood.
    kept = plot.doShiftListOrderItem(group, entry, up, toEnd);
}

void ShiftItem::undo()
{
    plot.doSetListOrderItemPosition(group, entry, kept);
}

// The setter is a pointer to a Plot member function, so one class serves several display flags.
SetDisplay::SetDisplay(Plot &p, Setter setter, bool on, const QString &title)
    : QUndoCommand(title), plot(p), set(setter), value(on)
{
}

// The Plot menu's checks follow through the selection signal.
void SetDisplay::redo()
{
    (plot.*set)(value);
    emit plot.selectionChanged();
    plot.update();
}

// Undo sets the opposite of value and not a remembered state, so it reverses exactly those steps
// that really changed the flag.
void SetDisplay::undo()
{
    (plot.*set)(!value);
    emit plot.selectionChanged();
    plot.update();
}

// Either function may be empty, which gives a step that acts in one direction only. Within a
// macro, undo runs the steps in reverse, so an undo-only step placed first acts last.
Action::Action(std::function<void()> redoAction, std::function<void()> undoAction, const QString &title)
    : QUndoCommand(title), onRedo(std::move(redoAction)), onUndo(std::move(undoAction))
{
}

void Action::redo()
{
    if (onRedo)
        onRedo();
}

void Action::undo()
{
    if (onUndo)
        onUndo();
}

MovePieSection::MovePieSection(Plot &p, int item, int piece, const QPointF &by, bool recalculate)
    : QUndoCommand(historyText(554)), plot(p), entry(item), segment(piece), offset(by), recalc(recalculate)
{
}

void MovePieSection::redo()
{
    plot.MovePieSeg(entry, segment, offset, true, recalc);
}

void MovePieSection::undo()
{
    plot.MovePieSeg(entry, segment, -offset, true, recalc);
}

// Both the item and its segment must match. Unlike MoveItem, recalc stays set once either step
// asked for it.
bool MovePieSection::mergeWith(const QUndoCommand *other)
{
    const auto *o = static_cast<const MovePieSection *>(other);
    if (o->entry != entry || o->segment != segment)
        return false;
    offset += o->offset;
    recalc = recalc || o->recalc;
    return true;
}

// The snapshot is taken here and not in redo, so the step must be constructed before the edits it
// is to reverse.
SavePlotState::SavePlotState(Plot &p) : QUndoCommand(GetMiscString(MiscStrings::Misc515)), plot(p)
{
    const QVector<PListObject> &list = plot.getOrderList();
    // Entry 0 is left out. Index and content lists run in parallel: with five entries and number 3
    // empty, entryIndexes holds 1, 2 and 4.
    for (int e = 1; e < list.size(); ++e) {
        if (!list.at(e).isEmpty()) {
            entryIndexes.append(e);
            entries.append(list.at(e));
        }
    }
    const QVector<PlotObject> &holders = plot.getObjects();
    for (int i = 0; i < holders.size(); ++i) {
        if (!holders.at(i).isEmpty()) {
            objectIndexes.append(i);
            objects.append(holders.at(i));
        }
    }
    const QVector<PlotLabel> &texts = plot.getLabels();
    for (int i = 0; i < texts.size(); ++i) {
        if (!texts.at(i).isFree()) {
            labelIndexes.append(i);
            labels.append(texts.at(i));
        }
    }
}

void SavePlotState::undo()
{
    plot.restoreOrderListState(entryIndexes, entries, objectIndexes, objects, labelIndexes, labels);
    emit plot.selectionChanged();
    plot.update();
}

GroupItems::GroupItems(Plot &p, int holder, int reserved, const QVector<int> &members, bool off, bool on)
    : QUndoCommand(historyText(517)), plot(p), parent(holder), entry(reserved), items(members), unselect(off), select(on)
{
}

void GroupItems::redo()
{
    // The selection must be read before it is cleared, or undo would have nothing to put back.
    selectedBefore = plot.getSelectedItemList(1);
    plot.doClearSelection(1, true);
    emit plot.selectionChanged();
    group = plot.doGroupIndexList(parent, entry, items, unselect, select);
    // A failed grouping is stored as -1, so undo skips the ungrouping and only restores the
    // selection.
    if (!plot.isValidGroupIndex(group))
        group = -1;
}

void GroupItems::undo()
{
    // Group 1 is the root and must not be dissolved.
    if (group > 1)
        plot.doUngroupIndex(group, false);
    plot.doClearSelection(1, true);
    plot.doSelectItems(selectedBefore, true);
    emit plot.selectionChanged();
}

UngroupItem::UngroupItem(Plot &p, int holding, int item, bool off, bool on)
    : QUndoCommand(historyText(518)), plot(p), holder(holding), group(item), unselect(off), select(on)
{
}

void UngroupItem::redo()
{
    selectedBefore = plot.getSelectedItemList(1);
    plot.doClearSelection(1, true);
    emit plot.selectionChanged();
    // The members are known only once the group is dissolved; undo rebuilds the group from this
    // list.
    members = plot.doUngroupIndex(group, select);
}

void UngroupItem::undo()
{
    plot.doClearSelection(1, true);
    // An empty list means no members were released, so only the selection is restored. The group
    // is rebuilt at its old entry and left unselected, since the saved selection follows.
    if (!members.isEmpty())
        plot.doGroupIndexList(holder, group, members, unselect, false);
    plot.doSelectItems(selectedBefore, true);
    emit plot.selectionChanged();
}

SelectItem::SelectItem(Plot &p, int item, bool on)
    : QUndoCommand(historyText(on ? 483 : 484)), plot(p), entries{item}, select(on)
{
}

void SelectItem::apply(bool on)
{
    for (int entry : entries) {
        if (on)
            plot.doSelectListItem(entry, true);
        else
            plot.doUnselectListItem(entry, true);
    }
    // One signal after the loop covers all entries of a merged step.
    emit plot.selectionChanged();
}

void SelectItem::redo()
{
    apply(select);
}

void SelectItem::undo()
{
    apply(!select);
}

// Selecting 4 and then 7 leaves one step with both entries, and a single undo unselects both. The
// merged step applies its own select flag to them all.
bool SelectItem::mergeWith(const QUndoCommand *other)
{
    entries += static_cast<const SelectItem *>(other)->entries;
    return true;
}

SaveSelection::SaveSelection(Plot &p, int holder, const QVector<int> &saved, bool clearing)
    : QUndoCommand(historyText(clearing ? 501 : 500)), plot(p), group(holder), items(saved), clear(clearing)
{
}

void SaveSelection::redo()
{
    // Without clear the step only records the selection: redo changes nothing, and undo brings the
    // recorded items back.
    if (!clear)
        return;
    plot.doClearSelection(group, true);
    emit plot.selectionChanged();
}

void SaveSelection::undo()
{
    // Cleared first, so that items selected since do not stay selected beside the restored ones.
    plot.doClearSelection(group, true);
    plot.doSelectItems(items, true);
    emit plot.selectionChanged();
}

MoveGroup::MoveGroup(Plot &p, int holder, const QPointF &by) : QUndoCommand(historyText(510)), plot(p), group(holder), offset(by)
{
}

void MoveGroup::apply(const QPointF &by)
{
    // The group may have been dissolved by the time the step runs; then nothing moves.
    if (plot.isValidGroupIndex(group))
        plot.moveOrderListItems(group, by, true);
}

void MoveGroup::redo()
{
    apply(offset);
}

void MoveGroup::undo()
{
    apply(-offset);
}

bool MoveGroup::mergeWith(const QUndoCommand *other)
{
    const auto *o = static_cast<const MoveGroup *>(other);
    if (o->group != group)
        return false;
    offset += o->offset;
    return true;
}

SetLayoutBackground::SetLayoutBackground(PlotWindow &w, const Attributes &from, const Attributes &to)
    : QUndoCommand(historyText(557)), window(w), before(from), after(to)
{
}

// Goes through the window because the page background is kept there and not in the plot.
void SetLayoutBackground::redo()
{
    window.applyPageBackground(after);
}

void SetLayoutBackground::undo()
{
    window.applyPageBackground(before);
}

SetLinePosition::SetLinePosition(Plot &p, int item, const QLineF &from, const QLineF &to)
    : QUndoCommand(historyText(525)), plot(p), entry(item), before(from), after(to)
{
}

// The line already stands at after when the step is pushed, so the first redo repeats that
// position; later ones follow an undo and really move it.
void SetLinePosition::redo()
{
    plot.doSetLinePosition(entry, after);
}

bool SetLinePosition::mergeWith(const QUndoCommand *other)
{
    const auto *o = static_cast<const SetLinePosition *>(other);
    if (o->entry != entry)
        return false;
    // Only the end position advances; before keeps the line as it was ahead of the first merged
    // step.
    after = o->after;
    return true;
}

void SetLinePosition::undo()
{
    plot.doSetLinePosition(entry, before);
}

} // namespace PlotCommands
