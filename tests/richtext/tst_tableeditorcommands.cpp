/*
 * Drives a TableEditor through its commands and checks the grid, the selection, the current cell
 * and the undo stack afterwards. A test builds a small MPTable, opens an editor on it, calls the
 * command directly and compares snapshots taken through tableOf. Dialogs, file choosers and
 * message boxes are answered by hooks or helper objects that a test installs before the command.
 * Fonts, hooks and the remembered row and column counts are shared by the whole process, so init
 * and cleanup set and reset them around each test. Many tests are tables of data rows, where the
 * function ending in _data lists the cases and its partner runs once for each.
 */
#include "TableEditorSupport.h"
#include "support/MPTestMain.h"
#include "widgets/controls/ValuePicker.h"
#include "widgets/controls/ColorPalettePopup.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUndoStack>

using namespace TableEditorSupport;

// The editor's commands on a fixture grid: rows and columns at the limits,
// the style fields, escapes, frame, options and file commands, each one
// step of the editor's undo.
class TestTableEditorCommands : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each data row as well as each plain test, so one row
    // can't pass its settings on to the next.
    void init();
    void cleanup();
    void rowsAndColumns_data();
    void rowsAndColumns();
    void addRowsAndColumns_data();
    void addRowsAndColumns();
    void styleFields_data();
    void styleFields();
    void styleBitsToggleFromTheCurrentCell();
    void nothingSelectedChangesNothing();
    void colourActionSendingNoneChangesNothing();
    void escapesOnTheCurrentCell_data();
    void escapesOnTheCurrentCell();
    void escapesInTheCellEditor_data();
    void escapesInTheCellEditor();
    void fontAndSizeDialogs();
    void frameIsTableWide();
    void formatOptions();
    void fileNew();
    void fileOpenPastesTexts();
    void fileOpenRefusesTooLargeText();
    void clearEmptiesTextsKeepsStyles();

private:
    // Holds the application's font list from init until cleanup puts it back.
    QStringList savedFonts;
};

namespace {
// Reads the table from the live grid, so it shows edits that have not yet been accepted into the
// MPTable the editor was opened on.
MPTable tableOf(TableEditor &editor)
{
    return editor.getTableData(editor.grid());
}

// Compares size, cells, frame and options. The selection and the current cell take no part, so an
// undo check built on this says nothing about them.
bool sameGrid(const MPTable &a, const MPTable &b)
{
    return a.getRows() == b.getRows() && a.getColumns() == b.getColumns() && a.getCells() == b.getCells() &&
           a.getFrameStyle() == b.getFrameStyle() && a.getTableOptions() == b.getTableOptions();
}

// Runs a command and checks that it is one undo step that undo and redo
// take back and bring again.
void checkOneStep(TableEditor &editor, const std::function<void()> &command)
{
    // Needs an undo stack with nothing undone: a push first drops undone steps, and the count
    // would then not rise by exactly one. It ends on redo, so the command is in force when the
    // caller goes on. A failed check leaves this helper but does not end the calling test.
    const MPTable before = tableOf(editor);
    const int steps = editor.undoStack()->count();
    command();
    const MPTable after = tableOf(editor);
    // A command that does nothing fails here, so the fixture must differ from the value being set
    // in at least one place.
    QVERIFY(!sameGrid(before, after));
    QCOMPARE(editor.undoStack()->count(), steps + 1);
    editor.undoStack()->undo();
    QVERIFY(sameGrid(tableOf(editor), before));
    editor.undoStack()->redo();
    QVERIFY(sameGrid(tableOf(editor), after));
}

// Gives the first match, or null when there is none. An action without data reads as 0, so a
// search for 0 can also find such an action.
QAction *withData(const QVector<QAction *> &actions, int data)
{
    for (QAction *a : actions)
        if (a->data().toInt() == data)
            return a;
    return nullptr;
}

// Separators are passed over because their empty data would read as 0 and be taken for the entry
// with number 0, which the font tests look up.
QAction *withData(QMenu *menu, int data)
{
    for (QAction *a : menu->actions())
        if (!a->isSeparator() && a->data().toInt() == data)
            return a;
    return nullptr;
}
} // namespace

void TestTableEditorCommands::init()
{
    savedFonts = MPApplication::instance()->getRecentFonts();
    // The names are out of alphabetical order. styleFields expects font entry 0 to set Alpha
    // Serif, which is second here but first by name, so changing this list changes that test's
    // result.
    MPApplication::instance()->getRecentFonts() = QStringList({"Zeta Sans", "Alpha Serif", "Mid Mono"});
    TableEditor::m_autoResize = false;
}

void TestTableEditorCommands::cleanup()
{
    MPApplication::instance()->getRecentFonts() = savedFonts;
    // The hooks hold references to a test's local variables. Cleanup also runs when a test stops
    // at a failed check, so no hook outlives the variables it uses by more than this step.
    TableEditor::setDialogHook(nullptr);
    MPApplication::setFileDialogHook(nullptr);
    // The counts are static and keep what was last accepted. addRowsAndColumns expects its dialog
    // to open with 1 in each row, which fails without this reset.
    TableEditor::m_numRowsToAdd = 1;
    TableEditor::m_numColumnsToAdd = 1;
}

