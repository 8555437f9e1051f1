/*
 * Checks the command that spreads one column, the slicing variable, over an output column for each
 * combination of factor levels. makeWindow fills a window, SliceScript answers the dialog by a
 * hook for as long as it lives, and doDWSlice does the work; the tests then read back cells,
 * titles, messages and undo steps. The slice settings belong to the application, so init resets
 * them before each test. The dialog tests open a SliceDialog through OpenDialog instead, with
 * settings and keys of its own and no window behind it.
 */
#include "shell/MessageCatcher.h"
#include "data/window/content/ContentCells.h"
#include "data/window/datawindow/WindowState.h"

#include "shell/MiscSettings.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "data/columns/CellText.h"
#include "data/columns/ColumnSelectionInfo.h"
#include "data/grid/DataTable.h"
#include "data/window/DataWindowContent.h"
#include "shell/DataDialogRunner.h"
#include "dialogs/data/SliceDialog.h"
#include "resources/ErrorStrings.h"
#include "support/MPTestMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QUndoStack>

#include <functional>
#include <memory>

// Needed before the first addColumn or QFETCH that carries such a vector.
Q_DECLARE_METATYPE(QVector<MP::DataTypes>)
Q_DECLARE_METATYPE(QVector<QStringList>)

namespace {
MPApplication *app()
{
    return MPApplication::instance();
}

QString error(ErrorStrings::ErrorStringId id)
{
    return app()->getErrorString(id);
}

// Finds a control by type and object name. A missing one ends the whole run with its name: QVERIFY
// cannot be used here, because it returns without a value.
template <typename T> T *child(QDialog &d, const QString &name)
{
    T *widget = d.findChild<T *>(name);
    if (!widget)
        qFatal("no %s in the dialog", qPrintable(name));
    return widget;
}

QPushButton *factorButton(QDialog &d, int factor)
{
    // Factors count from 0 in the tests and from 1 in the object names, so factor 0 is
    // "factor1Button".
    return child<QPushButton>(d, QString("factor%1Button").arg(factor + 1));
}

QString factorLabel(QDialog &d, int factor)
{
    return child<QLabel>(d, QString("factor%1Label").arg(factor + 1))->text();
}

// Picks the list row and presses the button of the first empty factor, as a
// user does.
void pickFactor(QDialog &d, int row, int factor)
{
    // The row comes first: the button of an empty factor is enabled only while a list row is
    // selected, and click() on a disabled button does nothing.
    child<QListWidget>(d, "factorList")->setCurrentRow(row);
    factorButton(d, factor)->click();
}

// Answers the slice dialog for as long as it lives: picks the factor columns
// in order, leaves the option boxes as the settings set them, and presses OK
// (or Cancel).
struct SliceScript {
    // Counts the dialogs answered; 0 shows that the command stopped before opening one.
    int runs = 0;
    SliceScript(const QVector<int> &factors, bool accept = true)
    {
        DataDialogRunner::setHook([this, factors, accept](QDialog &d) {
            ++runs;
            // i is the factor and factors[i] the list row, which equals the column index. The row
            // is chosen anew each time because adding a factor clears the selection.
            for (int i = 0; i < factors.size(); ++i)
                pickFactor(d, factors[i], i);
            if (accept)
                d.accept();
            else
                d.reject();
        });
    }
    ~SliceScript() { DataDialogRunner::setHook(nullptr); }
    // The hook holds a pointer to this object, and a copy's destructor would take the hook away
    // too early, so copying is ruled out.
    SliceScript(const SliceScript &) = delete;
    SliceScript &operator=(const SliceScript &) = delete;
};

SliceDialogSettings &appSlice()
{
    return app()->miscSettings().slice;
}

// A window of the given column types, each column filled from row 0 with the
// cells ("" empty, a trailing "m" masked) and titled by its letter.
std::unique_ptr<DataWindow> makeWindow(int columns, int rows, const QVector<MP::DataTypes> &types,
                                       const QVector<QStringList> &cells)
{
    std::unique_ptr<DataWindow> w(new DataWindow(columns, rows, nullptr));
    {
        DataWindowNoUndo off(w.get());
        // The types are set before the cells, so each text is written into a column that already
        // has its final type. Columns beyond the list keep the type they were created with.
        for (int c = 0; c < types.size(); ++c)
            w->changeDataTypeCmd(c, types[c], false);
        for (int c = 0; c < columns; ++c)
            w->getColumnInfo(c).setColumnName(QString(QChar('A' + c)));
        for (int c = 0; c < cells.size(); ++c)
            ContentCells::write(*w, c, 0, cells[c]);
    }
    // The tests count undo steps from zero and check the changed flag, so building the window must
    // leave no trace in either.
    w->clearUndoStack();
    w->setWindowChanged(false);
    return w;
}

void select(DataWindow &w, int top, int left, int bottom, int right)
{
    w.setSelectionRangeCmd(DataTableCellRange(top, left, bottom, right), DataTableCell(top, left), false);
}

// The cells of the output's rows: rows 0 .. count - 1.
QStringList cellsOf(const DataWindow &w, int column, int count)
{
    return ContentCells::read(w, column, 0, count);
}

QStringList split(const QString &joined)
{
    // Empty parts are kept, so n bars make n + 1 cells: "10||30||||" has six bars and stands for
    // seven rows.
    return joined.split('|');
}
} // namespace

