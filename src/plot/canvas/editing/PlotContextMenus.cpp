#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "core/Accessors.h"
#include "shell/WindowBase.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/objects/GroupObject.h"

#include <QMenu>

#include <memory>
#include <utility>

namespace
{

Plot::ContextMenuHook &menuHook()
{
    static Plot::ContextMenuHook hook;
    return hook;
}

QString menuText(int id)
{
    MPApplication *app = MPApplication::instance();
    return app ? GetMenuString(MenuStrings::MenuStringId(id)) : QString();
}

// An entry that runs a slot of the application, which routes the command to
// the front window.
QAction *appEntry(QMenu *menu, int id, void (MPApplication::*slot)())
{
    QAction *action = menu->addAction(menuText(id));
    if (MPApplication *app = MPApplication::instance())
        QObject::connect(action, &QAction::triggered, app, slot);
    return action;
}

QAction *appToggle(QMenu *menu, int id, void (MPApplication::*slot)(bool), bool checked, bool enabled = true)
{
    QAction *action = menu->addAction(menuText(id));
    action->setCheckable(true);
    action->setChecked(checked);
    action->setEnabled(enabled);
    if (MPApplication *app = MPApplication::instance())
        QObject::connect(action, &QAction::triggered, app, slot);
    return action;
}

void addEditEntries(QMenu *menu, bool withDuplicate)
{
    appEntry(menu, 47, &MPApplication::Edit_Cut);
    appEntry(menu, 52, &MPApplication::Edit_Copy);
    appEntry(menu, 54, &MPApplication::Edit_Paste);
    appEntry(menu, 56, &MPApplication::Edit_Clear);
    if (withDuplicate)
        appEntry(menu, 63, &MPApplication::Edit_Duplicate);
}

} // namespace

Plot::ContextMenuHook Plot::setContextMenuHook(ContextMenuHook hook)
{
    return std::exchange(menuHook(), std::move(hook));
}

