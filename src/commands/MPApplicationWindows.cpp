// The window side of the application object: the registry of open windows
// with their front-to-back order and ids, the creation of documents within
// their limits, window activation and the menu switch, desktop events and the
// abort keys, and the quit when the last window with the menus goes.
#include "shell/MPApplication.h"
#include "shell/FramePlacement.h"
#include "shell/ShellServices.h"

#include "data/window/DataWindow.h"
#include "docfiles/OpenDocuments.h"
#include "formulaui/FormulaEntry.h"
#include "formulaui/MacroCalculator.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/PlotScriptWindow.h"

#include <QDataStream>
#include <QDialog>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QTimer>
#include <numeric>

namespace {
constexpr int MaxDataWindows = 200;

// The window types that show the menus in a bar of their own.
bool carriesMenuBar(MPWinType type)
{
    return type >= DataWindowType && type <= ClipboardType;
}

// The queued documents that were named on the command line; the program has
// one application object.
QStringList &commandLineDocuments()
{
    static QStringList documents;
    return documents;
}
} // namespace

// ---- Registry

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

void MPApplication::removeUndoViewWindow()
{
    historyWindow.clear();
}

void MPApplication::cleanWindowList(QVector<QPointer<QWidget>> &list)
{
    for (int i = list.size() - 1; i >= 0; --i) {
        if (!list.at(i))
            list.remove(i);
    }
}

void MPApplication::checkWindowOrderLists()
{
    for (QVector<QPointer<QWidget>> *list :
         {&windowOrderList, &dataWindowOrderList, &plotWindowOrderList, &dataWindowList, &plotWindowList})
        cleanWindowList(*list);
}

void MPApplication::addOpenFileList(const QVector<QString> &files)
{
    fileOpenQueue = QStringList(files.toList());
    commandLineDocuments().clear();
    openFilesPending = true;
    receiveOpenFileEvent(false);
}

