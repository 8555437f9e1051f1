// Feeds arbitrary bytes to the plot-file reader as a whole plot-file stream
// into a new hidden plot window, with its embedded data windows. A read that
// fails must leave no window behind, neither the plot window nor a data
// window it restored; one that succeeds must give its copies back when the
// plot window closes. The sanitizers catch reads out of bounds and
// unbounded allocation.
// MP_FUZZ_PLOTFILE_SEEDS=folder writes plot files with none, one and two
// embedded data windows there as seeds and ends the run.

#include "FuzzReaders.h"

#include "docfiles/PlotFileSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {
void writeSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    for (int windows = 0; windows <= 2; ++windows) {
        QVector<DataWindow *> data;
        for (int i = 0; i < windows; ++i)
            data.append(PlotFileTest::dataWindow(2 + i, 4, QStringLiteral("n")));
        PlotWindow *plot = PlotFileTest::linePlotWithFits(data);
        QFile file(QDir(folder).filePath(QStringLiteral("plot%1.qpc").arg(windows)));
        if (file.open(QIODevice::WriteOnly))
            file.write(PlotFileTest::plotBytes(plot, true));
    }
}

int windowCount()
{
    MPApplication *app = MPApplication::instance();
    return app->getDataWindowList().size() + app->getPlotWindowList().size();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startUnattendedApplication();
    PlotFileTest::installOnce();
    const QByteArray seeds = qgetenv("MP_FUZZ_PLOTFILE_SEEDS");
    if (!seeds.isEmpty()) {
        writeSeeds(QString::fromLocal8Bit(seeds));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const int before = windowCount();
    int result = 0;
    PlotWindow *read = PlotFileTest::readPlot(bytes, result);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!read && windowCount() != before)
        std::abort();
    if (read) {
        read->closeWindow(MP::DiscardChanges);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (windowCount() != before)
            std::abort();
    }
    return 0;
}
