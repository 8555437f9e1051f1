/*
 * Runs a data window's clipboard commands against the application clipboard and judges them by
 * cell values, clipboard contents, undo steps and whole-window snapshots. The table-driven tests
 * carry lambdas: a setup selects cells and fills the clipboard with undo recording off, then the
 * command runs once against the snapshot taken just before it. The clipboard and the binary and
 * overwrite modes are shared through the application, so init and cleanup bracket the tests. The
 * expected values assume a fixture of 20 rows and 5 columns, filled in rows 0 to 14, where row r
 * holds r + 0.25, "t" plus r, 2.5 * r and 10 * r in columns 0 to 3.
 */
#include "shell/MessageCatcher.h"
#include "data/window/datawindow/Fixture.h"
#include "data/window/datawindow/WindowState.h"
#include "ClipboardTestHelpers.h"
#include "data/columns/CellText.h"
#include "data/window/DataWindowClipboard.h"
#include "support/MPTestMain.h"

#include <QSignalSpy>

#include <functional>

using namespace ClipboardTest;

using Operation = std::function<void(DataWindow &)>;
// QTest keeps table cells as QVariant, so addColumn and QFETCH need the function type registered
// as a metatype.
Q_DECLARE_METATYPE(Operation)

// Cut, copy, paste and clear on a data window. Every command that changes the
// window is one undo step: do, undo, redo and undo again are compared with
// the whole window state each time.
class TestClipboardCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    // QTest pairs a slot ending in _data with the slot of the same name without the ending and
    // runs that one once for each row, so the two names must change together.
    void doUndoRedo_data();
    void doUndoRedo();
    void pasteOfNothingChangesNothing_data();
    void pasteOfNothingChangesNothing();
    void copyPutsRecordAndText();
    void copyOfEmptyCell();
    void textFormOnlyUpToTenThousandCells_data();
    void textFormOnlyUpToTenThousandCells();
    void copyAndPasteRoundTrip();
    void textCopyForm();
    void titleOnlyPasteRenames();
    void pasteWithUndoOff();

private:
    // The application's modes as init found them, kept here until cleanup puts them back.
    bool binaryMode = true;
    bool overwriteMode = false;
};

namespace
{

QByteArray recordOf(const std::function<void(DataWindow &)> &fill, int top, int left, int bottom, int right,
                    bool titles = false)
{
    // The scratch window has 3 columns and 20 rows and dies on return; only the record's bytes
    // outlive it. Undo is off just while it is filled.
    DataWindow source(3, 20, nullptr);
    {
        DataWindowNoUndo off(&source);
        fill(source);
    }
    return source.binaryCopyToBuffer(top, left, bottom, right, titles);
}

// Three double rows -1, -2, -3 in one column named "P".
QByteArray threeRowRecord(bool titles = false)
{
    // The range is rows 0 to 2 of column 0. The titles argument goes to the record writer and
    // decides whether a later paste brings the column name without being asked to.
    return recordOf(
        [](DataWindow &s) {
            s.getColumnInfo(0).setColumnName("P");
            for (int r = 0; r < 3; ++r)
                s.setDataValueFM(r, 0, -(r + 1.0));
        },
        0, 0, 2, 0, titles);
}

// The fixture window after a setup that records no undo step.
std::unique_ptr<DataWindow> fixtureAfter(const std::function<void(DataWindow &)> &setup)
{
    auto w = makeFixtureWindow();
    // The guard keeps the window's address, which stays valid because returning the unique_ptr
    // moves only the ownership. Recording resumes when the function ends, so the tested command is
    // the first thing that can reach the undo stack.
    DataWindowNoUndo off(w.get());
    setup(*w);
    return w;
}

// A cell as the text form shows it: its value in its column's format.
QString cell(const DataWindow &w, int row, int column)
{
    // Going through the column's own format spares the expected texts from spelling out digits
    // that depend on the fixture's number formats.
    return MPDoubleToString(w.getColumn(column)->getDataValue(row), w.getColumnInfo(column),
                            w.getColumnDataType(column));
}

} // namespace