class TestSlice : public QObject
{
    Q_OBJECT
private slots:
    void init();
    // Runs after each test, also for those that set a hook directly and not through a SliceScript.
    void cleanup() { DataDialogRunner::setHook(nullptr); }

    void sliceWritesCombinationColumns_data();
    void sliceWritesCombinationColumns();
    void summaryColumnDescribesTheFactors();
    void errors_data();
    void errors();
    void noFactorStillStoresTheSettings();
    void cancelChangesNothing();
    void undoAndRedoGiveBackTheWholeWindow();
    void withoutUndoTheSameResult();
    void singleCellSelectionDoesNothing();
    void splitValueTextIsTheGridText();

    void dialogOpensOnTheFirstOtherColumn();
    void addingClearsTheSelection();
    void doubleClicksFillFactorsInOrder();
    void deletingFactorOneMovesTheOthersUp();
    void autoSizeGatesMinimize();
    void okWithoutFactorsGivesEmptyKeys();
    void autoSizeFitsTheOutputColumns_data();
    void autoSizeFitsTheOutputColumns();
};

void TestSlice::init()
{
    appSlice() = SliceDialogSettings();
    // This option and the next are on by default. Without the summary the first output column is a
    // combination, and without names the titles read "F1= 1" in place of the column's name.
    appSlice().showSummary = false;
    appSlice().useFactorNameInOutput = false;
    // Text levels are then ordered by code unit, whatever the locale of the machine; the "text
    // levels" case depends on it.
    app()->numberSettings().localeAwareSorting = false;
}

