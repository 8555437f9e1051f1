/*
 * Presents a data window to Qt's views as a table model without storing any cells: counts, values
 * and index checks are all taken from the window. Edits run the other way, as setData and
 * setHeaderData hand them to the window. Views hear of changes when the window's signals arrive at
 * the slots that connectWindow links, so it has to be called before the model can follow the
 * window. The begin and end slots must come in pairs around a change. Kept here are the header's
 * state, such as the formula anchor, and the mark that a reset is under way.
 */
#include "data/grid/DataTableModel.h"

#include "shell/DataWindowSettings.h"
#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "core/NumberText.h"
#include "data/columns/CellText.h"
#include "data/grid/DataTableCell.h"
#include "data/grid/DataTableCellRange.h"
#include "data/window/DataWindow.h"
#include "data/window/DataWindowContent.h"

#include <QColor>
#include <QCoreApplication>
#include <QStatusBar>
#include <QTimer>
#include <QFontMetrics>
#include <QSize>

DataTableModel::DataTableModel(DataWindow *window, QObject *parent) : QAbstractTableModel(parent), window(window)
{
}

void DataTableModel::connectWindow()
{
    // Since rowCount and columnCount read the window live, each begin signal has to come before
    // the window changes its size and the matching end signal after it. Connecting twice would
    // deliver every notice twice and upset Qt's pairing of begin and end.
    connect(window, &DataWindow::DWinBeginInsertRows, this, &DataTableModel::beginInsertRows);
    connect(window, &DataWindow::DWinEndInsertRows, this, &DataTableModel::endInsertRows);
    connect(window, &DataWindow::DWinBeginInsertColumns, this, &DataTableModel::beginInsertColumns);
    connect(window, &DataWindow::DWinEndIsertColumns, this, &DataTableModel::endInsertColumns);
    connect(window, &DataWindow::DWinBeginDeleteRows, this, &DataTableModel::beginDeleteRows);
    connect(window, &DataWindow::DWinEndDeleteRows, this, &DataTableModel::endDeleteRows);
    connect(window, &DataWindow::DWinBeginDeleteColumns, this, &DataTableModel::beginDeleteColumns);
    connect(window, &DataWindow::DWinEndDeleteColumns, this, &DataTableModel::endDeleteColumns);
    connect(window, &DataWindow::DWinDataModified, this, &DataTableModel::dataModified);
    connect(window, &DataWindow::DWinColumnHeaderModified, this, &DataTableModel::columnHeaderModified);
}

int DataTableModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, so any valid parent answers 0, as Qt expects of a table.
    return parent.isValid() ? 0 : window->getRowCount();
}

int DataTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : window->getColumnCount();
}

Qt::ItemFlags DataTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant DataTableModel::data(const QModelIndex &index, int role) const
{
    // An index may have been made when the table was larger, so its row and column are checked
    // against the window's present size too.
    if (!index.isValid() || !checkRowColumnIndex(index.row(), index.column()))
        return QVariant();
    const int row = index.row();
    // Held for the call, so a column replaced meanwhile stays alive.
    const DataColumnPtr column = window->getColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // An empty cell gives an empty string, not an invalid value. Display and edit share this
        // branch, so an editor starts with the very text the cell shows.
        if (!column->isFilled(row))
            return QString();
        return GetSplitValueAsText(column, row);
    }
    case Qt::FontRole:
        return column->getColumnInfo().getFont();
    case Qt::TextAlignmentRole:
        switch (column->getColumnInfo().getAlignment()) {
        case ColumnInfo::AlignLeft:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case ColumnInfo::AlignRight:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignCenter);
        }
    case Qt::BackgroundRole:
        return column->getColumnInfo().getBackgroundColor();
    case Qt::ForegroundRole:
        return column->getColumnInfo().getTextColor();
    case MaskedRole:
        return column->isMasked(row);
    // Every data type except text counts as a number here.
    case NumberCellRole:
        return column->getDataType() != MP::TextType;
    default:
        return QVariant();
    }
}

