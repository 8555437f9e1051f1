// The window side of the application object: the registry of open windows,
// the creation of documents and single windows, window activation, desktop
// events and quitting, in the forms start-up needs. The menus, the Windows
// menu lists, the clipboard and history windows and the quit questions join
// with the menu commands.
#include "app/MPApplication.h"

#include "data/DataWindow.h"
#include "docfiles/OpenDocuments.h"
#include "formulaui/FormulaEntry.h"
#include "formulaui/MacroCalculator.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/PlotScriptWindow.h"

#include <QFileOpenEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

// ---- Registry

void MPApplication::addNewWindow(WindowBase *window, bool show)
{
    if (!window)
        return;
    const MPWinType type = window->getWindowType();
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
    case DataWindowType:
        dataWindowOrderList.append(window);
        dataWindowList.append(window);
        if (auto *data = qobject_cast<DataWindow *>(window.data()))
            dataWindowIds.insert(data->getWindowId(), window);
        break;
    case PlotWindowType:
        plotWindowOrderList.append(window);
        plotWindowList.append(window);
        if (auto *plot = qobject_cast<PlotWindow *>(window.data()))
            plotWindowIds.insert(plot->getWindowId(), window);
        break;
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

namespace {
void removeFirst(QVector<QPointer<QWidget>> &list, QWidget *window)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i) == window) {
            list.remove(i);
            return;
        }
    }
}

void removeFromAllLists(QHash<int, QPointer<QWidget>> &ids, int id, QVector<QPointer<QWidget>> &kindList,
                        QVector<QPointer<QWidget>> &kindOrder, QVector<QPointer<QWidget>> &order)
{
    const QPointer<QWidget> window = ids.value(id);
    if (!window)
        return;
    ids.remove(id);
    removeFirst(kindList, window);
    removeFirst(kindOrder, window);
    removeFirst(order, window);
}

// Moves the window's entry to the end (the front); false when it was absent
// or already there.
bool moveToListFront(QVector<QPointer<QWidget>> &list, QWidget *window)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i) == window) {
            if (i == list.size() - 1)
                return false;
            list.append(list.takeAt(i));
            return true;
        }
    }
    return false;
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

void MPApplication::moveWindowToFront(QPointer<QWidget> window, MPWinType type)
{
    if (!window || type == NoWindowType)
        return;
    if (!moveToListFront(windowOrderList, window))
        return;
    if (type == DataWindowType)
        moveToListFront(dataWindowOrderList, window);
    else if (type == PlotWindowType)
        moveToListFront(plotWindowOrderList, window);
}

void MPApplication::setActiveWindow(WindowBase *window)
{
    // The Windows menu's list of hidden windows joins with the menus.
    if (!window || !window->isVisible())
        return;
    window->raise();
    window->activateWindow();
}

WindowBase *MPApplication::findFrontWindowBase() const
{
    return getWindowBase(QApplication::activeWindow());
}

WindowBase *MPApplication::findFrontWindowOfType(MPWinType type, bool visibleOnly, bool skipFloating) const
{
    return findNthFrontWindowOfType(0, type, visibleOnly, skipFloating);
}

WindowBase *MPApplication::findNthFrontWindowOfType(int n, MPWinType type, bool visibleOnly, bool skipFloating) const
{
    int count = 0;
    for (int i = windowOrderList.size() - 1; i >= 0; --i) {
        QWidget *widget = windowOrderList.at(i);
        if (!widget || (visibleOnly && !widget->isVisible()))
            continue;
        WindowBase *window = getWindowBase(widget);
        if (!window || (skipFloating && window->isFloatingType()))
            continue;
        if (type != AnyWindowType && window->getWindowType() != type)
            continue;
        if (count == n) {
            // An archived data window is never the answer of a data search.
            const auto *data = qobject_cast<DataWindow *>(window);
            if (type == DataWindowType && data && data->isArchived())
                continue;
            return window;
        }
        ++count;
    }
    return nullptr;
}