// Each case: the columns' types and cells, the selection's rows (column 0 is
// the slicing variable), the factor columns, the name flag, then the expected
// first output column, the titles of the output columns and their cells from
// row 0 (joined by "|"), and the window's row count afterwards.
void TestSlice::sliceWritesCombinationColumns_data()
{
    QTest::addColumn<QVector<MP::DataTypes>>("types");
    QTest::addColumn<QVector<QStringList>>("cells");
    QTest::addColumn<int>("columns");
    // The last selected row. The window is built with bottom + 1 rows, so a longer output has to
    // add rows.
    QTest::addColumn<int>("bottom");
    QTest::addColumn<QVector<int>>("factors");
    QTest::addColumn<bool>("names");
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("outputs");
    // The rows the output needs, counted from row 0; the window itself may end up longer.
    QTest::addColumn<int>("rowsAfter");

    const MP::DataTypes D = MP::DoubleType;
    const MP::DataTypes T = MP::TextType;
    const MP::DataTypes I = MP::IntegerType;
    // Output rows: max(selected rows, 4n + 1 + the level counts).
    QTest::newRow("one factor") << QVector<MP::DataTypes>{D, I}
                                << QVector<QStringList>{{"10", "20", "30", "40"}, {"1", "2", "1", "2"}} << 4 << 3
                                << QVector<int>{1} << false << 2 << QStringList{"F1= 1", "F1= 2"}
                                << QStringList{"10||30||||", "|20||40|||"} << 7;
    // Levels (a, b) and (x, y, z): all six combinations, a/y and b/z with no row.
    QTest::newRow("two factors, every combination")
        << QVector<MP::DataTypes>{D, T, T}
        << QVector<QStringList>{{"1", "2", "3", "4"}, {"a", "b", "a", "b"}, {"x", "y", "z", "x"}} << 3 << 3
        << QVector<int>{1, 2} << true << 3
        << QStringList{"B= a, C= x", "B= a, C= y", "B= a, C= z", "B= b, C= x", "B= b, C= y", "B= b, C= z"}
        << QStringList{"1|||" + QString(10, '|'), QString(13, '|'), "||3|" + QString(10, '|'),
                       "|||4" + QString(10, '|'), "|2||" + QString(10, '|'), QString(13, '|')}
        << 14;
    // Row 1 has an empty factor, row 2 a masked one, row 4 a masked variable:
    // only rows 0 and 3 count, and the masked 2 is no level.
    QTest::newRow("empty and masked cells")
        << QVector<MP::DataTypes>{D, I} << QVector<QStringList>{{"1", "2", "3", "4", "5m"}, {"1", "", "2m", "1", "1"}}
        << 4 << 4 << QVector<int>{1} << false << 2 << QStringList{"F1= 1"} << QStringList{"1|||4||"} << 6;
    // As text "10" would come before "2". The levels are numbers here, so the column for 2 is
    // first and takes the values of rows 1 and 3.
    QTest::newRow("numeric levels in numeric order")
        << QVector<MP::DataTypes>{D, I} << QVector<QStringList>{{"1", "2", "3", "4"}, {"10", "2", "10", "2"}} << 4
        << 3 << QVector<int>{1} << false << 2 << QStringList{"F1= 2", "F1= 10"}
        << QStringList{"|2||4|||", "1||3||||"} << 7;
    // Case-sensitive by code unit: "B" before "a" before "b".
    QTest::newRow("text levels") << QVector<MP::DataTypes>{D, T}
                                 << QVector<QStringList>{{"1", "2", "3", "4"}, {"b", "B", "a", "b"}} << 4 << 3
                                 << QVector<int>{1} << false << 2 << QStringList{"F1= B", "F1= a", "F1= b"}
                                 << QStringList{"|2||||||", "||3|||||", "1|||4||||"}
                                 << 8;
    // The output starts at the first filled row (2) and needs 7 rows from there.
    QTest::newRow("empty rows above") << QVector<MP::DataTypes>{D, I}
                                      << QVector<QStringList>{{"", "", "5", "6"}, {"", "", "1", "2"}} << 4 << 3
                                      << QVector<int>{1} << false << 2 << QStringList{"F1= 1", "F1= 2"}
                                      << QStringList{"||5||||||", "|||6|||||"} << 9;
    // A text slicing variable gives text output columns; column 2 holds data,
    // so the output starts in column 3.
    QTest::newRow("text variable after filled column")
        << QVector<MP::DataTypes>{T, I, D} << QVector<QStringList>{{"p", "q", "r"}, {"1", "1", "2"}, {"", "9"}} << 4
        << 2 << QVector<int>{1} << false << 3 << QStringList{"F1= 1", "F1= 2"} << QStringList{"p|q|||||", "||r||||"}
        << 7;
}

// Slices column 0 of the case's window and compares the output column by column. A value keeps its
// row: in the first case 10 and 30 stay in rows 0 and 2 of the column for level 1, with gaps where
// the level is 2.
void TestSlice::sliceWritesCombinationColumns()
{
    QFETCH(QVector<MP::DataTypes>, types);
    QFETCH(QVector<QStringList>, cells);
    QFETCH(int, columns);
    QFETCH(int, bottom);
    QFETCH(QVector<int>, factors);
    QFETCH(bool, names);
    QFETCH(int, start);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, outputs);
    QFETCH(int, rowsAfter);

    // Has to be set before the command runs, since the dialog opens with the settings and the
    // script leaves the boxes alone.
    appSlice().useFactorNameInOutput = names;
    auto w = makeWindow(columns, bottom + 1, types, cells);
    select(*w, 0, 0, bottom, 0);
    const DataTableCellRange selection = w->getSelectionRange();
    // A copy taken before the slice, because the command may add columns to the window.
    const ColumnInfo variableHeader = w->getColumnInfo(0);
    MessageCatcher messages;
    SliceScript script(factors);
    // Goes in through the menu command, while the other tests call doDWSlice directly.
    w->doDataCommand(MenuActionIds::SliceData);
    QCOMPARE(script.runs, 1);
    QCOMPARE(messages.texts, QStringList());
    QVERIFY(w->getRowCount() >= rowsAfter);
    // Empty columns already there are used first and new ones are added for the rest: with 3
    // columns, start 3 and six titles the window ends up with 9.
    QCOMPARE(w->getColumnCount(), std::max(columns, start + titles.size()));
    // -1 means no filled cell was found, so nothing was written below the rows the output needs.
    QCOMPARE(w->FindLastFilledRow(rowsAfter, w->getRowCount() - 1, 0, w->getColumnCount() - 1, false), -1);
    for (int i = 0; i < titles.size(); ++i) {
        const int c = start + i;
        QCOMPARE(w->getColumnName(c), titles[i]);
        // The output takes type and number format from the slicing variable, not from the factors.
        QCOMPARE(int(w->getColumnDataType(c)), int(types[0]));
        QCOMPARE(w->getColumnNumberFormat(c), variableHeader.getNumberFormat());
        QCOMPARE(ContentCells::read(*w, c, 0, rowsAfter), split(outputs[i]));
    }
    // The input columns are left alone and the user's selection comes back.
    for (int c = 0; c < cells.size(); ++c)
        QCOMPARE(ContentCells::read(*w, c, 0, cells[c].size()), cells[c]);
    QCOMPARE(w->getSelectionRange(), selection);
    QVERIFY(w->isWindowChanged());
    QCOMPARE(w->undoStack()->count(), 1);
    QCOMPARE(w->undoStack()->text(0), GetMiscString(MiscStrings::Misc121));
}

