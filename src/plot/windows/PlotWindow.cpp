/*
 * Runs a plot window: it sets up the canvas in its scroll area with an undo stack, and handles
 * saving, closing, resizing and keys. The build methods wrap a canvas operation in a command and
 * hand it to push or pushAddStep, which put it on the stack and mark the window changed. While
 * noUndo is set, as during construction, commands run at once and leave no history. beginUndoMacro
 * and endUndoMacro join steps into one and must pair up, which macroDepth tracks. The window count
 * and the next id are static, so they span all windows.
 */
#include "plot/windows/PlotWindow.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "core/ProgramFault.h"
#include "core/MPException.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindowCommands.h"
#include "widgets/tools/PlotWindowBars.h"
#include "widgets/tools/Readouts.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QDataStream>
#include <QLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QUndoGroup>
#include <QUndoStack>

#include <algorithm>

// The count falls again in closeEvent; the id counter just grows here, so a closed window's id is
// not handed out a second time.
int PlotWindow::m_plotWinCount = 0;
int PlotWindow::m_nextRefNum = 0;

PlotWindow::PlotWindow(const PlotSettings &settings, const GeneralFitTable &fits, int plotType, QWidget *parent)
    : WindowBase(parent, NoWindowType), windowId(++m_nextRefNum), plot(new Plot(settings, plotType, this)),
      generalFits(fits)
{
    setUpWindow();
}

// The copy takes the canvas contents, fits and image settings of the source, but gets its own id
// and starts with an empty history.
PlotWindow::PlotWindow(const PlotWindow &source, QWidget *parent)
    : WindowBase(parent, NoWindowType), windowId(++m_nextRefNum), plot(new Plot(*source.plot, this)),
      generalFits(source.generalFits), imageSettings(source.imageSettings)
{
    setUpWindow(&source);
}

void PlotWindow::setUpWindow(const PlotWindow *source)
{
    noUndo = true;
    windowType = PlotWindowType;
    ++m_plotWinCount;
    // A copy already has the source's image settings from its constructor; defaults would
    // overwrite them.
    if (!source)
        SetDefaultImageExportSettings(imageSettings, 0);
    setAttribute(Qt::WA_DeleteOnClose);
    // The layout window took the first id, so plot numbers start at 1.
    setWindowTitle(GetMiscString(MiscStrings::Misc0).arg(windowId - 1));
    setUpCanvas();
    if (source) {
        if (source->areToolsShown() != areToolsShown())
            setToolsShown(source->areToolsShown());
        hBar->setPlotScale(qRound(source->getPlotZoom()));
        plot->markPlotChanged(true);
    }
    resize(getPlotWindowSize(false));
    setWindowChanged(false);
    if (source) {
        resize(source->size());
        setBaseWindowSize(source->size());
    }
    noUndo = false;
    clearUndoStack();
}

// Does not go through setUpWindow, so the page is not counted towards the limit on plot windows. A
// scratch page gets id 0 and leaves the counter alone; otherwise reading a layout file would use
// up a number.
PlotWindow::PlotWindow(LayoutMode mode, QWidget *parent)
    : WindowBase(parent, NoWindowType), windowId(mode.scratch ? 0 : ++m_nextRefNum), plot(new Plot(PlotSettings(), 0, this)),
      layoutWindow(true)
{
    noUndo = true;
    SetDefaultImageExportSettings(imageSettings, 0);
    // The page is a plot canvas with the tools and rulers of any plot window.
    setUpCanvas();
    noUndo = false;
}

void PlotWindow::setUpCanvas()
{
    plot->setWindowLink(this);
    stack = new QUndoStack(this);
    if (MPApplication *app = MPApplication::instance())
        app->undoGroup()->addStack(stack);
    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("plotScrollArea"));
    scrollArea->setWidget(plot);
    // Both are watched because either can hold the focus when an arrow key comes; see eventFilter.
    scrollArea->installEventFilter(this);
    plot->installEventFilter(this);
    plot->setFocusPolicy(Qt::StrongFocus);
    plot->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(plot, &QWidget::customContextMenuRequested, plot, &Plot::doContextMenu);
    connect(plot, &Plot::selectionChanged, this, [this] { adjustMenuState(); });
    if (layout())
        layout()->addWidget(scrollArea);
    setUpTools();
}

