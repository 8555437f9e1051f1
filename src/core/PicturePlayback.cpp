#include "core/PicturePlayback.h"

#include "core/FillPatterns.h"
#include "core/PictureWriters.h"
#include "core/SteadyOutlines.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPicture>
#include <QPolygonF>
#include <QPixmap>
#include <QRegion>
#include <QTextItem>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// The narrowest a stroke of width w becomes under m: w times the smaller
// singular value of m's linear part.
double narrowestWidth(const QTransform &m, double w)
{
    const double a = m.m11(), b = m.m12(), c = m.m21(), d = m.m22();
    const double sum = a * a + b * b + c * c + d * d;
    const double det = a * d - b * c;
    const double root = std::sqrt(std::max(0.0, sum * sum - 4 * det * det));
    return w * std::sqrt(std::max(0.0, (sum - root) / 2));
}

// Whether a stroke of width w along the path is at most a pixel thick under
// m across every piece of it: the thickness across a piece is w times the
// area m gives a unit square over the length it gives the piece's direction.
bool thinAcrossEveryPiece(const QPainterPath &path, const QTransform &m, double w)
{
    const double area = std::fabs(m.m11() * m.m22() - m.m12() * m.m21());
    for (const QPolygonF &piece : path.toSubpathPolygons())
        for (int i = 1; i < piece.size(); ++i) {
            const QPointF along = piece.at(i) - piece.at(i - 1);
            const double length = std::hypot(along.x(), along.y());
            if (length <= 0)
                continue;
            const QPointF unit = along / length;
            const QPointF mapped(m.m11() * unit.x() + m.m21() * unit.y(), m.m12() * unit.x() + m.m22() * unit.y());
            const double mappedLength = std::hypot(mapped.x(), mapped.y());
            if (mappedLength <= 0 || w * area / mappedLength > 1)
                return false;
        }
    return true;
}

// The path, its curves flattened, with its corners moved to the centres of
// the pixels they fall in: a line a pixel wide with square ends along it
// covers those pixels whole, on every device. A piece that falls in one
// pixel goes to dots instead, as that pixel's square: the vector formats
// draw no line without a length, and the raster engine none so short.
QPainterPath onPixelCentres(const QPainterPath &path, QPainterPath &dots)
{
    QPainterPath out;
    const auto centre = [](const QPointF &p) { return QPointF(std::floor(p.x()) + 0.5, std::floor(p.y()) + 0.5); };
    for (const QPolygonF &piece : path.toSubpathPolygons()) {
        if (piece.isEmpty())
            continue;
        const QPointF start = centre(piece.first());
        const bool moves =
            std::any_of(piece.cbegin(), piece.cend(), [&](const QPointF &p) { return centre(p) != start; });
        if (!moves) {
            dots.addRect(QRectF(start - QPointF(0.5, 0.5), QSizeF(1, 1)));
            continue;
        }
        out.moveTo(start);
        for (const QPointF &p : piece)
            out.lineTo(centre(p));
    }
    return out;
}

// The pixels to colour for the bands of a filled path (in pixels of the
// output) that lie between two straight edges closer than a pixel and hold
// no pixel centre: the raster engine colours no pixel for such a band, the
// readers of the vector formats draw it faint where it falls. Each becomes
// the row (or column) of whole pixels its middle lies in; with Touched,
// every row (or column) it reaches into, as a stroke's outline needs, which
// the PDF reader widens onto whole pixels. Only paths of straight edges
// along the axes and of few corners are looked at, the outlines a frame or
// a box is filled as: any edge is paired with every other.
enum class BandPixels { Middle, Touched };

