#include "formula/Calculator.h"

#include "core/AbortCheck.h"
#include "core/Accessors.h"
#include "formula/CalcCommands.h"
#include "formula/CalcDataLink.h"
#include "formula/CalcMachineOps.h"
#include "formula/CalcRunServices.h"
#include "formula/CalcStatistics.h"
#include "formula/numerics/Distributions.h"
#include "formula/numerics/Dunnett.h"
#include "formula/numerics/NumericDefs.h"
#include "formula/numerics/SpecialFunctions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

using namespace CalcCmd;

// Where doStep takes a command its own switch does not name.
enum class Route : unsigned char { Machine, Unary, Binary, Column, Statistic };

// The steps runPlain takes without doStep: arithmetic, memories and
// constants with a valid operand, labels and returns. They work on the
// machine alone, so neither the window nor a trace needs a look between
// them, and a run of them costs one dispatch a step.
enum class Plain : unsigned char { No, Label, Rcl, Sto, Const, DConst, Unary, Binary, Return };

// A step with its operand read once before the run.
struct DecodedStep {
    int code = 0;
    int n = 0; // the operand truncated toward zero; -1 when it is no usable number
    float operand = 0.0f;
    double constant = 0.0;
    Route route = Route::Machine;
    // Works on the stack, the memories and the run's own state only: it
    // neither reaches the window nor lets events run, so the window is as
    // available after it as before.
    bool machineOnly = false;
    Plain plain = Plain::No;
};

// What the scan notes of the steps alone: labels before any run.
struct ScanSummary : Calculator::ScanFacts {
    ScanSummary() { std::fill(std::begin(labels), std::end(labels), -1); }
};

// A decoded program: its steps, and what the scan before a run learns from
// the steps alone (labels, entry and exit, what kind of run it is).
struct DecodedSteps {
    // Two empty steps follow the end, not plain: a step's next (a skip or
    // a double constant at the end reach end + 2) ends runPlain there.
    enum { Sentinels = 2 };
    std::vector<DecodedStep> steps;
    int end = 0;
    ScanSummary scanned;
    // No step whose scan can fail or that needs a column of the window:
    // the scan of such a program is the summary in scanned.
    bool scanFromSummary = true;
};

// The steps of the program decoded last, with the bytes they were decoded
// from. A fit runs its program once for every pair of every pass; the
// bytes are held shared with the program's, so a program changed since has
// bytes of its own and is decoded again. A run holds its own reference:
// a fit started from inside a run decodes its program meanwhile.
struct DecodedProgram {
    QByteArray bytes;
    std::shared_ptr<const DecodedSteps> decoded;
};

DecodedProgram &lastDecoded()
{
    thread_local DecodedProgram decoded;
    return decoded;
}

// Whole numbers beyond this are no index of anything the calculator reaches.
constexpr double IndexLimit = 1e9;

int wholeNumber(double value)
{
    return value > -IndexLimit && value < IndexLimit ? int(value) : -1;
}

// base + trunc(offset) as an index, clamped far outside every count so that
// order and range tests still hold; false for an offset that is no number.
bool offsetIndex(int base, double offset, int &index)
{
    if (std::isnan(offset))
        return false;
    index = int(qBound(-IndexLimit, double(base) + std::trunc(offset), IndexLimit));
    return true;
}

bool approximatelyEqual(double a, double b)
{
    return a == b || std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
}

short tailFlag(double value)
{
    return value != 0.0 ? 1 : 0;
}

bool isFitCommand(int code)
{
    switch (code) {
    case FitLinear: case FitPoly: case FitLog: case FitExp: case FitPower: case FitWeighted: case FitSpline:
    case FitGeneral: case FitSmooth: case FitInterp: case FitGeneralNamed:
        return true;
    default:
        return false;
    }
}

// Commands on column n whose column must exist before the run, numeric or of any type.
bool needsNumericColumn(int code)
{
    return isFitCommand(code) || code == RunningSum || code == Diff;
}

bool needsExistingColumn(int code)
{
    return code == RclV || code == MaskV || code == UnmaskV || code == BoolMaskV || code == BoolUnmaskV;
}

// Commands on column n at the current row.
bool isColumnCommand(int code)
{
    return needsNumericColumn(code) || needsExistingColumn(code) || code == StoV || code == ClrV || code == NCol;
}

// What the scan before a run notes of step p, into the run state or a summary of it.
template <typename State> void noteScannedStep(State &st, const DecodedStep &s, int p)
{
    switch (s.code) {
    case Lbl:
        if (s.n >= 0 && s.n < Calculator::LabelCount)
            st.labels[s.n] = p;
        break;
    case EntryCmd:
        st.entryPosition = p;
        st.hasEntry = true;
        break;
    case ExitCmd:
        st.exitPosition = p;
        st.hasExit = true;
        break;
    case IBase:
        st.threeDigitAddresses = true;
        break;
    default:
        break;
    }
    switch (s.code) {
    case StoV:
    case RclV:
    case ClrV:
    case Index:
    case MaskV:
    case UnmaskV:
    case BoolMaskV:
    case BoolUnmaskV:
    case RunningSum:
    case Diff:
        st.rowWise = true;
        break;
    default:
        break;
    }
    switch (s.code) {
    case StoV:
    case ClrV:
    case StoI:
    case ClrI:
    case MaskI:
    case UnmaskI:
    case SetCell:
    case MaskV:
    case UnmaskV:
    case BoolMaskV:
    case BoolUnmaskV:
        st.writesData = true;
        break;
    case NCol:
        st.namesColumns = true;
        break;
    default:
        break;
    }
}

// Whether the scan of a step can fail: a bad boolean test or a column the window must have.
bool scanMayFail(const DecodedStep &s)
{
    return (s.code == Bool && (s.n < 0 || s.n > 7)) || needsExistingColumn(s.code) || needsNumericColumn(s.code);
}

// The commands doStep runs on the stack, memories and run state alone.
bool isMachineOnly(int code)
{
    switch (code) {
    case Empty: case Lbl: case EndCmd: case Sto: case Rcl: case Const: case DConst: case DConstTail: case IBase:
    case Version: case StoA: case RclA: case MemAdd: case MemSub: case MemMul: case MemDiv: case MemAddI:
    case MemSubI: case MemMulI: case MemDivI: case StoR: case RclR: case Rtn: case Dse: case Isg:
    case TestGreater: case TestLessEqual: case TestNotEqual: case TestEqual: case TestGreaterEqual: case TestLess:
    case TestFlag: case Bool: case IfElse: case Index: case Size: case Enter: case Exchange:
        return true;
    default:
        return CalcMachine::withUnary(code, false, [](auto) {}) || CalcMachine::withBinary(code, [](auto) {});
    }
}

Plain plainKind(const DecodedStep &s)
{
    const bool memory = s.n >= 0 && s.n < Calculator::MemoryCount;
    switch (s.code) {
    case Empty: case Lbl: return Plain::Label;
    case Rcl: return memory ? Plain::Rcl : Plain::No;
    case Sto: return memory ? Plain::Sto : Plain::No;
    case Const: return Plain::Const;
    case DConst: return Plain::DConst;
    case Rtn: return Plain::Return;
    default: break;
    }
    // As doStep routes them: no command of its own switch is one of these.
    return s.route == Route::Unary ? Plain::Unary : s.route == Route::Binary ? Plain::Binary : Plain::No;
}

std::shared_ptr<const DecodedSteps> decodeSteps(const CProgramData &program)
{
    auto decoded = std::make_shared<DecodedSteps>();
    decoded->end = program.getProgramEnd();
    decoded->steps.resize(size_t(decoded->end) + 1 + DecodedSteps::Sentinels);
    for (int p = 0; p <= decoded->end; ++p) {
        DecodedStep &s = decoded->steps[size_t(p)];
        s.code = program.getStepCode(p);
        s.operand = program.getStepOperand(p);
        s.n = wholeNumber(s.operand);
        s.constant = s.code == DConst ? program.getDoubleConstant(p) : 0.0;
        if (isColumnCommand(s.code))
            s.route = Route::Column;
        else if (s.code >= StatFirst && s.code <= StatKurtosis)
            s.route = Route::Statistic;
        else if (CalcMachine::withUnary(s.code, false, [](auto) {}))
            s.route = Route::Unary;
        else if (CalcMachine::withBinary(s.code, [](auto) {}))
            s.route = Route::Binary;
        s.machineOnly = isMachineOnly(s.code);
        s.plain = plainKind(s);
        noteScannedStep(decoded->scanned, s, p);
        if (scanMayFail(s))
            decoded->scanFromSummary = false;
    }
    return decoded;
}

