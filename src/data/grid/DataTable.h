/*
 * Declares the widget that spreads one worksheet over its split panes, and the splitter type that
 * divides them. A split change works in a fixed order: the selection is saved, the split flags are
 * set, the panes are rebuilt from those flags, and the saved selection is handed to the finishing
 * step. The public setters carry requests from the data side, while the receive slots take reports
 * coming up from panes and headers. Panes are addressed by small integer ids, and row and column
 * state is kept in separate flags and helpers throughout.
 */
#pragma once

#include "data/grid/DataTableCell.h"
#include "data/grid/DataTableCellRange.h"
#include "data/grid/DataTableSelection.h"

#include <QItemSelectionModel>
#include <QList>
#include <QMetaObject>
#include <QPoint>
#include <QSplitter>
#include <QVector>
#include <QWidget>

#include <initializer_list>

class DataTableModel;
class DataTableView;
class DataWindow;
class QHBoxLayout;
class QHeaderView;
class QLayout;
class QScrollBar;

// A splitter that follows its partner's moves; the guard ends the echo.
class DataTableSplitter : public QSplitter
{
    Q_OBJECT
public:
    explicit DataTableSplitter(Qt::Orientation orientation, QWidget *parent = nullptr);

public slots:
    // Has the parameters of QSplitter::splitterMoved, so one splitter's signal can be connected
    // straight to its partner's slot.
    void splitterWasMoved(int pos, int index);

private:
    bool moving = false;
};

// The worksheet grid of one data window: one model and one selection model
// shown by one to four split panes, kept in step. Everything the data side
// asks about selection, current cell, sizes, splits, anchors and focus goes
// through here.
class DataTable : public QWidget
{
    Q_OBJECT
public:
    // The ids index panes[], and ViewCount is its length, not a pane. Bit 0 means lower and bit 1
    // means right, so LowerRightView is 1 + 2 = 3.
    enum DataViewId { MainView = 0, LowerLeftView = 1, UpperRightView = 2, LowerRightView = 3, ViewCount = 4 };
    // Opposite moves are neighbours, even number first: up 0 and down 1, next 12 and previous 13.
    // CursorNoMove has no partner. Keep the numbers stable, since getShiftedCursorDirection()
    // takes its direction as a plain int.
    enum CelCursorDirection {
        CursorUp = 0,
        CursorDown = 1,
        CursorLeft = 2,
        CursorRight = 3,
        CursorTopLeft = 4,
        CursorBottomRight = 5,
        CursorFirstRow = 6,
        CursorLastRow = 7,
        CursorFirstColumn = 8,
        CursorLastColumn = 9,
        CursorPageUp = 10,
        CursorPageDown = 11,
        CursorNext = 12,
        CursorPrevious = 13,
        CursorNoMove = 14
    };

    explicit DataTable(DataWindow *window);
    ~DataTable() override;

    DataWindow *dataWindow() const { return window; }
    DataTableModel *getModel() const { return model; }
    QItemSelectionModel *getSelectionModel() const { return selectionModel; }

    // Split state.
    bool hasHSplit() const { return horizontalSplit; }
    bool hasVSplit() const { return verticalSplit; }
    // Horizontal stands for panes side by side, the split HSplitButton asks for; vertical stands
    // for upper and lower panes.
    void addHSplitPos(int pos, bool sync);
    void addVSplitPos(int pos, bool sync);
    void addHVSplit(int hPos, int vPos, bool sync);
    void setSplitState(bool hSplit, int hPos, bool vSplit, int vPos);
    int getHSplitSize() const;
    int getVSplitSize() const;