void TestClipboardCommands::init()
{
    // Runs before each table row as well as before each plain test. The modes are read first
    // because setups switch them, and the clipboard is emptied so that no text or record from an
    // earlier row can be pasted by the next.
    MPApplication *app = MPApplication::instance();
    binaryMode = app->isBinaryClipboard();
    overwriteMode = app->isOverwriteMode();
    QGuiApplication::clipboard()->clear();
}

void TestClipboardCommands::cleanup()
{
    // QTest calls this after a failed test too, so a check that returns early cannot leave a
    // changed mode to the tests after it.
    MPApplication *app = MPApplication::instance();
    app->Edit_SetBinaryMode(binaryMode);
    app->setInsertOverwriteMode(overwriteMode);
}

void TestClipboardCommands::doUndoRedo_data()
{
    // The setup runs unrecorded, op must leave exactly one undo step, check looks at the window
    // and clipboard right after op, and title is the text expected on that step.
    QTest::addColumn<Operation>("setup");
    QTest::addColumn<Operation>("op");
    QTest::addColumn<Operation>("check");
    QTest::addColumn<QString>("title");

    // Three lines go in at row 5, so the old row r from there on moves to r + 3: "t5" lands in row
    // 8 and the last filled cell, "t14", in row 17.
    QTest::newRow("text paste at row 5 moves the cells below down") << Operation([](DataWindow &w) {
        select(w, 5, 1, 5, 1);
        setClipboard(QByteArray(), "a\nb\nc");
    }) << Operation([](DataWindow &w) { w.doPaste(false); }) << Operation([](DataWindow &w) {
        QCOMPARE(w.getColumn(1)->getStringValue(5), QString("a"));
        QCOMPARE(w.getColumn(1)->getStringValue(7), QString("c"));
        QCOMPARE(w.getColumn(1)->getStringValue(8), QString("t5"));
        QCOMPARE(w.getColumn(1)->getStringValue(17), QString("t14"));
        // Columns beside the block stay where they were.
        QCOMPARE(w.getColumn(2)->getDataValue(5), 12.5);
        QCOMPARE(w.getCurrentCell(), DataTableCell(5, 1));
    }) << "Paste";
    // The clipboard offers a record and a text together, and the values show that the record is
    // taken. The integers below move by three rows: 50 from row 5 to row 8 and 140 from row 14 to
    // row 17, which leaves row 18 empty.
    QTest::newRow("binary paste of 3 rows at row 5") << Operation([](DataWindow &w) {
        select(w, 5, 3, 5, 3);
        setClipboard(threeRowRecord(), "ignored");
    }) << Operation([](DataWindow &w) { w.doPaste(false); })
                                                     << Operation([](DataWindow &w) {
                                                            // Double onto integer: the column becomes double;
                                                            // no titles, no name.
                                                            QCOMPARE(w.getColumnDataType(3), MP::DoubleType);
                                                            QCOMPARE(w.getColumnName(3), QString("D"));
                                                            QCOMPARE(w.getColumn(3)->getDataValue(4), 40.0);
                                                            QCOMPARE(w.getColumn(3)->getDataValue(5), -1.0);
                                                            QCOMPARE(w.getColumn(3)->getDataValue(7), -3.0);
                                                            QCOMPARE(w.getColumn(3)->getDataValue(8), 50.0);
                                                            QCOMPARE(w.getColumn(3)->getDataValue(17), 140.0);
                                                            QVERIFY(!w.getColumn(3)->isFilled(18));
                                                        })
                                                     << "Paste";
    // The record was made without the titles flag, yet it still holds the column name "P"; asking
    // for titles at paste time is enough to apply it.
    QTest::newRow("binary paste with titles takes the name") << Operation([](DataWindow &w) {
        select(w, 0, 3, 0, 3);
        setClipboard(threeRowRecord(), QString());
    }) << Operation([](DataWindow &w) { w.doPaste(true); }) << Operation([](DataWindow &w) {
        QCOMPARE(w.getColumnName(3), QString("P"));
        QCOMPARE(w.getColumnDataType(3), MP::DoubleType);
    }) << "Paste w/Titles";
    // The opposite choice: the flag is set in the record and the paste does not ask for titles,
    // but the name comes across all the same. The old 2.25 of row 2 moves to row 5.
    QTest::newRow("record of whole columns brings its header") << Operation([](DataWindow &w) {
        select(w, 2, 0, 2, 0);
        setClipboard(threeRowRecord(true), QString());
    }) << Operation([](DataWindow &w) { w.doPaste(false); }) << Operation([](DataWindow &w) {
        QCOMPARE(w.getColumnName(0), QString("P"));
        QCOMPARE(w.getColumn(0)->getDataValue(2), -1.0);
        QCOMPARE(w.getColumn(0)->getDataValue(5), 2.25);
    }) << "Paste";
    // Three pasted columns starting at column 4 need columns 4 to 6, two more than the window has.
    // The line end after the tenth row must not count as an eleventh, or the old first value 3.0e9
    // would land in row 11 instead of row 10.
    QTest::newRow("paste grows rows and columns") << Operation([](DataWindow &w) {
        select(w, 0, 4, 0, 4);
        QString text;
        for (int r = 0; r < 10; ++r)
            text += QString("%1\t%2\t%3\n").arg(r).arg(r * 2).arg(r * 3);
        setClipboard(QByteArray(), text);
    }) << Operation([](DataWindow &w) { w.doPaste(false); })
                                                  << Operation([](DataWindow &w) {
                                                         QCOMPARE(w.getColumnCount(), 7);
                                                         // 10 pasted rows above the 15 filled ones: 25 rows
                                                         // needed, a block of 100 added.
                                                         QCOMPARE(w.getRowCount(), 120);
                                                         QCOMPARE(w.getColumnDataType(4), MP::DateTimeType);
                                                         QCOMPARE(w.getColumn(4)->getDataValue(10), 3.0e9);
                                                         QCOMPARE(w.getColumn(6)->getDataValue(9), 27.0);
                                                         QCOMPARE(w.getColumnName(6), QString("G"));
                                                     })
                                                  << "Paste";
    // The selected rows 2 to 4 are taken out of columns 0 and 1 and one row is put in. Old row 5
    // therefore moves up to row 2 and down again to row 3, while column 2 stays put. Removal and
    // insertion together must still be one undo step.
    QTest::newRow("paste into a selection replaces it") << Operation([](DataWindow &w) {
        select(w, 2, 0, 4, 1);
        setClipboard(QByteArray(), "9\tnine");
    }) << Operation([](DataWindow &w) {
        w.doPaste(false);
    }) << Operation([](DataWindow &w) {
        QCOMPARE(w.getColumn(0)->getDataValue(2), 9.0);
        QCOMPARE(w.getColumn(1)->getStringValue(2), QString("nine"));
        QCOMPARE(w.getColumn(1)->getStringValue(3), QString("t5"));
        QCOMPARE(w.getColumn(0)->getDataValue(3), 5.25);
        QCOMPARE(w.getColumn(2)->getDataValue(3), 7.5);
    }) << "Paste";
    // The selected cell goes and 77 takes its place, so the column keeps 15 filled rows: row 2 is
    // still 20 and row 15 is still empty. The mode set here lasts until cleanup.
    QTest::newRow("overwrite mode removes the pasted-on cell") << Operation([](DataWindow &w) {
        MPApplication::instance()->setInsertOverwriteMode(true);
        select(w, 1, 3, 1, 3);
        setClipboard(QByteArray(), "77");
    }) << Operation([](DataWindow &w) { w.doPaste(false); }) << Operation([](DataWindow &w) {
        QCOMPARE(w.getColumn(3)->getDataValue(1), 77.0);
        QCOMPARE(w.getColumn(3)->getDataValue(2), 20.0);
        QVERIFY(!w.getColumn(3)->isFilled(15));
    }) << "Paste";
    // The extra clipboard format marks the text as a table, so its first line is taken as titles
    // although doPaste is told false, and the undo step gets its own title. Row 16 lies below the
    // filled rows, so nothing has to move.
    QTest::newRow("text table pastes its titles") << Operation([](DataWindow &w) {
        select(w, 16, 0, 16, 0);
        setClipboard(QByteArray(), "Mean\tN\n1.5\t4", QStringLiteral("marigoldPlot/text-table"));
    }) << Operation([](DataWindow &w) {
        w.doPaste(false);
    }) << Operation([](DataWindow &w) {
        QCOMPARE(w.getColumnName(0), QString("Mean"));
        QCOMPARE(w.getColumnName(1), QString("N"));
        QCOMPARE(w.getColumn(0)->getDataValue(16), 1.5);
        QCOMPARE(w.getColumn(1)->getStringValue(16), QString("4"));
    }) << "Paste Table";
    // Rows 2 and 3 leave both columns and old row 4 closes up to row 2.
    QTest::newRow("binary cut of a block") << Operation([](DataWindow &w) {
        MPApplication::instance()->Edit_SetBinaryMode(true);
        select(w, 2, 0, 3, 1);
    }) << Operation([](DataWindow &w) {
        w.doCut(false);
    }) << Operation([](DataWindow &w) {
        QCOMPARE(w.getColumn(1)->getStringValue(2), QString("t4"));
        QCOMPARE(w.getColumn(0)->getDataValue(2), 4.25);
        // The cut window no longer holds the cells, so the expected text is built from a fresh
        // fixture.
        auto f = makeFixtureWindow();
        QCOMPARE(clipboardText(), cell(*f, 2, 0) + "\tt2\n" + cell(*f, 3, 0) + "\tt3");
        int rows = 0, columns = 0;
        QByteArray record = clipboardRecord();
        // getClipboardRowColumnNum returns true when it refuses a record, hence the negation.
        QVERIFY(!getClipboardRowColumnNum(record, rows, columns));
        QCOMPARE(rows, 2);
        QCOMPARE(columns, 2);
    }) << "Cut";
    // The selection runs to row 19, but the text stops at row 14, the last filled one: the title
    // and two values. In text mode no record is left on the clipboard.
    QTest::newRow("text cut truncated at the last filled row") << Operation([](DataWindow &w) {
        MPApplication::instance()->Edit_SetBinaryMode(false);
        select(w, 13, 1, 19, 1);
    }) << Operation([](DataWindow &w) { w.doCut(true); }) << Operation([](DataWindow &w) {
        QCOMPARE(clipboardText(), QString("B\nt13\nt14"));
        QVERIFY(clipboardRecord().isEmpty());
        QVERIFY(!w.getColumn(1)->isFilled(13));
    }) << "Cut";
    // A selection over all 20 rows removes the columns themselves instead of emptying cells: 5
    // columns become 3, and the integer column moves from index 3 to index 1.
    QTest::newRow("cut whole columns B to C") << Operation([](DataWindow &w) {
        MPApplication::instance()->Edit_SetBinaryMode(true);
        w.setSelectionRangeCmd(DataTableCellRange(0, 1, 19, 2), DataTableCell(4, 2), false);
    }) << Operation([](DataWindow &w) { w.doCut(false); })
                                              << Operation([](DataWindow &w) {
                                                     QCOMPARE(w.getColumnCount(), 3);
                                                     QCOMPARE(w.getColumnDataType(1), MP::IntegerType);
                                                     QCOMPARE(w.getCurrentCell(), DataTableCell(0, 1));
                                                     // The record carries titles: a paste brings the names
                                                     // back.
                                                     QByteArray record = clipboardRecord();
                                                     // The titles flag is the byte at offset 84, after
                                                     // the signature (4), the length and characters of
                                                     // the kind string (4 + 62), a 4-byte field, the
                                                     // format version (2), the column count (4) and the
                                                     // row count (4). A change in any of these moves it.
                                                     QCOMPARE(record.at(4 + 4 + 62 + 4 + 2 + 4 + 4), char(1));
                                                     QVERIFY(clipboardText().startsWith("B\tC\n"));
                                                 })
                                              << "Cut";
    // Old row 5 moves up to row 3 in both columns, and the column names stay because titles were
    // not asked for.
    QTest::newRow("clear") << Operation([](DataWindow &w) { select(w, 3, 0, 4, 1); })
                           << Operation([](DataWindow &w) { w.doClear(false); })
                           << Operation([](DataWindow &w) {
                                  QCOMPARE(w.getColumn(1)->getStringValue(3), QString("t5"));
                                  QCOMPARE(w.getColumn(0)->getDataValue(3), 5.25);
                                  QCOMPARE(w.getColumnName(0), QString("A"));
                              })
                           << "Clear";
    // Clearing with titles puts the default names A and B back over the ones given in the setup.
    // Two of the 15 filled rows go, so row 13 becomes the first empty one.
    QTest::newRow("clear with titles") << Operation([](DataWindow &w) {
        {
            DataWindowNoUndo off(&w);
            w.buildSetColumnName(0, "Time");
            w.buildSetColumnName(1, "Label");
        }
        select(w, 3, 0, 4, 1);
    }) << Operation([](DataWindow &w) { w.doClear(true); })
                                       << Operation([](DataWindow &w) {
                                              QCOMPARE(w.getColumnName(0), QString("A"));
                                              QCOMPARE(w.getColumnName(1), QString("B"));
                                              QCOMPARE(w.getColumn(1)->getStringValue(3), QString("t5"));
                                              QVERIFY(!w.getColumn(1)->isFilled(13));
                                              QCOMPARE(w.getCurrentCell(), DataTableCell(3, 0));
                                          })
                                       << "Clear w/Titles";
}