void Plot::doContextMenu(const QPoint &position)
{
    MPApplication *app = MPApplication::instance();
    if (app) {
        const WindowBase *front = FindNthFrontWindowOfType(0, AnyWindowType, true, true);
        if (front && front != m_plotWindow)
            return;
    }
    const QPointF low = MapPtScreenToLow(QPointF(position));
    int part = -1;
    int item = ptInOrderList(1, low, part, false, -1);
    if (item > 0 && !m_orderList.at(item).isSelected())
        item = ptInOrderList(1, low, part, true, 0);
    const bool selectedHere = item > 0 && m_orderList.at(item).isSelected();
    const bool multi = countSelectedObjects(1, 2) >= 2;
    const bool anything = findFirstSelectedItem(1) > 0;
    std::unique_ptr<QMenu> menu;
    if (selectedHere) {
        const int type = m_orderList.at(item).kind == PListObject::LabelKind ? 0 : getOrderListObjectType(item);
        switch (type) {
        case 0: menu.reset(buildObjectContextMenu(true, true, multi)); break;
        case LineObjectType:
        case PolygonObjectType:
        case BezierObjectType:
        case TableObjectType:
        case PlotDataObjectType: menu.reset(buildObjectContextMenu(true, false, multi)); break;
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
    if (menuHook())
        menuHook()(*menu);
    else
        menu->exec(mapToGlobal(position) + QPoint(5, 5));
}

QMenu *Plot::buildBasicContextMenu(bool selection)
{
    auto *menu = new QMenu(this);
    appEntry(menu, selection ? 52 : 51, &MPApplication::Edit_Copy);
    appEntry(menu, 54, &MPApplication::Edit_Paste);
    menu->addSeparator();
    appEntry(menu, 106, &MPApplication::Plot_AxisOptions);
    appEntry(menu, 107, &MPApplication::Plot_PlotOptions);
    appEntry(menu, 108, &MPApplication::Plot_VariableSettings);
    menu->addSeparator();
    // The settings keep the legend's hide flag.
    appToggle(menu, 112, &MPApplication::Plot_DisplayLegend, !m_plotSettings.displayLegend);
    appToggle(menu, 114, &MPApplication::Plot_DisplayEqn, m_plotSettings.displayFitEquation);
    appToggle(menu, 118, &MPApplication::Plot_ErrorBar, isErrorBarChecked(), isErrorBarEnabled());
    appToggle(menu, 119, &MPApplication::Plot_AddValues, m_plotSettings.addValues, isAddValuesEnabled());
    appToggle(menu, 120, &MPApplication::Plot_OverlayMarkers, m_plotSettings.overlayMarkers,
              isOverlayMarkersEnabled());
    menu->addSeparator();
    appEntry(menu, 123, &MPApplication::Plot_ShowPlotSizeDialog);
    appEntry(menu, 125, &MPApplication::Plot_ShowPlotViewDialog);
    QAction *rulers = menu->addAction(menuText(126));
    connect(rulers, &QAction::triggered, this, &Plot::showRulerGridDialog);
    return menu;
}

QMenu *Plot::buildObjectContextMenu(bool editable, bool text, bool multi)
{
    auto *menu = new QMenu(this);
    addEditEntries(menu, true);
    menu->addSeparator();
    appEntry(menu, 177, &MPApplication::Plot_GroupSelection)->setEnabled(multi);
    appEntry(menu, 178, &MPApplication::Plot_UnGroupSelection);
    appEntry(menu, 176, &MPApplication::Plot_ShiftToBack);
    appEntry(menu, 174, &MPApplication::Plot_ShiftToFront);
    appEntry(menu, 175, &MPApplication::Plot_ShiftLevelDown);
    appEntry(menu, 173, &MPApplication::Plot_ShiftLevelUp);
    if (editable) {
        menu->addSeparator();
        if (text) {
            appEntry(menu, 353, &MPApplication::Plot_EditSelectedObject);
            appEntry(menu, 115, &MPApplication::Plot_TextOptions);
        } else {
            appEntry(menu, 179, &MPApplication::Plot_EditSelectedObject);
        }
    }
    return menu;
}

QMenu *Plot::buildLabelGroupContextMenu()
{
    auto *menu = new QMenu(this);
    addEditEntries(menu, false);
    menu->addSeparator();
    appEntry(menu, 353, &MPApplication::Plot_EditSelectedObject);
    appEntry(menu, 115, &MPApplication::Plot_TextOptions);
    appEntry(menu, 354, &MPApplication::Plot_AxisOptions);
    return menu;
}

QMenu *Plot::buildLegendContextMenu()
{
    auto *menu = new QMenu(this);
    appEntry(menu, 353, &MPApplication::Plot_EditSelectedObject);
    appEntry(menu, 108, &MPApplication::Plot_VariableSettings);
    menu->addSeparator();
    appToggle(menu, 112, &MPApplication::Plot_DisplayLegend, !m_plotSettings.displayLegend);
    return menu;
}

QMenu *Plot::buildCurveFitContextMenu(int entry)
{
    int variable = -1;
    if (const PlotLabel *label = getOrderListLabel(entry))
        variable = label->labelId < 0 ? label->labelId + 99 : label->labelId;
    const bool hasFit = variable >= 0 && varCurveFitHere(short(variable));
    auto *menu = new QMenu(this);
    QAction *settings = menu->addAction(menuText(108));
    connect(settings, &QAction::triggered, this, [this, variable] { doVariableSettings(variable); });
    menu->addSeparator();
    appToggle(menu, 114, &MPApplication::Plot_DisplayEqn, m_plotSettings.displayFitEquation);
    QAction *remove = menu->addAction(menuText(355));
    remove->setEnabled(hasFit);
    connect(remove, &QAction::triggered, this, [this, variable] { doRemoveCurveFit(variable); });
    appEntry(menu, 196, &MPApplication::Fit_Options);
    return menu;
}

QMenu *Plot::buildLayoutContextMenu(bool selection)
{
    auto *menu = new QMenu(this);
    MPApplication *app = MPApplication::instance();
    appEntry(menu, selection ? 52 : 53, &MPApplication::Edit_Copy);
    appEntry(menu, 54, &MPApplication::Edit_Paste);
    menu->addSeparator();
    appEntry(menu, 199, &MPApplication::Layout_NewPosition);
    if (app && GetPlotWindowListCount() > 0) {
        QMenu *plots = menu->addMenu(menuText(200));
        app->buildLayoutPlotSelectionMenu(plots, false);
        connect(plots, &QMenu::triggered, app, &MPApplication::Layout_SelectPlot);
    } else {
        menu->addAction(menuText(200))->setEnabled(false);
    }
    appEntry(menu, 202, &MPApplication::Layout_ArrangePlots);
    appEntry(menu, 203, &MPApplication::Layout_SetBackground);
    menu->addSeparator();
    QAction *view = menu->addAction(menuText(125));
    connect(view, &QAction::triggered, this, &Plot::ShowPlotViewDialog);
    QAction *rulers = menu->addAction(menuText(126));
    connect(rulers, &QAction::triggered, this, &Plot::showRulerGridDialog);
    return menu;
}
