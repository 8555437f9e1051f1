#pragma once

#include "widgets/controls/GridPopup.h"

#include <QColor>
#include <QVector>

#include <functional>

// The popup through which a colour index is picked anywhere in the program:
// the 64 grid entries 8..71 of a colour list as an 8 x 8 grid of swatches.
// Indexes 0..7, the basic colours, have no cell; a basic default marks its
// close twin in the grid, if there is one.
class PlotColorPalette : public GridPopupWidget
{
    Q_OBJECT
public:
    PlotColorPalette(const QVector<QColor> &colors, int defaultIndex, const QString &title, QWidget *parent);

    // The grid entry marked for the default value, -1 when none is.
    int markedIndex() const;

public slots:
    // A new default marks at the next paint; the hover cell is cleared.
    void setDefaultValue(int value);

protected:
    void paintCell(QPainter &painter, int cell, const QRectF &drawn) override;
    int noneReference() const override { return cellCount() - 1; }

private:
    QVector<QColor> colors;
};

class PlotColorPaletteAction : public GridPopupAction
{
    Q_OBJECT
public:
    PlotColorPaletteAction(const QVector<QColor> &colors, int defaultIndex, const QString &title,
                           QObject *parent = nullptr);

    void setColorPalette(const QVector<QColor> &list) { colors = list; }
    // Reaches the palettes already shown as well as those created later.
    void setDefaultValue(int value);
    // Reports an index as a pick in a shown palette does.
    void chooseColor(int index) { emit currentValueChanged(index); }

signals:
    void defaultValueChanged(int value);

protected:
    GridPopupWidget *makeWidget(QWidget *parent) override;

private:
    QVector<QColor> colors;
};

// The editing grid of the colour palette dialog: the same 64 entries in
// larger cells. Dragging copies a colour onto another cell; a double click on
// the selected cell replaces its colour through the colour dialog.
class ColorPaletteWidget : public QWidget
{
    Q_OBJECT
public:
    // Asks for a colour, starting from the given one; an invalid colour is a cancel.
    using ColorChooser = std::function<QColor(const QColor &initial, QWidget *parent)>;

    explicit ColorPaletteWidget(QWidget *parent = nullptr);

    void setColorList(const QVector<QColor> &list) { colors = list; }
    const QVector<QColor> &getColorList() const { return colors; }

    int getCellIndex(const QPoint &point) const;
    QRect getCellFrame(int colorIndex) const;
    int selectCell(const QPoint &point);
    int localSelectCell(const QPoint &point);
    int getSelectedCell() const { return selected; }
    int getDropTarget() const { return dropTarget; }
    QSize sizeHint() const override { return QSize(193, 193); }

    // Replaces the colour dialog, for tests; null restores it.
    static void setColorChooser(ColorChooser chooser);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool hasEntry(int colorIndex) const { return colorIndex >= 8 && colorIndex < colors.size(); }

    QVector<QColor> colors;
    int dropTarget = -1;
    int selected = -1;
};
