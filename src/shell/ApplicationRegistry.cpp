// The registry's look-ups: the front windows by kind and order, the single
// windows, the data and plot windows by id and list position, and bringing a
// window to the front. The window classes are told apart through the kinds
// table, since they stand above the shell.
#include "shell/MPApplication.h"
#include "shell/WindowKinds.h"

void MPApplication::setActiveWindow(WindowBase *window)
{
    // A null or hidden window is not shown or raised; the call then only rebuilds the hide-window
    // menu.
    if (!window || !window->isVisible()) {
        buildHideWindowList();
        return;
    }
    window->raise();
    window->activateWindow();
}

QWidget *MPApplication::findFrontWindow() const
{
    // Null while no window of this application has the focus, so the answer follows Qt's active
    // window and not the order list.
    return QApplication::activeWindow();
}

WindowBase *MPApplication::findFrontWindowBase() const
{
    return getWindowBase(findFrontWindow());
}

MPWinType MPApplication::findFrontWindowType() const
{
    return getWindowType(findFrontWindowBase());
}

WindowBase *MPApplication::findFrontWindowOfType(MPWinType type, bool visibleOnly, bool skipFloating) const
{
    return findNthFrontWindowOfType(0, type, visibleOnly, skipFloating);
}

namespace {
// The walk of the front-window searches: front to back over the order list,
// counting the windows that pass. Searches for documents pass over archived
// data windows altogether, so the n-th answer is the n-th document the user
// can see in the lists.
template <class Accept>
WindowBase *findNthFront(const MPApplication &app, const QVector<QPointer<QWidget>> &order, int n,
                         bool skipArchived, Accept accept)
{
    // The front window is the last entry, so the walk runs from the end. Only accepted windows are
    // counted: with A, B, C in the list and B rejected, n = 0 gives C and n = 1 gives A. A
    // negative n, or one past the last match, gives null.
    int count = 0;
    for (int i = order.size() - 1; i >= 0; --i) {
        QWidget *widget = order.at(i);
        WindowBase *window = app.getWindowBase(widget);
        // The null test has to come first, since the accept functions dereference both pointers.
        if (!window || !accept(widget, window) || (skipArchived && app.isArchivedDataWindow(widget)))
            continue;
        if (count == n)
            return window;
        ++count;
    }
    return nullptr;
}
} // namespace

WindowBase *MPApplication::findNthFrontWindowOfType(int n, MPWinType type, bool visibleOnly, bool skipFloating) const
{
    // Archived data windows are passed over only when data windows are asked for by type; a search
    // for AnyWindowType can still return one.
    return findNthFront(*this, windowOrderList, n, type == DataWindowType,
                        [=](const QWidget *widget, const WindowBase *window) {
                            if (visibleOnly && !widget->isVisible())
                                return false;
                            if (skipFloating && window->isFloatingType())
                                return false;
                            return type == AnyWindowType || window->getWindowType() == type;
                        });
}

WindowBase *MPApplication::findNthPlotOrData(int n, bool visibleOnly) const
{
    // Data and plot windows share one count here, so n = 1 may be of either kind, and archived
    // data windows never take a place.
    return findNthFront(*this, windowOrderList, n, true, [=](const QWidget *widget, const WindowBase *window) {
        if (visibleOnly && !widget->isVisible())
            return false;
        const MPWinType type = window->getWindowType();
        return type == DataWindowType || type == PlotWindowType;
    });
}

bool MPApplication::isArchivedDataWindow(QWidget *window) const
{
    return windowKinds().isArchivedData(window);
}

LayoutWindow *MPApplication::getLayoutWindow() const
{
    return windowKinds().asLayout(layoutWindow.data());
}

FormulaEntry *MPApplication::getFormulaEntryWindow() const
{
    return windowKinds().asFormulaEntry(formulaEntryWindow.data());
}

MacroCalculator *MPApplication::getMacroCalculatorWindow() const
{
    return windowKinds().asMacroCalculator(macroCalculatorWindow.data());
}

PlotScriptWindow *MPApplication::getPlotScriptWindow() const
{
    return windowKinds().asPlotScript(plotScriptWindow.data());
}

int MPApplication::getIdFromDataWindow(QPointer<QWidget> window) const
{
    return windowKinds().dataId(window.data());
}

int MPApplication::getIdFromPlotWindow(QPointer<QWidget> window) const
{
    QWidget *widget = window.data();
    // The layout window is a plot window in layout mode, without an id.
    return windowKinds().asPlot(widget) && getWindowType(widget) == PlotWindowType
               ? windowKinds().plotId(widget)
               : -1;
}

DataWindow *MPApplication::getDataWindowFromId(int id) const
{
    // An id that is not in the table yields an empty pointer, as does one whose window has been
    // destroyed, so the kinds table is handed null in both cases.
    return windowKinds().asData(dataWindowIds.value(id).data());
}

PlotWindow *MPApplication::getPlotWindowFromId(int id) const
{
    return windowKinds().asPlot(plotWindowIds.value(id).data());
}

bool MPApplication::plotWindowFromIdIsValid(int id) const
{
    return getPlotWindowFromId(id) != nullptr;
}

