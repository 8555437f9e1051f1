// The commands of the table editor that change the grid: cells, rows and
// columns, alignment, options, style bits, escapes, fonts, sizes, lines,
// backgrounds, the frame and colours. Each is one step of the editor's undo.

#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "core/MenuBuilders.h"
#include "richtext/TableCellView.h"
#include "richtext/TableDialogs.h"
#include "richtext/TableEditor.h"
#include "widgets/controls/ValuePicker.h"
#include "widgets/controls/ColorPalettePopup.h"

#include <QAction>
#include <QMenu>
#include <QTableWidget>
#include <QTextCursor>
#include <algorithm>

namespace {
// The types doSubSuper accepts. It checks against this list first because escapeOf answers the
// normal escape for any other number.
constexpr int Escapes[] = {10, 11, 12, 13};

// Each escape is two characters long, a backslash and a letter. doSubSuper relies on that length
// when it shifts the selection.
QString escapeOf(int type)
{
    switch (type) {
    case 11:
        return QStringLiteral("\\d");
    case 12:
        return QStringLiteral("\\u");
    case 13:
        return QStringLiteral("\\f");
    default:
        return QStringLiteral("\\n");
    }
}

} // namespace

// ---- Cells

void TableEditor::editClear()
{
    QTableWidgetSelectionRange range;
    if (!firstRange(range))
        return;
    for (int r = range.topRow(); r <= range.bottomRow(); ++r)
        for (int c = range.leftColumn(); c <= range.rightColumn(); ++c)
            if (QTableWidgetItem *item = tableWidget->item(r, c))
                item->setText(QString());
    recordStep(56);
}

void TableEditor::editSelectAll()
{
    tableWidget->selectAll();
}

// ---- Rows and columns

void TableEditor::initRowRange(QTableWidget *table, int firstRow, int count)
{
    for (int r = firstRow; r < firstRow + count && r < table->rowCount(); ++r) {
        if (r < 0)
            continue;
        for (int c = 0; c < table->columnCount(); ++c) {
            auto *item = new QTableWidgetItem(QString());
            // The grid owns the item from here on.
            table->setItem(r, c, item);
            setCellDefaultValues(r, c, item);
        }
        if (m_autoResize)
            table->resizeRowToContents(r);
    }
}

// The column counterpart of initRowRange, with the same rule: only for columns just added.
void TableEditor::initColumnRange(QTableWidget *table, int firstColumn, int count)
{
    for (int c = firstColumn; c < firstColumn + count && c < table->columnCount(); ++c) {
        if (c < 0)
            continue;
        for (int r = 0; r < table->rowCount(); ++r) {
            auto *item = new QTableWidgetItem(QString());
            table->setItem(r, c, item);
            setCellDefaultValues(r, c, item);
        }
        if (m_autoResize)
            table->resizeColumnToContents(c);
    }
}

// Returns the number of rows really inserted, which can be less than asked: at 62 rows with a
// limit of 64, a request for 5 gives 2. Callers must shift positions by the returned value.
int TableEditor::insertRows(QTableWidget *table, int row, int count)
{
    count = std::max(0, std::min(count, MPTable::MaxRows - table->rowCount()));
    row = std::max(0, std::min(row, table->rowCount()));
    // Inserting at the same index pushes the earlier new rows down, so the new block ends up at
    // row to row + count - 1, the range initialised next.
    for (int i = 0; i < count; ++i)
        table->insertRow(row);
    initRowRange(table, row, count);
    return count;
}

// Works as insertRows does, against MaxColumns.
int TableEditor::insertColumns(QTableWidget *table, int column, int count)
{
    count = std::max(0, std::min(count, MPTable::MaxColumns - table->columnCount()));
    column = std::max(0, std::min(column, table->columnCount()));
    for (int i = 0; i < count; ++i)
        table->insertColumn(column);
    initColumnRange(table, column, count);
    return count;
}

