/*
 * Runs a dialog that edits a table in a grid and writes it back to the caller's table on
 * acceptance. Construction builds the form, undo stack, delegate and menus, then fills the grid
 * from the table or from default styles. Cell styles live in item roles: the setCellValues()
 * overloads write them, getCellValues() reads them, and setAllMenuStates() turns the selection's
 * common values into check marks. Commands such as fileNew() end with recordStep(), which compares
 * the grid with the last captured state and pushes an undo step if the contents differ. accept()
 * closes an open cell editor before it collects the table.
 */
#include "richtext/TableEditor.h"

#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "shell/WindowBase.h"
#include "core/ColorIndexes.h"
#include "core/MenuBuilders.h"
#include "richtext/TableCellView.h"
#include "richtext/TableEditorProxyStyle.h"
#include "widgets/controls/ColorPalettePopup.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTableWidget>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>

// These statics are shared by all editors of the run, so auto resize and the window geometry carry
// over from one table to the next.
bool TableEditor::m_autoResize = false;
QByteArray TableEditor::m_geometry;
int TableEditor::m_numRowsToAdd = 1;
int TableEditor::m_numColumnsToAdd = 1;
// Optional replacements for the blocking calls; while a hook is empty, the normal exec() runs.
TableEditor::ExecHook TableEditor::execHook;
TableEditor::DialogHook TableEditor::dialogHook;
TableEditor::MenuHook TableEditor::menuHook;

namespace {
MPApplication *application()
{
    // Null when the application object is of another type; the helpers below then return empty or
    // default values, so the editor can be built without it.
    return qobject_cast<MPApplication *>(QCoreApplication::instance());
}

QString menuText(int id)
{
    if (MPApplication *app = application())
        return app->getMenuString(MenuStrings::MenuStringId(id));
    return QString();
}

QKeySequence keyOf(int keyId)
{
    if (MPApplication *app = application())
        return app->getCmdKeySequence(MenuCmdKeys::MenuCmdKeyId(keyId));
    return QKeySequence();
}

QVector<QColor> applicationColors()
{
    if (MPApplication *app = application())
        return app->getDefaultColors();
    // A table made with defaults supplies the colours when there is no MPApplication, so the
    // palette comes from the table class itself.
    return MPTable().getColorTable();
}

// Returned by value, so the editor works on its own copy until accept() or fileResetDefaults()
// writes to the application.
MPTableDefaults applicationDefaults()
{
    if (MPApplication *app = application())
        return app->tableDefaults();
    return MPTableDefaults();
}

// The brush style that shows a background code in Qt's standard roles.
bool backgroundBrushStyle(int pattern, Qt::BrushStyle &style)
{
    // Higher codes are denser, from Dense7Pattern for 3 up to solid for 7. For an unknown code the
    // function returns false and leaves style untouched, so the caller keeps the brush style it
    // had.
    switch (pattern) {
    case 1:
    case 2:
        style = Qt::NoBrush;
        return true;
    case 3:
        style = Qt::Dense7Pattern;
        return true;
    case 4:
        style = Qt::Dense6Pattern;
        return true;
    case 5:
        style = Qt::Dense4Pattern;
        return true;
    case 6:
        style = Qt::Dense3Pattern;
        return true;
    case 7:
        style = Qt::SolidPattern;
        return true;
    default:
        return false;
    }
}
} // namespace

// ---- Matching style

MPTableMatchingStyle::MPTableMatchingStyle() = default;

MPTableMatchingStyle::MPTableMatchingStyle(const MPTableCellStyle &style)
    : matchStyle(style)
{
}

MPTableMatchingStyle::MPTableMatchingStyle(const MPTableMatchingStyle &other) = default;

MPTableMatchingStyle &MPTableMatchingStyle::operator=(const MPTableMatchingStyle &other)
{
    // The flags are copied by hand: a new match flag has to be added here, in setAllMatchValues()
    // and in the loop of getSelectionValues().
    if (this != &other) {
        matchStyle = other.matchStyle;
        matchFont = other.matchFont;
        matchSize = other.matchSize;
        matchTextStyle = other.matchTextStyle;
        matchTextColor = other.matchTextColor;
        matchAlignment = other.matchAlignment;
        matchHLineStyle = other.matchHLineStyle;
        matchHLineColor = other.matchHLineColor;
        matchVLineStyle = other.matchVLineStyle;
        matchVLineColor = other.matchVLineColor;
        matchBackgroundPattern = other.matchBackgroundPattern;
        matchBackgroundColor = other.matchBackgroundColor;
    }
    return *this;
}

MPTableMatchingStyle::~MPTableMatchingStyle() = default;

// With false for all flags no field has a common value, and setAllMenuStates() then finds nothing
// to check for them.
void MPTableMatchingStyle::setAllMatchValues(bool value)
{
    matchFont = matchSize = matchTextStyle = matchTextColor = matchAlignment = value;
    matchHLineStyle = matchHLineColor = matchVLineStyle = matchVLineColor = value;
    matchBackgroundPattern = matchBackgroundColor = value;
}

// ---- Undo steps

// One change of the grid: undo restores the state before it, redo the state
// after it. The change has already been made when the step is pushed.
class TableEditor::EditStep : public QUndoCommand
{
public:
    // Keeps two full copies of the grid state and a plain pointer to the editor, which it does not
    // own. The undo stack is a child of the editor, so the steps go when the editor goes.
    EditStep(TableEditor *owner, const GridState &beforeState, const GridState &afterState, const QString &title)
        : QUndoCommand(title)
        , editor(owner)
        , before(beforeState)
        , after(afterState)
    {
    }
    void undo() override { editor->restoreState(before); }
    void redo() override
    {
        // QUndoStack::push() calls redo() at once. The grid already shows the change then, so the
        // first call is skipped; later calls come from a real redo.
        if (first) {
            first = false;
            return;
        }
        editor->restoreState(after);
    }

private:
    TableEditor *editor;
    GridState before;
    GridState after;
    bool first = true;
};

bool TableEditor::GridState::sameContents(const GridState &other) const
{
    // Current cell, selection and colour table are not compared, so moving around the grid does
    // not produce an undo step.
    return table.getRows() == other.table.getRows() && table.getColumns() == other.table.getColumns() &&
           table.getCells() == other.table.getCells() && table.getFrameStyle() == other.table.getFrameStyle() &&
           table.getTableOptions() == other.table.getTableOptions();
}

