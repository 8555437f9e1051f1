/*
 * Runs short scripts through runFormulaScript, which returns true on failure, and checks that
 * result against the state the windows are left in. The fixture's hooks record message boxes and
 * file dialogs instead of showing them, and its reset before each test closes the data and plot
 * windows, so a test works on the windows it made itself. Later tests call the dispatcher and two
 * selection helpers directly, with no script around them. A function ending in _data lists the
 * rows for the test of the same name, which runs once for each row.
 */
#include "ScriptTestSupport.h"

#include "shell/FileSettings.h"
#include "core/Accessors.h"
#include "plotscript/FormulaScript.h"
#include "plotscript/FormulaScriptCommands.h"
#include "support/MPTestMain.h"

#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

Q_DECLARE_METATYPE(DataTableCellRange)

namespace {
// The range a new data window reports: the single cell in row 0, column 0. Finding it after a
// script shows that no section moved the selection.
const DataTableCellRange untouched(0, 0, 0, 0);
}

// The script reader: which lines are headers, how sections end, and which
// failures stop a script. The selection section serves as the probe, since
// its effect on the front data window shows whether and how it ran.
class tst_FormulaScript : public QObject, protected ScriptTestFixture
{
    Q_OBJECT

private slots:
    // Only the hooks are installed, not the fault catcher, so detector stays null here and
    // checkNoFaults must not be called from this class.
    void initTestCase() { installHooks(); }
    void init() { resetState(); }
    void cleanupTestCase() { resetState(); }

    // A script gives first row, last row, first column, last column, while the range takes top,
    // left, bottom, right: "2 5 0 1" becomes (2, 0, 5, 1). The limits 99 and 9 come from
    // newDataWindow's 100 rows and 10 columns.
    void sections_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<DataTableCellRange>("selection");

        QTest::newRow("selection rows 2-5 of columns 0-1")
            << "#SELECTION\n2 5 0 1\n#END\n" << false << DataTableCellRange(2, 0, 5, 1);
        // A lone -1 stands for the whole window, with the other three numbers left out. The end
        // line has no newline here and must still close the section.
        QTest::newRow("minus one selects every cell") << "#SELECTION\n-1\n#END" << false
                                                      << DataTableCellRange(0, 0, 99, 9);
        QTest::newRow("range clamped to the window") << "#SELECTION\n5 5000 2 50\n#END" << false
                                                     << DataTableCellRange(5, 2, 99, 9);
        QTest::newRow("CR before every LF") << "#SELECTION\r\n1 3 0 2\r\n#END\r\n" << false
                                            << DataTableCellRange(1, 0, 3, 2);
        QTest::newRow("blanks around the header and the end")
            << "  #SELECTION \t\n 1 3 0 2\n\t#END  \n" << false << DataTableCellRange(1, 0, 3, 2);
        QTest::newRow("empty lines everywhere") << "\n\n#SELECTION\n\n\n1 3 0 2\n\n#END\n\n" << false
                                                << DataTableCellRange(1, 0, 3, 2);
        QTest::newRow("two sections, the last one wins")
            << "#SELECTION\n1 3 0 2\n#END\n#SELECTION\n4 6 1 1\n#END" << false << DataTableCellRange(4, 1, 6, 1);
        // The lines must stay apart when they are joined: run together, these four would read as
        // the one number 1302.
        QTest::newRow("lines of a section go into one body")
            << "#SELECTION\n1\n3\n0\n2\n#END" << false << DataTableCellRange(1, 0, 3, 2);
        QTest::newRow("empty script") << "" << false << untouched;
        QTest::newRow("blank lines only") << "\n \r\n\t\n" << false << untouched;

        // Not headers: the line is a formula line, which the stray "#END" then drops.
        QTest::newRow("header in lower case") << "#selection\n1 3 0 2\n#END" << true << untouched;
        QTest::newRow("header in mixed case") << "#Selection\n1 3 0 2\n#END" << true << untouched;
        QTest::newRow("header with text after it") << "#SELECTION rows\n1 3 0 2\n#END" << true << untouched;
        QTest::newRow("header with text before it") << "x #SELECTION\n1 3 0 2\n#END" << true << untouched;
        QTest::newRow("end in lower case does not close")
            << "#SELECTION\n1 3 0 2\n#end\n" << true << untouched;

