/*
 * Picks, builds and runs the popup for a right click on the plot canvas. doContextMenu turns the
 * mouse position into an entry of the order list, chooses a builder from the kind and selection of
 * that entry, and owns the menu it gets back until the popup closes. Most entries send a menu
 * command through RunMenuCommand, which finds its target by the front window. Others open a dialog
 * hook on this plot directly. One process-wide hook can take the finished menu in place of the
 * popup.
 */
#include "shell/MPApplication.h"
#include "shell/MenuCommands.h"
#include "shell/WindowLookup.h"
#include "core/Accessors.h"
#include "shell/WindowBase.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotDialogHooks.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/objects/GroupObject.h"

#include <QMenu>

#include <memory>
#include <utility>

namespace
{

Plot::ContextMenuHook &menuHook()
{
    // One hook serves all plots. Being local to the function, it is constructed at the first call,
    // so it does not depend on the order in which static objects are set up.
    static Plot::ContextMenuHook hook;
    return hook;
}

QString menuText(int id)
{
    // Without an application object the text is empty, so a menu can still be built.
    MPApplication *app = MPApplication::instance();
    return app ? GetMenuString(MenuStrings::MenuStringId(id)) : QString();
}

// An entry that runs an application command by its menu id; the command
// routes itself to the front window. A toggle passes the state the popup
// offers, not the menu's.
QAction *appEntry(QMenu *menu, int id, MenuActionIds::IdList command)
{
    // The menu owns the action. With no application the entry still appears but has no command
    // connected to it.
    QAction *action = menu->addAction(menuText(id));
    if (MPApplication *app = MPApplication::instance())
        QObject::connect(action, &QAction::triggered, app,
                         [command](bool checked) { RunMenuCommand(command, checked); });
    return action;
}

QAction *appToggle(QMenu *menu, int id, MenuActionIds::IdList command, bool checked, bool enabled = true)
{
    // appEntry connects the command before the check mark is set. That runs nothing, because
    // setChecked emits toggled and not triggered. On a click Qt flips the mark first, so an entry
    // shown unchecked sends true to the command.
    QAction *action = appEntry(menu, id, command);
    action->setCheckable(true);
    action->setChecked(checked);
    action->setEnabled(enabled);
    return action;
}

void addEditEntries(QMenu *menu, bool withDuplicate)
{
    appEntry(menu, 47, MenuActionIds::Cut);
    appEntry(menu, 52, MenuActionIds::Copy);
    appEntry(menu, 54, MenuActionIds::Paste);
    appEntry(menu, 56, MenuActionIds::Clear);
    if (withDuplicate)
        appEntry(menu, 63, MenuActionIds::Duplicate);
}

} // namespace

Plot::ContextMenuHook Plot::setContextMenuHook(ContextMenuHook hook)
{
    // The previous hook goes back to the caller, who can put it in again later. Setting an empty
    // hook brings the normal popup back.
    return std::exchange(menuHook(), std::move(hook));
}