QPainterPath thinBands(const QPainterPath &path, BandPixels rows = BandPixels::Middle)
{
    QPainterPath bands;
    bands.setFillRule(Qt::WindingFill);
    constexpr int mostCorners = 64;
    if (path.elementCount() > mostCorners)
        return bands;
    struct Edge {
        double at, from, to;
    };
    std::vector<Edge> across, down;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isCurveTo())
            return bands;
        if (!e.isLineTo())
            continue;
        const QPointF a = path.elementAt(i - 1), b = e;
        if (a.y() == b.y())
            across.push_back({a.y(), std::min(a.x(), b.x()), std::max(a.x(), b.x())});
        else if (a.x() == b.x())
            down.push_back({a.x(), std::min(a.y(), b.y()), std::max(a.y(), b.y())});
        else
            return bands;
    }
    const auto pair = [&](const std::vector<Edge> &edges, bool horizontal) {
        for (const Edge &p : edges)
            for (const Edge &q : edges) {
                const double gap = q.at - p.at;
                const double from = std::max(p.from, q.from), to = std::min(p.to, q.to);
                if (gap <= 0 || gap >= 1 || to <= from)
                    continue;
                // A pixel centre inside the band, clear of its edges by more
                // than the raster engine's rounding: it is drawn already.
                constexpr double rounding = 1.0 / 64;
                if (std::ceil(p.at + rounding - 0.5) + 0.5 < q.at - rounding)
                    continue;
                const double middle = (p.at + q.at) / 2, along = (from + to) / 2;
                if (!path.contains(horizontal ? QPointF(along, middle) : QPointF(middle, along)))
                    continue;
                const double start = std::floor(from), length = std::floor(to) + 1 - start;
                const double first = rows == BandPixels::Middle ? std::floor(middle) : std::floor(p.at);
                const double last = rows == BandPixels::Middle ? first : std::max(first, std::ceil(q.at) - 1);
                bands.addRect(horizontal ? QRectF(start, first, length, last + 1 - first)
                                         : QRectF(first, start, last + 1 - first, length));
            }
    };
    pair(across, true);
    pair(down, false);
    return bands;
}

// Whether the path is a few straight segments, whose stroke's outline is
// worth looking at for thin bands: a curve of a plot is not.
bool fewStraightPieces(const QPainterPath &path)
{
    constexpr int mostPoints = 8;
    if (path.elementCount() > mostPoints)
        return false;
    for (int i = 0; i < path.elementCount(); ++i)
        if (path.elementAt(i).isCurveTo())
            return false;
    return true;
}

