/*
 * Keeps the macro list in step with one QAction per macro, shared by the Macros menu and a popup
 * menu. Replacing the list rebuilds the actions, and choosing one emits runEqn with the macro's
 * list index. The menus start no run themselves: runMacro takes such an index and passes a copy of
 * the macro to the calculator.
 */
#include "formula/CalcEqnList.h"

#include "shell/ServiceHooks.h"
#include "shell/MenuActionIds.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/AbortCheck.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/StringCompare.h"
#include "formula/CalcDataLink.h"
#include "formula/Calculator.h"

#include <QAction>
#include <QMenu>
#include <QSignalMapper>

CalcEqnList::CalcEqnList(QObject *parent) : QObject(parent), signalMapper(new QSignalMapper(this)), popupMenu(new QMenu)
{
    // The list is still empty here, so the menus start with the disabled placeholder.
    rebuildActionList();
}

CalcEqnList::~CalcEqnList()
{
    // The actions have no parent, so this list owns them; the mapper goes with its parent.
    qDeleteAll(actionList);
    delete popupMenu;
}

const CalculatorEqn &CalcEqnList::getCalculatorEqn(int index) const
{
    return eqnList.at(qBound(0, index, eqnList.size() - 1));
}

void CalcEqnList::setEqnList(const QVector<CalculatorEqn> &list)
{
    eqnList = list;
    rebuildActionList();
    RefreshMenus();
}

void CalcEqnList::setEqnLibrary(const QString &library)
{
    eqnLibrary = library;
    emit macroLibraryChanged();
}

int CalcEqnList::findByName(const QString &name) const
{
    int found = -1;
    for (int i = 0; i < eqnList.size(); ++i) {
        const QString &candidate = eqnList.at(i).getEqnName();
        if (candidate.size() == name.size() && localeCompareStrings(candidate, name, true) == 0)
            found = i;
    }
    if (found < 0)
        ShowErrorMessage(ErrorStrings::Err92);
    return found;
}

void CalcEqnList::rebuildActionList()
{
    for (int i = actionList.size() - 1; i >= 0; --i) {
        signalMapper->removeMappings(actionList.at(i));
        // Deleting a QAction also takes it out of its menus, so refilling them later leaves no
        // duplicates.
        delete actionList.at(i);
    }
    actionList.clear();
    // The old mapper takes its connection to runEqn with it, so one choice emits the signal once.
    delete signalMapper;
    signalMapper = new QSignalMapper(this);

    const QChar minus = GetConstNumberSettings().minusSign;
    for (int i = 0; i < eqnList.size(); ++i) {
        const QString &name = eqnList.at(i).getEqnName();
        auto *action = new QAction(name, nullptr);
        if (name.size() == 1 && name.at(0) == minus) {
            action->setSeparator(true);
        } else {
            // Separators use up an index too: with macros A, minus sign, B, choosing B emits
            // runEqn(2).
            signalMapper->setMapping(action, i);
            connect(action, &QAction::triggered, signalMapper, qOverload<>(&QSignalMapper::map));
        }
        actionList.append(action);
    }
    connect(signalMapper, &QSignalMapper::mappedInt, this, &CalcEqnList::runEqn);
    if (actionList.isEmpty()) {
        auto *empty = new QAction(GetMiscString(MiscStrings::Misc9), nullptr);
        empty->setEnabled(false);
        actionList.append(empty);
    }
    if (MPApplication *app = MPApplication::instance())
        fillMenu(app->getMenu(MacrosMenuId));
    fillMenu(popupMenu);
}

void CalcEqnList::fillMenu(QMenu *menu) const
{
    if (menu == nullptr)
        return;
    for (QAction *action : actionList)
        menu->addAction(action);
}

void CalcEqnList::doPopMacroMenu(QPoint position)
{
    popupMenu->exec(position);
}

bool CalcEqnList::runMacro(int index, DataWindow *window)
{
    if (index < 0 || index >= eqnList.size()) {
        MPBeep();
        return true;
    }
    Calculator *calculator = GetCalculator();
    // A copy: the list may change while the run processes events.
    const CalculatorEqn macro = eqnList.at(index);
    CalcDataLink link(window);
    AbortCheck check(AbortCheck::RunInterval);
    check.start();
    // The calculator restores its previous angle mode after the run, failed or not. A run refused
    // because another is in progress also counts as failed.
    const bool failed = calculator->runMacro(link, macro, macro.isDegreeMode(), check);
    check.stop();
    return failed;
}
