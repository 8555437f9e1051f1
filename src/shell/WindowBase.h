#pragma once

#include "shell/MenuActionIds.h"

#include <QSize>
#include <QString>
#include <QWidget>

// Kinds of program windows; 9 is only a search argument, 10 means none.
enum MPWinType {
    DataWindowType = 0,
    PlotWindowType = 1,
    LayoutWindowType = 2,
    FormulaEntryType = 3,
    MacroCalculatorType = 4,
    PlotScriptType = 5,
    ClipboardType = 6,
    ColumnFormatType = 7,
    HistoryType = 8,
    AnyWindowType = 9,
    NoWindowType = 10
};

namespace MP {
// What a close does with unsaved changes.
enum SaveOptions { AskSave = 0, DoSave = 1, DiscardChanges = 2 };
} // namespace MP

// The two floating palettes (column format and history).
bool isFloatingWindowType(MPWinType type);

// Base of every document and floating window: what the application needs to
// know of a window, and the operations the menu commands call on the front one.
// The base versions do nothing; those of commands that every window kind
// offering the command overrides report an internal fault when reached.
class WindowBase : public QWidget
{
    Q_OBJECT
public:
    WindowBase(QWidget *parent, MPWinType type);
    ~WindowBase() override;

    MPWinType getWindowType() const { return windowType; }
    bool isFloatingType() const { return isFloatingWindowType(windowType); }

    QString getWindowName() const { return windowName; }
    // Stores the name and shows it with Qt's modified-mark placeholder; an
    // empty name becomes "Default Window Name".
    void setWindowTitle(const QString &name);

    bool isWindowChanged() const { return windowChanged; }
    void setWindowChanged(bool changed);

    MP::SaveOptions getCloseSaveOption() const { return closeSaveOption; }
    void setCloseSaveOption(MP::SaveOptions option) { closeSaveOption = option; }

    bool getHasFilePath() const { return hasFilePath; }
    bool getSaveToFilePath() const { return saveToFilePath; }
    void setSaveToFilePath(bool on) { saveToFilePath = on; }
    // The window's file was written in the current file format.
    bool isCurrentFileFormat() const { return currentFileFormat; }
    void setCurrentFileFormat(bool on) { currentFileFormat = on; }
    // The text stays after clearFilePath; test getHasFilePath() instead.
    QString getFilePath() const { return filePath; }
    void setFilePath(const QString &path);
    void clearFilePath();

    bool isPositionPending() const { return positionPending; }
    void setPositionPending(bool pending) { positionPending = pending; }

    // The widget that is the window on screen (a sub-window in the
    // multi-document variant, else the window itself).
    QWidget *getBaseWindowWidget();
    const QWidget *getBaseWindowWidget() const;
    QSize getBaseWindowSize() const;
    void setBaseWindowSize(QSize size);
    void setBaseWindowSize(int width, int height);
    // Clears only the strongest of full screen, maximised and minimised.
    void restoreNormalState();
    void setWindowStateLarge();
    bool isWindowStateLarge() const;
    bool isWindowStateSmall() const;

    // A menu command reached a window kind that does not carry it: the menus
    // disable such commands, so this is the program's fault, reported as one.
    void unhandledCommand(const char *command) const;

    virtual bool AcceptCloseEvent();

    // A text editor area of the window (posted note, formula note, program
    // text) has the keyboard focus; the Edit menu then offers its own Undo.
    virtual bool editAreaHasFocus() const { return false; }
    // A Data or Functions menu command on this window. False when the window
    // does not carry it; the command then tells the user it is not ready.
    virtual bool doDataCommand(MenuActionIds::IdList command)
    {
        Q_UNUSED(command)
        return false;
    }

public slots:
    virtual void adjustMenuState();
    virtual void setActiveUndoStack();
    virtual void adjustWindowPosition(bool resetPosition = false);
    virtual void showTheWindow();
    virtual void hideTheWindow();
    virtual bool doClose(bool modifier = false);
    virtual bool doSave();
    virtual bool doSaveAs();
    virtual void doPageSetup();
    virtual void doPrint();
    virtual void doEditorAreaUndo();
    virtual void doEditorAreaRedo();
    virtual void doUndo();
    virtual void doRedo();
    virtual void doCut(bool modifier = false);
    virtual void doCopy(bool modifier = false);
    virtual void doPaste(bool modifier = false);
    virtual void doClear(bool modifier = false);
    virtual void doFind(bool again = false);
    virtual void doSelectAll();
    virtual void doRename(const QString &name);
    // True when the window is gone or may be treated as gone.
    virtual bool closeWindow(MP::SaveOptions save = MP::AskSave);
    virtual void receiveWindowPositionMove();

signals:
    void resizeWindow(QSize size);

protected:
    // The close protocol of the subclasses: the option holds for the duration
    // of the close and is put back when the close is refused.
    bool closeWithSaveOption(MP::SaveOptions save);

    MPWinType windowType;
    bool windowChanged = false;
    MP::SaveOptions closeSaveOption = MP::AskSave;
    bool hasFilePath = false;
    bool saveToFilePath = false;
    bool currentFileFormat = false;
    QString windowName;
    QString filePath;
    bool positionPending = true;
};