// The distributions of x with one parameter in y and the tail flag in z, and
// those with two parameters in y and z and the tail flag in t.
using ThreeOperandDistribution = double (*)(double, double, short, short, short *);
using FourOperandDistribution = double (*)(double, double, double, short, short, short *);

ThreeOperandDistribution threeOperandDistribution(int code)
{
    switch (code) {
    case PTDist: return pt;
    case QTDist: return qt;
    case PRSign: return psignrank;
    case QRSign: return qsignrank;
    case PChiSq: return pchisq;
    case QChiSq: return qchisq;
    default: return nullptr;
    }
}

FourOperandDistribution fourOperandDistribution(int code)
{
    switch (code) {
    case PRSum: return pwilcox;
    case QRSum: return qwilcox;
    case PFDist: return pf;
    default: return qf;
    }
}

// Notes that the application delivered an event. Between its own steps a
// run gives the event loop a turn only inside the abort check, so the window
// can have changed under it there only when an event was delivered.
class EventWatch : public QObject
{
public:
    EventWatch()
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->installEventFilter(this);
        else
            seen = true;
    }
    ~EventWatch() override
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeEventFilter(this);
    }
    EventWatch(const EventWatch &) = delete;
    EventWatch &operator=(const EventWatch &) = delete;

    bool eventFilter(QObject *, QEvent *) override
    {
        seen = true;
        return false;
    }
    // Whether an event came since the last call.
    bool takeSeen()
    {
        const bool was = seen;
        seen = QCoreApplication::instance() == nullptr;
        return was;
    }

private:
    bool seen = false;
};

CalcRunServices &builtInServices()
{
    static CalcRunServices services;
    return services;
}

} // namespace

// One run of a program over the rows of a data window.
class CalcProgramRun
{
public:
    CalcProgramRun(Calculator &calculator, CalcDataLink &link, const CProgramData &program, AbortCheck &abortCheck,
                   int traceMode, int runMode)
        : calc(calculator), st(calculator.runState), stack(calculator.stack), memories(calculator.memories),
          degrees(calculator.degreeMode), link(link), program(program), abortCheck(abortCheck),
          services(calculator.runServices ? *calculator.runServices : builtInServices()), traceMode(traceMode),
          runMode(runMode)
    {
    }

    bool run();

private:
    enum class Step { Next, PassDone, RowDone, Fail };

    void decode();
    bool scan();
    bool prepare();
    // From row from, whose abort poll is already made when polled.
    bool rowLoop(int from, bool polled);
    // The program over whole blocks of rows; see ColumnPlan.
    enum class Loop { Done, Failed, HandOver };
    bool planColumnLoop();
    Loop columnLoop(int &next, bool &polled);
    // values[r] holds register r's values for the block's rows.
    void applyRowEffect(const double *const *values, int i, int end);
    // The effects of rows from .. to - 1 of the block, each of which ran whole.
    void applyWholeRowEffects(const double *const *values, int from, int to);
    void finish(bool failed);
    Step execute(int position);
    // Runs the plain steps from p on; p is then the first that is not one.
    void runPlain(int &p);
    Step doStep(const DecodedStep &s, int position, int &next, bool &keepLift, bool &traced);

    Step fail(ErrorStrings::ErrorStringId id)
    {
        ShowErrorMessage(id);
        return Step::Fail;
    }
    bool failCheck(ErrorStrings::ErrorStringId id)
    {
        ShowErrorMessage(id);
        return true;
    }
    int column(int n) const { return st.firstColumn + n; }
    bool firstRowOrSection() const { return currentRow == st.firstRow || phase != 0; }
    bool memoryNumber(int n) const { return n >= 0 && n < Calculator::MemoryCount; }
    static bool indirectIndex(double value, int &index)
    {
        if (!(value > -1.0 && value < double(Calculator::MemoryCount)))
            return false;
        index = int(value);
        return true;
    }
    // The window's counts and column types, read again wherever events may
    // have run (polls, dialogs, the trace hook) and after the run grew it.
    void refresh();
    bool isText(int columnIndex);
    // True (after message 75, or 64 for a text column when numeric) when the run must fail.
    bool requireColumn(int columnIndex, bool numeric);
    // True after message 76 for a cell outside the window.
    bool requireCell(int row, int columnIndex);
    void setNoUndo();
    // Polls the abort check (forced: reading the clock): true on an abort; reads the window
    // again when events ran in the poll.
    bool pollAbort(bool force = false);
    bool growColumnsFor(int column);
    bool growFor(int row, int column);
    Step jump(int label, int &next);
    Step cellAddress(int memory, ErrorStrings::ErrorStringId negativeError, bool forWriting, int &row,
                     int &columnIndex);
    void writeCell(int row, int columnIndex);
    Step readAddressed(int row, int columnIndex, bool getCell, double rowOffset);
    double checkedResult(double value, bool error);
    Step columnStep(int code, int n);
    Step statisticStep(int code, int n);
    Step distributionStep(int code);
    Step dialogStep(int code, int n);
    Step tableStep();
    bool validBlock(int columnA, int columnB, int rowA, int rowB, CalcCellBlock &block) const;
    void forgetTable(int columnIndex);

    Calculator &calc;
    Calculator::RunState &st;
    // The calculator's stack, memories and angle mode, reached at every
    // step without going through the calculator object.
    CalcStack &stack;
    double *const memories;
    const bool &degrees;
    CalcDataLink &link;
    const CProgramData &program;
    AbortCheck &abortCheck;
    CalcRunServices &services;
    int traceMode;
    const int runMode;

    EventWatch events;
    std::shared_ptr<const DecodedSteps> decoded;
    const DecodedStep *steps = nullptr;
    int programEnd = 0;
    int columns = 0;
    int rows = 0;
    unsigned generation = 0;
    std::vector<unsigned> textGeneration;
    std::vector<char> textColumn;
    int phase = 0;
    int currentRow = 0;
    bool lift = true;
    double runningSum = 0.0;
    int returnStack[Calculator::ReturnStackSize];
    int depth = 0;
    bool scanPassed = false;
    bool macroOpen = false;
    bool setUndoOff = false;
    bool columnsAdded = false;

    // A program of straight steps on numeric columns, run a block of rows at
    // a time: each value it makes is a register of the block, each step a
    // loop over the block. A row ends, as in the step-by-step run, at the
    // first recalled cell that is empty or masked; what the run leaves on
    // the stack is carried row by row through the stack effect of the part
    // each row ran, found once by running the steps on markers.
    struct ColumnPlan {
        enum Kind { Load, Constant, Unary, Binary, Store };
        struct Op {
            Kind kind;
            int code = 0;
            int target = -1; // the register made
            int a = -1;      // registers read: x, or y for a binary step
            int b = -1;      // x of a binary step
            int column = -1;
            double constant = 0.0;
            int load = -1; // the load's number among the loads
        };
        // A stack cell (counted from x at the row's start) takes a register
        // of the row or the value of another cell from before the row.
        struct Move {
            int cell;
            int fromRegister;
            int fromCell;
        };
        struct Effect {
            int rotation = 0;
            bool liftAfter = true;
            std::vector<Move> moves;
        };
        std::vector<Op> ops;
        int registers = 0;
        int loads = 0;
        // [lift at the row's start][loads that passed: loads for a whole row]
        std::vector<Effect> effects[2];
    } plan;

    // The rows of the last table looked up, kept until one of its columns changes.
    struct TableRows {
        bool known = false;
        int keyColumn = -1;
        int valueColumn = -1;
        int first = 0;
        int last = -1;
        bool allValid = false;
        bool tooFew = true;
        std::vector<double> keys;
        std::vector<double> values;
    } table;
};

bool Calculator::runCalcProgram(DataWindow *window, const CProgramData &source, AbortCheck &check, int trace,
                                int mode)
{
    CalcDataLink link(window);
    return runCalcProgram(link, source, check, trace, mode);
}

bool Calculator::runCalcProgram(CalcDataLink &link, const CProgramData &source, AbortCheck &check, int trace,
                                int mode)
{
    if (!link.isAvailable())
        return true;
    // One program at a time: a run started from inside a run is refused.
    if (isRunning) {
        MPBeep();
        return true;
    }
    CalcProgramRun run(*this, link, source, check, trace, mode);
    return run.run();
}

