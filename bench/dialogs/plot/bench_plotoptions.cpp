// Previews of the variable settings and plot options dialogs, each beside the
// build it asks for, of the same plot in the same run: a line colour change
// on a plot of four variables of 250,000 points each, and a histogram of
// 1,000,000 values switched from a number of bins to a bin size. Opening and
// closing the dialogs (with the Cancel that puts the plot back) are not
// timed.

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "data/window/DataWindow.h"
#include "dialogs/plot/PlotDialogSupport.h"
#include "dialogs/plot/PlotOptionsDialog.h"
#include "dialogs/plot/VariableSettingsDialog.h"
#include "plot/build/PlotRebuild.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotTypes.h"
#include "support/MPBenchMain.h"
#include "widgets/controls/ColorPickers.h"

#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <memory>

namespace
{

const int LineRows = 250000;
const int HistogramRows = 1000000;

DataWindow *window(int columns, int rows)
{
    DataWindow *d = MPApplication::instance()->createNewDataWindow(columns, rows, false, false);
    for (int c = 0; c < columns; ++c) {
        d->changeDataType(c, MP::DoubleType, false);
        AbstractDataColumn *col = d->getColumn(c).data();
        for (int r = 0; r < rows; ++r) {
            col->setDataValue(r, c == 0 ? r * 0.001 : c + std::sin(r * 0.001 * c));
            col->setFillBit(r);
        }
    }
    return d;
}

std::unique_ptr<Plot> plotOver(int type, DataWindow *w, int columns, int rows, int first,
                               const std::function<void(PlotSettings &)> &setup)
{
    installPlotRebuild();
    MPApplication::setMessageBoxHook([](QMessageBox &) { return int(QMessageBox::Ok); });
    auto plot = std::make_unique<Plot>(GetMasterPlotSettings(), type, nullptr);
    plot->getPlotSettings().initDimensions(QRectF(0, 0, 500, 400));
    PlotSelection &sel = plot->getPlotSelection();
    sel.m_numGroups = 1;
    sel.m_dataWindowId[0] = sel.m_winRef[0] = GetIdFromDataWindow(w);
    sel.m_numColumns[0] = qint16(columns - first);
    for (int c = first; c < columns; ++c)
        sel.m_columns[0][c - first] = qint16(c);
    sel.m_startRow[0] = 0;
    sel.m_endRow[0] = rows - 1;
    setup(plot->getPlotSettings());
    plot->buildPlot(1, false, false, false, 0);
    return plot;
}

// A line plot of X and four Ys, lines only.
std::unique_ptr<Plot> linePlot()
{
    static DataWindow *w = window(5, LineRows);
    return plotOver(PlotTypes::Line, w, 5, LineRows, 0, [](PlotSettings &s) {
        for (VariableSettings &v : s.variables) {
            v.main.markerShow = 0;
            v.main.lineStyle = 0;
            v.xDrop.style = v.yDrop.style = 8;
        }
    });
}

// A histogram of one column, binned by a number of bins.
std::unique_ptr<Plot> histogram()
{
    static DataWindow *w = window(2, HistogramRows);
    return plotOver(PlotTypes::Histogram, w, 2, HistogramRows, 1, [](PlotSettings &s) {
        s.generalOptions.histogramOptions.bits = HistogramOptions::ByNumber;
    });
}

// Times only the Preview click of each dialog that make builds (with its
// edit made); the Cancel that puts the plot back is not timed.
template <class Make> void timePreviews(benchmark::State &state, Plot *plot, const QString &title, Make make)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            PlotDialogSession session(plot, title);
            int mode = 0;
            auto dialog = make(mode, session);
            DataDialogRunner::setHook([&](QDialog &) {
                state.ResumeTiming();
                dialog->ui.previewButton->click();
                state.PauseTiming();
                dialog->reject();
            });
            session.run(*dialog, mode);
            DataDialogRunner::setHook(nullptr);
        }
        state.ResumeTiming();
    }
}

void BM_BuildKind2(benchmark::State &state)
{
    auto plot = linePlot();
    for (auto _ : state) {
        plot->buildPlot(2, false, false, false, 0);
        benchmark::DoNotOptimize(plot->getPlotPic().bytes().constData());
    }
    state.SetItemsProcessed(state.iterations() * LineRows * 4);
}
BENCHMARK(BM_BuildKind2)->Unit(benchmark::kMillisecond);

void BM_VariableSettingsPreview(benchmark::State &state)
{
    auto plot = linePlot();
    int colour = 2;
    timePreviews(state, plot.get(), QStringLiteral("Variable Settings"), [&](int &mode, PlotDialogSession &session) {
        auto d = std::make_unique<VariableSettingsDialog>(plot->getPlotSettings(), mode, 0, plot.get(), nullptr,
                                                          &session);
        d->ui.lineColorCombo->receiveSelectionChanged(colour++ % 20 + 1);
        return d;
    });
    state.SetItemsProcessed(state.iterations() * LineRows * 4);
}
BENCHMARK(BM_VariableSettingsPreview)->Unit(benchmark::kMillisecond);

void BM_BuildHistogramKind4(benchmark::State &state)
{
    auto plot = histogram();
    GeneralPlotOptions &o = plot->getPlotSettings().generalOptions;
    for (auto _ : state) {
        state.PauseTiming();
        o.histogramOptions.bits = HistogramOptions::BySize | HistogramOptions::SizeChosen;
        state.ResumeTiming();
        plot->buildPlot(4, true, false, false, 0);
        benchmark::DoNotOptimize(plot->getPlotPic().bytes().constData());
        state.PauseTiming();
        o.histogramOptions.bits = HistogramOptions::ByNumber;
        plot->buildPlot(4, true, false, false, 0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * HistogramRows);
}
BENCHMARK(BM_BuildHistogramKind4)->Unit(benchmark::kMillisecond);

void BM_HistogramBySizePreview(benchmark::State &state)
{
    auto plot = histogram();
    timePreviews(state, plot.get(), QStringLiteral("Plot Options"), [&](int &mode, PlotDialogSession &session) {
        auto d = std::make_unique<PlotOptionsDialog>(plot->getPlotSettings(), mode, plot.get(), nullptr, &session);
        d->ui.binSizeButton->click();
        return d;
    });
    state.SetItemsProcessed(state.iterations() * HistogramRows);
}
BENCHMARK(BM_HistogramBySizePreview)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
