/*
 * Splits a formula into tokens for the grammar and holds the state that the lexer and the code
 * generator share. initFormulaLex fills the single static LexState; each call of formALG_lex then
 * moves its cursor past one token and leaves the token's value in formALG_lval, or a string's text
 * in lastString. The FormulaState functions expose the same state, some of it by reference, so
 * that the code generator changes it in place.
 */
#include "FormulaLexer.h"

#include "FormulaGrammar.tab.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "formula/CProgramData.h"
#include "formula/CalcDataLink.h"
#include "formula/CalcEqnList.h"

#include <QLocale>

#include <algorithm>
#include <iterator>
#include <memory>

// Tokens without a value leave the previous one here, so it has meaning only right after a token
// that sets it.
double formALG_lval = 0.0;

namespace {

struct LexState {
    const QString *text = nullptr;
    int cursor = 0;
    int end = 0;
    // Set once END_OF_TEXT has been returned; from then on the lexer answers 0.
    bool endOfText = false;
    QString lastString;
    int *errorPos = nullptr;
    CProgramData *program = nullptr;
    CalcDataLink *link = nullptr;
    // Holds the link made for a DataWindow, with link pointing to the same object; empty when the
    // caller supplied the link.
    std::unique_ptr<CalcDataLink> ownLink;
    bool checkOnly = false;
    int stepIndex = 0;
    bool numberPending = false;
    int depth = 0;
};

LexState &state()
{
    static LexState s;
    return s;
}

// Marks keywords that leave formALG_lval untouched.
enum { NoValue = -1 };

struct Keyword {
    const char *word;
    int token;
    int value;
};

// Sorted by word for the binary search.
const Keyword keywords[] = {
    {"abs", FUNC, 9},         {"cell", CELL, NoValue},       {"cmax", STAT, 1},         {"cmin", STAT, 0},
    {"corr", CORR, 149},      {"cos", FUNC, 21},       {"csum", STAT, 2},         {"diff", COLUMN_FUNC, 133},
    {"erf", FUNC, 130},       {"erfc", FUNC, 131},     {"exp", FUNC, 17},         {"expr", FIT_FUNC, 73},
    {"fract", FUNC, 54},      {"gen", FIT_FUNC, 87},   {"index", NOARG_FUNC, 44}, {"inorm", FUNC, 100},
    {"int", FUNC, 53},        {"interp", FIT_FUNC, 108}, {"invcos", FUNC, 24},    {"invsin", FUNC, 25},
    {"invtan", FUNC, 26},     {"kurtosis", STAT, 11},  {"lin", FIT_FUNC, 70},     {"ln", FUNC, 16},
    {"log", FUNC, 15},        {"logr", FIT_FUNC, 72},  {"macro", MACRO, NoValue},       {"mask", MASK, NoValue},
    {"mean", STAT, 4},        {"median", STAT, 5},     {"name", NAME, NoValue},         {"norm", FUNC, 99},
    {"npts", STAT, 3},        {"pi", PI, NoValue},           {"poly", FIT_FUNC, 71},    {"pow", FIT_FUNC, 74},
    {"ran", NOARG_FUNC, 45},  {"rms", STAT, 6},        {"rsum", COLUMN_FUNC, 124}, {"script", SCRIPT, NoValue},
    {"sin", FUNC, 22},        {"skew", STAT, 10},      {"smooth", FIT_FUNC, 103}, {"spline", FIT_FUNC, 86},
    {"spln", FIT_FUNC, 86},   {"sqrt", FUNC, 11},      {"std", STAT, 7},          {"stderr", STAT, 9},
    {"table", TABLE, NoValue},      {"tan", FUNC, 23},       {"unmask", UNMASK, NoValue},     {"var", STAT, 8},
    {"wgt", FIT_FUNC, 75},
};

// Accepts decimal digits of any script, which is why the callers convert them with digitValue
// before collecting them.
bool isDigit(QChar c)
{
    return c.category() == QChar::Number_DecimalDigit;
}

QChar at(int i)
{
    return state().text->at(i);
}

// A word of letters and digits, lower-cased; its keyword token or BAD_WORD.
int lexWord()
{
    LexState &s = state();
    QString word;
    while (s.cursor < s.end && at(s.cursor).isLetterOrNumber())
        word += at(s.cursor++).toLower();
    // The caller has seen a letter at the cursor, so the word is not empty. The table's words
    // begin with a to w; anything else is turned away without a search.
    const QChar first = word.at(0);
    if (first < QLatin1Char('a') || first > QLatin1Char('w'))
        return BAD_WORD;
    const QByteArray key = word.toUtf8();
    const auto found = std::lower_bound(std::begin(keywords), std::end(keywords), key,
                                        [](const Keyword &k, const QByteArray &w) { return w > k.word; });
    if (found == std::end(keywords) || key != found->word)
        return BAD_WORD;
    if (found->value != NoValue)
        formALG_lval = found->value;
    return found->token;
}

// cN or mN: the digits after the letter, below the limit.
int lexReference(int token, int limit)
{
    LexState &s = state();
    QString digits;
    ++s.cursor;
    while (s.cursor < s.end && isDigit(at(s.cursor)))
        digits += QChar('0' + at(s.cursor++).digitValue());
    // More than six digits count as the limit, which keeps toInt from overflowing. With a limit of
    // 1000, c999 is column 999, while c1000 and also c0000001 are bad words.
    const int n = digits.size() > 6 ? limit : digits.toInt();
    if (n >= limit)
        return BAD_WORD;
    formALG_lval = n;
    return token;
}

int lexNumber(QChar point)
{
    LexState &s = state();
    QString collected;
    while (s.cursor < s.end) {
        const QChar c = at(s.cursor);
        if (c == point) {
            // Both points are consumed, so that skipping tokens after an
            // error always reaches the end of the text.
            if (s.cursor + 1 < s.end && at(s.cursor + 1) == point) {
                s.cursor += 2;
                return DOUBLE_POINT;
            }
            collected += QLatin1Char('.');
        } else if (isDigit(c)) {
            collected += QChar('0' + c.digitValue());
        } else if (c == QLatin1Char('e') || c == QLatin1Char('E')) {
            // An e is taken wherever it stands, and a sign only right after one: 2e-3 is one
            // number, while 2-3 stops before the minus.
            collected += QLatin1Char('e');
        } else if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && collected.endsWith(QLatin1Char('e'))) {
            collected += c;
        } else {
            break;
        }
        ++s.cursor;
    }
    // A number that does not convert as a whole ("3e", "1.2.3") is a syntax
    // error at its place rather than a silent 0.
    bool ok = false;
    // The collected text has ASCII digits and a full stop whatever the user's settings, so the C
    // locale fits: with a decimal comma, 1,5 arrives here as 1.5.
    const double value = QLocale::c().toDouble(collected, &ok);
    if (!ok)
        return BAD_WORD;
    formALG_lval = value;
    return NUMBER;
}

} // namespace

