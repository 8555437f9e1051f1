#pragma once

#include "shell/WindowBase.h"
#include "core/MPDefs.h"
#include "data/columns/AbstractDataColumn.h"
#include "data/grid/DataTableCell.h"
#include "data/grid/DataTableCellRange.h"
#include "data/window/DWinView.h"
#include "resources/MiscStrings.h"

#include <QByteArray>
#include <QMetaObject>
#include <QPoint>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include <limits>
#include <vector>

class ColumnSelectionInfo;
struct CFData;
class DataTable;
class DataTableModel;
class DWin_PgmCells;
class DataToolScrollArea;
class DataToolWidget;
class DWinPrintPageParts;
class QDataStream;
class QPainter;
class QPrinter;
class QRectF;
class editor_area;
class QSplitter;
class QStatusBar;
class QTableView;
class SeriesSettings;
struct PasteBlock;
class QUndoCommand;
class QUndoStack;


using ColumnSnapshot = QVector<DataColumnPtr>;
using FillSnapshot = QVector<QVector<short>>;

// The worksheet document: an ordered list of typed columns of one row count,
// its undo stack and the build operations through which every change goes.
// Operations ending in Cmd change the window directly; the undo commands call
// them. The window shows its cells in its grid (DataTable), which also holds
// the selection and the current cell.
class DataWindow : public WindowBase
{
    Q_OBJECT
public:
    enum { MaxRows = 1000000, MaxColumns = 1000, MinColumns = 2, RowBlock = 100 };

    // A window of rows and columns made with deferGrid (one made hidden, as
    // an import's) makes its grid only when it is first shown or asked
    // about, at the size it has then: a grid made at once would take every
    // row the import adds into its headers one block at a time.
    DataWindow(int columns, int rows, QWidget *parent, bool deferGrid = false);
    // A copy of a data window, with an id of its own.
    // A copy made with deferGrid (an archived copy nobody sees) makes its
    // grid only when it is first shown or asked about: the row header of a
    // million-row grid is most of the copy's time and memory.
    DataWindow(const DataWindow &source, QWidget *parent, bool deferGrid = false);
    ~DataWindow() override;

    int getWindowId() const { return windowId; }
    int getColumnCount() const { return columnCount; }
    int getRowCount() const { return rowCount; }
    int getMaxColumns() const { return columnCount; }
    int getMaxRows() const { return rowCount; }
    DataColumnPtr getColumn(int column) const { return columns.at(column); }
    // The column without a copy of its shared pointer, for per-cell reads.
    const AbstractDataColumn &columnRef(int column) const { return *columns.at(column); }
    bool isArchived() const { return archived; }
    void setArchived(bool on) { archived = on; }
    void setIsArchived(bool on) { archived = on; }
    QString getArchiveTitle() const;

    bool closeWindow(MP::SaveOptions save = MP::AskSave) override;
    // Whether a close may go ahead: a changed window asks to save (as its
    // close option says), and a save that fails or is cancelled keeps it.
    bool AcceptCloseEvent() override;

    // The tool strip above the grid.
    DataToolWidget *getToolWidget() const
    {
        ensureGrid();
        return toolWidget;
    }
    DataToolScrollArea *getToolScrollArea() const
    {
        ensureGrid();
        return toolScrollArea;
    }
    bool isToolWidgetShown() const { return toolWidgetShown; }
    void showToolWidget(bool show);

    // Counts and limits.
    void SetMaxColumns(int n);
    void setMaxRows(int n);
    int AddRows(int n);
    int AddColumns(int n);
    static int GetAdjustedNumRows(int n);
    void CompressExcessRows();
    DataColumnPtr CreateAColumn() const;
    static QString BuildDefaultColumnName(int index);