PlotWindow::~PlotWindow() = default;

void PlotWindow::resetPlotToDefaults()
{
    plot->resetToDefaults();
    generalFits = GetGeneralFitTable();
    clearUndoStack();
}

// Asks before a window is made: with extra 0, a count of 49 allows the 50th and a count of 50
// refuses the next.
bool PlotWindow::allowAnotherPlotWindow(int extra)
{
    return m_plotWinCount < 50 + extra;
}

bool PlotWindow::closeWindow(MP::SaveOptions save)
{
    // close() takes no argument, so the option is left in a member for the close handling to find.
    closeSaveOption = save;
    if (close())
        return true;
    // A refused close asks again next time.
    closeSaveOption = MP::AskSave;
    return false;
}

namespace
{
PlotWindow::SaveHooks &plotSaveHooks()
{
    static PlotWindow::SaveHooks hooks;
    return hooks;
}
} // namespace

void PlotWindow::setSaveHooks(SaveHooks hooks)
{
    plotSaveHooks() = std::move(hooks);
}

bool PlotWindow::doSave()
{
    if (plotSaveHooks().save)
        return plotSaveHooks().save(this);
    // The start-up installs the plot file commands; nothing is saved without them.
    ProgramFault::report(QStringLiteral("no plot Save is installed"));
    return true;
}

bool PlotWindow::doSaveAs()
{
    if (plotSaveHooks().saveAs)
        return plotSaveHooks().saveAs(this);
    // The start-up installs the plot file commands; nothing is saved without them.
    ProgramFault::report(QStringLiteral("no plot Save As is installed"));
    return true;
}

bool PlotWindow::doClose(bool modifier)
{
    restoreNormalState();
    return closeWindow(modifier ? MP::DiscardChanges : MP::AskSave);
}

void PlotWindow::doUpdateMasterPlotSettings()
{
    GetMasterPlotSettings() = getPlotSettings();
}

void PlotWindow::doUpdatePlotMenuCmdKeys()
{
    if (getPlotType() != 0)
        MPApplication::instance()->changeGalleryMenuCmdKey(getPlotType());
}

void PlotWindow::closeEvent(QCloseEvent *event)
{
    // Asked before anything else: a refused close leaves the count, the lists and the layout page
    // as they were.
    if (!AcceptCloseEvent()) {
        event->ignore();
        return;
    }
    event->accept();
    MPApplication *app = MPApplication::instance();
    // Asked now and kept, since the id is taken out of the lists below; the page is updated at the
    // end, when the plot is gone from them.
    const bool onPage = app->checkLayoutPageForPlotIdMatch(windowId);
    // The page's placeholder for this plot names the position it has now.
    if (LayoutWindow *layout = app->getLayoutWindow())
        layout->getPlot()->noteLayoutPlotPositions();
    --m_plotWinCount;
    app->removePlotWindowFromAllLists(windowId);
    // The copies exist only for this plot: they go with it.
    if (hasArchivedData())
        closeArchivedData();
    if (onPage)
        app->checkLayoutPageForUpdate(-1);
}