// Inserts as many rows as the selection spans, above it; with one cell or no selection, one row
// above the current cell. The current cell and the selection then move down with their contents.
// With rows 2 to 4 selected, three rows go in at 2 and the selection becomes 5 to 7.
void TableEditor::editInsertRow()
{
    if (tableWidget->rowCount() >= MPTable::MaxRows)
        return;
    const int row = tableWidget->currentRow();
    const int column = tableWidget->currentColumn();
    QTableWidgetSelectionRange range;
    const bool hasRange = firstRange(range);
    const bool oneCell = !hasRange || (range.rowCount() == 1 && range.columnCount() == 1);
    int count = 1;
    int place = row;
    if (!oneCell) {
        count = range.rowCount();
        place = range.topRow();
    }
    // From here count is the number inserted, so that the shifts below stay right when the size
    // limit cut it down.
    count = insertRows(tableWidget, std::max(0, place), count);
    tableWidget->clearSelection();
    tableWidget->setCurrentCell(row + count, column, QItemSelectionModel::NoUpdate);
    if (hasRange && !oneCell)
        tableWidget->setRangeSelected(QTableWidgetSelectionRange(range.topRow() + count, range.leftColumn(),
                                                                 range.bottomRow() + count, range.rightColumn()),
                                      true);
    recordStep(379);
}

// Same scheme as editInsertRow: new columns go to the left of the selection, and the selection
// moves right by the number inserted.
void TableEditor::editInsertColumn()
{
    if (tableWidget->columnCount() > MPTable::MaxColumns - 1)
        return;
    const int row = tableWidget->currentRow();
    const int column = tableWidget->currentColumn();
    QTableWidgetSelectionRange range;
    const bool hasRange = firstRange(range);
    const bool oneCell = !hasRange || (range.rowCount() == 1 && range.columnCount() == 1);
    int count = 1;
    int place = column;
    if (!oneCell) {
        count = range.columnCount();
        place = range.leftColumn();
    }
    count = insertColumns(tableWidget, std::max(0, place), count);
    tableWidget->clearSelection();
    tableWidget->setCurrentCell(row, column + count, QItemSelectionModel::NoUpdate);
    if (hasRange && !oneCell)
        tableWidget->setRangeSelected(QTableWidgetSelectionRange(range.topRow(), range.leftColumn() + count,
                                                                 range.bottomRow(), range.rightColumn() + count),
                                      true);
    recordStep(380);
}

// Adds up to count rows at the bottom, as many as the limit allows, and makes the first new row
// current at column 0. It records no undo step because pasteTable also uses it as part of a larger
// one; the calling command records.
void TableEditor::appendRows(int count)
{
    const int rows = tableWidget->rowCount();
    if (rows >= MPTable::MaxRows)
        return;
    count = std::max(0, std::min(count, MPTable::MaxRows - rows));
    tableWidget->setRowCount(rows + count);
    // setRowCount leaves the new positions without items, and the editing code skips positions
    // that have none.
    initRowRange(tableWidget, rows, count);
    tableWidget->clearSelection();
    tableWidget->setCurrentCell(rows, 0, QItemSelectionModel::NoUpdate);
}

// Counterpart of appendRows: new columns go to the right, and the first of them becomes current in
// row 0.
void TableEditor::appendColumns(int count)
{
    const int columns = tableWidget->columnCount();
    if (columns >= MPTable::MaxColumns)
        return;
    count = std::max(0, std::min(count, MPTable::MaxColumns - columns));
    tableWidget->setColumnCount(columns + count);
    initColumnRange(tableWidget, columns, count);
    tableWidget->clearSelection();
    tableWidget->setCurrentCell(0, columns, QItemSelectionModel::NoUpdate);
}

// Asks for the number, starting from the one used last in any editor. Cancelling leaves that
// remembered number alone.
void TableEditor::editAppendRow()
{
    int count = m_numRowsToAdd;
    AddTableRows dialog(count, this);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    // The remembered number is held between 1 and the largest table size. It may exceed what still
    // fits in this grid; appendRows cuts that part off itself.
    m_numRowsToAdd = std::max(1, std::min(count, int(MPTable::MaxRows)));
    appendRows(m_numRowsToAdd);
    recordStep(381);
}

void TableEditor::editAppendColumn()
{
    int count = m_numColumnsToAdd;
    AddTableColumns dialog(count, this);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    m_numColumnsToAdd = std::max(1, std::min(count, int(MPTable::MaxColumns)));
    appendColumns(m_numColumnsToAdd);
    recordStep(382);
}

void TableEditor::editDeleteRows()
{
    deleteRowsOrColumns(true);
}

void TableEditor::editDeleteColumns()
{
    deleteRowsOrColumns(false);
}

