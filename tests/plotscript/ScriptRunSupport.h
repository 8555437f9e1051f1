#pragma once

// Real data, plot, layout and plot-script windows for the plot-script
// tests, and the hooks that answer the dialogs of a run.

#include "plot/canvas/DataSheet.h"

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/ExportSettingsDialog.h"
#include "docfiles/FolderChooser.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/build/PlotRebuild.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/PlotScriptWidget.h"
#include "plotscript/PlotScriptWindow.h"
#include "plotscript/ScriptCombos.h"

#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

namespace ScriptSupport
{

inline MPApplication *app()
{
    return MPApplication::instance();
}

inline PlotScriptWindow *scriptWindow()
{
    if (!GetPlotScriptWindow())
        app()->createNewPlotScriptWin(false);
    return GetPlotScriptWindow();
}

inline PlotScriptWidget *scriptWidget()
{
    return scriptWindow()->getScriptWidget();
}

inline PlotWindow *newPlot(int type)
{
    return app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), type, false, false);
}

inline QVector<PlotWindow *> plotWindows()
{
    QVector<PlotWindow *> out;
    for (const QPointer<QWidget> &entry : GetPlotWindowList())
        if (auto *plot = qobject_cast<PlotWindow *>(entry.data()))
            out << plot;
    return out;
}

// The plot windows made since the list was taken, oldest first.
inline QVector<PlotWindow *> madeSince(const QVector<PlotWindow *> &before)
{
    QVector<PlotWindow *> out;
    for (PlotWindow *plot : plotWindows())
        if (!before.contains(plot))
            out << plot;
    return out;
}

inline void closeAllPlots()
{
    for (PlotWindow *plot : plotWindows())
        plot->closeWindow(MP::DiscardChanges);
}

// x 0..n-1 in column 0 and y = k * x + k in column k.
inline QVector<QVector<double>> columns(int count, int rows)
{
    QVector<QVector<double>> out(count);
    for (int r = 0; r < rows; ++r) {
        out[0] << r;
        for (int k = 1; k < count; ++k)
            out[k] << k * r + k;
    }
    return out;
}

// A selection of one group: these columns of the sheet, the given slots Y2.
inline PlotSelection selectionOf(const Sheet &sheet, const QVector<int> &cols, const QVector<int> &y2 = {})
{
    PlotSelection s;
    addGroup(s, sheet, cols, y2);
    return s;
}

// Line plots of x against column 1, 2, ... of the sheet.
inline PlotScriptData lineScript(const Sheet &sheet, int groups)
{
    PlotScriptData script;
    script.templatePlotType = 1;
    for (int n = 1; n <= groups; ++n)
        script.groups.append(selectionOf(sheet, {0, 1 + (n - 1) % (sheet.window->getColumnCount() - 1)}));
    return script;
}

// Answers every dialog a run opens, for as long as it lives.
struct RunAnswers {
    QString folder;
    bool acceptImageSettings = true;
    bool acceptPrint = true;
    QString printFile;
    // The answer of message boxes with Cancel: OK (true) or Cancel.
    bool okToMessages = true;
    QStringList messages;
    int folderAsked = 0;
    int imageSettingsAsked = 0;
    int printAsked = 0;
    QString folderCaption;
    QString printTitle;
    ImageExportSettings::ExecHook previousImageHook;

    RunAnswers()
    {
        setFolderDialogHook([this](const QString &caption, const QString &) {
            ++folderAsked;
            folderCaption = caption;
            return folder;
        });
        previousImageHook = ImageExportSettings::setExecHook([this](ImageExportSettings &dialog) {
            ++imageSettingsAsked;
            if (!acceptImageSettings)
                return int(QDialog::Rejected);
            dialog.accept();
            return int(QDialog::Accepted);
        });
        DataDialogRunner::setHook([this](QDialog &dialog) {
            auto *print = qobject_cast<QPrintDialog *>(&dialog);
            if (!print)
                return;
            ++printAsked;
            printTitle = dialog.windowTitle();
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(printFile);
            dialog.setResult(acceptPrint ? QDialog::Accepted : QDialog::Rejected);
        });
        MPApplication::setMessageBoxHook([this](QMessageBox &box) {
            messages << box.text();
            if (box.standardButtons() & QMessageBox::Cancel)
                return int(okToMessages ? QMessageBox::Ok : QMessageBox::Cancel);
            return int(QMessageBox::Ok);
        });
    }
    ~RunAnswers()
    {
        setFolderDialogHook(nullptr);
        ImageExportSettings::setExecHook(previousImageHook);
        DataDialogRunner::setHook(nullptr);
        MPApplication::setMessageBoxHook(nullptr);
    }
    RunAnswers(const RunAnswers &) = delete;
    RunAnswers &operator=(const RunAnswers &) = delete;
};

// The plot title's text, or a null string.
inline QString titleOf(const Plot *plot)
{
    const int entry = plot->findPlotTitle();
    const PlotLabel *label = entry > 0 ? plot->getOrderListLabel(entry) : nullptr;
    return label ? label->getText() : QString();
}

// The texts of a legend's entries (kind 1 first legend, 7 second).
inline QStringList legendOf(const Plot *plot, int kind)
{
    QStringList out;
    for (int n = 0;; ++n) {
        const int index = plot->findLbl(kind, n);
        if (index < 0)
            return out;
        out << plot->getLabels().at(index).getText();
    }
}

} // namespace ScriptSupport