void Plot::doContextMenu(const QPoint &position)
{
    MPApplication *app = MPApplication::instance();
    if (app) {
        // Application commands go to the front window, so a popup over a plot behind another
        // window would act on the wrong one. If no front window is found, the menu is still
        // offered.
        const WindowBase *front = FindNthFrontWindowOfType(0, AnyWindowType, true, true);
        if (front && front != m_plotWindow)
            return;
    }
    const QPointF low = MapPtScreenToLow(QPointF(position));
    int part = -1;
    int item = ptInOrderList(1, low, part, false, -1);
    // An unselected hit is replaced by the result of a second test with other arguments, even when
    // that one finds nothing. Item can therefore change here and has to be checked again below.
    if (item > 0 && !m_orderList.at(item).isSelected())
        item = ptInOrderList(1, low, part, true, 0);
    // The test for item > 0 must come first, since a miss is no valid index for at().
    const bool selectedHere = item > 0 && m_orderList.at(item).isSelected();
    // Used for the Group entry: with one selected object it is greyed, with two it can be chosen.
    const bool multi = countSelectedObjects(1, 2) >= 2;
    // Matters when the click missed the selection: it tells the basic and layout menus whether
    // something is selected elsewhere.
    const bool anything = findFirstSelectedItem(1) > 0;
    // The builders make the plot the parent of the menu. Without this pointer each popup would
    // stay alive until the plot itself is destroyed.
    std::unique_ptr<QMenu> menu;
    if (selectedHere) {
        // Labels are sent to case 0, which lets the switch handle them next to the object types.
        const int type = m_orderList.at(item).kind == PListObject::LabelKind ? 0 : getOrderListObjectType(item);
        switch (type) {
        case 0: menu.reset(buildObjectContextMenu(true, true, multi)); break;
        case LineObjectType:
        case PolygonObjectType:
        case BezierObjectType:
        case TableObjectType:
        case PlotDataObjectType: menu.reset(buildObjectContextMenu(true, false, multi)); break;
        // These types get the common entries without an editing section, as both flags are false.
        case BoxObjectType:
        case RBoxObjectType:
        case OvalObjectType:
        case ArcObjectType:
        case MacPictObjectType:
        case ImageObjectType:
        case PictureObjectType: menu.reset(buildObjectContextMenu(false, false, multi)); break;
        case LayoutObjectType: menu.reset(buildLayoutContextMenu(true)); break;
        case GroupObjectType: {
            const GroupObject *group = getGroupObject(item);
            // A null group reads as class 0, so the comparisons with c further down need no null
            // check of their own.
            const int c = group ? group->groupClass : 0;
            const GroupObject *holder = getGroupObject(findBaseGroup(item));
            // The hit test above marks the legend entry under the mouse as
            // the legend's selected entry, -1 when there is none.
            if (group && group->isLegendClass())
                menu.reset(group->selectedEntry > 0 ? buildCurveFitContextMenu(group->selectedEntry)
                                                    : buildLegendContextMenu());
            else if (group && (group->isAxisLabelClass() || c == GroupObject::FitEquationGroup ||
                               c == GroupObject::ValueLabelGroup))
                menu.reset(buildLabelGroupContextMenu());
            else if (c == GroupObject::UserGroup)
                menu.reset(buildObjectContextMenu(false, false, multi));
            else if (c >= 50 && holder && holder->groupClass == GroupObject::ValueLabelGroup)
                menu.reset(buildLabelGroupContextMenu());
            // A group that matches none of the tests leaves menu empty, and no popup appears.
            break;
        }
        default: break;
        }
    } else if (m_windowLink && m_windowLink->isLayoutWindow()) {
        menu.reset(buildLayoutContextMenu(anything));
    } else {
        menu.reset(buildBasicContextMenu(anything));
    }
    if (!menu)
        return;
    // The hook gets a reference to a menu that is deleted when this method returns, so it must not
    // keep it. Otherwise exec blocks until the popup closes, and the command of a chosen entry
    // runs while the menu still exists.
    if (menuHook())
        menuHook()(*menu);
    else
        menu->exec(mapToGlobal(position) + QPoint(5, 5));
}

// The caller takes over the returned menu, as with the other builders here. The selection changes
// the wording of the Copy entry, not its command.
QMenu *Plot::buildBasicContextMenu(bool selection)
{
    auto *menu = new QMenu(this);
    appEntry(menu, selection ? 52 : 51, MenuActionIds::Copy);
    appEntry(menu, 54, MenuActionIds::Paste);
    menu->addSeparator();
    appEntry(menu, 106, MenuActionIds::AxisOptions);
    appEntry(menu, 107, MenuActionIds::PlotOptions);
    appEntry(menu, 108, MenuActionIds::VariableSettings);
    menu->addSeparator();
    // The settings keep the legend's hide flag.
    appToggle(menu, 112, MenuActionIds::DisplayLegend, !m_plotSettings.displayLegend);
    appToggle(menu, 114, MenuActionIds::DisplayEquation, m_plotSettings.displayFitEquation);
    // Check marks and enabled states are read once, while the menu is built, so a menu kept for
    // later would show old settings.
    appToggle(menu, 118, MenuActionIds::ErrorBars, isErrorBarChecked(), isErrorBarEnabled());
    appToggle(menu, 119, MenuActionIds::AddValues, m_plotSettings.addValues, isAddValuesEnabled());
    appToggle(menu, 120, MenuActionIds::OverlayMarkers, m_plotSettings.overlayMarkers,
              isOverlayMarkersEnabled());
    menu->addSeparator();
    appEntry(menu, 123, MenuActionIds::SetPlotSize);
    appEntry(menu, 125, MenuActionIds::SetPlotView);
    QAction *rulers = menu->addAction(menuText(126));
    // Opens the dialog for this plot and not by way of the front window. With this as the context,
    // Qt drops the connection if the plot goes away.
    connect(rulers, &QAction::triggered, this, [this] { RunPlotDialog(plotDialogHooks().rulerGrid, *this); });
    return menu;
}

