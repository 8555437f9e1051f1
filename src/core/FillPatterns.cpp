#include "core/FillPatterns.h"

#include "core/PictureWriters.h"

#include <QImage>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>

#include <cmath>

namespace {
const int GradientCount = 8;
const int LastCode = 23;
const int FirstObjectGradient = 16;
const int FirstVarGradient = 14;
const int ObjectSecondColorCode = 8;
const int VarSecondColorCode = 3;

const Qt::BrushStyle objectStyles[FirstObjectGradient] = {
    Qt::NoBrush,       Qt::SolidPattern,  Qt::Dense1Pattern, Qt::Dense2Pattern,
    Qt::Dense3Pattern, Qt::Dense4Pattern, Qt::Dense5Pattern, Qt::Dense6Pattern,
    Qt::SolidPattern,  Qt::Dense7Pattern, Qt::HorPattern,    Qt::VerPattern,
    Qt::CrossPattern,  Qt::BDiagPattern,  Qt::FDiagPattern,  Qt::DiagCrossPattern};

// Codes 0..13, then 22 and 23 at positions 14 and 15.
const Qt::BrushStyle varStyles[16] = {
    Qt::Dense4Pattern, Qt::Dense6Pattern, Qt::Dense7Pattern, Qt::SolidPattern,
    Qt::FDiagPattern,  Qt::BDiagPattern,  Qt::HorPattern,    Qt::VerPattern,
    Qt::DiagCrossPattern, Qt::SolidPattern, Qt::Dense5Pattern, Qt::CrossPattern,
    Qt::Dense3Pattern, Qt::Dense2Pattern, Qt::NoBrush,       Qt::NoBrush};

QBrush scaledBrush(Qt::BrushStyle style, const QColor &color, double resolution)
{
    QBrush brush(color, style);
    // A pattern pixel stays one point wide above screen resolution; below it
    // the pattern is not shrunk. Whole device units: a fraction would give
    // lines of uneven widths, and edges a vector viewer smooths where the
    // raster has none.
    const double s = resolution / 72.0;
    if (s > 1.0 && std::isfinite(s)) {
        const double whole = std::round(s);
        if (whole > 1.0)
            brush.setTransform(QTransform::fromScale(whole, whole));
    }
    return brush;
}

// Gradient n (0..7) across the rectangle: left to right, right to left, top to
// bottom, bottom to top, then the four diagonals.
QBrush gradientBrush(int n, const QColor &firstColor, const QColor &secondColor, const QRectF &r)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    QPointF start, end;
    switch (n) {
    case 0: start = {x, y + h / 2}; end = {x + w, y + h / 2}; break;
    case 1: start = {x + w, y + h / 2}; end = {x, y + h / 2}; break;
    case 2: start = {x + w / 2, y}; end = {x + w / 2, y + h}; break;
    case 3: start = {x + w / 2, y + h}; end = {x + w / 2, y}; break;
    case 4: start = {x, y}; end = {x + w, y + h}; break;
    case 5: start = {x + w, y + h}; end = {x, y}; break;
    case 6: start = {x, y + h}; end = {x + w, y}; break;
    default: start = {x + w, y}; end = {x, y + h}; break;
    }
    return buildGradBrush(start, end, secondColor, firstColor);
}

using PatternBuilder = QBrush (*)(int, const QColor &, double);

QBrush familyFill(int code, int secondColorCode, int firstGradient, PatternBuilder build, const QColor &firstColor,
                  const QColor &secondColor, double resolution, const QRectF &rect)
{
    if (code < 0 || code > LastCode)
        return QBrush();
    if (code == secondColorCode)
        return build(code, secondColor, resolution);
    if (code >= firstGradient && code < firstGradient + GradientCount)
        return gradientBrush(code - firstGradient, firstColor, secondColor, rect);
    return build(code, firstColor, resolution);
}
} // namespace