    // Index helpers: true when inside the window.
    bool checkRowIndex(int row) const { return row >= 0 && row < rowCount; }
    bool checkColumnIndex(int column) const { return column >= 0 && column < columnCount; }
    bool checkRowColumnIndex(int row, int column) const { return checkRowIndex(row) && checkColumnIndex(column); }
    bool checkRowColumnIndex(const DataTableCell &cell) const { return checkRowColumnIndex(cell.row, cell.column); }
    bool checkCellRange(const DataTableCellRange &range) const
    {
        return checkRowColumnIndex(range.topLeft()) && checkRowColumnIndex(range.bottomRight());
    }
    void boundRowIndex(int &row) const { row = bound(row, rowCount); }
    void boundColumnIndex(int &column) const { column = bound(column, columnCount); }
    void boundRowColumnIndex(int &row, int &column) const
    {
        boundRowIndex(row);
        boundColumnIndex(column);
    }
    void boundRowColumnIndex(DataTableCell &cell) const { boundRowColumnIndex(cell.row, cell.column); }
    void boundCellRange(DataTableCellRange &range) const
    {
        boundRowColumnIndex(range.startRow, range.startColumn);
        boundRowColumnIndex(range.endRow, range.endColumn);
    }

    // Column access; the column must lie inside the window.
    MP::DataTypes getColumnDataType(int column) const { return columns.at(column)->getDataType(); }
    ColumnInfo &getColumnInfo(int column) { return columns[column]->getColumnInfo(); }
    ColumnInfo getColumnInfo(int column) const { return columns.at(column)->getColumnInfo(); }
    NumberFormat getColumnNumberFormat(int column) const { return getColumnInfo(column).getNumberFormat(); }
    QString getColumnName(int column) const { return columns.at(column)->getColumnName(); }
    bool isColumnTextType(int column) const { return getColumnDataType(column) == MP::TextType; }
    void *GetColumnDataPtr(int column) { return columns[column]->getDataPtr(); }

    // Selection and current cell, asked of the grid (a single cell counts as
    // no selection).
    DataTableCellRange getSelectionRange() const;
    DataTableCell getCurrentCell() const;
    bool hasSelection() const;
    // The cursor and selection moves of the undo steps: a cell edit still
    // open is dropped (see enterOpenEdit).
    void setSelectionRangeCmd(const DataTableCellRange &range, const DataTableCell &cell, bool notify);
    void clearSelectionCmd();
    void setCurrentCellCmd(const DataTableCell &cell, bool selectCell, bool scrollTo);
    void clearCurrentCellCmd();
    // A command works on the cells as the user sees them: a cell edit still
    // open is entered first as its own step, as Return enters it. Undo and
    // redo drop it instead, so that they undo the step they name.
    void enterOpenEdit();
    void dropOpenEdit();

    // The grid, its model and its main pane.
    DataTable *getDataTable() const { return grid(); }
    DataTableModel *getTableModel() const { return gridModel(); }
    // Whether the grid waits for the first show or question.
    bool isGridDeferred() const { return gridDeferred; }
    QTableView *getTableView() const;
    // Commits a column-name edit in progress, so readers see the new name.
    void finishEditInProgress();

    // Undo stack.
    QUndoStack *undoStack() const { return stack; }
    bool isUndoAvailable() const;
    bool isRedoAvailable() const;
    void clearUndoStack();
    bool isNoUndo() const { return noUndo; }
    void setNoUndo(bool on) { noUndo = on; }
    void beginUndoMacro(MiscStrings::MiscStringId id);
    void endUndoMacro();

    // Columns.
    int InsertColumnsAt(int column, int count);
    void InsertColumnsAtCmd(int column, int count);
    bool DeleteColumnRange(int first, int last, bool saveData);
    void DeleteColumnRangeCmd(int first, int last);
    // Takes columns first .. last out of the window, or puts them back, as they
    // are; the undo of a deletion uses them so that nothing is lost.
    ColumnSnapshot takeColumnRange(int first, int last) const;
    void putBackColumns(int first, const ColumnSnapshot &saved);

    // Rows within a block of columns.
    bool DeleteRowRange(int firstRow, int lastRow, int firstColumn, int lastColumn, bool shiftUp, bool emitModified);
    bool DeleteRowRange(const DataTableCellRange &range, bool shiftUp, bool emitModified);
    void DeleteRowRangeCmd(int firstRow, int lastRow, int firstColumn, int lastColumn, bool shiftUp,
                           bool emitModified);
    int InsertRowsAt(int row, int count, int firstColumn, int lastColumn);
    void ShiftRowsDownCmd(int firstRow, int lastRow, int count, int firstColumn, int lastColumn, bool emitModified);
    void ShiftColumnDown(const DataColumnPtr &column, int firstRow, int lastRow, int count);
    void DeleteColumnRowRange(const DataColumnPtr &column, int firstRow, int lastRow, bool shiftUp);

