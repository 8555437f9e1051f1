/*
 * Runs the commands that change cell contents (series, masks, clearing, sorting, transposing) on a
 * DataWindow and checks cells, selection, messages and undo. Starting cells are written with undo
 * off, so the undo stack holds just the operation under test. Dialogs that a command opens are
 * answered by a DialogScript, while a MessageCatcher collects the messages shown. Many tests take
 * a WindowState before and after the command and pass both to checkRoundTrip, which walks the undo
 * stack back and forth. The dialog hook and the application settings are shared by all tests, so
 * scripts have to be scoped and settings set before use.
 */
#include "ContentCells.h"
#include "shell/MessageCatcher.h"
#include "data/window/datawindow/Fixture.h"
#include "data/window/datawindow/WindowState.h"

#include "shell/MiscSettings.h"
#include "core/NumberSettings.h"
#include "data/window/DataWindowContent.h"
#include "data/window/DataWindowContentCommands.h"
#include "shell/DataDialogRunner.h"
#include "dialogs/data/SortDialog.h"
#include "resources/ErrorStrings.h"
#include "support/MPTestMain.h"

#include <QPushButton>
#include <QListWidget>
#include <QRadioButton>
#include <QToolBox>
#include <QUndoStack>

#include <functional>

using Operation = std::function<void(DataWindow &)>;
// The _data functions store these types in QVariant columns, which addColumn and QFETCH can do
// only for declared metatypes.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(SeriesSettings)
Q_DECLARE_METATYPE(DataTableCellRange)

namespace {
MPApplication *app()
{
    return MPApplication::instance();
}

// Expected messages are looked up by id, so a change of wording does not break the tests.
QString error(ErrorStrings::ErrorStringId id)
{
    return app()->getErrorString(id);
}

// Answers the data dialogs for as long as it lives.
struct DialogScript {
    // Counts the dialogs opened, which tells a refusal before the dialog (0) from one after it
    // (1).
    int runs = 0;
    // Without an argument the dialog is accepted just as it opened, with its default keys or
    // settings.
    explicit DialogScript(std::function<void(QDialog &)> answer = [](QDialog &d) { d.accept(); })
    {
        // The hook keeps a pointer to this object, so the script must stay alive and in place
        // until the command returns.
        DataDialogRunner::setHook([this, answer](QDialog &dialog) {
            ++runs;
            answer(dialog);
        });
    }
    // The hook is cleared, not set back to an earlier one. Two scripts must therefore not overlap:
    // the end of the inner one would leave the outer one without effect.
    ~DialogScript() { DataDialogRunner::setHook(nullptr); }
    // A copy would share the hook, and the first of the two to be destroyed would clear it for
    // both.
    DialogScript(const DialogScript &) = delete;
    DialogScript &operator=(const DialogScript &) = delete;
};

// The corners may be given in any order. The current cell is the first corner, as it is after a
// drag that started there.
void select(DataWindow &w, int top, int left, int bottom, int right)
{
    w.setSelectionRangeCmd(DataTableCellRange(top, left, bottom, right), DataTableCell(top, left), false);
}

// Gives a window whose columns share one type, ready for ContentCells::write, which picks text or
// number by the column type.
std::unique_ptr<DataWindow> numberWindow(int columns, int rows, MP::DataTypes type = MP::DoubleType)
{
    std::unique_ptr<DataWindow> w(new DataWindow(columns, rows, nullptr));
    {
        DataWindowNoUndo off(w.get());
        for (int c = 0; c < columns; ++c)
            w->changeDataTypeCmd(c, type, false);
    }
    // Tests expect a count of 0 after a refused command, and checkRoundTrip undoes until nothing
    // is left, so the stack must start empty.
    w->clearUndoStack();
    return w;
}

// Each value is the one before times the multiplier plus the increment: 1 with increment 1 and
// multiplier 3 gives 1, 4, 13, 40.
SeriesSettings series(double start, double increment, double multiplier, double finalValue, bool useFinal)
{
    SeriesSettings s;
    s.initialValue = start;
    s.increment = increment;
    s.multiplier = multiplier;
    s.finalValue = finalValue;
    s.useFinalValue = useFinal ? 1 : 0;
    return s;
}

// Undoes and redoes everything twice; the whole window must match the state
// before and after the operation each time.
void checkRoundTrip(DataWindow &w, const WindowState &before, const WindowState &after)
{
    // The second round finds commands that restore the state once but leave their own saved data
    // altered. A failing QCOMPARE returns from this helper only; the calling test is marked as
    // failed but runs on.
    for (int round = 0; round < 2; ++round) {
        while (w.undoStack()->canUndo())
            w.doUndo();
        // differenceFrom gives an empty text for equal states, so comparing with QString() prints
        // the difference itself on failure.
        QCOMPARE(WindowState::of(w).differenceFrom(before), QString());
        while (w.undoStack()->canRedo())
            w.doRedo();
        QCOMPARE(WindowState::of(w).differenceFrom(after), QString());
    }
}

// Takes any cell in the ContentCells notation, so texts and masks such as "t2m" and "m" are fine
// too.
QStringList numbers(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *s : list)
        out.append(QString::fromLatin1(s));
    return out;
}
} // namespace

class TestContentCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void doUndoRedo_data();
    void doUndoRedo();
    // The same rows serve both tests, so an operation added there has to work with undo off as
    // well, and its check must not look at the undo stack.
    void undoOffChangesDirectly_data() { doUndoRedo_data(); }
    void undoOffChangesDirectly();
    void seriesValues_data();
    void seriesValues();
    void seriesStopsAtRowLimit_data();
    void seriesStopsAtRowLimit();
    void seriesRefusals();
    void masks_data();
    void masks();
    void invertTwiceRestoresMasks();
    void sortOrder_data();
    void sortOrder();
    void secondKeyBreaksTies();
    void textKeysCaseSensitive();
    void keyColumnOutsideReorderedColumns();
    void sortRefusals_data();
    void sortRefusals();
    void reorderRefusesBadOrders_data();
    void reorderRefusesBadOrders();
    void transposeTurnsBlock();
    void transposeTypes_data();
    void transposeTypes();
    void transposeLimits_data();
    void transposeLimits();
    void transposeGrowsRows();
    void transposeRefusesMismatchedBlock();
    void menuCommandsReachFrontWindow();
};

