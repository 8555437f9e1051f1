/*
 * Reads a text file into columns under a format string of one-letter commands. readFormattedText
 * expands the repeated groups, checks the title and data formats against each other, and compiles
 * both into Command lists. FormatPass then runs those lists over the file twice: once to count the
 * records, and, after a rewind and the growing of the window, once more to store the values.
 * Expanding, checking and compiling share the parser nextCommand, so they agree on where a command
 * ends and whether it yields a variable. During a pass doFormatCmd moves a cursor through the
 * reader's current line.
 */
#include "import/FormatStrings.h"

#include "core/Accessors.h"
#include "resources/ErrorStrings.h"
#include "shell/Messages.h"
#include "core/AutoType.h"
#include "data/window/DataWindow.h"
#include "import/TextFormatRecord.h"
#include "import/TextImportSteps.h"

#include <QTextStream>

#include <algorithm>
#include <functional>
#include <iterator>
#include <QVector>

using namespace FormatStrings;

namespace {

// Indexes into the record's command characters.
enum CharIndex {
    // Indexes 0 to 31 form pairs of a lower and an upper letter, so index / 2 gives the row of
    // variableKinds: index 14 and index 15 both give row 7.
    LowerF = 0,
    UpperF = 1,
    LastVariableChar = 31,
    SkipBlanksChar = 32,
    NextLineChar = 33,
    SkipOneChar = 34,
    DelimiterChar = 35,
    SpaceChar = 36,
    StreamChar = 37,
    OpenGroup = 38,
    CloseGroup = 39
};

// The first three members go to the variable tables and describe the column; mode goes to the
// compiled command and tells doFormatCmd how to cut the value out of the line.
struct VariableKind {
    MP::DataTypes type;
    // For date and time columns this is a time format when relative is true and a date format
    // otherwise.
    int format;
    bool relative;
    Command::Kind mode;
};

// By pair of command characters: f, v, b, l, a, t, y, d, e, h, i, m, k, p, q, r.
const VariableKind variableKinds[16] = {
    {MP::FloatType, 1, false, Command::Width},       {MP::FloatType, 1, false, Command::Word},
    {MP::DoubleType, 1, false, Command::Word},       {MP::IntegerType, 1, false, Command::Word},
    {MP::TextType, 1, false, Command::Word},         {MP::TextType, 1, false, Command::Text},
    {MP::DateTimeType, 1, false, Command::Word},     {MP::DateTimeType, 3, false, Command::Word},
    {MP::DateTimeType, 9, false, Command::Word},     {MP::DateTimeType, 1, true, Command::Word},
    {MP::DateTimeType, 12, false, Command::TwoWord}, {MP::DateTimeType, 2, true, Command::Word},
    {MP::DateTimeType, 5, false, Command::TwoWord},  {MP::DateTimeType, 7, false, Command::TwoWord},
    {MP::DateTimeType, 8, false, Command::Word},     {MP::DateTimeType, 11, false, Command::TwoWord},
};

// A character given to two commands belongs to the one with the lower index.
int indexOfChar(QChar c, const TextFormatRecord &record)
{
    for (int i = 0; i < TextFormatRecord::FormatCharCount; ++i)
        if (record.formatChars[i] == c)
            return i;
    return -1;
}

// A lower case letter reads a value and keeps it; its upper case partner reads the same text and
// drops it.
bool isVariableLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c.category() == QChar::Letter_Lowercase;
}

// Decimal digits from position as a number that stops growing at the limit.
int readNumber(int &position, const QString &format, int limit)
{
    const QChar *text = format.constData();
    const int end = format.size();
    int value = 0;
    while (position < end && text[position].isDigit()) {
        const int digit = text[position].digitValue();
        // Past the limit the value rests at limit + 1, so a long run of digits cannot overflow,
        // yet all its digits are passed over. With a limit of 100, "12345" goes 1, 12, 101 and
        // stays there.
        if (value <= limit)
            value = std::min(value * 10 + std::max(digit, 0), limit + 1);
        ++position;
    }
    return value;
}

void showFormatError(bool isTitle)
{
    ShowErrorMessage(isTitle ? ErrorStrings::Err24 : ErrorStrings::Err25);
}