    // Finding filled rows.
    int FindLastFilledRow(int firstRow, int lastRow, int firstColumn, int lastColumn, bool validOnly) const;
    int FindLastFilledRow(const DataTableCellRange &range, bool validOnly) const;
    static int FindLastFilledRowInColumn(const DataColumnPtr &column, int firstRow, int lastRow, bool validOnly);
    int FindFirstFilledRow(int firstRow, int lastRow, int firstColumn, int lastColumn) const;
    int FindFirstFilledRow(const DataTableCellRange &range) const;
    int FindFirstFilledRowInColumn(const DataColumnPtr &column, int firstRow, int lastRow) const;
    bool IsColumnEmpty(int column) const;
    static bool IsColumnEmpty(const DataColumnPtr &column);

    // Data types and copies.
    bool changeDataType(int column, MP::DataTypes type, bool emitModified);
    int changeDataTypeCmd(int column, MP::DataTypes type, bool emitModified);
    static bool changeDataColumnType(DataColumnPtr &column, MP::DataTypes type);
    static bool replaceColumnData(const DataColumnPtr &target, int firstRow, const DataColumnPtr &source);
    static MP::DataTypes CheckDataTypePriority(MP::DataTypes a, MP::DataTypes b);
    // Puts a column in the window in place of the one at the index, as it is.
    void replaceColumnPointer(int column, const DataColumnPtr &replacement);

    // Values.
    void gatherDataValues(QVector<double> &out, int firstRow, int lastRow, int column) const;
    void gatherPairedValues(QVector<double> &x, QVector<double> &y, int firstRow, int lastRow, int columnX,
                            int columnY) const;
    void setDataValueFM(int row, int column, double value);
    void setStringValueFM(int row, int column, const QString &text);
    // Clear Data: empties the selected cells as one undo step.
    void clearDataInSelection();

    // Restoring column snapshots.
    void restoreColumnRange(const ColumnSnapshot &snapshot, int firstRow, int firstColumn, int lastColumn, bool notify,
                            bool restoreType);
    void restoreColumnList(const ColumnSnapshot &snapshot, int firstRow, const QVector<int> &columnList, bool notify,
                           bool restoreType);
    void restoreColumnFillRange(const FillSnapshot &snapshot, int firstRow, int firstColumn, int lastColumn,
                                bool notify);

    // Build operations: each pushes one undo command, or with the no-undo flag
    // set makes the same change directly.
    void buildClearCurrentCell(const DataTableCell &cell, bool selectCell, bool scrollTo);
    void buildClearSelection(const DataTableCellRange &range);
    void buildClearSelection(const DataTableCellRange &range, const DataTableCell &cell);
    void buildSetCurrentCell(const DataTableCell &cell, bool selectCell, bool scrollTo);
    void buildSetSelectionRange(const DataTableCellRange &range);
    void buildSetSelectionRange(const DataTableCellRange &range, const DataTableCell &cell, bool notify);
    void buildSaveSelectionRange(const DataTableCellRange &range, const DataTableCell &cell);
    void buildSetMaxRows(int newCount, int oldCount);
    void buildSetMaxColumns(int newCount, int oldCount);
    void buildShiftRowsDown(int firstRow, int lastRow, int count, int firstColumn, int lastColumn, bool emitModified);
    void buildDeleteRowRange(int firstRow, int lastRow, int firstColumn, int lastColumn, bool shiftUp,
                             bool emitModified);
    void buildInsertColumnsAt(int column, int count);
    void buildDeleteColumnRange(int first, int last, bool saveData);
    void buildSaveRowColumnRange(int firstRow, int lastRow, int firstColumn, int lastColumn, bool emitModified,
                                 bool restoreType);
    void buildSaveRowColumnRange(const DataTableCellRange &range, bool emitModified, bool restoreType);
    void buildChangeDataType(int column, MP::DataTypes type, bool emitModified);
    void buildSetColumnInfo(int column, const ColumnInfo &info);
    void buildSetColumnName(int column, const QString &name);
    void buildSetColumnNumberFormat(int column, const NumberFormat &format);
    void buildReplaceColumnData(int column, int firstRow, const DataColumnPtr &source);
    // Puts whole columns in place of the window's columns at the given
    // indexes, as one step; its undo puts the columns it took back.
    void buildPutColumns(const QVector<int> &columns, const ColumnSnapshot &replacements);
    void buildDataModified(int startRow, int startColumn, int endRow, int endColumn);
    void buildDataRestored(int startRow, int startColumn, int endRow, int endColumn);
    void buildHeaderModified(int first, int last);
    void buildHeaderRestored(int first, int last);
    void buildCellDataChange(int row, int column, double value, bool filled);
    void buildCellStringChange(int row, int column, const QString &text, bool filled);
    void buildColumnNameChange(int column, const QString &name);
    void buildPgmClearCell(int row, int column);
    void buildPgmSetDataValue(int row, int column, double value);
    void buildPgmSetStringValue(int row, int column, const QString &text);
    void buildPgmSetMaskBit(int row, int column, bool masked);
    void buildCallAutoRefresh();
    void buildCallAutoRefreshUndo();
    // Sizes from the end of a drag on a grid header boundary.
    void buildSingleColumnWidthChange(int column, int oldWidth, int newWidth, const DataTableCellRange &range,
                                      const DataTableCell &cell);
    void buildSelectionColumnWidthChange(int width, const QVector<int> &oldWidths, const DataTableCellRange &range,
                                         const DataTableCell &cell);
    void buildSingleRowHeightChange(int row, int oldHeight, int newHeight, const DataTableCellRange &range,
                                    const DataTableCell &cell);
    void buildSelectionRowHeightChange(int height, const QVector<int> &oldHeights, const DataTableCellRange &range,
                                       const DataTableCell &cell);

