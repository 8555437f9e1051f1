#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>
#include <QWidgetAction>

class QPainter;

// The grid of cells that every value popup of the plotting side shows inside a
// menu: geometry, title band, marks, mouse, keys and the rule that the popup
// never closes its menu itself. A release or Return goes on to the menu, which
// triggers the widget action and closes.
//
// Cells are numbered row by row from 0. The public cell operations speak the
// popup's own index space: the cell number plus an index base (the colour
// palette's cells stand for colour indexes 8..71).
class GridPopupWidget : public QWidget
{
    Q_OBJECT
public:
    enum KeyMode { NoKeys, OneColumn, TwoDimensions };

    // How a member lays out and marks its cells.
    struct Layout {
        int columns = 1;
        int cells = 0;
        int cellWidth = 0;
        int cellHeight = 0;
        KeyMode keys = NoKeys;
        // Hit rectangles and drawn cells start here (a row label column).
        int hitLeft = 0;
        int drawLeft = 0;
        // The colour palette draws its cells where it hits them.
        bool drawAtHit = false;
        int indexBase = 0;
        // Erase and outline the whole widget before the cells.
        bool eraseBackground = false;
        QColor outline = Qt::white;
        // Point size of the title band's bold font.
        int titlePoints = 12;
    };

    // Index of the cell whose hit rectangle holds the point, else -1.
    int getCellIndex(const QPoint &point) const;
    // Hit rectangle of an index; empty for an index that names no cell.
    QRect getCellFrame(int index) const;
    // Makes the cell under the point the hover cell and returns its index;
    // -1, with the hover cell kept, when the point is on no cell.
    int selectCell(const QPoint &point);
    // One-column popups: the hover cell moves by delta from the key reference,
    // wrapping at both ends.
    void moveCell(int delta);
    // Two-dimensional popups: the step of an arrow (0 up, 1 down, 3 left,
    // 4 right); any other code sets the hover cell to the key reference.
    void moveSelectedCell(int direction);

    int getDefaultValue() const { return defaultValue; }
    // The hover cell's index, -1 before the mouse or a key reached a cell.
    int getHoverIndex() const { return hover < 0 ? -1 : hover + layout.indexBase; }
    const QString &getTitle() const { return title; }
    int cellCount() const { return layout.cells; }

    QSize sizeHint() const override;

    // The application's title font, bold or normal, at the pixel size that
    // a point size has on macOS screens.
    static QFont titleFont(int points, bool bold);

signals:
    void currentValueChanged(int value);

protected:

    GridPopupWidget(const Layout &layout, int defaultValue, const QString &title, QWidget *parent);

    // Draws one cell's content and marks.
    virtual void paintCell(QPainter &painter, int cell, const QRectF &drawn) = 0;
    // Reports a chosen cell; the default emits its index.
    virtual void chooseCell(int cell);
    // What the arrow keys of two-dimensional popups start from when there is
    // neither hover cell nor default (-1): the last cell.
    virtual int noneReference() const { return layout.cells - 1; }
    // Painter set-up, and what lies under the title and the cells.
    virtual void beginPaint(QPainter &) {}

    // The cell of the default value, -1 when it names none.
    int defaultCell() const;
    int hoverCell() const { return hover; }
    void setHoverCell(int cell);
    void clearHoverCell() { hover = -1; }
    void setDefaultIndex(int value) { defaultValue = value; }
    void setCellSize(int width, int height);
    void setCellCount(int count) { layout.cells = count; }
    const Layout &gridLayout() const { return layout; }
    bool hasTitle() const { return !title.isEmpty(); }
    QRectF drawnFrame(int cell) const;

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int cellAt(const QPoint &point) const;
    QRect hitFrame(int cell) const;
    // The cell the arrow keys start from, before any step.
    int rawReference() const;
    int twoDimensionReference() const;
    int oneColumnStep(int reference, bool up) const;
    int twoDimensionStep(int reference, int direction) const;
    void paintTitle(QPainter &painter);

    Layout layout;
    QString title;
    int defaultValue;
    int hover = -1;
};

// The marks the popups share.
namespace GridPopupMarks {
// Two outlines inside a cell: white two pixels wide, then black one pixel.
void doubleFrame(QPainter &painter, const QRectF &outer, const QRectF &inner);
// An unfilled frame of 50 % black dots.
void dottedFrame(QPainter &painter, const QRectF &frame);
// The application palette's highlight.
void highlight(QPainter &painter, const QRectF &cell);
// Rows of samples: the dotted frame two pixels inside the default row, then
// the highlight over the hover row, which hides the frame when both are one.
void markRow(QPainter &painter, const QRectF &row, bool isDefault, bool isHover);
} // namespace GridPopupMarks

// The action that a menu shows: it keeps the title and default value for every
// widget it creates and passes the widget's choice on as its own signal.
class GridPopupAction : public QWidgetAction
{
    Q_OBJECT
public:
    void setDefaultValue(int value) { defaultValue = value; }
    void setTitle(const QString &text) { title = text; }
    int getDefaultValue() const { return defaultValue; }
    const QString &getTitle() const { return title; }

signals:
    void currentValueChanged(int value);

protected:
    GridPopupAction(int defaultValue, const QString &title, QObject *parent);
    QWidget *createWidget(QWidget *parent) override;
    virtual GridPopupWidget *makeWidget(QWidget *parent) = 0;

    int defaultValue;
    QString title;
};
