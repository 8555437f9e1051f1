#include "plot/canvas/Plot.h"

#include "app/MPApplication.h"
#include "core/Geometry.h"
#include "plot/picture/PlotSymbols.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

enum { DefaultsRows = 29, WidgetMargin = 200 };

bool sameResolution(double a, double b)
{
    return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

// Halves upward; beyond an int (or not a number) saturates.
int roundToInt(double v)
{
    const double r = std::floor(v + 0.5);
    if (!(r > double(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(r);
}

template <typename Map> QVector<QPointF> mapEach(const QVector<QPointF> &points, Map map)
{
    QVector<QPointF> out;
    out.reserve(points.size());
    for (const QPointF &p : points)
        out.append(map(p));
    return out;
}

} // namespace

Plot::Plot(const PlotSettings &settings, int plotType, QWidget *window)
    : QWidget(window), m_plotWindow(window), m_plotSettings(settings)
{
    if (MPApplication *app = MPApplication::instance()) {
        m_colorTable = app->getDefaultColors();
        const QVector<PlotDefaults> &rows = app->plotLayoutDefaults();
        const int row = defaultsRow(plotType);
        if (row < rows.size())
            m_plotDefaults = rows.at(row);
    }
    m_plotSettings.setPlotType(plotType);
    m_plotSettings.initDimensions(m_plotDefaults);
    initialise();
}

Plot::Plot(const Plot &source, QWidget *window)
    : QWidget(window), m_plotNotBuilt(false), m_plotWindow(window),
      m_plotSettings(source.m_plotSettings), m_colorTable(source.m_colorTable), m_showGrid(source.m_showGrid)
{
    m_plotSettings.setPlotType(source.m_plotSettings.plotType);
    m_plotDefaults = source.getCurrentPlotDefaults();
    m_plotSettings.initDimensions(m_plotDefaults);
    initialise();
}

Plot::~Plot() = default;

void Plot::initialise()
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    resize(getPlotWidgetSize());
    startUpOrderList();
}

bool Plot::drawPlotPic(QPainter *painter, const QRectF &target, double resolution)
{
    const bool stopped = m_plotPic.drawPPic(painter, m_plotSettings, m_colorTable, target, resolution);
    return stopped || m_plotPic.hasRecordingFailed();
}

void Plot::drawPlotSymbols(QPainter *painter, const QRectF &target, double resolution) const
{
    ::drawPlotSymbols(painter, m_plotSettings, m_colorTable, m_markerPts, target, resolution);
}

void Plot::drawBubbleSymbols(QPainter *painter, const QRectF &target, double resolution) const
{
    ::drawBubbleSymbols(painter, m_plotSettings, m_colorTable, m_bubblePts.bubbles, target, resolution);
}

int Plot::defaultsRow(int plotType)
{
    return qBound(0, plotType - 1, DefaultsRows - 1);
}

PlotDefaults Plot::getCurrentPlotDefaults() const
{
    // Label and legend positions join once the plot has its labels; until
    // then those of the plot's type stand.
    PlotDefaults d = m_plotDefaults;
    d.plotRect = m_plotSettings.dimensions.plotRect;
    d.portRect = m_plotSettings.dimensions.portRect;
    d.windowFrame = m_plotSettings.dimensions.windowFrame;
    d.frameAttributes = m_plotSettings.frameAttributes;
    d.displayTitle = m_plotSettings.displayTitle;
    d.displayLegend = m_plotSettings.displayLegend;
    d.addValues = m_plotSettings.addValues;
    return d;
}

QPointF Plot::MapPtRefToHi(const QPointF &p) const
{
    const PlotDimensions &d = m_plotSettings.dimensions;
    return MapPoint(p, d.refRect, d.getHiResPlot());
}

QPointF Plot::MapPtHiToRef(const QPointF &p) const
{
    const PlotDimensions &d = m_plotSettings.dimensions;
    return MapPoint(p, d.getHiResPlot(), d.refRect);
}

QVector<QPointF> Plot::MapVectorRefToHi(const QVector<QPointF> &v) const
{
    return mapEach(v, [this](const QPointF &p) { return MapPtRefToHi(p); });
}

QVector<QPointF> Plot::MapVectorHiToRef(const QVector<QPointF> &v) const
{
    return mapEach(v, [this](const QPointF &p) { return MapPtHiToRef(p); });
}

QPointF Plot::MapPtLowToHi(const QPointF &p) const
{
    const PlotDimensions &d = m_plotSettings.dimensions;
    return MapPoint(p, d.portRect, d.getHiResPort());
}

QPointF Plot::MapPtHiToLow(const QPointF &p) const
{
    const PlotDimensions &d = m_plotSettings.dimensions;
    return MapPoint(p, d.getHiResPort(), d.portRect);
}

QVector<QPointF> Plot::MapVectorLowToHi(const QVector<QPointF> &v) const
{
    return mapEach(v, [this](const QPointF &p) { return MapPtLowToHi(p); });
}

QVector<QPointF> Plot::MapVectorHiToLow(const QVector<QPointF> &v) const
{
    return mapEach(v, [this](const QPointF &p) { return MapPtHiToLow(p); });
}

QPointF Plot::MapPtRefToLow(const QPointF &p) const
{
    return MapPtHiToLow(MapPtRefToHi(p));
}

QPointF Plot::MapPtLowToRef(const QPointF &p) const
{
    return MapPtHiToRef(MapPtLowToHi(p));
}

QVector<QPointF> Plot::MapVectorRefToLow(const QVector<QPointF> &v) const
{
    return mapEach(v, [this](const QPointF &p) { return MapPtRefToLow(p); });
}

QVector<QPointF> Plot::MapVectorLowToRef(const QVector<QPointF> &v) const
{
    return mapEach(v, [this](const QPointF &p) { return MapPtLowToRef(p); });
}

QRectF Plot::MapRectRefToLow(const QRectF &r) const
{
    const PlotDimensions &d = m_plotSettings.dimensions;
    return MapRect(MapRect(r, d.refRect, d.getHiResPlot()), d.getHiResPort(), d.portRect);
}

QRectF Plot::MapRectLowToRef(const QRectF &r) const
{
    const PlotDimensions &d = m_plotSettings.dimensions;
    return MapRect(MapRect(r, d.portRect, d.getHiResPort()), d.getHiResPlot(), d.refRect);
}

QRectF Plot::screenPortAt(double resolution) const
{
    const QRectF &port = m_plotSettings.dimensions.portRect;
    const double k = resolution / 72.0;
    return QRectF((port.x() - m_origin.x()) * k, (port.y() - m_origin.y()) * k, port.width() * k,
                  port.height() * k);
}

QPointF Plot::MapPtScreenToLow(const QPointF &p) const
{
    if (sameResolution(m_resolution, 72))
        return p + m_origin;
    return MapPoint(p, screenPortAt(m_resolution), m_plotSettings.dimensions.portRect);
}

QPointF Plot::MapPtLowToScreen(const QPointF &p) const
{
    if (sameResolution(m_resolution, 72))
        return p - m_origin;
    return MapPoint(p, m_plotSettings.dimensions.portRect, screenPortAt(m_resolution));
}

QVector<QPointF> Plot::MapVectorScreenToLow(const QVector<QPointF> &v) const
{
    return mapEach(v, [this](const QPointF &p) { return MapPtScreenToLow(p); });
}

QVector<QPointF> Plot::MapVectorLowToScreen(const QVector<QPointF> &v) const
{
    return mapEach(v, [this](const QPointF &p) { return MapPtLowToScreen(p); });
}

QRectF Plot::MapRectScreenToLow(const QRectF &r) const
{
    if (sameResolution(m_resolution, 72))
        return r.translated(m_origin).normalized();
    return MapRect(r, screenPortAt(m_resolution), m_plotSettings.dimensions.portRect);
}

QRectF Plot::MapRectLowToScreen(const QRectF &r) const
{
    if (sameResolution(m_resolution, 72))
        return r.translated(-m_origin).normalized();
    return MapRect(r, m_plotSettings.dimensions.portRect, screenPortAt(m_resolution));
}

QPointF Plot::MapPtHiToLocal(const QPointF &p, const QRectF &frame) const
{
    return MapPoint(p, m_plotSettings.dimensions.getHiResPort(), frame);
}

QRectF Plot::MapRectHiToLocal(const QRectF &r, const QRectF &frame) const
{
    return MapRect(r, m_plotSettings.dimensions.getHiResPort(), frame);
}

QPointF Plot::MapPtRefToLocal(const QPointF &p, const QRectF &frame) const
{
    return MapPtHiToLocal(MapPtRefToHi(p), frame);
}

QVector<QPointF> Plot::MapVectorRefToLocal(const QVector<QPointF> &v, const QRectF &frame) const
{
    return mapEach(v, [this, &frame](const QPointF &p) { return MapPtRefToLocal(p, frame); });
}

QRectF Plot::MapRectRefToLocal(const QRectF &r, const QRectF &frame) const
{
    const PlotDimensions &d = m_plotSettings.dimensions;
    return MapRectHiToLocal(MapRect(r, d.refRect, d.getHiResPlot()), frame);
}

QRectF Plot::getScreenPort() const
{
    return MapRectLowToScreen(m_plotSettings.dimensions.portRect);
}

QRectF Plot::scaleRectForExport(const QRectF &rect, double resolution)
{
    if (sameResolution(resolution, 72))
        return rect;
    return ScaleRect(rect, resolution / 72.0);
}

QSize Plot::getPlotWidgetSize() const
{
    const QRectF screen = getScreenPort();
    const QRectF &frame = m_plotSettings.dimensions.windowFrame;
    const double w = std::max(screen.width(), frame.width());
    const double h = std::max(screen.height(), frame.height());
    const auto withMargin = [](double v) {
        const int r = roundToInt(v);
        return r > std::numeric_limits<int>::max() - WidgetMargin ? std::numeric_limits<int>::max() : r + WidgetMargin;
    };
    return QSize(withMargin(w), withMargin(h));
}

QSize Plot::sizeHint() const
{
    return getPlotWidgetSize();
}

QSize Plot::minimumSizeHint() const
{
    return QSize(100, 100);
}

void Plot::SetWindowFrame(const QRectF &frame)
{
    m_plotSettings.setWindowFrame(frame);
    resize(getPlotWidgetSize());
    updateGeometry();
}

void Plot::ChangePlotResolution(double value)
{
    if (!(value > 0) || !std::isfinite(value) || sameResolution(value, m_resolution))
        return;
    m_resolution = value;
    resize(getPlotWidgetSize());
    updateGeometry();
    update();
    emit plotRulersChanged();
}

void Plot::setShowGrid(bool value)
{
    m_showGrid = value;
    update();
}

double Plot::checkZero(double a, double b)
{
    return std::fabs(a) < b / 1e13 ? 0 : a;
}

double Plot::limitValueRange(double x)
{
    // Not a number counts as the largest value, as in the scaling arithmetic.
    if (std::isnan(x))
        return 1e7;
    return qBound(-1e7, x, 1e7);
}

void Plot::updateMasterPlotSettings()
{
    MPApplication *app = MPApplication::instance();
    if (!app)
        return;
    PlotSettings style = m_plotSettings;
    style.plotType = 0;
    style.clearAutoSettings();
    style.clearAxisBreaks();
    style.clearErrorBarSettings();
    style.clearBuildSettings();
    app->getMasterPlotSettings() = style;
    app->setDefaultColors(m_colorTable);
    app->setStyleFileModified(true);
}

void Plot::clearPlot()
{
    m_plotSettings.clearForBuild();
    m_markerPts.clear();
    m_bubblePts.clear();
    m_plotNotBuilt = false;
}
