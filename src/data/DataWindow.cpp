/*
 * Gives each data window its id and keeps the count of open ones. Both constructors take the next
 * id and then run setUpWindow, which counts the window and titles it by that id. An accepted close
 * event takes the window off the count and the application's lists.
 */
#include "data/DataWindow.h"

#include "app/MPApplication.h"
#include "app/PendingNotice.h"

#include <QCloseEvent>

int DataWindow::m_dataWinCount = 0;
// Ids are taken by pre-increment, so the first is 1 and a closed window's id is not handed out
// again.
int DataWindow::m_nextRefNum = 0;

DataWindow::DataWindow(int columns, int rows, QWidget *parent)
    : WindowBase(parent, DataWindowType), windowId(++m_nextRefNum), columnCount(columns), rowCount(rows)
{
    setUpWindow();
}

DataWindow::DataWindow(const DataWindow &source, QWidget *parent)
    : WindowBase(parent, DataWindowType), windowId(++m_nextRefNum), columnCount(source.columnCount),
      rowCount(source.rowCount), archived(source.archived)
{
    setUpWindow();
}

void DataWindow::setUpWindow()
{
    ++m_dataWinCount;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(MPApplication::instance()->getMiscString(MiscStrings::Misc1).arg(windowId));
    ShowPendingNotice(this, tr("This data window cannot hold data yet: the worksheet arrives in a later version."));
}

DataWindow::~DataWindow() = default;

bool DataWindow::closeWindow(MP::SaveOptions save)
{
    return closeWithSaveOption(save);
}

bool DataWindow::doClose(bool modifier)
{
    restoreNormalState();
    return closeWindow(modifier ? MP::DiscardChanges : MP::AskSave);
}

void DataWindow::closeEvent(QCloseEvent *event)
{
    // A refused close must leave before the count and lists change, because the window stays open.
    if (!AcceptCloseEvent()) {
        event->ignore();
        return;
    }
    event->accept();
    --m_dataWinCount;
    MPApplication::instance()->removeDataWindowFromAllLists(windowId);
}
