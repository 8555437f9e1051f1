// Feeds the input to the readers of plot streams of versions 7 to 20: the
// first byte picks the version, the rest is the stream after its version
// word. Whatever the bytes, a read must end, and a failed one must leave no
// data window of its own behind. One plot window serves every input
// (fuzz/ReusedPlotWindow.h); the archived copies of a read that succeeded
// close after it.
// MP_FUZZ_OLDPLOT_SEEDS=folder writes the tests' stream fixtures of every
// version there, with and without embedded data windows, and ends the run.

#include "FuzzReaders.h"
#include "ReusedPlotWindow.h"
#include "data/columns/RegInfo.h"
#include "data/window/DataWindow.h"
#include "docfiles/DataFile.h"
#include "legacy/OldPlotFile.h"
#include "legacy/OldPlotStreamFixtures.h"
#include "plot/windows/PlotWindow.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {

// Far above the largest seed (under 50 KB), which bounds what the fuzzer
// makes; a file given on the command line is held to it too.
constexpr size_t MaxInput = 256 * 1024;

MPApplication *app()
{
    return MPApplication::instance();
}

PlotWindow *newPlotWindow()
{
    return app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), 1, false, false);
}

void writeSeed(const QString &folder, const QString &name, int version, const QByteArray &stream)
{
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.putChar(char(version - OldPlotFile::FirstVersion));
    file.write(stream);
}

// What the writer of versions 17 and 19 makes of a plot of none, one and two
// data windows, without its leading version word.
void writeWrittenPlots(const QString &folder)
{
    for (int windows = 0; windows <= 2; ++windows) {
        PlotWindow *w = newPlotWindow();
        QVector<DataWindow *> data;
        for (int i = 0; i < windows; ++i) {
            data.append(filledDataWindow(2 + i, 100.0 * (i + 1)));
            RegInfo fit(RegInfo::Polynomial);
            fit.order = 3;
            data.last()->getCurveFitList(1).append(fit);
        }
        selectWindows(*w->getPlot(), data);
        for (int version : {17, 19}) {
            QByteArray bytes;
            QDataStream s(&bytes, QIODevice::WriteOnly);
            if (OldPlotFile::writeVersion42(s, *w->getPlot(), version, windows > 0, true) == 0)
                writeSeed(folder, QStringLiteral("written-%1-windows%2").arg(version).arg(windows), version,
                          bytes.mid(2));
        }
    }
}

// The field-by-field fixtures of versions 12 to 20.
void writeGte12(const QString &folder)
{
    for (int version = 12; version <= 20; ++version) {
        Gte12Stream plain;
        plain.version = version;
        writeSeed(folder, QStringLiteral("gte12-%1").arg(version), version, plain.bytes());
        Gte12Stream marked;
        marked.version = version;
        marked.markers = 3;
        marked.option3 = 0x04;
        marked.option4 = 0x80;
        marked.hasSelection = true;
        marked.selectionBlock = [version](QDataStream &s) {
            writeStoredSelection(s, version, {4}, 0);
        };
        writeSeed(folder, QStringLiteral("gte12-%1-markers-selection").arg(version), version, marked.bytes());
    }
}

// The field-by-field fixtures of versions 7 to 11, one with a data window.
void writeLt12(const QString &folder)
{
    DataWindow *source = filledDataWindow(2, 5);
    QByteArray data;
    {
        QDataStream s(&data, QIODevice::WriteOnly);
        saveAsOldVersion(s, source, 13);
    }
    for (int version = 7; version <= 11; ++version) {
        Lt12Stream plain;
        plain.version = version;
        writeSeed(folder, QStringLiteral("lt12-%1").arg(version), version, plain.bytes());
        Lt12Stream full;
        full.version = version;
        full.withExtras = true;
        full.labels = {{1, 1, 0}, {3, 0, 0}, {4, 13, 0}, {7, 0, 0}};
        full.markers = {QPoint(3000, 3000), QPoint(-20000, -20000)};
        full.dataPresent = true;
        full.windows = [&](QDataStream &s) {
            s << qint16(1);
            writeEntryHeadLT12(s, "Data 1 9:00", "Data 1", 4);
            s.writeRawData(data.constData(), data.size());
            s << qint16(0);
        };
        writeSeed(folder, QStringLiteral("lt12-%1-labels-window").arg(version), version, full.bytes());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startUnattendedApplication();
    const QString seeds = qEnvironmentVariable("MP_FUZZ_OLDPLOT_SEEDS");
    if (!seeds.isEmpty()) {
        QDir().mkpath(seeds);
        writeWrittenPlots(seeds);
        writeGte12(seeds);
        writeLt12(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Longer streams only repeat what shorter ones reach, slower.
    if (size < 1 || size > MaxInput)
        return 0;
    static ReusedPlotWindow reused;
    MPApplication *app = MPApplication::instance();
    const int version = OldPlotFile::FirstVersion + data[0] % (OldPlotFile::LastVersion - OldPlotFile::FirstVersion + 1);
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    const int dataBefore = app->getDataWindowList().size();
    PlotWindow &window = reused.get();
    const bool failed = OldPlotFile::readOldPlotStream(stream, *window.getPlot(), version);
    if (failed) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (app->getDataWindowList().size() != dataBefore)
            std::abort();
    } else if (!window.getPlot()->checkOrderList().isEmpty()) {
        std::abort();
    }
    // The archived copies of a read that succeeded go before the next input.
    // Nearly every read changes the window, so its check of what the read
    // left (the writer run on it) costs a write that fails; it runs for the
    // inputs whose length is a multiple of four.
    reused.skipReadCheck = size % 4 != 0;
    reused.done();
    if (app->getDataWindowList().size() != dataBefore)
        std::abort();
    return 0;
}
