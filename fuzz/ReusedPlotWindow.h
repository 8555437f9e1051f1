#pragma once

// One hidden plot window kept across the inputs of a fuzz target. Making a
// plot window (its tool panel, icons and controls) costs many times more
// than reading most inputs into its plot. Before each input the window gets
// its first state back by reading the plot-file stream it wrote when new
// (resolution, export settings, plot record, tool attributes); when what it
// would write then differs from that stream, a new window is made, so that
// every input starts from the same window. That check writes into one
// buffer kept across inputs, with room for the first stream made once: a
// new buffer growing by reallocation for every check cost more than the
// writing itself under the sanitizers.

#include "ReusedWindow.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "docfiles/PlotFile.h"
#include "docfiles/PlotFileSupport.h"
#include "plot/windows/PlotWindow.h"

#include <QBuffer>
#include <QDataStream>

class ReusedPlotWindow : public ReusedWindow<ReusedPlotWindow, PlotWindow>
{
public:
    explicit ReusedPlotWindow(int plotType = 1) : plotType(plotType) {}

private:
    friend class ReusedWindow<ReusedPlotWindow, PlotWindow>;

    void make()
    {
        MPApplication *app = MPApplication::instance();
        window = app->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), plotType, false, false);
        if (!window)
            std::abort();
        // A new window's stream differs from what reading it back gives
        // (settings the reader completes), so the state every input starts
        // from is the one read back.
        first = PlotFileTest::plotBytes(window, false);
        if (!restore())
            first = PlotFileTest::plotBytes(window, false);
        written.reserve(2 * first.size());
    }

    // Whether the window writes its first stream again.
    bool writesFirst()
    {
        // Emptied, not freed: the reserved room stays for the next check.
        written.resize(0);
        QBuffer buffer(&written);
        buffer.open(QIODevice::WriteOnly);
        QDataStream stream(&buffer);
        return doSaveAsPlotVersion(stream, window, PlotFile::CurrentVersion, false) == 0 && written == first;
    }

    // The data windows the read restored close with their archive first.
    // The first stream is read back even when the window already writes it:
    // a read leaves state that no stream holds (runs that skipped the read
    // back then went ten times slower and reached other code than a fresh
    // window does), so only the read back gives every input the same window.
    bool restore()
    {
        window->closeArchivedData();
        if (first.isEmpty())
            return false;
        QByteArray bytes = first;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream stream(&buffer);
        bool report = false;
        int version = 0;
        if (readPlotFileStream(stream, window, report, version) != 0)
            return false;
        window->clearUndoStack();
        window->setWindowChanged(false);
        return writesFirst();
    }

    void discard() { window->doClose(true); }

    int plotType;
    // What the window wrote at the last check.
    QByteArray written;
};
