#include "docfiles/OpenPictures.h"

#include "plot/canvas/Plot.h"
#include "plot/canvas/editing/PlotClipboardRecords.h"
#include "plot/windows/PlotWindow.h"

#include <QFile>

namespace
{

enum { FileHeaderSize = 512 };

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