void initFormulaLex(QString *text, CalcDataLink *link, CProgramData *program, int *errorPos, bool checkOnly)
{
    LexState &s = state();
    s.text = text;
    s.cursor = 0;
    s.end = text ? text->size() : 0;
    s.endOfText = false;
    s.lastString.clear();
    s.errorPos = errorPos;
    if (errorPos)
        *errorPos = -1;
    s.program = program;
    // Destroys the link left from the previous compilation, if that one was made here.
    s.ownLink.reset();
    s.link = link;
    s.checkOnly = checkOnly;
    s.stepIndex = 0;
    s.numberPending = false;
    s.depth = 0;
}

void initFormulaLex(QString *text, DataWindow *window, CProgramData *program, int *errorPos, bool checkOnly)
{
    std::unique_ptr<CalcDataLink> link(window ? new CalcDataLink(window) : nullptr);
    initFormulaLex(text, link.get(), program, errorPos, checkOnly);
    // Ownership moves in only after the other overload has run, because that one resets ownLink
    // and would destroy the new link.
    state().ownLink = std::move(link);
}

int formALG_lex()
{
    LexState &s = state();
    while (s.cursor < s.end && at(s.cursor).isSpace())
        ++s.cursor;
    if (s.cursor >= s.end) {
        // The end is announced twice: first as a token the grammar can use in its rules, then as
        // 0.
        if (s.endOfText)
            return 0;
        s.endOfText = true;
        return END_OF_TEXT;
    }
    const NumberSettings &settings = GetNumberSettings();
    const QChar c = at(s.cursor);
    // Tested before the group separator and the words, so a decimal point begins a number even
    // without a digit before it.
    if (isDigit(c) || c == settings.decimalPoint)
        return lexNumber(settings.decimalPoint);

    // At the last character this is a null QChar, which matches none of the tests below.
    const QChar next = s.cursor + 1 < s.end ? at(s.cursor + 1) : QChar();
    // The kinds are 0 for >, 1 for >=, 2 for <, 3 for <=, 4 for == and 5 for !=. The length is the
    // number of characters to step over.
    auto compare = [&s](int kind, int length) {
        s.cursor += length;
        formALG_lval = kind;
        return int(COMPARE);
    };
    switch (c.unicode()) {
    case '!':
        if (next == QLatin1Char('='))
            return compare(5, 2);
        // A lone exclamation mark, like a lone equals sign, goes on to the end and is returned as
        // its own character code.
        break;
    case '"': {
        const int close = s.text->indexOf(QLatin1Char('"'), s.cursor + 1);
        // A string without a closing quote runs to the end of the text. There is no escape, so a
        // string cannot contain a quote.
        const int stop = close < 0 ? s.end : close;
        s.lastString = s.text->mid(s.cursor + 1, stop - s.cursor - 1);
        s.cursor = close < 0 ? s.end : close + 1;
        return STRING;
    }
    case '<':
        return next == QLatin1Char('=') ? compare(3, 2) : compare(2, 1);
    case '=':
        if (next == QLatin1Char('='))
            return compare(4, 2);
        break;
    case '>':
        return next == QLatin1Char('=') ? compare(1, 2) : compare(0, 1);
    case 'c':
    case 'C':
        // Only a digit directly after the letter makes a reference: c5 is a column, while cos goes
        // on to lexWord.
        if (isDigit(next))
            return lexReference(COLUMN, 1000);
        break;
    case 'm':
    case 'M':
        if (isDigit(next))
            return lexReference(MEMORY, 100);
        break;
    default:
        break;
    }
    if (c == settings.groupSeparator) {
        ++s.cursor;
        return ARG_SEP;
    }
    if (c.isLetter())
        return lexWord();
    // The cursor moves even for a character that yields 0, so repeated calls reach the end of the
    // text.
    ++s.cursor;
    return c.unicode() < 128 ? int(c.unicode()) : 0;
}

