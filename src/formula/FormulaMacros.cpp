/*
 * Parses a library of macro definitions into a table and expands their uses in a formula. process
 * copies ordinary tokens to the output; on a macro name it gathers the definition, the name and
 * the arguments in evalBuffer, with argStack marking where each begins. When the call closes, eval
 * builds the expansion, which is pushed back in front of the unread input, so macros inside it are
 * expanded in turn. Parsing the library and expanding share the same reading state, so clear runs
 * before and after each.
 */
#include "FormulaMacros.h"

#include "core/Accessors.h"
#include "core/NumberSettings.h"

#include <algorithm>

namespace {

bool isFormulaSpace(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 9 && u <= 13) || u == 32 || u == 133 || u == 160 || c.isSpace();
}

QChar asChar(int c)
{
    return QChar(ushort(c));
}

} // namespace

FormulaMacros::FormulaMacros(const QString &library)
{
    // The buffers are made once: clear() only resets how much of them is
    // used, since nothing reads past that.
    evalBuffer.resize(EvalBufferSize);
    pushBackStack.reserve(PushBackReserve);
    const NumberSettings &settings = GetConstNumberSettings();
    decimalPoint = settings.decimalPoint;
    carriageReturn = settings.crChar;
    lineFeed = settings.lfChar;
    // The characters taken from the settings must be in place by now, since parsing the library
    // already uses them.
    initFormulaMacros(library);
}

FormulaMacros::~FormulaMacros() = default;

void FormulaMacros::clear()
{
    // The macro table and reportOnce survive this. The output does not, so a result has to be
    // taken out first.
    bufferIndex = 0;
    argStack.resize(0);
    pushBackStack.resize(0);
    output.clear();
    input.clear();
    textLength = 0;
    readIndex = 0;
    errorFlag = false;
    inCall = false;
    expansionsWithoutProgress = 0;
    pushedBackText = 0;
}

int FormulaMacros::getChar()
{
    // Pushed-back text comes before the input, last character of the stack first.
    if (!pushBackStack.empty()) {
        const QChar c = pushBackStack.back();
        pushBackStack.pop_back();
        return c.unicode();
    }
    if (readIndex >= textLength)
        return EndOfInput;
    // A fresh character from the input counts as progress; pushed-back ones do not, so a macro
    // that keeps producing itself runs into the limit in process.
    expansionsWithoutProgress = 0;
    return input.at(readIndex++).unicode();
}

void FormulaMacros::skipLine()
{
    for (int c = getChar(); c != EndOfInput; c = getChar())
        if (c == lineFeed.unicode() || c == carriageReturn.unicode())
            return;
}

bool FormulaMacros::pushBack(const QString &text)
{
    // Two limits apply: the text waiting at one time, and the total pushed back since the last
    // clear, which stops expansions that grow without end while still reading input.
    pushedBackText += text.size();
    if (qint64(pushBackStack.size()) + text.size() > MaxPushBack || pushedBackText > MaxPushedBackText)
        return !fail(ErrorStrings::Err89);
    // Stored in reverse, so that the first character ends up on top: ab is stored as b, a.
    pushBackStack.insert(pushBackStack.end(), text.crbegin(), text.crend());
    return true;
}