namespace {
// The id of the window behind the given one in a front-last order list.
template <class IdOf, class Qualifies>
int nextWindowId(const QVector<QPointer<QWidget>> &order, QWidget *window, IdOf idOf, Qualifies qualifies)
{
    // A null window, or one not in the list, gives index -1 and so the result -1.
    const int index = window ? order.indexOf(window) : -1;
    // The search starts just behind the window and does not wrap round. In the list A, B, C with C
    // in front, C leads to B, then A if B does not qualify; A itself, at index 0, gives -1.
    for (int i = index - 1; index > 0 && i >= 0; --i) {
        QWidget *behind = order.at(i);
        // Entries of destroyed windows read as null and are skipped before the test that would
        // dereference them.
        if (behind && qualifies(behind))
            return idOf(behind);
    }
    return -1;
}
} // namespace

int MPApplication::getNextDataWindowId(QPointer<QWidget> window, bool includeHidden) const
{
    return nextWindowId(
        dataWindowOrderList, window, [this](QWidget *w) { return getIdFromDataWindow(w); },
        [=](QWidget *w) { return !isArchivedDataWindow(w) && (includeHidden || w->isVisible()); });
}

int MPApplication::getNextDataWindowId(int id, bool includeHidden) const
{
    const QPointer<QWidget> window = dataWindowIds.value(id);
    // The id is turned into its window first, because the order list holds windows; an unknown id
    // or a destroyed window gives -1.
    return window ? getNextDataWindowId(window, includeHidden) : -1;
}

int MPApplication::getNextPlotWindowID(QPointer<QWidget> window, bool includeHidden) const
{
    return nextWindowId(
        plotWindowOrderList, window, [this](QWidget *w) { return getIdFromPlotWindow(w); },
        [=](QWidget *w) { return includeHidden || w->isVisible(); });
}

int MPApplication::getNextPlotWindowID(int id, bool includeHidden) const
{
    const QPointer<QWidget> window = plotWindowIds.value(id);
    return window ? getNextPlotWindowID(window, includeHidden) : -1;
}

int MPApplication::getActivePlotWindowId() const
{
    // Walked front to back, so if several plots count as active the frontmost one answers.
    for (int i = plotWindowOrderList.size() - 1; i >= 0; --i) {
        QWidget *widget = plotWindowOrderList.at(i).data();
        if (windowKinds().isActivePlot(widget))
            return windowKinds().plotId(widget);
    }
    return -1;
}

int MPApplication::getScriptPlotId() const
{
    const PlotScriptWindow *script = getPlotScriptWindow();
    return script ? windowKinds().scriptPlotId(script) : -1;
}

bool MPApplication::isAttachedScriptPlot(QPointer<QWidget> window) const
{
    const PlotScriptWindow *script = getPlotScriptWindow();
    const int id = getIdFromPlotWindow(window);
    // The test for -1 keeps a window that is not a plot with an id from being compared with the
    // script's plot at all.
    return script && id != -1 && windowKinds().isScriptPlot(script, id);
}

PlotWindow *MPApplication::getPlotWindowFromEndPosition(int n) const
{
    // Position 0 is the end of the list, the plot added last: with five entries, n = 1 reads index
    // 3. An n of five or more makes the index negative and gives null.
    const int index = plotWindowList.size() - 1 - n;
    if (n < 0 || index < 0)
        return nullptr;
    return windowKinds().asPlot(plotWindowList.at(index).data());
}

int MPApplication::getPlotPositionFromLayoutList(int id) const
{
    int position = 0;
    for (int i = plotWindowList.size() - 1; i >= 0; --i) {
        const int entryId = getIdFromPlotWindow(plotWindowList.at(i));
        // Entries without a plot id take up no position. With ids 4, none, 7 in list order, 7 is
        // at position 0 and 4 at position 1.
        if (entryId == -1)
            continue;
        if (entryId == id)
            return position;
        ++position;
    }
    return -1;
}

bool MPApplication::isWindowChanged(QPointer<QWidget> window) const
{
    const WindowBase *base = getWindowBase(window);
    return base && base->isWindowChanged();
}

// ---- The order lists

void MPApplication::removeUndoViewWindow()
{
    // Only the pointer is forgotten; the window itself is not deleted here.
    historyWindow.clear();
}

void MPApplication::cleanWindowList(QVector<QPointer<QWidget>> &list)
{
    // Going backwards, a removal shifts only entries that were already checked, so none is
    // skipped.
    for (int i = list.size() - 1; i >= 0; --i) {
        if (!list.at(i))
            list.remove(i);
    }
}

void MPApplication::checkWindowOrderLists()
{
    // The five lists lose their entries for destroyed windows. The id tables are not touched;
    // their look-ups cope with empty pointers instead.
    for (QVector<QPointer<QWidget>> *list :
         {&windowOrderList, &dataWindowOrderList, &plotWindowOrderList, &dataWindowList, &plotWindowList})
        cleanWindowList(*list);
}

bool MPApplication::moveWindowToListFront(QPointer<QWidget> window, QVector<QPointer<QWidget>> &list)
{
    const int index = list.indexOf(window);
    // False means nothing moved: the window is not in the list or is already at its front.
    if (index < 0 || index == list.size() - 1)
        return false;
    // The front is the end of the list, so moving A in A, B, C gives B, C, A. The other windows
    // keep their order among themselves.
    list.append(list.takeAt(index));
    return true;
}

void MPApplication::moveWindowToFront(QPointer<QWidget> window)
{
    moveWindowToFront(window, getWindowType(window.data()));
}

void MPApplication::moveWindowToFront(QPointer<QWidget> window, MPWinType type)
{
    moveWindowInOrder(window, type, &MPApplication::moveWindowToListFront);
}