bool Calculator::runMacro(CalcDataLink &link, const CProgramData &macro, bool macroDegrees, AbortCheck &check)
{
    const bool previous = degreeMode;
    setDegRadMode(macroDegrees);
    const bool failed = runCalcProgram(link, macro, check, TraceOff, RunWithUndo);
    setDegRadMode(previous);
    return failed;
}

void Calculator::setRunServices(CalcRunServices *services)
{
    runServices = services;
}

bool Calculator::checkColumn(const CalcDataLink &link, int column, bool numericOnly)
{
    if (column < 0 || column >= link.columnCount()) {
        ShowErrorMessage(ErrorStrings::Err75);
        return true;
    }
    if (numericOnly && link.isTextColumn(column)) {
        ShowErrorMessage(ErrorStrings::Err64);
        return true;
    }
    return false;
}

bool Calculator::checkCell(const CalcDataLink &link, int row, int column, bool numericOnly)
{
    if (row < 0 || row >= link.rowCount() || column < 0 || column >= link.columnCount()) {
        ShowErrorMessage(ErrorStrings::Err76);
        return true;
    }
    if (numericOnly && link.isTextColumn(column)) {
        ShowErrorMessage(ErrorStrings::Err64);
        return true;
    }
    return false;
}

bool Calculator::checkStr(int slot, const QVector<QString> &strings, QString &text)
{
    if (slot < 0 || slot >= strings.size()) {
        ShowErrorMessage(ErrorStrings::Err72);
        return true;
    }
    if (strings.at(slot).isEmpty()) {
        ShowErrorMessage(ErrorStrings::Err71);
        return true;
    }
    text = strings.at(slot);
    return false;
}

int Calculator::s_step(int step, int mode, const CProgramData &source, AbortCheck &check)
{
    emit ShowCurrentStep(findProgramStep(step, source));
    if (mode == TraceSingleStep || mode == TraceAnimated)
        check.setMaxElapsed(TraceInterval);
    for (;;) {
        if (check.checkForAbort(true))
            return TraceStopped;
        if (singleStepRequest) {
            singleStepRequest = false;
            return TraceSingleStep;
        }
        if (endRunRequest) {
            endRunRequest = false;
            return TraceOff;
        }
        if (popStackRequest) {
            popStackRequest = false;
            emit doPopStack();
            continue;
        }
        if (runStopRequest) {
            runStopRequest = false;
            if (mode == TraceSingleStep)
                break;
            mode = TraceSingleStep;
            continue;
        }
        if (mode != TraceSingleStep)
            break;
        QThread::msleep(2);
    }
    QElapsedTimer delay;
    delay.start();
    while (delay.elapsed() < AnimationDelay) {
        if (check.checkForAbort(true))
            return TraceStopped;
        QThread::msleep(5);
    }
    return TraceAnimated;
}

// ---- The run

bool CalcProgramRun::run()
{
    calc.setIsRunning();
    link.protect(abortCheck);
    link.rememberSelection();
    decode();
    refresh();
    bool failed = false;
    if (runMode == Calculator::RunContinue) {
        setNoUndo();
        scanPassed = true;
    } else {
        st.reset();
        CalcCellBlock block;
        if (link.selectionBlock(block)) {
            st.firstRow = block.top;
            st.lastRow = block.bottom;
            st.firstColumn = block.left;
            st.lastColumn = block.right;
        } else {
            st.firstRow = 0;
            st.lastRow = rows - 1;
            st.firstColumn = 0;
            st.lastColumn = columns - 1;
        }
        st.rangeLastRow = st.lastRow;
        failed = scan() || prepare();
    }
    if (!failed) {
        int next = st.firstRow;
        bool polled = false;
        const Loop loop =
            runMode != Calculator::RunContinue && planColumnLoop() ? columnLoop(next, polled) : Loop::HandOver;
        failed = loop == Loop::Failed || (loop == Loop::HandOver && rowLoop(next, polled));
    }
    finish(failed);
    return failed;
}

void CalcProgramRun::decode()
{
    DecodedProgram &known = lastDecoded();
    const QByteArray &bytes = program.getProgramData();
    if (!known.decoded || !known.bytes.isSharedWith(bytes)) {
        known.decoded.reset();
        known.decoded = decodeSteps(program);
        known.bytes = bytes;
    }
    decoded = known.decoded;
    programEnd = decoded->end;
    steps = decoded->steps.data();
}

bool CalcProgramRun::scan()
{
    // The scan does not reach the window here, so the window is as
    // available at its end as at its start.
    if (decoded->scanFromSummary) {
        static_cast<Calculator::ScanFacts &>(st) = decoded->scanned;
        return !link.isAvailable();
    }
    for (int p = 0; p <= programEnd; ++p) {
        if (!link.isAvailable())
            return true;
        const DecodedStep &s = steps[size_t(p)];
        noteScannedStep(st, s, p);
        if (s.code == Bool && (s.n < 0 || s.n > 7))
            return failCheck(ErrorStrings::Err63);
        if ((needsExistingColumn(s.code) || needsNumericColumn(s.code)) &&
            requireColumn(s.n < 0 ? -1 : column(s.n), needsNumericColumn(s.code)))
            return true;
    }
    return !link.isAvailable();
}

bool CalcProgramRun::prepare()
{
    if (!st.rowWise)
        st.lastRow = st.firstRow;
    scanPassed = true;
    if (runMode == Calculator::RunWithUndo && (st.writesData || st.namesColumns)) {
        link.openChanges();
        macroOpen = true;
        for (int p = 0; p <= programEnd; ++p) {
            const DecodedStep &s = steps[size_t(p)];
            if ((s.code == StoV || s.code == NCol || s.code == ClrV) && !growColumnsFor(s.n < 0 ? -1 : column(s.n)))
                return true;
        }
        return false;
    }
    setNoUndo();
    return false;
}

void CalcProgramRun::refresh()
{
    columns = link.columnCount();
    rows = link.rowCount();
    ++generation;
}

bool CalcProgramRun::isText(int columnIndex)
{
    const size_t c = size_t(columnIndex);
    // Sized on first use: most runs (a fit's, once per pair) ask about no column.
    if (c >= textGeneration.size()) {
        const size_t size = std::max(c + 1, size_t(std::max(columns, 0)));
        textGeneration.resize(size, 0);
        textColumn.resize(size, 0);
    }
    if (textGeneration[c] != generation) {
        textColumn[c] = link.isTextColumn(columnIndex);
        textGeneration[c] = generation;
    }
    return textColumn[c];
}

bool CalcProgramRun::requireColumn(int columnIndex, bool numeric)
{
    if (columnIndex < 0 || columnIndex >= columns)
        return failCheck(ErrorStrings::Err75);
    if (numeric && isText(columnIndex))
        return failCheck(ErrorStrings::Err64);
    return false;
}

bool CalcProgramRun::requireCell(int row, int columnIndex)
{
    if (row < 0 || row >= rows || columnIndex < 0 || columnIndex >= columns)
        return failCheck(ErrorStrings::Err76);
    return false;
}

void CalcProgramRun::setNoUndo()
{
    if (!link.isNoUndo()) {
        link.setNoUndo(true);
        setUndoOff = true;
    }
}

bool CalcProgramRun::pollAbort(bool force)
{
    if (abortCheck.checkForAbort(force))
        return true;
    if (events.takeSeen())
        refresh();
    return false;
}

bool CalcProgramRun::rowLoop(int from, bool polled)
{
    for (int row = from; row <= st.lastRow; ++row) {
        if (!(polled && row == from) && pollAbort())
            return true;
        currentRow = row;
        phase = st.hasEntry ? 1 : 0;
        depth = 0;
        Step result = execute(st.hasEntry ? st.entryPosition : 0);
        if (result == Step::Fail)
            return true;
        if (st.hasExit && row == st.lastRow) {
            phase = 2;
            depth = 0;
            if (execute(st.exitPosition) == Step::Fail)
                return true;
        }
    }
    return false;
}

// ---- The column loop