// Qt Test calls this before each test function and each data row. With locale-aware sorting off,
// text keys go by code unit, which the expected orders of the text sorts rely on.
void TestContentCommands::init()
{
    app()->numberSettings().localeAwareSorting = false;
}

// Each row is one operation on the fixture window that must make exactly one undo step. The check
// runs again after the undo and redo rounds, so it may only read the window.
void TestContentCommands::doUndoRedo_data()
{
    QTest::addColumn<Operation>("op");
    QTest::addColumn<Operation>("check");
    QTest::addColumn<int>("rows");
    // Selected before the state is taken: the commands read it.
    QTest::addColumn<DataTableCellRange>("selection");

    // The range is given from bottom right to top left on purpose: buildFillSeries has to put the
    // corners in order and fill rows 2 to 6 of columns 2 to 4.
    QTest::newRow("fill series") << Operation([](DataWindow &w) {
        w.buildFillSeries(series(2, 0.5, 1, 0, false), DataTableCellRange(6, 4, 2, 2));
    }) << Operation([](DataWindow &w) {
        QCOMPARE(ContentCells::read(w, 2, 2, 5), numbers({"2", "2.5", "3", "3.5", "4"}));
        // Integers keep the whole part, as a typed value does.
        QCOMPARE(ContentCells::read(w, 3, 2, 5), numbers({"2", "2", "3", "3", "4"}));
        QCOMPARE(ContentCells::cell(w, 7, 2), QString());
    }) << 20 << DataTableCellRange(0, 0, 0, 0);
    // Five values from row 18 need rows up to 22, but the window has 20. It grows by 100 rows, and
    // the selection ends at row 23, one below the last value.
    QTest::newRow("series to its final value grows the window") << Operation([](DataWindow &w) {
        DialogScript accept;
        app()->miscSettings().series = series(1, 1, 1, 5, true);
        doDWCreateSeries(&w);
        QCOMPARE(accept.runs, 1);
    }) << Operation([](DataWindow &w) {
        QCOMPARE(w.getRowCount(), 120);
        QCOMPARE(ContentCells::read(w, 0, 18, 6), numbers({"1", "2", "3", "4", "5", ""}));
        QCOMPARE(w.getSelectionRange(), DataTableCellRange(18, 0, 23, 0));
    }) << 20 << DataTableCellRange(18, 0, 19, 0);
    // Cell (3, 0) of the fixture is masked. The value written there comes back as "-1" without the
    // "m", so filling a cell also takes its mask off.
    QTest::newRow("series over a masked cell") << Operation([](DataWindow &w) {
        CreateSeriesCmd(&w, series(0, -1, 1, 0, false), w.getSelectionRange(), w.getCurrentCell());
    }) << Operation([](DataWindow &w) { QCOMPARE(ContentCells::read(w, 0, 2, 3), numbers({"0", "-1", "-2"})); }) << 20
                                       << DataTableCellRange(2, 0, 4, 0);
    // Row 6 lies just outside the selection and shows that the mask stops at its edge.
    QTest::newRow("mask") << Operation([](DataWindow &w) {
        doDWMask(&w);
    }) << Operation([](DataWindow &w) {
        QCOMPARE(ContentCells::read(w, 1, 2, 4), numbers({"t2m", "t3m", "t4m", "t5m"}));
        QCOMPARE(ContentCells::cell(w, 6, 1), QString("t6"));
        // The grid keeps a selection dragged upwards in top-left order.
        QCOMPARE(w.getSelectionRange(), DataTableCellRange(2, 0, 5, 2));
    }) << 20 << DataTableCellRange(5, 2, 2, 0);
    QTest::newRow("unmask") << Operation([](DataWindow &w) {
        doDWUnmask(&w);
    }) << Operation([](DataWindow &w) { QCOMPARE(ContentCells::cell(w, 3, 0), QString("3.25")); }) << 20 << DataTableCellRange(0, 0, 9, 0);
    // Row 3 was masked and comes out plain, while row 2 gains a mask. Row 16 is empty and ends as
    // a masked empty cell.
    QTest::newRow("invert mask") << Operation([](DataWindow &w) {
        doDWInvertMask(&w);
    }) << Operation([](DataWindow &w) {
        QCOMPARE(ContentCells::read(w, 0, 2, 2), numbers({"2.25m", "3.25"}));
        QCOMPARE(ContentCells::cell(w, 16, 0), QString("m"));
    }) << 20 << DataTableCellRange(2, 0, 16, 0);
    // The cells 0 and 10 of column 2 lie directly above and below the cleared rows 1 to 3 and have
    // to stay.
    QTest::newRow("clear data") << Operation([](DataWindow &w) {
        doDWClearData(&w);
    }) << Operation([](DataWindow &w) {
        QCOMPARE(ContentCells::read(w, 2, 0, 5), numbers({"0", "", "", "", "10"}));
    }) << 20 << DataTableCellRange(1, 1, 3, 2);
    // The accepted dialog sorts by the first selected column. Rows 0 to 14 are filled, so row r
    // moves to 14 - r: the masked 3.25 goes from row 3 to 11 with its mask, and the gap in column
    // 2 stays at row 7. The empty rows from 15 on remain last.
    QTest::newRow("descending sort of every column") << Operation([](DataWindow &w) {
        DialogScript accept;
        doDWSort(&w, false);
    }) << Operation([](DataWindow &w) {
        QCOMPARE(ContentCells::read(w, 0, 0, 3), numbers({"14.25", "13.25", "12.25"}));
        QCOMPARE(ContentCells::read(w, 1, 0, 3), numbers({"t14", "t13", "t12"}));
        QCOMPARE(ContentCells::cell(w, 14, 0), QString("0.25"));
        QCOMPARE(ContentCells::cell(w, 11, 0), QString("3.25m"));
        QCOMPARE(ContentCells::cell(w, 7, 2), QString());
        QCOMPARE(ContentCells::cell(w, 15, 0), QString());
    }) << 20 << DataTableCellRange(0, 0, 19, 4);
    // Here column 1 is the first selected column and so the key. Column 3 moves along with it,
    // while column 0 is outside the selection and keeps 8.25 in row 8.
    QTest::newRow("ascending sort by a text key") << Operation([](DataWindow &w) {
        DialogScript accept;
        doDWSort(&w, true);
    }) << Operation([](DataWindow &w) {
        // "t10" < "t11" < "t12" < "t8" < "t9" by code unit.
        QCOMPARE(ContentCells::read(w, 1, 8, 5), numbers({"t10", "t11", "t12", "t8", "t9"}));
        QCOMPARE(ContentCells::read(w, 3, 8, 5), numbers({"100", "110", "120", "80", "90"}));
        QCOMPARE(ContentCells::cell(w, 8, 0), QString("8.25"));
    }) << 20 << DataTableCellRange(8, 1, 12, 3);
    // The block of 4 rows by 3 columns turns into 3 by 4 from the same top-left cell, so it needs
    // columns 2 to 5 and the window gains a sixth. All target columns share one type, which the
    // date column among the sources makes a date. Row 13, which the turned block no longer covers,
    // is emptied.
    QTest::newRow("transpose adds a column") << Operation([](DataWindow &w) {
        doDWTRanspose(&w);
    }) << Operation([](DataWindow &w) {
        QCOMPARE(w.getColumnCount(), 6);
        for (int c = 2; c < 6; ++c)
            QCOMPARE(w.getColumnDataType(c), MP::DateTimeType);
        QCOMPARE(ContentCells::read(w, 2, 10, 4), numbers({"25", "100", "3000864000", ""}));
        QCOMPARE(ContentCells::read(w, 5, 10, 3), numbers({"32.5", "130", "3001123200"}));
        QCOMPARE(w.getSelectionRange(), DataTableCellRange(10, 2, 12, 5));
    }) << 20 << DataTableCellRange(10, 2, 13, 4);
    // In a fixture of 16 rows the turned block of rows 14 .. 15 needs row 16.
    QTest::newRow("transpose adds rows") << Operation([](DataWindow &w) {
        doDWTRanspose(&w);
    }) << Operation([](DataWindow &w) {
        // Three source columns become rows 14 to 16, one more than the window has, and it grows by
        // 100 rows. Column 4 belonged to the old block alone, so it ends up empty.
        QCOMPARE(w.getRowCount(), 116);
        QCOMPARE(ContentCells::read(w, 2, 14, 3), numbers({"35", "140", "3001209600"}));
        QCOMPARE(ContentCells::read(w, 3, 14, 3), numbers({"", "", ""}));
        QCOMPARE(ContentCells::read(w, 4, 14, 2), numbers({"", ""}));
    }) << 16 << DataTableCellRange(14, 2, 15, 4);
}

