#pragma once

#include "formula/CProgramData.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <vector>

class AbortCheck;
class CalcDataLink;
class CalcRunServices;
class DataWindow;
class NumberSettings;

// One cell of the calculator's ring stack. Not polymorphic: a program run
// reaches the cells at every step.
struct CStackElement {
    CStackElement *below = nullptr;
    CStackElement *above = nullptr;
    double value = 0.0;
};

// The calculator's ring stack of 24 numbers, x on top. A type of its own,
// apart from the calculator object, so that a program run works on it
// directly at every step and a plan of the column loop can run steps on a
// stack of its own.
class CalcStack
{
public:
    enum { Size = 24 };
    CalcStack();
    CalcStack(const CalcStack &) = delete;
    CalcStack &operator=(const CalcStack &) = delete;

    double &x() { return top->value; }
    double &y() { return top->below->value; }
    double &z() { return top->below->below->value; }
    double &t() { return top->below->below->below->value; }
    // The old level 23 is the cell above x: a lift makes it x and loses it.
    void push(double value, bool lift)
    {
        if (lift)
            top = top->above;
        top->value = value;
    }
    // The old x cell becomes level 23 and repeats the old level 23.
    void dropOne(double result)
    {
        CStackElement *oldX = top;
        oldX->below->value = result;
        oldX->value = oldX->above->value;
        top = oldX->below;
    }
    // Drops count levels, the result ending in x.
    void drop(int count, double result);
    // Removes x.
    void pop();
    void rollUp() { top = top->above; }
    void rollDown() { top = top->below; }
    void clear();
    // Level 0 is x; 0 for a level outside 0-23.
    double level(int level) const;
    // The cells by place in the ring, whichever is x.
    double &cell(int index) { return cells[index].value; }
    int topIndex() const { return int(top - cells); }
    void setTopIndex(int index) { top = &cells[index]; }
    // The one- and two-argument commands; false for any other code.
    bool unary(int code, bool degrees);
    bool binary(int code);

private:
    CStackElement cells[Size];
    CStackElement *top = &cells[0];
};

// The one RPN calculator of the program: a ring stack of 24 numbers, 100
// memories, a text register with 10 text memories, the angle mode, the
// display notation and the current program. Key commands reach it through
// doCalcCmd; runCalcProgram runs a program once per row of a data window.
//
// Step positions are step indexes into a program (a double constant takes
// two), never pointers into its bytes.
class Calculator : public QObject
{
    Q_OBJECT
public:
    enum {
        StackSize = CalcStack::Size,
        MemoryCount = 100,
        AlphaMemoryCount = 10,
        LabelCount = 100,
        ReturnStackSize = 20,
        FlagCount = 10,
        InputFieldLimit = 6,
        VersionNumber = 500
    };
    // A program of straight steps runs over whole columns with one abort
    // poll every this many rows, at the start of such a block.
    enum { ColumnBlockRows = 2048 };
    // Trace modes of a run.
    enum { TraceOff = 0, TraceSingleStep = 1, TraceAnimated = 2, TraceStopped = -1 };
    // Run modes: a continuation of the previous run, a run with undo, a run without.
    enum { RunContinue = 0, RunWithUndo = 1, RunWithoutUndo = 2 };
    // The milliseconds an animated trace waits between steps.
    enum { AnimationDelay = 400, TraceInterval = 10 };

    explicit Calculator(QObject *parent);
    ~Calculator() override;

    // ---- The machine
    void doCalcCmd(int code, int operand, bool lift);
    // Number entry of the calculator window: pushes a value (lifting the
    // stack when asked, else overwriting x).
    void pushValue(double value, bool lift);
    static void to_polar(double *x, double *y, bool degrees);
    static void to_rect(double *r, double *angle, bool degrees);
    void setDegRadMode(bool degrees);
    bool isDegreeMode() const { return degreeMode; }
    bool isFixedNotation() const { return fixedNotation; }
    int getDisplayDigits() const { return displayDigits; }
    // Level 0 is x; 0 for a level outside 0-23.
    double getStackValue(int level) const;
    void initCStack();
    void clearCStack();
    void clearCalcMemory();
    void clearAlphaMemory();
    QVector<double> saveCalcMemState() const;
    void restoreCalcMemoryState(const QVector<double> &values);
    // Memories and text memories; indexes outside the ranges read 0 or a
    // null text and are not written.
    double getMemory(int n) const;
    void setMemory(int n, double value);
    QString getAlphaMemory(int n) const;
    void setAlphaMemory(int n, const QString &text);
    const QString &getAlphaRegister() const { return alphaRegister; }
    void setAlphaRegister(const QString &text) { alphaRegister = text; }
    // Status flag 0-9 of the last run; false outside.
    bool getStatusFlag(int n) const;

