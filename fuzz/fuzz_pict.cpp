// Feeds arbitrary bytes to the PICT renderer: the first three bytes give the
// target's width and height (signed, so zero and negative sizes come up) and
// the text scale, the rest is the picture, drawn onto a 64 x 64 image. The
// renderer must never read past its bytes, and must leave the painter as it
// found it.

#include "FuzzReaders.h"
#include "plot/objects/MacPicture.h"

#include <QImage>
#include <QPainter>

namespace
{

bool sameState(const QPainter &p, const QTransform &transform, const QPen &pen, const QBrush &brush,
               QPainter::CompositionMode mode, Qt::BGMode background, bool clipping)
{
    return p.worldTransform() == transform && p.pen() == pen && p.brush() == brush && p.compositionMode() == mode
           && p.backgroundMode() == background && p.hasClipping() == clipping;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzReaders::startApplication();
    if (size < 3)
        return 0;
    const double width = qint8(data[0]) * 2.0;
    const double height = qint8(data[1]) * 2.0;
    const double textScale = qint8(data[2]) / 16.0;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 3), int(size - 3));
    static QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QTransform transform = painter.worldTransform();
    const QPen pen = painter.pen();
    const QBrush brush = painter.brush();
    Carbon_MacPicture picture(bytes);
    picture.drawPicture(&painter, QRectF(2, 3, width, height), textScale);
    if (!sameState(painter, transform, pen, brush, QPainter::CompositionMode_SourceOver, Qt::TransparentMode, false))
        std::abort();
    return 0;
}
