#pragma once

#include "core/MPDefs.h"

#include <QChar>
#include <QString>
#include <QVector>

class TextFormatRecord;
class TextImportSteps;

// The format-string language of text import: one-letter commands that read
// values into columns (lower case) or discard them (upper case), skip
// characters, change the delimiter, go to the next line, repeat groups and
// let records run across line ends.
namespace FormatStrings {
enum { MaxExpanded = 16384, MaxRepeat = 10000, MaxVariables = 1000, MaxWidth = 99 };

// The per-variable tables that checkFormatString fills: data type, date or
// time format code and relative-time flag of each column.
struct VariableTables {
    QVector<MP::DataTypes> types = QVector<MP::DataTypes>(MaxVariables, MP::FloatType);
    QVector<int> formats = QVector<int>(MaxVariables, 1);
    QVector<bool> relative = QVector<bool>(MaxVariables, false);
};

// One command of an expanded format, ready to run.
struct Command {
    enum Kind { Width, Word, TwoWord, Text, SkipBlanks, SkipOne, SetDelimiter, NextLine, Stream };
    Kind kind = Word;
    bool variable = false;
    int width = 0;
    QChar argument;
};

// The state of a format running over a line.
struct LineCursor {
    const QChar *position = nullptr;
    const QChar *end = nullptr;
    bool atLineStart = true;
    QChar delimiter{' '};
};
} // namespace FormatStrings

// Reads the next command of format at position (moved past it and the white
// space after it). count is 1 for a variable, 0 for another command and minus
// the repeat count for a group, whose content is the command. True when the
// text is no valid command; an empty command means the format is used up.
bool getFormatCmd(QString &command, int &position, const QString &format, int &count, const TextFormatRecord &record);
// Replaces format by its expansion, groups repeated; true after showing
// ErrorStrings 24 (title) or 25 (data), format then unchanged.
bool expandFormatString(QString &format, bool isTitle, const TextFormatRecord &record);
// Fills the tables and stream flags from expanded formats; the number of
// data variables, or -1 after showing ErrorStrings 24, 25 or 26.
int checkFormatString(const QString &titleFormat, const QString &dataFormat, FormatStrings::VariableTables &tables,
                      bool &titleStreamMode, bool &dataStreamMode, const TextFormatRecord &record);
// An expanded format as commands.
QVector<FormatStrings::Command> compileFormatString(const QString &format, const TextFormatRecord &record);
// Runs one command on the cursor's line; value receives what was read. True
// when the line was exhausted before the command could read.
bool doFormatCmd(QString &value, const FormatStrings::Command &command, FormatStrings::LineCursor &line,
                 const TextFormatRecord &record);
// Whether a separator of the current delimiter starts at the position, white
// space counting as a space.
bool checkDelimiter(const QChar *position, const QChar *lineEnd, QChar delimiter, int numSepChars);
// Steps over what may stand before a value, one character or all of them.
void eatDelimiter(const QChar *&position, const QChar *lineEnd, QChar delimiter, QChar space, bool all);

// The format-string importer; true on failure.
bool readFormattedText(TextImportSteps &steps);