// An engine that draws nothing itself: every fill, stroke, text and image the
// picture plays is drawn on the target painter, in the picture's state mapped
// through the target's transform as the picture found it. The target's state
// follows the picture's only as far as a drawing needs it.
class HandOnEngine : public QPaintEngine
{
public:
    HandOnEngine(QPainter &target, const QTransform &pixels)
        : QPaintEngine(AllFeatures), target(target), base(target.transform()), pixels(pixels),
          fromPixels(pixels.inverted()), baseOpacity(target.opacity()),
          outlinesText(target.paintEngine() && target.paintEngine()->type() == SVG)
    {
        target.save();
    }
    ~HandOnEngine() override { target.restore(); }
    HandOnEngine(const HandOnEngine &) = delete;
    HandOnEngine &operator=(const HandOnEngine &) = delete;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState &state) override
    {
        const DirtyFlags flags = state.state();
        if (flags & DirtyTransform)
            matrix = state.transform();
        if (flags & DirtyPen) {
            pen = state.pen();
            // A pen without a brush paints nothing on the screen, but the
            // SVG and PDF writers stroke it in its colour, and the line a
            // pixel wide drawn over a thinner stroke too: a picture holding
            // its letters as outlines under such a pen came out with each
            // letter traced in black.
            if (pen.brush().style() == Qt::NoBrush)
                pen.setStyle(Qt::NoPen);
        }
        if (flags & DirtyBrush)
            brush = state.brush();
        if (flags & DirtyBrushOrigin)
            brushOrigin = state.brushOrigin();
        if (flags & DirtyBackground)
            background = state.backgroundBrush();
        if (flags & DirtyBackgroundMode)
            backgroundMode = state.backgroundMode();
        if (flags & DirtyHints)
            hints = state.renderHints();
        if (flags & DirtyOpacity)
            opacity = state.opacity();
        if (flags & DirtyCompositionMode)
            composition = state.compositionMode();
        if (flags & DirtyClipEnabled)
            clipEnabled = state.isClipEnabled();
        if (flags & DirtyClipRegion) {
            QPainterPath path;
            path.addRegion(state.clipRegion());
            clipTo(path, state.clipOperation());
        }
        if (flags & DirtyClipPath)
            clipTo(state.clipPath(), state.clipOperation());
        stale |= flags;
    }

    void drawPath(const QPainterPath &path) override { fillAndStroke(path, brush); }

    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        if (count <= 0)
            return;
        QPainterPath path;
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        path.moveTo(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        if (mode != PolylineMode)
            path.closeSubpath();
        fillAndStroke(path, mode == PolylineMode ? QBrush() : brush);
    }

    void drawPixmap(const QRectF &r, const QPixmap &pixmap, const QRectF &source) override
    {
        follow();
        target.drawPixmap(r, pixmap, source);
    }

    void drawImage(const QRectF &r, const QImage &image, const QRectF &source, Qt::ImageConversionFlags flags) override
    {
        follow();
        target.drawImage(r, image, source, flags);
    }

    void drawTiledPixmap(const QRectF &r, const QPixmap &pixmap, const QPointF &offset) override
    {
        follow();
        target.drawTiledPixmap(r, pixmap, offset);
    }

    void drawTextItem(const QPointF &p, const QTextItem &text) override
    {
        // Text the raster engine fills from outlines, and every text of an
        // SVG export, is drawn from a font file left steady first.
        const QTransform world = matrix * base;
        const QPaintEngine *engine = target.paintEngine();
        if (outlinesText ||
            (engine && engine->type() == Raster && mayFillFromOutlines(text.font(), *paintDevice(), world)))
            steadyOutlines(text.text(), text.font(), paintDevice(), world, outlinesText);
        // The SVG writer names the picture's font at a size for its own
        // resolution, which is not the one the picture's text was laid out
        // at: the letters go as the outlines every other device draws.
        if (outlinesText) {
            QPaintEngine::drawTextItem(p, text);
            return;
        }
        follow();
        target.drawTextItem(p, text);
    }