void TestContentCommands::doUndoRedo()
{
    QFETCH(Operation, op);
    QFETCH(Operation, check);
    QFETCH(int, rows);
    QFETCH(DataTableCellRange, selection);
    MessageCatcher messages;
    auto w = makeFixtureWindow(rows);
    // Set before the state is taken, so that undoing has to lead back to this selection too.
    w->setSelectionRangeCmd(selection, selection.topLeft(), false);
    const WindowState before = WindowState::of(*w);
    op(*w);
    const WindowState after = WindowState::of(*w);
    check(*w);
    // An operation without effect would pass the round trip trivially.
    QVERIFY(!before.differenceFrom(after).isEmpty());
    // Growing the window, changing types, writing cells and moving the selection have to form one
    // step for the user.
    QCOMPARE(w->undoStack()->count(), 1);
    checkRoundTrip(*w, before, after);
    // The last redo must give the same cells that the operation itself gave.
    check(*w);
    QCOMPARE(messages.texts, QStringList());
}

// Runs the operation on two equal windows, one with undo and one without. Both must end in the
// same state, and the second must leave nothing on its stack.
void TestContentCommands::undoOffChangesDirectly()
{
    QFETCH(Operation, op);
    QFETCH(Operation, check);
    QFETCH(int, rows);
    QFETCH(DataTableCellRange, selection);
    MessageCatcher messages;
    auto on = makeFixtureWindow(rows);
    auto off = makeFixtureWindow(rows);
    on->setSelectionRangeCmd(selection, selection.topLeft(), false);
    off->setSelectionRangeCmd(selection, selection.topLeft(), false);
    op(*on);
    {
        DataWindowNoUndo scope(off.get());
        op(*off);
    }
    QCOMPARE(off->undoStack()->count(), 0);
    QCOMPARE(WindowState::of(*off).differenceFrom(WindowState::of(*on)), QString());
    check(*off);
}

// Column "bottom" is the last selected row before the command, "endRow" the last one after it. A
// series that steps towards its final value past the selection stretches it to one row below the
// last value: five values in rows 0 to 4 give 5.
void TestContentCommands::seriesValues_data()
{
    QTest::addColumn<SeriesSettings>("settings");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("endRow");

    // Rows 0 .. 9 hold 99 beforehand, so cells left alone show it.
    QTest::newRow("one to five") << series(1, 1, 1, 5, true) << 1
                                 << numbers({"1", "2", "3", "4", "5", "99"}) << 5;
    // 128 is 28 past the final 100, less than half of the step of 64 that led to it, so it is
    // still written; 256 is not.
    QTest::newRow("doubling stops within half a step")
        << series(1, 0, 2, 100, true) << 1 << numbers({"1", "2", "4", "8", "16", "32", "64", "128", "99"}) << 8;
    // 1.2 would be 0.2 past the final value, more than half a step of 0.15, so the series ends at
    // 0.9. With a final value of 1.1 in the next row it is just 0.1 past and is taken.
    QTest::newRow("steps of 0.3 to 1") << series(0, 0.3, 1, 1, true) << 1 << numbers({"0", "0.3", "0.6", "0.9", "99"})
                                       << 4;
    QTest::newRow("steps of 0.3 to 1.1")
        << series(0, 0.3, 1, 1.1, true) << 1 << numbers({"0", "0.3", "0.6", "0.9", "1.2", "99"}) << 5;
    // The half-step rule holds downwards as well: -2 would be 2 below the final 0, more than 1.5.
    QTest::newRow("falling by three") << series(10, -3, 1, 0, true) << 1 << numbers({"10", "7", "4", "1", "99"}) << 4;
    // A series that stands still cannot reach 5, so it fills the selected rows and does not grow
    // beyond them.
    QTest::newRow("no step at or below the final value") << series(1, 0, 1, 5, true) << 1 << numbers({"1", "1", "99"})
                                                         << 1;
    // The initial value goes into the first cell even when it is already past the final value; the
    // rest is left alone.
    QTest::newRow("no step above the final value") << series(7, 0, 1, 5, true) << 1 << numbers({"7", "99", "99"}) << 1;
    QTest::newRow("a selection longer than the series") << series(1, 1, 1, 3, true) << 5
                                                        << numbers({"1", "2", "3", "99", "99", "99", "99"}) << 5;
    // Each row is tested on its own: the swing back up passes again.
    QTest::newRow("swinging series") << series(1, 0, -1, 1, true) << 3 << numbers({"1", "99", "1", "99", "99"}) << 3;
    // Without a final value the selection alone sets the length, and the 2 given here is ignored.
    QTest::newRow("final value off fills the selection")
        << series(1, 1, 1, 2, false) << 4 << numbers({"1", "2", "3", "4", "5", "99"}) << 4;
    QTest::newRow("geometric with an increment") << series(1, 1, 3, 0, false) << 3 << numbers({"1", "4", "13", "40"})
                                                 << 3;
}

