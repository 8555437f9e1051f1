/*
 * Supplies two combo boxes that drop down a QMenu instead of their own list. Each showPopup builds
 * a fresh menu whose actions carry a plot type or a window id as data, and runs it through
 * runMenu; the triggered handler reads the data back and emits a signal. The template combo stores
 * the choice itself, while the data combo only reports it. One shared hook can stand in for
 * QMenu::exec in both.
 */
#include "plotscript/ScriptCombos.h"

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "core/Accessors.h"
#include "core/ValueLists.h"
#include "plot/windows/PlotWindow.h"

#include <QAction>
#include <QMenu>

#include <utility>

namespace
{

ScriptMenuHook &menuHook()
{
    static ScriptMenuHook hook;
    return hook;
}

// Where the menu opens: under the combo, a little in from its corner.
QPoint menuPosition(const QComboBox *combo)
{
    const QPoint offset = isWinOS() ? QPoint(-1, 1) : QPoint(5, -5);
    return combo->mapToGlobal(combo->rect().bottomLeft()) + offset;
}

// The menu lives on the caller's stack, so a hook must be done with it when it returns. With no
// hook set, exec blocks until the menu closes.
void runMenu(QMenu &menu, const QPoint &at)
{
    if (menuHook())
        menuHook()(menu, at);
    else
        menu.exec(at);
}

QAction *addChoice(QMenu *menu, const QString &text, int value, bool checked)
{
    QAction *action = menu->addAction(text);
    action->setCheckable(true);
    action->setChecked(checked);
    action->setData(value);
    return action;
}

} // namespace

ScriptMenuHook setScriptMenuHook(ScriptMenuHook hook)
{
    // Returns the earlier hook so that the caller can put it back.
    return std::exchange(menuHook(), std::move(hook));
}

// ---------------------------------------------------------------- template

const QVector<int> &ScriptTemplateCombo::galleryPlotTypes()
{
    // This order is the gallery's order. The constructor builds shortNames from it and showPopup
    // pairs the two by index, so they must stay in step.
    static const QVector<int> types{1, 2, 7, 18, 19, 17, 20, 28, 29, 5, 13, 3, 4,
                                    12, 24, 25, 14, 15, 23, 27, 10, 9, 22, 26, 8, 6};
    return types;
}

ScriptTemplateCombo::ScriptTemplateCombo(QWidget *parent) : QComboBox(parent)
{
    for (int type : galleryPlotTypes())
        shortNames << getShortPlotTypeName(type);
    addItem(GetMiscString(MiscStrings::Misc850));
}

ScriptTemplateCombo::~ScriptTemplateCombo() = default;

// Emits nothing, so a choice set from code is not reported as one made by the user.
void ScriptTemplateCombo::setPlotType(int type, bool usePlotRef, int id)
{
    plotType = type;
    usePlotWindow = usePlotRef;
    refId = id;
}

void ScriptTemplateCombo::showPopup()
{
    MPApplication *app = MPApplication::instance();
    QMenu menu(this);
    QMenu *gallery = menu.addMenu(GetMenuString(MenuStrings::Menu72));
    const QVector<int> &types = galleryPlotTypes();
    for (int i = 0; i < types.size(); ++i)
        addChoice(gallery, shortNames.at(i), types.at(i), !usePlotWindow && types.at(i) == plotType);
    // Each submenu has its own slot, because the data is a plot type here and a window id in the
    // other one.
    connect(gallery, &QMenu::triggered, this, &ScriptTemplateCombo::receiveGalleryTemplateTriggered);
    const QVector<NameIdPair> plots = app->buildScriptPlotList();
    if (!plots.isEmpty()) {
        QMenu *windows = menu.addMenu(GetMenuString(MenuStrings::Menu105));
        for (const NameIdPair &plot : plots)
            addChoice(windows, plot.name, plot.id, usePlotWindow && plot.id == refId);
        connect(windows, &QMenu::triggered, this, &ScriptTemplateCombo::receivePlotTemplateTriggered);
    }
    runMenu(menu, menuPosition(this));
    hidePopup();
}

void ScriptTemplateCombo::receiveGalleryTemplateTriggered(QAction *action)
{
    const int type = action ? action->data().toInt() : -1;
    if (type == -1)
        return;
    // Stored before the signal goes out, so a listener that asks the combo sees the new choice.
    setPlotType(type, false, -1);
    emit templateChanged(type, false, -1);
}

void ScriptTemplateCombo::receivePlotTemplateTriggered(QAction *action)
{
    const int id = action ? action->data().toInt() : -1;
    if (id == -1)
        return;
    // The window may have closed while the menu was open: the choice then
    // stays as it was.
    if (const PlotWindow *plot = GetPlotWindowFromId(id))
        setPlotType(plot->getPlotType(), true, id);
    // Sent even when the window has gone; listeners then receive the earlier choice again.
    emit templateChanged(plotType, usePlotWindow, refId);
}

// ---------------------------------------------------------------- data

ScriptDataCombo::ScriptDataCombo(QWidget *parent) : QComboBox(parent)
{
    addItem(GetMiscString(MiscStrings::Misc851));
}

ScriptDataCombo::~ScriptDataCombo() = default;

void ScriptDataCombo::showPopup()
{
    const int groups = offered.groupCount();
    if (groups == 0) {
        MPBeep();
        hidePopup();
        return;
    }
    const QVector<NameIdPair> windows = MPApplication::instance()->buildDataWindowList();
    QMenu menu(this);
    for (int i = 0; i < groups; ++i) {
        QString title = GetMiscString(MiscStrings::Misc666);
        // The first group has no number; the second, with i = 1, gets a 2.
        if (i > 0)
            title += QString::number(i + 1);
        QMenu *sub = menu.addMenu(title + GetMiscString(MiscStrings::Misc861));
        for (const NameIdPair &window : windows)
            addChoice(sub, window.name, window.id, window.id == offered.m_dataWindowId[i]);
        // i is captured by value, so each submenu keeps its own group number after the loop has
        // moved on.
        connect(sub, &QMenu::triggered, this, [this, i](QAction *action) { receiveGroupMenuTriggered(i, action); });
    }
    runMenu(menu, menuPosition(this));
    hidePopup();
}

// Does not touch offered, so the check mark moves only when offered itself is updated.
void ScriptDataCombo::receiveGroupMenuTriggered(int which, QAction *action)
{
    const int id = action ? action->data().toInt() : -1;
    if (id != -1)
        emit groupChanged(which, id);
}
