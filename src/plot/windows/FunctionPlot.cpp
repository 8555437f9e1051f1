// Function plots: y = f(x) drawn from a hidden data window that the formula
// engine fills.

#include "plot/windows/GalleryPlot.h"

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "core/DashPatterns.h"
#include "core/NumberSettings.h"
#include "formula/CalcEqnList.h"
#include "formula/Calculator.h"
#include "formula/CalculatorDisplayKeeper.h"
#include "formula/FormulaMacros.h"
#include "formula/FormulaRunners.h"
#include "data/window/DataWindow.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/settings/DefaultPlotSettings.h"
#include "plot/settings/PlotTypes.h"
#include "plot/windows/PlotWindow.h"

#include <QString>
#include <QVector>

namespace
{

// The first line of a function's text, the only one plotted.
QString functionLine(const QString &function)
{
    QString line = function.trimmed();
    const QChar lf = GetConstNumberSettings().lfChar;
    for (const QChar end : {lf, QChar(QLatin1Char('\n')), QChar(QLatin1Char('\r'))})
        if (!end.isNull())
            line = line.section(end, 0, 0);
    return line.trimmed();
}

} // namespace

QVector<QString> functionStatements(const QString &function, bool assigned)
{
    const CalcEqnList *list = GetMacroList();
    FormulaMacros macros((list ? list->getEqnLibrary() : QString()) + QStringLiteral(";\nX = c0;\n"));
    // The line is cut before the expansion, which takes line ends for blanks.
    const QString expanded = macros.expandMacros((assigned ? QStringLiteral("c1 = ") : QString()) + functionLine(function));
    return getFormulaSections(expanded.section(GetConstNumberSettings().lfChar, 0, 0), QLatin1Char(';'));
}

namespace
{

// A data window that failed to fill is no use to any plot.
bool discardData(DataWindow *window, int &dataWindowId)
{
    window->clearUndoStack();
    window->closeWindow(MP::DiscardChanges);
    dataWindowId = -1;
    return true;
}

} // namespace

bool buildFunctionPlotData(FunctionPlotOptions &options, int &dataWindowId)
{
    MPApplication *app = MPApplication::instance();
    DataWindow *window = app->createNewDataWindow(2, 100, false, true);
    if (!window)
        return true;
    window->setIsArchived(true);
    dataWindowId = window->getWindowId();
    for (int column = 0; column < 2; ++column)
        if (window->changeDataType(column, MP::DoubleType, true))
            return discardData(window, dataWindowId);
    if (options.points > window->getMaxRows() && window->AddRows(options.points - window->getMaxRows()) != 0)
        return discardData(window, dataWindowId);
    const int rows = window->getMaxRows();
    if (rows > 0 && options.points > 0) {
        const double step = (options.xMax - options.xMin) / (options.points - 1);
        AbstractDataColumn *x = window->getColumn(0).data();
        for (int i = 0; i < rows && i < options.points; ++i) {
            x->setDataValue(i, options.xMin + i * step);
            x->setFilledNotMasked(i);
        }
    }
    const QVector<QString> statements = functionStatements(options.function, true);
    if (statements.isEmpty()) {
        ShowErrorMessage(ErrorStrings::Err93);
        window->callAutoRefresh();
        return discardData(window, dataWindowId);
    }
    Calculator *calculator = GetCalculator();
    const bool degrees = calculator->isDegreeMode();
    calculator->setDegRadMode(options.degrees != 0);
    bool failed = false;
    {
        // The formula's last value is the plot's, not the user's calculator's.
        CalculatorDisplayKeeper display(calculator);
        // The last statement of the line runs first.
        for (int i = statements.size() - 1; i >= 0 && !failed; --i)
            failed = doRunFormula(window, statements.at(i), true, true, false);
    }
    calculator->setDegRadMode(degrees);
    window->callAutoRefresh();
    if (failed)
        return discardData(window, dataWindowId);
    // The axis titles and the legend entry show the function, not the
    // columns' letters.
    window->buildSetColumnName(0, GetMiscString(MiscStrings::Misc666));
    window->buildSetColumnName(1, GetMiscString(MiscStrings::Misc710) + functionLine(options.function));
    window->clearUndoStack();
    return false;
}

void setFunctionPlotData(Plot &plot, int dataWindowId)
{
    PlotSelection &sel = plot.getPlotSelection();
    sel.init();
    sel.m_numGroups = 1;
    sel.m_dataWindowId[0] = sel.m_winRef[0] = dataWindowId;
    sel.m_numColumns[0] = 2;
    sel.m_columns[0][0] = 0;
    sel.m_columns[0][1] = 1;
    sel.updateSelectionInfo();
    plot.addWinToArchiveList(dataWindowId);
}

bool buildFunctionPlot(int &plotWindowId)
{
    MPApplication *app = MPApplication::instance();
    PlotWindow *window = plotWindowId == -1 ? nullptr : GetPlotWindowFromId(plotWindowId);
    PlotSettings settings = window ? window->getPlotSettings() : GetMasterPlotSettings();
    if (!window) {
        settings.generalOptions.function.degrees = GetCalculator()->isDegreeMode() ? 1 : 0;
        // A function is a curve of many points: a new plot draws its line
        // without markers unless the user's default plot asks for markers
        // other than the built-in ones; a replot keeps what the user chose
        // for the plot.
        if (!settings.variables.isEmpty()) {
            VSettings &curve = settings.variables[0].main;
            QVector<VariableSettings> builtIn;
            SetVariableSettingsDefaults(builtIn, curve.markerSize);
            if (curve.markerShow == builtIn.at(0).main.markerShow)
                curve.markerShow = 0;
            if (curve.lineStyle == NoLineStyle)
                curve.lineStyle = SolidLineStyle;
        }
    }
    int action = 0;
    PlotOptionDialogs::Request request;
    request.kind = PlotOptionDialogs::Kind::FunctionPlot;
    request.function = &settings.generalOptions.function;
    request.action = &action;
    request.replotAllowed = window != nullptr;
    if (!PlotOptionDialogs::run(request))
        return true;
    const int activeId = GetActivePlotWindowId();
    const bool replot = window && action != 1;
    int mode = 1;
    if (replot) {
        if (activeId != -1 && activeId != plotWindowId)
            archivePlot(GetPlotWindowFromId(activeId));
        if (settings.plotType != PlotTypes::Function)
            settings.setPlotType(PlotTypes::Function);
        settings.clearAutoSettings();
        window->getPlot()->getPlotSettings() = settings;
        mode = 4;
    } else {
        if (activeId != -1)
            archivePlot(GetPlotWindowFromId(activeId));
        window = app->createNewPlotWin(settings, GetGeneralFitTable(), PlotTypes::Function, false, true);
        if (!window)
            return false;
    }
    Plot *plot = window->getPlot();
    int dataId = -1;
    if (buildFunctionPlotData(plot->getPlotSettings().generalOptions.function, dataId)) {
        // A new window that never got its data is not left behind hidden.
        if (!replot)
            window->closeWindow(MP::DiscardChanges);
        return true;
    }
    plot->setActivePlot(true);
    plot->clearAllErrorBars();
    app->clearFit(true);
    plot->closeArchivedData();
    setFunctionPlotData(*plot, dataId);
    finishPlotBuild(window, plot->buildPlot(mode, false, false, false, 0), replot);
    return false;
}