void FormulaMacros::GToken(Token &token)
{
    // The text keeps its capacity from token to token: a string made for
    // every token was most of the time spent on a long expansion.
    token.text.resize(0);
    token.code = EndOfInput;
    int c = getChar();
    while (c != EndOfInput && isFormulaSpace(asChar(c)))
        c = getChar();
    if (c == EndOfInput)
        return;
    const QChar first = asChar(c);
    // A single character, a number and a quoted string all keep their first character as the code;
    // words get WordCode below.
    token.code = c;
    token.text += first;
    if (first.isDigit() || first == decimalPoint) {
        QChar last = first;
        for (c = getChar(); c != EndOfInput; c = getChar()) {
            const QChar next = asChar(c);
            const bool exponent = next == QLatin1Char('e') || next == QLatin1Char('E');
            // A sign belongs to the number only directly after an e: 2e-3 is one token, while 2-3
            // is three.
            const bool sign = (next == QLatin1Char('+') || next == QLatin1Char('-'))
                              && (last == QLatin1Char('e') || last == QLatin1Char('E'));
            if (!next.isDigit() && next != decimalPoint && !exponent && !sign)
                break;
            token.text += next;
            last = next;
        }
        // Goes straight to the stack rather than through pushBack, so returning a character that
        // was just read does not count towards the limits.
        if (c != EndOfInput)
            pushBackStack.push_back(asChar(c));
    } else if (first.isLetter()) {
        for (c = getChar(); c != EndOfInput && asChar(c).isLetterOrNumber(); c = getChar())
            token.text += asChar(c);
        if (c != EndOfInput)
            pushBackStack.push_back(asChar(c));
        // Names and parameters in the table carry the terminator too, so comparisons work on like
        // texts. White space between tokens is dropped, so this is also what keeps neighbouring
        // words apart in the output.
        token.text += wordTerminator;
        token.code = WordCode;
    } else if (first == QLatin1Char('"')) {
        // The whole string, quotes included, is one token, so macro names and commas inside it
        // have no effect. Without a closing quote it runs to the end of the input.
        for (c = getChar(); c != EndOfInput; c = getChar()) {
            token.text += asChar(c);
            if (c == '"')
                break;
        }
    }
}

FormulaMacros::Token FormulaMacros::GToken()
{
    Token token;
    GToken(token);
    return token;
}

bool FormulaMacros::fail(ErrorStrings::ErrorStringId id)
{
    // Only the first error of a run is shown, and Err88 is further held back by reportOnce. The
    // answer is true in each case, so callers can write failed = fail(...) or return !fail(...).
    if (!errorFlag) {
        if (id != ErrorStrings::Err88)
            ShowErrorMessage(id);
        else if (reportOnce) {
            reportOnce = false;
            ShowErrorMessage(id);
        }
    }
    errorFlag = true;
    return true;
}

void FormulaMacros::initFormulaMacros(const QString &library)
{
    clear();
    table.clear();
    // The added end mark closes a last definition that lacks its own; after a complete one it is
    // just skipped as an empty line.
    input = library + definitionEnd + lineFeed;
    textLength = input.size();

    bool failed = false;
    while (!failed) {
        Token token = GToken();
        if (token.code == EndOfInput)
            break;
        // An end mark where a name is expected makes the rest of the line a comment.
        if (token.code == definitionEnd.unicode()) {
            skipLine();
            continue;
        }
        if (token.code != WordCode)
            continue;

        const QString name = token.text;
        QStringList parameters;
        int parameterChars = 0;
        token = GToken();
        if (token.code == openChar.unicode()) {
            for (token = GToken(); token.code != closeChar.unicode(); token = GToken()) {
                if (token.code == EndOfInput) {
                    failed = fail(ErrorStrings::Err91);
                    break;
                }
                // Commas are skipped rather than required between parameters.
                if (token.code == commaChar.unicode())
                    continue;
                parameters.append(token.text);
                parameterChars += token.text.size();
                if (parameters.size() > MaxParameters || parameterChars > MaxParameterChars) {
                    MPBeep();
                    // Sets the flag directly instead of calling fail, so the user hears a beep and
                    // sees no message.
                    failed = errorFlag = true;
                    break;
                }
            }
            if (failed)
                break;
            token = GToken();
        }
        if (token.code != definitionSign.unicode()) {
            failed = fail(ErrorStrings::Err91);
            break;
        }

        QString body;
        for (token = GToken(); token.code != definitionEnd.unicode(); token = GToken()) {
            // The token after the escape is taken as it stands: an end mark does not close the
            // body, and a parameter's name is not replaced.
            if (token.code == escapeChar.unicode())
                token = GToken();
            else if (token.code == WordCode) {
                const auto found = std::find_if(parameters.cbegin(), parameters.cend(), [&token](const QString &p) {
                    return p.compare(token.text, Qt::CaseInsensitive) == 0;
                });
                // A parameter becomes the argument mark and its position as a digit, so the third
                // one is stored as the mark followed by 2.
                if (found != parameters.cend())
                    token.text = QString(argumentMark) + QChar(ushort('0' + (found - parameters.cbegin())));
            }
            if (token.code == EndOfInput) {
                failed = fail(ErrorStrings::Err91);
                break;
            }
            body += token.text;
            // The 3 stands for the string ends that process writes after the body, the name and
            // the argument, so a stored macro fits the buffer at least with an empty argument.
            if (body.size() + name.size() + 3 > EvalBufferSize) {
                failed = fail(ErrorStrings::Err88);
                break;
            }
        }
        if (failed)
            break;
        // Text after the end mark on the same line is ignored.
        skipLine();
        table.append(StringPair(name, body));
    }
    // One bad definition discards the whole library. The clear that follows resets the error flag,
    // so the object still works, with no macros.
    if (failed)
        table.clear();
    clear();
}

