// The plots placed on a layout page: finding them, adding one, telling
// whether a plot window is shown, and the frame drawn round the page.
#include "plot/canvas/Plot.h"

#include "shell/WindowBase.h"
#include "core/DashPatterns.h"
#include "core/Geometry.h"
#include "core/Accessors.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/LayoutObject.h"

#include <QPainter>

// Layout objects are counted from 1, so an n of 0 or less gives -1 without a search. Callers take
// a result of 0 or less as "no such object".
int Plot::findNthLayoutEntry(int n) const
{
    if (n < 1)
        return -1;
    return findNthObjectOfType(1, LayoutObjectType, -1, n);
}

// Probes 1, 2, 3 and so on until a lookup gives no positive entry: with three layout objects the
// fourth probe ends the loop and 3 comes back. The probe and getNthLayoutObject both treat entry 0
// as not found, so a count made here fits the loops that fetch by number.
int Plot::countLayoutObjects() const
{
    int n = 0;
    while (findNthLayoutEntry(n + 1) > 0)
        ++n;
    return n;
}

// Null comes back when the number is out of range, when the entry is not of the object kind, when
// its slot lies outside m_objects, or when the object there is of another class. Callers have to
// test for it even when n is within countLayoutObjects.
LayoutObject *Plot::getNthLayoutObject(int n)
{
    const int entry = findNthLayoutEntry(n);
    if (entry <= 0 || m_orderList.at(entry).kind != PListObject::ObjectKind)
        return nullptr;
    const int slot = m_orderList.at(entry).index;
    if (slot < 0 || slot >= m_objects.size())
        return nullptr;
    return dynamic_cast<LayoutObject *>(m_objects[slot].getObject());
}

int Plot::AddLayoutObject(int position, bool select)
{
    QString name;
    // A negative position skips the lookup. Without a plot the default rectangles below stay in
    // force, and the new object stores -1 as its plot index; a position that finds no plot ends
    // the same way.
    const PlotHost *shown = position >= 0 ? getPlotFromEndPosition(position, name) : nullptr;
    QRectF frame(0, 0, 216, 216);
    QRectF axis(54, 54, 108, 108);
    if (shown) {
        frame = shown->getPlotSettings().dimensions.portRect;
        axis = shown->getPlotSettings().getLoResAxis();
    }
    const QRectF fitted = RescaleFrameToFit(frame, true);
    axis = MapRect(axis, frame, fitted);
    LayoutObjSizeRecord record;
    record.sameAsPlotWindow = true;
    record.useFrameSize = true;
    // The record holds lengths scaled by 100/72, so a fitted width of 216 is stored as 300. The
    // two heights are stored as 0.
    record.origin = QPointF(fitted.left() * 100 / 72, fitted.top() * 100 / 72);
    record.axisSize = QSizeF(axis.width() * 100 / 72, 0);
    record.frameSize = QSizeF(fitted.width() * 100 / 72, 0);
    const PlotObject holder(
        new LayoutObject(MapRectLowToRef(fitted), shown ? position : -1, record, m_toolAttributes));
    // With undo steps at hand the window link adds the object, otherwise it is added directly.
    // Both give an entry number, and the plot is marked as changed only when that is positive.
    const int entry = m_windowLink && m_windowLink->hasUndoSteps()
                          ? m_windowLink->buildAddObject(holder, 1, -1, select, true)
                          : doAddObject(holder, 1, -1, -1, select);
    if (entry > 0)
        markPlotChanged(true);
    checkAndReportErrors();
    update();
    return entry;
}

