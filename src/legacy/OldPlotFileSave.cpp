/*
 * Saves a plot to disk in either of two old layouts and installs the hooks that reach the old
 * reader and writer through a PlotWindow. A save checks the version and the window limit, streams
 * the plot through writeVersion42 into an AtomicSave, and tells commit whether that worked. Each
 * hook deals with a null window before it touches the plot.
 */
#include "legacy/OldPlotFile.h"

#include "shell/MPApplication.h"
#include "core/AtomicSave.h"
#include "docfiles/PlotFile.h"
#include "plot/windows/PlotWindow.h"
#include "plot/canvas/Plot.h"

#include <QDataStream>

namespace OldPlotFile {

int saveAsOldPlotVersion(const QString &path, const Plot &plot, int version, bool withData, QString *message)
{
    auto fail = [message](int code, const QString &text) {
        if (message)
            *message = text;
        return code;
    };
    if (version != 17 && version != 19)
        return fail(UnsupportedVersion, QString());
    // Counting here, before the file is opened, gives the caller a message text; writeVersion42
    // repeats the test but returns only a code.
    if (withData && plot.getPlotSelection().groupCount() != 0 && embeddedWindows(plot).size() > MaxWrittenWindows)
        return fail(TooManyWindows, QStringLiteral("A plot saved in this older format can keep at most %1 data "
                                                   "windows.")
                                        .arg(int(MaxWrittenWindows)));
    // Written beside the old file and put in its place only when complete.
    AtomicSave file(path);
    if (!file.open())
        return fail(14, file.errorString());
    QDataStream stream(file.device());
    int result = 13;
    try {
        result = writeVersion42(stream, plot, version, withData, false);
    } catch (...) {
        result = 13;
    }
    // QDataStream records a failed write in its status and does not throw, so a result of 0 alone
    // does not prove that the bytes went out.
    if (result == 0 && stream.status() != QDataStream::Ok)
        result = 13;
    if (!file.commit(result == 0))
        return fail(result == TooManyWindows ? TooManyWindows : 13, file.errorString());
    return 0;
}

void installOldPlotFileHooks()
{
    OldPlotFileHooks &hooks = oldPlotFileHooks();
    hooks.read = [](QDataStream &stream, PlotWindow *window, int version, bool &) {
        // With no window the hook returns true and reads nothing.
        return !window || readOldPlotStream(stream, *window->getPlot(), version);
    };
    hooks.writeStream = [](QDataStream &stream, PlotWindow *window, int version, bool withData, bool layoutPage) {
        return window ? writeVersion42(stream, *window->getPlot(), version, withData, layoutPage) : 13;
    };
    hooks.write = [](PlotWindow *window, const QString &path, int version, bool withData) {
        if (!window)
            return 13;
        QString message;
        const int result = saveAsOldPlotVersion(path, *window->getPlot(), version, withData, &message);
        // Other failures leave here as a bare code, and their text is dropped.
        if (result == TooManyWindows)
            if (MPApplication *app = MPApplication::instance())
                app->showErrorMessage(message);
        return result;
    };
}

} // namespace OldPlotFile
