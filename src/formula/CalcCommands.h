#pragma once

#include <QString>

// The calculator's command set: one entry per command code 0-149 with its
// keyword in program text, its display text, its operand and what it does to
// the stack. The formula compiler emits these codes, so the table is the
// contract between formulas and the calculator. Codes 150-255 have no entry.
namespace CalcCmd {

enum Code {
    Empty = 0, Enter = 1, Add = 2, Subtract = 3, Multiply = 4, Divide = 5, StoV = 6, RclV = 7,
    Exchange = 8, Abs = 9, Square = 10, Sqrt = 11, Power = 12, ToPolar = 13, ToRect = 14, Log = 15,
    Ln = 16, Exp = 17, TenPower = 18, ToDeg = 19, ToRad = 20, Cos = 21, Sin = 22, Tan = 23,
    InvCos = 24, InvSin = 25, InvTan = 26, Reciprocal = 27, ChangeSign = 28, Const = 29, Stop = 30,
    Pi = 31, Sto = 32, Rcl = 33, Fix = 34, Sci = 35, Lbl = 36, Gto = 37, GtoI = 38, TestGreater = 39,
    TestLessEqual = 40, Dse = 41, StoI = 42, RclI = 43, Index = 44, Random = 45, Xeq = 46, XeqI = 47,
    Rtn = 48, ClearMemory = 49, Isg = 50, TestNotEqual = 51, TestEqual = 52, Int = 53, Frac = 54,
    Size = 55, Mod = 56, Peek = 57, RunStop = 58, Alpha = 59, StoA = 60, NCol = 61, RclA = 62,
    Prompt = 63, View = 64, TestFlag = 65, TestGreaterEqual = 66, TestLess = 67, ClrV = 68, ClrI = 69,
    FitLinear = 70, FitPoly = 71, FitLog = 72, FitExp = 73, FitPower = 74, FitWeighted = 75, RollUp = 76,
    RollDown = 77, MemAdd = 78, MemSub = 79, MemMul = 80, MemDiv = 81, MemAddI = 82, MemSubI = 83,
    MemMulI = 84, MemDivI = 85, FitSpline = 86, FitGeneral = 87, EntryCmd = 88, ExitCmd = 89,
    EndCmd = 90, StoR = 91, RclR = 92, MaskV = 93, UnmaskV = 94, MaskI = 95, UnmaskI = 96,
    Input = 97, AbortCmd = 98, Norm = 99, INorm = 100, ScriptLoad = 101, ScriptRun = 102,
    FitSmooth = 103, Bool = 104, IfElse = 105, BoolMaskV = 106, BoolUnmaskV = 107, FitInterp = 108,
    Table = 109, DConst = 110, DConstTail = 111, StatFirst = 112, StatMin = 112, StatKurtosis = 123,
    RunningSum = 124, GetCell = 125, SetCell = 126, FitGeneralNamed = 127, Version = 128, IBase = 129,
    Erf = 130, Erfc = 131, Factorial = 132, Diff = 133, PStud = 134, QStud = 135, PTDist = 136,
    QTDist = 137, PDunn = 138, QDunn = 139, PRSign = 140, QRSign = 141, PRSum = 142, QRSum = 143,
    PChiSq = 144, QChiSq = 145, PFDist = 146, QFDist = 147, RowStat = 148, Corr = 149,
    CommandCount = 150,
    StopCode = 255
};

enum OperandKind { NoOperand, OneDigit, TwoDigits, ThreeDigits, SingleConstant, DoubleConstant };

// Stack effect: the levels a command takes from the top and the levels it
// leaves there; the levels below move by the difference. StackSpecial marks
// commands whose effect is not a plain shift (the rolls, the flow commands
// that only read the stack count as 0 and 0).
enum { StackSpecial = -1 };

struct CommandInfo {
    const char *keyword; // null: not written as a keyword of its own
    const char *alias;   // a second keyword, or null
    const char *display;
    OperandKind operand;
    signed char consumed;
    signed char produced;
    bool machine; // the calculator's key commands execute it (doCalcCmd)
};

// The entry of a code; codes outside 0-149 give an entry without keyword and
// with an empty display text.
const CommandInfo &commandInfo(int code);
// 9, 99, 999 for the digit operands, 0 otherwise.
int maxOperand(OperandKind kind);
// The number of digits the display shows for the operand.
int operandDigits(OperandKind kind);
// The code of a lower-case keyword or alias, -1 when none.
int findKeyword(const QString &token);
// The test code of a comparison operator ("<", "<=", "=", "!=", ">=", ">"), -1 when none.
int findComparison(const QString &token);
// Every keyword the parser knows, with "x" (which starts a comparison) and
// the compact "x<=y"; the six comparison operators come after them.
int keywordCount();

} // namespace CalcCmd