// Where the group whose text starts at first ends: at its closing
// character, or at the end of the format when it is never closed. Found by
// searching from close to close rather than looking at every character: an
// unclosed group takes the whole rest of the format, and each pass over a
// nested format can meet one again.
int groupEnd(const QString &format, int first, QChar open, QChar close)
{
    const int end = format.size();
    // A closing character that also opens never closes.
    if (open == close)
        return end;
    int depth = 1;
    int from = first;
    while (true) {
        const int next = format.indexOf(close, from);
        if (next < 0)
            return end;
        // Adds the groups opened since the last closing character and takes off the one closed
        // here. In "a(b)c)d" the first close leaves a depth of 1 + 1 - 1 = 1, the second has no
        // opening before it and brings 0, so the group ends at position 5.
        depth += QStringRef(&format, from, next - from).count(open) - 1;
        if (depth == 0)
            return next;
        from = next + 1;
    }
}

// The record's command characters by character: a format of thousands of
// commands would otherwise compare each of them with every command character.
class CommandChars
{
public:
    explicit CommandChars(const TextFormatRecord &record) : record(record)
    {
        std::fill(std::begin(latin1), std::end(latin1), -1);
        // From the last, so that a character given twice keeps its first index.
        for (int i = TextFormatRecord::FormatCharCount - 1; i >= 0; --i)
            if (record.formatChars[i].unicode() < 256)
                latin1[record.formatChars[i].unicode()] = qint8(i);
    }

    // Characters from 256 up take the slow search, which also answers with the lowest index, so
    // both ways agree.
    int index(QChar c) const { return c.unicode() < 256 ? latin1[c.unicode()] : indexOfChar(c, record); }

    // The first command character of a command as read by nextCommand.
    int commandIndex(const QString &command) const { return command.isEmpty() ? -1 : index(command.at(0)); }

    // Held by reference: the record must outlive this object.
    const TextFormatRecord &record;

private:
    qint8 latin1[256];
};

// Answers true for an error in the format. Otherwise the command holds the text read, and an empty
// one tells the callers to stop. The count is 1 for a value to keep, 0 for a command without one,
// and negative for a group, whose repeat is the number without its sign.
bool nextCommand(QString &command, int &position, const QString &format, int &count, const CommandChars &chars)
{
    const TextFormatRecord &record = chars.record;
    // Emptied, not freed: expanding a format calls this once a command.
    command.resize(0);
    count = 0;
    // Read through the raw characters: expanding a nested format scans
    // every character of each pass's text, often several times.
    const QChar *text = format.constData();
    const int end = format.size();
    const auto skipSpace = [&] {
        while (position < end && text[position].isSpace())
            ++position;
    };
    while (true) {
        if (position >= end)
            return false;
        int repeat = 0;
        const bool counted = text[position].isDigit();
        if (counted) {
            // A repeat of 0 becomes 1, and one beyond MaxRepeat becomes MaxRepeat; neither is an
            // error.
            repeat = std::clamp(readNumber(position, format, MaxRepeat), 1, int(MaxRepeat));
            skipSpace();
            if (position >= end)
                return true;
        }
        const QChar c = text[position];
        const int index = chars.index(c);
        if (index == LowerF || index == UpperF) {
            count = index == LowerF ? 1 : 0;
            const int first = position++;
            while (position < end && text[position].isDigit())
                ++position;
            command.append(text + first, position - first);
            // The space keeps the width apart from digits that follow once groups are opened:
            // "f5(3(v))" becomes "f5 3(v)", where without it "f53(v)" would read as a width of 53.
            command.append(record.formatChars[SpaceChar]);
        } else if (index > UpperF && index <= LastVariableChar) {
            command.append(c);
            count = isVariableLetter(c) ? 1 : 0;
            ++position;
        } else if (index == SkipBlanksChar || index == NextLineChar || index == SkipOneChar || index == StreamChar) {
            command.append(c);
            ++position;
        } else if (index == DelimiterChar) {
            // The character after the delimiter command is taken whatever it is, even if it is a
            // command character itself. At the end of the format the command stands alone.
            const int first = position++;
            if (position < end)
                ++position;
            command.append(text + first, position - first);
        } else if (index == SpaceChar && !counted) {
            ++position;
            skipSpace();
            continue;
        } else if (index == OpenGroup) {
            // A group without a number is -1, so the caller can tell it from a plain command and
            // copies it once.
            count = -(counted ? repeat : 1);
            ++position;
            const int first = position;
            position = groupEnd(format, first, record.formatChars[OpenGroup], record.formatChars[CloseGroup]);
            // The text between the brackets is returned without them, so that each pass takes off
            // one level.
            command.append(text + first, position - first);
            if (position < end)
                ++position;
        } else {
            // An unknown character or a closing one without its group ends up here as an error.
            return true;
        }
        skipSpace();
        // A number may stand before a group but not before a single command: "3(v)" is read, "3v"
        // is an error.
        return counted && count >= 0;
    }
}

} // namespace