void TestClipboardCommands::doUndoRedo()
{
    QFETCH(Operation, setup);
    QFETCH(Operation, op);
    QFETCH(Operation, check);
    QFETCH(QString, title);
    // Declared before the setup and the command, so that messages raised by either are caught and
    // counted at the end.
    MessageCatcher messages;
    auto w = fixtureAfter(setup);
    // The snapshot must follow the setup, or undo would be asked to bring back a state from before
    // the selection was made.
    const WindowState before = WindowState::of(*w);
    op(*w);
    // One user command has to be one step, even where it removes cells, inserts others and renames
    // columns.
    QCOMPARE(w->undoStack()->count(), 1);
    QCOMPARE(w->undoStack()->text(0), title);
    const WindowState after = WindowState::of(*w);
    // A failing QCOMPARE inside check returns only from that lambda. The failure is recorded, and
    // the undo and redo below still run.
    check(*w);
    QVERIFY(w->isWindowChanged());
    w->undoStack()->undo();
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
    w->undoStack()->redo();
    QCOMPARE(WindowState::of(*w).differenceFrom(after), QString());
    // The second undo shows that redo left the command able to restore the window once more, for
    // example after cells were taken out a second time.
    w->undoStack()->undo();
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
    QVERIFY(messages.texts.isEmpty());
}