    // Column formats from the palette, fitted widths and sizes
    // (DataWindowFormat.cpp). The Cmd and style operations answer true when a
    // data-type change failed.
    CFData getColumnSettings(int column) const;
    void getColumnFormatSettings(CFData &settings) const;
    void applyColumnFormatSettings(CFData &settings);
    bool applyColumnFormatSettingsCmd(const CFData &settings, const DataTableCellRange &range);
    bool setColumnStyle(const CFData &settings, int column);
    bool checkDataColumnTypeChange(const CFData &settings, int column) const;
    // A column of more filled rows than exactRows is measured on a bounded
    // sample: its first and last rows, rows spread evenly between, and the
    // rows whose text can be longest (a number column's extremes and the
    // value with the most digits, a text column's longest text).
    static constexpr int AllRows = std::numeric_limits<int>::max();
    int getColumnWidth(int column, bool &empty, int exactRows = AllRows) const;
    bool autoAdjustColumnRange(int first, int last, int &firstWidth, bool emptyTo40, int exactRows = AllRows);
    bool autoAdjustColumnRange(int first, int last, bool emptyTo40);
    void autoAdjustColumnWidth(int &width, bool &allEqual, bool emptyTo40);
    void setColumnWidth(int width);
    void setDefaultRowHeight(int height);
    void setDefaultColumnWidth(int width);
    void buildApplyColumnFormatSettings(const CFData &settings, const DataTableCellRange &range,
                                        const DataTableCell &cell);
    void buildChangeColumnWidth(int width, const DataTableCellRange &range, const DataTableCell &cell);
    void buildAdjustColumnSize(const QVector<int> &oldWidths, const QVector<int> &newWidths, int first);
    void buildVectorRowHeightChange(int firstRow, int count, const QVector<int> &oldHeights,
                                    const QVector<int> &newHeights, const DataTableCellRange &range,
                                    const DataTableCell &cell);

    // Cell search (DataWindowSearch.cpp): numbers are found as they are
    // shown; no match beeps and answers false. An empty range is the window.
    bool searchData(const QString &text, bool caseSensitive, bool wholeCell, bool backward, bool wrap,
                    bool inSelection);
    bool searchData(const QString &text, const DataTableCell &start, const DataTableCellRange &range,
                    bool caseSensitive, bool wholeCell, bool backward, bool wrap);
    bool searchData(const QString &text, int row, int column, bool caseSensitive, bool wholeCell, bool backward,
                    bool wrap, int firstRow, int firstColumn, int lastRow, int lastColumn, bool skipStart);
    bool searchDataCell(int row, int column, const QString &text, Qt::CaseSensitivity cs, bool wholeCell);
    // Find and Find Again in the cells, through the Find dialog when asked.
    void findInCells(bool again);