void TestSlice::summaryColumnDescribesTheFactors()
{
    appSlice().showSummary = true;
    // Columns 2 and 3 are free, but the summary and two levels need three columns, so one is added
    // and the window has 5.
    auto w = makeWindow(4, 4, {MP::DoubleType, MP::IntegerType}, {{"10", "20", "30", "40"}, {"1", "2", "1", "2"}});
    // The summary names the factor by this title even though the output titles use "F1".
    w->getColumnInfo(1).setColumnName("Group");
    select(*w, 0, 0, 3, 0);
    MessageCatcher messages;
    SliceScript script({1});
    doDWSlice(w.get());
    QCOMPARE(messages.texts, QStringList());
    QVERIFY(w->getRowCount() >= 7);
    QCOMPARE(w->getColumnCount(), 5);
    QCOMPARE(int(w->getColumnDataType(2)), int(MP::TextType));
    QCOMPARE(w->getColumnName(2), QString("Slice Results:"));
    // Seven rows for one factor with two levels: 4 + 1 + 2.
    QCOMPARE(cellsOf(*w, 2, 7), (QStringList{"Number of Factors:  1", "Factor 1: Group", "Number of Values: 2", "",
                                          "Factor 1 Values", "1", "2"}));
    QCOMPARE(w->getColumnName(3), QString("F1= 1"));
    QCOMPARE(w->getColumnName(4), QString("F1= 2"));
    QCOMPARE(cellsOf(*w, 3, 7), split("10||30||||"));
    QCOMPARE(cellsOf(*w, 4, 7), split("|20||40|||"));

    // Two factors: the second heading comes two rows after the first factor's
    // last level.
    appSlice().useFactorNameInOutput = true;
    auto two = makeWindow(3, 3, {MP::DoubleType, MP::TextType, MP::IntegerType},
                          {{"1", "2", "3"}, {"u", "v", "u"}, {"5", "5", "6"}});
    select(*two, 0, 0, 2, 0);
    // Replaces the hook of the first script, which is still alive but gets no more dialogs.
    SliceScript again({1, 2});
    doDWSlice(two.get());
    QCOMPARE(cellsOf(*two, 3, 13), (QStringList{"Number of Factors:  2", "Factor 1: B", "Number of Values: 2",
                                            "Factor 2: C", "Number of Values: 2", "", "Factor 1 Values", "u", "v", "",
                                            "Factor 2 Values", "5", "6"}));
    // The last factor changes fastest: u/5, u/6, v/5, v/6 in columns 4 to 7.
    QCOMPARE(two->getColumnName(4), QString("B= u, C= 5"));
    QCOMPARE(cellsOf(*two, 4, 13), split("1||||||||||||"));
    QCOMPARE(cellsOf(*two, 5, 13), split("||3||||||||||"));
    QCOMPARE(cellsOf(*two, 6, 13), split("|2|||||||||||"));
    // No row has v and 6, yet the combination keeps its column, empty in all 13 rows.
    QCOMPARE(cellsOf(*two, 7, 13), split(QString(12, '|')));
}

void TestSlice::errors_data()
{
    QTest::addColumn<QVector<QStringList>>("cells");
    QTest::addColumn<QVector<int>>("factors");
    // Whether the error comes before the dialog opens (0) or after it is accepted (1).
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("message");

    QTest::newRow("empty slicing column") << QVector<QStringList>{{"", "", ""}, {"1", "2", "3"}} << QVector<int>{1} << 0
                                          << int(ErrorStrings::Err30);
    // Each row lacks something: row 0 the factor, row 1 has a masked value, and row 2 no value at
    // all.
    QTest::newRow("no row with every cell") << QVector<QStringList>{{"1", "2m", ""}, {"", "5", "6"}}
                                            << QVector<int>{1} << 1 << int(ErrorStrings::Err30);
    QTest::newRow("masked factors") << QVector<QStringList>{{"1", "2", "3"}, {"1m", "1m", "1m"}} << QVector<int>{1}
                                    << 1 << int(ErrorStrings::Err30);
    QTest::newRow("no factor") << QVector<QStringList>{{"1", "2", "3"}, {"1", "2", "3"}} << QVector<int>{} << 1
                               << int(ErrorStrings::Err31);
}