QBrush buildPatternBrush(int code, const QColor &color, double resolution)
{
    if (code < 0 || code >= FirstObjectGradient)
        return QBrush();
    return scaledBrush(objectStyles[code], color, resolution);
}

QBrush buildVarPatternBrush(int code, const QColor &color, double resolution)
{
    if (code >= 0 && code < FirstVarGradient)
        return scaledBrush(varStyles[code], color, resolution);
    if (code == 22 || code == 23)
        return scaledBrush(varStyles[code - 8], color, resolution);
    return QBrush();
}

QBrush buildGradBrush(const QPointF &start, const QPointF &end, const QColor &startColor, const QColor &endColor)
{
    QLinearGradient gradient(start, end);
    gradient.setColorAt(0, startColor);
    gradient.setColorAt(1, endColor);
    return QBrush(gradient);
}

QBrush getFillPattern(int code, const QColor &firstColor, const QColor &secondColor, double resolution,
                      const QRectF &rect)
{
    return familyFill(code, ObjectSecondColorCode, FirstObjectGradient, buildPatternBrush, firstColor, secondColor,
                      resolution, rect);
}

QBrush getVarFillPattern(int code, const QColor &firstColor, const QColor &secondColor, double resolution,
                         const QRectF &rect)
{
    return familyFill(code, VarSecondColorCode, FirstVarGradient, buildVarPatternBrush, firstColor, secondColor,
                      resolution, rect);
}

bool isPatternStyle(Qt::BrushStyle style)
{
    return style >= Qt::Dense1Pattern && style <= Qt::DiagCrossPattern;
}

