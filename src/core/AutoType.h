#pragma once

#include "core/MPDefs.h"

#include <QString>

class NumberSettings;

// Typing of cell text that arrives from outside (pastes, text files, script
// arguments): the text is reduced to a shape of character classes, which is
// matched against fixed patterns of numbers, dates, times and durations.

// Replaces text by its shape; true when a character of no class stopped it.
bool ClassifyString(QString &text);
// True when the characters of text from position differ from pattern.
bool compareSubString(const QString &text, int position, const QString &pattern);
// The data type of text; format receives the date format code, or with
// relativeTime set the relative-time code, of a date or time.
MP::DataTypes AutoTypeString(QString text, int &format, bool &relativeTime);
// The type a column of type existing takes when values of type incoming arrive.
MP::DataTypes CheckDataPriority(MP::DataTypes incoming, MP::DataTypes existing);
// Empty, or a lone decimal point or missing-value character.
bool isEmptyCell(QString text, const NumberSettings &settings);
