// Feeds arbitrary bytes to the plot-script file reader, as a whole file into
// the plot-script window. A read that fails must leave the default script
// and no window of its own behind: neither a template plot window nor a
// data window restored with it. One that succeeds is undone by closing what
// it made. The sanitizers catch reads out of bounds and unbounded allocation.
// MP_FUZZ_PLOTSCRIPTFILE_SEEDS=folder writes version-4 files without and
// with an embedded template plot there as seeds and ends the run.

#include "FuzzReaders.h"
#include "LeakCheckAtExit.h"

#include "data/window/DataWindow.h"
#include "docfiles/PlotFile.h"
#include "legacy/OldPlotScriptFile.h"
#include "plot/build/PlotRebuild.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/PlotScriptFile.h"
#include "plotscript/PlotScriptRecordBytes.h"
#include "plotscript/PlotScriptWidget.h"
#include "plotscript/PlotScriptWindow.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QPointer>

#include <cstdlib>

namespace {

MPApplication *app()
{
    return MPApplication::instance();
}

PlotScriptWindow *scriptWindow()
{
    return app()->getPlotScriptWindow();
}

int windowCount()
{
    int count = 0;
    for (const QVector<QPointer<QWidget>> *list : {&app()->getDataWindowList(), &app()->getPlotWindowList()})
        for (const QPointer<QWidget> &w : *list)
            count += w ? 1 : 0;
    return count;
}

// A script of one group over a data window, with titles and legends; with
// withTemplate its template is a line plot of that window.
void writeSeed(const QString &path, bool withTemplate)
{
    DataWindow *data = app()->createNewDataWindow(3, 6, false, false);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 6; ++r)
            data->setDataValueFM(r, c, r * 10 + c);
    PlotScriptData script;
    script.filePrefix = QStringLiteral("seed_");
    script.titles = QStringList({QStringLiteral("one"), QString()});
    script.legends = QStringList({QStringLiteral("a, b")});
    PlotSelection group;
    group.init();
    group.m_numGroups = 1;
    group.m_dataWindowId[0] = group.m_winRef[0] = data->getWindowId();
    group.m_numColumns[0] = 3;
    group.m_columns[0][1] = 1;
    group.m_columns[0][2] = 2;
    group.m_endRow[0] = 5;
    script.groups.append(group);
    if (withTemplate) {
        PlotWindow *plot =
            app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), 1, false, false);
        plot->getPlotSelection() = group;
        plot->getPlot()->buildPlot(1, false, false, false, 0);
        script.plotAttached = true;
        script.attachedPlotId = plot->getWindowId();
    }
    scriptWindow()->getScriptWidget()->setAllValues(script, false);
    savePlotScriptFile(scriptWindow(), path);
}

void start()
{
    FuzzReaders::useDejaVuFontsOnly();
    FuzzReaders::startUnattendedApplication();
    installPlotRebuild();
    installPlotFiles();
    installPlotScriptFiles();
    OldPlotScriptFile::installOldPlotScriptHooks();
    app()->createNewPlotScriptWin(false);
    const QString seeds = qEnvironmentVariable("MP_FUZZ_PLOTSCRIPTFILE_SEEDS");
    if (!seeds.isEmpty()) {
        QDir().mkpath(seeds);
        writeSeed(QDir(seeds).filePath(QStringLiteral("bare.qsc")), false);
        writeSeed(QDir(seeds).filePath(QStringLiteral("template.qsc")), true);
        std::exit(0);
    }
}

} // namespace

// A template window that is made and closed again leaves allocations behind
// that outlive the input, for which libFuzzer would scan the whole heap.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzLeaks::checkAtExitUnlessAsked(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool started = (start(), true);
    Q_UNUSED(started)
    PlotScriptWindow *window = scriptWindow();
    PlotScriptWidget *widget = window->getScriptWidget();
    window->resetToDefaults();
    widget->resetDefaults();
    const QByteArray defaults = scriptRecordBytes(widget->getScriptData());
    const int before = windowCount();
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    bool report = false;
    int version = 0;
    const int result =
        readPlotScriptFile(buffer, QFileInfo(QStringLiteral("/nonexistent/fuzz.qsc")), window, report, version);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (result != 0 && (windowCount() != before || scriptRecordBytes(widget->getScriptData()) != defaults))
        std::abort();
    if (window->isWindowChanged())
        std::abort();
    if (result == 0) {
        app()->closeAllPlotWindows(MP::DiscardChanges);
        app()->closeAllDataWindows(MP::DiscardChanges);
    }
    // Every event the run posted, not only the deletions: left queued they
    // pile up, and each object that goes with events of its own searches
    // the whole queue for them.
    FuzzReaders::settle();
    return 0;
}
