#pragma once

// One run of a plot's fits on arbitrary bytes, shared by the fuzz target and
// the test that replays stored inputs: a small data window of arbitrary and
// special values, a plot of some type whose selection may name columns and
// rows outside the window, fit lists with foreign kinds, display ids, point
// counts and orders, and arbitrary fit options; then the Curve Fit command
// (the selections dialog ticking rows as the bytes say), a recalculation and
// a rebuild that recomputes the fits. Afterwards the order list must be
// sound and every stored curve value finite or the undefined marker.

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "curvefit/CurveFitChoices.h"
#include "curvefit/CurveFitDialog.h"
#include "curvefit/FitOptionDialogs.h"
#include "data/window/DataWindow.h"
#include "plot/build/PlotRebuild.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotTypes.h"
#include "plot/windows/PlotWindow.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSize>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <list>

namespace PlotFitFuzz
{

inline bool &stopOnFailure()
{
    static bool stop = true;
    return stop;
}

inline int &failureCount()
{
    static int count = 0;
    return count;
}

inline void fail()
{
    ++failureCount();
    if (stopOnFailure())
        std::abort();
}

struct Input {
    const uint8_t *data;
    size_t size;
    // Largest curve point count a wide count gives, 0 for none (see pointCount).
    int countLimit = 0;
    size_t at = 0;
    uint8_t byte() { return at < size ? data[at++] : 0; }
    int number(int range) { return range > 0 ? byte() % range : 0; }
    int signedWide()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | byte();
        int32_t s;
        std::memcpy(&s, &v, sizeof s);
        return s;
    }
    // A curve point count from four bytes. Unbounded, a sixth of all inputs
    // ask for the program's limit of a million points, drawn in every
    // rebuild; bounded, a count within the limit stays as it is and a larger
    // one keeps its sign and a magnitude up to the limit halved as many
    // times as its low four bits say, so that most are small and every size
    // to the limit stays reachable.
    int pointCount()
    {
        const int wide = signedWide();
        if (countLimit <= 0 || (wide >= -countLimit && wide <= countLimit))
            return wide;
        const uint32_t bits = uint32_t(wide);
        const int magnitude = int((bits >> 4) % uint32_t(countLimit + 1)) >> (bits & 15);
        return wide < 0 ? -magnitude : magnitude;
    }
    double value()
    {
        const int code = byte();
        switch (code % 16) {
        case 0: return std::numeric_limits<double>::quiet_NaN();
        case 1: return std::numeric_limits<double>::infinity();
        case 2: return -1e300;
        case 3: return 1.79e308;
        case 4: return 0;
        case 5: return -(code / 16);
        case 6: return 1e-300;
        default: return (code / 16) + (byte() % 8) * 0.25;
        }
    }
};

// Where a run gets its windows and where they go after the run: the test
// makes new ones and closes them; the fuzz target keeps a plot window of
// each type and data windows of the sizes most inputs ask for across
// inputs, each given its first state back after a run.
struct Windows {
    std::function<PlotWindow *(int type)> get = [](int type) {
        return MPApplication::instance()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), type, false,
                                                           false);
    };
    std::function<void(PlotWindow *)> done = [](PlotWindow *window) { window->closeWindow(MP::DiscardChanges); };
    // A hidden data window of a size, as the application makes one.
    std::function<DataWindow *(int columns, int rows)> data = [](int columns, int rows) {
        return MPApplication::instance()->createNewDataWindow(columns, rows, false, false);
    };
    std::function<void(DataWindow *)> dataDone = [](DataWindow *window) { window->closeWindow(MP::DiscardChanges); };
};