void formALG_error(const QString &)
{
    LexState &s = state();
    // Only the first error is kept. The cursor is already past the token last read, so the
    // position points just behind it.
    if (s.errorPos && *s.errorPos < 0)
        *s.errorPos = s.cursor;
}

void formALG_error(const char *message)
{
    formALG_error(QString::fromUtf8(message));
}

int ResolveMName(QString name)
{
    // Asks for the list only when there is an application object; without one the answer is the
    // same as for a missing list.
    CalcEqnList *list = MPApplication::instance() ? GetMacroList() : nullptr;
    if (!list) {
        ShowErrorMessage(ErrorStrings::Err92);
        return -1;
    }
    return list->findByName(name);
}

namespace FormulaState {
CProgramData *program() { return state().program; }
CalcDataLink *link() { return state().link; }
bool checkOnly() { return state().checkOnly; }
const QString &lastString() { return state().lastString; }
int cursorIndex() { return state().cursor; }
// Unlike formALG_error, replaces a position already recorded.
void setErrorPosition(int position)
{
    if (state().errorPos)
        *state().errorPos = position;
}
int errorPosition() { return state().errorPos ? *state().errorPos : -1; }
int &stepIndex() { return state().stepIndex; }
bool &numberPending() { return state().numberPending; }
int &depth() { return state().depth; }
} // namespace FormulaState
