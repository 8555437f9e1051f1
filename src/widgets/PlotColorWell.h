#pragma once

#include <QColor>
#include <QToolButton>
#include <QVector>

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

    QVector<QColor> palette;
    QMenu *popup = nullptr;
    QWidget *grid = nullptr;
    int index = 7;
    bool uniform = true;
};