TableEditor::GridState TableEditor::captureState() const
{
    GridState state;
    state.table = getTableData(tableWidget);
    // currentRow() and currentColumn() are -1 without a current cell; the state then names the
    // first row or column.
    state.row = std::max(0, tableWidget->currentRow());
    state.column = std::max(0, tableWidget->currentColumn());
    QTableWidgetSelectionRange range;
    if (firstRange(range)) {
        state.selection[0] = range.topRow();
        state.selection[1] = range.leftColumn();
        state.selection[2] = range.bottomRow();
        state.selection[3] = range.rightColumn();
    }
    return state;
}

void TableEditor::restoreState(const GridState &state)
{
    closeCellEditor();
    // While this is set, recordStep() returns at once, so signals raised by the rebuild cannot
    // push new steps onto the stack that is being walked.
    restoring = true;
    const MPTable &table = state.table;
    {
        // Blocks itemSelectionChanged while items are missing; otherwise the menus would be
        // updated from a half filled grid.
        const QSignalBlocker blocker(tableWidget);
        tableWidget->clearSelection();
        tableWidget->clear();
        tableWidget->setRowCount(table.getRows());
        tableWidget->setColumnCount(table.getColumns());
        for (int r = 0; r < table.getRows(); ++r)
            for (int c = 0; c < table.getColumns(); ++c) {
                auto *item = new QTableWidgetItem;
                tableWidget->setItem(r, c, item);
                setCellValues(item, table.getCheckedCell(r, c));
            }
    }
    frameStyle = table.getFrameStyle().frameStyle;
    frameColor = table.getFrameStyle().frameColor;
    tableOptions = table.getTableOptions();
    tableFrame->setFrameStyle(frameStyle);
    tableFrame->setFrameColor(frameColor);
    // The position is clamped to the restored size, and NoUpdate moves the current cell without
    // touching the selection, which is put back separately below.
    tableWidget->setCurrentCell(std::min(state.row, tableWidget->rowCount() - 1),
                                std::min(state.column, tableWidget->columnCount() - 1),
                                QItemSelectionModel::NoUpdate);
    // A negative first entry stands for no selection.
    if (state.selection[0] >= 0) {
        const QSignalBlocker blocker(tableWidget);
        tableWidget->setRangeSelected(QTableWidgetSelectionRange(state.selection[0], state.selection[1],
                                                                 state.selection[2], state.selection[3]),
                                      true);
    }
    doCheckAutoResize();
    // The next change is compared with this state, so its undo step begins where the undo or redo
    // ended.
    lastState = state;
    restoring = false;
    // Called by hand because the blocked signals did not reach selectionChanged().
    setAllMenuStates();
}

void TableEditor::recordStep(const QString &title)
{
    if (restoring)
        return;
    GridState now = captureState();
    // Both states are full captures: comparing them finds a change whichever command made it, and
    // a command that changed nothing leaves no step.
    if (!now.sameContents(lastState))
        undo->push(new EditStep(this, lastState, now, title));
    // Updated even without a step, so that a later undo returns to the newest known cursor
    // position and selection.
    lastState = now;
}

void TableEditor::recordStep(int menuTextId)
{
    recordStep(menuText(menuTextId));
}

// ---- Construction

TableEditor::TableEditor(MPTable &table, QWidget *parent)
    : TableEditor(table, applicationColors(), TableLabelOptions(), parent)
{
}

// The table is held by reference and must outlive the dialog. The defaults are a copy, changed by
// fileSetdefaults() and handed to the application in accept().
TableEditor::TableEditor(MPTable &table, const QVector<QColor> &colors, const TableLabelOptions &options,
                         QWidget *parent)
    : QDialog(parent)
    , editedTable(table)
    , colorTable(colors)
    , labelOptions(options)
    , tableDefaults(applicationDefaults())
{
    construct();
}

TableEditor::~TableEditor()
{
    // These actions are created without a parent, and a menu does not own an action added to it,
    // so they are deleted here.
    delete backgroundColorAction;
    delete hLineColorAction;
    delete vLineColorAction;
    delete frameColorAction;
    delete textColorAction;
}

void TableEditor::construct()
{
    buildForm();
    // Must exist before init(), because the edit menu asks the stack for its undo and redo
    // actions.
    undo = new QUndoStack(this);
    proxyStyle = new TableEditorProxyStyle;
    // setStyle() does not take ownership of a style, so the dialog becomes its parent and deletes
    // it.
    proxyStyle->setParent(this);
    if (isWinOS()) {
        tableWidget->horizontalHeader()->setStyle(proxyStyle);
        tableWidget->verticalHeader()->setStyle(proxyStyle);
    }
    viewDelegate = new TableEditorViewDelegate(colorTable, labelOptions, tableWidget);
    // The view does not own its delegate; the delegate's parent, here the grid, deletes it.
    tableWidget->setItemDelegate(viewDelegate);
    tableWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(viewDelegate, &TableEditorViewDelegate::cellModified, this, &TableEditor::receiveCellModified);
    connect(viewDelegate, &TableEditorViewDelegate::editFinished, this, &TableEditor::receiveEditFinished);
    connect(tableWidget, &QWidget::customContextMenuRequested, this, &TableEditor::doContextMenu);
    // The dialog filters its own events, so arrow keys that reach it are handled in eventFilter().
    installEventFilter(this);
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    init();
}

// The caller's table has been replaced by the time this returns true; after a cancel it is as it
// was.
bool TableEditor::editTable(MPTable &table, QWidget *parent)
{
    TableEditor editor(table, parent);
    return editor.run() == QDialog::Accepted;
}

bool TableEditor::editTable(MPTable &table, const QVector<QColor> &colors, const TableLabelOptions &options,
                            QWidget *parent)
{
    TableEditor editor(table, colors, options, parent);
    return editor.run() == QDialog::Accepted;
}

void TableEditor::setExecHook(ExecHook hook)
{
    execHook = std::move(hook);
}

void TableEditor::setDialogHook(DialogHook hook)
{
    dialogHook = std::move(hook);
}

void TableEditor::setMenuHook(MenuHook hook)
{
    menuHook = std::move(hook);
}

int TableEditor::run()
{
    // A hook receives the fully built editor and supplies the result code in place of the modal
    // loop.
    if (execHook)
        return execHook(*this);
    return exec();
}

int TableEditor::runDialog(QDialog &dialog)
{
    if (dialogHook)
        return dialogHook(dialog);
    return dialog.exec();
}

