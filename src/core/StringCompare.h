#pragma once

#include <QString>

// Three-way text comparisons: negative when the first text orders first, 0
// when equal under the rule, positive otherwise. With lengthFirst a shorter
// text orders before a longer one whatever its letters (-1 or +1); texts of
// equal length go to the text comparison, whose value is returned unchanged.

int compareStrings(const QString &a, const QString &b, bool lengthFirst, Qt::CaseSensitivity cs);
int compareStrings(const QString *texts, int i, int j, bool lengthFirst, Qt::CaseSensitivity cs);
int localeCompareStrings(const QString &a, const QString &b, bool lengthFirst);
int localeCompareStrings(const QString *texts, int i, int j, bool lengthFirst);
// Locale-aware comparison ignores the case sensitivity.
int stringSortCompare(const QString &a, const QString &b, bool localeAware, bool lengthFirst, Qt::CaseSensitivity cs);
int stringSortCompare(const QString *texts, int i, int j, bool localeAware, bool lengthFirst,
                      Qt::CaseSensitivity cs);