void PlotWindow::resizeEvent(QResizeEvent *event)
{
    WindowBase::resizeEvent(event);
    // The tool panel and the rulers take their strips when shown.
    const int rulers = plot->getShowRulers() ? RulerSize : 0;
    const QSize size = event->size();
    // The clamp keeps the frame from going negative: in a window 100 wide with strips of 120
    // together, the width is 0, not -20.
    plot->SetWindowFrame(QRectF(0, 0, std::max(0, size.width() - rulers - toolStripWidth()),
                                std::max(0, size.height() - rulers)),
                         false);
    if (scrollArea)
        scrollArea->updateGeometry();
    // Sizes set by the program are listed and mark nothing. If 600 by 400 is listed, a later event
    // with that size is passed over too, while 700 by 400 counts as the user's: the list is
    // emptied and the window marked changed.
    if (programSizing) {
        if (!settledSizes.contains(size))
            settledSizes.append(size);
    } else if (!notYetShown && !settledSizes.contains(size)) {
        // A size the user gave: a later return to a size the program set
        // is the user's too.
        settledSizes.clear();
        setWindowChanged(true);
    }
}

void PlotWindow::buildResizePlot(const PlotDimensions &oldDims, const PlotDimensions &newDims)
{
    push(new PlotCommands::ResizePlot(*plot, oldDims, newDims));
}

QByteArray PlotWindow::saveGeneralFits() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    generalFits.writeToStream(out);
    return bytes;
}

void PlotWindow::loadGeneralFits(const QByteArray &bytes)
{
    // Read into a fresh table and assigned at the end, so old and new entries do not mix, and a
    // read that throws leaves the fits as they were.
    GeneralFitTable read;
    QDataStream in(bytes);
    read.readFromStream(in);
    generalFits = read;
}

void PlotWindow::beginUndoMacro(MiscStrings::MiscStringId id)
{
    // noUndo must be the same here as at the matching end; both return early while it is set, so a
    // change in between puts macroDepth out of step.
    if (noUndo)
        return;
    stack->beginMacro(GetMiscString(id));
    ++macroDepth;
}

void PlotWindow::endUndoMacro()
{
    if (noUndo)
        return;
    if (macroDepth <= 0) {
        // An end without a begin is a fault of the caller; a release build
        // drops the history rather than leave the stack inconsistent.
        reportUnmatchedMacroEnd();
        clearUndoStack();
        plot->checkAndReportErrors();
        return;
    }
    stack->endMacro();
    // Errors wait for the outermost macro: at depth 2 the inner end leaves 1 and reports nothing.
    if (--macroDepth == 0)
        plot->checkAndReportErrors();
}

void PlotWindow::clearUndoStack()
{
    // Open macros are ended first, so macroDepth is 0 when the stack is emptied. An endUndoMacro
    // still to come for one of them then counts as unmatched.
    while (macroDepth > 0) {
        stack->endMacro();
        --macroDepth;
    }
    stack->clear();
}

void PlotWindow::setActiveUndoStack()
{
    stack->setActive(true);
}

void PlotWindow::doUndo()
{
    if (isUndoAvailable())
        stack->undo();
}

void PlotWindow::doRedo()
{
    if (isRedoAvailable())
        stack->redo();
}

bool PlotWindow::isUndoAvailable() const
{
    // QUndoStack::canUndo is also false while a macro is open, so nothing can be undone halfway
    // through one.
    return !noUndo && stack && stack->canUndo();
}

bool PlotWindow::isRedoAvailable() const
{
    return !noUndo && stack && stack->canRedo();
}

PlotWindow::MacroFaultHook PlotWindow::macroFaultHook;

void PlotWindow::setMacroFaultHook(MacroFaultHook hook)
{
    macroFaultHook = std::move(hook);
}

void PlotWindow::reportUnmatchedMacroEnd()
{
    // A hook replaces the assert and the warning alike. Without one, a build with asserts stops
    // here; otherwise the warning is logged and the caller clears the history.
    if (macroFaultHook) {
        macroFaultHook();
        return;
    }
    Q_ASSERT_X(false, "PlotWindow::endUndoMacro", "undo macro ended without a begin");
    qWarning("PlotWindow::endUndoMacro: undo macro ended without a begin; the history is cleared");
}