int FormulaMacros::findMacro(const QString &word) const
{
    // Searches from the end, so a later definition of the same name wins.
    for (int i = table.size() - 1; i >= 0; --i)
        if (table.at(i).first.compare(word, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool FormulaMacros::putBuffer(const QString &text)
{
    if (bufferIndex + text.size() > EvalBufferSize)
        return !fail(ErrorStrings::Err88);
    std::copy(text.cbegin(), text.cend(), evalBuffer.begin() + bufferIndex);
    bufferIndex += text.size();
    return true;
}

bool FormulaMacros::putBuffer(QChar c)
{
    if (bufferIndex + 1 > EvalBufferSize)
        return !fail(ErrorStrings::Err88);
    evalBuffer[bufferIndex++] = c;
    return true;
}

bool FormulaMacros::pushArgument()
{
    if (argStack.size() >= ArgStackSize)
        return !fail(ErrorStrings::Err90);
    // Records where the next entry will begin; the caller must have closed the previous one with a
    // string end.
    argStack.append(bufferIndex);
    return true;
}

QString FormulaMacros::bufferEntry(int i) const
{
    // With the entries ab and f, the starts are 0 and 3: entry 0 ends at 2, before its string end,
    // and gives ab. The last entry is bounded by bufferIndex.
    const int start = argStack.at(i);
    // Each entry ends with a string end just before the next one begins.
    const int end = (i + 1 < argStack.size() ? argStack.at(i + 1) : bufferIndex) - 1;
    return QString(evalBuffer.constData() + start, qMax(end - start, 0));
}

QString FormulaMacros::eval() const
{
    const QString definition = bufferEntry(0);
    QStringList arguments;
    // Entries 0 and 1 are the definition and the name, so the arguments begin at 2.
    for (int i = 2; i < argStack.size(); ++i)
        arguments.append(bufferEntry(i));
    // A macro without parameters keeps the parentheses that follow it: with k defined as a, k(3)
    // becomes a(3).
    if (!definition.contains(argumentMark) && !arguments.value(0).isEmpty())
        return definition + openChar + arguments.join(commaChar) + closeChar;

    QString result;
    result.reserve(definition.size());
    for (int i = 0; i < definition.size(); ++i) {
        const QChar c = definition.at(i);
        if (c != argumentMark) {
            result += c;
            continue;
        }
        if (++i >= definition.size())
            break;
        const QChar digit = definition.at(i);
        const int k = digit >= QLatin1Char('0') && digit <= QLatin1Char('9') ? digit.unicode() - '0' : -1;
        // Appended piece by piece: a concatenation appended at once grows the
        // string to exactly its new size, so each use of an argument copied
        // all the text before it again.
        if (k >= 0 && k < arguments.size()) {
            // The parentheses keep the argument together: x*2 with 1+3 for x gives (1+3)*2. A
            // parameter for which the call has no argument leaves nothing behind.
            result += openChar;
            result += arguments.at(k);
            result += closeChar;
        }
    }
    return result;
}

bool FormulaMacros::process(const QString &text, const QString *definition, QString *matchedName)
{
    clear();
    input = text;
    textLength = input.size();
    int level = 0;
    Token token;
    Token next;
    while (!errorFlag) {
        GToken(token);
        if (token.code == EndOfInput) {
            // The text ended before the call's closing parenthesis.
            if (inCall)
                fail(ErrorStrings::Err89);
            break;
        }
        if (!inCall) {
            const int found = token.code == WordCode ? findMacro(token.text) : -1;
            if (found < 0) {
                output += token.text;
                if (output.size() > MaxOutput)
                    fail(ErrorStrings::Err89);
                continue;
            }
            const StringPair &macro = table.at(found);
            // In a search the run ends at the first macro used whose body equals the wanted one.
            // Macros that appear through expansion are tested as well.
            if (definition && macro.second.trimmed().compare(*definition, Qt::CaseInsensitive) == 0) {
                *matchedName = macro.first.trimmed();
                return false;
            }
            if (++expansionsWithoutProgress > MaxExpansionsWithoutProgress) {
                fail(ErrorStrings::Err89);
                break;
            }
            inCall = true;
            level = 0;
            bufferIndex = 0;
            argStack.resize(0);
            argStack.append(0);
            // For a body of 5 characters and a name of 3, the entries begin at 0, 6 and 10, the
            // last being the first argument.
            if (!putBuffer(macro.second) || !putBuffer(stringEnd) || !pushArgument() || !putBuffer(macro.first)
                || !putBuffer(stringEnd) || !pushArgument())
                break;
            // A macro used without parentheses is a call with one empty argument.
            GToken(next);
            if (!pushBack(next.text))
                break;
            // Pushed after the next token and therefore read before it: for m + 1 the reader sees
            // the parentheses first and then the plus.
            if (next.code != openChar.unicode() && !pushBack(QStringLiteral("()")))
                break;
            continue;
        }
        if (token.code == openChar.unicode()) {
            // The outermost parenthesis is not stored; inner ones are, as part of the argument.
            if (level++ == 0)
                continue;
        } else if (token.code == closeChar.unicode()) {
            if (--level == 0) {
                if (!putBuffer(stringEnd))
                    break;
                const QString expansion = eval();
                // The call is closed before the expansion goes back, so its tokens are read as
                // ordinary text and may start new calls.
                inCall = false;
                bufferIndex = 0;
                argStack.resize(0);
                pushBack(expansion);
                continue;
            }
        } else if (token.code == commaChar.unicode() && level == 1) {
            if (!putBuffer(stringEnd) || !pushArgument())
                break;
            continue;
        }
        // A failure needs no break here, since fail sets the flag that the loop tests.
        putBuffer(token.text);
    }
    return errorFlag;
}

QString FormulaMacros::expandMacros(const QString &text)
{
    const bool failed = process(text, nullptr, nullptr);
    // Copied before clear empties the output. A failed expansion gives a null string.
    QString result = failed ? QString() : output;
    clear();
    return result;
}

bool FormulaMacros::matchMacro(const QString &text, const QString &definition, QString &name)
{
    name.clear();
    const QString wanted = definition.trimmed();
    const bool failed = process(text, &wanted, &name);
    clear();
    // True means failure. False with an empty name means that no macro used in the text has this
    // definition.
    return failed;
}

QStringList FormulaMacros::buildNameList() const
{
    // Sorts a copy, because findMacro relies on the table keeping the order of definition.
    QVector<StringPair> sorted = table;
    std::stable_sort(sorted.begin(), sorted.end(), MacroNamePairSorter());
    QStringList names;
    names.reserve(sorted.size());
    for (const StringPair &pair : sorted)
        names.append(pair.first.chopped(1));
    return names;
}
