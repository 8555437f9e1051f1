// The application's registry of open windows: the lists and their front-to-back
// order, and the look-ups that need only the window base.
#include "shell/MPApplication.h"

// Drops the first match only, and a window not in the list leaves it unchanged. QPointers compare
// by the widget they point to, so a null window would match the first entry whose widget is gone.
void MPApplication::removeWindowFromList(QPointer<QWidget> window, QVector<QPointer<QWidget>> &list)
{
    const int index = list.indexOf(window);
    if (index >= 0)
        list.remove(index);
}

namespace {
// The widget must still exist when this runs: a QPointer turns null once its widget is destroyed,
// and the early return then leaves the map and the lists as they were.
void removeFromAllLists(QHash<int, QPointer<QWidget>> &ids, int id, QVector<QPointer<QWidget>> &kindList,
                        QVector<QPointer<QWidget>> &kindOrder, QVector<QPointer<QWidget>> &order)
{
    // An unknown id yields a null QPointer, so one check covers both it and a destroyed widget.
    // The copy stays usable after the id is removed from the map.
    const QPointer<QWidget> window = ids.value(id);
    if (!window)
        return;
    ids.remove(id);
    MPApplication::removeWindowFromList(window, kindList);
    MPApplication::removeWindowFromList(window, kindOrder);
    MPApplication::removeWindowFromList(window, order);
}
} // namespace

void MPApplication::removeDataWindowFromAllLists(int id)
{
    removeFromAllLists(dataWindowIds, id, dataWindowList, dataWindowOrderList, windowOrderList);
}

void MPApplication::removePlotWindowFromAllLists(int id)
{
    removeFromAllLists(plotWindowIds, id, plotWindowList, plotWindowOrderList, windowOrderList);
}

void MPApplication::removeColumnFormatPalette()
{
    columnFormatPalette.clear();
}

// Index 0 is the back of the order. In [A, B, C], moving C takes it from index 2 and gives [C, A,
// B].
bool MPApplication::moveWindowToListBack(QPointer<QWidget> window, QVector<QPointer<QWidget>> &list)
{
    const int index = list.indexOf(window);
    // Covers a window that is absent (-1) and one already at the back (0).
    if (index <= 0)
        return false;
    list.prepend(list.takeAt(index));
    return true;
}

void MPApplication::moveWindowToBack(QPointer<QWidget> window)
{
    // A null window gets NoWindowType here, which moveWindowInOrder ignores.
    moveWindowToBack(window, getWindowType(window.data()));
}

void MPApplication::moveWindowToBack(QPointer<QWidget> window, MPWinType type)
{
    moveWindowInOrder(window, type, &MPApplication::moveWindowToListBack);
}

// The move function is a parameter so that one routine keeps windowOrderList and the order list of
// the window's kind in step. Types other than data and plot are moved in windowOrderList alone.
void MPApplication::moveWindowInOrder(QPointer<QWidget> window, MPWinType type,
                                      bool (*move)(QPointer<QWidget>, QVector<QPointer<QWidget>> &))
{
    if (!window || type == NoWindowType)
        return;
    // A window already at that end of all windows is taken to be there among its kind too.
    if (!move(window, windowOrderList))
        return;
    if (type == DataWindowType)
        move(window, dataWindowOrderList);
    else if (type == PlotWindowType)
        move(window, plotWindowOrderList);
}

MPWinType MPApplication::getWindowType(QWidget *widget) const
{
    return getWindowType(getWindowBase(widget));
}

MPWinType MPApplication::getWindowType(WindowBase *window) const
{
    return window ? window->getWindowType() : NoWindowType;
}

WindowBase *MPApplication::getWindowBase(QWidget *widget) const
{
    // The cast gives null for a null widget or one that is no WindowBase, and getWindowType turns
    // that into NoWindowType.
    return qobject_cast<WindowBase *>(widget);
}

QWidget *MPApplication::getWindowPtr(WindowBase *window) const
{
    return window;
}

bool MPApplication::isWindowVisible(WindowBase *window) const
{
    QWidget *widget = getWindowPtr(window);
    return widget && widget->isVisible();
}

// Null means either that the type has no single window, as with data and plot windows, or that its
// window does not exist now. Callers must handle both.
WindowBase *MPApplication::getSingleWindow(MPWinType type) const
{
    switch (type) {
    case LayoutWindowType:
        return getWindowBase(layoutWindow);
    case FormulaEntryType:
        return getWindowBase(formulaEntryWindow);
    case MacroCalculatorType:
        return getWindowBase(macroCalculatorWindow);
    case PlotScriptType:
        return getWindowBase(plotScriptWindow);
    case ClipboardType:
        return getWindowBase(clipboardWindow);
    case ColumnFormatType:
        return getWindowBase(columnFormatPalette);
    case HistoryType:
        return getWindowBase(historyWindow);
    default:
        return nullptr;
    }
}