// Builds the character table anew on each call; the loops in this file build it once and call
// nextCommand directly.
bool getFormatCmd(QString &command, int &position, const QString &format, int &count, const TextFormatRecord &record)
{
    return nextCommand(command, position, format, count, CommandChars(record));
}

// For "2(v2(a))" the first pass gives "v2(a)v2(a)", the second "vaavaa", and the third finds no
// group and ends the loop. On an error the message is shown here, true is returned and the format
// is left as it was.
bool expandFormatString(QString &format, bool isTitle, const TextFormatRecord &record)
{
    const CommandChars chars(record);
    QString source = format;
    QString result;
    QString command;
    // Each pass opens one level of groups. A format of thousands of unclosed
    // groups would take one pass of the whole cut text per level; no sensible
    // format nests this deep.
    const int maxPasses = 32;
    for (int pass = 0; pass < maxPasses; ++pass) {
        // Emptied, not freed: each pass writes about as much as the last.
        result.resize(0);
        bool expanded = false;
        int position = 0;
        int count = 0;
        // A pass stops once the result is past the cut, so that nested
        // groups never multiply beyond it.
        while (result.size() <= MaxExpanded) {
            if (nextCommand(command, position, source, count, chars)) {
                showFormatError(isTitle);
                return true;
            }
            if (command.isEmpty())
                break;
            if (count < 0) {
                expanded = true;
                for (int i = 0; i < -count && result.size() <= MaxExpanded; ++i)
                    result.append(command);
            } else {
                result.append(command);
            }
        }
        source.swap(result);
        if (!expanded)
            break;
    }
    // The loops test the size before they append, so the result can run past the limit by one
    // command's text.
    source.truncate(MaxExpanded);
    format = source;
    return false;
}

// Returns the number of variables in the data format, or -1 once an error has been shown. The
// title format is looked at only when titles are read.
int checkFormatString(const QString &titleFormat, const QString &dataFormat, VariableTables &tables,
                      bool &titleStreamMode, bool &dataStreamMode, const TextFormatRecord &record)
{
    titleStreamMode = false;
    dataStreamMode = false;
    const CommandChars chars(record);
    QString command;
    int count = 0;
    int titleVariables = 0;
    if (record.readTitles) {
        int position = 0;
        while (true) {
            if (nextCommand(command, position, titleFormat, count, chars)) {
                showFormatError(true);
                return -1;
            }
            if (command.isEmpty())
                break;
            if (chars.commandIndex(command) == StreamChar)
                titleStreamMode = true;
            if (count != 0)
                ++titleVariables;
        }
    }
    int variables = 0;
    int position = 0;
    while (true) {
        if (nextCommand(command, position, dataFormat, count, chars)) {
            showFormatError(false);
            return -1;
        }
        // Variables past the tables are read and discarded.
        if (variables < MaxVariables) {
            // Preset before the test for the end, so the slot after the last variable is left as a
            // plain float. A command that keeps no value just leads to the same slot being preset
            // again.
            tables.types[variables] = MP::FloatType;
            tables.formats[variables] = 1;
            tables.relative[variables] = false;
        }
        if (command.isEmpty())
            break;
        const int index = chars.commandIndex(command);
        if (index == StreamChar)
            dataStreamMode = true;
        if (count == 1 && index >= 0 && index <= LastVariableChar) {
            if (variables < MaxVariables) {
                const VariableKind &kind = variableKinds[index / 2];
                tables.types[variables] = kind.type;
                tables.formats[variables] = kind.format;
                tables.relative[variables] = kind.relative;
            }
            // Variables beyond the tables still count, so that the comparison with the titles
            // covers them all.
            ++variables;
        }
    }
    // Titles are stored by the same variable numbers as the data, so three titles for two data
    // variables are refused.
    if (record.readTitles && titleVariables != variables) {
        ShowErrorMessage(ErrorStrings::Err26);
        return -1;
    }
    return variables;
}

