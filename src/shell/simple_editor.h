#pragma once

#include <QFont>
#include <QPlainTextEdit>
#include <QWidget>

class simple_editor;

// The line-number gutter at the left of a simple_editor; the editor paints it.
class seLineNumberArea : public QWidget
{
public:
    explicit seLineNumberArea(simple_editor *editor);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    simple_editor *editor;
};

// A plain-text edit with an optional line-number gutter, a focus flag that
// it announces, and an optional block of the Tab and Backtab keys.
class simple_editor : public QPlainTextEdit
{
    Q_OBJECT
public:
    simple_editor(bool lineNumbers, const QString &text, QWidget *parent);

    void setLineNumberAreaVisible(bool visible);
    bool isLineNumberAreaVisible() const { return gutterVisible; }
    // 0 while hidden; else room for the digits of the block count.
    int lineNumberAreaWidth() const;
    void setFontSize(int points);
    QFont getEditorFont() const { return font(); }
    void setEditorFont(const QFont &editorFont);
    void lineNumberAreaPaintEvent(QPaintEvent *event);
    bool hasEditorFocus() const { return hasFocusFlag; }
    void setTabsBlocked(bool blocked) { tabsBlocked = blocked; }
    bool areTabsBlocked() const { return tabsBlocked; }

signals:
    void editorFocusChanged();

public slots:
    void updateLineNumberAreaWidth(int newBlockCount);
    void updateLineNumberArea(const QRect &rect, int dy);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeGutter();

    seLineNumberArea *gutter;
    bool gutterVisible;
    bool hasFocusFlag = false;
    bool tabsBlocked = false;
};
