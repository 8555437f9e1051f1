/*
 * Turns the grammar's actions into steps of the program held in FormulaState. formALG_parse resets
 * the file-wide outcome and string list, then runs the grammar, whose actions append steps through
 * add_lcmd and track the stack depth the program will reach. An action that answers true stops the
 * parse, and outcome then tells the caller why. The step index, depth and pending flag are not
 * reset here, so initFormulaLex has to run before each parse.
 */
#include "FormulaCompiler.h"

#include "FormulaLexer.h"

#include "resources/ErrorStrings.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "formula/CProgramData.h"
#include "formula/CalcDataLink.h"
#include "formula/CalcStatistics.h"

#include <QStringList>

#include <vector>
#include <QVector>

int runFormulaGrammar();

namespace {

enum { StackCells = 24, EnterCode = 1, StopCode = 30, AlphaCode = 59, GenCode = 87 };

// The parse's answer when the grammar stops (1 unless an action says otherwise).
int outcome = 1;
// String arguments not yet used, innermost last, so that a nested call
// keeps its own text.
QStringList pendingStrings;

QString popString()
{
    return pendingStrings.isEmpty() ? QString() : pendingStrings.takeLast();
}

// Two values in a row need an ENTER step between them; the flag says that the last step emitted
// was a number still open to this.
bool enterIfPending()
{
    if (!FormulaState::numberPending())
        return false;
    return add_lcmd(EnterCode, 0);
}

// Acts on negative counts only. The constant false lets it end a chain of || in which true means
// stop.
bool lower(int count)
{
    for (int i = 0; i < -count; ++i)
        dec_stack(&FormulaState::depth());
    return false;
}

} // namespace

int formALG_parse()
{
    outcome = 1;
    pendingStrings.clear();
    const int parsed = runFormulaGrammar();
    if (parsed == 2)  // parser stacks exhausted: the error position is set
        return 1;
    return outcome;
}

QString formulaSyntaxMessage(const QString &formula, int errorPos, bool detailed)
{
    if (errorPos < 0 || !detailed)
        return GetErrorString(ErrorStrings::Err86);
    // The error position lies just past the offending character. With errorPos 15, characters 4 to
    // 13 are quoted and character 14 is in italics; with errorPos 3, characters 0 and 1 and then
    // 2.
    const int first = qMax(errorPos - 11, 0);
    QString quoted = formula.mid(first, qMax(errorPos - 1 - first, 0)).toHtmlEscaped();
    if (errorPos - 1 >= 0 && errorPos - 1 < formula.size())
        quoted += QStringLiteral("<i>%1</i>").arg(QString(formula.at(errorPos - 1)).toHtmlEscaped());
    return GetErrorString(ErrorStrings::Err85).arg(quoted);
}

bool add_lcmd(int code, double operand)
{
    CProgramData *program = FormulaState::program();
    if (!program)
        return true;
    int &index = FormulaState::stepIndex();
    const bool twoSteps = code == CProgramData::DConstCode;
    if (twoSteps)
        program->setDoubleConstant(index, operand);
    else
        program->setStep(index, code, float(operand));
    // On success the index stays below the maximum: with 100 steps, a single step is accepted up
    // to index 98 and a constant up to 97. On failure the index does not move.
    if (index > program->getMaxSteps() - (twoSteps ? 3 : 2)) {
        ShowErrorMessage(ErrorStrings::Err83);
        return true;
    }
    index += twoSteps ? 2 : 1;
    return false;
}

bool add_lstr(const QString &text)
{
    CProgramData *program = FormulaState::program();
    const int slot = program ? program->getEmptyString() : -1;
    if (slot < 0)
        return true;
    if (add_lcmd(AlphaCode, slot))
        return true;
    // The text is stored after its step was accepted, so a full program leaves the strings as they
    // were.
    QVector<QString> strings = program->getStringValues();
    // An empty literal still takes its slot.
    strings[slot] = text.isNull() ? QString(QLatin1String("")) : text;
    program->setStringValues(strings);
    return false;
}

void decCmd_Index(int n)
{
    int &index = FormulaState::stepIndex();
    index = qMax(0, index - n);
}