// Expects a format that has been expanded and checked: an error here ends the list without a
// message.
QVector<Command> compileFormatString(const QString &format, const TextFormatRecord &record)
{
    QVector<Command> commands;
    QString text;
    int position = 0;
    int count = 0;
    const CommandChars chars(record);
    while (!nextCommand(text, position, format, count, chars) && !text.isEmpty()) {
        const int index = chars.commandIndex(text);
        Command command;
        if (index >= 0 && index <= LastVariableChar) {
            command.kind = variableKinds[index / 2].mode;
            command.variable = count == 1;
            if (command.kind == Command::Width) {
                // Starts behind the letter: "f10 " gives a width of 10, and an "f" without digits
                // gives 0, which copies nothing. The min is needed because readNumber can return
                // one more than its limit.
                int digits = 1;
                command.width = std::min(readNumber(digits, text, MaxWidth), int(MaxWidth));
            }
        } else if (index == SkipBlanksChar) {
            command.kind = Command::SkipBlanks;
        } else if (index == SkipOneChar) {
            command.kind = Command::SkipOne;
        } else if (index == DelimiterChar) {
            command.kind = Command::SetDelimiter;
            // A delimiter command that ends the format has no character of its own and means a
            // blank.
            command.argument = text.size() > 1 ? text.at(1) : QChar(QLatin1Char(' '));
        } else if (index == NextLineChar) {
            command.kind = Command::NextLine;
        } else if (index == StreamChar) {
            command.kind = Command::Stream;
        } else {
            continue;
        }
        commands.append(command);
    }
    return commands;
}

// Any white space compares as a blank, so a tab ends a value when the delimiter is a blank. Two or
// three separators must stand side by side: with 2 and a comma, "a,b,,c" ends its first value
// after "a,b".
bool checkDelimiter(const QChar *position, const QChar *lineEnd, QChar delimiter, int numSepChars)
{
    auto at = [&](int i) {
        if (position + i >= lineEnd)
            return QChar();
        const QChar c = position[i];
        return c.isSpace() ? QChar(QLatin1Char(' ')) : c;
    };
    switch (numSepChars) {
    case 0:
    case 1:
        return position < lineEnd && at(0) == delimiter;
    case 2:
        return lineEnd - position >= 2 && at(0) == delimiter && at(1) == delimiter;
    case 3:
        return lineEnd - position >= 3 && at(0) == delimiter && at(1) == delimiter && at(2) == delimiter;
    default:
        return false;
    }
}

// Unprintable characters are skipped along with the delimiter, so a tab goes even when the
// delimiter is a comma, while a blank then stays. With all false at most one character is taken,
// so that two delimiters in a row can stand for an empty value.
void eatDelimiter(const QChar *&position, const QChar *lineEnd, QChar delimiter, QChar space, bool all)
{
    auto skippable = [&](QChar c) {
        if (delimiter == space)
            return c.isSpace() || !c.isPrint();
        return c == delimiter || !c.isPrint();
    };
    if (all) {
        while (position < lineEnd && skippable(*position))
            ++position;
    } else if (position < lineEnd && skippable(*position)) {
        ++position;
    }
}