// Hidden data windows kept across inputs, of the last few sizes asked for.
// Making one (its note editor and menu bar) was over a quarter of an
// input's time, and half the inputs of a grown corpus ask for one size.
// After an input the kept window's cells and fits are emptied, and it must
// then hold what it held when it was made (size, columns of numbers with
// their first titles and formats, no note) with its grid still put off, or
// it is closed and the next input of its size gets a new one. The check
// reads the window, not its data file: writing that makes the grid, which
// a new hidden window makes only when asked about it (as a general fit's
// calculation asks for its selection), and which cost more than the window.
class KeptDataWindows
{
public:
    DataWindow *get(int columns, int rows)
    {
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it->columns == columns && it->rows == rows && it->window) {
                kept.splice(kept.begin(), kept, it);
                return kept.front().window;
            }
        DataWindow *window = MPApplication::instance()->createNewDataWindow(columns, rows, false, false);
        if (!window)
            return nullptr;
        // The run makes every column one of numbers first.
        Kept k{window, columns, rows, window->size(), {}};
        for (int c = 0; c < columns; ++c) {
            window->changeDataType(c, MP::DoubleType, false);
            k.infos.append(window->getColumn(c)->getColumnInfo());
        }
        window->clearUndoStack();
        window->setWindowChanged(false);
        kept.push_front(k);
        if (kept.size() > Keep) {
            close(kept.back().window);
            kept.pop_back();
        }
        return window;
    }

    void done(DataWindow *window)
    {
        auto it = std::find_if(kept.begin(), kept.end(), [window](const Kept &k) { return k.window == window; });
        if (it == kept.end()) {
            close(window);
            return;
        }
        const bool gridMade = it->window && !it->window->isGridDeferred();
        if (gridMade || !restore(*it)) {
            droppedCount += !gridMade;
            close(window);
            kept.erase(it);
        }
    }

    // How many kept windows with their grid still put off failed to come
    // back to their first state.
    int dropped() const { return droppedCount; }

    void closeAll()
    {
        for (Kept &k : kept)
            close(k.window);
        kept.clear();
    }

private:
    struct Kept {
        QPointer<DataWindow> window;
        int columns;
        int rows;
        QSize size;
        QVector<ColumnInfo> infos;
    };

    static void close(DataWindow *window)
    {
        if (window)
            window->closeWindow(MP::DiscardChanges);
    }

    static bool restore(Kept &k)
    {
        DataWindow *w = k.window;
        if (!w || w->getColumnCount() != k.columns || w->getRowCount() != k.rows ||
            w->size() != k.size || !w->getPostedNoteText().isEmpty())
            return false;
        for (int c = 0; c < k.columns; ++c) {
            const DataColumnPtr column = w->getColumn(c);
            if (column->getDataType() != MP::DoubleType || !(column->getColumnInfo() == k.infos[c]))
                return false;
            column->clearCurveFitList();
            for (int r = 0; r < k.rows; ++r) {
                column->clearValue(r);
                column->setFillValue(r, 0);
            }
        }
        w->clearUndoStack();
        w->setWindowChanged(false);
        return true;
    }

    // The sizes a grown corpus asks for most (16 of its 74) make nine tenths
    // of its inputs. Each window alive slows every dialog's close, which
    // walks all widgets, yet 16 ran faster than eight (522 inputs a second
    // against 489).
    enum { Keep = 16 };
    std::list<Kept> kept;
    int droppedCount = 0;
};

// The axes of the plot windows the fuzz target keeps: no tick labels, ticks
// or grid lines. The input's axis limits, which the fits' ranges follow,
// often give an axis the most steps it may have (2000), and laying out their
// labels and lines in every rebuild was three quarters of the target's time;
// the fits never read them, and the plot-file, plot-script and label targets
// fuzz them. The stored inputs replay with these axes too, as the target
// found them, and with the program's.
inline void plainAxes(PlotSettings &settings)
{
    AxisOptions &a = settings.axisOptions;
    for (Axis *axis : {&a.x, &a.y, &a.x2, &a.y2}) {
        axis->labelPlacement = Axis::NoLabels;
        for (ATics *tics : {&axis->majorTics, &axis->minorTics}) {
            tics->inside = tics->outside = false;
            tics->gridKind = ATics::NoGrid;
        }
    }
}

