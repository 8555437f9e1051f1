/*
 * Hosts one PlotScriptWidget in a floating window and ties it to the shell's saving, closing and
 * placing. The script stays in the widget: an edit comes back through scriptModified, which marks
 * the window changed, and checkForSaving later reads that mark to decide whether to ask, save or
 * drop. Closing hides the window, so the widget and its script live on; only a quit lets the close
 * event through. Ctrl+A is caught ahead of the child controls and adds a group to the script.
 */
#include "plotscript/PlotScriptWindow.h"

#include "shell/ServiceHooks.h"
#include "shell/FloatingPlacement.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "docfiles/DocumentWriters.h"
#include "plotscript/PlotScriptFile.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/PlotScriptWidget.h"
#include "widgets/FieldKeys.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

PlotScriptWindow::PlotScriptWindow(QWidget *parent) : WindowBase(parent, NoWindowType)
{
    windowType = PlotScriptType;
    firstShow = true;
    scriptWidget = new PlotScriptWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scriptWidget);
    setWindowTitle(GetMiscString(MiscStrings::Misc858));
    if (isMacOS())
        setWindowFlags(windowFlags() & ~Qt::WindowFullscreenButtonHint);
    setFocusPolicy(Qt::ClickFocus);
    // The key goes to whichever control has the focus, so each is watched.
    installEventFilter(this);
    // Covers only the controls that exist by now. One created later needs its own
    // installEventFilter call if Ctrl+A is to be caught before that control handles it.
    for (QWidget *child : scriptWidget->findChildren<QWidget *>())
        child->installEventFilter(this);
    connect(scriptWidget, &PlotScriptWidget::scriptModified, this, &PlotScriptWindow::receiveScriptModified);
    resize(440, 350);
}

PlotScriptWindow::~PlotScriptWindow() = default;

int PlotScriptWindow::getAttachedPlotId() const
{
    return scriptWidget->hasAttachedPlot() ? scriptWidget->getAttachedPlotId() : -1;
}

void PlotScriptWindow::setAttachedPlotId(int plotId)
{
    PlotScriptData script = scriptWidget->getScriptData();
    const PlotWindow *plot = GetPlotWindowFromId(plotId);
    // An id with no open window detaches the script: plotAttached turns false and the id becomes
    // -1, while templatePlotType keeps the value it had.
    script.plotAttached = plot != nullptr;
    script.attachedPlotId = plot ? plotId : -1;
    if (plot)
        script.templatePlotType = plot->getPlotType();
    scriptWidget->setAllValues(script, false);
}

bool PlotScriptWindow::testIsScriptPlot(int plotId) const
{
    return scriptWidget->isPlotAttached(plotId);
}

void PlotScriptWindow::receiveScriptModified()
{
    setWindowChanged(true);
}

void PlotScriptWindow::resetToDefaults()
{
    scriptWidget->resetDefaults();
    scriptWidget->updateAllControls();
    // Comes after the refill, so that a scriptModified sent while the controls change cannot leave
    // the new script marked as changed.
    setWindowChanged(false);
    clearFilePath();
    filePath.clear();
    setWindowTitle(GetMiscString(MiscStrings::Misc858));
}

void PlotScriptWindow::doUpdateScriptState()
{
    scriptWidget->updateScriptState();
}

void PlotScriptWindow::adjustMenuState()
{
    doUpdateScriptState();
}

bool PlotScriptWindow::checkForSaving()
{
    if (isWindowChanged() && closeSaveOption != MP::DiscardChanges) {
        bool save = true;
        if (closeSaveOption == MP::AskSave) {
            // Answer 1 stops the caller and keeps the changes, 2 goes on without saving, and
            // anything else saves.
            switch (ShowSaveWindowMessage(MiscStrings::Misc153, getWindowName(), this)) {
            case 1:
                return false;
            case 2:
                save = false;
                break;
            default:
                break;
            }
        }
        // A failed or cancelled save is tried once more, under a new name if need be.
        if (save && doSave() && SaveScriptFile(this))
            return false;
    }
    restoreNormalState();
    return true;
}

// Hides the window and refuses the close. closeEvent relies on the hiding being done here, also at
// quit, when it overrides the refusal.
bool PlotScriptWindow::AcceptCloseEvent()
{
    ShowHideFloating(PlotScriptType, false);
    return false;
}

void PlotScriptWindow::closeEvent(QCloseEvent *event)
{
    // A close only hides the window. At quit the close is let through, so
    // that closing every window goes on past this one.
    if (!AcceptCloseEvent() && !MPApplication::instance()->isQuitInProgress()) {
        event->ignore();
        return;
    }
    event->accept();
}

// Answers true although the window still exists. No save is offered, and the changed mark stays
// for a later checkForSaving.
bool PlotScriptWindow::doClose(bool)
{
    ShowHideFloating(PlotScriptType, false);
    return true;
}

bool PlotScriptWindow::doSave()
{
    return SaveScriptFile(this);
}

bool PlotScriptWindow::doSaveAs()
{
    return SaveScriptFileAs(this);
}

void PlotScriptWindow::doCut(bool) {}
void PlotScriptWindow::doCopy(bool) {}
void PlotScriptWindow::doPaste(bool) {}
void PlotScriptWindow::doClear(bool) {}
void PlotScriptWindow::doSelectAll() {}

void PlotScriptWindow::doRename(const QString &name)
{
    WindowBase::setWindowTitle(name);
}

bool PlotScriptWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is masked out so that it cannot spoil the comparison with Ctrl alone.
        // Ctrl+Shift+A still differs and passes on.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        // In a text field (the prefix) the key selects the field's text.
        if (key->key() == Qt::Key_A && modifiers == Qt::ControlModifier && !isFieldEditingKey(watched, *key)) {
            // Claimed from the menus' Select All and the other controls' own select-all.
            key->accept();
            // Qt sends ShortcutOverride first and, once that is accepted, KeyPress. Acting on
            // KeyPress alone adds one group per press, not two.
            if (event->type() == QEvent::KeyPress)
                scriptWidget->doAddGroup();
            return true;
        }
    }
    return WindowBase::eventFilter(watched, event);
}

void PlotScriptWindow::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    // Placing and sizing happen once; later shows keep the geometry the window has by then.
    if (!firstShow)
        return;
    firstShow = false;
    if (getHasFilePath()) {
        // The title shows the file once the window is on screen.
        const QString path = getFilePath();
        // Read before clearFilePath and put back after setFilePath, so that neither call decides
        // the flag's final value.
        const bool stored = getSaveToFilePath();
        clearFilePath();
        setFilePath(path);
        setSaveToFilePath(stored);
    }
    if (!isWindowStateLarge()) {
        MPApplication *app = MPApplication::instance();
        app->validateWindowSize(this);
        adjustWindowPosition(false);
    }
}

void PlotScriptWindow::adjustWindowPosition(bool)
{
    // Clear of the Formula Entry window, which has the corner below it.
    placeFloatingWindow(this, GetDefaultWindowPositions().plotScriptPosition,
                        FloatingHome::BottomRight, 300);
}