namespace {

bool isGradientStyle(Qt::BrushStyle style)
{
    return style == Qt::LinearGradientPattern || style == Qt::RadialGradientPattern ||
           style == Qt::ConicalGradientPattern;
}

// The pattern's tile as the raster engine draws it: a bit a pixel, rows of
// eight from the top. Made once.
const quint8 *patternTile(Qt::BrushStyle style)
{
    static quint8 tiles[Qt::DiagCrossPattern + 1][8];
    static bool made[Qt::DiagCrossPattern + 1] = {};
    if (!made[style]) {
        QImage drawn(8, 8, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.fillRect(QRect(0, 0, 8, 8), QBrush(Qt::black, style));
        painter.end();
        for (int y = 0; y < 8; ++y) {
            quint8 row = 0;
            for (int x = 0; x < 8; ++x)
                if (qAlpha(drawn.pixel(x, y)) > 127)
                    row |= quint8(1u << x);
            tiles[style][y] = row;
        }
        made[style] = true;
    }
    return tiles[style];
}

// The painter in a pattern brush's own space for one fill: it takes the
// brush's scale and the shape the inverse, so the same area is filled and
// the tiles start at the origin of the brush's coordinates, where the raster
// engine puts them. Any other brush leaves the painter as it is.
class PatternSpace
{
public:
    PatternSpace(QPainter &painter, const QBrush &brush) : painter(painter), brush(brush)
    {
        const Qt::BrushStyle style = brush.style();
        if (!isPatternStyle(style))
            return;
        const QPaintEngine *engine = painter.paintEngine();
        drawnTiles = engine && (engine->type() == QPaintEngine::Pdf || engine->type() == QPaintEngine::SVG);
        cutHere = drawnTiles && engine->type() == QPaintEngine::SVG;
        // The SVG's and PDF's strokes may be moved a part of a pixel onto the
        // screen's pixels; the tiles stay on the whole pixels the raster's
        // lie on: the raster starts them on the pixel nearest the brush's
        // own origin, which a brush placed by a played picture has already
        // put on a whole pixel.
        QTransform onPixels;
        const QTransform device = screenPixelTransform(painter);
        const QPointF origin = (brush.transform() * device).map(QPointF(0, 0));
        if (movesStrokesOnScreenPixels(painter) && device.type() <= QTransform::TxScale &&
            device.m11() != 0 && device.m22() != 0)
            onPixels.translate((std::round(origin.x()) - origin.x()) / device.m11(),
                               (std::round(origin.y()) - origin.y()) / device.m22());
        if (brush.transform().isIdentity() && onPixels.isIdentity())
            return;
        bool invertible = false;
        const QTransform scale = brush.transform() * onPixels;
        const QTransform inverse = scale.inverted(&invertible);
        if (!invertible)
            return;
        active = true;
        back = inverse;
        this->brush.setTransform(QTransform());
        painter.save();
        painter.setWorldTransform(scale, true);
    }
    ~PatternSpace()
    {
        if (active)
            painter.restore();
    }
    PatternSpace(const PatternSpace &) = delete;
    PatternSpace &operator=(const PatternSpace &) = delete;

    QPainter &painter;
    QBrush brush;
    QTransform back;
    bool active = false;
    // The PDF writer's own tiles lie a row or more off the raster's and
    // viewers smooth them, as they smooth a tile given as a picture: its
    // pattern is drawn as the rectangles of its pixels instead. So is the
    // SVG's: a viewer draws the tile of a pattern on whole pixels of its
    // own and stretches it onto the page, which at any scale a hair off the
    // document's (rsvg-convert at the export's own size) leaves a checker
    // pattern a pink blur.
    bool drawnTiles = false;
    // The SVG writer has no clip of its own and cuts a path across the
    // painter's clip by itself, against the clip the painter combines, which
    // lost the hatch of a dashed pattern pen's strokes: the pixels are cut to
    // the shape here instead.
    bool cutHere = false;
};

// More rectangles than this in one fill are left to the writer's tiles: a
// page-sized fill at the finest pattern stays far below it.
const qint64 MaxPatternRects = 250000;

// Whether the path covers exactly its bounding rectangle.
bool isBox(const QPainterPath &path)
{
    QPainterPath box;
    box.addRect(path.boundingRect());
    return path.subtracted(box).isEmpty() && box.subtracted(path).isEmpty();
}

// The pattern's pixels over shape as rectangles, in the painter's
// coordinates (the pattern's own); false when there would be too many.
// With cutHere the rectangles are cut to the box of the shape and the
// painter's clip, and to the shape itself where it is no box, in place of
// the shape as the painter's clip.
bool fillWithTiles(QPainter &painter, const QPainterPath &shape, const QBrush &brush, bool cutHere = false)
{
    QRectF area = shape.boundingRect();
    if (painter.hasClipping())
        area &= painter.clipBoundingRect();
    if (area.isEmpty())
        return true;
    const quint8 *tile = patternTile(brush.style());
    const double left = std::floor(area.left() / 8) * 8;
    const double right = std::ceil(area.right() / 8) * 8;
    const qint64 top = qint64(std::floor(area.top() / 8));
    const qint64 bottom = qint64(std::ceil(area.bottom() / 8));
    const qint64 across = qint64((right - left) / 8);
    qint64 runs = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            runs += (tile[y] >> x & 1) && (x == 0 || !(tile[y] >> (x - 1) & 1));
    if (!std::isfinite(left) || !std::isfinite(right) || runs * across * (bottom - top) > MaxPatternRects)
        return false;
    // Cut here, the pixels wholly inside a shape that is no box go on as
    // they are, those across its edge are cut to it together: one cut of
    // every pixel took a second for a pie.
    QPainterPath pixels, onEdge;
    const bool box = !cutHere || isBox(shape);
    const auto add = [&](const QRectF &r) {
        if (!cutHere) {
            pixels.addRect(r);
            return;
        }
        const QRectF in = r & area;
        if (in.isEmpty())
            return;
        if (box || shape.contains(in))
            pixels.addRect(in);
        else if (shape.intersects(in))
            onEdge.addRect(in);
    };
    for (qint64 ty = top; ty < bottom; ++ty)
        for (int y = 0; y < 8; ++y) {
            const quint8 row = tile[y];
            const double at = double(ty * 8 + y);
            if (row == 0xFF) {
                add(QRectF(left, at, right - left, 1));
                continue;
            }
            for (int x = 0; x < 8;) {
                if (!(row >> x & 1)) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < 8 && (row >> end & 1))
                    ++end;
                for (double tx = left; tx < right; tx += 8)
                    add(QRectF(tx + x, at, end - x, 1));
                x = end;
            }
        }
    painter.save();
    // The gaps take the background where the raster engine gives it.
    if (painter.backgroundMode() == Qt::OpaqueMode)
        painter.fillPath(shape, painter.background());
    if (!cutHere)
        painter.setClipPath(shape, Qt::IntersectClip);
    else if (!onEdge.isEmpty())
        pixels.addPath(onEdge.intersected(shape));
    painter.fillPath(pixels, QBrush(brush.color()));
    painter.restore();
    return true;
}
} // namespace

