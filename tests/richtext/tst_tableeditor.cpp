/*
 * Opens TableEditor on prepared tables, some unshown, some visible, some modal, and reads the
 * outcome from the grid, the menu check marks, the undo stack and the table handed back. Typically
 * a test selects cells, calls an editor slot or sends a key, then checks styles or texts; accept()
 * writes the result into the caller's table and reject() leaves it as it was. Hooks take the place
 * of windows that would block, letting test code act inside them. Hooks, auto resize, window
 * geometry, clipboard and table defaults outlive an editor, so init and cleanup have to reset them
 * around the tests.
 */
#include "TableEditorSupport.h"
#include "core/Accessors.h"
#include "richtext/TableEditorProxyStyle.h"
#include "support/MPTestMain.h"
#include "widgets/controls/ColorPalettePopup.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

using namespace TableEditorSupport;

// Needed for the QTest column of type MPTable in roundTrip_data, as QtTest stores the values of
// its rows through the metatype system.
Q_DECLARE_METATYPE(MPTable)

// The table editor window: opening on a table, handing back an equal one,
// OK and Cancel, its menus and their check marks, navigation, its own keys
// while it runs modally, auto resize and how it looks.
class TestTableEditor : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init and cleanup around each data row as well, so rows of one test cannot pass
    // state to one another either.
    void init();
    void cleanup();
    void opensOnEmptyTableWithDefaults();
    void opensOnStyledTable();
    void headerStyleIsOwnedAndSetOnlyOnWindows();
    void roundTrip_data();
    void roundTrip();
    void okHandsBackEditsCancelChangesNothing();
    void entryPointThroughHook();
    void defaultsSetOnOkResetAtOnce();
    void menusAndTexts();
    void checkMarksFollowSelection();
    void noSelectionShowsOnlyStyleBits();
    void arrowsGrowAtTheEdges_data();
    void arrowsGrowAtTheEdges();
    void editEndKeysMove_data();
    void editEndKeysMove();
    void keysWhileModal_data();
    void keysWhileModal();
    void acceptKeepsTextBeingTyped();
    void autoResize();
    void geometryFollowsLastAccepted();
    void contextMenuSharesActions();
    void screenshot();

private:
    // A copy of the application's table defaults, taken in init and put back in cleanup, because
    // several tests overwrite them.
    MPTableDefaults savedDefaults;
};

namespace {
// Closes the modal editor whatever the driving code did.
struct Closer {
    QDialog *dialog;
    ~Closer()
    {
        if (dialog && dialog->isVisible())
            dialog->reject();
    }
};

// Compares the parts of a table that the editor has to hand back unchanged. The frame rectangle
// and the colour table are left out because accept() replaces them; roundTrip checks these two
// separately.
bool sameTable(const MPTable &a, const MPTable &b)
{
    return a.getRows() == b.getRows() && a.getColumns() == b.getColumns() && a.getCells() == b.getCells() &&
           a.getFrameStyle() == b.getFrameStyle() && a.getTableOptions() == b.getTableOptions() &&
           a.getFlags() == b.getFlags();
}

// Separators are skipped, so the expected lists fix the order of the entries but not how they are
// grouped.
QStringList actionTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

QStringList checkedTexts(const QVector<QAction *> &actions)
{
    QStringList texts;
    for (QAction *action : actions)
        if (action->isChecked())
            texts << action->text();
    return texts;
}

// Returns the first checked action, or null if there is none. It serves the menus where a single
// mark is expected, such as the sizes.
QAction *checkedIn(QMenu *menu)
{
    for (QAction *action : menu->actions())
        if (action->isChecked())
            return action;
    return nullptr;
}
} // namespace

void TestTableEditor::init()
{
    savedDefaults = MPApplication::instance()->tableDefaults();
    // These are static members shared by all editors. Left as they were, the switch or window size
    // of one test would decide how the editor of the next one opens.
    TableEditor::m_autoResize = false;
    TableEditor::m_geometry.clear();
    QApplication::clipboard()->clear();
}

void TestTableEditor::cleanup()
{
    // tableDefaults() gives access to the application's own object, so assigning to it restores
    // the defaults in place. Cleanup also runs after a failed test.
    MPApplication::instance()->tableDefaults() = savedDefaults;
    // The hooks are lambdas that in part capture locals of a test by reference. Kept beyond that
    // test, they would refer to variables that no longer exist.
    TableEditor::setExecHook(nullptr);
    TableEditor::setDialogHook(nullptr);
    TableEditor::setMenuHook(nullptr);
    TableEditor::m_autoResize = false;
}

void TestTableEditor::headerStyleIsOwnedAndSetOnlyOnWindows()
{
    MPTable table;
    // A QPointer becomes null when its object is deleted, which lets the test see after the scope
    // whether the style went away together with the editor.
    QPointer<const QStyle> style;
    {
        TableEditor editor(table);
        style = editor.headerStyle();
        QVERIFY(style);
        // Both headers use the style on Windows and neither does elsewhere: the comparison has to
        // equal the platform test, not simply be true.
        for (const QHeaderView *header : {editor.grid()->horizontalHeader(), editor.grid()->verticalHeader()})
            QCOMPARE(header->style() == style, isWinOS());
    }
    // QWidget::setStyle does not take ownership, so the style's end with the editor has to come
    // from the editor itself.
    QVERIFY(!style);
}

