#pragma once

#include "plot/settings/Axis.h"

#include <QRect>
#include <QToolButton>

class Plot;
class QMenu;

// Edits one axis of its plot directly from a popup menu: scale, reverse,
// automatic limits, ticks and grids, the tick-label format and the link of a
// second axis. Axis numbering: 0 X, 1 Y, 2 Y2, 3 X2, -1 none. Changes go into
// the plot's settings and the master style, then the plot is rebuilt and its
// window marked changed; they are not undo steps.
class PlotAxisOptionsTool : public QToolButton
{
    Q_OBJECT
public:
    PlotAxisOptionsTool(Plot *plot, QWidget *parent);
    void setPlot(Plot *plot) { m_plot = plot; }
    void setAxisValue(int axis) { m_axis = axis; }
    int axisValue() const { return m_axis; }
    Axis *getCurrentAxis() const;
    ALink *getCurrentLink() const;
    QSize sizeHint() const override { return QSize(51, 25); }
    // Builds the menu for the tool's axis as it stands; the caller runs or
    // inspects it and deletes it.
    QMenu *buildPopUpMenu();
    void doPopUpMenu();
    // Whether the second axis of the plot type is drawn from its first axis.
    static bool isLinkedAxis(int plotType, int axis);

public slots:
    void doScaleMenu(QAction *action);
    void doMajorTicMenu(QAction *action);
    void doMinorTicMenu(QAction *action);
    void doTicMenu(QAction *action, ATics &tics);
    void doNumFormatMenu(QAction *action);
    void doDateFormatMenu(QAction *action);
    void doTimeFormatMenu(QAction *action);
    void doLinkMenu(QAction *action);
    void doReverseAxis(bool on);
    void doAutoScale(bool on);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateAndRebuild(bool firstFlag = false);
    QMenu *addTicMenu(QMenu *menu, int textId, const ATics &tics);

    Plot *m_plot;
    int m_axis = 0;
    QRect m_face;
    Axis m_axisCopy;
    ALink m_linkCopy;
    bool m_linked = false;
    bool m_dateAxis = false;
    bool m_timeAxis = false;
};

// Swap X and Y, and hide the axis: the tool only reports the toggles.
class PlotAxisSwapTool : public QToolButton
{
    Q_OBJECT
public:
    explicit PlotAxisSwapTool(QWidget *parent);
    void setValues(bool swapXY, bool noAxis);
    bool swapXY() const { return m_swap; }
    bool noAxis() const { return m_noAxis; }
    QSize sizeHint() const override { return QSize(51, 25); }
    void doPopUpMenu();

signals:
    void swapXYChanged(bool value);
    void noAxisChanged(bool value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect m_face;
    bool m_swap = false;
    bool m_noAxis = false;
};