void TableEditor::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TableEditor"));
    resize(480, 390);
    setWindowTitle(QCoreApplication::translate("TableEditor", "Edit Table"));
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    const int bottom = verticalLayout->contentsMargins().bottom();
    verticalLayout->setContentsMargins(10, 1, 10, bottom);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setLineWidth(2);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    tableFrame = new TableFrame(this);
    tableFrame->setObjectName(QStringLiteral("tableFrame"));
    auto *frameLayout = new QVBoxLayout(tableFrame);
    frameLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    // Room for the widest frame preview around the grid.
    frameLayout->setContentsMargins(9, 9, 9, 9);
    tableWidget = new QTableWidget(tableFrame);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    // One rectangle at most can be selected by hand, which firstRange() and the saved state rely
    // on.
    tableWidget->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // The delegate draws the cell lines itself from the styles, so the view's own grid would
    // double them.
    tableWidget->setShowGrid(false);
    frameLayout->addWidget(tableWidget);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    verticalLayout->addWidget(line);
    verticalLayout->addWidget(tableFrame, 1);
    verticalLayout->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &TableEditor::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &TableEditor::reject);
}

void TableEditor::init()
{
    // Menus come first: initNewTbl() and the code below call setAllMenuStates(), which uses the
    // actions and submenus built here.
    buildMenus();
    // The default frame holds for a new table; initTableData() replaces it with the frame of the
    // table being edited.
    frameStyle = tableDefaults.frameStyle.frameStyle;
    frameColor = tableDefaults.frameStyle.frameColor;
    if (!editedTable.isEmpty() && editedTable.getRows() > 0 && editedTable.getColumns() > 0)
        initTableData(tableWidget);
    else
        initNewTbl(tableWidget);
    tableFrame->setFrameStyle(frameStyle);
    tableFrame->setFrameColor(frameColor);
    tableFrame->setColorPalette(colorTable);
    setAllMenuStates();
    if (m_autoResize) {
        tableWidget->resizeRowsToContents();
        tableWidget->resizeColumnsToContents();
    }
    // Connected after the first fill, so the setup above does not run the slot.
    connect(tableWidget, &QTableWidget::itemSelectionChanged, this, &TableEditor::selectionChanged);
    // The baseline for the first undo step. Capturing it earlier would make the initial fill look
    // like a change.
    lastState = captureState();
}

// ---- Grid and cells

void TableEditor::initTableData(QTableWidget *table)
{
    const QSignalBlocker blocker(table);
    table->clearSelection();
    table->clear();
    // A table read from a file may hold more than the grid takes.
    const int rows = std::min(editedTable.getRows(), int(MPTable::MaxRows));
    const int columns = std::min(editedTable.getColumns(), int(MPTable::MaxColumns));
    table->setRowCount(rows);
    table->setColumnCount(columns);
    table->setCurrentCell(0, 0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            auto *item = new QTableWidgetItem;
            // The table owns the item from here on and deletes it on clear().
            table->setItem(r, c, item);
            setCellValues(item, editedTable.getCheckedCell(r, c));
        }
    frameStyle = editedTable.getFrameStyle().frameStyle;
    frameColor = editedTable.getFrameStyle().frameColor;
    tableOptions = editedTable.getTableOptions();
}

void TableEditor::initNewTbl(QTableWidget *table)
{
    {
        const QSignalBlocker blocker(table);
        table->clearSelection();
        table->clear();
        // Two by two is the smallest grid that shows all four default styles: the corner, the
        // first row, the first column and the body.
        table->setRowCount(2);
        table->setColumnCount(2);
        table->setCurrentCell(0, 0);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) {
                auto *item = new QTableWidgetItem(QString());
                table->setItem(r, c, item);
                setCellValues(item, defaultStyleAt(r, c), TableCellRoles::WholeStyle);
            }
    }
    setAllMenuStates();
}

// Builds a fresh table from the grid plus the frame, options and colours kept in the editor. The
// table's flags are not part of it; accept() carries them over.
MPTable TableEditor::getTableData(QTableWidget *table) const
{
    MPTable result;
    result.setTableSize(table->rowCount(), table->columnCount(), true);
    for (int r = 0; r < result.getRows(); ++r)
        for (int c = 0; c < result.getColumns(); ++c) {
            const QTableWidgetItem *item = table->item(r, c);
            // A grid position without an item yields a default style and empty text.
            result.setCell(r, c, getCellValues(item), item ? item->text() : QString());
        }
    result.setFrameStyle(MPTableFrameStyle(frameStyle, frameColor));
    result.setTableOptions(tableOptions);
    result.setColorTable(colorTable);
    return result;
}

// Writes a style twice: into the custom roles, from which the delegate paints and getCellValues()
// reads, and into Qt's standard font, colour and alignment roles. field is WholeStyle for
// everything, or one role to change a single value and leave the others alone.
void TableEditor::setCellValues(QTableWidgetItem *item, const MPTableCellStyle &style, int field)
{
    using namespace TableCellRoles;
    if (!item)
        return;
    auto has = [field](int role) { return field == WholeStyle || field == role; };
    if (has(TextFont))
        item->setData(TextFont, style.textFont);
    const struct {
        int role;
        qint32 value;
    } fields[] = {{TextSize, style.textSize},
                  {TextStyle, style.textStyle},
                  {TextColor, style.textColor},
                  {TextAlignment, style.textAlignment},
                  {BackgroundPattern, style.backgroundPattern},
                  {BackgroundColor, style.backgroundColor},
                  {HLineStyle, style.hLineStyle},
                  {HLineColor, style.hLineColor},
                  {VLineStyle, style.vLineStyle},
                  {VLineColor, style.vLineColor}};
    for (const auto &f : fields)
        if (has(f.role))
            item->setData(f.role, f.value);

    if (has(TextFont) || has(TextSize) || has(TextStyle)) {
        // Starts from the item's present font so that a change of one part, say the size, keeps
        // family and style.
        QFont font = item->font();
        if (has(TextFont))
            font.setFamily(style.textFont);
        // A size of 0 or less is no valid point size for QFont, so the font keeps the size it had;
        // large ones are capped. The TextSize role still holds the value as given.
        if (has(TextSize) && style.textSize > 0)
            font.setPointSize(std::min(style.textSize, int(MPTableCellStyle::MaxCellTextSize)));
        if (has(TextStyle)) {
            // Style bits: 1 bold, 2 italic, 4 underline, 8 overline, 16 strikeout. A value of 5 =
            // 1 + 4 gives bold underlined text. 75 and 50 are QFont's bold and normal weights.
            font.setWeight((style.textStyle & 1) ? 75 : 50);
            font.setItalic(style.textStyle & 2);
            font.setUnderline(style.textStyle & 4);
            font.setOverline(style.textStyle & 8);
            font.setStrikeOut(style.textStyle & 16);
        }
        item->setFont(font);
    }
    if (has(TextColor))
        item->setForeground(QBrush(getColor(colorTable, style.textColor, MP::BlackColor)));
    if (has(BackgroundPattern) || has(BackgroundColor)) {
        // Colour and pattern share one brush, so the part not being set has to be read back from
        // the item.
        QBrush brush = item->background();
        if (has(BackgroundColor))
            brush.setColor(getColor(colorTable, style.backgroundColor, MP::BlackColor));
        Qt::BrushStyle brushStyle = brush.style();
        if (has(BackgroundPattern) && backgroundBrushStyle(style.backgroundPattern, brushStyle))
            brush.setStyle(brushStyle);
        // An empty variant clears the role, so an unfilled cell has no background brush at all.
        if (brush.style() == Qt::NoBrush)
            item->setData(Qt::BackgroundRole, QVariant());
        else
            item->setBackground(brush);
    }
    if (has(TextAlignment)) {
        switch (style.textAlignment) {
        case 1:
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            break;
        case 2:
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            break;
        case 3:
            item->setTextAlignment(Qt::AlignCenter);
            break;
        default:
            break;
        }
    }
}

