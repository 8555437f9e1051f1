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
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "statistics/DataWindowStatistics.h"

namespace {

template <class Dialog>
bool askSimple(DataWindow *window)
{
    Dialog dialog(window);
    return DataDialogRunner::exec(dialog) == QDialog::Accepted;
}

bool askSeries(const NumberFormat &format, MP::DataTypes dataType, DataWindow *window)
{
    CreateSeries dialog(format, dataType, window);
    return DataDialogRunner::exec(dialog) == QDialog::Accepted;
}

bool askSort(QVector<ColumnSelectionInfo> &columns, QVector<SortKey> &keys, DataWindow *window)
{
    SortDialog dialog(columns, keys, window);
    return DataDialogRunner::exec(dialog) == QDialog::Accepted;
}

bool askSlice(SliceDialogSettings &settings, QVector<ColumnSelectionInfo> &columns, int slicingColumn,
              QVector<SortKey> &keys, DataWindow *window)
{
    SliceDialog dialog(settings, columns, slicingColumn, keys, window);
    return DataDialogRunner::exec(dialog) == QDialog::Accepted;
}

void archivePlots(int dataWindowId)
{
    MPApplication *app = MPApplication::instance();
    if (!app)
        return;
    // A copy: archiving may hide plots and so reorder the live lists.
    const QVector<QPointer<QWidget>> plots = GetPlotWindowList();
    for (const QPointer<QWidget> &entry : plots) {
        auto *plot = qobject_cast<PlotWindow *>(entry.data());
        if (plot && plot->getPlotSelection().matchDataWindowID(dataWindowId))
            archivePlot(plot);
    }
}

bool frontPlotDrawsFrom(int dataWindowId)
{
    MPApplication *app = MPApplication::instance();
    const auto *plot =
        app ? qobject_cast<const PlotWindow *>(FindFrontWindowOfType(PlotWindowType, false, true)) : nullptr;
    return plot && plot->getPlotSelection().matchDataWindowID(dataWindowId);
}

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
    services.askAddRows = askSimple<AddRows>;
    services.askAddColumns = askSimple<AddColumns>;
    services.askGoToCell = askSimple<GoToCell>;
    services.askSeries = askSeries;
    services.askSort = askSort;
    services.askSlice = askSlice;
    services.save = SaveData;
    services.saveAs = SaveDataAs;
    services.archivePlots = archivePlots;
    services.frontPlotDrawsFrom = frontPlotDrawsFrom;
    services.generalFitIndex = generalFitIndex;
    installDataWindowServices(std::move(services));

    using namespace MenuActionIds;
    installDataWindowCommand(Statistics, doDWSummaryStats);
    installDataWindowCommand(MenuActionIds::BinData, doDWBinData);
    installDataWindowCommand(MenuActionIds::StudentT, doStudentT);
    installDataWindowCommand(MenuActionIds::Wilcoxon, doWilcoxon);
    installDataWindowCommand(MenuActionIds::Anova, doAnova);
    installDataWindowCommand(KruskalWallis, doKruskalWallis);
    installDataWindowCommand(MenuActionIds::Friedman, doFriedman);

    MacroPopup::install(popMacroMenu);
}