void TestTableEditorCommands::rowsAndColumns_data()
{
    QTest::addColumn<QSize>("grid");        // columns x rows
    // Built from two corner points that both belong to the selection, so a single cell has width
    // and height 1 and is not null. Only the default QRect stands for no selection.
    QTest::addColumn<QRect>("selection");   // null: none
    QTest::addColumn<QPoint>("current");    // column, row
    QTest::addColumn<QString>("command");
    QTest::addColumn<QSize>("result");
    QTest::addColumn<QPoint>("newCurrent");
    QTest::addColumn<QRect>("newSelection");
    // A null QPoint is (0, 0), so a text that lands in the top left cell can't be checked through
    // this column.
    QTest::addColumn<QPoint>("moved");      // where the text of cell (0, 0) of the selection went; null: unchecked
    // Rows 3 to 5 are selected, so three rows go in above them: 10 + 3 = 13. The selection and the
    // current cell move down with their texts, from row 3 to row 6.
    QTest::newRow("insert rows over a three-row selection")
        << QSize(3, 10) << QRect(QPoint(0, 3), QPoint(1, 5)) << QPoint(0, 3) << "insert row" << QSize(3, 13)
        << QPoint(0, 6) << QRect(QPoint(0, 6), QPoint(1, 8)) << QPoint(0, 6);
    // Four rows are asked for but the limit of 64 leaves room for one, so everything from row 10
    // moves down by one instead of four.
    QTest::newRow("insert row, 63 rows, four selected")
        << QSize(2, 63) << QRect(QPoint(0, 10), QPoint(1, 13)) << QPoint(0, 10) << "insert row" << QSize(2, 64)
        << QPoint(0, 11) << QRect(QPoint(0, 11), QPoint(1, 14)) << QPoint(0, 11);
    QTest::newRow("insert row at 64 rows does nothing")
        << QSize(2, 64) << QRect() << QPoint(0, 5) << "insert row" << QSize(2, 64) << QPoint(0, 5) << QRect()
        << QPoint();
    // Without a selection one row goes in above the current one, and the current cell stays with
    // its text, from row 2 to row 3.
    QTest::newRow("insert row at the current row") << QSize(2, 4) << QRect() << QPoint(1, 2) << "insert row"
                                                    << QSize(2, 5) << QPoint(1, 3) << QRect() << QPoint();
    // The number inserted comes from the rows the selection spans, not its cells: four cells in
    // one row add one row.
    QTest::newRow("insert row, one row over several columns")
        << QSize(4, 4) << QRect(QPoint(0, 1), QPoint(3, 1)) << QPoint(0, 1) << "insert row" << QSize(4, 5)
        << QPoint(0, 2) << QRect(QPoint(0, 2), QPoint(3, 2)) << QPoint(0, 2);
    QTest::newRow("insert columns, one row over columns 2..4")
        << QSize(6, 3) << QRect(QPoint(2, 0), QPoint(4, 0)) << QPoint(2, 0) << "insert column" << QSize(9, 3)
        << QPoint(5, 0) << QRect(QPoint(5, 0), QPoint(7, 0)) << QPoint(5, 0);
    // Three columns are selected but 16 - 15 leaves room for one, so the selection moves from 1..3
    // to 2..4.
    QTest::newRow("insert columns cut to 16") << QSize(15, 2) << QRect(QPoint(1, 0), QPoint(3, 1)) << QPoint(1, 0)
                                              << "insert column" << QSize(16, 2) << QPoint(2, 0)
                                              << QRect(QPoint(2, 0), QPoint(4, 1)) << QPoint(2, 0);
    QTest::newRow("insert column at 16 does nothing") << QSize(16, 2) << QRect() << QPoint(3, 1) << "insert column"
                                                      << QSize(16, 2) << QPoint(3, 1) << QRect() << QPoint();
    // The current cell keeps its position, row 2, which now holds what was row 5. The selection is
    // gone after a deletion.
    QTest::newRow("delete rows of a range") << QSize(2, 10) << QRect(QPoint(0, 2), QPoint(1, 4)) << QPoint(0, 2)
                                            << "delete rows" << QSize(2, 7) << QPoint(0, 2) << QRect() << QPoint();
    // The deleted row was the last, so the current row steps back from 4 to 3 while the column
    // stays.
    QTest::newRow("delete the current row") << QSize(2, 5) << QRect() << QPoint(1, 4) << "delete rows"
                                            << QSize(2, 4) << QPoint(1, 3) << QRect() << QPoint();
    // A grid can't go down to zero rows. The one that stays is checked further for default styles
    // in rowsAndColumns.
    QTest::newRow("delete every row keeps one") << QSize(3, 4) << QRect(QPoint(0, 0), QPoint(2, 3)) << QPoint(0, 0)
                                                << "delete rows" << QSize(3, 1) << QPoint(0, 0) << QRect()
                                                << QPoint();
    // One selected cell is enough to delete its whole column. As it was the last, the current
    // column goes from 3 to 2.
    QTest::newRow("delete the last column, one cell selected")
        << QSize(4, 3) << QRect(QPoint(3, 1), QPoint(3, 1)) << QPoint(3, 1) << "delete columns" << QSize(3, 3)
        << QPoint(2, 1) << QRect() << QPoint();
    QTest::newRow("delete every column keeps one") << QSize(3, 2) << QRect(QPoint(0, 0), QPoint(2, 1))
                                                   << QPoint(1, 0) << "delete columns" << QSize(1, 2)
                                                   << QPoint(0, 0) << QRect() << QPoint();
}

