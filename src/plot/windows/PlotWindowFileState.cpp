#include "plot/windows/PlotWindow.h"

#include "core/MPException.h"
#include "core/StreamHelpers.h"

#include <QDataStream>

QByteArray PlotWindow::readGeneralFits(QDataStream &stream, int fileVersion)
{
    return readGeneralFitRecord(stream, fileVersion);
}

QByteArray PlotWindow::readGeneralFitRecord(QDataStream &stream, int fileVersion)
{
    GeneralFitTable read;
    if (fileVersion == 21) {
        // A bare list of fits; those beyond the library's room are dropped.
        read.clearFitList();
        qint32 count = 0;
        stream >> count;
        checkReadStatus(stream);
        if (count < 0)
            throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
        for (qint32 i = 0; i < count; ++i) {
            GeneralFit fit;
            fit.readFromStream(stream);
            checkReadStatus(stream);
            read.appendFit(fit, -1);
        }
    } else {
        read.readFromStream(stream);
    }
    checkReadStatus(stream);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    read.writeToStream(out);
    return bytes;
}