WindowBase *MPApplication::getWindowBase(QWidget *widget) const
{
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

QPoint MPApplication::getWindowPosition(WindowBase *window) const
{
    QWidget *widget = getWindowPtr(window);
    return widget ? widget->pos() : QPoint(-1, -1);
}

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

LayoutWindow *MPApplication::getLayoutWindow() const
{
    return qobject_cast<LayoutWindow *>(layoutWindow.data());
}

FormulaEntry *MPApplication::getFormulaEntryWindow() const
{
    return qobject_cast<FormulaEntry *>(formulaEntryWindow.data());
}

MacroCalculator *MPApplication::getMacroCalculatorWindow() const
{
    return qobject_cast<MacroCalculator *>(macroCalculatorWindow.data());
}

PlotScriptWindow *MPApplication::getPlotScriptWindow() const
{
    return qobject_cast<PlotScriptWindow *>(plotScriptWindow.data());
}

// ---- Data and plot windows

DataWindow *MPApplication::createNewDataWindow(int columns, int rows, bool show, bool reportErrors)
{
    if (DataWindow::m_dataWinCount >= 200) {
        if (reportErrors)
            showErrorMessage(ErrorStrings::Err2);
        return nullptr;
    }
    auto *window = new DataWindow(columns, rows, nullptr);
    addNewWindow(window, show);
    return window;
}

PlotWindow *MPApplication::createNewPlotWin(const PlotSettings &settings, const GeneralFitTable &fits, int plotType,
                                            bool show, bool reportErrors)
{
    // Disposing of the oldest plot at the limit joins with the plot windows.
    if (!PlotWindow::allowAnotherPlotWindow(0)) {
        if (reportErrors)
            showErrorMessage(ErrorStrings::Err3);
        return nullptr;
    }
    auto *window = new PlotWindow(settings, fits, plotType, nullptr);
    addNewWindow(window, show);
    return window;
}

DataWindow *MPApplication::getDataWindowFromId(int id) const
{
    return qobject_cast<DataWindow *>(dataWindowIds.value(id).data());
}

PlotWindow *MPApplication::getPlotWindowFromId(int id) const
{
    return qobject_cast<PlotWindow *>(plotWindowIds.value(id).data());
}

int MPApplication::getActivePlotWindowId() const
{
    for (int i = plotWindowOrderList.size() - 1; i >= 0; --i) {
        const auto *plot = qobject_cast<PlotWindow *>(plotWindowOrderList.at(i).data());
        if (plot && plot->isActivePlot())
            return plot->getWindowId();
    }
    return -1;
}

void MPApplication::callAutoRefresh(int dataWindowId, bool force, bool fullUpdate)
{
    Q_UNUSED(dataWindowId)
    Q_UNUSED(force)
    Q_UNUSED(fullUpdate)
    // Plots cannot rebuild themselves yet, so there is nothing to refresh.
}

void MPApplication::removeCurveFitLabel(int dataWindowId, int variable, int fitKind)
{
    Q_UNUSED(dataWindowId)
    Q_UNUSED(fitKind)
    if (variable == -1)
        return;
    // Plots cannot show fit labels yet, so there is no label to remove.
}

// ---- Single windows

void MPApplication::createNewFormulaEntryWin()
{
    addNewWindow(new FormulaEntry(nullptr), false);
}

void MPApplication::createNewMacroCalculatorWin()
{
    addNewWindow(new MacroCalculator(nullptr), false);
}

void MPApplication::createNewPlotScriptWin(bool show)
{
    addNewWindow(new PlotScriptWindow(nullptr), show);
}

LayoutWindow *MPApplication::createNewLayoutWin(bool show)
{
    if (LayoutWindow *layout = getLayoutWindow()) {
        if (!layout->checkForSaving())
            return nullptr;
        // paper sizes and recent files join here: a layout with a file joins the recent layouts.
        layout->resetToDefaults();
        if (show)
            layout->showTheWindow();
        return layout;
    }
    auto *layout = new LayoutWindow(nullptr);
    addNewWindow(layout, show);
    return layout;
}

namespace {
// Shows a single window, or hides it and hands the focus to the front window.
template <class Window>
void showOrHide(MPApplication &app, Window *window, bool show)
{
    if (show) {
        window->showTheWindow();
        return;
    }
    emit window->aboutToHide();
    window->hideTheWindow();
    app.setActiveWindow(app.findFrontWindowOfType(AnyWindowType, true, true));
}
} // namespace

void MPApplication::do_showHideFormulaEntry(bool show)
{
    if (!getFormulaEntryWindow())
        createNewFormulaEntryWin();
    if (FormulaEntry *window = getFormulaEntryWindow())
        showOrHide(*this, window, show);
}

void MPApplication::do_showHideMacroCalc(bool show)
{
    if (!getMacroCalculatorWindow())
        createNewMacroCalculatorWin();
    if (MacroCalculator *window = getMacroCalculatorWindow())
        showOrHide(*this, window, show);
}

void MPApplication::do_showHideClipboard(bool show)
{
    if (show) {
        // The clipboard window is not built yet.
        notYetAction();
        return;
    }
    setActiveWindow(findFrontWindowOfType(AnyWindowType, true, true));
}

void MPApplication::do_showHideHistory(bool show)
{
    if (show) {
        // The history window is not built yet.
        notYetAction();
        return;
    }
    setActiveWindow(findFrontWindowOfType(AnyWindowType, true, true));
}

QRect MPApplication::defaultScreenFrame() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// ---- Activation, menus and desktop events

void MPApplication::receiveWindowActivation(QWidget *window)
{
    WindowBase *base = getWindowBase(window);
    if (!base || base->getWindowType() == NoWindowType)
        return;
    moveWindowToFront(QPointer<QWidget>(window), base->getWindowType());
    // A plot's style and tools become the defaults, and the menu lists are
    // rebuilt, once plots and menus exist.
}

void MPApplication::updateMenus()
{
    WindowBase *front = findFrontWindowBase();
    if (!front)
        return;
    const MPWinType type = front->getWindowType();
    if (type != NoWindowType && type != currentWindowType) {
        // Installing the menus of the front window's type joins with the menus.
        currentWindowType = type;
    }
    front->adjustMenuState();
    front->setActiveUndoStack();
}

void MPApplication::receiveOpenFileEvent(bool printIt)
{
    if (!appStarted || !openFilesPending)
        return;
    QStringList files;
    files.swap(fileOpenQueue);
    openFilesPending = false;
    openTimerPending = false;
    if (!files.isEmpty())
        OpenFileList(files, printIt);
}

bool MPApplication::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        emit windowActivation(qobject_cast<QWidget *>(watched));

    if (abortChecking && !abortRequested) {
        switch (event->type()) {
        case QEvent::Close: {
            // Only a window being closed is an abort; a tooltip or popup closing is not.
            const auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->isWindow() && widget->windowType() != Qt::ToolTip &&
                widget->windowType() != Qt::Popup) {
                abortRequested = true;
                event->ignore();
                return true;
            }
            break;
        }
        case QEvent::Quit:
            abortRequested = true;
            return true;
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape ||
                (key->key() == Qt::Key_Period && key->modifiers().testFlag(Qt::ControlModifier)))
                abortRequested = true;
            break;
        }
        default:
            break;
        }
        return QApplication::eventFilter(watched, event);
    }

    switch (event->type()) {
    case QEvent::Quit:
        // The desktop's Quit runs the same quit as the File menu, from the event loop.
        emit sendAppQuit(true);
        return true;
    case QEvent::FileOpen: {
        const QString file = static_cast<QFileOpenEvent *>(event)->file();
        if (!file.isEmpty()) {
            fileOpenQueue.append(file);
            openFilesPending = true;
            // One timer at a time, so a batch from the desktop opens together.
            if (appStarted && !openTimerPending) {
                openTimerPending = true;
                QTimer::singleShot(300, this, [this] { receiveOpenFileEvent(false); });
            }
        }
        return true;
    }
    default:
        break;
    }
    return QApplication::eventFilter(watched, event);
}

