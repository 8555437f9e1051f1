#pragma once

#include "richtext/TableStyles.h"

#include <QColor>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <QVector>
#include <QWidget>

class QPen;

// The grid items of the table editor carry a cell's text in the display and
// edit roles and each field of its cell style in a role of its own.
namespace TableCellRoles {
enum Role {
    WholeStyle = Qt::UserRole,
    TextFont = Qt::UserRole + 1,
    TextSize,
    TextStyle,
    TextColor,
    TextAlignment,
    BackgroundPattern,
    BackgroundColor,
    HLineStyle,
    HLineColor,
    VLineStyle,
    VLineColor
};
} // namespace TableCellRoles

// The style an item holds; a role without a value keeps the default field.
MPTableCellStyle getCellStyleFromIndex(const QModelIndex &index);

// The multi-line text editor of one cell.
class TableEditorLineEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit TableEditorLineEdit(QWidget *parent = nullptr);
    ~TableEditorLineEdit() override;

protected:
    void focusInEvent(QFocusEvent *event) override;
};

// Paints every cell of the editor grid from its style roles at 72 dpi, sizes
// it and edits it in a TableEditorLineEdit.
class TableEditorViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    TableEditorViewDelegate(const QVector<QColor> &colors, const TableLabelOptions &options, QWidget *parent);
    ~TableEditorViewDelegate() override;

    void setColorPalette(const QVector<QColor> &colors) { colorTable = colors; }
    // The editor created last still exists.
    bool isEditInProgress() const { return !editor.isNull(); }
    TableEditorLineEdit *currentEditor() const { return editor.data(); }
    // Tab, Backtab and the keypad Enter end an edit; Return breaks the line.
    static bool isEndOfEdit(int key);
    void drawItemFrame(QPainter *painter, const QRect &rect, QPen &pen) const;

    bool eventFilter(QObject *object, QEvent *event) override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

signals:
    void editFinished(int keyChar);
    void cellModified(int row, int column);
    void clearModifiedFlag();
    void editorCreated(TableEditorLineEdit *editor) const;

public slots:
    void textModified();
    void receiveClearModify();
    void receiveEditorCreated(TableEditorLineEdit *created);

private:
    QVector<QColor> colorTable;
    TableLabelOptions labelOptions;
    bool modified = false;
    QPointer<TableEditorLineEdit> editor;
};

// The widget around the editor grid; previews the table's frame style and colour.
class TableFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TableFrame(QWidget *parent = nullptr);
    ~TableFrame() override;

    int getFrameStyle() const { return frameStyle; }
    int getFrameColor() const { return frameColor; }

public slots:
    void setFrameStyle(int value);
    void setFrameColor(int value);
    void setColorPalette(const QVector<QColor> &colors);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int frameStyle = 2;
    int frameColor = 7;
    QVector<QColor> colorTable;
};
