#include "plot/windows/PlotWindowCommands.h"

#include "core/Accessors.h"
#include "plot/canvas/Plot.h"
#include "plot/windows/PlotWindow.h"

#include <utility>

namespace PlotCommands
{

AddItem::AddItem(Plot &p, Adder adder, int fixedEntry) : plot(p), add(std::move(adder)), entry(fixedEntry) {}

void AddItem::redo()
{
    // The first redo takes a free entry; later ones the same again.
    entry = add(plot, entry);
    if (report) {
        *report = entry;
        report = nullptr;
    }
    if (entry < 0)
        setObsolete(true);
}

void AddItem::undo()
{
    plot.DeleteOrderListItem(entry);
    plot.update();
}

DeleteItem::DeleteItem(PlotWindow &w, int holder, int item) : window(w), group(holder), entry(item), position(-1)
{
}

void DeleteItem::redo()
{
    Plot &plot = *window.getPlot();
    const int next = plot.isValidOrderListIndex(entry) ? plot.getOrderList().at(entry).next : -1;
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
    if (plot.readUndoObjectFromStream(saved, group, position))
        plot.recalcGroupList(group);
    plot.update();
}

MoveItem::MoveItem(Plot &p, int item, const QPointF &by, bool recalc)
    : plot(p), entry(item), offset(by), recalcGroups(recalc)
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

bool MoveItem::mergeWith(const QUndoCommand *other)
{
    const auto *o = static_cast<const MoveItem *>(other);
    if (o->entry != entry)
        return false;
    offset += o->offset;
    // The last step of a drag brings the holding groups up to date; the
    // merged step must do so too.
    recalcGroups = recalcGroups || o->recalcGroups;
    return true;
}

ResizeObject::ResizeObject(Plot &p, int item, const QRectF &from, const QRectF &to, bool repaint, bool recalc)
    : plot(p), entry(item), oldFrame(from), newFrame(to), repaintAll(repaint), recalcGroups(recalc)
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

bool ResizeObject::mergeWith(const QUndoCommand *other)
{
    const auto *o = static_cast<const ResizeObject *>(other);
    if (o->entry != entry)
        return false;
    newFrame = o->newFrame;
    return true;
}

ResizePlot::ResizePlot(Plot &p, const PlotDimensions &from, const PlotDimensions &to)
    : plot(p), oldDims(from), newDims(to)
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

ShiftItem::ShiftItem(Plot &p, int holder, int item, bool towardsFront, bool end)
    : plot(p), group(holder), entry(item), up(towardsFront), toEnd(end)
{
}

void ShiftItem::redo()
{
    kept = plot.doShiftListOrderItem(group, entry, up, toEnd);
}

void ShiftItem::undo()
{
    plot.doSetListOrderItemPosition(group, entry, kept);
}

SetDisplay::SetDisplay(Plot &p, Setter setter, bool on) : plot(p), set(setter), value(on) {}

void SetDisplay::redo()
{
    (plot.*set)(value);
    plot.update();
}

void SetDisplay::undo()
{
    (plot.*set)(!value);
    plot.update();
}

Action::Action(std::function<void()> redoAction, std::function<void()> undoAction)
    : onRedo(std::move(redoAction)), onUndo(std::move(undoAction))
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
    : plot(p), entry(item), segment(piece), offset(by), recalc(recalculate)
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

bool MovePieSection::mergeWith(const QUndoCommand *other)
{
    const auto *o = static_cast<const MovePieSection *>(other);
    if (o->entry != entry || o->segment != segment)
        return false;
    offset += o->offset;
    return true;
}

SavePlotState::SavePlotState(Plot &p) : QUndoCommand(GetMiscString(MiscStrings::Misc515)), plot(p)
{
    const QVector<PListObject> &list = plot.getOrderList();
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
}

GroupItems::GroupItems(Plot &p, int holder, int reserved, const QVector<int> &members, bool off, bool on)
    : plot(p), parent(holder), entry(reserved), items(members), unselect(off), select(on)
{
}

void GroupItems::redo()
{
    selectedBefore = plot.getSelectedItemList(1);
    plot.doClearSelection(1, true);
    emit plot.selectionChanged();
    group = plot.doGroupIndexList(parent, entry, items, unselect, select);
    if (!plot.isValidGroupIndex(group))
        group = -1;
}

void GroupItems::undo()
{
    if (group > 1)
        plot.doUngroupIndex(group, false);
    plot.doClearSelection(1, true);
    plot.doSelectItems(selectedBefore, true);
    emit plot.selectionChanged();
}

UngroupItem::UngroupItem(Plot &p, int holding, int item, bool off, bool on)
    : plot(p), holder(holding), group(item), unselect(off), select(on)
{
}

void UngroupItem::redo()
{
    selectedBefore = plot.getSelectedItemList(1);
    plot.doClearSelection(1, true);
    emit plot.selectionChanged();
    members = plot.doUngroupIndex(group, select);
}

void UngroupItem::undo()
{
    plot.doClearSelection(1, true);
    if (!members.isEmpty())
        plot.doGroupIndexList(holder, group, members, unselect, false);
    plot.doSelectItems(selectedBefore, true);
    emit plot.selectionChanged();
}

SelectItem::SelectItem(Plot &p, int item, bool on) : plot(p), entry(item), select(on) {}

void SelectItem::apply(bool on)
{
    if (on)
        plot.doSelectListItem(entry, true);
    else
        plot.doUnselectListItem(entry, true);
}

void SelectItem::redo()
{
    apply(select);
}

void SelectItem::undo()
{
    apply(!select);
}

SetLinePosition::SetLinePosition(Plot &p, int item, const QLineF &from, const QLineF &to)
    : plot(p), entry(item), before(from), after(to)
{
}

void SetLinePosition::redo()
{
    plot.doSetLinePosition(entry, after);
}

void SetLinePosition::undo()
{
    plot.doSetLinePosition(entry, before);
}

} // namespace PlotCommands
