/*
 * Checks the data grid from the outside: a shown window receives key and mouse events, and the
 * results are read from the grid, the columns and the undo stack. Tests with a _data partner run
 * once per row of its table, which QFETCH reads by column name. ShownWindow makes the window
 * active and gives its main pane the focus, which the key helpers rely on since they send to the
 * focused widget. Step counts on the stack matter as much as cell contents: an action must push
 * one step, or none when nothing changed. Tests that use the application's own windows and menus
 * must also close those windows themselves.
 */
#include "support/MPTestMain.h"

#include "GridFixture.h"

#include "data/grid/DataTableButtons.h"
#include "data/grid/DataTableViewDelegate.h"

#include "shell/DataDialogRunner.h"
#include "shell/MenuActionIds.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QSpinBox>
#include <QHelpEvent>
#include <QStatusBar>
#include <QToolTip>

namespace
{
// Shows what the grid's delegate would paint in a cell.
class ShownCellText : public DataTableViewDelegate
{
public:
    // Calls the delegate's initStyleOption, which a subclass can reach, so the text returned is
    // the one left after fitting to the cell. The rectangle decides the outcome: the same index
    // gives other text once its column is resized.
    QString of(QAbstractItemView *view, const QModelIndex &index) const
    {
        QStyleOptionViewItem option;
        option.initFrom(view->viewport());
        option.widget = view;
        // Has to follow initFrom, which sets the rectangle to that of the whole viewport; the text
        // would then be fitted to the wrong width.
        option.rect = view->visualRect(index);
        option.font = view->font();
        option.fontMetrics = QFontMetrics(option.font);
        initStyleOption(&option, index);
        return option.text;
    }
};
} // namespace

// The grid driven the way a user drives it: keys and clicks on a shown
// data window, checked against the window's cells and undo stack.
class TestDataGrid : public QObject
{
    Q_OBJECT

private slots:
    // The sizes a data file stores: untouched rows answer the default
    // height without being asked one by one, and a row made taller, a
    // hidden row, and a new default all show in the list.
    void rowAndColumnSizes_data()
    {
        // The change column picks the action: 0 none, 1 resize, 2 hide, 3 new default. A size of
        // -1 stands for the header's default height, which is known only once a window exists.
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("others");
        QTest::newRow("untouched") << 0 << 5 << -1 << -1;
        QTest::newRow("one row taller") << 1 << 5 << 41 << -1;
        // A hidden row is listed with height 0, so it keeps its place and the list still has one
        // entry for each row.
        QTest::newRow("one row hidden") << 2 << 7 << 0 << -1;
        QTest::newRow("new default height") << 3 << 3 << 23 << 23;
    }
    void rowAndColumnSizes()
    {
        QFETCH(int, change);
        QFETCH(int, row);
        QFETCH(int, expected);
        QFETCH(int, others);
        ShownWindow w(3, 20);
        DataTableView *view = w.main();
        // Read before the change, because case 3 replaces the default itself.
        const int standard = view->verticalHeader()->defaultSectionSize();
        if (change == 1)
            view->verticalHeader()->resizeSection(row, 41);
        else if (change == 2)
            view->verticalHeader()->hideSection(row);
        else if (change == 3)
            w.grid->setDefaultRowHeight(23);
        if (expected < 0)
            expected = standard;
        if (others < 0)
            others = standard;
        const QVector<int> rows = w.grid->getRowSizes();
        QCOMPARE(rows.size(), 20);
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(rows.at(r), r == row ? expected : others);
        // The partial list starts at the row asked for, so its entry 0 must equal entry "row" of
        // the full list.
        QCOMPARE(w.grid->getRowSizes(row, row + 2).value(0), expected);
        const QVector<int> columns = w.grid->getColumnSizes(0, 2);
        // Both bounds are inclusive: 0 to 2 gives three columns.
        QCOMPARE(columns.size(), 3);
        QCOMPARE(columns.at(1), view->horizontalHeader()->sectionSize(1));
    }

