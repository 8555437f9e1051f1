/*
 * Compiles formula text into a calculator program and runs it on a data window. A whole buffer
 * goes through doRunFormulaBuffer, which expands library macros, splits the result at line feeds
 * and separators and hands the pieces to doRunFormula one after another. A piece that is an
 * execute() line instead fetches a note and passes it through doRunFormulaNote to the script hook,
 * one nesting level up. Compiling works on state shared with the lexer and the step-adding
 * functions, so a program has to be completed before another formula is compiled. The hooks are
 * one shared object that must be filled in before execute() lines can work.
 */
#include "FormulaRunners.h"

#include "core/NumberSettings.h"
#include "resources/ErrorStrings.h"
#include "resources/MiscStrings.h"
#include "shell/Messages.h"
#include "shell/ProgramSettings.h"
#include "shell/WindowLookup.h"
#include "core/AbortCheck.h"
#include "core/Accessors.h"
#include "core/ProgramFault.h"
#include "data/window/DataWindow.h"
#include "formula/CProgramData.h"
#include "formula/CalcCommands.h"
#include "formula/CalcEqnList.h"
#include "formula/Calculator.h"
#include "formula/FormulaCompiler.h"
#include "formula/FormulaLexer.h"
#include "formula/FormulaMacros.h"
#include "formula/FormulaScriptHooks.h"
#include <QVector>

namespace {

enum { ProgramSteps = 2000, ProgramStrings = 100 };
// At most five execute() lines in all; lines found above this level are ignored.
enum { MaxExecuteLevel = 4 };

// compileFormula stores the parser's return value unconverted, so these numbers have to agree with
// what formALG_parse returns.
enum CompileResult { Compiled = 0, SyntaxFailed = 1, MacroCall = 2, StatisticFailed = 3 };

// Starts out as a failure without a position; a negative errorPos makes reportCompileError fall
// back to the short message.
struct Compilation {
    int result = SyntaxFailed;
    int errorPos = -1;
};

// Compiles into program; the compiler state keeps pointing at it, so that
// steps can still be appended afterwards.
Compilation compileFormula(QString &formula, DataWindow *window, CProgramData &program, bool checkOnly)
{
    Compilation out;
    initFormulaLex(&formula, window, &program, &out.errorPos, checkOnly);
    out.result = formALG_parse();
    return out;
}

// Message boxes take their text as rich text when it looks like markup; the
// quoted formula is escaped, so the whole message is marked as rich text.
void showRichMessage(const QString &text)
{
    ShowErrorMessage(QStringLiteral("<qt>%1</qt>").arg(text));
}

void reportCompileError(const QString &formula, const Compilation &compiled, bool detailed, bool report)
{
    // A failed column statistic has told the user already.
    if (compiled.result == StatisticFailed || !report) {
        MPBeep();
        return;
    }
    if (compiled.errorPos < 0 || !detailed) {
        ShowErrorMessage(ErrorStrings::Err86);
        return;
    }
    showRichMessage(formulaSyntaxMessage(formula, compiled.errorPos, true));
}

// True for a last step after which doRunFormula shows no value. A new command that stores or acts
// rather than leaving a value belongs in this list, or its formulas will open the results dialog.
bool storesResult(int code)
{
    switch (code) {
    case CalcCmd::StoV:
    case CalcCmd::Sto:
    case CalcCmd::NCol:
    case CalcCmd::ScriptLoad:
    case CalcCmd::ScriptRun:
    case CalcCmd::BoolMaskV:
    case CalcCmd::BoolUnmaskV:
    case CalcCmd::SetCell:
        return true;
    default:
        return false;
    }
}

// A bare expression ends by showing its value in the results dialog; memory
// 0 lends its label for that and gets its old value back.
bool appendResultDisplay(const CProgramData &program)
{
    // The step before the program end decides whether there is a value to show.
    const int stop = program.getProgramEnd();
    if (stop < 1 || storesResult(program.getStepCode(stop - 1)))
        return false;
    // Backs up by one so that the added steps take the place of the program's end; the chain below
    // closes with its own Stop. It breaks off at the first step that cannot be added and then
    // returns true.
    decCmd_Index(1);
    return add_lcmd(CalcCmd::Rcl, 0) || add_lcmd(CalcCmd::Exchange, 0) || add_lcmd(CalcCmd::Sto, 0)
           || add_lstr(GetMiscString(MiscStrings::Misc456)) || add_lcmd(CalcCmd::StoA, 0)
           || add_lstr(GetMiscString(MiscStrings::Misc455)) || add_lcmd(CalcCmd::View, 1)
           || add_lcmd(CalcCmd::Exchange, 0) || add_lcmd(CalcCmd::Sto, 0) || add_lcmd(CalcCmd::Exchange, 0)
           || add_lcmd(CalcCmd::Stop, 0);
}

// Runs a macro of the list on the front data window; beeps for an index
// outside the list.
bool runListMacro(int index)
{
    CalcEqnList *list = GetMacroList();
    if (!list) {
        MPBeep();
        return true;
    }
    return list->runMacro(index, scriptFrontDataWindow());
}

// A hook the program installs at start-up is missing (only a bare test
// application runs without it).
void missingHook(const char *what)
{
    ProgramFault::report(QStringLiteral("formula buffer: no %1 is installed").arg(QLatin1String(what)));
}

bool isExecuteLine(const QString &formula, QString &fileName)
{
    const auto &read = formulaScriptHooks().readExecuteLine;
    if (read)
        return read(formula, fileName);
    missingHook("execute() reader");
    return false;
}

QString executedNoteText(const QString &fileName, bool report)
{
    const auto &text = formulaScriptHooks().noteText;
    if (text)
        return text(fileName, report);
    missingHook("note reader");
    return QString();
}

} // namespace