void TestTableEditorCommands::rowsAndColumns()
{
    QFETCH(QSize, grid);
    QFETCH(QRect, selection);
    QFETCH(QPoint, current);
    QFETCH(QString, command);
    QFETCH(QSize, result);
    QFETCH(QPoint, newCurrent);
    QFETCH(QRect, newSelection);
    QFETCH(QPoint, moved);
    MPTable table = numbered(grid.height(), grid.width());
    TableEditor editor(table);
    // Making a cell current can select it too, so the selection is cleared afterwards and the
    // wanted range is set last. Another order would leave an extra cell selected or lose the
    // range.
    editor.grid()->setCurrentCell(current.y(), current.x());
    editor.grid()->clearSelection();
    if (!selection.isNull())
        editor.grid()->setRangeSelected(QTableWidgetSelectionRange(selection.top(), selection.left(),
                                                                   selection.bottom(), selection.right()),
                                        true);
    // Taken after the selection is set up and just before the command, as the state that undo must
    // bring back.
    const MPTable before = tableOf(editor);
    if (command == "insert row")
        editor.editInsertRow();
    else if (command == "insert column")
        editor.editInsertColumn();
    else if (command == "delete rows")
        editor.editDeleteRows();
    else
        editor.editDeleteColumns();
    QTableWidget *g = editor.grid();
    QCOMPARE(QSize(g->columnCount(), g->rowCount()), result);
    QCOMPARE(QPoint(g->currentColumn(), g->currentRow()), newCurrent);
    const QList<QTableWidgetSelectionRange> ranges = g->selectedRanges();
    if (newSelection.isNull()) {
        QVERIFY(ranges.isEmpty());
    } else {
        QCOMPARE(ranges.size(), 1);
        QCOMPARE(QRect(QPoint(ranges.first().leftColumn(), ranges.first().topRow()),
                       QPoint(ranges.first().rightColumn(), ranges.first().bottomRow())),
                 newSelection);
    }
    // A cell's text is its original row and column, so it shows where the cell came from. In the
    // first data row the text "3,0" must now be in row 6, column 0.
    if (!moved.isNull())
        QCOMPARE(text(editor, moved.y(), moved.x()), QString("%1,%2").arg(selection.top()).arg(selection.left()));
    // Every cell has an item; new cells carry the default style of their place.
    const MPTableDefaults &defaults = MPApplication::instance()->tableDefaults();
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c < g->columnCount(); ++c) {
            // item() gives null for a cell that has none, so this must come before the text is
            // read.
            QVERIFY(g->item(r, c));
            if (g->item(r, c)->text().isEmpty())
                QVERIFY(editor.getCellValues(r, c) == editor.defaultStyleAt(r, c));
        }
    // Holds for the data row that deletes all rows. The row left over must look like the first row
    // of a new table: the corner style in column 0 and the first row style beside it.
    if (result.height() == 1 && command == "delete rows") {
        QVERIFY(editor.getCellValues(0, 0) == defaults.topLeftCellStyle);
        QVERIFY(editor.getCellValues(0, 1) == defaults.firstRowStyle);
    }
    // One undo step, or none when nothing changed.
    if (result == grid) {
        QCOMPARE(editor.undoStack()->count(), 0);
    } else {
        // Inserting or deleting several rows or columns at once is still one step, so a single
        // undo must restore them all.
        QCOMPARE(editor.undoStack()->count(), 1);
        editor.undoStack()->undo();
        QVERIFY(sameGrid(tableOf(editor), before));
    }
}

void TestTableEditorCommands::addRowsAndColumns_data()
{
    QTest::addColumn<bool>("rows");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("remembered");
    // There is room for 54 more rows, so the grid stops at 64, but the number remembered for the
    // next dialog is the 64 that was asked for.
    QTest::newRow("64 rows asked on 10") << true << 10 << 64 << true << 64 << 64;
    QTest::newRow("3 rows") << true << 5 << 3 << true << 8 << 3;
    // The spin box was set to 9 before cancelling, yet the remembered count stays at 1: it is
    // taken over on acceptance, not on each change.
    QTest::newRow("rows cancelled") << true << 5 << 9 << false << 5 << 1;
    // 14 + 5 = 19 is cut to 16, and the 5 is remembered.
    QTest::newRow("5 columns asked on 14") << false << 14 << 5 << true << 16 << 5;
    QTest::newRow("columns cancelled") << false << 4 << 2 << false << 4 << 1;
}

