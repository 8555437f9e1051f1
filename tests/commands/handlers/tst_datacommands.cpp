// The Data and Functions menus reach the front data window; the Column
// Formatting switch without its palette.
#include "shell/MessageCatcher.h"
#include "DocumentCommandTest.h"
#include "core/AbortCheck.h"
#include "support/MPTestMain.h"

using namespace MenuActionIds;

namespace {
// A data window that carries every command and records which ones reached it.
class CommandDataWindow : public DataWindow
{
public:
    CommandDataWindow() : DataWindow(3, 10, nullptr) {}
    QVector<IdList> received;
    // Returning true tells the caller that the command was taken. The base class is not called, so
    // no dialog or data change follows and the list holds just what was dispatched.
    bool doDataCommand(IdList command) override
    {
        received.append(command);
        return true;
    }
};

// A data window that carries none of them.
class BareDataWindow : public DataWindow
{
public:
    BareDataWindow() : DataWindow(3, 10, nullptr) {}
    bool doDataCommand(IdList) override { return false; }
};
} // namespace

// The inherited init and cleanup close the data and plot windows around every test and every table
// row, so each one starts without a front document.
class tst_DataCommands : public DocumentCommandTest
{
    Q_OBJECT

private slots:
    void commandsReachTheFrontDataWindow_data()
    {
        // The ids travel through the table as int and are cast back in the test, which spares the
        // enums a meta-type registration.
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("command");
        QTest::newRow("Append Columns") << int(DataMenuId) << int(AppendColumns);
        QTest::newRow("Insert Column") << int(DataMenuId) << int(InsertColumn);
        QTest::newRow("Delete Row") << int(DataMenuId) << int(DeleteRow);
        QTest::newRow("Go To Cell") << int(DataMenuId) << int(GoToCell);
        QTest::newRow("Posted Note") << int(DataMenuId) << int(ShowPostedNote);
        QTest::newRow("Ascending Sort") << int(FunctionsMenuId) << int(AscendingSort);
        QTest::newRow("Descending Sort") << int(FunctionsMenuId) << int(DescendingSort);
        QTest::newRow("Transpose") << int(FunctionsMenuId) << int(Transpose);
        QTest::newRow("Student t") << int(FunctionsMenuId) << int(StudentT);
        QTest::newRow("Friedman") << int(FunctionsMenuId) << int(Friedman);
        QTest::newRow("Invert Mask") << int(FunctionsMenuId) << int(InvertMask);
    }

    void commandsReachTheFrontDataWindow()
    {
        QFETCH(int, menu);
        QFETCH(int, command);
        auto *data = new CommandDataWindow;
        app()->addNewWindow(data, true);
        MessageCatcher messages;
        QVERIFY(chooseCommand(MPMenuId(menu), IdList(command)));
        // Comparing with a list of one id also catches a command that arrives twice or under a
        // neighbouring id.
        QCOMPARE(data->received, QVector<IdList>{IdList(command)});
        QVERIFY(messages.texts.isEmpty());
    }

    // A window that does not take the command refuses it with a beep, as a
    // busy one does: no box, nothing changed.
    void commandTheWindowDoesNotCarryIsRefused()
    {
        auto *bare = new BareDataWindow;
        app()->addNewWindow(bare, true);
        const bool tools = bare->isToolWidgetShown();
        MessageCatcher messages;
        // The entry is enabled, so chooseCommand still returns true; the refusal shows only in the
        // tool widget keeping its former state.
        QVERIFY(chooseCommand(DataMenuId, ShowDataTools));
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(bare->isToolWidgetShown(), tools);
    }

    void withoutADataWindowTheCommandIsRefused()
    {
        MessageCatcher messages;
        // The handlers are called directly because chooseCommand would not trigger a disabled
        // entry, and the handler's own check for a missing window would then go untested.
        app()->Data_InsertRow();
        app()->Function_SummaryStats();
        QVERIFY(messages.texts.isEmpty());
    }

    void windowUnderARunningProgramIsLeftAlone()
    {
        auto *data = new CommandDataWindow;
        app()->addNewWindow(data, true);
        AbortCheck check;
        // While the check runs, the protected window must not receive commands. After stop the
        // same call gets through, and the list then holds a single DeleteColumn, so the earlier
        // command was dropped and not kept for later.
        check.protect(data);
        check.start();
        app()->Data_DeleteColumn();
        check.stop();
        QVERIFY(data->received.isEmpty());
        app()->Data_DeleteColumn();
        QCOMPARE(data->received, QVector<IdList>{DeleteColumn});
    }

    void insertAndOverwriteModesAreChecks()
    {
        // No data window is open here, so both modes must work without one. The mode belongs to
        // the application and outlives the test, which therefore finishes in insert mode.
        QVERIFY(chooseCommand(DataMenuId, OverwriteMode));
        QVERIFY(app()->isOverwriteMode());
        QVERIFY(app()->getMenuItemAction(OverwriteMode)->isChecked());
        QVERIFY(!app()->getMenuItemAction(InsertMode)->isChecked());
        QVERIFY(chooseCommand(DataMenuId, InsertMode));
        QVERIFY(!app()->isOverwriteMode());
        QVERIFY(!app()->getMenuItemAction(OverwriteMode)->isChecked());
        QVERIFY(app()->getMenuItemAction(InsertMode)->isChecked());
    }

    // This has to run before the test that shows the palette. That test leaves the palette in
    // existence, since cleanup closes only data and plot windows, and the check for a null window
    // would then fail.
    void uncheckingColumnFormattingBeforeItWasShownCreatesNothing()
    {
        DataWindow *data = app()->createNewDataWindow(3, 10, true, true);
        MessageCatcher messages;
        app()->Data_ShowHideColumnFormat(false);
        QVERIFY(messages.texts.isEmpty());
        QVERIFY(!app()->getSingleWindow(ColumnFormatType));
        QCOMPARE(app()->findFrontWindowOfType(DataWindowType, true, false), data);
    }

    void checkingColumnFormattingShowsThePalette()
    {
        DataWindow *data = app()->createNewDataWindow(3, 10, true, true);
        QAction *command = app()->getMenuItemAction(ColumnFormatting);
        MessageCatcher messages;
        QVERIFY(chooseCommand(DataMenuId, ColumnFormatting));
        QVERIFY(messages.texts.isEmpty());
        QVERIFY(command->isChecked());
        WindowBase *palette = app()->getSingleWindow(ColumnFormatType);
        QVERIFY(palette);
        QVERIFY(palette->isVisible());
        // Choosing the entry again unchecks it and hides the palette but keeps the object, so the
        // pointer taken above stays the one the application returns.
        QVERIFY(chooseCommand(DataMenuId, ColumnFormatting));
        QVERIFY(!command->isChecked());
        QVERIFY(!palette->isVisible());
        QCOMPARE(app()->getSingleWindow(ColumnFormatType), palette);
        Q_UNUSED(data)
    }
};

MP_TEST_MAIN(tst_DataCommands)
#include "tst_datacommands.moc"