void TestClipboardCommands::pasteOfNothingChangesNothing_data()
{
    QTest::addColumn<Operation>("setup");
    QTest::addColumn<Operation>("op");
    // The number of messages the user should see: 0 where the paste is dropped silently, 1 where
    // it is reported.
    QTest::addColumn<int>("messages");
    const Operation paste = [](DataWindow &w) { w.doPaste(false); };
    QTest::newRow("empty clipboard") << Operation([](DataWindow &) {}) << paste << 0;
    QTest::newRow("empty text") << Operation([](DataWindow &) { setClipboard(QByteArray(), QString("")); })
                                << Operation([](DataWindow &w) { w.doPaste(true); }) << 0;
    QTest::newRow("other formats only")
        << Operation([](DataWindow &) { setClipboard(QByteArray(), QString(), QStringLiteral("image/png")); })
        << paste << 0;
    // Offset 75 is the low byte of the 16-bit format version, which is stored high byte first, so
    // 3 becomes 2. The text beside the record must not be pasted in its stead.
    QTest::newRow("record of format 2") << Operation([](DataWindow &) {
        QByteArray record = threeRowRecord();
        record[4 + 4 + 62 + 4 + 1] = 2;
        setClipboard(record, "1\t2");
    }) << paste << 0;
    // The first 120 bytes hold the version and the counts in full but end inside the column
    // header. Unlike an unknown version, this is reported with one message, and again the text is
    // not used as a substitute.
    QTest::newRow("damaged record") << Operation([](DataWindow &) {
        setClipboard(threeRowRecord().left(120), "1\t2");
    }) << paste << 1;
    // The last row that MaxRows allows is filled in column 0, so inserting one more cell there
    // would need a row beyond the limit.
    QTest::newRow("too many rows") << Operation([](DataWindow &w) {
        w.buildSetMaxRows(DataWindow::MaxRows, w.getRowCount());
        w.setDataValueFM(DataWindow::MaxRows - 1, 0, 1.0);
        setClipboard(QByteArray(), "1");
    }) << paste << 1;
    // Row 17 is empty, so there is no text to put on the clipboard, and the cut then removes
    // nothing and records no step.
    QTest::newRow("text cut of an empty cell") << Operation([](DataWindow &w) {
        MPApplication::instance()->Edit_SetBinaryMode(false);
        select(w, 17, 0, 17, 0);
    }) << Operation([](DataWindow &w) { w.doCut(false); })
                                               << 0;
}