void TableEditor::setCellValues(QTableWidgetItem *item, const MPTableCell &cell)
{
    if (!item)
        return;
    item->setText(cell.text);
    setCellValues(item, cell.style, TableCellRoles::WholeStyle);
}

void TableEditor::setCellValues(int row, int column, const MPTableCellStyle &style, int field)
{
    // Positions outside the grid are moved to the nearest cell: with 3 rows, -1 becomes 0 and 5
    // becomes 2. In an empty grid item() returns null, which the item overload ignores.
    row = std::max(0, std::min(row, tableWidget->rowCount() - 1));
    column = std::max(0, std::min(column, tableWidget->columnCount() - 1));
    setCellValues(tableWidget->item(row, column), style, field);
}

void TableEditor::setCellValues(const MPTableCellStyle &style, int field)
{
    // Applies to all selected items but records nothing; the undo step is left to the caller.
    const QList<QTableWidgetItem *> selected = tableWidget->selectedItems();
    for (QTableWidgetItem *item : selected)
        setCellValues(item, style, field);
    QTableWidgetSelectionRange range;
    // A new font or line style can change the size needed, but just in the rows and columns of the
    // selection.
    if (m_autoResize && firstRange(range))
        resizeCellRange(range);
}

MPTableCellStyle TableEditor::defaultStyleAt(int row, int column) const
{
    // The corner lies in both the first row and the first column, so it has to be tested before
    // them.
    if (row == 0 && column == 0)
        return tableDefaults.topLeftCellStyle;
    if (row == 0)
        return tableDefaults.firstRowStyle;
    if (column == 0)
        return tableDefaults.firstColumnStyle;
    return tableDefaults.bodyCellStyle;
}

void TableEditor::setCellDefaultValues(int row, int column, QTableWidgetItem *item)
{
    setCellValues(item, defaultStyleAt(row, column), TableCellRoles::WholeStyle);
}

MPTableCellStyle TableEditor::getCellValues(const QTableWidgetItem *item) const
{
    using namespace TableCellRoles;
    MPTableCellStyle style;
    if (!item)
        return style;
    // Roles are read without a check, so an unset one gives 0 or an empty string, not the default
    // the delegate would use. New items therefore need a WholeStyle pass through setCellValues()
    // first.
    style.textFont = item->data(TextFont).toString();
    style.textSize = item->data(TextSize).toInt();
    style.textStyle = item->data(TextStyle).toInt();
    style.textColor = item->data(TextColor).toInt();
    style.textAlignment = item->data(TextAlignment).toInt();
    style.backgroundPattern = item->data(BackgroundPattern).toInt();
    style.backgroundColor = item->data(BackgroundColor).toInt();
    style.hLineStyle = item->data(HLineStyle).toInt();
    style.hLineColor = item->data(HLineColor).toInt();
    style.vLineStyle = item->data(VLineStyle).toInt();
    style.vLineColor = item->data(VLineColor).toInt();
    return style;
}

MPTableCellStyle TableEditor::getCellValues(int row, int column) const
{
    row = std::max(0, std::min(row, tableWidget->rowCount() - 1));
    column = std::max(0, std::min(column, tableWidget->columnCount() - 1));
    return getCellValues(tableWidget->item(row, column));
}

MPTableMatchingStyle TableEditor::getCurrentCellValues() const
{
    const QTableWidgetItem *current = tableWidget->currentItem();
    if (!current) {
        // No current cell: default values with all flags off, so the menus have no common value to
        // show.
        MPTableMatchingStyle none;
        none.setAllMatchValues(false);
        return none;
    }
    return MPTableMatchingStyle(getCellValues(current));
}

MPTableMatchingStyle TableEditor::getSelectionValues() const
{
    // The current cell is the reference: a flag stays true while all selected cells agree with it.
    // With sizes 10 and 12 selected matchSize turns false, while matchFont stays true if the
    // families are equal.
    MPTableMatchingStyle m = getCurrentCellValues();
    const QList<QTableWidgetItem *> selected = tableWidget->selectedItems();
    // With nothing selected no value counts as common, even though the current cell has a style.
    if (selected.isEmpty()) {
        m.setAllMatchValues(false);
        return m;
    }
    const MPTableCellStyle &s = m.matchStyle;
    for (const QTableWidgetItem *item : selected) {
        const MPTableCellStyle o = getCellValues(item);
        m.matchFont = m.matchFont && o.textFont == s.textFont;
        m.matchSize = m.matchSize && o.textSize == s.textSize;
        m.matchTextStyle = m.matchTextStyle && o.textStyle == s.textStyle;
        m.matchTextColor = m.matchTextColor && o.textColor == s.textColor;
        m.matchAlignment = m.matchAlignment && o.textAlignment == s.textAlignment;
        m.matchHLineStyle = m.matchHLineStyle && o.hLineStyle == s.hLineStyle;
        m.matchHLineColor = m.matchHLineColor && o.hLineColor == s.hLineColor;
        m.matchVLineStyle = m.matchVLineStyle && o.vLineStyle == s.vLineStyle;
        m.matchVLineColor = m.matchVLineColor && o.vLineColor == s.vLineColor;
        m.matchBackgroundPattern = m.matchBackgroundPattern && o.backgroundPattern == s.backgroundPattern;
        m.matchBackgroundColor = m.matchBackgroundColor && o.backgroundColor == s.backgroundColor;
    }
    return m;
}

