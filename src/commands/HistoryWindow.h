#pragma once

#include "shell/WindowBase.h"

class QUndoGroup;
class QUndoView;
class QVBoxLayout;

// The floating History palette: the undo steps of the front document, over
// the application's one undo group. Its close button only hides it.
class UndoView : public WindowBase
{
    Q_OBJECT
public:
    explicit UndoView(QWidget *parent);
    ~UndoView() override;

    void setUndoGroup(QUndoGroup *group);
    QUndoView *getUndoView() const { return undoView; }
    bool isMenuChecked() const { return menuChecked; }

    bool AcceptCloseEvent() override;

signals:
    void aboutToHide();

public slots:
    void checkUndoViewMenu(bool check);
    bool doClose(bool modifier = false) override;
    void adjustWindowPosition(bool resetPosition = false) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QUndoView *undoView = nullptr;
    QVBoxLayout *layout = nullptr;
    bool firstShow = true;
    bool menuChecked = false;
};