bool MPApplication::moveWindowToListFront(QPointer<QWidget> window, QVector<QPointer<QWidget>> &list)
{
    const int index = list.indexOf(window);
    if (index < 0 || index == list.size() - 1)
        return false;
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

// ---- Data and plot windows

DataWindow *MPApplication::createNewDataWindow(int columns, int rows, bool show, bool reportErrors)
{
    if (DataWindow::m_dataWinCount >= MaxDataWindows) {
        if (reportErrors)
            showErrorMessage(ErrorStrings::Err2);
        return nullptr;
    }
    // A hidden window, as an import's, makes its grid when it is first
    // shown or asked about, at the size it has by then.
    auto *window = new DataWindow(columns, rows, nullptr, !show);
    addNewWindow(window, show);
    return window;
}

DataWindow *MPApplication::cloneDataWindow(const DataWindow *source, bool show, bool reportErrors)
{
    if (!source || DataWindow::m_dataWinCount >= MaxDataWindows) {
        if (source && reportErrors)
            showErrorMessage(ErrorStrings::Err2);
        return nullptr;
    }
    // A hidden copy makes its grid when it is first shown or asked about.
    auto *window = new DataWindow(*source, nullptr, !show);
    addNewWindow(window, show);
    return window;
}

int MPApplication::getDisposePlot(int excludeId) const
{
    const int active = getActivePlotWindowId();
    const int script = getScriptPlotId();
    for (const QPointer<QWidget> &entry : plotWindowList) {
        const int id = getIdFromPlotWindow(entry);
        if (id != -1 && id != excludeId && id != script && id != active)
            return id;
    }
    return -1;
}

bool MPApplication::disposeOldestPlot(int excludeId)
{
    int dispose = getDisposePlot(excludeId);
    PlotWindow *plot = getPlotWindowFromId(dispose);
    if (plot && offerCloseAtPlotLimit) {
        switch (showSaveWindowMessage(MiscStrings::Misc901, plot->getWindowName(), plot)) {
        case 1:
            return false;
        case 2:
            break;
        default:
            // A save that failed or was cancelled keeps the plot: doSave
            // answers true when nothing was saved.
            if (plot->doSave() || plot->isWindowChanged())
                plot = nullptr;
            break;
        }
    }
    // Its changes were saved or discarded above, or the user chose to lose them.
    if (plot)
        plot->closeWindow(MP::DiscardChanges);
    return true;
}

PlotWindow *MPApplication::createNewPlotWin(const PlotSettings &settings, const GeneralFitTable &fits, int plotType,
                                            bool show, bool reportErrors)
{
    if (!PlotWindow::allowAnotherPlotWindow(0)) {
        if (!disposeOldestPlot(-1))
            return nullptr;
        if (!PlotWindow::allowAnotherPlotWindow(0)) {
            if (reportErrors)
                showErrorMessage(ErrorStrings::Err3);
            return nullptr;
        }
    }
    auto *window = new PlotWindow(settings, fits, plotType, nullptr);
    addNewWindow(window, show);
    return window;
}

PlotWindow *MPApplication::clonePlotWindow(const PlotWindow *source, bool show, bool reportErrors)
{
    if (!PlotWindow::allowAnotherPlotWindow(0)) {
        // The same offer as for a new plot: a copy never disposes of a plot's
        // changes without asking. The source itself is never disposed of.
        if (source && !disposeOldestPlot(source->getWindowId()))
            return nullptr;
        if (!source || !PlotWindow::allowAnotherPlotWindow(0)) {
            if (reportErrors)
                showErrorMessage(ErrorStrings::Err3);
            return nullptr;
        }
    }
    if (!source)
        return nullptr;
    auto *window = new PlotWindow(*source, nullptr);
    addNewWindow(window, show);
    return window;
}

bool MPApplication::isPlotOleServer(int id) const
{
    Q_UNUSED(id)
    return false;
}

bool MPApplication::checkForModifiedDataWindows() const
{
    for (const QPointer<QWidget> &entry : dataWindowList) {
        if (entry && !isArchivedDataWindow(entry) && isWindowChanged(entry))
            return true;
    }
    return false;
}

bool MPApplication::checkForModifiedPlotWindows() const
{
    for (const QPointer<QWidget> &entry : plotWindowList) {
        if (entry && !isAttachedScriptPlot(entry) && isWindowChanged(entry))
            return true;
    }
    return false;
}

namespace {
// Asks once whether any of a kind's modified windows are to be saved: the
// close option for all of them, or -1 when the user cancelled.
int askCloseAllOption(MPApplication &app, bool modified, MiscStrings::MiscStringId question)
{
    if (!modified)
        return MP::DiscardChanges;
    switch (app.showSaveWindowClassMessage(question, nullptr)) {
    case 1:
        return -1;
    case 2:
        return MP::DiscardChanges;
    default:
        // Each modified window then asks for itself.
        return MP::AskSave;
    }
}
} // namespace

bool MPApplication::doCloseAllDataWindows()
{
    const int option = askCloseAllOption(*this, checkForModifiedDataWindows(), MiscStrings::Misc154);
    return option >= 0 && closeAllDataWindows(MP::SaveOptions(option));
}

bool MPApplication::doCloseAllPlotWindows()
{
    const int option = askCloseAllOption(*this, checkForModifiedPlotWindows(), MiscStrings::Misc155);
    const bool closed = option >= 0 && closeAllPlotWindows(MP::SaveOptions(option));
    if (LayoutWindow *layout = getLayoutWindow()) {
        if (layout->isVisible()) {
            layout->getPageWidget()->update();
            layoutNeedsUpdate = false;
        }
    }
    return closed;
}

bool MPApplication::closeAllDataWindows(MP::SaveOptions option)
{
    // A copy: each accepted close leaves the live lists.
    const QVector<QPointer<QWidget>> windows = dataWindowOrderList;
    for (int i = windows.size() - 1; i >= 0; --i) {
        WindowBase *window = getWindowBase(windows.at(i));
        if (!window || isArchivedDataWindow(window))
            continue;
        if (!window->closeWindow(option))
            return false;
    }
    return true;
}

bool MPApplication::closeAllPlotWindows(MP::SaveOptions option)
{
    const QVector<QPointer<QWidget>> windows = plotWindowOrderList;
    for (int i = windows.size() - 1; i >= 0; --i) {
        auto *plot = qobject_cast<PlotWindow *>(windows.at(i).data());
        if (!plot || isAttachedScriptPlot(windows.at(i)))
            continue;
        if (!plot->closeWindow(option) && !isPlotOleServer(plot->getWindowId()))
            return false;
    }
    return true;
}

void MPApplication::doCloseAllVisibleWindows()
{
    const QVector<QPointer<QWidget>> windows = windowOrderList;
    for (int i = windows.size() - 1; i >= 0; --i) {
        WindowBase *window = getWindowBase(windows.at(i));
        if (!window || isArchivedDataWindow(window) || !window->isVisible())
            continue;
        if (!window->doClose(true))
            return;
    }
}

bool MPApplication::areAnyDocsOpen() const
{
    for (const QPointer<QWidget> &entry : dataWindowOrderList) {
        if (entry && !isArchivedDataWindow(entry))
            return true;
    }
    for (const QPointer<QWidget> &entry : plotWindowOrderList) {
        if (entry && !isAttachedScriptPlot(entry))
            return true;
    }
    return false;
}

void MPApplication::updateDataWindow(QPointer<QWidget> window)
{
    updateDataWindow(qobject_cast<DataWindow *>(window.data()));
}

void MPApplication::updateDataWindow(DataWindow *window)
{
    if (window && !window->isArchived())
        window->update();
}

void MPApplication::updateAllDataWindows()
{
    const QVector<QPointer<QWidget>> windows = dataWindowOrderList;
    for (const QPointer<QWidget> &entry : windows)
        updateDataWindow(entry);
}

void MPApplication::updatePlotWindow(QPointer<QWidget> window)
{
    updatePlotWindow(qobject_cast<PlotWindow *>(window.data()));
}

void MPApplication::updatePlotWindow(PlotWindow *window)
{
    if (window)
        window->update();
}

void MPApplication::updateAllPlotWindows()
{
    const QVector<QPointer<QWidget>> windows = plotWindowOrderList;
    for (const QPointer<QWidget> &entry : windows)
        updatePlotWindow(entry);
}

void MPApplication::hidePlotWindow(PlotWindow *window)
{
    if (!window)
        return;
    window->hideTheWindow();
    moveWindowToBack(QPointer<QWidget>(window->getBaseWindowWidget()));
}

namespace {
template <typename Action>
void forEachLiveDataWindow(const QVector<QPointer<QWidget>> &list, Action action)
{
    const QVector<QPointer<QWidget>> windows = list;
    for (const QPointer<QWidget> &entry : windows) {
        if (auto *window = qobject_cast<DataWindow *>(entry.data()))
            action(window);
    }
}
} // namespace

void MPApplication::updateDWinDefaultRowHeight(int height)
{
    forEachLiveDataWindow(dataWindowOrderList, [height](DataWindow *window) { window->setDefaultRowHeight(height); });
}

void MPApplication::updateDWinDefaultColumnWidth(int width)
{
    forEachLiveDataWindow(dataWindowOrderList, [width](DataWindow *window) { window->setDefaultColumnWidth(width); });
}

void MPApplication::updateAllDataWindowsEditArea()
{
    forEachLiveDataWindow(dataWindowOrderList, [](DataWindow *window) {
        window->updateEditAreaFontandSize();
        window->updateEditAreaRowNumbers();
    });
}

void MPApplication::updateAllEditorWindows()
{
    if (FormulaEntry *formula = getFormulaEntryWindow()) {
        formula->updateEditorFontandSize();
        formula->updateEditorRowNumbers();
    }
    if (MacroCalculator *calculatorWindow = getMacroCalculatorWindow()) {
        calculatorWindow->updateEditorFontandSize();
        calculatorWindow->updateEditorRowNumbers();
    }
    updateAllDataWindowsEditArea();
}

void ClearColumnFits(DataWindow *window, const QVector<int> &columns, bool undoable)
{
    bool lost = false;
    for (int column : columns) {
        if (column >= 0 && column < window->getColumnCount() && window->columnHasCurveFit(column)) {
            window->deleteColumnCurveFits(column, undoable);
            lost = true;
        }
    }
    // Lost fits are a change of the window, so that closing it asks about saving.
    if (lost)
        window->setWindowChanged(true);
}

void ClearDataWindowFits(DataWindow *window, bool undoable)
{
    QVector<int> all(window->getColumnCount());
    std::iota(all.begin(), all.end(), 0);
    ClearColumnFits(window, all, undoable);
}

void MPApplication::clearFit(bool undoable)
{
    forEachLiveDataWindow(dataWindowOrderList, [undoable](DataWindow *window) {
        if (!window->isArchived())
            ClearDataWindowFits(window, undoable);
    });
    // The plot builders will call this before a build from a new selection;
    // the front plot's own fits join then.
}

void MPApplication::checkLayoutPageForUpdate(int plotId)
{
    LayoutWindow *layout = getLayoutWindow();
    if (!layout || !layout->isVisible())
        return;
    if (plotId == -1)
        layout->getPlot()->update();
    else
        layout->getPlot()->checkLayoutForMatch(plotId, true);
    layoutNeedsUpdate = false;
}

bool MPApplication::checkLayoutPageForPlotIdMatch(int plotId) const
{
    LayoutWindow *layout = getLayoutWindow();
    return layout && layout->getPlot()->checkLayoutForMatch(plotId, false);
}

// ---- Activation, menus and desktop events

void MPApplication::connectWindowEvents()
{
    connect(this, &MPApplication::windowActivation, this, &MPApplication::receiveWindowActivation,
            Qt::UniqueConnection);
    connect(this, &QApplication::focusChanged, this, &MPApplication::updateMenus, Qt::UniqueConnection);
    // A window none of whose widgets takes the focus changes no focus when it
    // comes to the front, yet its menus must follow it.
    connect(this, &MPApplication::windowActivation, this, &MPApplication::updateMenus, Qt::UniqueConnection);
}

void MPApplication::receiveWindowActivation(QWidget *window)
{
    WindowBase *base = getWindowBase(window);
    if (!base || base->getWindowType() == NoWindowType)
        return;
    moveWindowToFront(QPointer<QWidget>(window), base->getWindowType());
    if (auto *plot = qobject_cast<PlotWindow *>(base); plot && base->getWindowType() == PlotWindowType) {
        plot->doUpdateMasterPlotSettings();
        // Its tool attributes become the defaults once plots have drawing tools.
        plot->doUpdatePlotMenuCmdKeys();
        buildGeneralFitMenu(plot->getGeneralFitTable());
    }
    buildHideWindowList();
}

void MPApplication::updateMenus()
{
    WindowBase *front = findFrontWindowBase();
    if (!front)
        return;
    const MPWinType type = front->getWindowType();
    if (type != NoWindowType && type != currentWindowType) {
        currentWindowType = type;
        setCurrentWindowMenus(type);
        showCurrentPalettes(type);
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
    // The desktop's documents open as one batch that stops at a failure; each
    // document of the command line is tried, so every failure is reported.
    QStringList batch;
    bool first = true;
    for (const QString &path : qAsConst(files)) {
        if (!commandLineDocuments().removeOne(path)) {
            batch.append(path);
            continue;
        }
        if (QFileInfo::exists(path)) {
            OpenAFile(path, first, true, printIt);
        } else {
            // As rich text with the name escaped, like the reader's own messages.
            QString text = tr("Sorry, the file \"%1\" could not be found.").toHtmlEscaped();
            text.replace(QLatin1String("%1"), path.toHtmlEscaped());
            showErrorMessage(QLatin1String("<qt>") + text + QLatin1String("</qt>"));
        }
        first = false;
    }
    if (!batch.isEmpty())
        OpenFileList(batch, printIt);
    else if (isLayoutUpdateNeeded())
        receiveUpdateLayout();
}

bool MPApplication::processWinArgList(const QStringList &argList, bool &printIt, bool allowOleOpen)
{
    if (argList.size() < 2)
        return false;
    for (int i = 1; i < argList.size(); ++i) {
        const QString &argument = argList.at(i);
        // Only the first argument after the program may be a switch.
        if (i == 1 && argument.compare(QLatin1String("/p"), Qt::CaseInsensitive) == 0) {
            printIt = true;
            continue;
        }
        if (i == 1 && argument.compare(QLatin1String("/OLE"), Qt::CaseInsensitive) == 0) {
            if (allowOleOpen)
                embeddedStart = true;
            continue;
        }
        if (!argument.isEmpty())
            fileOpenQueue.append(argument);
    }
    return !fileOpenQueue.isEmpty();
}

void MPApplication::queueCommandLineDocuments(const QStringList &arguments)
{
    // As the desktop hands documents over: by full path, opened together once start-up is done.
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i).isEmpty())
            continue;
        const QString path = QFileInfo(arguments.at(i)).absoluteFilePath();
        fileOpenQueue.append(path);
        commandLineDocuments().append(path);
        openFilesPending = true;
    }
}

