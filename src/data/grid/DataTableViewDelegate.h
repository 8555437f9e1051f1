#pragma once

#include <QLineEdit>
#include <QStyledItemDelegate>

// The in-place cell editor: focus selects all in overwrite mode, and a double
// click selects the whole text rather than a word.
class DataTableLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DataTableLineEdit(QWidget *parent = nullptr) : QLineEdit(parent) {}

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
};

// Paints the worksheet's marks over the ordinary cell (the current cell's
// frame, red frames on masked cells) and ends an edit on the keys that move
// the cell cursor, handing the key on.
class DataTableViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DataTableViewDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}
    ~DataTableViewDelegate() override;

    static bool isEndOfEdit(int key);
    // The text a cell shows in the width it has: a number that does not fit
    // becomes a row of "#", since a shortened number reads as another one.
    static QString fittedText(const QString &text, bool number, const QFontMetrics &metrics, int width);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

signals:
    void editFinished(int keyChar, bool shiftKey);
    void cellModified();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    static void drawItemFrame(QPainter *painter, const QRect &rect, const QPen &pen);
};
