#include "plot/windows/PlotWindow.h"

#include "shell/FramePlacement.h"
#include "shell/MPApplication.h"
#include "plot/windows/PlotToolPanel.h"
#include "widgets/tools/PlotWindowBars.h"
#include "widgets/tools/Readouts.h"

#include <QMoveEvent>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

QPoint PlotWindow::m_lastWindowPosition;
bool PlotWindow::m_initWindowPosition = true;

namespace
{

PlotWindow::ModifierQuery &modifierQuery()
{
    static PlotWindow::ModifierQuery query;
    return query;
}

int roundAway(double value)
{
    return int(std::lround(value));
}

int clampZoom(double percent)
{
    return std::clamp(roundAway(percent), 25, 1000);
}

} // namespace

void PlotWindow::setModifierQuery(ModifierQuery query)
{
    modifierQuery() = std::move(query);
}

Modifiers PlotWindow::queryModifiers()
{
    if (modifierQuery())
        return modifierQuery()();
    Modifiers m;
    QueryAllKeyBoardModifiers(m);
    return m;
}

QSize PlotWindow::getPlotWindowSize(bool rescaleWindow) const
{
    int width = 0;
    int height = 0;
    if (rescaleWindow) {
        const QRectF port = plot->getScreenPort();
        width = roundAway(port.right()) - roundAway(port.left()) + ScrollMargin;
        height = roundAway(port.bottom()) - roundAway(port.top()) + ScrollMargin;
    } else {
        const QRectF frame = getPlotSettings().dimensions.windowFrame;
        width = roundAway(frame.right()) - roundAway(frame.left());
        height = roundAway(frame.bottom()) - roundAway(frame.top());
    }
    width += toolStripWidth();
    if (plot->getShowRulers()) {
        width += RulerSize;
        height += RulerSize;
    }
    return QSize(width, height);
}

int PlotWindow::getPlotToolWidgetWidth() const
{
    return toolArea ? toolArea->sizeHint().width() : 0;
}

double PlotWindow::getPlotZoom() const
{
    return clampZoom(plot->getResolution() / 72.0 * 100.0);
}

void PlotWindow::togglePlotTools()
{
    setToolsShown(!areToolsShown());
    resize(getPlotWindowSize(false));
    adjustMenuState();
}

void PlotWindow::setPlotToolVisible(bool visible, bool adjustMenus)
{
    if (areToolsShown() == visible)
        return;
    setToolsShown(visible);
    resize(getPlotWindowSize(false));
    if (adjustMenus)
        adjustMenuState();
}

void PlotWindow::setPlotZoom(int percent)
{
    const int zoom = std::clamp(percent, 25, 1000);
    if (hBar && hBar->plotScale() != zoom) {
        // The bar shows the clamped value; its signal would come back here.
        const QSignalBlocker quiet(hBar);
        hBar->setPlotScale(zoom);
    }
    plot->ChangePlotResolution(zoom / 100.0 * 72.0);
    if (scrollArea)
        scrollArea->updateGeometry();
    plot->markPlotChanged(true);
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        resize(getPlotWindowSize(true));
        if (MPApplication *app = MPApplication::instance())
            app->validateWindowSize(this);
    }
}

void PlotWindow::setPlotScale(int percent)
{
    setPlotZoom(percent);
}

void PlotWindow::setPlotScaleControlDPI(double dpi)
{
    const int zoom = clampZoom(dpi / 72.0 * 100.0);
    if (hBar) {
        const QSignalBlocker quiet(hBar);
        hBar->setPlotScale(zoom);
    }
    plot->ChangePlotResolution(zoom / 100.0 * 72.0);
    plot->markPlotChanged(true);
}

void PlotWindow::setRulersVisible(bool on)
{
    setRulersShown(on);
    resize(getPlotWindowSize(false));
}

void PlotWindow::resetWindowSize(bool rescaleWindow)
{
    resize(getPlotWindowSize(rescaleWindow));
}

void PlotWindow::receiveWindowChanged(bool value)
{
    if (isWindowChanged() != value)
        setWindowChanged(value);
}

