/*
 * Turns program text into calculator steps and back, and formats single steps for display. On the
 * way in, the text is split into code lines and comment lines with matching indices, the code
 * lines are parsed one by one, and the target program is replaced only after the whole text has
 * parsed. On the way out, steps are written as lines and the comments are joined to them again by
 * line index. A double constant fills two steps but one line, so loops over steps must skip its
 * second half.
 */
#include "formula/Calculator.h"

#include "resources/ErrorStrings.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "formula/CalcCommands.h"

#include <cmath>
#include <cstring>
#include <QStringList>
#include <QVector>

namespace {

using namespace CalcCmd;

// The lines of a text whose every line ends with the line-end character; a
// last line without one still counts.
QStringList textLines(const QString &text, QChar lineEnd)
{
    // For "a", line end, "b", line end, the split yields "a", "b" and an empty piece. Just that
    // one piece is dropped, so blank lines before it still count.
    QStringList lines = text.split(lineEnd);
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QString leftTrimmed(const QString &text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return text.mid(i);
}

// Slicing adds a line end to the comments for each program line, commented or not, so a text of
// nothing but white space counts as having none.
bool hasComments(const QString &comments)
{
    for (const QChar c : comments)
        if (!c.isSpace())
            return true;
    return false;
}

QString withoutTrailingZeros(QString text)
{
    RemoveTrailingZeros(text);
    return text;
}

QString doubleConstantText(double value)
{
    // Zero is excluded because it would pass the test for small magnitudes. 2500000 is written in
    // scientific notation, while exactly 1000000 stays in general notation.
    const double magnitude = std::fabs(value);
    if (value != 0.0 && (magnitude > 1e6 || magnitude < 1e-6))
        return withoutTrailingZeros(myFtoa(value, 15, ScientificNotation));
    return withoutTrailingZeros(myFtoa(value, 16, GeneralNotation));
}

QString stringConstant(const CProgramData &source, int step, QChar quote)
{
    // The operand of an alpha step is the index of its string, not the text. An index out of range
    // yields an empty text between the quotes.
    const int slot = int(source.getStepOperand(step));
    return quote + source.getStringValues().value(slot) + quote;
}

// Written beside a line: the semicolon, five spaces and the comment.
QString commentPart(const QString &comment, QChar semicolon)
{
    return semicolon + QStringLiteral("     ") + comment;
}

// One parsed line, held back until the whole text is known to be valid.
struct ParsedLine {
    int code = 0;
    double value = 0.0;
    QString text;
};

} // namespace

// Both outputs receive exactly one line per input line, even an empty one, so that index i means
// the same line in code, comments and original text.
void Calculator::sliceProgramComments(const QString &text, QString &code, QString &comments)
{
    const NumberSettings &ns = GetConstNumberSettings();
    code.clear();
    comments.clear();
    for (const QString &line : textLines(text, ns.lfChar)) {
        bool inQuotes = false;
        int cut = -1;
        for (int i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            // A separator between quotes belongs to the string: "a;b" ; note is cut at the second
            // semicolon. An unclosed quote keeps the rest of the line as code.
            if (c == ns.quoteChar) {
                inQuotes = !inQuotes;
            } else if (c == ns.separatorChar && !inQuotes) {
                cut = i;
                break;
            }
        }
        code += (cut < 0 ? line : line.left(cut)).trimmed() + ns.lfChar;
        if (cut >= 0)
            comments += line.mid(cut + 1);
        comments += ns.lfChar;
    }
}

// Returns the position behind the token, from which the next call continues; at the end of the
// line the token comes back empty. Lower case makes the later comparisons independent of how the
// user typed the command.
const QChar *Calculator::getCmdToken(const QChar *first, const QChar *last, QString &token,
                                     const NumberSettings &)
{
    token.clear();
    while (first < last && first->isSpace())
        ++first;
    const QChar *start = first;
    while (first < last && !first->isSpace())
        ++first;
    token = QString(start, int(first - start)).toLower();
    return first;
}

bool Calculator::checkConstant(const QChar *first, const QChar *last, const NumberSettings &ns)
{
    // Both helpers test the bound before reading, which lets the checks below look one or two
    // characters ahead in a short token.
    auto digitAt = [&](const QChar *p) { return p < last && p->isDigit(); };
    auto pointAt = [&](const QChar *p) { return p < last && (*p == ns.decimalPoint || *p == ns.groupSeparator); };
    if (first >= last)
        return false;
    // A number starts with a digit or with a point and a digit, after an optional sign: 5, .5 and
    // -.5 qualify. A lone sign does not, and is left for the keyword lookup.
    bool starts = digitAt(first) || (pointAt(first) && digitAt(first + 1));
    if (!starts && (*first == ns.plusSign || *first == ns.minusSign))
        starts = digitAt(first + 1) || (pointAt(first + 1) && digitAt(first + 2));
    if (!starts)
        return false;
    for (const QChar *p = first; p < last && !p->isSpace(); ++p) {
        const QChar c = *p;
        if (!(c.isDigit() || c == ns.decimalPoint || c == ns.groupSeparator || c == ns.plusSign ||
              c == ns.minusSign || c == ns.exponentChar || c == ns.upperExponentChar))
            return false;
    }
    return true;
}

// Returns 0 on success, 1 when a part of the command is missing and -1 when a part is unknown or
// out of range. On a nonzero result code is still Empty and value is 0.
int Calculator::parseCmd(QString line, int &code, double &value, QString &text, int mode)
{
    const NumberSettings &ns = GetConstNumberSettings();
    code = Empty;
    value = 0.0;
    text.clear();
    line = line.trimmed();
    // In this mode the whole line is taken as a number, with no check of its form.
    if (mode == 2) {
        code = DConst;
        value = IntlAtof(line);
        return 0;
    }
    if (line.isEmpty() || line.at(0) == ns.separatorChar)
        return 0;
    if (line.at(0) == ns.quoteChar) {
        code = Alpha;
        // The last quote closes the string, so quotes inside it are kept and anything behind it is
        // ignored. With only the opening quote, close is 0 and the text is empty.
        const int close = line.lastIndexOf(ns.quoteChar);
        text = close > 0 ? line.mid(1, close - 1) : QString();
        // A constant holds a text, empty or not; a null text marks a free slot.
        if (text.isNull())
            text = QStringLiteral("");
        return 0;
    }
    const QChar *end = line.constData() + line.size();
    QString token;
    const QChar *p = getCmdToken(line.constData(), end, token, ns);
    if (checkConstant(token.constData(), token.constData() + token.size(), ns)) {
        code = DConst;
        value = IntlAtof(token);
        return 0;
    }
    // A comparison consists of three tokens, x, an operator and y. The operator alone determines
    // the code.
    if (token == QLatin1String("x")) {
        p = getCmdToken(p, end, token, ns);
        if (token.isEmpty())
            return 1;
        const int test = findComparison(token);
        if (test < 0)
            return -1;
        getCmdToken(p, end, token, ns);
        if (token.isEmpty())
            return 1;
        if (token != QLatin1String("y"))
            return -1;
        code = test;
        return 0;
    }
    const int found = findKeyword(token);
    if (found < 0)
        return -1;
    const OperandKind kind = commandInfo(found).operand;
    if (kind == NoOperand) {
        code = found;
        return 0;
    }
    getCmdToken(p, end, token, ns);
    if (token.isEmpty())
        return 1;
    if (!checkConstant(token.constData(), token.constData() + token.size(), ns))
        return -1;
    const double number = IntlAtof(token);
    // Operands other than constants must begin with a digit, so +3 and .5 are refused. The range
    // is tested before the fraction is cut off: 3.7 becomes 3, but half above the maximum fails.
    // The negated condition also refuses NaN.
    if (kind != SingleConstant && kind != DoubleConstant) {
        if (!token.at(0).isDigit() || !(number >= 0.0 && number <= maxOperand(kind)))
            return -1;
        value = std::trunc(number);
    } else {
        value = number;
    }
    code = found;
    return 0;
}

// Returns true on failure, with the offending line in errorText, and leaves target as it was.
bool Calculator::parseProgram(const QString &input, QString &errorText, CProgramData &target)
{
    const NumberSettings &ns = GetConstNumberSettings();
    QString text = input;
    normalizeEOL(text);
    QString code, comments;
    sliceProgramComments(text, code, comments);
    const QStringList originals = textLines(text, ns.lfChar);
    const QStringList codeLines = textLines(code, ns.lfChar);

    QVector<ParsedLine> parsed;
    parsed.reserve(codeLines.size());
    for (int i = 0; i < codeLines.size(); ++i) {
        QString line = codeLines.at(i) + ns.spaceChar;
        QString token;
        const QChar *end = line.constData() + line.size();
        const QChar *after = getCmdToken(line.constData(), end, token, ns);
        // The word alpha is optional before a string, since parseCmd recognises the opening quote
        // by itself. Dropping it lets generated text be read back.
        if (token == QLatin1String("alpha"))
            line = QString(after, int(end - after));
        ParsedLine result;
        if (parseCmd(line, result.code, result.value, result.text, 0) != 0) {
            // The original line is reported, including its comment, rather than the sliced code.
            errorText = originals.value(i);
            MPBeep();
            return true;
        }
        parsed.append(result);
    }

    // The steps are built in a separate program with the target's limits. Lines beyond the last
    // available step are ignored without an error.
    const int maxSteps = target.getMaxSteps();
    CProgramData built(maxSteps, target.getMaxStrings());
    QVector<QString> strings = built.getStringValues();
    int step = 0;
    for (const ParsedLine &line : parsed) {
        if (step >= maxSteps)
            break;
        if (line.code == DConst) {
            // A pair that does not fit ends the program.
            if (!built.setDoubleConstant(step, line.value))
                break;
            step += 2;
        } else if (line.code == Alpha) {
            // Strings take the free slots in order; beyond them they are dropped.
            int slot = 0;
            while (slot < strings.size() && !strings.at(slot).isNull())
                ++slot;
            if (slot >= strings.size())
                continue;
            strings[slot] = line.text;
            built.setStep(step++, Alpha, float(slot));
        } else {
            built.setStep(step++, line.code, float(line.value));
        }
    }
    // The loop filled a copy of the string table, so it has to be written back before the program
    // is handed over.
    built.setStringValues(strings);
    built.setProgramComments(comments);
    target = built;
    return false;
}

// Returns true on failure, like parseProgram, after showing the message with the faulty line
// beneath it.
bool Calculator::importProgramText(const QString &text, CProgramData &program)
{
    QString line;
    if (!parseProgram(text, line, program))
        return false;
    ShowErrorMessage(GetErrorString(ErrorStrings::Err81) + GetConstNumberSettings().lfChar + line);
    return true;
}

QString Calculator::getCmdText(int code, float operand, const NumberSettings &ns)
{
    const CommandInfo &info = commandInfo(code);
    QString text = QString::fromLatin1(info.display);
    const int digits = operandDigits(info.operand);
    if (digits == 0)
        return text;
    // NaN is replaced and the number is bounded before the conversion to int, which is undefined
    // for values int cannot hold.
    const double number = std::isnan(operand) ? 0.0 : std::trunc(double(operand));
    const int value = int(qBound(0.0, number, double(maxOperand(info.operand))));
    // The display text ends in as many placeholder characters as the operand has digits; they give
    // way to the number.
    text.chop(digits);
    AppendUnsigned(text, quint32(value), digits, ns);
    return text;
}

QString Calculator::getCmdText(const char *step, const NumberSettings &ns)
{
    // A packed step is one code byte followed by the float, which may be unaligned and is
    // therefore copied out. The unsigned cast keeps codes above 127 positive.
    float operand;
    std::memcpy(&operand, step + 1, sizeof operand);
    return getCmdText(static_cast<unsigned char>(step[0]), operand, ns);
}

QString Calculator::generateProgramText() const
{
    return generateProgramText(program);
}

QString Calculator::generateProgramText(const CProgramData &source)
{
    const NumberSettings &ns = GetConstNumberSettings();
    QString out;
    const int end = source.getProgramEnd();
    // The program end is itself a step to be written, hence the inclusive bound.
    for (int p = 0; p <= end; ++p) {
        const int code = source.getStepCode(p);
        if (code == DConst) {
            out += doubleConstantText(source.getDoubleConstant(p));
            // Passes over the second step of the constant, which has no code of its own to print.
            ++p;
        } else if (code == Alpha) {
            out += QStringLiteral("alpha     ") + stringConstant(source, p, ns.quoteChar);
        } else if (code == Const) {
            out += QStringLiteral("const  ") + myFtoa(source.getStepOperand(p), 9, ScientificNotation);
        } else {
            out += getCmdText(code, source.getStepOperand(p), ns);
        }
        out += ns.lfChar;
    }
    if (hasComments(source.getProgramComments()))
        return addProgramComments(out, source.getProgramComments());
    return out;
}

QString Calculator::addProgramComments(const QString &code, const QString &comments)
{
    const NumberSettings &ns = GetConstNumberSettings();
    const QStringList codeLines = textLines(code, ns.lfChar);
    QStringList commentLines = textLines(comments, ns.lfChar);
    // A comment's own leading blanks are dropped, so that the blanks written
    // before it do not pile up over repeated round trips.
    for (QString &comment : commentLines)
        comment = leftTrimmed(comment);
    // Empty comments are removed only beyond the last code line, where each would otherwise add a
    // line holding a bare semicolon.
    while (commentLines.size() > codeLines.size() && commentLines.constLast().isEmpty())
        commentLines.removeLast();
    const QString emptyStep = QString::fromLatin1(commandInfo(Empty).display);
    QString out;
    for (int i = 0; i < qMax(codeLines.size(), commentLines.size()); ++i) {
        // Yields an empty comment when there are fewer comments than code lines.
        const QString comment = commentLines.value(i);
        if (i >= codeLines.size()) {
            out += comment.isEmpty() ? QString(ns.separatorChar) : commentPart(comment, ns.separatorChar);
        } else if (comment.isEmpty()) {
            out += codeLines.at(i) + ns.spaceChar;
        } else if (codeLines.at(i) == emptyStep) {
            // The empty step's own semicolon starts its comment.
            out += commentPart(comment, ns.separatorChar);
        } else {
            out += codeLines.at(i) + ns.spaceChar + commentPart(comment, ns.separatorChar);
        }
        out += ns.lfChar;
    }
    return out;
}

QString Calculator::FancyFtoa(double value)
{
    // Uses fewer digits than the program text and turns to scientific notation sooner: 0.00005 is
    // scientific here but general there.
    const double magnitude = std::fabs(value);
    if (value != 0.0 && (magnitude < 1e-4 || magnitude > 1e6))
        return withoutTrailingZeros(myFtoa(value, 4, ScientificNotation));
    return withoutTrailingZeros(myFtoa(value, 12, GeneralNotation));
}

// Returns the index of the step to display next, so a caller can walk the program without knowing
// which steps come in pairs.
int Calculator::generateCmdDisplay(int step, QString &text, const CProgramData &source)
{
    const int code = source.getStepCode(step);
    switch (code) {
    case DConst:
        text = FancyFtoa(source.getDoubleConstant(step));
        return step + 2;
    case Const:
        text = FancyFtoa(source.getStepOperand(step));
        break;
    case Alpha:
        text = stringConstant(source, step, GetConstNumberSettings().quoteChar);
        break;
    default:
        text = getCmdText(code, source.getStepOperand(step), GetConstNumberSettings());
        break;
    }
    return step + 1;
}

int Calculator::findProgramStep(int step, const CProgramData &source)
{
    const int target = qMin(step, source.getProgramEnd());
    int index = 0;
    int p = 0;
    while (p < target) {
        p += source.getStepCode(p) == DConst ? 2 : 1;
        if (p <= target)
            ++index;
    }
    return index;
}
