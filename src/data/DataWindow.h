#pragma once

#include "app/WindowBase.h"

// A worksheet document window. Only what the application's registry, start-up
// and menus need exists yet: its id, its counts and its close; the columns,
// grid and commands join with the data window itself.
class DataWindow : public WindowBase
{
    Q_OBJECT
public:
    DataWindow(int columns, int rows, QWidget *parent);
    // A copy of a data window, with an id of its own.
    DataWindow(const DataWindow &source, QWidget *parent);
    ~DataWindow() override;

    int getWindowId() const { return windowId; }
    int getColumnCount() const { return columnCount; }
    int getRowCount() const { return rowCount; }
    bool isArchived() const { return archived; }
    void setArchived(bool on) { archived = on; }
    // Without a grid no cells can be selected.
    bool hasSelection() const { return false; }

    bool closeWindow(MP::SaveOptions save = MP::AskSave) override;

    static int m_dataWinCount;
    static int m_nextRefNum;

public slots:
    // File > Close; the modifier closes without saving.
    bool doClose(bool modifier = false) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setUpWindow();

    int windowId;
    int columnCount;
    int rowCount;
    bool archived = false;
};
