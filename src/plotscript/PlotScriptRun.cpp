// Running a plot script: one plot per group, built from the template, then
// saved, exported and printed as the script asks.

#include "plotscript/PlotScriptWidget.h"

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ShellServices.h"
#include "data/window/DataWindow.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/PrinterSetup.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/FolderChooser.h"
#include "docfiles/ImageExport.h"
#include "docfiles/PlotFile.h"
#include "plot/windows/GalleryPlot.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/LayoutObject.h"
#include "plot/objects/PlotLabel.h"
#include "plot/settings/PlotTypes.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/ScriptApply.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScopedValueRollback>

namespace
{

MPApplication *app()
{
    return MPApplication::instance();
}

// A plot this run made: whether its file is written, and whether it still
// waits for the page layout to be printed.
struct RunPlot {
    // Becomes null by itself when the window is destroyed, for instance closed by the user during
    // a dialog, so test it before use.
    QPointer<PlotWindow> window;
    bool saved = false;
    bool awaitingLayout = false;
    // Kept apart from the pointer, because the layout step needs the id of each plot made, in
    // order, even after its window has gone.
    int windowId = -1;
};

// At the plot-window limit the run makes room only by closing plots it made
// itself and has already written to their files; it never closes the user's
// plots or asks about them. False when there is no room.
bool makeRoomForPlot(QVector<RunPlot> &made)
{
    // Goes from the oldest plot to the newest and asks before each one, so no more windows are
    // closed than needed. In a run that does not save, no plot is marked saved and none is closed.
    for (RunPlot &plot : made) {
        if (PlotWindow::allowAnotherPlotWindow(0))
            return true;
        // A plot that still waits for its layout page must stay open, because that page is yet to
        // be printed from it.
        if (plot.window && plot.saved && !plot.awaitingLayout) {
            plot.window->closeWindow(MP::DiscardChanges);
            plot.window = nullptr;
        }
    }
    // Asks once more, since the last plot in the list may just have been closed.
    return PlotWindow::allowAnotherPlotWindow(0);
}

// The curve fits stored on the columns the selection plots; windows whose
// fits go are marked changed. Only those columns: the earlier plots of the
// same run keep the fits stored on their own columns of the same window.
void clearSelectionFits(const PlotSelection &selection, bool undoable)
{
    for (int g = 0; g < selection.groupCount(); ++g) {
        DataWindow *window = GetDataWindowFromId(selection.m_dataWindowId[g]);
        // A group's data window may be gone or archived; such a group is skipped and the others
        // are still handled.
        if (!window || window->isArchived())
            continue;
        QVector<int> columns;
        for (int k = 0; k < selection.columnCount(g); ++k)
            columns << selection.m_columns[g][k];
        ClearColumnFits(window, columns, undoable);
    }
}

// Printing into a file: each print after the first would replace the file,
// so it goes to a numbered file beside it.
void nextPrintFile(QPrinter &printer, const QString &first, int job)
{
    // The name is built from the first one each time, not from the printer's current name, so
    // numbers do not pile up: plots.pdf is followed by plots_2.pdf and plots_3.pdf. The first job
    // keeps the chosen name, and an empty name means that there is nothing to number.
    if (first.isEmpty() || job < 2)
        return;
    const QFileInfo info(first);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    printer.setOutputFileName(info.dir().filePath(info.completeBaseName() + QLatin1Char('_') +
                                                  QString::number(job) + suffix));
}

} // namespace

// The number of plots that share one printed layout page. 0 means that each plot is printed by
// itself, which is also the outcome when there is no layout window or it has no cells.
int PlotScriptWidget::getPrintRate(const PlotScriptData &script) const
{
    if (!script.autoPrint || script.printMode != 1)
        return 0;
    const LayoutWindow *layout = GetLayoutWindow();
    return layout ? std::max(0, layout->getPlot()->countLayoutObjects()) : 0;
}

// Entry n - 1 belongs to cell n, as layout objects are numbered from 1. A missing cell gets -1 to
// keep the later entries in place, and pointLayoutCells passes over it.
QVector<int> PlotScriptWidget::layoutCellPositions() const
{
    QVector<int> positions;
    const LayoutWindow *layout = GetLayoutWindow();
    Plot *page = layout ? layout->getPlot() : nullptr;
    const int cells = page ? page->countLayoutObjects() : 0;
    for (int n = 1; n <= cells; ++n) {
        const LayoutObject *cell = page->getNthLayoutObject(n);
        positions << (cell ? cell->getPlotIndex() : -1);
    }
    return positions;
}

