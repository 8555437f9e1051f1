/*
 * Turns the text of a general fit into calculator steps, either the full program for the solver or
 * one that evaluates the model alone. The text is cut into a model and initial values, each
 * formula is compiled by itself into a Piece, and an Assembler joins the pieces with the steps
 * that connect them. Compiling the model also records in the fit which parameters it reads, and
 * the derivatives depend on that, so the model comes first. The extract functions return true on
 * failure, and the target program changes only when the Assembler finishes.
 */
#include "curvefit/GeneralFitCompiler.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "plot/settings/GeneralFit.h"
#include "formula/CProgramData.h"
#include "formula/CalcCommands.h"
#include "formula/CalcEqnList.h"
#include "formula/Calculator.h"
#include "formula/FormulaCompiler.h"
#include "formula/FormulaLexer.h"
#include "formula/FormulaMacros.h"
#include "formula/FormulaRunners.h"

#include <cstring>

namespace
{

using namespace GeneralFitMemory;

enum Label { SkipInitialValues = 1, AfterModel = 2, ModelRoutine = 10 };
enum CompileResult { Compiled = 0, SyntaxFailed = 1 };

// Without an application or a macro list the library is empty, so formulas that use no macros can
// still be compiled.
QString macroLibrary()
{
    const MPApplication *app = MPApplication::instance();
    const CalcEqnList *list = app ? GetMacroList() : nullptr;
    return list ? list->getEqnLibrary() : QString();
}

// The first line of a text; the macro expansion would take its line ends
// for blanks, so the cut comes first.
QString firstLine(const QString &text)
{
    QString line = text;
    const QChar lf = GetConstNumberSettings().lfChar;
    // The text is cut at each kind of line end in turn, so the earliest one wins: "a\rb\nc" ends
    // as "a". A null lfChar is skipped because it marks no line end.
    for (const QChar end : {lf, QChar(QLatin1Char('\n')), QChar(QLatin1Char('\r'))})
        if (!end.isNull())
            line = line.section(end, 0, 0);
    return line.trimmed();
}

// One formula piece compiled by itself; steps excludes the closing stop.
struct Piece {
    CProgramData program{CProgramData::DefaultSteps, CProgramData::DefaultStrings};
    int result = SyntaxFailed;
    int errorPos = -1;
    int steps = 0;
};

// The text is taken by value because the lexer gets a pointer to a modifiable string; the caller's
// copy stays as it was for the error message.
void compilePiece(QString text, DataWindow *window, Piece &piece)
{
    initFormulaLex(&text, window, &piece.program, &piece.errorPos, false);
    piece.result = formALG_parse();
    if (piece.result == Compiled) {
        // The closing stop is dropped so that pieces can be joined; left in, it would end the
        // assembled program after the first piece. After a failure steps stays 0.
        decCmd_Index(1);
        piece.steps = getCmd_Index();
    }
}

// Tells the user about a syntax error; other failures have told already or
// are silent.
bool failPiece(const QString &text, const Piece &piece)
{
    if (piece.result == SyntaxFailed)
        showParserErrorMsg(text, piece.errorPos, true, true);
    return true;
}

// Builds the target's steps and strings; at most maxSteps - 1 steps, so the
// program always ends in an empty step.
class Assembler
{
public:
    // Works on copies of the target's steps and strings. The step data must already span the
    // target's maximum, since add and append write into it without growing it. With 200 steps the
    // limit is 199, so the last index written is 198.
    explicit Assembler(CProgramData &target)
        : program(target), bytes(target.getProgramData()), strings(target.getStringValues()),
          limit(target.getMaxSteps() - 1)
    {
    }

    // True means the program is full, so calls can be chained with || and stop at the first
    // failure. A step is one code byte followed by the operand as a float.
    bool add(int code, double operand)
    {
        if (next >= limit)
            return true;
        const float value = float(operand);
        char *step = bytes.data() + next * CProgramData::StepSize;
        step[0] = char(code);
        std::memcpy(step + 1, &value, sizeof value);
        ++next;
        return false;
    }

    // Copies the piece's steps byte for byte (double constants keep every
    // bit); its string constants move to free slots of the target.
    bool append(const Piece &piece, int first = 0)
    {
        // The whole piece is checked before the first step is copied: with next = 190, 12 steps
        // and a limit of 199, 202 is too many and nothing is written.
        if (next + piece.steps - first > limit)
            return true;
        const QByteArray &source = piece.program.getProgramData();
        for (int s = first; s < piece.steps; ++s) {
            char *step = bytes.data() + next * CProgramData::StepSize;
            std::memcpy(step, source.constData() + s * CProgramData::StepSize, CProgramData::StepSize);
            if (piece.program.getStepCode(s) == CalcCmd::Alpha && !moveString(piece.program, s, step))
                return true;
            ++next;
        }
        return false;
    }

