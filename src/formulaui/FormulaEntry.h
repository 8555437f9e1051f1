#pragma once

#include "shell/WindowBase.h"
#include "formulaui/FormulaItems.h"

#include <QMetaObject>
#include <QSize>
#include <QString>
#include <QVector>

#include <array>

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QSignalMapper;
class QTextDocument;
class Ui_FormulaEntry;

// The floating window in which formulas are typed and run on the front data
// window. It keeps nine texts: slot 0 the formula note, a longer text that
// runs as a formula script, and slots 1 to 8 the formulas F1 to F8. One
// editor shows the current slot; a text reaches its slot only when the slot
// is left, run or saved with the macro file. The angle radios mirror the one
// calculator's mode. Its own menu bar inserts formula pieces at the cursor.
class FormulaEntry : public WindowBase
{
    Q_OBJECT
public:
    enum { NoteSlot = 0, FirstFormulaSlot = 1, SlotCount = 9 };

    explicit FormulaEntry(QWidget *parent);
    ~FormulaEntry() override;

    // The slots, for the macro file.
    void setFormulaText(int which, const QString &text);
    QString getFormulaString(int which) const;
    bool isFormulaNoteEmpty() const;
    void showFormulaNote(bool value);
    int getFormulaFontSize() const;
    int getCurrentButton() const { return m_currentButton; }
    bool isNoteShown() const { return m_noteShown; }
    bool isRunning() const { return m_running; }

    bool editAreaHasFocus() const override;
    bool isEditAreaCopyAvailable() const;
    bool isEditAreaUndoAvailable() const;
    bool isEditAreaRedoAvailable() const;

    bool AcceptCloseEvent() override;

    // The document that doPrint prints: the editor's present text in the
    // general system font at 10 points. The caller owns it.
    QTextDocument *buildPrintDocument() const;
    // The Library menu's entries as they are now.
    const QVector<FunctionItemDef> &getLibraryItems() const { return m_libraryItems; }
    const QVector<QMenu *> &getMenus() const { return m_menus; }
    QMenuBar *getMenuBar() const { return m_menuBar; }

signals:
    void aboutToHide();
    void doOperatorMenuAction(int which);
    void doFunctionMenuAction(int which);
    void doStatisticsMenuAction(int which);
    void doCurveFitMenuAction(int which);
    void doSpecialMenuAction(int which);
    void doLibraryMenuAction(int which);

public slots:
    void adjustMenuState() override;
    void setActiveUndoStack() override;
    void adjustWindowPosition(bool resetPosition = false) override;
    bool doClose(bool modifier = false) override;
    void doPageSetup() override;
    void doPrint() override;
    void doEditorAreaUndo() override;
    void doEditorAreaRedo() override;
    void doUndo() override {}
    void doRedo() override {}
    void doCut(bool modifier = false) override;
    void doCopy(bool modifier = false) override;
    void doPaste(bool modifier = false) override;
    void doClear(bool modifier = false) override;
    void doFind(bool findAgain = false) override;
    void doSelectAll() override;

    void f1Button();
    void f2Button();
    void f3Button();
    void f4Button();
    void f5Button();
    void f6Button();
    void f7Button();
    void f8Button();
    void formulaNoteButton();
    void doFButton(int which);
    void getFormulaText();
    void selectFButton(int which);
    void setFButtonStates(int nextButton);
    void refreshCurrentButton();
    void doNotePressed();
    void doNoteReleased();
    void updateNoteIcon();

    void doRunButton();
    void setRunButtonState();
    void degModePressed();
    void radModePressed();
    void setLocalDegRadMode(bool value);

    void getEditAreaCopyAvailable(bool value);
    void getEditAreaUndoAvailable(bool value);
    void getEditAreaRedoAvailable(bool value);
    void getFormulaTextModified();
    void updateEditorFontandSize();
    void updateEditorRowNumbers();
    void doEditorOpenFile();

    void rebuildLibraryMenu();
    void runOperatorMenuAction(int which);
    void runFunctionMenuAction(int which);
    void runStatisticsMenuAction(int which);
    void runCurveFitMenuAction(int which);
    void runSpecialMenuAction(int which);
    void runLibraryMenuAction(int which);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    enum KeyAction { PassKey, SaveNoteKey, RunKey, SlotKey };
    KeyAction keyActionOf(const QKeyEvent &key) const;
    void init();
    void connectEditorSignals();
    void disconnectEditorSignals();
    void setNoteIcon(bool pressed);
    bool isDataWindowInFront() const;

    void buildFormulaMenus();
    void buildOperatorMenu(QMenu *menu);
    void buildFunctionsMenu(QMenu *menu);
    void buildStatisticsMenu(QMenu *menu);
    void buildCurveFitsMenu(QMenu *menu);
    void buildSpecialMenu(QMenu *menu);
    void buildLibraryMenu(QMenu *menu);
    // Fills a menu from a table through a fresh mapper that reports to the signal.
    void buildItemMenu(QMenu *menu, const QVector<FunctionItemDef> &items, QVector<QAction *> &actions,
                       QSignalMapper *&mapper, void (FormulaEntry::*signal)(int));
    void insertFormulaItem(const FunctionItemDef &item);

    Ui_FormulaEntry *ui;
    bool m_firstShow = true;
    bool m_noteShown = true;
    bool m_running = false;
    bool m_settingText = false;
    int m_currentButton = FirstFormulaSlot;
    std::array<QString, SlotCount> m_formulaText;
    QVector<FunctionItemDef> m_libraryItems;
    QVector<QAction *> m_operatorActions;
    QVector<QAction *> m_functionActions;
    QVector<QAction *> m_statisticsActions;
    QVector<QAction *> m_curveFitActions;
    QVector<QAction *> m_specialActions;
    QVector<QAction *> m_libraryActions;
    QSignalMapper *m_operatorMapper = nullptr;
    QSignalMapper *m_functionMapper = nullptr;
    QSignalMapper *m_statisticsMapper = nullptr;
    QSignalMapper *m_curveFitMapper = nullptr;
    QSignalMapper *m_specialMapper = nullptr;
    QSignalMapper *m_libraryMapper = nullptr;
    QVector<QMenu *> m_menus;
    QMenuBar *m_menuBar = nullptr;
    QMenu *m_libraryMenu = nullptr;
    QVector<QMetaObject::Connection> m_editorConnections;
    QSize m_formulaSize{-1, -1};
    QSize m_noteSize{-1, -1};
};
