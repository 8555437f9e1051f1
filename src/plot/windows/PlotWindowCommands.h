#pragma once

#include "plot/canvas/Plot.h"
#include "core/Accessors.h"
#include "plot/settings/Attributes.h"
#include "plot/objects/PListObject.h"
#include "plot/objects/PlotLabel.h"
#include "plot/objects/PlotObject.h"
#include "plot/settings/PlotDimensions.h"

#include <QByteArray>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QUndoCommand>
#include <QVector>

#include <functional>

class PlotWindow;

// The undo steps of a plot window. Each calls the plot's do-operations in
// redo and undo; the first redo happens when the step is pushed.
namespace PlotCommands
{

// Steps with the same id merge when their own rule allows it.
enum MergeId {
    SelectItemId = 1,
    UnselectItemId = 2,
    MoveItemId = 3,
    MoveGroupId = 4,
    LinePositionId = 5,
    ResizeObjectId = 7,
    EditLabelId = 8,
    EditObjectId = 9,
    ResizePlotId = 10,
    MovePieSectionId = 11
};

// The history text of adding and of editing an object of a type code.
QString addObjectText(int type);
QString editObjectText(int type);

// Adds a label, an object or a group at a fixed entry; undo deletes it.
class AddItem : public QUndoCommand
{
public:
    using Adder = std::function<int(Plot &, int entry)>;
    AddItem(Plot &plot, Adder add, int entry = -1, const QString &text = QString());
    // Adds a copy of the object under group (the root once that group is
    // gone); the step keeps the copy for its redos.
    AddItem(Plot &plot, const PlotObject &object, int group, int position, bool select);
    void redo() override;
    void undo() override;
    int addedEntry() const { return entry; }
    // The next redo writes the entry it took (or -1) there, once.
    void reportEntryTo(int *out) { report = out; }
    // The object the step adds, which it holds off the page once undone;
    // null for a label or a group.
    const PlotObject *heldObject() const { return object.hasData() ? &object : nullptr; }

private:
    Plot &plot;
    Adder add;
    int entry;
    int *report = nullptr;
    PlotObject object;
};

// Deletes an item; undo reads it back at its entry and slots.
class DeleteItem : public QUndoCommand
{
public:
    DeleteItem(PlotWindow &window, int group, int entry, bool reselect = true);
    void redo() override;
    void undo() override;
    // The record of the deleted item the step keeps for its undo.
    const QByteArray &savedRecord() const { return saved; }

private:
    PlotWindow &window;
    int group;
    int entry;
    int position;
    bool reselect;
    QByteArray saved;
};

// Replaces what an entry holds by the edited copy, and back; the item is
// changed by the first redo unless the caller changed it already (the
// replacement is the same then). Edits of one entry merge, an object's only
// while its type stays.
inline bool sameEditKind(const PlotLabel &, const PlotLabel &) { return true; }
inline bool sameEditKind(const PlotObject &a, const PlotObject &b) { return a.getType() == b.getType(); }
inline QString editText(const PlotLabel &) { return GetMiscString(MiscStrings::Misc535); }
inline QString editText(const PlotObject &before) { return editObjectText(before.getType()); }

template <typename Item, int MergeIdValue, void (Plot::*Set)(int, const Item &)>
class EditItem : public QUndoCommand
{
public:
    EditItem(Plot &p, int item, const Item &b, const Item &a)
        : QUndoCommand(editText(b)), plot(p), entry(item), before(b), after(a)
    {
    }
    void redo() override { (plot.*Set)(entry, after); }
    void undo() override { (plot.*Set)(entry, before); }
    int id() const override { return MergeIdValue; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *o = static_cast<const EditItem *>(other);
        if (o->entry != entry || !sameEditKind(o->before, before))
            return false;
        after = o->after;
        return true;
    }

private:
    Plot &plot;
    int entry;
    Item before;
    Item after;
};

using EditLabel = EditItem<PlotLabel, EditLabelId, &Plot::doSetPlotLabel>;
using EditObject = EditItem<PlotObject, EditObjectId, &Plot::doSetPlotObject>;

class MoveItem : public QUndoCommand
{
public:
    MoveItem(Plot &plot, int entry, const QPointF &offset, bool recalcGroups);
    void redo() override;
    void undo() override;
    int id() const override { return MoveItemId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    Plot &plot;
    int entry;
    QPointF offset;
    bool recalcGroups;
};

class ResizeObject : public QUndoCommand
{
public:
    ResizeObject(Plot &plot, int entry, const QRectF &oldFrame, const QRectF &newFrame, bool repaintAll,
                 bool recalcGroups);
    void redo() override;
    void undo() override;
    int id() const override { return ResizeObjectId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    Plot &plot;
    int entry;
    QRectF oldFrame;
    QRectF newFrame;
    bool repaintAll;
    bool recalcGroups;
};

class ResizePlot : public QUndoCommand
{
public:
    ResizePlot(Plot &plot, const PlotDimensions &oldDims, const PlotDimensions &newDims);
    void redo() override;
    void undo() override;
    int id() const override { return ResizePlotId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    Plot &plot;
    PlotDimensions oldDims;
    PlotDimensions newDims;
};

class ShiftItem : public QUndoCommand
{
public:
    ShiftItem(Plot &plot, int group, int entry, bool up, bool toEnd);
    void redo() override;
    void undo() override;

private:
    Plot &plot;
    int group;
    int entry;
    bool up;
    bool toEnd;
    int kept = -1;
};

// Legend, title and fit-equation display switches.
class SetDisplay : public QUndoCommand
{
public:
    using Setter = void (Plot::*)(bool);
    SetDisplay(Plot &plot, Setter set, bool value, const QString &text);
    void redo() override;
    void undo() override;

private:
    Plot &plot;
    Setter set;
    bool value;
};

// A step that acts only in redo, only in undo, or both.
class Action : public QUndoCommand
{
public:
    Action(std::function<void()> onRedo, std::function<void()> onUndo, const QString &text = QString());
    void redo() override;
    void undo() override;

private:
    std::function<void()> onRedo;
    std::function<void()> onUndo;
};

class MovePieSection : public QUndoCommand
{
public:
    MovePieSection(Plot &plot, int entry, int segment, const QPointF &offset, bool recalc);
    void redo() override;
    void undo() override;
    int id() const override { return MovePieSectionId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    Plot &plot;
    int entry;
    int segment;
    QPointF offset;
    bool recalc;
};

// The whole order list as it is now; undo puts it back.
class SavePlotState : public QUndoCommand
{
public:
    explicit SavePlotState(Plot &plot);
    void redo() override {}
    void undo() override;

private:
    Plot &plot;
    QVector<int> entryIndexes;
    QVector<PListObject> entries;
    QVector<int> objectIndexes;
    QVector<PlotObject> objects;
    QVector<int> labelIndexes;
    QVector<PlotLabel> labels;
};

// Makes a user group of items at a reserved entry; undo dissolves it and
// puts the selection back as it was.
class GroupItems : public QUndoCommand
{
public:
    GroupItems(Plot &plot, int parent, int entry, const QVector<int> &items, bool unselect, bool select);
    void redo() override;
    void undo() override;

private:
    Plot &plot;
    int parent;
    int entry;
    QVector<int> items;
    bool unselect;
    bool select;
    int group = -1;
    QVector<int> selectedBefore;
};

// Dissolves a user group into its holder; undo makes it again at its entry.
class UngroupItem : public QUndoCommand
{
public:
    UngroupItem(Plot &plot, int holder, int group, bool unselect, bool select);
    void redo() override;
    void undo() override;

private:
    Plot &plot;
    int holder;
    int group;
    bool unselect;
    bool select;
    QVector<int> members;
    QVector<int> selectedBefore;
};

// Selects or unselects entries; undo the opposite. Successive selecting
// (or unselecting) steps merge into one.
class SelectItem : public QUndoCommand
{
public:
    SelectItem(Plot &plot, int entry, bool select);
    void redo() override;
    void undo() override;
    int id() const override { return select ? SelectItemId : UnselectItemId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    void apply(bool on);
    Plot &plot;
    QVector<int> entries;
    bool select;
};

// The selection of a group as it was: undo puts it back. With clear set,
// redo also empties the group's selection.
class SaveSelection : public QUndoCommand
{
public:
    SaveSelection(Plot &plot, int group, const QVector<int> &items, bool clear);
    void redo() override;
    void undo() override;

private:
    Plot &plot;
    int group;
    QVector<int> items;
    bool clear;
};

// Moves every member of a group; steps of one group merge.
class MoveGroup : public QUndoCommand
{
public:
    MoveGroup(Plot &plot, int group, const QPointF &offset);
    void redo() override;
    void undo() override;
    int id() const override { return MoveGroupId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    void apply(const QPointF &by);
    Plot &plot;
    int group;
    QPointF offset;
};

// The six attributes of the layout page's box, before and after.
class SetLayoutBackground : public QUndoCommand
{
public:
    SetLayoutBackground(PlotWindow &window, const Attributes &before, const Attributes &after);
    void redo() override;
    void undo() override;

private:
    PlotWindow &window;
    Attributes before;
    Attributes after;
};

// The end points of a line before and after an edit.
class SetLinePosition : public QUndoCommand
{
public:
    SetLinePosition(Plot &plot, int entry, const QLineF &before, const QLineF &after);
    void redo() override;
    void undo() override;
    int id() const override { return LinePositionId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    Plot &plot;
    int entry;
    QLineF before;
    QLineF after;
};

// --- Plot dialog settings (used by src/dialogs/plot/PlotDialogSupport.cpp) ---
// The plot's whole settings before and after a dialog's OK. The item
// snapshot and the rebuilds around it are other steps of the same macro.
class SetPlotSettings : public QUndoCommand
{
public:
    SetPlotSettings(Plot &p, const PlotSettings &b, const PlotSettings &a) : plot(p), before(b), after(a) {}
    void redo() override { plot.getPlotSettings() = after; }
    void undo() override { plot.getPlotSettings() = before; }

private:
    Plot &plot;
    PlotSettings before;
    PlotSettings after;
};
// --- end of plot dialog settings ---

} // namespace PlotCommands

using PWin_MovePieSection = PlotCommands::MovePieSection;
using PWin_SavePlotState = PlotCommands::SavePlotState;