void PlotWindow::adjustWindowPosition(bool resetPosition)
{
    QWidget *top = window();
    MPApplication *app = MPApplication::instance();
    if (!top || !app)
        return;
    setPositionPending(false);
    const QRect frame = MPApplication::windowFrameGeometry(top);
    if (resetPosition)
        m_initWindowPosition = true;
    QPoint p;
    if (m_initWindowPosition) {
        m_initWindowPosition = false;
        int h = 0;
        int v = 0;
        app->getWindowPadding(h, v);
        p = app->defaultScreenFrame().topLeft() + QPoint(h, v);
    } else {
        // Each new plot window one step down and to the right of the plot
        // window that was placed or moved last, so that none hides another.
        int oh = 0;
        int ov = 0;
        app->getWindowOffsets(oh, ov);
        p = keptOnScreen(m_lastWindowPosition + QPoint(oh, ov), frame.size(), false);
    }
    // The frame is placed, and placed again once the manager has framed it.
    placeWindowFrame(top, QRect(p, frame.size()), FrameAnchor::TopLeft);
    m_lastWindowPosition = p;
}

QPoint PlotWindow::keptOnScreen(QPoint p, const QSize &frame, bool endAtRightEdge)
{
    const MPApplication *app = MPApplication::instance();
    int px = 0;
    int py = 0;
    int ox = 0;
    int oy = 0;
    app->getWindowPadding(px, py);
    app->getWindowOffsets(ox, oy);
    const QRect s = app->getScreenFrame(p);
    const int right = s.x() + s.width();
    const int bottom = s.y() + s.height();
    if (p.y() + frame.height() > bottom || p.y() < s.top())
        p.setY(s.top() + py);
    // Left of the screen a window goes over to the right side; past the
    // right edge a plot window starts again at the left, the layout window
    // comes back to end at the edge.
    if (p.x() > s.left()) {
        if (p.x() + frame.width() > right - ox)
            p.setX(endAtRightEdge ? right - ox - frame.width() : s.left() + ox);
    } else {
        p.setX(right - frame.width() - ox);
    }
    if (p.x() < s.left())
        p.setX(s.left());
    return p;
}

void PlotWindow::receiveWindowPositionMove()
{
    if (notYetShown)
        return;
    if (QWidget *top = window())
        m_lastWindowPosition = MPApplication::windowFrameGeometry(top).topLeft();
}

void PlotWindow::moveEvent(QMoveEvent *event)
{
    WindowBase::moveEvent(event);
    receiveWindowPositionMove();
}

void PlotWindow::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    // A plot read from a file while hidden was not built, which is what
    // keeps the data tools' states.
    updateToolEnableStates();
    if (!testAttribute(Qt::WA_WState_Created))
        return;
    // A page read while the window was hidden again is fitted as it shows.
    if (!notYetShown) {
        if (fitAtShow) {
            fitAtShow = false;
            fitToScreen();
        }
        return;
    }
    // Set again, so that the native window that exists now carries the path.
    if (getHasFilePath()) {
        const QString path = getFilePath();
        const bool direct = getSaveToFilePath();
        clearFilePath();
        setFilePath(path);
        setSaveToFilePath(direct);
    }
    settledSizes = {size()};
    fitToScreen();
    // Fitting the window to the screen at its first show is no edit of the
    // document: a layout or plot just opened stays unchanged.
    notYetShown = false;
}

void PlotWindow::fitToScreen()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QScopedValueRollback<bool> sizing(programSizing, true);
    if (MPApplication *app = MPApplication::instance())
        app->validateWindowSize(this);
    adjustWindowPosition(false);
    // A hidden window's resize event waits for its show.
    if (!settledSizes.contains(size()))
        settledSizes.append(size());
}

void PlotWindow::takePageSize()
{
    {
        const QScopedValueRollback<bool> sizing(programSizing, true);
        settledSizes = {};
        resetWindowSize(false);
        if (!settledSizes.contains(size()))
            settledSizes.append(size());
    }
    if (notYetShown)
        return;
    if (isVisible())
        fitToScreen();
    else
        fitAtShow = true;
}
