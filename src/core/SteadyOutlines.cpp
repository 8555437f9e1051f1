/*
 * Requests one glyph outline per run of large text and discards it, for the effect on the font
 * file alone. steadyOutlinesFor filters by engine, then mayFillFromOutlines estimates the size
 * cheaply, and steadyOutlines lays the text out and tests each run. Both tests derive from
 * largestCachedGlyph.
 */
#include "core/SteadyOutlines.h"

#include <QFont>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>

#include <cmath>

namespace
{

// The glyph size in pixels from which the raster engine fills text from its
// outlines in place of its cache of glyph pictures (QT_MAX_CACHED_GLYPH_SIZE).
double largestCachedGlyph()
{
    static const int size = [] {
        const int set = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        // Unset, non-numeric or non-positive settings fall back to 64; the result is kept for the
        // life of the process.
        return set > 0 ? set : 64;
    }();
    return size;
}

} // namespace

bool mayFillFromOutlines(const QFont &font, const QPaintDevice &device, const QTransform &world)
{
    if (world.type() == QTransform::TxProject)
        return true;
    // pixelSize() is -1 for a font set in points: 12 pt at 96 dpi gives 16 pixels, which a
    // doubling world brings to 32, just reaching 64 / 2.
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * device.logicalDpiY() / 72;
    return pixels * std::sqrt(std::fabs(world.determinant())) >= largestCachedGlyph() / 2;
}

void steadyOutlines(const QString &text, const QFont &font, QPaintDevice *device, const QTransform &world,
                    bool everySize)
{
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const double scale = std::sqrt(std::fabs(world.determinant()));
    for (const QGlyphRun &run : layout.glyphRuns()) {
        QRawFont raw = run.rawFont();
        const QVector<quint32> glyphs = run.glyphIndexes();
        if (glyphs.isEmpty() || raw.unitsPerEm() <= 0)
            continue;
        // The run's own font counts here, since a substituted font can differ from the requested
        // one.
        if (!everySize && world.type() != QTransform::TxProject && raw.pixelSize() * scale < largestCachedGlyph())
            continue;
        raw.setPixelSize(raw.unitsPerEm());
        // The path is dropped; the call itself matters.
        raw.pathForGlyph(glyphs.first());
    }
}

void steadyOutlinesFor(QPainter &painter, const QString &text)
{
    const QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *device = painter.device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device || text.isEmpty())
        return;
    const QTransform world = painter.deviceTransform();
    if (mayFillFromOutlines(painter.font(), *device, world))
        steadyOutlines(text, painter.font(), device, world, false);
}
