#pragma once

// Plots with and without data windows for the plot-file tests, the fuzz
// target and the benchmark, and the bytes they save as.

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "core/ImageSettings.h"
#include "data/columns/RegInfo.h"
#include "data/window/DataWindow.h"
#include "docfiles/PlotFile.h"
#include "plot/build/PlotRebuild.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/TableObject.h"
#include "plot/windows/PlotWindow.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>

namespace PlotFileTest
{

inline MPApplication *app()
{
    return MPApplication::instance();
}

inline void installOnce()
{
    static bool installed = false;
    if (installed)
        return;
    installPlotRebuild();
    installPlotFiles();
    installed = true;
}

// Two fits on column 1 of a window, as a plot's fit commands leave them.
inline void addFits(DataWindow *w)
{
    RegInfo line(RegInfo::Linear);
    line.coefficients[0] = 0.5;
    line.coefficients[1] = 2.0;
    RegInfo poly(RegInfo::Polynomial);
    for (int i = 0; i < 3; ++i)
        poly.coefficients[i] = i + 1;
    poly.xPoints = {0, 1};
    poly.yPoints = {1, 6};
    poly.pointCount = 2;
    w->getCurveFitList(1) = {line, poly};
}

// A hidden data window of double columns: column c holds c + r / 4 in rows
// 0 .. rows - 1, with a name and a note.
inline DataWindow *dataWindow(int columns, int rows, const QString &note)
{
    DataWindow *w = app()->createNewDataWindow(columns, rows, false, false);
    if (!w)
        return nullptr;
    {
        DataWindowNoUndo off(w);
        for (int c = 0; c < columns; ++c) {
            w->changeDataType(c, MP::DoubleType, false);
            w->getColumnInfo(c).setColumnName(QStringLiteral("col %1").arg(c));
            for (int r = 0; r < rows; ++r) {
                w->getColumn(c)->setDataValue(r, c + r / 4.0);
                w->getColumn(c)->setFillBit(r);
            }
        }
    }
    w->getPostedNoteText() = note;
    w->clearUndoStack();
    w->setWindowChanged(false);
    return w;
}

// A line plot whose windows carry fits, added once the plot is built.
inline PlotWindow *linePlotWithFits(const QVector<DataWindow *> &windows);

// A line plot of column 1 against column 0 of each window, built, with a
// box, a table, a custom colour, 200 % zoom, the tools hidden and export
// settings away from their defaults.
inline PlotWindow *linePlot(const QVector<DataWindow *> &windows)
{
    installOnce();
    PlotWindow *window =
        app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), 1, false, false);
    if (!window)
        return nullptr;
    window->setNoUndo(true);
    PlotSelection &selection = window->getPlotSelection();
    selection.init();
    for (int g = 0; g < windows.size(); ++g) {
        selection.m_dataWindowId[g] = selection.m_winRef[g] = windows.at(g)->getWindowId();
        selection.m_numColumns[g] = 2;
        selection.m_columns[g][0] = 0;
        selection.m_columns[g][1] = 1;
        selection.m_startRow[g] = 0;
        selection.m_endRow[g] = windows.at(g)->getRowCount() - 1;
    }
    selection.m_numGroups = qint16(windows.size());
    Plot *plot = window->getPlot();
    // A plot that was never built holds no build attributes, which a read
    // fills in; built or read once, its record keeps its bytes.
    if (windows.isEmpty())
        plot->getPlotSettings().clearBuildSettings();
    else
        plot->buildPlot(1, false, false, false, 0);
    plot->doAddObject(PlotObject(new BoxObject(QRectF(100, 120, 900, 600), Attributes())), 1, -1, -1);
    MPTable table;
    table.setTableSize(2, 2, true);
    table.setCellText(0, 0, QStringLiteral("a"));
    table.setCellText(1, 1, QStringLiteral("b"));
    plot->doAddObject(PlotObject(new TableObject(QPointF(400, 500), table, Attributes())), 1, -1, -1);
    QVector<QColor> colors = plot->getColorTable();
    colors[20] = QColor(12, 34, 56, 78);
    plot->setColorTable(colors);
    window->setPlotZoom(200);
    window->setPlotToolVisible(false);
    ImageSettings settings = window->getImageSettings();
    settings.sameAsPlotWindow = false;
    settings.useFrameSize = true;
    settings.frameSize = QSizeF(350, 275);
    settings.scalePercent = 417;
    settings.screenRatio = 7;
    settings.dpiIndex = 5;
    settings.imageHasColor = false;
    window->setImageSettings(settings);
    plot->getToolAttributes().foreColor = 12;
    plot->setLineToolArrowStyle(3);
    window->setNoUndo(false);
    window->clearUndoStack();
    window->setWindowChanged(true);
    return window;
}

inline PlotWindow *linePlotWithFits(const QVector<DataWindow *> &windows)
{
    PlotWindow *window = linePlot(windows);
    for (DataWindow *w : windows)
        addFits(w);
    return window;
}

inline QByteArray plotBytes(PlotWindow *window, bool withData)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    if (doSaveAsPlotVersion(stream, window, PlotFile::CurrentVersion, withData) != 0)
        return QByteArray();
    return buffer.data();
}

// Reads bytes as a plot-file stream into a new hidden window; null on failure.
inline PlotWindow *readPlot(const QByteArray &bytes, int &result)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    bool report = true;
    int version = 0;
    return readPlotWindowFromStream(stream, report, version, result);
}

inline void closeEverything()
{
    app()->closeAllPlotWindows(MP::DiscardChanges);
    for (const QPointer<QWidget> &entry : QVector<QPointer<QWidget>>(GetDataWindowList()))
        if (auto *w = qobject_cast<DataWindow *>(entry.data()))
            w->closeWindow(MP::DiscardChanges);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace PlotFileTest