        QTest::newRow("missing end: the section never runs") << "#SELECTION\n1 3 0 2\n" << true << untouched;
        // The section behind the stray end is valid, so if the script went on, rows 1 to 3 would
        // be selected.
        QTest::newRow("end with nothing open stops the script")
            << "#END\n#SELECTION\n1 3 0 2\n#END" << true << untouched;
        QTest::newRow("a failed section stops the script")
            << "#SELECTION\nrows\n#END\n#SELECTION\n1 3 0 2\n#END" << true << untouched;
        // The extra "#DATA" comes after the four numbers and does not disturb them. That it opens
        // no window is checked by the window count in sections().
        QTest::newRow("a header inside a section is body text")
            << "#SELECTION\n1 3 0 2\n#DATA\n#END" << false << DataTableCellRange(1, 0, 3, 2);
    }

    void sections()
    {
        QFETCH(QString, script);
        QFETCH(bool, failed);
        QFETCH(DataTableCellRange, selection);
        DataWindow *window = newDataWindow();
        const int windows = dataWindowCount();

        // The last argument is the report flag. It is false, so the failing rows must leave the
        // message list empty too.
        QCOMPARE(runFormulaScript(script, 0, true, false), failed);
        QCOMPARE(window->getSelectionRange(), selection);
        // A selection also moves the current cell to its top left corner: for (2, 0, 5, 1) that is
        // row 2, column 0.
        if (selection != untouched)
            QCOMPARE(window->getCurrentCell(), selection.topLeft());
        QCOMPARE(dataWindowCount(), windows);
        QVERIFY(messages.isEmpty());
    }

    // A selection is one undo step, and its undo gives back the old selection.
    void selectionIsOneUndoStep()
    {
        DataWindow *window = newDataWindow();
        const DataTableCellRange before(3, 3, 4, 4);
        // Starts from a range other than the initial one, so the undo must bring back stored
        // values and cannot pass by resetting to cell (0, 0).
        window->buildSetSelectionRange(before, before.topLeft(), true);
        const int steps = window->undoStack()->count();

        QVERIFY(!runFormulaScript(QStringLiteral("#SELECTION\n2 5 0 1\n#END\n"), 0, true, true));
        QCOMPARE(window->undoStack()->count(), steps + 1);
        // Undo steps are numbered from 0, so the step added after the first ones has the index
        // steps.
        QCOMPARE(window->undoStack()->text(steps), GetMiscString(MiscStrings::Misc148));
        window->undoStack()->undo();
        QCOMPARE(window->getSelectionRange(), before);
        QCOMPARE(window->getCurrentCell(), before.topLeft());
    }

    // The section acts on the front data window; hidden windows count.
    void selectionUsesTheFrontDataWindow()
    {
        DataWindow *back = newDataWindow();
        DataWindow *front = app()->createNewDataWindow(10, 100, false, false);
        // Puts the window in front explicitly, so the test does not depend on where a hidden
        // window is placed when it is created.
        app()->moveWindowToFront(front);
        QVERIFY(!runFormulaScript(QStringLiteral("#SELECTION\n1 2 1 2\n#END"), 0, true, true));
        QCOMPARE(front->getSelectionRange(), DataTableCellRange(1, 1, 2, 2));
        QCOMPARE(back->getSelectionRange(), untouched);
    }

    void selectionWithoutDataWindowFails()
    {
        // The reset in init left no data window. The section fails without a message, even with
        // the report flag set.
        QVERIFY(runFormulaScript(QStringLiteral("#SELECTION\n1 2 1 2\n#END"), 0, true, true));
        QVERIFY(messages.isEmpty());
    }

    // A header inside an open section is part of its body: here it spoils the
    // selection text, which is reported as such.
    void headerInsideSectionIsBodyText()
    {
        DataWindow *window = newDataWindow();
        const int windows = dataWindowCount();
        // A selection text fails only when none of its first four tokens is a number.
        QVERIFY(runFormulaScript(QStringLiteral("#SELECTION\n#DATA\nfirst row\n#END\n"), 0, true, true));
        QCOMPARE(messages, QStringList{app()->getErrorString(ErrorStrings::Err94)});
        // An unchanged count shows that "#DATA" did not start a section of its own and load a
        // window.
        QCOMPARE(dataWindowCount(), windows);
        QCOMPARE(window->getSelectionRange(), untouched);
    }

    // Each header word opens its own section or acts at once: a script of the
    // header and an end line reaches the section's command, whose refusal
    // (no window for it, or an empty body) stops the script.
    void everyHeaderWord_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("failed");
        QTest::newRow("#FORMULA, no data window") << "#FORMULA\nc0 = 1\n#END" << true;
        QTest::newRow("#DATA, empty body") << "#DATA\n#END" << true;
        QTest::newRow("#DATA/NOTITLE, empty body") << "#DATA/NOTITLE\n#END" << true;
        // Closing when nothing is open counts as success, unlike the sections that need a window
        // to work on.
        QTest::newRow("#CLOSE, nothing to close") << "#CLOSE" << false;
        QTest::newRow("#CLOSE/ALL, nothing to close") << "#CLOSE/ALL" << false;
        QTest::newRow("#PICT, no plot window") << "#PICT" << true;
        QTest::newRow("#METAFILE, no plot window") << "#METAFILE" << true;
        QTest::newRow("#PLOT_PRINT, no plot window") << "#PLOT_PRINT" << true;
        QTest::newRow("#PAGE_PRINT, no layout window") << "#PAGE_PRINT" << true;
        QTest::newRow("#DATAFILE, bad option") << "#DATAFILE\nbogus\n#END" << true;
        QTest::newRow("#MERGEFILE, bad option") << "#MERGEFILE\nbogus\n#END" << true;
        QTest::newRow("#OPEN, bad option") << "#OPEN\nbogus\n#END" << true;
        QTest::newRow("#PICT/OPT, no plot window") << "#PICT/OPT\nscale 50\n#END" << true;
        QTest::newRow("#METAFILE/OPT, no plot window") << "#METAFILE/OPT\nscale 50\n#END" << true;
        QTest::newRow("#SAVE, no window") << "#SAVE\nwindow 1\n#END" << true;
        QTest::newRow("#CLOSE/OPT, no window") << "#CLOSE/OPT\nwindow 1\n#END" << true;
        QTest::newRow("#SELECTION, no data window") << "#SELECTION\n0 1 0 1\n#END" << true;
        QTest::newRow("#COPY, no data window") << "#COPY\n0 1 0 1\n#END" << true;
        QTest::newRow("#CUT, no data window") << "#CUT\n0 1 0 1\n#END" << true;
        QTest::newRow("#PASTE, no data window") << "#PASTE\n#END" << true;
        QTest::newRow("#CLEAR, no data window") << "#CLEAR\n0 1 0 1\n#END" << true;
        QTest::newRow("#CLEARDATA, no data window") << "#CLEARDATA\n0 1 0 1\n#END" << true;
        QTest::newRow("#END alone") << "#END" << true;
    }

    void everyHeaderWord()
    {
        QFETCH(QString, script);
        QFETCH(bool, failed);
        QCOMPARE(runFormulaScript(script, 0, true, false), failed);
        QVERIFY(messages.isEmpty());
    }

    // The parsed sections get their start word: a body that is only the
    // start word parses, one without it would not.
    void startWordsReachTheParser()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Any known folder other than the target will do: the comparison at the end then holds
        // only if the section changed the setting.
        GetFileSettings().scriptRefFolder = QDir::homePath();
        const QString script = QStringLiteral("#SET_DIRECTORY\ndirectory \"%1\"\n#END").arg(folder.path());
        QVERIFY(!runFormulaScript(script, 0, true, true));
        // Compared as file infos, not as strings, so that two spellings of the same folder count
        // as equal.
        QCOMPARE(QFileInfo(GetFileSettings().scriptRefFolder), QFileInfo(folder.path()));
    }

    // "#CLOSE" after a section closes the front window without saving; the
    // next "#CLOSE" the one behind it.
    void closeActsAtOnce()
    {
        DataWindow *back = newDataWindow();
        QPointer<DataWindow> front = newDataWindow();
        // With unsaved changes in the window, a question about saving would end up in messages,
        // which must stay empty.
        front->setWindowChanged(true);
        QVERIFY(!runFormulaScript(QStringLiteral("#SELECTION\n0 1 0 1\n#END\n#CLOSE\n"), 0, true, true));
        // A closed window may still wait for its deferred deletion; the QPointer turns null only
        // once that has happened.
        flushDeletes();
        QVERIFY(front.isNull());
        QCOMPARE(back->getSelectionRange(), untouched);
        QVERIFY(messages.isEmpty());
    }

    void closeAllClosesVisibleWindows()
    {
        newDataWindow();
        newDataWindow();
        QVERIFY(!runFormulaScript(QStringLiteral("#CLOSE/ALL"), 0, true, true));
        flushDeletes();
        QCOMPARE(dataWindowCount(), 0);
    }

    // The dispatcher's own rules.
    void dispatcherLeavesStateZeroAlone()
    {
        QString body = QStringLiteral("kept");
        QVERIFY(!doFormulaScriptState(body, 0, nullptr, 0, true, true));
        QCOMPARE(body, QStringLiteral("kept"));
        QVERIFY(!doFormulaScriptState(body, 26, nullptr, 0, true, true));
        // For these two state numbers only the return value is checked; the body was compared
        // after state 0.
        QVERIFY(!doFormulaScriptState(body, -9999, nullptr, 0, true, true));
        QVERIFY(messages.isEmpty());
    }

    void dispatcherEmptiesTheBody()
    {
        DataWindow *window = newDataWindow();
        QString body = QStringLiteral("1 2 3 4");
        // State 12 runs the selection section: "1 2 3 4" is rows 1 to 2 and columns 3 to 4, so the
        // range is (1, 3, 2, 4).
        QVERIFY(!doFormulaScriptState(body, 12, nullptr, 0, true, true));
        QVERIFY(body.isEmpty());
        QCOMPARE(window->getSelectionRange(), DataTableCellRange(1, 3, 2, 4));
        body = QStringLiteral("x");
        // "x" holds no number, so the section fails; the body must be emptied in that case as
        // well.
        QVERIFY(doFormulaScriptState(body, 12, nullptr, 0, true, false));
        QVERIFY(body.isEmpty());
    }

    // A title clause is read before the numbers; its syntax error is shown
    // only with the report flag.
    void titleSelectionRange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<bool>("title");
        QTest::addColumn<QVector<int>>("range");
        QTest::newRow("numbers only") << "1 2 3 4" << false << false << QVector<int>{1, 2, 3, 4};
        QTest::newRow("title = true") << "title = true 0 9 0 0" << false << true << QVector<int>{0, 9, 0, 0};
        // Numbers missing at the end are read as 0, here both columns.
        QTest::newRow("title false without equals") << "title false 5 6" << false << false
                                                    << QVector<int>{5, 6, 0, 0};
        QTest::newRow("Title in other case") << "TITLE TRUE 1 1 1 1" << false << true << QVector<int>{1, 1, 1, 1};
        // The 1 is not taken as the title's value, so this fails although numbers follow.
        QTest::newRow("title without a value") << "title 1 2" << true << false << QVector<int>{0, 0, 0, 0};
        QTest::newRow("title with a bad value") << "title = maybe 1 2" << true << false << QVector<int>{0, 0, 0, 0};
        QTest::newRow("no number") << "title = true" << true << true << QVector<int>{0, 0, 0, 0};
    }

    void titleSelectionRange()
    {
        QFETCH(QString, text);
        QFETCH(bool, failed);
        QFETCH(bool, title);
        QFETCH(QVector<int>, range);
        // The outputs start at values they must not end with: the title flag at the opposite of
        // the expected one, the numbers at -7, which no row expects. An output that is never set
        // then fails the comparison.
        bool readTitle = !title;
        QVector<int> read(4, -7);
        QCOMPARE(doGetTitleSelectionRange(text, readTitle, read[0], read[1], read[2], read[3], true, true), failed);
        // After a failure the outputs are not compared, so the title and range columns of failing
        // rows carry no meaning.
        if (!failed) {
            QCOMPARE(readTitle, title);
            QCOMPARE(read, range);
        }
        QCOMPARE(messages, failed ? QStringList{app()->getErrorString(ErrorStrings::Err95)} : QStringList());
        // Cleared so that the second call, without the report flag, is judged alone: the same
        // result, but no message.
        messages.clear();
        QCOMPARE(doGetTitleSelectionRange(text, readTitle, read[0], read[1], read[2], read[3], true, false), failed);
        QVERIFY(messages.isEmpty());
    }

    void setSelectionRangeIgnoresUnknownWindows()
    {
        DataWindow *window = newDataWindow();
        int a = 1, b = 2, c = 1, d = 2;
        // No open window has this id. The call must do nothing rather than fall back to the front
        // window.
        doSetSelectionRange(window->getWindowId() + 1000, a, b, c, d);
        QCOMPARE(window->getSelectionRange(), untouched);
        doSetSelectionRange(window->getWindowId(), a, b, c, d);
        QCOMPARE(window->getSelectionRange(), DataTableCellRange(1, 1, 2, 2));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// below; without it the meta-object that lists the test slots would be missing at link time.
MP_TEST_MAIN(tst_FormulaScript)
#include "tst_formulascript.moc"