void TestContentCommands::seriesValues()
{
    QFETCH(SeriesSettings, settings);
    QFETCH(int, bottom);
    QFETCH(QStringList, cells);
    QFETCH(int, endRow);
    auto w = numberWindow(2, 100);
    QStringList marks;
    for (int r = 0; r < 10; ++r)
        marks.append("99");
    ContentCells::write(*w, 0, 0, marks);
    ContentCells::write(*w, 1, 0, marks);
    // Two columns are selected because each must receive the whole series from its start, not
    // continue the one to its left.
    w->setSelectionRangeCmd(DataTableCellRange(0, 0, bottom, 1), DataTableCell(0, 0), false);
    const WindowState before = WindowState::of(*w);
    CreateSeriesCmd(w.get(), settings, w->getSelectionRange(), w->getCurrentCell());
    QCOMPARE(ContentCells::read(*w, 0, 0, cells.size()), cells);
    QCOMPARE(ContentCells::read(*w, 1, 0, cells.size()), cells);
    QCOMPARE(w->getSelectionRange(), DataTableCellRange(0, 0, endRow, 1));
    QCOMPARE(w->getRowCount(), 100);
    QCOMPARE(w->undoStack()->undoText(), QString("Create Series"));
    checkRoundTrip(*w, before, WindowState::of(*w));
}

void TestContentCommands::seriesStopsAtRowLimit_data()
{
    QTest::addColumn<SeriesSettings>("settings");
    QTest::addColumn<double>("lastValue");
    QTest::newRow("multiplier -1 swings about the final value") << series(0.5, 0, -1, 0, true) << -0.5;
    QTest::newRow("final value beyond the row limit") << series(0, 1, 1, 3.0e6, true) << 999999.0;
    QTest::newRow("step too small to reach the final value") << series(0, 1e-300, 1, 1, true) << 9.99999e-295;
}

void TestContentCommands::seriesStopsAtRowLimit()
{
    QFETCH(SeriesSettings, settings);
    QFETCH(double, lastValue);
    bool capped = false;
    // The count stops at the limit passed in and reports through capped that the series was cut
    // off, so these settings cost no endless loop.
    QCOMPARE(countSeriesValues(settings, 1000, &capped), 1000);
    QVERIFY(capped);

    MessageCatcher messages;
    auto w = numberWindow(2, 100);
    w->setSelectionRangeCmd(DataTableCellRange(0, 0, 1, 0), DataTableCell(0, 0), false);
    const WindowState before = WindowState::of(*w);
    CreateSeriesCmd(w.get(), settings, w->getSelectionRange(), w->getCurrentCell());
    // The message does not stop the command: the window grows to its limit and is filled to the
    // last row.
    QCOMPARE(messages.texts, QStringList{error(ErrorStrings::Err1)});
    QCOMPARE(w->getRowCount(), int(DataWindow::MaxRows));
    QCOMPARE(w->getSelectionRange(), DataTableCellRange(0, 0, DataWindow::MaxRows - 1, 0));
    const DataColumnPtr column = w->getColumn(0);
    QVERIFY(column->isFilledNotMasked(DataWindow::MaxRows - 1));
    // The tolerance is relative because the last case expects about 1e-294, where a fixed
    // tolerance would accept even 0. It also allows for the rounding that a million additions pile
    // up.
    QVERIFY(qAbs(column->getDataValue(DataWindow::MaxRows - 1) - lastValue) <= 1e-9 * qAbs(lastValue));
    // Column 1 was not selected, so growing the window must not put anything into it.
    QVERIFY(!w->getColumn(1)->isFilled(DataWindow::MaxRows - 1));
    // One undo has to take back both the added rows and the values.
    w->doUndo();
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
}

void TestContentCommands::seriesRefusals()
{
    MessageCatcher messages;
    auto w = makeFixtureWindow();
    const WindowState before = WindowState::of(*w);
    {
        // This script needs its own scope, since the one further down sets the same hook.
        DialogScript script;
        // One cell is no selection: no dialog.
        select(*w, 4, 0, 4, 0);
        doDWCreateSeries(w.get());
        QCOMPARE(script.runs, 0);
        // A text column anywhere in the range is refused after the dialog.
        select(*w, 0, 0, 5, 2);
        doDWCreateSeries(w.get());
        QCOMPARE(script.runs, 1);
    }
    QCOMPARE(messages.texts, QStringList{error(ErrorStrings::Err6)});
    {
        // Columns 2 and 3 are numeric, so here it is the cancelled dialog alone that keeps the
        // series from being made.
        DialogScript cancel([](QDialog &d) { d.reject(); });
        select(*w, 0, 2, 5, 3);
        doDWCreateSeries(w.get());
        QCOMPARE(cancel.runs, 1);
    }
    // Without a window the command has to return quietly.
    doDWCreateSeries(nullptr);
    QCOMPARE(w->undoStack()->count(), 0);
    // The select() calls above moved the selection and current cell, so these two are taken over
    // from the first state. Everything else must be unchanged.
    WindowState now = WindowState::of(*w);
    now.selection = before.selection;
    now.current = before.current;
    QCOMPARE(now.differenceFrom(before), QString());
}

