#pragma once

#include "richtext/MPTable.h"
#include "richtext/TableStyles.h"

#include <QByteArray>
#include <QColor>
#include <QDialog>
#include <QVector>
#include <functional>

class PlotColorPaletteAction;
class QAction;
class QDataStream;
class QDialogButtonBox;
class QMenu;
class QMenuBar;
class QMimeData;
class QTableWidget;
class QTableWidgetItem;
class QTableWidgetSelectionRange;
class QUndoStack;
class QVBoxLayout;
class TableEditorProxyStyle;
class TableEditorViewDelegate;
class TableFrame;

// The style of a selection, with one flag per field telling whether every
// selected cell agrees on it.
class MPTableMatchingStyle
{
public:
    MPTableMatchingStyle();
    explicit MPTableMatchingStyle(const MPTableCellStyle &style);
    MPTableMatchingStyle(const MPTableMatchingStyle &other);
    MPTableMatchingStyle &operator=(const MPTableMatchingStyle &other);
    virtual ~MPTableMatchingStyle();

    void setAllMatchValues(bool value);

    MPTableCellStyle matchStyle;
    bool matchFont = true;
    bool matchSize = true;
    bool matchTextStyle = true;
    bool matchTextColor = true;
    bool matchAlignment = true;
    bool matchHLineStyle = true;
    bool matchHLineColor = true;
    bool matchVLineStyle = true;
    bool matchVLineColor = true;
    bool matchBackgroundPattern = true;
    bool matchBackgroundColor = true;
};

// The modal dialog in which a table object is edited cell by cell. The grid
// holds one item per cell with the cell's text and style roles; the table
// given is changed only in accept(). Every change of the grid is one step of
// the editor's own undo stack.
class TableEditor : public QDialog
{
    Q_OBJECT
public:
    // Colours and text options of the application's current style.
    explicit TableEditor(MPTable &table, QWidget *parent = nullptr);
    // Colours and text options of the plot the table belongs to.
    TableEditor(MPTable &table, const QVector<QColor> &colors, const TableLabelOptions &options,
                QWidget *parent = nullptr);
    ~TableEditor() override;

    // Edits the table in the dialog; true when the user accepted, and the
    // table is then the edited one. Cancel leaves it as it was.
    static bool editTable(MPTable &table, QWidget *parent = nullptr);
    static bool editTable(MPTable &table, const QVector<QColor> &colors, const TableLabelOptions &options,
                          QWidget *parent = nullptr);
    // Runs the dialog modally, or hands it to the test hook when one is set.
    int run();
    // Test hooks: the editor itself, and the small dialogs it opens, are
    // handed to them instead of being run modally; each answers the result.
    using ExecHook = std::function<int(TableEditor &)>;
    static void setExecHook(ExecHook hook);
    using DialogHook = std::function<int(QDialog &)>;
    static void setDialogHook(DialogHook hook);
    // The context menu, handed over at the place it would open.
    using MenuHook = std::function<void(QMenu &, const QPoint &)>;
    static void setMenuHook(MenuHook hook);

    // Shared by every editor until the program quits.
    static bool m_autoResize;
    static QByteArray m_geometry;
    static int m_numRowsToAdd;
    static int m_numColumnsToAdd;

    // The largest text a paste or File > Open takes; a table of 64 x 16 cells
    // holds nothing like it. Larger texts are refused as too large.
    static constexpr int MaxPastedTextChars = 1 << 20;

    bool eventFilter(QObject *object, QEvent *event) override;

    QTableWidget *grid() const { return tableWidget; }
    TableFrame *framePreview() const { return tableFrame; }
    TableEditorViewDelegate *delegate() const { return viewDelegate; }
    QUndoStack *undoStack() const { return undo; }
    // The grid's header style; the headers carry it on Windows only.
    const TableEditorProxyStyle *headerStyle() const { return proxyStyle; }
    QMenuBar *editorMenuBar() const { return menuBar; }
    const QVector<QMenu *> &editorMenus() const { return menus; }
    QAction *editorAction(const QString &objectName) const;
    const QVector<QAction *> &getAlignmentActions() const { return alignmentActions; }
    const QVector<QAction *> &getHLineActions() const { return hLineActions; }
    const QVector<QAction *> &getVLineActions() const { return vLineActions; }
    const QVector<QAction *> &getBackgroundActions() const { return backgroundActions; }
    const QVector<QAction *> &getFrameStyleActions() const { return frameStyleActions; }
    const QVector<QAction *> &getStyleActions() const { return styleActions; }
    PlotColorPaletteAction *getBackgroundColorAction() const { return backgroundColorAction; }
    PlotColorPaletteAction *getHLineColorAction() const { return hLineColorAction; }
    PlotColorPaletteAction *getVLineColorAction() const { return vLineColorAction; }
    PlotColorPaletteAction *getFrameColorAction() const { return frameColorAction; }
    PlotColorPaletteAction *getTextColorAction() const { return textColorAction; }
    int getFrameStyle() const { return frameStyle; }
    int getFrameColor() const { return frameColor; }
    const MPTableOptions &getTableOptions() const { return tableOptions; }
    const MPTableDefaults &getEditorTableDefaults() const { return tableDefaults; }
    int getCurrentTextStyle() const { return currentTextStyle; }
    const QStringList &getFontList() const { return fontList; }

