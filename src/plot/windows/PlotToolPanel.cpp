/*
 * Builds the column of tools beside a plot canvas and keeps it in step with the selection. A
 * change made in a tool goes by signal to the canvas, directly or through a slot here that adds
 * the axis or attribute code. The other way round, the canvas's selectionChanged runs
 * updateToolValues, which reads the canvas's state bits, loads the values and shows the tools that
 * apply. The axis slots rely on the index which that update stored last. The scroll area adapts
 * its minimum width to whether the panel has to scroll.
 */
#include "plot/windows/PlotToolPanel.h"

#include "core/Accessors.h"
#include "plot/canvas/Plot.h"
#include "plot/windows/PlotWindow.h"
#include "widgets/tools/AttributeTools.h"
#include "widgets/tools/AxisTools.h"
#include "widgets/tools/PlotToolGroup.h"

#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace
{

QString menuText(int id)
{
    return GetMenuString(MenuStrings::MenuStringId(id));
}

} // namespace

PlotToolWidget::PlotToolWidget(Plot *plot, QWidget *parent) : QWidget(parent), m_plot(plot)
{
    const QVector<QColor> &palette = plot->getColorTable();
    // Created without a parent; adding each tool to the layout below makes this widget its parent,
    // which then deletes it.
    m_toolGroup = new PlotToolGroup(plot, nullptr);
    m_attribColorTool = new PlotColorTool(palette, QString(), QString(), nullptr);
    m_attribPatternTool = new PlotPatternTool(nullptr);
    m_attribLineTool = new PlotLineStyleTool(nullptr);
    m_plotColorTool = new PlotColorTool(palette, QString(), QString(), nullptr);
    m_interiorTool = new PlotInteriorTool(nullptr);
    m_axisSwapTool = new PlotAxisSwapTool(nullptr);
    m_axisOptionsTool = new PlotAxisOptionsTool(plot, nullptr);
    m_axisColorTool = new PlotColorTool(palette, QString(), QString(), nullptr);
    m_varColorTool = new PlotColorTool(palette, QString(), QString(), nullptr);
    m_varMarkerTool = new PlotVarMarkerFillTool(nullptr);
    m_varLineTool = new PlotLineStyleTool(nullptr);

    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *tool : std::initializer_list<QWidget *>{
             m_toolGroup, m_attribColorTool, m_attribPatternTool, m_attribLineTool, m_plotColorTool, m_interiorTool,
             m_axisColorTool, m_axisSwapTool, m_axisOptionsTool, m_varColorTool, m_varMarkerTool, m_varLineTool})
        m_layout->addWidget(tool);
    // Takes up the spare height, so the tools stay packed at the top however many are hidden.
    m_layout->addStretch();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    connect(m_toolGroup, &PlotToolGroup::currentToolChanged, plot, &Plot::receiveCurrentToolChanged);
    connect(m_toolGroup, &PlotToolGroup::alignToolSelected, plot, &Plot::receiveAlignToolSelection);
    connect(m_toolGroup, &PlotToolGroup::arrowToolSelected, plot, &Plot::receiveArrowToolSelection);
    // A double click on a tool button reaches the canvas once: as the two
    // emissions of the same tool that the canvas takes for a double click.
    const Attributes &tools = plot->getToolAttributes();
    m_attribColorTool->initValues(tools.foreColor, true, tools.backColor, true);
    m_attribColorTool->setTitles(menuText(257), menuText(258));
    connect(m_attribColorTool, &PlotColorTool::color1Changed, plot, &Plot::receiveAttribForeColor);
    connect(m_attribColorTool, &PlotColorTool::color2Changed, plot, &Plot::receiveAttribBackColor);
    m_attribPatternTool->setValues(tools.penPattern, tools.fillPattern);
    m_attribPatternTool->setTitles(menuText(259), menuText(260));
    connect(m_attribPatternTool, &PlotPatternTool::pattern1Changed, plot, &Plot::receiveAttribPenPattern);
    connect(m_attribPatternTool, &PlotPatternTool::pattern2Changed, plot, &Plot::receiveAttribFillPattern);
    m_attribLineTool->setValues(tools.lineStyle, tools.lineThickness);
    connect(m_attribLineTool, &PlotLineStyleTool::lineStyleChanged, plot, &Plot::receiveAttribLineStyle);
    connect(m_attribLineTool, &PlotLineStyleTool::lineWidthChanged, plot, &Plot::receiveAttribLineWidth);

    // Starts hidden with -1 for both colours; updateToolValues loads the plot's own before it
    // shows the tool. The axis and variable colour tools start the same way.
    m_plotColorTool->initValues(-1, true, -1, true);
    m_plotColorTool->setTitles(menuText(269), menuText(258));
    m_plotColorTool->hide();
    connect(m_plotColorTool, &PlotColorTool::color1Changed, plot, &Plot::receivePlotInteriorColor);
    connect(m_plotColorTool, &PlotColorTool::color2Changed, plot, &Plot::receivePlotBackgroundColor);
    m_interiorTool->hide();
    m_interiorTool->setValues(true, true, true);
    connect(m_interiorTool, &PlotInteriorTool::showInteriorChanged, this, &PlotToolWidget::showInteriorChanged);
    connect(m_interiorTool, &PlotInteriorTool::showBackgroundChanged, this, &PlotToolWidget::showBackgroundChanged);
    connect(m_interiorTool, &PlotInteriorTool::showFrameChanged, this, &PlotToolWidget::showFrameChanged);
    m_axisColorTool->initValues(-1, true, -1, true);
    m_axisColorTool->setTitles(menuText(266), menuText(268));
    m_axisColorTool->hide();
    connect(m_axisColorTool, &PlotColorTool::color1Changed, this, &PlotToolWidget::axisColorChanged);
    connect(m_axisColorTool, &PlotColorTool::color2Changed, this, &PlotToolWidget::gridColorChanged);
    m_axisSwapTool->hide();
    m_axisSwapTool->setValues(false, false);
    connect(m_axisSwapTool, &PlotAxisSwapTool::swapXYChanged, this, &PlotToolWidget::swapXYChanged);
    connect(m_axisSwapTool, &PlotAxisSwapTool::noAxisChanged, this, &PlotToolWidget::noAxisChanged);
    m_axisOptionsTool->hide();
    m_axisOptionsTool->setAxisValue(0);
    m_varColorTool->initValues(-1, true, -1, true);
    m_varColorTool->setTitles(menuText(271), menuText(272));
    m_varColorTool->hide();
    connect(m_varColorTool, &PlotColorTool::color1Changed, this, &PlotToolWidget::doVarLineColorChange);
    connect(m_varColorTool, &PlotColorTool::color2Changed, this, &PlotToolWidget::doVarFillColorChange);
    m_varMarkerTool->hide();
    connect(m_varMarkerTool, &PlotVarMarkerFillTool::patternChanged, this, &PlotToolWidget::doVarFillPatChange);
    connect(m_varMarkerTool, &PlotVarMarkerFillTool::markerChanged, this, &PlotToolWidget::doVarMarkerIdChange);
    connect(m_varMarkerTool, &PlotVarMarkerFillTool::markerSizeChanged, this,
            &PlotToolWidget::doVarMarkerSizeChange);
    connect(m_varMarkerTool, &PlotVarMarkerFillTool::markerNumChanged, this, &PlotToolWidget::doVarMarkerNumChange);
    m_varLineTool->setValues(-1, -1);
    m_varLineTool->setVariableOption(true);
    m_varLineTool->hide();
    connect(m_varLineTool, &PlotLineStyleTool::lineStyleChanged, this, &PlotToolWidget::doVarLineStyleChange);
    connect(m_varLineTool, &PlotLineStyleTool::lineWidthChanged, this, &PlotToolWidget::doVarLineWidthChange);

    connect(plot, &Plot::selectionChanged, this, &PlotToolWidget::updateToolValues);
    // The canvas starts with the arrow already; telling it again would count
    // as a first click of a double click on the arrow tool.
    const QSignalBlocker quiet(m_toolGroup);
    m_toolGroup->setCurrentTool(0);
}