void TestTableEditor::opensOnEmptyTableWithDefaults()
{
    // Each of the four cell styles differs from the built-in one in another field, so a mix-up
    // between two regions cannot go unnoticed.
    MPTableDefaults defaults;
    defaults.topLeftCellStyle.textSize = 21;
    defaults.firstRowStyle.backgroundPattern = 5;
    defaults.firstColumnStyle.hLineStyle = 8;
    defaults.bodyCellStyle.textFont = QStringLiteral("Courier");
    defaults.frameStyle = MPTableFrameStyle(6, 3);
    MPApplication::instance()->tableDefaults() = defaults;
    // A table without cells opens as a 2 by 2 grid, the smallest size at which the four regions
    // show: the corner, the rest of the first row, the rest of the first column and the body.
    MPTable table;
    TableEditor editor(table);
    QCOMPARE(editor.grid()->rowCount(), 2);
    QCOMPARE(editor.grid()->columnCount(), 2);
    QVERIFY(editor.getCellValues(0, 0) == defaults.topLeftCellStyle);
    QVERIFY(editor.getCellValues(0, 1) == defaults.firstRowStyle);
    QVERIFY(editor.getCellValues(1, 0) == defaults.firstColumnStyle);
    QVERIFY(editor.getCellValues(1, 1) == defaults.bodyCellStyle);
    QCOMPARE(editor.getFrameStyle(), 6);
    QCOMPARE(editor.getFrameColor(), 3);
    // The frame is held by the editor and shown by the preview, and both must start from the
    // defaults.
    QCOMPARE(editor.framePreview()->getFrameStyle(), 6);
    QCOMPARE(editor.framePreview()->getFrameColor(), 3);
    QCOMPARE(editor.windowTitle(), QString("Edit Table"));
}

void TestTableEditor::opensOnStyledTable()
{
    MPTable table = styledTable();
    TableEditor editor(table, colors(), TableTestSupport::labelOptions());
    QCOMPARE(editor.grid()->rowCount(), 3);
    QCOMPARE(editor.grid()->columnCount(), 5);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(text(editor, r, c), table.getCellText(r, c));
            QVERIFY(editor.getCellValues(r, c) == table.getCellStyle(r, c));
        }
    QCOMPARE(editor.getFrameStyle(), 5);
    QCOMPARE(editor.getFrameColor(), 2);
    QVERIFY(editor.getTableOptions() == table.getTableOptions());
    // Qt's own roles follow the style, for any view of the items.
    QTableWidgetItem *cell = item(editor, 1, 3);
    const MPTableCellStyle style = table.getCellStyle(1, 3);
    QCOMPARE(cell->font().family(), style.textFont);
    QCOMPARE(cell->font().pointSize(), style.textSize);
    // Bit 1 of the text style stands for bold and bit 2 for italic, so a value of 3 sets both.
    QCOMPARE(cell->font().bold(), bool(style.textStyle & 1));
    QCOMPARE(cell->font().italic(), bool(style.textStyle & 2));
    QCOMPARE(cell->foreground().color(), colors().at(style.textColor));
    // Alignment 1 is left, 2 is right and other values are centred. The vertical centre is part of
    // each case, as Qt::AlignCenter already includes it.
    const Qt::Alignment expected = style.textAlignment == 1   ? Qt::AlignLeft | Qt::AlignVCenter
                                   : style.textAlignment == 2 ? Qt::AlignRight | Qt::AlignVCenter
                                                              : Qt::AlignCenter;
    QCOMPARE(Qt::Alignment(cell->textAlignment()), expected);
}

void TestTableEditor::roundTrip_data()
{
    QTest::addColumn<MPTable>("table");
    QTest::newRow("styled 3 x 5 curve-fit table") << styledTable();
    QTest::newRow("one cell") << numbered(1, 1);
    // This is the largest grid the editor grows to; arrowsGrowAtTheEdges shows that the arrow keys
    // add nothing beyond it.
    QTest::newRow("full 64 x 16") << numbered(64, 16);
    MPTable old = numbered(2, 7);
    // The flag and the frame's colour have no visible effect in the editor here, but must still
    // come back with the table.
    old.setFlags(2);
    old.setFrameStyle(MPTableFrameStyle(1, 9));
    QTest::newRow("old curve-fit flag, no frame") << old;
    // The third text holds a real line break, one character, while the first and last hold a
    // backslash followed by a letter. The two kinds must not be turned into each other.
    MPTable escapes = TableTestSupport::table(2, 2, {"x\\u2\\n", "", "a\nb", "\\fq\\n"});
    QTest::newRow("escapes and a line break") << escapes;
}