    // Grid and cells.
    void initNewTbl(QTableWidget *table);
    void initTableData(QTableWidget *table);
    MPTable getTableData(QTableWidget *table) const;
    void setCellValues(QTableWidgetItem *item, const MPTableCellStyle &style, int field);
    void setCellValues(QTableWidgetItem *item, const MPTableCell &cell);
    void setCellValues(int row, int column, const MPTableCellStyle &style, int field);
    void setCellValues(const MPTableCellStyle &style, int field);
    void setCellDefaultValues(int row, int column, QTableWidgetItem *item);
    MPTableCellStyle getCellValues(const QTableWidgetItem *item) const;
    MPTableCellStyle getCellValues(int row, int column) const;
    MPTableCellStyle defaultStyleAt(int row, int column) const;
    MPTableMatchingStyle getCurrentCellValues() const;
    MPTableMatchingStyle getSelectionValues() const;

    // Menu states.
    void setAllMenuStates();
    void updateAlignmentActions(int value);
    void updateCellHLineMenu(int value);
    void updateCellVLineMenu(int value);
    void updateCellBackgroundMenu(int value);
    void updateFrameStyleMenu();
    void updateFontMenu(int index);
    void updateFontMenu(const QString &family);
    void updateSizeMenu(int size);
    void updateTSStyleActions(int bits);

    // Navigation and sizing: direction 1 left, 2 right, 3 up, 4 down.
    void moveCell(int direction, bool grow);
    void doCheckAutoResize();
    void forceResizeTableToContents();
    void resizeCellRange(const QTableWidgetSelectionRange &range);

    // Rows and columns.
    void appendRows(int count);
    void appendColumns(int count);
    void initRowRange(QTableWidget *table, int firstRow, int count);
    void initColumnRange(QTableWidget *table, int firstColumn, int count);
    int insertRows(QTableWidget *table, int row, int count);
    int insertColumns(QTableWidget *table, int column, int count);
    // Escapes: 10 normal, 11 subscript, 12 superscript, 13 alternate font.
    void doSubSuper(int type);

    // Clipboard.
    void doCopySelection();
    QString copySelectionAsText(const QTableWidgetSelectionRange &range, bool useComma) const;
    QByteArray copySelectionAsTable(const QTableWidgetSelectionRange &range) const;
    QByteArray copySelectionStyles(const QTableWidgetSelectionRange &range) const;
    // Mode 1 texts and styles, 2 styles only, 3 texts only.
    void pasteTable(const MPTable &table, int mode);
    void pasteTableData(QByteArray &buffer);
    void pasteTableStyles(QByteArray &buffer);
    void pasteText(const QString &text);