// Takes one of three ways: a negative position adds an empty, selected layout object; with nothing
// selected a new object is added for the plot; with a layout object selected, that object is
// switched to the plot.
void Plot::AddPlotToLayout(int position)
{
    if (position < 0) {
        AddLayoutObject(-1, true);
        return;
    }
    if (findFirstSelectedItem(1) <= 0) {
        AddLayoutObject(position, false);
        return;
    }
    // A selection that holds no layout object, a box say, takes no plot;
    // the user hears that nothing was placed.
    const int entry = findSelectedObject(1, LayoutObjectType, -1);
    if (entry <= 0 || m_orderList.at(entry).kind != PListObject::ObjectKind) {
        MPBeep();
        return;
    }
    const int slot = m_orderList.at(entry).index;
    auto *layout = dynamic_cast<LayoutObject *>(m_objects[slot].getObject());
    if (!layout)
        return;
    QString name;
    const PlotHost *wanted = getPlotFromEndPosition(position, name);
    if (wanted && layout->getShownPlot(this, name) == wanted) {
        // It shows that plot already: the object is chosen alone, so the
        // user sees where the plot is; chosen alone already, a beep.
        if (countSelectedObjects(1, 2) == 1) {
            MPBeep();
            return;
        }
        doClearSelection(1, false);
        selectListItem(entry, false);
        selectionChanged();
        update();
        return;
    }
    InvalObject(slot);
    const PlotObject before = m_objects[slot];
    PlotObject after = before;
    // The unchecked cast relies on the dynamic_cast above having succeeded for the same slot. The
    // edit is made on a second holder, and the undo step needs both the old and the new one.
    static_cast<LayoutObject *>(after.getObject())->setPlotIndex(this, position);
    if (m_windowLink && m_windowLink->hasUndoSteps())
        m_windowLink->buildEditObject(entry, before, after);
    else
        doSetPlotObject(entry, after);
    markPlotChanged(true);
    InvalObject(slot);
    update();
}

// Compares plotId with the window id linked to the plot that a layout object shows; layout objects
// without a plot or a window link are passed over. The repaint waits until the loop is done, so
// several matches still lead to one update.
bool Plot::checkLayoutForMatch(int plotId, bool repaint)
{
    const int count = countLayoutObjects();
    bool matched = false;
    for (int n = 1; n <= count; ++n) {
        const LayoutObject *layout = getNthLayoutObject(n);
        if (!layout)
            continue;
        QString name;
        const auto *shown = dynamic_cast<const Plot *>(layout->getShownPlot(this, name));
        const auto *link = shown ? shown->getWindowLink() : nullptr;
        if (link && link->getLinkedWindowId() == plotId)
            matched = true;
    }
    if (matched && repaint)
        update();
    return matched;
}

void Plot::noteLayoutPlotPositions()
{
    const int count = countLayoutObjects();
    for (int n = 1; n <= count; ++n)
        if (LayoutObject *layout = getNthLayoutObject(n))
            layout->notePlotIndex();
}

void Plot::doShowLayoutPlots()
{
    const int count = countLayoutObjects();
    for (int n = 1; n <= count; ++n) {
        const LayoutObject *layout = getNthLayoutObject(n);
        QString name;
        const auto *shown =
            layout ? dynamic_cast<const Plot *>(layout->getShownPlot(this, name)) : nullptr;
        if (auto *window = shown ? qobject_cast<WindowBase *>(shown->getPlotWindow()) : nullptr)
            window->showTheWindow();
    }
}

// Insets the rectangle by half the line thickness on each side, so that a line centred on the edge
// stays inside. With a scaled thickness of 2, a 100 by 50 box at 0,0 becomes 98 by 48 at 1,1.
// Thickness codes 10 and 11 have fixed insets of their own.
QRectF Plot::adjustLayoutBox(const QRectF &rect, const Attributes &attributes)
{
    const int t = attributes.lineThickness;
    if (t == 11)
        return rect.adjusted(2, 2, -1, -1);
    if (t == 10)
        return rect.adjusted(0, 0, -1, -1);
    const double d = getScaledLineThickness(t, 72);
    return QRectF(rect.x() + d / 2, rect.y() + d / 2, rect.width() - d, rect.height() - d);
}

void Plot::drawLayoutBox(QPainter *painter, const QRectF &page, const QRectF &target, double resolution, int mode)
{
    const Attributes *background = m_windowLink ? m_windowLink->getLayoutBackground() : nullptr;
    if (!painter || !background)
        return;
    // The page is first trimmed by 1 at the left and top and by 2 at the right and bottom: 612 by
    // 792 at 0,0 becomes 609 by 789 at 1,1. The inset for the line thickness comes on top of that.
    const QRectF box = adjustLayoutBox(QRectF(page.x() + 1, page.y() + 1, page.width() - 3, page.height() - 3),
                                       *background);
    BoxObject frame(MapRectLowToRef(box), *background);
    painter->save();
    frame.draw(painter, this, resolution, 1, target, 0, mode == 0, mode, false);
    painter->restore();
}