// Lays the selection's values over a copy of the tool's own, so the canvas's attributes are not
// touched. A negative value counts as none: if the selection gives 5 for index 3 and -1 for index
// 4, index 3 becomes 5 and index 4 keeps the tool's value.
Attributes PlotToolWidget::getNormalAttributes() const
{
    Attributes a = m_plot->getToolAttributes();
    if (m_plot->isSelectionAvailable(1)) {
        for (int index : {3, 4, 2, 1, 6, 5}) {
            const int value = m_plot->getSelectionAttribute(index);
            if (value >= 0)
                a.setAttributeValue(index, short(value));
        }
    }
    return a;
}

void PlotToolWidget::hideSelectionTools()
{
    for (QWidget *tool : std::initializer_list<QWidget *>{m_plotColorTool, m_interiorTool, m_axisColorTool,
                                                          m_axisSwapTool, m_axisOptionsTool, m_varColorTool,
                                                          m_varMarkerTool, m_varLineTool})
        tool->hide();
}

// The state is a set of bits. Bit 2 wins outright and returns early with just the attribute tools;
// otherwise the groups can combine, so state 12 (8 and 4) shows the plot colours and the variable
// tools together.
void PlotToolWidget::updateToolValues()
{
    const int state = m_plot->getPlotToolState();
    // Stays -1 unless an axis is found below; the axis slots send this index to the canvas.
    m_axisIndex = -1;
    if (state & 2) {
        const Attributes a = getNormalAttributes();
        m_attribColorTool->initValues(a.foreColor, true, a.backColor, true);
        m_attribPatternTool->setValues(a.penPattern, a.fillPattern);
        m_attribLineTool->setValues(a.lineStyle, a.lineThickness);
        m_attribColorTool->show();
        m_attribPatternTool->show();
        m_attribLineTool->show();
        hideSelectionTools();
        update();
        return;
    }
    if (state & (4 | 8 | 16 | 32 | 64 | 128)) {
        m_attribColorTool->hide();
        m_attribPatternTool->hide();
        m_attribLineTool->hide();
    }
    // Hiding them first keeps a tool of the previous selection from staying when its bit is gone.
    hideSelectionTools();
    PlotSettings &s = m_plot->getPlotSettings();
    if (state & 8) {
        m_plotColorTool->setColor1(s.generalOptions.interiorColor);
        m_plotColorTool->setColor2(s.generalOptions.backgroundColor);
        // Both switches are loaded from the transparent flags, so on means transparent; the slots
        // below pass the opposite on to the canvas.
        m_interiorTool->setShowInterior(s.isPlotInteriorTransparent());
        m_interiorTool->setShowBackground(s.isPlotBackgroundTransparent());
        m_interiorTool->setShowFrame(s.generalOptions.drawPieFrame, s.plotType == 6);
        m_plotColorTool->show();
        m_interiorTool->show();
    }
    // The tables run in parallel: bit 16 is axis code 1, bit 32 code 0. The first bit set in this
    // order wins, so a state with 32 and 64 shows axis 0.
    const int axisBits[4] = {16, 32, 64, 128};
    const int axisCodes[4] = {1, 0, 2, 3};
    for (int i = 0; i < 4; ++i) {
        if (!(state & axisBits[i]))
            continue;
        m_axisIndex = axisCodes[i];
        const Axis *axis = s.axisFromCode(m_axisIndex);
        m_axisColorTool->setColor1(axis->axisColor);
        m_axisColorTool->setColor2(axis->majorGridColor);
        m_axisColorTool->show();
        m_axisSwapTool->setValues(s.axisOptions.swapAxes, axis->noAxis());
        m_axisSwapTool->show();
        m_axisOptionsTool->setAxisValue(m_axisIndex);
        m_axisOptionsTool->show();
        break;
    }
    if (state & 4) {
        // Indexed by attribute code. The loop fills eight of the entries; 0, 8 and 9 stay
        // uninitialised and must not be read.
        int v[11];
        // Option shows the first variable's style instead of the selection's.
        const bool first = PlotWindow::queryModifiers().alt;
        for (int code : {1, 2, 3, 4, 5, 6, 7, 10})
            v[code] = first && !s.variables.isEmpty() ? s.variables.first().main.getAttribute(code)
                                                      : m_plot->getSelectionAttribute(code);
        m_varColorTool->setColor1(v[3]);
        m_varColorTool->setColor2(v[4]);
        m_varColorTool->show();
        m_varMarkerTool->setValues(v[7], v[5], v[10], v[1]);
        m_varMarkerTool->show();
        m_varLineTool->setValues(v[6], v[2]);
        m_varLineTool->show();
    }
    update();
}