void TestTableEditor::roundTrip()
{
    QFETCH(MPTable, table);
    MPTable edited = table;
    // A rectangle that is not empty is set first, so that the check below can tell whether
    // accept() really cleared it.
    edited.setFrameRect(QRectF(0, 0, 50, 50));
    TableEditor editor(edited, colors(), TableTestSupport::labelOptions());
    editor.accept();
    QVERIFY(sameTable(edited, table));
    QCOMPARE(edited.getFrameRect(), QRectF());
    QCOMPARE(edited.getColorTable(), colors());
    // Filling the grid while opening must not count as an edit, or the user could undo the table's
    // own contents.
    QCOMPARE(editor.undoStack()->count(), 0);
}

void TestTableEditor::okHandsBackEditsCancelChangesNothing()
{
    const MPTable original = styledTable();
    for (bool ok : {true, false}) {
        MPTable table = original;
        TableEditor editor(table);
        select(editor, 0, 0, 0, 1);
        // Clears and emboldens cells (0, 0) and (0, 1), then inserts a row above them. What was
        // row 0 is row 1 afterwards, which is why the checks below look there: the text of (1, 0)
        // is empty, and (1, 2) holds the old text of (0, 2).
        editor.editClear();
        editor.styleBold();
        editor.editInsertRow();
        if (ok)
            editor.accept();
        else
            editor.reject();
        if (!ok) {
            // The table must be untouched although three edits were made in the grid: the editor
            // works on its own contents until accept().
            QVERIFY(sameTable(table, original));
            continue;
        }
        QCOMPARE(table.getRows(), 4);
        QCOMPARE(table.getCellText(1, 0), QString());
        QCOMPARE(table.getCellText(1, 2), original.getCellText(0, 2));
        QVERIFY(table.getCellStyle(1, 1).textStyle & 1);
        // The number of rows changed, but the flags must be carried over as they were.
        QCOMPARE(table.getFlags(), original.getFlags());
    }
}

void TestTableEditor::entryPointThroughHook()
{
    for (bool ok : {true, false}) {
        MPTable table = numbered(2, 2);
        // The hook replaces the modal loop. It gets the finished editor, edits and closes it, and
        // its return value decides what editTable reports: true for OK, false for Cancel.
        TableEditor::setExecHook([ok](TableEditor &editor) {
            editor.grid()->item(1, 1)->setText("changed");
            if (ok)
                editor.accept();
            else
                editor.reject();
            return editor.result();
        });
        QCOMPARE(TableEditor::editTable(table), ok);
        // The cells made by numbered hold their own row and column, so after Cancel the text has
        // to read 1,1 again.
        QCOMPARE(table.getCellText(1, 1), ok ? QString("changed") : QString("1,1"));
    }
}

void TestTableEditor::defaultsSetOnOkResetAtOnce()
{
    MPApplication *app = MPApplication::instance();
    const MPTableDefaults before = app->tableDefaults();
    MPTable table = styledTable();
    {
        TableEditor editor(table);
        // The new defaults are only noted here and take effect on OK. The block after this one
        // repeats the call with accept() and expects the change.
        editor.fileSetdefaults();
        editor.reject();
    }
    QVERIFY(app->tableDefaults() == before);
    {
        TableEditor editor(table);
        editor.fileSetdefaults();
        editor.accept();
    }
    // The four default styles are taken from the cells (0, 0), (0, 1), (1, 0) and (1, 1), one from
    // each region of the table.
    QVERIFY(app->tableDefaults().topLeftCellStyle == table.getCellStyle(0, 0));
    QVERIFY(app->tableDefaults().firstRowStyle == table.getCellStyle(0, 1));
    QVERIFY(app->tableDefaults().firstColumnStyle == table.getCellStyle(1, 0));
    QVERIFY(app->tableDefaults().bodyCellStyle == table.getCellStyle(1, 1));
    QVERIFY(app->tableDefaults().frameStyle == table.getFrameStyle());
    {
        TableEditor editor(table);
        // Unlike setting, resetting works at once and stays in force although the editor is
        // cancelled. It goes back to the built-in values, not to those from before the test.
        editor.fileResetDefaults();
        editor.reject();
    }
    QVERIFY(app->tableDefaults() == MPTableDefaults());
}

