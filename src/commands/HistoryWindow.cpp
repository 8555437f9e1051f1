/*
 * Shows the application's undo group in a palette whose visibility the application controls.
 * Closing, by the window button or by doClose, is turned into do_showHideHistory(false), and the
 * menu check mark is set from outside through checkUndoViewMenu. Size and position are settled
 * once, at the first show.
 */
#include "commands/HistoryWindow.h"

#include "shell/FloatingPlacement.h"
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"

#include <QAction>
#include <QCloseEvent>
#include <QUndoGroup>
#include <QUndoView>
#include <QVBoxLayout>

UndoView::UndoView(QWidget *parent)
    : WindowBase(parent, NoWindowType)
{
    windowType = HistoryType;
    undoView = new QUndoView(MPApplication::instance()->undoGroup(), this);
    layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(undoView);
    setLayout(layout);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(GetMiscString(MiscStrings::Misc8));
}

UndoView::~UndoView()
{
    if (MPApplication *app = MPApplication::instance())
        app->removeUndoViewWindow();
}

void UndoView::setUndoGroup(QUndoGroup *group)
{
    undoView->setGroup(group);
}

void UndoView::checkUndoViewMenu(bool check)
{
    if (QAction *action = MPApplication::instance()->getMenuItemAction(MenuActionIds::ShowHistory))
        action->setChecked(check);
    menuChecked = check;
}

bool UndoView::AcceptCloseEvent()
{
    MPApplication::instance()->do_showHideHistory(false);
    // False makes closeEvent ignore the event. Accepting it would let WA_DeleteOnClose destroy the
    // palette instead of hiding it.
    return false;
}

void UndoView::closeEvent(QCloseEvent *event)
{
    if (!AcceptCloseEvent())
        event->ignore();
}

bool UndoView::doClose(bool)
{
    MPApplication::instance()->do_showHideHistory(false);
    return true;
}

void UndoView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later shows skip this block, so a palette the user has moved stays where it was put.
    if (firstShow && testAttribute(Qt::WA_WState_Created)) {
        firstShow = false;
        MPApplication::instance()->validateWindowSize(this);
        adjustWindowPosition(false);
    }
}

void UndoView::adjustWindowPosition(bool)
{
    placeFloatingWindow(this, GetDefaultWindowPositions().historyPosition);
}