void TestTableEditorCommands::addRowsAndColumns()
{
    QFETCH(bool, rows);
    QFETCH(int, start);
    QFETCH(int, asked);
    QFETCH(bool, ok);
    QFETCH(int, result);
    QFETCH(int, remembered);
    MPTable table = rows ? numbered(start, 2) : numbered(2, start);
    TableEditor editor(table);
    QString shown;
    // Stands in for the user: it notes the number the dialog opened with, enters the wanted one
    // and closes the dialog. If the hook is not called, shown stays empty and the first comparison
    // after the command fails.
    TableEditor::setDialogHook([&](QDialog &dialog) {
        auto *spin = dialog.findChild<QSpinBox *>(rows ? "NumRowsSpinBox" : "NumColumnsSpinBox");
        shown = QString::number(spin->value());
        spin->setValue(asked);
        if (ok)
            dialog.accept();
        else
            dialog.reject();
        return dialog.result();
    });
    if (rows)
        editor.editAppendRow();
    else
        editor.editAppendColumn();
    QCOMPARE(shown, QString("1"));
    QCOMPARE(rows ? editor.grid()->rowCount() : editor.grid()->columnCount(), result);
    QCOMPARE(rows ? TableEditor::m_numRowsToAdd : TableEditor::m_numColumnsToAdd, remembered);
    if (result != start) {
        // Counting from 0, the old size is the index of the first added row or column: 3 rows
        // added to 5 make row 5 current, in column 0.
        QCOMPARE(rows ? editor.grid()->currentRow() : editor.grid()->currentColumn(), start);
        QCOMPARE(rows ? editor.grid()->currentColumn() : editor.grid()->currentRow(), 0);
        QCOMPARE(editor.undoStack()->count(), 1);
    } else {
        QCOMPARE(editor.undoStack()->count(), 0);
    }
}

// The value is the number the command is given and the number expected under the role. The font
// row is the exception: its expected value is a name, so its 0 is not compared.
void TestTableEditorCommands::styleFields_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("role");
    QTest::newRow("left") << "left" << 1 << int(TableCellRoles::TextAlignment);
    QTest::newRow("right") << "right" << 2 << int(TableCellRoles::TextAlignment);
    QTest::newRow("center") << "center" << 3 << int(TableCellRoles::TextAlignment);
    QTest::newRow("plain") << "plain" << 0 << int(TableCellRoles::TextStyle);
    QTest::newRow("font") << "font" << 0 << int(TableCellRoles::TextFont);
    QTest::newRow("size") << "size" << 18 << int(TableCellRoles::TextSize);
    QTest::newRow("double bottom line") << "hline" << 8 << int(TableCellRoles::HLineStyle);
    QTest::newRow("dotted right line") << "vline" << 5 << int(TableCellRoles::VLineStyle);
    QTest::newRow("75 % background") << "background" << 6 << int(TableCellRoles::BackgroundPattern);
    QTest::newRow("bottom line colour") << "hcolor" << 33 << int(TableCellRoles::HLineColor);
    QTest::newRow("right line colour") << "vcolor" << 41 << int(TableCellRoles::VLineColor);
    QTest::newRow("background colour") << "bcolor" << 12 << int(TableCellRoles::BackgroundColor);
    QTest::newRow("text colour") << "tcolor" << 2 << int(TableCellRoles::TextColor);
}

void TestTableEditorCommands::styleFields()
{
    QFETCH(QString, command);
    QFETCH(int, value);
    QFETCH(int, role);
    MPTable table = styledTable();
    TableEditor editor(table, colors(), TableTestSupport::labelOptions());
    // Selects the block from row 1, column 1 to row 2, column 2, away from the grid's first row
    // and column, so a command that reaches too far shows up on either side.
    select(editor, 1, 1, 2, 2);
    QMenu *fontMenu = editor.editorMenus()[3];
    QMenu *sizeMenu = editor.editorMenus()[4];
    checkOneStep(editor, [&]() {
        if (command == "left")
            editor.formatAlignLeft();
        else if (command == "right")
            editor.formatAlignRight();
        else if (command == "center")
            editor.formatAlignCenter();
        else if (command == "plain")
            editor.stylePlain();
        else if (command == "font")
            editor.fontMenuTriggered(withData(fontMenu, 0));
        else if (command == "size")
            editor.sizeMenuTriggered(withData(sizeMenu, value));
        else if (command == "hline")
            editor.cellHLineTriggered(withData(editor.getHLineActions(), value));
        else if (command == "vline")
            editor.cellVLineTriggered(withData(editor.getVLineActions(), value));
        else if (command == "background")
            editor.cellBackgroundTriggered(withData(editor.getBackgroundActions(), value));
        else if (command == "hcolor")
            editor.getHLineColorAction()->chooseColor(value);
        else if (command == "vcolor")
            editor.getVLineColorAction()->chooseColor(value);
        else if (command == "bcolor")
            editor.getBackgroundColorAction()->chooseColor(value);
        else
            editor.getTextColorAction()->chooseColor(value);
    });
    // The field changed in the four selected cells, nothing else anywhere.
    const QVariant expected = command == "font" ? QVariant(QString("Alpha Serif")) : QVariant(value);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c) {
            const bool selected = r >= 1 && r <= 2 && c >= 1 && c <= 2;
            QTableWidgetItem *cell = item(editor, r, c);
            // The table still holds the original styles, since the editor writes to it on accept
            // and this test does not call that.
            MPTableCellStyle original = table.getCellStyle(r, c);
            // A loose item outside the grid, filled by the same setCellValues that the editor
            // uses. It gives the untouched value of each role to compare with.
            QTableWidgetItem reference;
            editor.setCellValues(&reference, original, TableCellRoles::WholeStyle);
            // Relies on the style roles being consecutive numbers from TextFont to VLineColor,
            // with the roles of the data rows among them.
            for (int f = TableCellRoles::TextFont; f <= TableCellRoles::VLineColor; ++f) {
                const QVariant now = cell->data(f);
                // The changed field is compared as text, so an int and another variant type with
                // the same content count as equal.
                if (selected && f == role)
                    QCOMPARE(now.toString(), expected.toString());
                else
                    QCOMPARE(now, reference.data(f));
            }
            QCOMPARE(cell->text(), table.getCellText(r, c));
        }
    // The command's own group shows the new value.
    if (command == "size")
        QVERIFY(withData(sizeMenu, 18)->isChecked());
    if (command == "font")
        QVERIFY(withData(fontMenu, 0)->isChecked());
    if (command == "hline")
        QVERIFY(withData(editor.getHLineActions(), 8)->isChecked());
    if (command == "hcolor")
        QCOMPARE(editor.getHLineColorAction()->getDefaultValue(), 33);
    if (command == "left")
        QVERIFY(editor.getAlignmentActions()[0]->isChecked() && !editor.getAlignmentActions()[2]->isChecked());
}