void fillPatterned(QPainter &painter, const QPainterPath &path, const QBrush &brush)
{
    const PatternSpace space(painter, brush);
    const QPainterPath shape = space.active ? space.back.map(path) : path;
    if (!space.drawnTiles || !fillWithTiles(painter, shape, space.brush, space.cutHere))
        painter.fillPath(shape, space.brush);
}

void fillPatterned(QPainter &painter, const QRectF &rect, const QBrush &brush)
{
    const PatternSpace space(painter, brush);
    const QRectF shown = space.active ? space.back.mapRect(rect) : rect;
    if (space.drawnTiles) {
        QPainterPath shape;
        shape.addRect(shown);
        if (fillWithTiles(painter, shape, space.brush, space.cutHere))
            return;
    }
    painter.fillRect(shown, space.brush);
}

bool strokesAsPatternFill(const QPainter &painter, const QPen &pen)
{
    const Qt::BrushStyle style = pen.brush().style();
    if (pen.style() == Qt::NoPen || pen.isCosmetic() || !(isPatternStyle(style) || isGradientStyle(style)))
        return false;
    const QPaintEngine *engine = painter.paintEngine();
    if (!engine)
        return false;
    switch (engine->type()) {
    case QPaintEngine::Pdf:
    case QPaintEngine::SVG:
    case QPaintEngine::PostScript:
        return true;
    default:
        return false;
    }
}

void strokePatterned(QPainter &painter, const QPainterPath &path, const QPen &pen)
{
    if (strokesAsPatternFill(painter, pen))
        fillPatterned(painter, QPainterPathStroker(pen).createStroke(path), pen.brush());
    else
        painter.strokePath(path, pen);
}

QPainterPath linesPath(const QLineF *lines, int count)
{
    QPainterPath path;
    path.reserve(2 * count);
    for (int i = 0; i < count; ++i) {
        path.moveTo(lines[i].p1());
        path.lineTo(lines[i].p2());
    }
    return path;
}

void drawPatterned(QPainter &painter, const QPainterPath &path, const QPen &pen, const QBrush &brush)
{
    if (brush.style() != Qt::NoBrush)
        fillPatterned(painter, path, brush);
    if (pen.style() == Qt::NoPen)
        return;
    const QBrush &penBrush = pen.brush();
    if ((isPatternStyle(penBrush.style()) && !pen.isCosmetic()) || strokesAsPatternFill(painter, pen))
        fillPatterned(painter, QPainterPathStroker(pen).createStroke(path), penBrush);
    else
        painter.strokePath(path, pen);
}

QPainterPath piePath(const QRectF &rect, int start, int span)
{
    const QRectF r = rect.normalized();
    QPainterPath path;
    path.moveTo(r.center());
    path.arcTo(r, start / 16.0, span / 16.0);
    path.closeSubpath();
    return path;
}