void TestContentCommands::masks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("cells");
    // The four cells start as 1, empty, masked 2 and masked empty, so each kind of command meets
    // each combination of filled and masked.
    QTest::newRow("mask") << int(DWin_MaskCommand::Mask) << numbers({"1m", "m", "2m", "m"});
    QTest::newRow("unmask") << int(DWin_MaskCommand::Unmask) << numbers({"1", "", "2", ""});
    QTest::newRow("invert") << int(DWin_MaskCommand::Invert) << numbers({"1m", "m", "2", ""});
}

void TestContentCommands::masks()
{
    QFETCH(int, kind);
    QFETCH(QStringList, cells);
    auto w = numberWindow(2, 100);
    // The masked 7 in row 4 lies below the selection and has to come through all three commands as
    // it is.
    ContentCells::write(*w, 1, 0, numbers({"1", "", "2m", "m", "7m"}));
    // Selected from the bottom up; the commands must cope with that, and the selection is read
    // back in top-left order.
    select(*w, 3, 1, 0, 1);
    const WindowState before = WindowState::of(*w);
    switch (kind) {
    case DWin_MaskCommand::Mask: doDWMask(w.get()); break;
    case DWin_MaskCommand::Unmask: doDWUnmask(w.get()); break;
    default: doDWInvertMask(w.get()); break;
    }
    QCOMPARE(ContentCells::read(*w, 1, 0, 5), cells + QStringList{"7m"});
    QCOMPARE(w->getSelectionRange(), DataTableCellRange(0, 1, 3, 1));
    checkRoundTrip(*w, before, WindowState::of(*w));
}

void TestContentCommands::invertTwiceRestoresMasks()
{
    auto w = makeFixtureWindow();
    select(*w, 0, 0, 19, 4);
    const WindowState before = WindowState::of(*w);
    doDWInvertMask(w.get());
    // Makes sure that the first inversion did something, as otherwise the comparison after the
    // second would prove nothing.
    QVERIFY(!WindowState::of(*w).differenceFrom(before).isEmpty());
    doDWInvertMask(w.get());
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
}

void TestContentCommands::sortOrder_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("sorted");
    // An empty cell has no value to compare and goes last in both directions, so descending is not
    // simply ascending reversed. The masked 2 sorts by its value and keeps its mask.
    const QStringList mixed = numbers({"3", "", "1", "2m", "5"});
    QTest::newRow("ascending: masked by value, empty last") << mixed << true << numbers({"1", "2m", "3", "5", ""});
    QTest::newRow("descending: empty still last") << mixed << false << numbers({"5", "3", "2m", "1", ""});
    QTest::newRow("empty rows first in the range") << numbers({"", "", "4", "-1"}) << true
                                                   << numbers({"-1", "4", "", ""});
    QTest::newRow("masked empty cell counts as empty") << numbers({"m", "2", "1"}) << true << numbers({"1", "2", "m"});
    // Ten thousand million does not fit into 32 bits, and -0.5 must sort below 0, so keys have to
    // be compared as doubles and not be cut to integers.
    QTest::newRow("signs and magnitudes") << numbers({"0", "-0.5", "10000000000", "-10000000000"}) << true
                                          << numbers({"-10000000000", "-0.5", "0", "10000000000"});
    QTest::newRow("descending with masks") << numbers({"2m", "9", "", "4m"}) << false
                                           << numbers({"9", "4m", "2m", ""});
}

void TestContentCommands::sortOrder()
{
    QFETCH(QStringList, keys);
    QFETCH(bool, ascending);
    QFETCH(QStringList, sorted);
    const int n = keys.size();
    auto w = numberWindow(3, 100);
    // The keys start at row 2, so an order counted from the top of the range and one counted from
    // the top of the window give different results.
    ContentCells::write(*w, 0, 2, keys);
    // Each row carries its original row number beside the key.
    QStringList ids;
    for (int i = 0; i < n; ++i)
        ids.append(QString::number(i));
    ContentCells::write(*w, 1, 2, ids);
    ContentCells::write(*w, 2, 2, ids);
    select(*w, 2, 0, 2 + n - 1, 1);
    const WindowState before = WindowState::of(*w);
    DialogScript accept;
    doDWSort(w.get(), ascending);
    QCOMPARE(ContentCells::read(*w, 0, 2, n), sorted);
    // The number beside a sorted key tells where it came from: if the first sorted row shows 1
    // with number 2, keys[2] must be "1". This proves that rows moved as a whole without fixing
    // the order of equal keys.
    for (int i = 0; i < n; ++i)
        QCOMPARE(keys[ContentCells::cell(*w, 2 + i, 1).toInt()], sorted[i]);
    // Column 2 was not selected and stays.
    QCOMPARE(ContentCells::read(*w, 2, 2, n), ids);
    QCOMPARE(w->undoStack()->undoText(), QString(ascending ? "Ascending Sort" : "Descending Sort"));
    QCOMPARE(w->getSelectionRange(), before.selection);
    checkRoundTrip(*w, before, WindowState::of(*w));
}