    const CProgramData &getProgram() const { return program; }
    CProgramData emptyProgram() const;
    void setProgram(const CProgramData &newProgram);
    void clearProgram();
    const QString &getErrorLog() const { return errorLog; }
    void clearErrorLog();
    bool getIsRunning() const { return isRunning; }
    void setIsRunning();
    void endIsRunning();

    // ---- The interpreter
    // Runs the program on the window; true when the run failed or was aborted.
    bool runCalcProgram(DataWindow *window, const CProgramData &program, AbortCheck &abortCheck, int traceMode,
                        int runMode);
    bool runCalcProgram(CalcDataLink &link, const CProgramData &program, AbortCheck &abortCheck, int traceMode,
                        int runMode);
    // Runs a macro in its own angle mode, restoring the calculator's mode afterwards.
    bool runMacro(CalcDataLink &link, const CProgramData &macro, bool macroDegrees, AbortCheck &abortCheck);
    // The dialogs and plot-script actions of running programs; null restores
    // the built-in ones. Not owned.
    void setRunServices(CalcRunServices *services);

    // Single checks of a run; true (after the message) when the run must fail.
    static bool checkColumn(const CalcDataLink &link, int column, bool numericOnly);
    static bool checkCell(const CalcDataLink &link, int row, int column, bool numericOnly);
    static bool checkStr(int slot, const QVector<QString> &strings, QString &text);

    // ---- Table interpolation: keys in one column, values in another; true
    // on failure (fewer than two valid rows), result untouched.
    static bool getTableData(double argument, const CalcDataLink &link, int keyColumn, int valueColumn,
                             double &result);
    // Over rows first..last of which every one is valid.
    static bool getTableDataA(double argument, const CalcDataLink &link, int keyColumn, int valueColumn,
                              int firstRow, int lastRow, double &result);
    // Over rows first..last, skipping the invalid ones.
    static bool getTableDataB(double argument, const CalcDataLink &link, int keyColumn, int valueColumn,
                              int firstRow, int lastRow, double &result);

    // ---- Program text
    // True on a syntax error, with the offending line in errorText and a
    // beep; the program is then unchanged.
    static bool parseProgram(const QString &text, QString &errorText, CProgramData &program);
    // parseProgram for an import: a syntax error shows message 81 with the
    // offending line below it. True on the error.
    static bool importProgramText(const QString &text, CProgramData &program);
    static void sliceProgramComments(const QString &text, QString &code, QString &comments);
    // The next token of [first, last), lower-cased; the position after it.
    static const QChar *getCmdToken(const QChar *first, const QChar *last, QString &token,
                                    const NumberSettings &settings);
    // 0 success, 1 operand missing, -1 syntax error. Mode 2 reads the whole
    // line as a double constant.
    static int parseCmd(QString line, int &code, double &value, QString &text, int mode = 0);
    static bool checkConstant(const QChar *first, const QChar *last, const NumberSettings &settings);
    QString generateProgramText() const;
    static QString generateProgramText(const CProgramData &source);
    // The display text of one 5-byte step with its operand.
    static QString getCmdText(const char *step, const NumberSettings &settings);
    static QString getCmdText(int code, float operand, const NumberSettings &settings);
    static QString addProgramComments(const QString &code, const QString &comments);
    // One step as a line of the trace listing; the index of the following step.
    static int generateCmdDisplay(int step, QString &text, const CProgramData &source);
    static QString FancyFtoa(double value);
    // The display index of a step: a double constant counts once, and no
    // further than the program end.
    static int findProgramStep(int step, const CProgramData &source);

signals:
    void StackModified();
    void ProgramModified();
    void ShowCurrentStep(int stepIndex);
    void doPopStack();
    void DegRadModeChanged(bool value);

public slots:
    void singleStep();
    void runStop();
    void endRunStop();
    void setPopStack();

private:
    friend class CalcProgramRun;
    friend class CalculatorNesting;