void TestSlice::errors()
{
    QFETCH(QVector<QStringList>, cells);
    QFETCH(QVector<int>, factors);
    QFETCH(int, runs);
    QFETCH(int, message);
    auto w = makeWindow(3, 3, {MP::DoubleType, MP::DoubleType}, cells);
    select(*w, 0, 0, 2, 0);
    // Whichever way the command fails, the window must be the same as here, with no undo step and
    // no changed flag.
    const WindowState before = WindowState::of(*w);
    MessageCatcher messages;
    SliceScript script(factors);
    doDWSlice(w.get());
    QCOMPARE(script.runs, runs);
    QCOMPARE(messages.texts, QStringList{error(ErrorStrings::ErrorStringId(message))});
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
    QCOMPARE(w->undoStack()->count(), 0);
    QVERIFY(!w->isWindowChanged());
}

void TestSlice::noFactorStillStoresTheSettings()
{
    auto w = makeWindow(3, 3, {MP::DoubleType, MP::DoubleType}, {{"1", "2"}, {"1", "2"}});
    select(*w, 0, 0, 2, 0);
    MessageCatcher messages;
    DataDialogRunner::setHook([](QDialog &d) {
        child<QCheckBox>(d, "showSummaryCheckBox")->setChecked(true);
        // The box starts ticked, so the click turns auto size off.
        child<QCheckBox>(d, "autoSizeCheckBox")->click();
        d.accept();
    });
    doDWSlice(w.get());
    // The slice is refused for want of a factor, but the dialog was accepted, so its options are
    // stored all the same.
    QCOMPARE(messages.texts, QStringList{error(ErrorStrings::Err31)});
    QVERIFY(appSlice().showSummary);
    QVERIFY(!appSlice().autoSize);
    // Turning auto size off disables this box but does not clear its value.
    QVERIFY(appSlice().minimizeEmptyColumns);
    QVERIFY(!appSlice().useFactorNameInOutput);
}

void TestSlice::cancelChangesNothing()
{
    auto w = makeWindow(3, 3, {MP::DoubleType, MP::DoubleType}, {{"1", "2"}, {"1", "2"}});
    select(*w, 0, 0, 2, 0);
    const WindowState before = WindowState::of(*w);
    MessageCatcher messages;
    DataDialogRunner::setHook([](QDialog &d) {
        pickFactor(d, 1, 0);
        // Ticked and then cancelled: the stored setting must stay false, as init left it.
        child<QCheckBox>(d, "showSummaryCheckBox")->setChecked(true);
        d.reject();
    });
    doDWSlice(w.get());
    QVERIFY(messages.texts.isEmpty());
    QVERIFY(!appSlice().showSummary);
    QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
    QCOMPARE(w->undoStack()->count(), 0);
}

void TestSlice::undoAndRedoGiveBackTheWholeWindow()
{
    appSlice().showSummary = true;
    // Columns 2 to 4 are empty but typed and titled; the output covers them
    // and grows the window by rows and one column.
    auto w = makeWindow(5, 4, {MP::DoubleType, MP::TextType, MP::TextType, MP::IntegerType, MP::FloatType},
                        {{"1.5", "2.5", "3.5", "4.5"}, {"a", "b", "a", "c"}});
    // The output writes over this title, so undo has to bring back the titles of empty columns
    // too.
    w->getColumnInfo(3).setColumnName("Keep");
    // Row 0 is left out of the selection, so its 1.5 must not turn up in the column for level a.
    select(*w, 1, 0, 3, 1);
    const WindowState before = WindowState::of(*w);
    MessageCatcher messages;
    SliceScript script({1});
    doDWSlice(w.get());
    QCOMPARE(messages.texts, QStringList());
    const WindowState after = WindowState::of(*w);
    // Kept rows 1 to 3: levels a, b, c; 4 + 1 + 3 = 8 rows from row 1.
    QVERIFY(w->getRowCount() >= 9);
    // The summary goes into column 2 and the levels a, b and c into 3, 4 and 5.
    QCOMPARE(w->getColumnCount(), 6);
    QCOMPARE(ContentCells::read(*w, 3, 0, 4), (QStringList{"", "", "3.5", ""}));
    QCOMPARE(ContentCells::read(*w, 4, 0, 4), (QStringList{"", "2.5", "", ""}));
    QCOMPARE(ContentCells::read(*w, 5, 0, 4), (QStringList{"", "", "", "4.5"}));
    QCOMPARE(w->getSelectionRange(), before.selection);

    QCOMPARE(w->undoStack()->count(), 1);
    // The second round shows that a redone step can be undone again with the same result.
    for (int round = 0; round < 2; ++round) {
        w->doUndo();
        QCOMPARE(WindowState::of(*w).differenceFrom(before), QString());
        w->doRedo();
        QCOMPARE(WindowState::of(*w).differenceFrom(after), QString());
    }
}