bool CalcProgramRun::planColumnLoop()
{
    if (traceMode > 0 || st.hasEntry || st.hasExit || !st.rowWise || !link.isAvailable() || st.lastRow >= rows)
        return false;
    plan = ColumnPlan();
    constexpr int MaxRegisters = 64;
    for (int liftAtStart = 0; liftAtStart < 2; ++liftAtStart) {
        // The stack holds markers: -(i + 1) for the cell i levels up from
        // x at the row's start, r >= 0 for register r of the row.
        CalcStack markers;
        for (int i = 0; i < Calculator::StackSize; ++i)
            markers.cell(i) = -(i + 1.0);
        bool rowLift = liftAtStart != 0;
        int made = 0;
        int loads = 0;
        std::vector<int> storedSoFar;
        auto effect = [&] {
            ColumnPlan::Effect e;
            e.rotation = markers.topIndex();
            e.liftAfter = rowLift;
            for (int i = 0; i < Calculator::StackSize; ++i) {
                const double v = markers.cell(i);
                if (v == -(i + 1.0))
                    continue;
                e.moves.push_back(v < 0 ? ColumnPlan::Move{i, -1, int(-v) - 1} : ColumnPlan::Move{i, int(v), -1});
            }
            plan.effects[liftAtStart].push_back(std::move(e));
        };
        auto own = [](double marker) { return marker >= 0; };
        auto add = [&](ColumnPlan::Op op) {
            if (liftAtStart == 0)
                plan.ops.push_back(op);
        };
        for (int p = 0; p <= programEnd; ++p) {
            const DecodedStep &s = steps[size_t(p)];
            if (s.code == StopCode || s.code == Stop)
                break;
            if (made >= MaxRegisters)
                return false;
            bool keepLift = false;
            ColumnPlan::Op op{ColumnPlan::Load};
            op.code = s.code;
            switch (s.code) {
            case Empty:
            case EndCmd:
                keepLift = true;
                break;
            case RclV:
            case StoV: {
                const int c = s.n < 0 ? -1 : column(s.n);
                if (c < 0 || c >= columns || isText(c))
                    return false;
                op.column = c;
                // A row's writes are made after the block's reads: a cell
                // written earlier in the row must not be read again.
                const bool stored = std::find(storedSoFar.begin(), storedSoFar.end(), c) != storedSoFar.end();
                if (s.code == RclV) {
                    if (stored)
                        return false;
                    effect();
                    op.target = made++;
                    op.load = loads++;
                    add(op);
                    markers.push(op.target, rowLift);
                } else {
                    if (!own(markers.x()))
                        return false;
                    op.kind = ColumnPlan::Store;
                    op.a = int(markers.x());
                    op.load = loads; // the loads a row passes to reach it
                    add(op);
                    if (!stored)
                        storedSoFar.push_back(c);
                }
                break;
            }
            case Const:
            case DConst:
            case Pi:
                op.kind = ColumnPlan::Constant;
                op.constant = s.code == Const ? double(s.operand) : s.code == DConst ? s.constant : M_PI;
                op.target = made++;
                add(op);
                markers.push(op.target, rowLift);
                if (s.code == DConst)
                    ++p;
                break;
            case Enter:
                if (!own(markers.x()))
                    return false;
                markers.push(markers.x(), true);
                break;
            case Exchange:
                std::swap(markers.x(), markers.y());
                break;
            default:
                if (CalcMachine::withUnary(s.code, false, [](auto) {})) {
                    if (!own(markers.x()))
                        return false;
                    op.kind = ColumnPlan::Unary;
                    op.a = int(markers.x());
                    op.target = made++;
                    add(op);
                    markers.x() = op.target;
                } else if (CalcMachine::withBinary(s.code, [](auto) {})) {
                    if (!own(markers.x()) || !own(markers.y()))
                        return false;
                    op.kind = ColumnPlan::Binary;
                    op.a = int(markers.y());
                    op.b = int(markers.x());
                    op.target = made++;
                    add(op);
                    markers.drop(1, op.target);
                } else {
                    return false;
                }
                break;
            }
            if (!keepLift)
                rowLift = s.code != Enter;
        }
        effect();
        plan.registers = made;
        plan.loads = loads;
    }
    return true;
}

namespace {

// Whether every cell of a block read is filled and not masked (bits 1), eight
// at a time.
bool allFilled(const unsigned char *bits, int count)
{
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    std::uint64_t other = 0;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bits + i, sizeof word);
        other |= word ^ Ones;
    }
    for (; i < count; ++i)
        other |= bits[i] ^ 1u;
    return other == 0;
}

} // namespace

void CalcProgramRun::applyRowEffect(const double *const *values, int i, int end)
{
    const ColumnPlan::Effect &e = plan.effects[lift ? 1 : 0][size_t(end)];
    constexpr int N = Calculator::StackSize;
    const int top = stack.topIndex();
    // Cells are counted from x; the ring wraps once at most.
    auto at = [&](int offset) { return top + offset < N ? top + offset : top + offset - N; };
    double taken[N];
    const size_t count = e.moves.size();
    const ColumnPlan::Move *moves = e.moves.data();
    for (size_t k = 0; k < count; ++k) {
        const ColumnPlan::Move &m = moves[k];
        taken[k] = m.fromRegister >= 0 ? values[m.fromRegister][i]
                                       : stack.cell(at(m.fromCell));
    }
    for (size_t k = 0; k < count; ++k)
        stack.cell(at(moves[k].cell)) = taken[k];
    stack.setTopIndex(at(e.rotation));
    lift = e.liftAfter;
}

void CalcProgramRun::applyWholeRowEffects(const double *const *registers, int from, int to)
{
    // A row that leaves the other lift than it started with goes alone.
    while (from < to && plan.effects[lift ? 1 : 0][size_t(plan.loads)].liftAfter != lift)
        applyRowEffect(registers, from++, plan.loads);
    const int count = to - from;
    if (count <= 0)
        return;
    if (count == 1) {
        applyRowEffect(registers, from, plan.loads);
        return;
    }
    // Every row has the same effect: each cell, counted from x after a row,
    // takes a register of that row (source >= 0) or the cell c before it
    // (source -(c + 1)). Followed back row by row, a cell's chain meets a
    // register, passes the first row, or after N steps has entered a cycle
    // of cells alone, which turns as many times as rows are left.
    const ColumnPlan::Effect &e = plan.effects[lift ? 1 : 0][size_t(plan.loads)];
    constexpr int N = Calculator::StackSize;
    int source[N];
    for (int j = 0; j < N; ++j)
        source[j] = -((j + e.rotation) % N + 1);
    for (const ColumnPlan::Move &m : e.moves)
        source[(m.cell - e.rotation + N) % N] = m.fromRegister >= 0 ? m.fromRegister : -(m.fromCell + 1);
    auto before = [&](int cell) { return -source[cell] - 1; };
    const int top = stack.topIndex();
    const int last = to - 1;
    double values[N];
    for (int j = 0; j < N; ++j) {
        int cell = j;
        int back = 0;
        bool fromRegister = false;
        while (back < count) {
            if (source[cell] >= 0) {
                values[j] = registers[source[cell]][last - back];
                fromRegister = true;
                break;
            }
            cell = before(cell);
            if (++back == N && back < count) {
                int length = 1;
                for (int c = before(cell); c != cell; c = before(c))
                    ++length;
                for (int left = (count - back) % length; left > 0; --left)
                    cell = before(cell);
                break;
            }
        }
        if (!fromRegister)
            values[j] = stack.cell((top + cell) % N);
    }
    const int newTop = (top + (count % N) * e.rotation) % N;
    for (int j = 0; j < N; ++j)
        stack.cell((newTop + j) % N) = values[j];
    stack.setTopIndex(newTop);
    lift = e.liftAfter;
}