// On means transparent, so the canvas is told false. Turning the switch off by hand sends the
// canvas nothing and puts the switch back on.
void PlotToolWidget::showInteriorChanged(bool on)
{
    if (on)
        m_plot->receiveShowInteriorChanged(false);
    else
        m_interiorTool->setShowInterior(true);
}

void PlotToolWidget::showBackgroundChanged(bool on)
{
    if (on)
        m_plot->receiveShowBackgroundChanged(false);
    else
        m_interiorTool->setShowBackground(true);
}

// The frame switch works in both directions, unlike the two above, so its value goes on unchanged.
void PlotToolWidget::showFrameChanged(bool on)
{
    m_plot->receiveShowFrameChanged(on);
}

void PlotToolWidget::noAxisChanged(bool on)
{
    m_plot->receiveNoAxisChanged(on, m_axisIndex);
}

// The swap belongs to the plot as a whole, so no axis index goes with it.
void PlotToolWidget::swapXYChanged(bool on)
{
    m_plot->receiveSwapXYChanged(on);
}

void PlotToolWidget::axisColorChanged(int value)
{
    m_plot->receiveAxisColorChanged(m_axisIndex, value);
}

void PlotToolWidget::gridColorChanged(int value)
{
    m_plot->receiveGridColorChanged(m_axisIndex, value);
}