    void finish()
    {
        program.setProgramData(bytes);
        program.setStringValues(strings);
    }

private:
    // Unlike add and append, this returns true on success. The step is already copied, and only
    // its operand is rewritten: if slots 0 and 1 are taken, a string from the piece's slot 0 moves
    // to slot 2 and the operand becomes 2.
    bool moveString(const CProgramData &source, int s, char *step)
    {
        const int from = int(source.getStepOperand(s));
        const QVector<QString> &texts = source.getStringValues();
        int slot = -1;
        for (int i = 0; i < strings.size() && slot < 0; ++i)
            if (strings.at(i).isNull())
                slot = i;
        if (slot < 0 || from < 0 || from >= texts.size())
            return false;
        // A null entry marks a free slot, so a null text is stored as a non-null one; otherwise
        // the next string would take the same slot.
        strings[slot] = texts.at(from).isNull() ? QString(QLatin1String("")) : texts.at(from);
        const float value = float(slot);
        std::memcpy(step + 1, &value, sizeof value);
        return true;
    }

    CProgramData &program;
    QByteArray bytes;
    QVector<QString> strings;
    int limit;
    int next = 0;
};

// The parameters the model reads: bit k for a recall of memory k, 1-9.
quint32 scanParameters(const Piece &model)
{
    quint32 positions = 0;
    for (int s = 0; s < model.steps; ++s) {
        if (model.program.getStepCode(s) != CalcCmd::Rcl)
            continue;
        const int memory = int(model.program.getStepOperand(s));
        if (memory >= FirstParameter && memory <= GeneralFit::PartialCount)
            positions |= quint32(1) << memory;
    }
    return positions;
}

int countBits(quint32 bits)
{
    int n = 0;
    // Each pass clears the lowest set bit, so the loop runs once per parameter: 36 (memories 2 and
    // 5) becomes 32, then 0, and n is 2.
    for (; bits; bits &= bits - 1)
        ++n;
    return n;
}

struct Sections {
    QString model;
    QVector<QString> initialValues;
};

// False when the text holds no model (nothing is shown).
bool cutSections(const GeneralFit &fit, FormulaMacros &macros, Sections &out)
{
    const QString line = firstLine(fit.equation);
    if (line.isEmpty())
        return false;
    // Cut again after the expansion, because macro text may bring in line ends of its own.
    const QString expanded = firstLine(macros.expandMacros(line));
    if (expanded.isEmpty())
        return false;
    const QVector<QString> sections = getFormulaSections(expanded, GetConstNumberSettings().separatorChar);
    if (sections.isEmpty())
        return false;
    out.model = sections.first();
    out.initialValues = sections.mid(1);
    return true;
}

bool compileModel(DataWindow *window, GeneralFit &fit, const Sections &sections, Piece &model)
{
    compilePiece(sections.model, window, model);
    if (model.result != Compiled)
        return failPiece(sections.model, model);
    if (model.steps == 0) {
        ShowErrorMessage(ErrorStrings::Err141);
        return true;
    }
    // Set only once the model has compiled to at least one step; the failures above leave the
    // fit's earlier values alone.
    fit.paramListPositions = scanParameters(model);
    fit.paramCount = countBits(fit.paramListPositions);
    return false;
}

// Leaves the derivative for memory k in FirstPartial + k - FirstParameter. A partial given by the
// user is preferred; an empty one, or one that compiles to no steps, falls back to the difference.
// For a model m1 * m1 at m1 = 3 with points 3.1 and 2.9, that gives (9.61 - 8.41) / 0.1 / 2 = 6.
// The parameter's own value waits in Scratch meanwhile and is put back at the end.
bool appendDerivative(DataWindow *window, const GeneralFit &fit, FormulaMacros &macros, int k, Assembler &out)
{
    const int i = k - FirstParameter;
    if (fit.usePartials) {
        const QString text = fit.getFitPartial(i).trimmed();
        if (!text.isEmpty()) {
            const QString expanded = macros.expandMacros(text).trimmed();
            if (expanded.isEmpty())
                return true;
            Piece partial;
            compilePiece(expanded, window, partial);
            if (partial.result != Compiled)
                return true;
            // A partial that compiles but does not fit the program is a failure; it does not fall
            // back to the difference.
            if (partial.steps > 0)
                return out.append(partial) || out.add(CalcCmd::Sto, FirstPartial + i);
        }
    }
    // Central difference over the points the solver left in memories 61 + i
    // (up) and 81 + i (down), half their distance in 71 + i: the error of a
    // one-sided difference is of the order of the step and costs the
    // parameters digits.
    return out.add(CalcCmd::Rcl, k) || out.add(CalcCmd::Sto, Scratch) || out.add(CalcCmd::Rcl, FirstLowered + i)
           || out.add(CalcCmd::Sto, k) || out.add(CalcCmd::Xeq, ModelRoutine) || out.add(CalcCmd::Sto, LoweredValue)
           || out.add(CalcCmd::Rcl, FirstPerturbed + i) || out.add(CalcCmd::Sto, k)
           || out.add(CalcCmd::Xeq, ModelRoutine) || out.add(CalcCmd::Rcl, LoweredValue)
           || out.add(CalcCmd::Subtract, 0) || out.add(CalcCmd::Rcl, FirstStep + i) || out.add(CalcCmd::Divide, 0)
           || out.add(CalcCmd::Const, 2) || out.add(CalcCmd::Divide, 0) || out.add(CalcCmd::Sto, FirstPartial + i)
           || out.add(CalcCmd::Rcl, Scratch) || out.add(CalcCmd::Sto, k);
}

void nameParameters(GeneralFit &fit, FormulaMacros &macros)
{
    // The list is reset first, so names matched for an earlier equation do not carry over.
    fit.initVariableNameList();
    run_matchMacros(fit.equation, fit.variableNames, macros);
}

} // namespace

