/*
 * Runs data window commands with no services installed and checks that the window stays as it was,
 * then checks how Functions-menu ids are routed to handlers. The set-up before each test swaps the
 * global service table for an empty one and counts dialogs through a hook; the clean-up puts both
 * back. Tests snapshot the window, run a command and compare, so a snapshot must come after the
 * fixture has been prepared. Handlers are global too, so whatever a test installs has to be taken
 * out again.
 */
#include "data/window/datawindow/Fixture.h"
#include "data/window/datawindow/WindowState.h"
#include "data/window/DataWindowContent.h"
#include "data/window/DataWindowRowColumnCommands.h"
#include "data/window/DataWindowServices.h"
#include "shell/DataDialogRunner.h"
#include "support/MPTestMain.h"

#include <QUndoStack>

#include <functional>

// Lets a std::function travel through a QVariant, which is how QTest stores a data column and
// QFETCH reads it back.
Q_DECLARE_METATYPE(std::function<void(DataWindow *)>)

// What a data window does when the services above it are missing: nothing
// changes, no dialog opens and a save reports failure. And the Functions-menu
// commands reach the handler installed for their own id.
class TestDWinServices : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void commandWithoutItsDialogDoesNothing_data();
    void commandWithoutItsDialogDoesNothing();
    void saveWithoutDocumentFilesFails();
    void functionsCommandReachesItsHandler_data();
    void functionsCommandReachesItsHandler();

private:
    // The service table found before the test; it is process-wide, so cleanup() has to put it
    // back.
    DataWindowServices installed;
    int dialogsShown = 0;
};

void TestDWinServices::init()
{
    // The current table must be read before the empty one replaces it, or there would be nothing
    // to restore.
    installed = dataWindowServices();
    installDataWindowServices(DataWindowServices());
    dialogsShown = 0;
    DataDialogRunner::setHook([this](QDialog &) { ++dialogsShown; });
}

void TestDWinServices::cleanup()
{
    // The hook captures this test object, so it must not stay installed once the test is over.
    DataDialogRunner::setHook(nullptr);
    installDataWindowServices(installed);
}

void TestDWinServices::commandWithoutItsDialogDoesNothing_data()
{
    QTest::addColumn<std::function<void(DataWindow *)>>("command");
    QTest::newRow("add rows") << std::function<void(DataWindow *)>(doDWAddRows);
    QTest::newRow("append columns") << std::function<void(DataWindow *)>(doDWAppendColumns);
    QTest::newRow("go to cell") << std::function<void(DataWindow *)>(doDWGoToCell);
    QTest::newRow("create series") << std::function<void(DataWindow *)>(doDWCreateSeries);
    // doDWSort takes a second argument, so it needs a lambda to fit the column's signature; the
    // other commands convert directly.
    QTest::newRow("sort") << std::function<void(DataWindow *)>([](DataWindow *w) { doDWSort(w, true); });
    QTest::newRow("slice") << std::function<void(DataWindow *)>(doDWSlice);
}

void TestDWinServices::commandWithoutItsDialogDoesNothing()
{
    QFETCH(std::function<void(DataWindow *)>, command);
    auto w = makeFixtureWindow();
    w->setSelectionRangeCmd(DataTableCellRange(0, 0, 9, 0), DataTableCell(0, 0), false);
    // Undo stack and changed flag are reset after the selection is made, so that whatever the
    // checks find there comes from the command alone.
    w->clearUndoStack();
    w->setWindowChanged(false);
    const WindowState before = WindowState::of(*w);
    command(w.get());
    QCOMPARE(dialogsShown, 0);
    // differenceFrom() gives a text, and empty means equal; comparing it with QString() prints the
    // difference when the test fails.
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
    QCOMPARE(w->undoStack()->count(), 0);
    QVERIFY(!w->isWindowChanged());
}

void TestDWinServices::saveWithoutDocumentFilesFails()
{
    auto w = makeFixtureWindow();
    w->setDataValueFM(0, 0, 7.0);
    w->setWindowChanged(true);
    // Both save calls return true for failure, so these checks pass when nothing was saved. The
    // changed flag must survive, since the edit is still unsaved.
    QVERIFY(w->doSave());
    QVERIFY(w->doSaveAs());
    QVERIFY(w->isWindowChanged());
}

void TestDWinServices::functionsCommandReachesItsHandler_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("summary statistics") << int(MenuActionIds::Statistics);
    QTest::newRow("bin data") << int(MenuActionIds::BinData);
    QTest::newRow("t test") << int(MenuActionIds::StudentT);
    QTest::newRow("wilcoxon") << int(MenuActionIds::Wilcoxon);
    QTest::newRow("anova") << int(MenuActionIds::Anova);
    QTest::newRow("kruskal-wallis") << int(MenuActionIds::KruskalWallis);
    QTest::newRow("friedman") << int(MenuActionIds::Friedman);
}

void TestDWinServices::functionsCommandReachesItsHandler()
{
    QFETCH(int, id);
    const auto command = MenuActionIds::IdList(id);
    // The other ids of the menu get a handler that must not run.
    const MenuActionIds::IdList ids[] = {MenuActionIds::Statistics, MenuActionIds::BinData,
                                         MenuActionIds::StudentT,   MenuActionIds::Wilcoxon,
                                         MenuActionIds::Anova,      MenuActionIds::KruskalWallis,
                                         MenuActionIds::Friedman};
    auto w = makeFixtureWindow();
    QVector<QPair<int, DataWindow *>> calls;
    QVector<QPair<MenuActionIds::IdList, DataWindowCommand>> previous;
    // Each install returns the handler it displaced, kept for the restore below. The id is
    // captured by value because the loop variable changes, while calls is a local captured by
    // reference, so these handlers must be gone before the function returns.
    for (MenuActionIds::IdList each : ids)
        previous.append({each, installDataWindowCommand(each, [&calls, each](DataWindow *target) {
                             calls.append({int(each), target});
                         })});
    const bool handled = w->doDataCommand(command);
    // Restored before the first check, because a failing QVERIFY leaves the function at once.
    for (const auto &entry : qAsConst(previous))
        installDataWindowCommand(entry.first, entry.second);
    QVERIFY(handled);
    // For the "t test" row, calls must hold the single pair of StudentT and this window; a second
    // entry would mean another id's handler ran as well. The size is checked first because at(0)
    // needs an element.
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0).first, id);
    QCOMPARE(calls.at(0).second, w.get());

    // Without a handler the command is still the window's, and does nothing.
    const DataWindowCommand kept = installDataWindowCommand(command, DataWindowCommand());
    const WindowState before = WindowState::of(*w);
    QVERIFY(w->doDataCommand(command));
    installDataWindowCommand(command, kept);
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
    QCOMPARE(dialogsShown, 0);
}

MP_TEST_MAIN(TestDWinServices)
#include "tst_dwinservices.moc"