// True means that the line ran out before the value could begin. In stream mode runFormat then
// reads another line and gives the same command again; otherwise the empty value stands.
bool doFormatCmd(QString &value, const Command &command, LineCursor &line, const TextFormatRecord &record)
{
    value.resize(0);
    if (line.position >= line.end)
        return true;
    const QChar space(QLatin1Char(' '));
    const bool skipAll = record.numSepChars != TextFormatRecord::One;
    switch (command.kind) {
    case Command::Width: {
        int copied = 0;
        // Unprintable characters are dropped without counting towards the width, and delimiters
        // are copied like other text. A width of 3 on "a", a tab and "bcd" gives "abc".
        while (copied < command.width && line.position < line.end) {
            const QChar c = *line.position++;
            if (c.isPrint()) {
                value.append(c);
                ++copied;
            }
        }
        break;
    }
    case Command::Word:
    case Command::TwoWord: {
        // A later value starts at the delimiter that ended the one before, which has to be passed
        // first. At the start of a line nothing is skipped, so a leading comma gives an empty
        // first value.
        if (!line.atLineStart) {
            eatDelimiter(line.position, line.end, line.delimiter, space, skipAll);
            if (line.position >= line.end)
                return true;
        }
        // A two-word value ignores delimiters until it has passed a blank. With a blank as the
        // delimiter, "03/04/95 12:30 7" gives "03/04/95 12:30" as one value.
        bool passedBlank = command.kind == Command::Word;
        while (line.position < line.end) {
            if (passedBlank && checkDelimiter(line.position, line.end, line.delimiter, record.numSepChars))
                break;
            const QChar c = *line.position++;
            if (!passedBlank && c.isSpace())
                passedBlank = true;
            // One character past the longest kept, so that the cut is seen
            // (and counted) where the value is stored.
            if (c.isPrint() && value.size() <= TextImportSteps::MaxCellText)
                value.append(c);
        }
        break;
    }
    case Command::Text: {
        if (!line.atLineStart) {
            // Blanks belong to the text, so they are not skipped here and leading ones are kept.
            auto skippable = [&](QChar c) { return c != space && (c.isSpace() || !c.isPrint()); };
            if (skipAll) {
                while (line.position < line.end && skippable(*line.position))
                    ++line.position;
            } else if (line.position < line.end && skippable(*line.position)) {
                ++line.position;
            }
            if (line.position >= line.end)
                return true;
        }
        while (line.position < line.end) {
            // The text ends at white space other than a blank, such as a tab, whatever delimiter
            // is set: "New York", a tab and "5" gives "New York".
            if (*line.position != space && checkDelimiter(line.position, line.end, space, record.numSepChars))
                break;
            const QChar c = *line.position++;
            if (c.isPrint() && value.size() <= TextImportSteps::MaxCellText)
                value.append(c);
        }
        break;
    }
    case Command::SkipBlanks:
        eatDelimiter(line.position, line.end, line.delimiter, space, true);
        break;
    case Command::SkipOne:
        // Needs no check of its own, as the test at the top has made sure that a character is
        // left.
        ++line.position;
        break;
    case Command::SetDelimiter:
        // White space and unprintable characters become the plain blank that checkDelimiter and
        // eatDelimiter compare with. Returning here leaves atLineStart as it is, since no text was
        // used: a first value after this command still skips nothing.
        line.delimiter = command.argument.isSpace() || !command.argument.isPrint() ? space : command.argument;
        return false;
    case Command::NextLine:
    case Command::Stream:
        return false;
    }
    line.atLineStart = false;
    return false;
}

namespace {

// Runs the formats over the file for one pass; the counting pass stores nothing.
class FormatPass
{
public:
    using Store = std::function<void(int row, int variable, const QString &value)>;
    using TitleStore = std::function<void(int variable, const QString &value)>;

    // Keeps references to the steps and both lists, which must outlive the pass. The reader
    // belongs to the steps, so a second pass needs a rewind first.
    FormatPass(TextImportSteps &steps, const QVector<Command> &title, bool titleStream, const QVector<Command> &data,
               bool dataStream)
        : steps(steps), title(title), data(data), titleStream(titleStream), dataStream(dataStream)
    {
    }

    // The number of records; stops after maxRecords when that is not negative.
    qint64 run(bool fileLeft, qint64 maxRecords, const TitleStore &storeTitle, const Store &store)
    {
        if (!fileLeft)
            return 0;
        bool more = readLine();
        if (steps.record.readTitles && more) {
            more = runFormat(title, titleStream, [&](int k, const QString &value) {
                if (storeTitle)
                    storeTitle(k, value);
            });
            // Without stream mode each format starts on a fresh line and the rest of the old one
            // is dropped; in stream mode the data go on where the titles stopped.
            if (more && !titleStream)
                more = readLine();
        }
        if (!more)
            return 0;
        qint64 records = 0;
        // The limit also ends a stream format that uses up no text, such as a single width of 0,
        // which would never reach the end of the file.
        while (maxRecords < 0 || records < maxRecords) {
            const qint64 row = records;
            more = runFormat(data, dataStream, [&](int k, const QString &value) {
                if (store)
                    store(int(row), k, value);
            });
            if (more && !dataStream)
                more = readLine();
            // A record broken off by the end of the file counts too, so that the values already
            // taken from it have a row.
            ++records;
            if (!more)
                break;
        }
        return records;
    }

private:
    bool readLine()
    {
        if (!nextLine(steps.reader, steps.stream)) {
            cursor.position = cursor.end = nullptr;
            return false;
        }
        // The cursor points into the reader's own line, so it holds until the next line is read.
        // The delimiter is not reset here and carries over to the next line within a format.
        cursor.position = steps.reader.line.constData();
        cursor.end = cursor.position + steps.reader.line.size();
        cursor.atLineStart = true;
        return true;
    }