void TestTableEditorCommands::styleBitsToggleFromTheCurrentCell()
{
    MPTable table = TableTestSupport::table(2, 2, {"a", "b", "c", "d"});
    MPTableCellStyle italic = table.getCellStyle(0, 0);
    // Text styles are bits added together. Here (0, 0) has 2 for italic and (1, 1) has 4 for
    // underline, so the selected cells disagree before the first command.
    italic.textStyle = 2;
    table.setCell(0, 0, italic, "a");
    MPTableCellStyle underlined = italic;
    underlined.textStyle = 4;
    table.setCell(1, 1, underlined, "d");
    TableEditor editor(table);
    select(editor, 0, 0, 1, 1);
    QCOMPARE(editor.getCurrentTextStyle(), 2);
    // The new style is worked out from the current cell and given to the whole selection: 2 with
    // bold's 1 added is 3. Cell (1, 1) takes 3 as well and so loses its underline.
    editor.styleBold();
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            QCOMPARE(editor.getCellValues(r, c).textStyle, 3);
    QVERIFY(item(editor, 1, 1)->font().bold() && item(editor, 1, 1)->font().italic());
    QVERIFY(!item(editor, 1, 1)->font().underline());
    // The current cell already has italic, so the command takes it away from all: 3 - 2 = 1.
    editor.styleItalic();
    QCOMPARE(editor.getCellValues(1, 0).textStyle, 1);
    editor.styleStrikeout();
    editor.styleOverline();
    editor.styleUnderline();
    QCOMPARE(editor.getCellValues(0, 1).textStyle, 1 + 4 + 8 + 16);
    QCOMPARE(editor.undoStack()->count(), 5);
    // Collected in the order of the action list, not of the calls, so Strikeout comes last
    // although it was switched on before the other two.
    QStringList checked;
    for (QAction *a : editor.getStyleActions())
        if (a->isChecked())
            checked << a->text();
    QCOMPARE(checked, QStringList({"Bold", "Underline", "Overline", "Strikeout"}));
}

void TestTableEditorCommands::nothingSelectedChangesNothing()
{
    MPTable table = styledTable();
    TableEditor editor(table);
    select(editor, 0, 0, 1, 1);
    // Leaves a real step on the stack and a live selection, so the later comparison is with a
    // count above zero.
    editor.editInsertRow();
    QVERIFY(!editor.grid()->selectedRanges().isEmpty());
    // Clearing the selection leaves the current cell in place. The style and clear commands must
    // not fall back on it, unlike row and column insertion, which does.
    editor.grid()->clearSelection();
    const MPTable before = tableOf(editor);
    const int steps = editor.undoStack()->count();
    editor.formatAlignRight();
    editor.styleBold();
    editor.cellHLineTriggered(withData(editor.getHLineActions(), 6));
    editor.getTextColorAction()->chooseColor(3);
    editor.getBackgroundColorAction()->chooseColor(9);
    editor.editClear();
    QVERIFY(sameGrid(tableOf(editor), before));
    QCOMPARE(editor.undoStack()->count(), steps);
}

void TestTableEditorCommands::colourActionSendingNoneChangesNothing()
{
    MPTable table = styledTable();
    TableEditor editor(table);
    select(editor, 0, 0, 2, 4);
    const MPTable before = tableOf(editor);
    // -1 is the number for no colour. All 15 cells are selected, so a command that took it as a
    // colour would show in the cells, or in the frame for the last action.
    editor.getHLineColorAction()->chooseColor(-1);
    editor.getVLineColorAction()->chooseColor(-1);
    editor.getBackgroundColorAction()->chooseColor(-1);
    editor.getTextColorAction()->chooseColor(-1);
    editor.getFrameColorAction()->chooseColor(-1);
    editor.cellHLineTriggered(nullptr);
    QVERIFY(sameGrid(tableOf(editor), before));
    QCOMPARE(editor.undoStack()->count(), 0);
}

