/*
 * Supplies the behaviour common to the program's windows: title, file path, changed mark, window
 * state, showing and closing. Commands that a window type does not carry mostly end in
 * unhandledCommand, which reports a program fault, while a few defaults quietly do nothing. Size
 * and state changes go through getBaseWindowWidget, so that one function decides which widget they
 * act on.
 */
#include "shell/WindowBase.h"

#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "core/ProgramFault.h"

#include <QFileInfo>

bool isFloatingWindowType(MPWinType type)
{
    return type == ColumnFormatType || type == HistoryType;
}

WindowBase::WindowBase(QWidget *parent, MPWinType type) : QWidget(parent), windowType(type)
{
}

WindowBase::~WindowBase() = default;

void WindowBase::setWindowTitle(const QString &name)
{
    // The plain name is kept apart from the displayed title, which carries Qt's [*] marker.
    windowName = name.isEmpty() ? QStringLiteral("Default Window Name") : name;
    QWidget::setWindowTitle(windowName + QStringLiteral("[*]"));
}

void WindowBase::setWindowChanged(bool changed)
{
    windowChanged = changed;
    // Qt shows the changed mark where the title holds [*], so this relies on setWindowTitle having
    // added it.
    setWindowModified(changed);
}

void WindowBase::setFilePath(const QString &path)
{
    // Only the last suffix is dropped: "run.v2.txt" gives "run.v2". A name such as ".txt" leaves
    // nothing, and setWindowTitle then uses its default.
    setWindowTitle(QFileInfo(path).completeBaseName());
    hasFilePath = true;
    filePath = path;
    setWindowFilePath(path);
}

void WindowBase::clearFilePath()
{
    // The title and the filePath text stay as they were, so hasFilePath is what tells whether the
    // path counts.
    hasFilePath = false;
    saveToFilePath = false;
    setWindowFilePath(QString());
}

QWidget *WindowBase::getBaseWindowWidget()
{
    // This platform has no multi-document frame: the window is always its
    // own on-screen widget.
    return this;
}

const QWidget *WindowBase::getBaseWindowWidget() const
{
    return this;
}

QSize WindowBase::getBaseWindowSize() const
{
    const QWidget *widget = getBaseWindowWidget();
    return widget ? widget->size() : QSize(-1, -1);
}

void WindowBase::setBaseWindowSize(QSize size)
{
    if (isWinOS()) {
        // On Windows the size is only announced; the resizing is left to whatever is connected to
        // the signal.
        emit resizeWindow(size);
        return;
    }
    if (QWidget *widget = getBaseWindowWidget())
        widget->resize(size);
}

void WindowBase::setBaseWindowSize(int width, int height)
{
    setBaseWindowSize(QSize(width, height));
}

void WindowBase::restoreNormalState()
{
    QWidget *widget = getBaseWindowWidget();
    if (!widget)
        return;
    // Only one state is removed per call, full screen first: a window both full screen and
    // maximized comes out maximized.
    const Qt::WindowStates state = widget->windowState();
    if (state & Qt::WindowFullScreen)
        widget->setWindowState(state & ~Qt::WindowFullScreen);
    else if (state & Qt::WindowMaximized)
        widget->setWindowState(state & ~Qt::WindowMaximized);
    else if (state & Qt::WindowMinimized)
        widget->setWindowState(state & ~Qt::WindowMinimized);
}

void WindowBase::setWindowStateLarge()
{
    QWidget *widget = getBaseWindowWidget();
    if (!widget)
        return;
    // Minimized has to be cleared as well, or the window would stay an icon despite the maximized
    // flag. Other flags, such as the active one, are kept.
    const Qt::WindowStates cleared =
        widget->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    widget->setWindowState(cleared | Qt::WindowMaximized);
}

