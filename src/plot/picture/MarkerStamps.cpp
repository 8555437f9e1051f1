#include "plot/picture/MarkerStamps.h"

#include "plot/picture/MarkerSymbols.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// Beyond this many looks, or this reach in pixels, markers are drawn as before.
constexpr int MaxStamps = 256;
constexpr int MaxReach = 96;
constexpr double MaxPenPixels = 2;
// Device pixels beyond which a position is not trusted to stay exact.
constexpr double MaxCoordinate = 1 << 24;

// Within the range a whole number is one its truncation keeps; neither a
// NaN nor an infinity passes the range test.
bool isWhole(double v)
{
    return v > -MaxCoordinate && v < MaxCoordinate && double(qint64(v)) == v;
}

// std::floor(v + 0.5) without the library call where the sum fits 32 bits.
double roundHalfUp(double v)
{
    const double h = v + 0.5;
    if (!(h > -2147483648.0 && h < 2147483648.0))
        return std::floor(h);
    const double t = double(qint64(h));
    return t > h ? t - 1 : t;
}

bool opaque(const QColor &c)
{
    return c.isValid() && c.alpha() == 255;
}

// The pixels of the painter's device that nothing clips, in device pixels,
// with the system clip of a partial repaint or without it; empty when a
// clip is not a plain rectangle.
QRect openPixels(QPainter *painter, const QPaintEngine *engine, const QTransform &device, bool withSystemClip)
{
    const QPaintDevice *pd = engine->paintDevice();
    QRect open(0, 0, pd->width(), pd->height());
    const QRegion system = engine->systemClip();
    if (!system.isEmpty()) {
        if (system.rectCount() != 1)
            return QRect();
        if (withSystemClip)
            open &= system.boundingRect();
    }
    if (painter->hasClipping()) {
        const QRegion clip = painter->clipRegion();
        const QRectF bounds = painter->clipBoundingRect();
        // Only a clip that is one rectangle on whole units is a plain one.
        if (clip.rectCount() != 1 || QRectF(clip.boundingRect()) != bounds)
            return QRect();
        const QRectF mapped = device.mapRect(bounds);
        if (!isWhole(mapped.left()) || !isWhole(mapped.top()) || !isWhole(mapped.right()) ||
            !isWhole(mapped.bottom()))
            return QRect();
        open &= QRect(int(mapped.left()), int(mapped.top()), int(mapped.width()), int(mapped.height()));
    }
    return open;
}

} // namespace

MarkerStamps::MarkerStamps(QPainter *painter) : m_painter(painter)
{
    const QPaintEngine *engine = painter ? painter->paintEngine() : nullptr;
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice())
        return;
    const QPaintDevice *pd = engine->paintDevice();
    if (pd->devType() != QInternal::Image)
        return;
    // An opaque pixel has the same bits premultiplied or not, and only
    // opaque pixels are copied: straight ARGB32 takes copies as well.
    const QImage::Format format = static_cast<const QImage *>(pd)->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied &&
        format != QImage::Format_ARGB32)
        return;
    if (painter->testRenderHint(QPainter::Antialiasing) || painter->opacity() != 1.0 ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return;
    const QBrush brush = painter->brush();
    if (brush.style() != Qt::NoBrush && !(brush.style() == Qt::SolidPattern && opaque(brush.color())))
        return;
    const QPen pen = painter->pen();
    if (pen.brush().style() != Qt::SolidPattern && pen.style() != Qt::NoPen)
        return;
    m_device = painter->deviceTransform();
    if (m_device.type() > QTransform::TxScale || m_device.m11() == 0 || m_device.m22() == 0)
        return;
    for (double v : {m_device.m11(), m_device.m22(), m_device.dx(), m_device.dy()})
        if (!isWhole(v))
            return;
    m_open = openPixels(painter, engine, m_device, true);
    m_whole = openPixels(painter, engine, m_device, false);
    if (m_open.isEmpty())
        return;
    m_world = painter->worldTransform();
    // World times the rest of the painter's mapping is the device transform;
    // this world transform makes the whole mapping the identity.
    bool invertible = false;
    const QTransform back = m_device.inverted(&invertible);
    if (!invertible)
        return;
    m_toPixel = back * m_world;
    m_penWidth = pen.style() == Qt::NoPen ? 0 : std::max(1.0, pen.widthF());
    // Wider outlines are stroked with rounding that depends on where they lie.
    if (m_penWidth * std::max(std::abs(m_device.m11()), std::abs(m_device.m22())) > MaxPenPixels)
        return;
    m_copying = true;
    // Every copy lies wholly inside the open pixels, and its opaque pixels
    // replace what is there while the others leave it: written straight
    // into the image, the same pixels come without the painter's round trip.
    m_image = static_cast<QImage *>(const_cast<QPaintDevice *>(pd));
}

