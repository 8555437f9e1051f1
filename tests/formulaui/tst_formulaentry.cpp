/*
 * Exercises the application's single formula entry window with simulated keys, clicks and menu
 * actions, and checks its stored texts, its editor, its buttons and what its runs do to data
 * windows. The window has nine text slots: slot 0 is the note and slots 1 to 8 are the formulas
 * behind F1 to F8. Typed text lives in the editor until a slot switch, a run or a save moves it
 * into its slot, so many checks compare the two. The same window serves the whole run, so init()
 * puts it back to an empty F1 before each test and data row. Hooks and settings belong to the
 * process and outlast a test unless they are put back.
 */
#include "shell/DataDialogRunner.h"
#include "FormulaUiTestSupport.h"

#include "shell/FileSettings.h"
#include "shell/MiscSettings.h"
#include "shell/MessageCatcher.h"
#include "core/AbortCheck.h"
#include "core/Accessors.h"
#include "core/PaperSize.h"
#include "formula/Calculator.h"
#include "prefs/MacroFile.h"
#include "docfiles/DocumentServices.h"
#include "support/FaultCatcher.h"
#include "support/MPTestMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include "data/grid/DataTableCellRange.h"

#include <QHeaderView>
#include <QTableView>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QUndoStack>

#include <cmath>

namespace {

// The search goes by object name through all descendants and yields null when the name or the type
// does not match, so renaming a button in the window means renaming it here too.
QPushButton *button(QWidget *window, const QString &name)
{
    return window->findChild<QPushButton *>(name);
}

// The note's button is a QToolButton, which the QPushButton search in button() would not find.
QToolButton *noteButton(QWidget *window)
{
    return window->findChild<QToolButton *>(QStringLiteral("noteButton"));
}

// QIcon has no equality operator, so icons are drawn at one fixed size and compared pixel by
// pixel.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(32, 32)).toImage();
}

// The slot buttons that are disabled: "note", "f1" .. "f8".
QStringList disabledSlotButtons(QWidget *window)
{
    // The order is fixed, note first and then f1 upwards, and callers compare the whole list. One
    // comparison thus shows that the current slot's button is disabled and that the other eight
    // are enabled.
    QStringList names;
    if (!noteButton(window)->isEnabled())
        names << QStringLiteral("note");
    for (int i = 1; i <= 8; ++i) {
        if (!button(window, QStringLiteral("f%1Button").arg(i))->isEnabled())
            names << QStringLiteral("f%1").arg(i);
    }
    return names;
}

} // namespace

// Qt Test calls the private slots in the order they are declared. A slot ending in _data supplies
// the rows for the test of the same name, and init() and cleanup() run around every row, not just
// around every test.
class tst_FormulaEntry : public QObject
{
    Q_OBJECT
private:
    // Borrowed from the application, which hands out the same pointer through
    // getFormulaEntryWindow(). Nothing here deletes it.
    FormulaEntry *entry = nullptr;
    editor_area *editor = nullptr;
    // Receives the pictures, the macro file, the PDF and the text file that the tests write.
    QTemporaryDir folder;