QRectF PlotWindow::adjustByScrollMargin(const QRectF &rect, bool grow)
{
    const double d = grow ? ScrollMargin : -ScrollMargin;
    return QRectF(rect.x(), rect.y(), rect.width() + d, rect.height() + d);
}

// Takes ownership of the command, which may be gone when this returns. QUndoStack::push calls redo
// itself, so the change is applied once either way. marksChanged is false for steps that touch
// only the selection.
void PlotWindow::push(QUndoCommand *command, bool marksChanged)
{
    if (noUndo) {
        command->redo();
        delete command;
        return;
    }
    stack->push(command);
    if (marksChanged)
        setWindowChanged(true);
}

int PlotWindow::pushAddStep(PlotCommands::AddItem *step)
{
    if (noUndo) {
        step->redo();
        const int entry = step->addedEntry();
        delete step;
        return entry;
    }
    // The stack deletes a step that ends obsolete (a full store added
    // nothing) inside the push, so the entry is reported during the redo.
    int entry = -1;
    step->reportEntryTo(&entry);
    stack->push(step);
    // A negative entry means nothing was added, so the window is not marked changed.
    if (entry >= 0)
        setWindowChanged(true);
    return entry;
}

int PlotWindow::buildAddLabel(const PlotLabel &label, int group, int position, bool select, bool report)
{
    // The label is captured by value, because the command outlives this call and adds it again on
    // redo. The group is looked up at that moment: if group 7 has been deleted, the label goes
    // into group 1.
    const int entry = pushAddStep(new PlotCommands::AddItem(
        *plot,
        [=](Plot &p, int at) {
            // A holding group deleted since gives the item to the root.
            return p.doAddLabel(label, p.isValidGroupIndex(group) ? group : 1, position, at, select);
        },
        -1, GetMiscString(MiscStrings::Misc499)));
    if (report)
        plot->checkAndReportErrors();
    return entry;
}

int PlotWindow::buildAddObject(const PlotObject &object, int group, int position, bool select, bool report)
{
    const int entry = pushAddStep(new PlotCommands::AddItem(*plot, object, group, position, select));
    if (report)
        plot->reportTooManyObjects();
    return entry;
}

int PlotWindow::buildAddGroup(int parent, int position, int groupClass)
{
    return pushAddStep(new PlotCommands::AddItem(
        *plot, [=](Plot &p, int at) { return p.AddGroup(p.isValidGroupIndex(parent) ? parent : 1, position, groupClass, at); },
        -1, GetMiscString(MiscStrings::Misc495)));
}

void PlotWindow::buildDeleteOrderListItem(int group, int entry, bool reselect)
{
    push(new PlotCommands::DeleteItem(*this, group, entry, reselect));
}

void PlotWindow::buildEditLabel(int entry, const PlotLabel &before, const PlotLabel &after)
{
    push(new PlotCommands::EditLabel(*plot, entry, before, after));
}

void PlotWindow::buildEditObject(int entry, const PlotObject &before, const PlotObject &after)
{
    push(new PlotCommands::EditObject(*plot, entry, before, after));
}

void PlotWindow::buildMoveOrderListItem(int entry, const QPointF &offset, bool repaint, bool recalcGroups)
{
    // Without history the canvas is called directly, because only that way can repaint be passed
    // on; the command does not take it.
    if (noUndo) {
        plot->moveListItem(entry, offset, true, repaint, recalcGroups);
        return;
    }
    push(new PlotCommands::MoveItem(*plot, entry, offset, recalcGroups));
}

void PlotWindow::buildMovePieSegment(int entry, int segment, const QPointF &offset, bool recalc)
{
    push(new PWin_MovePieSection(*plot, entry, segment, offset, recalc));
}

void PlotWindow::buildRebuildThePlot(int mode)
{
    Plot *p = plot;
    // An Action holds one function for redo and one for undo. Undo is empty here, so undoing this
    // step alone does not rebuild the plot.
    push(new PlotCommands::Action([p, mode] { emit p->rebuildThePlot(mode); }, {}, GetMiscString(MiscStrings::Misc516)));
}