FormulaScriptHooks &formulaScriptHooks()
{
    // Created on the first call, so start-up code can install hooks whatever the order in which
    // other static objects are built.
    static FormulaScriptHooks hooks;
    return hooks;
}

DataWindow *scriptFrontDataWindow()
{
    return qobject_cast<DataWindow *>(FindFrontWindowOfType(DataWindowType, false, true));
}

bool doRunFormula(DataWindow *window, QString formula, bool detailed, bool report, bool showProgram)
{
    if (!window)
        return true;
    // The program lives on this stack frame while the compiler state points at it, so
    // appendResultDisplay must run before this function returns.
    CProgramData program(ProgramSteps, ProgramStrings);
    const Compilation compiled = compileFormula(formula, window, program, false);
    if (compiled.result == MacroCall) {
        // A formula that is nothing but a macro call compiles to a single Empty step whose operand
        // is the index in the macro list. Any other shape of macro call counts as failed, without
        // a message.
        if (getCmd_Index() == 1 && program.getStepCode(0) == CalcCmd::Empty)
            return runListMacro(int(program.getStepOperand(0)));
        return true;
    }
    if (compiled.result != Compiled) {
        reportCompileError(formula, compiled, detailed, report);
        return true;
    }
    if (appendResultDisplay(program))
        return true;

    Calculator *calculator = GetCalculator();
    if (showProgram)
        calculator->setProgram(program);
    AbortCheck check(AbortCheck::RunInterval);
    check.start();
    // The result is held back so that the abort check is stopped on failure as well.
    const bool failed = calculator->runCalcProgram(window, program, check, Calculator::TraceOff,
                                                   Calculator::RunWithUndo);
    check.stop();
    return failed;
}

// Checks the syntax without running anything. The window may be null here, unlike in doRunFormula,
// and a macro call passes as valid.
bool doParseFormula(DataWindow *window, QString formula, bool detailed, bool report)
{
    CProgramData program(ProgramSteps, ProgramStrings);
    const Compilation compiled = compileFormula(formula, window, program, true);
    if (compiled.result == Compiled || compiled.result == MacroCall)
        return false;
    reportCompileError(formula, compiled, detailed, report);
    return true;
}

bool doParseFormula(QString formula, bool detailed, bool report)
{
    return doParseFormula(nullptr, formula, detailed, report);
}

