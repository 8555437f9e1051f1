// The data window as a document window: its close with the save question
// and the archiving of the plots that show it, its saves, its menu states,
// its tool strip, its status bar and its place on the screen.

#include "data/window/DataWindow.h"

#include "shell/FramePlacement.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "data/grid/DataTable.h"
#include "data/grid/DataTableView.h"
#include "data/window/DataToolWidget.h"
#include "data/window/DataWindowServices.h"
#include "shell/editor_area.h"

#include <QAction>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QStatusBar>

#include <algorithm>

using namespace MenuActionIds;

namespace {
// Answers of the application's Save/Discard/Cancel box.
enum SaveAnswer { AnswerSave = 0, AnswerCancel = 1, AnswerDiscard = 2 };

void setActionsEnabled(MPApplication *app, std::initializer_list<IdList> ids, bool enabled)
{
    for (const IdList id : ids) {
        if (QAction *action = app->getMenuItemAction(id))
            action->setEnabled(enabled);
    }
}

void setActionText(MPApplication *app, IdList id, MenuStrings::MenuStringId text)
{
    if (QAction *action = app->getMenuItemAction(id))
        action->setText(GetMenuString(text));
}
} // namespace

void DataWindow::setUpToolStrip()
{
    // Made in its place, so that the strip and its tools are never moved to a new parent.
    toolScrollArea = new DataToolScrollArea(gridContainer);
    toolWidget = new DataToolWidget(this, toolScrollArea);
    if (MPApplication *app = MPApplication::instance())
        toolWidgetShown = app->dataWindowDefaults().showToolBar;
    toolScrollArea->setVisible(toolWidgetShown);
}

void DataWindow::showToolWidget(bool show)
{
    toolWidgetShown = show;
    if (toolScrollArea)
        toolScrollArea->setVisible(show);
    adjustMenuState();
}

bool DataWindow::doSave()
{
    const auto &save = dataWindowServices().save;
    return !save || save(this);
}

bool DataWindow::doSaveAs()
{
    const auto &saveAs = dataWindowServices().saveAs;
    return !saveAs || saveAs(this);
}

bool DataWindow::saveBeforeClose()
{
    // Only a window whose changes are really gone to a file may close,
    // whatever the save reports.
    doSave();
    return !isWindowChanged();
}

bool DataWindow::settleChangesBeforeClose()
{
    if (!isWindowChanged())
        return true;
    switch (closeSaveOption) {
    case MP::DiscardChanges:
        return true;
    case MP::DoSave:
        return saveBeforeClose();
    case MP::AskSave:
    default:
        break;
    }
    switch (ShowSaveWindowMessage(MiscStrings::Misc153, getWindowName(), this)) {
    case AnswerDiscard:
        return true;
    case AnswerCancel:
        return false;
    default:
        return saveBeforeClose();
    }
}