void TestTableEditor::menusAndTexts()
{
    MPTable table = styledTable();
    TableEditor editor(table);
    QStringList titles;
    for (QMenu *menu : editor.editorMenus())
        titles << menu->title();
    QCOMPARE(titles, QStringList({"File", "Edit", "Format", "Font", "Size", "Style"}));
    // The menu bar has to be part of the window and not the system's own, since screenshot() looks
    // for it above the grid.
    QVERIFY(!editor.editorMenuBar()->isNativeMenuBar());
    QCOMPARE(actionTexts(editor.editorMenus()[0]),
             QStringList({"New Table...", "Open...", "Set Defaults", "Reset Defaults", "Close"}));
    QStringList edit = actionTexts(editor.editorMenus()[1]);
    // Only the start is compared, because the texts of an undo stack's actions can go on with the
    // name of a command. Both entries are then taken off, so that the rest can be compared as a
    // fixed list.
    QVERIFY(edit.first().startsWith("Undo"));
    edit.removeFirst();
    QVERIFY(edit.first().startsWith("Redo"));
    edit.removeFirst();
    QCOMPARE(edit, QStringList({"Cut", "Copy", "Paste", "Clear", "Copy Style", "Copy Table", "Select All",
                                "Auto Resize", "Insert Row", "Insert Column", "Add Rows", "Add Columns",
                                "Delete Rows", "Delete Columns"}));
    QCOMPARE(actionTexts(editor.editorMenus()[2]),
             QStringList({"Left", "Right", "Center", "Cell Horz. Line", "Cell Vert. Line", "Cell Background",
                          "Frame Style", "Frame Color", "Options..."}));
    QStringList style = actionTexts(editor.editorMenus()[5]);
    QCOMPARE(style, QStringList({"Plain", "Bold", "Italic", "Underline", "Overline", "Strikeout", "Color", "Normal",
                                 "Superscript", "Subscript", "Alt. Font"}));
    // Joins each text with the action's data, the code that is stored as the cell's line style.
    // Choosing Double, for example, stores 8. The order and the codes must stay as they are, or
    // tables would get other lines than the menu promises.
    QStringList lines;
    for (QAction *a : editor.getHLineActions())
        lines << a->text() + "=" + a->data().toString();
    QCOMPARE(lines, QStringList({"None=1", "Hairline=2", "1pt Solid=3", "2pt Solid=4", "2pt Gray=5", "3pt Solid=6",
                                 "3pt Gray=7", "Double=8"}));
    QStringList backgrounds;
    for (QAction *a : editor.getBackgroundActions())
        backgrounds << a->text();
    QCOMPARE(backgrounds,
             QStringList({"None", "Erase", "10% Fill", "25% Fill", "50% Fill", "75% Fill", "100% Fill"}));
    QStringList frames;
    for (QAction *a : editor.getFrameStyleActions())
        frames << a->text();
    QCOMPARE(frames, QStringList({"None", "1pt Box", "2pt Box", "3pt Box", "Shadow", "Double"}));
    // The first ten sizes and the last entry are compared.
    QStringList sizes = actionTexts(editor.editorMenus()[4]);
    QCOMPARE(sizes.mid(0, 10), QStringList({"8", "9", "10", "12", "14", "18", "20", "24", "28", "32"}));
    QCOMPARE(sizes.last(), QString("More..."));
    // The font list depends on the machine, so just its closing entry is fixed.
    QCOMPARE(actionTexts(editor.editorMenus()[3]).last(), QString("More Fonts..."));
    QCOMPARE(editor.editorAction("editInsertRowAction")->shortcut(), QKeySequence("Ctrl+Shift+R"));
    QCOMPARE(editor.editorAction("editAddColumnsAction")->shortcut(), QKeySequence("Ctrl+Alt+C"));
    QCOMPARE(editor.editorAction("formatOptionsAction")->shortcut(), QKeySequence("Ctrl+T"));
    QCOMPARE(editor.editorAction("styleSubAction")->shortcut(), QKeySequence("Ctrl+D"));
}

void TestTableEditor::checkMarksFollowSelection()
{
    MPTable table;
    table.setTableSize(2, 3, true);
    MPTableCellStyle style = styleWith(1, 4, 6, 5, 12, 3, 14, 9);
    style.textFont = TableTestSupport::family();
    for (int c = 0; c < 3; ++c) {
        MPTableCellStyle s = style;
        // The colour of the horizontal line is the one thing that differs across the first row:
        // 30, 31 and 32. It must show as mixed while the other values still show as common.
        s.hLineColor = 30 + c;
        table.setCell(0, c, s, "x");
        table.setCell(1, c, styleWith(2, 2, 2, 7, 40), "y");
    }
    TableEditor editor(table, colors(), TableTestSupport::labelOptions());
    select(editor, 0, 0, 0, 2);
    QCOMPARE(checkedTexts(editor.getAlignmentActions()), QStringList({"Left"}));
    QCOMPARE(checkedTexts(editor.getHLineActions()), QStringList({"2pt Solid"}));
    QCOMPARE(checkedTexts(editor.getVLineActions()), QStringList({"3pt Solid"}));
    QCOMPARE(checkedTexts(editor.getBackgroundActions()), QStringList({"50% Fill"}));
    QCOMPARE(checkedTexts(editor.getStyleActions()), QStringList({"Bold", "Italic"}));
    // A default value of -1 means that the selected cells have no common colour.
    QCOMPARE(editor.getHLineColorAction()->getDefaultValue(), -1);
    QCOMPARE(editor.getVLineColorAction()->getDefaultValue(), style.vLineColor);
    QCOMPARE(editor.getBackgroundColorAction()->getDefaultValue(), 12);
    QCOMPARE(editor.getTextColorAction()->getDefaultValue(), 9);
    QAction *size = checkedIn(editor.editorMenus()[4]);
    QVERIFY(size);
    QCOMPARE(size->data().toInt(), 14);
    // A selection across both rows differs in everything but the font.
    select(editor, 0, 1, 1, 1);
    QVERIFY(checkedTexts(editor.getAlignmentActions()).isEmpty());
    QVERIFY(checkedTexts(editor.getHLineActions()).isEmpty());
    QVERIFY(checkedTexts(editor.getBackgroundActions()).isEmpty());
    QVERIFY(!checkedIn(editor.editorMenus()[4]));
    QCOMPARE(editor.getTextColorAction()->getDefaultValue(), -1);
    // The style menu still shows the current cell's bits.
    QCOMPARE(checkedTexts(editor.getStyleActions()), QStringList({"Bold", "Italic"}));
    QCOMPARE(editor.getFrameColorAction()->getDefaultValue(), editor.getFrameColor());
}