// Stops at the first piece that fails; what earlier pieces did stays done.
bool doRunFormulaBuffer(int windowId, const QString &text, int level, bool detailed, bool report)
{
    DataWindow *window = GetDataWindowFromId(windowId);
    const CalcEqnList *list = GetMacroList();
    QString expanded;
    {
        // The inner block releases the macro tables before any formula or note runs.
        FormulaMacros macros(list ? list->getEqnLibrary() : QString());
        expanded = macros.expandMacros(text.trimmed());
    }
    // Blank text and a failed expansion, which has already given its message, both end here and
    // return false.
    if (expanded.isEmpty())
        return false;

    const NumberSettings &settings = GetConstNumberSettings();
    // Counts up with every execute() line accepted in this buffer, even one whose note is empty.
    // Starting from level 0, five lines are accepted and run at levels 1 to 5; the sixth finds 5 >
    // MaxExecuteLevel and is skipped, while ordinary formulas after it still run.
    int executeLevel = level;
    for (const QString &line : expanded.split(settings.lfChar)) {
        for (const QString &piece : line.split(settings.separatorChar)) {
            const QString formula = piece.trimmed();
            if (formula.isEmpty())
                continue;
            QString fileName;
            if (isExecuteLine(formula, fileName)) {
                if (executeLevel > MaxExecuteLevel)
                    continue;
                const QString note = executedNoteText(fileName, report);
                ++executeLevel;
                if (note.isEmpty())
                    continue;
                if (doRunFormulaNote(note, executeLevel, detailed, report))
                    return true;
                // The script may have closed the window, so the old pointer must not be used
                // again. A window that is gone ends the buffer quietly, not as a failure.
                window = GetDataWindowFromId(windowId);
                if (!window)
                    return false;
                continue;
            }
            if (doRunFormula(window, formula, detailed, report, true))
                return true;
        }
    }
    return false;
}

bool doRunFormulaNote(const QString &note, int level, bool detailed, bool report)
{
    const NumberSettings &settings = GetConstNumberSettings();
    QString script;
    script.reserve(note.size() + 1);
    for (const QString &line : note.split(settings.lfChar)) {
        // Keeps what stands before the first separator: with ';' as separator, "x=1; start"
        // becomes "x=1". A line cut down to nothing keeps its line feed, so the line count does
        // not change.
        const int cut = line.indexOf(settings.separatorChar);
        script += (cut < 0 ? line : line.left(cut)) + settings.lfChar;
    }
    const auto &run = formulaScriptHooks().runScript;
    if (run)
        return run(script, level, detailed, report);
    missingHook("formula script runner");
    return true;
}

// Blank sections are dropped, so an index in the result need not match the position in the text.
QVector<QString> getFormulaSections(const QString &text, QChar separator)
{
    QVector<QString> sections;
    for (const QString &piece : text.split(separator)) {
        const QString section = piece.trimmed();
        if (!section.isEmpty())
            sections.append(section);
    }
    return sections;
}

void showParserErrorMsg(const QString &text, int errorPos, bool detailed, bool report)
{
    if (!report) {
        MPBeep();
        return;
    }
    if (errorPos < 0 || !detailed) {
        ShowErrorMessage(ErrorStrings::Err86);
        return;
    }
    QString flat = text;
    // One character replaces one character, so errorPos still fits the flattened text.
    flat.replace(GetConstNumberSettings().lfChar, QLatin1Char(' '));
    // Quotes up to 21 characters ending at index errorPos - 1. For errorPos 30, first is 9, mid
    // takes indexes 9 to 28 and the character at 29 is added; for errorPos 0 the quote is empty.
    const int first = qMax(errorPos - 21, 0);
    QString quoted = flat.mid(first, qMax(errorPos - 1 - first, 0));
    if (errorPos - 1 >= 0 && errorPos - 1 < flat.size())
        quoted += flat.at(errorPos - 1);
    showRichMessage(GetErrorString(ErrorStrings::Err85).arg(quoted.toHtmlEscaped()));
}