// Column 0 ascending groups the rows, then column 1 descending orders each group: the rows with 1
// hold 4, 2 and 5 and come out as 5, 4, 2.
void TestContentCommands::secondKeyBreaksTies()
{
    auto w = numberWindow(2, 100);
    ContentCells::write(*w, 0, 0, numbers({"1", "2", "1", "2", "1"}));
    ContentCells::write(*w, 1, 0, numbers({"4", "3", "2", "1", "5"}));
    select(*w, 0, 0, 4, 1);
    DialogScript script([](QDialog &d) {
        // The cast relies on doDWSort opening no other dialog than the sort dialog while this
        // script is alive.
        auto &dialog = static_cast<SortDialog &>(d);
        auto *list = dialog.findChild<QListWidget *>("sortColumnList");
        // The Current flag moves the current item without touching the selection. Both columns
        // stay marked for reordering, and the add button takes column 1 as the new key.
        list->setCurrentRow(1, QItemSelectionModel::Current);
        dialog.findChild<QToolBox *>("toolBox")->setCurrentIndex(1);
        dialog.findChild<QPushButton *>("sk2AddKeyButton")->click();
        dialog.findChild<QRadioButton *>("sk2DescendingButton")->click();
        // Checked before accepting, so that a wrong click shows up here and not as a puzzling
        // order further down.
        QCOMPARE(dialog.workingKeys().at(1).getIndex(), 1);
        QVERIFY(!dialog.workingKeys().at(1).isAscending());
        dialog.accept();
    });
    doDWSort(w.get(), true);
    QCOMPARE(ContentCells::read(*w, 0, 0, 5), numbers({"1", "1", "1", "2", "2"}));
    QCOMPARE(ContentCells::read(*w, 1, 0, 5), numbers({"5", "4", "2", "3", "1"}));
}

void TestContentCommands::textKeysCaseSensitive()
{
    auto w = numberWindow(2, 100, MP::TextType);
    // Capitals come before small letters by code unit, so "B" precedes "a". Test texts must not
    // end in "m", which write() would take for a mask.
    ContentCells::write(*w, 0, 0, numbers({"a", "B", "c", "A", ""}));
    select(*w, 0, 0, 4, 0);
    DialogScript accept;
    doDWSort(w.get(), true);
    QCOMPARE(ContentCells::read(*w, 0, 0, 5), numbers({"A", "B", "a", "c", ""}));
}

void TestContentCommands::keyColumnOutsideReorderedColumns()
{
    auto w = numberWindow(2, 100);
    ContentCells::write(*w, 0, 0, numbers({"3", "1", "2"}));
    ContentCells::write(*w, 1, 0, numbers({"30", "10", "20m"}));
    select(*w, 0, 0, 2, 1);
    DialogScript script([](QDialog &d) {
        // The list holds the columns to be moved, separate from the keys. Column 0 leaves the list
        // but stays the key, so its own cells stand still while column 1 follows the order 1, 2, 3
        // of the keys.
        d.findChild<QListWidget *>("sortColumnList")->item(0)->setSelected(false);
        d.accept();
    });
    doDWSort(w.get(), true);
    QCOMPARE(ContentCells::read(*w, 0, 0, 3), numbers({"3", "1", "2"}));
    QCOMPARE(ContentCells::read(*w, 1, 0, 3), numbers({"10", "20m", "30"}));
}

// Each answer runs the sort with its own dialog script and has to leave the window's contents and
// undo stack untouched. The first two accept the dialog and get a message; cancelling it or having
// one selected cell ends without one.
void TestContentCommands::sortRefusals_data()
{
    QTest::addColumn<Operation>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("every key deleted") << Operation([](DataWindow &w) {
        DialogScript script([](QDialog &d) {
            d.findChild<QPushButton *>("sk1DeleteKeyButton")->click();
            d.accept();
        });
        doDWSort(&w, true);
    }) << QStringList{error(ErrorStrings::Err28)};
    // The key is still there in this case, but no column is left to move.
    QTest::newRow("no column selected") << Operation([](DataWindow &w) {
        DialogScript script([](QDialog &d) {
            d.findChild<QListWidget *>("sortColumnList")->clearSelection();
            d.accept();
        });
        doDWSort(&w, false);
    }) << QStringList{error(ErrorStrings::Err29)};
    QTest::newRow("cancel") << Operation([](DataWindow &w) {
        DialogScript script([](QDialog &d) { d.reject(); });
        doDWSort(&w, true);
        QCOMPARE(script.runs, 1);
    }) << QStringList();
    QTest::newRow("one cell") << Operation([](DataWindow &w) {
        DialogScript script;
        select(w, 3, 3, 3, 3);
        doDWSort(&w, true);
        QCOMPARE(script.runs, 0);
    }) << QStringList();
}

void TestContentCommands::sortRefusals()
{
    QFETCH(Operation, answer);
    QFETCH(QStringList, messages);
    MessageCatcher catcher;
    auto w = makeFixtureWindow();
    select(*w, 0, 0, 14, 4);
    WindowState before = WindowState::of(*w);
    answer(*w);
    // The one-cell case selects a cell itself, so the selection and current cell are taken from
    // after the answer and are not part of the comparison.
    before.selection = w->getSelectionRange();
    before.current = w->getCurrentCell();
    QCOMPARE(catcher.texts, messages);
    QCOMPARE(w->undoStack()->count(), 0);
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
}

// A valid order of n rows names each offset from 0 to n - 1 once, counted from firstRow. The first
// three rows break this; the others give a good order that reaches past the last row, names a
// column the window lacks, or has no column to work on.
void TestContentCommands::reorderRefusesBadOrders_data()
{
    QTest::addColumn<QVector<int>>("order");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<QVector<int>>("columns");
    QTest::newRow("repeated row") << QVector<int>{0, 0, 1} << 0 << QVector<int>{0};
    QTest::newRow("row beyond the order") << QVector<int>{0, 3, 1} << 0 << QVector<int>{0};
    QTest::newRow("negative row") << QVector<int>{0, -1, 1} << 0 << QVector<int>{0};
    QTest::newRow("past the last row") << QVector<int>{1, 0} << 19 << QVector<int>{0};
    QTest::newRow("column outside") << QVector<int>{1, 0} << 0 << QVector<int>{0, 5};
    QTest::newRow("no columns") << QVector<int>{1, 0} << 0 << QVector<int>();
}

void TestContentCommands::reorderRefusesBadOrders()
{
    QFETCH(QVector<int>, order);
    QFETCH(int, firstRow);
    QFETCH(QVector<int>, columns);
    auto w = makeFixtureWindow();
    const WindowState before = WindowState::of(*w);
    // Both ways in are tried, the window's own method and the undoable command, since each can be
    // called with a bad order.
    w->buildSortRows(order, firstRow, columns);
    ReorderRowsCmd(w.get(), order, firstRow, columns);
    // The stack may well be empty here. Any step that is on it is undone before the states are
    // compared.
    while (w->undoStack()->canUndo())
        w->doUndo();
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
}