MarkerStamps::~MarkerStamps()
{
    if (m_blitting)
        m_painter->setWorldTransform(m_world);
}

void MarkerStamps::drawDirect(const Look &look, const QPointF &centre)
{
    if (m_blitting) {
        m_painter->setWorldTransform(m_world);
        m_blitting = false;
    }
    m_lastStamp = nullptr;
    drawPlotMarker(m_painter, look.key.id, look.key.size, centre, look.key.scale, look.line, look.fill, look.contrast,
                   false);
}

const MarkerStamps::Stamp *MarkerStamps::stampFor(const Key &key, const QPointF &centre, const QColor &line,
                                                 const QColor &fill, const QColor &contrast)
{
    const auto found = m_stamps.constFind(key);
    if (found != m_stamps.constEnd())
        return &found.value();
    if (m_stamps.size() >= MaxStamps)
        return nullptr;
    Stamp &stamp = m_stamps[key];
    const double sx = std::abs(m_device.m11());
    const double sy = std::abs(m_device.m22());
    // The reach of every symbol with room to spare; the empty border checked
    // below proves it for the one drawn.
    const double reach = (std::abs(double(key.size)) * std::max(key.scale, 100) / 100.0 + m_penWidth + 4) *
                         std::max(sx, sy);
    if (!(reach <= MaxReach))
        return &stamp;
    const int r = int(std::ceil(reach)) + 2;
    stamp.reach = r;
    QImage image(2 * r + 1, 2 * r + 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(m_painter->pen());
        p.setBrush(m_painter->brush());
        // The centre lands on pixel (r, r), at the device's scale.
        p.setTransform(QTransform(m_device.m11(), 0, 0, m_device.m22(), r - m_device.m11() * centre.x(),
                                  r - m_device.m22() * centre.y()));
        drawPlotMarker(&p, key.id, key.size, centre, key.scale, line, fill, contrast, false);
    }
    // Only fully covered or untouched pixels, and none on the border.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(row[x]);
            if (a == 0)
                continue;
            if (a != 255 || x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1)
                return &stamp;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) {
        // Nothing painted: nothing to copy.
        stamp.usable = true;
        return &stamp;
    }
    stamp.image = image.copy(QRect(QPoint(left, top), QPoint(right, bottom)));
    stamp.centre = QPoint(r - left, r - top);
    for (int y = 0; y < stamp.image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(stamp.image.constScanLine(y));
        for (int x = 0; x < stamp.image.width();) {
            if (qAlpha(row[x]) == 0) {
                ++x;
                continue;
            }
            int end = x;
            while (end < stamp.image.width() && qAlpha(row[end]) != 0)
                ++end;
            stamp.runs.append({x, y, end - x});
            x = end;
        }
    }
    stamp.usable = true;
    return &stamp;
}

int MarkerStamps::look(int id, int size, int scalePercent, const QColor &line, const QColor &fill,
                       const QColor &contrast)
{
    const Key key{id, size, scalePercent, line.rgba(), fill.rgba(), contrast.rgba()};
    const auto same = [&](const Look &l) {
        return l.key == key && l.line == line && l.fill == fill && l.contrast == contrast;
    };
    // Bubbles ask once a marker, among as many looks as they have sizes:
    // found by key, not by a walk over every look.
    const auto found = m_lookIndex.constFind(key);
    if (found != m_lookIndex.constEnd() && same(m_looks.at(*found)))
        return *found;
    // Colours of one value given in another spec share the key.
    if (found != m_lookIndex.constEnd())
        for (int i = m_looks.size() - 1; i >= 0; --i)
            if (same(m_looks.at(i)))
                return i;
    Look l;
    l.key = key;
    l.line = line;
    l.fill = fill;
    l.contrast = contrast;
    l.direct = !m_copying || !opaque(line) || !opaque(fill) || !opaque(contrast);
    m_looks.append(l);
    if (found == m_lookIndex.constEnd())
        m_lookIndex.insert(key, m_looks.size() - 1);
    return m_looks.size() - 1;
}