void TestTableEditorCommands::escapesOnTheCurrentCell_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("result");
    QTest::newRow("superscript") << "2" << 12 << "\\u2\\n";
    // An empty cell still gets both escapes, the opening one and the closing \\n, with nothing
    // between them.
    QTest::newRow("superscript on an empty cell") << "" << 12 << "\\u\\n";
    QTest::newRow("subscript") << "i" << 11 << "\\di\\n";
    QTest::newRow("alternate font") << "ab" << 13 << "\\fab\\n";
    QTest::newRow("normal removes every escape") << "\\ux\\n" << 10 << "x";
    // Escapes are matched by case: \\d, \\f and \\n go, while \\U stays as ordinary text.
    QTest::newRow("normal keeps other text") << "a\\db\\fc\\n\\U" << 10 << "abc\\U";
}

void TestTableEditorCommands::escapesOnTheCurrentCell()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(QString, result);
    MPTable table = TableTestSupport::table(1, 2, {"keep", text});
    TableEditor editor(table);
    editor.grid()->setCurrentCell(0, 1);
    const std::function<void()> commands[] = {[&] { editor.styleNormal(); }, [&] { editor.styleSub(); },
                                              [&] { editor.styleSuper(); }, [&] { editor.styleAltFont(); }};
    // Types run from 10 to 13 and the array must keep that order: normal, subscript, superscript,
    // alternate font. Type 12 picks index 2.
    checkOneStep(editor, commands[type - 10]);
    // The full name is needed because the fetched variable text hides the helper of the same name.
    QCOMPARE(TableEditorSupport::text(editor, 0, 1), result);
    QCOMPARE(TableEditorSupport::text(editor, 0, 0), QString("keep"));
}

void TestTableEditorCommands::escapesInTheCellEditor_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("selected");
    // In "x abc y" positions 2 to 5 enclose abc. The escapes go in on both sides, and the
    // selection still covers just abc, so another command would act on the same letters.
    QTest::newRow("superscript around abc") << 12 << 2 << 5 << "x \\uabc\\n y" << "abc";
    QTest::newRow("subscript around abc") << 11 << 2 << 5 << "x \\dabc\\n y" << "abc";
    QTest::newRow("alternate font around abc") << 13 << 2 << 5 << "x \\fabc\\n y" << "abc";
    // Normal puts one \\n before the selected text, keeps the text and drops the selection.
    QTest::newRow("normal at the selection start") << 10 << 2 << 5 << "x \\nabc y" << "";
    // Equal positions mean a bare cursor. Just the opening escape goes in at position 1, with no
    // closing \\n.
    QTest::newRow("superscript at the cursor") << 12 << 1 << 1 << "x\\u abc y" << "";
}

void TestTableEditorCommands::escapesInTheCellEditor()
{
    QFETCH(int, type);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, result);
    QFETCH(QString, selected);
    MPTable table = TableTestSupport::table(1, 1, {"x abc y"});
    TableEditor editor(table);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // The open cell editor changes what doSubSuper works on: the text and cursor in that editor
    // instead of the whole text of the current cell.
    editor.grid()->editItem(item(editor, 0, 0));
    TableEditorLineEdit *cellEditor = editor.delegate()->currentEditor();
    QVERIFY(cellEditor);
    QTextCursor cursor = cellEditor->textCursor();
    cursor.setPosition(from);
    // Keeping the anchor at the first position turns the move into a selection. With equal
    // positions nothing is selected.
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cellEditor->setTextCursor(cursor);
    editor.doSubSuper(type);
    QCOMPARE(cellEditor->toPlainText(), result);
    QCOMPARE(cellEditor->textCursor().selectedText(), selected);
    // The cell takes it when the edit ends.
    QCOMPARE(text(editor, 0, 0), QString("x abc y"));
    // Tab ends the edit and stores the text. The cellEditor pointer is not used after this, as the
    // editor widget closes with the edit.
    QTest::keyClick(cellEditor, Qt::Key_Tab);
    // The cell stores the reduced form of what was typed, so the expected text goes through the
    // same function.
    const QString stored = MPLabel::reduceStyleString(result);
    QCOMPARE(text(editor, 0, 0), stored);
    // A step only when the reduced text differs from the cell's.
    QCOMPARE(editor.undoStack()->count(), stored == "x abc y" ? 0 : 1);
}