void TestContentCommands::transposeTurnsBlock()
{
    MessageCatcher messages;
    auto w = numberWindow(3, 100);
    ContentCells::write(*w, 0, 0, numbers({"1", "2", "3"}));
    ContentCells::write(*w, 1, 0, numbers({"4", "5", "6m"}));
    ContentCells::write(*w, 2, 0, numbers({"7", "8", "9"}));
    // A block of 3 rows by 2 columns turns into 2 by 3. The 7 and 8 in column 2 are overwritten
    // although they were not selected, and undo must bring them back.
    select(*w, 0, 0, 2, 1);
    const WindowState before = WindowState::of(*w);
    doDWTRanspose(w.get());
    // Row 2 of columns 0 and 1 belonged to the old block but not to the turned one, so it is
    // emptied.
    QCOMPARE(ContentCells::read(*w, 0, 0, 3), numbers({"1", "4", ""}));
    QCOMPARE(ContentCells::read(*w, 1, 0, 3), numbers({"2", "5", ""}));
    // Cell (2, 1) goes to (1, 2) with its mask; row 2 of column 2 is outside both blocks.
    QCOMPARE(ContentCells::read(*w, 2, 0, 3), numbers({"3", "6m", "9"}));
    QCOMPARE(w->getSelectionRange(), DataTableCellRange(0, 0, 1, 2));
    QCOMPARE(w->undoStack()->undoText(), QString("Transpose Data"));
    QCOMPARE(messages.texts, QStringList());
    checkRoundTrip(*w, before, WindowState::of(*w));
}

// Turning mixes the source columns in each target column, so one type has to hold them all.
// Integer with float gives double, since a float cannot hold every integer, and a date wins over a
// double. The order of the two columns makes no difference to the mixed pairs tried both ways.
void TestContentCommands::transposeTypes_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("result");
    using namespace MP;
    QTest::newRow("double then integer") << int(DoubleType) << int(IntegerType) << int(DoubleType);
    QTest::newRow("integer then double") << int(IntegerType) << int(DoubleType) << int(DoubleType);
    QTest::newRow("float then integer") << int(FloatType) << int(IntegerType) << int(DoubleType);
    QTest::newRow("integer then float") << int(IntegerType) << int(FloatType) << int(DoubleType);
    QTest::newRow("integers") << int(IntegerType) << int(IntegerType) << int(IntegerType);
    QTest::newRow("floats") << int(FloatType) << int(FloatType) << int(FloatType);
    QTest::newRow("float then double") << int(FloatType) << int(DoubleType) << int(DoubleType);
    QTest::newRow("date then double") << int(DateTimeType) << int(DoubleType) << int(DateTimeType);
}

void TestContentCommands::transposeTypes()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, result);
    auto w = numberWindow(3, 100);
    {
        DataWindowNoUndo off(w.get());
        w->changeDataTypeCmd(0, MP::DataTypes(first), false);
        w->changeDataTypeCmd(1, MP::DataTypes(second), false);
    }
    // Asked before the turn; the columns are compared with the same result afterwards, so the
    // forecast and the command must agree.
    QCOMPARE(int(transposeTargetType(*w, 0, 1)), result);
    // Integers beyond a float's 24 bits and fractions both come through.
    for (int c = 0; c < 2; ++c) {
        const bool integer = w->getColumnDataType(c) == MP::IntegerType;
        // 16777217 is 2^24 + 1, the first whole number a float cannot hold; passing through one
        // would give 16777216.
        ContentCells::write(*w, c, 0, integer ? numbers({"16777217", "-3"}) : numbers({"2.5", "0.25"}));
    }
    // The cells are listed column by column as (0,0), (1,0), (0,1), (1,1). Turning swaps the
    // middle two, hence the order 0, 2, 1, 3 below.
    const QStringList block = ContentCells::read(*w, 0, 0, 2) + ContentCells::read(*w, 1, 0, 2);
    select(*w, 0, 0, 1, 1);
    doDWTRanspose(w.get());
    QCOMPARE(int(w->getColumnDataType(0)), result);
    QCOMPARE(int(w->getColumnDataType(1)), result);
    // Cell (r, c) is now at (c, r).
    QCOMPARE(ContentCells::read(*w, 0, 0, 2) + ContentCells::read(*w, 1, 0, 2),
             QStringList({block[0], block[2], block[1], block[3]}));
}

// The turned block starts at the top-left cell of the selection, so what counts is its start plus
// the swapped size. Rows with two faults at once fix which message comes first: text is reported
// before too many rows or columns. A textColumn of -1 means that there is none.
void TestContentCommands::transposeLimits_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<DataTableCellRange>("selection");
    QTest::addColumn<int>("textColumn");
    QTest::addColumn<QString>("message");
    const int last = DataWindow::MaxRows - 1;
    QTest::newRow("text column") << 3 << 100 << DataTableCellRange(0, 0, 5, 1) << 1 << error(ErrorStrings::Err7);
    QTest::newRow("text before too many rows") << 3 << int(DataWindow::MaxRows)
                                               << DataTableCellRange(last - 1, 0, last, 2) << 2
                                               << error(ErrorStrings::Err7);
    // Three columns become three rows from last - 1 on, one more than fits. The same width from
    // last - 2 passes further down.
    QTest::newRow("too many rows") << 3 << int(DataWindow::MaxRows) << DataTableCellRange(last - 1, 0, last, 2) << -1
                                   << error(ErrorStrings::Err9);
    QTest::newRow("text before too many columns") << 2 << 1100 << DataTableCellRange(0, 0, 1000, 0) << 0
                                                  << error(ErrorStrings::Err7);
    QTest::newRow("too many columns") << 2 << 1100 << DataTableCellRange(0, 0, 1000, 0) << -1
                                      << error(ErrorStrings::Err8);
    // Exactly 1000 rows are selected, which fits from column 0 as the last row shows, but from
    // column 1 the turned block would need a column 1000.
    QTest::newRow("too many columns from the right") << 2 << 1000 << DataTableCellRange(0, 1, 999, 1) << -1
                                                     << error(ErrorStrings::Err8);
    QTest::newRow("rows up to the limit") << 3 << int(DataWindow::MaxRows) << DataTableCellRange(last - 2, 0, last, 2)
                                          << -1 << QString();
    QTest::newRow("columns up to the limit") << 2 << 1000 << DataTableCellRange(0, 0, 999, 0) << -1 << QString();
}