void PlotScriptWidget::pointLayoutCells(const QVector<int> &positions, const QVector<int> &madeIds)
{
    LayoutWindow *layout = GetLayoutWindow();
    if (!layout)
        return;
    Plot *page = layout->getPlot();
    // Bounded by both counts, as cells may have been added or removed since the positions were
    // read.
    const int cells = std::min(page->countLayoutObjects(), int(positions.size()));
    for (int n = 1; n <= cells; ++n) {
        LayoutObject *cell = page->getNthLayoutObject(n);
        // The cell's position counts back from the newest plot the run made;
        // one that names none of them keeps the plot it shows.
        const int made = int(madeIds.size()) - 1 - positions.at(n - 1);
        // With four plots made, position 0 is the newest, index 3, and position 3 the oldest,
        // index 0. Position 4 would give -1 and is skipped.
        if (!cell || positions.at(n - 1) < 0 || made < 0)
            continue;
        cell->setPlotWindowId(madeIds.at(made));
        cell->notePlotIndex();
        cell->recalcBox(page);
    }
}

// Suppresses the cells numbered above filled: with 2 filled out of 4, cells 3 and 4 are not drawn.
// This changes the open layout itself, so clearEmptyLayoutCells has to follow the print.
void PlotScriptWidget::markEmptyLayoutCells(int filled)
{
    LayoutWindow *layout = GetLayoutWindow();
    if (!layout)
        return;
    Plot *page = layout->getPlot();
    const int cells = page->countLayoutObjects();
    for (int n = filled + 1; n <= cells; ++n)
        if (LayoutObject *cell = page->getNthLayoutObject(n))
            cell->setDoNotDraw(true);
}

// Takes the flag off every cell, so it needs no count, and repaints the page.
void PlotScriptWidget::clearEmptyLayoutCells()
{
    LayoutWindow *layout = GetLayoutWindow();
    if (!layout)
        return;
    Plot *page = layout->getPlot();
    const int cells = page->countLayoutObjects();
    for (int n = 1; n <= cells; ++n)
        if (LayoutObject *cell = page->getNthLayoutObject(n))
            cell->setDoNotDraw(false);
    page->update();
}

// Hands the pieces of text to the legend labels in order. With two entries in the first legend of
// a double-Y plot, the third piece goes to entry 0 of the second legend. Pieces left over when the
// labels run out are dropped; labels without a piece keep their text.
void PlotScriptWidget::replaceLegendText(Plot *plot, const QString &text)
{
    if (!plot || text.isEmpty())
        return;
    // The separators form a regular-expression character class, tab plus the group separator if
    // one is set. Empty pieces are kept, so two tabs in a row blank the label between them.
    QString pattern = QStringLiteral("\t");
    const QChar group = GetConstNumberSettings().groupSeparator;
    if (!group.isNull())
        pattern += group;
    const QStringList pieces =
        text.split(QRegularExpression(QLatin1Char('[') + QRegularExpression::escape(pattern) + QLatin1Char(']')));
    const int type = plot->getPlotSettings().plotType;
    const bool secondLegend = type == PlotTypes::DoubleY || type == PlotTypes::DoubleXY ||
                              type == PlotTypes::DoubleYColumn || type == PlotTypes::DoubleYBar;
    int kind = PlotLabel::LegendKind;
    int entry = 0;
    for (const QString &piece : pieces) {
        int label = plot->findLbl(kind, entry);
        // Testing the kind lets this switch happen only once; a miss in the second legend then
        // ends the loop.
        if (label < 0 && kind == PlotLabel::LegendKind && secondLegend) {
            kind = PlotLabel::Y2LegendKind;
            entry = 0;
            label = plot->findLbl(kind, entry);
        }
        if (label < 0)
            break;
        plot->replaceLabel(label, piece.trimmed());
        ++entry;
    }
    plot->findAndResetLegend(GroupObject::LegendGroup, true);
    plot->findAndResetLegend(GroupObject::SecondLegendGroup, true);
}

// The leading :: selects the free function of the same name; without it the method would call
// itself without end. The fitOption it is given is passed on to buildPlot.
void PlotScriptWidget::checkScriptCmdSettings(Plot *plot, int &fitOption)
{
    ::checkScriptCmdSettings(plot, fitOption);
}

// run_script calls this after the title and legend are replaced and before saving and printing, so
// that what it changes reaches the file and the page.
void PlotScriptWidget::checkScriptTitles(Plot *plot)
{
    ::checkScriptTitles(plot);
}

// Without an attached plot there is nothing to check; with one, its window must still exist.
bool PlotScriptWidget::plotChoiceIsValid(const PlotScriptData &script) const
{
    return !script.plotAttached || GetPlotWindowFromId(script.attachedPlotId);
}