    // Content build operations of the Data menu's series, mask, sort and
    // transpose commands.
    void buildFillSeries(const SeriesSettings &settings, const DataTableCellRange &range);
    void buildMaskCmd(const DataTableCellRange &range, const DataTableCell &cell);
    void buildUnMaskCmd(const DataTableCellRange &range, const DataTableCell &cell);
    void buildInvertMaskCmd(const DataTableCellRange &range, const DataTableCell &cell);
    void buildSortRows(const QVector<int> &rowOrder, int firstRow, const QVector<int> &columnList);
    void buildTransposeRange(const DataTableCell &topLeft, int rows, int columns, const ColumnSnapshot &saved);
    void buildApplySliceData(const DataTableCell &topLeft, const QVector<DataColumnPtr> &columns);

    // Curve fits kept with the columns, and columns of fitted values (DataWindowFits.cpp).
    QVector<RegInfo> &getCurveFitList(int column);
    const QVector<RegInfo> &getCurveFitList(int column) const;
    bool columnHasCurveFit(int column) const;
    bool columnHasCurveFitOfType(int column, int type) const;
    int findCurveFitOfType(int column, int type, bool emptyOnly) const;
    int countColumnsWithFits() const;
    int countTotalNumberOfFits() const;
    void deleteColumnCurveFits(int column, bool removeLabels);
    void deleteColumnCurveFit(int column, int index, bool removeLabel);
    // 0 with y set, 1 when the fit has no curve points, -1 after message 74.
    int getCurveFitValue(int column, int fitType, double x, double &y, const QString &fitName);
    // True when refused or stopped part-way.
    bool addFittedValues(const QVector<QString> &titles, const QVector<QVector<double>> &values,
                         const QVector<QVector<bool>> &skip, MiscStrings::MiscStringId macroTitle);

    // One entry (name, index, not selected) for each column first .. last;
    // last -1 is the last column. Both are clamped into the window.
    QVector<ColumnSelectionInfo> getInfoList(int first, int last) const;

    // Automatic refresh of the plots that show this window.
    void sendQuedAutoRefresh();
    void callAutoRefresh();

    // Posted note.
    QString &getPostedNoteText() { return postedNote; }
    const QString &getPostedNoteText() const { return postedNote; }
    // The note was changed in place from `before`: with history, one step
    // that undo and redo take back and forth; without, nothing to record.
    void buildNoteChangedFrom(const QString &before);
    // The note replaced and shown as the window shows any change of it.
    void putPostedNote(const QString &text);
    // The note as it stands, with what is typed in the open editor.
    QString currentNoteText() const;
    // The note editor, shown below the grid on request.
    editor_area *getEditArea() const { return editArea(); }
    bool isNoteShown() const { return noteShown; }
    int getEditorHeight() const { return editorHeight; }
    void toggleEditArea();
    void showEditArea();
    void hideEditArea();
    // The editor's text into the note, and the note into the editor.
    void getEditAreaText();
    void setEditAreaText();
    void setPostedNoteState();
    void updateEditAreaFontandSize();
    void updateEditAreaRowNumbers();
    QSize getWindowSize() const;
    QSize dataTableFrameSize() const;
    QSize editAreaFrameSize() const;

    // The view state read from a file or copied from another window, kept
    // until it is applied at the first show.
    void setDFileView(const DWinView &view);
    void clearDFileView();
    bool isDFileViewPending() const { return dFileViewPending; }
    const DWinView &getDFileView() const { return dFileView; }
    // Gives the grid a pending view state: splits, anchors, sizes read from a
    // file, focus. Runs once, at the first show.
    void applyPendingViewState();

