#pragma once

// One hidden plot window kept across the inputs of a fuzz target. Making a
// plot window (its tool panel, icons and controls) costs many times more
// than reading most inputs into its plot. After each input the window
// writes its plot-file stream with its data (resolution, export settings,
// plot record with the plotted selection, tool attributes) and compares it
// with the one it wrote in its first state: the same stream needs only what
// a read sets outside the stream; another is given back what a read of its
// first stream set (the plot record kept whole, the window's fits, export
// settings, tools and resolution) and must then write its first stream, or
// else reads that stream back and must write it then, or a new window is
// made, so that every input starts from the same window. The check writes
// into one buffer kept across inputs: a new one growing by reallocation for
// every check cost more than the writing under the sanitizers.

#include "ReusedWindow.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "docfiles/PlotFile.h"
#include "docfiles/PlotFileSupport.h"
#include "plot/canvas/Plot.h"
#include "plot/windows/PlotWindow.h"

#include <QBuffer>
#include <QDataStream>

class ReusedPlotWindow : public ReusedWindow<ReusedPlotWindow, PlotWindow>
{
public:
    explicit ReusedPlotWindow(int plotType = 1) : plotType(plotType) {}

    // Set before done(): the next restore gives the first state back
    // without first writing what the input's read left. A target whose
    // reads nearly always change the window sets it for most inputs (the
    // check would fail and cost a write), chosen by the input itself so a
    // kept input replays alike; the check after giving the state back runs
    // on every input.
    bool skipReadCheck = false;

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
        first = PlotFileTest::plotBytes(window, true);
        if (!readBack())
            first = PlotFileTest::plotBytes(window, true);
        written.reserve(2 * first.size());
        keepFirstState();
    }

    // What a read of the first stream set, kept to be given back.
    void keepFirstState()
    {
        Plot *plot = window->getPlot();
        firstState.record = plot->record();
        firstState.fits = window->saveGeneralFits();
        firstState.image = window->getImageSettings();
        firstState.toolsShown = window->areToolsShown();
        firstState.toolAttributes = plot->getToolAttributes();
        firstState.arrowStyle = plot->getLineToolArrowStyle();
        firstState.resolution = plot->getResolution();
    }

    // What readPlotFileStream does with the first stream, from what it read
    // then: a copy of the record instead of parsing 36 KB of it again.
    void giveFirstStateBack()
    {
        Plot *plot = window->getPlot();
        window->setNoUndo(true);
        window->setUpdatesEnabled(false);
        window->setImageSettings(firstState.image);
        window->setPlotToolVisible(firstState.toolsShown, true);
        window->loadGeneralFits(firstState.fits);
        plot->takeRecord(firstState.record);
        plot->getToolAttributes() = firstState.toolAttributes;
        plot->setLineToolArrowStyle(firstState.arrowStyle);
        window->setArrowHeadStyle(firstState.arrowStyle);
        window->setPlotScaleControlDPI(firstState.resolution);
        window->setRulersShown(plot->getShowRulers());
        window->refreshToolValues();
        window->setUpdatesEnabled(true);
        window->resetWindowSize();
        window->setWindowChanged(false);
        window->setNoUndo(false);
        window->clearUndoStack();
    }

    // Whether the window writes its first stream again, with its data: the
    // selection of the plotted windows is written only with them, and a
    // read that leaves one behind must not pass.
    bool writesFirst()
    {
        // Emptied, not freed: the reserved room stays for the next check.
        written.resize(0);
        QBuffer buffer(&written);
        buffer.open(QIODevice::WriteOnly);
        QDataStream stream(&buffer);
        return doSaveAsPlotVersion(stream, window, PlotFile::CurrentVersion, true) == 0 && written == first;
    }

    // The data windows the read restored close with their archive first.
    // A window that still writes its first stream only needs what a read
    // of that stream sets and no stream holds (finishReset); any other is
    // given its first state back and must then write its first stream, or
    // else reads that stream back (parsing it took twice what the check
    // takes) and must write it then.
    bool restore()
    {
        window->closeArchivedData();
        const bool checkRead = !skipReadCheck;
        skipReadCheck = false;
        if (first.isEmpty())
            return false;
        if (!checkRead || !writesFirst()) {
            giveFirstStateBack();
            if (!writesFirst())
                return readBack();
        }
        finishReset();
        return true;
    }

    bool readBack()
    {
        QByteArray bytes = first;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream stream(&buffer);
        bool report = false;
        int version = 0;
        if (readPlotFileStream(stream, window, report, version) != 0)
            return false;
        finishReset();
        return writesFirst();
    }

    // No order list errors, no history, unchanged, and the application's
    // recent fonts led by the plot's own, as a read of the first stream
    // leaves them.
    void finishReset()
    {
        Plot *plot = window->getPlot();
        plot->clearOrderListErrors();
        MPApplication::instance()->AddRecentFontList(plot->buildFontFamilyList(), true);
        window->clearUndoStack();
        window->setWindowChanged(false);
    }

    void discard() { window->doClose(true); }

    int plotType;
    // What the window wrote at the last check.
    QByteArray written;
    struct FirstState {
        Plot::Record record;
        QByteArray fits;
        ImageSettings image;
        bool toolsShown = true;
        Attributes toolAttributes;
        int arrowStyle = 0;
        double resolution = 72.0;
    } firstState;
};
