// Feeds arbitrary bytes to the plot-file reader as a whole plot-file stream
// into a hidden plot window, with its embedded data windows. A read that
// fails must leave no data window it restored behind; one that succeeds must
// give its copies back when its archive closes. One plot window serves every
// input (fuzz/ReusedPlotWindow.h): a new window costs many times more than
// most reads. The sanitizers catch reads out of bounds and unbounded
// allocation.
// MP_FUZZ_PLOTFILE_SEEDS=folder writes plot files with none, one and two
// embedded data windows there as seeds and ends the run.

#include "FuzzReaders.h"
#include "ReusedPlotWindow.h"

#include "docfiles/PlotFileSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {
// Far above the largest seed (a few kilobytes), which bounds what the fuzzer
// makes; longer streams only repeat what shorter ones reach, slower.
constexpr size_t MaxInput = 64 * 1024;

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

int dataWindowCount()
{
    return MPApplication::instance()->getDataWindowList().size();
}

int plotWindowCount()
{
    return MPApplication::instance()->getPlotWindowList().size();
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
    if (size > MaxInput)
        return 0;
    static ReusedPlotWindow reused;
    PlotWindow &window = reused.get();
    const int dataBefore = dataWindowCount();
    const int plotsBefore = plotWindowCount();
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    bool report = true;
    int version = 0;
    const int result = readPlotFileStream(stream, &window, report, version);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A read makes no plot window; a failed one closes the copies of its
    // data at once.
    if (plotWindowCount() != plotsBefore || (result != 0 && dataWindowCount() != dataBefore))
        std::abort();
    // The copies of one that succeeded go with its archive (and the window
    // too, when it cannot be given its first state back).
    reused.done();
    if (dataWindowCount() != dataBefore || plotWindowCount() > plotsBefore)
        std::abort();
    return 0;
}