// The codes must match those updateToolValues reads for the same tool: the fill colour goes out as
// code 4 and comes back in v[4].
void PlotToolWidget::doVarFillPatChange(int value) { m_plot->applyVarAttribute(1, value); }
void PlotToolWidget::doVarLineWidthChange(int value) { m_plot->applyVarAttribute(2, value); }
void PlotToolWidget::doVarLineColorChange(int value) { m_plot->applyVarAttribute(3, value); }
void PlotToolWidget::doVarFillColorChange(int value) { m_plot->applyVarAttribute(4, value); }
void PlotToolWidget::doVarMarkerSizeChange(int value) { m_plot->applyVarAttribute(5, value); }
void PlotToolWidget::doVarLineStyleChange(int value) { m_plot->applyVarAttribute(6, value); }
void PlotToolWidget::doVarMarkerIdChange(int value) { m_plot->applyVarAttribute(7, value); }
void PlotToolWidget::doVarMarkerNumChange(int value) { m_plot->applyVarAttribute(10, value); }

// The outline is drawn one pixel past a rectangle's size. In a panel 60 wide and 200 high, the
// rectangle is 58 by 199, so the right line falls on column 58, leaving column 59 free, and the
// bottom line on the last row, 199.
void PlotToolWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.eraseRect(rect());
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(QRect(QPoint(0, 0), QPoint(width() - 2, height() - 1)).adjusted(0, 0, -1, -1));
}

PlotToolScrollArea::PlotToolScrollArea(QWidget *parent) : QScrollArea(parent)
{
    setFrameStyle(16);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Takes no keyboard focus itself, so a click on it does not draw the arrow keys away from the
    // canvas.
    setFocusPolicy(Qt::NoFocus);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &PlotToolScrollArea::vScrollRangeChanged);
}

// The range changes as the height does, but the width depends on whether scrolling is needed at
// all. Going from 0..40 to 0..55 keeps state 1 and asks for nothing. The state starts at -1, so
// the first signal counts whichever way it goes.
void PlotToolScrollArea::vScrollRangeChanged(int min, int max)
{
    const int state = min != max ? 1 : 0;
    if (state == m_scrollState)
        return;
    m_scrollState = state;
    updateGeometry();
}

// Takes the scroll bar's width s off the plain hint, twice on macOS, and once more while nothing
// scrolls. With a hint of 80 and s of 15, that gives 65 with scrolling and 50 without; on macOS 50
// and 35. The layout asks again after updateGeometry in vScrollRangeChanged.
QSize PlotToolScrollArea::minimumSizeHint() const
{
    QSize size = QAbstractScrollArea::minimumSizeHint();
    const int s = verticalScrollBar()->sizeHint().width() - (isWinOS() ? 2 : 0);
    size.rwidth() -= isMacOS() ? 2 * s : s;
    if (verticalScrollBar()->minimum() == verticalScrollBar()->maximum())
        size.rwidth() -= s;
    return size;
}