void TestTableEditor::noSelectionShowsOnlyStyleBits()
{
    MPTable table = TableTestSupport::table(2, 2, {"a", "b", "c", "d"}, styleWith(3, 3, 3, 2, 7, 2));
    TableEditor editor(table);
    // The current cell is set first and the selection cleared after it, because setting the
    // current cell also selects it. What remains is a current cell without a selection. The menu
    // states are then worked out again by hand.
    editor.grid()->setCurrentCell(1, 1);
    editor.grid()->clearSelection();
    editor.setAllMenuStates();
    QVERIFY(checkedTexts(editor.getAlignmentActions()).isEmpty());
    QVERIFY(checkedTexts(editor.getHLineActions()).isEmpty());
    QVERIFY(checkedTexts(editor.getVLineActions()).isEmpty());
    QVERIFY(!checkedIn(editor.editorMenus()[3]));
    QVERIFY(!checkedIn(editor.editorMenus()[4]));
    QCOMPARE(editor.getTextColorAction()->getDefaultValue(), -1);
    // Text style 2 of the current cell still shows, while the marks that depend on a selection are
    // gone.
    QCOMPARE(checkedTexts(editor.getStyleActions()), QStringList({"Italic"}));
}

void TestTableEditor::arrowsGrowAtTheEdges_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("newRows");
    QTest::addColumn<int>("newColumns");
    // The points hold the column first and the row second, so QPoint(1, 63) is row 63, column 1.
    QTest::addColumn<QPoint>("current");
    QTest::newRow("down on the last of 63 rows adds row 64")
        << 63 << 2 << int(Qt::Key_Down) << 64 << 2 << QPoint(1, 63);
    QTest::newRow("down on the last of 64 rows does nothing")
        << 64 << 2 << int(Qt::Key_Down) << 64 << 2 << QPoint(1, 63);
    QTest::newRow("right on the last of 15 columns adds one")
        << 2 << 15 << int(Qt::Key_Right) << 2 << 16 << QPoint(15, 1);
    QTest::newRow("right on the last of 16 columns does nothing")
        << 2 << 16 << int(Qt::Key_Right) << 2 << 16 << QPoint(15, 1);
    QTest::newRow("up in the first row stays") << 3 << 3 << int(Qt::Key_Up) << 3 << 3 << QPoint(2, 0);
    QTest::newRow("left in the first column stays") << 3 << 3 << int(Qt::Key_Left) << 3 << 3 << QPoint(0, 2);
}

void TestTableEditor::arrowsGrowAtTheEdges()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, key);
    QFETCH(int, newRows);
    QFETCH(int, newColumns);
    QFETCH(QPoint, current);
    MPTable table = numbered(rows, columns);
    TableEditor editor(table);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // Up starts in row 0 and Left in column 0, each at the far end of the other direction; Down
    // and Right start in the last cell. With 63 rows and 2 columns, Down begins at row 62, column
    // 1 and must end at row 63, column 1.
    const int startRow = key == Qt::Key_Up ? 0 : rows - 1;
    const int startColumn = key == Qt::Key_Left ? 0 : columns - 1;
    editor.grid()->setCurrentCell(key == Qt::Key_Left ? rows - 1 : startRow,
                                  key == Qt::Key_Up ? columns - 1 : startColumn);
    editor.grid()->setFocus();
    // The key goes to the grid itself, which must be visible and have the focus for the press to
    // be handled as a user's would be.
    QTest::keyClick(editor.grid(), Qt::Key(key));
    QCOMPARE(editor.grid()->rowCount(), newRows);
    QCOMPARE(editor.grid()->columnCount(), newColumns);
    QCOMPARE(QPoint(editor.grid()->currentColumn(), editor.grid()->currentRow()), current);
    // Column 1 is read because column 0 has a default style of its own. A new row must take the
    // body style of the application's defaults, not that of the row above.
    if (newRows > rows)
        QVERIFY(editor.getCellValues(newRows - 1, 1) == MPApplication::instance()->tableDefaults().bodyCellStyle);
    // Growing is one undo step.
    QCOMPARE(editor.undoStack()->count(), newRows > rows || newColumns > columns ? 1 : 0);
}

