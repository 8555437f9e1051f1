// Feeds arbitrary bytes to the layout-file reader, as a whole file into the
// layout window. A read that fails must close every plot window it made,
// and every data window those plots restored, and leave the user's plot
// window as it was; one that succeeds is undone by closing what it made,
// which takes the restored data windows with it. The older layouts embed
// older plot streams, so their readers are installed as the application
// installs them. The sanitizers catch reads out of bounds and unbounded
// allocation.
// MP_FUZZ_LAYOUT_SEEDS=folder writes layouts of version 20 without a plot,
// with a plot and with a plot that embeds a data window, and the older
// layouts of versions 16 and 17 with that plot, there as seeds, and ends the
// run.

#include "FuzzReaders.h"

#include "docfiles/PlotFileSupport.h"

#include "docfiles/LayoutFile.h"
#include "docfiles/PlotFile.h"
#include "legacy/OldPlotFile.h"
#include "plot/build/PlotRebuild.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPointer>

#include <cstdlib>

namespace {

MPApplication *app()
{
    return MPApplication::instance();
}

QVector<PlotWindow *> plotWindows()
{
    QVector<PlotWindow *> list;
    for (const QPointer<QWidget> &w : app()->getPlotWindowList())
        if (auto *plot = qobject_cast<PlotWindow *>(w.data()))
            list << plot;
    return list;
}

PlotWindow *userPlot()
{
    static QPointer<PlotWindow> plot;
    if (!plot) {
        plot = app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), 1, false,
                                       false);
        plot->setWindowTitle(QStringLiteral("Mine"));
        plot->setWindowChanged(false);
    }
    return plot;
}

void writeSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    LayoutWindow *layout = app()->getLayoutWindow();
    layout->resetToDefaults();
    layout->getPlot()->AddPlotToLayout(-1);
    saveAsBinaryLayout(layout, QDir(folder).filePath(QStringLiteral("bare.qpl")), MP::LayoutFileV20, false, false);
    userPlot();
    layout->getPlot()->doClearSelection(1, false);
    layout->getPlot()->AddPlotToLayout(0);
    saveAsBinaryLayout(layout, QDir(folder).filePath(QStringLiteral("group.qpl")), MP::LayoutFileV20, true, false);
    PlotFileTest::linePlotWithFits({PlotFileTest::dataWindow(2, 4, QStringLiteral("n"))});
    layout->resetToDefaults();
    // Positions count from the newest plot window: 0 is the one just made.
    layout->getPlot()->AddPlotToLayout(0);
    saveAsBinaryLayout(layout, QDir(folder).filePath(QStringLiteral("data.qpl")), MP::LayoutFileV20, true, false);
    saveAsBinaryLayout(layout, QDir(folder).filePath(QStringLiteral("old16.qpl")), MP::LayoutFileV16, true, false);
    saveAsBinaryLayout(layout, QDir(folder).filePath(QStringLiteral("old17.qpl")), MP::LayoutFileV17, true, false);
    std::exit(0);
}

} // namespace

// Started before the first input, so that writing the seeds ends the run
// outside one.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startUnattendedApplication();
    installPlotRebuild();
    installPlotFiles();
    installLayoutFiles();
    OldPlotFile::installOldPlotFileHooks();
    app()->createNewLayoutWin(false);
    if (!qEnvironmentVariableIsEmpty("MP_FUZZ_LAYOUT_SEEDS"))
        writeSeeds(qEnvironmentVariable("MP_FUZZ_LAYOUT_SEEDS"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PlotWindow *user = userPlot();
    const int userId = user->getWindowId();
    LayoutWindow *layout = app()->getLayoutWindow();
    layout->setWindowChanged(false);
    layout->resetToDefaults();
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const int dataBefore = app()->getDataWindowList().size();
    bool report = true;
    int version = 0;
    const int result = readLayoutFile(buffer, layout, report, version);
    const QVector<PlotWindow *> left = plotWindows();
    bool userKept = false;
    for (PlotWindow *plot : left) {
        if (plot->getWindowId() == userId)
            userKept = !plot->isWindowChanged();
        else if (result == 0)
            plot->closeWindow(MP::DiscardChanges);
    }
    // A failed read leaves no window of its own behind.
    if (!userKept || (result != 0 && left.size() != 1))
        std::abort();
    // Every event the run posted, not only the deletions: left queued they
    // pile up, and each object that goes with events of its own searches
    // the whole queue for them (a tenth of a run's time).
    FuzzReaders::settle();
    if (app()->getDataWindowList().size() != dataBefore)
        std::abort();
    return 0;
}
