#include "plot/windows/PlotWindow.h"

#include "app/MPApplication.h"
#include "app/PendingNotice.h"
#include "core/Accessors.h"
#include "core/MPException.h"
#include "plot/windows/PlotWindowCommands.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QDataStream>
#include <QLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QUndoGroup>
#include <QUndoStack>

#include <algorithm>

int PlotWindow::m_plotWinCount = 0;
int PlotWindow::m_nextRefNum = 0;

PlotWindow::PlotWindow(const PlotSettings &settings, const GeneralFitTable &fits, int plotType, QWidget *parent)
    : WindowBase(parent, NoWindowType), windowId(++m_nextRefNum), plot(new Plot(settings, plotType, this)),
      generalFits(fits)
{
    setUpWindow();
}

PlotWindow::PlotWindow(const PlotWindow &source, QWidget *parent)
    : WindowBase(parent, NoWindowType), windowId(++m_nextRefNum), plot(new Plot(*source.plot, this)),
      generalFits(source.generalFits)
{
    setUpWindow();
}

void PlotWindow::setUpWindow()
{
    windowType = PlotWindowType;
    ++m_plotWinCount;
    SetDefaultImageExportSettings(imageSettings, 0);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(MPApplication::instance()->getMiscString(MiscStrings::Misc0).arg(windowId));
    ShowPendingNotice(this, tr("Plots cannot be drawn yet: their painting arrives in a later version."));
    setUpCanvas();
}

PlotWindow::PlotWindow(LayoutMode, QWidget *parent)
    : WindowBase(parent, NoWindowType), plot(new Plot(PlotSettings(), 0, this)), layoutWindow(true)
{
    SetDefaultImageExportSettings(imageSettings, 0);
    plot->setWindowLink(this);
    stack = new QUndoStack(this);
    plot->hide();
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
    scrollArea->installEventFilter(this);
    plot->installEventFilter(this);
    plot->setFocusPolicy(Qt::StrongFocus);
    plot->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(plot, &QWidget::customContextMenuRequested, plot, &Plot::doContextMenu);
    if (layout())
        layout()->addWidget(scrollArea);
    setUpTools();
}

PlotWindow::~PlotWindow() = default;

void PlotWindow::resetPlotToDefaults()
{
    plot->resetToDefaults();
    generalFits = MPApplication::instance()->getGeneralFitTable();
    clearUndoStack();
}

bool PlotWindow::allowAnotherPlotWindow(int extra)
{
    return m_plotWinCount < 50 + extra;
}

bool PlotWindow::closeWindow(MP::SaveOptions save)
{
    return closeWithSaveOption(save);
}

bool PlotWindow::doClose(bool modifier)
{
    restoreNormalState();
    return closeWindow(modifier ? MP::DiscardChanges : MP::AskSave);
}

void PlotWindow::doUpdateMasterPlotSettings()
{
    MPApplication::instance()->getMasterPlotSettings() = getPlotSettings();
}

void PlotWindow::doUpdatePlotMenuCmdKeys()
{
    if (getPlotType() != 0)
        MPApplication::instance()->changeGalleryMenuCmdKey(getPlotType());
}

void PlotWindow::closeEvent(QCloseEvent *event)
{
    if (!AcceptCloseEvent()) {
        event->ignore();
        return;
    }
    event->accept();
    --m_plotWinCount;
    // The copies exist only for this plot: they go with it.
    if (hasArchivedData())
        closeArchivedData();
    MPApplication::instance()->removePlotWindowFromAllLists(windowId);
}

void PlotWindow::resizeEvent(QResizeEvent *event)
{
    WindowBase::resizeEvent(event);
    // The tool panel and the rulers take their strips when shown.
    const int rulers = plot->getShowRulers() ? RulerSize : 0;
    const QSize size = event->size();
    plot->SetWindowFrame(QRectF(0, 0, std::max(0, size.width() - rulers - toolStripWidth()),
                                std::max(0, size.height() - rulers)),
                         false);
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
    GeneralFitTable read;
    QDataStream in(bytes);
    read.readFromStream(in);
    generalFits = read;
}

void PlotWindow::beginUndoMacro(MiscStrings::MiscStringId id)
{
    if (noUndo)
        return;
    stack->beginMacro(GetMiscString(id));
    ++macroDepth;
}

void PlotWindow::endUndoMacro()
{
    if (noUndo || macroDepth <= 0)
        return;
    stack->endMacro();
    if (--macroDepth == 0)
        plot->checkAndReportErrors();
}

void PlotWindow::clearUndoStack()
{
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
    if (!noUndo)
        stack->undo();
}

void PlotWindow::doRedo()
{
    if (!noUndo)
        stack->redo();
}

QRectF PlotWindow::adjustByScrollMargin(const QRectF &rect, bool grow)
{
    const double d = grow ? ScrollMargin : -ScrollMargin;
    return QRectF(rect.x(), rect.y(), rect.width() + d, rect.height() + d);
}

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
    if (entry >= 0)
        setWindowChanged(true);
    return entry;
}

int PlotWindow::buildAddLabel(const PlotLabel &label, int group, int position, bool select, bool report)
{
    const int entry = pushAddStep(new PlotCommands::AddItem(*plot, [=](Plot &p, int at) {
        return p.doAddLabel(label, group, position, at, select);
    }));
    if (report)
        plot->checkAndReportErrors();
    return entry;
}

int PlotWindow::buildAddObject(const PlotObject &object, int group, int position, bool select, bool report)
{
    const int entry = pushAddStep(new PlotCommands::AddItem(*plot, [=](Plot &p, int at) {
        return p.doAddObject(object, group, position, at, select);
    }));
    if (report)
        plot->reportTooManyObjects();
    return entry;
}