QVariant DataTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const DataWindowSettings &defaults = GetDataWindowDefaults();
    if (orientation == Qt::Vertical) {
        switch (role) {
        case Qt::DisplayRole:
            // Rows are shown by their index, so the first row is labelled 0.
            return QString::number(section);
        case Qt::FontRole:
            return defaults.numberFont;
        case Qt::TextAlignmentRole:
            return int(Qt::AlignRight);
        case Qt::SizeHintRole: {
            const int rows = window->getRowCount();
            // The header widens as row numbers get longer: 10000 rows still give 48, 10001 give 58
            // and 100001 give 68.
            return QSize(rows > 100000 ? 68 : (rows > 10000 ? 58 : 48), defaults.rowHeight);
        }
        default:
            return QVariant();
        }
    }
    switch (role) {
    case Qt::DisplayRole:
        if (!checkColumnIndex(section))
            return QVariant();
        if (columnIdMode) {
            // Ids count from the formula anchor: with the anchor at column 3, column 5 shows C2
            // and column 3 shows C0, while columns to its left stay blank.
            const int n = section - formulaAnchor;
            return n < 0 ? QString() : QStringLiteral("C%1").arg(n);
        }
        return window->getColumnName(section);
    case Qt::EditRole:
        // Editing gets the real name even while the label shows an id.
        return checkColumnIndex(section) ? QVariant(window->getColumnName(section)) : QVariant();
    case Qt::ToolTipRole: {
        if (!checkColumnIndex(section))
            return QVariant();
        const QString name = window->getColumnName(section);
        const QRect bounds = QFontMetrics(defaults.columnTitleFont).boundingRect(name);
        const int width = columnWidthSource ? columnWidthSource(section) : defaults.columnWidth;
        // The name appears as a tip only when it does not fit. QRect's right edge is left + width
        // - 1, so a name 90 pixels wide counts as 100: a column 101 wide gives no tip, one 100
        // wide does.
        return bounds.right() - bounds.left() + 11 < width ? QString() : name;
    }
    case Qt::FontRole:
        return columnIdMode ? defaults.numberFont : defaults.columnTitleFont;
    case Qt::TextAlignmentRole:
        return columnIdMode ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    case Qt::SizeHintRole:
        // The height depends on the expanded flag, which is why setHeaderIsExpanded has to
        // announce a header change.
        return QSize(defaults.columnWidth, headerIsExpanded ? 46 : 28);
    default:
        return QVariant();
    }
}

bool DataTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !checkRowColumnIndex(index.row(), index.column()))
        return false;
    const int row = index.row();
    const int col = index.column();
    const QString text = value.toString();
    // Entering nothing empties the cell rather than storing a zero.
    const bool filled = !text.isEmpty();
    const MP::DataTypes type = window->getColumnDataType(col);
    if (type == MP::TextType) {
        // A text column takes the string as typed, with no reading or check. No dataChanged is
        // emitted here or below; that is left to dataModified, when the window reports the change.
        window->buildCellStringChange(row, col, text, filled);
        return true;
    }
    // The cell reader takes what it can from the text ("12abc" gives 12);
    // text it can read nothing from leaves the cell as it was, and the status
    // bar says why, since a beep alone goes unheard on many desktops.
    if (filled && !CellTextHoldsValue(text)) {
        MPBeep();
        // The window may have no status bar; then the beep is the only sign.
        if (QStatusBar *status = window->getStatusBar()) {
            const QString reason =
                QCoreApplication::translate("DataTableModel", "No value can be read from \"%1\"; the cell is unchanged.")
                    .arg(text);
            status->showMessage(reason);
            // Again once the cursor has moved on, which shows its own cell in the bar.
            QTimer::singleShot(0, status, [status, reason] { status->showMessage(reason); });
        }
        return false;
    }
    // Reading depends on the column's number format and type, so the same text can give different
    // values in different columns.
    window->buildCellDataChange(row, col, MPStringToDouble(text, window->getColumnNumberFormat(col), type), filled);
    return true;
}

bool DataTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::EditRole || !checkColumnIndex(section) || !value.isValid())
        return false;
    const QString name = value.toString();
    // An empty or unchanged name is refused, so neither reaches the window as a change.
    if (name.isEmpty() || name == window->getColumnName(section))
        return false;
    window->buildColumnNameChange(section, name);
    return true;
}

// ---------------------------------------------------------------- header state

void DataTableModel::refreshColumnHeaders()
{
    const int count = columnCount();
    // Without columns the last section would be -1, so nothing is announced.
    if (count > 0)
        emit headerDataChanged(Qt::Horizontal, 0, count - 1);
}

void DataTableModel::setHeaderIsExpanded(bool on)
{
    headerIsExpanded = on;
    refreshColumnHeaders();
}

void DataTableModel::setFormulaAnchor(int column)
{
    // Bounding comes before the comparison, so a column outside the table that is bounded to the
    // present anchor causes no repaint.
    boundColumnIndex(column);
    if (column == formulaAnchor)
        return;
    formulaAnchor = column;
    // While the header is not expanded the new anchor is only stored; setHeaderIsExpanded
    // announces the headers again when it is switched on.
    if (headerIsExpanded)
        refreshColumnHeaders();
}