void TestTableEditor::editEndKeysMove_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("column");
    QTest::addColumn<QPoint>("current");
    QTest::newRow("tab moves right") << int(Qt::Key_Tab) << 0 << QPoint(1, 0);
    // Unlike the right arrow key, Tab does not make the table grow when it leaves the last column.
    QTest::newRow("tab on the last column adds none") << int(Qt::Key_Tab) << 2 << QPoint(2, 0);
    QTest::newRow("backtab moves left") << int(Qt::Key_Backtab) << 2 << QPoint(1, 0);
    QTest::newRow("keypad enter moves down") << int(Qt::Key_Enter) << 1 << QPoint(1, 1);
}

void TestTableEditor::editEndKeysMove()
{
    QFETCH(int, key);
    QFETCH(int, column);
    QFETCH(QPoint, current);
    MPTable table = numbered(2, 3);
    TableEditor editor(table);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.grid()->setCurrentCell(0, column);
    editor.grid()->editItem(item(editor, 0, column));
    // The line edit exists only while a cell is being edited, so it is fetched after editItem and
    // not used again after the key that ends the edit.
    TableEditorLineEdit *cellEditor = editor.delegate()->currentEditor();
    QVERIFY(cellEditor);
    QTest::keyClicks(cellEditor, "new");
    // A keypad Enter arrives with the keypad modifier, which Tab and Backtab do not carry.
    QTest::keyClick(cellEditor, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // The old text is replaced and not extended: three typed letters leave exactly new in the
    // cell.
    QCOMPARE(text(editor, 0, column), QString("new"));
    QCOMPARE(editor.grid()->columnCount(), 3);
    QCOMPARE(QPoint(editor.grid()->currentColumn(), editor.grid()->currentRow()), current);
    // The typing is one step of the editor's undo.
    QCOMPARE(editor.undoStack()->count(), 1);
    editor.undoStack()->undo();
    // A single undo brings back the text that numbered gave the cell, such as 0,2 for column 2,
    // however many letters were typed.
    QCOMPARE(text(editor, 0, column), QString("0,%1").arg(column));
}

void TestTableEditor::keysWhileModal_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("check");
    QTest::newRow("Ctrl+A selects all") << "Ctrl+A" << "all selected";
    QTest::newRow("Ctrl+C copies") << "Ctrl+C" << "copied";
    QTest::newRow("Ctrl+X cuts") << "Ctrl+X" << "cut";
    QTest::newRow("Ctrl+V pastes") << "Ctrl+V" << "pasted";
    QTest::newRow("Ctrl+W closes with OK") << "Ctrl+W" << "closed";
    QTest::newRow("Ctrl+B makes bold") << "Ctrl+B" << "bold";
    QTest::newRow("Ctrl+L aligns left") << "Ctrl+L" << "left";
    QTest::newRow("Ctrl+Shift+R inserts a row") << "Ctrl+Shift+R" << "row inserted";
    QTest::newRow("Ctrl+Shift+C inserts a column") << "Ctrl+Shift+C" << "column inserted";
    QTest::newRow("Ctrl+U superscript") << "Ctrl+U" << "superscript";
    QTest::newRow("Ctrl+Z undoes") << "Ctrl+Z" << "undone";
    QTest::newRow("Ctrl+Alt+R adds rows") << "Ctrl+Alt+R" << "rows added";
    QTest::newRow("Ctrl+T opens the options") << "Ctrl+T" << "options";
}

