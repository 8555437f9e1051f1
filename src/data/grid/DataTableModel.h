#pragma once

#include <QAbstractTableModel>
#include <QItemSelection>

#include <functional>

class DataWindow;
class DataTableCell;
class DataTableCellRange;

// The item model of one data window's cells. It holds no data: counts and
// values are read from the window when asked, and every edit goes to the
// window's undoable build operations, so typing in a cell is one undo step.
class DataTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum { MaskedRole = Qt::UserRole + 1, NumberCellRole };

    explicit DataTableModel(DataWindow *window, QObject *parent = nullptr);

    DataWindow *dataWindow() const { return window; }
    // Connects the window's change signals to the slots below.
    void connectWindow();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

    bool getHeaderIsExpanded() const { return headerIsExpanded; }
    bool getColumnIdMode() const { return columnIdMode; }
    int getFormulaAnchor() const { return formulaAnchor; }
    // The current on-screen width of a column, for the header tool tip; the
    // default width until a grid supplies its own.
    void setColumnWidthSource(std::function<int(int)> source) { columnWidthSource = std::move(source); }
    // Whether the views may be told a reset in place of rows added: a reset
    // keeps the sizes and places of the rows and columns there were, and
    // drops the current cell and the selection, so the grid allows it only
    // when it has neither.
    void setResetAllowed(std::function<bool()> allowed) { resetAllowed = std::move(allowed); }
    // From this many rows added at the end the views are told a reset: a
    // header lays out its sections for the new count in one pass, where an
    // insertion of a million rows costs it several times as much.
    enum { ResetRows = 65536 };

    bool checkRowIndex(int row) const;
    bool checkColumnIndex(int column) const;
    bool checkRowColumnIndex(int row, int column) const;
    bool checkRowColumnIndex(const DataTableCell &cell) const;
    void boundRowIndex(int &row) const;
    void boundColumnIndex(int &column) const;
    void boundRowColumnIndex(int &row, int &column) const;
    void boundRowColumnIndex(DataTableCell &cell) const;

public slots:
    void setHeaderIsExpanded(bool on);
    void setColumnIdMode(bool on) { columnIdMode = on; }
    void setFormulaAnchor(int column);
    void setFormulaAnchor(const DataTableCellRange &range);
    void setFormulaAnchor(const QItemSelection &selection);
    void clearFormulaAnchor() { formulaAnchor = 0; }

    void beginInsertRows(int first, int last);
    void endInsertRows();
    void beginInsertColumns(int first, int last);
    void endInsertColumns();
    void beginDeleteRows(int first, int last);
    void endDeleteRows();
    void beginDeleteColumns(int first, int last);
    void endDeleteColumns();
    void dataModified(int startRow, int startColumn, int endRow, int endColumn);
    void columnHeaderModified(int first, int last);
    void beginResetDTModel();
    void endResetDTModel();

private:
    void refreshColumnHeaders();

    DataWindow *window;
    bool headerIsExpanded = false;
    bool columnIdMode = false;
    int formulaAnchor = 0;
    std::function<int(int)> columnWidthSource;
    std::function<bool()> resetAllowed;
    // Between the begin and end of rows added as a reset.
    bool resetting = false;
};