void TestSlice::withoutUndoTheSameResult()
{
    appSlice().showSummary = true;
    // Row 3 has an empty factor, so its value 4 belongs to no combination in either window.
    const QVector<QStringList> cells{{"1", "2", "3", "4", "5"}, {"x", "y", "x", "", "y"}, {"7", "7", "8", "8", "8"}};
    const QVector<MP::DataTypes> types{MP::FloatType, MP::TextType, MP::IntegerType};
    auto on = makeWindow(3, 5, types, cells);
    auto off = makeWindow(3, 5, types, cells);
    select(*on, 0, 0, 4, 0);
    select(*off, 0, 0, 4, 0);
    MessageCatcher messages;
    // One script answers both commands, which is why two runs are expected.
    SliceScript script({1, 2});
    doDWSlice(on.get());
    {
        DataWindowNoUndo noUndo(off.get());
        doDWSlice(off.get());
    }
    QCOMPARE(script.runs, 2);
    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(off->undoStack()->count(), 0);
    // Beyond the undo step itself, the command must leave the same window whether undo is on or
    // off.
    QCOMPARE(WindowState::of(*off).differenceFrom(WindowState::of(*on)), QString());
    // Column 3 holds the summary, so the first combination, x with 7, stands in column 4.
    QCOMPARE(on->getColumnName(4), QString("F1= x, F2= 7"));
    QCOMPARE(int(on->getColumnDataType(4)), int(MP::FloatType));
}

void TestSlice::singleCellSelectionDoesNothing()
{
    auto w = makeWindow(3, 3, {MP::DoubleType, MP::DoubleType}, {{"1", "2"}, {"1", "2"}});
    select(*w, 0, 0, 0, 0);
    SliceScript script({1});
    doDWSlice(w.get());
    doDWSlice(nullptr);
    // Neither the single cell nor the null window gets as far as the dialog.
    QCOMPARE(script.runs, 0);
    QCOMPARE(w->undoStack()->count(), 0);
}

void TestSlice::splitValueTextIsTheGridText()
{
    auto w = makeWindow(3, 2, {MP::TextType, MP::DoubleType, MP::IntegerType}, {{"abc"}, {"2.5"}, {"7"}});
    QCOMPARE(GetSplitValueAsText(w->getColumn(0), 0), QString("abc"));
    // A number comes out in the column's own format, so a level reads as it does in the grid.
    QCOMPARE(GetSplitValueAsText(w->getColumn(1), 0),
             MPDoubleToString(2.5, w->getColumnNumberFormat(1), MP::DoubleType));
    QCOMPARE(GetSplitValueAsText(w->getColumn(2), 0), QString("7"));
    // Row 5 is beyond the two rows of the window and gives an empty text.
    QCOMPARE(GetSplitValueAsText(w->getColumn(1), 5), QString());
}

// ---------------------------------------------------------------- dialog

namespace {
QVector<ColumnSelectionInfo> columnList(int count)
{
    QVector<ColumnSelectionInfo> list;
    for (int c = 0; c < count; ++c) {
        ColumnSelectionInfo info;
        info.setName(QString(QChar('A' + c)));
        info.setIndex(c);
        list.append(info);
    }
    return list;
}

// A slice dialog over the columns A, B, ... with its own settings and keys.
struct OpenDialog {
    // The dialog writes its results into these settings and keys, so they are declared before it:
    // they exist when it is built and outlive it on destruction.
    SliceDialogSettings settings;
    QVector<ColumnSelectionInfo> columns;
    QVector<SortKey> keys;
    SliceDialog d;
    // `settings` is a copy of `start`, so accepting the dialog leaves the caller's object as it
    // was.
    OpenDialog(int count, int slicing, const SliceDialogSettings &start = SliceDialogSettings())
        : settings(start), columns(columnList(count)), d(settings, columns, slicing, keys, nullptr)
    {
    }
};

QStringList labels(QDialog &d)
{
    return {factorLabel(d, 0), factorLabel(d, 1), factorLabel(d, 2)};
}

QVector<bool> buttonStates(QDialog &d)
{
    return {factorButton(d, 0)->isEnabled(), factorButton(d, 1)->isEnabled(), factorButton(d, 2)->isEnabled()};
}
} // namespace