// The selected block of rows or columns, or the current one; one always stays.
void TableEditor::deleteRowsOrColumns(bool rows)
{
    const auto lineCount = [this, rows] { return rows ? tableWidget->rowCount() : tableWidget->columnCount(); };
    if (lineCount() <= 0)
        return;
    const int row = tableWidget->currentRow();
    const int column = tableWidget->currentColumn();
    QTableWidgetSelectionRange range;
    int first = rows ? row : column;
    int count = 1;
    // A single selected cell counts as no block: the line of the current cell is deleted then.
    if (firstRange(range) && !(range.rowCount() == 1 && range.columnCount() == 1)) {
        first = rows ? range.topRow() : range.leftColumn();
        count = rows ? range.rowCount() : range.columnCount();
    }
    for (int i = 0; i < count && lineCount() > 0; ++i) {
        // Lines after the removed one move up, so removing at the same index repeatedly takes the
        // whole block: for rows 1 to 3, index 1 is removed three times. The clamp keeps the index
        // inside the shrinking grid.
        const int at = std::max(0, std::min(first, lineCount() - 1));
        if (rows)
            tableWidget->removeRow(at);
        else
            tableWidget->removeColumn(at);
    }
    // Everything was deleted: put back one line with default cells, so that the grid never ends up
    // without rows or columns here.
    if (lineCount() == 0) {
        if (rows) {
            tableWidget->setRowCount(1);
            initRowRange(tableWidget, 0, 1);
        } else {
            tableWidget->setColumnCount(1);
            initColumnRange(tableWidget, 0, 1);
        }
    }
    tableWidget->clearSelection();
    // Only the axis that lost lines needs an upper clamp. If the current row was 6 and 4 rows
    // remain, row 3 becomes current.
    const int keptRow = rows ? std::max(0, std::min(row, lineCount() - 1)) : std::max(0, row);
    const int keptColumn = rows ? std::max(0, column) : std::max(0, std::min(column, lineCount() - 1));
    tableWidget->setCurrentCell(keptRow, keptColumn, QItemSelectionModel::NoUpdate);
    recordStep(rows ? 383 : 384);
}

// ---- Style fields

void TableEditor::applyField(int field, int value, int titleId)
{
    using namespace TableCellRoles;
    MPTableCellStyle style;
    // The order must follow the roles from TextSize to VLineColor, because the role's distance
    // from TextSize is the index. A role added or moved there needs the same change here.
    qint32 *fields[] = {&style.textSize,          &style.textStyle,       &style.textColor,
                        &style.textAlignment,     &style.backgroundPattern, &style.backgroundColor,
                        &style.hLineStyle,        &style.hLineColor,      &style.vLineStyle,
                        &style.vLineColor};
    // Must come before the lookup: a role outside this span would index past the array.
    if (field < TextSize || field > VLineColor)
        return;
    *fields[field - TextSize] = value;
    setCellValues(style, field);
    recordStep(titleId);
}

// Alignment values are 1 for left, 2 for right and 3 for centre, both in the cells and in the
// menu's check marks.
void TableEditor::formatAlignLeft()
{
    updateAlignmentActions(1);
    applyField(TableCellRoles::TextAlignment, 1, 386);
}

void TableEditor::formatAlignRight()
{
    updateAlignmentActions(2);
    applyField(TableCellRoles::TextAlignment, 2, 387);
}

void TableEditor::formatAlignCenter()
{
    updateAlignmentActions(3);
    applyField(TableCellRoles::TextAlignment, 3, 388);
}

void TableEditor::formatOptions()
{
    // The dialog works on a copy, so cancelling leaves the table's options untouched.
    MPTableOptions options = tableOptions;
    MPTableFormatOptions dialog(options, this);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    tableOptions = options;
    recordStep(395);
}

void TableEditor::stylePlain()
{
    // Reset the remembered bits too, or the next toggle would bring back the styles just removed.
    currentTextStyle = 0;
    updateTSStyleActions(0);
    applyField(TableCellRoles::TextStyle, 0, 422);
}

// Flips one bit of the remembered style and gives the selection the whole resulting mask, not just
// that bit. With bold (1) remembered, choosing italic (2) gives the selected cells 3; choosing
// italic again gives 1.
void TableEditor::toggleStyleBit(int bit)
{
    currentTextStyle ^= bit;
    updateTSStyleActions(currentTextStyle);
    static const int titles[] = {423, 424, 425, 426, 427};
    int index = 0;
    // Turns the bit into its title index: bit 4 stops at index 2, title 425. The loop ends at 4,
    // so the index stays inside the array.
    while (index < 4 && (1 << index) != bit)
        ++index;
    applyField(TableCellRoles::TextStyle, currentTextStyle, titles[index]);
}

