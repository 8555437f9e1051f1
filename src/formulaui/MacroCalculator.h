#pragma once

#include "shell/WindowBase.h"
#include "formulaui/ProgramDialogs.h"

#include <QByteArray>
#include <QMetaObject>
#include <QSize>
#include <QVector>

#include <functional>

class Calculator;
class QMenu;
class QTextDocument;
class Ui_MacroCalculator;

// The programmable RPN calculator window: a face of image keys with a
// one-line display, the mode, run and angle buttons, the trace listing of
// the program with its single-step and run/stop buttons, and the program
// editor that takes the face's place while a program is edited. It drives
// the application's one calculator and follows its signals; it keeps no
// copy of the calculator's state.
class MacroCalculator : public WindowBase
{
    Q_OBJECT
public:
    enum CalcStates {
        Idle = 0,
        Typing = -300,
        SciPending = 400,
        FixPending = 410,
        InvArmed = 420,
        StoFirst = 430,
        StoSecond = 431,
        RclFirst = 440,
        RclSecond = 441
    };
    enum KeyValues {
        SqrtKey = 10, ExpKey = 11, TenToXKey = 12, YToXKey = 13, OneOverXKey = 14, ChsKey = 15,
        Num7 = 16, Num8 = 17, Num9 = 18, DivideKey = 19,
        LnKey = 20, LogKey = 21, SinKey = 22, CosKey = 23, TanKey = 24, EexKey = 25,
        Num4 = 26, Num5 = 27, Num6 = 28, MultiplyKey = 29,
        ToPolarKey = 30, ToRectKey = 31, XSquaredKey = 32, ExchangeKey = 33, ClearEntryKey = 34,
        Num1 = 36, Num2 = 37, Num3 = 38, MinusKey = 39,
        SciKey = 40, FixKey = 41, InvKey = 42, StoKey = 43, RclKey = 44,
        Num0 = 46, DecimalKey = 47, PiKey = 48, PlusKey = 49,
        EnterKey = -1, NoKey2 = -2, NoKey3 = -3, ClearMemoryKey = -4, ClearProgramKey = -5,
        SingleStepKey = -6, RunStopKey = -7, CalcModeKey = -10, TraceModeKey = -11, RunModeKey = -12,
        DegModeKey = -20, RadModeKey = -21, BackspaceKey = -99
    };

    explicit MacroCalculator(QWidget *parent);
    ~MacroCalculator() override;

    // ---- Key entry
    void doCalcKeyPress(KeyValues key);
    bool CheckState(KeyValues key);
    // False when handled; true after beeping for an unknown key.
    bool TranslateKeyPress(int key);
    void ProcessConstant(char c);
    // False when the character was applied, true when it was ignored.
    bool CharToCalc(char c);
    void DrawCalcDisplay(const QByteArray &text);
    void endConstInProgress();
    void BumpState(CalcStates state);
    void DoCommand(int code, double value);
    CalcStates keyState() const { return m_state; }
    bool stackLift() const { return m_stackLift; }
    QString displayText() const;

    // ---- Views
    bool isEditorOpen() const { return m_editorOpen; }
    bool isTraceShown() const { return m_traceShown; }
    bool isCalculatorMode() const { return m_calcMode; }
    bool isRunTimerOn() const { return m_runTimer; }
    bool isRunActive() const { return m_runActive; }
    void ShowTraceList(bool show);
    void ShowEditor(bool show);
    QSize calculatorViewSize() const { return m_calcSize; }
    QSize traceViewSize() const { return m_traceSize; }
    QSize editorViewSize() const { return m_editorSize; }

    // ---- Program
    void buildTraceListing();
    // The listing's rows and its current, selected row (-1: none).
    QStringList traceListing() const;
    int currentTraceRow() const;
    bool runCalcProgram(int mode);
    // The text doPrint prints: the editor's text while it is open, else the listing.
    QString printText() const;
    QTextDocument *buildPrintDocument() const;
    // Tests answer the stack menu in place of its modal run; null restores it.
    using MenuHook = std::function<void(QMenu &)>;
    static void setStackMenuHook(MenuHook hook);

    bool editAreaHasFocus() const override;
    bool isEditAreaCopyAvailable() const;
    bool isEditAreaUndoAvailable() const;
    bool isEditAreaRedoAvailable() const;
    bool getGlobalDegRadValue() const;
    void setGlobalDegRadValue(bool degrees);

    bool AcceptCloseEvent() override;
    // Public, so that the key routing can be checked case by case.
    bool eventFilter(QObject *object, QEvent *event) override;

signals:
    void aboutToHide();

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

    void showStackValue();
    void setLocalDegRadMode(bool degrees);
    void calcuatorModePressed();
    void traceModePressed();
    void runModePressed();
    void degModePressed();
    void radModePressed();
    void EditProgramTextPressed();
    void ClearMemPressed();
    void ClearProgPressed();
    void SingleStepPressed();
    void RunStopPressed();
    void EnterPressed();
    void okPressed();
    void cancelPressed();
    void programModified();
    void showCurrentStep(int stepIndex);
    void doPopStack();
    void doEndTimerRun();
    void getEditAreaCopyAvailable(bool value);
    void getEditAreaUndoAvailable(bool value);
    void getEditAreaRedoAvailable(bool value);
    void updateEditorFontandSize();
    void updateEditorRowNumbers();
    void doEditorOpenFile();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void init();
    void connectEditorSignals();
    void disconnectEditorSignals();
    void setCalcModeIcon(bool on);
    void setTraceModeIcon(bool on);
    void setRunModeIcon(bool on);
    void setDegModeIcon(bool on);
    void setRadModeIcon(bool on);
    void restoreModeIcons();
    // Whether a control may act now: false after sending a running program
    // the control's request, or after the key check refused it.
    bool mayAct(KeyValues key, void (Calculator::*whileRunning)());
    void setMode(bool calculatorMode);
    void finishRun();
    void selectTraceRow(int row, bool scroll);
    void closeEditor();
    bool editorOpenOrBeep() const;
    void clearEntry(bool wholeEntry);
    void issueCommand(int code, int operand);
    QString formatStackValue(double value) const;
    Calculator *calculator() const;

    Ui_MacroCalculator *ui;
    ProgramDialogServices m_dialogs;
    CalcStates m_state = Idle;
    int m_registerDigit = 0;
    QByteArray m_entry;
    bool m_stackLift = true;
    bool m_firstShow = true;
    bool m_calcMode = true;
    bool m_traceShown = false;
    bool m_editorOpen = false;
    bool m_runTimer = false;
    // From the start of a run until its lit period is over.
    bool m_runActive = false;
    // While the interpreter runs a program started here.
    bool m_interpreting = false;
    QSize m_calcSize;
    QSize m_traceSize;
    QSize m_preEditSize{-1, -1};
    QSize m_editorSize;
    QVector<QMetaObject::Connection> m_editorConnections;
    static MenuHook s_menuHook;
};