int getCmd_Index()
{
    return FormulaState::stepIndex();
}

bool inc_stack(int *counter)
{
    if (*counter >= StackCells) {
        ShowErrorMessage(ErrorStrings::Err82);
        return true;
    }
    ++*counter;
    return false;
}

void dec_stack(int *counter)
{
    if (*counter > 0)
        --*counter;
}

namespace FormulaCodegen {

bool finish()
{
    if (add_lcmd(StopCode, 0))
        return true;
    outcome = 0;
    return false;
}

bool number(double value)
{
    // For 1 and then 2 this emits the first constant at steps 0 and 1, ENTER at 2 and the second
    // constant at 3 and 4, leaving index 5 and depth 2.
    if (enterIfPending() || add_lcmd(CProgramData::DConstCode, value) || inc_stack(&FormulaState::depth()))
        return true;
    FormulaState::numberPending() = true;
    return false;
}

bool push(int code, double operand)
{
    if (enterIfPending() || add_lcmd(code, operand) || inc_stack(&FormulaState::depth()))
        return true;
    FormulaState::numberPending() = false;
    return false;
}

bool plainStep(int code, double operand)
{
    return add_lcmd(code, operand);
}

bool operation(int code, double operand, int depthChange)
{
    // An operation uses up the number before it, so the next value needs no ENTER.
    FormulaState::numberPending() = false;
    return add_lcmd(code, operand) || lower(depthChange);
}

void clearPending()
{
    FormulaState::numberPending() = false;
}

bool twoColumns(int code, double firstPushed, double secondPushed, int depthChange)
{
    // The depth rises by two here and operation lowers it again: a depthChange of -1 leaves one
    // level more than before.
    int &depth = FormulaState::depth();
    if (enterIfPending() || add_lcmd(29, firstPushed) || inc_stack(&depth) || add_lcmd(29, secondPushed)
        || inc_stack(&depth))
        return true;
    return operation(code, 0, depthChange);
}

bool wholeRange(double extent)
{
    int &depth = FormulaState::depth();
    if (enterIfPending() || add_lcmd(CProgramData::DConstCode, -extent) || inc_stack(&depth)
        || add_lcmd(CProgramData::DConstCode, extent) || inc_stack(&depth))
        return true;
    clearPending();
    return false;
}

bool generalFit(int code, double column)
{
    const QString text = popString();
    if (code != GenCode) {
        FormulaState::setErrorPosition(FormulaState::cursorIndex());
        return true;
    }
    add_lstr(text);
    return operation(127, column, 0);
}

bool columnStatistic(int statistic, int column)
{
    double value = 0.0;
    CalcDataLink *link = FormulaState::link();
    if (!link || !link->isAvailable()) {
        // A mere check goes on without data, with 0 standing for the statistic.
        if (!FormulaState::checkOnly()) {
            ShowErrorMessage(ErrorStrings::Err84);
            outcome = 3;
            return true;
        }
    } else {
        CalcCellBlock block;
        link->rememberSelection();
        if (!link->selectionBlock(block))
            block = {0, 0, link->rowCount() - 1, link->columnCount() - 1};
        // The column counts from the left edge of the selection: with a selection starting at
        // column 2, column 1 means sheet column 3. The rows stay those of the block.
        block.left += column;
        block.right = block.left;
        std::vector<double> buffer;
        const bool failed = block.left >= link->columnCount()
                            || CalcStats::blockStatistic(*link, statistic, block, buffer, value);
        if (failed) {
            ShowErrorMessage(ErrorStrings::Err84);
            outcome = 3;
            return true;
        }
    }
    // The statistic becomes a constant in the program, so later changes to the data do not alter
    // it. Clearing the flag keeps an ENTER from following it.
    return number(value) || (clearPending(), false);
}

void takeString()
{
    pendingStrings.append(FormulaState::lastString());
}

bool nameColumn(double column)
{
    add_lstr(popString());
    return add_lcmd(61, column);
}

bool loadScript()
{
    add_lstr(popString());
    return add_lcmd(101, 0) || add_lcmd(102, 0);
}

void macroCall()
{
    add_lcmd(0, ResolveMName(popString()));
    outcome = 2;
}

} // namespace FormulaCodegen
