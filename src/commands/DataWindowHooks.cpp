/*
 * Hands the data windows the functions through which they reach dialogs, files, plots and
 * statistics, so they can call these without naming them. installDataWindowHooks fills one
 * DataWindowServices record, installs it, then registers the statistics commands by menu id and
 * the macro menu of the grids. The helpers above it look up the application and the plots when
 * they are called, and give a neutral answer or do nothing when there is none.
 */
#include "commands/DataWindowHooks.h"

#include "data/grid/MacroPopup.h"
#include "data/window/DataWindow.h"
#include "data/window/DataWindowServices.h"
#include "dialogs/data/AddRows.h"
#include "dialogs/data/BinData.h"
#include "dialogs/data/CreateSeries.h"
#include "dialogs/data/GoToCell.h"
#include "dialogs/data/SliceDialog.h"
#include "dialogs/data/SortDialog.h"
#include "docfiles/DocumentServices.h"
#include "formula/CalcEqnList.h"
#include "plot/windows/GalleryPlot.h"
#include "plot/windows/PlotWindow.h"
#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/WindowLookup.h"
#include "statistics/DataWindowStatistics.h"

namespace
{

// Runs a data dialog made from the arguments; true when it was accepted.
template <class Dialog, class... Args> bool ask(Args... args)
{
    // The dialog lives just for this call, so its answers must reach the caller through the window
    // or through reference arguments. Args are named explicitly below for that reason: deduced,
    // they would be copies, and a sort key chosen in the dialog would be lost.
    Dialog dialog(args...);
    return DataDialogRunner::exec(dialog) == QDialog::Accepted;
}

void archivePlots(int dataWindowId)
{
    MPApplication *app = MPApplication::instance();
    if (!app)
        return;
    // A copy: archiving may hide plots and so reorder the live lists.
    const QVector<QPointer<QWidget>> plots = GetPlotWindowList();
    // A plot destroyed during the loop turns its QPointer null; the cast then gives null and the
    // entry is skipped.
    for (const QPointer<QWidget> &entry : plots) {
        auto *plot = qobject_cast<PlotWindow *>(entry.data());
        if (plot && plot->getPlotSelection().matchDataWindowID(dataWindowId))
            archivePlot(plot);
    }
}

// False as well when there is no application or the front plot window is missing.
bool frontPlotDrawsFrom(int dataWindowId)
{
    MPApplication *app = MPApplication::instance();
    const auto *plot =
        app ? qobject_cast<const PlotWindow *>(FindFrontWindowOfType(PlotWindowType, false, true)) : nullptr;
    return plot && plot->getPlotSelection().matchDataWindowID(dataWindowId);
}

// Looks in the active plot's own fit table, so the index holds for that plot alone; -1 when no
// plot is active.
int generalFitIndex(const QString &name)
{
    const MPApplication *app = MPApplication::instance();
    const PlotWindow *plot = app ? GetPlotWindowFromId(GetActivePlotWindowId()) : nullptr;
    return plot ? plot->getGeneralFitTable().matchFitName(name) : -1;
}

void popMacroMenu(QPoint globalPosition)
{
    MPApplication *app = MPApplication::instance();
    if (CalcEqnList *macros = app ? GetMacroList() : nullptr)
        macros->doPopMacroMenu(globalPosition);
}

} // namespace

void installDataWindowHooks()
{
    DataWindowServices services;
    services.askAddRows = ask<AddRows, DataWindow *>;
    services.askAddColumns = ask<AddColumns, DataWindow *>;
    services.askGoToCell = ask<GoToCell, DataWindow *>;
    services.askSeries = ask<CreateSeries, const NumberFormat &, MP::DataTypes, DataWindow *>;
    services.askSort = ask<SortDialog, QVector<ColumnSelectionInfo> &, QVector<SortKey> &, DataWindow *>;
    services.askSlice = ask<SliceDialog, SliceDialogSettings &, QVector<ColumnSelectionInfo> &, int,
                            QVector<SortKey> &, DataWindow *>;
    services.save = SaveData;
    services.saveAs = SaveDataAs;
    services.archivePlots = archivePlots;
    services.frontPlotDrawsFrom = frontPlotDrawsFrom;
    services.generalFitIndex = generalFitIndex;
    // The application is asked for at each call and not captured here, so the function holds no
    // pointer that could outlive it.
    services.updateColumnFormatPalette = [] {
        if (MPApplication *app = MPApplication::instance())
            app->updateColumnFormatPalette();
    };
    services.showColumnFormatPalette = [](bool show) {
        if (MPApplication *app = MPApplication::instance())
            app->showColumnFormatPalette(show);
    };
    services.autoRefresh = [](int dataWindowId, bool force, bool fullUpdate) {
        if (MPApplication *app = MPApplication::instance())
            app->callAutoRefresh(dataWindowId, force, fullUpdate);
    };
    // The record is moved away here, so each member has to be set above this call.
    installDataWindowServices(std::move(services));

    using namespace MenuActionIds;
    installDataWindowCommand(Statistics, doDWSummaryStats);
    // The qualified form names the menu action even where another header brings in the same short
    // name.
    installDataWindowCommand(MenuActionIds::BinData, doDWBinData);
    installDataWindowCommand(MenuActionIds::StudentT, doStudentT);
    installDataWindowCommand(MenuActionIds::Wilcoxon, doWilcoxon);
    installDataWindowCommand(MenuActionIds::Anova, doAnova);
    installDataWindowCommand(KruskalWallis, doKruskalWallis);
    installDataWindowCommand(MenuActionIds::Friedman, doFriedman);

    MacroPopup::install(popMacroMenu);
}