    // Selection and current cell.
    DataTableCell getCurrentCell() const;
    // A range of one cell reports isEmpty(), so a lone selected cell cannot be told from no block
    // by the range alone.
    DataTableCellRange getSelectionRange() const;
    bool hasSelection() const;
    void setCurrentCell(const DataTableCell &cell, bool clearSelection, bool scrollToVisible);
    void setCurrentCell(int row, int column, bool clearSelection, bool scrollToVisible);
    // Ranges arrive with their corners as given. One drawn upwards from (9, 3) to (2, 1) still
    // starts at row 9; ordered() turns it into (2, 1) to (9, 3) where code needs the top-left
    // corner first.
    void setSelectionRange(const DataTableCellRange &range, const DataTableCell &cell, bool notify);
    void setSelectionRange(const DataTableCellRange &range);
    void selectAll();
    void clearSelection();
    void clearCurrentCell();
    void dropEditing();
    void enterEditing();
    void moveCellCursor(CelCursorDirection direction);
    static CelCursorDirection getShiftedCursorDirection(int direction);
    CelCursorDirection getLastCursorDirection() const { return lastCursorDirection; }

    // Sizes; every pane shows the same ones.
    int getColumnWidth(int column) const;
    int getRowHeight(int row) const;
    void setColumnWidth(int column, int width);
    void setRowHeight(int row, int height);
    void setColumnWidth(const DataTableCellRange &range, int width, bool noUpdates);
    void setRowHeight(const DataTableCellRange &range, int height, bool noUpdates);
    QVector<int> getColumnSizes() const;
    QVector<int> getColumnSizes(int first, int last) const;
    QVector<int> getRowSizes() const;
    QVector<int> getRowSizes(int first, int last) const;
    void setColumnSizes(const QVector<int> &sizes, int first, bool noUpdates);
    void setRowSizes(const QVector<int> &sizes, int first, bool noUpdates);
    // The sections whose size is not the header's default, as (section, size);
    // a million-row window with a few changed rows answers a few entries.
    QVector<QPoint> getChangedColumnSizes() const;
    // Here x is the section and y the size, for rows as well: QPoint(3, 40) means row 3 is 40
    // high, not column 3 of row 40.
    QVector<QPoint> getChangedRowSizes() const;
    void setChangedColumnSizes(const QVector<QPoint> &sizes);
    void setChangedRowSizes(const QVector<QPoint> &sizes);
    void setDefaultColumnWidth(int width);
    void setDefaultRowHeight(int height);
    void updateTableGeometries();

    // View anchors: x the first shown column, y the first shown row.
    QVector<QPoint> getViewAnchorList() const;
    void setViewAnchors(const QVector<QPoint> &anchors, bool delayed);
    // Row comes before column here, the reverse of the QPoint form: the anchor QPoint(2, 50) is
    // row 50, column 2.
    void getViewAnchor(int id, int &row, int &column) const;
    void setViewAnchor(int id, int row, int column, bool delayed);
    DataTableView *getView(int id) const;

    // Focus.
    int getCurrentFocusViewId() const;
    DataTableView *getCurrentFocusView() const;
    void setFocusView(int id);
    int validateFocusView(int id) const;
    bool dataViewHasFocus() const;
    void setDelayedSetFocus(int id);
    bool getAutoScroll() const;
    void setAutoScroll(bool on);

    // Two values are enough for four panes, because panes side by side share their rows.
    // resyncRowViews() takes the same pair, as resyncColumnViews() does for the column values.
    void getViewRowValues(int &main, int &lowerLeft) const;
    void getViewColumnValues(int &main, int &upperRight) const;
    bool checkColumnSelectionResize(int column) const;
    bool checkRowSelectionResize(int row) const;

