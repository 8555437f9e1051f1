/*
 * Splits plot-script text into tokens for the grammar's parser, and uses the same scanner for
 * three small readers of a single line. initPlotScriptLex must come first: it points one static
 * state at the caller's text, which has to stay alive and unmodified while tokens are read. Each
 * plotScriptALG_lex call moves the position on and leaves a number in plotScriptALG_lval or a
 * quoted text in lastString. As the state is shared, scans cannot be nested: starting one of the
 * small readers during a parse would replace the parser's text.
 */
#include "plotscript/PlotScriptLexer.h"

#include "PlotScriptGrammar.tab.h"
#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "plotscript/ScriptParserData.h"

#include <QHash>
#include <cerrno>
#include <cmath>
#include <cstdlib>


namespace {

struct Keyword {
    const char *word;
    int code;
    int value;
};

// Words are looked up in lower case, so an entry with a capital letter would never match.
const Keyword keywords[] = {
#include "plotscript/PlotScriptKeywords.inc"
};

struct KeywordEntry {
    int code;
    int value;
};

const QHash<QString, KeywordEntry> &keywordTable()
{
    // Built on first use. If a word is listed twice, the later entry wins.
    static const QHash<QString, KeywordEntry> table = [] {
        QHash<QString, KeywordEntry> t;
        for (const Keyword &k : keywords)
            t.insert(QString::fromLatin1(k.word), {k.code, k.value});
        return t;
    }();
    return table;
}

// The pointers borrow the caller's buffer and own nothing; word and number are scratch buffers
// reused from token to token.
struct LexerState {
    const QChar *start = nullptr;
    const QChar *position = nullptr;
    const QChar *end = nullptr;
    bool endReturned = false;
    int *errorPosition = nullptr;
    QString lastString;
    QString errorText;
    QString word;
    QByteArray number;
};

LexerState &lexer()
{
    static LexerState state;
    return state;
}

bool isSpace(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 9 && u <= 13) || u == 32 || u == 0x85 || u == 0xA0 || c.isSpace();
}

bool isAsciiLetter(ushort u)
{
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool isAsciiDigit(ushort u)
{
    return u >= '0' && u <= '9';
}

bool isOtherDigit(QChar c)
{
    return c.unicode() > 127 && c.category() == QChar::Number_DecimalDigit;
}

bool isOtherLetter(QChar c)
{
    return c.unicode() > 127 && c.isLetter();
}

// A number token as a whole; false when it is no number (a sign alone,
// "3-4", "1.2.3", "1e") or out of range.
bool convertNumber(const QChar *from, const QChar *to, QChar decimalPoint, double &value)
{
    // Rewrites the token in the form strtod reads: with a decimal comma, "3,5" becomes "3.5", and
    // other Unicode digits become ASCII ones.
    QByteArray &bytes = lexer().number;
    bytes.resize(0);
    for (const QChar *p = from; p != to; ++p) {
        if (*p == decimalPoint)
            bytes.append('.');
        else if (isOtherDigit(*p))
            bytes.append(char('0' + p->digitValue()));
        else
            bytes.append(char(p->unicode()));
    }
    // strtod would read a leading "0x" or "inf" differently; neither can
    // occur among these characters.
    errno = 0;
    char *stop = nullptr;
    value = std::strtod(bytes.constData(), &stop);
    // strtod must use up the whole token: for "3-4" it stops after the 3, so the token is refused.
    // "1e999" overflows to infinity and fails the last test.
    return !bytes.isEmpty() && stop == bytes.constData() + bytes.size() && std::isfinite(value);
}

} // namespace

