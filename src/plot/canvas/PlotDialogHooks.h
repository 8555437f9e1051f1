#pragma once

#include <functional>

class Plot;
class QMenu;

// The option dialogs and the fit removal are built above the canvas; the
// canvas's popups and editors reach them through these entries, which the
// plot builders install at start-up. An entry left empty opens nothing.
struct PlotDialogHooks {
    std::function<bool(Plot &, int axisId)> axisOptions;
    std::function<bool(Plot &, int variable)> variableSettings;
    std::function<bool(Plot &)> plotView;
    std::function<bool(Plot &)> rulerGrid;
    std::function<bool(Plot &, int entry)> editArrow;
    std::function<bool(Plot &, int entry)> editLayout;
    std::function<void(Plot &, int variable)> removeCurveFit;
    // Fills the layout popup's Select Plot submenu with the plot windows and
    // makes its choice place that plot; the application installs it.
    std::function<void(QMenu &)> layoutPlotMenu;
};

PlotDialogHooks &plotDialogHooks();

// The dialog's answer; false when no dialog is installed.
bool RunPlotDialog(const std::function<bool(Plot &)> &hook, Plot &plot);
bool RunPlotDialog(const std::function<bool(Plot &, int)> &hook, Plot &plot, int code);
