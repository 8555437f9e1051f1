#pragma once

#include <QColor>
#include <functional>
#include <QToolButton>
#include <QVector>
#include <QWidgetAction>

class QGridLayout;
class QMenu;

// A colour-index button whose popup offers the 72 colours of a colour table.
class PlotColorWell : public QToolButton
{
    Q_OBJECT
public:
    explicit PlotColorWell(QWidget *parent = nullptr);
    ~PlotColorWell() override;

    void setColorPallet(const QVector<QColor> &colors);
    // Shows an index; uniform false shows a mixed state.
    void initValues(int index, bool uniform);
    int colorIndex() const { return index; }
    bool isUniform() const { return uniform; }
    // Chooses an index as the user would, signal included.
    void chooseColor(int index);

signals:
    void colorValueChanged(int index);

private:
    void updateIcon();
    void buildPalette();
    friend class PlotColorPaletteAction;
    // The 72 swatches of a colour table; chosen receives the index clicked.
    static QWidget *buildSwatchGrid(QWidget *parent, const QVector<QColor> &colors, int highlighted,
                                    const std::function<void(int)> &chosen);
    static void paintSwatches(QWidget *grid, const QVector<QColor> &colors, int highlighted);

    QVector<QColor> palette;
    QMenu *popup = nullptr;
    QWidget *grid = nullptr;
    int index = 7;
    bool uniform = true;
};

// The same swatches as a menu entry: a colour palette inside a menu. The
// highlighted index is framed; -1 frames none.
class PlotColorPaletteAction : public QWidgetAction
{
    Q_OBJECT
public:
    PlotColorPaletteAction(const QVector<QColor> &colors, int highlighted, const QString &title,
                           QObject *parent = nullptr);
    ~PlotColorPaletteAction() override;

    int defaultValue() const { return highlighted; }
    // Frames the index without announcing it.
    void setDefaultValue(int index);
    void setColorPalette(const QVector<QColor> &colors);
    // Chooses an index as the user would, signal included.
    void chooseColor(int index);

signals:
    void currentValueChanged(int index);

protected:
    QWidget *createWidget(QWidget *parent) override;

private:
    void refreshWidgets();

    QVector<QColor> palette;
    int highlighted = -1;
};
