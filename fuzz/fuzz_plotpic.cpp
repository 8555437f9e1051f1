// Feeds arbitrary bytes to the plot picture record reader, replays what it
// accepts onto a small image, and converts it to the older picture format and
// back. A read that does not throw must leave a picture of whole commands;
// sanitizers catch reads and writes out of bounds.

#include "FuzzReaders.h"

#include "core/MPException.h"
#include "plot/picture/PlotPic.h"
#include "plot/settings/PlotSettings.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace
{

// Every command of the picture lies wholly inside its bytes.
bool wholeCommands(const PlotPic &pic)
{
    const QByteArray &bytes = pic.bytes();
    qint64 pos = 0;
    for (qint64 n; (n = PlotPic::commandLength(bytes.constData(), bytes.size(), pos)) > 0;)
        pos += n;
    return pos == bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    PlotPic pic;
    try {
        pic.readFromStream(in);
    } catch (const MPException &) {
        return 0;
    }
    if (!wholeCommands(pic))
        std::abort();
    static const PlotSettings settings;
    static QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        pic.drawPPic(&painter, settings, QVector<QColor>(), QRectF(2, 3, 60, 40), 144);
    }
    const QByteArray old = pic.convertToOldMPPict();
    PlotPic back;
    back.convertFromOldMPPict(old);
    if (!wholeCommands(back))
        std::abort();
    {
        QPainter painter(&image);
        back.drawPPic(&painter, settings, QVector<QColor>(), QRectF(0, 0, 64, 48), 72);
    }
    return 0;
}
