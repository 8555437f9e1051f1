/*
 * Builds the data window's row of icon buttons and the scrolling area that holds it. A DataTool
 * swaps its picture as it is pressed, released, enabled or disabled. DataToolWidget creates the
 * tools, finds them again by id and connects each to a handler; most handlers trigger the matching
 * menu action, while the note and plot-update handlers work on the window directly.
 * DataToolScrollArea adapts its height to whether a horizontal scroll bar is needed and offers a
 * context menu made from the application's menu actions.
 */
#include "data/window/DataToolWidget.h"

#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "data/grid/DataTable.h"
#include "data/grid/DataTableView.h"
#include "data/window/DataWindow.h"
#include "data/window/DataWindowServices.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>

using namespace MenuActionIds;

namespace {
constexpr int ToolSize = 24;
constexpr int GroupSpace = 20;

// A tool's three pictures have consecutive ids, so the first one is enough: 109 gives 109, 110 and
// 111, and the next set starts at 112.
DTIcons iconsFrom(int first)
{
    return {MPIcons::IconId(first), MPIcons::IconId(first + 1), MPIcons::IconId(first + 2)};
}

const DTIcons PlainNoteIcons = iconsFrom(109);
const DTIcons TextNoteIcons = iconsFrom(112);

// A button does what its menu item does, for the front window.
void triggerMenuAction(IdList id)
{
    MPApplication *app = MPApplication::instance();
    // Without an application or a matching action the click does nothing. Activating the action
    // emits its own signals, so the button needs no second copy of the command.
    if (QAction *action = app ? app->getMenuItemAction(id) : nullptr)
        action->activate(QAction::Trigger);
}
} // namespace

// ---------------------------------------------------------------- DataTool

DataTool::DataTool(const DTIcons &icons, QWidget *parent) : IconOnlyButton(parent), icons(icons), shown(icons.normal)
{
    connect(this, &QToolButton::pressed, this, &DataTool::setToolPressed);
    // Qt emits released before clicked, so the normal picture is back by the time a tool's handler
    // runs.
    connect(this, &QToolButton::released, this, &DataTool::setToolReleased);
    setIconSize(QSize(ToolSize, ToolSize));
    setContentsMargins(0, 0, 0, 0);
    // A click leaves the keyboard focus where it was, for instance in the grid.
    setFocusPolicy(Qt::NoFocus);
    setToolIcon(false);
}

DataTool::~DataTool() = default;

void DataTool::changeIcons(const DTIcons &newIcons)
{
    icons = newIcons;
    setToolIcon(false);
}

void DataTool::setToolIcon(bool pressed)
{
    // Pressed wins over the enabled state, and only an unpressed tool can show its disabled
    // picture.
    shown = pressed ? icons.pressed : (isEnabled() ? icons.normal : icons.disabled);
    // The button draws this image in every state, so the disabled look is its own.
    const QPixmap image = GetMPIcon(shown).pixmap(ToolSize, ToolSize);
    QIcon icon;
    icon.addPixmap(image, QIcon::Normal);
    // With no image for this mode, QIcon would derive a greyed one from the normal image.
    icon.addPixmap(image, QIcon::Disabled);
    setIcon(icon);
}

void DataTool::setToolPressed()
{
    setToolIcon(true);
}

void DataTool::setToolReleased()
{
    setToolIcon(false);
}

QSize DataTool::sizeHint() const
{
    return QSize(ToolSize, ToolSize);
}

QSize DataTool::minimumSizeHint() const
{
    // The same as the preferred size, so a narrow window makes the area scroll instead of
    // squeezing the icons.
    return QSize(ToolSize, ToolSize);
}

// ---------------------------------------------------------------- DataToolWidget