void MarkerStamps::drawLook(int handle, const QPointF &centre)
{
    Look &look = m_looks[handle];
    if (look.direct || !std::isfinite(centre.x()) || !std::isfinite(centre.y())) {
        drawDirect(look, centre);
        return;
    }
    // The centre as the symbol drawing rounds it.
    const QPointF p(roundHalfUp(centre.x()), roundHalfUp(centre.y()));
    // The look just copied to the same centre again: the same copy at the
    // same place, which changes no pixel. Dense curves repeat it many times.
    if (m_lastStamp && handle == m_lastHandle && p.x() == m_lastCentre.x() && p.y() == m_lastCentre.y())
        return;
    const double dx = m_device.m11() * p.x() + m_device.dx();
    const double dy = m_device.m22() * p.y() + m_device.dy();
    if (!isWhole(dx) || !isWhole(dy)) {
        drawDirect(look, centre);
        return;
    }
    if (!look.looked) {
        look.stamp = stampFor(look.key, p, look.line, look.fill, look.contrast);
        look.looked = true;
    }
    const Stamp *stamp = look.stamp;
    if (!stamp || !stamp->usable) {
        drawDirect(look, centre);
        return;
    }
    // Near the edge of the device or of the painter's clip the rasterizer
    // clips wide lines and points before it fills them, which can move
    // their edges: those are drawn, as a whole paint draws them. A partial
    // repaint's own edge cuts the copy instead, so that the pixels it
    // renews are the ones the whole paint gives.
    const QRect around(int(dx) - stamp->reach, int(dy) - stamp->reach, 2 * stamp->reach + 1, 2 * stamp->reach + 1);
    const bool cut = !m_open.contains(around);
    if (!m_whole.contains(around) || (cut && !m_image)) {
        drawDirect(look, centre);
        return;
    }
    if (stamp->image.isNull() || (cut && !m_open.intersects(around)))
        return;
    const QPoint at(int(dx) - stamp->centre.x(), int(dy) - stamp->centre.y());
    if (stamp == m_lastStamp && at == m_lastAt)
        return;
    blit(*stamp, at, cut);
    m_lastStamp = stamp;
    m_lastAt = at;
    m_lastHandle = handle;
    m_lastCentre = p;
}

void MarkerStamps::blit(const Stamp &stamp, const QPoint &at, bool cut)
{
    if (!m_image) {
        if (!m_blitting) {
            m_painter->setWorldTransform(m_toPixel);
            m_blitting = true;
        }
        m_painter->drawImage(at, stamp.image);
        return;
    }
    // The painter draws into these same bytes; no copy of the image is made.
    uchar *bits = const_cast<uchar *>(m_image->constBits());
    const qptrdiff stride = m_image->bytesPerLine();
    const uchar *source = stamp.image.constBits();
    const qptrdiff sourceStride = stamp.image.bytesPerLine();
    // A run holds only opaque pixels, which SourceOver puts in place as they
    // are; the untouched ones between runs would leave what is there.
    // Cut to the open pixels, a run keeps the columns inside them.
    const int left = cut ? m_open.left() - at.x() : std::numeric_limits<int>::min();
    const int right = cut ? m_open.right() + 1 - at.x() : std::numeric_limits<int>::max();
    const int top = cut ? m_open.top() - at.y() : std::numeric_limits<int>::min();
    const int bottom = cut ? m_open.bottom() - at.y() : std::numeric_limits<int>::max();
    for (const Run &run : stamp.runs) {
        if (run.y < top || run.y > bottom)
            continue;
        const int begin = std::max(run.x, left), end = std::min(run.x + run.length, right);
        const QRgb *from = reinterpret_cast<const QRgb *>(source + run.y * sourceStride);
        QRgb *to = reinterpret_cast<QRgb *>(bits + (at.y() + run.y) * stride) + at.x();
        // Runs are a marker's width: a call per run would cost more than the copy.
        for (int i = begin; i < end; ++i)
            to[i] = from[i];
    }
}
