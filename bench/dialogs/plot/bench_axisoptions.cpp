// The axis options dialog over a line plot of 1,000,000 points: a Preview
// of a change of X to a log scale, and that Preview followed by Cancel
// (which puts the plot back and rebuilds it once), beside one mode-0 build
// of the same plot in the same run, on its linear X and on the log X the
// Preview asks for (the work a Preview cannot leave out: a logarithm of
// every X). Opening and closing the dialog are not timed on either side.

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "data/window/DataWindow.h"
#include "dialogs/plot/AxisOptionsDialog.h"
#include "dialogs/plot/PlotDialogSupport.h"
#include "plot/build/PlotRebuild.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotTypes.h"
#include "support/MPBenchMain.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>

#include <cmath>
#include <memory>

namespace
{

const int Rows = 1000000;

DataWindow *window()
{
    static DataWindow *w = [] {
        DataWindow *d = MPApplication::instance()->createNewDataWindow(2, Rows, false, false);
        for (int c = 0; c < 2; ++c) {
            d->changeDataType(c, MP::DoubleType, false);
            AbstractDataColumn *col = d->getColumn(c).data();
            // Positive values, so that a log X axis shows them all.
            for (int r = 0; r < Rows; ++r) {
                col->setDataValue(r, c == 0 ? 1 + r * 0.001 : 2 + std::sin(r * 0.001));
                col->setFillBit(r);
            }
        }
        return d;
    }();
    return w;
}

std::unique_ptr<Plot> linePlot(int xScale = Axis::Linear)
{
    installPlotRebuild();
    MPApplication::setMessageBoxHook([](QMessageBox &) { return int(QMessageBox::Ok); });
    auto plot = std::make_unique<Plot>(GetMasterPlotSettings(), PlotTypes::Line, nullptr);
    plot->getPlotSettings().initDimensions(QRectF(0, 0, 500, 400));
    PlotSelection &sel = plot->getPlotSelection();
    DataWindow *w = window();
    sel.m_numGroups = 1;
    sel.m_dataWindowId[0] = sel.m_winRef[0] = GetIdFromDataWindow(w);
    sel.m_numColumns[0] = 2;
    sel.m_columns[0][0] = 0;
    sel.m_columns[0][1] = 1;
    sel.m_startRow[0] = 0;
    sel.m_endRow[0] = Rows - 1;
    for (VariableSettings &v : plot->getPlotSettings().variables) {
        v.main.markerShow = 0;
        v.main.lineStyle = 0;
        v.xDrop.style = v.yDrop.style = 8;
    }
    plot->getPlotSettings().axisOptions.x.scale = xScale;
    plot->buildPlot(1, false, false, false, 0);
    return plot;
}

// What the build made, so that the Preview's build and the reference show
// the same picture over the same X limits.
void reportBuild(benchmark::State &state, const Plot &plot)
{
    state.counters["pictureMB"] = plot.getPlotPic().bytes().size() / 1e6;
    state.counters["xmin"] = plot.getPlotSettings().axisOptions.x.limits.min;
    state.counters["xmax"] = plot.getPlotSettings().axisOptions.x.limits.max;
}

// range(0) is the X axis' scale.
void BM_BuildLinePlot(benchmark::State &state)
{
    auto plot = linePlot(int(state.range(0)));
    for (auto _ : state) {
        plot->buildPlot(0, false, false, false, 0);
        benchmark::DoNotOptimize(plot->getPlotPic().bytes().constData());
    }
    reportBuild(state, *plot);
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_BuildLinePlot)->ArgName("xScale")->Arg(Axis::Linear)->Arg(Axis::Log10)->Unit(benchmark::kMillisecond);

// The least a Preview and its Cancel can do: the build on the log X and
// the build back on the linear X.
void BM_BuildLogThenLinear(benchmark::State &state)
{
    auto plot = linePlot();
    Axis &x = plot->getPlotSettings().axisOptions.x;
    for (auto _ : state) {
        x.scale = Axis::Log10;
        plot->buildPlot(0, false, false, false, 0);
        x.scale = Axis::Linear;
        plot->buildPlot(0, false, false, false, 0);
        benchmark::DoNotOptimize(plot->getPlotPic().bytes().constData());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_BuildLogThenLinear)->Unit(benchmark::kMillisecond);

// range(0): 0 times the Preview only, 1 the Preview and the Cancel.
void BM_PreviewLogScale(benchmark::State &state)
{
    auto plot = linePlot();
    const bool withCancel = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        {
            PlotDialogSession session(plot.get(), MiscStrings::Misc960);
            int mode = 0;
            AxisOptionsDialog dialog(plot->getPlotSettings(), mode, 0, plot.get(), nullptr, &session);
            DataDialogRunner::setHook([&](QDialog &) {
                state.ResumeTiming();
                dialog.ui.axisScaleCombo->setCurrentIndex(Axis::Log10);
                dialog.ui.previewButton->click();
                reportBuild(state, *plot);
                if (!withCancel)
                    state.PauseTiming();
                dialog.reject();
            });
            session.run(dialog, mode);
            if (withCancel)
                state.PauseTiming();
            DataDialogRunner::setHook(nullptr);
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_PreviewLogScale)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