inline bool curveIsSound(const RegInfo &fit)
{
    for (const QVector<double> *points : {&fit.xPoints, &fit.yPoints})
        for (double v : *points)
            if (std::isnan(v) || std::isinf(v))
                return false;
    return true;
}

// A limit above the counts at which a count changes the program's path (a
// smoothing window grows with the count up to 5000 points) but far below a
// million.
enum { FuzzCountLimit = 6000 };

// The Curve Fit command through its selections dialog, rows ticked as the
// bits of ticks say and every nested dialog answered from the input.
inline void runCurveFitDialog(Plot &plot, int kind, int ticks, Input &in)
{
    DataDialogRunner::setHook([&in, ticks](QDialog &d) {
        if (auto *c = qobject_cast<CurveFitDialog *>(&d)) {
            for (int r = 0; r < c->rows(); ++r)
                c->table()->item(r, 1)->setCheckState((ticks >> (r % 8)) & 1 ? Qt::Checked : Qt::Unchecked);
            c->accept();
        } else if (auto *box = d.findChild<QSpinBox *>()) {
            // The first box of a fit options dialog is its point count; the
            // others (order, smoothing) hold ranges within the limit.
            box->setValue(in.pointCount());
            d.accept();
        } else {
            d.reject();
        }
    });
    plot.selectCurveFit(kind);
    DataDialogRunner::setHook(nullptr);
}

// The Curve Fit command for a kind as its selections dialog leaves it when
// accepted with the rows ticked as the bits of ticks say (row r, bit r mod
// 8), a new fit getting the plot's order and smoothing as a shift-click
// gives them: the rows are the plotted Y variables, a ticked one without a
// fit of the kind gains one, an unticked one with a fit loses it, and the
// fits added are computed in one undo step, by the command's own code
// without its dialog (curvefit/CurveFitChoices.h). Building the dialog and its
// table was more than a quarter of the fuzz target's time; its own path is
// taken by a quarter of the inputs there and by every stored one.
inline void fitAsAccepted(Plot &plot, int kind, int ticks)
{
    if (plot.getPlotSelection().groupCount() == 0 || !CurveFitChoices::isCommandKind(kind))
        return;
    plot.pushFitStep([&] {
        const CFitOptions &options = plot.getPlotSettings().fitOptions;
        const QVector<CurveFitRow> rows =
            CurveFitChoices::rows(plot, kind, options.polynomialOrder, options.smoothing, CurveFitDialog::MaxRows);
        QVector<VarInfo> variables;
        QVector<RListInfo> params;
        QVector<bool> ticked, edited;
        for (int r = 0; r < rows.size(); ++r) {
            variables.append(rows[r].variable);
            params.append(rows[r].params);
            ticked.append((ticks >> (r % 8)) & 1);
            // Ticking a row that was ticked already changes nothing.
            edited.append(ticked.last() && !rows[r].hasFit);
        }
        if (CurveFitChoices::apply(kind, variables, params, ticked, edited))
            CurveFitChoices::compute(plot, kind);
        emit plot.rebuildThePlot(0, false, false, false, 0);
    });
}