bool TableEditor::firstRange(QTableWidgetSelectionRange &range) const
{
    const QList<QTableWidgetSelectionRange> ranges = tableWidget->selectedRanges();
    // range is left untouched when nothing is selected, so callers test the result first.
    if (ranges.isEmpty())
        return false;
    range = ranges.first();
    return true;
}

// ---- Menus

QAction *TableEditor::addMenuAction(QMenu *menu, int textId, const char *name, int keyId,
                                    void (TableEditor::*slot)(), bool checkable)
{
    QAction *action = menu->addAction(menuText(textId));
    action->setObjectName(QLatin1String(name));
    // A negative id means no shortcut; 0 is a real key id, used by the select all entry.
    if (keyId >= 0)
        action->setShortcut(keyOf(keyId));
    action->setCheckable(checkable);
    // A null slot leaves the connection to the caller, as the auto resize entry needs toggled
    // rather than triggered.
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    // Shortcuts are per window: the dialog carries its own.
    addAction(action);
    return action;
}

QAction *TableEditor::editorAction(const QString &name) const
{
    // Searches by the object name given when the menus were built, so renaming an action breaks
    // the lookup without a compile error.
    return findChild<QAction *>(name);
}

void TableEditor::buildMenus()
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // Keeps the bar inside the dialog on platforms that would move it to the system menu bar.
    menuBar->setNativeMenuBar(false);
    if (isMacOS())
        menuBar->setStyleSheet(QStringLiteral("QMenuBar { spacing: 10px;}"));
    // Titles and names run in step, and the position in menus is used elsewhere: 3 is the font, 4
    // the size and 5 the style menu.
    const int titles[] = {8, 44, 385, 419, 420, 421};
    const char *names[] = {"fileMenu", "editMenu", "formatMenu", "fontMenu", "sizeMenu", "styleMenu"};
    for (int i = 0; i < 6; ++i) {
        QMenu *menu = menuBar->addMenu(menuText(titles[i]));
        menu->setObjectName(QLatin1String(names[i]));
        menus.append(menu);
    }
    buildFileMenu(menus[0]);
    buildEditMenu(menus[1]);
    buildFormatMenu(menus[2]);
    if (MPApplication *app = application())
        fontList = app->getRecentFonts();
    // updateFontMenu() uses the index in fontList as the index of the action, so the list must be
    // in its final order before the menu is built.
    std::sort(fontList.begin(), fontList.end());
    buildFontMenu(menus[3], QString());
    connect(menus[3], &QMenu::triggered, this, &TableEditor::fontMenuTriggered);
    buildTextSizeMenu(menus[4], -1);
    connect(menus[4], &QMenu::triggered, this, &TableEditor::sizeMenuTriggered);
    buildStyleMenu(menus[5]);
    verticalLayout->setMenuBar(menuBar);
}

void TableEditor::buildFontMenu(QMenu *menu, const QString &checkedFamily)
{
    buildRecentFontMenu(menu, fontList, checkedFamily);
}

void TableEditor::buildFileMenu(QMenu *menu)
{
    addMenuAction(menu, 371, "fileNewAction", -1, &TableEditor::fileNew);
    addMenuAction(menu, 372, "fileOpenAction", 14, &TableEditor::fileOpen);
    menu->addSeparator();
    addMenuAction(menu, 373, "fileSetDefaultsAction", -1, &TableEditor::fileSetdefaults);
    addMenuAction(menu, 374, "fileResetDefaultsAction", -1, &TableEditor::fileResetDefaults);
    addMenuAction(menu, 375, "fileCloseAction", 22, &TableEditor::fileClose);
}

void TableEditor::buildEditMenu(QMenu *menu)
{
    // The editor's own undo: the grid's changes are not the document's yet.
    QAction *undoAction = undo->createUndoAction(this, menuText(45).trimmed());
    undoAction->setObjectName(QStringLiteral("editUndoAction"));
    undoAction->setShortcut(keyOf(25));
    QAction *redoAction = undo->createRedoAction(this, menuText(46).trimmed());
    redoAction->setObjectName(QStringLiteral("editRedoAction"));
    redoAction->setShortcut(keyOf(69));
    menu->addAction(undoAction);
    menu->addAction(redoAction);
    addAction(undoAction);
    addAction(redoAction);
    menu->addSeparator();
    addMenuAction(menu, 47, "editCutAction", 23, &TableEditor::editCut);
    addMenuAction(menu, 49, "editCopyAction", 2, &TableEditor::editCopy);
    addMenuAction(menu, 54, "editPasteAction", 21, &TableEditor::editPaste);
    addMenuAction(menu, 56, "editClearAction", -1, &TableEditor::editClear);
    menu->addSeparator();
    addMenuAction(menu, 376, "editCopyStyleAction", -1, &TableEditor::editCopyStyle);
    menu->addSeparator();
    addMenuAction(menu, 377, "editCopyTableAction", -1, &TableEditor::editCopyTable);
    menu->addSeparator();
    addMenuAction(menu, 62, "editSelectAllAction", 0, &TableEditor::editSelectAll);
    menu->addSeparator();
    QAction *autoResize = addMenuAction(menu, 378, "editAutoResizeAction", -1, nullptr, true);
    // Set before the connection is made, so the initial check mark does not resize the grid.
    autoResize->setChecked(m_autoResize);
    connect(autoResize, &QAction::toggled, this, &TableEditor::autoResizeToggled);
    menu->addSeparator();
    addMenuAction(menu, 379, "editInsertRowAction", 61, &TableEditor::editInsertRow);
    addMenuAction(menu, 380, "editInsertColumnAction", 46, &TableEditor::editInsertColumn);
    addMenuAction(menu, 381, "editAddRowsAction", 105, &TableEditor::editAppendRow);
    addMenuAction(menu, 382, "editAddColumnsAction", 90, &TableEditor::editAppendColumn);
    addMenuAction(menu, 383, "editDeleteRowsAction", -1, &TableEditor::editDeleteRows);
    addMenuAction(menu, 384, "editDeleteColumnsAction", -1, &TableEditor::editDeleteColumns);
}