int PlotWindow::buildAddGroup(int parent, int position, int groupClass)
{
    return pushAddStep(new PlotCommands::AddItem(
        *plot, [=](Plot &p, int at) { return p.AddGroup(parent, position, groupClass, at); }));
}

void PlotWindow::buildDeleteOrderListItem(int group, int entry, bool)
{
    push(new PlotCommands::DeleteItem(*this, group, entry));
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
    push(new PlotCommands::Action([p, mode] { emit p->rebuildThePlot(mode); }, [p] { emit p->rebuildThePlot(); }));
}

void PlotWindow::buildRecalcGroupFrame(int group)
{
    Plot *p = plot;
    push(new PlotCommands::Action([p, group] { p->calcGroupFrame(group); }, {}));
}

void PlotWindow::buildResizeObject(int entry, const QRectF &oldFrame, const QRectF &newFrame, bool repaintAll,
                                   bool recalcGroups)
{
    push(new PlotCommands::ResizeObject(*plot, entry, oldFrame, newFrame, repaintAll, recalcGroups));
}

void PlotWindow::buildSetDisplayLegend(bool on)
{
    push(new PlotCommands::SetDisplay(*plot, &Plot::setDisplayLegend, on));
}

void PlotWindow::buildSetDisplayTitle(bool on)
{
    push(new PlotCommands::SetDisplay(*plot, &Plot::setDisplayTitle, on));
}

void PlotWindow::buildSetDisplayFitEqn(bool on)
{
    push(new PlotCommands::SetDisplay(*plot, &Plot::setDisplayFitEqn, on));
}

void PlotWindow::buildShiftListOrderItem(int group, int entry, bool up, bool toEnd)
{
    push(new PlotCommands::ShiftItem(*plot, group, entry, up, toEnd));
}

void PlotWindow::buildTriggerUndoToolRefresh()
{
    if (!noUndo)
        push(new PlotCommands::Action({}, [this] { emit toolPanelRefresh(); }));
}

void PlotWindow::buildTriggerRedoToolRefresh()
{
    if (!noUndo)
        push(new PlotCommands::Action([this] { emit toolPanelRefresh(); }, {}));
}

void PlotWindow::buildUndoRecalcGroupFrames(int group)
{
    Plot *p = plot;
    push(new PlotCommands::Action({}, [p, group] { p->recalcAllGroups(group); }));
}

void PlotWindow::buildUndoRecalcGroupList(int group)
{
    Plot *p = plot;
    push(new PlotCommands::Action({}, [p, group] { p->recalcGroupList(group); }));
}

void PlotWindow::buildDoRecalcGroupList(int group)
{
    Plot *p = plot;
    push(new PlotCommands::Action([p, group] { p->recalcGroupList(group); }, {}));
}

void PlotWindow::buildUndoSetLegend(const QRectF &frame, int group)
{
    Plot *p = plot;
    push(new PlotCommands::Action({}, [p, frame, group] { p->setLegend(frame, group); }));
}

void PlotWindow::buildSetLegend(const QRectF &frame, int group)
{
    Plot *p = plot;
    push(new PlotCommands::Action([p, frame, group] { p->setLegend(frame, group); }, {}));
}

void PlotWindow::buildSavePlotState()
{
    if (!noUndo)
        push(new PWin_SavePlotState(*plot));
}

void PlotWindow::buildSelectListItem(int entry, bool select)
{
    push(new PlotCommands::SelectItem(*plot, entry, select), false);
}

void PlotWindow::buildSetLinePosition(int entry, const QLineF &before, const QLineF &after)
{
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

double PlotWindow::getPlotZoom() const
{
    return plot->getResolution() / 72.0 * 100.0;
}

void PlotWindow::setPlotScaleControlDPI(double dpi)
{
    plot->ChangePlotResolution(dpi);
}

void PlotWindow::setArrowHeadStyle(int style)
{
    plot->setLineToolArrowStyle(style);
}

namespace
{

Modifiers modifiersOf(const QKeyEvent *event)
{
    Modifiers m;
    m.shift = event->modifiers() & Qt::ShiftModifier;
    m.control = event->modifiers() & Qt::ControlModifier;
    m.meta = event->modifiers() & Qt::MetaModifier;
    m.alt = event->modifiers() & Qt::AltModifier;
    return m;
}

} // namespace

bool PlotWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == plot || watched == scrollArea)) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Left: case Qt::Key_Up: case Qt::Key_Right: case Qt::Key_Down:
            if (plot->isSelectionAvailable(1)) {
                plot->doKeyPress(key->key(), modifiersOf(key));
                return true;
            }
            break;
        default:
            break;
        }
    }
    return WindowBase::eventFilter(watched, event);
}

void PlotWindow::keyPressEvent(QKeyEvent *event)
{
    plot->doKeyPress(event->key(), modifiersOf(event));
}

QMenu *PlotWindow::makePlotContextMenu()
{
    // The menu the plot's items will fill; for now what works already.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("plotContextMenu"));
    QAction *all = menu->addAction(tr("Select All"));
    connect(all, &QAction::triggered, plot, &Plot::SelectAll);
    QAction *duplicate = menu->addAction(GetMiscString(MiscStrings::Misc513));
    duplicate->setEnabled(plot->isSelectionAvailable(1));
    connect(duplicate, &QAction::triggered, plot, &Plot::DuplicateSelection);
    return menu;
}

void PlotWindow::showPlotContextMenu(const QPoint &position)
{
    QMenu *menu = makePlotContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(plot->mapToGlobal(position));
}