void initPlotScriptLex(QString *text, int *errorPosition, bool)
{
    ScriptParserData &data = getScriptParserData();
    if (MPApplication *app = MPApplication::instance())
        data.textFormat = app->getTextFormatRecord();
    data.filePath.clear();
    data.loadRow = data.loadColumn = data.windowNumber = 0;
    data.windowFlags = 0;
    LexerState &state = lexer();
    state.endReturned = false;
    state.errorPosition = errorPosition;
    // -1 stands for no error. The pointer is kept for plotScriptALG_error, so its target must
    // outlive the scan.
    if (errorPosition)
        *errorPosition = -1;
    state.errorText.clear();
    // data() detaches, so the buffer is the text's own while it is read.
    state.start = state.position = text ? text->data() : nullptr;
    state.end = text ? state.start + text->size() : nullptr;
}

int plotScriptALG_lex()
{
    LexerState &state = lexer();
    const QChar *&p = state.position;
    while (p != state.end && isSpace(*p))
        ++p;
    // The end is reported twice: first as T_END, a token the grammar can match, then as 0, the
    // parser's own end of input.
    if (p == state.end) {
        if (state.endReturned)
            return 0;
        state.endReturned = true;
        return T_END;
    }
    const NumberSettings &settings = GetConstNumberSettings();
    const QChar decimalPoint = settings.decimalPoint.isNull() ? QLatin1Char('.') : settings.decimalPoint;
    const QChar quote = settings.quoteChar.isNull() ? QLatin1Char('"') : settings.quoteChar;
    const QChar c = *p;
    const ushort u = c.unicode();
    // The decimal point is tested here, before single characters, so with a decimal comma "1,2" is
    // one number and not two with a separator.
    if (isAsciiDigit(u) || u == '+' || u == '-' || c == decimalPoint || isOtherDigit(c)) {
        const QChar *from = p++;
        // Signs and exponent letters are taken at any place, so "3-4" is gathered whole and
        // refused instead of being read as 3 and -4.
        while (p != state.end) {
            const ushort n = p->unicode();
            if (!(isAsciiDigit(n) || n == '+' || n == '-' || n == 'e' || n == 'E' || *p == decimalPoint ||
                  isOtherDigit(*p)))
                break;
            ++p;
        }
        double value = 0;
        // A number that does not read as a whole is refused where it stands.
        if (!convertNumber(from, p, decimalPoint, value))
            return T_WORD;
        plotScriptALG_lval = value;
        return T_NUMBER;
    }
    if (c == quote) {
        const QChar *from = ++p;
        // There is no escape for a quote inside a string, and one without a closing quote runs to
        // the end of the text.
        while (p != state.end && *p != quote)
            ++p;
        state.lastString = QString(from, int(p - from));
        if (p != state.end)
            ++p;
        return T_STRING;
    }
    if (isAsciiLetter(u) || isOtherLetter(c)) {
        QString &word = state.word;
        word.resize(0);
        while (p != state.end) {
            const ushort n = p->unicode();
            if (isAsciiLetter(n))
                word.append(QChar(n | 0x20));
            else if (isAsciiDigit(n) || n == '_')
                word.append(*p);
            else if (isOtherLetter(*p) || isOtherDigit(*p))
                word.append(p->toLower());
            else
                break;
            ++p;
        }
        plotScriptALG_lval = 0;
        // The word has at least one character, because the letter that led into this branch is
        // also accepted by the loop.
        const ushort first = word.at(0).unicode();
        if (first < 'a' || first > 'z')
            return T_WORD;
        const auto found = keywordTable().constFind(word);
        if (found == keywordTable().constEnd())
            return T_WORD;
        // Only these tokens carry a value from the table. A new token with a value must be added
        // here, or the parser receives 0.
        switch (found->code) {
        case T_TRUTH:
        case T_PRINT_MODE_KIND:
        case T_FILE_TYPE:
        case T_PLOT_TYPE:
        case T_TRANSPARENT:
        case T_SIZE_MODE:
        case T_UNIT:
        case T_JPEG_QUALITY:
        case T_TIFF_COMPRESSION:
        case T_DELIMITER:
        case T_DELIMITER_KIND: plotScriptALG_lval = found->value; break;
        default: break;
        }
        return found->code;
    }
    // Taken before the switch, so an unknown character is passed too and a caller that loops over
    // tokens always moves forward.
    ++p;
    switch (u) {
    case '(': return T_LPAREN;
    case ')': return T_RPAREN;
    case '=': return T_EQUALS;
    default: return T_WORD;
    }
}