// countLimit bounds the curve point counts taken from four bytes (0: not at
// all, as the stored inputs were found). With byChoice a byte after the
// ticks sends one input in four through the Curve Fit dialog and the others
// to fitAsAccepted; without it (the stored inputs) every input goes through
// the dialog, as they were found.
inline void runOne(const uint8_t *data, size_t size, const Windows &windows = Windows(), int countLimit = 0,
                   bool byChoice = false)
{
    static bool installed = false;
    if (!installed) {
        installPlotRebuild();
        installed = true;
    }
    Input in{data, size, countLimit};
    const int columns = 1 + in.number(6);
    const int rows = 1 + in.number(40);
    DataWindow *window = windows.data(columns, rows);
    if (!window)
        return;
    for (int c = 0; c < columns; ++c) {
        window->changeDataType(c, MP::DoubleType, false);
        for (int r = 0; r < rows; ++r) {
            if (in.number(5) == 0)
                continue;
            window->getColumn(c)->setDataValue(r, in.value());
            window->getColumn(c)->setFillBit(r);
            if (in.number(9) == 0)
                window->getColumn(c)->setMaskBit(r);
        }
    }
    static const int types[] = {1, 2, 5, 7, 10, 13, 14, 18, 19, 22, 29};
    const int type = types[in.number(int(sizeof types / sizeof *types))];
    PlotWindow *plotWindow = windows.get(type);
    if (!plotWindow) {
        windows.dataDone(window);
        return;
    }
    Plot &plot = *plotWindow->getPlot();
    PlotSelection &sel = plotWindow->getPlotSelection();
    const int groups = 1 + in.number(3);
    const int id = GetIdFromDataWindow(window);
    for (int g = 0; g < groups; ++g) {
        sel.m_dataWindowId[g] = sel.m_winRef[g] = in.number(8) == 0 ? id + 1000 : id;
        const int n = 1 + in.number(5);
        sel.m_numColumns[g] = qint16(n);
        for (int k = 0; k < n; ++k) {
            sel.m_columns[g][k] = qint16(in.number(columns + 2) - 1);
            sel.m_roleFlags[g][k] = qint16(in.number(3) == 0);
        }
        sel.m_startRow[g] = in.number(4) == 0 ? in.signedWide() : in.number(rows);
        sel.m_endRow[g] = in.number(4) == 0 ? in.signedWide() : in.number(rows + 3);
        sel.m_groupFlags[g] = in.number(4) == 0 ? qint32(0x80000000u) : 0;
    }
    sel.m_numGroups = qint16(groups);
    PlotSettings &s = plot.getPlotSettings();
    s.fitOptions.numPoints = in.number(3) == 0 ? in.pointCount() : 2 + in.number(200);
    s.fitOptions.options = in.number(8);
    s.fitOptions.polynomialOrder = in.number(14) - 2;
    s.fitOptions.smoothing = in.signedWide();
    if (in.number(4) == 0) {
        s.axisOptions.x.scale = short(in.number(4));
        s.axisOptions.x.limits.min = in.value();
        s.axisOptions.x.limits.max = in.value();
    }
    // Fits as a damaged file may hold them.
    const int fits = in.number(6);
    for (int f = 0; f < fits; ++f) {
        const int column = in.number(columns);
        RegInfo fit(in.number(6) == 0 ? in.signedWide() : in.number(12));
        fit.order = in.number(4) == 0 ? in.signedWide() : in.number(11);
        fit.displayId = in.number(3) == 0 ? in.signedWide() : in.number(8) - 1;
        fit.pointCount = in.number(3) == 0 ? in.pointCount() : in.number(3) * 50;
        fit.weightInfo = WeightInfo(in.value(), in.value(), in.signedWide());
        window->getCurveFitList(column).append(fit);
    }
    plot.buildPlot(1, false, false, false, 0);
    const int kind = in.number(11);
    const int ticks = in.byte();
    if (byChoice && in.number(4) != 0)
        fitAsAccepted(plot, kind, ticks);
    else
        runCurveFitDialog(plot, kind, ticks, in);
    plot.doRecalcDirtyCurveFits(in.number(2) == 0);
    plot.buildPlot(0, true, false, false, 0);
    if (plotWindow->undoStack()->canUndo())
        plotWindow->undoStack()->undo();
    if (!plot.checkOrderList().isEmpty())
        fail();
    for (int c = 0; c < window->getColumnCount(); ++c)
        for (const RegInfo &fit : window->getCurveFitList(c))
            if (!curveIsSound(fit))
                fail();
    windows.done(plotWindow);
    windows.dataDone(window);
    // Closed windows and every event posted go at the next turn of the event
    // loop, which a run of many inputs never reaches: without this each input
    // leaves its windows to every later one, and each new event is compared
    // with every one queued before it.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace PlotFitFuzz