private:
    // The target in the picture's state. A new clip starts again from the
    // target's own, which only a restore gives back.
    void follow()
    {
        if (stale & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled)) {
            target.restore();
            target.save();
            stale = AllDirty;
            if (clipEnabled && hasClip) {
                target.setTransform(base);
                target.setClipPath(clip, Qt::IntersectClip);
            }
        }
        if (stale & DirtyTransform)
            target.setTransform(matrix * base);
        if (stale & DirtyPen)
            target.setPen(pen);
        if (stale & DirtyBrush)
            target.setBrush(brush);
        if (stale & DirtyBrushOrigin)
            target.setBrushOrigin(brushOrigin);
        if (stale & DirtyBackground)
            target.setBackground(background);
        if (stale & DirtyBackgroundMode)
            target.setBackgroundMode(backgroundMode);
        if (stale & DirtyHints) {
            target.setRenderHints(QPainter::RenderHints(~0), false);
            target.setRenderHints(hints, true);
        }
        if (stale & DirtyOpacity)
            target.setOpacity(baseOpacity * opacity);
        if (stale & DirtyCompositionMode)
            target.setCompositionMode(composition);
        stale = {};
    }

    // The brush with its pattern's pixels on whole pixels of the output, one
    // at least, as the program's own patterns are (scaledBrush): the
    // picture's scale would make them fractions, which the raster engine
    // samples and the readers of the vector formats smooth, or smaller than
    // a pixel, which one draws as a scatter and the others as gray. The
    // tiles start at the brush origin, in the picture's coordinates. world
    // is the painter's transform the brush is used with.
    QBrush onPixels(QBrush b, const QTransform &world) const
    {
        if (!isPatternStyle(b.style()))
            return b;
        const QTransform own = b.transform() * QTransform::fromTranslate(brushOrigin.x(), brushOrigin.y());
        const QTransform drawn = own * world * fromPixels;
        bool invertible = false;
        const QTransform back = world.inverted(&invertible);
        if (drawn.type() > QTransform::TxScale || !invertible) {
            b.setTransform(own);
            return b;
        }
        const auto whole = [](double scale) {
            const double w = std::max(1.0, std::round(std::fabs(scale)));
            return scale < 0 ? -w : w;
        };
        const QTransform kept(whole(drawn.m11()), 0, 0, whole(drawn.m22()), std::round(drawn.dx()),
                              std::round(drawn.dy()));
        b.setTransform(kept * pixels * back);
        return b;
    }

    void fillAndStroke(const QPainterPath &path, const QBrush &fill)
    {
        follow();
        const QTransform world = matrix * base;
        const bool stroked = pen.style() != Qt::NoPen;
        const bool patternPen = isPatternStyle(pen.brush().style());
        const bool cosmetic = stroked && pen.isCosmetic();
        QPen stroke = pen;
        stroke.setBrush(onPixels(pen.brush(), world));
        // A picture squeezed one way thins its lines below a pixel there,
        // where the raster engine leaves out whole lines and the readers of
        // the vector formats draw them a pixel wide where they fall: such a
        // line is drawn over with one a pixel of the output wide, on whole
        // pixels, so that every device colours the same ones; one thinner
        // than a pixel across every piece of it is drawn by that line alone.
        const QTransform toPixels = world * fromPixels;
        const bool hairline = stroked && !cosmetic && pen.style() == Qt::SolidLine && !patternPen &&
                              pen.color().alpha() == 255 && narrowestWidth(toPixels, pen.widthF()) < 1;
        const bool hairlineAlone = hairline && thinAcrossEveryPiece(path, toPixels, pen.widthF());
        const QPen drawn = (cosmetic && patternPen) || hairlineAlone ? QPen(Qt::NoPen) : stroke;
        if (fill.style() == Qt::NoBrush && drawn.style() == Qt::SolidLine && !patternPen && !path.isEmpty()) {
            // A line of the picture on a pixel's edge goes onto the pixel
            // the window colours for it, as the program's own lines do: an
            // SVG reader would smooth it over the two beside the edge.
            const QPointF first = path.elementAt(0);
            const QPointF along = path.elementCount() == 2 ? QPointF(path.elementAt(1)) - first : QPointF();
            strokeOnScreenPixels(target, drawn, first, [&] { drawPatterned(target, path, drawn, QBrush()); }, along);
        } else {
            drawPatterned(target, path, drawn, onPixels(fill, world));
        }
        // A line a picture holds as a filled outline, such as a frame, is
        // seen a pixel wide at least where the picture squeezes it thinner;
        // a picture played at its own size draws as it was drawn.
        const bool squeezed = std::min(std::fabs(toPixels.m11()), std::fabs(toPixels.m22())) < 1;
        if (fill.style() == Qt::SolidPattern && fill.color().alpha() == 255 && squeezed &&
            toPixels.type() <= QTransform::TxScale) {
            const QPainterPath bands = thinBands(toPixels.map(path));
            if (!bands.isEmpty()) {
                target.setTransform(pixels);
                target.fillPath(bands, fill.color());
                stale |= DirtyTransform;
            }
        }
        if (!stroked)
            return;
        // So is a short piece of a wide line, such as a dash or a tick, that
        // the squeeze makes shorter than a pixel along it: its outline is a
        // band as a frame's is. A line thinner than a pixel across some
        // piece has that piece drawn a pixel wide below already.
        const bool wideAcross = !hairline || (!hairlineAlone && path.elementCount() == 2);
        if (squeezed && wideAcross && !cosmetic && !patternPen && pen.style() == Qt::SolidLine &&
            pen.brush().style() == Qt::SolidPattern && pen.color().alpha() == 255 &&
            toPixels.type() <= QTransform::TxScale && fewStraightPieces(path)) {
            const QPainterPath outline = QPainterPathStroker(pen).createStroke(path);
            const QPainterPath bands = thinBands(toPixels.map(outline), BandPixels::Touched);
            if (!bands.isEmpty()) {
                target.setTransform(pixels);
                target.fillPath(bands, pen.color());
                stale |= DirtyTransform;
            }
        }
        if (cosmetic && patternPen) {
            // A cosmetic pen keeps its width on the device: its outline is
            // taken there, its pattern still placed as the picture's.
            if (stroke.widthF() <= 0)
                stroke.setWidthF(1);
            stroke.setCosmetic(false);
            stroke.setBrush(onPixels(pen.brush(), base));
            target.setTransform(base);
            drawPatterned(target, world.map(path), stroke, QBrush());
            stale |= DirtyTransform;
            return;
        }
        if (hairline) {
            QPen onePixel = stroke;
            onePixel.setWidthF(1);
            onePixel.setCapStyle(Qt::SquareCap);
            target.setTransform(pixels);
            QPainterPath dots;
            target.strokePath(onPixelCentres(toPixels.map(path), dots), onePixel);
            if (!dots.isEmpty())
                target.fillPath(dots, onePixel.brush());
            stale |= DirtyTransform;
        }
    }

    void clipTo(const QPainterPath &path, Qt::ClipOperation operation)
    {
        const QPainterPath mapped = matrix.map(path);
        switch (operation) {
        case Qt::NoClip:
            hasClip = false;
            clip = QPainterPath();
            break;
        case Qt::ReplaceClip:
            clip = mapped;
            hasClip = true;
            break;
        case Qt::IntersectClip:
            clip = hasClip ? clip.intersected(mapped) : mapped;
            hasClip = true;
            break;
        }
    }

    QPainter &target;
    const QTransform base;
    // The painter's transform of whole pixels of the output, and back.
    const QTransform pixels;
    const QTransform fromPixels;
    const double baseOpacity;
    const bool outlinesText;
    DirtyFlags stale = AllDirty;
    QTransform matrix;
    QPen pen;
    QBrush brush;
    QPointF brushOrigin;
    QBrush background;
    Qt::BGMode backgroundMode = Qt::TransparentMode;
    QPainter::RenderHints hints = target.renderHints();
    double opacity = 1;
    QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
    bool clipEnabled = true;
    bool hasClip = false;
    // In the device coordinates of the picture's painter.
    QPainterPath clip;
};