bool DataWindow::AcceptCloseEvent()
{
    MPApplication *app = MPApplication::instance();
    // Shift at the close is the user's own choice to close without saving.
    const bool noQuestion = !app->isQuitInProgress() && (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    if (!noQuestion && !settleChangesBeforeClose())
        return false;
    // Only once the close is certain: a cancelled close leaves the plots
    // linked. A close without the question still takes the plots' data along.
    if (!archived)
        archivePlotsOfWindow();
    restoreNormalState();
    if (FindFrontWindowOfType(AnyWindowType, true, true) == this) {
        WindowBase *next = FindNthFrontWindowOfType(1, AnyWindowType, true, true);
        if (const auto &show = dataWindowServices().showColumnFormatPalette)
            show(next && next->getWindowType() == DataWindowType);
    }
    return true;
}

void DataWindow::adjustMenuState()
{
    MPApplication *app = MPApplication::instance();
    // A window going is in front while the focus leaves its grid: its parts
    // are half deleted by then.
    if (!app || destroying)
        return;
    const std::initializer_list<IdList> gridCommands = {OverwriteMode, InsertMode,   AppendColumns, InsertColumn,
                                                        DeleteColumn,  InsertRow,    DeleteRow,     MenuActionIds::AddRows,
                                                        CompressRows,  GoToCell};
    const std::initializer_list<IdList> selectionCommands = {AscendingSort, DescendingSort, CreateSeries,
                                                             Transpose,     SliceData,      BinData};
    const std::initializer_list<IdList> otherFunctions = {Statistics,    MenuActionIds::StudentT, MenuActionIds::Anova,
                                                          MenuActionIds::Wilcoxon, KruskalWallis, MenuActionIds::Friedman,
                                                          MenuActionIds::Mask, Unmask, InvertMask};
    const QTableView *mainView = getTableView();
    const DataTableView *focusView = grid() ? grid()->getCurrentFocusView() : nullptr;
    const bool gridFocus = (focusView && focusView->hasFocus()) || (mainView && mainView->hasFocus());
    if (noteEditorHasFocus()) {
        setActionsEnabled(app, {EditorUndo}, noteEditor->isUndoAvailable());
        setActionsEnabled(app, {EditorRedo}, noteEditor->isRedoAvailable());
        setActionsEnabled(app, {Cut, Copy, Clear}, noteEditor->isCopyAvailable());
        setActionsEnabled(app, {Paste}, true);
        setActionsEnabled(app, {ClearData}, false);
        setActionsEnabled(app, gridCommands, false);
        setActionsEnabled(app, selectionCommands, false);
        setActionsEnabled(app, otherFunctions, false);
    } else if (gridFocus) {
        const bool selection = hasSelection();
        setActionsEnabled(app, {Cut, Copy, Paste, Clear, ClearData}, true);
        setActionsEnabled(app, gridCommands, true);
        setActionsEnabled(app, selectionCommands, selection);
        setActionsEnabled(app, otherFunctions, true);
        const auto &drawsFrom = dataWindowServices().frontPlotDrawsFrom;
        if (drawsFrom && FindFrontWindowOfType(PlotWindowType, false, true))
            setActionsEnabled(app, {UpdatePlot}, drawsFrom(windowId));
    }
    // The strip belongs to this window, so its sorts follow the window
    // whichever widget has the focus.
    const bool sorts = !noteEditorHasFocus() && hasSelection();
    if (toolWidget) {
        toolWidget->setToolEnableState(DataToolWidget::AscendingSortTool, sorts);
        toolWidget->setToolEnableState(DataToolWidget::DescendingSortTool, sorts);
    }
    setActionText(app, ShowDataTools, toolWidgetShown ? MenuStrings::Menu143 : MenuStrings::Menu144);
    setActionText(app, ShowPostedNote, noteShown ? MenuStrings::Menu142 : MenuStrings::Menu141);
    // Only the front data window speaks for the palette.
    const auto &update = dataWindowServices().updateColumnFormatPalette;
    if (update && FindFrontWindowOfType(DataWindowType, true, false) == this)
        update();
}

void DataWindow::archivePlotsOfWindow()
{
    if (const auto &archive = dataWindowServices().archivePlots)
        archive(windowId);
}

// ---------------------------------------------------------------- status bar

void DataWindow::changeAnchorCell(QModelIndex newIndex, QModelIndex oldIndex)
{
    Q_UNUSED(oldIndex)
    if (!statusBar)
        return;
    if (!newIndex.isValid()) {
        statusBar->showMessage(GetMiscString(MiscStrings::Misc75));
        return;
    }
    anchorCell = DataTableCell(newIndex);
    statusBar->showMessage(GetMiscString(MiscStrings::Misc76).arg(anchorCell.row).arg(anchorCell.column));
}

// ---------------------------------------------------------------- placement


void DataWindow::adjustWindowPosition(bool resetPosition)
{
    positionPending = false;
    if (resetPosition)
        m_initWindowPosition = true;
    MPApplication *app = MPApplication::instance();
    QWidget *widget = getBaseWindowWidget();
    if (!app || !widget)
        return;
    int padH = 0, padV = 0, offH = 0, offV = 0;
    app->getWindowPadding(padH, padV);
    app->getWindowOffsets(offH, offV);
    const QSize frame = MPApplication::windowFrameGeometry(widget).size();
    // Distances are counted to the area's edges, so that the padding is the
    // number of free pixels between window and edge on every side.
    const auto endX = [](const QRect &area) { return area.x() + area.width(); };
    const auto endY = [](const QRect &area) { return area.y() + area.height(); };
    QPoint place;
    bool keepRight = true;
    if (m_initWindowPosition) {
        m_initWindowPosition = false;
        // The data-window slot of the stored positions; (-1, -1) when none is kept.
        const QPoint stored = GetDefaultWindowPositions().reservedPosition1;
        const QRect area = stored == QPoint(-1, -1) ? app->defaultScreenFrame() : app->getScreenFrame(stored);
        place = QPoint(endX(area) - frame.width() - padH, area.top() + padV);
    } else {
        const QRect area = app->getScreenFrame(m_lastWindowPosition);
        int x = m_lastWindowPosition.x() - offH;
        int y = m_lastWindowPosition.y() + offV;
        keepRight = false;
        if (y + frame.height() > endY(area) || y < area.top())
            y = area.top() + padV;
        if (x <= area.left()) {
            x = endX(area) - frame.width() - offH;
            keepRight = true;
        }
        if (x + frame.width() > endX(area) - offH) {
            x = endX(area) - offH - frame.width();
            keepRight = true;
        }
        keepRight = keepRight && x >= area.left();
        place = QPoint(std::max(x, area.left()), y);
    }
    placeWindowFrame(widget, QRect(place, frame), keepRight ? FrameAnchor::TopRight : FrameAnchor::TopLeft);
}

void DataWindow::receiveWindowPositionMove()
{
    if (!firstShowPending)
        m_lastWindowPosition = MPApplication::windowFrameGeometry(getBaseWindowWidget()).topLeft();
}

void DataWindow::moveEvent(QMoveEvent *event)
{
    WindowBase::moveEvent(event);
    MPApplication *app = MPApplication::instance();
    // In the multi-document variant the frame places its windows itself.
    if (app && !app->getMdiFrame().isValid())
        receiveWindowPositionMove();
}

void DataWindow::resizeEvent(QResizeEvent *event)
{
    WindowBase::resizeEvent(event);
    // The size is kept with the data, so a new size is a change; a resize
    // that keeps the size (the window system confirming it) is not, nor the
    // one that showing or hiding the note asked for.
    if (takeNoteResize(event->size()))
        return;
    if (!firstShowPending && event->oldSize().isValid() && event->oldSize() != event->size())
        setWindowChanged(true);
}
