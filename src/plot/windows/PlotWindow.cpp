#include "plot/windows/PlotWindow.h"

#include "app/MPApplication.h"
#include "app/PendingNotice.h"
#include "data/window/DataWindow.h"

#include <QCloseEvent>

#include <utility>

int PlotWindow::m_plotWinCount = 0;
int PlotWindow::m_nextRefNum = 0;

PlotWindow::PlotWindow(const PlotSettings &settings, const GeneralFitTable &fits, int plotType, QWidget *parent)
    : WindowBase(parent, NoWindowType), windowId(++m_nextRefNum), plot(new Plot(settings, plotType, this)),
      generalFits(fits)
{
    setUpWindow();
}

PlotWindow::PlotWindow(const PlotWindow &source, QWidget *parent)
    : WindowBase(parent, NoWindowType), windowId(++m_nextRefNum), plot(new Plot(*source.plot, this)),
      generalFits(source.generalFits)
{
    setUpWindow();
}

void PlotWindow::setUpWindow()
{
    windowType = PlotWindowType;
    ++m_plotWinCount;
    SetDefaultImageExportSettings(imageSettings, 0);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(MPApplication::instance()->getMiscString(MiscStrings::Misc0).arg(windowId));
    ShowPendingNotice(this, tr("Plots cannot be drawn yet: the plot canvas arrives in a later version."));
    // The canvas holds the model but draws nothing yet: it stays hidden
    // behind the notice until it can.
    plot->hide();
}

PlotWindow::PlotWindow(LayoutMode, QWidget *parent)
    : WindowBase(parent, NoWindowType), plot(new Plot(PlotSettings(), 0, this))
{
    plot->hide();
    SetDefaultImageExportSettings(imageSettings, 0);
}

PlotWindow::~PlotWindow() = default;

bool PlotWindow::allowAnotherPlotWindow(int extra)
{
    return m_plotWinCount < 50 + extra;
}

bool PlotWindow::closeWindow(MP::SaveOptions save)
{
    return closeWithSaveOption(save);
}

bool PlotWindow::doClose(bool modifier)
{
    restoreNormalState();
    return closeWindow(modifier ? MP::DiscardChanges : MP::AskSave);
}

void PlotWindow::doUpdateMasterPlotSettings()
{
    MPApplication::instance()->getMasterPlotSettings() = getPlotSettings();
}

void PlotWindow::doUpdatePlotMenuCmdKeys()
{
    if (getPlotType() != 0)
        MPApplication::instance()->changeGalleryMenuCmdKey(getPlotType());
}

void PlotWindow::addWinToArchiveList(int id)
{
    m_archiveDataList.append(id);
}

void PlotWindow::clearArchivedData()
{
    m_archiveDataList.clear();
}

void PlotWindow::closeArchivedData()
{
    // Taken out first, so that the plot has no copies while they close.
    const QVector<int> copies = std::exchange(m_archiveDataList, {});
    MPApplication *app = MPApplication::instance();
    for (const int id : copies) {
        if (DataWindow *copy = app ? app->getDataWindowFromId(id) : nullptr)
            copy->doClose(true);
    }
    getPlotSelection().clear();
}

void PlotWindow::closeEvent(QCloseEvent *event)
{
    if (!AcceptCloseEvent()) {
        event->ignore();
        return;
    }
    event->accept();
    --m_plotWinCount;
    // The copies exist only for this plot: they go with it.
    if (hasArchivedData())
        closeArchivedData();
    MPApplication::instance()->removePlotWindowFromAllLists(windowId);
}