void TestTableEditor::keysWhileModal()
{
    QFETCH(QString, keys);
    QFETCH(QString, check);
    MPTable table = numbered(3, 3);
    // One row of two cells, separated by a tab. Pasting it at (0, 0) therefore also fills (0, 1).
    QApplication::clipboard()->setText("p\tq");
    QString opened;
    // Stands in for the dialogs that the editor opens: it notes the dialog's name, enters 3 if
    // there is a field for the number of rows, and accepts. Without it, Ctrl+Alt+R and Ctrl+T
    // would wait for a user.
    TableEditor::setDialogHook([&](QDialog &dialog) {
        opened = dialog.objectName();
        if (auto *spin = dialog.findChild<QSpinBox *>("NumRowsSpinBox"))
            spin->setValue(3);
        dialog.accept();
        return dialog.result();
    });
    bool ran = false;
    // The timer is set before editTable is called, since that call blocks. It fires once the modal
    // loop is running, and the editor can then be found as the active modal widget.
    QTimer::singleShot(0, this, [&]() {
        auto *editor = qobject_cast<TableEditor *>(QApplication::activeModalWidget());
        QVERIFY(editor);
        // From here on, leaving the lambda in whatever way also closes the editor, so the call of
        // editTable returns.
        Closer closer{editor};
        ran = true;
        // Shortcuts work only in the active window, so the editor is activated and waited for
        // before a key is sent.
        QApplication::setActiveWindow(editor);
        QVERIFY(QTest::qWaitForWindowActive(editor));
        select(*editor, 0, 0, 0, 1);
        editor->grid()->setFocus();
        // Undo needs a step to take back, so the selected cells are made bold first.
        if (check == "undone")
            editor->styleBold();
        const QKeySequence sequence(keys);
        QTest::keySequence(editor->grid(), sequence);
        QTableWidget *grid = editor->grid();
        if (check == "all selected") {
            QCOMPARE(grid->selectedItems().size(), 9);
        } else if (check == "copied") {
            QCOMPARE(QApplication::clipboard()->text(), QString("0,0\t0,1"));
        } else if (check == "cut") {
            QCOMPARE(QApplication::clipboard()->text(), QString("0,0\t0,1"));
            QCOMPARE(text(*editor, 0, 0), QString());
        } else if (check == "pasted") {
            QCOMPARE(text(*editor, 0, 0), QString("p"));
            QCOMPARE(text(*editor, 0, 1), QString("q"));
        } else if (check == "closed") {
            QVERIFY(!editor->isVisible());
            QCOMPARE(editor->result(), int(QDialog::Accepted));
        } else if (check == "bold") {
            QCOMPARE(editor->getCellValues(0, 1).textStyle, 1);
        } else if (check == "left") {
            QCOMPARE(editor->getCellValues(0, 1).textAlignment, 1);
        } else if (check == "row inserted") {
            // One row is inserted per selected row and one column per selected column. The
            // selection covers one row and two columns, so the 3 by 3 table gets 4 rows here and 5
            // columns in the next case.
            QCOMPARE(grid->rowCount(), 4);
        } else if (check == "column inserted") {
            QCOMPARE(grid->columnCount(), 5);
        } else if (check == "superscript") {
            // The text is wrapped in the escapes for raised text and for the return to normal; the
            // cell's style is not involved.
            QCOMPARE(text(*editor, 0, 0), QString("\\u0,0\\n"));
        } else if (check == "undone") {
            QCOMPARE(editor->getCellValues(0, 1).textStyle, 0);
        } else if (check == "rows added") {
            QCOMPARE(opened, QString("AddTableRows"));
            // The 3 rows of the table and the 3 entered by the dialog hook.
            QCOMPARE(grid->rowCount(), 6);
        } else if (check == "options") {
            QCOMPARE(opened, QString("MPTableFormatOptions"));
        }
    });
    const bool accepted = TableEditor::editTable(table);
    // If the editor was not found, the lambda left early and none of its checks ran.
    QVERIFY(ran);
    // Ctrl+W is the one key that closes with OK. In the other cases Closer rejects the dialog, so
    // editTable returns false even though the grid was changed.
    QCOMPARE(accepted, check == "closed");
}

void TestTableEditor::acceptKeepsTextBeingTyped()
{
    MPTable table = numbered(2, 2);
    TableEditor editor(table);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.grid()->editItem(item(editor, 1, 0));
    QVERIFY(editor.delegate()->currentEditor());
    // No key ends the edit, so the text exists only in the open line edit. accept() has to commit
    // it before it collects the cells.
    QTest::keyClicks(editor.delegate()->currentEditor(), "typed");
    editor.accept();
    QCOMPARE(table.getCellText(1, 0), QString("typed"));
}

void TestTableEditor::autoResize()
{
    MPTable table = numbered(2, 2);
    TableEditor editor(table);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTableWidget *grid = editor.grid();
    const int before = grid->columnWidth(1);
    // The text is set on the item directly, so receiveCellModified is called to tell the editor,
    // much as the end of a user's edit would. With the switch off the column keeps its width.
    item(editor, 0, 1)->setText("a much longer text than before, in one cell");
    editor.receiveCellModified(0, 1);
    QCOMPARE(grid->columnWidth(1), before);
    editor.editorAction("editAutoResizeAction")->setChecked(true);
    QVERIFY(TableEditor::m_autoResize);
    // The width is read without a further edit: switching on must resize the existing columns at
    // once.
    const int resized = grid->columnWidth(1);
    QVERIFY(resized > before + 50);
    // The column takes exactly the width that the delegate asks for its longest cell, here the one
    // in row 0.
    QCOMPARE(resized, editor.delegate()->sizeHint(QStyleOptionViewItem(), grid->model()->index(0, 1)).width());
    // Later edits follow their contents.
    item(editor, 1, 0)->setText("another rather long text");
    editor.receiveCellModified(1, 0);
    QCOMPARE(grid->columnWidth(0),
             editor.delegate()->sizeHint(QStyleOptionViewItem(), grid->model()->index(1, 0)).width());
    // A second editor starts with the switch on.
    TableEditor second(table);
    QVERIFY(second.editorAction("editAutoResizeAction")->isChecked());
}

void TestTableEditor::geometryFollowsLastAccepted()
{
    MPTable table = numbered(2, 2);
    {
        TableEditor editor(table);
        editor.show();
        editor.resize(610, 455);
        // Closing with OK stores the window's size for the next editor. The block below resizes to
        // 500 x 400 and cancels, and that size must be forgotten.
        editor.accept();
    }
    {
        TableEditor editor(table);
        QCOMPARE(editor.size(), QSize(610, 455));
        editor.show();
        editor.resize(500, 400);
        editor.reject();
    }
    TableEditor again(table);
    QCOMPARE(again.size(), QSize(610, 455));
}

