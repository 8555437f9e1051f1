#include "plot/windows/LayoutWindow.h"

#include "app/MPApplication.h"
#include "app/PendingNotice.h"
#include "app/PlotLayoutDefaults.h"

#include <QCloseEvent>
#include <QVBoxLayout>

LayoutWindow::LayoutWindow(QWidget *parent) : PlotWindow(LayoutMode{}, parent), page(new QWidget(this))
{
    windowType = LayoutWindowType;
    ShowPendingNotice(page, tr("The page layout cannot hold plots yet: it arrives in a later version."));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    resetToDefaults();
    connect(MPApplication::instance(), &MPApplication::sendPlotUpdate, this, &LayoutWindow::paperSizeChanged);
}

LayoutWindow::~LayoutWindow() = default;

void LayoutWindow::resetToDefaults()
{
    SetDefaultLayoutBackground(pageBackground);
    resetPlotToDefaults();
    setWindowChanged(false);
    clearFilePath();
    filePath.clear();
    setWindowTitle(MPApplication::instance()->getMiscString(MiscStrings::Misc2));
    paperSizeChanged();
}

bool LayoutWindow::checkForSaving()
{
    if (!windowChanged || closeSaveOption == MP::DiscardChanges)
        return true;
    switch (MPApplication::instance()->showSaveWindowMessage(MiscStrings::Misc153, windowName, this)) {
    case 1:
        return false;
    case 2:
        return true;
    default:
        // Layout files cannot be written yet, so a save cannot succeed.
        return doSave();
    }
}

void LayoutWindow::paperSizeChanged()
{
    // paper sizes join here: the page takes the layout paper size.
}

void LayoutWindow::closeEvent(QCloseEvent *event)
{
    // The one layout window lives until the program ends; closing hides it.
    hideTheWindow();
    // Accepted, so that closing all windows at quit goes on past this one.
    event->accept();
}