bool WindowBase::isWindowStateLarge() const
{
    const QWidget *widget = getBaseWindowWidget();
    // Full screen counts as large too, although setWindowStateLarge itself only maximizes.
    return widget && (widget->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

bool WindowBase::isWindowStateSmall() const
{
    const QWidget *widget = getBaseWindowWidget();
    return widget && (widget->windowState() & Qt::WindowMinimized);
}

void WindowBase::unhandledCommand(const char *command) const
{
    // The class name comes from the meta-object, so it names the actual window class even though
    // the call is made in this base.
    ProgramFault::report(QStringLiteral("%1 reached the %2 window \"%3\", which does not carry it")
                             .arg(QLatin1String(command), QLatin1String(metaObject()->className()), windowName));
}

bool WindowBase::AcceptCloseEvent()
{
    return true;
}

void WindowBase::adjustMenuState()
{
}

void WindowBase::setActiveUndoStack()
{
}

void WindowBase::adjustWindowPosition(bool resetPosition)
{
    Q_UNUSED(resetPosition)
    positionPending = false;
    // The default place is fixed and resetPosition has no influence on it.
    move(50, 50);
    MPApplication::instance()->setActiveWindow(this);
}

void WindowBase::showTheWindow()
{
    show();
    MPApplication::instance()->setActiveWindow(this);
}

void WindowBase::hideTheWindow()
{
    // Restored first, so that the next show brings the window back at its normal size.
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    hide();
    lower();
}

bool WindowBase::doClose(bool modifier)
{
    Q_UNUSED(modifier)
    restoreNormalState();
    // The window is back at normal size by now but stays open, and false is returned.
    unhandledCommand("doClose");
    return false;
}

bool WindowBase::doSave()
{
    unhandledCommand("doSave");
    // Nothing was saved: a close or a quit waiting on the save must not go on.
    return true;
}

bool WindowBase::doSaveAs()
{
    unhandledCommand("doSaveAs");
    // Nothing was saved: a close or a quit waiting on the save must not go on.
    return true;
}

void WindowBase::doPageSetup()
{
    unhandledCommand("doPageSetup");
}

void WindowBase::doPrint()
{
    unhandledCommand("doPrint");
}

void WindowBase::doEditorAreaUndo()
{
    unhandledCommand("doEditorAreaUndo");
}

void WindowBase::doEditorAreaRedo()
{
    unhandledCommand("doEditorAreaRedo");
}

// Does nothing and reports nothing, unlike doEditorAreaUndo; doRedo is the same.
void WindowBase::doUndo()
{
}

void WindowBase::doRedo()
{
}

void WindowBase::doCut(bool modifier)
{
    Q_UNUSED(modifier)
    unhandledCommand("doCut");
}

void WindowBase::doCopy(bool modifier)
{
    Q_UNUSED(modifier)
    unhandledCommand("doCopy");
}

void WindowBase::doPaste(bool modifier)
{
    Q_UNUSED(modifier)
    unhandledCommand("doPaste");
}

void WindowBase::doClear(bool modifier)
{
    Q_UNUSED(modifier)
    unhandledCommand("doClear");
}

void WindowBase::doFind(bool again)
{
    Q_UNUSED(again)
    unhandledCommand("doFind");
}

void WindowBase::doSelectAll()
{
    unhandledCommand("doSelectAll");
}

void WindowBase::doRename(const QString &name)
{
    Q_UNUSED(name)
    unhandledCommand("doRename");
}

bool WindowBase::closeWindow(MP::SaveOptions save)
{
    // Answers true without closing anything or looking at the save option.
    Q_UNUSED(save)
    return true;
}

void WindowBase::receiveWindowPositionMove()
{
}

bool WindowBase::closeWithSaveOption(MP::SaveOptions save)
{
    const MP::SaveOptions previous = closeSaveOption;
    // Set before close() because the close event is handled inside that call, and the option has
    // to be in place by then.
    closeSaveOption = save;
    if (!close()) {
        // A refused close puts the earlier option back, so this request does not affect a later
        // ordinary close.
        closeSaveOption = previous;
        return false;
    }
    return true;
}