void TableEditor::buildFormatMenu(QMenu *menu)
{
    // The order left, right, centre follows the alignment codes 1, 2 and 3, because checkOne()
    // picks the action at value - 1.
    alignmentActions.append(addMenuAction(menu, 386, "alignLeftAction", 11, &TableEditor::formatAlignLeft, true));
    alignmentActions.append(
        addMenuAction(menu, 387, "alignRightAction", 17, &TableEditor::formatAlignRight, true));
    alignmentActions.append(
        addMenuAction(menu, 388, "alignCenterAction", 12, &TableEditor::formatAlignCenter, true));
    menu->addSeparator();

    QMenu *hLine = menu->addMenu(menuText(390));
    hLine->setObjectName(QStringLiteral("hLineMenu"));
    hLineColorAction = new PlotColorPaletteAction(colorTable, -1, menuText(257));
    hLineColorAction->setObjectName(QStringLiteral("hLineColorAction"));
    hLineActions = buildCellLineOptionsMenu(hLine, hLineColorAction);
    connect(hLine, &QMenu::triggered, this, &TableEditor::cellHLineTriggered);
    connect(hLineColorAction, &PlotColorPaletteAction::currentValueChanged, this,
            &TableEditor::cellHLineColorChanged);

    QMenu *vLine = menu->addMenu(menuText(391));
    vLine->setObjectName(QStringLiteral("vLineMenu"));
    vLineColorAction = new PlotColorPaletteAction(colorTable, -1, menuText(257));
    vLineColorAction->setObjectName(QStringLiteral("vLineColorAction"));
    vLineActions = buildCellLineOptionsMenu(vLine, vLineColorAction);
    connect(vLine, &QMenu::triggered, this, &TableEditor::cellVLineTriggered);
    connect(vLineColorAction, &PlotColorPaletteAction::currentValueChanged, this,
            &TableEditor::cellVLineColorChanged);

    QMenu *background = menu->addMenu(menuText(392));
    background->setObjectName(QStringLiteral("backgroundMenu"));
    backgroundActions = buildCellBackgroundMenu(background);
    connect(background, &QMenu::triggered, this, &TableEditor::cellBackgroundTriggered);
    menu->addSeparator();

    QMenu *frame = menu->addMenu(menuText(393));
    frame->setObjectName(QStringLiteral("frameStyleMenu"));
    buildFrameStyleMenu(frame);
    connect(frame, &QMenu::triggered, this, &TableEditor::frameStyleTriggered);
    frameColorMenu = menu->addMenu(menuText(394));
    frameColorMenu->setObjectName(QStringLiteral("frameColorMenu"));
    frameColorAction = new PlotColorPaletteAction(colorTable, -1, menuText(257));
    frameColorAction->setObjectName(QStringLiteral("frameColorAction"));
    frameColorMenu->addAction(frameColorAction);
    connect(frameColorAction, &PlotColorPaletteAction::currentValueChanged, this, &TableEditor::frameColorChanged);
    menu->addSeparator();
    addMenuAction(menu, 395, "formatOptionsAction", 19, &TableEditor::formatOptions);
}

QVector<QAction *> TableEditor::buildCellLineOptionsMenu(QMenu *menu, PlotColorPaletteAction *colorAction)
{
    QMenu *color = menu->addMenu(menuText(396));
    color->addAction(colorAction);
    lineColorMenus.append(color);
    menu->addSeparator();
    QVector<QAction *> actions;
    for (int i = 0; i < 8; ++i) {
        QAction *action = menu->addAction(menuText(397 + i));
        action->setCheckable(true);
        // Entry i stands for line code i + 1, both in its data and by its position for checkOne():
        // the first text, id 397, is code 1 and the last, 404, is code 8.
        action->setData(i + 1);
        actions.append(action);
    }
    return actions;
}

QVector<QAction *> TableEditor::buildCellBackgroundMenu(QMenu *menu)
{
    backgroundColorMenu = menu->addMenu(menuText(405));
    backgroundColorAction = new PlotColorPaletteAction(colorTable, -1, menuText(257));
    backgroundColorAction->setObjectName(QStringLiteral("backgroundColorAction"));
    backgroundColorMenu->addAction(backgroundColorAction);
    connect(backgroundColorAction, &PlotColorPaletteAction::currentValueChanged, this,
            &TableEditor::cellBackgroundColorChanged);
    menu->addSeparator();
    QVector<QAction *> actions;
    for (int i = 0; i < 7; ++i) {
        QAction *action = menu->addAction(menuText(406 + i));
        action->setCheckable(true);
        // Background codes run from 1 to 7 in menu order, matching backgroundBrushStyle().
        action->setData(i + 1);
        actions.append(action);
    }
    return actions;
}

void TableEditor::buildFrameStyleMenu(QMenu *menu)
{
    for (int i = 0; i < 6; ++i) {
        QAction *action = menu->addAction(menuText(413 + i));
        action->setCheckable(true);
        action->setData(i + 1);
        frameStyleActions.append(action);
    }
}

void TableEditor::buildStyleMenu(QMenu *menu)
{
    // Plain must stay first: updateTSStyleActions() maps style bit i to the action at i + 1.
    styleActions.append(addMenuAction(menu, 422, "stylePlainAction", 15, &TableEditor::stylePlain, true));
    styleActions.append(addMenuAction(menu, 423, "styleBoldAction", 1, &TableEditor::styleBold, true));
    styleActions.append(addMenuAction(menu, 424, "styleItalicAction", 8, &TableEditor::styleItalic, true));
    styleActions.append(addMenuAction(menu, 425, "styleUnderlineAction", -1, &TableEditor::styleUnderline, true));
    styleActions.append(addMenuAction(menu, 426, "styleOverlineAction", -1, &TableEditor::styleOverline, true));
    styleActions.append(addMenuAction(menu, 427, "styleStrikeoutAction", -1, &TableEditor::styleStrikeout, true));
    menu->addSeparator();
    textColorMenu = menu->addMenu(menuText(428));
    textColorMenu->setObjectName(QStringLiteral("textColorMenu"));
    textColorAction = new PlotColorPaletteAction(colorTable, -1, menuText(254));
    textColorAction->setObjectName(QStringLiteral("textColorAction"));
    textColorMenu->addAction(textColorAction);
    connect(textColorAction, &PlotColorPaletteAction::currentValueChanged, this, &TableEditor::textColorChanged);
    menu->addSeparator();
    addMenuAction(menu, 429, "styleNormalAction", 13, &TableEditor::styleNormal);
    addMenuAction(menu, 430, "styleSuperAction", 20, &TableEditor::styleSuper);
    addMenuAction(menu, 431, "styleSubAction", 3, &TableEditor::styleSub);
    addMenuAction(menu, 432, "styleAltFontAction", 5, &TableEditor::styleAltFont);
}