void TestSlice::dialogOpensOnTheFirstOtherColumn()
{
    OpenDialog open(4, 0);
    SliceDialog &d = open.d;
    QVector<SortKey> &keys = open.keys;
    // While the dialog is open there is a key for each of the three factors, empty ones included.
    QCOMPARE(keys.size(), 3);
    auto *list = child<QListWidget>(d, "factorList");
    QCOMPARE(list->count(), 4);
    // The slicing column is hidden and not removed, which keeps list rows equal to column indices.
    QVERIFY(list->item(0)->isHidden());
    QCOMPARE(list->currentRow(), 1);
    QVERIFY(list->item(1)->isSelected());
    // A row is already selected, so the first empty factor can be filled at once; the later ones
    // wait their turn.
    QCOMPARE(buttonStates(d), (QVector<bool>{true, false, false}));
    QCOMPARE(child<QLabel>(d, "slicingVariableLabel")->text(), QString("Slicing Variable:  A"));

    OpenDialog other(4, 2);
    auto *otherList = child<QListWidget>(other.d, "factorList");
    QVERIFY(otherList->item(2)->isHidden());
    QCOMPARE(otherList->currentRow(), 0);
}

void TestSlice::addingClearsTheSelection()
{
    OpenDialog open(4, 0);
    SliceDialog &d = open.d;
    QVector<SortKey> &keys = open.keys;
    factorButton(d, 0)->click();
    QCOMPARE(labels(d), (QStringList{"B", "", ""}));
    QVERIFY(child<QListWidget>(d, "factorList")->selectedItems().isEmpty());
    // Button 1 stays enabled because it now deletes its factor, while button 2 needs a new
    // selection first.
    QCOMPARE(buttonStates(d), (QVector<bool>{true, false, false}));
    child<QListWidget>(d, "factorList")->setCurrentRow(3);
    QCOMPARE(buttonStates(d), (QVector<bool>{true, true, false}));
    // The button of a set factor deletes it.
    factorButton(d, 0)->click();
    QCOMPARE(labels(d), (QStringList{"", "", ""}));
    QVERIFY(keys[0].isEmpty());
}

void TestSlice::doubleClicksFillFactorsInOrder()
{
    OpenDialog open(5, 0);
    SliceDialog &d = open.d;
    QVector<SortKey> &keys = open.keys;
    auto *list = child<QListWidget>(d, "factorList");
    // Four double clicks for three factors: the last one, on E, finds no free factor and must
    // change nothing.
    for (int row : {3, 1, 2, 4}) {
        list->setCurrentRow(row);
        emit list->itemDoubleClicked(list->item(row));
    }
    QCOMPARE(labels(d), (QStringList{"D", "B", "C"}));
    // -1 means that no factor is left to fill.
    QCOMPARE(d.nextFactor(), -1);
    QCOMPARE(keys[0].getIndex(), 3);
    QCOMPARE(keys[2].getIndex(), 2);
}

void TestSlice::deletingFactorOneMovesTheOthersUp()
{
    OpenDialog open(5, 0);
    SliceDialog &d = open.d;
    QVector<SortKey> &keys = open.keys;
    pickFactor(d, 1, 0);
    pickFactor(d, 2, 1);
    pickFactor(d, 3, 2);
    QCOMPARE(labels(d), (QStringList{"B", "C", "D"}));
    // The others move up, so filled factors have no gap between them and the next free one is
    // index 2.
    factorButton(d, 0)->click();
    QCOMPARE(labels(d), (QStringList{"C", "D", ""}));
    QCOMPARE(d.nextFactor(), 2);
    QCOMPARE(keys[0].getIndex(), 2);
    QCOMPARE(keys[1].getIndex(), 3);
    QVERIFY(keys[2].isEmpty());
    // Deleting the middle one of two leaves one.
    factorButton(d, 1)->click();
    QCOMPARE(labels(d), (QStringList{"C", "", ""}));
    d.accept();
    // Accepting drops the empty keys, so the three held while the dialog was open come down to the
    // one in use.
    QCOMPARE(keys.size(), 1);
    QCOMPARE(keys[0].getText(), QString("C"));
    QVERIFY(keys[0].isAscending());
}

