/*
 * Applies edits to objects and labels that already exist on the plot. For text options a bit mask
 * per label kind chooses which attributes are copied into each label. For arrows and layout
 * objects a dialog edits a local record, and a changed record goes to the plot as one object edit.
 * With undo steps available the changes go through the window link, otherwise straight into the
 * plot.
 */
#include "shell/MPApplication.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/objects/LayoutObject.h"
#include "plot/objects/LineObject.h"

namespace
{

// ResetRuns comes only from the dialog's Defaults; seven single edits that
// add up to every field still keep the label's style runs.
enum { PieType = 6, LineType = 1, LayoutType = 15, ResetRuns = 128 };

// A label of this kind keeps its colour while text is linked to the
// variable colours.
bool keepsVariableColour(int kind, int plotType)
{
    return kind == PlotLabel::LegendKind || kind == PlotLabel::EquationKind || kind == PlotLabel::Y2LegendKind ||
           (kind == PlotLabel::ValueKind && plotType != PieType);
}

// The label with the fields of mask taken from a.
PlotLabel maskedLabel(const PlotLabel &before, const LAttributes &a, int mask, bool keepColour)
{
    // Works on a copy, so the caller can compare it with the original and skip labels that come
    // out equal.
    PlotLabel label = before;
    const int kind = label.kind;
    // Value and standard labels do not take a rotation, and value labels no alignment either,
    // whatever the mask asks.
    const bool turns = kind != PlotLabel::ValueKind && kind != PlotLabel::StandardKind;
    const bool aligns = kind != PlotLabel::ValueKind;
    if (mask & ResetRuns) {
        // One style run with the new font and erase flag; colour, rotation
        // and alignment as the kind allows.
        label.setLabelAttributes(a, 5);
        if (!keepColour)
            label.setAttributeValue(6, a);
        if (turns)
            label.setAttributeValue(1, a);
        if (aligns)
            label.setAttributeValue(2, a);
        return label;
    }
    // The bits are independent. Mask 40 is 8 + 32, colour and rotation: a value label ignores the
    // 32, and a legend label linked to the variable colours ignores the 8.
    if (mask & 1)
        label.setAttributeValue(3, a);
    if (mask & 2)
        label.setAttributeValue(4, a);
    if (mask & 4)
        label.setAttributeValue(5, a);
    if ((mask & 8) && !keepColour)
        label.setAttributeValue(6, a);
    if ((mask & 16) && aligns)
        label.setAttributeValue(2, a);
    if ((mask & 32) && turns)
        label.setAttributeValue(1, a);
    if (mask & 64)
        label.setAttributeValue(7, a);
    return label;
}

// An edited object as one undo step of its own: the macro keeps the edit
// from merging with an earlier edit of the same entry.
void pushObjectEdit(Plot &plot, MiscStrings::MiscStringId title, int entry, const PlotObject &before,
                    const PlotObject &after)
{
    PlotWindowLink *link = plot.getWindowLink();
    // Without undo steps the object is set directly; the plot is marked changed and redrawn either
    // way.
    if (link && link->hasUndoSteps()) {
        link->beginUndoMacro(title);
        link->buildEditObject(entry, before, after);
        link->endUndoMacro();
    } else {
        plot.doSetPlotObject(entry, after);
    }
    plot.markPlotChanged(true);
    plot.update();
}

} // namespace

void Plot::applyTextOptionMasks(const QVector<int> &masks, const PlotSettings &settings)
{
    const bool linked = settings.labelOptions.linkTextToVariableColor;
    const int plotType = settings.plotType;
    const bool steps = m_windowLink && m_windowLink->hasUndoSteps();
    // Entry 0 is left out: list walks elsewhere treat index 0 as the end of a chain, not as an
    // object.
    for (int entry = 1; entry < m_orderList.size(); ++entry) {
        const PListObject &item = m_orderList.at(entry);
        if (item.isEmpty() || item.kind != PListObject::LabelKind)
            continue;
        const PlotLabel *label = getOrderListLabel(entry);
        // Free labels do not follow the settings of their kind, so the masks pass them by.
        if (!label || label->isFree())
            continue;
        const int kind = label->kind;
        // value() returns 0 for a kind outside the list, so a short or empty mask list means no
        // change. The range check that follows protects the at() call on the attributes.
        const int mask = masks.value(kind);
        if (mask == 0 || kind < 0 || kind >= settings.labelAttributes.size())
            continue;
        const bool keepColour = linked && keepsVariableColour(kind, plotType);
        const PlotLabel after = maskedLabel(*label, settings.labelAttributes.at(kind), mask, keepColour);
        // Equal labels are skipped so that they add no edit to the undo macro the caller may have
        // open.
        if (after == *label)
            continue;
        if (steps)
            m_windowLink->buildEditLabel(entry, *label, after);
        else
            doSetPlotLabel(entry, after);
    }
}

bool Plot::editArrowObject(int entry)
{
    // The type check also guards the static_cast below, which does no check of its own.
    if (!isValidOrderListIndex(entry) || getOrderListObjectType(entry) != LineType)
        return false;
    PlotObject &holder = m_objects[m_orderList.at(entry).index];
    auto *line = static_cast<LineObject *>(holder.getObject());
    // A line with arrow type 0 has no arrow head to edit and counts as not handled.
    if (!line || line->getArrowData().type == 0)
        return false;
    // The dialog takes a list of arrow heads; here it holds the one head of this line, and an
    // emptied list is treated like a cancelled dialog.
    QVector<ArrowHead> heads{line->getArrowData()};
    PlotOptionDialogs::Request r;
    r.kind = PlotOptionDialogs::Kind::EditArrowHeads;
    r.plot = this;
    r.parent = m_plotWindow;
    r.arrowHeads = &heads;
    r.arrowIndex = -1;
    if (!PlotOptionDialogs::run(r) || heads.isEmpty())
        return false;
    // True means the dialog was accepted, even though nothing changed and no undo step is made.
    if (heads.first() == line->getArrowData())
        return true;
    const PlotObject before = holder;
    PlotObject after = holder;
    static_cast<LineObject *>(after.getObject())->setArrowData(heads.first());
    pushObjectEdit(*this, MiscStrings::Misc544, entry, before, after);
    return true;
}

bool Plot::editLayoutObject(int entry)
{
    if (!isValidOrderListIndex(entry) || getOrderListObjectType(entry) != LayoutType)
        return false;
    PlotObject &holder = m_objects[m_orderList.at(entry).index];
    auto *layout = static_cast<LayoutObject *>(holder.getObject());
    if (!layout)
        return false;
    MPApplication *app = MPApplication::instance();
    const auto orientation = app ? app->getPageSetup(1).getOrientation() : QPageLayout::Portrait;
    // The dialog changes this record, and the layout object gets it only after acceptance and only
    // if it differs.
    LayoutObjSizeRecord record = layout->getSizeRecord();
    PlotOptionDialogs::Request r;
    r.kind = PlotOptionDialogs::Kind::LayoutObjectSize;
    r.plot = this;
    r.parent = m_plotWindow;
    r.layoutSize = &record;
    if (!PlotOptionDialogs::run(r))
        return false;
    if (!(record == layout->getSizeRecord())) {
        const PlotObject before = holder;
        PlotObject after = holder;
        static_cast<LayoutObject *>(after.getObject())->setSizeRecord(this, record);
        pushObjectEdit(*this, MiscStrings::Misc549, entry, before, after);
    }
    // Checked outside the branch above, because the page orientation can change while the size
    // record stays equal.
    if (app && app->getPageSetup(1).getOrientation() != orientation)
        emit app->sendPlotUpdate();
    return true;
}