void TestClipboardCommands::pasteOfNothingChangesNothing()
{
    QFETCH(Operation, setup);
    QFETCH(Operation, op);
    QFETCH(int, messages);
    MessageCatcher caught;
    auto w = fixtureAfter(setup);
    // Some setups write to the window, so the changed flag is reset here; afterwards only the
    // command itself can have set it.
    w->setWindowChanged(false);
    const WindowState before = WindowState::of(*w);
    op(*w);
    QCOMPARE(w->undoStack()->count(), 0);
    QVERIFY(!w->isWindowChanged());
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
    QCOMPARE(caught.texts.size(), messages);
}

void TestClipboardCommands::copyPutsRecordAndText()
{
    MPApplication::instance()->Edit_SetBinaryMode(true);
    auto w = makeFixtureWindow();
    // Rows 12 to 19 are selected, of which 12 to 14 are filled, so 3 rows are expected in both the
    // text and the record.
    select(*w, 12, 2, 19, 3);
    const WindowState before = WindowState::of(*w);
    // The Edit menu calls the window through its base.
    static_cast<WindowBase &>(*w).doCopy(true);
    // Truncated at the last filled row, 14; the float column is empty in no row here.
    const QString rowsText = cell(*w, 12, 2) + "\t" + cell(*w, 12, 3) + "\n" + cell(*w, 13, 2) + "\t" +
                             cell(*w, 13, 3) + "\n" + cell(*w, 14, 2) + "\t" + cell(*w, 14, 3);
    QCOMPARE(clipboardText(), "C\tD\n" + rowsText);
    int rows = 0, columns = 0;
    QByteArray record = clipboardRecord();
    QVERIFY(!getClipboardRowColumnNum(record, rows, columns));
    QCOMPARE(rows, 3);
    QCOMPARE(columns, 2);
    // A copy changes nothing and records nothing.
    QCOMPARE(w->undoStack()->count(), 0);
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());

    // The same selection copied in text mode must also drop the record left by the first copy;
    // otherwise a paste could still pick up the older form.
    MPApplication::instance()->Edit_SetBinaryMode(false);
    w->doCopy(false);
    QCOMPARE(clipboardText(), rowsText);
    QVERIFY(clipboardRecord().isEmpty());
}