bool extract_generalFit(DataWindow *window, GeneralFit &fit, CProgramData &program)
{
    FormulaMacros macros(macroLibrary());
    Sections sections;
    if (!cutSections(fit, macros, sections))
        return true;
    Assembler out(program);

    if (!sections.initialValues.isEmpty()) {
        // The next run applies the initial values.
        if (Calculator *calculator = GetCalculator())
            calculator->setMemory(InitialValuesDone, 0.0);
        // Compares the flag with 0: once it is 1, the program jumps past the initial values, so
        // they do not overwrite the parameters on later runs.
        if (out.add(CalcCmd::Const, 0) || out.add(CalcCmd::Rcl, InitialValuesDone)
            || out.add(CalcCmd::TestGreater, 0) || out.add(CalcCmd::Gto, SkipInitialValues))
            return true;
        // The last statement runs first.
        for (int s = sections.initialValues.size() - 1; s >= 0; --s) {
            Piece piece;
            compilePiece(sections.initialValues.at(s), window, piece);
            if (piece.result != Compiled)
                return failPiece(sections.initialValues.at(s), piece);
            if (out.append(piece))
                return true;
        }
        // The run that applies the initial values sets the flag and stops here, before the model
        // is evaluated.
        if (out.add(CalcCmd::Const, 1) || out.add(CalcCmd::Sto, InitialValuesDone) || out.add(CalcCmd::Stop, 0)
            || out.add(CalcCmd::Lbl, SkipInitialValues))
            return true;
    }

    // Cleared first, so that a model that fails to compile leaves no parameters from an earlier
    // compilation.
    fit.paramCount = 0;
    fit.paramListPositions = 0;
    Piece model;
    if (compileModel(window, fit, sections, model))
        return true;
    // The main path calls the model, stores its value and jumps over the routine. Without the jump
    // it would run into the routine's body and reach its return without a call. The routine is
    // kept apart so that the differences can call it too.
    if (out.add(CalcCmd::Xeq, ModelRoutine) || out.add(CalcCmd::Sto, Model) || out.add(CalcCmd::Gto, AfterModel)
        || out.add(CalcCmd::Lbl, ModelRoutine) || out.append(model) || out.add(CalcCmd::Rtn, 0)
        || out.add(CalcCmd::Lbl, AfterModel)) {
        fit.paramCount = 0;
        fit.paramListPositions = 0;
        return true;
    }

    // Only parameters the model reads get a derivative, in rising order: positions of 36 give k =
    // 2 and k = 5.
    for (int k = FirstParameter; k <= GeneralFit::PartialCount; ++k)
        if (fit.testParamListPosition(k) && appendDerivative(window, fit, macros, k, out))
            return true;
    if (out.add(CalcCmd::Stop, 0))
        return true;
    out.finish();
    nameParameters(fit, macros);
    return false;
}

// Runs straight through without a routine or derivatives, and ignores the initial values in the
// text.
bool extract_generalFitModel(DataWindow *window, GeneralFit &fit, CProgramData &program)
{
    FormulaMacros macros(macroLibrary());
    Sections sections;
    if (!cutSections(fit, macros, sections))
        return true;
    Piece model;
    if (compileModel(window, fit, sections, model))
        return true;
    Assembler out(program);
    if (out.append(model) || out.add(CalcCmd::Sto, Model) || out.add(CalcCmd::Stop, 0))
        return true;
    out.finish();
    nameParameters(fit, macros);
    return false;
}

bool ensureGeneralFitCompiled(DataWindow *window, GeneralFit &fit)
{
    if (fit.paramListPositions != 0 && !fit.variableNames.isEmpty())
        return false;
    // The program is thrown away; the call is made for the parameter positions and names it leaves
    // in the fit. A model that reads no parameters is compiled on every call, as its positions
    // stay 0.
    CProgramData program(CProgramData::DefaultSteps, CProgramData::DefaultStrings);
    return extract_generalFitModel(window, fit, program);
}

void run_matchMacros(const QString &text, QVector<QString> &names, FormulaMacros &macros)
{
    for (QString &name : names) {
        QString matched;
        // A true result ends the search and leaves this name and the later ones as they are; an
        // empty match keeps the name and goes on.
        if (macros.matchMacro(text, name, matched))
            break;
        if (!matched.isEmpty())
            name = matched;
    }
}
