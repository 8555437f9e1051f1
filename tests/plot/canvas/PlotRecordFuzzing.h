#pragma once

// The plot record reader as the record tests and the record fuzz target run
// it: a record that reads leaves a sound order list, one that does not
// leaves the plot as it was, and neither may crash, hang or overflow.

#include "shell/WindowLookup.h"
#include "core/MPException.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/objects/GroupObject.h"
#include "plot/settings/GeneralFitTable.h"

#include <QDataStream>

#include <memory>
#include <new>
#include <QVector>

namespace PlotRecordFuzzing
{

// A window that keeps the fit library's bytes as a plot window reads them.
class FitBytesWindow : public PlotWindowLink
{
public:
    FitBytesWindow()
    {
        GeneralFitTable library;
        SetDefaultGeneralFitTable(library);
        QDataStream out(&fits, QIODevice::WriteOnly);
        library.writeToStream(out);
    }
    int getUndoMacroDepth() const override { return 0; }
    bool isLayoutWindow() const override { return false; }
    void buildResizePlot(const PlotDimensions &, const PlotDimensions &) override {}
    QByteArray saveGeneralFits() const override { return fits; }
    void loadGeneralFits(const QByteArray &bytes) override { fits = bytes; }
    QByteArray readGeneralFits(QDataStream &stream, int fileVersion) override
    {
        return GeneralFitTable::readPlotRecord(stream, fileVersion);
    }
    QByteArray fits;
};

struct Outcome {
    bool read = false;
    bool promiseKept = true;
};

// Reads bytes into plot. On failure nothing of the plot may have changed;
// on success the lists must pass the check and every walk must end.
inline Outcome readRecord(Plot &plot, const QByteArray &bytes)
{
    Outcome outcome;
    const QVector<PListObject> list = plot.getOrderList();
    const QVector<PlotLabel> labels = plot.getLabels();
    const QVector<MarkerPt> markers = plot.getMarkerPts();
    const QByteArray picture = plot.getPlotPic().bytes();
    const int dataWindows = GetDataWindowList().size();
    QDataStream in(bytes);
    try {
        plot.readFromStream(in, 0);
        outcome.read = true;
    } catch (const MPException &) {
    } catch (const std::bad_alloc &) {
        outcome.promiseKept = false;
    }
    if (!outcome.read) {
        // The data windows a failed read made are gone again.
        outcome.promiseKept = outcome.promiseKept && plot.getOrderList() == list && plot.getLabels() == labels &&
                              plot.getMarkerPts() == markers && plot.getPlotPic().bytes() == picture &&
                              GetDataWindowList().size() == dataWindows;
        return outcome;
    }
    outcome.promiseKept = plot.checkOrderList().isEmpty();
    for (int e = 0; e < plot.getOrderList().size(); ++e) {
        plot.findOrderListEnd(e);
        plot.findBaseGroup(e);
        plot.findNthObjectOfType(e, 0, -1, 2);
        plot.countObjectsInGroup(e);
    }
    plot.findPlotGroupIndex();
    return outcome;
}

} // namespace PlotRecordFuzzing
