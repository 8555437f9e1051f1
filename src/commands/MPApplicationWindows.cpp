// The window side of the application object that stands on every kind of
// window: the order lists' upkeep, closing all documents, the menu switch on
// activation, desktop events and the abort keys, and the quit when the last
// window with the menus goes. The registry's look-ups live in the shell, the
// creation of each kind of window beside that window.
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

namespace {
// The queued documents that were named on the command line; the program has
// one application object.
QStringList &commandLineDocuments()
{
    static QStringList documents;
    return documents;
}
} // namespace

// ---- Registry

void MPApplication::addOpenFileList(const QVector<QString> &files)
{
    fileOpenQueue = QStringList(files.toList());
    commandLineDocuments().clear();
    openFilesPending = true;
    receiveOpenFileEvent(false);
}

// ---- Data and plot windows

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