    // False when a line read ended the file.
    template <typename Take> bool runFormat(const QVector<Command> &commands, bool streamMode, Take take)
    {
        // A delimiter set in one record does not reach into the next.
        cursor.delimiter = QLatin1Char(' ');
        int variable = 0;
        for (const Command &command : commands) {
            if (command.kind == Command::NextLine) {
                if (!readLine())
                    return false;
                continue;
            }
            // With three words wanted from the line "1 2", the third is empty without stream mode;
            // in stream mode the loop fetches lines until one has text for it.
            while (doFormatCmd(value, command, cursor, steps.record) && streamMode) {
                if (!readLine())
                    return false;
            }
            // Dropped values do not advance the number, which keeps it in step with the tables of
            // checkFormatString.
            if (command.variable)
                take(variable++, value);
        }
        return true;
    }

    TextImportSteps &steps;
    const QVector<Command> &title;
    const QVector<Command> &data;
    bool titleStream;
    bool dataStream;
    LineCursor cursor;
    // Reused for each command, so a callback must not keep the reference it is given.
    QString value;
};

} // namespace

bool readFormattedText(TextImportSteps &steps)
{
    const TextFormatRecord &record = steps.record;
    steps.prepareWindow();
    const bool fileLeft = steps.skipLines(true);
    QString titleFormat = record.titleFormat;
    QString dataFormat = record.dataFormat;
    if ((record.readTitles && expandFormatString(titleFormat, true, record)) ||
        expandFormatString(dataFormat, false, record)) {
        // The message about the format has already been shown, so the caller is told not to add
        // one.
        steps.reportFailure = false;
        return true;
    }
    VariableTables tables;
    bool titleStream = false;
    bool dataStream = false;
    const int variables = checkFormatString(titleFormat, dataFormat, tables, titleStream, dataStream, record);
    if (variables < 0) {
        steps.reportFailure = false;
        return true;
    }
    // A format without a variable reads nothing from any file.
    if (variables == 0) {
        // False only when the skipped lines used up the file.
        steps.readNothing = record.linesSkipped == 0 || fileLeft;
        return false;
    }
    const QVector<Command> title = compileFormatString(titleFormat, record);
    const QVector<Command> data = compileFormatString(dataFormat, record);

    FormatPass counting(steps, title, titleStream, data, dataStream);
    // Counts one past the row limit, so that a file with too many rows differs from one that just
    // fits.
    const qint64 records = counting.run(fileLeft, qint64(DataWindow::MaxRows) + 1, nullptr, nullptr);
    const int dataRows = int(records);

    steps.rewind();
    const bool grown = steps.growWindow(dataRows, variables, [&](int k, NumberFormat &format) {
        const MP::DataTypes type = tables.types.at(k);
        // The relative flag decides which of the two setters the table's number belongs to, and is
        // cleared for plain dates so that an earlier setting cannot remain.
        if (type == MP::DateTimeType) {
            if (tables.relative.at(k)) {
                format.setFlagBit(NumberFormat::RelativeTime);
                format.setTimeFormat(short(tables.formats.at(k)));
            } else {
                format.clearFlagBit(NumberFormat::RelativeTime);
                format.setDateFormat(short(tables.formats.at(k)));
            }
        }
        return type;
    });
    if (!grown)
        return true;
    // The rewind went back to the start of the file, so the leading lines have to be passed again
    // before the second pass.
    const bool left = steps.skipLines(false);
    // Fewer columns than the format has variables may be staged; the callbacks drop the values
    // beyond them.
    const int positions = steps.staging.size();
    FormatPass reading(steps, title, titleStream, data, dataStream);
    bool readAny = false;
    reading.run(
        left, dataRows,
        [&](int k, const QString &value) {
            if (k >= positions)
                return;
            readAny |= !value.isEmpty();
            steps.storeTitle(k, value);
        },
        [&](int row, int k, const QString &value) {
            // Empty cells are not stored and do not count as something read.
            if (row >= dataRows || k >= positions || isEmptyCell(value, steps.numbers))
                return;
            readAny = true;
            // The type of the staged column decides here, not the table.
            if (steps.staging.at(k)->getDataType() == MP::TextType)
                steps.storeText(k, row, value);
            else
                steps.storeValue(k, row, value);
        });
    // Lines skipped into the note are what such a file gave; otherwise a
    // format that found no value in the file says so.
    steps.readNothing = !readAny && (record.linesSkipped == 0 || records > 0);
    steps.merge();
    return steps.failed;
}