void PlotWindow::buildRecalcGroupFrame(int group)
{
    Plot *p = plot;
    push(new PlotCommands::Action(
        [p, group] {
            p->calcGroupFrame(group);
            p->update();
        },
        {}, GetMiscString(MiscStrings::Misc523)));
}

void PlotWindow::buildResizeObject(int entry, const QRectF &oldFrame, const QRectF &newFrame, bool repaintAll,
                                   bool recalcGroups)
{
    push(new PlotCommands::ResizeObject(*plot, entry, oldFrame, newFrame, repaintAll, recalcGroups));
}

void PlotWindow::buildSetDisplayLegend(bool on)
{
    push(new PlotCommands::SetDisplay(*plot, &Plot::setDisplayLegend, on,
                                      GetMiscString(on ? MiscStrings::Misc529 : MiscStrings::Misc530)));
}

void PlotWindow::buildSetDisplayTitle(bool on)
{
    push(new PlotCommands::SetDisplay(*plot, &Plot::setDisplayTitle, on,
                                      GetMiscString(on ? MiscStrings::Misc531 : MiscStrings::Misc532)));
}

void PlotWindow::buildSetDisplayFitEqn(bool on)
{
    push(new PlotCommands::SetDisplay(*plot, &Plot::setDisplayFitEqn, on,
                                      GetMiscString(on ? MiscStrings::Misc533 : MiscStrings::Misc534)));
}

void PlotWindow::buildShiftListOrderItem(int group, int entry, bool up, bool toEnd)
{
    push(new PlotCommands::ShiftItem(*plot, group, entry, up, toEnd));
}

void PlotWindow::buildTriggerUndoToolRefresh()
{
    // Commands in a macro are undone in reverse order, so this step must come first in one to
    // refresh the tools after the rest has been undone.
    if (!noUndo)
        push(new PlotCommands::Action({}, [this] {
            emit plot->selectionChanged();
            emit toolPanelRefresh();
        }));
}

void PlotWindow::buildTriggerRedoToolRefresh()
{
    // The counterpart for redo goes last in a macro, when the other steps have run. Pushing it
    // also refreshes at once, since push runs redo.
    if (!noUndo)
        push(new PlotCommands::Action(
            [this] {
                emit plot->selectionChanged();
                emit toolPanelRefresh();
            },
            {}));
}

void PlotWindow::buildUndoRecalcGroupFrames(int group)
{
    Plot *p = plot;
    // Works on undo alone, so it belongs ahead of the steps it serves: by the time it is undone,
    // they have been, and the frames are recalculated from the restored items.
    push(new PlotCommands::Action({},
                                  [p, group] {
                                      p->recalcAllGroups(group);
                                      p->update();
                                  },
                                  GetMiscString(MiscStrings::Misc524)));
}

void PlotWindow::buildDoRecalcGroupFrames(int group)
{
    Plot *p = plot;
    // The redo half belongs after those steps. With noUndo set it still recalculates, as push runs
    // redo, while the undo half then does nothing.
    push(new PlotCommands::Action(
        [p, group] {
            p->recalcAllGroups(group);
            p->update();
        },
        {}, GetMiscString(MiscStrings::Misc523)));
}

void PlotWindow::buildUndoRecalcGroupList(int group)
{
    Plot *p = plot;
    push(new PlotCommands::Action({},
                                  [p, group] {
                                      p->recalcGroupList(group);
                                      p->update();
                                  },
                                  GetMiscString(MiscStrings::Misc528)));
}

void PlotWindow::buildDoRecalcGroupList(int group)
{
    Plot *p = plot;
    push(new PlotCommands::Action(
        [p, group] {
            p->recalcGroupList(group);
            p->update();
        },
        {}, GetMiscString(MiscStrings::Misc527)));
}