    // Printing: the filled part of the selection, or of the whole window,
    // on as many pages as the grid's sizes need, pages going across first.
    void printDataWindow(QPrinter *printer);
    // False when nothing in the range is filled.
    bool getPrintRange(DataTableCellRange &range) const;
    DWinPrintPageParts getPrinterPageParts(QPrinter *printer, const DataTableCellRange &range) const;
    static void getDWinPrintRowsColumns(const DWinPrintPageParts &parts, int &rowPages, int &columnPages);
    static int getDWinPrintPageCount(const DWinPrintPageParts &parts);
    // The cells printed on a page, counted from 1.
    static DataTableCellRange getDWinPrintRangeForPage(const DWinPrintPageParts &parts, int page);
    // The last index of the band that starts at first; a band holds at least one size.
    static int FindDWinPrintEndOfRange(const QVector<double> &sizes, double extent, int first, int last);
    // True when the printer was aborted or failed.
    static bool checkPrinterState(QPrinter *printer);
    void doPrintDWinHeader(QPainter &painter, double scale, const QRectF &band, int page,
                           const QString &windowName) const;
    void doPrintDWinFrames(QPainter &painter, const DWinPrintPageParts &parts) const;
    void doPrintDWinRowSection(QPainter &painter, const DWinPrintPageParts &parts,
                               const DataTableCellRange &range) const;
    void doPrintDWinHeaderSection(QPainter &painter, const DWinPrintPageParts &parts,
                                  const DataTableCellRange &range) const;
    void doPrintDWinDataSection(QPainter &painter, const DWinPrintPageParts &parts,
                                const DataTableCellRange &range) const;

    // Clipboard (DataWindowClipboard.cpp, TextPaste.cpp). The bool of the
    // edit operations is the "w/Titles" choice. The buffers are empty when
    // refused; the pastes and clearCellRange answer true when they failed.
    void doDWinCut(bool titles);
    void doDWinCopy(bool titles);
    void doDWinPaste(bool titles);
    void doDWinClear(bool titles);
    void doBinaryCopyToClipboard(bool titles);
    void doTextCopyToClipboard(bool titles);
    void doBinaryCutToClipboard(bool titles);
    void doTextCutToClipobard(bool titles);
    QByteArray binaryCopyToBuffer(int topRow, int leftColumn, int bottomRow, int rightColumn, bool titles);
    QByteArray binaryCopyToBuffer(const DataTableCellRange &range, bool titles);
    QByteArray binaryCopyToBuffer(const DataTableCell &topLeft, const DataTableCell &bottomRight, bool titles);
    QString textCopyToBuffer(int topRow, int leftColumn, int bottomRow, int rightColumn, bool titles);
    QString textCopyToBuffer(const DataTableCellRange &range, bool titles);
    QString textCopyToBuffer(const DataTableCell &topLeft, const DataTableCell &bottomRight, bool titles);
    bool binaryPasteToWindow(QByteArray &record, bool titles, bool selectPasted);
    bool binaryPasteToWindowV1(QDataStream &stream, bool titles, bool selectPasted);
    bool textPasteToWindow(QString text, bool titles, bool selectPasted);
    bool doLoadTextData(const QString &text, bool titles);
    bool clearCellRange(int topRow, int leftColumn, int bottomRow, int rightColumn);
    bool clearCellRange(const DataTableCellRange &range);
    bool clearCellRange(const DataTableCell &topLeft, const DataTableCell &bottomRight);

    static int m_dataWinCount;
    static int m_nextRefNum;