void MPApplication::receiveInstanceStarted()
{
    WindowBase *front = findNthFrontWindowOfType(0, AnyWindowType, true, true);
    if (!front)
        return;
    if (!front->isVisible()) {
        buildHideWindowList();
        return;
    }
    front->raise();
    front->activateWindow();
}

void MPApplication::receivedMessage(int instanceId, QByteArray message)
{
    Q_UNUSED(instanceId)
    QDataStream in(message);
    in.setVersion(miscSettingsRecord.streams.streamVersion);
    QStringList arguments;
    in >> arguments;
    bool printIt = false;
    // A second instance cannot switch on embedding.
    if (processWinArgList(arguments, printIt, false))
        openFilesPending = true;
    if (!openTimerPending) {
        openTimerPending = true;
        QTimer::singleShot(500, this, [this, printIt] { receiveOpenFileEvent(printIt); });
    }
}

bool MPApplication::isPlotEmbeddedObject(int plotId) const
{
    Q_UNUSED(plotId)
    return false;
}

bool MPApplication::isPlotOleObjectInClosing(int plotId) const
{
    Q_UNUSED(plotId)
    return false;
}

void MPApplication::doPlotOleUpdate(int plotId)
{
    Q_UNUSED(plotId)
}

void MPApplication::doPlotOleUpdateReturn(int plotId)
{
    Q_UNUSED(plotId)
}