    void cellTextFitsItsWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<int>("widthInHashes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("number that fits") << "9.5" << true << 10 << "9.5";
        QTest::newRow("number too wide") << "912345678.25" << true << 4 << "####";
        // Zero hashes leaves a width of one pixel. No hash fits in that, yet one is returned, so a
        // filled cell never looks empty.
        QTest::newRow("a cell too narrow for one hash still shows one") << "912345678.25" << true << 0 << "#";
        // Only numbers turn into hashes, since a cut-off number would read as a different value
        // while cut-off text is still recognisable.
        QTest::newRow("text too wide is left to the view") << "a long line of words" << false << 4
                                                            << "a long line of words";
        QTest::newRow("empty number cell") << "" << true << 0 << "";
    }
    void cellTextFitsItsWidth()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(int, widthInHashes);
        QFETCH(QString, shown);
        const QFontMetrics metrics(QApplication::font());
        // Measured in hashes of the font in use, so the expected strings hold with whatever font
        // the machine has. The extra pixel keeps a whole number of hashes from sitting exactly on
        // the limit.
        const int width = widthInHashes * metrics.horizontalAdvance(QLatin1Char('#')) + 1;
        QCOMPARE(DataTableViewDelegate::fittedText(text, number, metrics, width), shown);
    }

    void narrowColumnShowsHashesAndTheValueInItsToolTip()
    {
        ShownWindow s(3, 20);
        s.window->setDataValueFM(0, 0, 987654321.125);
        // The type is changed before the write so that the column takes the words as text.
        s.window->changeDataTypeCmd(1, MP::TextType, false);
        s.window->buildCellStringChange(0, 1, QStringLiteral("words that do not fit"), true);
        DataTableView *pane = s.grid->getView(DataTable::MainView);
        pane->setColumnWidth(0, 30);
        pane->setColumnWidth(1, 30);
        // This index is used to the end of the test. It stays valid because only widths change,
        // and no row or column is added or removed.
        const QModelIndex number = pane->model()->index(0, 0);
        ShownCellText cell;
        const QString shown = cell.of(pane, number);
        // The number of hashes depends on the font, so the check is that there is at least one
        // character and that all of them are hashes.
        QVERIFY2(!shown.isEmpty() && shown.count(QLatin1Char('#')) == shown.size(), qPrintable(shown));
        QCOMPARE(cell.of(pane, pane->model()->index(0, 1)), QStringLiteral("words that do not fit"));
        // Wide enough again, the number is shown as it is.
        pane->setColumnWidth(0, 300);
        QCOMPARE(cell.of(pane, number), number.data().toString());

        // Narrow again, so that the tooltip is asked for while the cell shows hashes; it must give
        // the full value.
        pane->setColumnWidth(0, 30);
        // The event goes straight to the delegate, which avoids waiting for the hover delay. It
        // needs the same point twice, in viewport and in screen coordinates.
        QHelpEvent help(QEvent::ToolTip, pane->visualRect(number).center(),
                        pane->viewport()->mapToGlobal(pane->visualRect(number).center()));
        QStyleOptionViewItem option;
        option.initFrom(pane->viewport());
        option.widget = pane;
        option.rect = pane->visualRect(number);
        QVERIFY(pane->itemDelegate()->helpEvent(&help, pane, option, number));
        QTRY_COMPARE(QToolTip::text(), number.data().toString());
        QToolTip::hideText();
    }

    // The window the program opens at start, used as a user would: numbers
    // typed, a block selected, keys, a rename and the Edit menu's Undo.
    void firstDataWindowTakesAUsersSession()
    {
        MPApplication *app = MPApplication::instance();
        app->startFirstDataWindow();
        DataWindow *first = nullptr;
        // Starting the first window hands back no pointer here, so it is looked for among the
        // top-level widgets.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<DataWindow *>(w))
                first = d;
        }
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QCOMPARE(first->getColumnCount(), 10);
        QApplication::setActiveWindow(first);
        first->getTableView()->setFocus(Qt::OtherFocusReason);
        QVERIFY(QTest::qWaitForWindowActive(first));
        // The Undo action triggered further down has to step through this window's history.
        first->setActiveUndoStack();
        // Asked again for every key, because the first character opens an editor that takes the
        // focus and Return gives it back.
        auto focused = [] { return QApplication::focusWidget(); };
        for (const char *number : {"1", "2.5", "-4"}) {
            for (const char *c = number; *c; ++c)
                QTest::keyClick(focused(), *c);
            QTest::keyClick(focused(), Qt::Key_Return);
        }
        QCOMPARE(first->getColumn(0)->getDataValue(1), 2.5);
        // Three numbers, each ended by Return, went into rows 0 to 2, so the cursor stands in row
        // 3.
        QCOMPARE(first->getDataTable()->getCurrentCell(), DataTableCell(3, 0));
        DataTableView *pane = first->getDataTable()->getView(DataTable::MainView);
        const QModelIndex from = pane->model()->index(0, 0), to = pane->model()->index(2, 1);
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, pane->visualRect(from).center());
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::ShiftModifier, pane->visualRect(to).center());
        QCOMPARE(first->getSelectionRange(), DataTableCellRange(0, 0, 2, 1));
        // With a block selected, End goes to the corner of the block and not to the last cell of
        // the table.
        QTest::keyClick(focused(), Qt::Key_End);
        QCOMPARE(first->getCurrentCell(), DataTableCell(2, 1));
        pane->columnHeader()->showEditor(1);
        QTest::keyClicks(focused(), "Dose");
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(first->getColumnName(1), QString("Dose"));
        QAction *undo = app->getMenuItemAction(MenuActionIds::Undo);
        QVERIFY(undo);
        undo->trigger();
        // The rename was the latest step, so it goes first. The next undo takes back only -4 in
        // row 2 and leaves 2.5 in row 1.
        QCOMPARE(first->getColumnName(1), QString("B"));
        undo->trigger();
        QVERIFY(!first->getColumn(0)->isFilled(2));
        QCOMPARE(first->getColumn(0)->getDataValue(1), 2.5);
        // The session leaves changes behind, so the flag is cleared and the close is told to
        // discard them.
        first->setWindowChanged(false);
        first->closeWindow(MP::DiscardChanges);
    }

    void typingStoresCellsAsOneStepEach()
    {
        ShownWindow s(4, 100);
        s.type("12.5");
        // A line edit with the focus means that the cell editor is open; other tests here use the
        // same check.
        QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QVERIFY(s.window->isWindowChanged()); // the first keystroke marks the window
        s.key(Qt::Key_Return);
        QCOMPARE(s.window->getColumn(0)->getDataValue(0), 12.5);
        QVERIFY(s.window->getColumn(0)->isFilled(0));
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(1, 0));
        s.type("7");
        s.key(Qt::Key_Tab);
        QCOMPARE(s.window->getColumn(0)->getDataValue(1), 7.0);
        // Tab stores the value just as Return does but moves right: from (1, 0) to (1, 1), where
        // Return had gone from (0, 0) to (1, 0).
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(1, 1));
        QCOMPARE(s.stack()->count(), 2);
        // Takes back the 7 alone; 12.5 belongs to the earlier step.
        s.window->doUndo();
        QVERIFY(!s.window->getColumn(0)->isFilled(1));
        QVERIFY(s.window->getColumn(0)->isFilled(0));
    }

    void unreadableNumberLeavesTheCell()
    {
        ShownWindow s(4, 100);
        s.type("3");
        s.key(Qt::Key_Return);
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(1, 0));
        // One step so far, for the 3. The count must not change, as a step for the refused text
        // would make a later undo appear to do nothing.
        const int steps = s.stack()->count();
        // An empty cell given text without a number stays empty rather than holding a zero.
        s.type("x!");
        s.key(Qt::Key_Return);
        QVERIFY(!s.window->getColumn(0)->isFilled(1));
        QCOMPARE(s.stack()->count(), steps);
        // The refused text is named in the status bar. The check retries for a while, so the
        // message may also arrive through the event loop.
        QTRY_VERIFY(s.window->getStatusBar()->currentMessage().contains(QStringLiteral("x!")));
        // Refused input still moves the cursor down, as accepted input does.
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(2, 0));
        // Text added to a number keeps what the reader takes from it.
        s.key(Qt::Key_Up);
        s.key(Qt::Key_Up);
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(0, 0));
        s.type("abc");
        s.key(Qt::Key_Return);
        QCOMPARE(s.window->getColumn(0)->getDataValue(0), 3.0);
        QVERIFY(s.window->getColumn(0)->isFilled(0));
    }

    void escapeInCellEditorWritesNothing()
    {
        ShownWindow s(3, 100);
        s.type("44");
        s.key(Qt::Key_Escape);
        QVERIFY(!s.window->getColumn(0)->isFilled(0));
        // Escape must leave no trace in the history either, not even a step that writes an empty
        // cell.
        QCOMPARE(s.stack()->count(), 0);
        // An editor opened and left unchanged pushes nothing but still moves.
        s.key(Qt::Key_F2);
        // F2 opens the editor without typing a character, so its text is unchanged when Return
        // closes it.
        QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        s.key(Qt::Key_Return);
        QCOMPARE(s.stack()->count(), 0);
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(1, 0));
    }

    void keysInsideSelection_data()
    {
        // Keys are stored as int and turned back into Qt::Key in the test. Each row gives the
        // starting cell, the key and the cell it must reach.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toColumn");
        // The selection is (2, 1) to (4, 3) throughout.
        QTest::newRow("down at bottom-right wraps to top-left") << 4 << 3 << int(Qt::Key_Down) << false << 2 << 1;
        QTest::newRow("right at bottom-right wraps to top-left") << 4 << 3 << int(Qt::Key_Right) << false << 2 << 1;
        QTest::newRow("up at top-left wraps to bottom-right") << 2 << 1 << int(Qt::Key_Up) << false << 4 << 3;
        // Up and Down walk the block column by column. From (4, 1) there is no row below inside
        // the block, so the cursor goes to row 2 of column 2.
        QTest::newRow("down at last row goes to next column top") << 4 << 1 << int(Qt::Key_Down) << false << 2 << 2;
        QTest::newRow("return moves down") << 2 << 2 << int(Qt::Key_Return) << false << 3 << 2;
        // The same walk backwards: above (2, 2) lies the end of the column before it, (4, 1).
        QTest::newRow("shift-return moves up and wraps") << 2 << 2 << int(Qt::Key_Return) << true << 4 << 1;
        // Tab walks row by row instead: after (3, 3) comes column 1 of row 4.
        QTest::newRow("tab at last column goes to next row start") << 3 << 3 << int(Qt::Key_Tab) << false << 4 << 1;
        QTest::newRow("backtab at first column goes to previous row end") << 3 << 1 << int(Qt::Key_Backtab) << false
                                                                          << 2 << 3;
        QTest::newRow("left at top-left wraps to bottom-right") << 2 << 1 << int(Qt::Key_Left) << false << 4 << 3;
        QTest::newRow("home goes to top-left") << 3 << 2 << int(Qt::Key_Home) << false << 2 << 1;
        QTest::newRow("end goes to bottom-right") << 3 << 2 << int(Qt::Key_End) << false << 4 << 3;
        // Shift reverses Return, but with an arrow it has no effect here: the cursor goes from (3,
        // 2) to (3, 3) as it would without it.
        QTest::newRow("shift does not extend on arrows") << 3 << 2 << int(Qt::Key_Right) << true << 3 << 3;
    }

    void keysInsideSelection()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(int, toRow);
        QFETCH(int, toColumn);
        ShownWindow s(6, 100);
        s.select(2, 1, 4, 3, row, column);
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(row, column));
        s.key(Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(toRow, toColumn));
        // Only the current cell may move. If a key collapsed or shifted the block, the user would
        // lose the selection being filled in.
        QCOMPARE(s.grid->getSelectionRange(), DataTableCellRange(2, 1, 4, 3));
        QVERIFY(s.grid->hasSelection());
    }

    void freeMoves_data()
    {
        // The window has 5 columns and 100 rows, so (99, 4) is its last cell.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toColumn");
        QTest::newRow("up in row 0 stays") << 0 << 2 << int(Qt::Key_Up) << 0 << 2;
        QTest::newRow("left in column 0 stays") << 5 << 0 << int(Qt::Key_Left) << 5 << 0;
        QTest::newRow("backtab at home stays") << 0 << 0 << int(Qt::Key_Backtab) << 0 << 0;
        QTest::newRow("tab in last column goes to next row") << 5 << 4 << int(Qt::Key_Tab) << 6 << 0;
        // Tab leaves column 4 for column 0 of the next row, and that row is then held at 99. The
        // result is (99, 0), and no rows are added, unlike with Return.
        QTest::newRow("tab at the very last cell stays in last row") << 99 << 4 << int(Qt::Key_Tab) << 99 << 0;
        QTest::newRow("down") << 5 << 1 << int(Qt::Key_Down) << 6 << 1;
        QTest::newRow("end goes to the last cell") << 5 << 1 << int(Qt::Key_End) << 99 << 4;
    }

    void freeMoves()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, key);
        QFETCH(int, toRow);
        QFETCH(int, toColumn);
        ShownWindow s(5, 100);
        s.grid->setCurrentCell(DataTableCell(row, column), true, true);
        s.key(Qt::Key(key));
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(toRow, toColumn));
        // A free move takes the selection with it.
        QVERIFY(!s.grid->hasSelection());
        // hasSelection is false for one cell, so the selection model is asked directly whether the
        // new cell is the selected one.
        QVERIFY(s.main()->selectionModel()->isSelected(s.model()->index(toRow, toColumn)));
        QCOMPARE(s.stack()->count(), 0);
    }

    void enterRepeatsTheLastMove()
    {
        // Tab from (3, 4) wraps to (4, 0), Enter repeats it to (4, 1), and Shift+Enter goes the
        // opposite way back to (4, 0). Up then becomes the remembered move: it gives (3, 0), and
        // Enter gives (2, 0).
        ShownWindow s(5, 100);
        s.grid->setCurrentCell(DataTableCell(3, 4), true, true);
        s.key(Qt::Key_Tab);
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(4, 0));
        s.key(Qt::Key_Enter);
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(4, 1));
        s.key(Qt::Key_Enter, Qt::ShiftModifier);
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(4, 0));
        s.key(Qt::Key_Up);
        s.key(Qt::Key_Enter);
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(2, 0));
    }

    void pageDownMovesByVisibleRows()
    {
        ShownWindow s(5, 1000);
        const DataTableCellRange visible = s.main()->computeVisibleCells();
        // Both ends of the visible range count, hence the + 1. A page is this number of rows, so
        // from row 0 the cursor lands in row n.
        const int n = visible.endRow - visible.startRow + 1;
        // Guards the step from row 995 below: with at least 6 rows to a page it would reach 1001,
        // so the result has to be held at 999.
        QVERIFY(n > 5);
        s.key(Qt::Key_PageDown);
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(n, 0));
        s.grid->setCurrentCell(DataTableCell(995, 0), true, true);
        s.key(Qt::Key_PageDown);
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(999, 0));
        // Counted again, since the number of visible rows at the end of the table may differ from
        // that at the top. It has to be read before PageUp scrolls the pane.
        const DataTableCellRange atEnd = s.main()->computeVisibleCells();
        s.key(Qt::Key_PageUp);
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(999 - (atEnd.endRow - atEnd.startRow + 1), 0));
    }

    void returnInLastRowAddsRowsInOneStep()
    {
        ShownWindow s(3, 100);
        s.grid->setCurrentCell(DataTableCell(99, 1), true, true);
        s.key(Qt::Key_Return);
        // The table grows by 100 rows, from 100 to 200, and the cursor takes the first new one,
        // row 100.
        QCOMPARE(s.window->getRowCount(), 200);
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(100, 1));
        QCOMPARE(s.stack()->count(), 1);
        QCOMPARE(s.stack()->text(0), QString("Add Rows"));
        s.window->doUndo();
        QCOMPARE(s.window->getRowCount(), 100);
        // The cursor move belongs to the same step, so undo brings it back to a row that still
        // exists.
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(99, 1));
    }

    void rightInLastColumnAddsAColumn()
    {
        ShownWindow s(3, 100);
        s.grid->setCurrentCell(DataTableCell(4, 2), true, true);
        // Right at the edge extends the table, where Tab from the last column goes on to the next
        // row instead.
        s.key(Qt::Key_Right);
        QCOMPARE(s.window->getColumnCount(), 4);
        QCOMPARE(s.window->getColumnName(3), QString("D"));
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(4, 3));
        QCOMPARE(s.stack()->count(), 1);
        QCOMPARE(s.stack()->text(0), QString("Append Columns"));
    }

    void millionRowsAddedShowAsAGridMadeWithThem_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("added");
        // The first case ends exactly at the row limit. The second grows a table that has no rows,
        // where there are no earlier row sizes to carry on from.
        QTest::newRow("a new window to the row limit") << 100 << int(DataWindow::MaxRows) - 100;
        QTest::newRow("an empty window") << 0 << 999000;
    }

    // Rows added in one growth, as an import adds them: the grid shows and
    // scrolls as one made with all its rows.
    void millionRowsAddedShowAsAGridMadeWithThem()
    {
        QFETCH(int, start);
        QFETCH(int, added);
        ShownWindow grown(3, start);
        // AddRows returns 0 when the rows were added.
        QCOMPARE(grown.window->AddRows(added), 0);
        const int rows = grown.window->getRowCount();
        QCOMPARE(rows, start + added);
        ShownWindow made(3, rows);
        QCoreApplication::processEvents();
        for (ShownWindow *s : {&grown, &made}) {
            QCOMPARE(s->model()->rowCount(), rows);
            const QHeaderView *header = s->main()->verticalHeader();
            QCOMPARE(header->count(), rows);
            // Holds only if every section has the default height and none is hidden, so rows whose
            // sizes were never set up would show here.
            QCOMPARE(header->length(), rows * header->defaultSectionSize());
            QCOMPARE(header->sectionPosition(rows - 1), (rows - 1) * header->defaultSectionSize());
        }
        // Without this, two panes that cannot scroll at all would pass the next comparison with 0
        // equal to 0.
        QVERIFY(made.main()->verticalScrollBar()->maximum() > 0);
        QCOMPARE(grown.main()->verticalScrollBar()->maximum(), made.main()->verticalScrollBar()->maximum());
        // One row in the middle and the last one. The last row cannot reach the top of the pane,
        // as scrolling ends before that, so the two grids are compared with each other and not
        // with a fixed position.
        for (const int row : {rows / 2 + 7, rows - 1}) {
            for (ShownWindow *s : {&grown, &made}) {
                s->main()->scrollTo(s->model()->index(row, 1), QAbstractItemView::PositionAtTop);
                QCoreApplication::processEvents();
            }
            QCOMPARE(grown.main()->verticalScrollBar()->value(), made.main()->verticalScrollBar()->value());
            QCOMPARE(grown.main()->rowViewportPosition(row), made.main()->rowViewportPosition(row));
            QVERIFY(grown.main()->rowViewportPosition(row) >= 0);
            // One pixel below the row's top edge lies inside it, so this maps the position back to
            // the same row.
            QCOMPARE(grown.main()->rowAt(grown.main()->rowViewportPosition(row) + 1), row);
        }
    }

    void returnAtTheRowLimitLeavesNoStep()
    {
        // Collects the messages the window raises, so that the refusal can be counted.
        MessageCatcher messages;
        ShownWindow s(2, DataWindow::MaxRows);
        s.grid->setCurrentCell(DataTableCell(DataWindow::MaxRows - 1, 0), true, true);
        s.key(Qt::Key_Return);
        QCOMPARE(s.window->getRowCount(), int(DataWindow::MaxRows));
        QCOMPARE(messages.texts.size(), 1);
        // The growth failed, so nothing may be left to undo, neither a step nor an empty macro.
        QVERIFY(!s.stack()->canUndo());
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(DataWindow::MaxRows - 1, 0));
    }

    void deleteClearsTheSelectionInOneStep_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("delete") << int(Qt::Key_Delete);
        QTest::newRow("backspace") << int(Qt::Key_Backspace);
    }

    void deleteClearsTheSelectionInOneStep()
    {
        QFETCH(int, key);
        ShownWindow s(4, 100);
        {
            // Filled with undo off, so the delete below is the first step on the stack. The braces
            // end this before the key is sent; otherwise the delete would not be recorded.
            DataWindowNoUndo off(s.window.get());
            for (int r = 0; r < 10; ++r)
                for (int c = 0; c < 4; ++c)
                    s.window->setDataValueFM(r, c, r * 10 + c);
        }
        s.select(2, 1, 5, 2, 5, 2);
        s.key(Qt::Key(key));
        for (int r = 2; r <= 5; ++r) {
            QVERIFY(!s.window->getColumn(1)->isFilled(r));
            QVERIFY(!s.window->getColumn(2)->isFilled(r));
        }
        // Cells next to the block on the left, on the right and below it must keep their values.
        QVERIFY(s.window->getColumn(0)->isFilled(3));
        QVERIFY(s.window->getColumn(3)->isFilled(3));
        QVERIFY(s.window->getColumn(1)->isFilled(6));
        QCOMPARE(s.stack()->count(), 1);
        QCOMPARE(s.stack()->text(0), QString("Clear Data"));
        s.window->doUndo();
        // Cell (4, 2) was filled with 4 * 10 + 2 = 42. The undo restores the selection too, so the
        // user sees what came back.
        QCOMPARE(s.window->getColumn(2)->getDataValue(4), 42.0);
        QCOMPARE(s.grid->getSelectionRange(), DataTableCellRange(2, 1, 5, 2));
    }

    // An undo or redo that moves the cursor while a cell is being edited
    // may not write the editor's text: no step would hold that change.
    void undoWhileEditingWritesNoCell_data()
    {
        // Undo and redo are each tried through the window's own call and directly on the stack,
        // since both routes must drop the open editor.
        QTest::addColumn<bool>("redo");
        QTest::addColumn<bool>("throughWindow");
        QTest::newRow("undo through the stack") << false << false;
        QTest::newRow("undo through the window") << false << true;
        QTest::newRow("redo through the stack") << true << false;
        QTest::newRow("redo through the window") << true << true;
    }

    void undoWhileEditingWritesNoCell()
    {
        QFETCH(bool, redo);
        QFETCH(bool, throughWindow);
        ShownWindow s(4, 100);
        {
            DataWindowNoUndo off(s.window.get());
            s.window->setDataValueFM(2, 1, 21.0);
        }
        s.select(2, 1, 2, 1, 2, 1);
        // Clears the 21.0 at (2, 1) and gives the history its single step. For the redo cases it
        // is undone at once, so that there is a step to redo.
        s.key(Qt::Key_Backspace);
        QCOMPARE(s.stack()->count(), 1);
        if (redo)
            s.stack()->undo();
        // The editor is opened away from (2, 1), so that the undo or redo has to move the cursor
        // while it is open.
        s.grid->setCurrentCell(DataTableCell(5, 3), true, false);
        s.type("9");
        QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        if (redo)
            throughWindow ? s.window->doRedo() : s.stack()->redo();
        else
            throughWindow ? s.window->doUndo() : s.stack()->undo();
        // The 9 must be neither in its cell nor on the stack. A new step would also cut off the
        // redo side, which the unchanged count and the index rule out.
        QVERIFY(!s.window->getColumn(3)->isFilled(5));
        QCOMPARE(s.stack()->count(), 1);
        QCOMPARE(s.stack()->index(), redo ? 1 : 0);
        // Undo has brought the 21.0 back, whereas redo has cleared the cell again.
        QCOMPARE(s.window->getColumn(1)->isFilled(2), !redo);
        // The history still gives back exactly the cells it started from.
        if (redo)
            s.stack()->undo();
        QCOMPARE(s.window->getColumn(1)->getDataValue(2), 21.0);
        // Looks at ten rows of all the columns, which include the edited cell (5, 3); only (2, 1)
        // may be filled.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 10; ++r)
                QCOMPARE(s.window->getColumn(c)->isFilled(r), r == 2 && c == 1);
    }

    // A command chosen while a cell is being edited works on what was typed:
    // the text is entered first, as its own step. Undo and Redo drop it and
    // step through the history as it stood. Through the program's own menu
    // actions (menu -1: the undo button of the window's tools). Sorts and
    // fills wait for a selection, which typing clears, so they are not offered.
    void commandsEnterAnOpenCellEdit_data()
    {
        using namespace MenuActionIds;
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("overwrites"); // the command itself writes the typed cell
        QTest::newRow("Data > Compress Rows") << int(DataMenuId) << int(CompressRows) << false;
        QTest::newRow("Data > Go To Cell") << int(DataMenuId) << int(GoToCell) << false;
        // Paste and Clear act on the current cell, which is the one being typed in. The 42 is
        // therefore gone afterwards and can be seen only by undoing the command.
        QTest::newRow("Edit > Paste") << int(EditMenuId) << int(Paste) << true;
        QTest::newRow("Edit > Clear") << int(EditMenuId) << int(Clear) << true;
        QTest::newRow("Edit > Select All") << int(EditMenuId) << int(SelectAll) << false;
        QTest::newRow("Edit > Undo") << int(EditMenuId) << int(Undo) << false;
        QTest::newRow("Edit > Redo") << int(EditMenuId) << int(Redo) << false;
        QTest::newRow("undo button") << -1 << int(Undo) << false;
    }

    void commandsEnterAnOpenCellEdit()
    {
        using namespace MenuActionIds;
        QFETCH(int, menu);
        QFETCH(int, command);
        QFETCH(bool, overwrites);
        const bool undo = command == Undo;
        const bool redo = command == Redo;
        MPApplication *app = MPApplication::instance();
        // Made by the application, so its menus and undo button have this window to act on. No
        // local object owns it, hence the explicit close at the end.
        DataWindow *window = app->createNewDataWindow(3, 30, true, false);
        QVERIFY(window);
        QApplication::setActiveWindow(window);
        window->getTableView()->setFocus(Qt::OtherFocusReason);
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->setActiveUndoStack();
        DataTable *grid = window->getDataTable();
        QUndoStack *stack = window->undoStack();
        // Leaves the editor open with the text in it; the caller decides whether Return enters it.
        const auto typeInto = [grid](int row, const char *text) {
            grid->setCurrentCell(DataTableCell(row, 1), true, false);
            for (const char *c = text; *c; ++c)
                QTest::keyClick(QApplication::focusWidget(), *c);
        };
        // The step before: 8 entered in row 0.
        typeInto(0, "8");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(stack->count(), 1);
        if (redo)
            stack->undo();
        // Normally 1, for the 8 in row 0. It is 0 for Redo, where that step has just been undone
        // so that there is something to redo.
        const int before = stack->index();
        typeInto(2, "42");
        QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));

        // For the Paste case: a single cell holding 7, different from the 42 being typed.
        QApplication::clipboard()->setText(QStringLiteral("7\n"));
        // Answers a dialog in the user's place, so that it does not wait for input. Go To Cell
        // gets row 9 and column 0; a dialog without these spin boxes is simply accepted.
        DataDialogRunner::setHook([](QDialog &dialog) {
            if (auto *row = dialog.findChild<QSpinBox *>(QStringLiteral("RowSpinBox")))
                row->setValue(9);
            if (auto *column = dialog.findChild<QSpinBox *>(QStringLiteral("ColumnSpinBox")))
                column->setValue(0);
            dialog.accept();
        });
        if (menu < 0) {
            app->ToolBarUndo();
        } else {
            QMenu *chosen = app->getMenu(MPMenuId(menu));
            QAction *action = app->getMenuItemAction(IdList(command));
            // The action must really sit in the menu named by the data row, or triggering it would
            // prove nothing about that menu.
            QVERIFY(chosen && action && chosen->actions().contains(action));
            // Opening a menu sends this signal first, so anything that listens to it to update the
            // actions has run before the action is checked and triggered.
            emit chosen->aboutToShow();
            QVERIFY(action->isEnabled() && action->isVisible());
            action->trigger();
            emit chosen->aboutToHide();
        }
        // Lets queued work finish while the dialog hook is still in place.
        QCoreApplication::processEvents();
        DataDialogRunner::setHook(nullptr);

        // Entered or dropped, the edit is over: a later Return enters nothing.
        QVERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        const DataColumnPtr column = window->getColumn(1);
        if (undo || redo) {
            // The typed 42 was dropped and not entered as a step, so the count is still 1. Redo
            // ends at index 1 with the 8 back in row 0, undo at index 0 with row 0 empty.
            QVERIFY(!column->isFilled(2));
            QCOMPARE(stack->count(), 1);
            QCOMPARE(stack->index(), redo ? 1 : 0);
            QCOMPARE(column->isFilled(0), redo);
        } else {
            // The && keeps the value from being compared when the cell is empty, as it is after
            // Clear.
            QCOMPARE(column->isFilled(2) && column->getDataValue(2) == 42.0, !overwrites);
            if (command == GoToCell)
                QCOMPARE(window->getCurrentCell(), DataTableCell(9, 0));
            // Under the command's own steps, the typed value is one step of its own.
            QVERIFY(stack->index() >= before + 1);
            // Undoes the command's own steps until only the typed value lies above the starting
            // point. With before at 1, a command that adds one step ends at 3, and one undo leads
            // to 2, where the 42 must be visible.
            while (stack->index() > before + 1)
                stack->undo();
            QVERIFY(column->isFilled(2));
            QCOMPARE(column->getDataValue(2), 42.0);
            stack->undo();
            QVERIFY(!column->isFilled(2));
            // The entry of 42 was a separate step, so undoing it must not touch the earlier 8.
            QCOMPARE(column->getDataValue(0), 8.0);
        }
        window->setWindowChanged(false);
        window->closeWindow(MP::DiscardChanges);
        // Carries out deletions put off with deleteLater, so that a closed window does not linger
        // into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void mouseDragSelectsAndKeepsTheStartCell()
    {
        ShownWindow s(6, 100);
        QWidget *viewport = s.main()->viewport();
        const QPoint from = s.cellCenter(s.main(), 10, 4);
        const QPoint to = s.cellCenter(s.main(), 2, 1);
        SendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // A move carries no button of its own; the held buttons are what mark it as a drag. The
        // stop halfway gives the grid more than one move to follow.
        SendMouse(viewport, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        // Dragged up and to the left, yet the range comes out with its smaller row and column
        // first. The cell where the press began, (10, 4), stays current.
        QCOMPARE(s.grid->getSelectionRange(), DataTableCellRange(2, 1, 10, 4));
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(10, 4));
        // The anchor follows the first column of the selection, which is 1 here.
        QCOMPARE(s.model()->getFormulaAnchor(), 1);
        // Shift-click extends from the current cell and leaves it current.
        s.grid->setCurrentCell(DataTableCell(3, 3), true, false);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, s.cellCenter(s.main(), 8, 5));
        QCOMPARE(s.grid->getSelectionRange(), DataTableCellRange(3, 3, 8, 5));
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(3, 3));
        // A plain click makes one cell the selection; the anchor goes back to 0.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, s.cellCenter(s.main(), 6, 2));
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(6, 2));
        QVERIFY(!s.grid->hasSelection());
        QCOMPARE(s.model()->getFormulaAnchor(), 0);
        // Other buttons leave the current cell alone.
        QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, s.cellCenter(s.main(), 1, 1));
        QTest::mouseClick(viewport, Qt::MiddleButton, Qt::NoModifier, s.cellCenter(s.main(), 1, 1));
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(6, 2));
    }

    void headerClicksSelectInTheGrid_data()
    {
        QTest::addColumn<bool>("columns");
        QTest::addColumn<int>("first");
        // -1: a plain click alone.
        QTest::addColumn<int>("shiftTo");
        QTest::newRow("a column") << true << 2 << -1;
        QTest::newRow("columns by shift-click") << true << 1 << 3;
        QTest::newRow("a row") << false << 5 << -1;
        QTest::newRow("rows by shift-click") << false << 2 << 6;
    }

    // A click on a header selects its column or row in the grid itself, and
    // the header marks what the grid holds selected: the headers and the
    // grid share one selection, the one the grid's commands read.
    void headerClicksSelectInTheGrid()
    {
        QFETCH(bool, columns);
        QFETCH(int, first);
        QFETCH(int, shiftTo);
        ShownWindow s(5, 100);
        QHeaderView *header = columns ? static_cast<QHeaderView *>(s.main()->columnHeader())
                                      : static_cast<QHeaderView *>(s.main()->rowHeader());
        // A point in the middle of the section: half its size along the header and half the
        // header's thickness across. The middle keeps clear of the boundaries, where a press
        // starts a resize.
        const auto centre = [header](int section) {
            const int along = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
            return header->orientation() == Qt::Horizontal ? QPoint(along, header->height() / 2)
                                                           : QPoint(header->width() / 2, along);
        };
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, centre(first));
        if (shiftTo >= 0)
            QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(shiftTo));
        const int last = shiftTo >= 0 ? shiftTo : first;
        // A header selects full lines, so in this table of 100 rows and 5 columns a click on
        // column 1 and a shift-click on 3 give (0, 1)-(99, 3).
        const DataTableCellRange expected =
            columns ? DataTableCellRange(0, first, 99, last) : DataTableCellRange(first, 0, last, 4);
        QCOMPARE(s.grid->getSelectionRange(), expected);
        QItemSelectionModel *selection = s.grid->getSelectionModel();
        // Compares the pointers: the header must use the very same model, not one with equal
        // contents.
        QCOMPARE(header->selectionModel(), selection);
        // Ten rows are enough, as the last row selected by any case is 6. The sections outside the
        // range must not be marked.
        for (int section = 0; section < (columns ? 5 : 10); ++section) {
            const bool inside = section >= first && section <= last;
            QCOMPARE(columns ? selection->isColumnSelected(section, QModelIndex())
                             : selection->isRowSelected(section, QModelIndex()),
                     inside);
        }
    }

    void headerDoubleClickRenamesInOneStep()
    {
        ShownWindow s(5, 100);
        DataTableColumnHeader *header = s.main()->columnHeader();
        const QPoint at(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QLineEdit *editor = header->nameEditor();
        QVERIFY(editor && editor->isVisible());
        // The editor covers its section exactly, so it appears in place of the name.
        QCOMPARE(editor->geometry(),
                 QRect(header->sectionViewportPosition(2), 0, header->sectionSize(2), header->height()));
        QCOMPARE(editor->text(), QString("C"));
        // The old name starts out selected, so the first character typed replaces it.
        QCOMPARE(editor->selectedText(), QString("C"));
        s.type("Speed");
        s.key(Qt::Key_Return);
        QCOMPARE(s.window->getColumnName(2), QString("Speed"));
        QVERIFY(!editor->isVisible());
        // Closing the editor with Return leaves the cursor at the top of the renamed column.
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(0, 2));
        QCOMPARE(s.stack()->count(), 1);
        // With the editor closed the cell keys are the grid's again.
        s.key(Qt::Key_Down);
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(1, 2));
        s.window->doUndo();
        QCOMPARE(s.window->getColumnName(2), QString("C"));
    }

    void escapeInNameEditorKeepsTheOldName()
    {
        ShownWindow s(5, 100);
        DataTableColumnHeader *header = s.main()->columnHeader();
        header->showEditor(1);
        s.type("Wrong");
        s.key(Qt::Key_Escape);
        QVERIFY(!header->nameEditor()->isVisible());
        // Gives anything queued by closing the editor the chance to run, so that a late commit of
        // the name would be caught.
        QCoreApplication::processEvents();
        QCOMPARE(s.window->getColumnName(1), QString("B"));
        QCOMPARE(s.stack()->count(), 0);
    }

    void tabInNameEditorWrapsAndCommits()
    {
        ShownWindow s(3, 100);
        DataTableColumnHeader *header = s.main()->columnHeader();
        header->showEditor(2);
        s.type("Last");
        s.key(Qt::Key_Tab);
        QCOMPARE(s.window->getColumnName(2), QString("Last"));
        // Tab commits the name and opens the next section; after section 2, the last of three,
        // that is section 0.
        QCOMPARE(header->getEditingSection(), 0);
        // Cell keys belong to the editor while it is open.
        s.key(Qt::Key_Down);
        QCOMPARE(header->getEditingSection(), 0);
        s.key(Qt::Key_Backtab);
        QCOMPARE(header->getEditingSection(), 2);
        // The unchanged name of column 0 committed nothing.
        QCOMPARE(s.stack()->count(), 1);
        s.key(Qt::Key_Return);
        // The name in section 2 was not changed this time, so Return closes the editor without a
        // further step.
        QCOMPARE(s.stack()->count(), 1);
    }

    void columnBoundaryDragIsOneUndoStep()
    {
        ShownWindow s(5, 100);
        DataTableColumnHeader *header = s.main()->columnHeader();
        QWidget *viewport = header->viewport();
        const int before = s.grid->getColumnWidth(1);
        // The last pixel that still belongs to section 1, where a press takes hold of its right
        // boundary.
        const int edge = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
        const int y = header->height() / 2;
        SendMouse(viewport, QEvent::MouseButtonPress, QPoint(edge, y), Qt::LeftButton, Qt::LeftButton);
        // Six moves of 5 pixels each, 30 in all. The width may follow every move, but the history
        // must get one step for the whole drag.
        for (int step = 1; step <= 6; ++step)
            SendMouse(viewport, QEvent::MouseMove, QPoint(edge + 5 * step, y), Qt::NoButton, Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseButtonRelease, QPoint(edge + 30, y), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(s.grid->getColumnWidth(1), before + 30);
        QCOMPARE(s.stack()->count(), 1);
        QCOMPARE(s.stack()->text(0), QString("Column Width Change"));
        s.window->doUndo();
        QCOMPARE(s.grid->getColumnWidth(1), before);
        s.window->doRedo();
        QCOMPARE(s.grid->getColumnWidth(1), before + 30);
        // A press on a boundary without a drag records nothing.
        SendMouse(viewport, QEvent::MouseButtonPress, QPoint(edge + 30, y), Qt::LeftButton, Qt::LeftButton);
        // The redo left the column 30 pixels wider, so its boundary now lies at edge + 30.
        SendMouse(viewport, QEvent::MouseButtonRelease, QPoint(edge + 30, y), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(s.stack()->count(), 1);
    }

    void resizingASelectedColumnResizesTheSelection()
    {
        ShownWindow s(6, 100);
        // Columns 1 to 3 in full, all 100 rows. The boundary dragged below belongs to the middle
        // one.
        s.select(0, 1, 99, 3, 0, 1);
        DataTableColumnHeader *header = s.main()->columnHeader();
        const int edge = header->sectionViewportPosition(2) + header->sectionSize(2) - 1;
        const int y = header->height() / 2;
        SendMouse(header->viewport(), QEvent::MouseButtonPress, QPoint(edge, y), Qt::LeftButton, Qt::LeftButton);
        SendMouse(header->viewport(), QEvent::MouseMove, QPoint(edge - 20, y), Qt::NoButton, Qt::LeftButton);
        SendMouse(header->viewport(), QEvent::MouseButtonRelease, QPoint(edge - 20, y), Qt::LeftButton,
                  Qt::NoButton);
        const int width = s.grid->getColumnWidth(2);
        // The starting width of 90 less the 20 pixels dragged. Columns 1 and 3 take over this
        // width, while column 4 outside the selection keeps its 90.
        QCOMPARE(width, 70);
        QCOMPARE(s.grid->getColumnWidth(1), width);
        QCOMPARE(s.grid->getColumnWidth(3), width);
        QCOMPARE(s.grid->getColumnWidth(4), 90);
        QCOMPARE(s.stack()->count(), 1);
        s.window->doUndo();
        // A single undo has to restore all three columns.
        for (int c = 1; c <= 3; ++c)
            QCOMPARE(s.grid->getColumnWidth(c), 90);
    }

    void rowBoundaryDragIsOneUndoStep_data()
    {
        QTest::addColumn<bool>("selectRows");
        QTest::addColumn<int>("firstChanged");
        QTest::addColumn<int>("lastChanged");
        QTest::newRow("row outside any selection") << false << 3 << 3;
        // Dragging row 3 then changes rows 2 to 4, as it is one of them.
        QTest::newRow("row inside the selected rows") << true << 2 << 4;
    }

    void rowBoundaryDragIsOneUndoStep()
    {
        QFETCH(bool, selectRows);
        QFETCH(int, firstChanged);
        QFETCH(int, lastChanged);
        ShownWindow s(4, 100);
        // Covers all four columns, so whole rows are selected.
        if (selectRows)
            s.select(2, 0, 4, 3, 2, 0);
        DataTableRowHeader *header = s.main()->rowHeader();
        QWidget *viewport = header->viewport();
        const int before = s.grid->getRowHeight(3);
        const int edge = header->sectionViewportPosition(3) + header->sectionSize(3) - 1;
        const int x = header->width() / 2;
        SendMouse(viewport, QEvent::MouseButtonPress, QPoint(x, edge), Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 3; ++step)
            SendMouse(viewport, QEvent::MouseMove, QPoint(x, edge + 4 * step), Qt::NoButton, Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseButtonRelease, QPoint(x, edge + 12), Qt::LeftButton, Qt::NoButton);
        // Three moves of 4 pixels make 12, applied to each row of the range.
        for (int r = firstChanged; r <= lastChanged; ++r)
            QCOMPARE(s.grid->getRowHeight(r), before + 12);
        // The rows just before and after the range must not move: 2 and 4 in the first case, 1 and
        // 5 in the second.
        QCOMPARE(s.grid->getRowHeight(firstChanged - 1), before);
        QCOMPARE(s.grid->getRowHeight(lastChanged + 1), before);
        QCOMPARE(s.stack()->count(), 1);
        QCOMPARE(s.stack()->text(0), QString("Row Height Change"));
        s.window->doUndo();
        for (int r = firstChanged; r <= lastChanged; ++r)
            QCOMPARE(s.grid->getRowHeight(r), before);
    }

    void sizesOutsideTheTable()
    {
        ShownWindow s(3, 50);
        // Valid columns are 0 to 2 and valid rows 0 to 49. Indexes outside them get fixed sizes,
        // 10 for a width and 5 for a height, so callers need not check the range first.
        QCOMPARE(s.grid->getColumnWidth(3), 10);
        QCOMPARE(s.grid->getRowHeight(50), 5);
        QCOMPARE(s.grid->getRowHeight(-1), 5);
    }

    void homeButtonGoesHome()
    {
        ShownWindow s(20, 500);
        s.grid->setCurrentCell(DataTableCell(400, 15), true, true);
        // Makes sure the pane has scrolled, so that the later checks for 0 mean something.
        QVERIFY(s.main()->verticalScrollBar()->value() > 0);
        QAbstractButton *corner = s.main()->tableCornerButton();
        QVERIFY(corner);
        QVERIFY(s.main()->homeButton()->imageLabel());
        // Released outside the button still goes home.
        const QPoint inside = corner->rect().center();
        SendMouse(corner, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
        // The press alone must not move the cursor; going home happens on release.
        QVERIFY(s.grid->getCurrentCell() == DataTableCell(400, 15));
        SendMouse(corner, QEvent::MouseMove, QPoint(-50, -50), Qt::NoButton, Qt::LeftButton);
        SendMouse(corner, QEvent::MouseButtonRelease, QPoint(-50, -50), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(0, 0));
        QCOMPARE(s.main()->verticalScrollBar()->value(), 0);
        QCOMPARE(s.main()->horizontalScrollBar()->value(), 0);
        QVERIFY(!s.grid->hasSelection());
    }

    void selectionRangeRules()
    {
        ShownWindow s(6, 40);
        // An end of -1 means up to the last one, so with 40 rows and 6 columns the range ends at
        // (39, 5). The current cell (0, 9) is then brought inside it: row 0 becomes 3 and column 9
        // becomes 5.
        s.grid->setSelectionRange(DataTableCellRange(3, 2, -1, -1), DataTableCell(0, 9), true);
        QCOMPARE(s.grid->getSelectionRange(), DataTableCellRange(3, 2, 39, 5));
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(3, 5));
        QCOMPARE(s.model()->getFormulaAnchor(), 2);
        // A one-cell selection elsewhere than the current cell reads as the current cell.
        s.grid->setCurrentCell(DataTableCell(7, 1), true, false);
        // The flag contains no Select, so the current cell moves to (9, 4) without selecting it.
        s.main()->selectionModel()->setCurrentIndex(s.model()->index(9, 4), QItemSelectionModel::Current);
        QCOMPARE(s.grid->getSelectionRange(), DataTableCellRange(9, 4, 9, 4));
        QVERIFY(!s.grid->hasSelection());
        s.grid->selectAll();
        QCOMPARE(s.grid->getSelectionRange(), DataTableCellRange(0, 0, 39, 5));
        s.grid->clearSelection();
        QVERIFY(!s.grid->hasSelection());
        QCOMPARE(s.model()->getFormulaAnchor(), 0);
    }

    void expandButtonExpandsEveryPane()
    {
        ShownWindow s(4, 50);
        QTest::mouseClick(s.main()->expandButton(), Qt::LeftButton);
        // The split comes after the expansion, so the new pane has to take over the expanded state
        // as it is created.
        s.grid->addHSplitPos(-1, true);
        QVERIFY(s.model()->getHeaderIsExpanded());
        for (int id : {DataTable::MainView, DataTable::UpperRightView}) {
            QCOMPARE(s.pane(id)->columnHeader()->height(), 46);
            QVERIFY(s.pane(id)->expandButton()->getValue());
        }
        // Clicked in the other pane on purpose: the state is held in the model the panes share, so
        // the main header must shrink as well.
        QTest::mouseClick(s.pane(DataTable::UpperRightView)->expandButton(), Qt::LeftButton);
        QVERIFY(!s.model()->getHeaderIsExpanded());
        QCOMPARE(s.main()->columnHeader()->height(), 28);
    }

    void buttonsTakeNoFocus()
    {
        ShownWindow s(4, 50);
        // A button that took the focus when clicked would draw the following keys away from the
        // grid.
        QCOMPARE(s.main()->hSplitButton()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(s.main()->vSplitButton()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(s.main()->expandButton()->focusPolicy(), Qt::NoFocus);
    }

    void shiftedDirections_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("reverse");
        QTest::newRow("down") << 1 << 0;
        QTest::newRow("left") << 2 << 3;
        QTest::newRow("right") << 3 << 2;
        QTest::newRow("next") << 12 << 13;
        QTest::newRow("previous") << 13 << 12;
        // Having no direction to reverse, this one maps to itself.
        QTest::newRow("no move") << 14 << 14;
        // Values without an entry fall back to 1, which is down. For up that happens to be the
        // true reverse, and 15 shows the same fallback for a number beyond the list.
        QTest::newRow("up has no entry") << 0 << 1;
        QTest::newRow("out of range") << 15 << 1;
    }

    void shiftedDirections()
    {
        QFETCH(int, direction);
        QFETCH(int, reverse);
        QCOMPARE(int(DataTable::getShiftedCursorDirection(direction)), reverse);
    }
};

MP_TEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
