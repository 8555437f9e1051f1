/*
 * Draws a plain-text editor with a strip of line numbers down its left side. The strip is a child
 * widget that holds no text state: it hands its size hint and paint events back to the editor,
 * which knows the blocks. The editor reserves the strip's room as a left viewport margin, while
 * placeGutter() sets the strip's own geometry, so both rely on lineNumberAreaWidth(). Qt's block
 * count and update signals keep margin and numbers in step with the text.
 */
#include "shell/simple_editor.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>

seLineNumberArea::seLineNumberArea(simple_editor *editor) : QWidget(editor), editor(editor) {}

QSize seLineNumberArea::sizeHint() const
{
    return QSize(editor->lineNumberAreaWidth(), 0);
}

void seLineNumberArea::paintEvent(QPaintEvent *event)
{
    editor->lineNumberAreaPaintEvent(event);
}

simple_editor::simple_editor(bool lineNumbers, const QString &text, QWidget *parent)
    : QPlainTextEdit(text, parent), gutter(new seLineNumberArea(this)), gutterVisible(lineNumbers)
{
    // The editor filters its own events, so eventFilter() sees a key before the text edit handles
    // it.
    installEventFilter(this);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &simple_editor::updateLineNumberAreaWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &simple_editor::updateLineNumberArea);
    gutter->setVisible(gutterVisible);
    updateLineNumberAreaWidth(0);
}

void simple_editor::setLineNumberAreaVisible(bool visible)
{
    if (visible == gutterVisible)
        return;
    gutterVisible = visible;
    gutter->setVisible(visible);
    // The margin follows gutterVisible, so the flag must be set first; once hidden, the width is 0
    // and the text moves to the left edge.
    updateLineNumberAreaWidth(0);
    placeGutter();
}

int simple_editor::lineNumberAreaWidth() const
{
    if (!gutterVisible)
        return 0;
    int digits = 1;
    // Counts decimal digits: 250 blocks go 250, 25, 2 and give 3 digits, so the width is three
    // nines plus 6 pixels.
    for (int count = blockCount(); count >= 10; count /= 10)
        ++digits;
    return digits * fontMetrics().horizontalAdvance(QLatin1Char('9')) + 6;
}

void simple_editor::setFontSize(int points)
{
    // Changes the size on a copy of each font, so editor and gutter keep their other font
    // settings. The digit width changes with the font, hence the new margin.
    QFont editorFont = font();
    editorFont.setPointSize(points);
    setFont(editorFont);
    QFont gutterFont = gutter->font();
    gutterFont.setPointSize(points);
    gutter->setFont(gutterFont);
    updateLineNumberAreaWidth(0);
}

void simple_editor::setEditorFont(const QFont &editorFont)
{
    setFont(editorFont);
    gutter->setFont(editorFont);
    updateLineNumberAreaWidth(0);
}

void simple_editor::updateLineNumberAreaWidth(int newBlockCount)
{
    Q_UNUSED(newBlockCount)
    setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
}

void simple_editor::updateLineNumberArea(const QRect &rect, int dy)
{
    // A nonzero dy means the text scrolled, so the gutter's pixels move along; otherwise just the
    // strip beside the changed rectangle is repainted.
    if (dy != 0)
        gutter->scroll(0, dy);
    else
        gutter->update(0, rect.y(), gutter->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        updateLineNumberAreaWidth(0);
}

void simple_editor::placeGutter()
{
    const QRect contents = contentsRect();
    gutter->setGeometry(QRect(contents.left(), contents.top(), lineNumberAreaWidth(), contents.height()));
}

void simple_editor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    placeGutter();
}

void simple_editor::lineNumberAreaPaintEvent(QPaintEvent *event)
{
    if (!gutterVisible)
        return;
    QPainter painter(gutter);
    painter.fillRect(event->rect(), QColor(220, 220, 220));
    painter.setPen(Qt::black);
    const int lineHeight = fontMetrics().height();
    QTextBlock block = firstVisibleBlock();
    // Block geometry is in document coordinates; contentOffset() turns it into viewport
    // coordinates, which the event rectangle is compared with.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int bottom = top + qRound(blockBoundingRect(block).height());
        // Hidden blocks and those above the dirty area get no number, but the walk still passes
        // through them to keep top right. Block numbers start at 0, the shown ones at 1.
        if (block.isVisible() && bottom >= event->rect().top())
            painter.drawText(0, top, lineNumberAreaWidth() - 2, lineHeight, Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        block = block.next();
        top = bottom;
    }
}

bool simple_editor::eventFilter(QObject *watched, QEvent *event)
{
    if (tabsBlocked && watched == this && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true ends the event here, so the key neither inserts a tab nor moves the
        // focus.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            return true;
    }
    return QPlainTextEdit::eventFilter(watched, event);
}

void simple_editor::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    // The flag is set before the signal, so a slot that asks hasEditorFocus() gets the new state.
    hasFocusFlag = true;
    emit editorFocusChanged();
}

void simple_editor::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    hasFocusFlag = false;
    emit editorFocusChanged();
}