    simple_editor *text() const { return editor->getEditor(); }
    // Sends real key events to the editor, so its per-key handling takes part. Text goes in at the
    // cursor and replaces a selection: with "c1 = 6" loaded and selected, typing "c1 = 66" leaves
    // just "c1 = 66".
    void typeIn(const QString &keys) { QTest::keyClicks(text(), keys); }
    // Switches as a press of the slot's button would, without needing the button to be enabled.
    // Slot 0 is the note.
    void selectSlot(int slot) { entry->doFButton(slot); }

private slots:
    void initTestCase()
    {
        keepPicturesWhenAsked(folder);
        entry = formulaWindow();
        QVERIFY(entry);
        editor = editorOf(entry);
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowExposed(entry));
    }

    // Gives every test the same start: no data windows, empty slots, F1 current, nothing marked as
    // changed, and the window shown with the focus in its editor.
    void init()
    {
        closeAllDataWindows();
        for (int i = 0; i < FormulaEntry::SlotCount; ++i)
            entry->setFormulaText(i, QString());
        entry->setEnabled(true);
        // Chosen after the slots are emptied, so the editor comes up empty and in formula mode
        // even if the last test ended in the note.
        entry->selectFButton(1);
        // Both marks are cleared after the slot texts and the current slot have been reset, so
        // nothing done above can show up in the tests that read them.
        MPApplication::instance()->setMacroFileModified(false);
        entry->setWindowChanged(false);
        MPApplication::instance()->do_showHideFormulaEntry(true);
        entry->activateWindow();
        // Tests rely on this focus; editCommandsFollowTheEditor() checks it without setting it.
        editor->setEditorFocus();
    }

    // A failed check returns from its test at once, but this still runs, so data windows do not
    // reach the next test.
    void cleanup() { closeAllDataWindows(); }

    void firstShowIsInFormulaModeOnF1()
    {
        QCOMPARE(entry->windowTitle(), QStringLiteral("Formula Entry[*]"));
        QCOMPARE(entry->getCurrentButton(), 1);
        QVERIFY(!entry->isNoteShown());
        QVERIFY(!editor->isHeaderVisible());
        // The menu bar must sit inside the window, also on platforms that would otherwise move it
        // to a shared system menu bar.
        QVERIFY(entry->getMenuBar() && !entry->getMenuBar()->isNativeMenuBar());
        QStringList titles;
        for (QMenu *menu : entry->getMenus())
            titles << menu->title();
        QCOMPARE(titles, QStringList({"Operators", "Functions", "Statistics", "Curve Fits", "Special", "Library"}));
        QVERIFY(entry->getMenuBar()->isVisible());
        grabToFile(entry, folder.path(), QStringLiteral("formula-mode"));
        // Menus are opened one at a time and grabbed only once they are on screen; each is hidden
        // before the next one pops up.
        for (QMenu *menu : entry->getMenus()) {
            menu->popup(entry->mapToGlobal(QPoint(0, 0)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            grabToFile(menu, folder.path(), QStringLiteral("menu-") + menu->title());
            menu->hide();
        }
    }

    void typingThenF3StoresAndSelects()
    {
        // Slot 3 is filled beforehand so that the switch to it has a text to load and select.
        entry->setFormulaText(3, QStringLiteral("c3 = 3"));
        QTest::mouseClick(button(entry, QStringLiteral("f2Button")), Qt::LeftButton);
        typeIn(QStringLiteral("c1 = 2"));
        QCOMPARE(entry->getFormulaString(2), QString()); // not stored while typing
        // The key goes to the editor, not to a button. It must store slot 2, make slot 3 current,
        // load its text and select all of it.
        QTest::keyClick(text(), Qt::Key_F3);
        QCOMPARE(entry->getFormulaString(2), QStringLiteral("c1 = 2"));
        QCOMPARE(entry->getCurrentButton(), 3);
        QCOMPARE(editor->getText(), QStringLiteral("c3 = 3"));
        QCOMPARE(text()->textCursor().selectedText(), QStringLiteral("c3 = 3"));
        // The current slot's button is the disabled one, so a switch can be read from the buttons
        // alone.
        QCOMPARE(disabledSlotButtons(entry), QStringList({"f3"}));
        // F9 leads to the note, and leaving slot 3 stores its text once more.
        QTest::keyClick(text(), Qt::Key_F9);
        QCOMPARE(entry->getFormulaString(3), QStringLiteral("c3 = 3"));
        QCOMPARE(disabledSlotButtons(entry), QStringList({"note"}));
    }

    void runStoresThenRunsOnFrontDataWindow()
    {
        // The values fill column 0 from row 0. columnText() shows an empty cell as "_", so asking
        // for five rows also proves that the run stops after the fourth.
        DataWindow *data = makeDataWindow({1, 2, 3, 4});
        // The new data window may have come to the front, so the formula window is activated again
        // before typing.
        entry->activateWindow();
        selectSlot(4);
        typeIn(QStringLiteral("c1 = c0 * 2"));
        QVERIFY(button(entry, QStringLiteral("runButton"))->isEnabled());
        // Counted beforehand because setting up the window may have left steps of its own; only
        // the difference belongs to the run.
        const int steps = data->undoStack()->count();
        QTest::mouseClick(button(entry, QStringLiteral("runButton")), Qt::LeftButton);
        QCOMPARE(entry->getFormulaString(4), QStringLiteral("c1 = c0 * 2"));
        QCOMPARE(columnText(data, 1, 5), QStringLiteral("2 4 6 8 _"));
        // The whole run is one undo step, however many cells it wrote.
        QCOMPARE(data->undoStack()->count(), steps + 1);
        data->undoStack()->undo();
        QCOMPARE(columnText(data, 1, 5), QStringLiteral("_ _ _ _ _"));
    }

    // Columns chosen by their headers: the formula names the columns as the
    // headers do and runs over every row; the columns stay chosen and Undo
    // takes the run back. A block of cells keeps counting from its first column.
    void runWithColumnsChosen_data()
    {
        QTest::addColumn<int>("firstColumn");
        QTest::addColumn<int>("lastColumn");
        // -1 means that the columns are chosen by clicking their headers. Any other value is the
        // last row of a block of cells starting at row 0.
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<QString>("formula");
        // The expected texts of columns A, B and C after the run, five rows each.
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("B by its header") << 1 << 1 << -1 << "c1 = c0 * 2"
                                         << QStringList{"1 2 3 4 _", "2 4 6 8 _", "_ _ _ _ _"};
        QTest::newRow("C by its header") << 2 << 2 << -1 << "c2 = c0 + 1"
                                         << QStringList{"1 2 3 4 _", "_ _ _ _ _", "2 3 4 5 _"};
        // With B and C chosen by header the numbers stay absolute: c0 is A and c2 is C, so 1 2 3 4
        // gives 0 1 2 3 in C and B stays empty.
        QTest::newRow("B and C by their headers") << 1 << 2 << -1 << "c2 = c0 - 1"
                                                  << QStringList{"1 2 3 4 _", "_ _ _ _ _", "0 1 2 3 _"};
        QTest::newRow("A by its header") << 0 << 0 << -1 << "c1 = c0 + 1"
                                         << QStringList{"1 2 3 4 _", "2 3 4 5 _", "_ _ _ _ _"};
        // With a block of cells c0 is the block's first column. Here that is B, so c1 is C, and
        // just rows 0 to 2 get the 7.
        QTest::newRow("three cells of B count from B") << 1 << 1 << 2 << "c1 = 7"
                                                       << QStringList{"1 2 3 4 _", "_ _ _ _ _", "7 7 7 _ _"};
    }

    void runWithColumnsChosen()
    {
        QFETCH(int, firstColumn);
        QFETCH(int, lastColumn);
        QFETCH(int, lastRow);
        QFETCH(QString, formula);
        QFETCH(QStringList, columns);
        DataWindow *data = makeDataWindow({1, 2, 3, 4});
        // Header sections and cells have usable positions only once the window is laid out, and
        // the clicks below are aimed by them.
        QVERIFY(QTest::qWaitForWindowExposed(data));
        QTableView *view = data->getTableView();
        if (lastRow < 0) {
            QHeaderView *header = view->horizontalHeader();
            // Aims at the centre of a section, since a press near its edge would start a column
            // resize instead of a selection.
            const auto middle = [&](int column) {
                return QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                              header->height() / 2);
            };
            QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, middle(firstColumn));
            // The Shift click extends the selection from the first column. With a single column it
            // is left out, as the first click is enough.
            if (lastColumn != firstColumn)
                QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::ShiftModifier, middle(lastColumn));
        } else {
            const auto cell = [&](int row) { return view->visualRect(view->model()->index(row, firstColumn)).center(); };
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell(0));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, cell(lastRow));
        }
        // Checked before the run, so that a click that missed shows up as a wrong selection and
        // not as a wrong result.
        const DataTableCellRange chosen = data->getSelectionRange().ordered();
        QCOMPARE(chosen.startColumn, firstColumn);
        QCOMPARE(chosen.endColumn, lastColumn);
        // A header click takes in every row of the table, not just the four with values.
        QCOMPARE(chosen.endRow, lastRow < 0 ? data->getMaxRows() - 1 : lastRow);
        entry->activateWindow();
        typeIn(formula);
        // Collects message texts from here on; the run must leave the list empty.
        MessageCatcher messages;
        const int steps = data->undoStack()->count();
        QTest::mouseClick(button(entry, QStringLiteral("runButton")), Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList());
        QCOMPARE((QStringList{columnText(data, 0, 5), columnText(data, 1, 5), columnText(data, 2, 5)}), columns);
        const DataTableCellRange after = data->getSelectionRange().ordered();
        QCOMPARE(QVector<int>({after.startRow, after.endRow, after.startColumn, after.endColumn}),
                 QVector<int>({chosen.startRow, chosen.endRow, chosen.startColumn, chosen.endColumn}));
        QCOMPARE(data->undoStack()->count(), steps + 1);
        data->undoStack()->undo();
        // Five empty cells from B and five from C. Each formula writes one of the two, so checking
        // both covers every row of the test data.
        QCOMPARE(columnText(data, 1, 5) + QLatin1Char(' ') + columnText(data, 2, 5), QStringLiteral("_ _ _ _ _ _ _ _ _ _"));
    }

    void keypadEnterWithoutDataWindowBeepsAndRunsOnNone()
    {
        MessageCatcher messages;
        // Brings the Run button up to date with the data windows, of which there are none now. The
        // key below must still start a run although the button is disabled.
        entry->adjustMenuState();
        QVERIFY(!button(entry, QStringLiteral("runButton"))->isEnabled());
        typeIn(QStringLiteral("c1 = 1"));
        // The beep count keeps growing over the whole program run, so the check is on the
        // difference.
        const int beeps = GetBeepCount();
        QTest::keyClick(text(), Qt::Key_Enter, Qt::KeypadModifier);
        // The formula still went to the engine: it was stored, and on no
        // window it fails without a message.
        QCOMPARE(GetBeepCount(), beeps + 1);
        QCOMPARE(entry->getFormulaString(1), QStringLiteral("c1 = 1"));
        QCOMPARE(messages.texts, QStringList());
        QVERIFY(!entry->isRunning());
    }

    void returnKeys_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("editorText");
        QTest::addColumn<QString>("column");
        // Plain Return is the one that edits: the text gains a line break and column 1 stays
        // empty. The other two leave the text alone and write 5 to both rows.
        QTest::newRow("Return breaks the line") << int(Qt::NoModifier) << "c1 = 5\n" << "_ _";
        QTest::newRow("Shift+Return runs") << int(Qt::ShiftModifier) << "c1 = 5" << "5 5";
        QTest::newRow("keypad Enter runs") << int(Qt::KeypadModifier) << "c1 = 5" << "5 5";
    }

    void returnKeys()
    {
        QFETCH(int, modifiers);
        QFETCH(QString, editorText);
        QFETCH(QString, column);
        DataWindow *data = makeDataWindow({1, 2});
        entry->activateWindow();
        typeIn(QStringLiteral("c1 = 5"));
        // Qt reports the keypad's key as Key_Enter with the keypad modifier and the main one as
        // Key_Return, so the key has to match the modifier.
        const Qt::Key key = modifiers == Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return;
        QTest::keyClick(text(), key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(editor->getText(), editorText);
        QCOMPARE(columnText(data, 1, 2), column);
    }

    // Escape pressed while a formula runs over many rows stops it from the
    // Run button: the rows before the poll that saw the key hold the
    // formula's values, the rest stay empty, and the run's one undo step
    // takes the written rows back.
    void escapeDuringARunStopsIt()
    {
        // Five blocks leave room on both sides of the stop. The clock is first read at the start
        // of block two, so the third read comes at the start of block four, with three blocks
        // written and two still to go.
        const int block = Calculator::ColumnBlockRows;
        const int rows = 5 * block;
        DataWindow *data = MPApplication::instance()->createNewDataWindow(3, rows, true, false);
        for (int c = 0; c < 3; ++c)
            data->changeDataType(c, MP::DoubleType, false);
        for (int r = 0; r < rows; ++r) {
            data->setDataValueFM(r, 0, r * 0.5);
            // Runs through -3 to 3 over and over, giving the sine both signs and zero.
            data->setDataValueFM(r, 1, r % 7 - 3);
        }
        // Dropping the steps made by the setup lets the check below ask for exactly one step.
        data->clearUndoStack();
        Calculator *calculator = GetCalculator();
        const bool degrees = calculator->isDegreeMode();
        // The expected values come from std::sin, which takes radians. The calculator is shared,
        // so its mode is remembered above and put back after the run.
        calculator->setDegRadMode(false);
        entry->activateWindow();
        typeIn(QStringLiteral("c2 = c0*2 + sin(c1)"));
        // The clock is past the interval at every poll that reads it (from
        // the second block on); the third read, at the fourth block's start,
        // finds the key pressed on the data window.
        static int polls;
        // Static, because the clock hook captures nothing and can still reach statics. Both are
        // set anew below, and the QPointer turns null should the window go away.
        static QPointer<DataWindow> keyTarget;
        polls = 0;
        keyTarget = data;
        AbortCheck::setElapsedSource([](const QElapsedTimer &) {
            // Posts the key exactly once, at the third read. It is queued rather than sent, so the
            // run sees it only when it lets events through; the queue owns and deletes the event.
            if (++polls == 3 && keyTarget)
                QCoreApplication::postEvent(keyTarget.data(),
                                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            return qint64(1) << 40;
        });
        QTest::mouseClick(button(entry, QStringLiteral("runButton")), Qt::LeftButton);
        // The clock and the angle mode are put back before the first check, because a failed check
        // leaves the function and would skip this.
        AbortCheck::setElapsedSource(nullptr);
        calculator->setDegRadMode(degrees);
        // Fewer reads would mean that the key was never posted, and the row checks below would say
        // nothing about Escape.
        QVERIFY(polls >= 3);
        QVERIFY(!entry->isRunning());
        const auto column = data->getColumn(2);
        for (int r = 0; r < 3 * block; ++r) {
            // An exact comparison works because the expected value is built with the same
            // operations on the same doubles. QFAIL names the first bad row.
            if (!column->isFilled(r) || column->getDataValue(r) != r * 0.5 * 2 + std::sin(double(r % 7 - 3)))
                QFAIL(qPrintable(QStringLiteral("row %1 does not hold the formula's value").arg(r)));
        }
        for (int r = 3 * block; r < rows; ++r) {
            if (column->isFilled(r))
                QFAIL(qPrintable(QStringLiteral("row %1 was written after the abort").arg(r)));
        }
        QCOMPARE(data->undoStack()->count(), 1);
        data->undoStack()->undo();
        for (int r = 0; r < rows; ++r) {
            if (column->isFilled(r))
                QFAIL(qPrintable(QStringLiteral("row %1 stays filled after the undo").arg(r)));
        }
    }

    // Tries to start a run from inside another one and checks that the inner attempt neither runs
    // nor stores anything.
    void secondRunDuringARunIsDropped()
    {
        DataWindow *data = makeDataWindow({1, 2});
        entry->activateWindow();
        // The open parenthesis is a syntax error, and its message gives the test a moment at which
        // the run is still in progress.
        typeIn(QStringLiteral("c1 = ("));
        bool runningSeen = false;
        // The syntax error's message comes while the run is in progress.
        MPApplication::setMessageBoxHook([&](QMessageBox &) {
            runningSeen = entry->isRunning();
            // A different formula with a different target column: had either attempt below run,
            // column 2 would hold 7s.
            editor->setText(QStringLiteral("c2 = 7"), false);
            QTest::mouseClick(button(entry, QStringLiteral("runButton")), Qt::LeftButton);
            QTest::keyClick(text(), Qt::Key_Return, Qt::ShiftModifier);
            return int(QMessageBox::Ok);
        });
        FormulaHooks hooks;
        // Returns after the message has been answered, so everything in the hook has happened
        // before the checks.
        entry->doRunButton();
        QVERIFY(runningSeen);
        QVERIFY(!entry->isRunning());
        QCOMPARE(columnText(data, 2, 2), QStringLiteral("_ _"));
        // Slot 1 still holds the text of the outer run, so the dropped attempts did not store "c2
        // = 7" either.
        QCOMPARE(entry->getFormulaString(1), QStringLiteral("c1 = ("));
    }

    // Formula mode and note mode each remember their own window size, and a switch between the
    // modes brings back the other one.
    void noteAndFormulaKeepTheirSizes()
    {
        QVERIFY(!editor->isHeaderVisible());
        const QSize formulaSize = entry->size();
        QTest::mouseClick(noteButton(entry), Qt::LeftButton);
        // The starting size expected next holds only as long as no earlier test has resized the
        // window in note mode.
        QVERIFY(entry->isNoteShown());
        // The menus and the header's buttons may need more width than 620.
        QCOMPARE(entry->size(), QSize(620, 360).expandedTo(entry->minimumSizeHint()));
        QVERIFY(editor->isHeaderVisible());
        grabToFile(entry, folder.path(), QStringLiteral("note-mode"));
        // Resized while the note is shown, so 700 x 420 must come back with the note and must not
        // touch the size of formula mode.
        entry->resize(700, 420);
        QTest::mouseClick(button(entry, QStringLiteral("f1Button")), Qt::LeftButton);
        QCOMPARE(entry->size(), formulaSize);
        QVERIFY(!editor->isHeaderVisible());
        selectSlot(2); // between formulas the size stays
        QCOMPARE(entry->size(), formulaSize);
        QTest::keyClick(text(), Qt::Key_F9);
        QCOMPARE(entry->size(), QSize(700, 420));
        selectSlot(0); // the note again: nothing moves
        QCOMPARE(entry->size(), QSize(700, 420));
    }

    void controlSInNoteModeSaves_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("saved");
        QTest::newRow("note mode") << 0 << true;
        QTest::newRow("formula mode") << 5 << false;
    }

    void controlSInNoteModeSaves()
    {
        QFETCH(int, slot);
        QFETCH(bool, saved);
        FormulaHooks hooks;
        MessageCatcher messages;
        QStringList savedTexts;
        // Takes the place of the real saving and records the text, so the test can tell whether
        // the key reached the note's save at all.
        editor_area::setNoteFileSaver([&](const QString &t, QString &) {
            savedTexts << t;
            return false;
        });
        FaultCatcher detector;
        // The window in front, as a click into it makes it, and the menus set
        // for it, as its activation sets them in the program.
        MPApplication *app = MPApplication::instance();
        app->setActiveWindow(entry);
        QCoreApplication::processEvents();
        app->receiveWindowActivation(entry);
        app->updateMenus();
        QCOMPARE(app->getCurrentWindowType(), FormulaEntryType);
        QAction *save = app->getMenuItemAction(MenuActionIds::FileSave);
        // With File > Save disabled, a recorded text can only come from the window's own handling
        // of Ctrl+S.
        QVERIFY(save && !save->isEnabled());
        selectSlot(slot);
        typeIn(QStringLiteral("note text"));
        QTest::keyClick(text(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(savedTexts, saved ? QStringList({"note text"}) : QStringList());
        // Passed on, the key is File > Save, which the window does not offer:
        // nothing is said and no command runs.
        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(detector.faults, QStringList());
    }

    void outOfRangeSlotsChangeNothing_data()
    {
        // Picks the call made in the switch below. Slots run from 0 to 8, so 9 and -1 are the
        // nearest values outside on either side.
        QTest::addColumn<int>("call");
        QTest::newRow("setFormulaText(9)") << 0;
        QTest::newRow("setFormulaText(-1)") << 1;
        QTest::newRow("doFButton(9)") << 2;
        QTest::newRow("doFButton(-1)") << 3;
    }

    void outOfRangeSlotsChangeNothing()
    {
        QFETCH(int, call);
        entry->setFormulaText(2, QStringLiteral("two"));
        // Typed but not yet stored. A real slot switch would store it, so an empty slot 1 at the
        // end shows that the call was turned away before it did anything.
        typeIn(QStringLiteral("typed"));
        switch (call) {
        case 0: entry->setFormulaText(9, QStringLiteral("x")); break;
        case 1: entry->setFormulaText(-1, QStringLiteral("x")); break;
        case 2: entry->doFButton(9); break;
        default: entry->doFButton(-1); break;
        }
        QCOMPARE(entry->getCurrentButton(), 1);
        QCOMPARE(editor->getText(), QStringLiteral("typed"));
        QCOMPARE(entry->getFormulaString(1), QString());
        QCOMPARE(entry->getFormulaString(2), QStringLiteral("two"));
        QCOMPARE(disabledSlotButtons(entry), QStringList({"f1"}));
    }

    void editsMarkChanges_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("alreadyModified");
        // Whether the action itself must set the window's mark. With the macro file already
        // marked, typing leaves the window's mark off.
        QTest::addColumn<bool>("marked");
        QTest::newRow("typing marks window and macro file") << 0 << false << true;
        QTest::newRow("typing with the file already marked") << 0 << true << false;
        QTest::newRow("a slot switch") << 1 << false << false;
        QTest::newRow("refreshCurrentButton") << 2 << false << false;
    }

    void editsMarkChanges()
    {
        QFETCH(int, action);
        QFETCH(bool, alreadyModified);
        QFETCH(bool, marked);
        entry->setFormulaText(3, QStringLiteral("three"));
        entry->setFormulaText(1, QStringLiteral("one"));
        // Set after the slot texts, so the macro file's mark holds the row's starting value when
        // the action begins.
        MPApplication::instance()->setMacroFileModified(alreadyModified);
        if (action == 0)
            typeIn(QStringLiteral("x"));
        else if (action == 1)
            selectSlot(3);
        else
            entry->refreshCurrentButton();
        QCOMPARE(entry->isWindowChanged(), marked);
        // The file's mark is set if the action set it or if it was set before: in the second row,
        // false or true gives true.
        QCOMPARE(MPApplication::instance()->fileSettings().macroFileModified, marked || alreadyModified);
    }

    void readingAMacroFileReloadsTheEditor()
    {
        entry->setFormulaText(0, QStringLiteral("#FORMULA\nc1 = 1\n#END"));
        // Each slot gets a text with its own number, so a text read back into the wrong slot would
        // show.
        for (int i = 1; i < 9; ++i)
            entry->setFormulaText(i, QStringLiteral("c1 = %1").arg(i));
        selectSlot(6);
        typeIn(QStringLiteral("c1 = 66")); // reaches slot 6 through the save
        const QString path = folder.filePath(QStringLiteral("texts.eqn"));
        // Saving reports success as 0, and reading below reports it as false.
        QCOMPARE(saveMacroFile(path), 0);
        // Everything is wiped after the save, so whatever the checks find at the end must have
        // come from the file.
        for (int i = 0; i < 9; ++i)
            entry->setFormulaText(i, QString());
        entry->refreshCurrentButton();
        entry->updateNoteIcon();
        QCOMPARE(iconImage(noteButton(entry)->icon()), iconImage(GetMPIcon(MPIcons::IconId(73))));
        typeIn(QStringLiteral("unsaved"));

        // Slot 6 is still current. Reading replaces the typed "unsaved" with that slot's text from
        // the file and updates the note's icon without a further call.
        QVERIFY(!readMacroFile(path, false));
        QCOMPARE(editor->getText(), QStringLiteral("c1 = 66"));
        QCOMPARE(entry->getFormulaString(0), QStringLiteral("#FORMULA\nc1 = 1\n#END"));
        QCOMPARE(entry->getFormulaString(8), QStringLiteral("c1 = 8"));
        QCOMPARE(iconImage(noteButton(entry)->icon()), iconImage(GetMPIcon(MPIcons::IconId(76))));
    }

    void noteIconStates_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<int>("icon");
        // Each state has two icons, and the filled one is numbered three above the empty one, as
        // in 75 and 78.
        QTest::newRow("pressed, empty") << "pressed" << false << 75;
        QTest::newRow("pressed, filled") << "pressed" << true << 78;
        QTest::newRow("disabled, empty") << "disabled" << false << 74;
        QTest::newRow("disabled, filled") << "disabled" << true << 77;
        QTest::newRow("enabled, empty") << "enabled" << false << 73;
        QTest::newRow("enabled, filled") << "enabled" << true << 76;
    }

    void noteIconStates()
    {
        QFETCH(QString, state);
        QFETCH(bool, filled);
        QFETCH(int, icon);
        entry->setFormulaText(0, filled ? QStringLiteral("note") : QString());
        if (state == QLatin1String("pressed")) {
            // Press without release, so the button is still down while its icon is compared. The
            // release follows after the checks.
            QTest::mousePress(noteButton(entry), Qt::LeftButton);
        } else {
            // Disabling the whole window disables the note's button with it.
            entry->setEnabled(state == QLatin1String("enabled"));
            entry->updateNoteIcon();
        }
        QCOMPARE(iconImage(noteButton(entry)->icon()), iconImage(GetMPIcon(MPIcons::IconId(icon))));
        QCOMPARE(noteButton(entry)->iconSize(), QSize(32, 32));
        if (state == QLatin1String("pressed"))
            QTest::mouseRelease(noteButton(entry), Qt::LeftButton);
        entry->setEnabled(true);
    }

    void angleRadiosFollowTheCalculator()
    {
        Calculator *calculator = MPApplication::instance()->getCalculator();
        calculator->setDegRadMode(true);
        auto *degrees = entry->findChild<QRadioButton *>(QStringLiteral("degreeButton"));
        auto *radians = entry->findChild<QRadioButton *>(QStringLiteral("radianButton"));
        QVERIFY(degrees->isChecked());
        // Created after the mode has been set to degrees, so that first call is not counted.
        QSignalSpy changes(calculator, &Calculator::DegRadModeChanged);
        QTest::mouseClick(radians, Qt::LeftButton);
        QVERIFY(!calculator->isDegreeMode());
        QCOMPARE(changes.count(), 1);
        // Changed elsewhere: the radios follow and call nothing back.
        calculator->setDegRadMode(true);
        QVERIFY(degrees->isChecked());
        // One more signal for one more change. A radio that passed the new mode on to the
        // calculator as another change would push the count past two.
        QCOMPARE(changes.count(), 2);
        QVERIFY(calculator->isDegreeMode());
    }

    void closingOnlyHides()
    {
        QSignalSpy hiding(entry, &FormulaEntry::aboutToHide);
        entry->close();
        QVERIFY(!entry->isVisible());
        QCOMPARE(MPApplication::instance()->getFormulaEntryWindow(), entry);
        MPApplication::instance()->do_showHideFormulaEntry(true);
        QVERIFY(entry->isVisible());
        // The window's own close call reports success and, like close(), just hides it; the next
        // step can still use the same object.
        QVERIFY(entry->doClose(false));
        QVERIFY(!entry->isVisible());
        // One signal for each of the two ways of closing.
        QCOMPARE(hiding.count(), 2);
        MPApplication::instance()->do_showHideFormulaEntry(true);
    }

    void theNoteRunsAsAFormulaScript()
    {
        DataWindow *data = makeDataWindow({1, 2, 3});
        entry->activateWindow();
        selectSlot(0);
        // Inserted in one piece instead of key by key, so the line breaks do not pass through the
        // editor's handling of Return.
        text()->insertPlainText(QStringLiteral("#FORMULA\nc2 = c0 + 10\n#END"));
        QTest::mouseClick(button(entry, QStringLiteral("runButton")), Qt::LeftButton);
        QCOMPARE(columnText(data, 2, 4), QStringLiteral("11 12 13 _"));
        QCOMPARE(entry->getFormulaString(0), QStringLiteral("#FORMULA\nc2 = c0 + 10\n#END"));
    }

    void editCommandsFollowTheEditor()
    {
        MPApplication *app = MPApplication::instance();
        QAction *copy = app->getMenuItemAction(MenuActionIds::Copy);
        QAction *undo = app->getMenuItemAction(MenuActionIds::EditorUndo);
        QAction *paste = app->getMenuItemAction(MenuActionIds::Paste);
        QVERIFY(copy && undo && paste);
        QVERIFY(entry->editAreaHasFocus());
        // Paste is expected to be disabled further down, which needs a clipboard without text.
        QGuiApplication::clipboard()->clear();
        typeIn(QStringLiteral("abc"));
        // The editor's Undo shows while the Edit menu is open.
        app->Edit_AboutToShow();
        QVERIFY(undo->isVisible() && undo->isEnabled());
        // Nothing is selected yet. Selecting all enables Copy by itself, without a call to
        // adjustMenuState().
        QVERIFY(!copy->isEnabled());
        QVERIFY(!paste->isEnabled());
        entry->doSelectAll();
        QVERIFY(copy->isEnabled());
        entry->doCopy(false);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
        // Paste depends on what the clipboard holds, so the menu state is refreshed after the
        // copy.
        entry->adjustMenuState();
        QVERIFY(paste->isEnabled());
        app->Edit_AboutToHide();
        entry->doCut(false);
        QCOMPARE(editor->getText(), QString());
        entry->doEditorAreaUndo();
        QCOMPARE(editor->getText(), QStringLiteral("abc"));
        entry->doEditorAreaRedo();
        QCOMPARE(editor->getText(), QString());
        // Each paste leaves the cursor behind the new text, so two in a row give "abcabc".
        entry->doPaste(false);
        entry->doPaste(false);
        QCOMPARE(editor->getText(), QStringLiteral("abcabc"));
        // The Edit menu asks the window whether its editor has the focus.
        button(entry, QStringLiteral("helpButton"))->setFocus();
        QVERIFY(!entry->editAreaHasFocus());
    }

    void printsTheEditorTextThroughTheDialog()
    {
        FormulaHooks hooks;
        // The stored text and the typed one differ, which lets the check on the document show that
        // printing takes the editor's text, not the slot's.
        entry->setFormulaText(1, QStringLiteral("stored"));
        entry->refreshCurrentButton();
        typeIn(QStringLiteral("c1 = c0 + 1"));
        const QString pdf = folder.filePath(QStringLiteral("formula.pdf"));
        QCOMPARE(printToPdf(entry, pdf), QStringLiteral("Print Formula"));
        QVERIFY(QFileInfo(pdf).size() > 0);
        // The caller owns the document it gets, so it is held in a unique_ptr.
        const std::unique_ptr<QTextDocument> document(entry->buildPrintDocument());
        QCOMPARE(document->toPlainText(), QStringLiteral("c1 = c0 + 1"));
        QTextCursor cursor(document.get());
        // charFormat() describes the character before the cursor, so one step to the right makes
        // it speak for the first character.
        cursor.movePosition(QTextCursor::NextCharacter);
        QCOMPARE(cursor.charFormat().font().pointSize(), 10);
    }

    void pageSetupKeepsOnlyAnAcceptedLayout_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }

    void pageSetupKeepsOnlyAnAcceptedLayout()
    {
        QFETCH(bool, accepted);
        // The accepted row runs first, so the Portrait expected of the cancelled row also needs
        // the first row's Landscape not to carry over.
        QCOMPARE(pageSetupOrientation(entry, accepted), accepted ? QPageLayout::Landscape : QPageLayout::Portrait);
    }

    void fileOpenFillsTheNote_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("note mode") << 0 << true;
        QTest::newRow("formula mode") << 2 << false;
    }

    void fileOpenFillsTheNote()
    {
        QFETCH(int, slot);
        QFETCH(bool, loaded);
        FormulaHooks hooks;
        MessageCatcher messages;
        const QString path = folder.filePath(QStringLiteral("note.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Written in binary mode, so the file really holds CR LF. The editor must show plain line
        // feeds and keep the one at the end.
        file.write("#FORMULA\r\nc1 = 2\r\n#END\r\n");
        file.close();
        chooseFileInDialogs(path);
        setOpenFileDialogHook([path](MP::FileGroups, const QString &) { return path; });
        MPApplication *app = MPApplication::instance();
        // The list from before the command serves twice: its size is compared with the new one,
        // and it tells the opened window from older ones.
        const auto before = app->getDataWindowList();
        const int windowsBefore = before.size();
        selectSlot(slot);
        QVERIFY(QTest::qWaitForWindowActive(entry));
        // A text file opened as a document asks for its format first.
        DataDialogRunner::setHook([](QDialog &dialog) { dialog.accept(); });
        app->getMenuItemAction(MenuActionIds::FileOpen)->trigger();
        // Both hooks are cleared before the checks, since a failed check would otherwise leave
        // them set for later tests.
        DataDialogRunner::setHook(nullptr);
        setOpenFileDialogHook(nullptr);
        QCOMPARE(editor->getText(), loaded ? QStringLiteral("#FORMULA\nc1 = 2\n#END\n") : QString());
        // Outside the note, the text file opens as a document: a data window.
        QCOMPARE(app->getDataWindowList().size(), windowsBefore + (loaded ? 0 : 1));
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(QLatin1Char('\n'))));
        for (const QPointer<QWidget> &window : app->getDataWindowList()) {
            // Closes only windows that were not there before, throwing away their changes so that
            // no question about saving comes up.
            if (window && !before.contains(window)) {
                if (WindowBase *opened = app->getWindowBase(window))
                    opened->closeWindow(MP::DiscardChanges);
            }
        }
        // Objects given to deleteLater() wait for the event loop, which does not run here by
        // itself; this deletes them before the test ends.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void editorSettingsReachTheEditor()
    {
        MPApplication *app = MPApplication::instance();
        MiscSettings &settings = app->miscSettings();
        // A copy, while settings above refers to the live object. The live one can then be changed
        // freely and restored as a whole.
        const MiscSettings saved = settings;
        settings.editorFontSize = 17;
        // Flipped rather than set to a fixed value, so the editor has to change whatever the
        // setting was before.
        settings.showEditorLineNumbers = !saved.showEditorLineNumbers;
        app->updateAllEditorWindows();
        QCOMPARE(text()->getEditorFont().pointSize(), 17);
        QCOMPARE(editor->getRowNumberCheckBox(), !saved.showEditorLineNumbers);
        // Putting the values back is not enough by itself; open editors take them over only
        // through the update that follows.
        settings = saved;
        app->updateAllEditorWindows();
    }

    void windowsMenuShowsItAndItsPlaceIsKept()
    {
        MPApplication *app = MPApplication::instance();
        app->do_showHideFormulaEntry(false);
        QVERIFY(!entry->isVisible());
        QAction *show = app->getMenuItemAction(MenuActionIds::ShowFormulaEntry);
        QVERIFY(show);
        show->trigger();
        QVERIFY(entry->isVisible());
        // Once the window is shown its place must be settled, and the position the application
        // keeps for it must match where it really is.
        QVERIFY(!entry->isPositionPending());
        QCOMPARE(app->getWindowPosition(entry), entry->pos());
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so its generated
// moc code has to be included after it.
MP_TEST_MAIN(tst_FormulaEntry)
#include "tst_formulaentry.moc"