    // Placement on screen, the status bar, and the plots that keep copies of this window's data.
public:
    // The first window goes to the top right of the screen, later ones cascade
    // from the last data window moved.
    void adjustWindowPosition(bool resetPosition = false) override;
    void receiveWindowPositionMove() override;
    QStatusBar *getStatusBar() const
    {
        ensureGrid();
        return statusBar;
    }
    DataTableCell getAnchorCell() const
    {
        ensureGrid();
        return anchorCell;
    }
    // Every plot that shows this window gets archived copies of its data.
    void archivePlotsOfWindow();
    static QPoint m_lastWindowPosition;
    static bool m_initWindowPosition;
public slots:
    void changeAnchorCell(QModelIndex newIndex, QModelIndex oldIndex);
protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
private:
    // Holds the tool strip, the grid and the status bar; the note editor shares the window with it.
    QWidget *gridContainer = nullptr;
    QStatusBar *statusBar = nullptr;
    DataTableCell anchorCell{0, 0};

signals:
    void DWinBeginInsertColumns(int first, int last);
    void DWinEndIsertColumns();
    void DWinBeginInsertRows(int first, int last);
    void DWinEndInsertRows();
    void DWinBeginDeleteColumns(int first, int last);
    void DWinEndDeleteColumns();
    void DWinBeginDeleteRows(int first, int last);
    void DWinEndDeleteRows();
    void DWinDataModified(int startRow, int startColumn, int endRow, int endColumn);
    void DWinColumnHeaderModified(int first, int last);
    void DWinMemoryError();
    void DWPostedNoteChanged(bool hasText);
    void DWinBeginResetDTModel();
    void DWinEndResetDTModel();
    void DWinTooManyRowsError();
    void DWinTooManyColumnsError();
    void DWinUndoError();
    // The grid's menu update after a notified selection change.
    void DWinSelectionNotified();

public slots:
    // File > Close; the modifier closes without saving.
    bool doClose(bool modifier = false) override;
    // True when the save failed or was cancelled.
    bool doSave() override;
    bool doSaveAs() override;
    void adjustMenuState() override;
    void doUndo() override;
    void doRedo() override;
    void doPageSetup() override;
    void doPrint() override;
    // The Data and Functions menu commands on this window.
    bool doDataCommand(MenuActionIds::IdList command) override;
    // Makes this window's stack the active one of the application's undo group.
    void setActiveUndoStack() override;
    void memoryErrorMsg();
    void undoErrorMsg();
    // With the note shown and its editor focused these act on the note.
    void doEditorAreaUndo() override;
    void doEditorAreaRedo() override;
    void doCut(bool modifier = false) override;
    void doCopy(bool modifier = false) override;
    void doPaste(bool modifier = false) override;
    void doClear(bool modifier = false) override;
    void doFind(bool again = false) override;
    void doSelectAll() override;
    void postedNoteChanged(bool hasText);
    void getEditAreaModified();
    void getEditAreaCopyAvailable(bool available);
    void getEditAreaUndoAvailable(bool available);
    void getEditAreaRedoAvailable(bool available);
    void getEditAreaFocusChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

public:
    void setVisible(bool visible) override;

private:
    void setUpWindow();
    // getColumnWidth with the rows a bounded fit samples found beforehand (null: found here).
    int getColumnWidth(int column, bool &empty, int exactRows, const std::vector<int> *sample, bool sampleEmpty) const;
    // The grid of a deferred window, made with the sizes, cells and selection
    // taken from its source. Rows or columns taken out, or put in before the
    // last, make it first, so that its current cell and selection move as
    // they would have.
    void ensureGrid() const
    {
        if (gridDeferred)
            const_cast<DataWindow *>(this)->makeDeferredGrid();
    }
    void makeDeferredGrid();
    void setUpCopiedGrid();
    // A new window's grid starts at its first cell, selected.
    void startAtFirstCell();
    DataTable *grid() const
    {
        ensureGrid();
        return dataTable;
    }
    DataTableModel *gridModel() const
    {
        ensureGrid();
        return tableModel;
    }
    // Made once the counts are set, so the view starts with the right size.
    void setUpGrid();
    static int bound(int index, int count) { return index < 0 || count <= 0 ? 0 : (index >= count ? count - 1 : index); }
    // Pushes the command, or with undo off runs its direct change and drops it.
    void pushCommand(QUndoCommand *command);
    template <typename Make> void pushBuilt(Make make);
    // A program cell write: joins the open run of its kind, or starts one.
    template <typename Make>
    void pushPgmWrite(int kind, int row, int column, double value, const QString &text, bool masked, Make make);
    // The run of program writes of this kind that the innermost open macro ends with, or null.
    DWin_PgmCells *openPgmStep(int kind) const;
    // The column block clamped into the window; false when none is left.
    bool clampColumns(int &firstColumn, int &lastColumn) const;
    void showError(int id) const;
    void setUpNoteEditor();
    void setUpToolStrip();
    // A changed window's answer to the save question, or its close option.
    bool settleChangesBeforeClose();
    bool saveBeforeClose();
    // Before the widget goes: its last focus change must not reach this half-gone window.
    void disconnectEditArea();
    // The pending view state of a copy: the source's own when it has one
    // pending, else what can be read from the source window.
    void copyViewStateOf(const DataWindow &source);
    bool noteEditorHasFocus() const;
    editor_area *editArea() const;
    // Runs the editor's operation when the note has the focus; false otherwise.
    bool noteTakes(void (editor_area::*operation)());
    // The widget that the note editor shares the window with.
    QWidget *gridPart() const;
    void adjustEditAreaSize(QSize &windowSize, int &gridHeight, int &noteHeight, bool showing) const;
    void resizeForNote(const QSize &size, const QList<int> &paneHeights);
    // True when the resize is the one the note asked for.
    bool takeNoteResize(const QSize &size);
    // Clipboard helpers (DataWindowClipboard.cpp).
    // The corners bounded into the window and ordered; false for a window
    // without rows or columns.
    bool blockInWindow(int topRow, int leftColumn, int bottomRow, int rightColumn, DataTableCellRange &block) const;
    DataTableCellRange boundedSelection() const;
    DataTableCellRange copiedBlock() const;
    bool cutBlock(bool binary, bool titles);
    // Writes the columns of a block in at the paste point, inserting room for
    // them, inside an undo macro of the id (none for -1); true when it failed.
    bool pasteBlockToWindow(const PasteBlock &block, bool titles, bool selectPasted, int macroId);
    bool pasteText(const QString &text, bool titles, bool selectPasted, int macroId);