CalcProgramRun::Loop CalcProgramRun::columnLoop(int &next, bool &polled)
{
    constexpr int Block = Calculator::ColumnBlockRows;
    std::vector<double> registers(size_t(std::max(plan.registers, 1)) * Block);
    std::vector<unsigned char> bits(Block);
    std::vector<int> ended(Block);
    // The row ended at an empty cell, not a masked one.
    std::vector<unsigned char> emptyRead(Block);
    std::vector<const ColumnPlan::Op *> stores;
    std::vector<int> storeColumns;
    auto findStores = [&] {
        stores.clear();
        for (const ColumnPlan::Op &op : plan.ops) {
            if (op.kind == ColumnPlan::Store) {
                stores.push_back(&op);
                forgetTable(op.column);
            }
        }
    };
    findStores();
    auto inPlace = [&](int column) {
        return std::none_of(stores.begin(), stores.end(),
                            [column](const ColumnPlan::Op *store) { return store->column == column; });
    };
    std::vector<const double *> values(size_t(std::max(plan.registers, 1)));
    // The writes go straight into the columns, from the row given to the
    // run's last, until an event may have run.
    auto beginWrites = [&](int from) {
        storeColumns.clear();
        for (const ColumnPlan::Op *store : stores)
            storeColumns.push_back(store->column);
        link.beginRowWrites(storeColumns.data(), int(storeColumns.size()), from, st.lastRow - from + 1);
    };
    struct RowWrites {
        CalcDataLink &link;
        ~RowWrites() { link.endRowWrites(); }
    } rowWrites{link};
    beginWrites(st.firstRow);
    unsigned planGeneration = generation;
    for (int first = st.firstRow; first <= st.lastRow;) {
        next = first;
        // One poll a block, forced so that it reads the clock: a block's
        // rows cost about the same whatever the program, so the check sees
        // the time often enough without a poll at every row. The first
        // block's is not forced: the check has just let events run.
        if (!polled && pollAbort(first != st.firstRow))
            return Loop::Failed;
        polled = false;
        // Events in the poll may have changed the window: the plan is made
        // again for it, or the rows go step by step from here.
        if (generation != planGeneration) {
            link.endRowWrites();
            planGeneration = generation;
            if (!link.isAvailable() || !planColumnLoop()) {
                polled = true;
                return Loop::HandOver;
            }
            registers.resize(size_t(std::max(plan.registers, 1)) * Block);
            values.resize(size_t(std::max(plan.registers, 1)));
            findStores();
            beginWrites(first);
        }
        if (!link.isAvailable())
            return Loop::Failed;
        const int n = std::min(Block, st.lastRow - first + 1);
        // Until a load meets an empty or masked cell, every row runs whole
        // and the ends of the rows are not looked at.
        bool allWhole = true;
        // The block's values, one step at a time over all its rows.
        for (const ColumnPlan::Op &op : plan.ops) {
            double *to = op.target >= 0 ? registers.data() + size_t(op.target) * Block : nullptr;
            if (to)
                values[size_t(op.target)] = to;
            const double *a = op.a >= 0 ? values[size_t(op.a)] : nullptr;
            const double *b = op.b >= 0 ? values[size_t(op.b)] : nullptr;
            switch (op.kind) {
            case ColumnPlan::Load:
                // A double column that the program does not write is read
                // where it lies; the others are copied into the register.
                if (const double *direct = inPlace(op.column) ? link.doubleRows(op.column) : nullptr) {
                    values[size_t(op.target)] = direct + first;
                    link.readFillBits(op.column, first, n, bits.data());
                } else {
                    link.readRows(op.column, first, n, to, bits.data());
                }
                if (allFilled(bits.data(), n))
                    break;
                if (allWhole) {
                    std::fill(ended.begin(), ended.begin() + n, plan.loads);
                    std::fill(emptyRead.begin(), emptyRead.begin() + n, 0);
                    allWhole = false;
                }
                for (int i = 0; i < n; ++i) {
                    if (bits[size_t(i)] != 1 && ended[size_t(i)] == plan.loads) {
                        ended[size_t(i)] = op.load;
                        emptyRead[size_t(i)] = !(bits[size_t(i)] & 1);
                    }
                }
                break;
            case ColumnPlan::Constant:
                std::fill(to, to + n, op.constant);
                break;
            case ColumnPlan::Unary:
                CalcMachine::withUnary(op.code, degrees, [&](auto f) {
                    for (int i = 0; i < n; ++i)
                        to[i] = f(a[i]);
                });
                break;
            case ColumnPlan::Binary:
                CalcMachine::withBinary(op.code, [&](auto f) {
                    for (int i = 0; i < n; ++i)
                        to[i] = f(a[i], b[i]);
                });
                break;
            case ColumnPlan::Store:
                break;
            }
        }
        // Then the writes and what the rows leave on the stack, as the
        // step-by-step run makes them: rows that ran whole a stretch at a
        // time, a row that ended early at its empty or masked cell alone.
        for (int i = 0; i < n;) {
            const int end = allWhole ? plan.loads : ended[size_t(i)];
            if (end == plan.loads) {
                int stop = allWhole ? n : i + 1;
                while (stop < n && ended[size_t(stop)] == plan.loads)
                    ++stop;
                currentRow = first + stop - 1;
                for (const ColumnPlan::Op *store : stores) {
                    link.setValues(store->column, first + i, stop - i,
                                   values[size_t(store->a)] + i);
                    if (!link.isAvailable())
                        return Loop::Failed;
                }
                applyWholeRowEffects(values.data(), i, stop);
                i = stop;
                continue;
            }
            const int row = first + i;
            currentRow = row;
            if (emptyRead[size_t(i)])
                st.flags[0] = true;
            for (const ColumnPlan::Op *store : stores) {
                if (end < store->load)
                    break;
                link.setValue(row, store->column, values[size_t(store->a)][i]);
                if (!link.isAvailable())
                    return Loop::Failed;
            }
            applyRowEffect(values.data(), i, end);
            ++i;
        }
        first += n;
    }
    next = st.lastRow + 1;
    return Loop::Done;
}

void CalcProgramRun::finish(bool failed)
{
    if (failed)
        MPBeep();
    if (link.isAvailable()) {
        if (columnsAdded)
            link.restoreSelection();
        if (scanPassed && (st.writesData || st.namesColumns)) {
            link.markChanged();
            if (st.namesColumns)
                link.announceHeaders();
            if (st.writesData)
                link.announceData();
        }
        if (macroOpen)
            link.closeChanges();
        if (setUndoOff)
            link.setNoUndo(false);
    }
    calc.endIsRunning();
    emit calc.StackModified();
}

CalcProgramRun::Step CalcProgramRun::execute(int position)
{
    int p = position;
    // The window can go only where events run or the window is reached:
    // it is looked at again after every step but those on the machine alone.
    bool checkWindow = true;
    for (;;) {
        if (p < 0 || p > programEnd)
            return Step::PassDone;
        const DecodedStep &s = steps[size_t(p)];
        if (s.code == StopCode || s.code == Stop)
            return Step::PassDone;
        if (checkWindow && !link.isAvailable())
            return Step::Fail;
        checkWindow = !s.machineOnly || traceMode > 0;
        int next = p + 1;
        bool keepLift = false;
        bool traced = false;
        const Step result = doStep(s, p, next, keepLift, traced);
        if (result == Step::Fail || result == Step::RowDone)
            return result;
        if (!keepLift)
            lift = s.code != Enter;
        if (traceMode > 0 && !traced) {
            traceMode = calc.s_step(p, traceMode, program, abortCheck);
            refresh();
        }
        if (result == Step::PassDone)
            return result;
        p = next;
        if (!checkWindow)
            runPlain(p);
    }
}

void CalcProgramRun::runPlain(int &p)
{
    // The members a step touches, held in locals: reached through this,
    // each would be checked again at every step under the sanitizers.
    CalcStack &machine = stack;
    double *const memory = memories;
    const DecodedStep *const decodedSteps = steps;
    bool lifted = lift;
    int at = p;
    for (;;) {
        const DecodedStep &s = decodedSteps[size_t(at)];
        switch (s.plain) {
        case Plain::No:
            p = at;
            lift = lifted;
            return;
        case Plain::Label:
            ++at;
            continue;
        case Plain::Rcl:
            machine.push(memory[s.n], lifted);
            break;
        case Plain::Sto:
            memory[s.n] = machine.x();
            break;
        case Plain::Const:
            machine.push(double(s.operand), lifted);
            break;
        case Plain::DConst:
            machine.push(s.constant, lifted);
            ++at;
            break;
        case Plain::Unary:
            machine.unary(s.code, degrees);
            break;
        case Plain::Binary:
            machine.binary(s.code);
            break;
        case Plain::Return:
            if (depth > 0) {
                at = returnStack[--depth];
                lifted = true;
                continue;
            }
            break;
        }
        lifted = true;
        ++at;
    }
}

CalcProgramRun::Step CalcProgramRun::jump(int label, int &next)
{
    if (pollAbort())
        return Step::Fail;
    if (label < 0 || label >= Calculator::LabelCount || st.labels[label] < 0)
        return fail(ErrorStrings::Err73);
    next = st.labels[label];
    return Step::Next;
}