// ---- Quit

void MPApplication::receiveAppQuit(bool save)
{
    doQuitApp(save);
}

void MPApplication::doQuitApp(bool save)
{
    if (quitInProgress)
        return;
    quitInProgress = true;
    if (abortChecking)
        abortRequested = true;
    if (save) {
        // The save questions and the preferences file join with the quit
        // commands; no document can hold changes yet.
    }
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

void MPApplication::checkQuitWithoutMenus()
{
    if (mode != StartupMode::Full || quitInProgress)
        return;
    for (const QPointer<QWidget> &entry : qAsConst(windowOrderList)) {
        const WindowBase *window = getWindowBase(entry);
        if (!window || !window->isVisible())
            continue;
        const MPWinType type = window->getWindowType();
        if (type == DataWindowType || type == PlotWindowType)
            return;
    }
    // Queued: the closing window finishes its close first.
    QTimer::singleShot(0, this, [this] { doQuitApp(true); });
}

void MPApplication::receiveReadPreferencesError()
{
    QString path;
    if (startupFilePath(MiscStrings::Misc19, FileTypes::PreferencesFile, path))
        showErrorMessage1Arg(ErrorStrings::Err18, path);
}

void MPApplication::resetPreferenceFileDefaults()
{
    // The preference groups are reset and applied by the preference record,
    // which joins with the Preferences dialog; the rest is reset here.
    // paper sizes and recent files join here: both lists emptied, both page set-ups Letter.
    // The text-import options join here with the text-codec list.
    MiscSettings &misc = miscSettingsRecord;
    misc.overwriteMode = false;
    misc.binaryClipboard = true;
    SetDefaultSeriesValues(misc.series);
    SetDefaultSliceDialogValues(misc.slice);
    SetDefaultBinDataDialogSettings(misc.binData);
    SetDefaultImageExportSettings(imageSettingsRecords[0], 3);
    SetDefaultImageExportSettings(imageSettingsRecords[1], 3);
    setEnglishOrMetric(systemUsesMetric());
    SetDefaultWindowPositions(windowPositions);
    // The recent-font list and the data-entry menu states join with the menus.
}