void TestTableEditor::contextMenuSharesActions()
{
    MPTable table = numbered(2, 2);
    TableEditor editor(table);
    select(editor, 0, 0, 1, 1);
    QStringList titles;
    QPoint shownAt;
    // Takes the place of showing the menu, so the test gets the menu and its position without
    // waiting for a click.
    TableEditor::setMenuHook([&](QMenu &menu, const QPoint &at) {
        shownAt = at;
        titles = actionTexts(&menu);
        // Choosing the double bottom line from the context menu.
        for (QAction *sub : menu.actions())
            if (sub->text() == "Cell Horz. Line")
                for (QAction *line : sub->menu()->actions())
                    if (line->data().toInt() == 8)
                        line->trigger();
    });
    const QPoint pos(10, 12);
    editor.doContextMenu(pos);
    QCOMPARE(titles, QStringList({"Font", "Size", "Style", "Alignment", "Cell Horz. Line", "Cell Vert. Line",
                                  "Cell Background"}));
    // The menu opens 25 pixels to the right of and 15 below the clicked point, in screen
    // coordinates.
    QCOMPARE(shownAt, editor.grid()->mapToGlobal(pos) + QPoint(25, 15));
    QCOMPARE(editor.getCellValues(1, 1).hLineStyle, 8);
    // The mark is read from the actions that the editor itself lists, which shows that the choice
    // made in the context menu reached them as well.
    QCOMPARE(checkedTexts(editor.getHLineActions()), QStringList({"Double"}));
}

void TestTableEditor::screenshot()
{
    MPTable table = styledTable();
    table.setFrameStyle(MPTableFrameStyle(6, 2));
    for (int c = 0; c < 5; ++c) {
        MPTableCellStyle head = styleWith(3, 4, 3, 7, 4, 1, 12, 7);
        table.setCell(0, c, head, QStringLiteral("Head %1").arg(c));
        MPTableCellStyle body = styleWith(c == 0 ? 2 : 3, 3, c == 0 ? 4 : 3, 2, 7, 0, 12, c == 4 ? 2 : 7);
        table.setCell(1, c, body, QString::number(c * 12.5));
        table.setCell(2, c, body, c == 0 ? QStringLiteral("Total") : QStringLiteral("x\\u2\\n"));
    }
    // Set before the editor is built, so the columns are sized to their texts from the start. The
    // last check of this test depends on it, and cleanup switches it off again.
    TableEditor::m_autoResize = true;
    TableEditor editor(table, colors(), TableTestSupport::labelOptions());
    editor.resize(560, 330);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // NoUpdate moves the current cell without selecting it. A selection's highlight could
    // otherwise cover the colours that are checked below.
    editor.grid()->setCurrentCell(2, 4, QItemSelectionModel::NoUpdate);
    const QImage image = editor.grab().toImage();
    QTemporaryDir dir;
    const QString path = dir.filePath("table-editor.png");
    QVERIFY(image.save(path));
    // If the variable is set, a copy is kept in that directory for viewing. Whether this copy
    // could be written does not affect the result.
    if (!qEnvironmentVariableIsEmpty("MP_GRAB_DIR"))
        image.save(QDir(qEnvironmentVariable("MP_GRAB_DIR")).filePath("table-editor.png"));
    QVERIFY(QImage(path).size() == image.size());
    // The header row is filled green, the double frame is drawn in red
    // around the grid, and the menu bar shows above it.
    const QRect headCell = editor.grid()->visualItemRect(item(editor, 0, 2));
    // The cell's rectangle is given in the coordinates of the grid's viewport, whereas the image
    // shows the whole editor, so the point has to be mapped. Three pixels from the corner it is
    // clear of the centred text.
    const QPoint inHead = editor.grid()->viewport()->mapTo(&editor, headCell.topLeft() + QPoint(3, 3));
    QCOMPARE(image.pixelColor(inHead), QColor(Qt::green));
    const QPoint frameCorner = editor.framePreview()->mapTo(&editor, QPoint(4, 20));
    QCOMPARE(image.pixelColor(frameCorner), QColor(Qt::red));
    QVERIFY(editor.editorMenuBar()->geometry().bottom() < editor.framePreview()->geometry().top());
    // The Format menu with its texts and the check marks of the current cell.
    QMenu *format = editor.editorMenus()[2];
    // popup() returns at once, where exec() would block until the menu is closed.
    format->popup(editor.mapToGlobal(QPoint(100, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(format));
    const QImage menuImage = format->grab().toImage();
    format->hide();
    // The menu has nine entries, so it must be taller than nine lines of 15 pixels, 135 in all.
    QVERIFY(menuImage.height() > 9 * 15);
    if (!qEnvironmentVariableIsEmpty("MP_GRAB_DIR"))
        menuImage.save(QDir(qEnvironmentVariable("MP_GRAB_DIR")).filePath("table-editor-format-menu.png"));
    // Cells are sized to their texts.
    QVERIFY(editor.grid()->columnWidth(0) >= editor.delegate()->sizeHint(QStyleOptionViewItem(),
                                                                        editor.grid()->model()->index(2, 0)).width());
}

MP_TEST_MAIN(TestTableEditor)
#include "tst_tableeditor.moc"