void TestContentCommands::transposeLimits()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(DataTableCellRange, selection);
    QFETCH(int, textColumn);
    QFETCH(QString, message);
    MessageCatcher messages;
    auto w = numberWindow(columns, rows);
    if (textColumn >= 0) {
        DataWindowNoUndo off(w.get());
        w->changeDataTypeCmd(textColumn, MP::TextType, false);
    }
    // Written after the type change, so that a text column receives the 5 as text. It goes into
    // the bottom-left cell, the one that travels farthest.
    ContentCells::write(*w, selection.startColumn, selection.endRow, numbers({"5"}));
    select(*w, selection.startRow, selection.startColumn, selection.endRow, selection.endColumn);
    const WindowState before = WindowState::of(*w);
    doDWTRanspose(w.get());
    if (!message.isEmpty()) {
        QCOMPARE(messages.texts, QStringList{message});
        QCOMPARE(w->undoStack()->count(), 0);
        QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
        return;
    }
    QCOMPARE(messages.texts, QStringList());
    // The bottom-left cell becomes the top-right one: with rows 0 to 999 of column 0 selected, the
    // value moves to row 0, column 999.
    const int r = selection.endRow - selection.startRow;
    QCOMPARE(ContentCells::cell(*w, selection.startRow, selection.startColumn + r), QString("5"));
    QVERIFY(w->getColumnCount() <= DataWindow::MaxColumns);
    checkRoundTrip(*w, before, WindowState::of(*w));
}

void TestContentCommands::transposeGrowsRows()
{
    MessageCatcher messages;
    auto w = numberWindow(60, 100);
    // Row 98 holds the column number and row 99 the same plus 100, so each value tells where it
    // came from.
    for (int c = 0; c < 52; ++c)
        ContentCells::write(*w, c, 98, QStringList{QString::number(c), QString::number(100 + c)});
    select(*w, 98, 0, 99, 51);
    const WindowState before = WindowState::of(*w);
    doDWTRanspose(w.get());
    // 52 columns become rows 98 to 149. That needs 150 rows, and the window grows in a step of 100
    // to 200.
    QCOMPARE(w->getRowCount(), 200);
    QCOMPARE(ContentCells::cell(*w, 149, 0), QString("51"));
    QCOMPARE(ContentCells::cell(*w, 149, 1), QString("151"));
    // This cell held 2 before; it lies right of the two turned columns and must be empty now.
    QCOMPARE(ContentCells::cell(*w, 98, 2), QString());
    QCOMPARE(w->getSelectionRange(), DataTableCellRange(98, 0, 149, 1));
    QCOMPARE(messages.texts, QStringList());
    checkRoundTrip(*w, before, WindowState::of(*w));
}

void TestContentCommands::transposeRefusesMismatchedBlock()
{
    auto w = numberWindow(3, 100);
    ContentCells::write(*w, 0, 0, numbers({"1", "2", "3"}));
    const WindowState before = WindowState::of(*w);
    // Saves rows 0 to 2 of columns 0 and 1. The sizes given in the first two calls, 2 by 2 and 3
    // by 3, do not match this block and must be refused before anything is written.
    const ColumnSnapshot block = saveRowColumnRange(w.get(), 0, 2, 0, 1);
    TransposeRangeCmd(w.get(), DataTableCell(0, 0), 2, 2, block);
    TransposeRangeCmd(w.get(), DataTableCell(0, 0), 3, 3, block);
    // A turned block that would run past the last column.
    TransposeRangeCmd(w.get(), DataTableCell(0, 1), 3, 2, block);
    // Turned, the block would fit into rows 98 and 99, but its 3 source rows from 98 on would run
    // past the last row, 99.
    TransposeRangeCmd(w.get(), DataTableCell(98, 0), 3, 2, block);
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
}

void TestContentCommands::menuCommandsReachFrontWindow()
{
    MessageCatcher messages;
    // The menu functions take no window and work on the front one, so this window is made through
    // the application instead of by numberWindow.
    DataWindow *w = app()->createNewDataWindow(3, 100, true, false);
    QVERIFY(w);
    ContentCells::write(*w, 0, 0, numbers({"1", "2", "3"}));
    select(*w, 0, 0, 2, 0);
    app()->Function_Mask();
    QCOMPARE(ContentCells::read(*w, 0, 0, 3), numbers({"1m", "2m", "3m"}));
    // Inverting takes all three masks off again, so the second Mask starts from plain cells and
    // Unmask has something to undo.
    app()->Function_InvertMask();
    app()->Function_Mask();
    app()->Function_Unmask();
    QCOMPARE(ContentCells::read(*w, 0, 0, 3), numbers({"1", "2", "3"}));
    {
        // The script is needed for the two sorts, which open a dialog; the other menu commands
        // here run without one.
        DialogScript accept;
        app()->Function_DescendingSort();
        QCOMPARE(ContentCells::read(*w, 0, 0, 3), numbers({"3", "2", "1"}));
        app()->Function_AscendingSort();
        QCOMPARE(accept.runs, 2);
    }
    app()->Function_Transpose();
    // The second sort left 1, 2, 3 in column 0, which turns into a row across the three columns.
    QCOMPARE(ContentCells::read(*w, 0, 0, 3), numbers({"1", "", ""}));
    QCOMPARE(ContentCells::cell(*w, 0, 2), QString("3"));
    // Clears the selection that Transpose left on the turned row, which is why cell (0, 2) is
    // emptied without a new select().
    app()->Edit_ClearData();
    QCOMPARE(ContentCells::cell(*w, 0, 2), QString());
    QCOMPARE(messages.texts, QStringList());
    w->setWindowChanged(false);
    w->close();
    // A deferred delete normally waits for the event loop. Sending it here lets a closed window go
    // before the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

MP_TEST_MAIN(TestContentCommands)
#include "tst_contentcommands.moc"