void MPApplication::doPostOlePlotClose(int plotId, bool saved)
{
    Q_UNUSED(plotId)
    Q_UNUSED(saved)
}

void MPApplication::setOleImageSettings(int plotId, const ImageSettings &settings)
{
    Q_UNUSED(plotId)
    Q_UNUSED(settings)
}

void MPApplication::doOleCopyToClipboard(int plotId, const QString &kind, const ImageSettings &settings,
                                         bool copyData)
{
    Q_UNUSED(plotId)
    Q_UNUSED(kind)
    Q_UNUSED(settings)
    Q_UNUSED(copyData)
}

bool MPApplication::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        emit windowActivation(qobject_cast<QWidget *>(watched));
    if (event->type() == QEvent::Hide && appStarted && !quitInProgress) {
        const WindowBase *window = qobject_cast<WindowBase *>(watched);
        // Queued: the window finishes closing or hiding, and another may be shown meanwhile.
        if (window && window->isWindow() && carriesMenuBar(window->getWindowType()))
            QTimer::singleShot(0, this, &MPApplication::quitWhenMenusAreGone);
    }
    if (event->type() == QEvent::Resize) {
        // A dialog that grows (results widening its view) stays on the
        // screen; queued, so the window system has its new frame.
        auto *dialog = qobject_cast<QDialog *>(watched);
        const auto *resize = static_cast<const QResizeEvent *>(event);
        const QSize before = resize->oldSize();
        if (dialog && dialog->isWindow() && dialog->isVisible() && before.isValid() &&
            (resize->size().width() > before.width() || resize->size().height() > before.height()))
            QTimer::singleShot(0, dialog, [dialog] { keepWindowFrameOnScreen(dialog); });
    }

    if (abortChecking && !abortRequested) {
        switch (event->type()) {
        case QEvent::Close: {
            // Only a window being closed is an abort; a tooltip or popup closing
            // is not, nor the splash, which closes itself on a timer.
            const auto *widget = qobject_cast<QWidget *>(watched);
            const Qt::WindowType type = widget ? widget->windowType() : Qt::Widget;
            if (widget && widget->isWindow() && type != Qt::ToolTip && type != Qt::Popup &&
                type != Qt::SplashScreen) {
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

// ---- The last window with the menus

bool MPApplication::areMenusReachable(const QWidget *leaving) const
{
    for (const QPointer<QWidget> &entry : windowOrderList) {
        const WindowBase *window = getWindowBase(entry);
        if (window && window != leaving && window->isVisible() && carriesMenuBar(window->getWindowType()))
            return true;
    }
    return false;
}

void MPApplication::quitWhenMenusAreGone()
{
#ifdef Q_OS_MACOS
    // The desktop's own menu bar stays when the last window goes.
    return;
#endif
    if (mode != StartupMode::Full || !appStarted || quitInProgress || areMenusReachable())
        return;
    doQuitApp(true);
    if (quitInProgress || quitDeferred || areMenusReachable())
        return;
    // The user cancelled the quit: the documents it asked about must stay
    // within reach, so the front data window comes back, hidden or not.
    if (WindowBase *data = findNthFrontWindowOfType(0, DataWindowType, false, true))
        data->showTheWindow();
    else
        do_showHideFormulaEntry(true);
}