// The text flag counts only together with editable. A label passes true and true and gets the two
// text entries, a line passes true and false and gets the single edit entry, a box passes false
// twice and gets neither.
QMenu *Plot::buildObjectContextMenu(bool editable, bool text, bool multi)
{
    auto *menu = new QMenu(this);
    addEditEntries(menu, true);
    menu->addSeparator();
    appEntry(menu, 177, MenuActionIds::Group)->setEnabled(multi);
    appEntry(menu, 178, MenuActionIds::UnGroup);
    appEntry(menu, 176, MenuActionIds::SendToBack);
    appEntry(menu, 174, MenuActionIds::BringToFront);
    appEntry(menu, 175, MenuActionIds::ShiftDown);
    appEntry(menu, 173, MenuActionIds::ShiftUp);
    if (editable) {
        menu->addSeparator();
        if (text) {
            appEntry(menu, 353, MenuActionIds::EditObject);
            appEntry(menu, 115, MenuActionIds::TextOptions);
        } else {
            appEntry(menu, 179, MenuActionIds::EditObject);
        }
    }
    return menu;
}

QMenu *Plot::buildLabelGroupContextMenu()
{
    auto *menu = new QMenu(this);
    // Label groups are offered neither Duplicate nor the grouping and stacking entries.
    addEditEntries(menu, false);
    menu->addSeparator();
    appEntry(menu, 353, MenuActionIds::EditObject);
    appEntry(menu, 115, MenuActionIds::TextOptions);
    appEntry(menu, 354, MenuActionIds::AxisOptions);
    return menu;
}

QMenu *Plot::buildLegendContextMenu()
{
    auto *menu = new QMenu(this);
    appEntry(menu, 353, MenuActionIds::EditObject);
    appEntry(menu, 108, MenuActionIds::VariableSettings);
    menu->addSeparator();
    // The mark is the reverse of the setting, as in the basic menu: with displayLegend true the
    // entry is unchecked, and choosing it sends true.
    appToggle(menu, 112, MenuActionIds::DisplayLegend, !m_plotSettings.displayLegend);
    return menu;
}

QMenu *Plot::buildCurveFitContextMenu(int entry)
{
    // Stays -1 when the entry holds no label. A negative label id is shifted by 99 to give the
    // variable, so -99 stands for variable 0 and -97 for variable 2.
    int variable = -1;
    if (const PlotLabel *label = getOrderListLabel(entry))
        variable = label->labelId < 0 ? label->labelId + 99 : label->labelId;
    // The range check comes first, so the fit lookup is not asked about variable -1.
    const bool hasFit = variable >= 0 && varCurveFitHere(short(variable));
    auto *menu = new QMenu(this);
    QAction *settings = menu->addAction(menuText(108));
    // The general command carries no variable number, so this entry calls the dialog hook itself
    // with the variable captured when the menu was built.
    connect(settings, &QAction::triggered, this,
            [this, variable] { RunPlotDialog(plotDialogHooks().variableSettings, *this, variable); });
    menu->addSeparator();
    appToggle(menu, 114, MenuActionIds::DisplayEquation, m_plotSettings.displayFitEquation);
    QAction *remove = menu->addAction(menuText(355));
    remove->setEnabled(hasFit);
    // The hook is looked up at the click, not when the menu is built. If none is set, choosing the
    // entry does nothing.
    connect(remove, &QAction::triggered, this, [this, variable] {
        if (const auto &removeFit = plotDialogHooks().removeCurveFit)
            removeFit(*this, variable);
    });
    appEntry(menu, 196, MenuActionIds::CurveFitOptions);
    return menu;
}

QMenu *Plot::buildLayoutContextMenu(bool selection)
{
    auto *menu = new QMenu(this);
    MPApplication *app = MPApplication::instance();
    appEntry(menu, selection ? 52 : 53, MenuActionIds::Copy);
    appEntry(menu, 54, MenuActionIds::Paste);
    menu->addSeparator();
    appEntry(menu, 199, MenuActionIds::NewPosition);
    // The application test stands first, so the windows are not counted without one. With no plot
    // window the same text appears as a greyed entry in place of a submenu.
    if (app && GetPlotWindowListCount() > 0) {
        QMenu *plots = menu->addMenu(menuText(200));
        // The hook fills the submenu, which stays empty if none is set.
        if (const auto &fill = plotDialogHooks().layoutPlotMenu)
            fill(*plots);
    } else {
        menu->addAction(menuText(200))->setEnabled(false);
    }
    appEntry(menu, 202, MenuActionIds::ArrangeLayout);
    appEntry(menu, 203, MenuActionIds::SetBackground);
    menu->addSeparator();
    QAction *view = menu->addAction(menuText(125));
    // The view dialog is opened on this plot here, while the basic menu sends its view entry as an
    // application command.
    connect(view, &QAction::triggered, this, [this] { RunPlotDialog(plotDialogHooks().plotView, *this); });
    QAction *rulers = menu->addAction(menuText(126));
    connect(rulers, &QAction::triggered, this, [this] { RunPlotDialog(plotDialogHooks().rulerGrid, *this); });
    return menu;
}