    // The machine's commands on the stack; false for a code that is not one.
    bool machineCommand(int code, int operand, bool lift);
    // The one- and two-argument commands of machineCommand; false for any other code.
    bool unaryCommand(int code);
    bool binaryCommand(int code);
    double &x() { return stack.x(); }
    double &y() { return stack.y(); }
    double &z() { return stack.z(); }
    double &t() { return stack.t(); }
    void push(double value, bool lift) { stack.push(value, lift); }
    void drop(int count, double result) { stack.drop(count, result); }
    void pop() { stack.pop(); }
    double angleIn(double value) const;
    double angleOut(double value) const;
    // The first and last valid rows of a table and whether all between are
    // valid; true when fewer than two rows are valid.
    static bool findTableRows(const CalcDataLink &link, int keyColumn, int valueColumn, int &first, int &last,
                              bool &allValid);
    static void gatherTableRows(const CalcDataLink &link, int keyColumn, int valueColumn, int firstRow,
                                int lastRow, std::vector<double> &keys, std::vector<double> &values);
    // The look-up over gathered keys and values; true when fewer than two.
    static bool interpolateTable(double argument, const std::vector<double> &keys,
                                 const std::vector<double> &values, double &result);
    // The trace hook; the new trace mode.
    int s_step(int step, int traceMode, const CProgramData &source, AbortCheck &abortCheck);

    CalcStack stack;
    QString alphaRegister;
    bool degreeMode = true;
    bool fixedNotation = true;
    bool isRunning = false;
    bool singleStepRequest = false;
    bool runStopRequest = false;
    bool endRunRequest = false;
    bool popStackRequest = false;
    int displayDigits = 5;
    CProgramData program;
    QString errorLog;
    double memories[MemoryCount];
    QString alphaMemories[AlphaMemoryCount];

public:
    // What the scan before a run learns from a program's steps alone.
    struct ScanFacts {
        int labels[LabelCount];
        int entryPosition = -1;
        int exitPosition = -1;
        bool hasEntry = false;
        bool hasExit = false;
        bool rowWise = false;
        bool writesData = false;
        bool namesColumns = false;
        bool threeDigitAddresses = false;
    };

private:
    // Run state kept between runs, so that a continuation reuses it.
    struct RunState : ScanFacts {
        bool flags[FlagCount];
        int firstRow = 0;
        int lastRow = 0;
        int rangeLastRow = 0;
        int firstColumn = 0;
        int lastColumn = 0;
        void reset();
    };
    RunState runState;
    CalcRunServices *runServices = nullptr;
    // Work buffers of the statistics, kept so that a run allocates once.
    std::vector<double> statBufferX;
    std::vector<double> statBufferY;
};

// --- General fits (curvefit/) ---
// Lets a computation run programs of its own while a program is running (a
// fit that a macro's plot script starts): the running program, its run
// state, the stack, the text register and the angle mode are put aside and
// given back when this object goes. Memories stay shared on purpose: the
// computation leaves its results there. Outside a run it does nothing.
class CalculatorNesting
{
public:
    explicit CalculatorNesting(Calculator &calculator);
    ~CalculatorNesting();
    CalculatorNesting(const CalculatorNesting &) = delete;
    CalculatorNesting &operator=(const CalculatorNesting &) = delete;

    bool isNested() const { return nested; }

private:
    Calculator &calc;
    bool nested = false;
    bool degrees = true;
    bool requests[4] = {};
    CProgramData program;
    Calculator::RunState runState;
    double stackValues[Calculator::StackSize] = {};
    int stackTopIndex = 0;
    QString alphaRegister;
};
// --- end of general fits ---
