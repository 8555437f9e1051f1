#pragma once

#include "app/WindowBase.h"

// A worksheet document window. Only what the application's registry and
// start-up need exists yet: its id, its counts and its close; the columns,
// grid and commands join with the data window itself.
class DataWindow : public WindowBase
{
    Q_OBJECT
public:
    DataWindow(int columns, int rows, QWidget *parent);
    ~DataWindow() override;

    int getWindowId() const { return windowId; }
    int getColumnCount() const { return columnCount; }
    int getRowCount() const { return rowCount; }
    bool isArchived() const { return archived; }
    void setArchived(bool on) { archived = on; }

    bool closeWindow(MP::SaveOptions save = MP::AskSave) override;

    static int m_dataWinCount;
    static int m_nextRefNum;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int windowId;
    int columnCount;
    int rowCount;
    bool archived = false;
};