// A binary copy of an empty cell is still a record of one row and one column, but it comes without
// a text form. In text mode there is nothing to put, so the clipboard keeps what it had, shown by
// the marker "kept".
void TestClipboardCommands::copyOfEmptyCell()
{
    auto w = makeFixtureWindow();
    select(*w, 18, 0, 18, 0);
    MPApplication::instance()->Edit_SetBinaryMode(true);
    w->doCopy(false);
    int rows = 0, columns = 0;
    QByteArray record = clipboardRecord();
    QVERIFY(!getClipboardRowColumnNum(record, rows, columns));
    QCOMPARE(rows, 1);
    QCOMPARE(columns, 1);
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasText());

    MPApplication::instance()->Edit_SetBinaryMode(false);
    setClipboard(QByteArray(), "kept");
    w->doCopy(false);
    QCOMPARE(clipboardText(), QString("kept"));
}

void TestClipboardCommands::textFormOnlyUpToTenThousandCells_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("text");
    // 100 x 100 is exactly 10,000 cells and still gets a text form; 101 x 100 is 10,100 and gets
    // the record alone.
    QTest::newRow("100 x 100") << 100 << true;
    QTest::newRow("101 x 100") << 101 << false;
}

void TestClipboardCommands::textFormOnlyUpToTenThousandCells()
{
    QFETCH(int, rows);
    QFETCH(bool, text);
    MPApplication::instance()->Edit_SetBinaryMode(true);
    DataWindow w(100, 200, nullptr);
    {
        DataWindowNoUndo off(&w);
        for (int c = 0; c < 100; ++c)
            for (int r = 0; r < rows; ++r)
                w.setDataValueFM(r, c, r);
    }
    // The selection covers all 200 rows, 20,000 cells, but the copy stops at the last filled row.
    // The count that meets the limit is therefore the number of filled rows times 100.
    w.setSelectionRangeCmd(DataTableCellRange(0, 0, 199, 99), DataTableCell(0, 0), false);
    w.doCopy(false);
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->hasText(), text);
    QVERIFY(!clipboardRecord().isEmpty());
}