void TableEditor::styleBold()
{
    toggleStyleBit(1);
}

void TableEditor::styleItalic()
{
    toggleStyleBit(2);
}

void TableEditor::styleUnderline()
{
    toggleStyleBit(4);
}

void TableEditor::styleOverline()
{
    toggleStyleBit(8);
}

void TableEditor::styleStrikeout()
{
    toggleStyleBit(16);
}

// ---- Escapes

void TableEditor::doSubSuper(int type)
{
    if (std::find(std::begin(Escapes), std::end(Escapes), type) == std::end(Escapes))
        return;
    const QString escape = escapeOf(type);
    if (viewDelegate->isEditInProgress()) {
        // Inside the open cell editor; the cell takes the text when the edit ends.
        TableEditorLineEdit *editor = viewDelegate->currentEditor();
        QTextCursor cursor = editor->textCursor();
        if (cursor.hasSelection()) {
            const int s = cursor.selectionStart();
            const int e = cursor.selectionEnd();
            // Normal is a single escape placed before the selected text; the other types need an
            // opening and a closing one.
            if (type == 10) {
                cursor.setPosition(s);
                cursor.insertText(escape);
            } else {
                // The edit block makes both insertions one undo step in the cell editor.
                cursor.beginEditBlock();
                // The closing escape goes in first: inserting at the end leaves position s valid,
                // while the reverse order would shift e.
                cursor.setPosition(e);
                cursor.insertText(QStringLiteral("\\n"));
                cursor.setPosition(s);
                cursor.insertText(escape);
                cursor.endEditBlock();
                // Select the same text again, now two characters further on because of the opening
                // escape. A selection from 1 to 3 becomes 3 to 5.
                cursor.setPosition(s + 2);
                cursor.setPosition(e + 2, QTextCursor::KeepAnchor);
            }
        } else {
            cursor.insertText(escape);
        }
        // textCursor() gave a copy, so the editor shows the new position and selection only once
        // it is set back.
        editor->setTextCursor(cursor);
        return;
    }
    QTableWidgetItem *item = tableWidget->currentItem();
    if (!item)
        return;
    QString text = item->text();
    if (type == 10) {
        for (const char *e : {"\\u", "\\d", "\\f", "\\n"})
            text.remove(QLatin1String(e), Qt::CaseSensitive);
    } else {
        // Subscript turns x2 into \dx2\n. The closing \n is the normal escape, not a line break.
        text = escape + text + QStringLiteral("\\n");
    }
    item->setText(text);
    recordStep(type == 10 ? 429 : type == 11 ? 431 : type == 12 ? 430 : 432);
}

void TableEditor::styleNormal()
{
    doSubSuper(10);
}

void TableEditor::styleSuper()
{
    doSubSuper(12);
}

void TableEditor::styleSub()
{
    doSubSuper(11);
}

void TableEditor::styleAltFont()
{
    doSubSuper(13);
}

// ---- Menu handlers

void TableEditor::fontMenuTriggered(QAction *action)
{
    if (!action)
        return;
    const int d = action->data().toInt();
    if (d == -1 || menus[3]->actions().isEmpty())
        return;
    if (d >= 0 && d < fontList.size()) {
        updateFontMenu(d);
        MPTableCellStyle style;
        style.textFont = fontList.at(d);
        setCellValues(style, TableCellRoles::TextFont);
        recordStep(419);
        return;
    }
    // "More Fonts...": the family joins the recent fonts, the menu is
    // rebuilt with it, and the cells take it.
    const MPTableMatchingStyle selection = getSelectionValues();
    // The dialog starts with the family of the selection, or with none when the selected cells
    // differ.
    QString family = selection.matchFont ? selection.matchStyle.textFont : QString();
    const auto &select = ValuePicker::dialogs().fontSelection;
    // No dialog installed, a cancelled one and an empty family all end the same way: no cell
    // changes and no step is recorded.
    if (!select || !select(family, this) || family.isEmpty()) {
        updateFontMenu(-1);
        return;
    }
    if (MPApplication *app = MPApplication::instance())
        app->AddRecentFont(family, true);
    if (MPApplication *app = MPApplication::instance())
        fontList = app->getRecentFonts();
    // Sort before the menu is built and the index looked up; both refer to positions in this list.
    std::sort(fontList.begin(), fontList.end());
    // Clearing a menu deletes the actions it owns, possibly the triggered one, so action must not
    // be used from here on. Its data was read at the top.
    menus[3]->clear();
    buildFontMenu(menus[3], family);
    const int index = IsFontInList(family, fontList);
    updateFontMenu(index);
    MPTableCellStyle style;
    // If the family did not make it into the list, the cells still get the name that was chosen.
    style.textFont = index >= 0 ? fontList.at(index) : family;
    setCellValues(style, TableCellRoles::TextFont);
    recordStep(419);
}