    DataTableSelection saveSelection() const;
    void restoreSelection(const DataTableSelection &saved);
    // Commits a column-name edit in progress in the focused pane.
    void finishEditInProgress();

signals:
    void hSplitClose();
    void vSplitClose();
    void currentCellChanged(const QModelIndex &newIndex, const QModelIndex &oldIndex);
    void adjustMenus();

public slots:
    void addHSplit();
    void addVSplit();
    void removeHSplit();
    void removeVSplit();
    // Fits HeaderExpandButton::headerExpandButtonToggled, which carries the wanted state. The
    // button does not change itself on a click, so until its setHeaderButtonValue() is called, a
    // second click asks for the same state again.
    void headerStateChanged(bool expanded);
    void goToHome();
    void scrollToViewCurrentCell();
    // Fits the column header's aboutToEdit signal. Tabbing from column 2 to 3 sends aboutToEdit
    // for 2 and then for 3 with no editDone between, so the two reports do not come in strict
    // pairs.
    void receiveAboutToEdit(int column);
    void receiveEditDone(int column);
    void receiveCurrentIndexChange(int row, int column, bool clearSelection, bool scrollToVisible);
    void handleKeyEvent(int key, bool shift);
    void receiveViewModified();
    // Has the parameters of QHeaderView::sectionResized, which fires for each step of a drag;
    // oldSize is therefore the size before that step, not before the whole drag.
    void receiveColumnResize(int column, int oldSize, int newSize);
    void receiveRowResize(int row, int oldSize, int newSize);
    void receiveSectionResizeFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    // Follows QItemSelectionModel::currentChanged in its argument order, the new index first, as
    // currentCellChanged does.
    void fwdCurentCellChanged(const QModelIndex &current, const QModelIndex &previous);

private:
    DataTableView *makePane();
    void addMissingPanes(std::initializer_list<int> ids);
    void setIndex(const QModelIndex &index, bool clearSelection, bool scrollToVisible);
    void growTable(bool rows, const DataTableCell &oldCell);
    void setTableIconStates();
    void connectSignals();
    void disconnectSignals();
    void reparentAllTables();
    void deleteAllSplitters();
    void clearLayout(QLayout *layout);
    void installSplitterHandleFilters();
    void removeSplitterHandleFilters();
    void connectRowResizeSignals(DataTableView *pane);
    void connectColumnResizeSignals(DataTableView *pane);
    void connectRowSyncSignals(DataTableView *a, DataTableView *b);
    void connectColumnSyncSignals(DataTableView *a, DataTableView *b);
    void connectSizeMirrorSignals(DataTableView *a, DataTableView *b);
    void connectAdjustMenuSignals(DataTableView *pane);
    void syncViews(bool rows, bool columns);
    DataTableSplitter *makeSplitter(Qt::Orientation orientation);
    // Rebuilds the panes and splitters for the present split flags.
    void rebuildSplitPanes();
    // Shows and connects the rebuilt panes, then restores selection and focus.
    void finishSplitChange(const DataTableSelection &saved, bool syncRows, bool syncColumns, int focusView);
    void markWindowChanged();
    // The busy-flagged, scroll-preserving frame of the program's size changes.
    template <typename Change> void applySizes(bool columns, bool noUpdates, Change change);
    // QScrollBar::setValue() emits nothing when the value is unchanged, so setting the same value
    // again would not make connected panes follow.
    static void forceScrollBarReSync(QScrollBar *bar, int value);
    // Records one report of a boundary drag; the drag ends on the header's release.
    void noteSectionResize(bool &resizing, int section, int oldValue, int newValue);
    void resyncRowViews(int main, int lowerLeft);
    void resyncColumnViews(int main, int upperRight);

    // These three and the layout have no default value, so the constructor must set them. Members
    // are initialised in this order, which lets the model use the window and the selection model
    // use the model.
    DataWindow *window;
    DataTableModel *model;
    QItemSelectionModel *selectionModel;
    // Handles kept so that connections can be undone one by one; a connection to a lambda cannot
    // be named for disconnecting in any other way.
    QList<QMetaObject::Connection> connections;
    // Indexed by DataViewId. Entries start null, so a pane must be checked for before it is used.
    DataTableView *panes[ViewCount] = {nullptr, nullptr, nullptr, nullptr};
    QHBoxLayout *layout;
    DataTableSplitter *leftVSplitter = nullptr;
    DataTableSplitter *rightVSplitter = nullptr;
    DataTableSplitter *hSplitter = nullptr;
    bool verticalSplit = false;
    bool horizontalSplit = false;
    CelCursorDirection lastCursorDirection = CursorDown;
    // Marks size changes made by the program, because sectionResized fires for those just as it
    // does for a user's drag.
    bool busy = false;
    bool columnResizing = false;
    bool rowResizing = false;
    // One set of drag values serves both columns and rows, with the two flags above telling which
    // kind is under way; -1 means no section.
    int resizeSection = -1;
    int newSize = 0;
    int oldSize = 0;
};