void TestSlice::autoSizeGatesMinimize()
{
    OpenDialog open(3, 1);
    SliceDialog &d = open.d;
    const SliceDialogSettings &settings = open.settings;
    auto *autoSize = child<QCheckBox>(d, "autoSizeCheckBox");
    auto *minimize = child<QCheckBox>(d, "minimizeEmptyColumnsCheckBox");
    QVERIFY(minimize->isEnabled());
    autoSize->click();
    QVERIFY(!minimize->isEnabled());
    // The tick stays while the box is disabled, and it is stored that way when the dialog is
    // accepted.
    QVERIFY(minimize->isChecked());
    d.accept();
    QVERIFY(!settings.autoSize);
    QVERIFY(settings.minimizeEmptyColumns);
    QVERIFY(settings.showSummary);
    QVERIFY(settings.useFactorNameInOutput);

    // The other way round: when auto size starts off, the second box must be disabled from the
    // beginning and come on with the first.
    SliceDialogSettings off;
    off.autoSize = false;
    OpenDialog second(3, 1, off);
    QVERIFY(!child<QCheckBox>(second.d, "minimizeEmptyColumnsCheckBox")->isEnabled());
    child<QCheckBox>(second.d, "autoSizeCheckBox")->click();
    QVERIFY(child<QCheckBox>(second.d, "minimizeEmptyColumnsCheckBox")->isEnabled());
}

void TestSlice::okWithoutFactorsGivesEmptyKeys()
{
    SliceDialogSettings start;
    start.showSummary = false;
    OpenDialog open(3, 0, start);
    child<QCheckBox>(open.d, "useFactorNameInOutputCheckBox")->setChecked(false);
    open.d.accept();
    // The dialog accepts an empty choice of factors; it is the slice command that reports it.
    QVERIFY(open.keys.isEmpty());
    QCOMPARE(open.d.result(), int(QDialog::Accepted));
    QVERIFY(!open.settings.showSummary);
    QVERIFY(!open.settings.useFactorNameInOutput);
    QVERIFY(open.settings.autoSize);
}

// Levels (a, b) and (x, y) with rows only for a/x and b/y: output columns 3
// to 6 are a/x (filled), a/y and b/x (empty), b/y (filled).
void TestSlice::autoSizeFitsTheOutputColumns_data()
{
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<bool>("minimize");
    QTest::newRow("auto size, empty columns minimized") << true << true;
    QTest::newRow("auto size, empty columns fitted too") << true << false;
    QTest::newRow("no auto size") << false << true;
}

void TestSlice::autoSizeFitsTheOutputColumns()
{
    QFETCH(bool, autoSize);
    QFETCH(bool, minimize);
    appSlice().autoSize = autoSize;
    appSlice().minimizeEmptyColumns = minimize;
    // A long text value, so that a fitted column is wider than the default.
    auto w = makeWindow(3, 4, {MP::TextType, MP::TextType, MP::TextType},
                        {{"a rather long text value to fit", "short", "", ""}, {"a", "b"}, {"x", "y"}});
    select(*w, 0, 0, 1, 0);
    DataTable *grid = w->getDataTable();
    // Column 2 is an input column the slice does not resize, measured here before the command
    // runs.
    const int defaultWidth = grid->getColumnWidth(2);
    MessageCatcher messages;
    SliceScript script({1, 2});
    doDWSlice(w.get());
    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(w->getColumnCount(), 7);
    QCOMPARE(w->getColumnName(4), QString("F1= a, F2= y"));
    const bool emptyAt[] = {false, true, true, false};
    for (int i = 0; i < 4; ++i) {
        const int c = 3 + i;
        bool empty = false;
        // Gives the width the contents need and sets `empty` when the column has none.
        const int content = w->getColumnWidth(c, empty);
        QCOMPARE(empty, emptyAt[i]);
        int expected = defaultWidth;
        // Without auto size the default stays. With it a filled column gets its content width, and
        // an empty one either 40 or, when minimizing is off, its content width too.
        if (autoSize)
            expected = emptyAt[i] && minimize ? 40 : content;
        QCOMPARE(grid->getColumnWidth(c), expected);
    }
    // Shows that the long text made a real difference, so the comparison above was not default
    // against default.
    if (autoSize)
        QVERIFY(grid->getColumnWidth(3) > defaultWidth);
    // The widths belong to the slice's one undo step.
    QCOMPARE(w->undoStack()->count(), 1);
    w->doUndo();
    QCOMPARE(w->getColumnCount(), 3);
    // Redo has to create the four columns again and give them the same widths as the first run.
    w->doRedo();
    for (int c = 3; c < 7; ++c) {
        bool empty = false;
        const int content = w->getColumnWidth(c, empty);
        QCOMPARE(grid->getColumnWidth(c), !autoSize ? defaultWidth : (empty && minimize ? 40 : content));
    }
}

MP_TEST_MAIN(TestSlice)
#include "tst_slice.moc"