DataToolWidget::DataToolWidget(DataWindow *window, QScrollArea *area)
    : QWidget(nullptr), window(window), toolLayout(new QHBoxLayout(this))
{
    toolLayout->setContentsMargins(10, 8, 10, 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The scroll area takes ownership of this widget. Without an area it has no parent, and its
    // creator must delete it or give it one.
    if (area)
        area->setWidget(this);
    // The tooltip numbers run on from 78 to 90 in the order of the tools, but the icon numbers
    // follow an order of their own.
    addTool(PostedNoteTool, PlainNoteIcons, 78, &DataToolWidget::doEditText);
    addTool(PlotUpdateTool, iconsFrom(100), 79, &DataToolWidget::doPlotUpdate);
    addTool(InspectorTool, iconsFrom(91), 80, &DataToolWidget::doInspector);
    toolLayout->addSpacing(GroupSpace);
    addTool(InsertColumnTool, iconsFrom(85), 81, &DataToolWidget::doInsertColumn);
    addTool(AppendColumnsTool, iconsFrom(79), 82, &DataToolWidget::doAppendColumns);
    addTool(InsertRowTool, iconsFrom(88), 83, &DataToolWidget::doInsertRow);
    addTool(AppendRowsTool, iconsFrom(82), 84, &DataToolWidget::doAppendRows);
    toolLayout->addSpacing(GroupSpace);
    addTool(MaskTool, iconsFrom(97), 85, &DataToolWidget::doMask);
    addTool(UnmaskTool, iconsFrom(118), 86, &DataToolWidget::doUnMask);
    addTool(InvertMaskTool, iconsFrom(94), 87, &DataToolWidget::doInvertMask);
    toolLayout->addSpacing(GroupSpace);
    addTool(AscendingSortTool, iconsFrom(103), 88, &DataToolWidget::doAscendingSort);
    addTool(DescendingSortTool, iconsFrom(106), 89, &DataToolWidget::doDescendingSort);
    addTool(SummaryStatsTool, iconsFrom(115), 90, &DataToolWidget::doSummaryStats);
    // Takes up the spare width, so the tools stay together at the left.
    toolLayout->addStretch();
}

DataToolWidget::~DataToolWidget() = default;

void DataToolWidget::addTool(DTWidgetIds id, const DTIcons &icons, int tooltip, void (DataToolWidget::*slot)())
{
    auto *tool = new DataTool(icons, this);
    tool->setToolTip(GetMiscString(MiscStrings::MiscStringId(tooltip)));
    connect(tool, &QToolButton::clicked, this, slot);
    toolLayout->addWidget(tool);
    // The button belongs to this widget as its child; the entry here only serves to find it by id.
    tools.insert(id, tool);
}

void DataToolWidget::setToolEnableState(DTWidgetIds id, bool enabled)
{
    DataTool *tool = getTool(id);
    // An unknown id is ignored. An unchanged state returns early too, so repeated updates don't
    // replace the picture of a tool that is being held down.
    if (!tool || tool->isEnabled() == enabled)
        return;
    tool->setEnabled(enabled);
    // The look follows at once, so a disabled tool never looks clickable.
    tool->setToolIcon(false);
}

bool DataToolWidget::isToolEnabled(DTWidgetIds id) const
{
    const DataTool *tool = getTool(id);
    return tool && tool->isEnabled();
}

void DataToolWidget::EditTextModified(bool hasText)
{
    if (DataTool *tool = getTool(PostedNoteTool))
        tool->changeIcons(hasText ? TextNoteIcons : PlainNoteIcons);
}

void DataToolWidget::doEditText()
{
    if (window)
        window->toggleEditArea();
}

void DataToolWidget::doPlotUpdate()
{
    if (!window)
        return;
    // The tools never take the focus themselves, so it is moved to the table's current view by
    // hand, before the refresh is requested.
    if (DataTable *table = window->getDataTable()) {
        if (DataTableView *view = table->getCurrentFocusView())
            view->setFocus(Qt::OtherFocusReason);
    }
    // The clicked signal carries no key state, so it is read here. Shift, Alt or both give true;
    // other keys don't count.
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    const bool modifier = keys & (Qt::ShiftModifier | Qt::AltModifier);
    // The refresh is a replaceable service and may be unset, in which case the click only moves
    // the focus.
    const auto &refresh = dataWindowServices().autoRefresh;
    if (MPApplication::instance() && refresh)
        refresh(window->getWindowId(), true, modifier);
}

// The handlers from here on don't use the window pointer: the menu action decides what it works
// on.
void DataToolWidget::doInspector() { triggerMenuAction(ColumnFormatting); }
void DataToolWidget::doInsertColumn() { triggerMenuAction(InsertColumn); }
void DataToolWidget::doAppendColumns() { triggerMenuAction(AppendColumns); }
void DataToolWidget::doInsertRow() { triggerMenuAction(InsertRow); }
void DataToolWidget::doAppendRows() { triggerMenuAction(AddRows); }
void DataToolWidget::doMask() { triggerMenuAction(Mask); }
void DataToolWidget::doUnMask() { triggerMenuAction(Unmask); }
void DataToolWidget::doInvertMask() { triggerMenuAction(InvertMask); }
void DataToolWidget::doAscendingSort() { triggerMenuAction(AscendingSort); }
void DataToolWidget::doDescendingSort() { triggerMenuAction(DescendingSort); }
void DataToolWidget::doSummaryStats() { triggerMenuAction(Statistics); }

// ---------------------------------------------------------------- DataToolScrollArea

DataToolScrollArea::DataToolScrollArea(QWidget *parent) : QScrollArea(parent)
{
    setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Makes Qt emit the signal connected below instead of calling the context menu event handler.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &DataToolScrollArea::doContextMenu);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &DataToolScrollArea::hScrollRangeChanged);
}