    bool createNewTableMsg();

public slots:
    void accept() override;
    void fileNew();
    void fileOpen();
    void fileSetdefaults();
    void fileResetDefaults();
    void fileClose();
    void editCut();
    void editCopy();
    void editPaste();
    void editClear();
    void editCopyStyle();
    void editCopyTable();
    void editSelectAll();
    void editInsertRow();
    void editInsertColumn();
    void editAppendRow();
    void editAppendColumn();
    void editDeleteRows();
    void editDeleteColumns();
    void formatAlignLeft();
    void formatAlignRight();
    void formatAlignCenter();
    void formatOptions();
    void stylePlain();
    void styleBold();
    void styleItalic();
    void styleUnderline();
    void styleOverline();
    void styleStrikeout();
    void styleNormal();
    void styleSuper();
    void styleSub();
    void styleAltFont();
    void fontMenuTriggered(QAction *action);
    void sizeMenuTriggered(QAction *action);
    void cellHLineTriggered(QAction *action);
    void cellHLineColorChanged(int value);
    void cellVLineTriggered(QAction *action);
    void cellVLineColorChanged(int value);
    void cellBackgroundTriggered(QAction *action);
    void cellBackgroundColorChanged(int value);
    void frameStyleTriggered(QAction *action);
    void frameColorChanged(int value);
    void textColorChanged(int value);
    void selectionChanged();
    void receiveCellModified(int row, int column);
    void autoResizeToggled(bool on);
    void receiveEditFinished(int keyChar);
    void doContextMenu(const QPoint &pos);

private:
    void deleteRowsOrColumns(bool rows);
    class EditStep;
    friend class EditStep;
    // What one undo step restores: the grid as a table, with the frame and
    // options it carries, and the current cell.
    struct GridState {
        MPTable table;
        int row = 0;
        int column = 0;
        // The first selected range (top, left, bottom, right); top -1 for none.
        int selection[4] = {-1, -1, -1, -1};
        bool sameContents(const GridState &other) const;
    };

    void construct();
    void buildForm();
    void init();
    void buildMenus();
    void buildFileMenu(QMenu *menu);
    void buildEditMenu(QMenu *menu);
    void buildFormatMenu(QMenu *menu);
    void buildStyleMenu(QMenu *menu);
    QVector<QAction *> buildCellLineOptionsMenu(QMenu *menu, PlotColorPaletteAction *colorAction);
    QVector<QAction *> buildCellBackgroundMenu(QMenu *menu);
    void buildFrameStyleMenu(QMenu *menu);
    void buildFontMenu(QMenu *menu, const QString &checkedFamily);
    QAction *addMenuAction(QMenu *menu, int textId, const char *name, int keyId, void (TableEditor::*slot)(),
                           bool checkable = false);
    void updateCellHLineColorMenu(int value);
    void updateCellVLineColorMenu(int value);
    void updateCellBackgroundColorMenu(int value);
    void updateTSColorMenu(int value);
    void updateFrameColorMenu();
    static void checkOne(const QVector<QAction *> &actions, int value);
    // The first selected range, or false when there is none.
    bool firstRange(QTableWidgetSelectionRange &range) const;
    // One style field (a role from TextSize on) applied to the selection as one step.
    void applyField(int field, int value, int titleId);
    void toggleStyleBit(int bit);
    void closeCellEditor();
    int runDialog(QDialog &dialog);
    void putOnClipboard(QMimeData *data);
    void pasteTableStylesV1(QDataStream &stream);
    // Undo: the state now, and one step from the last recorded state to it.
    GridState captureState() const;
    void restoreState(const GridState &state);
    void recordStep(const QString &title);
    void recordStep(int menuTextId);

    MPTable &editedTable;
    TableEditorViewDelegate *viewDelegate = nullptr;
    QVector<QColor> colorTable;
    TableLabelOptions labelOptions;
    QVector<QMenu *> lineColorMenus;
    QMenu *backgroundColorMenu = nullptr;
    QMenu *frameColorMenu = nullptr;
    QMenu *textColorMenu = nullptr;
    QMenuBar *menuBar = nullptr;
    QVector<QMenu *> menus;
    QStringList fontList;
    PlotColorPaletteAction *backgroundColorAction = nullptr;
    PlotColorPaletteAction *hLineColorAction = nullptr;
    PlotColorPaletteAction *vLineColorAction = nullptr;
    PlotColorPaletteAction *frameColorAction = nullptr;
    PlotColorPaletteAction *textColorAction = nullptr;
    MPTableDefaults tableDefaults;
    bool defaultsChanged = false;
    int currentTextStyle = 0;
    QVector<QAction *> alignmentActions;
    QVector<QAction *> hLineActions;
    QVector<QAction *> vLineActions;
    QVector<QAction *> backgroundActions;
    QVector<QAction *> frameStyleActions;
    QVector<QAction *> styleActions;
    int frameStyle = 2;
    int frameColor = 7;
    MPTableOptions tableOptions;

    QVBoxLayout *verticalLayout = nullptr;
    TableFrame *tableFrame = nullptr;
    QTableWidget *tableWidget = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
    QUndoStack *undo = nullptr;
    // A child of the dialog made after the grid, so that it outlives the
    // headers that may use it.
    TableEditorProxyStyle *proxyStyle = nullptr;
    GridState lastState;
    bool restoring = false;

    static ExecHook execHook;
    static DialogHook dialogHook;
    static MenuHook menuHook;
};