void TableEditor::doContextMenu(const QPoint &pos)
{
    QMenu popup(this);
    popup.setObjectName(QStringLiteral("tableContextMenu"));
    // The menu bar's menus are borrowed, not owned, so they survive when this local popup is
    // destroyed.
    popup.addMenu(menus[3]);
    popup.addMenu(menus[4]);
    popup.addMenu(menus[5]);
    QMenu *alignment = popup.addMenu(menuText(389));
    alignment->addActions(alignmentActions.toList());
    // The menu bar's own actions: check marks are shared and each choice has
    // the effect it has there.
    auto lineMenu = [&](int title, int colorTitle, PlotColorPaletteAction *color, const QVector<QAction *> &actions,
                        void (TableEditor::*handler)(QAction *)) {
        // These submenus belong to the popup and vanish with it, together with their connections;
        // the actions in them live on.
        QMenu *sub = popup.addMenu(menuText(title));
        sub->addMenu(menuText(colorTitle))->addAction(color);
        sub->addSeparator();
        sub->addActions(actions.toList());
        connect(sub, &QMenu::triggered, this, handler);
    };
    lineMenu(390, 396, hLineColorAction, hLineActions, &TableEditor::cellHLineTriggered);
    lineMenu(391, 396, vLineColorAction, vLineActions, &TableEditor::cellVLineTriggered);
    lineMenu(392, 405, backgroundColorAction, backgroundActions, &TableEditor::cellBackgroundTriggered);
    const QPoint at = tableWidget->mapToGlobal(pos) + QPoint(25, 15);
    // The popup ends with this function, so a hook has to finish with it before returning.
    if (menuHook)
        menuHook(popup, at);
    else
        popup.exec(at);
}

// ---- Menu states

void TableEditor::checkOne(const QVector<QAction *> &actions, int value)
{
    for (QAction *action : actions)
        action->setChecked(false);
    // Codes start at 1. 0, -1 and codes past the end leave all entries unchecked, which is how a
    // mixed selection is shown.
    if (value >= 1 && value <= actions.size())
        actions.at(value - 1)->setChecked(true);
}

void TableEditor::updateAlignmentActions(int value)
{
    checkOne(alignmentActions, value);
}

void TableEditor::updateCellHLineMenu(int value)
{
    checkOne(hLineActions, value);
}

void TableEditor::updateCellVLineMenu(int value)
{
    checkOne(vLineActions, value);
}

void TableEditor::updateCellBackgroundMenu(int value)
{
    checkOne(backgroundActions, value);
}

void TableEditor::updateFrameStyleMenu()
{
    checkOne(frameStyleActions, frameStyle);
}

void TableEditor::updateCellHLineColorMenu(int value)
{
    hLineColorAction->setDefaultValue(value);
}

void TableEditor::updateCellVLineColorMenu(int value)
{
    vLineColorAction->setDefaultValue(value);
}

void TableEditor::updateCellBackgroundColorMenu(int value)
{
    backgroundColorAction->setDefaultValue(value);
}

void TableEditor::updateTSColorMenu(int value)
{
    textColorAction->setDefaultValue(value);
}

void TableEditor::updateFrameColorMenu()
{
    frameColorAction->setDefaultValue(frameColor);
}

void TableEditor::updateFontMenu(int index)
{
    const QList<QAction *> actions = menus[3]->actions();
    for (QAction *action : actions)
        action->setChecked(false);
    if (index >= 0 && index < actions.size())
        actions.at(index)->setChecked(true);
}

void TableEditor::updateFontMenu(const QString &family)
{
    updateFontMenu(IsFontInList(family, fontList));
}

void TableEditor::updateSizeMenu(int size)
{
    const QList<QAction *> actions = menus[4]->actions();
    for (QAction *action : actions) {
        action->setChecked(false);
        // Sizes are matched by the action's data, not by position. The test for size > 0 keeps
        // entries without data, which read as 0, from being checked.
        if (size > 0 && action->isCheckable() && action->data().toInt() == size)
            action->setChecked(true);
    }
}

void TableEditor::updateTSStyleActions(int bits)
{
    for (QAction *action : qAsConst(styleActions))
        action->setChecked(false);
    if (bits == -1)
        return;
    if (bits == 0) {
        styleActions[0]->setChecked(true);
        return;
    }
    // Bit i belongs to the action at i + 1: a value of 5 checks actions 1 and 3, bold and
    // underline.
    for (int i = 0; i < 5; ++i)
        if (bits & (1 << i))
            styleActions[i + 1]->setChecked(true);
}

void TableEditor::setAllMenuStates()
{
    // A field with a match flag on which the selection disagrees is passed on as -1, for which
    // checkOne() checks nothing.
    const MPTableMatchingStyle m = getSelectionValues();
    const MPTableCellStyle &s = m.matchStyle;
    currentTextStyle = s.textStyle;
    updateFrameStyleMenu();
    updateFrameColorMenu();
    updateAlignmentActions(m.matchAlignment ? s.textAlignment : -1);
    updateCellHLineMenu(m.matchHLineStyle ? s.hLineStyle : -1);
    updateCellHLineColorMenu(m.matchHLineColor ? s.hLineColor : -1);
    updateCellVLineMenu(m.matchVLineStyle ? s.vLineStyle : -1);
    updateCellVLineColorMenu(m.matchVLineColor ? s.vLineColor : -1);
    updateCellBackgroundMenu(m.matchBackgroundPattern ? s.backgroundPattern : -1);
    updateCellBackgroundColorMenu(m.matchBackgroundColor ? s.backgroundColor : -1);
    updateFontMenu(m.matchFont ? IsFontInList(s.textFont, fontList) : -1);
    updateSizeMenu(m.matchSize ? s.textSize : -1);
    updateTSStyleActions(currentTextStyle);
    updateTSColorMenu(m.matchTextColor ? s.textColor : -1);
}

void TableEditor::selectionChanged()
{
    setAllMenuStates();
}

// ---- File commands

bool TableEditor::createNewTableMsg()
{
    MPApplication *app = application();
    // Without an application nothing can be asked and the answer is no, so fileNew() leaves the
    // grid alone.
    return app && app->showYesNoMsg(app->getMiscString(MiscStrings::Misc482), this);
}

void TableEditor::fileNew()
{
    if (!createNewTableMsg())
        return;
    initNewTbl(tableWidget);
    // Recorded after the grid is replaced, so undo brings the former table back.
    recordStep(371);
}