void TestTableEditorCommands::fontAndSizeDialogs()
{
    MPTable table = TableTestSupport::table(1, 1, {"a"});
    TableEditor editor(table);
    select(editor, 0, 0, 0, 0);
    QMenu *sizeMenu = editor.editorMenus()[4];
    QMenu *fontMenu = editor.editorMenus()[3];
    QVERIFY(withData(sizeMenu, 12)->isChecked());
    const MPTable before = tableOf(editor);
    bool accept = false;
    QString offeredFamily;
    ValuePicker::Dialogs dialogs;
    // The family goes both ways: it comes in as the cell's present font and goes out as the chosen
    // one.
    dialogs.fontSelection = [&](QString &family, QWidget *) {
        offeredFamily = family;
        if (accept)
            family = QStringLiteral("Chosen Family");
        return accept;
    };
    // This dialog returns just whether it was accepted. The size itself travels through the shared
    // setting otherTextSize.
    dialogs.customFontSize = [&](QWidget *) {
        if (accept)
            MPApplication::instance()->miscSettings().otherTextSize = 40;
        return accept;
    };
    ValuePicker::setDialogs(dialogs);
    // Cancelled: nothing changes and the size menu marks nothing.
    const auto moreFonts = [fontMenu] {
        // Looked up again on each call, so no action pointer is kept across a command that changes
        // the list of recent fonts.
        QAction *more = nullptr;
        for (QAction *a : fontMenu->actions())
            if (a->text() == QLatin1String("More Fonts..."))
                more = a;
        return more;
    };
    // Makes sure the entry exists. Otherwise the cancelled case below could pass with a null
    // action and no dialog asked.
    QVERIFY(moreFonts());
    // -1 marks the size entry that asks for a number instead of carrying one.
    editor.sizeMenuTriggered(withData(sizeMenu, -1));
    editor.fontMenuTriggered(moreFonts());
    QVERIFY(sameGrid(tableOf(editor), before));
    for (QAction *a : sizeMenu->actions())
        QVERIFY(!a->isChecked());
    QCOMPARE(editor.undoStack()->count(), 0);
    // Accepted: the cells take the family and the size, one step each.
    accept = true;
    editor.fontMenuTriggered(moreFonts());
    // The cancelled round changed nothing, so the dialog must be offered the font the cell had at
    // the start.
    QCOMPARE(offeredFamily, before.getCell(0, 0).style.textFont);
    QCOMPARE(tableOf(editor).getCell(0, 0).style.textFont, QStringLiteral("Chosen Family"));
    QVERIFY(MPApplication::instance()->getRecentFonts().contains(QStringLiteral("Chosen Family")));
    QCOMPARE(editor.undoStack()->count(), 1);
    editor.sizeMenuTriggered(withData(sizeMenu, -1));
    QCOMPARE(tableOf(editor).getCell(0, 0).style.textSize, 40);
    // The chosen size must now have its own entry in the menu, and be checked. The first half
    // guards against a null action.
    QVERIFY(withData(sizeMenu, 40) && withData(sizeMenu, 40)->isChecked());
    QCOMPARE(editor.undoStack()->count(), 2);
    // Cleanup does not reset these dialogs, and they refer to local variables of this test, so
    // they are replaced here before it returns.
    ValuePicker::setDialogs(ValuePicker::Dialogs());
}

void TestTableEditorCommands::frameIsTableWide()
{
    MPTable table = numbered(3, 3);
    TableEditor editor(table);
    select(editor, 0, 0, 0, 0);
    // Kept from before both frame commands and compared after them, to show that the frame belongs
    // to the table and leaves the cells alone, even with a cell selected.
    const QVector<MPTableCell> cells = tableOf(editor).getCells();
    checkOneStep(editor, [&] { editor.frameStyleTriggered(withData(editor.getFrameStyleActions(), 5)); });
    QCOMPARE(editor.getFrameStyle(), 5);
    QCOMPARE(editor.framePreview()->getFrameStyle(), 5);
    QVERIFY(withData(editor.getFrameStyleActions(), 5)->isChecked());
    checkOneStep(editor, [&] { editor.getFrameColorAction()->chooseColor(40); });
    QCOMPARE(editor.getFrameColor(), 40);
    QCOMPARE(editor.framePreview()->getFrameColor(), 40);
    QVERIFY(tableOf(editor).getCells() == cells);
    // Accepting writes the editor's state into the MPTable it was opened on. The check after it
    // reads that table, not the editor.
    editor.accept();
    QVERIFY(table.getFrameStyle() == MPTableFrameStyle(5, 40));
}

void TestTableEditorCommands::formatOptions()
{
    MPTable table = styledTable();
    TableEditor editor(table);
    // Cancelling comes first, so the expected values follow from one editor: 40 and no step, then
    // 75 and one step.
    for (bool ok : {false, true}) {
        TableEditor::setDialogHook([ok](QDialog &dialog) {
            dialog.findChild<QSpinBox *>("minColumnSpinBox")->setValue(75);
            if (ok)
                dialog.accept();
            else
                dialog.reject();
            return dialog.result();
        });
        editor.formatOptions();
        QCOMPARE(editor.getTableOptions().minColumnSize, ok ? 75 : 40);
        QCOMPARE(editor.undoStack()->count(), ok ? 1 : 0);
    }
    editor.undoStack()->undo();
    QCOMPARE(editor.getTableOptions().minColumnSize, 40);
    // Brings 75 back before accepting; without it the table would receive the undone value 40.
    editor.undoStack()->redo();
    editor.accept();
    QCOMPARE(table.getTableOptions().minColumnSize, 75);
    // The dialog changed one field, and the other options must come through unchanged.
    QCOMPARE(table.getTableOptions().packColumns, true);
}

