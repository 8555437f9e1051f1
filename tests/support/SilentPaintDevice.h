#pragma once

#include <QPaintDevice>
#include <QPaintEngine>

// A paint engine that draws nothing: a test's engine derived from it keeps
// what it is handed (lines, texts) and lets every other shape go. Qt's own
// defaults of the shapes call one another without end, so each is stopped.
class SilentPaintEngine : public QPaintEngine
{
public:
    SilentPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawPoints(const QPointF *, int) override {}
    void drawPoints(const QPoint *, int) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawEllipse(const QRect &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawLines(const QLineF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawTextItem(const QPointF &, const QTextItem &) override {}
    Type type() const override { return QPaintEngine::User; }
};

// A device of a size and resolution whose painter hands everything to one
// engine of the test's.
template <class Engine> class SilentPaintDevice : public QPaintDevice
{
public:
    SilentPaintDevice(int width, int height, int dpi = 72) : width(width), height(height), dpi(dpi) {}
    QPaintEngine *paintEngine() const override { return &engine; }
    mutable Engine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return width;
        case PdmHeight: return height;
        case PdmWidthMM: return width * 254 / (10 * dpi);
        case PdmHeightMM: return height * 254 / (10 * dpi);
        case PdmDepth: return 32;
        case PdmNumColors: return 1 << 24;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return dpi;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    int width;
    int height;
    int dpi;
};
