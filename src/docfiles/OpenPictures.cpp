#include "docfiles/OpenPictures.h"

#include "plot/canvas/Plot.h"
#include "plot/objects/MacPictObject.h"
#include "plot/objects/MacPicture.h"
#include "plot/objects/PlotObject.h"
#include "plot/windows/PlotWindow.h"

#include <QFile>

namespace
{

enum { FileHeaderSize = 512 };

// New pictures show no frame line until the user chooses one.
Attributes pictureAttributes()
{
    Attributes a;
    a.fillPattern = 0;
    a.penPattern = 1;
    a.foreColor = 7;
    a.backColor = 0;
    a.lineThickness = 1;
    a.lineStyle = 8;
    return a;
}

} // namespace

QByteArray readPictFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < FileHeaderSize + 10)
        return QByteArray();
    file.seek(FileHeaderSize);
    return file.readAll();
}

bool addPictToPlot(PlotWindow *window, const QByteArray &pict)
{
    const Carbon_MacPicture picture(pict);
    const QRectF frame = picture.getPictFrame();
    if (window == nullptr || !picture.isPictureValid() || frame.width() <= 0 || frame.height() <= 0)
        return true;
    Plot *plot = window->getPlot();
    // The frame is in points, as the plot's low-resolution coordinates are:
    // centred on the page, and scaled down to it, keeping its shape, when larger.
    const QRectF box = plot->MapRectLowToRef(plot->RescaleFrameToFit(QRectF(QPointF(0, 0), frame.size()), true));
    auto *object = new MacPictObject(box, pict, frame, pictureAttributes());
    return window->buildAddObject(PlotObject(object), 1, -1, true, true) < 0;
}
