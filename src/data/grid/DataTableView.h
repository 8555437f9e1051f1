#pragma once

#include "data/grid/DataTableCell.h"
#include "data/grid/DataTableCellRange.h"

#include <QAbstractButton>
#include <QPointer>
#include <QProxyStyle>
#include <QTableView>
#include <QVector>

class DataTable;
class DataTableColumnHeader;
class DataTableCorner;
class DataTableModel;
class DataTableRowHeader;
class DataTableViewDelegate;
class HeaderExpandButton;
class HomeButton;
class HSplitButton;
class VSplitButton;

// Scroll bars that never overlap the cells and never fade out.
class DWProxyStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};

// One pane of a data window's grid. The keys that move the cell cursor go to
// the grid as a signal; a mouse selection keeps its starting cell current.
class DataTableView : public QTableView
{
    Q_OBJECT
public:
    DataTableView(DataTableModel *model, QItemSelectionModel *selectionModel, DataTable *grid);
    ~DataTableView() override;

    DataTableColumnHeader *columnHeader() const { return colHeader; }
    DataTableRowHeader *rowHeader() const { return rowHeaderView; }
    DataTableViewDelegate *cellDelegate() const { return delegate; }
    HeaderExpandButton *expandButton() const { return expandBtn; }
    HSplitButton *hSplitButton() const { return hSplitBtn; }
    VSplitButton *vSplitButton() const { return vSplitBtn; }
    QAbstractButton *tableCornerButton() const { return cornerButton.data(); }
    HomeButton *homeButton() const { return homeBtn; }
    bool hasFocusFlag() const { return hasFocusNow; }
    // Closes the editor of a cell being edited without entering its text.
    void dropEditing();
    // Enters the text of a cell being edited, as Return does, and closes its
    // editor; the cursor stays where it is.
    void enterEditing();

    void setDataTableViewModel(DataTableModel *model);
    void setDataTableViewSelModel(QItemSelectionModel *selectionModel);
    void setupHomeButton(DataTable *grid);

    void setViewAnchor(int row, int column, bool delayed);
    void doSetViewAnchor(int row, int column);
    bool isAnchorPending() const { return anchorPending; }
    void checkViewAnchor(int &row, int &column) const;
    DataTableCellRange computeVisibleCells() const;
    void setFocusPending(bool on) { focusPending = on; }
    bool isFocusPending() const { return focusPending; }

    QVector<int> getRowSizes() const;
    QVector<int> getRowSizes(int first, int last) const;
    QVector<int> getColumnSizes() const;
    QVector<int> getColumnSizes(int first, int last) const;
    void setRowSizes(const QVector<int> &heights, int first);
    void setColumnSizes(const QVector<int> &widths, int first);
    void setRowColumnSizes(const QVector<int> &heights, const QVector<int> &widths);
    int getRowRangeHeight(int first, int last) const;
    int getColumnRangeWidth(int first, int last) const;
    // False while no section of that orientation has ever been resized to a
    // size other than the default, so that finding the changed ones need not
    // visit a million rows.
    bool mayHaveChangedSizes(Qt::Orientation orientation) const;

    void showRowHeader(bool on);
    void showColumnHeader(bool on);
    void showHeaderButton(bool on);
    void showHSplitButton(bool on);
    void showVSplitButton(bool on);
    void setCornerVisibility(bool on);
    void setHeaderExpansionButtionValue(bool expanded);
    void finishColumnHeaderEdit();
    void doUpdateGeometries() { updateGeometries(); }

    static bool isDataTableKey(int key);
    static bool isModifierKey(int key);

signals:
    void dataTableKeyEvent(int keyChar, bool shiftKey);
    void scrollToViewCurrentCell();
    void adjustMenus();
    void doCntrlClick(QPoint position);

public slots:
    void resizeRow(int row, int oldHeight, int newHeight);
    void resizeColumn(int column, int oldWidth, int newWidth);
    void horizScrollChanged(int value);
    void vertScrollChanged(int value);
    void receiveEditFinished(int key, bool shift);
    void mousePressInTable(const QModelIndex &index);
    void doContextMenu(QPoint pos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    DataTable *grid;
    DataTableModel *tableModel = nullptr;
    QItemSelectionModel *tableSelectionModel = nullptr;
    DataTableColumnHeader *colHeader = nullptr;
    DataTableRowHeader *rowHeaderView = nullptr;
    DataTableViewDelegate *delegate = nullptr;
    HeaderExpandButton *expandBtn = nullptr;
    HSplitButton *hSplitBtn = nullptr;
    VSplitButton *vSplitBtn = nullptr;
    HomeButton *homeBtn = nullptr;
    QPointer<QAbstractButton> cornerButton;
    bool hasFocusNow = false;
    bool pressRecorded = false;
    DataTableCell pressCell;
    DWProxyStyle *scrollBarStyle = nullptr;
    DataTableCorner *corner = nullptr;
    bool anchorPending = false;
    DataTableCell pendingAnchor;
    bool selectionModeChanged = false;
    int savedSelectionMode = QAbstractItemView::ContiguousSelection;
    bool focusPending = false;
    bool rowSizesVaried = false;
    bool columnSizesVaried = false;
};

// The data commands offered on a right click, shared by the panes and headers;
// with Shift the "w/Titles" forms take the place of the plain ones.
void ExecDataContextMenu(QWidget *owner, const QPoint &globalPos, const QVector<int> &items);