int plotScriptALG_error(const QString &message)
{
    LexerState &state = lexer();
    state.errorText = message;
    // The position lies just behind the last token read, not at its start.
    if (state.errorPosition)
        *state.errorPosition = plotScriptScanPosition();
    return 0;
}

QString getPlotScriptALG_ErrorMsg()
{
    return lexer().errorText;
}

int plotScriptALG_cleanup()
{
    return 0;
}

const QString &plotScriptLastString()
{
    return lexer().lastString;
}

int plotScriptScanPosition()
{
    const LexerState &state = lexer();
    return int(state.position - state.start);
}

namespace {

// The next token that is not a comma.
int nextSkippingCommas()
{
    int token = plotScriptALG_lex();
    // A comma arrives as T_WORD with the position right behind it, so the character before the
    // position tells it from other words.
    while (token == T_WORD && plotScriptScanPosition() > 0 && lexer().position[-1] == QLatin1Char(','))
        token = plotScriptALG_lex();
    return token;
}

// Four tokens into the four numbers; the first has been read.
bool readFour(int token, int &a, int &b, int &c, int &d)
{
    // A token that is no number still uses up its place and leaves 0. With a decimal point, "3, x,
    // 7" gives 3, 0, 7, 0. The answer is true only when none of the four was a number.
    int *targets[] = {&a, &b, &c, &d};
    bool none = true;
    for (int i = 0; i < 4; ++i) {
        *targets[i] = 0;
        if (i > 0)
            token = nextSkippingCommas();
        if (token == T_NUMBER) {
            *targets[i] = scriptInt(plotScriptALG_lval);
            none = false;
        }
    }
    return none;
}

} // namespace

bool GetSelRange(const QString &text, int &a, int &b, int &c, int &d)
{
    QString copy = text;
    int position = -1;
    initPlotScriptLex(&copy, &position, false);
    return readFour(nextSkippingCommas(), a, b, c, d);
}

bool GetDSelRange(const QString &text, bool &withTitles, int &a, int &b, int &c, int &d)
{
    QString copy = text;
    int position = -1;
    initPlotScriptLex(&copy, &position, false);
    withTitles = false;
    a = b = c = d = 0;
    int token = nextSkippingCommas();
    // The title part is optional, and so is its equals sign, but a truth value must follow;
    // otherwise the answer is true with all four numbers 0.
    if (token == K_TITLE) {
        token = plotScriptALG_lex();
        if (token == T_EQUALS)
            token = plotScriptALG_lex();
        if (token != T_TRUTH)
            return true;
        withTitles = plotScriptALG_lval != 0;
        token = nextSkippingCommas();
    }
    return readFour(token, a, b, c, d);
}

bool CheckForExecute(const QString &line, QString &fileName)
{
    QString copy = line;
    int position = -1;
    initPlotScriptLex(&copy, &position, false);
    // Accepts the execute keyword with one quoted name, bare or in parentheses, and nothing after
    // it. Here true means a match, and fileName is changed only then.
    if (plotScriptALG_lex() != K_EXECUTE)
        return false;
    int token = plotScriptALG_lex();
    if (token == T_STRING) {
        if (plotScriptALG_lex() != T_END)
            return false;
        fileName = plotScriptLastString();
        return true;
    }
    if (token != T_LPAREN || plotScriptALG_lex() != T_STRING)
        return false;
    const QString name = plotScriptLastString();
    if (plotScriptALG_lex() != T_RPAREN || plotScriptALG_lex() != T_END)
        return false;
    fileName = name;
    return true;
}
