/*
 * Tests renaming a window, through the dialog alone and through the menu action, and the History
 * window's view of the application's undo group. For the menu action a hook is installed first,
 * which gets the dialog, types a name and accepts or rejects it, and the window's undo stack is
 * then stepped back and forth. The dialog's saved geometry and the History window are shared by
 * the program and outlast a single test. The hook is cleared when its guard goes, and the active
 * undo stack is unset by hand.
 */
#include "shell/DataDialogRunner.h"
#include "commands/HistoryWindow.h"
#include "shell/MessageCatcher.h"
#include "commands/RenameDialog.h"
#include "data/window/DataWindow.h"
#include "support/MPTestMain.h"

#include <QLineEdit>
#include <QMenu>
#include <QUndoGroup>
#include <QUndoStack>
#include <QUndoView>

// The Rename dialog and the Windows > Rename command, and the History window
// over the application's undo group.
class TestRenameHistory : public QObject
{
    Q_OBJECT
private slots:
    void dialogAnswers_data();
    void dialogAnswers();
    void dialogReopensWhereItWasAccepted();
    void renameCommand_data();
    void renameCommand();
    void historyFollowsTheActiveStack();
    void historyCloseOnlyHides();
};

namespace {
MPApplication *app() { return MPApplication::instance(); }

// Clears the hook also when a failed check leaves the test early, since the hook refers to that
// test's locals. It sets none rather than the one before, so guards cannot be nested.
struct HookGuard {
    explicit HookGuard(DataDialogRunner::Hook hook) { DataDialogRunner::setHook(std::move(hook)); }
    ~HookGuard() { DataDialogRunner::setHook(nullptr); }
};
} // namespace

void TestRenameHistory::dialogAnswers_data()
{
    // The last column is the name afterwards. Accepting an empty text is not an error: the old
    // name stays.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("name");
    QTest::newRow("accepted") << "Results" << true << "Results";
    QTest::newRow("accepted empty keeps the name") << "" << true << "Data 1";
    QTest::newRow("cancelled") << "Results" << false << "Data 1";
}

void TestRenameHistory::dialogAnswers()
{
    QFETCH(QString, typed);
    QFETCH(bool, accept);
    // The dialog gets this variable and writes the accepted name back into it, so it has to
    // outlive the dialog.
    QString name = QStringLiteral("Data 1");
    RenameDialog dialog(name, nullptr);
    QCOMPARE(dialog.objectName(), QStringLiteral("RenameDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Rename Window"));
    QCOMPARE(dialog.lineEdit()->text(), QStringLiteral("Data 1"));
    QCOMPARE(dialog.minimumWidth(), 280);
    dialog.lineEdit()->setText(typed);
    if (accept)
        dialog.accept();
    else
        dialog.reject();
    QTEST(name, "name");
}

void TestRenameHistory::dialogReopensWhereItWasAccepted()
{
    QString name = QStringLiteral("w");
    {
        // The block destroys the first dialog before the second is made, so the second can know
        // the place only from the saved geometry.
        RenameDialog dialog(name, nullptr);
        dialog.show();
        dialog.setGeometry(QRect(130, 140, 300, 120));
        dialog.accept();
    }
    QVERIFY(!RenameDialog::savedGeometry().isEmpty());
    RenameDialog again(name, nullptr);
    // Read before the dialog is shown, so the size and place come from its constructor.
    QCOMPARE(again.geometry().size(), QSize(300, 120));
    QCOMPARE(again.geometry().topLeft(), QPoint(130, 140));
    // A cancelled dialog does not move the saved place.
    again.show();
    // A place unlike the accepted one, so that saving it on Cancel would change the stored bytes
    // compared below.
    again.setGeometry(QRect(10, 10, 290, 111));
    const QByteArray saved = RenameDialog::savedGeometry();
    again.reject();
    QCOMPARE(RenameDialog::savedGeometry(), saved);
}

void TestRenameHistory::renameCommand_data()
{
    // renamed tells whether a rename was applied, not whether the name differs: with an empty text
    // it is true although the old name stays.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("renamed");
    QTest::newRow("accepted") << "Measurements" << true << true;
    QTest::newRow("empty text keeps the old name, still applied") << "" << true << true;
    QTest::newRow("cancelled changes nothing") << "Measurements" << false << false;
}

