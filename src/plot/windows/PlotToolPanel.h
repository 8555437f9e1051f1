#pragma once

#include "plot/settings/Attributes.h"

#include <QScrollArea>
#include <QWidget>

class Plot;
class PlotAxisOptionsTool;
class PlotAxisSwapTool;
class PlotColorTool;
class PlotInteriorTool;
class PlotLineStyleTool;
class PlotPatternTool;
class PlotToolGroup;
class PlotVarMarkerFillTool;
class QVBoxLayout;

// The narrow panel beside a plot: the drawing tools on top, then the tools
// that show and change what is selected on the canvas. Only the tools that
// apply to the selection are shown.
class PlotToolWidget : public QWidget
{
    Q_OBJECT
public:
    PlotToolWidget(Plot *plot, QWidget *parent);

    QSize sizeHint() const override { return QWidget::sizeHint(); }
    QSize minimumSizeHint() const override { return QWidget::minimumSizeHint(); }

    // The drawing attributes the attribute tools show: the tool's own, with
    // the selection's common values over them.
    Attributes getNormalAttributes() const;
    int axisIndex() const { return m_axisIndex; }

    PlotToolGroup *toolGroup() const { return m_toolGroup; }
    PlotColorTool *attribColorTool() const { return m_attribColorTool; }
    PlotPatternTool *attribPatternTool() const { return m_attribPatternTool; }
    PlotLineStyleTool *attribLineTool() const { return m_attribLineTool; }
    PlotColorTool *plotColorTool() const { return m_plotColorTool; }
    PlotInteriorTool *interiorTool() const { return m_interiorTool; }
    PlotColorTool *axisColorTool() const { return m_axisColorTool; }
    PlotAxisSwapTool *axisSwapTool() const { return m_axisSwapTool; }
    PlotAxisOptionsTool *axisOptionsTool() const { return m_axisOptionsTool; }
    PlotColorTool *varColorTool() const { return m_varColorTool; }
    PlotVarMarkerFillTool *varMarkerTool() const { return m_varMarkerTool; }
    PlotLineStyleTool *varLineTool() const { return m_varLineTool; }

public slots:
    void updateToolValues();
    void showInteriorChanged(bool on);
    void showBackgroundChanged(bool on);
    void showFrameChanged(bool on);
    void noAxisChanged(bool on);
    void swapXYChanged(bool on);
    void axisColorChanged(int value);
    void gridColorChanged(int value);
    void doVarLineColorChange(int value);
    void doVarFillColorChange(int value);
    void doVarLineStyleChange(int value);
    void doVarLineWidthChange(int value);
    void doVarFillPatChange(int value);
    void doVarMarkerIdChange(int value);
    void doVarMarkerSizeChange(int value);
    void doVarMarkerNumChange(int value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void hideSelectionTools();

    Plot *m_plot;
    PlotToolGroup *m_toolGroup;
    PlotColorTool *m_attribColorTool;
    PlotPatternTool *m_attribPatternTool;
    PlotLineStyleTool *m_attribLineTool;
    PlotColorTool *m_plotColorTool;
    PlotInteriorTool *m_interiorTool;
    PlotColorTool *m_axisColorTool;
    PlotAxisSwapTool *m_axisSwapTool;
    PlotAxisOptionsTool *m_axisOptionsTool;
    PlotColorTool *m_varColorTool;
    PlotVarMarkerFillTool *m_varMarkerTool;
    PlotLineStyleTool *m_varLineTool;
    int m_axisIndex = -1;
    QVBoxLayout *m_layout;
};

// The scroll area that holds the panel; it asks for a new layout whenever
// vertical scrolling becomes needed or unneeded.
class PlotToolScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit PlotToolScrollArea(QWidget *parent);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override { return QScrollArea::sizeHint(); }
    int scrollState() const { return m_scrollState; }

public slots:
    void vScrollRangeChanged(int min, int max);
    void doContextMenu(const QPoint &) {}

private:
    int m_scrollState = -1;
};