void TestClipboardCommands::copyAndPasteRoundTrip()
{
    MPApplication::instance()->Edit_SetBinaryMode(true);
    auto source = makeFixtureWindow();
    source->setSelectionRangeCmd(DataTableCellRange(0, 0, 19, 4), DataTableCell(0, 0), false);
    source->doCopy(false);
    // Float columns give way to every other type, so each column takes the pasted one.
    DataWindow target(5, 10, nullptr);
    {
        DataWindowNoUndo off(&target);
        for (int c = 0; c < 5; ++c)
            target.changeDataTypeCmd(c, MP::FloatType, false);
    }
    target.doPaste(true);
    // Every type, mask, empty cell and value comes across exactly.
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(target.getColumnDataType(c), source->getColumnDataType(c));
        QCOMPARE(target.getColumnName(c), source->getColumnName(c));
        for (int r = 0; r < 15; ++r) {
            QCOMPARE(target.getColumn(c)->getFillValue(r), source->getColumn(c)->getFillValue(r));
            QCOMPARE(target.getColumn(c)->getDataValue(r), source->getColumn(c)->getDataValue(r));
            QCOMPARE(target.getColumn(c)->getStringValue(r), source->getColumn(c)->getStringValue(r));
        }
    }
    // 15 rows (the copy stops at the last filled row) into 10: a block of 100 is added.
    QCOMPARE(target.getRowCount(), 110);

    // The text form of the same block reads back to the same numbers.
    DataWindow fromText(5, 10, nullptr);
    // Paste functions return true on failure. The block leaves out column 4 and is read into a new
    // window, so names, numbers and the gap in row 7 of column 2 come from the text alone.
    QVERIFY(!fromText.textPasteToWindow(source->textCopyToBuffer(0, 0, 14, 3, true), true, true));
    QCOMPARE(fromText.getColumnName(2), QString("C"));
    QCOMPARE(fromText.getColumn(0)->getDataValue(14), 14.25);
    QCOMPARE(fromText.getColumn(1)->getStringValue(9), QString("t9"));
    QVERIFY(!fromText.getColumn(2)->isFilled(7));
    QCOMPARE(fromText.getColumn(3)->getDataValue(14), 140.0);
    QCOMPARE(fromText.getSelectionRange(), DataTableCellRange(0, 0, 14, 3));
}