void TestRenameHistory::renameCommand()
{
    QFETCH(QString, typed);
    QFETCH(bool, accept);
    QFETCH(bool, renamed);
    DataWindow *window = app()->createNewDataWindow(2, 3, false, false);
    window->showTheWindow();
    // The command works on the active window, so the test waits until the new one is active before
    // triggering it.
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->setFilePath(QStringLiteral("/tmp/measure.qda"));
    // A name other than the file's, which undo must bring back as it was.
    window->setWindowTitle(QStringLiteral("Field data"));
    // Comes after the path and title are set, so that a changed mark seen later can only come from
    // the rename.
    window->setWindowChanged(false);
    const QString oldName = window->getWindowName();
    QUndoStack *stack = window->undoStack();
    // Steps are counted from here, so the test does not depend on what making the window left on
    // the stack.
    const int stepsBefore = stack->count();
    QWidget *parentSeen = nullptr;
    HookGuard hook([&](QDialog &dialog) {
        parentSeen = dialog.parentWidget();
        // The cast is unchecked. It holds because the rename action is the only one triggered
        // while this hook is installed.
        auto &rename = static_cast<RenameDialog &>(dialog);
        rename.lineEdit()->setText(typed);
        if (accept)
            rename.accept();
        else
            rename.reject();
    });
    app()->getMenuItemAction(MenuActionIds::RenameWindow)->trigger();
    QCOMPARE(parentSeen, window);
    // "Measurements" accepted gives "Measurements". An empty text or Cancel gives the old name.
    QCOMPARE(window->getWindowName(), renamed && !typed.isEmpty() ? typed : oldName);
    QCOMPARE(window->isWindowChanged(), renamed);
    // An applied rename also takes the file path from the window, even when the name stays the
    // same.
    QCOMPARE(window->getHasFilePath(), !renamed);
    // An applied rename is one step of the window's undo stack; Cancel adds none.
    QCOMPARE(stack->count(), stepsBefore + (renamed ? 1 : 0));
    if (renamed) {
        QCOMPARE(stack->undoText(), QStringLiteral("Rename"));
        // One undo has to restore the name, the unchanged mark and the file path together, and the
        // redo below has to take the path away again.
        window->doUndo();
        QCOMPARE(window->getWindowName(), oldName);
        QVERIFY(!window->isWindowChanged());
        QVERIFY(window->getHasFilePath());
        QCOMPARE(window->getFilePath(), QStringLiteral("/tmp/measure.qda"));
        QCOMPARE(window->windowFilePath(), QStringLiteral("/tmp/measure.qda"));
        window->doRedo();
        QCOMPARE(window->getWindowName(), typed.isEmpty() ? oldName : typed);
        QVERIFY(window->isWindowChanged());
        QVERIFY(!window->getHasFilePath());
        // The count of a QUndoStack includes undone steps, so undo and redo leave it at one more
        // than before.
        QCOMPARE(stack->count(), stepsBefore + 1);
    }
    if (renamed && !typed.isEmpty()) {
        // The Windows menu lists the new name.
        emit app()->getMenu(WindowsMenuId)->aboutToShow();
        // The menu was told above that it is about to show, so its list is current. The entry must
        // equal the typed name exactly.
        bool listed = false;
        for (const QAction *action : app()->getMenu(ShowDataMenuId)->actions())
            listed = listed || action->text() == typed;
        QVERIFY(listed);
    }
    // After an applied rename the window is marked as changed, so it is closed with its changes
    // discarded.
    window->closeWindow(MP::DiscardChanges);
}

void TestRenameHistory::historyFollowsTheActiveStack()
{
    app()->getMenuItemAction(MenuActionIds::ShowHistory)->trigger();
    auto *history = qobject_cast<UndoView *>(app()->getSingleWindow(HistoryType));
    QVERIFY(history);
    QCOMPARE(history->getWindowType(), HistoryType);
    QCOMPARE(history->getWindowName(), app()->getMiscString(MiscStrings::Misc8));
    QCOMPARE(history->getUndoView()->group(), app()->undoGroup());
    QVERIFY(history->isMenuChecked());

    // A stack made with the group as its parent joins that group, and leaves it when it is
    // destroyed at the end of the test.
    QUndoStack first(app()->undoGroup());
    QUndoStack second(app()->undoGroup());
    // The stack takes ownership of each command pushed, so none is deleted here.
    first.push(new QUndoCommand(QStringLiteral("Type")));
    second.push(new QUndoCommand(QStringLiteral("Sort")));
    second.push(new QUndoCommand(QStringLiteral("Paste")));
    app()->undoGroup()->setActiveStack(&first);
    QCOMPARE(history->getUndoView()->stack(), &first);
    // The list shows the empty state and the steps of the active stack.
    QCOMPARE(history->getUndoView()->model()->rowCount(), 2);
    app()->undoGroup()->setActiveStack(&second);
    QCOMPARE(history->getUndoView()->stack(), &second);
    // Two steps and the empty state make three rows, against two rows for the first stack with its
    // single step.
    QCOMPARE(history->getUndoView()->model()->rowCount(), 3);
    // Unset while both stacks still exist, so the group is left with no active stack once these
    // locals go.
    app()->undoGroup()->setActiveStack(nullptr);
}

void TestRenameHistory::historyCloseOnlyHides()
{
    app()->do_showHideHistory(true);
    auto *history = qobject_cast<UndoView *>(app()->getSingleWindow(HistoryType));
    QVERIFY(history);
    // Becomes null if the window is deleted, which the plain pointer could not show.
    const QPointer<UndoView> guard(history);
    QVERIFY(history->isVisible());
    history->close();
    // Carries out a pending deleteLater, so that a close which deletes the window would be seen by
    // the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard);
    QVERIFY(!history->isVisible());
    QVERIFY(!history->isMenuChecked());
    app()->getMenuItemAction(MenuActionIds::ShowHistory)->trigger();
    // The action must show the same window again, not a new one.
    QCOMPARE(app()->getSingleWindow(HistoryType), history);
    QVERIFY(history->isVisible());
    // Closing through the program's own call must succeed and, like close() above, leave the
    // window hidden.
    QVERIFY(history->doClose());
    QVERIFY(!history->isVisible());
}

MP_TEST_MAIN(TestRenameHistory)
#include "tst_renamehistory.moc"