bool CalcProgramRun::growColumnsFor(int columnIndex)
{
    if (columnIndex < 0) {
        ShowErrorMessage(ErrorStrings::Err79);
        return false;
    }
    const int count = columns;
    if (columnIndex < count)
        return true;
    // A column the window can never hold is refused before the window grows.
    if (columnIndex >= CalcDataLink::MaxColumns) {
        ShowErrorMessage(ErrorStrings::Err0);
        return false;
    }
    columnsAdded = true;
    table.known = false;
    const bool refused = link.addColumns(columnIndex - count + 1);
    refresh();
    return !refused && columnIndex < columns;
}

bool CalcProgramRun::growFor(int row, int columnIndex)
{
    if (row < 0 || columnIndex < 0) {
        ShowErrorMessage(ErrorStrings::Err79);
        return false;
    }
    if (!growColumnsFor(columnIndex))
        return false;
    if (row < rows)
        return true;
    if (row >= CalcDataLink::MaxRows) {
        ShowErrorMessage(ErrorStrings::Err1);
        return false;
    }
    table.known = false;
    const bool refused = link.addRows(row - rows + 1);
    refresh();
    return !refused && row < rows;
}

void CalcProgramRun::forgetTable(int columnIndex)
{
    if (columnIndex == table.keyColumn || columnIndex == table.valueColumn)
        table.known = false;
}

void CalcProgramRun::writeCell(int row, int columnIndex)
{
    forgetTable(columnIndex);
    if (isText(columnIndex))
        link.setText(row, columnIndex, calc.alphaRegister);
    else
        link.setValue(row, columnIndex, stack.x());
}

// The cell an address memory names: its whole part the row and its fraction
// the column, both counted from the run's first cell.
CalcProgramRun::Step CalcProgramRun::cellAddress(int memory, ErrorStrings::ErrorStringId negativeError,
                                                 bool forWriting, int &row, int &columnIndex)
{
    if (!memoryNumber(memory))
        return fail(ErrorStrings::Err78);
    const double address = memories[memory];
    if (!(address >= 0.0))
        return fail(negativeError);
    const double whole = std::floor(address);
    const double fraction = address - whole;
    const double columnOffset = st.threeDigitAddresses ? std::trunc((fraction + 0.0001) * 1000.0)
                                                       : std::trunc((fraction + 0.001) * 100.0);
    const double rowIndex = st.firstRow + whole;
    const double columnValue = st.firstColumn + columnOffset;
    if (forWriting) {
        if (rowIndex >= CalcDataLink::MaxRows)
            return fail(ErrorStrings::Err1);
        if (columnValue >= CalcDataLink::MaxColumns)
            return fail(ErrorStrings::Err0);
    } else if (rowIndex >= rows || columnValue >= columns) {
        return fail(ErrorStrings::Err76);
    }
    row = int(rowIndex);
    columnIndex = int(columnValue);
    return Step::Next;
}

// RCLi and getcell: the flags of the cell and its value, 0 when empty.
CalcProgramRun::Step CalcProgramRun::readAddressed(int row, int columnIndex, bool getCell, double rowOffset)
{
    if (requireCell(row, columnIndex))
        return Step::Fail;
    const int bits = link.fillBits(row, columnIndex);
    const bool filled = bits & 1;
    const bool masked = bits & 2;
    const bool text = isText(columnIndex);
    st.flags[1] = !filled;
    st.flags[2] = masked;
    if (!filled)
        st.flags[0] = true;
    if (getCell) {
        if (filled && !masked) {
            if (text)
                calc.alphaRegister = link.text(row, columnIndex);
            stack.drop(1, link.value(row, columnIndex));
            return Step::Next;
        }
        if (st.rowWise)
            return Step::RowDone;
        if (text) {
            calc.alphaRegister = QString();
            stack.drop(1, rowOffset);
        } else {
            stack.drop(1, 0.0);
        }
        return Step::Next;
    }
    if (text)
        calc.alphaRegister = filled ? link.text(row, columnIndex) : QString();
    stack.push(filled ? link.value(row, columnIndex) : 0.0, lift);
    return Step::Next;
}

// Commands on column n at the current row.
CalcProgramRun::Step CalcProgramRun::columnStep(int code, int n)
{
    const int c = n < 0 ? -1 : column(n);
    const int row = currentRow;
    switch (code) {
    case StoV:
        if (!growFor(row, c))
            return Step::Fail;
        writeCell(row, c);
        return Step::Next;
    case ClrV:
        if (!growFor(row, c))
            return Step::Fail;
        forgetTable(c);
        link.clearCell(row, c);
        return Step::Next;
    case NCol:
        if (!firstRowOrSection())
            return Step::Next;
        if (!growColumnsFor(c))
            return Step::Fail;
        link.setColumnName(c, calc.alphaRegister);
        return Step::Next;
    default:
        break;
    }
    if (requireColumn(c, needsNumericColumn(code)) || requireCell(row, c))
        return Step::Fail;
    switch (code) {
    case RclV: {
        const int bits = link.fillBits(row, c);
        if (bits != 1) {
            if (!(bits & 1))
                st.flags[0] = true;
            return Step::RowDone;
        }
        if (isText(c))
            calc.alphaRegister = link.text(row, c);
        stack.push(link.value(row, c), lift);
        return Step::Next;
    }
    case MaskV:
    case UnmaskV:
        forgetTable(c);
        link.setMasked(row, c, code == MaskV);
        return Step::Next;
    case BoolMaskV:
    case BoolUnmaskV:
        if (stack.x() != 0.0) {
            forgetTable(c);
            link.setMasked(row, c, code == BoolMaskV);
        }
        stack.pop();
        return Step::Next;
    case RunningSum: {
        const int bits = link.fillBits(row, c);
        if (bits != 1) {
            if (!(bits & 1))
                st.flags[0] = true;
            return Step::RowDone;
        }
        runningSum += link.value(row, c);
        stack.push(runningSum, lift);
        return Step::Next;
    }
    case Diff: {
        const int bits = link.fillBits(row, c);
        if (bits != 1) {
            if (!(bits & 1))
                st.flags[0] = true;
            return Step::RowDone;
        }
        const int last = std::min(st.lastRow, rows - 1);
        for (int below = row + 1; below <= last; ++below) {
            if (link.fillBits(below, c) == 1) {
                stack.push(link.value(below, c) - link.value(row, c), lift);
                return Step::Next;
            }
        }
        return Step::RowDone;
    }
    default: { // the curve-fit commands
        int kind = -1;
        switch (code) {
        case FitLinear: kind = 0; break;
        case FitPoly: kind = 1; break;
        case FitExp: kind = 2; break;
        case FitLog: kind = 3; break;
        case FitPower: kind = 4; break;
        case FitWeighted: kind = 5; break;
        case FitSpline: kind = 6; break;
        case FitSmooth: kind = 8; break;
        case FitInterp: kind = 9; break;
        default: break;
        }
        double y = 0.0;
        const QString name = code == FitGeneralNamed ? calc.alphaRegister : QString();
        const int answer = link.curveFitValue(c, kind, stack.x(), y, name);
        if (answer == CalcDataLink::FitRefused)
            return Step::Fail;
        if (answer != CalcDataLink::FitValue)
            return Step::RowDone;
        stack.x() = y;
        return Step::Next;
    }
    }
}

bool CalcProgramRun::validBlock(int columnA, int columnB, int rowA, int rowB, CalcCellBlock &block) const
{
    const int lastRow = std::min(st.rangeLastRow, rows - 1);
    const int loColumn = std::min(columnA, columnB), hiColumn = std::max(columnA, columnB);
    const int loRow = std::min(rowA, rowB), hiRow = std::max(rowA, rowB);
    if (hiColumn < 0 || loColumn >= columns || loRow > lastRow || hiRow < st.firstRow || lastRow < st.firstRow)
        return false;
    block.left = std::max(loColumn, 0);
    block.right = std::min(hiColumn, columns - 1);
    block.top = std::max(loRow, st.firstRow);
    block.bottom = std::min(hiRow, lastRow);
    return true;
}