void TestClipboardCommands::textCopyForm()
{
    auto w = makeFixtureWindow();
    {
        DataWindowNoUndo off(w.get());
        // A raw tab or line end in a cell or a name would read back as an extra column or row,
        // which is why the text form replaces them.
        w->setStringValueFM(0, 1, "tab\there\nand line");
        w->buildSetColumnName(1, "Na\tme");
    }
    // A cell's own tabs and line ends become spaces; masked cells show.
    QCOMPARE(w->textCopyToBuffer(2, 1, 3, 0, true),
             "A\tNa me\n" + cell(*w, 2, 0) + "\tt2\n" + cell(*w, 3, 0) + "\tt3");
    QCOMPARE(w->textCopyToBuffer(0, 1, 0, 1, false), QString("tab here and line"));
    // An empty cell gives an empty field, and its tab stays so that the next value keeps its
    // column.
    QCOMPARE(w->textCopyToBuffer(DataTableCell(7, 2), DataTableCell(7, 3), false), "\t" + cell(*w, 7, 3));
}

void TestClipboardCommands::titleOnlyPasteRenames()
{
    auto w = makeFixtureWindow();
    select(*w, 4, 1, 4, 1);
    // The spy has to exist before the paste. The last signal must name the renamed columns, first
    // 1 and last 2.
    QSignalSpy headers(w.get(), &DataWindow::DWinColumnHeaderModified);
    // With titles asked for, the only line is used up as names and no data row remains, so "t4"
    // stays in row 4.
    QVERIFY(!w->textPasteToWindow("Left\tRight", true, false));
    QCOMPARE(w->getColumnName(1), QString("Left"));
    QCOMPARE(w->getColumnName(2), QString("Right"));
    QCOMPARE(w->getColumn(1)->getStringValue(4), QString("t4"));
    QVERIFY(!headers.isEmpty());
    QCOMPARE(headers.last().at(0).toInt(), 1);
    QCOMPARE(headers.last().at(1).toInt(), 2);

    // An empty text without titles is one empty cell inserted at the paste point.
    QVERIFY(!w->textPasteToWindow(QString(), false, false));
    // This calls the text reader directly. Through doPaste, the "empty text" row above expects an
    // empty text with titles to change nothing.
    QVERIFY(!w->getColumn(1)->isFilled(4));
    QCOMPARE(w->getColumn(1)->getStringValue(5), QString("t4"));
    QCOMPARE(w->getColumn(2)->getDataValue(4), 10.0);
}

// Loading text with recording off leaves no step to undo but must still mark the window as
// changed. The title line becomes the name and two values go in at row 0, so old row 0 (0.0) moves
// to row 2 and old row 2 (5.0) to row 4.
void TestClipboardCommands::pasteWithUndoOff()
{
    auto w = makeFixtureWindow();
    DataWindowNoUndo off(w.get());
    select(*w, 0, 2, 0, 2);
    QVERIFY(!w->doLoadTextData("x\n1\n2", true));
    QCOMPARE(w->undoStack()->count(), 0);
    QVERIFY(w->isWindowChanged());
    QCOMPARE(w->getColumnName(2), QString("x"));
    QCOMPARE(w->getColumn(2)->getDataValue(1), 2.0);
    QCOMPARE(w->getColumn(2)->getDataValue(2), 0.0);
    QCOMPARE(w->getColumn(2)->getDataValue(4), 5.0);
}

MP_TEST_MAIN(TestClipboardCommands)
#include "tst_clipboardcommands.moc"