void TableEditor::fileOpen()
{
    MPApplication *app = application();
    if (!app)
        return;
    // One character more than a table takes tells a larger file from one
    // that fits; nothing beyond it is read.
    QString text;
    if (app->openNoteFile(text, qint64(MaxPastedTextChars) + 1))
        return;
    if (text.size() > MaxPastedTextChars) {
        app->showErrorMessage(ErrorStrings::Err4);
        return;
    }
    if (text.isEmpty())
        return;
    pasteText(text);
    recordStep(372);
}

void TableEditor::fileSetdefaults()
{
    defaultsChanged = true;
    tableDefaults.frameStyle = MPTableFrameStyle(frameStyle, frameColor);
    // Samples cells (0,0), (0,1), (1,0) and (1,1) for the four defaults. In a single row or column
    // the index falls back to 0, so a 1 by 1 table supplies all four from one cell.
    const int r1 = std::min(1, tableWidget->rowCount() - 1);
    const int c1 = std::min(1, tableWidget->columnCount() - 1);
    tableDefaults.topLeftCellStyle = getCellValues(0, 0);
    tableDefaults.firstRowStyle = getCellValues(0, c1);
    tableDefaults.firstColumnStyle = getCellValues(r1, 0);
    tableDefaults.bodyCellStyle = getCellValues(r1, c1);
}

void TableEditor::fileResetDefaults()
{
    defaultsChanged = false;
    tableDefaults = MPTableDefaults();
    // A reset reaches the application at once, unlike fileSetdefaults(), and with defaultsChanged
    // cleared accept() does not write the defaults again.
    if (MPApplication *app = application())
        app->tableDefaults() = tableDefaults;
}

void TableEditor::fileClose()
{
    // Closing keeps the edits, as the OK button does.
    accept();
}

// ---- Navigation and sizing

void TableEditor::moveCell(int direction, bool grow)
{
    int row = tableWidget->currentRow();
    int column = tableWidget->currentColumn();
    const int rows = tableWidget->rowCount();
    const int columns = tableWidget->columnCount();
    // Directions: 1 left, 2 right, 3 up, 4 down. At the left and top edges the move is dropped; at
    // the right and bottom the grid may grow by one column or row.
    switch (direction) {
    case 1:
        if (column <= 0)
            return;
        --column;
        break;
    case 3:
        if (row <= 0)
            return;
        --row;
        break;
    case 2:
        if (column >= columns - 1) {
            // Growing stops at MaxColumns; a grid already that wide ends the move here.
            if (!grow || columns > MPTable::MaxColumns - 1)
                return;
            appendColumns(1);
        }
        ++column;
        break;
    case 4:
        if (row >= rows - 1) {
            if (!grow || rows >= MPTable::MaxRows)
                return;
            appendRows(1);
        }
        ++row;
        break;
    default:
        return;
    }
    tableWidget->clearSelection();
    tableWidget->setCurrentCell(std::max(0, std::min(row, MPTable::MaxRows - 1)),
                                std::max(0, std::min(column, MPTable::MaxColumns - 1)));
    // A plain move leaves the contents equal and so adds no step. Just directions 2 and 4 can grow
    // the grid, so the title names added columns or added rows.
    recordStep(direction == 2 ? 382 : 381);
}

bool TableEditor::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && object->isWidgetType()) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int directions[][2] = {{Qt::Key_Left, 1}, {Qt::Key_Right, 2}, {Qt::Key_Up, 3}, {Qt::Key_Down, 4}};
        for (const auto &d : directions)
            if (key->key() == d[0]) {
                // Arrow keys may extend the grid, while receiveEditFinished() moves within it.
                moveCell(d[1], true);
                return true;
            }
    }
    return QDialog::eventFilter(object, event);
}

void TableEditor::receiveEditFinished(int keyChar)
{
    // Tab in the last column or Enter in the last row stays put, because growing is not allowed
    // here.
    if (keyChar == Qt::Key_Tab)
        moveCell(2, false);
    else if (keyChar == Qt::Key_Backtab)
        moveCell(1, false);
    else if (keyChar == Qt::Key_Enter)
        moveCell(4, false);
}

void TableEditor::receiveCellModified(int row, int column)
{
    if (m_autoResize && row != -1 && column != -1) {
        tableWidget->resizeColumnToContents(std::max(0, std::min(column, tableWidget->columnCount() - 1)));
        tableWidget->resizeRowToContents(std::max(0, std::min(row, tableWidget->rowCount() - 1)));
    }
    // setModelData() has stored the text before it signals, so the capture made here holds the new
    // contents.
    recordStep(tr("Typing"));
}

void TableEditor::autoResizeToggled(bool on)
{
    // Static, so the setting also applies to the next editor opened; turning it off leaves present
    // sizes alone.
    m_autoResize = on;
    if (on) {
        tableWidget->resizeRowsToContents();
        tableWidget->resizeColumnsToContents();
    }
}

void TableEditor::doCheckAutoResize()
{
    if (m_autoResize)
        forceResizeTableToContents();
}

void TableEditor::forceResizeTableToContents()
{
    tableWidget->resizeRowsToContents();
    tableWidget->resizeColumnsToContents();
}

void TableEditor::resizeCellRange(const QTableWidgetSelectionRange &range)
{
    for (int r = range.topRow(); r <= range.bottomRow(); ++r)
        tableWidget->resizeRowToContents(r);
    for (int c = range.leftColumn(); c <= range.rightColumn(); ++c)
        tableWidget->resizeColumnToContents(c);
}

// ---- Acceptance

void TableEditor::closeCellEditor()
{
    if (viewDelegate && viewDelegate->isEditInProgress()) {
        // Fetched once, because currentEditor() may turn null after the view has closed the
        // editor. The commit goes first, while the typed text can still be read.
        TableEditorLineEdit *open = viewDelegate->currentEditor();
        emit viewDelegate->commitData(open);
        emit viewDelegate->closeEditor(open, QAbstractItemDelegate::NoHint);
    }
}

void TableEditor::accept()
{
    // Text still being typed has to reach the grid before the grid is read.
    closeCellEditor();
    if (defaultsChanged)
        if (MPApplication *app = application())
            app->tableDefaults() = tableDefaults;
    // getTableData() builds a new table without these flags, so they are saved and put back.
    const quint16 flags = editedTable.getFlags();
    editedTable = getTableData(tableWidget);
    editedTable.setFlags(flags);
    m_geometry = saveGeometry();
    // Last, because it ends exec() and the caller reads the table next.
    QDialog::accept();
}