CalcProgramRun::Step CalcProgramRun::statisticStep(int code, int n)
{
    double result = 0.0;
    bool failed = true;
    if (code == Corr) {
        int columnX = -1, columnY = -1;
        if (offsetIndex(st.firstColumn, stack.y(), columnX) && offsetIndex(st.firstColumn, stack.x(), columnY))
            failed = CalcStats::correlation(link, columnX, columnY, st.firstRow, st.rangeLastRow, calc.statBufferX,
                                            calc.statBufferY, result);
        if (failed)
            return st.rowWise ? Step::RowDone : Step::Fail;
        stack.drop(1, result);
        return Step::Next;
    }
    const bool rowStatistic = code == RowStat;
    const int statistic = rowStatistic ? n : code - StatFirst;
    st.flags[3] = true;
    int columnA = 0, columnB = 0, rowA = currentRow, rowB = currentRow;
    bool known = offsetIndex(st.firstColumn, stack.x(), columnA) && offsetIndex(st.firstColumn, stack.y(), columnB);
    if (rowStatistic)
        rowA = rowB = qBound(st.firstRow, currentRow, std::max(st.firstRow, st.rangeLastRow));
    else
        known = known && offsetIndex(currentRow, stack.z(), rowA) && offsetIndex(currentRow, stack.t(), rowB);
    CalcCellBlock block;
    if (known && validBlock(columnA, columnB, rowA, rowB, block))
        failed = CalcStats::blockStatistic(link, statistic, block, calc.statBufferX, result);
    if (failed)
        return st.rowWise ? Step::RowDone : Step::Fail;
    st.flags[3] = false;
    stack.drop(rowStatistic ? 1 : 3, result);
    return Step::Next;
}

double CalcProgramRun::checkedResult(double value, bool error)
{
    if (!error)
        return value;
    st.flags[0] = true;
    return MPLargeNumber;
}

CalcProgramRun::Step CalcProgramRun::distributionStep(int code)
{
    const double x = stack.x(), y = stack.y(), z = stack.z(), t = stack.t();
    short flag = 0;
    double result = 0.0;
    int operands = 3;
    switch (code) {
    case Norm:
        stack.x() = norm(x / 100.0);
        return Step::Next;
    case INorm:
        stack.x() = inorm(x) * 100.0;
        return Step::Next;
    case Erf:
        result = erffNR(x, &flag);
        stack.x() = checkedResult(result, flag != 0);
        return Step::Next;
    case Erfc:
        result = erffcNR(x, &flag);
        stack.x() = checkedResult(result, flag != 0);
        return Step::Next;
    case Factorial: {
        // The whole part is taken in a wide type: a 16-bit one would wrap
        // large arguments to small ones. 171! is beyond every double.
        const double whole = std::trunc(x);
        if (std::isnan(whole) || whole > 170.0) {
            flag = 1;
            result = MPLargeNumber;
        } else {
            result = factrl(short(whole < 0.0 ? -1.0 : whole), &flag);
        }
        if (flag)
            st.flags[0] = true;
        stack.x() = result;
        return Step::Next;
    }
    case PStud:
    case QStud:
        result = code == PStud ? ptukey(x, 1.0, y, z, tailFlag(t), 0, &flag) : qtukey(x, 1.0, y, z, tailFlag(t), 0, &flag);
        operands = 4;
        break;
    case PDunn:
    case QDunn: {
        int error = 0;
        const int twoSided = wholeNumber(t);
        result = code == PDunn ? PDunnett(x, y, z, twoSided, 0.0, &error) : QDunnett(x, y, z, twoSided, 0.0, &error);
        flag = error != 0;
        operands = 4;
        break;
    }
    default:
        if (const ThreeOperandDistribution f = threeOperandDistribution(code)) {
            result = f(x, y, tailFlag(z), 0, &flag);
        } else {
            result = fourOperandDistribution(code)(x, y, z, tailFlag(t), 0, &flag);
            operands = 4;
        }
        break;
    }
    stack.drop(operands - 1, checkedResult(result, flag != 0));
    return Step::Next;
}

CalcProgramRun::Step CalcProgramRun::dialogStep(int code, int n)
{
    switch (code) {
    case Input:
    case Prompt:
    case View: {
        if (!firstRowOrSection())
            return Step::Next;
        if (!link.isAvailable())
            return Step::Fail;
        QWidget *parent = link.dialogParent();
        if (code == Prompt) {
            if (n < 0 || n >= Calculator::AlphaMemoryCount)
                return fail(ErrorStrings::Err77);
            double value = memories[n];
            if (!services.promptValue(parent, calc.alphaMemories[n], calc.alphaRegister, value))
                return Step::Fail;
            memories[n] = value;
            return Step::Next;
        }
        const int count = qBound(0, n, code == Input ? int(Calculator::InputFieldLimit)
                                                     : int(Calculator::AlphaMemoryCount));
        QStringList labels;
        QVector<double> values;
        bool anyLabel = false;
        for (int i = 0; i < count; ++i) {
            labels.append(calc.alphaMemories[i]);
            values.append(memories[i]);
            anyLabel = anyLabel || !calc.alphaMemories[i].isEmpty();
        }
        if (code == View) {
            services.viewValues(parent, calc.alphaRegister, anyLabel ? labels : QStringList(), values);
            return Step::Next;
        }
        if (!services.inputValues(parent, calc.alphaRegister, labels, values))
            return Step::Fail;
        for (int i = 0; i < count && i < values.size(); ++i)
            memories[i] = values.at(i);
        return Step::Next;
    }
    case ScriptLoad:
        return services.loadScript(calc.alphaRegister) ? Step::Fail : Step::Next;
    default: // ScriptRun
        return services.runScript() ? Step::Fail : Step::Next;
    }
}

CalcProgramRun::Step CalcProgramRun::tableStep()
{
    int keyColumn = -1, valueColumn = -1;
    if (!offsetIndex(st.firstColumn, stack.x(), keyColumn) || !offsetIndex(st.firstColumn, stack.y(), valueColumn))
        keyColumn = valueColumn = -1;
    if (requireColumn(keyColumn, true) || requireColumn(valueColumn, true))
        return Step::Fail;
    if (!table.known || table.keyColumn != keyColumn || table.valueColumn != valueColumn) {
        table = TableRows();
        table.keyColumn = keyColumn;
        table.valueColumn = valueColumn;
        table.tooFew = Calculator::findTableRows(link, keyColumn, valueColumn, table.first, table.last,
                                                 table.allValid);
        if (!table.tooFew && !table.allValid)
            Calculator::gatherTableRows(link, keyColumn, valueColumn, table.first, table.last, table.keys,
                                        table.values);
        table.known = true;
    }
    double result = 0.0;
    bool failed = table.tooFew;
    if (!failed && table.allValid)
        failed = Calculator::getTableDataA(stack.z(), link, keyColumn, valueColumn, table.first, table.last, result);
    else if (!failed)
        failed = Calculator::interpolateTable(stack.z(), table.keys, table.values, result);
    if (failed)
        return Step::Fail;
    stack.drop(2, result);
    return Step::Next;
}

