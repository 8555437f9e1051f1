// Feeds the input to the readers of plot streams of versions 7 to 20: the
// first byte picks the version, the rest is the stream after its version
// word. Whatever the bytes, a read must end, and a failed one must leave no
// data window of its own behind; the plot's window is closed after each run.

#include "FuzzReaders.h"
#include "data/window/DataWindow.h"
#include "legacy/OldPlotFile.h"
#include "plot/windows/PlotWindow.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startUnattendedApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    MPApplication *app = MPApplication::instance();
    const int version = OldPlotFile::FirstVersion + data[0] % (OldPlotFile::LastVersion - OldPlotFile::FirstVersion + 1);
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    const int dataBefore = app->getDataWindowList().size();
    PlotWindow *window = app->createNewPlotWin(app->getMasterPlotSettings(), app->getGeneralFitTable(), 1, false, false);
    if (!window)
        std::abort();
    const bool failed = OldPlotFile::readOldPlotStream(stream, *window->getPlot(), version);
    if (failed) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (app->getDataWindowList().size() != dataBefore)
            std::abort();
    } else if (!window->getPlot()->checkOrderList().isEmpty()) {
        std::abort();
    }
    window->getPlot()->closeArchivedData();
    window->doClose(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