// Returns false only when every group was processed, and true when the run was refused, cancelled
// or broken off. Breaking off does not undo earlier groups: their plots and files remain, apart
// from windows closed to make room.
bool PlotScriptWidget::run_script(PlotScriptData &script, bool interactive)
{
    MPApplication *application = app();
    // A dialog of the run lets the event loop turn, and with it the Run button.
    if (running) {
        MPBeep();
        return true;
    }
    // Restores the flag on each way out, including the many early returns below.
    QScopedValueRollback<bool> guard(running, true);

    // 1. Nothing to do.
    if (script.groups.isEmpty() || !hasDataWindows() || !plotChoiceIsValid(script))
        return true;
    // 2.
    if (checkScriptDataWindows(script)) {
        MPBeep();
        return true;
    }
    // 3. The live plot keeps copies of its data before the new plots come.
    const int active = application->getActivePlotWindowId();
    if (active != -1)
        if (PlotWindow *plot = application->getPlotWindowFromId(active))
            archivePlot(plot);

    // 4. A prefix is a file name: no folder of its own.
    QString prefix = validateFileName(script.filePrefix);
    // Nothing usable is left of the prefix, so a default text takes its place and file names do
    // not start with the underscore.
    if (prefix.isEmpty())
        prefix = GetMiscString(MiscStrings::Misc6);
    const FileTypes::FileTypeId fileType = script.getFileTypeId();
    ImageSettings imageSettings = application->imageSettings();
    QString folder;

    // 5.
    if (script.autoSave) {
        if (fileType != FileTypes::PlotFile) {
            // The settings are edited in a local copy and written back only if the run goes on; a
            // true result ends it before any plot is made.
            if (getImageExportSettings(fileType, imageSettings))
                return true;
            application->imageSettings() = imageSettings;
        }
        FileSettings &files = GetFileSettings();
        folder = GetDirectoryName(GetMiscString(MiscStrings::Misc856), files.plotScriptFolder, this);
        if (folder.isEmpty()) {
            MPBeep();
            return true;
        }
        // Remembered as the starting folder for the next run.
        files.plotScriptFolder = folder;
    }

    // 6.
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinterPage(printer, application->getPageSetup(1));
    int printRate = 0;
    // The position each layout cell names, counted from the newest plot:
    // every page the run prints shows the plots it has just made there.
    QVector<int> cellPositions;
    // 7.
    QString printFile;
    if (script.autoPrint) {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(GetMiscString(MiscStrings::Misc25));
        // All questions about folder, format and printer come before the loop, so cancelling here
        // leaves no half-finished set of plots.
        if (DataDialogRunner::exec(dialog) != QDialog::Accepted)
            return true;
        printRate = getPrintRate(script);
        cellPositions = layoutCellPositions();
        // Stays empty unless the output is PDF, and an empty name turns the numbering in
        // nextPrintFile off.
        if (printer.outputFormat() == QPrinter::PdfFormat)
            printFile = printer.outputFileName();
    }
    int printJobs = 0;
    const auto print = [&](PlotWindow *window) {
        // Counts plots and layout pages alike, as each call is a print job of its own.
        nextPrintFile(printer, printFile, ++printJobs);
        window->printPlotWindow(&printer);
    };

    // 8.
    QVector<RunPlot> made;
    // Plots made since the last layout page was printed.
    int cellCounter = 0;
    bool askOverwrite = true;
    bool result = false;
    const int count = script.groups.size();
    // n counts from 1 because it also appears in file names and in the message; the lists are read
    // at n - 1.
    for (int n = 1; n <= count && !result; ++n) {
        // A copy, so updating the selection does not alter the script's own group.
        PlotSelection selection = script.groups.at(n - 1);
        selection.updateSelectionInfo();
        if (selection.verifyPlotSelection(interactive)) {
            result = true;
            break;
        }
        // Looked up afresh for each group, since the window may have been closed during a dialog.
        // If it is gone, the group is built as a new plot of the script's stored type.
        PlotWindow *templateWindow =
            script.plotAttached ? application->getPlotWindowFromId(script.attachedPlotId) : nullptr;
        if (templateWindow && templateWindow->getPlotType() == PlotWindow::TextPlotType) {
            if (interactive)
                application->showErrorMessage(ErrorStrings::Err144);
            result = true;
            break;
        }
        if (!makeRoomForPlot(made)) {
            const QString where = tr("The script stopped at %1.").arg(groupLabel + QString::number(n));
            if (interactive)
                application->showErrorMessage(application->getErrorString(ErrorStrings::Err3) +
                                              QLatin1Char(' ') + where);
            else
                qDebug() << "Plot script:" << where << "(plot-window limit)";
            result = true;
            break;
        }
        PlotWindow *window = nullptr;
        int mode = 1;
        bool fromTemplate = false;
        int plotType = script.templatePlotType;
        if (templateWindow) {
            window = application->clonePlotWindow(templateWindow, false, true);
            if (window) {
                window->getPlotSelection() = selection;
                // The old fits go before the template's are copied in; the other way round, the
                // clearing could take the new ones with it.
                clearSelectionFits(selection, false);
                duplicateCurveFitTemplates(templateWindow, window);
                window->setActivePlot(true);
                mode = 3;
                fromTemplate = true;
            } else {
                // If cloning fails, the group still gets a new plot of the template's type through
                // the branch below.
                plotType = templateWindow->getPlotType();
            }
        }
        if (!window) {
            if (plotType < 1 || plotType > 29) {
                result = true;
                break;
            }
            window = application->createNewPlotWin(application->getMasterPlotSettings(),
                                                   application->getGeneralFitTable(), plotType, false, true);
            if (!window) {
                result = true;
                break;
            }
            Plot *plot = window->getPlot();
            // A new plot starts from the master settings, so it is given the group's selection
            // here, and automatic settings and error bars are cleared before it is built.
            plot->getPlotSelection() = selection;
            plot->getPlotSettings().clearAutoSettings();
            plot->setActivePlot(true);
            clearSelectionFits(selection, true);
            plot->clearAllErrorBars();
        }
        // Entered before the plot is built and never removed, so the place in the list reflects
        // the order of creation that pointLayoutCells counts in.
        made.append({window, false, false, window->getWindowId()});
        Plot *plot = window->getPlot();
        int fitOption = 0;
        checkScriptCmdSettings(plot, fitOption);
        // A true result means that the build failed: the unfinished window is closed without
        // asking and the run ends.
        if (plot->buildPlot(mode, true, false, fromTemplate, fitOption)) {
            window->closeWindow(MP::DiscardChanges);
            result = true;
            break;
        }
        // There may be fewer titles or legends than groups; the later plots then keep the ones
        // they were built with.
        if (n <= script.titles.size())
            plot->replacePlotTitle(script.titles.at(n - 1));
        if (n <= script.legends.size())
            replaceLegendText(plot, script.legends.at(n - 1));
        window->showTheWindow();
        checkScriptTitles(plot);

        if (script.autoSave) {
            // With the prefix fig, the file name for the second group begins with fig_2.
            const QString name = prefix + QLatin1Char('_') + QString::number(n) + GetMiscString(MiscStrings::Misc166) +
                                 application->getFileExtension(fileType);
            const QString path = folder + GetMiscString(MiscStrings::Misc167) + name;
            // Asked at most once: one OK covers all later files of the run, and a refusal ends it.
            // A run that is not interactive overwrites without asking.
            if (QFileInfo::exists(path) && askOverwrite && interactive) {
                if (!application->showOkCancelMsg(GetMiscString(MiscStrings::Misc855).arg(name), this)) {
                    result = true;
                    break;
                }
                askOverwrite = false;
            }
            if (fileType == FileTypes::PlotFile) {
                const bool withData = script.saveType != 1;
                if (saveAsBinaryPlot(window, path, 23, withData, interactive) != 0) {
                    result = true;
                    break;
                }
                if (withData) {
                    // A file saved with its data becomes the window's own file; one saved without
                    // data does not, so the window is left with no path.
                    window->setFilePath(path);
                    window->setSaveToFilePath(true);
                } else {
                    window->clearFilePath();
                }
            } else if (saveImageFile(window, path, fileType, imageSettings)) {
                result = true;
                break;
            }
            // Set for image files too. From here on makeRoomForPlot may close this window and
            // discard its changes.
            made.last().saved = true;
        }

        if (script.autoPrint) {
            if (printRate == 0) {
                print(window);
                cellCounter = 0;
            } else {
                made.last().awaitingLayout = true;
                ++cellCounter;
                // A page is due when it is full or the groups are finished: with 4 cells and 10
                // groups, after groups 4, 8 and 10, the last with a count of 2.
                if (cellCounter == printRate || n == count) {
                    // Fetched again because the layout may have been closed since the rate was
                    // read; the page is then left out, but the counters are still reset.
                    if (LayoutWindow *layout = application->getLayoutWindow()) {
                        // Holds the ids of all plots of the run, closed ones included, because the
                        // cell positions count back through the whole list.
                        QVector<int> madeIds;
                        madeIds.reserve(made.size());
                        for (const RunPlot &plotMade : qAsConst(made))
                            madeIds << plotMade.windowId;
                        pointLayoutCells(cellPositions, madeIds);
                        markEmptyLayoutCells(cellCounter);
                        print(layout);
                        clearEmptyLayoutCells();
                    }
                    cellCounter = 0;
                    // The page is done, so these plots no longer need to stay open and may be
                    // closed if the window limit is reached.
                    for (RunPlot &plotMade : made)
                        plotMade.awaitingLayout = false;
                }
            }
        }
    }

    // 9.
    if (WindowBase *front = application->findNthFrontWindowOfType(0, AnyWindowType, true, true))
        application->setActiveWindow(front);
    return result;
}
