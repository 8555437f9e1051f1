#pragma once

#include "core/MPDefs.h"
#include "shell/MenuActionIds.h"

#include <QVector>

#include <functional>

class ColumnSelectionInfo;
class DataWindow;
class NumberFormat;
class QString;
class SliceDialogSettings;
class SortKey;

// What a data window needs from the dialogs, document files and plot windows
// above it. The application installs them at start-up; one left empty fails
// safe: its dialog answers as cancelled, a save saves nothing, no plot is
// archived or drawn from the window, no general fit name is known, and no
// palette or plot follows the window.
struct DataWindowServices
{
    // The dialogs answer true when accepted; what they ask for lands in the
    // application's settings or in their arguments.
    std::function<bool(DataWindow *window)> askAddRows;
    std::function<bool(DataWindow *window)> askAddColumns;
    std::function<bool(DataWindow *window)> askGoToCell;
    std::function<bool(const NumberFormat &format, MP::DataTypes dataType, DataWindow *window)> askSeries;
    std::function<bool(QVector<ColumnSelectionInfo> &columns, QVector<SortKey> &keys, DataWindow *window)> askSort;
    std::function<bool(SliceDialogSettings &settings, QVector<ColumnSelectionInfo> &columns, int slicingColumn,
                       QVector<SortKey> &keys, DataWindow *window)>
        askSlice;

    // Save and Save As of the window's data file; true on failure or cancel.
    std::function<bool(DataWindow *window)> save;
    std::function<bool(DataWindow *window)> saveAs;

    // Archives every plot window drawn from the data window of that id.
    std::function<void(int dataWindowId)> archivePlots;
    // Whether the front plot window is drawn from the data window of that id.
    std::function<bool(int dataWindowId)> frontPlotDrawsFrom;
    // The index of the general fit of that name in the active plot window's
    // library; -1 when there is no plot window or no such fit.
    std::function<int(const QString &name)> generalFitIndex;

    // The column-format palette: brought up to the front data window's
    // selection, and shown (where the user has it switched on) or hidden as
    // the front window changes.
    std::function<void()> updateColumnFormatPalette;
    std::function<void(bool show)> showColumnFormatPalette;
    // Lets the front plot window follow the data window of that id.
    std::function<void(int dataWindowId, bool force, bool fullUpdate)> autoRefresh;
};

const DataWindowServices &dataWindowServices();
void installDataWindowServices(DataWindowServices services);

// The Functions-menu commands carried out wholly above data (the statistics
// and the binning dialogs). A command nobody installed does nothing.
using DataWindowCommand = std::function<void(DataWindow *window)>;
// Answers the command it replaces.
DataWindowCommand installDataWindowCommand(MenuActionIds::IdList id, DataWindowCommand command);
void runDataWindowCommand(MenuActionIds::IdList id, DataWindow *window);