CalcProgramRun::Step CalcProgramRun::doStep(const DecodedStep &s, int p, int &next, bool &keepLift, bool &traced)
{
    const int n = s.n;
    switch (s.code) {
    case Empty:
    case Lbl:
    case EntryCmd:
    case ExitCmd:
    case EndCmd:
    case Fix:
    case Sci:
        keepLift = true;
        if (s.code == EntryCmd) {
            st.hasEntry = false;
        } else if (s.code == ExitCmd) {
            st.hasExit = false;
        } else if (s.code == EndCmd) {
            if (phase == 1) {
                phase = 0;
                next = 0;
            } else if (phase == 2) {
                phase = 0;
                return Step::PassDone;
            }
        } else if (s.code == Fix || s.code == Sci) {
            calc.machineCommand(s.code, n, lift);
        }
        return Step::Next;
    case Sto:
        if (!memoryNumber(n))
            return fail(ErrorStrings::Err78);
        memories[n] = stack.x();
        return Step::Next;
    case Rcl:
        if (!memoryNumber(n))
            return fail(ErrorStrings::Err78);
        stack.push(memories[n], lift);
        return Step::Next;
    case Const:
        stack.push(double(s.operand), lift);
        return Step::Next;
    case DConst:
        stack.push(s.constant, lift);
        next = p + 2;
        return Step::Next;
    case DConstTail:
    case IBase:
        return Step::Next;
    case Version:
        stack.push(Calculator::VersionNumber, lift);
        return Step::Next;
    case Alpha:
        keepLift = true;
        return Calculator::checkStr(n, program.getStringValues(), calc.alphaRegister) ? Step::Fail : Step::Next;
    case StoA:
    case RclA:
        keepLift = true;
        if (n < 0 || n >= Calculator::AlphaMemoryCount)
            return fail(ErrorStrings::Err77);
        if (s.code == StoA)
            calc.alphaMemories[n] = calc.alphaRegister;
        else
            calc.alphaRegister = calc.alphaMemories[n];
        return Step::Next;
    case MemAdd:
    case MemSub:
    case MemMul:
    case MemDiv:
    case MemAddI:
    case MemSubI:
    case MemMulI:
    case MemDivI: {
        if (!memoryNumber(n))
            return fail(ErrorStrings::Err78);
        int m = n;
        if (s.code >= MemAddI && !indirectIndex(memories[n], m))
            return fail(ErrorStrings::Err78);
        const double v = stack.x();
        double &memory = memories[m];
        switch ((s.code - MemAdd) % 4) {
        case 0: memory += v; break;
        case 1: memory -= v; break;
        case 2: memory *= v; break;
        default: memory = v == 0.0 ? MPLargeNumber : memory / v; break;
        }
        return Step::Next;
    }
    case StoR:
    case RclR: {
        if (!memoryNumber(n))
            return fail(ErrorStrings::Err78);
        int m = 0;
        if (!indirectIndex(memories[n], m))
            return fail(ErrorStrings::Err67);
        if (s.code == StoR)
            memories[m] = stack.x();
        else
            stack.push(memories[m], lift);
        return Step::Next;
    }
    case Peek:
        if (!memoryNumber(n))
            return fail(ErrorStrings::Err78);
        if (traceMode > 0) {
            const double saved = stack.x();
            stack.x() = memories[n];
            traceMode = calc.s_step(p, traceMode, program, abortCheck);
            refresh();
            stack.x() = saved;
            traced = true;
        }
        return Step::Next;
    case Gto:
        return jump(n, next);
    case GtoI:
    case XeqI:
        if (!memoryNumber(n))
            return fail(ErrorStrings::Err78);
        [[fallthrough]];
    case Xeq: {
        const int label = s.code == Xeq ? n : wholeNumber(std::trunc(memories[n]));
        const Step jumped = jump(label, next);
        if (jumped != Step::Next || s.code == GtoI)
            return jumped;
        if (depth >= Calculator::ReturnStackSize)
            return fail(ErrorStrings::Err68);
        if (p != programEnd)
            returnStack[depth++] = p + 1;
        return Step::Next;
    }
    case Rtn:
        if (depth > 0)
            next = returnStack[--depth];
        return Step::Next;
    case Dse:
    case Isg: {
        if (!memoryNumber(n))
            return fail(ErrorStrings::Err78);
        double &memory = memories[n];
        const bool skip = s.code == Dse ? (memory -= 1.0) <= stack.x() : (memory += 1.0) > stack.x();
        if (skip)
            next = p + 2;
        return Step::Next;
    }
    case TestGreater:
    case TestLessEqual:
    case TestNotEqual:
    case TestEqual:
    case TestGreaterEqual:
    case TestLess:
    case TestFlag: {
        const double x = stack.x(), y = stack.y();
        bool holds = false;
        switch (s.code) {
        case TestGreater: holds = x > y; break;
        case TestLessEqual: holds = x <= y; break;
        case TestNotEqual: holds = !approximatelyEqual(x, y); break;
        case TestEqual: holds = approximatelyEqual(x, y); break;
        case TestGreaterEqual: holds = x >= y; break;
        case TestLess: holds = x < y; break;
        default: holds = n >= 0 && n < Calculator::FlagCount && st.flags[n]; break;
        }
        if (!holds)
            next = p + 2;
        return Step::Next;
    }
    case RunStop:
        keepLift = true;
        if (traceMode != Calculator::TraceStopped) {
            traceMode = calc.s_step(p, Calculator::TraceSingleStep, program, abortCheck);
            refresh();
            traced = true;
            if (traceMode == Calculator::TraceStopped)
                return Step::Fail;
        }
        return Step::Next;
    case AbortCmd:
        return Step::Fail;
    case Bool: {
        if (n < 0 || n > 7)
            return fail(ErrorStrings::Err63);
        const double x = stack.x(), y = stack.y();
        bool r = false;
        switch (n) {
        case 0: r = y > x; break;
        case 1: r = y >= x; break;
        case 2: r = y < x; break;
        case 3: r = y <= x; break;
        case 4: r = approximatelyEqual(y, x); break;
        case 5: r = !approximatelyEqual(y, x); break;
        case 6: r = y != 0.0 || x != 0.0; break;
        default: r = y != 0.0 && x != 0.0; break;
        }
        stack.drop(1, r ? 1.0 : 0.0);
        return Step::Next;
    }
    case IfElse:
        stack.drop(2, stack.z() != 0.0 ? stack.y() : stack.x());
        return Step::Next;
    case Index:
        stack.push(currentRow - st.firstRow, lift);
        return Step::Next;
    case Size:
        stack.push(st.lastColumn - st.firstColumn + 1, lift);
        stack.push(st.rangeLastRow - st.firstRow + 1, true);
        return Step::Next;
    case StoI:
    case ClrI: {
        int row = 0, c = 0;
        if (cellAddress(n, ErrorStrings::Err69, true, row, c) == Step::Fail || !growFor(row, c))
            return Step::Fail;
        if (s.code == StoI) {
            writeCell(row, c);
        } else {
            forgetTable(c);
            link.clearCell(row, c);
        }
        return Step::Next;
    }
    case RclI: {
        int row = 0, c = 0;
        if (cellAddress(n, ErrorStrings::Err70, false, row, c) == Step::Fail)
            return Step::Fail;
        return readAddressed(row, c, false, 0.0);
    }
    case MaskI:
    case UnmaskI: {
        int row = 0, c = 0;
        if (cellAddress(n, ErrorStrings::Err66, false, row, c) == Step::Fail || requireCell(row, c))
            return Step::Fail;
        forgetTable(c);
        link.setMasked(row, c, s.code == MaskI);
        return Step::Next;
    }
    case GetCell: {
        int row = -1, c = -1;
        const double rowOffset = stack.y();
        if (!offsetIndex(st.firstRow, rowOffset, row) || !offsetIndex(st.firstColumn, stack.x(), c))
            row = c = -1;
        return readAddressed(row, c, true, rowOffset);
    }
    case SetCell: {
        int row = -1, c = -1;
        if (!offsetIndex(st.firstRow, stack.z(), row) || !offsetIndex(st.firstColumn, stack.y(), c))
            row = c = -1;
        if (row < 0 || c < 0)
            return fail(ErrorStrings::Err79);
        if (row >= CalcDataLink::MaxRows)
            return fail(ErrorStrings::Err1);
        if (c >= CalcDataLink::MaxColumns)
            return fail(ErrorStrings::Err0);
        if (!growFor(row, c))
            return Step::Fail;
        writeCell(row, c);
        stack.drop(2, stack.x());
        return Step::Next;
    }
    case Table:
        return tableStep();
    case RowStat:
    case Corr:
        return statisticStep(s.code, n);
    case Norm:
    case INorm:
    case Erf:
    case Erfc:
    case Factorial:
    case PStud:
    case QStud:
    case PTDist:
    case QTDist:
    case PDunn:
    case QDunn:
    case PRSign:
    case QRSign:
    case PRSum:
    case QRSum:
    case PChiSq:
    case QChiSq:
    case PFDist:
    case QFDist:
        return distributionStep(s.code);
    case Input:
    case Prompt:
    case View:
    case ScriptLoad:
    case ScriptRun: {
        keepLift = s.code != ScriptLoad && s.code != ScriptRun;
        const Step result = dialogStep(s.code, n);
        refresh();
        return result;
    }
    default:
        switch (s.route) {
        case Route::Unary:
            stack.unary(s.code, degrees);
            return Step::Next;
        case Route::Binary:
            stack.binary(s.code);
            return Step::Next;
        case Route::Column:
            keepLift = s.code == NCol;
            return columnStep(s.code, n);
        case Route::Statistic:
            return statisticStep(s.code, n);
        case Route::Machine:
            break;
        }
        calc.machineCommand(s.code, n, lift);
        return Step::Next;
    }
}
