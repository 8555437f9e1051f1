#pragma once

#include "resources/FileTypes.h"

#include <QString>
#include <functional>

class LayoutWindow;
class QFileInfo;
class QIODevice;
class PlotScriptWindow;
class PlotWindow;
class WindowBase;

// The writers of plot, layout, picture and plot-script files, which the save
// commands call. A writer is installed here by the code that provides it;
// while a slot is empty, saving that kind says that it cannot be done yet.
// Each writer answers true when it failed.
struct DocumentWriters {
    std::function<bool(PlotWindow *window, const QString &path, int version, bool withData)> plot;
    std::function<bool(LayoutWindow *window, const QString &path, int version, bool savePlots)> layout;
    std::function<bool(WindowBase *window, const QString &path, FileTypes::FileTypeId type)> image;
    std::function<bool(PlotScriptWindow *window, const QString &path)> plotScript;
};
DocumentWriters &documentWriters();

// The readers the open commands call for the kinds whose reader stands above
// the document files, installed the same way. A reader answers the file
// commands' result code (0 success, 12 read error, 16 unsupported version)
// and the file version it found. While a slot is empty, opening that kind
// fails with the version error.
struct DocumentReaders {
    std::function<int(QIODevice &file, const QFileInfo &info, PlotScriptWindow *window, bool &report, int &version)>
        plotScript;
};
DocumentReaders &documentReaders();

// Plot file versions written.
namespace MP {
enum SavePlotVersions { PlotFileV17 = 17, PlotFileV19 = 19, PlotFileV23 = 23 };
enum SaveLayoutVersions { LayoutFileV16 = 16, LayoutFileV17 = 17, LayoutFileV20 = 20 };
} // namespace MP

// Save and Save As of plot windows, the layout window and the plot-script
// window: true when nothing was saved (cancelled, refused or failed).
bool SavePlot(PlotWindow *window);
bool SavePlotAs(PlotWindow *window);
bool SaveLayout(LayoutWindow *window);
bool SaveLayoutAs(LayoutWindow *window);
bool SaveScriptFile(PlotScriptWindow *window);
bool SaveScriptFileAs(PlotScriptWindow *window);
