#pragma once

#include "resources/ErrorStrings.h"

#include <QChar>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

// (name, definition) of one formula-library macro.
using StringPair = QPair<QString, QString>;

// Orders macro names without regard to case. Its name is its own: a sorter
// of the same name in core takes options, and two classes of one name break
// the one-definition rule.
struct MacroNamePairSorter {
    bool operator()(const StringPair &a, const StringPair &b) const
    {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    }
};

// The text macros of the formula library, expanded in formula text before it
// is compiled: a define-and-rescan processor over tokens. A macro's
// expansion is pushed back onto the input, so macros used in it expand in
// turn. Built for one use from the current library text.
//
// A name carries the word terminator (a space) at its end; a definition
// holds parameter k as "$" followed by the digit k.
class FormulaMacros
{
public:
    explicit FormulaMacros(const QString &library);
    ~FormulaMacros();
    FormulaMacros(const FormulaMacros &) = delete;
    FormulaMacros &operator=(const FormulaMacros &) = delete;

    // The expanded text; empty when the expansion failed (after its message).
    QString expandMacros(const QString &text);
    // The macro names without terminators, sorted without regard to case.
    QStringList buildNameList() const;
    // Reads the text as expandMacros does and, at the first macro use whose
    // trimmed definition equals definition (case-insensitive), stores that
    // macro's trimmed name. True on failure; name stays empty without a match.
    bool matchMacro(const QString &text, const QString &definition, QString &name);
    void clear();

    const QVector<StringPair> &macroTable() const { return table; }

    enum {
        EvalBufferSize = 4096,
        ArgStackSize = 12,
        MaxParameters = 20,
        MaxParameterChars = 512,
        PushBackReserve = 2048,
        // A macro that keeps expanding into itself never reads further into
        // the text; so many expansions without progress end the processing.
        MaxExpansionsWithoutProgress = 1000,
        // Bounds on pending and produced text, so that a macro whose
        // expansion grows at every step fails instead of exhausting memory.
        MaxPushBack = 1 << 20,
        MaxOutput = 1 << 22,
        // A bound on all text pushed back while one buffer is processed, as
        // much as may be pending at once: expansions that each stay inside
        // the bounds above can still, a thousand at a time, take seconds to
        // read.
        MaxPushedBackText = MaxPushBack
    };

private:
    enum { EndOfInput = -1, WordCode = 2 };

    struct Token {
        int code = EndOfInput; // a character, WordCode or EndOfInput
        QString text;           // words with their terminator
    };

    void initFormulaMacros(const QString &library);
    // Resets the state and runs the expansion; with a definition to match,
    // stops at the first use of a macro with that definition.
    bool process(const QString &text, const QString *definition, QString *matchedName);
    // The next character, EndOfInput when the input is exhausted.
    int getChar();
    void skipLine();
    // False (after the message) when too much text is pending.
    bool pushBack(const QString &text);
    Token GToken();
    // Reads the next token into token, reusing its text's storage.
    void GToken(Token &token);
    int findMacro(const QString &word) const;
    // Appends to the evaluation buffer; false (after the message) on overflow.
    bool putBuffer(const QString &text);
    bool putBuffer(QChar c);
    bool pushArgument();
    // The definition with the arguments put in place of the parameters.
    QString eval() const;
    // The text of argument-stack entry i (0 definition, 1 name, 2.. arguments).
    QString bufferEntry(int i) const;
    // Sets the error flag after the message; always true.
    bool fail(ErrorStrings::ErrorStringId id);

    const QChar stringEnd{ushort(0)};
    const QChar definitionEnd{';'};
    const QChar definitionSign{'='};
    const QChar openChar{'('};
    const QChar closeChar{')'};
    const QChar commaChar{','};
    const QChar argumentMark{'$'};
    const QChar escapeChar{'\\'};
    const QChar wordTerminator{' '};
    QChar decimalPoint;
    QChar carriageReturn;
    QChar lineFeed;

    bool reportOnce = true;
    bool errorFlag = false;
    bool inCall = false;
    int textLength = 0;
    int readIndex = 0;
    int bufferIndex = 0;
    int expansionsWithoutProgress = 0;
    qint64 pushedBackText = 0;
    QVector<QChar> evalBuffer;
    QVector<int> argStack; // positions in the evaluation buffer
    std::vector<QChar> pushBackStack;
    QString input;
    QString output;
    QVector<StringPair> table;
};