    int windowId;
    int columnCount = 0;
    int rowCount = 0;
    bool archived = false;
    QUndoStack *stack = nullptr;
    DataTable *dataTable = nullptr;
    DataTableModel *tableModel = nullptr;
    // What a copy's grid takes from its source's grid.
    struct CopiedGridState {
        bool valid = false;
        int columnWidth = 0;
        int rowHeight = 0;
        QVector<QPoint> columnSizes;
        QVector<QPoint> rowSizes;
        bool expanded = false;
        DataTableCell currentCell{0, 0};
        DataTableCellRange selection;
    };
    CopiedGridState copiedGrid;
    bool gridDeferred = false;
    // Set as the window is deleted: its menus are never updated again.
    bool destroying = false;
    // Whether the window still counts among the open ones: it leaves the
    // count once, when its close is accepted or when it goes without one.
    bool countedOpen = false;
    void leaveOpenCount();
    // A deferred new window's grid is to start at its first cell.
    bool firstCellPending = false;
    // The moves of a deferred new window's cursor, made on its grid once
    // it is made: an import moves the cursor before and after its reading,
    // and a grid made only for that would take the file's rows into views
    // already made. A few at the most; more make the grid.
    struct CursorMove {
        enum Kind : char { ClearCurrent, ClearSelection, SetCurrent } kind;
        DataTableCell cell;
        bool select;
        bool scrollTo;
    };
    enum { MaxPendingMoves = 16 };
    QVector<CursorMove> pendingMoves;
    bool cursorPending() const { return gridDeferred && firstCellPending && pendingMoves.size() < MaxPendingMoves; }
    // The grid's current cell and its one selected cell after the moves.
    struct PendingCursor {
        bool current = true;
        DataTableCell currentCell{0, 0};
        bool selected = true;
        DataTableCell selectedCell{0, 0};
    };
    PendingCursor pendingCursor() const;
    void applyPendingMoves();
    // While a new window's grid is deferred, its changes of cells still
    // mark the plots for a refresh, as the grid's model would.
    QMetaObject::Connection deferredPlotRefresh;
    bool noUndo = true;
    int openMacros = 0; // macros of the stack opened through this window and not yet closed
    QVector<DataColumnPtr> columns;
    QString postedNote;
    editor_area *noteEditor = nullptr;
    QSplitter *noteSplitter = nullptr;
    int editorHeight = 300;
    // The size the note's show or hide asked for, and the pane heights to
    // apply once the window has it: that resize is no change of the data.
    QSize noteSizeRequest;
    QList<int> noteSplitSizes;
    QVector<QMetaObject::Connection> editorConnections;
    bool noteShown = false;
    bool dFileViewPending = false;
    bool firstShowPending = true;
    DWinView dFileView;
    DataToolScrollArea *toolScrollArea = nullptr;
    DataToolWidget *toolWidget = nullptr;
    bool toolWidgetShown = true;
};

// Sets a window's no-undo flag for a scope and gives back the caller's value
// afterwards, so that a nested run never clears a flag its caller had set.
class DataWindowNoUndo
{
public:
    explicit DataWindowNoUndo(DataWindow *window, bool on = true) : window(window), saved(window->isNoUndo())
    {
        window->setNoUndo(on || saved);
    }
    ~DataWindowNoUndo() { window->setNoUndo(saved); }
    DataWindowNoUndo(const DataWindowNoUndo &) = delete;
    DataWindowNoUndo &operator=(const DataWindowNoUndo &) = delete;

private:
    DataWindow *window;
    bool saved;
};