// An action's data is the size itself, except -1, which asks for a custom one.
void TableEditor::sizeMenuTriggered(QAction *action)
{
    if (!action)
        return;
    const int d = action->data().toInt();
    if (d == -1) {
        const auto &ask = ValuePicker::dialogs().customFontSize;
        if (!ask || !ask(this)) {
            updateSizeMenu(-1);
            return;
        }
        // The new custom size gets its entry in the rebuilt menu.
        const int size = GetOtherTextSize();
        menus[4]->clear();
        buildTextSizeMenu(menus[4], size);
        updateSizeMenu(size);
        applyField(TableCellRoles::TextSize, size, 420);
        return;
    }
    updateSizeMenu(d);
    applyField(TableCellRoles::TextSize, d, 420);
}

void TableEditor::cellHLineTriggered(QAction *action)
{
    // A missing action counts as 0 and is dropped by the check below, together with entries that
    // carry no line style.
    const int d = action ? action->data().toInt() : 0;
    if (d < 1)
        return;
    updateCellHLineMenu(d);
    applyField(TableCellRoles::HLineStyle, d, 390);
}

void TableEditor::cellVLineTriggered(QAction *action)
{
    const int d = action ? action->data().toInt() : 0;
    if (d < 1)
        return;
    updateCellVLineMenu(d);
    applyField(TableCellRoles::VLineStyle, d, 391);
}

void TableEditor::cellBackgroundTriggered(QAction *action)
{
    const int d = action ? action->data().toInt() : 0;
    if (d < 1)
        return;
    updateCellBackgroundMenu(d);
    applyField(TableCellRoles::BackgroundPattern, d, 392);
}

// A colour palette sends -1 when it shows no colour; that changes nothing.
void TableEditor::cellHLineColorChanged(int value)
{
    if (value == -1)
        return;
    updateCellHLineColorMenu(value);
    // Line style and line colour steps share one title, as the vertical line and background pairs
    // do with theirs.
    applyField(TableCellRoles::HLineColor, value, 390);
}

void TableEditor::cellVLineColorChanged(int value)
{
    if (value == -1)
        return;
    updateCellVLineColorMenu(value);
    applyField(TableCellRoles::VLineColor, value, 391);
}

void TableEditor::cellBackgroundColorChanged(int value)
{
    if (value == -1)
        return;
    updateCellBackgroundColorMenu(value);
    applyField(TableCellRoles::BackgroundColor, value, 392);
}

void TableEditor::textColorChanged(int value)
{
    if (value == -1)
        return;
    // Bring the menu in line with the new colour before the cells take it, in the same order as
    // the other colour handlers.
    updateTSColorMenu(value);
    applyField(TableCellRoles::TextColor, value, 428);
}

// The frame belongs to the table, not to cells, so this ignores the selection and bypasses
// applyField. The value is kept in the editor, from where copySelectionAsTable also reads it, and
// is shown in the frame preview.
void TableEditor::frameStyleTriggered(QAction *action)
{
    if (!action)
        return;
    frameStyle = action->data().toInt();
    tableFrame->setFrameStyle(frameStyle);
    updateFrameStyleMenu();
    // Comes last because a step runs from the last recorded state to the present one; the new
    // frame style must already be in place.
    recordStep(393);
}

void TableEditor::frameColorChanged(int value)
{
    if (value == -1)
        return;
    // Keep the member, the preview and the menu in step; the undo step follows once the colour is
    // set.
    frameColor = value;
    tableFrame->setFrameColor(value);
    updateFrameColorMenu();
    recordStep(394);
}
