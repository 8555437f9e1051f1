#pragma once

#include "CommandTestSupport.h"

#include "shell/WindowLookup.h"
#include "docfiles/DocumentServices.h"
#include "dialogs/plot/PlotSelectionDialog.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/LayoutObject.h"
#include "plot/windows/LayoutWindow.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

// The roads the document tests take as a user does: the program's own
// start-up services, the save dialog and message boxes answered, File menu
// commands chosen from the menu, plots made through the Gallery.

// What the program's start-up installs and makes, for a test that starts
// with the application's init only.
inline void startLikeTheProgram()
{
    app()->installStartupServices();
    // An activated window comes to the front, as on the desktop.
    app()->connectWindowEvents();
    if (!GetLayoutWindow())
        app()->createNewLayoutWin(false);
    if (!GetPlotScriptWindow())
        app()->createNewPlotScriptWin(false);
}

// Answers the save dialog with a path (and a filter entry when one is
// given) and counts the dialogs.
struct SaveDialog {
    QString path;
    QString entry;
    int asked = 0;
    explicit SaveDialog(const QString &path, const QString &entry = QString()) : path(path), entry(entry)
    {
        setSaveFileDialogHook([this](const QString &, const QString &, QString &selected) {
            ++asked;
            if (!this->entry.isEmpty())
                selected = this->entry;
            return this->path;
        });
    }
    ~SaveDialog() { setSaveFileDialogHook(nullptr); }
    SaveDialog(const SaveDialog &) = delete;
    SaveDialog &operator=(const SaveDialog &) = delete;
};

// Answers every message box with one button and keeps what it showed.
struct Boxes {
    QStringList texts;
    QList<QMessageBox::StandardButton> defaults;
    QMessageBox::StandardButton answer;
    explicit Boxes(QMessageBox::StandardButton answer = QMessageBox::Ok) : answer(answer)
    {
        MPApplication::setMessageBoxHook([this](QMessageBox &box) {
            texts << box.text();
            defaults << box.standardButton(box.defaultButton());
            return int(this->answer);
        });
    }
    ~Boxes() { MPApplication::setMessageBoxHook(nullptr); }
    Boxes(const Boxes &) = delete;
    Boxes &operator=(const Boxes &) = delete;
};

// The window's File menu command (Save, Save As), chosen from the menu
// with the window in front.
inline void chooseFileCommand(QWidget *window, MenuActionIds::IdList command)
{
    QVERIFY(activate(window));
    QVERIFY(chooseCommand(FileMenuId, command));
}

// The window saved through File > Save under that path, which the save
// dialog is answered with.
inline void saveThroughTheMenu(QWidget *window, const QString &path)
{
    SaveDialog dialog(path);
    chooseFileCommand(window, MenuActionIds::FileSave);
    QCOMPARE(dialog.asked, 1);
}

// A scatter plot made as a user makes one: a data window filled with
// x = 1..8 and y = x to the power, then Gallery > Scatter, the plot
// selection dialog ticked X on the first column, Y on the second, Add and
// Plot. Never saved, never marked changed by hand. Null when no plot came.
// The caller catches the message boxes.
inline PlotWindow *galleryScatter(int power)
{
    DataWindow *data = app()->createNewDataWindow(2, 20, true, true);
    for (int row = 0; row < 8; ++row) {
        double y = 1;
        for (int p = 0; p < power; ++p)
            y *= row + 1;
        data->buildCellDataChange(row, 0, row + 1, true);
        data->buildCellDataChange(row, 1, y, true);
    }
    if (!activate(data))
        return nullptr;
    const PlotOptionDialogs::Runner previous = PlotOptionDialogs::setRunner([](PlotOptionDialogs::Request &r) {
        if (r.kind != PlotOptionDialogs::Kind::PlotSelection)
            return false;
        int result = 0;
        PlotSelectionDialog dialog(r.plotType, *r.windowIds, *r.selection, *r.settings, result, r.plotAllowed,
                                   r.replotAllowed, r.templateInUse, r.scriptMode, nullptr);
        dialog.columnList->item(0, 0)->setCheckState(Qt::Checked);
        dialog.columnList->item(1, 1)->setCheckState(Qt::Checked);
        dialog.addButton->click();
        dialog.plotButton->click();
        r.code = result;
        return dialog.result() == QDialog::Accepted;
    });
    const bool chosen = chooseCommand(LinearMenuId, MenuActionIds::GalleryScatter);
    PlotOptionDialogs::setRunner(previous);
    auto *plot = qobject_cast<PlotWindow *>(app()->findFrontWindowOfType(PlotWindowType, true, true));
    return chosen && plot && plot->getWindowType() == PlotWindowType ? plot : nullptr;
}

// Layout > Select Plot > the plot's name, as a user picks it, the layout
// window shown and in front.
inline bool placeOnLayout(const PlotWindow *plot)
{
    LayoutWindow *layout = GetLayoutWindow();
    layout->showTheWindow();
    if (!activate(layout))
        return false;
    QMenu *menu = app()->getMenu(LayoutMenuId);
    emit menu->aboutToShow();
    QAction *chosen = nullptr;
    for (QAction *action : app()->getMenu(SelectPlotMenuId)->actions())
        if (action->text() == plot->getWindowName())
            chosen = action;
    if (chosen)
        chosen->trigger();
    emit menu->aboutToHide();
    QCoreApplication::processEvents();
    return chosen != nullptr;
}

// The name of the plot window the layout's object n shows; empty for none.
inline QString shownLayoutPlot(int n)
{
    Plot *page = GetLayoutWindow()->getPlot();
    const LayoutObject *object = page->getNthLayoutObject(n);
    QString name;
    return object && object->getShownPlot(page, name) ? name : QString();
}