void TestTableEditorCommands::fileNew()
{
    MPTable table = styledTable();
    TableEditor editor(table);
    {
        // Answers the question with No and records its text while it exists. The braces end it
        // before the object that answers Yes is made.
        Messages no(QMessageBox::No);
        editor.fileNew();
        QCOMPARE(no.texts, QStringList({"Create a new table, deleting any current cells?"}));
    }
    QCOMPARE(editor.grid()->rowCount(), 3);
    {
        Messages yes(QMessageBox::Yes);
        editor.fileNew();
    }
    // A new table is two by two with empty texts and default styles, whatever size the old one
    // had.
    QCOMPARE(editor.grid()->rowCount(), 2);
    QCOMPARE(editor.grid()->columnCount(), 2);
    QCOMPARE(text(editor, 1, 1), QString());
    QVERIFY(editor.getCellValues(1, 1) == MPApplication::instance()->tableDefaults().bodyCellStyle);
    QCOMPARE(editor.undoStack()->count(), 1);
    // The replacement is a single step, so one undo brings back all three rows, down to the text
    // of the last cell.
    editor.undoStack()->undo();
    QCOMPARE(editor.grid()->rowCount(), 3);
    QCOMPARE(text(editor, 2, 4), QString("r2c4"));
}

void TestTableEditorCommands::fileOpenPastesTexts()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cells.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Tabs separate cells, and the two lines end differently, so both kinds of line end must be
    // understood.
    file.write("a\tb\tc\r\nd\te\tf\n");
    file.close();
    MPApplication::setFileDialogHook([&](MPApplication::FileDialogKind, const QString &, const QString &,
                                         const QString &) { return path; });
    MPTable table = styledTable();
    TableEditor editor(table);
    editor.grid()->setCurrentCell(1, 3);
    // Cell (2, 4) receives the text e. Its style is kept here to show that opening a file replaces
    // texts but not styles.
    const MPTableCellStyle kept = editor.getCellValues(2, 4);
    editor.fileOpen();
    // Pasting starts at the current cell, row 1, column 3. Three columns reach column 5, so the
    // grid of five grows to six.
    QCOMPARE(editor.grid()->columnCount(), 6);
    QCOMPARE(text(editor, 1, 3), QString("a"));
    QCOMPARE(text(editor, 1, 5), QString("c"));
    QCOMPARE(text(editor, 2, 4), QString("e"));
    QCOMPARE(text(editor, 0, 3), QString("r0c3"));
    QVERIFY(editor.getCellValues(2, 4) == kept);
    QCOMPARE(editor.getFrameStyle(), 5);
    QCOMPARE(editor.undoStack()->count(), 1);
    // Cancelling the file dialog changes nothing.
    MPApplication::setFileDialogHook([](MPApplication::FileDialogKind, const QString &, const QString &,
                                        const QString &) { return QString(); });
    // An empty path is what a cancelled dialog gives, and it must add no step to the one already
    // there.
    editor.fileOpen();
    QCOMPARE(editor.undoStack()->count(), 1);
}

void TestTableEditorCommands::fileOpenRefusesTooLargeText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("large.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Ten characters over the limit. Each x is one byte, so the file's size and its length as text
    // are the same.
    file.write(QByteArray(TableEditor::MaxPastedTextChars + 10, 'x'));
    file.close();
    MPApplication::setFileDialogHook([&](MPApplication::FileDialogKind, const QString &, const QString &,
                                         const QString &) { return path; });
    MPTable table = styledTable();
    TableEditor editor(table);
    const MPTable before = tableOf(editor);
    Messages messages;
    editor.fileOpen();
    QCOMPARE(messages.texts, QStringList({"Sorry, not enough memory to fully complete this operation."}));
    // The text is refused as a whole: no part of it up to the limit may end up in the grid.
    QVERIFY(sameGrid(tableOf(editor), before));
}

void TestTableEditorCommands::clearEmptiesTextsKeepsStyles()
{
    MPTable table = styledTable();
    TableEditor editor(table);
    // Rows 0 to 1 and columns 1 to 3, six cells in all, with untouched cells to the left, to the
    // right and below.
    select(editor, 0, 1, 1, 3);
    checkOneStep(editor, [&] { editor.editClear(); });
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c) {
            const bool cleared = r <= 1 && c >= 1 && c <= 3;
            QCOMPARE(text(editor, r, c), cleared ? QString() : table.getCellText(r, c));
            QVERIFY(editor.getCellValues(r, c) == table.getCellStyle(r, c));
        }
    editor.editSelectAll();
    // selectedItems lists cells that have an item, so 15 for the 3 by 5 grid also shows that the
    // cleared cells kept theirs.
    QCOMPARE(editor.grid()->selectedItems().size(), 15);
}

// The moc include that follows is needed because a class with Q_OBJECT is declared in a source
// file instead of a header.
MP_TEST_MAIN(TestTableEditorCommands)
#include "tst_tableeditorcommands.moc"