void DataTableModel::setFormulaAnchor(const DataTableCellRange &range)
{
    // With nothing selected the ids count from column 0, otherwise from the range's start column.
    // The overload for a selection ends up here too.
    setFormulaAnchor(range.isEmpty() ? 0 : range.startColumn);
}

void DataTableModel::setFormulaAnchor(const QItemSelection &selection)
{
    setFormulaAnchor(DataTableCellRange(selection));
}

// ---------------------------------------------------------------- index helpers

// The model's counts are the window's, so its checks are the window's too.
bool DataTableModel::checkRowIndex(int row) const
{
    return window->checkRowIndex(row);
}

bool DataTableModel::checkColumnIndex(int column) const
{
    return window->checkColumnIndex(column);
}

bool DataTableModel::checkRowColumnIndex(int row, int column) const
{
    return window->checkRowColumnIndex(row, column);
}

bool DataTableModel::checkRowColumnIndex(const DataTableCell &cell) const
{
    return window->checkRowColumnIndex(cell);
}

void DataTableModel::boundRowIndex(int &row) const
{
    // This and the other bounding functions change their arguments in place, so a caller that
    // needs the original value must keep a copy.
    window->boundRowIndex(row);
}

void DataTableModel::boundColumnIndex(int &column) const
{
    window->boundColumnIndex(column);
}

void DataTableModel::boundRowColumnIndex(int &row, int &column) const
{
    window->boundRowColumnIndex(row, column);
}

void DataTableModel::boundRowColumnIndex(DataTableCell &cell) const
{
    window->boundRowColumnIndex(cell);
}

// ---------------------------------------------------------------- window signals

void DataTableModel::beginInsertRows(int first, int last)
{
    // A large block added at the end can be announced as a model reset instead of an insertion.
    // Rows 1000 to 1999 make 1999 - 1000 + 1 = 1000 rows to compare with ResetRows. A reset makes
    // attached selection models drop their selection and current index, so it also needs
    // resetAllowed to be set and to agree. The test against rowCount relies on the window not
    // having grown yet.
    if (first == rowCount() && last - first + 1 >= ResetRows && resetAllowed && resetAllowed()) {
        resetting = true;
        beginResetModel();
        return;
    }
    QAbstractTableModel::beginInsertRows(QModelIndex(), first, last);
}

void DataTableModel::endInsertRows()
{
    // The flag repeats the choice made in beginInsertRows, since Qt needs the end call that
    // matches the begin call. It is lowered before endResetModel, so code run by that signal finds
    // it already cleared.
    if (resetting) {
        resetting = false;
        endResetModel();
        return;
    }
    QAbstractTableModel::endInsertRows();
}

void DataTableModel::beginInsertColumns(int first, int last)
{
    // The base class has to be named: this class's function of the same name hides Qt's version
    // with a parent index.
    QAbstractTableModel::beginInsertColumns(QModelIndex(), first, last);
}

void DataTableModel::endInsertColumns()
{
    QAbstractTableModel::endInsertColumns();
}

void DataTableModel::beginDeleteRows(int first, int last)
{
    // What the window calls deleting is removing in Qt; the range includes both first and last.
    QAbstractTableModel::beginRemoveRows(QModelIndex(), first, last);
}

void DataTableModel::endDeleteRows()
{
    QAbstractTableModel::endRemoveRows();
}

void DataTableModel::beginDeleteColumns(int first, int last)
{
    QAbstractTableModel::beginRemoveColumns(QModelIndex(), first, last);
}

void DataTableModel::endDeleteColumns()
{
    QAbstractTableModel::endRemoveColumns();
}

void DataTableModel::dataModified(int startRow, int startColumn, int endRow, int endColumn)
{
    // The reported area is cut to the present table. If the table is empty no index is valid, and
    // neither the views nor the plots are notified.
    boundRowColumnIndex(startRow, startColumn);
    boundRowColumnIndex(endRow, endColumn);
    const QModelIndex start = index(startRow, startColumn);
    const QModelIndex end = index(endRow, endColumn);
    if (!start.isValid() || !end.isValid())
        return;
    emit dataChanged(start, end);
    // Plots are only marked as out of date here; nothing is redrawn by this call.
    if (MPApplication *app = MPApplication::instance())
        app->setPlotNeedsRefresh(true);
}

void DataTableModel::columnHeaderModified(int first, int last)
{
    boundColumnIndex(first);
    boundColumnIndex(last);
    // Tested because bounding cannot yield a real section when there are no columns.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, first, last);
}

void DataTableModel::beginResetDTModel()
{
    // Qt's reset calls are protected, so this pair opens them to other classes. Each call needs
    // its endResetDTModel, and the data may change in between without further notices.
    beginResetModel();
}

void DataTableModel::endResetDTModel()
{
    endResetModel();
}