DataToolScrollArea::~DataToolScrollArea() = default;

void DataToolScrollArea::hScrollRangeChanged(int min, int max)
{
    // An empty range means that all tools fit. A change from 0–0 to 0–120 gives 1; a further
    // change to 0–80 is still 1 and asks for no new layout.
    const int needed = min != max ? 1 : 0;
    if (needed == hasScrollRange)
        return;
    hasScrollRange = needed;
    // minimumSizeHint depends on hasScrollRange, so the parent layout must be told to ask for it
    // again.
    updateGeometry();
}

QSize DataToolScrollArea::minimumSizeHint() const
{
    QSize hint = QScrollArea::minimumSizeHint();
    const int bar = horizontalScrollBar()->sizeHint().height();
    // Room for one more bar is taken off while nothing scrolls. With a base height of 75 and a bar
    // of 16 the result is 43 when scrolling and 27 when not; small bases stop at 0.
    hint.setHeight(std::max(hint.height() - 2 * bar - (hasScrollRange == 1 ? 0 : bar), 0));
    return hint;
}

QMenu *DataToolScrollArea::buildContextMenu() const
{
    // The menu has no parent, so the caller must delete it.
    auto *menu = new QMenu;
    MPApplication *app = MPApplication::instance();
    const IdList items[] = {PopupPostedNote, PopupPlotUpdate, ColumnFormatting, NoCommand,    InsertColumn,
                            AppendColumns,   InsertRow,       AddRows,          NoCommand,    Mask,
                            Unmask,          InvertMask,      NoCommand,        AscendingSort, DescendingSort,
                            NoCommand,       PopupSummaryStats, NoCommand,      ShowDataTools};
    for (const IdList id : items) {
        // NoCommand marks a group boundary. Items without an action are left out, and QMenu by
        // default collapses separators that then meet or end the menu.
        if (id == NoCommand)
            menu->addSeparator();
        else if (QAction *action = app ? app->getMenuItemAction(id) : nullptr)
            menu->addAction(action);
    }
    return menu;
}

void DataToolScrollArea::doContextMenu(const QPoint &point)
{
    QMenu *menu = buildContextMenu();
    // Blocks until the menu closes, so it can be deleted right after. The actions in it aren't
    // owned by the menu and outlive it.
    menu->exec(mapToGlobal(point) + QPoint(10, 10));
    delete menu;
}
