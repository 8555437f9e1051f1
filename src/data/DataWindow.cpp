#include "data/DataWindow.h"

#include "app/MPApplication.h"
#include "app/PendingNotice.h"

#include <QCloseEvent>
#include <QShortcut>

int DataWindow::m_dataWinCount = 0;
int DataWindow::m_nextRefNum = 0;

DataWindow::DataWindow(int columns, int rows, QWidget *parent)
    : WindowBase(parent, DataWindowType), windowId(++m_nextRefNum), columnCount(columns), rowCount(rows)
{
    ++m_dataWinCount;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(MPApplication::instance()->getMiscString(MiscStrings::Misc1).arg(windowId));
    ShowPendingNotice(this, tr("This data window cannot hold data yet: the worksheet arrives in a later "
                               "version.\n\nUntil the menu bar exists, close the last data window "
                               "or press %1 to quit.")
                                .arg(QKeySequence(QKeySequence::Quit).toString(QKeySequence::NativeText)));
    auto *quit = new QShortcut(QKeySequence::Quit, this);
    connect(quit, &QShortcut::activated, this, [] { MPApplication::instance()->doQuitApp(true); });
}

DataWindow::~DataWindow() = default;

bool DataWindow::closeWindow(MP::SaveOptions save)
{
    return closeWithSaveOption(save);
}

void DataWindow::closeEvent(QCloseEvent *event)
{
    if (!AcceptCloseEvent()) {
        event->ignore();
        return;
    }
    event->accept();
    --m_dataWinCount;
    MPApplication::instance()->removeDataWindowFromAllLists(windowId);
    MPApplication::instance()->checkQuitWithoutMenus();
}
