#include "docfiles/OpenPictures.h"

#include "plot/canvas/Plot.h"
#include "plot/canvas/editing/PlotClipboardRecords.h"
#include "plot/windows/PlotWindow.h"

#include "shell/MPApplication.h"
#include "plot/objects/ImageObject.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPicture>
#include <QSvgRenderer>
#include <QUndoStack>

#include <functional>

#include <cmath>

namespace
{

enum { FileHeaderSize = 512 };

// A picture placed from a file is one step: the cleared selection and the
// new object undo together.
bool placeAsOneStep(PlotWindow *window, const std::function<int(Plot &)> &add)
{
    Plot &plot = *window->getPlot();
    QUndoStack *stack = window->undoStack();
    const int before = stack->index();
    window->beginUndoMacro(MiscStrings::Misc508);
    plot.doClearSelection(1, true);
    const int entry = add(plot);
    window->endUndoMacro();
    if (entry <= 0) {
        // Nothing was placed (the plot's store is full): the selection
        // cleared on the way comes back.
        if (stack->index() > before)
            stack->undo();
        return true;
    }
    emit plot.selectionChanged();
    plot.update();
    return false;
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
    return window == nullptr || PlotClipboardRecords::addPictObject(*window->getPlot(), pict, 1, true) < 0;
}

bool addImageFileToPlot(PlotWindow *window, const QString &path, bool &report)
{
    if (!window)
        return true;
    QImageReader reader(path);
    // The content decides: a PNG named .jpg is still read as the PNG it is.
    reader.setDecideFormatFromContent(true);
    QSize size = reader.size();
    const auto tooLarge = [](const QSize &s) {
        return s.width() > ImageObject::MaxImageSide || s.height() > ImageObject::MaxImageSide;
    };
    QImage image;
    // An image larger than a plot record can hold is refused, before it is
    // decoded where its size is known, so that a saved plot always reads back.
    if (!size.isValid() || !tooLarge(size)) {
        image = reader.read();
        if (image.isNull())
            return true;
        size = image.size();
    }
    if (tooLarge(size)) {
        if (MPApplication *app = MPApplication::instance())
            app->showErrorMessage(QObject::tr("The picture \"%1\" is %2 by %3 pixels: a plot keeps pictures of up "
                                              "to %4 pixels a side.")
                                      .arg(QFileInfo(path).fileName())
                                      .arg(size.width())
                                      .arg(size.height())
                                      .arg(int(ImageObject::MaxImageSide)));
        report = false;
        return true;
    }
    return placeAsOneStep(window, [&image](Plot &plot) { return plot.addImageObject(image, 1, true); });
}

QPicture svgFileAsPicture(const QString &path)
{
    QSvgRenderer renderer;
    if (!renderer.load(path) || !renderer.isValid())
        return QPicture();
    const QRectF box = renderer.viewBoxF();
    // A drawing without an area, or one beyond any page, is no picture.
    const double limit = 1e6;
    if (!(box.width() > 0) || !(box.height() > 0) || !(box.width() < limit) || !(box.height() < limit) ||
        !(std::fabs(box.x()) < limit) || !(std::fabs(box.y()) < limit))
        return QPicture();
    QPicture picture;
    QPainter painter(&picture);
    painter.setClipRect(box);
    renderer.render(&painter, box);
    painter.end();
    picture.setBoundingRect(box.toAlignedRect());
    return picture;
}

bool addSvgFileToPlot(PlotWindow *window, const QString &path)
{
    if (!window)
        return true;
    const QPicture picture = svgFileAsPicture(path);
    if (picture.isNull())
        return true;
    return placeAsOneStep(window, [&picture](Plot &plot) { return plot.addPictureObject(picture, 1, true); });
}
