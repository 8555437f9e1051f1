#include "core/StringCompare.h"

namespace {
// -1 or +1 when the length rule decides, else 0.
int lengthOrder(const QString &a, const QString &b, bool lengthFirst)
{
    if (!lengthFirst || a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}
} // namespace

int compareStrings(const QString &a, const QString &b, bool lengthFirst, Qt::CaseSensitivity cs)
{
    return stringSortCompare(a, b, false, lengthFirst, cs);
}

int compareStrings(const QString *texts, int i, int j, bool lengthFirst, Qt::CaseSensitivity cs)
{
    return stringSortCompare(texts[i], texts[j], false, lengthFirst, cs);
}

int localeCompareStrings(const QString &a, const QString &b, bool lengthFirst)
{
    return stringSortCompare(a, b, true, lengthFirst, Qt::CaseSensitive);
}

int localeCompareStrings(const QString *texts, int i, int j, bool lengthFirst)
{
    return stringSortCompare(texts[i], texts[j], true, lengthFirst, Qt::CaseSensitive);
}

int stringSortCompare(const QString &a, const QString &b, bool localeAware, bool lengthFirst, Qt::CaseSensitivity cs)
{
    if (const int byLength = lengthOrder(a, b, lengthFirst))
        return byLength;
    return localeAware ? QString::localeAwareCompare(a, b) : QString::compare(a, b, cs);
}

int stringSortCompare(const QString *texts, int i, int j, bool localeAware, bool lengthFirst, Qt::CaseSensitivity cs)
{
    return stringSortCompare(texts[i], texts[j], localeAware, lengthFirst, cs);
}