void PlotWindow::buildUndoSetLegend(const QRectF &frame, int group)
{
    Plot *p = plot;
    push(new PlotCommands::Action({},
                                  [p, frame, group] {
                                      p->setLegend(frame, group);
                                      p->update();
                                  },
                                  tr("Undo Rebuild the Legend")));
}

void PlotWindow::buildSetLegend(const QRectF &frame, int group)
{
    Plot *p = plot;
    push(new PlotCommands::Action(
        [p, frame, group] {
            p->setLegend(frame, group);
            p->update();
        },
        {}, tr("Rebuild the Legend")));
}

void PlotWindow::buildSavePlotState()
{
    if (!noUndo)
        push(new PWin_SavePlotState(*plot));
}

void PlotWindow::buildSelectListItem(int entry, bool select)
{
    // Selecting goes on the stack, so that undo and redo find the selection they expect, but it
    // does not mark the window changed.
    push(new PlotCommands::SelectItem(*plot, entry, select), false);
}

void PlotWindow::buildUnselectListItem(int entry)
{
    buildSelectListItem(entry, false);
}

void PlotWindow::buildSaveSelection(int group, const QVector<int> &items)
{
    if (!noUndo)
        push(new PlotCommands::SaveSelection(*plot, group, items, false), false);
}

void PlotWindow::buildClearSelection(int group, const QVector<int> &items)
{
    // The last flag sets this apart from buildSaveSelection. While noUndo is set neither one runs,
    // so the selection is then left to the caller.
    if (!noUndo)
        push(new PlotCommands::SaveSelection(*plot, group, items, true), false);
}

void PlotWindow::buildMoveOrderListGroup(int group, const QPointF &offset)
{
    push(new PlotCommands::MoveGroup(*plot, group, offset));
}

void PlotWindow::buildSetLayoutBackground(const Attributes &before, const Attributes &after)
{
    push(new PlotCommands::SetLayoutBackground(*this, before, after));
}

void PlotWindow::applyPageBackground(const Attributes &attributes)
{
    pageBackground = attributes;
    plot->markPlotChanged(true);
    plot->update();
}

void PlotWindow::buildSetLinePosition(int entry, const QLineF &before, const QLineF &after)
{
    // Nothing happens here while noUndo is set, where buildMoveOrderListItem would still move its
    // item.
    if (!noUndo)
        push(new PlotCommands::SetLinePosition(*plot, entry, before, after));
}

void PlotWindow::buildGroupPlotItems(int parent, int entry, const QVector<int> &items, bool unselect, bool select)
{
    push(new PlotCommands::GroupItems(*plot, parent, entry, items, unselect, select));
}

void PlotWindow::buildUngroupPlotItem(int holder, int group, bool unselect, bool select)
{
    push(new PlotCommands::UngroupItem(*plot, holder, group, unselect, select));
}

void PlotWindow::setArrowHeadStyle(int style)
{
    plot->setLineToolArrowStyle(style);
}

namespace
{

// The keys held now, as the canvas reads them for its mouse: a key event
// carries the state of when it was queued.
Modifiers liveModifiers()
{
    Modifiers m;
    QueryAllKeyBoardModifiers(m);
    return m;
}

} // namespace

bool PlotWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == plot || watched == scrollArea)) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Left: case Qt::Key_Up: case Qt::Key_Right: case Qt::Key_Down:
            // The scroll area would scroll on an arrow key, so with a selection the canvas takes
            // the key and true stops it there. With none, the key passes on and scrolls.
            if (plot->isSelectionAvailable(1)) {
                plot->doKeyPress(key->key(), liveModifiers());
                return true;
            }
            break;
        default:
            break;
        }
    }
    return WindowBase::eventFilter(watched, event);
}

// Gets the keys that the focused child did not take: Qt hands an ignored key press up from parent
// to parent until it reaches the window.
void PlotWindow::keyPressEvent(QKeyEvent *event)
{
    plot->doKeyPress(event->key(), liveModifiers());
}

