// A new window joins the registry: its place in the lists and, for the
// windows that show the menus, a menu bar of its own over the shared menus;
// a single window's flags as the desktop frames it.
#include "shell/MPApplication.h"
#include "shell/ShellServices.h"
#include "core/Accessors.h"

#include <QLayout>
#include <QMenuBar>
#include <QVBoxLayout>

bool carriesMenuBar(MPWinType type)
{
    return type >= DataWindowType && type <= ClipboardType;
}

void MPApplication::addNewWindow(WindowBase *window, bool show)
{
    if (!window)
        return;
    const MPWinType type = window->getWindowType();
    if (carriesMenuBar(type))
        installWindowMenuBar(window);
    addWindowToLists(QPointer<QWidget>(window), type);
    if (show)
        window->showTheWindow();
    else
        window->hideTheWindow();
    if (isFloatingWindowType(type))
        window->adjustWindowPosition(false);
}

void MPApplication::addWindowToLists(QPointer<QWidget> window, MPWinType type)
{
    if (!window)
        return;
    if (type != ColumnFormatType)
        windowOrderList.append(window);
    switch (type) {
    case DataWindowType: {
        dataWindowOrderList.append(window);
        dataWindowList.append(window);
        const int id = getIdFromDataWindow(window);
        if (id != -1)
            dataWindowIds.insert(id, window);
        break;
    }
    case PlotWindowType: {
        plotWindowOrderList.append(window);
        plotWindowList.append(window);
        const int id = getIdFromPlotWindow(window);
        if (id != -1)
            plotWindowIds.insert(id, window);
        break;
    }
    case LayoutWindowType:
        layoutWindow = window;
        break;
    case FormulaEntryType:
        formulaEntryWindow = window;
        break;
    case MacroCalculatorType:
        macroCalculatorWindow = window;
        break;
    case PlotScriptType:
        plotScriptWindow = window;
        break;
    case ClipboardType:
        clipboardWindow = window;
        break;
    case ColumnFormatType:
        columnFormatPalette = window;
        break;
    case HistoryType:
        historyWindow = window;
        break;
    default:
        break;
    }
}

QMenuBar *MPApplication::getWindowMenuBar(const QWidget *window)
{
    return window ? window->findChild<QMenuBar *>(QStringLiteral("windowMenuBar"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void MPApplication::installWindowMenuBar(WindowBase *window)
{
    if (!menuBar || getWindowMenuBar(window))
        return;
    auto *bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("windowMenuBar"));
    // In the window whatever the desktop offers, so it is always there to be seen.
    bar->setNativeMenuBar(false);
    // The same menus, through their title actions, in the application bar's order.
    bar->addActions(menuBar->actions());
    QLayout *layout = window->layout();
    if (!layout) {
        layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->setMenuBar(bar);
}

void MPApplication::setSingleWindowFlags(WindowBase *window, bool palette)
{
    if (isWinOS()) {
        window->setWindowFlags(palette ? Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint |
                                             Qt::WindowShadeButtonHint | Qt::WindowStaysOnTopHint |
                                             Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint
                                       : Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                             Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint |
                                             Qt::WindowCloseButtonHint);
        return;
    }
    if (palette)
        window->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    else if (isMacOS())
        window->setWindowFlags(window->windowFlags() & ~Qt::WindowFullscreenButtonHint);
}