// A device with the target's measures, so that the picture scales itself
// for its resolution as it would on the target.
class HandOnDevice : public DeviceMeasuredAs
{
public:
    HandOnDevice(QPainter &target, const QTransform &pixels)
        : DeviceMeasuredAs(*target.device()), engine(target, pixels)
    {
    }
    QPaintEngine *paintEngine() const override { return &engine; }

private:
    mutable HandOnEngine engine;
};

} // namespace

int DeviceMeasuredAs::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return measured.width();
    case PdmHeight: return measured.height();
    case PdmWidthMM: return measured.widthMM();
    case PdmHeightMM: return measured.heightMM();
    case PdmNumColors: return measured.colorCount();
    case PdmDepth: return measured.depth();
    case PdmDpiX: return measured.logicalDpiX();
    case PdmDpiY: return measured.logicalDpiY();
    case PdmPhysicalDpiX: return measured.physicalDpiX();
    case PdmPhysicalDpiY: return measured.physicalDpiY();
    case PdmDevicePixelRatio: return measured.devicePixelRatio();
    case PdmDevicePixelRatioScaled:
        return int(measured.devicePixelRatioF() * QPaintDevice::devicePixelRatioFScale());
    }
    return QPaintDevice::metric(metric);
}

void playPicture(QPainter &painter, const QPicture &picture, const QTransform &pixels)
{
    if (!painter.device() || !pixels.isInvertible())
        return;
    HandOnDevice device(painter, pixels);
    QPainter parts;
    if (parts.begin(&device)) {
        parts.drawPicture(QPointF(0, 0), picture);
        parts.end();
    }
}
